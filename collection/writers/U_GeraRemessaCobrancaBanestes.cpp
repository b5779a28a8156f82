// Banestes' CNAB 400 remittance (021): the party by the account's choice, the company's own
// tax number for accounts that name a guarantor, and a second detail with the guarantor's name
// and the company's address for the guarantor's instruction (24).
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The 20 positions at 27-46 are split into 11 for the company's code and 9 blanks, the same split
// the details make at 18-37.
const LayoutDerivado kHeaderBanestes("BANESTES_HEADER", kHeaderBradesco400,
                                     {Entre(27, 37, "CODIGO_EMPRESA_PRIMEIROS", T::Numero),
                                      Entre(38, 46, "", T::Brancos),
                                      Entre(47, 76, "NOME_REMESSA", T::Texto),
                                      Entre(77, 94, "", K, "021BANESTES       "),
                                      Entre(101, 394, "", T::Brancos)});

// The party at 2-17 and the company at 93-107 are separate: the first follows PelaEmpresa, the
// second is filled only when Avalista holds. The percentage of the fine goes at 74-82, with the
// flag at 73 saying whether it applies.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_PARTE", T::Numero),
    Entre(4, 17, "INSCRICAO_REMESSA", T::Numero),
    Entre(18, 28, "CODIGO_EMPRESA_PRIMEIROS", T::Numero),
    Entre(29, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 72, "NOSSO_NUMERO_10", T::Codigo),
    Entre(73, 73, "MULTA_BANESTES", T::Codigo),
    Entre(74, 82, "PERCENTUAL_MULTA_BANESTES", T::Numero),
    Entre(83, 88, "", T::Brancos),
    Entre(89, 92, "", T::Zeros),
    Entre(93, 93, "TIPO_EMPRESA_AVALISTA", T::Codigo),
    Entre(94, 107, "INSCRICAO_EMPRESA_AVALISTA", T::Codigo),
    Entre(108, 108, "CARTEIRA_IMPRESSAO", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_ZEROS", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "CODIGO_BANCO", T::Numero),
    Entre(143, 147, "CARTEIRA_BANESTES", T::Codigo),
    Entre(148, 149, "", K, "01"),
    Entre(150, 150, "ACEITE_PRIMEIRA", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1", T::Numero),
    Entre(159, 160, "INSTRUCAO_2", T::Numero),
    Entre(161, 161, "", K, "0"),
    Entre(162, 173, "MORA_12", T::Numero),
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
    Entre(352, 391, "", T::Brancos),
    Entre(392, 394, "", T::Zeros),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// The guarantor's name and the company's address, for instruction 24.
constexpr CampoFixo kAvalista[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero),
    Entre(18, 28, "CODIGO_EMPRESA_PRIMEIROS", T::Numero),
    Entre(29, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 72, "NOSSO_NUMERO_10", T::Codigo),
    Entre(73, 73, "MULTA_BANESTES", T::Codigo),
    Entre(74, 82, "VALOR_MULTA_BANESTES", T::Numero),
    Entre(83, 88, "", T::Brancos),
    Entre(89, 92, "", T::Zeros),
    Entre(93, 107, "", T::Brancos),
    Entre(108, 108, "CARTEIRA_IMPRESSAO", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_ZEROS", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 179, "SACADOR_AVALISTA", T::Texto),
    Entre(180, 219, "LOGRADOURO_EMPRESA", T::Texto),
    Entre(220, 231, "BAIRRO_EMPRESA", T::Texto),
    Entre(232, 239, "CEP_SACADOR", T::Numero),
    Entre(240, 254, "CIDADE_EMPRESA", T::Texto),
    Entre(255, 256, "ESTADO_SACADOR", T::Texto),
    Entre(257, 258, "TIPO_INSCRICAO_DA_EMPRESA", T::Numero),
    Entre(259, 272, "INSCRICAO_DA_EMPRESA", T::Numero),
    Entre(273, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

const LayoutFixo kDetalheBanestes{"BANESTES_DETALHE", 400, kDetalhe};
// This record is also of type "1" and repeats the main detail up to 139, except that 2-17 hold the
// company itself, 74-82 the fine as an amount instead of a percentage, and 93-107 are blank. From
// 140 on it has its own fields, among them the company's tax number a second time at 257-272. A
// change to the shared start has to be made in both tables.
const LayoutFixo kAvalistaBanestes{"BANESTES_AVALISTA", 400, kAvalista};

// The one test for a named guarantor. It decides both the company's number at 93-107 of the detail
// and, together with the instruction, the second record, so the two cannot disagree.
bool Avalista(const Linha400& l) {
  return l.Inteiro("IMPRIME_SACADOR_AVALISTA") == 1;
}

// clang-format off
const RegraCampo kRegras[] = {
    {"TIPO_INSCRICAO_PARTE", [](const Linha400& l) {
       // Only the type of the party is chosen here; its number, INSCRICAO_REMESSA at 4-17, has no
       // rule in this table and must come out for the same party.
       return Aparada(l.Texto(PelaEmpresa(l) ? "TIPO_INSCRICAO_SACADOR" : "TIPO_INSCRICAO_AGENCIA")); }},
    {"MULTA_BANESTES", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(MultaPercentual(l) ? "1" : "0"); }},
    {"PERCENTUAL_MULTA_BANESTES", [](const Linha400& l) {
       // This uses the same test as MULTA_BANESTES, so a flag of "0" goes with an empty percentage
       // and a flag of "1" with the column's text.
       return MultaPercentual(l) ? Aparada(l.Texto("PORCENTAGEM_MULTA_CHAR")) : std::string_view(); }},
    {"TIPO_EMPRESA_AVALISTA", [](const Linha400& l) {
       // The field has one position, against two for the same column at the start of the second
       // record, so only the first character is kept. Without a guarantor the result is an empty
       // string and not "0".
       return Avalista(l) ? TInterfaceRemessa::RetZero(Primeiros(l.Texto("TIPO_INSCRICAO_EMPRESA"), 1), 1)
                          : std::string(); }},
    {"INSCRICAO_EMPRESA_AVALISTA", [](const Linha400& l) {
       // The fill to 14 matches the width of 94-107: an 11-digit number such as "12345678901" is
       // sent as "00012345678901". The field is a Codigo, so the rule does the zero-filling
       // itself.
       return Avalista(l) ? TInterfaceRemessa::RetZero(Aparada(l.Texto("INSCRICAO_EMPRESA")), 14)
                          : std::string(); }},
    {"CARTEIRA_BANESTES", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Inteiro("IMPRIME_BOLETO") == 1 ? "00501" : "00000"); }},
    {"VALOR_MULTA_BANESTES",
     [](const Linha400& l) { return SemZerosAEsquerda(l, "VALOR_MULTA_FORMATADO"); }},
    {"SACADOR_AVALISTA", ColunaLivre("SACADOR_AVALISTA")},
    {"TIPO_INSCRICAO_DA_EMPRESA",
     Coluna400{"TIPO_INSCRICAO_EMPRESA"}},
    {"INSCRICAO_DA_EMPRESA", Coluna400{"INSCRICAO_EMPRESA"}},
};
// clang-format on

}  // namespace

