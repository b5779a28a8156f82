// Banco Indusval's CNAB 400 remittance (653): the Bradesco header with a 5-digit remittance
// number, and a detail of fixed values (instruction 01, wallet 5, collecting bank 037), the
// daily interest as a percentage and the rebate's own instruction.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// Starts from the Bradesco header and replaces four ranges. The old span 101 to 394 is now cut in
// two, blanks to 389 and the 5-digit remittance number in 390 to 394, so both entries have to move
// together if either boundary changes. The bank constant must keep its closing space, since it
// fills exactly the 18 positions 77 to 94.
const LayoutDerivado kHeaderIndusval("INDUSVAL_HEADER", kHeaderBradesco400,
                                     {Entre(27, 46, "IDENTIFICACAO_EMPRESA", T::Codigo),
                                      Entre(77, 94, "", K, "653BANCO INDUSVAL "),
                                      Entre(101, 389, "", T::Brancos),
                                      Entre(390, 394, "NUMERO_REMESSA", T::NumeroCortado)});

// Positions are inclusive and each entry starts where the one before ends, from 1 to 400, so
// widening a field means shifting its neighbours. The names tie a field to its rule by text:
// INSTRUCAO_ABATIMENTO in 157 to 158 becomes "07" when the title's VALOR_ABATIMENTO is above zero
// and "00" otherwise, so a rebate of 15.00 gives "07".
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero),
    Entre(18, 37, "IDENTIFICACAO_EMPRESA", T::Codigo),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 70, "", T::Brancos),
    Entre(71, 82, "NOSSO_NUMERO_PRIMEIROS", T::Codigo),
    Entre(83, 92, "", T::Brancos),
    Entre(93, 93, "", K, "2"),
    Entre(94, 107, "", T::Brancos),
    Entre(108, 110, "", K, "501"),
    Entre(111, 120, "NUMERO_TITULO_10", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 149, "", K, "0370000001"),
    Entre(150, 150, "ACEITE", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_ABATIMENTO", T::Codigo),
    Entre(159, 160, "", K, "00"),
    Entre(161, 173, "PORCENTAGEM_MORA_DIARIA", T::Numero),
    Entre(174, 205, "", T::Zeros),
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
    Entre(394, 394, "", K, "1"),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheIndusval{"INDUSVAL_DETALHE", 400, kDetalhe};

// clang-format off
const RegraCampo kRegras[] = {
    {"INSTRUCAO_ABATIMENTO", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Numero("VALOR_ABATIMENTO") > 0 ? "07" : "00"); }},
    {"PORCENTAGEM_MORA_DIARIA",
     Coluna400{"PORCENTAGEM_MORA_DIARIA"}},
};
// clang-format on

}  // namespace

// Hands out the addresses of objects that live as long as the program; the caller owns nothing.
// The Bradesco trailer the writer also uses is not in this list.
std::vector<const LayoutFixo*> LayoutsIndusval() {
  return {&kHeaderIndusval.Layout(), &kDetalheIndusval};
}

void GeraRemessaCobrancaIndusval(TInterfaceRemessa& form) {
  // Built on the first call and reused unchanged by later ones, so nothing that depends on the
  // form may go into it.
  static const Escritor400 e = [] {
    Escritor400 e;
    e.MensagemCnab240 = "Layout não disponível para o Banco Indusval.";
    e.MensagemLayout = "Layout não disponível para o Banco Indusval.";
    e.Header = &kHeaderIndusval.Layout();
    e.Detalhe = &kDetalheIndusval;
    e.Trailer = &kTrailerBradesco400;
    e.Regras = kRegras;
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
