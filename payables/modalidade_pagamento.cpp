/*
 * Checks and converts bar codes, typed lines and PIX keys for a payment, and spreads a bar code
 * over the record's columns. Checks return a message to show, or nullopt when the input passes.
 * Positions inside the codes are 1-based. The configured cuts are read from the database, applied
 * to the record by CortaCodigoBoleto, listed for the grid by LinhasGradeBoleto and written back
 * after an edit by GravaValorGrade.
 */
#include "payables/modalidade_pagamento.h"

#include <QString>
#include <algorithm>
#include <set>

#include "core/Rotinas.h"
#include "core/format.h"

namespace kapro::pagar {

namespace {

// `tamanho` characters from the 1-based `posicao`; fewer when the text ends.
std::string Trecho(const std::string& s, int posicao, int tamanho) {
  // Without this guard a start well past the end would make substr throw; here it gives an empty
  // text.
  if (posicao < 1 || tamanho <= 0 || static_cast<size_t>(posicao) > s.size()) return {};
  return s.substr(static_cast<size_t>(posicao - 1), static_cast<size_t>(tamanho));
}

// A missing position or a character that isn't a digit counts as 0, so the caller can't tell it
// from a real zero.
int Digito(const std::string& s, int posicao) {
  const std::string c = Trecho(s, posicao, 1);
  return c.size() == 1 && c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : 0;
}

bool PontoFlutuante(const data::Field& f) {
  switch (f.DataType()) {
    case data::FieldType::Float:
    case data::FieldType::Currency:
    case data::FieldType::BCD:
    case data::FieldType::FMTBcd:
      return true;
    default:
      return false;
  }
}

// Null gives an empty text. A floating field uses its display scale when it has one, otherwise two
// decimals at most.
std::string TextoCampo(const data::Field& f) {
  if (f.IsNull()) return {};
  if (!PontoFlutuante(f)) return f.AsString();
  return data::ShownScale(f) >= 0 ? data::ShownText(f, "", f.Value())
                                  : FormatFloat("0.##", f.AsFloat());
}

// Goes through QString so that accented letters in UTF-8 are raised too, which a byte-by-byte
// conversion would miss.
std::string Maiusculas(const std::string& s) {
  return QString::fromStdString(s).toUpper().toStdString();
}

}  // namespace

namespace {

// The due date inside a collection bar code (position 24 for segment 6, else 20); 0 when the
// text there is not a date.
TDateTime VencimentoDoCodigo(const std::string& texto) {
  // Takes the rest of a 44-digit code, but only the first eight characters are used: four for the
  // year, two for the month and two for the day.
  const std::string data =
      Trecho(texto, 2, 1) == "6" ? Trecho(texto, 24, 21) : Trecho(texto, 20, 25);
  double ano = 0, mes = 0, dia = 0;
  TDateTime vencimento{0};
  if (data.size() >= 8 && TryStrToFloat(data.substr(0, 4), ano) &&
      TryStrToFloat(data.substr(4, 2), mes) && TryStrToFloat(data.substr(6, 2), dia) &&
      TryEncodeDate(static_cast<int>(ano), static_cast<int>(mes), static_cast<int>(dia),
                    vencimento))
    return vencimento;
  return TDateTime(0);
}

// The third digit of the code picks the modulus: 6 or 7 uses 10, and any other digit, such as 8,
// uses 11.
int ModuloDoTipoValor(int tipoValor) {
  return tipoValor == 6 || tipoValor == 7 ? 10 : 11;
}

}  // namespace

// `codBar` is reset first. After a length rejection it is empty; after a check-digit rejection it
// already holds the value, the due date and blocks of 11 without their own digits, so callers must
// go by the result.
Rejeicao DecodificaCodBarFEBRABAN(const std::string& texto, TDateTime emissao,
                                  TCodBarFEBRABAN& codBar) {
  codBar = TCodBarFEBRABAN{};
  if (texto.size() > 44) return "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
  codBar.codigoBarra = texto;
  codBar.linhaDigitavelBloco1 = Trecho(texto, 1, 11);
  codBar.linhaDigitavelBloco2 = Trecho(texto, 12, 11);
  codBar.linhaDigitavelBloco3 = Trecho(texto, 23, 11);
  codBar.linhaDigitavelBloco4 = Trecho(texto, 34, 11);
  double valor = 0;
  // Positions 5 to 15 hold cents: "00000012345" becomes 123.45. Text that isn't a number leaves
  // the default value.
  if (TryStrToFloat(Trecho(texto, 5, 11), valor)) codBar.Valor = valor / 100;
  const int tipoValor = Digito(texto, 3);
  const int digito = Digito(texto, 4);
  const TDateTime vencimento = VencimentoDoCodigo(texto);
  // A date earlier than the issue is stored as 0, meaning none; one equal to the issue is kept.
  if (vencimento.Value != 0)
    codBar.DataVencimento = emissao > vencimento ? TDateTime(0) : vencimento;
  const int modulo = ModuloDoTipoValor(tipoValor);
  // Position 4 is the check digit itself, so it is left out: 3 + 40 digits go into the sum.
  if (DigitoModulo(Trecho(texto, 1, 3) + Trecho(texto, 5, 40), modulo) != digito)
    return "Atenção! Dígito Verificador não confere!";
  // Takes each block from 11 to 12 digits, so LinhaDigitavel yields 48. It comes last because the
  // blocks are cut from the bar code without these digits.
  for (std::string* b : {&codBar.linhaDigitavelBloco1, &codBar.linhaDigitavelBloco2,
                         &codBar.linhaDigitavelBloco3, &codBar.linhaDigitavelBloco4})
    *b += std::to_string(DigitoModulo(*b, modulo));
  return std::nullopt;
}

// Layout 1 is the typed line of up to 47 digits; any other value is treated as a bar code of up to
// 44. The digits-only test comes first, so the validators are never called with other characters.
Rejeicao ChecaCodigoTitulo(const std::string& texto, int layout) {
  const bool digitos =
      std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (layout == 1) {
    if (texto.size() > 47) return "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!";
    if (!digitos || !ValidaLinhaDigitavel(texto))
      return "Atenção! Linha Digitável Incorreta!\nDac´s da Linha Digitável não conferem!";
    return std::nullopt;
  }
  if (texto.size() > 44) return "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
  if (!digitos || !ValidaCodigoBarras(texto))
    return "Atenção! Código de Barra Incorreto!\nDígito verificador do Código de Barras não "
           "confere!";
  return std::nullopt;
}

// Reorders 47 digits into 44 (3 + 1 + 1 + 14 + 5 + 10 + 10), dropping positions 10, 21 and 32, the
// check digits of the line's first three fields. It validates nothing, so a short line gives a
// short code.
std::string LinhaDigitavelParaCodigoBarras(const std::string& linha) {
  return Trecho(linha, 1, 3) + Trecho(linha, 4, 1) + Trecho(linha, 33, 1) + Trecho(linha, 34, 14) +
         Trecho(linha, 5, 5) + Trecho(linha, 11, 10) + Trecho(linha, 22, 10);
}

// Uses the same limit as DecodificaCodBarFEBRABAN: a due date on the issue day counts, an earlier
// one doesn't. The check digit isn't tested here.
bool PossuiVencimentoCodigoBarra(const std::string& codigo, TDateTime emissao) {
  if (codigo.size() != 44) return false;
  const TDateTime v = VencimentoDoCodigo(codigo);
  return v.Value != 0 && !(v < emissao);
}

Rejeicao ChecaBlocoLinhaDigitavel(const std::string& bloco, const std::string& bloco1) {
  if (bloco.size() != 12)
    return "Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.";
  if (bloco1.size() < 12)
    return "Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor "
           "verifique.";
  // Only block 1 carries the digit that picks the modulus, which is why it must be filled first.
  // If it starts with "826", the 6 selects modulus 10 for the other blocks too.
  const int modulo = ModuloDoTipoValor(Digito(bloco1, 3));
  if (std::to_string(DigitoModulo(bloco.substr(0, 11), modulo)) != bloco.substr(11, 1))
    return "Atenção! Dígito Verificardo não confere!";
  return std::nullopt;
}

// Undoes LinhaDigitavel: from four blocks of 12 it drops the last digit of each, leaving 4 x 11 =
// 44. A total other than 48 gives an empty text.
std::string CodigoDosBlocos(const std::string& b1, const std::string& b2, const std::string& b3,
                            const std::string& b4) {
  if ((b1 + b2 + b3 + b4).size() != 48) return {};
  return b1.substr(0, 11) + b2.substr(0, 11) + b3.substr(0, 11) + b4.substr(0, 11);
}

std::string LinhaDigitavel(const TCodBarFEBRABAN& c) {
  return c.linhaDigitavelBloco1 + c.linhaDigitavelBloco2 + c.linhaDigitavelBloco3 +
         c.linhaDigitavelBloco4;
}

// The order of the rows matters, because CortaCodigoBoleto joins pieces of the same column in this
// order. A null position becomes 1 and a null size 0, which cuts nothing.
std::vector<EntradaCodBar> EntradasCodBar(db::Connection& conn, double idTipoCodBar, int tipo) {
  auto q = conn.Prepare(
      "Select /*PRG #6018 */ C.NOME_CAMPO, C.DESCRICAO, C.POSICAO, C.TAMANHO "
      "From kapro_fin.V_Config_Boleto C Where C.Id_Tipo_CodBar = :Id_Tipo_CodBar and C.Tipo = "
      ":Tipo Order By C.Ordem");
  q->SetParam("Id_Tipo_CodBar", Variant(idTipoCodBar));
  q->SetParam("Tipo", Variant(static_cast<int64_t>(tipo)));
  q->Execute();
  std::vector<EntradaCodBar> r;
  while (q->Next())
    r.push_back({q->AsString(0), q->AsString(1),
                 q->Value(2).IsNullOrEmpty() ? 1 : static_cast<int>(q->Value(2).AsInteger()),
                 q->Value(3).IsNullOrEmpty() ? 0 : static_cast<int>(q->Value(3).AsInteger())});
  return r;
}

Rejeicao CortaCodigoBoleto(data::DataSet& m, const std::string& codigo,
                           const std::vector<EntradaCodBar>& entradas) {
  if (entradas.empty()) return std::nullopt;
  int maxima = 0;
  // The last position a cut reaches: position 20 with size 25 ends at 44. Checking this before the
  // loops below means a rejected code leaves the record unchanged.
  for (const EntradaCodBar& e : entradas) maxima = std::max(maxima, e.Posicao + e.Tamanho - 1);
  if (static_cast<int>(codigo.size()) < maxima)
    return "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a "
           "parametrização desse banco!\rExistem campos parametrizados que vão até a posição " +
           std::to_string(maxima) + " e o código de barras informado possui apenas " +
           std::to_string(codigo.size()) + " posições.";
  // A separate pass, because several cuts may feed one column. The next loop takes a null field as
  // its first piece and appends the later ones, so "12" and then "345" give "12345"; clearing
  // inside that loop would lose the "12".
  for (const EntradaCodBar& e : entradas) m.FieldByName(e.NomeCampo).Clear();
  for (const EntradaCodBar& e : entradas) {
    data::Field& f = m.FieldByName(e.NomeCampo);
    const std::string pedaco = Trecho(codigo, e.Posicao, e.Tamanho);
    if (f.IsNull()) {
      // The code carries the amount in cents, so "0000012345" is stored as 123.45.
      if (f.FieldName() == "VALOR_DOCUMENTO")
        f.SetAsFloat(StrToFloat(pedaco) / 100);
      else
        f.SetAsString(pedaco);
    } else {
      f.SetAsString(TextoCampo(f) + pedaco);
    }
  }
  return std::nullopt;
}

std::vector<LinhaGradeBoleto> LinhasGradeBoleto(db::Connection& conn, const data::DataSet& m,
                                                double idTipoCodBar, int tipo) {
  // Grouping gives one row to a column fed by several cuts, placed by its earliest one. Passing 0
  // as the type also finds configurations whose type is null.
  auto q = conn.Prepare(
      "Select /*PRG #6018 */ C.DESCRICAO, C.NOME_CAMPO, MIN(C.ORDEM) ORDEM From "
      "kapro_fin.V_Config_Boleto C Where NVL(C.Id_Tipo_CodBar,0) = :Id_Tipo_CodBar and C.Tipo = "
      ":Tipo Group By C.DESCRICAO, C.NOME_CAMPO Order By 3");
  q->SetParam("Id_Tipo_CodBar", Variant(idTipoCodBar));
  q->SetParam("Tipo", Variant(static_cast<int64_t>(tipo)));
  q->Execute();
  std::vector<LinhaGradeBoleto> r;
  while (q->Next()) {
    const std::string nome = q->AsString(1);
    const data::Field* f = m.FindField(nome);
    std::string valor = f ? TextoCampo(*f) : std::string();
    // Empty values and columns the record lacks show as one blank, which GravaValorGrade turns
    // back into null.
    if (valor.empty()) valor = " ";
    r.push_back({nome, q->AsString(0), valor});
  }
  return r;
}

void GravaValorGrade(data::DataSet& m, const std::string& nomeCampo, const std::string& valor) {
  data::Field& f = m.FieldByName(nomeCampo);
  if (RetiraEspacos(valor).empty())
    f.Clear();
  else if (PontoFlutuante(f))
    f.SetAsString(QString::fromStdString(valor).remove('.').toStdString());  // thousands points
  else
    f.SetAsString(valor);
}

// With `branca` true an empty key passes the format tests; with it false an empty e-mail or
// CPF/CNPJ key is refused. `chave` is changed only when the checks pass.
Rejeicao ChecaChavePix(const std::string& tipoChave, std::string& chave, bool branca) {
  const std::string limpa = RetiraEspacos(chave);
  const bool confere = !branca || !limpa.empty();
  if (tipoChave == kChaveEmail && confere && chave.find('@') == std::string::npos)
    return "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.";
  if (tipoChave == kChaveCpfCnpj && confere && limpa.size() != 11 && limpa.size() != 14)
    return "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.";
  // E-mail and random keys go to the bank as typed.
  if (tipoChave != kChaveEmail && tipoChave != kChaveAleatoria) chave = Maiusculas(chave);
  return std::nullopt;
}

// Phone and CPF/CNPJ keys take digits and backspace only; the other types take whatever is typed.
bool AceitaTeclaChavePix(const std::string& tipoChave, char32_t tecla) {
  if (tipoChave != kChaveTelefone && tipoChave != kChaveCpfCnpj) return true;
  return (tecla >= U'0' && tecla <= U'9') || tecla == U'\b';
}

// Acts only when the key is a single digit, the first one typed: "1" becomes "+551". Longer text
// is returned as it is, so the prefix isn't added twice.
std::string CompletaTelefonePix(const std::string& tipoChave, const std::string& chave) {
  if (tipoChave == kChaveTelefone && chave.size() == 1 && chave[0] >= '0' && chave[0] <= '9')
    return "+55" + chave;
  return chave;
}

// Counts digits alone, so punctuation doesn't matter: 11 give "F", 14 give "J", and another count
// gives an empty text.
std::string TipoPessoaDoDocumento(const std::string& documento) {
  const std::string d = SoNumeros(documento);
  return d.size() == 11 ? "F" : d.size() == 14 ? "J" : "";
}

int TamanhoChavePix(const std::string& tipoChave) {
  // Fourteen fits "+55" plus 11 digits, and also the 14 digits of a CNPJ.
  if (tipoChave == kChaveTelefone || tipoChave == kChaveCpfCnpj) return 14;
  return tipoChave == kChaveEmail ? 77 : 40;
}

Rejeicao ChecaPixBanrisul(bool camaraPix, const std::string& modalidade,
                          const std::string& tipoChave, const std::string& chave) {
  const std::string pix = "\"Transferências via PIX\"";
  // The clearing house and the form are compared first; after that, forms other than "45" need no
  // PIX data and pass.
  if (camaraPix && modalidade != "45")
    return "Atenção: Somente é permitido PIX para Forma de Lançamento = " + pix;
  if (modalidade != "45") return std::nullopt;
  const std::string falta =
      "Atenção: para Forma de Lançamento = " + pix + " é obrigatório o campo ";
  if (tipoChave.empty()) return falta + "\"Tipo PIX\" prenchido! Por favor verifique";
  static const std::set<std::string> comChave = {kChaveTelefone, kChaveEmail, kChaveCpfCnpj,
                                                 kChaveAleatoria};
  // A key of blanks counts as empty. A key type outside these four passes without a key.
  if (comChave.count(tipoChave) && RetiraEspacos(chave).empty())
    return falta + "\"CHAVE PIX\" prenchido! Por favor verifique";
  return std::nullopt;
}

}  // namespace kapro::pagar
