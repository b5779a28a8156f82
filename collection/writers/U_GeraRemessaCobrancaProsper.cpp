// The remittances of Banco Prosper and Banco Cruzeiro do Sul: one CNAB 400 skeleton whose
// header carries no service literals, only the company's code, name and the date.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The sequence number is a literal because the header is the first record of the file. Cruzeiro do
// Sul starts from this same table, so a change here reaches both banks, except in columns 109-394,
// which Cruzeiro replaces.
constexpr CampoFixo kHeader[] = {
    Entre(1, 1, "", K, "0"),
    Entre(2, 26, "", T::Brancos),
    Entre(27, 38, "CODIGO_EMPRESA", T::Numero),
    Entre(39, 46, "", T::Brancos),
    Entre(47, 76, "NOME_EMPRESA", T::Texto),
    Entre(77, 94, "", T::Brancos),
    Entre(95, 100, "DATA_REMESSA", T::Numero),
    Entre(101, 108, "", T::Brancos),
    Entre(109, 110, "USO_BANCO_COBRANCA", T::Numero),
    Entre(111, 122, "", T::Zeros),
    Entre(123, 394, "", T::Brancos),
    Entre(395, 400, "", K, "000001"),
};

// Also the base of Cruzeiro's detail, so check kDetalheCruzeiro before changing a range. The
// ranges cover 1-400 without gaps. NOSSO_NUMERO_ESQUERDA sends the trimmed number in upper case
// without zero filling, while Cruzeiro's NOSSO_NUMERO_ZERADO passes it through Zerado with width
// 12, the width of 63-74.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "", T::Brancos),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero),
    Entre(18, 29, "CODIGO_EMPRESA", T::Numero),
    Entre(30, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 74, "NOSSO_NUMERO_ESQUERDA", T::Codigo),
    Entre(75, 82, "", T::Brancos),
    Entre(83, 85, "", T::Zeros),
    Entre(86, 106, "", T::Brancos),
    Entre(107, 108, "CARTEIRA_IMPRESSAO", T::Numero),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_10", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 147, "", T::Brancos),
    Entre(148, 149, "", K, "01"),
    Entre(150, 150, "ACEITE_CONTA", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 160, "", T::Zeros),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Brancos),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 264, "NOME_SACADO", T::Texto),
    Entre(265, 274, "", T::Brancos),
    Entre(275, 314, "ENDERECO", T::Texto),
    Entre(315, 326, "BAIRRO", T::Texto),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 385, "", T::Brancos),
    Entre(386, 391, "VENCIMENTO_FINAL", T::Numero),
    Entre(392, 393, "DIAS_PROTESTO", T::Numero),
    Entre(394, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// These two must be declared before the Cruzeiro layouts, which are built from them: objects in
// one file are initialised in the order they are written.
const LayoutFixo kHeaderProsper{"PROSPER_HEADER", 400, kHeader};
const LayoutFixo kDetalheProsper{"PROSPER_DETALHE", 400, kDetalhe};
// The 12-column identification covers 109-110 and the first ten of the zeros at 111-122. Columns
// 121-122 are left over, which is why the blanks are declared again from 121 and not from 123.
const LayoutDerivado kHeaderCruzeiro("CRUZEIRO_HEADER", kHeaderProsper,
                                     {Entre(109, 120, "IDENTIFICACAO_12", T::Codigo),
                                      Entre(121, 394, "", T::Brancos)});
// Some ranges keep their place and change only the source or the type: 4-17 has the same name but
// becomes T::Codigo, and 148-149 takes the title's species in place of the literal "01". Others
// split a base field, so the parts must add up to it: 157-160 becomes two instructions, and
// 352-385 becomes 30 columns of guarantor and 4 blanks. Discount and rebate go through Inteiro by
// way of their own rules.
const LayoutDerivado kDetalheCruzeiro(
    "CRUZEIRO_DETALHE", kDetalheProsper,
    {Entre(4, 17, "INSCRICAO_EMPRESA", T::Codigo), Entre(63, 74, "NOSSO_NUMERO_ZERADO", T::Codigo),
     Entre(83, 85, "", K, "237"), Entre(111, 120, "CHAVE_TITULO", T::Codigo),
     Entre(148, 149, "ESPECIE_2", T::Codigo), Entre(150, 150, "ACEITE", T::Codigo),
     Entre(157, 158, "INSTRUCAO_1", T::Numero), Entre(159, 160, "INSTRUCAO_2", T::Numero),
     Entre(161, 173, "MORA_NUMERO", T::Numero), Entre(180, 192, "DESCONTO_NUMERO", T::Numero),
     Entre(206, 218, "ABATIMENTO_NUMERO", T::Numero), Entre(352, 381, "AVALISTA", T::Texto),
     Entre(382, 385, "", T::Brancos)});

// clang-format off
const RegraCampo kRegras[] = {
    {"USO_BANCO_COBRANCA", Coluna400{"USO_BANCO_COBRANCA"}},
    {"NOSSO_NUMERO_ESQUERDA", [](const Linha400& l, const CampoEscrito400& c) { c.Maiusculo(Aparada(l.Texto("NOSSO_NUMERO"))); }},
    {"NOSSO_NUMERO_ZERADO", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Aparada(l.Texto("NOSSO_NUMERO")), 12); }},
    {"IDENTIFICACAO_12", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Aparada(l.Texto("IDENTIFICACAO_EMPRESA_COBRANCA")), 12); }},
    {"CHAVE_TITULO", Coluna400{"SEQUENCIAL_TITULO_RECEBER"}},
    {"DESCONTO_NUMERO", [](const Linha400& l, const CampoEscrito400& c) { Inteiro(l.Numero("VALOR_DESCONTO"), l, "DESCONTO_NUMERO", c); }},
    {"ABATIMENTO_NUMERO", [](const Linha400& l, const CampoEscrito400& c) { Inteiro(l.Numero("VALOR_ABATIMENTO"), l, "ABATIMENTO_NUMERO", c); }},
};
// clang-format on

