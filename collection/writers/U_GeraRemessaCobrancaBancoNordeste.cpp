// Banco do Nordeste's CNAB 400 remittance (004): the Bradesco layout from position 108 on,
// with a start of its own (the company's identification, the fine's whole percentage, the
// nosso número in 8 digits) and the acceptance as "A" or "B".
#include <cmath>

#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The three ranges replaced here are the company's identification, the bank's name and the filler;
// what lies between them, such as 47-76 and 95-100, stays as kHeaderBradesco400 has it. The
// constant must keep its two trailing blanks, since 77-94 is 18 positions wide.
const LayoutDerivado kHeaderNordeste("NORDESTE_HEADER", kHeaderBradesco400,
                                     {Entre(27, 46, "IDENTIFICACAO_14", T::Codigo),
                                      Entre(77, 94, "", K, "004B.DO NORDESTE  "),
                                      Entre(101, 394, "", T::Brancos)});

// The ranges run from 1 to 400 with no gap or overlap, so widening one field means narrowing a
// neighbour. A name with an entry in kRegras is filled by that rule; one without, such as
// VENCIMENTO, depends on the shared writer knowing it.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 17, "", T::Brancos),
    Entre(18, 31, "IDENTIFICACAO_14", T::Codigo),
    Entre(32, 33, "MULTA_INTEIRA", T::Numero),
    Entre(34, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 70, "NOSSO_NUMERO_NORDESTE", T::Codigo),
    Entre(71, 99, "", T::Zeros),
    Entre(100, 107, "", T::Brancos),
    Entre(108, 108, "CARTEIRA_REMESSA", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_10_ORIGINAL", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 146, "", T::Zeros),
    Entre(147, 147, "", T::Brancos),
    Entre(148, 149, "ESPECIE_NORDESTE", T::Codigo),
    Entre(150, 150, "ACEITE_AB", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1_NORDESTE", T::Numero),
    Entre(159, 160, "INSTRUCAO_2_NORDESTE", T::Numero),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 314, "ENDERECO", T::Texto),
    Entre(315, 326, "BAIRRO", T::Texto),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 391, "AVALISTA", T::Texto),
    Entre(392, 393, "DIAS_PROTESTO", T::Numero),
    Entre(394, 394, "MOEDA", T::Numero),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheNordeste{"NORDESTE_DETALHE", 400, kDetalhe};

// The bank's fields of the first n characters of a column: the rest is not sent.
std::string Primeiro(const Linha400& l, std::string_view coluna, size_t n) {
  // Aparada comes before the cut, so n counts characters of its result and not of the raw column.
  return Primeiros(Aparada(l.Texto(coluna)), n);
}
// ... zero-filled on the left to n.
std::string Zeros(const Linha400& l, std::string_view coluna, int n) {
  // The cut comes before the fill: with n = 8, "1234567" becomes "01234567", while "123456789"
  // keeps its first eight characters, "12345678".
  return TInterfaceRemessa::RetZero(Primeiro(l, coluna, static_cast<size_t>(n)), n);
}

// clang-format off
const RegraCampo kRegras[] = {
    {"MULTA_INTEIRA", [](const Linha400& l) {
       // The fraction is dropped, not rounded: 2.75 gives 2.
       const auto inteira = static_cast<long long>(std::trunc(l.Numero("PORCENTAGEM_MULTA")));
       // The conversion to an integer matters here, as std::to_string of the double 2.0 would give
       // "2.000000" and the cut to two characters would send "2.".
       return Primeiros(std::to_string(inteira), 2); }},
    {"CARTEIRA_REMESSA", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Primeiros(l.Texto("CARTEIRA_REMESSA"), 1), 1); }},
    {"IDENTIFICACAO_14",
     [](const Linha400& l) { return Primeiro(l, "IDENTIFICACAO_EMPRESA_COBRANCA", 14); }},
    {"NOSSO_NUMERO_NORDESTE", [](const Linha400& l) { return Zeros(l, "NOSSO_NUMERO", 8); }},
    {"ESPECIE_NORDESTE", [](const Linha400& l) { return Zeros(l, "ESPECIE_BOLETO", 2); }},
    {"INSTRUCAO_1_NORDESTE", [](const Linha400& l) { return Zeros(l, "INSTRUCAO_1", 2); }},
    {"INSTRUCAO_2_NORDESTE", [](const Linha400& l) { return Zeros(l, "INSTRUCAO_2", 2); }},
};
// clang-format on

}  // namespace

// The pointers are to objects that live as long as the program, so a caller must not free them.
// The trailer is left out because it is the Bradesco one, not defined here.
std::vector<const LayoutFixo*> LayoutsNordeste() {
  return {&kHeaderNordeste.Layout(), &kDetalheNordeste};
}

void GeraRemessaCobrancaBancoNordeste(TInterfaceRemessa& form) {
  // Built on the first call and reused by later ones, so it may hold only what is the same for
  // every remittance; whatever belongs to one run reaches GeraRemessa400 through form.
  static const Escritor400 e = [] {
    Escritor400 e;
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco do Nordeste.";
    e.MensagemLayout = "Layout não disponível para o Banco do Nordeste.";
    e.Header = &kHeaderNordeste.Layout();
    e.Detalhe = &kDetalheNordeste;
    // With neither AceitaCnab444 nor Detalhe444 set, this writer has records of 400 positions
    // only.
    e.Trailer = &kTrailerBradesco400;
    e.Regras = kRegras;
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
