// Banco Voiter's CNAB 400 remittance (653): the payer's name in 40 and address in 52, the
// wallet's code and kind in fields of their own, a message of its own for CNAB 444.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The ranges follow whole fields of the Bradesco header: 27-46 becomes a code of 18 plus two
// blanks, and 101-394 blanks out the "MX" mark and NUMERO_REMESSA. The date at 95-100 and the
// fixed "000001" at 395-400 still come from the base, so a change there reaches this header too.
// The bank constant is padded to 18 characters to fill 77-94 exactly.
const LayoutDerivado kHeaderVoiter("VOITER_HEADER", kHeaderBradesco400,
                                   {Entre(27, 44, "IDENTIFICACAO_18", T::Codigo),
                                    Entre(45, 46, "", T::Brancos),
                                    Entre(47, 76, "NOME_EMPRESA_ARMAZENADO", T::Texto),
                                    Entre(77, 94, "", K, "653VOITER         "),
                                    Entre(101, 394, "", T::Brancos)});

// Both ends of a range count, so 275-326 holds 52 characters, and the ranges must join from 1 to
// 400 without a gap. IDENTIFICACAO_18 also stands in the header, so one rule in kRegras serves
// both records. NUMERO_TITULO_FINAL keeps the end of a long title number: "123456789012" goes out
// as "3456789012".
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "", K, "02"),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Numero),
    Entre(18, 35, "IDENTIFICACAO_18", T::Codigo),
    Entre(36, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 70, "NOSSO_NUMERO_8", T::Codigo),
    Entre(71, 83, "", T::Brancos),
    Entre(84, 86, "CARTEIRA_IMPRESSAO", T::Codigo),
    Entre(87, 107, "", T::Brancos),
    Entre(108, 108, "TIPO_CARTEIRA", T::Codigo),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_TITULO_FINAL", T::Codigo),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 147, "", T::Brancos),
    Entre(148, 149, "ESPECIE_2", T::Codigo),
    Entre(150, 150, "ACEITE", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1", T::Codigo),
    Entre(159, 160, "INSTRUCAO_2", T::Codigo),
    Entre(161, 173, "MORA_NUMERO", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Brancos),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 326, "ENDERECO", T::Texto),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 391, "AVALISTA", T::Texto),
    Entre(392, 393, "DIAS_PROTESTO", T::Codigo),
    Entre(394, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheVoiter{"VOITER_DETALHE", 400, kDetalhe};

// clang-format off
const RegraCampo kRegras[] = {
    {"IDENTIFICACAO_18", [](const Linha400& l, const CampoEscrito400& c) { c.Zerado(Utf8Prefix(Aparada(l.Texto("IDENTIFICACAO_EMPRESA_COBRANCA")), 18), 18); }},
    {"TIPO_CARTEIRA", Coluna400{"TIPO_CARTEIRA"}},
    {"NUMERO_TITULO_FINAL",
     [](const Linha400& l) { return Ultimos(Aparada(l.Texto("NUMERO_TITULO")), 10); }},
};
// clang-format on

}  // namespace

// The trailer is left out because it is Bradesco's, which LayoutsRemessa400 already lists.
std::vector<const LayoutFixo*> LayoutsVoiter() {
  return {&kHeaderVoiter.Layout(), &kDetalheVoiter};
}

void GeraRemessaCobrancaVoiter(TInterfaceRemessa& form) {
  // Built once, on the first call, and shared unchanged by later ones; nothing that depends on the
  // form may go in here.
  static const Escritor400 e = [] {
    Escritor400 e;
    e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Voiter.";
    e.MensagemCnab444 = "Layout \"CNAB444\" não disponível para o Banco Voiter.";
    e.MensagemLayout = "Layout não disponível para o Banco Voiter.";
    // The writer keeps addresses, so the layouts must outlive it; these are namespace constants.
    e.Header = &kHeaderVoiter.Layout();
    e.Detalhe = &kDetalheVoiter;
    // Bradesco's trailer carries no bank code or name, just "9", blanks and the sequence number,
    // so it serves here as it is.
    e.Trailer = &kTrailerBradesco400;
    e.Regras = kRegras;
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
