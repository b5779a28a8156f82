// Sicoob's collection remittance (756): CNAB 240 with Sicoob's fixed values, or Sicoob's CNAB
// 400, whose header is the Bradesco header with the agency and the company's code at the bank.
// The company is named by the guarantor's data when the account says so (TIPO_CNPJ_REMESSA
// "S").
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"
#include "collection/writers/layouts_bancos400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

// The entries stand in for the Bradesco header's fields over the same positions; 1 to 11, 95 to
// 100 and 395 to 400 stay as the base has them. The literal is split after \xC7 because a hex
// escape takes every hex digit that follows, and the A is one. The escape is a single byte, so the
// word fills 12 to 19 exactly.
const LayoutDerivado kHeaderSicoob(
    "SICOOB_HEADER", kHeaderBradesco400,
    {Entre(12, 19, "", K,
           "COBRAN\xC7"
           "A"),
     Entre(20, 26, "", T::Brancos), Entre(27, 30, "AGENCIA", T::Numero),
     Entre(31, 31, "DIGITO_AGENCIA", T::Codigo), Entre(32, 39, "CEDENTE", T::Numero),
     Entre(40, 40, "DIGITO_CEDENTE", T::Codigo), Entre(41, 46, "", T::Brancos),
     Entre(47, 76, "NOME_IDENTIDADE", T::Texto), Entre(77, 89, "", K, "756BANCOOBCED"),
     Entre(90, 94, "", T::Brancos), Entre(101, 107, "NUMERO_REMESSA", T::Numero),
     Entre(108, 394, "", T::Brancos)});

