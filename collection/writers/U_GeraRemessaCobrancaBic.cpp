// BIC's CNAB 400 remittance (320): 15-digit tax numbers, the wallet by who prints the boleto, a
// daily interest that falls back on the fine, a fine block, and a record 2 after each detail.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// This header is written out in full instead of derived from the Bradesco one. Its sequence number
// is the constant "000001", so it has to be the first record of the file, and the blanks inside
// the constants are part of their width.
constexpr CampoFixo kHeader[] = {
    Entre(1, 1, "", K, "0"),
    Entre(2, 2, "", K, "1"),
    Entre(3, 9, "", K, "REMESSA"),
    Entre(10, 11, "", K, "02"),
    Entre(12, 26, "", K, "COBRANCA       "),
    Entre(27, 36, "IDENTIFICACAO_10", T::Codigo),
    Entre(37, 43, "", T::Brancos),
    Entre(44, 46, "AGENCIA", T::Numero),
    Entre(47, 76, "NOME_EMPRESA", T::Texto),
    Entre(77, 94, "", K, "320BICBANCO       "),
    Entre(95, 100, "DATA_REMESSA", T::Numero),
    Entre(101, 108, "", K, "01600BPI"),
    Entre(109, 115, "NUMERO_REMESSA", T::Numero),
    Entre(116, 394, "", T::Brancos),
    Entre(395, 400, "", K, "000001"),
};

