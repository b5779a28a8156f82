/*
 * Defines the Bradesco CNAB 400 records and the variants that other writers build on. The base
 * layouts are plain constant tables; the variants are derived from them by naming the ranges that
 * differ, and are built on first use. Derivations form a chain, from Bradesco's detail to the
 * factoring one, then to the guarantor one and its 444 form, so an edit to the base reaches all of
 * them. LayoutsRemessa400 gathers these layouts and those of the other bank families for the
 * layout check.
 */
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The sequence number is the constant "000001", so this record has to open the file. Voiter's
// header is derived from this table and relies on fields starting at 27, 77 and 101.
constexpr CampoFixo kHeader[] = {
    Entre(1, 1, "", K, "0"),
    Entre(2, 2, "", K, "1"),
    Entre(3, 9, "", K, "REMESSA"),
    Entre(10, 11, "", K, "01"),
    Entre(12, 26, "", K, "COBRANCA       "),
    Entre(27, 46, "CODIGO_EMPRESA", T::Numero),
    Entre(47, 76, "NOME_EMPRESA", T::Texto),
    Entre(77, 94, "", K, "237BRADESCO       "),
    Entre(95, 100, "DATA_REMESSA", T::Numero),
    Entre(101, 108, "", T::Brancos),
    Entre(109, 110, "", K, "MX"),
    Entre(111, 117, "NUMERO_REMESSA", T::Numero),
    Entre(118, 394, "", T::Brancos),
    Entre(395, 400, "", K, "000001"),
};

// The derived layouts replace whole fields of this table, so its boundaries matter beyond this
// record: 275-299, 300-312 and 313-314 together give the 40 positions of the factoring address,
// and 335-394 is split again for the guarantor. Moving one of these edges means revisiting the
// derived layouts. Fields without a name take no value from a rule; their content is set by their
// kind or constant.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 6, "", T::Zeros),
    Entre(7, 7, "", K, "0"),
    Entre(8, 12, "", T::Zeros),
    Entre(13, 19, "", T::Zeros),
    Entre(20, 20, "", K, "0"),
    Entre(21, 37, "BENEFICIARIO", T::Codigo),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 65, "", T::Zeros),
    Entre(66, 66, "CODIGO_MULTA", T::Codigo),
    Entre(67, 70, "PERCENTUAL_MULTA", T::Numero),
    Entre(71, 82, "NOSSO_NUMERO", T::Codigo),
    Entre(83, 92, "", T::Zeros),
    Entre(93, 93, "EMISSAO_BOLETO", T::Codigo),
    Entre(94, 94, "", K, "N"),
    Entre(95, 104, "", T::Brancos),
    Entre(105, 105, "", T::Brancos),
    Entre(106, 106, "", K, "2"),
    Entre(107, 108, "", T::Brancos),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "", T::Zeros),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "ESPECIE", T::Codigo),
    Entre(150, 150, "ACEITE", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1", T::Numero),
    Entre(159, 160, "INSTRUCAO_2", T::Numero),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 299, "ENDERECO_FORMATADO", T::Texto),
    Entre(300, 312, "CIDADE", T::Texto),
    Entre(313, 314, "UF", T::Texto),
    Entre(315, 326, "", T::Brancos),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 394, "AVALISTA", T::Texto),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// Free of bank data, which lets the Voiter and Votorantim writers use it unchanged.
