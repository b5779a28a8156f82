/*
 * Builds a 400-position payment file as a list of lines: a header, one detail for each payment and
 * a trailer. Prepara clears the totals and writes the header, Acrescenta adds a detail and its
 * amounts, and Fecha writes the trailer and gives the lines away, so they must run in that order.
 * The list doubles as the record counter, since each new record is numbered by its size plus one.
 * The modality decides which of three detail tables a payment uses, and an unknown one counts as a
 * bill.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoSafra.h"

#include "bankfiles/texto_remessa.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/registro_fixo.h"
#include "payments/frame/digitos.h"
#include "payments/remittance/layouts_pagamento240.h"
#include "payments/remittance/pagamento240.h"
#include "payments/remittance/verificacoes_pagamento.h"

namespace kapro {

namespace {

using T = TipoCampo;

// The sequence number is a constant because the header is the first line; details go on from 2.
// The last field gives 395 + 6 = 401, one past the record.
constexpr CampoFixo kHeader[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Constante, "0"),
    Campo("OPERACAO", 2, 1, T::Constante, "1"),
    Campo("LITERAL_REMESSA", 3, 7, T::Constante, "REMESSA"),
    Campo("CODIGO_SERVICO", 10, 2, T::Constante, "11"),
    Campo("LITERAL_SERVICO", 12, 15, T::Constante, "PAGTOS FORNECED"),
    Campo("IDENTIFICACAO_EMPRESA", 27, 8, T::Numero),
    Campo("SAFRA", 35, 1, T::Constante, "S"),
    Campo("BRANCOS_1", 36, 2, T::Brancos),
    Campo("AGENCIA", 38, 7, T::Numero),
    Campo("BRANCOS_2", 45, 2, T::Brancos),
    Campo("NOME_EMPRESA", 47, 30, T::Texto),
    Campo("BANCO", 77, 3, T::Numero),
    Campo("NOME_BANCO", 80, 15, T::Texto),
    Campo("DATA_GERACAO", 95, 6, T::Numero),
    Campo("BRANCOS_3", 101, 287, T::Brancos),
    Campo("SAFRA_2", 388, 1, T::Constante, "S"),
    Campo("NUMERO_REMESSA", 389, 6, T::Numero),
    Campo("NUMERO_SEQUENCIAL", 395, 6, T::Constante, "000001"),
};

// Positions 1-142 of every detail.
#define KAPRO_DETALHE_SAFRA                                                                        \
  Campo("TIPO_REGISTRO", 1, 1, T::Constante, "1"), Campo("TIPO_INSCRICAO", 2, 2, T::Numero),       \
      Campo("INSCRICAO", 4, 14, T::Numero), Campo("IDENTIFICACAO_EMPRESA", 18, 8, T::Numero),      \
      Campo("BRANCOS_1", 26, 3, T::Brancos), Campo("AGENCIA", 29, 7, T::Numero),                   \
      Campo("BRANCOS_2", 36, 2, T::Brancos), Campo("SEU_NUMERO", 38, 25, T::Codigo),               \
      Campo("INSCRICAO_FAVORECIDO", 63, 14, T::Numero), Campo("TIPO_DOCUMENTO", 77, 3, T::Codigo), \
      Campo("NUMERO_DOCUMENTO", 80, 10, T::Texto), Campo("UM", 90, 1, T::Constante, "1"),          \
      Campo("BRANCOS_3", 91, 16, T::Brancos), Campo("TIPO_PESSOA", 107, 1, T::Codigo),             \
      Campo("OPERACAO", 108, 1, T::Constante, "C"),                                                \
      Campo("INDICATIVO_FORMA_PAGAMENTO", 109, 2, T::Numero), Campo("TITULO", 111, 10, T::Numero), \
      Campo("VENCIMENTO", 121, 6, T::Numero), Campo("VALOR_DOCUMENTO", 127, 13, T::Numero),        \
      Campo("MODALIDADE", 140, 3, T::Texto)
// Positions 264-400 of the account-credit and cheque details.
#define KAPRO_DETALHE_SAFRA_FIM                                                         \
  Campo("NOME_FAVORECIDO", 264, 30, T::Texto), Campo("BRANCOS_8", 294, 54, T::Brancos), \
      Campo("ZEROS_3", 348, 13, T::Zeros), Campo("DATA_PAGAMENTO", 361, 6, T::Numero),  \
      Campo("VALOR_PAGAMENTO", 367, 13, T::Numero), Campo("MOEDA", 380, 4, T::Constante, "R$  ")

// Only 143-263 and 384-394 belong to this variant; the two macros supply the rest. The agency's
// check digit sits at 392, far from the agency itself at 146.
constexpr CampoFixo kCredito[] = {
    KAPRO_DETALHE_SAFRA,
    Campo("BANCO_FAVORECIDO", 143, 3, T::Numero),
    Campo("AGENCIA_FAVORECIDO", 146, 7, T::Numero),
    Campo("ZEROS_1", 153, 3, T::Zeros),
    Campo("CONTA_FAVORECIDO", 156, 10, T::Numero),
    Campo("BRANCOS_4", 166, 20, T::Brancos),
    Campo("AGENCIA_EMPRESA", 186, 7, T::Numero),
    Campo("BRANCOS_5", 193, 16, T::Brancos),
    Campo("ISPB", 209, 8, T::Numero),
    Campo("BRANCOS_6", 217, 31, T::Brancos),
    Campo("ZEROS_2", 248, 16, T::Zeros),
    KAPRO_DETALHE_SAFRA_FIM,
    Campo("BRANCOS_9", 384, 8, T::Brancos),
    Campo("DV_AGENCIA_FAVORECIDO", 392, 1, T::Codigo),
    Campo("BRANCOS_10", 393, 2, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 395, 6, T::Numero),
};

// A cheque names no bank or account, so 143-263 is all filler: 23 + 20 + 7 + 55 + 16 = 121
// positions, which brings the shared ending to 264.
constexpr CampoFixo kCheque[] = {
    KAPRO_DETALHE_SAFRA,
    Campo("ZEROS_1", 143, 23, T::Zeros),
    Campo("BRANCOS_4", 166, 20, T::Brancos),
    Campo("ZEROS_2", 186, 7, T::Zeros),
    Campo("BRANCOS_5", 193, 55, T::Brancos),
    Campo("ZEROS_4", 248, 16, T::Zeros),
    KAPRO_DETALHE_SAFRA_FIM,
    Campo("BRANCOS_9", 384, 11, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 395, 6, T::Numero),
};

// The shared ending can't be used here because the bar code at 304 and the additions at 348 take
// the place of its filler. The payee's name, payment date, paid amount and currency are therefore
// repeated by hand, and a change to them in the macro has to be made here too.
constexpr CampoFixo kConta[] = {
    KAPRO_DETALHE_SAFRA,
    Campo("BANCO_FAVORECIDO", 143, 3, T::Numero),
    Campo("ZEROS_1", 146, 20, T::Zeros),
    Campo("BRANCOS_4", 166, 20, T::Brancos),
    Campo("AGENCIA_EMPRESA", 186, 7, T::Numero),
    Campo("NOSSO_NUMERO", 193, 16, T::Numero),
    Campo("BRANCOS_5", 209, 39, T::Brancos),
    Campo("BANCO_BOLETO", 248, 3, T::Numero),
    Campo("DESCONTO", 251, 13, T::Numero),
    Campo("NOME_FAVORECIDO", 264, 30, T::Texto),
    Campo("BRANCOS_6", 294, 10, T::Brancos),
    Campo("CODIGO_BARRAS", 304, 44, T::Numero),
    Campo("ACRESCIMOS", 348, 13, T::Numero),
    Campo("DATA_PAGAMENTO", 361, 6, T::Numero),
    Campo("VALOR_PAGAMENTO", 367, 13, T::Numero),
    Campo("MOEDA", 380, 4, T::Constante, "R$  "),
    Campo("BRANCOS_7", 384, 11, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 395, 6, T::Numero),
};

// The totals are 15 wide against 13 for the amounts in the details, which leaves room for the sum
// of many payments.
constexpr CampoFixo kTrailer[] = {
    Campo("TIPO_REGISTRO", 1, 1, T::Constante, "9"), Campo("BRANCOS_1", 2, 123, T::Brancos),
    Campo("VALOR_TOTAL", 125, 15, T::Numero),        Campo("BRANCOS_2", 140, 109, T::Brancos),
    Campo("ACRESCIMOS", 249, 15, T::Numero),         Campo("BRANCOS_3", 264, 82, T::Brancos),
    Campo("DESCONTOS", 346, 15, T::Numero),          Campo("BRANCOS_4", 361, 4, T::Brancos),
    Campo("VALOR_TOTAL_2", 365, 15, T::Numero),      Campo("BRANCOS_5", 380, 15, T::Brancos),
    Campo("NUMERO_SEQUENCIAL", 395, 6, T::Numero),
};

const LayoutFixo kHeaderSafra{"HEADER_SAFRA", 400, kHeader};
const LayoutFixo kCreditoSafra{"DETALHE_CREDITO_SAFRA", 400, kCredito};
const LayoutFixo kChequeSafra{"DETALHE_CHEQUE_SAFRA", 400, kCheque};
const LayoutFixo kContaSafra{"DETALHE_CONTA_SAFRA", 400, kConta};
const LayoutFixo kTrailerSafra{"TRAILER_SAFRA", 400, kTrailer};

const RegistroLayoutsPagamento kRegistro{&kHeaderSafra, &kCreditoSafra, &kChequeSafra, &kContaSafra,
                                         &kTrailerSafra};

// 5 March 2024 gives "05032024", then "0503" + "24" = "050324". The text must have all eight
// characters: substr throws when its start lies past the end.
std::string DDMMAA(TDateTime data) {
  const std::string d = DataDDMMAAAA(data);
  return d.substr(0, 4) + d.substr(6, 2);
}

// The last 14 digits of a tax number, zero-filled: the host gives CPFs and CNPJs in 15.
std::string Inscricao14(std::string_view texto) {
  // Excess digits go from the left, so a CPF held as "000012345678901" loses one zero and keeps
  // its number. The size test also keeps the unsigned subtraction from wrapping on short input; a
  // shorter number comes back unpadded.
  std::string digitos = SoNumeros(texto);
  if (digitos.size() > 14) digitos.erase(0, digitos.size() - 14);
  return digitos;
}

// Holds the state of one file: the clock and payment date read at the start, the lines so far and
// the running totals.
class LeiauteSafra : public LeiautePagamento {
 public:
  // Everything is reset here, so a second run on the same object starts clean. The clock is read
  // once and kept, so the header date and the late-payment sums of all details rest on the same
  // moment.
  void Prepara(ExecucaoPagamento& e) override {
    agora_ = e.Base.SysDate();
    dataPagamento_ = e.Pagamento("DATA_PAGAMENTO").AsDateTime();
    linhas_.clear();
    acrescimos_ = descontos_ = centavos_ = 0;
    RegistroFixo header(kHeaderSafra);
    header.Set("IDENTIFICACAO_EMPRESA",
               Primeiros(e.Parametro("IDENTIFICACAO_EMPRESA").AsString(), 8));
    header.Set("AGENCIA", Primeiros(e.Parametro("CODIGO_AGENCIA").AsString(), 7));
    header.Set("NOME_EMPRESA", TextoNome(e.Parametro("RAZAO_SOCIAL_EMPRESA").AsString()));
    header.Set("BANCO", Primeiros(e.Parametro("CODIGO_BANCO").AsString(), 3));
    header.Set("NOME_BANCO", TextoNome(e.Parametro("BANCO").AsString()));
    header.Set("DATA_GERACAO", DDMMAA(agora_));
    header.Set("NUMERO_REMESSA", Primeiros(e.Pagamento("NUMERO_PAGAMENTO").AsString(), 6));
    // The header has to go in before any detail: it makes the list's size 1, so the first detail
    // gets number 2.
    linhas_.push_back(header.Monta({}));
  }

  // Payments are numbered in the order they arrive, so this sort also settles each detail's
  // NUMERO_SEQUENCIAL.
  std::string Ordem() const override { return "V.TIPO, V.SEQUENCIAL_ITEM_PAGAMENTO"; }
  bool ArquivoSemPagamentos() const override { return false; }

  void Verifica(ExecucaoPagamento&, const ConsultaPagamento&, const Problema&) override {}

  void Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) override;

  std::vector<std::string> Fecha(ExecucaoPagamento&) override {
    RegistroFixo trailer(kTrailerSafra);
    trailer.Set("VALOR_TOTAL", std::to_string(centavos_));
    trailer.Set("ACRESCIMOS", std::to_string(acrescimos_));
    trailer.Set("DESCONTOS", std::to_string(descontos_));
    trailer.Set("VALOR_TOTAL_2", std::to_string(centavos_));
    // The trailer counts itself: a header and three details make four lines, so it is number 5.
    trailer.Set("NUMERO_SEQUENCIAL", std::to_string(linhas_.size() + 1));
    linhas_.push_back(trailer.Monta({}));
    // The move empties the member without a copy, so Fecha can serve only once after each Prepara.
    return std::move(linhas_);
  }

 private:
  TDateTime agora_, dataPagamento_;
  std::vector<std::string> linhas_;
  // Whole cents add up exactly, where sums of doubles could drift. The first two grow with bill
  // payments only, the third with every detail.
  int64_t acrescimos_ = 0, descontos_ = 0, centavos_ = 0;  // cents
};

// Sets the fields common to the three tables first, then those that only the chosen table has, and
// last the sequence number and the counters.
void LeiauteSafra::Acrescenta(ExecucaoPagamento& e, const ConsultaPagamento& p) {
  // The modality names the variant: an account credit, a cheque or else a bill payment.
  const std::string modalidade = p.Aparado("MODALIDADE_PAGAMENTO");
  const bool credito = Em(modalidade, {"CC", "DOC", "TED"});
  const bool cheque = !credito && modalidade == "CHQ";
  // Exactly one of the three flags is true. An empty or unlisted modality lands here.
  const bool conta = !credito && !cheque;
  ValoresPagamento v = ValoresAtraso(p, dataPagamento_, agora_);
  // Must come before any amount is set, since the document value, the additions, the discount and
  // the trailer totals all use these two. With 50.00 paid and 3.00 of additions, the document
  // value would come out as 47.00; once they are cleared it is 50.00.
  if (p.Texto("TIPO") == "D" && Em(modalidade, {"COB", "CAB"}) && p.Numero("VALOR_DOCUMENTO") == 0)
    v.acrescimos = v.desconto = 0;
  RegistroFixo r(credito ? kCreditoSafra : cheque ? kChequeSafra : kContaSafra);
  r.Set("TIPO_INSCRICAO", e.Parametro("TIPO_INSCRICAO_EMPRESA").AsString());
  r.Set("INSCRICAO", CNPJSemMascara(e.Parametro("CNPJ_EMPRESA").AsString()));
  r.Set("IDENTIFICACAO_EMPRESA", Primeiros(e.Parametro("IDENTIFICACAO_EMPRESA").AsString(), 8));
  const std::string agencia = Primeiros(e.Parametro("CODIGO_AGENCIA").AsString(), 7);
  r.Set("AGENCIA", agencia);
  // One letter of type and 24 digits fill the 25 positions: type "D" and item 123 give "D", 21
  // zeros and "123". The type keeps equal item numbers of different types apart.
  r.Set("SEU_NUMERO", p.Texto("TIPO") + ZerosEsquerda(p.Aparado("SEQUENCIAL_ITEM_PAGAMENTO"), 24));
  // One flag picks the source of the tax number, the person type and the name, so the three always
  // describe the same party. The bank, agency and account come from the supplier columns or
  // CONTA_CORRENTE whichever way it goes.
  const bool favorecido = !p.Nulo("RAZAO_SOCIAL_FAVORECIDO");
  r.Set("INSCRICAO_FAVORECIDO",
        Inscricao14(p.Texto(favorecido ? "CPF_FAVORECIDO" : "CPF_FORNECEDOR")));
  r.Set("TIPO_DOCUMENTO", TextoNome(p.Texto("TIPO_DOCUMENTO_MODALIDADE")));
  r.Set("NUMERO_DOCUMENTO", NumeroTituloSemSeparadores(p.Texto("NUMERO_TITULO")));
  const std::string pessoa = p.Texto(favorecido ? "TIPO_PESSOA_FAVORECIDO" : "TIPO_PESSOA");
  // Cheques and bills leave the person type empty.
  r.Set("TIPO_PESSOA", credito ? TipoInscricao(pessoa) : "");
  r.Set("INDICATIVO_FORMA_PAGAMENTO", p.Aparado("INDICATIVO_FORMA_PAGAMENTO"));
  r.Set("TITULO", p.Aparado("SEQUENCIAL_TITULO_PAGAR"));
  r.Set("VENCIMENTO", DDMMAA(p.Data("DATA_VENCIMENTO_SEM_FORMATO")));
  const std::string valor = Centavos(v.valor);
  // A bill shows its value before additions and deductions: 98.00 paid with a discount of 2.00
  // gives 100.00 here and 98.00 in VALOR_PAGAMENTO. Credits and cheques carry the paid amount in
  // both.
  r.Set("VALOR_DOCUMENTO", conta ? Centavos(v.valor - v.acrescimos + v.desconto) : valor);
  r.Set("MODALIDADE", modalidade);
  r.Set("NOME_FAVORECIDO",
        TextoNome(p.Texto(favorecido ? "RAZAO_SOCIAL_FAVORECIDO" : "RAZAO_SOCIAL_FORNECEDOR")));
  // The date comes from the payment's own row; dataPagamento_ serves only to work out the
  // late-payment amounts.
  r.Set("DATA_PAGAMENTO", DDMMAA(p.Data("DATA_PAGAMENTO_SEM_FORMATO")));
  r.Set("VALOR_PAGAMENTO", valor);
  if (credito) {
    r.Set("BANCO_FAVORECIDO", p.Aparado("CODIGO_BANCO_FORNECEDOR"));
    r.Set("AGENCIA_FAVORECIDO", Primeiros(p.Aparado("CODIGO_AGENCIA_FORNECEDOR"), 7));
    r.Set("CONTA_FAVORECIDO", Primeiros(p.Aparado("CONTA_CORRENTE"), 10));
    r.Set("AGENCIA_EMPRESA", agencia);
    r.Set("ISPB", Primeiros(p.Aparado("CODIGO_ISPB"), 8));
    r.Set("DV_AGENCIA_FAVORECIDO", Caractere(p.Texto("DIGITO_AGENCIA_FORNECEDOR"), 0));
  } else if (conta) {
    const std::string banco = p.Aparado("CODIGO_BANCO_FORNECEDOR");
    r.Set("BANCO_FAVORECIDO", Primeiros(banco, 3));
    r.Set("AGENCIA_EMPRESA", agencia);
    const std::string nosso = p.Texto("NOSSO_NUMERO");
    // Drops the first 15 characters, so a number of 31 leaves 16, the width of the field. One of
    // 15 or fewer gives an empty value, and the test keeps substr from throwing on the shorter
    // ones.
    r.Set("NOSSO_NUMERO", nosso.size() > 15 ? nosso.substr(15) : "");
    r.Set("BANCO_BOLETO", banco);
    r.Set("DESCONTO", Centavos(v.desconto));
    r.Set("CODIGO_BARRAS", Primeiros(p.Aparado("CODIGO_BARRA_BOLETO"), 44));
    r.Set("ACRESCIMOS", Centavos(v.acrescimos));
    // Adds the same rounded text that goes into the record, so the trailer matches the sum of the
    // details to the cent. Only this table has the two fields, hence the place inside the branch.
    acrescimos_ += std::stoll(Centavos(v.acrescimos));
    descontos_ += std::stoll(Centavos(v.desconto));
  }
  // Read before the line is added; after push_back the number would be one too high.
  r.Set("NUMERO_SEQUENCIAL", std::to_string(linhas_.size() + 1));
  linhas_.push_back(r.Monta(v.titulo));
  centavos_ += std::stoll(valor);
  // The caller's total is kept in currency units while centavos_ holds cents: a payment of 12.34
  // adds 12.34 here and 1234 above.
  e.Senha.ValorTotalArquivo += v.valor;
  e.QtdeTitulosRemessa += 1;
}

}  // namespace

// Both pointer levels of Envio and Senha are dereferenced straight away, so none of them may be
// null.
void GeraPagamentoEletronicoSafra(EnvioPagamento** Envio, SenhaPagamento* Senha) {
  LeiauteSafra leiaute;
  GeraPagamentoEletronico(**Envio, *Senha, leiaute);
}

}  // namespace kapro
