// The CNAB 400 of HSBC (399), Citibank (745) and Unibanco (409): header, one detail per title
// and trailer, numbered by the query. HSBC names the account by agency, account and digit;
// Citibank by the company's code at the bank and its wallet.
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bancos400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
// Marks literal text, padded by hand to its range: "399HSBC" needs 11 trailing spaces to fill the
// 18 positions 77-94.
constexpr T K = T::Constante;
using F = TInterfaceRemessa;

// The account block at 27-46 is the one found at 18-37 of the detail, moved by nine columns: a
// zero, the agency, 55, the account in 11 and two blanks. Both take AGENCIA and CONTA_HSBC from
// the same names, so header and titles cannot disagree about the account.
const LayoutDerivado kHeaderHsbc(
    "HSBC_HEADER", kHeaderBradesco400,
    {Entre(27, 27, "", K, "0"), Entre(28, 31, "AGENCIA", T::Numero), Entre(32, 33, "", K, "55"),
     Entre(34, 44, "CONTA_HSBC", T::Numero), Entre(45, 46, "", T::Brancos),
     Entre(77, 94, "", K, "399HSBC           "), Entre(101, 108, "", K, "01600BPI"),
     Entre(109, 110, "", T::Brancos), Entre(111, 117, "", K, "LANCV08"),
     Entre(118, 394, "", T::Brancos)});

// Stands alone instead of deriving from a shared detail, so a change to the common layouts does
// not reach it. The protest days have a place of their own at 392-393, which leaves 157-160 free
// for two instructions; Citibank puts the days at 159-160.
constexpr CampoFixo kDetalheHsbc[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Codigo),
    Entre(18, 18, "", K, "0"),
    Entre(19, 22, "AGENCIA", T::Numero),
    Entre(23, 24, "", K, "55"),
    Entre(25, 35, "CONTA_HSBC", T::Numero),
    Entre(36, 37, "", T::Brancos),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 73, "NOSSO_NUMERO_11", T::Codigo),
    Entre(74, 107, "", T::Zeros),
    Entre(108, 108, "CARTEIRA", T::Numero),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_DOCUMENTO", T::Texto),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "", K, "399"),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "ESPECIE_ZEROS", T::Codigo),
    Entre(150, 150, "ACEITE", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1", T::Numero),
    Entre(159, 160, "INSTRUCAO_2", T::Numero),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Zeros),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO_HSBC", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 274, "NOME_SACADO", T::Texto),
    Entre(275, 312, "ENDERECO", T::Texto),
    Entre(313, 314, "", T::Brancos),
    Entre(315, 326, "BAIRRO", T::Texto),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 390, "AVALISTA", T::Texto),
    Entre(391, 391, "", T::Brancos),
    Entre(392, 393, "DIAS_PROTESTO_HSBC", T::Codigo),
    Entre(394, 394, "MOEDA", T::Numero),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheHsbcLayout{"HSBC_DETALHE", 400, kDetalheHsbc};

// The company's code fills 27-46 as one number of 20 digits and returns under the same name at
// 18-37 of the detail.
const LayoutDerivado kHeaderCitibank("CITIBANK_HEADER", kHeaderBradesco400,
                                     {Entre(27, 46, "CODIGO_CITIBANK", T::Numero),
                                      Entre(77, 94, "", K, "745CITIBANK       "),
                                      Entre(101, 108, "", K, "01600BPI"),
                                      Entre(109, 394, "", T::Brancos)});

// The number at 65-76 has 12 positions, one more than at the other two banks, and follows a
// two-character kind. A second, separate code at 148-149 tells who prints the boleto. There is no
// guarantor field: 352-393 stay blank.
constexpr CampoFixo kDetalheCitibank[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Codigo),
    Entre(18, 37, "CODIGO_CITIBANK", T::Numero),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 64, "ESPECIE_CITIBANK", T::Codigo),
    Entre(65, 76, "NOSSO_NUMERO_12", T::Codigo),
    Entre(77, 82, "", T::Brancos),
    Entre(83, 101, "", T::Zeros),
    Entre(102, 107, "", T::Brancos),
    Entre(108, 108, "TIPO_COBRANCA", T::Numero),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_DOCUMENTO", T::Texto),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "", K, "745"),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "EMISSAO_CITIBANK", T::Codigo),
    Entre(150, 150, "ACEITE_CONTA", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 158, "INSTRUCAO_1_CORTADA", T::Numero),
    Entre(159, 160, "DIAS_PROTESTO", T::Numero),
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
    Entre(352, 393, "", T::Brancos),
    Entre(394, 394, "MOEDA", T::Numero),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheCitibankLayout{"CITIBANK_DETALHE", 400, kDetalheCitibank};

// Names the account by agency, six-digit account and digit, in the same widths as 18-28 of the
// detail. The free columns at 38-46 and 109-394 are filled with zeros, where the other two headers
// have blanks.
const LayoutDerivado kHeaderUnibanco(
    "UNIBANCO_HEADER", kHeaderBradesco400,
    {Entre(27, 30, "AGENCIA", T::Numero), Entre(31, 36, "NUMERO_CONTA", T::Numero),
     Entre(37, 37, "DIGITO_CONTA", T::Codigo), Entre(38, 46, "", T::Zeros),
     Entre(77, 94, "", K, "409UNIBANCO       "), Entre(101, 108, "", K, "01600BPI"),
     Entre(109, 394, "", T::Zeros)});

