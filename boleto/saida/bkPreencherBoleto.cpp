/*
 * Turns a title into a filled boleto form. EscolherLayout picks the layout, and PrepararFormulario
 * works out the texts once in a Trabalho and then writes them into boxes found by base name plus
 * section suffix. The steps depend on each other: the number is checked before the form is
 * touched, the sections are switched on or off before boxes are filled, the headers come before
 * the payment caption that reads them, and the layout's own step comes last because it overrides
 * common boxes. Raising a box reorders its section, so references to boxes must not be used after
 * it.
 */
#include "boleto/saida/bkPreencherBoleto.h"

#include "boleto/bkBancos.h"
#include "boleto/bkTexto.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "platform/db/oracle_format.h"

namespace kapro {
namespace {

using L = TLayoutBoleto;

std::string Maiusculas(std::string_view texto) {
  return db::UnicodeUpper(texto);
}
std::string Data(TDateTime d) {
  return FormatDateTime("dd/mm/yyyy", d);
}
std::string Dinheiro(Currency v) {
  return FormatCurr("#,##0.00", v);
}
// Zero and negative amounts give an empty text, so the box stays blank instead of showing a zero
// value.
std::string DinheiroSePositivo(Currency v) {
  return v.Scaled() > 0 ? Dinheiro(v) : std::string();
}
// Negative amounts count too, unlike in DinheiroSePositivo: a value of -1 still produces an
// instruction line.
bool Conta(Currency v) {
  return v.Scaled() != 0;
}
// A date of value 0 means that no date was given.
bool Conta(TDateTime d) {
  return d.Value != 0;
}

// "CPF: " and the CPF pattern, "CNPJ: " and the CNPJ pattern, or the number as stored, by the
// person's kind.
std::string Inscricao(const TbkPessoa& p) {
  switch (p.TipoInscricao) {
    case tiPessoaFisica:
      return "CPF: " + AplicarMascara("!000\\.000\\.000\\-00;0; ", p.NumeroCPFCGC);
    case tiPessoaJuridica:
      return "CNPJ: " + AplicarMascara("!00\\.000\\.000\\/0000\\-00;0; ", p.NumeroCPFCGC);
    default:
      return p.NumeroCPFCGC;
  }
}

// The values worked out once per boleto.
struct Trabalho {
  // Starts with general defaults and is then handed to the bank's rules, so the boxes must be
  // filled from here and not from the title's raw fields.
  TbkTextosBoleto textos;
  std::string cip, banco, correspondente, nomeBanco, linhaDigitavel, codigoBarras;
  std::vector<std::string> instrucoes;
};

// Applies `fn` to the box of that name in each listed section that holds it.
template <typename Fn>
void EmCada(FormularioBoleto& f, std::initializer_list<int> secoes, std::string_view base, Fn fn) {
  // Sections switched off and names a section does not hold are passed over silently. Callers can
  // therefore name a box that exists in just some layouts, but a misspelt name goes unnoticed as
  // well.
  for (int i : secoes) {
    if (!f.secoes[i].ligada) continue;
    if (CaixaBoleto* c = f.secoes[i].Procurar(std::string(base) + SufixoSecao(i))) fn(*c, i);
  }
}
// An empty text, passed as {}, clears the box in the listed sections.
void Texto(FormularioBoleto& f, std::initializer_list<int> secoes, std::string_view base,
           const std::string& texto) {
  EmCada(f, secoes, base, [&](CaixaBoleto& c, int) { c.texto = texto; });
}

// Both lists have static storage, so passing them by value to the helpers stays valid. The second
// one leaves out the delivery section, whose slip gets fewer boxes.
constexpr std::initializer_list<int> kERFC = {kEntrega, kRecibo, kRegistro, kCompensacao};
constexpr std::initializer_list<int> kRFC = {kRecibo, kRegistro, kCompensacao};

// The caption that names the bank's own place of payment, or empty for the default one.
std::string LegendaLocalPagamento(const Trabalho& w) {
  // An empty result makes PrepararFormulario compose the default caption with the bank's name.
  // Bank 237 has a caption of its own just with correspondents 229 and 707; with another
  // correspondent it takes the default.
  if (w.banco == "341")
    return "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)";
  if (w.banco == "399") return "Local de Pagamento (Pagar preferencialmente em agência do HSBC)";
  if (w.banco == "409") return "Local de Pagamento:   Até o vencimento pagável em qualquer Banco.";
  if (w.banco == "001" || w.banco == "329") return "Local de Pagamento";
  if (w.banco == "237" && (w.correspondente == "229" || w.correspondente == "707")) {
    return "Local de Pagamento";
  }
  return {};
}

// Code and digit as printed by layout Boleto. Bank 237 depends on the correspondent: 229 gives
// 237-2, 707 gives 237-4, and any other falls through to the bank's own code and digit. Bank 094
// is the one case that depends on the section.
std::string CodigoNaCaixa(const Trabalho& w, int secao, const TbkBanco& banco) {
  // Bank 229 prints as 237, the code its bar code carries.
  if (w.banco == "229" || (w.banco == "237" && w.correspondente == "229")) return "237-2";
  if (w.banco == "094") return secao == kEntrega ? "094-9" : "094-1";
  if (w.banco == "748") return "748-X";
  if (w.banco == "237" && w.correspondente == "707") return "237-4";
  if (w.banco == "329") return "329-8";
  return banco.Codigo() + "-" + banco.Digito();
}

// Banks whose picture replaces the printed name. Being listed is not enough: CabecalhoBoleto also
// needs a logo box for the bank in that section, or the name stays as text.
bool TemLogo(std::string_view banco) {
  for (std::string_view b : {"748", "341", "653", "033", "246", "212", "756", "643", "329", "604",
                             "457", "094", "274", "133", "707", "224"}) {
    if (b == banco) return true;
  }
  return false;
}

// Logo, bank name and code box of a section of the generic form.
void CabecalhoBoleto(FormularioBoleto& f, int secao, const Trabalho& w) {
  SecaoBoleto& s = f.secoes[secao];
  const std::string nomeCaixa = std::string("txtNomeBanco") + SufixoSecao(secao);
  CaixaBoleto* nome = s.Procurar(nomeCaixa);
  // A section without a name box keeps its pictures as they were created.
  if (nome == nullptr) return;
  nome->texto = w.nomeBanco;
  nome->pontos = 10;
  std::string logo;
  // Hides the logos and remembers the name of the one for this bank. The name is kept rather than
  // a pointer because raising a box moves the others in the section.
  for (CaixaBoleto& c : s.caixas) {
    if (c.tipo != TipoCaixa::Logo) continue;
    if (c.banco == w.banco) logo = c.nome;
    c.visivel = false;
  }
  // On the delivery slip these two banks get neither name nor picture, although TemLogo lists
  // them, so this test must come before that one.
  const bool semLogoNaEntrega = secao == kEntrega && (w.banco == "707" || w.banco == "224");
  if (semLogoNaEntrega) {
    nome->texto.clear();
  } else if (TemLogo(w.banco) && !logo.empty()) {
    // The pointer to the name box is used before the logo is raised; afterwards it may refer to
    // another box.
    nome->texto.clear();
    s.Caixa(logo).visivel = true;
    s.TrazerParaFrente(logo);
  } else if ((w.banco == "399" || w.banco == "356") && !logo.empty()) {
    // These banks show picture and name together. The name box is raised second so that it is
    // drawn over the picture.
    s.Caixa(logo).visivel = true;
    s.TrazerParaFrente(logo);
    s.TrazerParaFrente(nomeCaixa);
  } else if (w.banco == "594") {
    // Text, size and position are set through the pointer first, and the box is raised last. The
    // top is 4 on the receipt, 1 on the registry slip and 5 elsewhere.
    nome->texto = "ASA";
    nome->pontos = 19;
    nome->y = secao == kRecibo ? 4 : secao == kRegistro ? 1 : 5;
    s.TrazerParaFrente(nomeCaixa);
  } else if (w.banco == "004") {
    nome->pontos = 8;
  }
}

// The single picture of forms 104 and 021 comes back in front; the name box (104) is emptied.
void CabecalhoProprio(FormularioBoleto& f, int secao) {
  SecaoBoleto& s = f.secoes[secao];
  std::string logo;
  for (CaixaBoleto& c : s.caixas) {
    if (c.tipo == TipoCaixa::Logo) {
      c.visivel = true;
      logo = c.nome;
    }
    if (c.nome.starts_with("txtNomeBanco")) c.texto.clear();
  }
  // Done after the loop, because raising a box reorders the list being walked.
  s.TrazerParaFrente(logo);
}

// Beneficiary name by the correspondent rules; `regras` 1 applies only the first.
std::string NomeBeneficiario(const TbkTitulo& t, int regras, bool cnpjSemRegistro) {
  // Correspondent 707 is tested first and so applies whatever `regras` says. With 637, or with the
  // flag set, the stored number is appended without a mask: name "Loja" and number "123" give
  // "LOJA      CNPJ: 123". An empty number leaves the name alone, without a dangling caption.
  const std::string nome = Maiusculas(t.Cedente.Nome);
  const std::string& bc = t.Cedente.ContaBancaria.BancoCorrespondente;
  if (bc == "707") return nome + " / BANCO DAYCOVAL S.A";
  if (regras == 1) return nome;
  if (bc == "637" || cnpjSemRegistro) {
    return t.Cedente.NumeroCPFCGC.empty() ? nome : nome + "      CNPJ: " + t.Cedente.NumeroCPFCGC;
  }
  return nome;
}

// The beneficiary's address beside its name, or the name alone under its caption.
void EnderecoBeneficiario(FormularioBoleto& f, const TbkTitulo& t, bool naCompensacao) {
  // Vertical positions for the two arrangements: the "Com" fields hold with an address, the "Sem"
  // fields without one. On the receipt the name goes from 61 to 71 when there is no address and
  // the caption from 63 to 61.
  struct Topos {
    int secao, nomeCom, enderecoCom, rotuloCom, nomeSem, rotuloSem;
    const char* sufixo;
  };
  static const Topos kTopos[] = {{kRecibo, 61, 74, 63, 71, 61, ""},
                                 {kRegistro, 59, 72, 61, 68, 59, "2"},
                                 {kCompensacao, 63, 76, 65, 72, 61, "3"}};
  for (const Topos& p : kTopos) {
    SecaoBoleto& s = f.secoes[p.secao];
    if (!s.ligada) continue;
    const std::string sufixo = p.sufixo;
    // Nothing in this loop changes the drawing order, so the three references stay valid until the
    // end of the pass.
    CaixaBoleto& nome = s.Caixa("txtNomeCedente" + sufixo);
    CaixaBoleto& endereco = s.Caixa("txtEnderecoCedente" + sufixo);
    CaixaBoleto& rotulo = s.Caixa("lblCedente" + sufixo);
    // With `naCompensacao` false, as layout Boleto021 passes it, the compensation slip shows the
    // name alone even when there is an address.
    const bool comEndereco =
        !t.Cedente.EnderecoCedente.empty() && (naCompensacao || p.secao != kCompensacao);
    if (comEndereco) {
      endereco.texto = t.Cedente.EnderecoCedente;
      endereco.visivel = true;
      // At 48 the name starts to the right of its caption; at 8, in the other branch, it sits
      // below it at the left edge.
      nome.x = 48, nome.y = p.nomeCom;
      endereco.y = p.enderecoCom;
      rotulo.y = p.rotuloCom;
    } else {
      endereco.texto.clear();
      endereco.visivel = false;
      nome.x = 8, nome.y = p.nomeSem;
      rotulo.y = p.rotuloSem;
      // Hidden, its place in the drawing order draws nothing: it is not sent to the back.
    }
  }
}

// The digitable line on the payer's receipt, or its plain title.
void LinhaDigitavelRecibo(FormularioBoleto& f, const TbkTitulo& t, const Trabalho& w) {
  SecaoBoleto& r = f.Recibo();
  CaixaBoleto& linha = r.Caixa("txtLinhaDigitavel");
  CaixaBoleto& pagador = r.Caixa("lblReciboPagador");
  CaixaBoleto& sacado = r.Caixa("lblReciboSacado");
  // Any value other than "1" counts as no. The two titles are switched in opposite directions, so
  // exactly one of them is visible.
  const bool mostra = t.Cedente.LinhaDigitavelRecibPagador == "1";
  linha.texto = mostra ? w.linhaDigitavel : std::string();
  linha.visivel = mostra;
  pagador.texto = mostra ? "Recibo Pagador" : "";
  pagador.visivel = mostra;
  sacado.visivel = !mostra;
  // Last: moving a box moves the others the references above point to. The hidden one is not
  // sent to the back: its place in the drawing order draws nothing.
  r.TrazerParaFrente(mostra ? "txtLinhaDigitavel" : "lblReciboSacado");
}

void QrCodePix(FormularioBoleto& f, const TbkTitulo& t) {
  // Both the flag and a non-empty text are needed. Each state is written out in full, so the
  // picture and the width of the instructions cannot disagree.
  const bool mostra = t.EmissaoQrCode.Gerar == 1 && !t.QRCodePix.QrCode.empty();
  EmCada(f, kRFC, "ImgQRCode", [&](CaixaBoleto& c, int) {
    c.visivel = mostra;
    // The box receives the PIX text itself, not an image of the code.
    c.texto = mostra ? t.QRCodePix.QrCode : std::string();
  });
  EmCada(f, kRFC, "txtInstrucoes", [&](CaixaBoleto& c, int) {
    // With the code shown, the instructions give up 134 units of width (502 - 368) and drop one
    // point in size.
    c.w = mostra ? 368 : 502;
    c.pontos = mostra ? 6 : 7;
  });
}

// The boxes every form fills the same way.
void CaixasComuns(FormularioBoleto& f, const TbkTitulo& t, const Trabalho& w, TDateTime hoje) {
  // In this layout the processing date, CIP, document kind, acceptance and write-off code are
  // printed empty.
  const bool semRegistro = f.layout == L::SemRegistro;
  Texto(f, kERFC, "txtDataVencimento", Data(t.DataVencimento));
  Texto(f, kERFC, "txtAgenciaCodigoCedente", w.textos.AgenciaCodigoCedente);
  Texto(f, kERFC, "txtNumeroDocumento", t.NumeroDocumento);
  Texto(f, kERFC, "txtDataProcessamento", semRegistro ? std::string() : Data(hoje));
  Texto(f, kERFC, "txtNossoNumero", w.textos.NossoNumero);
  Texto(f, kERFC, "txtEspecieMoeda", w.banco == "399" ? "REAL" : "R$");
  Texto(f, kERFC, "txtValorDocumento", Dinheiro(t.ValorDocumento));
  Texto(f, kERFC, "txtSacadoNome", Maiusculas(t.Sacado.Nome));
  Texto(f, kRFC, "txtDataDocumento", Data(t.DataDocumento));
  Texto(f, kRFC, "txtCIP", semRegistro ? std::string() : w.cip);
  Texto(f, kRFC, "txtEspecieDocumento",
        semRegistro        ? std::string()
        : w.banco == "399" ? std::string("PD")
                           : w.textos.EspecieDocumento);
  Texto(f, kRFC, "txtAceite", semRegistro ? std::string() : t.AceiteDocumento == adSim ? "S" : "N");
  Texto(f, kRFC, "txtUsoBanco", w.textos.UsoBanco);
  // Compares the text left by the bank's rules, not the title's own field, so this must run after
  // FormatarBoleto.
  Texto(f, kRFC, "txtCarteira",
        w.banco == "033" && w.textos.Carteira == "101" ? std::string("RCR") : w.textos.Carteira);
  // Quantity and currency value are never printed; the boxes are cleared so that no text from the
  // form's creation remains.
  Texto(f, kRFC, "txtQuantidadeMoeda", {});
  Texto(f, kRFC, "txtValorMoeda", {});
  EmCada(f, kRFC, "txtInstrucoes", [&](CaixaBoleto& c, int) { c.linhas = w.instrucoes; });
  // For deductions the box without the B is filled and the one with it is cleared. For additions
  // it is the other way round: the B box carries ValorOutrosCreditos.
  Texto(f, kRFC, "txtValorDescontoAbatimento", DinheiroSePositivo(t.DescontoAbatimento));
  Texto(f, kRFC, "txtValorCobrado", DinheiroSePositivo(t.ValorCobrado));
  Texto(f, kRFC, "txtValorMoraMultaB", DinheiroSePositivo(t.ValorOutrosCreditos));
  Texto(f, kRFC, "txtValorDescontoAbatimentoB", {});
  Texto(f, kRFC, "txtValorMoraMulta", {});
  Texto(f, kRFC, "txtSacadoCPFCGC", Inscricao(t.Sacado));
  const TbkEndereco& e = t.Sacado.Endereco;
  // The separators are written even when a part is missing, so "Rua A" with number "10" and no
  // complement gives "RUA A, 10" followed by three blanks.
  Texto(f, kRFC, "txtSacadoRuaNumeroComplemento",
        Maiusculas(e.Rua + ", " + e.Numero + "   " + e.Complemento));
  Texto(f, kRFC, "txtSacadoCEPBairroCidadeEstado",
        Maiusculas(AplicarMascara("00000-000;0; ", e.CEP.str()) + "    " + e.Bairro + "    " +
                   e.Cidade + "    " + e.Estado.str()));
  Texto(f, kRFC, "txtCodigoBaixa", semRegistro ? std::string() : w.textos.NossoNumero);
  // The guarantor, printed as the kind of person it is.
  const bool avalista = !t.SacadoAvalista.Nome.empty();
  // The guarantor goes on the receipt and the compensation slip, not on the registry slip. Their
  // boxes have the suffixes "" and "3".
  for (int secao : {kRecibo, kCompensacao}) {
    const std::string sufixo = secao == kRecibo ? "" : "3";
    SecaoBoleto& s = f.secoes[secao];
    s.Caixa("txtSacadoAvalistaNome" + sufixo).texto =
        avalista ? Maiusculas(t.SacadoAvalista.Nome) : std::string();
    s.Caixa("txtSacadoAvalistaCPFCGC" + sufixo).texto =
        avalista ? Inscricao(t.SacadoAvalista) : std::string();
    // The caption is cleared but not put back anywhere here, so filling should start from a newly
    // created form, as FormularioPreenchido does.
    if (!avalista) s.Caixa("lblSacadoAvalista" + sufixo).texto.clear();
  }
  Texto(f, {kCompensacao}, "txtLinhaDigitavel", w.linhaDigitavel);
  // The box holds the code's digits as text, not a drawn bar code.
  f.Compensacao().Caixa("imgCodigoBarras3").texto = w.codigoBarras;
}

// Whoever answers for the instructions is named in the caption: the guarantor when
// BoletoResponsabilidade is "S", otherwise the beneficiary. Layout SemRegistro keeps the caption
// it was created with.
void LegendaInstrucoes(FormularioBoleto& f, const TbkTitulo& t) {
  const bool sacador = t.Cedente.ContaBancaria.BoletoResponsabilidade == "S";
  EmCada(f, kRFC, "lblInstrucoes", [&](CaixaBoleto& c, int secao) {
    if (f.layout == L::Boleto104) {
      c.texto = !sacador             ? "Instruções (Texto de Responsabilidade do Beneficiário)"
                : secao == kRegistro ? "Instruções (Texto de Responsabilidade do Sacador/Avalista.)"
                                     : "Instruções (Texto de Responsabilidade do Sacador/Avalista)";
    } else if (f.layout != L::SemRegistro) {
      c.texto = std::string(
                    "Instruções (Todas as informações deste bloqueto são de exclusiva "
                    "responsabilidade do ") +
                (sacador ? "Sacador/Avalista.)" : "beneficiário.)");
    }
  });
}

}  // namespace

TLayoutBoleto EscolherLayout(const TbkTitulo& t) {
  const std::string& banco = t.Cedente.ContaBancaria.Banco.Codigo();
  // Bank 399 with registered collection falls through to Boleto, which is why code for that layout
  // still tests for 399. ImagemBoleto does not ask this function and uses Boleto for any title.
  if (banco == "399" && t.CobrancaRegistrada != 1) return L::SemRegistro;
  if (banco == "104") return L::Boleto104;
  if (banco == "021") return L::Boleto021;
  return L::Boleto;
}

std::vector<std::string> LinhasInstrucao(const TbkTitulo& t, TLayoutBoleto layout) {
  std::vector<std::string> linhas;
  // Bank 329 puts the title's own lines before the generated ones; otherwise they follow. The two
  // insertions exclude each other, so the lines are not printed twice.
  const bool propriasPrimeiro =
      layout == L::Boleto && t.Cedente.ContaBancaria.Banco.Codigo() == "329";
  if (propriasPrimeiro) linhas = t.Instrucoes;
  // Turns off just the generated lines; the title's own and the assignment lines do not depend on
  // it.
  if (t.GeraObsevacaoPadraoVariaveis == 1) {
    const auto reais = [](Currency v) { return FormatCurr("R$ #,##0.00", v); };
    if (Conta(t.DataProtesto)) linhas.push_back("Protestar em " + Data(t.DataProtesto));
    // The rebate line always carries a date and falls back to the due date. Discount and interest
    // simply leave the date out when it is 0.
    if (Conta(t.ValorAbatimento)) {
      linhas.push_back("Conceder abatimento de " + reais(t.ValorAbatimento) +
                       " para pagamento até " +
                       Data(Conta(t.DataAbatimento) ? t.DataAbatimento : t.DataVencimento));
    }
    if (Conta(t.ValorDesconto)) {
      std::string linha = "Conceder desconto de " + reais(t.ValorDesconto);
      if (Conta(t.DataDesconto)) linha += " para pagamento até " + Data(t.DataDesconto);
      linhas.push_back(std::move(linha));
    }
    if (Conta(t.ValorMoraJuros)) {
      std::string linha = "Cobrar juros de " + reais(t.ValorMoraJuros) + " por dia de atraso";
      if (Conta(t.DataMoraJuros)) linha += " para pagamento a partir de " + Data(t.DataMoraJuros);
      linhas.push_back(std::move(linha));
    }
  }
  if (!propriasPrimeiro) linhas.insert(linhas.end(), t.Instrucoes.begin(), t.Instrucoes.end());
  // Added after everything else. The postal code goes in as stored, without the mask used for the
  // payer's address.
  if (layout != L::Boleto021 && t.Cedente.ContaBancaria.BancoCorrespondente == "320") {
    const TbkCedente& c = t.Cedente;
    const TbkEndereco& e = c.Endereco;
    linhas.push_back("Titulo cedido fiduciariamente, não pagar diretamente a " + c.RazaoSocial);
    linhas.push_back(c.RazaoSocial + " CNPJ: " + c.NumeroCPFCGC);
    linhas.push_back(e.Rua + ", " + e.Numero + " - " + e.CEP.str() + " " + e.Bairro + " " +
                     e.Cidade + " " + e.Estado.str());
  }
  return linhas;
}

void PrepararFormulario(TbkTitulo& t, FormularioBoleto& f, TDateTime hoje) {
  const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
  Trabalho w;
  w.banco = conta.Banco.Codigo();
  w.correspondente = conta.BancoCorrespondente;
  const bool semRegistro = f.layout == L::SemRegistro;
  // Agency and beneficiary code; bank 399 shows the beneficiary code alone.
  w.textos.AgenciaCodigoCedente = (f.layout == L::Boleto && w.banco == "399") || semRegistro
                                      ? t.Cedente.CodigoCedente
                                      : conta.CodigoAgencia + "/" + t.Cedente.CodigoCedente;
  // A title not yet sent to the bank keeps the placeholder "." as its number.
  double nossoNumero = 0;
  // Text that is not a number and a number made of zeros, such as "000", are both refused. The
  // double serves this test alone; the original text is what gets printed, so leading zeros
  // survive.
  if (!TryStrToFloat(Aparar(t.NossoNumero), nossoNumero) || nossoNumero == 0) {
    throw Exception("Nosso Número em branco ou Inválido (" + t.NossoNumero + ")!");
  }
  // Number "123" with check digit "7" prints as "123-7" when the account asks for the digit;
  // layout SemRegistro prints "123" regardless.
  w.textos.NossoNumero = !semRegistro && conta.ImprimirDigitoBoleto == 1
                             ? t.NossoNumero + "-" + t.DigitoNossoNumero()
                             : t.NossoNumero;
  w.textos.Carteira = t.Carteira;
  w.cip = conta.CIP;
  // The bank's rules run on the defaults set above, so they must come after them and before the
  // boxes are filled. A bank without rules keeps the defaults.
  if (const TbkBancoRegras* regras = ProcurarBanco(CodigoBanco3(w.banco))) {
    regras->FormatarBoleto(t, w.textos);
  }
  w.instrucoes = LinhasInstrucao(t, f.layout);
  w.nomeBanco = conta.Banco.Nome();
  // This title becomes the preview's caption, the PDF's title and the print job's name. The two
  // forms differ just in blanks and dashes.
  f.Titulo =
      semRegistro
          ? "Cobrança - " + t.NumeroDocumento + " - " + w.nomeBanco + " - Sacado: " + t.Sacado.Nome
          : " Cobrança - " + t.NumeroDocumento + "  " + w.nomeBanco + " - Sacado: " + t.Sacado.Nome;
  // Digitable line and bar code are taken from one result, so they describe the same payment.
  const TbkCodigoELinha codigo = t.CodigoELinha();
  w.linhaDigitavel = codigo.Linha();
  w.codigoBarras = codigo.Codigo();

  // Set before the boxes are filled, since the helpers skip a section that is off. Receipt and
  // compensation slip are not switched here.
  f.Entrega().ligada = t.ImprimeComprovanteEntrega == aSim;
  f.Registro().ligada = t.ImprimeFichaRegistro == tSim;

  // Headers.
  for (int secao : kERFC) {
    if (!f.secoes[secao].ligada) continue;
    if (f.layout == L::Boleto || semRegistro) {
      CabecalhoBoleto(f, secao, w);
    } else {
      CabecalhoProprio(f, secao);
    }
    const bool padrao = f.layout == L::Boleto;
    // Looked up again after the header step, which may have reordered the section.
    f.secoes[secao].Caixa(std::string("txtCodigoBanco") + SufixoSecao(secao)).texto =
        padrao ? CodigoNaCaixa(w, secao, conta.Banco)
               : conta.Banco.Codigo() + "-" + conta.Banco.Digito();
  }
  // Place of payment.
  EmCada(f, kERFC, "lblLocalPagamento", [&](CaixaBoleto& c, int secao) {
    // Layout Boleto021 matches none of these branches and keeps the caption it was created with.
    if (f.layout == L::Boleto104) {
      c.texto = "Local de Pagamento";
    } else if (semRegistro) {
      c.texto = "Local de Pagamento (Pagar preferencialmente em agência do HSBC)";
    } else if (f.layout == L::Boleto) {
      std::string legenda = LegendaLocalPagamento(w);
      if (legenda.empty()) {
        // A bank shown by its picture has an empty name box: the caption names the bank.
        const CaixaBoleto* nome =
            f.secoes[secao].Procurar(std::string("txtNomeBanco") + SufixoSecao(secao));
        // Reads what CabecalhoBoleto left in the name box, so the headers must be done first. For
        // bank 594 the caption thus repeats the short name set there.
        const std::string texto =
            nome != nullptr && !nome->texto.empty() ? nome->texto : w.nomeBanco;
        legenda =
            "Local de Pagamento (Pagável preferencialmente em qualquer Agência " + texto + ")";
      }
      c.texto = legenda;
    }
  });
  EmCada(f, kERFC, "txtLocalPagamento", [&](CaixaBoleto& c, int) {
    // Bank 409 in layout Boleto prints the text in its stored case; otherwise it is upper-cased.
    c.texto =
        f.layout == L::Boleto && w.banco == "409" ? t.LocalPagamento : Maiusculas(t.LocalPagamento);
    c.pontos = f.layout == L::Boleto && w.banco == "001" ? 7 : 8;
  });
  // Beneficiary name.
  EmCada(f, kERFC, "txtNomeCedente", [&](CaixaBoleto& c, int secao) {
    const bool soPrimeira = secao == kEntrega || (f.layout == L::Boleto021 && secao != kRegistro);
    // Layout Boleto021 prints the plain name outside the registry slip, without even the rule for
    // correspondent 707. In the other layouts the delivery slip still applies that first rule.
    if (f.layout == L::Boleto021 && secao != kRegistro) {
      c.texto = Maiusculas(t.Cedente.Nome);
    } else {
      c.texto = NomeBeneficiario(t, soPrimeira ? 1 : 3, semRegistro);
    }
  });
  if (!semRegistro) EnderecoBeneficiario(f, t, f.layout != L::Boleto021);
  CaixasComuns(f, t, w, hoje);
  LegendaInstrucoes(f, t);

  switch (f.layout) {
    case L::Boleto:
      LinhaDigitavelRecibo(f, t, w);
      QrCodePix(f, t);
      // Collection without registration: undoes what CaixasComuns has just written, so it must
      // stay after that call.
      if (w.banco == "341" && t.CobrancaRegistrada != 1) {
        Texto(f, kRFC, "txtCarteira", {});
        Texto(f, kRFC, "txtValorDescontoAbatimento", {});
        Texto(f, kRFC, "txtValorCobrado", {});
        Texto(f, kRFC, "txtValorMoraMultaB", {});
        Texto(f, kRFC, "lblOutrasDeducoes", {});
        Texto(f, kRFC, "lblOutrosAcrescimos", {});
      }
      break;
    case L::Boleto104:
      Texto(f, {kRecibo}, "txtLinhaDigitavel4", w.linhaDigitavel);
      break;
    case L::Boleto021:
      LinhaDigitavelRecibo(f, t, w);
      f.Recibo().Caixa("txtChaveASBACE1").texto = "CHAVE ASBACE: " + t.ChaveASBACE;
      // Caixa is called directly here, without the check that EmCada makes, so the optional
      // section is tested by hand.
      if (f.Registro().ligada) {
        f.Registro().Caixa("txtChaveASBACE2").texto = "CHAVE ASBACE: " + t.ChaveASBACE;
      }
      f.Compensacao().Caixa("txtChaveASBACE3").texto = "CHAVE ASBACE: " + t.ChaveASBACE;
      break;
    case L::SemRegistro: {
      Texto(f, kRFC, "txtParcela", t.Parcela);
      SecaoBoleto& r = f.Recibo();
      r.Caixa("txtCedenteRuaNumeroComplementoBairro").texto = t.Cedente.Endereco.Rua;
      r.Caixa("txtCedenteCEPEstado").texto = t.Cedente.Endereco.Complemento;
      // EnderecoBeneficiario is not run for this layout, so the address boxes are hidden here.
      EmCada(f, kRFC, "txtEnderecoCedente", [](CaixaBoleto& c, int) { c.visivel = false; });
      break;
    }
  }
}

FormularioBoleto FormularioPreenchido(TbkTitulo& t, TDateTime hoje) {
  // The form is created with the same two section choices that PrepararFormulario sets again from
  // the title.
  FormularioBoleto f = CriarFormulario(EscolherLayout(t), t.ImprimeComprovanteEntrega == aSim,
                                       t.ImprimeFichaRegistro == tSim);
  PrepararFormulario(t, f, hoje);
  return f;
}

}  // namespace kapro
