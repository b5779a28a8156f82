// Banco Rural's CNAB 400 remittance: the company by its collection identification, the payer's
// city and state after the postal code, no date in the header.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The bank's code at 77-79 is a field while its name at 80-94 is a literal, padded with ten blanks
// to 15 columns. The company's name and the bank's code are read from the form's own queries
// through kRegras, not from a title.
constexpr CampoFixo kHeader[] = {
    Entre(1, 1, "", K, "0"),
    Entre(2, 2, "", K, "9"),
    Entre(3, 9, "", K, "REMESSA"),
    Entre(10, 11, "", K, "01"),
    Entre(12, 26, "", K, "COBRANCA       "),
    Entre(27, 40, "IDENTIFICACAO_RURAL", T::Numero),
    Entre(41, 46, "", T::Brancos),
    Entre(47, 76, "RAZAO_SOCIAL", T::Texto),
    Entre(77, 79, "CODIGO_BANCO", T::Numero),
    Entre(80, 94, "", K, "RURAL          "),
    Entre(95, 109, "", T::Brancos),
    Entre(110, 115, "", K, "CD0V01"),
    Entre(116, 394, "", T::Brancos),
    Entre(395, 400, "", K, "000001"),
};

// NOSSO_NUMERO_RURAL keeps only the last 8 characters, the width of 63-70: "12345678901" goes out
// as "45678901". Positions 148-149 hold "01" when IMPRIME_BOLETO is 1 and "21" otherwise.
// IDENTIFICACAO_RURAL is cut to 14 characters, the width of 18-31, and the header uses the same
// rule, so both records show the same company.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 17, "", T::Brancos),
    Entre(18, 31, "IDENTIFICACAO_RURAL", T::Numero),
    Entre(32, 33, "DIAS_PROTESTO", T::Numero),
    Entre(34, 35, "MOEDA", T::Numero),
    Entre(36, 36, "", K, "2"),
    Entre(37, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 70, "NOSSO_NUMERO_RURAL", T::Codigo),
    Entre(71, 80, "CODIGO_EMPRESA", T::Numero),
    Entre(81, 82, "", T::Brancos),
    Entre(83, 84, "", K, "02"),
    Entre(85, 98, "", T::Zeros),
    Entre(99, 107, "", T::Brancos),
    Entre(108, 108, "CARTEIRA", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_10", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "CODIGO_BANCO", T::Numero),
    Entre(143, 146, "AGENCIA", T::Numero),
    Entre(147, 147, "", T::Brancos),
    Entre(148, 149, "EMISSAO_RURAL", T::Codigo),
    Entre(150, 150, "ACEITE_AB", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 160, "", T::Zeros),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Codigo),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 314, "ENDERECO", T::Texto),
    Entre(315, 326, "", T::Brancos),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 352, "", K, "1"),
    Entre(353, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// Both tables run from column 1 to 400 without a gap, as the width given here requires.
const LayoutFixo kHeaderRural{"RURAL_HEADER", 400, kHeader};
const LayoutFixo kDetalheRural{"RURAL_DETALHE", 400, kDetalhe};

// clang-format off
const RegraCampo kRegras[] = {
    {"RAZAO_SOCIAL", [](const Linha400& l) {
       // Comes from the parameters query, so that query must be open on the form before the
       // remittance starts.
       return Livre(l.Form().Q_Parametros.FieldByName("RAZAO_SOCIAL").AsString()); }},
    {"CODIGO_BANCO", [](const Linha400& l) {
       // The header at 77-79 and each detail at 140-142 share this rule, so they show the same
       // bank for the whole file, whatever the title's own row says.
       return Aparado(l.Form().Q_Banco.FieldByName("CODIGO_BANCO").AsString()); }},
    {"IDENTIFICACAO_RURAL", [](const Linha400& l) { return Utf8Prefix(Aparada(l.Texto("IDENTIFICACAO_EMPRESA_COBRANCA")), 14); }},
    {"NOSSO_NUMERO_RURAL", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Maiusculas(Ultimos(Aparada(l.Texto("NOSSO_NUMERO")), 8)), 8); }},
    {"AGENCIA", Coluna400{"PREFIXO_AGENCIA"}},
    {"EMISSAO_RURAL", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Inteiro("IMPRIME_BOLETO") == 1 ? "01" : "21"); }},
};
// clang-format on

}  // namespace

// The trailer is left out because it is the shared Bradesco one.
std::vector<const LayoutFixo*> LayoutsRural() {
  return {&kHeaderRural, &kDetalheRural};
}

void GeraRemessaCobrancaRural(TInterfaceRemessa& form) {
  // Set up once, on the first call, from constants alone; later remittances reuse it with their
  // own form.
  static const Escritor400 e = [] {
    Escritor400 e;
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Rural.";
    e.MensagemLayout = "Layout não disponível para o Banco Rural.";
    // Numbering and optional records are not set, so they keep the defaults of Escritor400.
    e.Header = &kHeaderRural;
    e.Detalhe = &kDetalheRural;
    e.Trailer = &kTrailerBradesco400;
    // These entries supply the names whose source is particular to Rural, such as AGENCIA, which
    // reads the column PREFIXO_AGENCIA. The remaining names in the two layouts are left to the
    // shared writer.
    e.Regras = kRegras;
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
