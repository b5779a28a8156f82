// The FATURIZACAO remittances of the factoring firms NA (V.1.5) and Credit Partners (V.2.6):
// the company at the firm by "0001", "00" and its code, no bank in the header; Credit Partners
// adds the invoice record (type 4) and the fine record (type 3).
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
// Marks a field whose last argument is written as literal text. That text is padded by hand to the
// field's width: "FATURIZACAO" takes four trailing spaces to fill the 15 positions 12-26, and the
// constant at 77-94 is 18 characters long. Keep the lengths equal when changing one.
constexpr T K = T::Constante;

// The ranges must follow one another with no gap or overlap from 1 to 400, because a record is
// read by position alone. The empty names are fillers that take no value from the query. The
// sequence number is fixed at 000001, since the header is the first record of the file.
constexpr CampoFixo kHeader[] = {
    Entre(1, 1, "", K, "0"),
    Entre(2, 2, "", K, "1"),
    Entre(3, 9, "", K, "REMESSA"),
    Entre(10, 11, "", K, "01"),
    Entre(12, 26, "", K, "FATURIZACAO    "),
    Entre(27, 32, "", K, "000100"),
    Entre(33, 38, "CODIGO_EMPRESA", T::Numero),
    Entre(39, 46, "", T::Brancos),
    Entre(47, 76, "NOME_EMPRESA", T::Texto),
    Entre(77, 94, "", K, "999NAFM           "),
    Entre(95, 100, "DATA_REMESSA", T::Numero),
    Entre(101, 380, "", T::Brancos),
    Entre(381, 385, "", K, "V.1.5"),
    Entre(386, 394, "", T::Zeros),
    Entre(395, 400, "", K, "000001"),
};

// Base of both firms' details: a change here also reaches Credit Partners wherever its derived
// layout does not replace the same columns. The names ending in _NA, such as TIPO_AVALISTA_NA, are
// answered by kRegras below, so a name changed here has to change there too.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_NA", T::Numero),
    Entre(4, 17, "INSCRICAO", T::Numero),
    Entre(18, 23, "", K, "000100"),
    Entre(24, 29, "CODIGO_EMPRESA", T::Numero),
    Entre(30, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 74, "NOSSO_NUMERO", T::Codigo),
    Entre(75, 82, "", T::Brancos),
    Entre(83, 83, "EMISSAO_BOLETO", T::Codigo),
    Entre(84, 86, "", K, "001"),
    Entre(87, 94, "", T::Zeros),
    Entre(95, 108, "", T::Brancos),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 147, "", T::Zeros),
    Entre(148, 150, "", T::Brancos),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 160, "", T::Zeros),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "DESCONTO", T::Numero),
    Entre(193, 205, "", T::Brancos),
    Entre(206, 218, "ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO_NA_SACADO", T::Numero),
    Entre(221, 234, "INSCRICAO_SACADO", T::Numero),
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 314, "ENDERECO", T::Texto),
    Entre(315, 326, "BAIRRO", T::Texto),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 369, "AVALISTA", T::Texto),
    Entre(370, 371, "TIPO_AVALISTA_NA", T::Numero),
    Entre(372, 385, "CPF_AVALISTA_NA", T::Numero),
    Entre(386, 393, "", T::Zeros),
    Entre(394, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

const LayoutFixo kHeaderNA{"FATURIZACAO_NA_HEADER", 400, kHeader};
const LayoutFixo kDetalheNA{"FATURIZACAO_NA_DETALHE", 400, kDetalhe};

// Splits the base's single constant at 77-94 into the code 999 and the bank's name, and turns the
// zeros at 386-394 into the remittance number. The columns not listed, among them the company's
// code at 33-38, stay as in kHeaderNA, which must be defined first.
const LayoutDerivado kHeaderCreditPartners("CREDIT_PARTNERS_HEADER", kHeaderNA,
                                           {Entre(77, 79, "", K, "999"),
                                            Entre(80, 94, "NOME_BANCO", T::Texto),
                                            Entre(381, 385, "", K, "V.2.6"),
                                            Entre(386, 394, "NUMERO_REMESSA", T::Numero)});
// The replacements cover whole stretches of the base, so the record still adds up to 400. The
// nosso número grows from 63-74 to 63-79 and the blanks after it shrink from 75-82 to 80-82; the
// three blanks at 148-150 become a two-character kind and one blank. The constant 001 at 84-86 is
// inherited. Keep this balance when moving a boundary, or two fields will claim the same columns.
const LayoutDerivado kDetalheCreditPartners(
    "CREDIT_PARTNERS_DETALHE", kDetalheNA,
    {Entre(2, 3, "TIPO_EMPRESA_CP", T::Codigo), Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero),
     Entre(63, 79, "NOSSO_NUMERO_CP", T::Codigo), Entre(80, 82, "", T::Brancos),
     Entre(83, 83, "EMISSAO_CP", T::Codigo), Entre(87, 94, "IDENTIFICADOR_TITULO", T::Numero),
     Entre(111, 120, "NUMERO_TITULO_10_ORIGINAL", T::Codigo),
     Entre(148, 149, "ESPECIE_2", T::Codigo), Entre(150, 150, "", T::Brancos),
     Entre(180, 192, "VALOR_DESCONTO", T::Numero), Entre(193, 205, "", T::Zeros),
     Entre(206, 218, "VALOR_ABATIMENTO", T::Numero), Entre(219, 220, "TIPO_SACADO_CP", T::Codigo),
     Entre(370, 371, "TIPO_AVALISTA_CP", T::Codigo),
     Entre(372, 385, "CPF_AVALISTA_CP", T::Codigo)});