// Name and address keep only 30 of the 40 columns other banks give them; the last ten of each are
// blanks, so the district still starts at 315. The instructions at 157-160 and the kind at 148-149
// are constants, so the title's own values for them are not sent.
constexpr CampoFixo kDetalheUnibanco[] = {
    Entre(1, 1, "", K, "1"),
    Entre(2, 3, "TIPO_INSCRICAO_EMPRESA", T::Numero),
    Entre(4, 17, "INSCRICAO_EMPRESA", T::Codigo),
    Entre(18, 21, "AGENCIA", T::Numero),
    Entre(22, 27, "NUMERO_CONTA", T::Numero),
    Entre(28, 28, "DIGITO_CONTA", T::Codigo),
    Entre(29, 37, "", T::Zeros),
    Entre(38, 62, "SEU_NUMERO", T::Codigo),
    Entre(63, 73, "NOSSO_NUMERO_11", T::Codigo),
    Entre(74, 103, "OBSERVACAO_UNIBANCO", T::Texto),
    Entre(104, 107, "", K, "R$14"),
    Entre(108, 108, "CARTEIRA", T::Numero),
    Entre(109, 110, "INSTRUCAO", T::Numero),
    Entre(111, 120, "NUMERO_DOCUMENTO", T::Texto),
    Entre(121, 126, "VENCIMENTO", T::Numero),
    Entre(127, 139, "VALOR", T::Numero),
    Entre(140, 142, "", K, "409"),
    Entre(143, 147, "", T::Zeros),
    Entre(148, 149, "", K, "01"),
    Entre(150, 150, "ACEITE_PRIMEIRA", T::Codigo),
    Entre(151, 156, "EMISSAO", T::Numero),
    Entre(157, 160, "", K, "0505"),
    Entre(161, 173, "MORA", T::Numero),
    Entre(174, 179, "DATA_DESCONTO", T::Numero),
    Entre(180, 192, "VALOR_DESCONTO", T::Numero),
    Entre(193, 205, "", T::Brancos),
    Entre(206, 218, "VALOR_ABATIMENTO", T::Numero),
    Entre(219, 220, "TIPO_INSCRICAO", T::Numero),
    Entre(221, 234, "INSCRICAO", T::Numero),
    Entre(235, 264, "NOME_SACADO", T::Texto),
    Entre(265, 274, "", T::Brancos),
    Entre(275, 304, "ENDERECO", T::Texto),
    Entre(305, 314, "", T::Brancos),
    Entre(315, 326, "BAIRRO", T::Texto),
    Entre(327, 334, "CEP", T::Numero),
    Entre(335, 349, "CIDADE", T::Texto),
    Entre(350, 351, "UF", T::Texto),
    Entre(352, 381, "", T::Brancos),
    Entre(382, 391, "", T::Zeros),
    Entre(392, 393, "DIAS_PROTESTO", T::Numero),
    Entre(394, 394, "", K, "0"),
    Entre(395, 400, kCampoSequencial, T::Numero),
};
const LayoutFixo kDetalheUnibancoLayout{"UNIBANCO_DETALHE", 400, kDetalheUnibanco};

// The shared trailer with its filler turned to zeros. The record type in column 1 and the sequence
// number at 395-400 stay those of the base.
const LayoutDerivado kTrailerUnibanco("UNIBANCO_TRAILER", kTrailerBradesco400,
                                      {Entre(2, 394, "", T::Zeros)});

std::string ParteConta(const Linha400& l, std::string_view coluna, int n) {
  // Cuts first and fills second, so the result has exactly n characters whatever the column holds.
  // With n 4, "123" becomes "0123" and "12345" becomes "1234": it is the end of a long value that
  // is lost. The callers join several parts, and one of another length would shift those after it.
  return F::RetZero(Primeiros(Aparada(l.Texto(coluna)), static_cast<size_t>(n)), n);
}

