#include "collection/writers/layouts_bancos400.h"

#include "collection/writers/mensagem_boleto.h"
#include "collection/writers/texto_remessa.h"

namespace kapro {

namespace {

bool PeloAvalista(const Linha400& l) {
  return l.Texto("TIPO_CNPJ_REMESSA") == "S";
}

// clang-format off
const RegraCampo kRegras[] = {
    {"AGENCIA", [](const Linha400& l) { return Aparado(l.Texto("PREFIXO_AGENCIA")); }},
    {"DIGITO_AGENCIA", [](const Linha400& l) { return Maiusculas(Aparado(l.Texto("DIGITO_AGENCIA"))); }},
    {"NUMERO_CONTA", [](const Linha400& l) { return Aparado(l.Texto("CONTA_CORRENTE")); }},
    {"DIGITO_CONTA", [](const Linha400& l) { return Aparado(l.Texto("DIGITO_CONTA_CORRENTE")); }},
    {"CEDENTE", [](const Linha400& l) { return Aparado(l.Texto("CODIGO_CEDENTE")); }},
    {"DIGITO_CEDENTE", [](const Linha400& l) { return Aparado(l.Texto("DIGITO_CEDENTE")); }},
    {"VARIACAO", [](const Linha400& l) { return Aparado(l.Texto("VARIACAO_CARTEIRA")); }},
    {"NUMERO_DOCUMENTO", [](const Linha400& l) { return Maiusculas(l.Texto("NUMERO_TITULO")); }},
    {"CONVENIO", [](const Linha400& l) { return Aparado(l.Texto("CODIGO_EMPRESA_BANCO")); }},
    {"INDICADOR_AVALISTA", [](const Linha400& l) {
       return std::string(l.Inteiro("IMPRIME_SACADOR_AVALISTA") == 1 ? "A" : ""); }},
    {"ACEITE_REGISTRADA", [](const Linha400& l) {
       return CobrancaRegistrada(l) ? Aparado(l.Texto("ACEITE_COBRANCA")) : std::string(); }},
    {"TIPO_INSCRICAO_NUMERO", [](const Linha400& l) {
       return Inteiro(l.Numero("TIPO_INSCRICAO_CLIENTE"), l, "TIPO_INSCRICAO_NUMERO"); }},
    {"TIPO_INSCRICAO_IDENTIDADE", [](const Linha400& l) {
       return Aparado(l.Texto(PeloAvalista(l) ? "TIPO_INSCRICAO_SACADOR3" : "TIPO_INSCRICAO_EMPRESA")); }},
    {"INSCRICAO_IDENTIDADE", [](const Linha400& l) {
       return Aparado(l.Texto(PeloAvalista(l) ? "INSCRICAO_EMPRESA_SACADOR" : "INSCRICAO_EMPRESA")); }},
    {"NOME_IDENTIDADE", [](const Linha400& l) {
       return Livre(l.Texto(PeloAvalista(l) ? "SACADOR_AVALISTA" : "NOME_EMPRESA")); }},
};
// clang-format on

}  // namespace

std::span<const RegraCampo> RegrasBancos400() {
  return kRegras;
}

bool Registro01(const Linha400& l) {
  return TInterfaceRemessa::RetZero(Aparado(l.Texto("CODIGO_INSTRUCAO_COBRANCA")), 2) == "01";
}

bool CobrancaRegistrada(const Linha400& l) {
  return l.Numero("COBRANCA_REGISTRADA") == 1;
}

std::string MensagemBoleto(const Linha400& l, int banco) {
  return MontaMensagemBoleto(l.Form().qryRemessaCNAB400.CheckedConnection(), banco,
                             l.Numero("CHAVE"), l.Numero("VALOR_ABATIMENTO") / 100);
}

std::vector<const LayoutFixo*> LayoutsBancos400() {
  std::vector<const LayoutFixo*> todos;
  for (const auto& banco : {LayoutsSicoob(), LayoutsBrasil(), LayoutsItau(), LayoutsSantander(),
                            LayoutsCaixa(), LayoutsSicredi(), LayoutsHsbcCitibankUnibanco()}) {
    todos.insert(todos.end(), banco.begin(), banco.end());
  }
  return todos;
}

}  // namespace kapro
