// Banco Votorantim's CNAB 400 remittance (655): a bank field of 23 in the header, "CL001" at
// its end, and the title's data packed from position 63 on with a protest pair at 124-127.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// Written out whole instead of derived from Bradesco's header: the bank field takes 23 characters
// (77-99) against 18 there, which moves the date from 95-100 to 100-105. Padding inside the
// constants counts towards their width and must be kept.
constexpr CampoFixo kHeader[] = {
    Entre(1, 1, "", K, "0"),
    Entre(2, 2, "", K, "1"),
    Entre(3, 9, "", K, "REMESSA"),
    Entre(10, 11, "", K, "01"),
    Entre(12, 26, "", K, "COBRANCA       "),
    Entre(27, 46, "", T::Brancos),
    Entre(47, 76, "NOME_EMPRESA", T::Texto),
    Entre(77, 99, "", K, "655BANCO VOTORANTIM S/A"),
    Entre(100, 105, "DATA_REMESSA", T::Numero),
    Entre(106, 389, "", T::Brancos),
    Entre(390, 394, "", K, "CL001"),
    Entre(395, 400, "", K, "000001"),
};

// Positions part from Bradesco's detail after SEU_NUMERO, so a range cannot be copied from one
// table to the other: the due date is at 88-93 here and at 121-126 there. The protest pair is a
// fixed "05" followed by PROTESTO_VOTORANTIM, which is "05" when DIAS_PROTESTO is below 1 and "81"
// otherwise. No protest days gives "0505" at 124-127, five days gives "0581"; the number of days
// itself goes to 375-376.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Codigo),
    Entre(18, 29, "", T::Brancos),
    Entre(30, 37, "CODIGO_EMPRESA_BANCO", T::Codigo),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 72, "NOSSO_NUMERO_PRIMEIROS", T::Codigo),
    Entre(73, 75, "CARTEIRA_IMPRESSAO", T::Numero),
    Entre(76, 77, "INSTRUCAO", T::Numero),
    Entre(78, 87, "NUMERO_TITULO_10_ORIGINAL", T::Codigo),
    Entre(88, 93, "VENCIMENTO", T::Numero),
    Entre(94, 106, "VALOR", T::Numero),
    Entre(107, 116, "", K, "6550000101"),
    Entre(117, 117, "ACEITE_CONTA", T::Codigo),
    Entre(118, 123, "EMISSAO", T::Numero),
    Entre(124, 125, "", K, "05"),
    Entre(126, 127, "PROTESTO_VOTORANTIM", T::Codigo),
    Entre(128, 137, "", T::Brancos),
    Entre(138, 150, "MORA", T::Numero),
    Entre(151, 156, "DATA_DESCONTO", T::Numero),
    Entre(157, 169, "VALOR_DESCONTO", T::Numero),
    Entre(170, 182, "", T::Zeros),
    Entre(183, 195, "VALOR_ABATIMENTO", T::Numero),
    Entre(196, 197, "TIPO_INSCRICAO", T::Numero),
    Entre(198, 211, "INSCRICAO", T::Numero),
    Entre(212, 251, "NOME_SACADO", T::Texto),
    Entre(252, 291, "ENDERECO", T::Texto),
    Entre(292, 303, "BAIRRO", T::Texto),
    Entre(304, 311, "CEP", T::Numero),
    Entre(312, 326, "CIDADE", T::Texto),
    Entre(327, 328, "UF", T::Texto),
    Entre(329, 368, "", T::Brancos),
    Entre(369, 374, "VENCIMENTO_FINAL", T::Numero),
    Entre(375, 376, "DIAS_PROTESTO", T::Numero),
    Entre(377, 377, "MOEDA", T::Numero),
    Entre(378, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};

// The 400 is the record's width, which the last range of the table must reach.
const LayoutFixo kHeaderVotorantim{"VOTORANTIM_HEADER", 400, kHeader};
const LayoutFixo kDetalheVotorantim{"VOTORANTIM_DETALHE", 400, kDetalhe};

// clang-format off
const RegraCampo kRegras[] = {
    {"PROTESTO_VOTORANTIM", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Inteiro("DIAS_PROTESTO") < 1 ? "05" : "81"); }},
};
// clang-format on

}  // namespace

// Lists the two layouts defined here; the shared trailer enters the check through
// LayoutsRemessa400.
std::vector<const LayoutFixo*> LayoutsVotorantim() {
  return {&kHeaderVotorantim, &kDetalheVotorantim};
}

void GeraRemessaCobrancaVotorantim(TInterfaceRemessa& form) {
  // One constant writer for all calls, filled on the first; what varies by remittance comes in
  // through the form.
  static const Escritor400 e = [] {
    Escritor400 e;
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Votorantim.";
    e.MensagemLayout = "Layout não disponível para o Banco Votorantim.";
    e.Header = &kHeaderVotorantim;
    e.Detalhe = &kDetalheVotorantim;
    // Nothing in this trailer names a bank, so Bradesco's is shared; a change to it would alter
    // this bank's files as well.
    e.Trailer = &kTrailerBradesco400;
    e.Regras = kRegras;
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