// The title's invoice and its issuer.
constexpr CampoFixo kNota[] = {
    Entre(1, 1, "", K, "4"),
    Entre(2, 11, "NUMERO_TITULO", T::Codigo),
    Entre(12, 20, "NOTA_SAIDA", T::Codigo),
    Entre(21, 23, "SERIE", T::Codigo),
    Entre(24, 73, "", T::Brancos),
    Entre(74, 117, "CHAVE_NFE", T::Codigo),
    Entre(118, 161, "", T::Brancos),
    Entre(162, 167, "DATA_EMISSAO_NS", T::Numero),
    Entre(168, 207, "NOME_EMPRESA", T::Texto),
    Entre(208, 221, "INSCRICAO_EMPRESA", T::Numero),
    Entre(222, 229, "CEP_SACADOR", T::Numero),
    Entre(230, 242, "VALOR_NOTA", T::Numero),
    Entre(243, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
// The title's fine percentage.
constexpr CampoFixo kMulta[] = {
    Entre(1, 1, "", K, "3"),
    Entre(2, 11, "NUMERO_TITULO", T::Codigo),
    Entre(12, 15, "PORCENTAGEM_MULTA_CHAR", T::Numero),
    Entre(16, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kNotaCreditPartners{"CREDIT_PARTNERS_NOTA", 400, kNota};
const LayoutFixo kMultaCreditPartners{"CREDIT_PARTNERS_MULTA", 400, kMulta};

// Gates the guarantor fields of both firms: with any value but 1 they get an empty text, even when
// the query carries a guarantor.
bool Avalista(const Linha400& l) {
  return l.Inteiro("IMPRIME_SACADOR_AVALISTA") == 1;
}
// The kinds swapped: "02" (company) is "01" at the firm, anything else "02".
std::string TipoTrocado(const Linha400& l, std::string_view coluna) {
  // The comparison is exact and untrimmed, so "02" gives "01", while "01", "2" or an empty column
  // all give "02".
  return l.Texto(coluna) == "02" ? "01" : "02";
}
std::string SeAvalista(const Linha400& l, std::string_view coluna, int largura) {
  // Trims before zero-filling, so stray spaces do not count towards the width: a kind of "1 " in
  // width 2 becomes "01". Without a guarantor the result is empty rather than a row of zeros.
  return Avalista(l) ? TInterfaceRemessa::RetZero(Aparada(l.Texto(coluna)), largura)
                     : std::string();
}

// clang-format off
const RegraCampo kRegras[] = {
    {"TIPO_INSCRICAO_NA", Coluna400{"TIPO_INSCRICAO_CLIENTE_NA"}},
    {"TIPO_INSCRICAO_NA_SACADO",
     Coluna400{"TIPO_INSCRICAO_CLIENTE_NA"}},
    {"INSCRICAO_SACADO", Coluna400{"CPF_CNPJ_CLIENTE"}},
    {"TIPO_AVALISTA_NA", [](const Linha400& l) {
       // Hands over the trimmed column without zero-filling it, unlike SeAvalista, which the
       // Credit Partners rules use for the same column.
       return Avalista(l) ? Aparada(l.Texto("TIPO_INSCRICAO_SAC_AVALISTA")) : std::string_view(); }},
    {"CPF_AVALISTA_NA", [](const Linha400& l) {
       return Avalista(l) ? Aparada(l.Texto("CPF_CNPJ_AVALISTA")) : std::string_view(); }},
    {"TIPO_EMPRESA_CP", [](const Linha400& l) { return TipoTrocado(l, "TIPO_INSCRICAO_EMPRESA"); }},
    {"TIPO_SACADO_CP", [](const Linha400& l) { return TipoTrocado(l, "TIPO_INSCRICAO_CLIENTE"); }},
    // The nosso número and the last character of its Itaú form, in 9, when the company prints
    // the boleto; "00" when the bank does.
    {"NOSSO_NUMERO_CP", [](const Linha400& l) {
       // Leaves before the number is built, so a title whose boleto the bank prints can never fail
       // the length check below.
       if (l.Inteiro("IMPRIME_BOLETO") == 0) return std::string("00");
       const std::string itau = Aparado(l.Texto("NOSSO_NUMERO_CREDIT_PARTNERS"));
       // Appends the last character of the Itaú form to the title's own number: "123456" with a
       // form ending in "5" gives "1234565", later filled to "001234565". Upper-casing comes after
       // the join, so it covers a letter in either part.
       const std::string nn = Maiusculas(Aparado(l.Texto("NOSSO_NUMERO")) + Ultimos(itau, 1));
       // The joined number may have nine characters, so the title's own number may have eight when
       // a character is appended to it. A longer one stops with an error naming the title, because
       // cutting it would send a different number to the firm.
       if (nn.size() > 9) {
         throw ECampoRegistro("Título " + l.Titulo() + ": Valor \"" + nn +
                              "\" não cabe no campo NOSSO_NUMERO (9 posições)");
       }
       return TInterfaceRemessa::RetZero(nn, 9); }},
    {"EMISSAO_CP",
     [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Inteiro("IMPRIME_BOLETO") != 0 ? "2" : "1"); }},
    // The identifier holds nine zeros when the title has none.
    {"IDENTIFICADOR_TITULO",
     [](const Linha400& l) { return Primeiros(Aparada(l.Texto("IDENTIFICADOR_TITULO_BANCO")), 8); }},
    {"TIPO_AVALISTA_CP", [](const Linha400& l) { return SeAvalista(l, "TIPO_INSCRICAO_SAC_AVALISTA", 2); }},
    {"CPF_AVALISTA_CP", [](const Linha400& l) { return SeAvalista(l, "CPF_CNPJ_AVALISTA", 14); }},
    {"SERIE", Coluna400{"SERIE"}},
    {"DATA_EMISSAO_NS", Coluna400{"DATA_EMISSAO_NS"}},
    {"PORCENTAGEM_MULTA_CHAR", Coluna400{"PORCENTAGEM_MULTA_CHAR"}},
};
// clang-format on

}  // namespace

// The pointers refer to constants of this file and stay valid for the whole run, so the caller
// must not delete them. The shared trailer is not in the list, and a layout added above has to be
// added here by hand.
std::vector<const LayoutFixo*> LayoutsFaturizacao() {
  return {&kHeaderNA,
          &kDetalheNA,
          &kHeaderCreditPartners.Layout(),
          &kDetalheCreditPartners.Layout(),
          &kNotaCreditPartners,
          &kMultaCreditPartners};
}

void GeraRemessaCobrancaFactoringNA(TInterfaceRemessa& form) {
  // Built on the first call and reused by later ones; being const, it carries nothing over from
  // one remittance to the next. It sets neither a numbering nor optional records, so both stay at
  // the defaults of Escritor400.
  static const Escritor400 e = [] {
    Escritor400 e;
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para a Factoring NA.";
    e.MensagemLayout = "Layout não disponível para a Factoring NA.";
    e.Header = &kHeaderNA;
    e.Detalhe = &kDetalheNA;
    e.Trailer = &kTrailerBradesco400;
    e.Regras = kRegras;
    return e;
  }();
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaCreditPartners(TInterfaceRemessa& form) {
  static const Escritor400 e = [] {
    Escritor400 e;
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Industrial do Brasil.";
    e.MensagemLayout = "Layout não disponível para o Banco Industrial do Brasil.";
    // A title here can produce up to three records, its detail, invoice and fine, so record
    // numbers cannot be derived from the number of titles.
    e.Numeracao = Numeracao400::Contador;
    e.Header = &kHeaderCreditPartners.Layout();
    e.Detalhe = &kDetalheCreditPartners.Layout();
    e.Trailer = &kTrailerBradesco400;
    // Each entry pairs a layout with the condition that lets it be written for a title. The
    // invoice stands before the fine, and the two are independent: a title may have either, both
    // or none.
    e.Opcionais = {
        {{&kNotaCreditPartners, TemNotaSaida}, {&kMultaCreditPartners, MultaPercentual}}};
    e.Regras = kRegras;
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