// Positions count from 1 and include both ends, so 63 to 74 holds twelve characters. The fields
// run from 1 to 400 with no gap or overlap; widening one means narrowing a neighbour.
constexpr CampoFixo kDetalhe[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_IDENTIDADE", T::Numero),
    Entre(4, 17, "INSCRICAO_IDENTIDADE", T::Numero),
    Entre(18, 21, "AGENCIA", T::Numero),
    Entre(22, 22, "DIGITO_AGENCIA", T::Codigo),
    Entre(23, 30, "NUMERO_CONTA", T::Numero),
    Entre(31, 31, "DIGITO_CONTA", T::Codigo),
    Entre(32, 37, "", T::Zeros),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 74, "NOSSO_NUMERO_12", T::Codigo),
    Entre(75, 78, "", K, "0100"),
    Entre(79, 81, "", T::Brancos),
    Entre(82, 82, "INDICADOR_AVALISTA", T::Codigo),
    Entre(83, 85, "", T::Brancos),
    Entre(86, 88, "VARIACAO", T::Numero),
    Entre(89, 101, "", T::Zeros),
    Entre(102, 105, "", T::Brancos),
    Entre(106, 106, "", K, "2"),
    Entre(107, 108, "CARTEIRA_IMPRESSAO", T::Numero),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_DOCUMENTO", T::Texto),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "", K, "756"),
    Entre(143, 146, "AGENCIA_COBRADORA", T::Numero),
    Entre(147, 147, "DIGITO_AGENCIA_COBRADORA", T::Codigo),
    Entre(148, 149, "", K, "01"),
    Entre(150, 150, "ACEITE_SICOOB", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1", T::Numero),
    Entre(159, 160, "INSTRUCAO_2", T::Numero),
    Entre(161, 166, "JUROS_MENSAIS", T::Numero),
    Entre(167, 172, "MULTA_SICOOB", T::Numero),
    Entre(173, 173, "", T::Brancos),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 193, "MOEDA", T::Numero),
    Entre(194, 205, "", T::Zeros),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 311, "ENDERECO", T::Texto),
    Entre(312, 326, "BAIRRO", T::Texto),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 391, "AVALISTA", T::Texto),
    Entre(392, 393, "DIAS_PROTESTO", T::Numero),
    Entre(394, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheSicoob{"SICOOB_DETALHE", 400, kDetalhe};

// The messages of the fine and the interest, when the first row's wallet asks for both.
constexpr CampoFixo kTrailer[] = {
    Entre(1, 1, "", K, "9"),
    Entre(2, 194, "", T::Brancos),
    Entre(195, 234, "MENSAGEM_MULTA", T::Texto),
    Entre(235, 274, "MENSAGEM_JUROS", T::Texto),
    Entre(275, 394, "", T::Brancos),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
// Each message has forty positions. Together they read as one sentence, the first ending in "e"
// and the second going on from it, so they are sent as a pair or not at all.
const LayoutFixo kTrailerSicoob{"SICOOB_TRAILER", 400, kTrailer};

// These are the columns MensagensNoTrailer reads through PrimeiraLinha. The writer receives them
// as ColunasPrimeiraLinha, so the list and those reads have to change together.
constexpr std::string_view kInstrucoesCarteira[] = {"INSTRUCAO_1", "INSTRUCAO_2"};

// Both columns must equal the text "01"; if either differs, both trailer messages go out empty.
bool MensagensNoTrailer(const Linha400& l) {
  return l.PrimeiraLinha("INSTRUCAO_1") == "01" && l.PrimeiraLinha("INSTRUCAO_2") == "01";
}

// A rate of the row as the bank's whole number of ten-thousandths of a per cent.
void Taxa(const Linha400& l, std::string_view coluna, double fator, std::string_view campo,
          const CampoEscrito400& c) {
  // A fine of 2 per cent gives 2 * 10000 = 20000, which the six positions of MULTA_SICOOB hold. A
  // rate has to stay below 100 to fit, since 100 gives 1000000, seven digits.
  Inteiro(l.Numero(coluna) * fator, l, campo, c);
}

// clang-format off
const RegraCampo kRegras[] = {
    {"CEDENTE", ColunaCortada("CODIGO_CEDENTE")},
    {"AGENCIA_COBRADORA", ColunaCortada("PREFIXO_AGENCIA")},
    {"DIGITO_AGENCIA_COBRADORA", ColunaCortada("DIGITO_AGENCIA", true)},
    {"ACEITE_SICOOB", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(AceiteSim(l) ? "1" : "0"); }},
    {"JUROS_MENSAIS", [](const Linha400& l, const CampoEscrito400& c) {
       // The column is a daily rate and the field a monthly one, hence the 30 days: 0.3 per cent a
       // day gives 0.3 * 30 * 10000 = 90000, or 9 per cent a month.
       Taxa(l, "PORCENTAGEM_MORA_DIARIA", 30.0 * 10000, "JUROS_MENSAIS", c); }},
    {"MULTA_SICOOB", [](const Linha400& l, const CampoEscrito400& c) { Taxa(l, "PORCENTAGEM_MULTA", 10000, "MULTA_SICOOB", c); }},
    {"MENSAGEM_MULTA", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(MensagensNoTrailer(l) ? "Após vencimento cobrar multa de 2% e" : ""); }},
    {"MENSAGEM_JUROS", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(MensagensNoTrailer(l) ? "Juros de mora de 0,3% ao dia" : ""); }},
};
// clang-format on

}  // namespace

// The pointers lead to constants of this file, so they stay valid while the program runs and the
// caller must not free them.
std::vector<const LayoutFixo*> LayoutsSicoob() {
  return {&kHeaderSicoob.Layout(), &kDetalheSicoob, &kTrailerSicoob};
}

void GeraRemessaCobrancaSicoob(TInterfaceRemessa& form) {
  // CNAB 240 is handed over whole to its own writer, and the return keeps the 400 records below
  // from being written as well.
  if (form.rgLayout == kLayoutCnab240) {
    GeraRemessaCobrancaCNAB240Sicoob(form);
    return;
  }
  // Built on the first call that gets here and shared by later ones, so nothing taken from form
  // may go into it. The e inside the lambda is a separate object, which can still be changed; the
  // static one is const.
  static const Escritor400 e = [] {
    Escritor400 e;
    e.MensagemCnab240 = "Layout não disponível para o Banco informado.";
    e.MensagemLayout = "Layout não disponível para o Banco informado.";
    e.Numeracao = Numeracao400::Contador;
    e.Header = &kHeaderSicoob.Layout();
    e.Detalhe = &kDetalheSicoob;
    e.Trailer = &kTrailerSicoob;
    e.ColunasPrimeiraLinha = kInstrucoesCarteira;
    e.Regras = kRegras;
    e.RegrasFamilia = RegrasBancos400();
    return e;
  }();
  GeraRemessa400(e, form);
}

}  // namespace kapro