Escritor400 Prosper(const LayoutFixo& header, const LayoutFixo& detalhe, std::string_view cnab240,
                    std::string_view layout) {
  // Numbering and optional records stay at the defaults of Escritor400, so neither bank sets an
  // extra record after the detail.
  Escritor400 e;
  e.MensagemCnab240 = cnab240;
  e.MensagemLayout = layout;
  // Only addresses are kept, so the layouts passed in must outlive the writer, which its callers
  // hold in a static. The ones used here are all at namespace scope.
  e.Header = &header;
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerBradesco400;
  // One rule table serves both banks. This works because a rule is found by the field name, and
  // names such as CHAVE_TITULO appear in the layouts of one bank only.
  e.Regras = kRegras;
  return e;
}

}  // namespace

// Both banks are listed here, since they share this builder and these tables. The derived layouts
// are reached through Layout(), while the two base ones are given directly.
std::vector<const LayoutFixo*> LayoutsProsper() {
  return {&kHeaderProsper, &kDetalheProsper, &kHeaderCruzeiro.Layout(), &kDetalheCruzeiro.Layout()};
}

void GeraRemessaCobrancaProsper(TInterfaceRemessa& form) {
  // The writer is made once, on the first call, and holds no data of the form; the form is passed
  // separately on every run.
  static const Escritor400 e = Prosper(kHeaderProsper, kDetalheProsper,
                                       "Layout \"CNAB240\" não disponível para o Banco Prosper.",
                                       "Layout não disponível para o Banco Prosper.");
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaCruzeiroDoSul(TInterfaceRemessa& form) {
  // Has its own static, apart from Prosper's, so both banks can be used in one run of the program
  // without mixing headers or messages.
  static const Escritor400 e =
      Prosper(kHeaderCruzeiro, kDetalheCruzeiro,
              "Layout \"CNAB240\" não disponível para o Banco Cruzeiro do Sul.",
              "Layout não disponível para o Banco Cruzeiro do Sul.");
  GeraRemessa400(e, form);
}

}  // namespace kapro