constexpr CampoFixo kTrailer[] = {
    Entre(1, 1, "", K, "9"),
    Entre(2, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// NOSSO_NUMERO is 12 wide here and in the detail, so the same value fits both records.
constexpr CampoFixo kRegistro7[] = {
    Entre(1, 1, "", K, "7"),
    Entre(2, 46, "ENDERECO_AVALISTA", T::Texto),
    Entre(47, 54, "CEP_AVALISTA", T::Numero),
    Entre(55, 74, "CIDADE_AVALISTA", T::Texto),
    Entre(75, 76, "UF_AVALISTA", T::Texto),
    Entre(77, 366, "", T::Brancos),
    Entre(367, 382, "CONTA", T::Codigo),
    Entre(383, 394, "NOSSO_NUMERO", T::Codigo),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// One invoice takes 80 positions, 2-81: number in 15, value in 13, date in 8 and access key in 44.
// NotaFiscalTresBlocos400 relies on this size.
constexpr CampoFixo kNotaFiscal[] = {
    Entre(1, 1, "", K, "4"),
    Entre(2, 16, "NOTA_SAIDA", T::Codigo),
    Entre(17, 29, "VALOR_NOTA", T::Numero),
    Entre(30, 37, "DATA_EMISSAO_NOTA", T::Codigo),
    Entre(38, 81, "CHAVE_NFE", T::Codigo),
    Entre(82, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// The company's kind, tax number and address, for accounts that name a guarantor.
constexpr CampoFixo kEmpresa[] = {
    Entre(1, 1, "", K, "5"),
    Entre(2, 121, "", T::Brancos),
    Entre(122, 123, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(124, 137, "INSCRICAO_EMPRESA", T::Numero),
    Entre(138, 177, "LOGRADOURO_EMPRESA", T::Texto),
    Entre(178, 189, "BAIRRO_EMPRESA", T::Texto),
    Entre(190, 197, "CEP_SACADOR", T::Numero),
    Entre(198, 212, "CIDADE_EMPRESA", T::Texto),
    Entre(213, 214, "ESTADO_SACADOR", T::Texto),
    Entre(215, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// CODIGO_BANCO is a field, not a constant, so the table is tied to no single bank and the writer
// must supply the code. Some names differ from Bradesco's detail for like data, such as
// VALOR_DESCONTO for DESCONTO and NOSSO_NUMERO_12 for NOSSO_NUMERO, so rules written for one table
// may not fill the other. The payer's name is held to 30, with ten blanks up to the address at
// 275.
constexpr CampoFixo kDetalheOutros[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Codigo),
    Entre(18, 29, "IDENTIFICACAO_EMPRESA", T::Numero),
    Entre(30, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 74, "NOSSO_NUMERO_12", T::Codigo),
    Entre(75, 83, "", T::Zeros),
    Entre(84, 107, "", T::Brancos),
    Entre(108, 108, "CARTEIRA_IMPRESSAO", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "CODIGO_BANCO", T::Numero),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "ESPECIE_BOLETO", T::Codigo),
    Entre(150, 150, "ACEITE", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1", T::Numero),
    Entre(159, 160, "INSTRUCAO_2", T::Numero),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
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
    Entre(352, 381, "AVALISTA", T::Texto),
    Entre(382, 391, "", T::Brancos),
    Entre(392, 393, "DIAS_PROTESTO", T::Numero),
    Entre(394, 394, "", K, "0"),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// The access key after the sequence number.
constexpr CampoFixo kChave444 = Entre(401, 444, "CHAVE_NFE", T::Numero);

}  // namespace

// These constants are shared with other writers through the included header; without its
// declarations, a const at namespace scope would be visible in this file alone.
const LayoutFixo kHeaderBradesco400{"BRADESCO_HEADER", 400, kHeader};
const LayoutFixo kDetalheBradesco400{"BRADESCO_DETALHE", 400, kDetalhe};
const LayoutFixo kTrailerBradesco400{"BRADESCO_TRAILER", 400, kTrailer};
const LayoutFixo kRegistro7Bradesco400{"BRADESCO_REGISTRO_7", 400, kRegistro7};
const LayoutFixo kNotaFiscal400{"NOTA_FISCAL", 400, kNotaFiscal};
const LayoutFixo kEmpresa400{"EMPRESA", 400, kEmpresa};
const LayoutFixo kDetalheOutrosBancos400{"OUTROS_BANCOS_DETALHE", 400, kDetalheOutros};

// Adds the 44-digit key at 401-444, behind the sequence number, so positions 1-400 stay as in the
// base. The static is built on the first call and the reference stays valid until the program
// ends.
const LayoutFixo& DetalheBradesco444() {
  static const LayoutDerivado layout("BRADESCO_DETALHE_444", kDetalheBradesco400, {kChave444});
  return layout;
}

const LayoutFixo& DetalheFactoring400() {
  // One address of 40 takes the place of the formatted address (25), the city (13) and the state
  // (2), so CIDADE and UF are no longer fields of this layout.
  static const LayoutDerivado layout("FACTORING_DETALHE", kDetalheBradesco400,
                                     {Entre(275, 314, "ENDERECO", T::Texto)});
  return layout;
}

const LayoutFixo& DetalheSacador400() {
  // Splits the guarantor's 60 positions, 335-394, into a tax number of 15, two blanks and a name
  // of 43. The base is the factoring detail, so the 40-position address is kept.
  static const LayoutDerivado layout(
      "SACADOR_DETALHE", DetalheFactoring400(),
      {Entre(335, 349, "CPF_AVALISTA", T::Numero), Entre(350, 351, "", T::Brancos),
       Entre(352, 394, "AVALISTA_PREENCHIDO", T::Texto)});
  return layout;
}

const LayoutFixo& DetalheSacador444() {
  // The first call also builds the two layouts beneath it, as each one asks for its base.
  static const LayoutDerivado layout("SACADOR_DETALHE_444", DetalheSacador400(), {kChave444});
  return layout;
}

const LayoutFixo& NotaFiscalTresBlocos400() {
  // Splits the blank tail of the invoice record so that the second and third invoice blocks, left
  // unused, carry zeros in their values. Blocks are 80 apart: the value at 17-29 recurs at 97-109
  // and 177-189. The five ranges must cover 82-394 completely.
  static const LayoutDerivado layout(
      "NOTA_FISCAL_TRES_BLOCOS", kNotaFiscal400,
      {Entre(82, 96, "", T::Brancos), Entre(97, 109, "", T::Zeros), Entre(110, 176, "", T::Brancos),
       Entre(177, 189, "", T::Zeros), Entre(190, 394, "", T::Brancos)});
  return layout;
}

// Returns pointers to static layouts. Calling it also builds the derived ones, since their
// functions run while the list is filled.
std::vector<const LayoutFixo*> LayoutsRemessa400() {
  std::vector<const LayoutFixo*> todos = {
      &kHeaderBradesco400,    &kDetalheBradesco400,       &kTrailerBradesco400,
      &kRegistro7Bradesco400, &DetalheBradesco444(),      &DetalheFactoring400(),
      &DetalheSacador400(),   &DetalheSacador444(),       &kNotaFiscal400,
      &kEmpresa400,           &NotaFiscalTresBlocos400(), &kDetalheOutrosBancos400};
  // A family missing from this list escapes the check. The Voiter and Votorantim families return
  // just their own layouts, as the trailer they borrow is already listed above.
  for (const auto& familia :
       {LayoutsVariantesBradesco(), LayoutsRural(), LayoutsKobold(), LayoutsRegistro7(),
        LayoutsSafra(), LayoutsNordeste(), LayoutsSofisa(), LayoutsDaycoval(), LayoutsFibra(),
        LayoutsVoiter(), LayoutsIndustrial(), LayoutsBanestes(), LayoutsRendimento(),
        LayoutsFaturizacao(), LayoutsProsper(), LayoutsVotorantim(), LayoutsBic(),
        LayoutsIndusval(), LayoutsPaulista()}) {
    todos.insert(todos.end(), familia.begin(), familia.end());
  }
  return todos;
}

}  // namespace kapro