// Lists the header and both kinds of detail, the optional one included. A layout added to this
// writer belongs here too. The shared trailer is not listed.
std::vector<const LayoutFixo*> LayoutsBanestes() {
  return {&kHeaderBanestes.Layout(), &kDetalheBanestes, &kAvalistaBanestes};
}

void GeraRemessaCobrancaBanestes(TInterfaceRemessa& form) {
  // The lambda runs once, on the first call. The writer it returns is const and shared by all
  // later calls, so nothing read from form may be stored in it.
  static const Escritor400 e = [] {
    Escritor400 e;
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Banestes.";
    e.MensagemLayout = "Layout não disponível para o Banco Banestes.";
    // A title takes one record or two, so the sequence number cannot be worked out from the
    // title's place in the query. A title with the guarantor's record uses two numbers and the
    // next title must go on from there.
    e.Numeracao = Numeracao400::Contador;
    e.Header = &kHeaderBanestes.Layout();
    e.Detalhe = &kDetalheBanestes;
    e.Trailer = &kTrailerBradesco400;
    e.Opcionais[0] = {&kAvalistaBanestes, [](const Linha400& l) {
                        // Both conditions are needed: instruction 24 on an account that names no
                        // guarantor sends the main detail alone. The instruction is compared as
                        // text with no trimming here, so only exactly "24" matches.
                        return Avalista(l) && l.Texto("CODIGO_INSTRUCAO_COBRANCA") == "24";
                      }};
    // One table serves both records. That is why the second one uses names of its own where the
    // content differs, such as VALOR_MULTA_BANESTES beside PERCENTUAL_MULTA_BANESTES.
    e.Regras = kRegras;
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