// clang-format off
const RegraCampo kRegras[] = {
    // The first 4 of the agency, 5 of the account and 2 of its digit, each zero-filled.
    {"CONTA_HSBC", [](const Linha400& l) {
       // The parts add up to 4 + 5 + 2 = 11, the width of the field. Agency "123", account "45678"
       // and digit "9" give "0123", "45678" and "09", written as 01234567809.
       return ParteConta(l, "PREFIXO_AGENCIA", 4) + ParteConta(l, "CONTA_CORRENTE", 5) +
              ParteConta(l, "DIGITO_CONTA_CORRENTE", 2); }},
    {"TIPO_INSCRICAO_HSBC", [](const Linha400& l) {
       const long long tipo = l.Inteiro("TIPO_INSCRICAO_CLIENTE");
       // Only the kinds 1 and 2 pass through, in the query's own spelling. Everything else, zero
       // included, is sent as 99.
       return tipo == 1 || tipo == 2 ? Aparado(l.Texto("TIPO_INSCRICAO_CLIENTE")) : std::string("99"); }},
    {"DIAS_PROTESTO_HSBC", [](const Linha400& l) {
       // Zero days give an empty text and not "00"; five days give "05". The layout declares the
       // field as a code for that reason, while Citibank and Unibanco send the days as a number.
       return l.Inteiro("DIAS_PROTESTO") != 0 ? F::RetZero(Aparada(l.Texto("DIAS_PROTESTO")), 2)
                                              : std::string(); }},
    // The company's code at the bank in 17 and the wallet in 3, both cut to their width.
    {"CODIGO_CITIBANK", [](const Linha400& l) {
       // The two parts have to keep their widths of 17 and 3 for the wallet to land in the last
       // three columns, 44-46 of the header and 35-37 of the detail. The outer call brings the
       // joined 20 digits to the field's form.
       return F::FormataCampo(F::FormataCampo(l.Texto("IDENTIFICACAO_EMPRESA_COBRANCA"), 'N', 17, true) +
                                  F::FormataCampo(l.Texto("CARTEIRA_IMPRESSAO"), 'N', 3, true),
                              'N', 20, true); }},
    {"ESPECIE_CITIBANK", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Texto("ESPECIE_BOLETO") == "DM" ? "02" : "00"); }},
    {"TIPO_COBRANCA", Coluna400{"TIPO_COBRANCA"}},
    {"EMISSAO_CITIBANK", [](const Linha400& l, const CampoEscrito400& c) { c.Valor(l.Inteiro("IMPRIME_BOLETO") == 1 ? "07" : "01"); }},
    {"INSTRUCAO_1_CORTADA", [](const Linha400& l) {
       // The flag asks for a cut to two digits, so a longer instruction cannot run into the
       // protest days that follow at 159-160.
       return F::FormataCampo(l.Texto("INSTRUCAO_1"), 'N', 2, true); }},
    {"OBSERVACAO_UNIBANCO", [](const Linha400& l) {
       // The note is sent only when the company prints the boleto itself; otherwise its 30 columns
       // get an empty text.
       return l.Inteiro("IMPRIME_BOLETO") == 1 ? std::string(l.Texto("OBSERVACAO")) : std::string(); }},
};
// clang-format on

// The writer of a bank named as its refusals name it.
Escritor400 Escritor(std::string_view mensagemCnab240, std::string_view mensagemLayout,
                     const LayoutFixo& header, const LayoutFixo& detalhe,
                     const LayoutFixo& trailer) {
  // Keeps the addresses of the three layouts, so they must outlive the writer. The calls below
  // pass constants of this file or the shared trailer, and the messages are literals, so all of
  // them last for the whole run.
  Escritor400 e;
  e.MensagemCnab240 = mensagemCnab240;
  e.MensagemLayout = mensagemLayout;
  e.Numeracao = Numeracao400::Contador;
  e.Header = &header;
  e.Detalhe = &detalhe;
  e.Trailer = &trailer;
  e.Regras = kRegras;
  // A second table beside kRegras, which holds only the fields peculiar to these three banks. Look
  // in both before adding a name, since a rule in the family table may serve writers outside this
  // file.
  e.RegrasFamilia = RegrasBancos400();
  return e;
}

}  // namespace

// Holds the seven layouts defined here. Unibanco's trailer is among them because it is derived in
// this file; HSBC and Citibank use the shared one, which is left out.
std::vector<const LayoutFixo*> LayoutsHsbcCitibankUnibanco() {
  return {&kHeaderHsbc.Layout(),     &kDetalheHsbcLayout,       &kHeaderCitibank.Layout(),
          &kDetalheCitibankLayout,   &kHeaderUnibanco.Layout(), &kDetalheUnibancoLayout,
          &kTrailerUnibanco.Layout()};
}

void GeraRemessaCobrancaHSBC(TInterfaceRemessa& form) {
  // Built on the first call and shared by later ones. The same holds for the two banks below, each
  // with a writer of its own, so running one bank does not affect another.
  static const Escritor400 e = Escritor("Layout \"CNAB240\" não disponível para o Banco HSBC.",
                                        "Layout não disponível para o Banco HSBC.", kHeaderHsbc,
                                        kDetalheHsbcLayout, kTrailerBradesco400);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaCitiBank(TInterfaceRemessa& form) {
  static const Escritor400 e =
      Escritor("Layout \"CNAB240\" não disponível para o Banco CitiBank.",
               "Layout não disponível para o Banco CitiBank.", kHeaderCitibank,
               kDetalheCitibankLayout, kTrailerBradesco400);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaUnibanco(TInterfaceRemessa& form) {
  // The one of the three with its own trailer: passing the shared one here would bring back that
  // layout's filler in place of the zeros at 2-394.
  static const Escritor400 e = Escritor("Layout \"CNAB240\" não disponível para o Banco Unibanco.",
                                        "Layout não disponível para o Banco Unibanco.",
                                        kHeaderUnibanco, kDetalheUnibancoLayout, kTrailerUnibanco);
  GeraRemessa400(e, form);
}

}  // namespace kapro