// The tax numbers take 15 positions. The company's extra one is absorbed by the blanks before 38,
// so the fields from there to 220 keep their usual places; the payer's is not, so the name starts
// at 236 and everything up to UF at 351-352 sits one position later than in a layout with 14-digit
// numbers. The fine block follows at 353-372.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(4, 18, "INSCRICAO_EMPRESA", T::Numero),
    Entre(19, 28, "IDENTIFICACAO_10", T::Codigo),
    Entre(29, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 70, "NOSSO_NUMERO_8", T::Codigo),
    Entre(71, 107, "", T::Brancos),
    Entre(108, 108, "TIPO_COBRANCA", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_10_ZEROS", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "", K, "320"),
    Entre(143, 147, "CARTEIRA_BIC", T::Codigo),
    Entre(148, 149, "ESPECIE_BIC", T::Codigo),
    Entre(150, 150, "ACEITE", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1", T::Numero),
    Entre(159, 160, "INSTRUCAO_2", T::Numero),
    Entre(161, 173, "MORA_BIC", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Numero),
    Entre(221, 235, "INSCRICAO", T::Numero),
    Entre(236, 275, "NOME_SACADO", T::Texto),
    Entre(276, 315, "ENDERECO", T::Texto),
    Entre(316, 327, "BAIRRO", T::Texto),
    Entre(328, 335, "CEP", T::Numero),
    Entre(336, 350, "CIDADE", T::Texto),
    Entre(351, 352, "UF", T::Texto),
    Entre(353, 353, "CODIGO_MULTA_BIC", T::Codigo),
    Entre(354, 359, "DATA_MULTA_BIC", T::Numero),
    Entre(360, 372, "PERCENTUAL_MULTA_BIC", T::Numero),
    Entre(373, 391, "", T::Brancos),
    Entre(392, 393, "DIAS_PROTESTO", T::Numero),
    Entre(394, 394, "MOEDA", T::Numero),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// The title's identification again, after each detail.
constexpr CampoFixo kRegistro2[] = {
    Entre(1, 1, "", K, "2"),
    Entre(2, 3, "TIPO_INSCRICAO", T::Numero),
    Entre(4, 18, "INSCRICAO_EMPRESA", T::Numero),
    Entre(19, 28, "IDENTIFICACAO_10", T::Codigo),
    Entre(29, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 70, "NOSSO_NUMERO_8", T::Codigo),
    Entre(71, 147, "", T::Brancos),
    Entre(148, 164, "", T::Zeros),
    Entre(165, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

const LayoutFixo kHeaderBic{"BIC_HEADER", 400, kHeader};
const LayoutFixo kDetalheBic{"BIC_DETALHE", 400, kDetalhe};
// The identification, SEU_NUMERO and NOSSO_NUMERO_8 stand at the same positions as in the detail
// and use the same names, so both records of a title carry equal values.
const LayoutFixo kRegistro2Bic{"BIC_REGISTRO_2", 400, kRegistro2};

// clang-format off
const RegraCampo kRegras[] = {
    {"AGENCIA", Coluna400{"PREFIXO_AGENCIA"}},
    {"TIPO_COBRANCA", Coluna400{"TIPO_COBRANCA"}},
    {"CARTEIRA_BIC", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Numero("IMPRIME_BOLETO") == 1 && l.Texto("CARTEIRA_IMPRESSAO") == "09" ? "00900" : "00000"); }},
    {"ESPECIE_BIC", [](const Linha400& l) {
       // Only a null column gets "01"; one that is empty but not null is passed on as it is.
       return l.Nulo("ESPECIE_BOLETO") ? std::string("01") : Aparado(l.Texto("ESPECIE_BOLETO")); }},
    // Without a fine amount the daily interest; with one, the fine over 30 days.
    {"MORA_BIC", [](const Linha400& l) {
       // The test is on the amount of the fine, not on MultaPercentual, so this field and the fine
       // block at 353-372 are decided independently.
       const double multa = l.Numero("VALOR_MULTA");
       // A fine above zero takes precedence, and VALOR_MORA_DIARIA is then not read at all: a fine
       // of 45 gives 45 / 30 = 1.5 a day, which Centavos formats. Zero and negative amounts both
       // take the first branch.
       return multa <= 0 ? Aparado(l.Texto("VALOR_MORA_DIARIA")) : Centavos(multa / 30, true); }},
    {"CODIGO_MULTA_BIC", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(MultaPercentual(l) ? "2" : "3"); }},
    {"DATA_MULTA_BIC", [](const Linha400& l) {
       // The fine counts from the due date itself. Code, date and percentage share the
       // MultaPercentual test, so a code of "3" goes with the other two empty.
       return MultaPercentual(l) ? Aparada(l.Texto("DATA_VENCIMENTO")) : std::string_view(); }},
    {"PERCENTUAL_MULTA_BIC", [](const Linha400& l) {
       // The column's text is sent without any calculation, so the query has to deliver it already
       // in the form of the 13-position field.
       return MultaPercentual(l) ? Aparada(l.Texto("PORCENTAGEM_MULTA_CHAR")) : std::string_view(); }},
};
// clang-format on

}  // namespace

// Record 2 is listed with the header and the detail because it is a layout of this bank; the
// trailer is shared with Bradesco and is not.
std::vector<const LayoutFixo*> LayoutsBic() {
  return {&kHeaderBic, &kDetalheBic, &kRegistro2Bic};
}

void GeraRemessaCobrancaBic(TInterfaceRemessa& form) {
  // Filled once and kept for later calls; the form goes only to GeraRemessa400, which does the
  // writing.
  static const Escritor400 e = [] {
    Escritor400 e;
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco BIC.";
    e.MensagemLayout = "Layout não disponível para o Banco BIC.";
    // Each title takes two records, so numbers must be counted by record and not by title: after
    // the header's 000001 the first title has 2 and 3, the second 4 and 5.
    e.Numeracao = Numeracao400::Contador;
    e.Header = &kHeaderBic;
    e.Detalhe = &kDetalheBic;
    e.Trailer = &kTrailerBradesco400;
    // The optional slot is used here for a record that is not optional: the condition holds for
    // every title. Making it depend on the row would still leave the numbering right, since that
    // is counted.
    e.Opcionais[0] = {&kRegistro2Bic, [](const Linha400&) { return true; }};
    e.Regras = kRegras;
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
