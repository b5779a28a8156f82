/*
 * Turns the fixed-width lines of a return file into text, amounts, numbers and dates, and finds in
 * the database the payment a line is about. A reader loads the lines, has their width checked,
 * cuts fields by position and then asks ItensPagamento, which prepares its statements once and
 * reruns them for each line. A malformed key or date comes back as an absent value, while a
 * malformed amount raises. ChamaLeitorRetorno runs a reader and keeps whatever it raises in the
 * form.
 */
#include "payments/returns/retorno_comum.h"

#include <cmath>

#include "bankfiles/largura_retorno.h"
#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/registro_fixo.h"
#include "payments/frame/digitos.h"

namespace kapro {

// The result is a view into linha, which must outlive it. Positions 74-93 become substr(73, 20); a
// field starting past the end is empty, where substr itself would raise.
std::string_view Trecho(std::string_view linha, size_t p, size_t q) {
  if (p == 0 || p > linha.size()) return {};
  return Apara(linha.substr(p - 1, q - p + 1));
}

std::string TextoRetorno(std::string_view linha, size_t p, size_t q) {
  const std::string_view campo = Trecho(linha, p, q);
  // Cut first, converted after: positions count bytes of the file, and an accented letter takes
  // two bytes in UTF-8, which would shift the columns behind it.
  return IsAscii(campo) ? std::string(campo) : Cp1252ToUtf8(campo);
}

double ValorRetorno(std::string_view linha, size_t p, size_t q) {
  // "000000000012345" gives 123.45.
  return static_cast<double>(LerDigitos(Trecho(linha, p, q))) / 100;
}

// Turns the conversion error into an empty result, so that a key that is no number costs one line
// and not the whole file.
std::optional<double> NumeroCampo(std::string_view campo) {
  try {
    return static_cast<double>(LerDigitos(campo));
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

namespace {

// -1 marks a character that is not a digit; a valid part is never negative.
int Numero(std::string_view campo, size_t inicio, size_t largura) {
  int valor = 0;
  for (char c : campo.substr(inicio, largura)) {
    if (c < '0' || c > '9') return -1;
    valor = valor * 10 + (c - '0');
  }
  return valor;
}

// "00000000" ends here as Null, as month 0 and day 0 make no date.
Variant Data(int ano, int mes, int dia) {
  TDateTime data;
  if (ano < 0 || mes < 0 || dia < 0 || !TryEncodeDate(ano, mes, dia, data)) return Variant::Null();
  return data;
}

// A date from the positions of its year, month and day in an 8-digit field (a 6-digit field
// has a two-digit year of this century, and its positions move accordingly).
Variant DataCampo(std::string_view campo, size_t ano, size_t mes, size_t dia) {
  if (campo.size() != 8 && campo.size() != 6) return Variant::Null();
  const bool curto = campo.size() == 6;
  // Positions are given for a four-digit year, so whatever follows a two-digit year moves back by
  // 2. In "240315" (YYMMDD) the month goes from 4 to 2 and the day from 6 to 4; in "150324"
  // (DDMMYY) the year is last and nothing moves.
  const auto desloca = [&](size_t p) { return curto && p > ano ? p - 2 : p; };
  const int a = Numero(campo, ano, curto ? 2 : 4);
  // An invalid year must stay -1: adding 2000 would make it 1999, a valid year.
  return Data(a < 0 ? a : (curto ? 2000 + a : a), Numero(campo, desloca(mes), 2),
              Numero(campo, desloca(dia), 2));
}

}  // namespace

Variant DataDMA(std::string_view campo) {
  return DataCampo(campo, 4, 2, 0);
}

Variant DataAMD(std::string_view campo) {
  return DataCampo(campo, 0, 4, 6);
}

std::vector<std::string> LinhasRetorno(const std::string& arquivo) {
  std::vector<std::string> linhas = LinhasArquivoBanco(arquivo);
  // Blank lines after the trailer (an editor's last line end, a DOS end-of-file mark) are none
  // of the bank's records.
  while (!linhas.empty() && linhas.back().find_first_not_of(" \x1a") == std::string::npos)
    linhas.pop_back();
  // Callers rely on this to use front() and back() without a test.
  if (linhas.empty()) throw Exception("O arquivo de retorno está vazio.");
  return linhas;
}

void RecusaRemessa(ProcessarRetornoForm& form) {
  // Aviso may be unset; the read is aborted either way.
  if (form.Aviso) form.Aviso("Atenção! Não pode ser processado no Retorno um arquivo de Remessa!");
  Abort();
}

void VerificaLargura(std::vector<std::string>& linhas, size_t largura, std::string_view leiaute) {
  // The index counts from 0, the message from 1.
  if (const auto i = LinhaAlemDaLargura(linhas, largura))
    throw Exception("Arquivo de retorno inválido: a linha " + std::to_string(*i + 1) + " tem " +
                    std::to_string(linhas[*i].size()) + " posições, o leiaute " +
                    std::string(leiaute) + " tem " + std::to_string(largura) + "!");
  // Reached only when no line is too wide, so resize adds blanks and never cuts data.
  for (std::string& linha : linhas) linha.resize(largura, ' ');
}

// RETORNO 'O' marks a confirmed item. The IS NULL test is needed because in SQL a Null RETORNO
// does not satisfy <> 'O', and items without a return would be lost. The account query has no such
// filter, so it also finds confirmed transfers.
ItensPagamento::ItensPagamento(db::Connection& base)
    : item_(base.Prepare(
          "SELECT /*PRG #8027*/ SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE "
          "FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_ITEM_PAGAMENTO = :SEQUENCIAL "
          "AND (RETORNO <> 'O' OR RETORNO IS NULL)")),
      transferencia_(base.Prepare("SELECT /*PRG #8027*/ ID_ITEM_PAGAMENTO_TRANSF, 0 "
                                  "FROM KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA WHERE "
                                  "ID_ITEM_PAGAMENTO_TRANSF = :SEQUENCIAL "
                                  "AND (RETORNO <> 'O' OR RETORNO IS NULL)")),
      contaTransferencia_(
          base.Prepare("SELECT C.CODIGO_BANCO, A.CODIGO_AGENCIA, C.NUMERO_CONTA "
                       "FROM KAPRO_FIN.ITEM_PAGAMENTO_TRANSFERENCIA X "
                       "JOIN KAPRO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = "
                       "X.SEQUENCIAL_CONTA_DESTINO "
                       "JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
                       "WHERE X.ID_ITEM_PAGAMENTO_TRANSF = :ID")),
      rastreamento_(base.Prepare(
          "SELECT /*PRG# 7327*/ M.SEQUENCIAL_TITULO_PAGAR, M.ID_TITULO_PAGAR_MODALIDADE "
          "FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.CODIGO_RASTREAMENTO = :CODIGO "
          "AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO I "
          "WHERE I.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = "
          "'O')")) {}

// Takes the first row only and closes the statement before returning, leaving it ready for the
// next line. Without titulo the modality is 0.
std::optional<ItemRetorno> ItensPagamento::Busca(db::Statement& consulta, const Variant& chave,
                                                 bool titulo) {
  consulta.SetParam(0, chave);
  consulta.Execute();
  std::optional<ItemRetorno> item;
  if (consulta.Next()) item = ItemRetorno{consulta.AsFloat(0), titulo ? consulta.AsFloat(1) : 0};
  consulta.Close();
  return item;
}

std::optional<ItemRetorno> ItensPagamento::Item(double sequencial) {
  return Busca(*item_, sequencial, true);
}

std::optional<ItemRetorno> ItensPagamento::Transferencia(double id) {
  return Busca(*transferencia_, id, false);
}

namespace {

// The same number in both, whatever their leading zeros or punctuation; never for an empty one.
bool MesmoNumero(std::string_view linha, const std::string& cadastro) {
  // "0001-2" and "12" are equal here, both read as 12.
  const std::optional<double> a = NumeroCampo(SoNumeros(linha));
  const std::optional<double> b = NumeroCampo(SoNumeros(cadastro));
  return a && b && *a == *b;
}

}  // namespace

bool ItensPagamento::CreditaTransferencia(double id, std::string_view banco,
                                          std::string_view agencia, std::string_view conta) {
  db::Statement& consulta = *contaTransferencia_;
  consulta.SetParam(0, id);
  consulta.Execute();
  // The columns are read only after Next has found a row; an unknown id gives false.
  const bool mesma = consulta.Next() && MesmoNumero(banco, consulta.AsString(0)) &&
                     MesmoNumero(agencia, consulta.AsString(1)) &&
                     MesmoNumero(conta, consulta.AsString(2));
  consulta.Close();
  return mesma;
}

std::optional<ItemRetorno> ItensPagamento::Rastreamento(const std::string& codigo) {
  return Busca(*rastreamento_, codigo, true);
}

// "T51" gives T and 51. "D" alone, "d12" and "D12-3" are no references, and the caller then treats
// the field as a bare key.
std::optional<Referencia> LeReferencia(std::string_view campo) {
  if (campo.size() < 2 || (campo[0] != 'D' && campo[0] != 'T')) return std::nullopt;
  double numero = 0;
  for (char c : campo.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    numero = numero * 10 + (c - '0');
  }
  return Referencia{campo[0], numero};
}

std::string TextoNulo(const Variant& valor) {
  return valor.IsNull() ? std::string() : valor.AsString();
}

std::string FormaCompleta(const LinhaRetorno& r) {
  return TextoNulo(r.BANCO) + "/" + TextoNulo(r.AGENCIA) + "-" + TextoNulo(r.DIGITO_AGENCIA) + "/" +
         TextoNulo(r.CONTA_CORRENTE) + "-" + TextoNulo(r.DIGITO_CONTA_CORRENTE);
}

// Skips whatever is not a digit: "12-3" gives 123, and text without digits gives 0.
double SomenteDigitosValor(std::string_view texto) {
  double numero = 0;
  for (char c : texto) {
    if (c >= '0' && c <= '9') numero = numero * 10 + (c - '0');
  }
  return numero;
}

void ChamaLeitorRetorno(db::Connection& base, ProcessarRetornoForm** form, LeitorRetorno leitor) {
  if (form == nullptr || *form == nullptr) return;
  ProcessarRetornoForm& f = **form;
  // Reset first, so that an earlier failure is not taken for one of this run.
  f.Falha = nullptr;
  try {
    leitor(base, f);
  } catch (...) {
    // Rows read before the failure are dropped, so a half-read file never shows as a result. The
    // silent abort of RecusaRemessa ends up in Falha too.
    f.DadosRetorno.clear();
    f.Falha = std::current_exception();
  }
}

}  // namespace kapro
