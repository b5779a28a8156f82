// Banco Daycoval's CNAB 400 remittance (707) in four versions, each title's invoice in a type-4
// record after its detail: the first version; v1 (no interest, the rebate within the
// discount); 102018 (the guarantor's kind and tax number, the correspondent bank's numbers for
// titles of other banks, the rebate only with its own instruction); V2 (102018 with the rebate
// within the discount and the due date for a discount without date).
#include "bankfiles/texto_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"

namespace kapro {

namespace {

using T = TipoCampo;
constexpr T K = T::Constante;

const LayoutDerivado kHeaderDaycoval("DAYCOVAL_HEADER", kHeaderBradesco400,
                                     {Entre(27, 46, "IDENTIFICACAO_EMPRESA", T::Codigo),
                                      Entre(77, 94, "", K, "707DAYCOVAL SA    "),
                                      Entre(101, 394, "", T::Brancos)});

const LayoutDerivado kDetalheDaycoval(
    "DAYCOVAL_DETALHE", kDetalheOutrosBancos400,
    {Entre(2, 3, "TIPO_INSCRICAO_SACADOR", T::Numero),
     Entre(18, 37, "IDENTIFICACAO_EMPRESA", T::Codigo), Entre(63, 70, "", T::Zeros),
     Entre(71, 83, "NOSSO_NUMERO_CORRESPONDENTE", T::Codigo), Entre(84, 107, "USO_BANCO", T::Texto),
     Entre(108, 108, "CARTEIRA_REMESSA", T::Codigo), Entre(111, 120, "NUMERO_TITULO_10", T::Codigo),
     Entre(140, 142, "", K, "707"), Entre(148, 149, "", K, "01"),
     Entre(150, 150, "ACEITE_CONTA", T::Codigo), Entre(157, 160, "", T::Zeros),
     Entre(394, 394, "MOEDA", T::Numero)});
const LayoutDerivado kDetalheDaycovalV1("DAYCOVAL_V1_DETALHE", kDetalheDaycoval,
                                        {Entre(161, 173, "", T::Zeros),
                                         Entre(180, 192, "DESCONTO_SOMADO", T::Numero),
                                         Entre(206, 218, "", T::Zeros)});
const LayoutDerivado kDetalheDaycoval102018(
    "DAYCOVAL_102018_DETALHE", kDetalheDaycoval,
    {Entre(2, 3, "TIPO_INSCRICAO_SACADOR2", T::Numero),
     Entre(4, 17, "INSCRICAO_EMPRESA_SACADOR", T::Codigo),
     Entre(63, 70, "NOSSO_NUMERO_DAYCOVAL", T::Codigo),
     Entre(71, 83, "NOSSO_NUMERO_CORRESPONDENTE_102018", T::Codigo),
     Entre(84, 107, "USO_BANCO_102018", T::Texto), Entre(161, 173, "", T::Zeros),
     Entre(206, 218, "ABATIMENTO_INSTRUCAO", T::Numero),
     Entre(352, 381, "AVALISTA_PREENCHIDO", T::Texto)});
const LayoutDerivado kDetalheDaycovalV2("DAYCOVAL_V2_DETALHE", kDetalheDaycoval102018,
                                        {Entre(174, 179, "DATA_DESCONTO_SOMADO", T::Numero),
                                         Entre(180, 192, "DESCONTO_SOMADO", T::Numero)});

// The correspondent block: a title of Bradesco by its Bradesco-form number.
std::string NossoNumeroCorrespondente(const Linha400& l) {
  const bool bradesco = Aparado(l.Texto("CODIGO_BANCO")) == "237";
  return TInterfaceRemessa::RetZero(
      Maiusculas(Aparada(l.Texto(bradesco ? "NOSSO_NUMERO_BRADESCO" : "NOSSO_NUMERO"))), 13);
}
// The first version sends the block for wallet 4 only; 102018 for titles of other banks
// registered by instruction "1".
bool BlocoY1(const Linha400& l) {
  return l.Texto("CARTEIRA_REMESSA") == "4";
}
bool BlocoY2(const Linha400& l) {
  return Aparado(l.Texto("CODIGO_BANCO")) != "707" && l.Texto("CODIGO_INSTRUCAO_COBRANCA") == "1";
}
std::string UsoBanco(const Linha400& l) {
  return Livre(l.Texto("USO_BANCO_COBRANCA"));
}

// clang-format off
const RegraCampo kRegras[] = {
    {"NOSSO_NUMERO_CORRESPONDENTE", [](const Linha400& l) {
       return BlocoY1(l) ? NossoNumeroCorrespondente(l) : std::string(); }},
    {"USO_BANCO", [](const Linha400& l) { return BlocoY1(l) ? UsoBanco(l) : std::string(); }},
    {"NOSSO_NUMERO_CORRESPONDENTE_102018", [](const Linha400& l) {
       return BlocoY2(l) ? NossoNumeroCorrespondente(l) : std::string(); }},
    {"USO_BANCO_102018", [](const Linha400& l) { return BlocoY2(l) ? UsoBanco(l) : std::string(); }},
    // The title's own nosso número at Daycoval, else the correspondent's: its first 8.
    {"NOSSO_NUMERO_DAYCOVAL", [](const Linha400& l, const CampoEscrito400& c) {
       const bool proprio = Aparado(l.Texto("CODIGO_BANCO")) == "707";
       c.Zerado(Utf8Prefix(Aparada(l.Texto(proprio ? "NOSSO_NUMERO" : "NOSSO_NUMERO_BCOCORRESPONDENTE")), 8), 8, true); }},
    {"ABATIMENTO_INSTRUCAO", [](const Linha400& l) {
       return TInterfaceRemessa::RetZero(Aparada(l.Texto("CODIGO_INSTRUCAO_COBRANCA")), 2) == "04"
                  ? Aparado(l.Texto("VALOR_ABATIMENTO")) : std::string(); }},
    {"DATA_DESCONTO_SOMADO", [](const Linha400& l) {
       const std::string data = Aparado(l.Texto("DATA_DESCONTO"));
       return data == "000000" && l.Numero("VALOR_DESCONTO") + l.Numero("VALOR_ABATIMENTO") > 0
                  ? Aparado(l.Texto("DATA_VENCIMENTO")) : data; }},
};
// clang-format on

Escritor400 Daycoval(const LayoutFixo& detalhe) {
  Escritor400 e;
  e.MensagemCnab240 = "Layout \"CNAB240\" não disponível para o Banco Daycoval.";
  e.MensagemLayout = "Layout não disponível para o Banco Daycoval.";
  e.Numeracao = Numeracao400::Contador;
  e.Header = &kHeaderDaycoval.Layout();
  e.Detalhe = &detalhe;
  e.Trailer = &kTrailerBradesco400;
  e.Opcionais[0] = {&kNotaFiscal400, TemNotaSaida};
  e.Regras = kRegras;
  return e;
}

}  // namespace

std::vector<const LayoutFixo*> LayoutsDaycoval() {
  return {&kHeaderDaycoval.Layout(), &kDetalheDaycoval.Layout(), &kDetalheDaycovalV1.Layout(),
          &kDetalheDaycoval102018.Layout(), &kDetalheDaycovalV2.Layout()};
}

void GeraRemessaCobrancaDaycoval(TInterfaceRemessa& form) {
  static const Escritor400 e = Daycoval(kDetalheDaycoval);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaDaycovalv1(TInterfaceRemessa& form) {
  static const Escritor400 e = Daycoval(kDetalheDaycovalV1);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaDaycovalv102018(TInterfaceRemessa& form) {
  static const Escritor400 e = Daycoval(kDetalheDaycoval102018);
  GeraRemessa400(e, form);
}

void GeraRemessaCobrancaDaycovalV2(TInterfaceRemessa& form) {
  static const Escritor400 e = Daycoval(kDetalheDaycovalV2);
  GeraRemessa400(e, form);
}

}  // namespace kapro
