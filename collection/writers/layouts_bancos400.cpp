/*
 * Supplies what the major banks' CNAB 400 writers have in common: field rules, small tests on the
 * row, the columns each routine reads and the list of layouts to check. The rules turn columns of
 * the current row into field values, so a rule works just for routines whose column list holds
 * what it reads. ColunasBancos400 builds those lists from a common block, a block that Sicoob's
 * routine skips, and the routine's own extras. A new rule or field therefore often needs a change
 * in the column tables too.
 */
#include "collection/writers/layouts_bancos400.h"

#include "bankfiles/texto_remessa.h"
#include "collection/writers/mensagem_boleto.h"

namespace kapro {

namespace {

// Anything other than exactly "S", blank included, selects the company. TIPO_CNPJ_REMESSA is
// listed for the Sicoob routine alone, so another routine that takes up the _IDENTIDADE fields
// needs the column added to its extras.
bool PeloAvalista(const Linha400& l) {
  return l.Texto("TIPO_CNPJ_REMESSA") == "S";
}

// clang-format off
const RegraCampo kRegras[] = {
    // The agency, the account and their digits, the company's digit and the wallet's variation
    // are their first characters the field holds.
    {"AGENCIA", ColunaCortada("PREFIXO_AGENCIA")},
    {"DIGITO_AGENCIA", ColunaCortada("DIGITO_AGENCIA", true)},
    {"NUMERO_CONTA", ColunaCortada("CONTA_CORRENTE")},
    {"DIGITO_CONTA", ColunaCortada("DIGITO_CONTA_CORRENTE")},
    {"CEDENTE", Coluna400{"CODIGO_CEDENTE"}},
    {"DIGITO_CEDENTE", ColunaCortada("DIGITO_CEDENTE")},
    {"VARIACAO", ColunaCortada("VARIACAO_CARTEIRA")},
    {"NUMERO_DOCUMENTO", [](const Linha400& l, const CampoEscrito400& c) { c.Maiusculo(l.Texto("NUMERO_TITULO")); }},
    {"CONVENIO", Coluna400{"CODIGO_EMPRESA_BANCO"}},
    {"INDICADOR_AVALISTA", [](const Linha400& l, const CampoEscrito400& c) {
       // Other values of the column leave the field empty, not "N" or "0".
       c.Valor(l.Inteiro("IMPRIME_SACADOR_AVALISTA") == 1 ? "A" : ""); }},
    {"ACEITE_REGISTRADA", [](const Linha400& l) {
       // COBRANCA_REGISTRADA is among the extras of the Caixa and Sicredi routines and of no
       // others here, so this rule depends on those lists.
       return CobrancaRegistrada(l) ? Aparada(l.Texto("ACEITE_COBRANCA")) : std::string_view(); }},
    {"TIPO_INSCRICAO_NUMERO", [](const Linha400& l, const CampoEscrito400& c) {
       Inteiro(l.Numero("TIPO_INSCRICAO_CLIENTE"), l, "TIPO_INSCRICAO_NUMERO", c); }},
    {"TIPO_INSCRICAO_IDENTIDADE", [](const Linha400& l) {
       // This rule and the next two ask the same question of the row, so that the kind, the number
       // and the name describe one party. Changing the test in one of them could pair the
       // guarantor's number with the company's name.
       return Aparada(l.Texto(PeloAvalista(l) ? "TIPO_INSCRICAO_SACADOR3" : "TIPO_INSCRICAO_EMPRESA")); }},
    {"INSCRICAO_IDENTIDADE", [](const Linha400& l) {
       return Aparada(l.Texto(PeloAvalista(l) ? "INSCRICAO_EMPRESA_SACADOR" : "INSCRICAO_EMPRESA")); }},
    {"NOME_IDENTIDADE", [](const Linha400& l, const CampoEscrito400& c) {
       c.Livre(Aparada(l.Texto(PeloAvalista(l) ? "SACADOR_AVALISTA" : "NOME_EMPRESA"))); }},
};
// clang-format on

}  // namespace

// The span points at a static table, so callers may keep it.
std::span<const RegraCampo> RegrasBancos400() {
  return kRegras;
}

bool Registro01(const Linha400& l) {
  // Brought to two digits before comparing, so that "1" and "01" both count as a registration.
  return TInterfaceRemessa::RetZero(Aparada(l.Texto("CODIGO_INSTRUCAO_COBRANCA")), 2) == "01";
}

void EspecieCortada(const Linha400& l, const CampoEscrito400& c) {
  // Trimmed before the cut, so that padding does not use up the two characters: "DMX" gives "DM"
  // and "1" gives "01".
  c.Zerado(Utf8Prefix(Aparada(l.Texto("ESPECIE_BOLETO")), 2), 2);
}

bool CobrancaRegistrada(const Linha400& l) {
  return l.Numero("COBRANCA_REGISTRADA") == 1;
}

// Works over the connection of the form's remittance query, which must be available. It also needs
// CHAVE, a column listed just for the Caixa and Sicredi routines. A rebate of 1500 in the row is
// passed on as 15.
std::string MensagemBoleto(const Linha400& l, int banco) {
  return MontaMensagemBoleto(l.Form().qryRemessaCNAB400.CheckedConnection(), banco,
                             l.Numero("CHAVE"), l.Numero("VALOR_ABATIMENTO") / 100);
}

namespace {

// The columns every writer of the major banks reads.
constexpr std::string_view kColunasComuns[] = {
    "ACEITE_COBRANCA",
    "BAIRRO_CLIENTE",
    "CARTEIRA_IMPRESSAO",
    "CEP_CLIENTE",
    "CIDADE_CLIENTE",
    "CODIGO_INSTRUCAO_COBRANCA",
    "CONTA_CORRENTE",
    "CPF_CNPJ_CLIENTE",
    "DATA_DESCONTO",
    "DATA_EMISSAO",
    "DATA_REMESSA",
    "DATA_VENCIMENTO",
    "DIAS_PROTESTO",
    "DIGITO_AGENCIA",
    "DIGITO_CONTA_CORRENTE",
    "ENDERECO_CLIENTE",
    "IMPRIME_SACADOR_AVALISTA",
    "INSCRICAO_EMPRESA",
    "INSTRUCAO_1",
    "INSTRUCAO_2",
    "MOEDA",
    "NOME_EMPRESA",
    "NOSSO_NUMERO",
    "NUMERO_REMESSA",
    "NUMERO_TITULO",
    "PORCENTAGEM_MORA_DIARIA",
    "PORCENTAGEM_MULTA",
    "PREFIXO_AGENCIA",
    "RAZAO_SOCIAL_CLIENTE",
    "SACADOR_AVALISTA",
    "SEU_NUMERO",
    "TIPO_INSCRICAO_CLIENTE",
    "TIPO_INSCRICAO_EMPRESA",
    "UF_CLIENTE",
    "VALOR",
    "VALOR_ABATIMENTO",
    "VALOR_DESCONTO",
};

// The columns every one of them but Sicoob's reads.
constexpr std::string_view kColunasForaSicoob[] = {
    "CODIGO_EMPRESA_BANCO", "ESPECIE_BOLETO",      "IDENTIFICACAO_EMPRESA_COBRANCA",
    "IMPRIME_BOLETO",       "NUMERO_TITULO_BANCO", "TIPO_COBRANCA",
    "VALOR_MORA_DIARIA",
};

// The number in a kExtras name is the routine's place in kRotinas, counted from 0. There is no 17
// or 18 because the HSBC and Citibank routines at those places add no columns.
constexpr std::string_view kExtras0[] = {"VARIACAO_CARTEIRA", "CODIGO_CEDENTE",
                                         "DIGITO_CEDENTE",    "TIPO_INSCRICAO_SACADOR3",
                                         "TIPO_CNPJ_REMESSA", "INSCRICAO_EMPRESA_SACADOR"};
// Same columns as kExtras2, but the lists are separate: a column that both Banco do Brasil
// routines come to read must be added twice.
constexpr std::string_view kExtras1[] = {"VARIACAO_CARTEIRA", "OBSERVACAO",
                                         "DIAS_RECEB_APOS_VENCIMENTO", "DATA_MULTA",
                                         "PORCENTAGEM_MULTA_CHAR"};
constexpr std::string_view kExtras2[] = {"VARIACAO_CARTEIRA", "OBSERVACAO",
                                         "DIAS_RECEB_APOS_VENCIMENTO", "DATA_MULTA",
                                         "PORCENTAGEM_MULTA_CHAR"};
constexpr std::string_view kExtras3[] = {"VARIACAO_CARTEIRA", "OBSERVACAO",
                                         "POSSUE_APENAS_INST_ABATIMENTO"};
constexpr std::string_view kExtras4[] = {"TIPO_CARTEIRA", "CHAVE_ACESSO_NFE", "NOME_EMPRESA_MAE"};
constexpr std::string_view kExtras5[] = {"TIPO_CARTEIRA", "CHAVE_ACESSO_NFE", "NOME_EMPRESA_MAE"};
// The plain Itaú columns plus the two that describe the Pix QR code.
constexpr std::string_view kExtras6[] = {"TIPO_CARTEIRA", "CHAVE_ACESSO_NFE", "NOME_EMPRESA_MAE",
                                         "QR_CODE_CHAVE_PIX", "QR_CODE_ID_LOCATION"};
// Shares the first three columns with the other Itaú lists; the fine and the guarantor's tax
// number are read by this routine alone among them.
constexpr std::string_view kExtras7[] = {
    "TIPO_CARTEIRA",         "CHAVE_ACESSO_NFE",     "NOME_EMPRESA_MAE", "VALOR_MULTA",
    "VALOR_MULTA_FORMATADO", "PORCENTAGEM_MULTA_2C", "DATA_MULTA_240",   "CPF_CNPJ_AVALISTA"};
constexpr std::string_view kExtras8[] = {"TIPO_CARTEIRA"};
// The totals and line counters come from the query as columns; this list and the next two are
// equal and must be kept in step by hand.
constexpr std::string_view kExtras9[] = {"VALOR_MULTA", "VALOR_TOTAL_TITULOS", "QTD_TITULOS",
                                         "SEQUENCIAL_LINHA", "TOTAL_LINHAS"};
constexpr std::string_view kExtras10[] = {"VALOR_MULTA", "VALOR_TOTAL_TITULOS", "QTD_TITULOS",
                                          "SEQUENCIAL_LINHA", "TOTAL_LINHAS"};
constexpr std::string_view kExtras11[] = {"VALOR_MULTA", "VALOR_TOTAL_TITULOS", "QTD_TITULOS",
                                          "SEQUENCIAL_LINHA", "TOTAL_LINHAS"};
constexpr std::string_view kExtras12[] = {"COBRANCA_REGISTRADA",   "PROTESTAR",  "DIAS_DEVOLUCAO",
                                          "VALOR_MULTA_FORMATADO", "DATA_MULTA", "CHAVE"};
// kExtras12 plus DATA_MORA. The next list has CALCULO_MORA in its place, so the third routine
// cannot read DATA_MORA.
constexpr std::string_view kExtras13[] = {
    "COBRANCA_REGISTRADA", "PROTESTAR", "DIAS_DEVOLUCAO", "VALOR_MULTA_FORMATADO",
    "DATA_MULTA",          "CHAVE",     "DATA_MORA"};
constexpr std::string_view kExtras14[] = {"COBRANCA_REGISTRADA",   "PROTESTAR",  "DIAS_DEVOLUCAO",
                                          "VALOR_MULTA_FORMATADO", "DATA_MULTA", "CHAVE",
                                          "CALCULO_MORA"};
// The _SACADOR address columns come on top of the _CLIENTE ones in the common block; both sets are
// opened.
constexpr std::string_view kExtras15[] = {
    "COBRANCA_REGISTRADA",      "PROTESTAR",      "CHAVE",          "CODIGO_CEDENTE",
    "CODIGO_CEDENTE_FORMATADO", "DATA_INSTRUCAO", "CODIGO_CLIENTE", "LOGRADOURO_SACADOR",
    "CIDADE_SACADOR",           "CEP_SACADOR",    "ESTADO_SACADOR", "INSCRICAO_EMPRESA_SACADOR"};
constexpr std::string_view kExtras16[] = {
    "COBRANCA_REGISTRADA",      "PROTESTAR",      "CHAVE",          "CODIGO_CEDENTE",
    "CODIGO_CEDENTE_FORMATADO", "DATA_INSTRUCAO", "CODIGO_CLIENTE", "LOGRADOURO_SACADOR",
    "CIDADE_SACADOR",           "CEP_SACADOR",    "ESTADO_SACADOR", "INSCRICAO_EMPRESA_SACADOR"};
constexpr std::string_view kExtras19[] = {"OBSERVACAO"};

// Holds views, not copies, so names and lists must have static storage, as the literals and
// constexpr arrays here do.
struct RotinaBancos400 {
  std::string_view Nome;
  std::span<const std::string_view> Extras;
};
// The names are keys and must match the exported routine names to the letter. An empty list is
// valid and leaves a routine with the shared blocks.
constexpr RotinaBancos400 kRotinas[] = {
    {"ex_gera_remessa_cobranca_sicoob", kExtras0},
    {"ex_gera_remessa_cobranca_brasil", kExtras1},
    {"ex_gera_remessa_cobranca_brasil_cbr641_7pos", kExtras2},
    {"ex_gera_remessa_cobranca_fidcs_exodus", kExtras3},
    {"ex_gera_remessa_cobranca_itau_jan00", kExtras4},
    {"ex_gera_remessa_cobranca_itau_jan00Ondrel", kExtras5},
    {"ex_gera_remessa_cobranca_itau_jan00_qrcodepix", kExtras6},
    {"ex_gera_remessa_cobranca_itau_novoCNAB400", kExtras7},
    {"ex_gera_remessa_cobranca_ubspactual", kExtras8},
    {"ex_gera_remessa_cobranca_santander", kExtras9},
    {"ex_gera_remessa_cobranca_santanderV2_0", kExtras10},
    {"ex_gera_remessa_cobranca_banespa", kExtras11},
    {"ex_gera_remessa_cobranca_caixa", kExtras12},
    {"ex_gera_remessa_cobranca_caixav2", kExtras13},
    {"ex_gera_remessa_cobranca_caixav3", kExtras14},
    {"ex_gera_remessa_cobranca_sicredi", kExtras15},
    {"ex_gera_remessa_cobranca_sicrediv1", kExtras16},
    {"ex_gera_remessa_cobranca_hsbc", {}},
    {"ex_gera_remessa_cobranca_citibank", {}},
    {"ex_gera_remessa_cobranca_unibanco", kExtras19},
};

}  // namespace

// Returns owned strings in the order of kRotinas. HSBC gets 37 common columns and the 7 that
// Sicoob lacks, 44 in all; Sicoob gets 37 and its 6 extras, 43. Duplicates are not removed, so an
// extra must not repeat a column of the shared blocks.
std::vector<std::pair<std::string, std::vector<std::string>>> ColunasBancos400() {
  std::vector<std::pair<std::string, std::vector<std::string>>> rotinas;
  for (const RotinaBancos400& r : kRotinas) {
    std::vector<std::string> colunas(std::begin(kColunasComuns), std::end(kColunasComuns));
    // Sicoob is recognised by its name alone; if the name changes in kRotinas, it must change here
    // too, or the routine gains seven columns.
    if (r.Nome != "ex_gera_remessa_cobranca_sicoob") {
      colunas.insert(colunas.end(), std::begin(kColunasForaSicoob), std::end(kColunasForaSicoob));
    }
    colunas.insert(colunas.end(), r.Extras.begin(), r.Extras.end());
    rotinas.emplace_back(std::string(r.Nome), std::move(colunas));
  }
  return rotinas;
}

// Gathers pointers, not copies, so the layouts returned by each bank must live as long as the list
// is used. A new bank's function has to be added here by hand for its layouts to be checked.
std::vector<const LayoutFixo*> LayoutsBancos400() {
  std::vector<const LayoutFixo*> todos;
  for (const auto& banco : {LayoutsSicoob(), LayoutsBrasil(), LayoutsItau(), LayoutsSantander(),
                            LayoutsCaixa(), LayoutsSicredi(), LayoutsHsbcCitibankUnibanco()}) {
    todos.insert(todos.end(), banco.begin(), banco.end());
  }
  return todos;
}

}  // namespace kapro
