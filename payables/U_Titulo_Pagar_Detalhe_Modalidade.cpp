#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/search_dialog.h"
#include "payables/U_Banco.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/modalidade_bancos.h"
#include "payables/modalidade_pagamento.h"
#include "payables/regras_modalidade.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace pagar {

void PreparaConsultaModalidades(data::Query& q, data::UpdateSQL& upd) {
  q.SQL.SetText(
      "SELECT /*PRG #4044*/ M.ID_TITULO_PAGAR_MODALIDADE, M.SEQUENCIAL_TITULO_PAGAR, M.VALOR, "
      "M.MODALIDADE_PAGAMENTO, M.DESCRICAO_MODALIDADE, M.CODIGO_BANCO_MODALIDADE, "
      "M.INDICATIVO_FORMA_PAGAMENTO, "
      "M.RAZAO_SOCIAL_FAVORECIDO, NVL(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA) "
      "TIPO_PESSOA_FAVORECIDO, M.CNPJ_CPF_FAVORECIDO, "
      "NVL(M.CODIGO_BANCO_FORNECEDOR, NVL(TO_CHAR(F.CODIGO_BANCO), (SELECT "
      "TO_CHAR(MIN(CE.CODIGO_BANCO)) "
      "FROM KAPRO_FIN.CONTA_CORRENTE_ENTIDADE CE WHERE CE.ID_ENTIDADE = F.ID_ENTIDADE))) "
      "CODIGO_BANCO_FORNECEDOR, NVL(M.CODIGO_AGENCIA_FORNECEDOR, F.CODIGO_AGENCIA) "
      "CODIGO_AGENCIA_FORNECEDOR, NVL(M.DIGITO_AGENCIA_FORNECEDOR, F.DIGITO_AGENCIA) "
      "DIGITO_AGENCIA_FORNECEDOR, NVL(M.CONTA_CORRENTE, F.CONTA_CORRENTE_FORNECEDOR) "
      "CONTA_CORRENTE_FORNECEDOR, NVL(M.DIGITO_CONTA_CORRENTE, F.DIGITO_CONTA_CORRENTE) "
      "DIGITO_CONTA_FORNECEDOR, M.TIPO_CONTA, M.TIPO_DOCUMENTO, M.CAMPO_LIVRE, M.FINALIDADE_DOC, "
      "M.FINALIDADE_TED, M.COMP_TIPO_SERVICO, M.CODIGO_COMPENSACAO, M.INSTRUCAO, "
      "M.HORA_CONSULTA_SALDO, M.CARTEIRA, M.NOSSO_NUMERO, M.VALOR_DOCUMENTO, M.FATOR_VENCIMENTO, "
      "M.CODIGO_BANCO, M.MOEDA, M.DIGITO_CODIGO_BARRA, M.CODIGO_EMPRESA_LOCAL, M.CODIGO_INDICE, "
      "M.ID_TIPO_CODBAR, M.CODIGO_BARRA_BOLETO, M.LINHA_DIGITAVEL_BOLETO, "
      "M.DATA_VENCIMENTO_BOLETO, M.DATA_PAGAMENTO_BOLETO, M.CODIGO_RASTREAMENTO, "
      "M.RECONHECIMENTO_DIVIDA, M.CODIGO_MOTIVO_ALEGACAO, M.ID_PARAMETRO_PAGAMENTO_INSS, "
      "M.CODIGO_PARAMETRO_PAG_INSS, M.TIPO_CONTRIBUINTE, M.ID_CONTRIBUINTE, M.NOME_CONTRIBUINTE, "
      "M.CODIGO_RECEITA_TRIBUTO, M.NUMERO_REFERENCIA_TRIBUTO, M.CODIGO_DIVIDA_ATIVA, "
      "M.INSCRICAO_ESTADUAL_TRIBUTO INSCRICAO_ESTADUAL, M.NUMERO_PARCELA_NOTIFICACAO, "
      "M.EXERCICIO, M.RENAVAM, M.NOVO_RENAVAM, M.UNIDADE_FEDERATIVA, M.CODIGO_MUNICIPIO, M.PLACA, "
      "M.VALOR_RECEITA_BRUTA_ACUMULADA, M.PAGAMENTO_FGTS, M.ID_FGTS, "
      "M.NUMERO_LACRE_CONECT_SOCIAL, M.DIGITO_LACRE_CONECT_SOCIAL, M.CODIGO_FILIAL, "
      "M.VALOR_HONORARIO, M.VALOR_OUTRAS_ENTIDADES, M.RAZAO_SOCIAL_PAGADOR, "
      "M.TIPO_PESSOA_PAGADOR, M.CNPJ_CPF_PAGADOR, M.RAZAO_SOCIAL_SACADOR, "
      "M.TIPO_PESSOA_SACADOR, M.CNPJ_CPF_SACADOR, NVL(M.TIPO_CHAVE, F.TIPO_CHAVE) TIPO_CHAVE, "
      "NVL(M.CHAVE_PIX, F.CHAVE_PIX) CHAVE_PIX, "
      "M.PIX_QRCODE, SUBSTR(PPI.DESCRICAO, 1, 250) DESCRICAO_PARAMETRO_PAG_INSS, "
      "(SELECT B.NOME FROM KAPRO_FIN.BANCO B WHERE TO_CHAR(B.CODIGO_BANCO) = "
      "M.CODIGO_BANCO_FORNECEDOR) BANCO_CREDITO, BM.NOME BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR, "
      "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12) LINHA_DIGITAVEL_BLOCO1, "
      "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12) LINHA_DIGITAVEL_BLOCO2, "
      "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12) LINHA_DIGITAVEL_BLOCO3, "
      "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12) LINHA_DIGITAVEL_BLOCO4 "
      "FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE M JOIN KAPRO_FIN.TITULO_PAGAR T ON "
      "T.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR LEFT JOIN KAPRO_MAT.FORNECEDOR F ON "
      "F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR LEFT JOIN KAPRO_FIN.BANCO BM ON "
      "BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE LEFT JOIN KAPRO_RH.PARAMETRO_PAGAMENTO_INSS PPI "
      "ON PPI.ID_PARAMETRO_PAGAMENTO_INSS = M.ID_PARAMETRO_PAGAMENTO_INSS WHERE "
      "M.SEQUENCIAL_TITULO_PAGAR = "
      ":SEQUENCIAL_TITULO_PAGAR ORDER BY M.ID_TITULO_PAGAR_MODALIDADE");
  // Stored column and the data set's field, where they differ.
  static const std::vector<std::pair<std::string, std::string>> kColunas = [] {
    std::vector<std::pair<std::string, std::string>> c;
    for (const char* n : {"ID_TITULO_PAGAR_MODALIDADE",
                          "SEQUENCIAL_TITULO_PAGAR",
                          "VALOR",
                          "MODALIDADE_PAGAMENTO",
                          "DESCRICAO_MODALIDADE",
                          "CODIGO_BANCO_MODALIDADE",
                          "RAZAO_SOCIAL_FAVORECIDO",
                          "TIPO_PESSOA_FAVORECIDO",
                          "CNPJ_CPF_FAVORECIDO",
                          "CODIGO_BANCO_FORNECEDOR",
                          "CODIGO_AGENCIA_FORNECEDOR",
                          "DIGITO_AGENCIA_FORNECEDOR",
                          "TIPO_CONTA",
                          "TIPO_DOCUMENTO",
                          "CAMPO_LIVRE",
                          "FINALIDADE_DOC",
                          "FINALIDADE_TED",
                          "COMP_TIPO_SERVICO",
                          "CODIGO_COMPENSACAO",
                          "INDICATIVO_FORMA_PAGAMENTO",
                          "INSTRUCAO",
                          "HORA_CONSULTA_SALDO",
                          "CARTEIRA",
                          "NOSSO_NUMERO",
                          "VALOR_DOCUMENTO",
                          "FATOR_VENCIMENTO",
                          "CODIGO_BANCO",
                          "MOEDA",
                          "DIGITO_CODIGO_BARRA",
                          "CODIGO_EMPRESA_LOCAL",
                          "CODIGO_INDICE",
                          "ID_TIPO_CODBAR",
                          "CODIGO_BARRA_BOLETO",
                          "LINHA_DIGITAVEL_BOLETO",
                          "DATA_VENCIMENTO_BOLETO",
                          "DATA_PAGAMENTO_BOLETO",
                          "CODIGO_RASTREAMENTO",
                          "RECONHECIMENTO_DIVIDA",
                          "CODIGO_MOTIVO_ALEGACAO",
                          "ID_PARAMETRO_PAGAMENTO_INSS",
                          "CODIGO_PARAMETRO_PAG_INSS",
                          "TIPO_CONTRIBUINTE",
                          "ID_CONTRIBUINTE",
                          "NOME_CONTRIBUINTE",
                          "CODIGO_RECEITA_TRIBUTO",
                          "NUMERO_REFERENCIA_TRIBUTO",
                          "CODIGO_DIVIDA_ATIVA",
                          "NUMERO_PARCELA_NOTIFICACAO",
                          "EXERCICIO",
                          "RENAVAM",
                          "NOVO_RENAVAM",
                          "UNIDADE_FEDERATIVA",
                          "CODIGO_MUNICIPIO",
                          "PLACA",
                          "VALOR_RECEITA_BRUTA_ACUMULADA",
                          "PAGAMENTO_FGTS",
                          "ID_FGTS",
                          "NUMERO_LACRE_CONECT_SOCIAL",
                          "DIGITO_LACRE_CONECT_SOCIAL",
                          "CODIGO_FILIAL",
                          "VALOR_HONORARIO",
                          "VALOR_OUTRAS_ENTIDADES",
                          "RAZAO_SOCIAL_PAGADOR",
                          "TIPO_PESSOA_PAGADOR",
                          "CNPJ_CPF_PAGADOR",
                          "RAZAO_SOCIAL_SACADOR",
                          "TIPO_PESSOA_SACADOR",
                          "CNPJ_CPF_SACADOR",
                          "TIPO_CHAVE",
                          "CHAVE_PIX",
                          "PIX_QRCODE"})
      c.emplace_back(n, n);
    c.emplace_back("CONTA_CORRENTE", "CONTA_CORRENTE_FORNECEDOR");
    c.emplace_back("DIGITO_CONTA_CORRENTE", "DIGITO_CONTA_FORNECEDOR");
    c.emplace_back("INSCRICAO_ESTADUAL_TRIBUTO", "INSCRICAO_ESTADUAL");
    return c;
  }();
  std::string colunas, valores, sets;
  for (const auto& [coluna, campo] : kColunas) {
    colunas += (colunas.empty() ? "" : ", ") + coluna;
    valores += (valores.empty() ? ":" : ", :") + campo;
    if (coluna != "ID_TITULO_PAGAR_MODALIDADE")
      sets += (sets.empty() ? "" : ", ") + coluna + " = :" + campo;
  }
  upd.InsertSQL.SetText("INSERT /*PRG #4044*/ INTO KAPRO_FIN.TITULO_PAGAR_MODALIDADE (" + colunas +
                        ") VALUES (" + valores + ")");
  upd.ModifySQL.SetText("UPDATE /*PRG #4044*/ KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET " + sets +
                        " WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE");
  upd.DeleteSQL.SetText(
      "DELETE /*PRG #4044*/ FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE WHERE "
      "ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE");
  q.SetCachedUpdates(true);
  q.SetUpdateObject(&upd);
}

}  // namespace pagar

namespace {

using Forma = std::pair<const char*, const char*>;  // code, name in the bank's list

// The payment-form lists of the banks' pages.
const std::vector<Forma> kFormasBB = {{"01", "Crédito em Conta Corrente"},
                                      {"02", "Crédito Administrativo"},
                                      {"03", "DOC/TED - Documento de Crédito"},
                                      {"04", "Cartão Salário"},
                                      {"05", "Crédito em Conta Poupança"},
                                      {"10", "OP à disposição"},
                                      {"30", "Liquidação de Títulos do próprio Banco"},
                                      {"31", "Pagamento de Títulos de outros Bancos"},
                                      {"11", "Pagamento de Contas e Tributos com Código de Barras"},
                                      {"16", "Tributo - DARF Normal"},
                                      {"17", "Tributo - GPS (Guia da Previdência Social)"},
                                      {"18", "Tributo - DARF Simples"},
                                      {"21", "Tributo - DARJ"},
                                      {"22", "Tributo - GARE-SP ICMS"},
                                      {"23", "Tributo - GARE-SP DR"},
                                      {"24", "Tributo - GARE-SP ITCMD"}};
const std::vector<Forma> kFormasSantander = {
    {"01", "Crédito em Conta Corrente"},
    {"03", "Transferências para outros bancos (DOC, TED CIP e TED STR)"},
    {"05", "Crédito em Conta Poupança"},
    {"10", "Ordem de Pagamento/Recibo"},
    {"11", "Pagamento de Contas e Tributos com Código de Barras"},
    {"16", "Tributo - DARF Normal"},
    {"17", "Tributo - GPS (Guia da Previdência Social)"},
    {"18", "Tributo - DARF Simples"},
    {"20", "Caixa \"Autenticação\""},
    {"22", "Tributo - GARE SP ICMS"},
    {"23", "Tributo - GARE SP DR"},
    {"24", "Tributo - GARE SP ITCMD"},
    {"25", "Tributo - IPVA SP, RS e MG"},
    {"26", "Tributo - LICENCIAMENTO SP, RS e MG"},
    {"27", "Tributo - DPVAT SP, RS e MG"},
    {"30", "Liquidação de Títulos do Próprio Banco"},
    {"31", "Liquidação de Títulos outros Bancos"},
    {"35", "Ordem de Crédito por Teleprocessamento - OCT"}};
const std::vector<Forma> kFormasBradesco = {{"01", "Crédito Conta Corrente"},
                                            {"02", "Cheque OP - Ordem Pagamento"},
                                            {"03", "DOC - Documento Ordem de Crédito"},
                                            {"05", "Crédito Conta Corrente Real Time"},
                                            {"07", "TED CIP"},
                                            {"08", "TED STR"},
                                            {"31", "Título de Terceiro (Boleto Bancário)"},
                                            {"30", "Rastreamento de Titulo (DDA)"}};
// Sorted by name; most names end in a tab, stored with the code's name as they stand.
const std::vector<Forma> kFormasCnab240 = {
    {"99", "Cadastro de favorecidos \t"},
    {"04", "Cartão Salário\t"},
    {"02", "Cheque Pagamento / Administrativo\t"},
    {"01", "Crédito em Conta Corrente\t"},
    {"05", "Crédito em Conta Poupança\t"},
    {"50", "Débito em Conta Corrente\t"},
    {"71", "Depósito Judicial em Conta Corrente\t"},
    {"72", "Depósito Judicial em Poupança\t"},
    {"03", "DOC/TED\t"},
    {"40", "Extrato de Conta Corrente\t"},
    {"73", "Extrato de Conta Investimento\t"},
    {"70", "Extrato para Gestão de Caixa\t"},
    {"30", "Liquidação de Títulos do Próprio Banco"},
    {"10", "OP à Disposição\t"},
    {"20", "Pagamento com Autenticação\t"},
    {"11", "Pagamento de Contas e Tributos com Código de Barras\t"},
    {"31", "Pagamento de Títulos de Outros Bancos"},
    {"47", "Pix QR-CODE"},
    {"45", "Pix Transferência"},
    {"43", "TED - Mesma Titularidade \t"},
    {"41", "TED - Outra Titularidade \t"},
    {"44", "TED para Transferência de Conta Investimento\t"},
    {"16", "Tributo - DARF Normal\t"},
    {"18", "Tributo - DARF Simples\t"},
    {"21", "Tributo - DARJ\t"},
    {"27", "Tributo - DPVAT\t"},
    {"23", "Tributo - GARE-SP DR\t"},
    {"22", "Tributo - GARE-SP ICMS\t"},
    {"24", "Tributo - GARE-SP ITCMD\t"},
    {"17", "Tributo - GPS (Guia da Previdência Social)\t"},
    {"19", "Tributo - IPTU - Prefeituras\t"},
    {"25", "Tributo - IPVA\t"},
    {"26", "Tributo - Licenciamento\t"}};
const std::vector<Forma> kFormasItau = {{"01", "CRÉDITO EM CONTA CORRENTE NO ITAÚ"},
                                        {"02", "CHEQUE PAGAMENTO/ADMINISTRATIVO"},
                                        {"03", "DOC \"C\""},
                                        {"05", "CRÉDITO EM CONTA POUPANÇA NO ITAÚ"},
                                        {"06", "CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE"},
                                        {"07", "DOC \"D\""},
                                        {"10", "ORDEM DE PAGAMENTO À DISPOSIÇÃO"},
                                        {"13", "PAGAMENTO DE CONCESSIONÁRIAS"},
                                        {"16", "DARF NORMAL"},
                                        {"17", "GPS - GUIA DA PREVIDÊNCIA SOCIAL"},
                                        {"18", "DARF SIMPLES"},
                                        {"19", "IPTU"},
                                        {"22", "GARE - SP ICMS"},
                                        {"25", "IPVA"},
                                        {"27", "DPVAT"},
                                        {"28", "GR-PR - COM CÓDIGO DE BARRAS"},
                                        {"30", "PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ"},
                                        {"31", "PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS"},
                                        {"41", "TED - OUTRO TITULAR"},
                                        {"43", "TED - MESMO TITULAR"},
                                        {"60", "CARTÃO SALÁRIO"},
                                        {"45", "PIX TRANSFERÊNCIA"},
                                        {"47", "PIX QR-CODE"}};
const std::vector<Forma> kFormasReal = {
    {"01", "Crédito em Conta Corrente"},
    {"02", "Cheque Pagamento / Administrativo"},
    {"03", "DOC / TED"},
    {"10", "Recibo (OP à Disposição)"},
    {"11", "Pagamento de Contas e Tributos com Código de Barras"},
    {"16", "Tributo - DARF Normal"},
    {"17", "Tributo - GPS (Guia da Previdência Social)"},
    {"18", "Tributo - DARF Simples"},
    {"20", "Pagamento com Autenticação"},
    {"22", "Tributo - GARE SP ICMS"},
    {"23", "Tributo - GARE SP DR"},
    {"24", "Tributo - GARE SP ITCMD"},
    {"25", "Tributo - IPVA SP"},
    {"26", "Tributo - Licenciamento SP"},
    {"27", "Tributo - DPVAT SP"},
    {"30", "Liquidação de Títulos do Próprio Banco"},
    {"31", "Pagamento de Títulos de Outros Bancos"},
    {"41", "TED - Outra Titularidade"},
    {"43", "TED - Mesma Titularidade"}};
const std::vector<Forma> kFormasUnibanco = {
    {"01", "Crédito em Conta Corrente de Outros Bancos (DOC / TED)"},
    {"02", "Crédito em Conta Corrente do Unibanco"},
    {"03", "OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial"},
    {"04", "Ordem Pagamento/Cheque Administrativo"},
    {"30", "Liquidação de Títulos do Próprio Banco"},
    {"31", "Pagamento de Títulos de Outros Bancos"},
    {"05", "Tributo - DARF Simples"},
    {"06", "Tributo - DARF Normal"},
    {"07", "Tributo - GPS (Guia da Previdência Social)"}};
const std::vector<Forma> kFormasCitibank = {
    {"071", "DOC COMPE"},
    {"072", "Transf. de fundos de uma conta Citibank para outra conta Citibank"},
    {"073", "Cheque administrativo"},
    {"081", "Pagamento de título bancário (Ficha de Compensação)"},
    {"083", "TED (novo)"}};
const std::vector<Forma> kFormasHSBC = {
    {"01", "Crédito Conta Corrente"},
    {"02", "Crédito Administrativo"},
    {"03", "DOC - Documento de Crédito"},
    {"05", "Crédito em Conta Poupança"},
    {"07", "Emissão de Cheque Salário"},
    {"34", "Arrecadação de Tributos Federais"},
    {"30", "Liquidação de Títulos em Carteira de Cobrança no HSBC"},
    {"31", "Liquidação de Títulos em Carteira em outros Bancos"}};
// HSBC's forms: the account page's caption on choosing and whether the agency and the account
// pairs and the service type stay editable.
struct FormaHSBC {
  const char *codigo, *legenda;
  bool agencia, conta, servico;
};
const FormaHSBC kFormasContaHSBC[] = {
    {"01", "Crédito em Conta Corrente", true, true, true},
    {"02", "Crédito Administrativo", true, false, true},
    {"03", "DOC - Documento de Ordem de Crédito", true, true, true},
    {"05", "Crédito em Conta Poupança", false, true, true},
    {"07", "Emissão de Cheque Salário", false, false, true},
    {"34", "Arrecadação de Tributos Federeais", false, false, false}};

// Citibank's branches, in the order the search lists them.
const std::pair<const char*, const char*> kFiliaisCitiBank[] = {
    {"001", "SÃO PAULO"},      {"003", "RIO DE JANEIRO"}, {"004", "CAMPINAS"},
    {"006", "RECIFE"},         {"007", "SALVADOR"},       {"008", "BRASILIA"},
    {"009", "BELO HORIZONTE"}, {"010", "CURITUBA"},       {"011", "PORTO ALEGRE"},
    {"016", "RIBEIRÃO PRETO"}, {"021", "CAMPO GRANDE"}};

// The GPS payment codes by document kind; the names known are kept, the others are empty.
const std::pair<const char*, std::vector<const char*>> kCodigosGPS[] = {
    {"1", {"1201", "3204", "4006", "6440"}},
    {"2",
     {"6009", "6106", "6203", "6300", "8001", "8109", "8133", "8141", "8150", "8168", "8176",
      "8206", "8257"}},
    {"3", {"2003", "2011", "2020", "2100", "2119", "2305", "2402", "2437", "2445", "2500",
           "2607", "2615", "2631", "2640", "2909", "2917", "3000", "4103", "4316", "5037",
           "5045", "5053", "5061", "5088", "5096", "5100", "5118", "5126", "5134", "6408"}},
    {"6",
     {"2208", "2216", "2321", "2429", "2658", "2682", "2704", "2712", "2801", "2810", "3107",
      "6432"}},
    {"7",
     {"1007", "1104", "1120", "1147", "1406", "1457", "1503", "1554", "1600", "1651", "1708",
      "6467"}},
    {"8", {"6459", "9008", "9016"}},
    {"9", {"4200", "4308"}}};
const std::pair<const char*, const char*> kNomesGPS[] = {
    {"2100", "Empresas em Geral CNPJ"},
    {"1007", "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP"}};

// What the tax and vehicle-tax codes of the banks with a tax page show: the page ('T' tax,
// 'V' vehicle tax), the favoured party's name and data panels, the tax panels (letters), the
// period's caption and the reference number (-1 as it is, 0 disabled, 1 enabled).
struct RegraTributo {
  int banco;
  std::vector<std::string> codigos;
  char pagina;
  bool nome, dados;
  const char *paineis, *exercicio;
  int referencia;
};
const RegraTributo kRegrasTributo[] = {
    {356, {"16"}, 'T', false, false, "EOTN", "Exercício (\"DDMMAAAA\")", 1},
    {356, {"17"}, 'T', false, false, "EOTN", "Exercício (\"MMAAAA\")", 0},
    {356, {"18"}, 'T', false, false, "EROTN", "Exercício (\"DDMMAAAA\")", -1},
    {356, {"19"}, 'T', false, false, "TN", "", -1},
    {356, {"22", "23", "24"}, 'T', false, false, "EPIDTN", "Exercício (\"MMAAAA\")", -1},
    {356, {"25", "26", "27"}, 'V', false, false, "", "", -1},
    {409, {"05"}, 'T', true, false, "EROTN", "Exercício (AAAAMMDD)", 0},
    {409, {"06"}, 'T', true, false, "EOTN", "Exercício (AAAAMMDD)", 1},
    {409, {"07"}, 'T', true, false, "EOTKN", "Exercício (AAAAMM)", 1},
    {341, {"16"}, 'T', true, false, "EOCTN", "Exercício (DDMMAAAA)", -1},
    {341, {"17"}, 'T', true, false, "EOT", "Exercício (MMAAAA)", -1},
    {341, {"18"}, 'T', true, false, "EROT", "Exercício (DDMMAAAA)", -1},
    {341, {"22"}, 'T', true, false, "EPIDHT", "Exercício (MMAAAA)", -1},
    {341, {"25", "27"}, 'V', true, false, "", "", -1},
    {1, {"16"}, 'T', false, false, "EO", "Exercício (DDMMAAAA)", -1},
    {1, {"17"}, 'T', false, false, "EO", "Exercício (MMAAAA)", -1},
    {1, {"18"}, 'T', false, false, "ERO", "Exercício (MMAAAA)", -1},
    {1, {"21"}, 'T', false, false, "EI", "Exercício (MMAAAA) / N° Parcela", -1},
    {1, {"22", "23", "24"}, 'T', false, false, "EPOID", "Exercício (MMAAAA)", -1},
    {33, {"16"}, 'T', false, false, "EOTN", "Exercício (\"DDMMAAAA\")", 1},
    {33, {"17"}, 'T', false, false, "EOTN", "Exercício (\"MMAAAA\")", 0},
    {33, {"18"}, 'T', false, false, "EROTN", "Exercício (\"DDMMAAAA\")", -1},
    {33, {"22", "23", "24"}, 'T', false, false, "EPIDTN", "Exercício (\"MMAAAA\")", -1},
    {33, {"25", "26", "27"}, 'V', false, false, "", "", -1},
    {237, {"16"}, 'T', true, false, "EOCTN", "Exercício (DDMMAAAA)", -1},
    {237, {"17"}, 'T', true, false, "EOT", "Exercício (MMAAAA)", -1},
    {237, {"18"}, 'T', true, false, "EROT", "Exercício (DDMMAAAA)", -1},
    {237, {"22"}, 'T', true, false, "EPIDHT", "Exercício (MMAAAA)", -1},
    {237, {"25", "27"}, 'V', true, false, "", "", -1},
};
const RegraTributo* RegraDoTributo(int banco, const std::string& codigo) {
  for (const RegraTributo& r : kRegrasTributo)
    if (r.banco == banco &&
        std::find(r.codigos.begin(), r.codigos.end(), codigo) != r.codigos.end())
      return &r;
  return nullptr;
}

// The payment forms whose boleto bar code each title page checks on leaving its edit, and the
// pages that ask for the boleto's bank first.
struct TitulosDaPagina {
  int banco;
  bool cnab240;
  std::vector<std::string> codigos;
  bool bancoAntes;
};
const TitulosDaPagina kTitulosDaPagina[] = {
    {237, false, {"31"}, false},
    {399, false, {"31"}, false},
    {1, false, {"30", "31"}, false},
    {356, false, {"30", "31"}, false},
    {409, false, {"30", "31"}, false},
    {745, false, {"081"}, false},
    {341, false, {"13", "19", "28", "30", "31"}, false},
    {33, false, {"11", "30", "31"}, false},
    {237, true, {"19", "30", "31"}, false},
    {756, false, {"30", "31"}, true},
    {637, false, {"30", "31"}, true},
    {41, false, {"30", "31"}, true},
    {422, false, {"CAB", "COB"}, true},
};

// The CNAB 240 payment purposes of Bradesco's account and PIX pages and of Sofisa's PIX page.
const std::vector<std::string> kServicosCnab240 = {
    " Crédito em Conta",
    "Pagamento de Aluguel/Condomínio",
    "Pagamento de Duplicata/Títulos",
    "Pagamento de Dividendos",
    "Pagamento de Mensalidade Escolar",
    "Pagamento de Salários",
    "Pagamento a Fornecedores",
    "Operações de Câmbios/Fundos/Bolsa de Valores",
    "Repasse de Arrecadação/Pagamento de Tributos",
    "Transferência Internacional em Real",
    "DOC para Poupança",
    "DOC para Depósito Judicial",
    "Outros",
    "Pagamento de bolsa auxílio",
    "Remuneração à cooperado",
    "Pagamento de honorários",
    "Pagamento de prebenda (Remuneração a padres e sacerdotes)"};
const std::vector<std::string> kValoresServicosCnab240 = {"01", "02", "03", "04", "05", "06",
                                                          "07", "08", "09", "10", "11", "12",
                                                          "13", "16", "17", "18", "19"};
// Itaú's payment purposes, of its account and PIX pages.
const std::vector<std::string> kServicosItau = {"Dividendos",
                                                "Debêntures ",
                                                "Fornecedores",
                                                "Tributos",
                                                "Salários",
                                                "Fundos De Investimentos",
                                                "Sinistros De Seguros",
                                                "Despesas Viajante Em Trânsito",
                                                "Representantes Autorizados",
                                                "Benefícios",
                                                "Diversos"};
const std::vector<std::string> kValoresServicosItau = {"10", "15", "20", "22", "30", "40",
                                                       "50", "60", "80", "90", "98"};
// Santander's service types, of its account and title pages.
const std::vector<std::string> kServicosSantander = {"Bloqueto Eletrônico",
                                                     "Pagamento Dividendos",
                                                     "Consulta de Tributos a Pagar",
                                                     "Pagamento Fornecedor",
                                                     "Pagamento de Contas, Tributos e Impostos",
                                                     "Alegação do Sacado",
                                                     "Pagamento Sinistros Segurados",
                                                     "Pagamento Despesas Viajante em Trânsito",
                                                     "Pagamento Autorizado",
                                                     "Pagamento Credenciados",
                                                     "Pagamento Representantes/Vendedores ",
                                                     "Pagamento Benefícios",
                                                     "Pagamentos Diversos"};
const std::vector<std::string> kValoresServicosSantander = {
    "03", "10", "14", "20", "22", "29", "50", "60", "70", "75", "80", "90", "98"};
// The title pages' service types of Banco do Brasil and Banco Real.
const std::vector<std::string> kServicosTitulo = {"Consulta de Tributos a pagar",
                                                  "Pagamento de Contas, Tributos e Impostos",
                                                  "Pagamento Benefícios", "Pagamentos Diversos"};
const std::vector<std::string> kValoresServicosTitulo = {"14", "22", "90", "98"};

// The items of a choice that each payment form opens, item by item; items past the rules keep
// their state.
using RegrasItens = std::vector<std::set<std::string>>;
void HabilitaItens(ui::RadioGroup* grupo, const RegrasItens& regras, const std::string& codigo) {
  const QList<QRadioButton*> itens = grupo->findChildren<QRadioButton*>();
  for (size_t i = 0; i < regras.size() && i < static_cast<size_t>(itens.size()); ++i)
    itens[static_cast<int>(i)]->setEnabled(regras[i].count(codigo) > 0);
}

// Codes that pay a boleto, a bill or a tax by bar code, and PIX.
const std::set<std::string> kTitulos = {"30", "31", "13", "19", "28", "081"};

// The controls of a kind inside `pai` (the kit's controls carry no meta-object of their own).
template <class T>
std::vector<T*> Controles(QWidget* pai) {
  std::vector<T*> r;
  for (QWidget* w : pai->findChildren<QWidget*>())
    if (auto* c = dynamic_cast<T*>(w)) r.push_back(c);
  return r;
}

// The name of the bank `codigo` ("" for none).
std::string NomeBanco(db::Connection& conn, const Variant& codigo) {
  const Variant nome = BuscaValorCampo(conn, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", codigo);
  return nome.IsNullOrEmpty() ? std::string() : nome.AsString();
}

// The stored value of a choice's item ("" for none).
std::string ValorDoGrupo(const ui::DBRadioGroup* grupo) {
  const int i = grupo->ItemIndex();
  return i >= 0 && static_cast<size_t>(i) < grupo->Values.size()
             ? grupo->Values[static_cast<size_t>(i)]
             : std::string();
}

std::string Texto(const data::Field& f) {
  return f.IsNull() ? std::string() : RetiraEspacos(f.AsString());
}

double Numero(const data::Field& f) {
  const std::string t = Texto(f);
  double v = 0;
  return TryStrToFloat(t, v) ? v : 0;
}

// A data-bound group stores the clicked item in its own click handler: `depois` runs after it.
void AposClique(ui::RadioGroup* grupo, std::function<void()> depois) {
  grupo->OnClick = [antes = grupo->OnClick, depois = std::move(depois)] {
    if (antes) antes();
    depois();
  };
}

void MostraAba(ui::PageControl* pc, QWidget* aba, bool visivel) {
  if (!pc || !aba) return;
  const int i = pc->indexOf(aba);
  if (i >= 0) pc->setTabVisible(i, visivel);
}

ui::DBEdit* Edita(const std::string& nome, QWidget* pai, data::DataSource* ds,
                  const std::string& campo, int largura) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(ds);
  e->SetDataField(campo);
  ui::SetChars(e, largura);
  e->setMaximumWidth(e->minimumWidth());
  return e;
}

// A caption-and-controls table built line by line.
// A choice group's items laid out in `colunas` columns, row by row.
void EmColunas(ui::RadioGroup* grupo, int colunas) {
  const QList<QRadioButton*> itens = grupo->findChildren<QRadioButton*>();
  delete grupo->layout();
  auto* g = new QGridLayout(grupo);
  for (int i = 0; i < itens.size(); ++i) g->addWidget(itens[i], i / colunas, i % colunas);
}

// A choice bound to `campo`, its items in `colunas` columns.
ui::DBRadioGroup* Grupo(const std::string& nome, const std::string& legenda, QWidget* pai,
                        data::DataSource* ds, const char* campo,
                        const std::vector<std::string>& itens,
                        const std::vector<std::string>& valores, int colunas) {
  auto* r = new ui::DBRadioGroup(nome, legenda, pai);
  r->SetItems(itens);
  EmColunas(r, colunas);
  r->Values = valores;
  r->SetDataSource(ds);
  r->SetDataField(campo);
  return r;
}

// Rows of a whole line added at the end of a page's table; a stretching empty last row stays
// last.
void Acrescenta(QWidget* pagina, std::initializer_list<QWidget*> controles) {
  auto* g = qobject_cast<QGridLayout*>(pagina->layout());
  int n = g->rowCount();
  const bool fim = n > 0 && g->rowStretch(n - 1) > 0 && !g->itemAtPosition(n - 1, 0);
  if (fim) g->setRowStretch(--n, 0);
  for (QWidget* w : controles) {
    w->setParent(pagina);
    g->addWidget(w, n++, 0, 1, 2);
  }
  if (fim) g->setRowStretch(n, 1);
}

struct Grade {
  explicit Grade(QWidget* host) : g(new QGridLayout) { ui::SetLayout(host, g); }
  void Linha(const std::string& nome, const std::string& legenda,
             std::initializer_list<QWidget*> controles) {
    auto* l = ui::Caption(nome, legenda);
    g->addWidget(l, linha, 0);
    auto* r = new QHBoxLayout;
    for (QWidget* c : controles) r->addWidget(c);
    r->addStretch();
    g->addLayout(r, linha, 1);
    ++linha;
  }
  void Inteira(QWidget* w) { g->addWidget(w, linha++, 0, 1, 2); }
  void Fim() { g->setRowStretch(linha, 1); }
  QGridLayout* g;
  int linha = 0;
};

}  // namespace

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(
    db::Connection& conn, TF_Titulo_Pagar_Detalhe& detalhe, QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_FinalidadeDocPagto(&conn),
      Q_CompTipoServicoPagto(&conn),
      Q_FinalidadeTedPagto(&conn),
      ComPortLeitor("", "\r\n"),
      conn_(conn),
      detalhe_(detalhe) {
  setObjectName("F_Titulo_Pagar_Detalhe_Modalidade");
  SetCaption("Modalidade de Pagamento");
  for (const auto& [codigo, filial] : kFiliaisCitiBank)
    SQL_FilialCitiBank += std::string(SQL_FilialCitiBank.empty() ? "" : " UNION ALL ") +
                          "SELECT /*PRG #6018 */ '" + codigo + "' \"Código\", '" + filial +
                          "' \"Filial\" FROM DUAL";
  for (const auto& [tipo, codigos] : kCodigosGPS)
    for (const char* codigo : codigos) {
      std::string nome;
      for (const auto& [c, n] : kNomesGPS)
        if (std::strcmp(c, codigo) == 0) nome = n;
      SQL_TipoDocUnb += std::string(SQL_TipoDocUnb.empty() ? "" : " UNION ALL ") + "SELECT '" +
                        codigo + "' \"Código\", '" + nome + "' \"Descrição\", '" + tipo +
                        "' \"Tipo documento\" FROM DUAL";
    }
  for (const auto& [q, coluna, visao] :
       {std::tuple{&Q_FinalidadeDocPagto, "FINALIDADE_DOC", "V_FINALIDADE_DOC_PAGTO"},
        std::tuple{&Q_CompTipoServicoPagto, "COMP_TIPO_SERVICO", "V_COMP_TIPO_SERVICO_PAGTO"},
        std::tuple{&Q_FinalidadeTedPagto, "FINALIDADE_TED", "V_FINALIDADE_TED_PAGTO"}})
    q->SQL.SetText(std::string("SELECT ") + coluna + ", DESCRICAO_" + coluna +
                   ", CODIGO_BANCO FROM KAPRO_FIN." + visao +
                   " WHERE CODIGO_BANCO = :codigo_banco");
  SQL_TipoDocUnb = "SELECT /*PRG #6018 */ * FROM (" + SQL_TipoDocUnb +
                   ") X ORDER BY \"Tipo documento\", \"Código\"";
  resize(820, 560);
  ComPortLeitor.Porta().setPortName("COM2");
  ComPortLeitor.Porta().setBaudRate(QSerialPort::Baud9600);
  ComPortLeitor.Porta().setDataBits(QSerialPort::Data8);
  ComPortLeitor.Porta().setParity(QSerialPort::NoParity);
  ComPortLeitor.Porta().setStopBits(QSerialPort::OneStop);
  ComPortLeitor.Porta().setFlowControl(QSerialPort::HardwareControl);
  ComPortLeitor.OnLeitura = [this](const std::string& s) {
    RunAction([this, s] { ComDataPacketLeitorPacket(s); });
  };
  ComPortLeitor.OnEstado = [this](bool ligado) {
    for (auto& p : Paginas)
      for (ui::Label* l : {p->LeitorTitulo, p->LeitorContas})
        if (l) l->setText(ligado ? "Leitor CodBar ativado" : "Leitor CodBar desativado");
  };
  pagar::PreparaConsultaModalidades(detalhe_.Q_Titulo_Modalidade, upd_);
  if (!detalhe_.Q_Titulo_Modalidade.AfterInsert)
    detalhe_.Q_Titulo_Modalidade.AfterInsert = [this](data::DataSet& m) {
      m.FieldByName("ID_TITULO_PAGAR_MODALIDADE")
          .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_TITULO_PAGAR_MODALIDADE"));
      m.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(detalhe_.Chave());
      m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("01");
      m.FieldByName("DESCRICAO_MODALIDADE").SetAsString("Crédito Conta Corrente");
      m.FieldByName("CODIGO_INDICE").SetAsString("1");
      for (const char* c :
           {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
        m.FieldByName(c).SetAsFloat(0);
      m.FieldByName("VALOR").SetAsFloat(
          pagar::ValorNovaModalidade(Numero(Titulo().FieldByName("VALOR_ATUALIZADO")),
                                     pagar::LeTotaisModalidade(conn_, detalhe_.Chave())));
      const Variant conta = conn_.SelectValue(
          "SELECT TIPO_CONTA FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F",
          {Titulo().FieldByName("CODIGO_FORNECEDOR").Value()});
      m.FieldByName("TIPO_CONTA")
          .SetAsString(!conta.IsNullOrEmpty() && RetiraEspacos(conta.AsString()) == "2" ? "2"
                                                                                        : "1");
    };
  data::DataSource* ds = &detalhe_.DS_Titulo_Modalidade;

  Q_Grid.AddFieldDef("DESCRICAO_CAMPO", data::FieldType::String, 60);
  Q_Grid.AddFieldDef("VALOR_CAMPO", data::FieldType::String, 60);
  Q_Grid.AddFieldDef("NOME_CAMPO", data::FieldType::String, 30);
  Q_Grid.BeforeInsert = [](data::DataSet&) { Abort(); };
  Q_Grid.BeforeScroll = [this](data::DataSet&) { SetaValorCampoBoleto(false); };
  Q_Grid.AfterScroll = [this](data::DataSet&) { SetaValorCampoBoleto(false); };

  B_AtualizaCadForn = new ui::SpeedButton("B_AtualizaCadForn", "&Atualizar Fornecedor", Client());
  B_AtualizaCadForn->setToolTip("Atualizar dados de conta corrente no cadastro do fornecedor");
  B_Leitor = new ui::SpeedButton("B_Leitor", "&Leitor", Client());
  B_Leitor->setToolTip("Possibilita configurar o Dispositivo Óptico (Leitor CodBar)");
  B_Leitor->OnClick = [this] { B_LeitorClick(); };
  B_AtualizaCadForn->OnClick = [this] { RunAction([this] { B_AtualizaCadFornClick(); }); };

  PageControl1 = new ui::PageControl("PageControl1", Client());
  auto* rodape = new ui::Panel("Panel1", Client());
  DBEdit2 = Edita("DBEdit2", rodape, ds, "CODIGO_BANCO_MODALIDADE", 6);
  SpeedButton6 = new ui::SpeedButton("SpeedButton6", "...", rodape);
  SpeedButton6->setToolTip("Pesquisa Banco");
  SpeedButton6->OnClick = [this] { SpeedButton6Click(); };
  SpeedButton7 = new ui::SpeedButton("SpeedButton7", "+", rodape);
  SpeedButton7->setToolTip("Cadastrar Bancos");
  SpeedButton7->OnClick = [this] { RunAction([this] { CadastraBancosClick(); }); };
  DBText2 = new ui::DBText("DBText2", rodape);
  DBText2->SetDataSource(ds);
  DBText2->SetDataField("BANCO_MODALIDADE");
  DBEditValor = Edita("DBEditValor", rodape, ds, "VALOR", 14);
  ui::Lay(rodape, ui::Row({ui::Caption("lblBancoModalidade", "Banco Modalidade"), DBEdit2,
                           SpeedButton6, SpeedButton7, ui::Grow(DBText2),
                           ui::Caption("lblValor", "Valor"), DBEditValor}));
  DBEdit2->OnExit = [this] { RunAction([this] { DBEdit2Exit(); }); };
  DBEdit2->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) SpeedButton6->Click();
  };

  struct Banco {
    int codigo;
    bool cnab240;
    const char *aba, *legenda, *paginas, *credito, *titulo, *contas, *pix, *codBar, *layout,
        *codBarContas, *favorecido, *dados;
    const std::vector<Forma>* formas;
  };
  const Banco bancos[] = {
      {237, false, "TabBradesco", "Bradesco", "PageControl2", "TabSheet_cc", "TabSheet_terceiro",
       nullptr, nullptr, "ed_Codigo_Barra", "rg_Linha_Barra", nullptr, nullptr, nullptr,
       &kFormasBradesco},
      {399, false, "TabHSBC", "HSBC", "PageControl3", "TabSheet1", "TabSheet2", nullptr, nullptr,
       "edtCodBarHSBC", "rgTipoLayoutHSBC", nullptr, nullptr, nullptr, &kFormasHSBC},
      {1, false, "TabBrasil", "Banco do Brasil", "pgFormaLancBB", "TabCreditoCCBB",
       "TabDupBancariaBB", nullptr, nullptr, "edtCodBarBB", "rgTipoLayoutBB", nullptr,
       "pnlFavorecidoBB", "pnlDadosFavorecidoBB", &kFormasBB},
      {356, false, "TabReal", "Banco Real", "pgFormaLancReal", "TabCreditoCCReal",
       "TabDupBancariaReal", nullptr, nullptr, "edtCodBarReal", "rgTipoLayoutReal", nullptr,
       "pnlFavorecidoReal", "pnlDadosFavorecidoReal", &kFormasReal},
      {409, false, "TabUnibanco", "Unibanco", "pgFormaLancUnb", "TabCreditoCCUnb",
       "TabDupBancariaUnb", nullptr, nullptr, "edtCodBarUnb", "rgTipoLayoutUnb", nullptr,
       "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb", &kFormasUnibanco},
      {745, false, "TabCitibank", "CitiBank", "pgFormaLancCtb", "TabCreditoCCCtb",
       "TabDupBancariaCtb", nullptr, nullptr, "edtCodBarCtb", "rgTipoLayoutCtb", nullptr,
       "pnlFavorecidoCtb", "pnlDadosFavorecidoCtb", &kFormasCitibank},
      {341, false, "TabItau", "Itaú", "pgFormaLancItau", "TabCreditoCCItau", "TabDupBancariaItau",
       nullptr, "tbPIX", "edtCodBarItau", "rgTipoLayoutItau", nullptr, "pnlFavorecidoItau",
       "pnlDadosFavorecidoItau", &kFormasItau},
      {33, false, "TabSantander", "Santander", "pgFormaLancSantander", "TabCreditoCCSantander",
       "TabDupBancariaSantander", "TabContasTributosComCodigoBarrasSantander", nullptr,
       "edtCodBarSantander", "rgTipoLayoutSantander", "edtCodBarraSantanderCtaTriComCodigoBarra",
       "pnlFavorecidoSantander", "pnlDadosFavorecidoSantander", &kFormasSantander},
      {237, true, "TabBradescoCNAB240", "Bradesco", "pgFormaLancBradesco", "TabCreditoCCBradesco",
       "TabDupBancariaBradesco", "TabContasTributosComCodigoBarras", "TabPix", "edtCodBarBradesco",
       "rgTipoLayoutBradesco", "edtCodBarraBradescoCtaTriComCodigoBarra", "pnlFavorecidoBradesco",
       "pnlDadosFavorecidoBradesco", &kFormasCnab240},
      {756, false, "TbSSicoob", "SICOOB", "PgCSicoob", "TbSCreditoCCSicoob", "TbSDupBancariaSicoob",
       "TbSContasTributosComCodigoBarrasSicoob", nullptr, "EdtCodBarraSicoob",
       "RdGTipoLayoutSicoob", "EdtCodBarraSicoobCtaTriComCodigoBarra",
       "PnlFavorecidoCPF_CNPJSicoob", nullptr, nullptr},
      {637, false, "tabSofisa", "Sofisa", "pgcSofisaTipoDocumentos", "tabSofisaContaCorrente",
       "tabSofisaTT", "tabSofisaContasTributosComCodigoBarras", "tabSofisaPIX",
       "edtSofisaCodBarraTT", "rgpSofisaTipoLayout", "EdtCodBarraSofisaCtaTriComCodigoBarra",
       "pnlSofisaFavorecido", nullptr, nullptr},
      {41, false, "tabBanrisul", "Banrisul", "pgcBanrisulTipoDocumentos",
       "tabBanrisulContaCorrente", "tabBanrisulTT", "tabBanrisulContasTributosComCodigoBarras",
       nullptr, "edtBanrisulCodBarraTT", "rgpBanrisulTipoLayout",
       "EdtCodBarraBanrisulCtaTriComCodigoBarra", "PnlBanrisulFavorecido", nullptr, nullptr},
      {422, false, "tabSafra", "Safra", "pgcSafraTipoDocumentos", "tabSafraContaCorrente",
       "tabSafraTitulo", nullptr, nullptr, "edtSafraCodBarraTT", "rgpSafraTipoLayout", nullptr,
       "PnlSafraFavorecido", nullptr, nullptr},
  };

  cxTipoChave = nullptr;
  memoChave = nullptr;
  memoQRCode = nullptr;
  rgpBanrisulCamaraCompensacao = nullptr;
  edt_Banrisul_chave_pix = nullptr;
  const std::vector<std::string> tiposChave = {"01 - Telefone", "02 - E-mail", "03 - CPF/CNPJ",
                                               "04 - Chave Aleatória"};
  const std::vector<std::string> valoresChave = {"01", "02", "03", "04"};

  for (const Banco& b : bancos) {
    Pagina& p = NovaPagina(b.codigo, b.cnab240, b.aba, b.legenda);
    const std::string s = b.aba;
    p.FormaLancamento = new ui::ComboBox("cbFormaLancamento" + s, p.Aba);
    // Banrisul's, Safra's, Sofisa's and Sicoob's lists come from the database (AbreListasBanco).
    if (b.formas)
      for (const auto& [codigo, nome] : *b.formas) {
        p.Codigos.push_back(codigo);
        p.FormaLancamento->addItem(QString::fromStdString(std::string(codigo) + " - " + nome));
      }
    if (b.codigo == 1) p.FormaLancamento->setObjectName("dbFormaLancamento");
    p.SubPaginas = new ui::PageControl(b.paginas, p.Aba);
    ui::Lay(p.Aba, ui::Column({ui::Row({ui::Caption("lblForma" + s, "Forma de Lançamento"),
                                        ui::Grow(p.FormaLancamento)}),
                               ui::Grow(p.SubPaginas)}));
    Pagina* pp = &p;
    QObject::connect(
        p.FormaLancamento, qOverload<int>(&QComboBox::activated), this,
        [this, pp](int i) { RunAction([this, pp, i] { FormaLancamentoChange(*pp, i); }); });

    // Credit to an account and the favoured party.
    p.Credito = p.SubPaginas->AddPage(b.credito, "Crédito em Conta Corrente");
    {
      Grade g(p.Credito);
      auto* favorecido =
          new ui::Panel(b.favorecido ? b.favorecido : "pnlFavorecido" + s, p.Credito);
      auto* nomeFavorecido =
          Edita("dbeFavorecido" + s, favorecido, ds, "RAZAO_SOCIAL_FAVORECIDO", 50);
      if ((b.codigo == 237 && !b.cnab240) || b.codigo == 399 || b.codigo == 637 || b.codigo == 41 ||
          b.codigo == 422)
        nomeFavorecido->OnExit = [this] { RunAction([this] { FavorecidoExit(); }); };
      ui::Lay(favorecido, ui::Row({ui::Caption("lblFavorecido" + s, "Favorecido"), nomeFavorecido,
                                   ui::Stretch()}));
      auto* dados = new ui::Panel(b.dados ? b.dados : "pnlDadosFavorecido" + s, p.Credito);
      auto* pessoa = new ui::DBRadioGroup("rgTipoPessoa" + s, "", dados);
      pessoa->SetItems({"Física", "Jurídica"});
      pessoa->Values = {"F", "J"};
      pessoa->SetDataSource(ds);
      pessoa->SetDataField("TIPO_PESSOA_FAVORECIDO");
      ui::Lay(dados,
              ui::Row({pessoa, ui::Caption("lblCnpj" + s, "CNPJ/CPF"),
                       Edita("dbeCnpj" + s, dados, ds, "CNPJ_CPF_FAVORECIDO", 18), ui::Stretch()}));
      g.Inteira(favorecido);
      g.Inteira(dados);
      p.PnlFavorecido = b.favorecido ? static_cast<QWidget*>(favorecido) : p.Aba;
      p.PnlDadosFavorecido = b.dados        ? static_cast<QWidget*>(dados)
                             : b.favorecido ? static_cast<QWidget*>(favorecido)
                                            : static_cast<QWidget*>(p.Aba);
      auto* nomeBanco = new ui::DBText("lblBancoCredito" + s, p.Credito);
      nomeBanco->SetDataSource(ds);
      nomeBanco->SetDataField("BANCO_CREDITO");
      auto* bancoCredito =
          Edita("dbeCodBancoForn" + s, p.Credito, ds, "CODIGO_BANCO_FORNECEDOR", 5);
      p.BancoCredito = bancoCredito;
      const bool estrita = pagar::BancoListaDoBanco(b.codigo);
      bancoCredito->OnExit = [this, estrita, bancoCredito, banco = b.codigo, cnab240 = b.cnab240] {
        if (estrita) {
          RunAction([this, bancoCredito] { BancoCreditoExitEstrita(bancoCredito); });
          return;
        }
        if (banco == 237 && cnab240) {
          RunAction([this, bancoCredito] { BancoCreditoExitBradesco(bancoCredito); });
          return;
        }
        if (!Editando()) return;
        data::Field& codigo = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR");
        const bool vazio = Texto(codigo).empty();
        auto nome = [this, &codigo] {
          MainTable->FieldByName("BANCO_CREDITO").SetAsString(NomeBanco(conn_, codigo.Value()));
        };
        // These pages empty the name without a bank, and a failing look-up is reported.
        if (banco == 356 || banco == 409 || banco == 745 || banco == 341 || banco == 33) {
          if (vazio)
            MainTable->FieldByName("BANCO_CREDITO").Clear();
          else
            RunAction(nome);
          return;
        }
        if ((banco == 1 && vazio) || (banco == 399 && (vazio || Numero(codigo) == 0))) return;
        // A credit inside Banco do Brasil goes through no clearing house.
        if (banco == 1 && Texto(codigo) == "1")
          MainTable->FieldByName("CODIGO_COMPENSACAO").SetAsString("");
        try {
          nome();
        } catch (const std::exception&) {
        }
      };
      static const std::pair<int, const char*> kPesquisas[] = {{1, "psqBancoBB1"},
                                                               {356, "psqBancoReal1"},
                                                               {409, "psqBancoUnb1"},
                                                               {745, "psqBancoCtb1"},
                                                               {341, "psqBancoItau1"},
                                                               {33, "psqBancoSantander1"},
                                                               {399, "SpeedButton8"},
                                                               {756, "SpeedButton29"},
                                                               {41, "btnBanrisulBancoFornecedor"},
                                                               {637, "btnSofisaBancoFornecedor"},
                                                               {422, "btnSafraBancoFornecedor"}};
      std::string pesquisa = b.cnab240 ? "psqBancoBradesco" : "SpeedButton2";
      for (const auto& [banco, nome] : kPesquisas)
        if (banco == b.codigo) pesquisa = nome;
      p.PsqBancoCredito = new ui::SpeedButton(pesquisa, "...", p.Credito);
      p.PsqBancoCredito->setToolTip("Pesquisa Banco");
      p.PsqBancoCredito->OnClick = [this, pp] {
        RunAction([this, pp] { PsqBancoCreditoClick(pp->BancoCredito); });
      };
      bancoCredito->OnKeyDown = [pp](int& key, int) {
        if (key == Qt::Key_F3 && pp->PsqBancoCredito->isEnabled()) pp->PsqBancoCredito->Click();
      };
      static const std::pair<int, const char*> kCadastros[] = {
          {1, "cadBanco"},        {33, "SpeedButton14"},          {41, "SpeedButton36"},
          {341, "SpeedButton21"}, {356, "SpeedButton15"},         {399, "SpeedButton11"},
          {409, "SpeedButton17"}, {422, "btnCadastraBancoSafra"}, {637, "SpeedButton35"},
          {745, "SpeedButton19"}, {756, "SpeedButton31"}};
      std::string cadastro = b.cnab240 ? "SpeedButton25" : "SpeedButton5";
      for (const auto& [banco, nome] : kCadastros)
        if (banco == b.codigo) cadastro = nome;
      p.CadastraBancos = new ui::SpeedButton(cadastro, "+", p.Credito);
      p.CadastraBancos->setToolTip("Cadastrar Bancos");
      p.CadastraBancos->OnClick = [this] { RunAction([this] { CadastraBancosClick(); }); };
      g.Linha("lblBanco" + s, "Banco",
              {bancoCredito, p.PsqBancoCredito, p.CadastraBancos, nomeBanco});
      g.Linha("lblAgencia" + s, "Agência",
              {Edita("dbeAgencia" + s, p.Credito, ds, "CODIGO_AGENCIA_FORNECEDOR", 6),
               Edita("dbeDigAgencia" + s, p.Credito, ds, "DIGITO_AGENCIA_FORNECEDOR", 2)});
      g.Linha("lblConta" + s, "Conta Corrente",
              {Edita("dbeConta" + s, p.Credito, ds, "CONTA_CORRENTE_FORNECEDOR", 12),
               Edita("dbeDigConta" + s, p.Credito, ds, "DIGITO_CONTA_FORNECEDOR", 2)});
      if (estrita) {
        // The lists the bank keeps for its transfers.
        for (const auto& [nome, legenda, coluna, lista] :
             {std::tuple{"cmbFinalidadeDoc", "Tipo de Serviço", "FINALIDADE_DOC",
                         &DS_FinalidadeDocPagto},
              std::tuple{"cmbCompTipoServico", "Finalidade DOC", "COMP_TIPO_SERVICO",
                         &DS_CompTipoServicoPagto},
              std::tuple{"cmbFinalidadeTed", "Finalidade TED", "FINALIDADE_TED",
                         &DS_FinalidadeTedPagto}}) {
          auto* c = new ui::DBLookupComboBox(nome + s, p.Credito);
          c->SetDataSource(ds);
          c->SetDataField(coluna);
          c->SetList(lista, coluna, std::string("DESCRICAO_") + coluna);
          ui::SetChars(c, 40);
          g.Linha(std::string("lbl") + (nome + 3) + s, legenda, {c});
        }
      }
      if (b.codigo == 41) {
        rgpBanrisulCamaraCompensacao = new ui::DBRadioGroup("rgpBanrisulCamaraCompensacao",
                                                            " Câmara de Compensação ", p.Credito);
        rgpBanrisulCamaraCompensacao->SetItems({"DOC", "TED", "PIX"});
        rgpBanrisulCamaraCompensacao->Values = {"700", "018", "009"};
        rgpBanrisulCamaraCompensacao->SetDataSource(ds);
        rgpBanrisulCamaraCompensacao->SetDataField("CODIGO_COMPENSACAO");
        pnlBanrisulPix = new ui::Panel("pnlBanrisulPix", p.Credito);
        ckb_Banrisul_tipo_chave_pix =
            new ui::DBRadioGroup("ckb_Banrisul_tipo_chave_pix", " Tipo Chave PIX ", pnlBanrisulPix);
        ckb_Banrisul_tipo_chave_pix->SetItems(
            {"Telefone", "E-mail", "CPF/CNPJ", "Chave Aleatória", "Dados Bancários"});
        EmColunas(ckb_Banrisul_tipo_chave_pix, 5);
        ckb_Banrisul_tipo_chave_pix->Values = {"01", "02", "03", "04", "05"};
        ckb_Banrisul_tipo_chave_pix->SetDataSource(ds);
        ckb_Banrisul_tipo_chave_pix->SetDataField("TIPO_CHAVE");
        AposClique(ckb_Banrisul_tipo_chave_pix,
                   [this] { RunAction([this] { ckb_Banrisul_tipo_chave_pixClick(); }); });
        ckb_Banrisul_tipo_conta_pix =
            new ui::DBRadioGroup("ckb_Banrisul_tipo_conta_pix", " Tipo Conta ", pnlBanrisulPix);
        ckb_Banrisul_tipo_conta_pix->SetItems(
            {"Conta Corrente", "Conta Pagamento", "Conta Poupança"});
        EmColunas(ckb_Banrisul_tipo_conta_pix, 3);
        ckb_Banrisul_tipo_conta_pix->Values = {"01", "02", "03"};
        ckb_Banrisul_tipo_conta_pix->SetDataSource(ds);
        ckb_Banrisul_tipo_conta_pix->SetDataField("TIPO_CONTA");
        edt_Banrisul_chave_pix =
            Edita("edt_Banrisul_chave_pix", pnlBanrisulPix, ds, "CHAVE_PIX", 50);
        LigaChavePix(
            edt_Banrisul_chave_pix, ckb_Banrisul_tipo_chave_pix,
            [this] { return ValorDoGrupo(ckb_Banrisul_tipo_chave_pix); }, false);
        AposClique(rgpBanrisulCamaraCompensacao,
                   [this] { RunAction([this] { rgpBanrisulCamaraCompensacaoClick(); }); });
        ui::Lay(pnlBanrisulPix,
                ui::Column({ckb_Banrisul_tipo_chave_pix, ckb_Banrisul_tipo_conta_pix,
                            ui::Row({ui::Caption("lblBanrisulChave", "Chave PIX"),
                                     edt_Banrisul_chave_pix, ui::Stretch()})}));
        g.Inteira(rgpBanrisulCamaraCompensacao);
        g.Inteira(pnlBanrisulPix);
        p.Camara = rgpBanrisulCamaraCompensacao;
      }
      if (b.codigo == 637 || b.codigo == 756 || b.codigo == 422) {
        const bool safra = b.codigo == 422;
        p.Camara = new ui::DBRadioGroup(b.codigo == 637   ? "rgpSofisaCamaraCompensacao"
                                        : b.codigo == 756 ? "cxDBRadioGroup28"
                                                          : "rgpSafraCamaraCompensacao",
                                        " Câmara de Compensação ", p.Credito);
        p.Camara->SetItems(safra ? std::vector<std::string>{"DOC", "TED", "CC"}
                                 : std::vector<std::string>{"DOC", "TED"});
        p.Camara->Values = safra ? std::vector<std::string>{"01", "02", "03"}
                                 : std::vector<std::string>{"700", "018"};
        p.Camara->SetDataSource(ds);
        p.Camara->SetDataField("CODIGO_COMPENSACAO");
        g.Inteira(p.Camara);
        if (safra) {
          AposClique(p.Camara,
                     [this] { RunAction([this] { rgpBanrisulCamaraCompensacaoClick(); }); });
          rgSafraTipoDocumento = SafraTipoDocumento("rgSafraTipoDocumento", p.Credito);
          rgSafraCodigoOcorrencia = SafraCodigoOcorrencia("rgSafraCodigoOcorrencia", p.Credito);
          g.Inteira(rgSafraTipoDocumento);
          g.Inteira(rgSafraCodigoOcorrencia);
        }
      }
      if (b.codigo == 399) {
        RadiveDBRadioGroup6 =
            new ui::DBRadioGroup("RadiveDBRadioGroup6", " Tipo Conta ", p.Credito);
        RadiveDBRadioGroup6->SetItems({"1 - Conta Corrente", "2 - Poupança"});
        RadiveDBRadioGroup6->Values = {"1", "2"};
        RadiveDBRadioGroup6->SetDataSource(ds);
        RadiveDBRadioGroup6->SetDataField("TIPO_CONTA");
        // The group has no exit of its own: choosing the type is leaving it.
        AposClique(RadiveDBRadioGroup6, [this] { RunAction([this] { FinalidadeHSBC(); }); });
        RadiveDBRadioGroup16 =
            new ui::DBRadioGroup("RadiveDBRadioGroup16", " Câmara de Compensação ", p.Credito);
        RadiveDBRadioGroup16->SetItems({"DOC", "TED"});
        RadiveDBRadioGroup16->Values = {"700", "018"};
        RadiveDBRadioGroup16->SetDataSource(ds);
        RadiveDBRadioGroup16->SetDataField("CODIGO_COMPENSACAO");
        RadiveDBRadioGroup12 = new ui::DBRadioGroup(
            "RadiveDBRadioGroup12", " Tipo do Serviço / Tipo do Pagamento ", p.Credito);
        RadiveDBRadioGroup12->SetItems(
            {"Pagamento de Dividendos", "Pagamento de Fornecedores",
             "Paramento de Tributos de Impostos", "Pagamento de Empréstimos",
             "Pagamento de Comissões", "Pagamento de Lojistas ",
             "Pagamento Despesas Viajante em Trânsito",
             "Pag. Adiantamento/Acerto despesa de Viagens", "Reembolso de Despesas",
             "Reembolso Autorizado", "Pagamento de Benefícios (Complementação Aposentaria/Pensão)",
             "Pagamento Assistência Médica/Odontológica", "Pagamento PIS/PASEP",
             "Pagamento da Guia da Previdência Social", "Pagamento Salário",
             "Pagamento Adiantamento Salário", "Pagamento Décimo Terceiro", "Pagamento de Férias",
             "Pagamento Aposentadoria/Outras"});
        RadiveDBRadioGroup12->Values = {"10", "20", "22", "34", "36", "40", "60", "61", "62", "70",
                                        "90", "91", "92", "95", "30", "31", "32", "33", "39"};
        EmColunas(RadiveDBRadioGroup12, 3);
        RadiveDBRadioGroup12->SetDataSource(ds);
        RadiveDBRadioGroup12->SetDataField("FINALIDADE_DOC");
        pnlInssHSBC = new ui::Panel("pnlInssHSBC", p.Credito);
        DBEdit11 = Edita("DBEdit11", pnlInssHSBC, ds, "CODIGO_PARAMETRO_PAG_INSS", 6);
        DBEdit11->OnExit = [this] { RunAction([this] { CodigoPagamentoExit(false); }); };
        SpeedButton9 = new ui::SpeedButton("SpeedButton9", "...", pnlInssHSBC);
        SpeedButton9->setToolTip("Pesquisa Código de Pagamento");
        SpeedButton9->OnClick = [this] {
          RunAction([this] { PesquisaCodigoPagamento(DBEdit11, false); });
        };
        auto* descricao = new ui::DBText("DBText4", pnlInssHSBC);
        descricao->SetDataSource(ds);
        descricao->SetDataField("DESCRICAO_PARAMETRO_PAG_INSS");
        ui::Lay(pnlInssHSBC, ui::Row({ui::Caption("Label17", "Código Pagamento INSS"), DBEdit11,
                                      SpeedButton9, ui::Grow(descricao)}));
        if (auto* cnpj = dynamic_cast<ui::DBEdit*>(
                p.Credito->findChild<QWidget*>(QString::fromStdString("dbeCnpj" + s))))
          cnpj->OnExit = [this] { RunAction([this] { FinalidadeHSBC(); }); };
        g.Linha("lblTipoContaHSBC", "", {RadiveDBRadioGroup6, RadiveDBRadioGroup16});
        g.Inteira(RadiveDBRadioGroup12);
        g.Inteira(pnlInssHSBC);
      }
      if (b.codigo == 237 && b.cnab240) {
        rgTipoServicoBradesco = new ui::DBRadioGroup(
            "rgTipoServicoBradesco", " Tipo do Serviço / Tipo do Pagamento ", p.Credito);
        rgTipoServicoBradesco->SetItems(kServicosCnab240);
        EmColunas(rgTipoServicoBradesco, 3);
        rgTipoServicoBradesco->Values = kValoresServicosCnab240;
        rgTipoServicoBradesco->SetDataSource(ds);
        rgTipoServicoBradesco->SetDataField("FINALIDADE_DOC");
        g.Inteira(rgTipoServicoBradesco);
      }
      if (b.codigo == 745) {
        dbeFilialCitiBank = Edita("dbeFilialCitiBank", p.Credito, ds, "CODIGO_FILIAL", 5);
        dbeFilialCitiBank->OnExit = [this] { RunAction([this] { dbeFilialCitiBankExit(); }); };
        dbeFilialCitiBank->OnKeyDown = [this](int& key, int) {
          if (key == Qt::Key_F3) psqFilialCitiBank->Click();
        };
        psqFilialCitiBank = new ui::SpeedButton("psqFilialCitiBank", "...", p.Credito);
        psqFilialCitiBank->setToolTip("Pesquisa Filial");
        psqFilialCitiBank->OnClick = [this] { RunAction([this] { psqFilialCitiBankClick(); }); };
        lblFilialCitiBank = new ui::Label("lblFilialCitiBank", "", p.Credito);
        lblFilialCitiBank->SetMinimumTextWidth(20);
        g.Linha("lblFilialCitiBankCaption", "Filial",
                {dbeFilialCitiBank, psqFilialCitiBank, lblFilialCitiBank});
      }
      g.Fim();
    }

    // The boleto.
    p.Titulo = p.SubPaginas->AddPage(b.titulo, "Liquidação de Títulos em Carteira de Cobrança");
    {
      Grade g(p.Titulo);
      p.BancoTitulo = Edita("dbeBancoTitulo" + s, p.Titulo, ds, "CODIGO_BANCO_FORNECEDOR", 5);
      p.NomeBancoTitulo = new ui::Label("lblNomeBancoTitulo" + s, "", p.Titulo);
      p.NomeBancoTitulo->SetMinimumTextWidth(30);
      p.BancoTitulo->OnExit = [this, pp] { RunAction([this, pp] { BancoTituloExit(*pp); }); };
      p.TipoCodBar = Edita("dbeTipoCodBar" + s, p.Titulo, ds, "ID_TIPO_CODBAR", 6);
      p.TipoCodBar->OnExit = [this, pp] { RunAction([this, pp] { TipoCodBarExit(*pp); }); };
      p.PsqBancoTitulo = new ui::SpeedButton("psqBancoTitulo" + s, "...", p.Titulo);
      p.PsqBancoTitulo->setToolTip("Pesquisa Banco");
      p.PsqBancoTitulo->OnClick = [this, pp] {
        RunAction([this, pp] { PsqBancoTituloClick(*pp); });
      };
      p.PsqTipoCodBar = new ui::SpeedButton("psqTipoCodBar" + s, "...", p.Titulo);
      p.PsqTipoCodBar->setToolTip("Pesquisa Tipo de Código de Barras");
      p.PsqTipoCodBar->OnClick = [this, pp] { RunAction([this, pp] { PsqTipoCodBarClick(*pp); }); };
      p.BancoTitulo->OnKeyDown = [pp](int& key, int) {
        if (key == Qt::Key_F3 && pp->BancoTitulo->isEnabled()) pp->PsqBancoTitulo->Click();
      };
      p.TipoCodBar->OnKeyDown = [pp](int& key, int) {
        if (key == Qt::Key_F3 && pp->PsqTipoCodBar->isEnabled()) pp->PsqTipoCodBar->Click();
      };
      p.TipoLayout = new ui::RadioGroup(b.layout, " Tipo Lay-Out ", p.Titulo);
      p.TipoLayout->SetItems({"Código de Barra", "Linha Digitável"});
      p.TipoLayout->SetItemIndex(0);
      p.TipoLayout->OnClick = [this] { RunAction([this] { MontaGridCampoBoleto(); }); };
      p.CodBar = new ui::Edit(b.codBar, p.Titulo);
      ui::SetChars(p.CodBar, 50);
      p.CodBar->setMaxLength(47);
      for (const TitulosDaPagina& t : kTitulosDaPagina)
        if (t.banco == b.codigo && t.cnab240 == b.cnab240) {
          p.CodigosTitulo = t.codigos;
          p.BancoAntes = t.bancoAntes;
        }
      p.CodBar->OnExit = [this, pp] { RunAction([this, pp] { CodBarTituloExit(*pp); }); };
      p.CodBar->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
          RunAction([this] { SetarCodBarraBoleto(); });
      };
      p.LeitorTitulo = new ui::Label("lblLeitor" + s, "Leitor CodBar desativado", p.Titulo);
      p.Grade = new ui::DBGrid("grdCampos" + s, p.Titulo);
      p.Grade->SetDataSource(&DS_Grid);
      ui::GridColumn descricao = ui::GridColumn::Of("colDescricao" + s, "DESCRICAO_CAMPO", "Campo");
      descricao.Width = 220;
      ui::GridColumn valor = ui::GridColumn::Of("colValor" + s, "VALOR_CAMPO", "Valor");
      valor.Width = 260;
      valor.Editable = true;
      p.Grade->SetColumns({descricao, valor});
      p.Grade->OnCellEdited = [this](int, const Variant&) { SetaValorCampoBoleto(false); };
      if (b.codigo == 1 || b.codigo == 356) {
        p.Fgts = new ui::DBCheckBox(b.codigo == 1 ? "ckPagFGTSBB" : "ckPagFGTSReal",
                                    "Pagamento FGTS", p.Titulo);
        p.Fgts->SetDataSource(ds);
        p.Fgts->SetDataField("PAGAMENTO_FGTS");
        QObject::connect(p.Fgts, &QCheckBox::clicked, this,
                         [this] { RunAction([this] { ConfiguraTelaModalidade(); }); });
        g.Inteira(p.Fgts);
      }
      if (b.codigo == 237 && b.cnab240) {
        rgTipoServicoDupBradesco = new ui::DBRadioGroup(
            "rgTipoServicoDupBradesco", " Tipo do Serviço / Tipo do Pagamento ", p.Titulo);
        rgTipoServicoDupBradesco->SetItems(
            {"Pagamento Fornecedores", "Pagamentos Diversos", "Tributos"});
        EmColunas(rgTipoServicoDupBradesco, 3);
        rgTipoServicoDupBradesco->Values = {"20", "98", "22"};
        rgTipoServicoDupBradesco->SetDataSource(ds);
        rgTipoServicoDupBradesco->SetDataField("FINALIDADE_DOC");
        g.Inteira(rgTipoServicoDupBradesco);
      }
      if (b.codigo == 422) {
        rgSafraTipoDocumentoTT = SafraTipoDocumento("rgSafraTipoDocumentoTT", p.Titulo);
        rgSafraCodigoOcorrenciaTT = SafraCodigoOcorrencia("rgSafraCodigoOcorrenciaTT", p.Titulo);
        g.Inteira(rgSafraTipoDocumentoTT);
        g.Inteira(rgSafraCodigoOcorrenciaTT);
      }
      g.Linha("lblBancoTitulo" + s, "Banco", {p.BancoTitulo, p.PsqBancoTitulo, p.NomeBancoTitulo});
      g.Linha("lblTipoCodBar" + s, "Tipo CodBar", {p.TipoCodBar, p.PsqTipoCodBar});
      g.Inteira(p.TipoLayout);
      g.Linha("lblCodBar" + s, "Código de Barras", {p.CodBar, p.LeitorTitulo});
      g.g->addWidget(p.Grade, g.linha++, 0, 1, 2);
      g.g->setRowStretch(g.linha - 1, 1);
    }

    if (b.codigo == 356 || b.codigo == 409 || b.codigo == 341 || b.codigo == 1 || b.codigo == 33 ||
        (b.codigo == 237 && b.cnab240))
      ConstroiTributos(p);
    if (b.codigo == 41 || b.codigo == 637 || b.codigo == 756) ConstroiTributoBanco(p);
    if (b.codigo == 237 && !b.cnab240) ConstroiBradescoAntigo(p);

    if (b.contas) {
      // The names of the bills page's controls, by bank.
      struct NomesContas {
        int banco;
        const char *layout, *bloco, *sufixo, *vencimento, *valor;
      };
      static const NomesContas kContas[] = {
          {237, "rgTipoLayoutBradescoCtaTriComCodigoBarra", "edtLinDig",
           "BradescoCtaTriComCodigoBarra", "edtDataVencimentoCtaTriComCodigoBarra",
           "edtValorCtaTriComCodigoBarra"},
          {33, "rgTipoLayoutSantanderCtaTriComCodigoBarra", "edtLinDig",
           "SantanderCtaTriComCodigoBarra", "edtDataVencimentoSantanderCtaTriComCodigoBarra",
           "edtValorSantanderCtaTriComCodigoBarra"},
          {756, "RdGTipoLayoutTributosSicoob", "EdtLinDig", "SicoobCtaTriComCodigoBarra",
           "EdtDataVencimentoSicoobCtaTriComCodigoBarra", "edtValorSicoobCtaTriComCodigoBarra"},
          {637, "RdGTipoLayoutTributosSofisa", "EdtLinDig", "SofisaCtaTriComCodigoBarra",
           "EdtDataVencimentoSofisaCtaTriComCodigoBarra", "edtValorSofisaCtaTriComCodigoBarra"},
          {41, "RdGTipoLayoutTributosBanrisul", "EdtLinDig", "BanrisulCtaTriComCodigoBarra",
           "edtDataVencimentoBanrisulCtaTriComCodigoBarra",
           "edtValorBanrisulCtaTriComCodigoBarra"}};
      const NomesContas* n = &kContas[0];
      for (const NomesContas& c : kContas)
        if (c.banco == b.codigo) n = &c;
      p.Contas = p.SubPaginas->AddPage(b.contas, "Contas e Tributos com Código de Barras");
      Grade g(p.Contas);
      p.TipoLayoutContas = new ui::RadioGroup(n->layout, " Tipo Lay-Out ", p.Contas);
      p.TipoLayoutContas->SetItems({"Código de Barra", "Linha Digitável"});
      p.TipoLayoutContas->SetItemIndex(0);
      p.TipoLayoutContas->OnClick = [this, pp] {
        RunAction([this, pp] {
          ConfiguraLayoutCtaTri(pp->TipoLayoutContas->ItemIndex() == 1 ? "L" : "B");
        });
      };
      p.CodBarContas = Edita(b.codBarContas, p.Contas, ds, "CODIGO_BARRA_BOLETO", 50);
      p.CodBarContas->OnExit = [this, pp] { RunAction([this, pp] { CodBarContasExit(*pp); }); };
      p.LeitorContas = new ui::Label("lblLeitorContas" + s, "Leitor CodBar", p.Contas);
      auto* limpaCodigo = new ui::SpeedButton("btnLimpaCodBarContas" + s, "Limpa", p.Contas);
      limpaCodigo->OnClick = [this, pp] {
        if (Editando()) MainTable->FieldByName("CODIGO_BARRA_BOLETO").Clear();
        pp->CodBarContas->setFocus();
      };
      for (int k = 0; k < 4; ++k) {
        const std::string campo = "LINHA_DIGITAVEL_BLOCO" + std::to_string(k + 1);
        p.Blocos[k] = Edita(std::string(k == 3 && b.codigo == 41 ? "edtLinDig" : n->bloco) +
                                std::to_string(k + 1) + n->sufixo,
                            p.Contas, ds, campo, 13);
        p.Blocos[k]->setMaxLength(12);
        ui::DBEdit* bloco = p.Blocos[k];
        p.Blocos[k]->OnExit = [this, pp, bloco] {
          RunAction([this, pp, bloco] { BlocoLinhaExit(*pp, bloco); });
        };
      }
      auto* limpaLinha = new ui::SpeedButton("btnLimpaLinhaContas" + s, "Limpa", p.Contas);
      limpaLinha->OnClick = [this, pp] {
        if (!Editando()) return;
        for (int k = 1; k <= 4; ++k)
          MainTable->FieldByName("LINHA_DIGITAVEL_BLOCO" + std::to_string(k)).Clear();
        pp->Blocos[0]->setFocus();
      };
      p.VencimentoContas = Edita(n->vencimento, p.Contas, ds, "DATA_VENCIMENTO_BOLETO", 10);
      p.ValorContas = Edita(n->valor, p.Contas, ds, "VALOR", 14);
      g.Inteira(p.TipoLayoutContas);
      g.Linha("lblCodBarContas" + s, "Código de Barras",
              {p.CodBarContas, limpaCodigo, p.LeitorContas});
      g.Linha("lblLinhaContas" + s, "Linha Digitável",
              {p.Blocos[0], p.Blocos[1], p.Blocos[2], p.Blocos[3], limpaLinha});
      g.Linha("lblVencContas" + s, "Data Vencimento", {p.VencimentoContas});
      g.Linha("lblPagtoContas" + s, "Data Pagamento",
              {Edita("dbePagamentoContas" + s, p.Contas, ds, "DATA_PAGAMENTO_BOLETO", 10)});
      g.Linha("lblValorContas" + s, "Valor", {p.ValorContas});
      g.Fim();
    }

    if (b.pix && b.codigo == 637) {
      p.Pix = p.SubPaginas->AddPage(b.pix, "PIX");
      Grade g(p.Pix);
      ckb_Sofisa_tipo_chave_pix =
          new ui::DBRadioGroup("ckb_Sofisa_tipo_chave_pix", " Tipo Chave ", p.Pix);
      ckb_Sofisa_tipo_chave_pix->SetItems({"Telefone", "E-mail", "CPF/CNPJ", "Chave Aleatória"});
      EmColunas(ckb_Sofisa_tipo_chave_pix, 4);
      ckb_Sofisa_tipo_chave_pix->Values = {"01", "02", "03", "04"};
      ckb_Sofisa_tipo_chave_pix->SetDataSource(ds);
      ckb_Sofisa_tipo_chave_pix->SetDataField("TIPO_CHAVE");
      edt_Sofisa_chave_pix = Edita("edt_Sofisa_chave_pix", p.Pix, ds, "CHAVE_PIX", 50);
      LigaChavePix(
          edt_Sofisa_chave_pix, ckb_Sofisa_tipo_chave_pix,
          [this] { return ValorDoGrupo(ckb_Sofisa_tipo_chave_pix); }, false);
      edt_sofisa_pix_qrcode = new ui::DBMemo("edt_sofisa_pix_qrcode", p.Pix);
      edt_sofisa_pix_qrcode->SetDataSource(ds);
      edt_sofisa_pix_qrcode->SetDataField("PIX_QRCODE");
      ckb_sofisa_tipo_do_pagamento =
          new ui::DBRadioGroup("ckb_sofisa_tipo_do_pagamento", " Tipo do Pagamento ", p.Pix);
      ckb_sofisa_tipo_do_pagamento->SetItems(kServicosCnab240);
      EmColunas(ckb_sofisa_tipo_do_pagamento, 3);
      ckb_sofisa_tipo_do_pagamento->Values = kValoresServicosCnab240;
      ckb_sofisa_tipo_do_pagamento->SetDataSource(ds);
      ckb_sofisa_tipo_do_pagamento->SetDataField("FINALIDADE_DOC");
      g.Inteira(ckb_Sofisa_tipo_chave_pix);
      g.Linha("lblChaveSofisa", "Chave", {edt_Sofisa_chave_pix});
      g.Linha("lblQRCodeSofisa", "QR-Code", {edt_sofisa_pix_qrcode});
      g.Inteira(ckb_sofisa_tipo_do_pagamento);
      g.Fim();
    } else if (b.pix) {
      p.Pix = p.SubPaginas->AddPage(b.pix, "Pix");
      Grade g(p.Pix);
      const bool itau = b.codigo == 341;
      auto* tipo = new ui::DBComboBox(itau ? "cxTipoChave" : "cxDBRG_tipo_chave_pix", p.Pix);
      tipo->SetItems(valoresChave);
      tipo->SetDataSource(ds);
      tipo->SetDataField("TIPO_CHAVE");
      auto* chave = Edita(itau ? "memoChave" : "DBM_chave_pix", p.Pix, ds, "CHAVE_PIX", 40);
      auto* qr = new ui::DBMemo(itau ? "memoQRCode" : "DBM_pix_qrcode", p.Pix);
      qr->SetDataSource(ds);
      qr->SetDataField("PIX_QRCODE");
      g.Linha("lblTipoChave" + s, "Tipo Chave", {tipo});
      g.Linha("lblChave" + s, "Chave", {chave});
      g.Linha("lblQRCode" + s, "QR-Code", {qr});
      g.Fim();
      p.TipoChave = tipo;
      p.Chave = chave;
      p.QrCode = qr;
      if (itau) {
        cxTipoChave = tipo;
        memoChave = chave;
        memoQRCode = qr;
      }
      LigaChavePix(
          chave, tipo, [tipo] { return tipo->Text(); }, itau);
    }
    ConstroiServicos(p);
  }
  auto* barra = new ui::Panel("pnlBarra", Client());
  ui::Lay(barra, ui::Row({B_AtualizaCadForn, B_Leitor, ui::Stretch()}));
  pnlObservacao = new ui::Panel("pnlObservacao", Client());
  auto* observacao = new ui::DBMemo("DBMemoObservacaoPagfor", pnlObservacao);
  observacao->SetDataSource(&detalhe_.Lista().DS_TituloPagar);
  observacao->SetDataField("OBSERVACAO_PAGFOR");
  observacao->SetReadOnly(true);
  observacao->setMaximumHeight(48);
  ui::Lay(pnlObservacao,
          ui::Row({ui::Caption("lblObservacao", "Observação"), ui::Grow(observacao)}));
  pnlObservacao->setVisible(false);
  ui::Lay(Client(), ui::Column({barra, ui::Grow(PageControl1), pnlObservacao, rodape}));
  FirstTabField = DBEdit2;
  for (auto& p : Paginas) MostraAba(PageControl1, p->Aba, false);
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade() {
  // The lamps' labels go with the controls.
  ComPortLeitor.OnEstado = nullptr;
  ComPortLeitor.Fecha();
  DestroyControls();
}

TF_Titulo_Pagar_Detalhe_Modalidade::Pagina& TF_Titulo_Pagar_Detalhe_Modalidade::NovaPagina(
    int banco, bool cnab240, const std::string& aba, const std::string& legenda) {
  auto p = std::make_unique<Pagina>();
  p->Banco = banco;
  p->Cnab240 = cnab240;
  p->Aba = PageControl1->AddPage(aba, legenda);
  Paginas.push_back(std::move(p));
  return *Paginas.back();
}

data::DataSet& TF_Titulo_Pagar_Detalhe_Modalidade::Titulo() {
  return detalhe_.Lista().Q_TituloPagar;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::Editando() const {
  return MainTable && (MainTable->State() == data::DataSetState::Edit ||
                       MainTable->State() == data::DataSetState::Insert);
}

TF_Titulo_Pagar_Detalhe_Modalidade::Pagina* TF_Titulo_Pagar_Detalhe_Modalidade::PaginaDoBanco() {
  if (!MainTable || !MainTable->Active()) return nullptr;
  const int banco = static_cast<int>(Numero(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")));
  const bool cnab240 = leiaute_pagfor == "CNAB 240";
  for (auto& p : Paginas)
    if (p->Banco == banco && (banco != 237 || p->Cnab240 == cnab240)) return p.get();
  return nullptr;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco() {
  Pagina* atual = PaginaDoBanco();
  DBEditValor->SetReadOnly(false);
  for (auto& p : Paginas) MostraAba(PageControl1, p->Aba, p.get() == atual);
  V_ModalidadePagamento.clear();
  if (!atual) return;
  if (pagar::BancoListaDoBanco(atual->Banco)) AbreListasBanco(*atual);
  PageControl1->SetActivePage(atual->Aba);
  ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AbreListasBanco(Pagina& p) {
  auto st = conn_.Prepare(
      "SELECT MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, CODIGO_BANCO, TIPO, EVIAR_OBSERVACAO "
      "FROM KAPRO_FIN.V_DESCRICAO_MODALIDADE_PAGTO WHERE CODIGO_BANCO = :codigo_banco ORDER BY "
      "DESCRICAO_MODALIDADE");
  st->SetParam("codigo_banco", Variant(Numero(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE"))));
  st->Execute();
  p.Codigos.clear();
  p.FormaLancamento->clear();
  while (st->Next()) {
    p.Codigos.push_back(st->AsString(0));
    p.FormaLancamento->addItem(QString::fromStdString(st->AsString(0) + " - " + st->AsString(1)));
  }
  st->Close();
  for (data::Query* q : {&Q_FinalidadeDocPagto, &Q_CompTipoServicoPagto, &Q_FinalidadeTedPagto}) {
    q->Close();
    q->ParamByName("codigo_banco")
        .SetAsFloat(Numero(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")));
    q->Open();
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraBancoLista(Pagina& p) {
  data::DataSet& m = *MainTable;
  const pagar::PainelBanco painel = pagar::PassoPainelBanco(p.Banco, m);
  using S = pagar::SubPaginaBanco;
  ui::TabSheet* pagina = painel.Pagina == S::Credito   ? p.Credito
                         : painel.Pagina == S::Titulo  ? p.Titulo
                         : painel.Pagina == S::Contas  ? p.Contas
                         : painel.Pagina == S::Pix     ? p.Pix
                         : painel.Pagina == S::Tributo ? p.Tributo
                                                       : nullptr;
  for (ui::TabSheet* t : {p.Credito, p.Titulo, p.Contas, p.Pix, p.Tributo, p.Ipva})
    MostraAba(p.SubPaginas, t, t != nullptr && t == pagina);
  p.SubPaginas->setVisible(pagina != nullptr);
  if (pagina) {
    p.SubPaginas->SetActivePage(pagina);
    if (!painel.LegendaPagina.empty())
      p.SubPaginas->setTabText(p.SubPaginas->indexOf(pagina),
                               QString::fromStdString(painel.LegendaPagina));
  }
  if (p.Camara) {
    p.Camara->setEnabled(painel.CamaraHabilitada);
    // Safra's cheque goes through no clearing house.
    p.Camara->setVisible(p.Banco != 422 ||
                         m.FieldByName("MODALIDADE_PAGAMENTO").AsString() != "CHQ");
  }
  if (p.Banco == 41) {
    for (QWidget* w : std::initializer_list<QWidget*>{pnlBanrisulPix, ckb_Banrisul_tipo_chave_pix,
                                                      ckb_Banrisul_tipo_conta_pix})
      w->setEnabled(painel.PixHabilitado);
    HabilitaCampo(edt_Banrisul_chave_pix, painel.PixHabilitado);
  }
  if (painel.BancoCredito && p.BancoCredito) BancoCreditoExitEstrita(p.BancoCredito);
  if (pagina && pagina == p.Titulo) {
    MontaGridCampoBoleto();
    if (p.BancoTitulo && !RetiraEspacos(p.BancoTitulo->Text()).empty()) BancoTituloExit(p);
  }
  if (pagina && pagina == p.Tributo) {
    p.PnlFavorecido->setVisible(false);
    p.LblExercicio->setText(QString::fromStdString(painel.LegendaExercicio));
    p.Exercicio->setMaxLength(painel.TamanhoExercicio);
    for (QWidget* w : p.ControlesReferencia) w->setVisible(painel.ReferenciaVisivel);
  } else if (p.PnlFavorecido) {
    p.PnlFavorecido->setVisible(true);
  }
  if (pagina && pagina == p.Pix && p.Banco == 637) {
    ckb_Sofisa_tipo_chave_pix->setEnabled(painel.PixHabilitado);
    edt_Sofisa_chave_pix->setEnabled(painel.PixHabilitado);
    edt_sofisa_pix_qrcode->setEnabled(painel.QrCodeHabilitado);
  }
  if (pagina && pagina == p.Contas) {
    // Sicoob's bills page has its own layout choice; the others follow the title page's.
    ui::RadioGroup* layout = p.Banco == 756 ? p.TipoLayoutContas : p.TipoLayout;
    ConfiguraLayoutCtaTri(layout && layout->ItemIndex() > 0 ? "L" : "B");
  }
  const pagar::LimpezaBanco r = pagar::PassoLimpezaBanco(
      conn_, p.Banco, m, V_ModalidadePagamento, Titulo().FieldByName("CODIGO_FORNECEDOR").Value());
  if (r.CamaraHabilitada && p.Camara) p.Camara->setEnabled(*r.CamaraHabilitada);
  if (r.DescartaTitulo) {
    if (p.CodBar) p.CodBar->SetText("");
    Q_Grid.Close();
  }
  if (r.LimpaRotulosTitulo && p.NomeBancoTitulo) p.NomeBancoTitulo->setText("");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraTelaModalidade() {
  Pagina* p = PaginaDoBanco();
  // A refusal on the way moves the focus, whose exits may ask for the rules again: they run once.
  if (!p || configurando_) return;
  configurando_ = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{configurando_};
  const std::string codigo = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO"));
  pnlObservacao->setVisible(p->Banco == 33 && (codigo == "01" || codigo == "03" || codigo == "05" ||
                                               codigo == "10" || codigo == "20"));
  const auto item = std::find(p->Codigos.begin(), p->Codigos.end(), codigo);
  p->FormaLancamento->setCurrentIndex(
      item == p->Codigos.end() ? -1 : static_cast<int>(item - p->Codigos.begin()));
  if (pagar::BancoListaDoBanco(p->Banco)) {
    ConfiguraBancoLista(*p);
    ConfiguraFavorecido(*p);
    return;
  }
  HabilitaPorForma(*p, codigo);
  if (item == p->Codigos.end()) return;
  if (p->Banco == 237 && !p->Cnab240) {
    ConfiguraBradescoAntigo(*p, codigo, escolhendo_);
    ConfiguraFavorecido(*p);
    return;
  }
  ui::TabSheet* pagina = p->Credito;
  if (kTitulos.count(codigo) || (codigo == "11" && !p->Contas))
    pagina = p->Titulo;
  else if (codigo == "11")
    pagina = p->Contas;
  else if ((codigo == "45" || codigo == "47") && p->Pix)
    pagina = p->Pix;
  const RegraTributo* tributo = p->Tributo ? RegraDoTributo(p->Banco, codigo) : nullptr;
  if (tributo) pagina = tributo->pagina == 'T' ? p->Tributo : p->Ipva;
  // A bill paid by bar code as FGTS shows the tax page too, with the FGTS panel alone.
  const bool fgts =
      p->Fgts && codigo == "11" && Numero(MainTable->FieldByName("PAGAMENTO_FGTS")) == 1;
  if (p->Fgts) {
    p->Fgts->setVisible(codigo == "11");
    if (codigo == "11" && !fgts) MainTable->FieldByName("FINALIDADE_DOC").SetAsString("98");
  }
  if (p->Tributo) {
    p->PnlFavorecido->setVisible(!tributo || tributo->nome);
    p->PnlDadosFavorecido->setVisible(!tributo || tributo->dados);
    if (p->Fgts && codigo == "11") p->PnlDadosFavorecido->setVisible(false);
    for (auto& [letra, painel] : p->Paineis)
      painel->setVisible(tributo ? std::strchr(tributo->paineis, letra) != nullptr
                                 : fgts && letra == 'F');
    if (tributo && *tributo->exercicio)
      p->LblExercicio->setText(QString::fromStdString(tributo->exercicio));
    if (tributo && tributo->referencia >= 0 && p->Referencia)
      for (QWidget* w :
           {static_cast<QWidget*>(p->Referencia), static_cast<QWidget*>(p->LblReferencia)})
        w->setEnabled(tributo->referencia == 1);
    if (p->ParcelaIpva) p->ParcelaIpva->setVisible(codigo != "27");
    if (p->Banco == 409) psqCodPagGPSUnb->setVisible(codigo == "07");
  }
  for (ui::TabSheet* t : {p->Credito, p->Titulo, p->Contas, p->Pix, p->Tributo, p->Ipva})
    MostraAba(p->SubPaginas, t, t == pagina || (fgts && t == p->Tributo));
  p->SubPaginas->SetActivePage(pagina);
  if (p->Banco == 33) {
    LegendaSantander(*p, pagina, tributo != nullptr);
    PaineisSantander(codigo);
  }
  // The payer and drawer of a boleto paid by Itaú; a bill has none.
  if (p->Banco == 341 && pagina == p->Titulo)
    pnlPagadorItau->setVisible(codigo == "30" || codigo == "31");
  if (p->Banco == 399) AjustaPaginaHSBC(*p, codigo);
  if (pagina == p->Titulo) MontaGridCampoBoleto();
  if (pagina == p->Contas) ConfiguraLayoutCtaTri("B");
  if (pagina == p->Credito && p->Banco == 745) dbeFilialCitiBankExit();
  ConfiguraFavorecido(*p);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConstroiServicos(Pagina& p) {
  data::DataSource* ds = &detalhe_.DS_Titulo_Modalidade;
  const std::vector<std::string> docTed = {"DOC", "TED"}, docTedValores = {"700", "018"};
  const std::vector<std::string> pessoas = {"Física ", "Jurídica"}, pessoasValores = {"F", "J"};
  switch (p.Banco) {
    case 1:
      pnlTipoServPagBB = new ui::Panel("pnlTipoServPagBB", p.Credito);
      rgTipoServicoBB = Grupo("rgTipoServicoBB", " Tipo do Serviço / Tipo do Pagamento ",
                              pnlTipoServPagBB, ds, "FINALIDADE_DOC",
                              {"Pagamento Fornecedor", "Pagamento Salários", "Pagamentos Diversos"},
                              {"20", "30", "98"}, 3);
      ui::Lay(pnlTipoServPagBB, ui::Row({ui::Grow(rgTipoServicoBB)}));
      rgCamaraCompensacaoBB = Grupo("rgCamaraCompensacaoBB", " Câmara de Compensação ", p.Credito,
                                    ds, "CODIGO_COMPENSACAO", docTed, docTedValores, 2);
      Acrescenta(p.Credito, {rgCamaraCompensacaoBB, pnlTipoServPagBB});
      rgTipoServicoDupBB =
          Grupo("rgTipoServicoDupBB", " Tipo do Serviço / Tipo do Pagamento ", p.Titulo, ds,
                "FINALIDADE_DOC", kServicosTitulo, kValoresServicosTitulo, 4);
      Acrescenta(p.Titulo, {rgTipoServicoDupBB});
      break;
    case 356:
      rgCamaraCompensacaoReal =
          Grupo("rgCamaraCompensacaoReal", " Câmara de Compensação ", p.Credito, ds,
                "CODIGO_COMPENSACAO", docTed, docTedValores, 2);
      rgTipoServicoReal = Grupo(
          "rgTipoServicoReal", " Tipo do Serviço / Tipo do Pagamento ", p.Credito, ds,
          "FINALIDADE_DOC",
          {"Bloqueto Eletrônico", "Pagamento Dividendos", "Consulta de Tributos a pagar",
           "Pagamento Fornecedor", "Pagamento de Contas, Tributos e Impostos", "Alegação do Sacado",
           "Pagamento Salários", "Pagamento Sinistros Segurados",
           "Pagamento Despesas Viajante em Trânsito", "Pagamento Autorizado",
           "Pagamento Credenciados", "Pagamento Representantes/Vendedores Autorizados",
           "Pagamento Benefícios", "Pagamentos Diversos"},
          {"03", "10", "14", "20", "22", "29", "30", "50", "60", "70", "75", "80", "90", "98"}, 3);
      Acrescenta(p.Credito, {rgCamaraCompensacaoReal, rgTipoServicoReal});
      rgTipoServicoDupReal =
          Grupo("rgTipoServicoDupReal", " Tipo do Serviço / Tipo do Pagamento ", p.Titulo, ds,
                "FINALIDADE_DOC", kServicosTitulo, kValoresServicosTitulo, 4);
      Acrescenta(p.Titulo, {rgTipoServicoDupReal});
      break;
    case 409:
      rgCamaraCompensacaoUnb =
          Grupo("rgCamaraCompensacaoUnb", " Câmara de Compensação ", p.Credito, ds,
                "CODIGO_COMPENSACAO", {"DOC", "TED", "TED Especial"}, {"5", "7", "8"}, 3);
      rgTipoServicoUnb =
          Grupo("rgTipoServicoUnb", " Tipo do Serviço ", p.Credito, ds, "FINALIDADE_DOC",
                {"Pagamento Salários", "Pagamento de Fornecedores", "Pagamento de Terceiros",
                 "Seviços", "Ordem de Pagamento", "Cheque Administrativo"},
                {"1", "2", "3", "4", "7", "8"}, 3);
      Acrescenta(p.Credito, {rgCamaraCompensacaoUnb, rgTipoServicoUnb});
      break;
    case 341: {
      rgTipoServicoItau =
          Grupo("rgTipoServicoItau", " Tipo do Serviço / Tipo do Pagamento ", p.Credito, ds,
                "FINALIDADE_DOC", kServicosItau, kValoresServicosItau, 4);
      Acrescenta(p.Credito, {rgTipoServicoItau});
      rgTipoServicoDupItau =
          Grupo("rgTipoServicoDupItau", " Tipo do Serviço / Tipo do Pagamento ", p.Titulo, ds,
                "FINALIDADE_DOC", {"Pagamento Fornecedores", "Pagamentos Diversos", "Tributos"},
                {"20", "98", "22"}, 3);
      // The boleto's payer (the company) and drawer (the favoured party).
      pnlPagadorItau = new ui::Panel("pnlPagadorItau", p.Titulo);
      Grade g(pnlPagadorItau);
      g.Linha("lblPagadorItau", "Pagador",
              {Edita("dbePagadorItau", pnlPagadorItau, ds, "RAZAO_SOCIAL_PAGADOR", 40),
               Grupo("cxDBRadioGroup23", "", pnlPagadorItau, ds, "TIPO_PESSOA_PAGADOR", pessoas,
                     pessoasValores, 2),
               Edita("dbeCnpjPagadorItau", pnlPagadorItau, ds, "CNPJ_CPF_PAGADOR", 18)});
      g.Linha("lblSacadorItau", "Sacador",
              {Edita("dbeSacadorItau", pnlPagadorItau, ds, "RAZAO_SOCIAL_SACADOR", 40),
               Grupo("rgTipoPessoaItau", "", pnlPagadorItau, ds, "TIPO_PESSOA_SACADOR", pessoas,
                     pessoasValores, 2),
               Edita("dbeCnpjSacadorItau", pnlPagadorItau, ds, "CNPJ_CPF_SACADOR", 18)});
      Acrescenta(p.Titulo, {rgTipoServicoDupItau, pnlPagadorItau});
      cxDBRG_itau_pix = Grupo("cxDBRG_itau_pix", " Finalidade ", p.Pix, ds, "FINALIDADE_DOC",
                              kServicosItau, kValoresServicosItau, 4);
      rgTipoConta =
          Grupo("rgTipoConta", " Tipo Conta ", p.Pix, ds, "TIPO_CONTA",
                {"Conta Corrente", "Conta Pagamento", "Conta Poupança"}, {"01", "02", "03"}, 3);
      Acrescenta(p.Pix, {rgTipoConta, cxDBRG_itau_pix});
      break;
    }
    case 33: {
      auto painel = [&](const std::string& nome, ui::DBRadioGroup* grupo) {
        auto* w = new ui::Panel(nome, p.Credito);
        ui::Lay(w, ui::Row({ui::Grow(grupo)}));
        return w;
      };
      rgTipoServicoSantander =
          Grupo("rgTipoServicoSantander", " Tipo do Serviço / Tipo do Pagamento ", p.Credito, ds,
                "FINALIDADE_DOC", kServicosSantander, kValoresServicosSantander, 4);
      pnlTipoServicoSantander = painel("pnlTipoServicoSantander", rgTipoServicoSantander);
      pnlTipoContaSantander =
          painel("pnlTipoContaSantander",
                 Grupo("rgTipoContaSantander", " Tipo da Conta ", p.Credito, ds, "TIPO_CONTA",
                       {"1 - Conta Corrente", "2 - Poupança"}, {"CC", "PP"}, 2));
      pnlCamaraCompensacaoSantander =
          painel("pnlCamaraCompensacaoSantander",
                 Grupo("rgCamaraCompensacaoSantander", " Câmara de Compensação ", p.Credito, ds,
                       "CODIGO_COMPENSACAO", {"TED CIP", "TED STR", "DOC", "TED CIP ou STR"},
                       {"018", "810", "700", "888"}, 4));
      auto* linha = new QWidget(p.Credito);
      ui::Lay(linha, ui::Row({pnlTipoContaSantander, ui::Grow(pnlCamaraCompensacaoSantander)}));
      Acrescenta(p.Credito, {linha, pnlTipoServicoSantander});
      rgTipoServicoDupSantander =
          Grupo("rgTipoServicoDupSantander", " Tipo do Serviço / Tipo do Pagamento ", p.Titulo, ds,
                "FINALIDADE_DOC", kServicosSantander, kValoresServicosSantander, 4);
      Acrescenta(p.Titulo, {rgTipoServicoDupSantander});
      break;
    }
    case 237:
      if (!p.Cnab240) break;
      cxDBRG_tipo_do_pagamento =
          Grupo("cxDBRG_tipo_do_pagamento", " Tipo do Serviço / Tipo do Pagamento ", p.Pix, ds,
                "FINALIDADE_DOC", kServicosCnab240, kValoresServicosCnab240, 3);
      Acrescenta(p.Pix, {Grupo("cxDBRG_tipo_conta_pix", " Tipo Conta ", p.Pix, ds, "TIPO_CONTA",
                               {"Conta Corrente", "Conta Pagamento", "Conta Poupança"},
                               {"01", "02", "03"}, 3),
                         cxDBRG_tipo_do_pagamento});
      break;
    default:
      break;
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PaineisSantander(const std::string& codigo) {
  const bool conta = codigo == "01" || codigo == "03" || codigo == "05" || codigo == "10" ||
                     codigo == "20" || codigo == "35";
  if (!conta) return;
  pnlTipoServicoSantander->setVisible(true);
  for (QWidget* w : {pnlTipoContaSantander, pnlCamaraCompensacaoSantander})
    w->setVisible(codigo == "03");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConstroiBradescoAntigo(Pagina& p) {
  data::DataSource* ds = &detalhe_.DS_Titulo_Modalidade;
  auto grupo = [&](const std::string& nome, const std::string& legenda, QWidget* pai,
                   const char* campo, std::vector<std::string> itens,
                   std::vector<std::string> valores, int colunas) {
    auto* r = new ui::DBRadioGroup(nome, legenda, pai);
    r->SetItems(itens);
    EmColunas(r, colunas);
    r->Values = std::move(valores);
    r->SetDataSource(ds);
    r->SetDataField(campo);
    return r;
  };
  auto linha = [](QWidget* pai, std::initializer_list<QWidget*> controles) {
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controles) {
      c->setParent(w);
      l->addWidget(c);
    }
    l->addStretch();
    return w;
  };
  // The account page: document kind, account kind and the balance-check hour.
  {
    auto* g = qobject_cast<QGridLayout*>(p.Credito->layout());
    int n = g->rowCount();
    Label45 = ui::Caption("Label45", "Tipo de Documento");
    RadiveRadioGroup5 = grupo("RadiveRadioGroup5", "", p.Credito, "TIPO_DOCUMENTO",
                              {"01- Nota Fiscal / Fatura", "02 - Fatura", "03 - Nota Fiscal",
                               "04 - Duplicata", "05 - Outros"},
                              {"01", "02", "03", "04", "05"}, 5);
    RadiveDBRadioGroup3 = grupo("RadiveDBRadioGroup3", " Tipo da Conta ", p.Credito, "TIPO_CONTA",
                                {"1 - Conta Corrente", "2 - Poupança"}, {"1", "2"}, 2);
    Label3 = ui::Caption("Label3", "Hora Consulta Saldo");
    RadiveDBDateTimeEdit1 = Edita("RadiveDBDateTimeEdit1", p.Credito, ds, "HORA_CONSULTA_SALDO", 8);
    g->addWidget(Label45, n, 0);
    g->addWidget(RadiveRadioGroup5, n++, 1);
    g->addWidget(RadiveDBRadioGroup3, n++, 0, 1, 2);
    g->addWidget(linha(p.Credito, {Label3, RadiveDBDateTimeEdit1}), n++, 0, 1, 2);
    for (int i = 0; i < n; ++i) g->setRowStretch(i, 0);
    g->setRowStretch(n, 1);
  }
  // DOC and TED: the supplier's account, the hour, the kind, the purpose and the account kind.
  TabSheet_doc = p.SubPaginas->AddPage("TabSheet_doc", "DOC - Documento de Ordem de Crédito");
  {
    Grade g(TabSheet_doc);
    g.Linha("lblAgenciaDoc", "Agência",
            {Edita("DBEdit27", TabSheet_doc, ds, "CODIGO_AGENCIA_FORNECEDOR", 6),
             Edita("DBEdit29", TabSheet_doc, ds, "DIGITO_AGENCIA_FORNECEDOR", 2)});
    g.Linha("lblContaDoc", "Conta Corrente",
            {Edita("DBEdit28", TabSheet_doc, ds, "CONTA_CORRENTE_FORNECEDOR", 12),
             Edita("DBEdit30", TabSheet_doc, ds, "DIGITO_CONTA_FORNECEDOR", 2)});
    Label2 = ui::Caption("Label2", "Hora Consulta Saldo");
    RadiveDBDateTimeEdit4 =
        Edita("RadiveDBDateTimeEdit4", TabSheet_doc, ds, "HORA_CONSULTA_SALDO", 8);
    g.Inteira(linha(TabSheet_doc, {Label2, RadiveDBDateTimeEdit4}));
    RadiveRadioGroup2 = grupo("RadiveRadioGroup2", " Tipo DOC/TED ", TabSheet_doc, "CAMPO_LIVRE",
                              {"C (Outra Titularidade)", "D (Mesma Titularidade)"}, {"C", "D"}, 2);
    RadiveRadioGroup3 =
        grupo("RadiveRadioGroup3", " Finalidade ", TabSheet_doc, "FINALIDADE_DOC",
              {"Crédito em Conta Corrente", "Pagamento de Aluguel/Condomínios",
               "Pagamento de Duplicatas/Títulos", "Pagamento de Dividendos",
               "Pagamento de Mensalidades Escolares", "Pagamento de Salários",
               "Pagamento de Fornec/Honor.", "Operações de Câmbio/Fundos/Bolsa Valores",
               "Repasse Arrec./Pagto Tributos", "Transferência Internac. em Reais",
               "DOC/TED para Poupança", "DOC/TED para Depósito Judicial", "Pensão Alimentícia",
               "Restituição de Imposto de Renda", "Outros"},
              {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "99"}, 3);
    RadiveRadioGroup4 =
        grupo("RadiveRadioGroup4", " Finalidade ", TabSheet_doc, "FINALIDADE_DOC",
              {"Crédito em Conta Corrente", "DOC para Depósito Judicial"}, {"1", "12"}, 2);
    RadiveRadioGroup4->SetDataSource(&detalhe_.Lista().DS_TituloPagar);
    RadiveRadioGroup4->setVisible(false);
    RadiveDBRadioGroup1 =
        grupo("RadiveDBRadioGroup1", " Tipo Conta ", TabSheet_doc, "TIPO_CONTA",
              {"Conta Corrente Individual", "Conta Poupança Individual",
               "Cota Depósito judicial/Dep. consignação Individual", "Conta Corrente Conjunta",
               "Conta Poupança Conjunta", "Conta depósito judicial/Dep. consignação conjunta"},
              {"01", "02", "03", "11", "12", "13"}, 3);
    g.Inteira(RadiveRadioGroup2);
    g.Inteira(RadiveRadioGroup3);
    g.Inteira(RadiveRadioGroup4);
    g.Inteira(RadiveDBRadioGroup1);
    g.Fim();
    // Leaving the hour proposes the other holder's DOC; the kind shows the purposes of its
    // holder (the modality's for another holder, the title's for the same) and proposes the
    // first purpose; a purpose proposes the account kind of this page.
    RadiveDBDateTimeEdit4->OnExit = [this] {
      if (!Editando()) return;
      const std::string tipo = Texto(MainTable->FieldByName("CAMPO_LIVRE"));
      if (tipo != "C" && tipo != "D") MainTable->FieldByName("CAMPO_LIVRE").SetAsString("C");
      RadiveRadioGroup2->setFocus();
    };
    AposClique(RadiveRadioGroup2, [this] {
      RadiveRadioGroup3->setVisible(RadiveRadioGroup2->ItemIndex() != 1);
      RadiveRadioGroup4->setVisible(RadiveRadioGroup2->ItemIndex() == 1);
      if (!Editando() || !Texto(MainTable->FieldByName("FINALIDADE_DOC")).empty()) return;
      MainTable->FieldByName("FINALIDADE_DOC").SetAsString("1");
      (RadiveRadioGroup3->isVisibleTo(TabSheet_doc) ? RadiveRadioGroup3 : RadiveRadioGroup4)
          ->setFocus();
    });
    AposClique(RadiveRadioGroup3, [this] {
      if (!Editando()) return;
      const std::string conta = Texto(MainTable->FieldByName("TIPO_CONTA"));
      if (!conta.empty() && conta != "1" && conta != "2") return;
      MainTable->FieldByName("TIPO_CONTA").SetAsString("01");
      RadiveDBRadioGroup1->setFocus();
    });
  }
  // The payment-order cheque: the agency, the hour and the instruction.
  TabSheet_ChequeOp = p.SubPaginas->AddPage("TabSheet_ChequeOp", "Cheque OP");
  {
    Grade g(TabSheet_ChequeOp);
    g.Linha("lblAgenciaCheque", "Agência",
            {Edita("DBEdit18", TabSheet_ChequeOp, ds, "CODIGO_AGENCIA_FORNECEDOR", 6),
             Edita("DBEdit21", TabSheet_ChequeOp, ds, "DIGITO_AGENCIA_FORNECEDOR", 2)});
    g.Linha("lblHoraCheque", "Hora Consulta Saldo",
            {Edita("cxDBTimeEdit1", TabSheet_ChequeOp, ds, "HORA_CONSULTA_SALDO", 8)});
    Edit1 = Edita("Edit1", TabSheet_ChequeOp, ds, "INSTRUCAO", 40);
    g.Linha("lblInstrucaoCheque", "Instrução", {Edit1});
    g.Fim();
  }
  // Tracking a title of the supplier's bank (DDA).
  TabDDA = p.SubPaginas->AddPage("TabDDA", "Rastreamento de Títulos (DDA)");
  {
    Grade g(TabDDA);
    DBEdit115 = Edita("DBEdit115", TabDDA, ds, "CODIGO_BANCO_FORNECEDOR", 5);
    DBEdit115->OnExit = [this] { RunAction([this] { DBEdit115Exit(); }); };
    SpeedButton4 = new ui::SpeedButton("SpeedButton4", "...", TabDDA);
    SpeedButton4->setToolTip("Pesquisa Banco");
    SpeedButton4->OnClick = [this] { RunAction([this] { PsqBancoCreditoClick(DBEdit115); }); };
    DBEdit115->OnKeyDown = [this](int& key, int) {
      if (key == Qt::Key_F3) SpeedButton4->Click();
    };
    auto* nome = new ui::DBText("lblBancoDDA", TabDDA);
    nome->SetDataSource(ds);
    nome->SetDataField("BANCO_CREDITO");
    g.Linha("lblBancoDDACaption", "Banco", {DBEdit115, SpeedButton4, nome});
    g.Linha("lblRastreamento", "Código Rastreamento",
            {Edita("DBEdit120", TabDDA, ds, "CODIGO_RASTREAMENTO", 20)});
    Panel14 = new ui::Panel("Panel14", TabDDA);
    Grade d(Panel14);
    d.Linha("lblMoedaDDA", "Moeda", {Edita("DBEdit121", Panel14, ds, "MOEDA", 2)});
    d.Linha("lblCampoLivreDDA", "Campo Livre",
            {Edita("DBEdit125", Panel14, ds, "CAMPO_LIVRE", 26)});
    d.Linha("lblDigitoDDA", "Dígito Código Barra",
            {Edita("DBEdit135", Panel14, ds, "DIGITO_CODIGO_BARRA", 2)});
    d.Linha("lblReconhecimentoDDA", "Reconhecimento Dívida",
            {Edita("DBEdit136", Panel14, ds, "RECONHECIMENTO_DIVIDA", 3)});
    d.Linha("lblMotivoDDA", "Código Motivo Alegação",
            {Edita("DBEdit148", Panel14, ds, "CODIGO_MOTIVO_ALEGACAO", 5)});
    g.Inteira(Panel14);
    cxDBRadioGroup10 = grupo("cxDBRadioGroup10", " Tipo da Conta ", TabDDA, "TIPO_CONTA",
                             {"1 - Conta Corrente", "2 - Poupança"}, {"1", "2"}, 2);
    cxDBRadioGroup18 = grupo("cxDBRadioGroup18", " Tipo de Documento ", TabDDA, "TIPO_DOCUMENTO",
                             {"01- Nota Fiscal / Fatura", "02 - Fatura", "03 - Nota Fiscal",
                              "04 - Duplicata", "05 - Outros"},
                             {"01", "02", "03", "04", "05"}, 5);
    g.Inteira(cxDBRadioGroup10);
    g.Inteira(cxDBRadioGroup18);
    g.Fim();
    // The account kind, once chosen, proposes the first document kind.
    AposClique(cxDBRadioGroup10, [this] {
      if (!Editando() || !cxDBRadioGroup18->isVisibleTo(TabDDA) ||
          !Texto(MainTable->FieldByName("TIPO_DOCUMENTO")).empty())
        return;
      MainTable->FieldByName("TIPO_DOCUMENTO").SetAsString("01");
      cxDBRadioGroup18->setFocus();
    });
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit115Exit() {
  try {
    const Variant banco = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").Value();
    const Variant nome = banco.IsNullOrEmpty() ? Variant::Null()
                                               : BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME",
                                                                 "CODIGO_BANCO", "", banco);
    if (Editando())
      MainTable->FieldByName("BANCO_CREDITO")
          .SetAsString(nome.IsNullOrEmpty() ? "" : nome.AsString());
  } catch (const std::exception&) {
  }
  const std::string banco = Texto(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR"));
  Panel14->setVisible(!banco.empty() && banco != "237");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraBradescoAntigo(Pagina& p,
                                                                 const std::string& codigo,
                                                                 bool escolha) {
  // A stored tracking form keeps the page as it is.
  if (codigo == "30" && !escolha) return;
  struct Forma {
    const char* codigo;
    ui::TabSheet* pagina;
    const char* legenda;  // nullptr: unchanged
  };
  const Forma formas[] = {
      {"01", p.Credito, "Crédito em Conta Corrente"},
      {"02", TabSheet_ChequeOp, nullptr},
      {"03", TabSheet_doc, "DOC - Documento de Ordem de Crédito"},
      {"05", p.Credito, "Crédito em Conta Corrente Real Time"},
      {"07", TabSheet_doc, "TED CIP"},
      {"08", TabSheet_doc, "TED STR"},
      {"31", p.Titulo, nullptr},
      {"30", TabDDA, "Rastreamento de Titulos (DDA)"},
  };
  const Forma* f = nullptr;
  for (const Forma& x : formas)
    if (codigo == x.codigo) f = &x;
  if (!f) return;
  p.SubPaginas->setVisible(true);
  for (ui::TabSheet* t : {p.Credito, TabSheet_doc, p.Titulo, TabSheet_ChequeOp, TabDDA})
    if (t != TabDDA || escolha) MostraAba(p.SubPaginas, t, t == f->pagina);
  p.SubPaginas->SetActivePage(f->pagina);
  if (f->legenda)
    p.SubPaginas->setTabText(p.SubPaginas->indexOf(f->pagina), QString::fromStdString(f->legenda));
  data::DataSet& m = *MainTable;
  if (codigo == "01") {
    m.FieldByName("INSTRUCAO").Clear();
    if (m.State() == data::DataSetState::Insert) m.FieldByName("TIPO_DOCUMENTO").SetAsString("05");
  }
  // The payment-order cheque, the TED CIP and another bank's title pay what the title says.
  DBEditValor->SetReadOnly(codigo == "02" || codigo == "07" || codigo == "31");
  for (QWidget* w : {static_cast<QWidget*>(Label45), static_cast<QWidget*>(RadiveRadioGroup5)})
    w->setVisible(codigo != "05");
  for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(RadiveDBDateTimeEdit1)})
    w->setVisible(codigo == "05");
  for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(RadiveDBDateTimeEdit4)})
    w->setVisible(codigo == "07" || codigo == "08");
  if (f->pagina == TabSheet_doc) {
    for (QWidget* w : {RadiveRadioGroup2, RadiveRadioGroup3, RadiveRadioGroup4})
      w->setEnabled(true);
    if (escolha && codigo == "07" && m.State() == data::DataSetState::Insert)
      m.FieldByName("CAMPO_LIVRE").SetAsString("C");
    const bool mesmoTitular = Texto(m.FieldByName("CAMPO_LIVRE")) == "D";
    RadiveRadioGroup3->setVisible(!mesmoTitular);
    RadiveRadioGroup4->setVisible(mesmoTitular);
  }
  if (codigo == "31" && Numero(m.FieldByName("CODIGO_BANCO_FORNECEDOR")) > 0) BancoTituloExit(p);
  if (codigo == "30") {
    const std::string banco = Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR"));
    Panel14->setVisible(!banco.empty() && banco != "237");
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::HabilitaPorForma(Pagina& p, const std::string& codigo) {
  const std::string s = p.Aba->objectName().toStdString();
  auto habilita = [&](std::initializer_list<const char*> nomes, bool sim) {
    for (const char* nome : nomes)
      if (auto* w = p.Credito->findChild<QWidget*>(QString::fromStdString(nome + s)))
        w->setEnabled(sim);
  };
  const bool semConta = codigo == "02" || codigo == "10";
  if (p.Banco == 1) {
    habilita({"dbeCodBancoForn"}, codigo != "10");
    habilita({"dbeAgencia", "dbeDigAgencia", "dbeConta", "dbeDigConta"}, !semConta);
  } else if (p.Banco == 356) {
    habilita({"dbeCodBancoForn"}, codigo != "01");
    p.PsqBancoCredito->setEnabled(codigo != "01" &&
                                  Numero(Titulo().FieldByName("CODIGO_FAVORECIDO")) <= 0);
    habilita({"dbeConta", "dbeDigConta"}, !semConta);
  } else if (p.Banco == 341 || (p.Banco == 237 && p.Cnab240)) {
    habilita({"dbeAgencia", "dbeDigAgencia", "dbeConta", "dbeDigConta", "lblAgencia", "lblConta"},
             !semConta);
  }
  if (p.Banco == 237 && p.Cnab240) {
    // The service types each payment form may send; the account page's items past the ninth
    // keep their state.
    static const RegrasItens conta = {{"01", "02", "03", "05", "10", "41"},
                                      {"01", "02", "03", "10", "41"},
                                      {"01", "02", "03", "05", "10", "30", "31", "41", "43"},
                                      {"16", "17", "18", "19", "21", "22", "25", "27"},
                                      {"01", "02", "03", "04", "10", "41"},
                                      {"01", "02", "03", "05", "10", "41"},
                                      {"01", "02", "03", "10", "41"},
                                      {"01", "02", "03", "10", "41"},
                                      {"01", "02", "03", "05", "06", "10", "30", "31", "41", "43"}};
    static const RegrasItens titulo = {{"30", "31"}, {"13", "30", "31"}, {"19", "28"}};
    HabilitaItens(rgTipoServicoBradesco, conta, codigo);
    HabilitaItens(rgTipoServicoDupBradesco, titulo, codigo);
  }
  if (p.Banco == 341) {
    static const std::set<std::string> a = {"01", "02", "03", "05", "10", "41"},
                                       b = {"01", "02", "03", "10", "41"};
    static const RegrasItens conta = {
        a,
        b,
        {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"},
        {"16", "17", "18", "19", "21", "22", "25", "27", "28", "29"},
        {"01", "02", "03", "10", "41", "60"},
        a,
        b,
        b,
        {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"}};
    static const RegrasItens titulo = {{"13", "30", "31"}, {"13", "30", "31"}, {"19", "28"}};
    HabilitaItens(rgTipoServicoItau, conta, codigo);
    HabilitaItens(rgTipoServicoDupItau, titulo, codigo);
  }
  if (p.Banco == 1) {
    rgTipoServicoBB->findChildren<QRadioButton*>()[0]->setEnabled(codigo != "05");
    rgTipoServicoDupBB->setEnabled(codigo != "30" && codigo != "31");
    pnlTipoServPagBB->setVisible(codigo != "04");
  }
  if (p.Banco == 356) rgTipoServicoDupReal->setEnabled(codigo != "30" && codigo != "31");
  if (p.Banco == 409) {
    rgCamaraCompensacaoUnb->findChildren<QRadioButton*>()[2]->setEnabled(codigo == "01");
    const std::set<std::string> conta = {"01", "02"}, ordem = {"04", ""};
    HabilitaItens(rgTipoServicoUnb, {conta, conta, conta, conta, ordem, ordem}, codigo);
  }
  if (!p.TipoChave || (codigo != "45" && codigo != "47")) return;
  // A transfer goes by its key, a payment by its QR code.
  for (QWidget* w : {p.TipoChave, p.Chave}) w->setEnabled(codigo == "45");
  p.QrCode->setEnabled(codigo == "47");
  if (p.Banco == 237 && Editando()) MainTable->FieldByName("FINALIDADE_DOC").SetAsString("01");
  if (p.Banco == 341 && Editando()) MainTable->FieldByName("FINALIDADE_DOC").SetAsString("20");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::LegendaSantander(Pagina& p, ui::TabSheet* pagina,
                                                          bool tributo) {
  std::string nome = p.FormaLancamento->currentText().toStdString();
  const size_t traco = nome.find(" - ");
  nome = nome.empty() || traco == std::string::npos
             ? Texto(MainTable->FieldByName("DESCRICAO_MODALIDADE"))
             : nome.substr(traco + 3);
  if (tributo) nome = "Tributos e Impostos SEM código de barras - " + nome;
  p.SubPaginas->setTabText(p.SubPaginas->indexOf(pagina), QString::fromStdString(nome));
  const bool favorecido = Numero(Titulo().FieldByName("CODIGO_FAVORECIDO")) != 0;
  const bool aberto = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO")) != "01" && !favorecido;
  p.BancoCredito->setEnabled(aberto);
  p.PsqBancoCredito->setEnabled(aberto);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraFavorecido(Pagina& pagina) {
  Pagina* p = &pagina;
  if (!Editando()) return;
  // The favoured party of a new row: the supplier's, or the title's favoured party; Itaú's
  // drawer and payer.
  data::DataSet& m = *MainTable;
  data::DataSet& t = Titulo();
  const bool novo = m.State() == data::DataSetState::Insert;
  const bool itau = p->Banco == 341;
  const bool nome = !p->PnlFavorecido->isHidden();
  const bool dados = !p->PnlDadosFavorecido->isHidden();
  auto vazio = [&m](const char* c) { return Texto(m.FieldByName(c)).empty(); };
  auto copia = [&m, &t](const char* destino, const char* origem) {
    m.FieldByName(destino).SetValue(t.FieldByName(origem).Value());
  };
  if (novo && nome && vazio("RAZAO_SOCIAL_FAVORECIDO"))
    copia("RAZAO_SOCIAL_FAVORECIDO", "RAZAO_SOCIAL_FORNECEDOR");
  if (itau && nome) {
    if (vazio("RAZAO_SOCIAL_SACADOR"))
      m.FieldByName("RAZAO_SOCIAL_SACADOR")
          .SetValue(m.FieldByName("RAZAO_SOCIAL_FAVORECIDO").Value());
    auto empresa = conn_.Prepare(
        "SELECT /*PRG #6018 */ CGC, RAZAO_SOCIAL, TIPO_PESSOA FROM KAPRO_FIS.EMPRESA WHERE "
        "CODIGO_EMPRESA = :codigo_empresa");
    empresa->SetParam("codigo_empresa", t.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
    empresa->Execute();
    if (empresa->Next() && vazio("RAZAO_SOCIAL_PAGADOR")) {
      m.FieldByName("RAZAO_SOCIAL_PAGADOR").SetValue(empresa->Value(1));
      m.FieldByName("TIPO_PESSOA_PAGADOR").SetValue(empresa->Value(2));
      m.FieldByName("CNPJ_CPF_PAGADOR").SetValue(empresa->Value(0));
    }
  }
  if (novo && dados && vazio("CNPJ_CPF_FAVORECIDO")) {
    copia("TIPO_PESSOA_FAVORECIDO", "TIPO_PESSOA_FORNECEDOR");
    copia("CNPJ_CPF_FAVORECIDO", "CGC_FORNECEDOR");
  }
  if (itau && nome && vazio("CNPJ_CPF_SACADOR")) {
    m.FieldByName("TIPO_PESSOA_SACADOR").SetValue(m.FieldByName("TIPO_PESSOA_FAVORECIDO").Value());
    m.FieldByName("CNPJ_CPF_SACADOR").SetValue(m.FieldByName("CNPJ_CPF_FAVORECIDO").Value());
  }
  const double favorecido = Numero(t.FieldByName("CODIGO_FAVORECIDO"));
  if (novo && favorecido != 0) {
    copia("TIPO_PESSOA_FAVORECIDO", "TIPO_PESSOA_FORNECEDOR");
    copia("CNPJ_CPF_FAVORECIDO", "CGC_FAVORECIDO");
    copia("CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO_FAVORECIDO_CCE");
    copia("CODIGO_AGENCIA_FORNECEDOR", "AGENCIA_FAVORECIDO_CCE");
    copia("CONTA_CORRENTE_FORNECEDOR", "CONTA_FAVORECIDO_CCE");
    copia("DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_CCE");
    copia("DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_FAVORECIDO_CCE");
    copia("RAZAO_SOCIAL_FAVORECIDO", "RAZAO_FAVORECIDO");
  }
  if (novo && !vazio("RAZAO_SOCIAL_FAVORECIDO") && !nome)
    m.FieldByName("RAZAO_SOCIAL_FAVORECIDO").Clear();
  if (novo && !vazio("CNPJ_CPF_FAVORECIDO") && !dados) {
    m.FieldByName("TIPO_PESSOA_FAVORECIDO").Clear();
    m.FieldByName("CNPJ_CPF_FAVORECIDO").Clear();
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaModalidadeBB() {
  Pagina* p = PaginaDoBanco();
  if (!p || p->Banco != 1 || !Editando()) return;
  data::DataSet& m = *MainTable;
  m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").Clear();
  m.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").Clear();
  const bool novo = m.State() == data::DataSetState::Insert;
  if (novo) {
    m.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("F");
    m.FieldByName("FINALIDADE_DOC").SetAsString("20");
  }
  const int item = p->FormaLancamento->currentIndex();
  if (item < 0 || item >= static_cast<int>(p->Codigos.size())) return;
  const std::string codigo = p->Codigos[static_cast<size_t>(item)];
  m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString(codigo);
  auto semContribuinte = [&m] {
    m.FieldByName("TIPO_CONTRIBUINTE").Clear();
    m.FieldByName("ID_CONTRIBUINTE").Clear();
  };
  if (codigo == "01") {
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString("1");
    semContribuinte();
  } else if (codigo == "02") {
    m.FieldByName("CONTA_CORRENTE_FORNECEDOR").SetAsString("");
    m.FieldByName("DIGITO_CONTA_FORNECEDOR").SetAsString("");
    semContribuinte();
  } else if (codigo == "03") {
    semContribuinte();
  } else if (codigo == "04") {
    m.FieldByName("FINALIDADE_DOC").SetAsString("30");
    semContribuinte();
  } else if (codigo == "05") {
    if (novo) m.FieldByName("FINALIDADE_DOC").SetAsString("20");
  } else if (codigo == "10") {
    for (const char* c :
         {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
          "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
      m.FieldByName(c).Clear();
  } else if (novo) {
    m.FieldByName("FINALIDADE_DOC").SetAsString("98");
    if (codigo == "18") {
      m.FieldByName("CODIGO_RECEITA_TRIBUTO").SetAsString("6106");
      m.FieldByName("VALOR_RECEITA_BRUTA_ACUMULADA").SetAsFloat(0);
    }
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormaLancamentoChange(Pagina& p, int indice) {
  if (!Editando() || indice < 0 || indice >= static_cast<int>(p.Codigos.size())) return;
  // A payment form that names the account's bank shows that bank's name, not the old one's.
  data::Field& banco = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR");
  const std::string bancoAntes = Texto(banco);
  auto nomeDoBanco = [&] {
    if (Texto(banco) == bancoAntes || Texto(banco).empty()) return;
    MainTable->FieldByName("BANCO_CREDITO").SetAsString(NomeBanco(conn_, banco.Value()));
  };
  if (p.Banco == 1) {
    std::string nome = p.FormaLancamento->itemText(indice).toStdString();
    MainTable->FieldByName("DESCRICAO_MODALIDADE").SetAsString(nome.substr(nome.find(" - ") + 3));
    SetaModalidadeBB();
    nomeDoBanco();
    ConfiguraTelaModalidade();
    return;
  }
  const std::string codigo = p.Codigos[static_cast<size_t>(indice)];
  AjustaFormaLancamento(p.Banco, codigo);
  nomeDoBanco();
  escolhendo_ = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{escolhendo_};
  if (p.Banco == 745) {
    for (const char* c : {"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS",
                          "FINALIDADE_DOC", "CODIGO_COMPENSACAO"})
      MainTable->FieldByName(c).Clear();
    if (MainTable->State() == data::DataSetState::Insert)
      MainTable->FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("F");
    if (codigo != "073") MainTable->FieldByName("CODIGO_FILIAL").Clear();  // cheque keeps it
  }
  MainTable->FieldByName("MODALIDADE_PAGAMENTO").SetAsString(codigo);
  std::string nome = p.FormaLancamento->itemText(indice).toStdString();
  nome = nome.substr(nome.find(" - ") + 3);
  MainTable->FieldByName("DESCRICAO_MODALIDADE").SetAsString(nome);
  ConfiguraTelaModalidade();
}

ui::DBRadioGroup* TF_Titulo_Pagar_Detalhe_Modalidade::SafraTipoDocumento(const std::string& nome,
                                                                         QWidget* pai) {
  auto* r = new ui::DBRadioGroup(nome, " Tipo Documento ", pai);
  r->SetItems(
      {"Duplicata", "Nota Fiscal", "Recibo", "NFF", "Bloqueto", "Outros", "Nota Promissória"});
  EmColunas(r, 4);
  r->Values = {"DUP", "NF", "REC", "NFF", "BLQ", "OUT", "NP"};
  r->SetDataSource(&detalhe_.DS_Titulo_Modalidade);
  r->SetDataField("TIPO_DOCUMENTO");
  return r;
}

ui::DBRadioGroup* TF_Titulo_Pagar_Detalhe_Modalidade::SafraCodigoOcorrencia(const std::string& nome,
                                                                            QWidget* pai) {
  auto* r = new ui::DBRadioGroup(nome, " Código Ocorrência ", pai);
  r->SetItems({"Inclusão", "Alteração", "Exclusão", "Autorização", "Bloqueio", "Desbloqueio"});
  EmColunas(r, 3);
  r->Values = {"01", "02", "03", "04", "05", "06"};
  r->SetDataSource(&detalhe_.DS_Titulo_Modalidade);
  r->SetDataField("INDICATIVO_FORMA_PAGAMENTO");
  return r;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ckb_Sofisa_tipo_chave_pixPropertiesChange() {
  edt_Sofisa_chave_pix->setMaxLength(
      pagar::TamanhoChavePix(ValorDoGrupo(ckb_Sofisa_tipo_chave_pix)));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::LigaChavePix(ui::DBEdit* chave, QWidget* grupo,
                                                      std::function<std::string()> tipo,
                                                      bool limpa) {
  chave->OnExit = [this, chave, tipo] {
    RunAction([this, chave, tipo] { ChavePixExit(chave, tipo()); });
  };
  QObject::connect(chave, &QLineEdit::textEdited, this, [chave, tipo] {
    const std::string tipoChave = tipo();
    const std::string atual = chave->Text();
    std::string aceita;
    for (char c : atual)
      if (pagar::AceitaTeclaChavePix(tipoChave, static_cast<unsigned char>(c)) || c == '+')
        aceita += c;
    aceita = pagar::CompletaTelefonePix(tipoChave, aceita);
    if (aceita != atual) {
      chave->SetText(aceita);
      chave->setCursorPosition(static_cast<int>(aceita.size()));
    }
  });
  auto muda = [this, chave, tipo, limpa] {
    chave->setMaxLength(pagar::TamanhoChavePix(tipo()));
    if (limpa && Editando()) MainTable->FieldByName("CHAVE_PIX").Clear();
  };
  if (auto* combo = dynamic_cast<QComboBox*>(grupo))
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), this, muda);
  else if (auto* radio = dynamic_cast<ui::RadioGroup*>(grupo))
    AposClique(radio, muda);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixExit(ui::DBEdit* chave, const std::string& tipo) {
  if (devolvendoFoco_) return;
  std::string texto = chave->Text();
  if (const pagar::Rejeicao r = pagar::ChecaChavePix(tipo, texto)) {
    ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    DevolveFoco(chave);
    Abort();
  }
  if (texto != chave->Text()) chave->SetText(texto);
  if (Editando()) MainTable->FieldByName("CHAVE_PIX").SetAsString(texto);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick() {
  const bool pix = rgpBanrisulCamaraCompensacao->ItemIndex() == 2;
  if (rgpBanrisulCamaraCompensacao->isEnabled()) {
    for (QWidget* w : std::initializer_list<QWidget*>{pnlBanrisulPix, ckb_Banrisul_tipo_chave_pix,
                                                      ckb_Banrisul_tipo_conta_pix})
      w->setEnabled(pix);
    HabilitaCampo(edt_Banrisul_chave_pix, pix);
  }
  if (!MainTable || !MainTable->Active()) return;
  const std::string codigo = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO"));
  if (codigo != "45" && Editando()) {
    MainTable->FieldByName("CHAVE_PIX").Clear();
    MainTable->FieldByName("TIPO_CHAVE").Clear();
  }
  if (const pagar::Rejeicao r = pagar::ChecaPixBanrisul(pix, codigo, "", "");
      r && pix && codigo != "45") {
    ui::MessageBox(*r, pagar::kTituloOpcaoNaoDisponivel, ui::MsgIcon::Information);
    Abort();
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ckb_Banrisul_tipo_chave_pixClick() {
  const int tipo = ckb_Banrisul_tipo_chave_pix->ItemIndex();
  const bool conta = !ckb_Banrisul_tipo_chave_pix->isEnabled() || tipo == 4 || tipo < 0;
  Pagina* p = nullptr;
  for (auto& x : Paginas)
    if (x->Banco == 41) p = x.get();
  for (const char* nome :
       {"dbeCodBancoForn", "dbeAgencia", "dbeDigAgencia", "dbeConta", "dbeDigConta"})
    if (auto* w = p->Credito->findChild<QWidget*>(
            QString::fromStdString(std::string(nome) + "tabBanrisul")))
      HabilitaCampo(w, conta);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConstroiTributoBanco(Pagina& p) {
  data::DataSource* ds = &detalhe_.DS_Titulo_Modalidade;
  // The page's and its controls' names, by bank.
  struct Nomes {
    int banco;
    const char *pagina, *exercicio, *lblExercicio, *lblReferencia, *referencia, *lblCodigo, *codigo,
        *pesquisa, *descricao;
  };
  static const Nomes kNomes[] = {
      {41, "tabBanrisulTributo", "edtExercicioBanrisul", "LblExercicioBanrisul",
       "lblBanrisulTributoNumeroReferencia", "edtBanrisulTributoNumeroReferencia",
       "lblBanrisulTributoCodPagamento", "edtBanrisulTributoCodPagamento",
       "btnBanrisulTributoCodPagamento", "ettBanrisulTributoCodPagamento"},
      {637, "tabSofisaTributo", "edtExercicioSofisa", "LblExercicioSofisa",
       "lblSofisaTributoNumeroReferencia", "edtSofisaTributoNumeroReferencia",
       "lblSofisaTributoCodPagamento", "edtSofisaTributoCodPagamento",
       "btnSofisaTributoCodPagamento", "ettSofisaTributoCodPagamento"},
      {756, "TbSTributoSicoob", "DBEditExercicioSicoob", "LblExercicioSicoob", "Label310",
       "DBEdit189", "Label320", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob",
       "DBText25"}};
  const Nomes* n = nullptr;
  for (const Nomes& k : kNomes)
    if (k.banco == p.Banco) n = &k;
  if (!n) return;
  const std::string s = n->pagina;
  p.Tributo = p.SubPaginas->AddPage(n->pagina, "Tributo");
  Grade g(p.Tributo);
  g.Linha("lblIdContribuinte" + s, "Contribuinte",
          {Edita("dbeIdContribuinte" + s, p.Tributo, ds, "ID_CONTRIBUINTE", 18),
           Edita("dbeNomeContribuinte" + s, p.Tributo, ds, "NOME_CONTRIBUINTE", 40)});
  g.Linha("lblCodReceita" + s, "Código Receita",
          {Edita("dbeCodReceita" + s, p.Tributo, ds, "CODIGO_RECEITA_TRIBUTO", 6)});
  p.Exercicio = Edita(n->exercicio, p.Tributo, ds, "EXERCICIO", 10);
  p.LblExercicio = new ui::Label(n->lblExercicio, "Exercício", p.Tributo);
  auto* linha = new QHBoxLayout;
  linha->addWidget(p.LblExercicio);
  linha->addWidget(p.Exercicio);
  linha->addStretch();
  g.g->addLayout(linha, g.linha++, 0, 1, 2);
  // The DARF's reference number and payment code, shown for it alone.
  p.Referencia = Edita(n->referencia, p.Tributo, ds, "NUMERO_REFERENCIA_TRIBUTO", 17);
  auto* codigo = Edita(n->codigo, p.Tributo, ds, "CODIGO_PARAMETRO_PAG_INSS", 6);
  codigo->OnExit = [this] { RunAction([this] { CodigoPagamentoExit(true); }); };
  auto* pesquisa = new ui::SpeedButton(n->pesquisa, "...", p.Tributo);
  pesquisa->setToolTip("Pesquisa Código de Pagamento");
  pesquisa->OnClick = [this, codigo] {
    RunAction([this, codigo] { PesquisaCodigoPagamento(codigo, true); });
  };
  codigo->OnKeyDown = [codigo, pesquisa](int& key, int) {
    if (key == Qt::Key_F3 && codigo->isEnabled() && codigo->isVisible()) pesquisa->Click();
  };
  auto* descricao = new ui::DBText(n->descricao, p.Tributo);
  descricao->SetDataSource(ds);
  descricao->SetDataField("DESCRICAO_PARAMETRO_PAG_INSS");
  auto* lblReferencia = ui::Caption(n->lblReferencia, "Número Referência");
  auto* lblCodigo = ui::Caption(n->lblCodigo, "Código Pagamento");
  g.g->addWidget(lblReferencia, g.linha, 0);
  g.g->addWidget(p.Referencia, g.linha++, 1, Qt::AlignLeft);
  g.g->addWidget(lblCodigo, g.linha, 0);
  auto* linhaCodigo = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{codigo, pesquisa, descricao})
    linhaCodigo->addWidget(w);
  linhaCodigo->addStretch();
  g.g->addLayout(linhaCodigo, g.linha++, 1);
  g.Fim();
  p.ControlesReferencia = {lblReferencia, p.Referencia, lblCodigo, codigo, pesquisa, descricao};
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConstroiTributos(Pagina& p) {
  data::DataSource* ds = &detalhe_.DS_Titulo_Modalidade;
  const std::string s = p.Banco == 356   ? "Real"
                        : p.Banco == 409 ? "Unb"
                        : p.Banco == 341 ? "Itau"
                        : p.Banco == 1   ? "BB"
                        : p.Banco == 33  ? "Santander"
                                         : "Bradesco";
  auto grupo = [&](const std::string& nome, const std::string& legenda, QWidget* pai,
                   const char* campo, std::vector<std::string> itens,
                   std::vector<std::string> valores) {
    auto* r = new ui::DBRadioGroup(nome, legenda, pai);
    r->SetItems(itens);
    EmColunas(r, itens.size() > 4 ? 4 : 2);
    r->Values = std::move(valores);
    r->SetDataSource(ds);
    r->SetDataField(campo);
    return r;
  };
  // The contributor's document kinds; the tax page of Unibanco, Itaú and Santander swaps CNPJ
  // and CPF.
  const std::vector<std::string> documentos = {
      "CNPJ", "CPF", "NIT / PIS / PASEP", "CEI", "NB", "Nº do Título", "DEBCAD", "REFERÊNCIA"};
  const std::vector<std::string> valores = {"1", "2", "3", "4", "6", "7", "8", "9"};
  const std::vector<std::string> trocados = {"2", "1", "3", "4", "6", "7", "8", "9"};

  p.Tributo = p.SubPaginas->AddPage("TabTributo" + s, "Tributo ");
  {
    Grade g(p.Tributo);
    g.Inteira(grupo(p.Banco == 356   ? "cxDBRadioGroup1"
                    : p.Banco == 409 ? "cxDBRadioGroup8"
                    : p.Banco == 341 ? "cxDBRadioGroup9"
                                     : "rgContribuinteTributo" + s,
                    " Identificação do Contribuinte ", p.Tributo, "TIPO_CONTRIBUINTE", documentos,
                    p.Banco == 409 || p.Banco == 341 || p.Banco == 33 ? trocados : valores));
    g.Linha("lblIdContribuinte" + s, "Contribuinte",
            {Edita("dbeIdContribuinte" + s, p.Tributo, ds, "ID_CONTRIBUINTE", 18),
             Edita("dbeNomeContribuinte" + s, p.Tributo, ds, "NOME_CONTRIBUINTE", 40)});
    ui::DBEdit* receita = Edita("dbeCodReceita" + s, p.Tributo, ds, "CODIGO_RECEITA_TRIBUTO", 6);
    if (p.Banco == 409) {
      psqCodPagGPSUnb = new ui::SpeedButton("psqCodPagGPSUnb", "...", p.Tributo);
      psqCodPagGPSUnb->setToolTip("Pesquisa Código de Pagamento GPS");
      psqCodPagGPSUnb->OnClick = [this] { RunAction([this] { psqCodPagGPSUnbClick(); }); };
      receita->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_F3 && psqCodPagGPSUnb->isVisible()) psqCodPagGPSUnb->Click();
      };
      g.Linha("lblCodReceita" + s, "Código Receita", {receita, psqCodPagGPSUnb});
    } else {
      g.Linha("lblCodReceita" + s, "Código Receita", {receita});
    }
    // One panel per kind of tax data, two to a line.
    auto* caixa = new QWidget(p.Tributo);
    auto* grade = new QGridLayout(caixa);
    grade->setContentsMargins(0, 0, 0, 0);
    int paineis = 0;
    g.Inteira(caixa);
    auto painel = [&](char letra, const std::string& nome, const std::string& legenda,
                      std::initializer_list<QWidget*> controles) {
      auto* w = new ui::Panel(nome, caixa);
      auto* l = new QHBoxLayout;
      l->setContentsMargins(0, 0, 0, 0);
      if (!legenda.empty()) l->addWidget(ui::Caption("lbl" + nome, legenda));
      for (QWidget* c : controles) {
        c->setParent(w);
        l->addWidget(c);
      }
      l->addStretch();
      ui::SetLayout(w, l);
      p.Paineis[letra] = w;
      if (letra == 'T') {  // the service type on a line of its own
        paineis += paineis % 2;
        grade->addWidget(w, paineis / 2, 0, 1, 2);
        paineis += 2;
      } else {
        grade->addWidget(w, paineis / 2, paineis % 2);
        ++paineis;
      }
      return w;
    };
    p.LblExercicio =
        new ui::Label(p.Banco == 356 ? "lblExercicio" : "lblExercicio" + s, "Exercício", p.Tributo);
    painel('E', p.Banco == 356 ? "pnlDataExercicio" : "pnlDataExercicio" + s, "",
           {p.LblExercicio, Edita("dbeExercicio" + s, p.Tributo, ds, "EXERCICIO", 10)});
    painel('P', "pnlParcelaTributo" + s, "Parcela / Notificação",
           {Edita("dbeParcela" + s, p.Tributo, ds, "NUMERO_PARCELA_NOTIFICACAO", 14)});
    painel('R', "pnlReceitaTributo" + s, "Receita Bruta Acumulada",
           {Edita("dbeReceitaBruta" + s, p.Tributo, ds, "VALOR_RECEITA_BRUTA_ACUMULADA", 14)});
    painel('O', "pnlValorOutrasEntidades" + s, "Valor Outras Entidades",
           {Edita("dbeOutrasEntidades" + s, p.Tributo, ds, "VALOR_OUTRAS_ENTIDADES", 14)});
    painel('I', "pnlIeTributo" + s, "Inscrição Estadual",
           {Edita("dbeInscricao" + s, p.Tributo, ds, "INSCRICAO_ESTADUAL", 16)});
    painel('D', "pnlDividaAtivaTributo" + s, "Dívida Ativa / Etiqueta",
           {Edita("dbeDividaAtiva" + s, p.Tributo, ds, "CODIGO_DIVIDA_ATIVA", 16)});
    if (p.Banco == 356 || p.Banco == 1)
      painel('F', "pnlFGTS" + s, "Identificador FGTS / Lacre",
             {Edita("dbeIdFgts" + s, p.Tributo, ds, "ID_FGTS", 16),
              Edita("dbeLacre" + s, p.Tributo, ds, "NUMERO_LACRE_CONECT_SOCIAL", 9),
              Edita("dbeDigLacre" + s, p.Tributo, ds, "DIGITO_LACRE_CONECT_SOCIAL", 2)});
    if (p.Banco == 341 || p.Banco == 237) {
      const bool itau = p.Banco == 341;
      painel('H', "pnlHonorario" + s, "Valor Honorário",
             {Edita("dbeHonorario" + s, p.Tributo, ds, "VALOR_HONORARIO", 14)});
      // The INSS payment code: searched, and refused on leaving when unknown.
      ui::DBEdit* codigo =
          Edita("dbtCodigoPagamento" + s, p.Tributo, ds, "CODIGO_PARAMETRO_PAG_INSS", 6);
      codigo->OnExit = [this] { RunAction([this] { CodigoPagamentoExit(true); }); };
      auto* pesquisa = new ui::SpeedButton("psqCodigoPagamento" + s, "...", p.Tributo);
      pesquisa->setToolTip("Pesquisa Código de Pagamento");
      pesquisa->OnClick = [this, codigo] {
        RunAction([this, codigo] { PesquisaCodigoPagamento(codigo, true); });
      };
      codigo->OnKeyDown = [codigo, pesquisa](int& key, int) {
        if (key == Qt::Key_F3 && codigo->isEnabled() && codigo->isVisible()) pesquisa->Click();
      };
      auto* descricao = new ui::DBText("lblDescricaoPagamento" + s, p.Tributo);
      descricao->SetDataSource(ds);
      descricao->SetDataField("DESCRICAO_PARAMETRO_PAG_INSS");
      painel('C', itau ? "pnlCodigoPagamento" : "pnlCodigoPagamento" + s, "Código Pagamento INSS",
             {codigo, pesquisa, descricao});
      (itau ? dbtCodigoPagamentoItau : dbtCodigoPagamentoBradesco) = codigo;
      (itau ? psqCodigoPagamentoItau : psqCodigoPagamentoBradesco) = pesquisa;
    }
    if (p.Banco == 409) {
      ui::DBEdit* tipo = Edita("dbeTipoDocUnb", p.Tributo, ds, "TIPO_DOCUMENTO", 4);
      psqTipoDocUnb = new ui::SpeedButton("psqTipoDocUnb", "...", p.Tributo);
      psqTipoDocUnb->setToolTip("Pesquisa Tipo de Documento");
      psqTipoDocUnb->OnClick = [this] { RunAction([this] { psqTipoDocUnbClick(); }); };
      tipo->OnKeyDown = [this](int& key, int) {
        if (key == Qt::Key_F3 && psqTipoDocUnb->isVisible()) psqTipoDocUnb->Click();
      };
      painel('K', "pnlTipoDocumentoTribUnb", "Tipo Documento", {tipo, psqTipoDocUnb});
    }
    // Itaú's and Bradesco's service types leave the tax inquiry out.
    const bool curto = p.Banco == 341 || p.Banco == 237;
    painel(
        'T', "pnlTipoServicoTributo" + s, "",
        {curto ? grupo(p.Banco == 341 ? "cxDBRadioGroup11" : "rgTipoServicoTributo" + s,
                       " Tipo de Serviço ", p.Tributo, "FINALIDADE_DOC",
                       {"Pagamento de Tributos", "Pagamento Benefícios", "Pagamentos Diversos"},
                       {"22", "90", "98"})
               : grupo(p.Banco == 356   ? "cxDBRadioGroup2"
                       : p.Banco == 409 ? "cxDBRadioGroup7"
                                        : "rgTipoServicoTributo" + s,
                       " Tipo de Serviço ", p.Tributo, "FINALIDADE_DOC",
                       {"Consulta de Tributos a pagar", "Pagamento de Contas, Tributos e Impostos",
                        "Pagamento Benefícios", "Pagamentos Diversos"},
                       {"14", "22", "90", "98"})});
    // Banco do Brasil's taxes carry no reference number.
    if (p.Banco != 1) {
      p.Referencia = Edita(p.Banco == 356 ? "dbeReferenciaTributo" : "dbeReferencia" + s, p.Tributo,
                           ds, "NUMERO_REFERENCIA_TRIBUTO", 18);
      p.LblReferencia = ui::Caption(p.Banco == 356 ? "lblReferenciaTributo" : "lblReferencia" + s,
                                    "Número Referência");
      painel('N', "pnlNumReferencia" + s, "", {p.LblReferencia, p.Referencia});
    }
    g.Fim();
  }
  if (p.Banco == 409 || p.Banco == 1) return;
  p.Ipva = p.SubPaginas->AddPage(p.Banco == 237 ? "TabIpvaBradeco" : "TabIpva" + s, "Ipva");
  Grade g(p.Ipva);
  g.Inteira(grupo(p.Banco == 356   ? "cxDBRadioGroup3"
                  : p.Banco == 341 ? "cxDBRadioGroup12"
                                   : "rgContribuinteIpva" + s,
                  " Identificação do Contribuinte ", p.Ipva, "TIPO_CONTRIBUINTE", documentos,
                  valores));
  g.Linha("lblIdContribuinteIpva" + s, "Contribuinte",
          {Edita("dbeIdContribuinteIpva" + s, p.Ipva, ds, "ID_CONTRIBUINTE", 18),
           Edita("dbeNomeContribuinteIpva" + s, p.Ipva, ds, "NOME_CONTRIBUINTE", 40)});
  g.Linha("lblRenavam" + s, "Renavam",
          {Edita("dbeRenavam" + s, p.Ipva, ds, "RENAVAM", 12), ui::Caption("lblPlaca" + s, "Placa"),
           Edita("dbePlaca" + s, p.Ipva, ds, "PLACA", 8)});
  g.Linha("lblUF" + s, "UF",
          {Edita("dbeUF" + s, p.Ipva, ds, "UNIDADE_FEDERATIVA", 3),
           ui::Caption("lblMunicipio" + s, "Município"),
           Edita("dbeMunicipio" + s, p.Ipva, ds, "CODIGO_MUNICIPIO", 8),
           ui::Caption("lblExercicioIpva" + s, "Exercício"),
           Edita("dbeExercicioIpva" + s, p.Ipva, ds, "EXERCICIO", 6)});
  std::vector<std::string> parcelas = {"Parcela Única com Desconto", "Parcela Única sem Desconto"};
  std::vector<std::string> numeros = {"1", "2"};
  for (int i = 1; i <= 6; ++i) {
    parcelas.push_back("Parcela Nº " + std::to_string(i));
    numeros.push_back(std::to_string(i + 2));
  }
  if (p.Banco == 341 || p.Banco == 237) {
    parcelas.insert(parcelas.begin(), "Pagamento de DPVAT");
    numeros.insert(numeros.begin(), "0");
  }
  auto* parcela = new ui::Panel("pnlParcelaIpva" + s, p.Ipva);
  ui::Lay(parcela,
          ui::Row({grupo(p.Banco == 356   ? "cxDBRadioGroup4"
                         : p.Banco == 341 ? "cxDBRadioGroup13"
                                          : "rgParcelaIpva" + s,
                         " Parcela ", parcela, "NUMERO_PARCELA_NOTIFICACAO", parcelas, numeros)}));
  if (p.Banco == 356) p.ParcelaIpva = parcela;
  g.Inteira(parcela);
  g.Fim();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaPaginaHSBC(Pagina& p, const std::string& codigo) {
  if (codigo == "30" || codigo == "31") {
    p.SubPaginas->setTabText(p.SubPaginas->indexOf(p.Titulo),
                             codigo == "30"
                                 ? "Liquidação de Títulos em Carteira de Cobrança no HSBC"
                                 : "Liquidação de Títulos em Carteira em outros Bancos");
    // A stored title names its bank and takes the bank's bar-code type.
    if (!escolhendo_ && Numero(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")) > 0)
      BancoTituloExit(p);
    return;
  }
  const FormaHSBC* forma = nullptr;
  for (const FormaHSBC& f : kFormasContaHSBC)
    if (codigo == f.codigo) forma = &f;
  if (!forma) return;
  p.SubPaginas->setTabText(p.SubPaginas->indexOf(p.Credito), forma->legenda);
  const QPalette cores = QApplication::palette();
  auto trava = [&](std::initializer_list<const char*> nomes, bool editavel) {
    for (const char* nome : nomes)
      if (auto* e = dynamic_cast<ui::DBEdit*>(p.Credito->findChild<QWidget*>(
              QString::fromStdString(std::string(nome) + "TabHSBC")))) {
        e->SetReadOnly(!editavel);
        ui::SetColor(e, cores.color(editavel ? QPalette::Base : QPalette::Button));
      }
  };
  trava({"dbeAgencia", "dbeDigAgencia"}, forma->agencia);
  trava({"dbeConta", "dbeDigConta"}, forma->conta);
  RadiveDBRadioGroup12->SetReadOnly(!forma->servico);
  pnlInssHSBC->setVisible(codigo == "34");
  // A DOC opens the older Bradesco page's two purpose groups as well.
  if (codigo == "03" && RadiveRadioGroup3)
    for (QWidget* w : {RadiveRadioGroup3, RadiveRadioGroup4}) w->setEnabled(true);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FavorecidoExit() {
  if (!Editando() || Texto(MainTable->FieldByName("RAZAO_SOCIAL_FAVORECIDO")).empty()) return;
  const std::string tipo =
      pagar::TipoPessoaDoDocumento(Texto(MainTable->FieldByName("CNPJ_CPF_FAVORECIDO")));
  if (!tipo.empty()) MainTable->FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString(tipo);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FinalidadeHSBC() {
  if (Editando() && Texto(MainTable->FieldByName("FINALIDADE_DOC")).empty())
    MainTable->FieldByName("FINALIDADE_DOC").SetAsString("20");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaCodigoPagamento(QWidget* edit, bool estrito) {
  edit->setFocus();
  PesquisaArgs a;
  a.SQL =
      "SELECT /*PRG #6018 */ P.CODIGO \"Código\", SUBSTR(P.DESCRICAO, 1, 250) \"Descrição\" "
      "FROM KAPRO_RH.PARAMETRO_PAGAMENTO_INSS P ORDER BY P.CODIGO";
  a.ResultField = 1;
  a.DefaultField = 2;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString(v.AsString());
  CodigoPagamentoExit(estrito);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodigoPagamentoExit(bool estrito) {
  if (!Editando()) return;
  data::DataSet& m = *MainTable;
  const std::string codigo = Texto(m.FieldByName("CODIGO_PARAMETRO_PAG_INSS"));
  if (codigo.empty() || std::atoi(codigo.c_str()) == 0) return;
  bool achou = false;
  try {
    auto st = conn_.Prepare(
        "SELECT /*PRG #6018 */ ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO FROM "
        "KAPRO_RH.PARAMETRO_PAGAMENTO_INSS WHERE CODIGO = :CODIGO_PARAMETRO_PAG_INSS");
    st->SetParam("CODIGO_PARAMETRO_PAG_INSS",
                 Variant(static_cast<double>(std::atoi(codigo.c_str()))));
    st->Execute();
    achou = st->Next();
    m.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").SetValue(achou ? st->Value(0) : Variant::Null());
    m.FieldByName("DESCRICAO_PARAMETRO_PAG_INSS").SetValue(achou ? st->Value(1) : Variant::Null());
  } catch (const std::exception&) {
    return;
  }
  if (!achou && estrito)
    ui::MessageDlg("Atenção! \nCódigo de Pagamento não localizado!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqCodPagGPSUnbClick() {
  if (auto* e = findChild<QWidget*>("dbeCodReceitaUnb")) e->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(SQL_TipoDocUnb);
  pesquisa.ResultField = 1;
  pesquisa.WordSearch = false;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("CODIGO_RECEITA_TRIBUTO").SetAsString(v.AsString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick() {
  if (auto* e = findChild<QWidget*>("dbeTipoDocUnb")) e->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(SQL_TipoDocUnb);
  pesquisa.ResultField = 3;
  pesquisa.WordSearch = false;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("TIPO_DOCUMENTO").SetAsString(v.AsString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaFormaLancamento(int banco,
                                                               const std::string& codigo) {
  data::DataSet& m = *MainTable;
  const bool novo = m.State() == data::DataSetState::Insert;
  auto limpa = [&m](std::initializer_list<const char*> campos) {
    for (const char* c : campos) m.FieldByName(c).Clear();
  };
  auto poe = [&m](const char* campo, const char* valor) {
    m.FieldByName(campo).SetAsString(valor);
  };
  auto semContribuinte = [&] { limpa({"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"}); };
  auto em = [&codigo](std::initializer_list<const char*> codigos) {
    return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end();
  };
  const std::initializer_list<const char*> conta = {
      "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
      "DIGITO_CONTA_FORNECEDOR"};
  // A PIX transfer takes the supplier's key where the row has none, a PIX by QR code no key;
  // neither is paid to an account.
  auto pix = [&] {
    if (codigo == "45") {
      const Variant fornecedor = Titulo().FieldByName("CODIGO_FORNECEDOR").Value();
      for (const char* c : {"CHAVE_PIX", "TIPO_CHAVE"})
        if (Texto(m.FieldByName(c)).empty())
          m.FieldByName(c).SetAsString(
              BuscaValorCampo(conn_, "KAPRO_MAT.FORNECEDOR", c, "CODIGO_FORNECEDOR", "", fornecedor)
                  .AsString());
      limpa({"PIX_QRCODE"});
    }
    if (codigo == "47") limpa({"TIPO_CHAVE", "CHAVE_PIX"});
    if (em({"45", "47"})) {
      limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
      limpa(conta);
    }
  };
  if (banco == 356) {
    limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    if (novo) {
      poe("TIPO_PESSOA_FAVORECIDO", "F");
      poe("TIPO_CONTRIBUINTE", "2");
      poe("FINALIDADE_DOC", "20");
    }
    if (em({"01", "10"})) poe("CODIGO_BANCO_FORNECEDOR", "356");
    if (em({"02", "10"})) {
      poe("CONTA_CORRENTE_FORNECEDOR", "");
      poe("DIGITO_CONTA_FORNECEDOR", "");
    }
    if (em({"01", "02", "03", "10", "31", "41", "43"})) semContribuinte();
    if (codigo == "11" && novo)
      poe("FINALIDADE_DOC", Numero(m.FieldByName("PAGAMENTO_FGTS")) == 0 ? "98" : "22");
    if (em({"16", "17", "18", "22", "23", "24", "25"}) && novo) poe("FINALIDADE_DOC", "22");
    if (codigo == "18" && novo) {
      poe("CODIGO_RECEITA_TRIBUTO", "6106");
      m.FieldByName("VALOR_RECEITA_BRUTA_ACUMULADA").SetAsFloat(0);
    }
    if (em({"26", "27"})) poe("FINALIDADE_DOC", "22");
    if (codigo == "27") poe("NUMERO_PARCELA_NOTIFICACAO", "5");
    if (em({"30", "31"})) poe("FINALIDADE_DOC", "98");
    // The taxes are paid for no favoured party.
    if (!em({"01", "02", "03", "10", "11", "30", "31", "41", "43"})) {
      poe("RAZAO_SOCIAL_FAVORECIDO", "");
      poe("TIPO_PESSOA_FAVORECIDO", "");
    }
  } else if (banco == 409) {
    limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    if (novo) {
      poe("TIPO_PESSOA_FAVORECIDO", "F");
      poe("CODIGO_COMPENSACAO", "5");
    }
    if (em({"01", "02", "03", "04", "30", "31"})) semContribuinte();
    if (em({"01", "02"}) && novo) poe("FINALIDADE_DOC", "2");
    if (em({"02", "03", "04"})) poe("CODIGO_BANCO_FORNECEDOR", "409");
    if (codigo == "03") poe("FINALIDADE_DOC", "");
    if (codigo == "04" && novo) poe("FINALIDADE_DOC", "7");
    if (codigo == "31") poe("FINALIDADE_DOC", "9");
    if (em({"05", "06", "07"})) {
      poe("TIPO_CONTRIBUINTE", "1");
      poe("FINALIDADE_DOC", "6");
    }
    if (codigo == "05" && novo) poe("CODIGO_RECEITA_TRIBUTO", "6106");
  } else if (banco == 399) {
    Pagina& p = *PaginaDoBanco();
    if (codigo != "34") limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    if (codigo == "01" && novo) poe("TIPO_CONTA", "1");
    if (codigo == "05") poe("TIPO_CONTA", "2");
    if (codigo == "34") poe("FINALIDADE_DOC", "95");
    const bool semBanco = Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR")).empty();
    if (em({"01", "02", "05", "07", "34"}) && semBanco) {
      poe("CODIGO_BANCO_FORNECEDOR", "399");
      auto* e = dynamic_cast<ui::DBEdit*>(p.Credito->findChild<QWidget*>("dbeCodBancoFornTabHSBC"));
      if (e && e->OnExit) e->OnExit();
    }
    if (em({"30", "31"})) {
      poe("TIPO_CONTA", "1");
      poe("FINALIDADE_DOC", "1");
    }
    if (codigo == "31" && Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR")) == "399")
      limpa({"CODIGO_BANCO_FORNECEDOR"});
    if (codigo == "30" && semBanco) {
      poe("CODIGO_BANCO_FORNECEDOR", "399");
      BancoTituloExit(p);
    }
  } else if (banco == 33) {
    limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    if (codigo != kFormasSantander.front().first) {
      const Variant fornecedor = BancoDoFornecedor();
      if (!fornecedor.IsNullOrEmpty()) {
        m.FieldByName("CODIGO_BANCO_FORNECEDOR")
            .SetAsFloat(StrToFloatDef(RetiraEspacos(fornecedor.AsString()), 0));
        const Variant nome = BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "",
                                             m.FieldByName("CODIGO_BANCO_FORNECEDOR").Value());
        m.FieldByName("BANCO_CREDITO").SetAsString(nome.IsNullOrEmpty() ? "" : nome.AsString());
      }
    }
    if (novo) poe("FINALIDADE_DOC", "20");
    if (codigo == "01") {
      poe("CODIGO_COMPENSACAO", "000");
      if (Numero(m.FieldByName("CODIGO_BANCO_FORNECEDOR")) != 33) {
        ui::MessageBox(
            "Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco "
            "Santander para efetuar o pagamento!!",
            ".:: Somente Transferência Bancária ::.", ui::MsgIcon::Information);
        poe("CODIGO_BANCO_FORNECEDOR", "33");
      }
    }
    if (codigo == "03") poe("CODIGO_COMPENSACAO", "700");
    if (codigo == "10") limpa(conta);
    // Only the account forms send the title's payment-file observation.
    if (!em({"01", "03", "05", "10", "20"}) &&
        !Texto(Titulo().FieldByName("OBSERVACAO_PAGFOR")).empty())
      ui::MessageDlg(
          "Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada "
          "não permite o envio.\r\nPor Favor verificar.",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  } else if (banco == 237 && leiaute_pagfor == "CNAB 240") {
    if (novo) {
      poe("TIPO_PESSOA_FAVORECIDO", "F");
      poe("TIPO_CONTRIBUINTE", "2");
      poe("FINALIDADE_DOC", "01");
    }
    if (codigo == "02") limpa(conta);
    pix();
    if (codigo != "16") limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
  } else if (banco == 341) {
    if (novo) {
      poe("TIPO_PESSOA_FAVORECIDO", "F");
      poe("TIPO_CONTRIBUINTE", "2");
      poe("FINALIDADE_DOC", "20");
    }
    if (em({"02", "10"})) limpa(conta);
    pix();
    if (em({"45", "47"})) poe("FINALIDADE_DOC", "20");
    // The INSS payment code belongs to the DARF alone here.
    if (codigo != "16") limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow() {
  FirstTabField = DBEdit2;
  MainTable = &detalhe_.Q_Titulo_Modalidade;
  B_Novo->setEnabled(detalhe_.Lista().utiliza_devolucao == 0);
  if (MainTable->State() == data::DataSetState::Edit)
    leiaute_pagfor = Texto(MainTable->FieldByName("LEIAUTE_PAGFOR"));
  pnlPagadorItau->setVisible(false);
  MostraTabBanco();
  TF_DetailGrid2::FormShow();
  Q_Grid.Close();
  const std::string forma = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO"));
  // The account's bank named, the supplier's too when the row has none of its own.
  if (forma != "45" && forma != "47" && Editando() &&
      !Texto(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()) {
    try {
      MainTable->FieldByName("BANCO_CREDITO")
          .SetAsString(NomeBanco(conn_, MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").Value()));
    } catch (const std::exception&) {
    }
  }
  for (auto& p : Paginas) {
    p->CodBar->clear();
    p->TipoLayout->SetItemIndex(0);
    if (p->TipoLayoutContas) p->TipoLayoutContas->SetItemIndex(0);
  }
  SetaModalidadeBB();
  ConfiguraTelaModalidade();
  if (MainTable->State() == data::DataSetState::Insert) {
    // The supplier's account where the row has none.
    const Variant fornecedor = Titulo().FieldByName("CODIGO_FORNECEDOR").Value();
    const std::pair<const char*, const char*> contas[] = {
        {"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO"},
        {"CONTA_CORRENTE_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR"},
        {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_CORRENTE"},
        {"CODIGO_AGENCIA_FORNECEDOR", "CODIGO_AGENCIA"},
        {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA"}};
    for (const auto& [campo, coluna] : contas) {
      try {
        data::Field& f = MainTable->FieldByName(campo);
        if (!Texto(f).empty()) continue;
        const Variant v = BuscaValorCampo(conn_, "KAPRO_MAT.FORNECEDOR", coluna,
                                          "CODIGO_FORNECEDOR", "", fornecedor);
        if (!v.IsNullOrEmpty()) f.SetAsString(v.AsString());
      } catch (const std::exception&) {
      }
    }
  }
  const std::string codigo = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO"));
  if (Editando() &&
      (codigo == "45" || (codigo == "47" && MainTable->State() == data::DataSetState::Edit))) {
    for (const char* c :
         {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
          "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
      MainTable->FieldByName(c).Clear();
    if (codigo == "45") MainTable->FieldByName("PIX_QRCODE").Clear();
    if (codigo == "47") {
      MainTable->FieldByName("TIPO_CHAVE").Clear();
      MainTable->FieldByName("CHAVE_PIX").Clear();
    }
  }
  const double favorecido = Numero(Titulo().FieldByName("CODIGO_FAVORECIDO"));
  B_AtualizaCadForn->setEnabled(favorecido == 0);
  AbreLeitorCodBar();
  TravaFavorecido(favorecido > 0);
  if (detalhe_.v_nota_entrada_fechado) {
    HabilitaControles(PageControl1, false);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit2, SpeedButton6, SpeedButton7, B_Novo,
                                                      B_Grava, B_AtualizaCadForn, B_Leitor})
      w->setEnabled(false);
  }
  NovoCodBanco = Numero(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TravaFavorecido(bool trava) {
  static const std::set<std::string> campos = {
      "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
      "DIGITO_CONTA_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO",   "CONTA_CORRENTE_FORNECEDOR",
      "CNPJ_CPF_FAVORECIDO"};
  const QPalette cores = QApplication::palette();
  // The form is shown again for other titles: a title without a favoured party opens them.
  for (auto* e : Controles<ui::DBEdit>(PageControl1)) {
    const bool doFavorecido = campos.count(e->Link.FieldName()) > 0;
    if (doFavorecido) e->SetReadOnly(trava);
    if (trava && e->ReadOnly())
      ui::SetColor(e, cores.color(QPalette::Button));
    else if (doFavorecido)
      ui::SetColor(e, cores.color(QPalette::Base));
  }
  for (auto* r : Controles<ui::DBRadioGroup>(PageControl1))
    if (r->Link.FieldName() == "TIPO_PESSOA_FAVORECIDO") r->SetReadOnly(trava);
  for (auto& p : Paginas)
    if (p->PsqBancoCredito && (trava || (p->Banco != 33 && p->Banco != 356)))
      p->PsqBancoCredito->setEnabled(!trava);
}

Variant TF_Titulo_Pagar_Detalhe_Modalidade::BancoDoFornecedor() {
  data::DataSet& m = *MainTable;
  return conn_.SelectValue(
      "SELECT /*PRG #6018 */ NVL((SELECT M.CODIGO_BANCO_FORNECEDOR FROM "
      "KAPRO_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.ID_TITULO_PAGAR_MODALIDADE = :M), "
      "TO_CHAR(F.CODIGO_BANCO)) FROM KAPRO_FIN.TITULO_PAGAR T JOIN KAPRO_MAT.FORNECEDOR F ON "
      "F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR WHERE T.SEQUENCIAL_TITULO_PAGAR = :T",
      {Variant(m.FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsString()),
       Variant(m.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString())});
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit() {
  if (!Editando()) return;
  data::DataSet& m = *MainTable;
  if (Numero(m.FieldByName("CODIGO_BANCO_MODALIDADE")) != 0) {
    if (Editando()) {
      const Variant fornecedor = BancoDoFornecedor();
      data::Field& f = m.FieldByName("CODIGO_BANCO_FORNECEDOR");
      const bool vazio = Texto(f).empty();
      if (!fornecedor.IsNullOrEmpty() && (m.State() == data::DataSetState::Edit || vazio))
        f.SetAsString(fornecedor.AsString());
      const Variant nomeBanco = Texto(f).empty() ? Variant::Null()
                                                 : BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME",
                                                                   "CODIGO_BANCO", "", f.Value());
      m.FieldByName("BANCO_CREDITO")
          .SetAsString(nomeBanco.IsNullOrEmpty() ? "" : nomeBanco.AsString());
    }
    const Variant banco = m.FieldByName("CODIGO_BANCO_MODALIDADE").Value();
    auto nome = conn_.Prepare(
        "SELECT /*PRG #6018 */ NOME, LEIAUTE_PAGFOR FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = "
        ":CODIGO_BANCO AND REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL");
    nome->SetParam("CODIGO_BANCO", banco);
    nome->Execute();
    const bool achou = nome->Next();
    m.FieldByName("BANCO_MODALIDADE").SetValue(achou ? nome->Value(0) : Variant::Null());
    leiaute_pagfor = achou ? RetiraEspacos(nome->AsString(1)) : std::string();
    nome->Close();
    if (leiaute_pagfor.empty()) {
      ui::MessageDlg("Banco não Localizado! Por favor, verifique!", ui::MsgDlgType::Error,
                     {ui::ModalResult::Ok});
      for (auto& p : Paginas) MostraAba(PageControl1, p->Aba, false);
      DBEdit2->setFocus();
      Abort();
    }
  }
  MostraTabBanco();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click() {
  DBEdit2->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT /*PRG #6018 */ NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KAPRO_FIN.BANCO WHERE "
      "REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL AND UPPER(NOME) LIKE :wordsearch ORDER BY NOME");
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("CODIGO_BANCO_MODALIDADE").SetValue(v);
  DBEdit2Exit();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoTituloExit(Pagina& p) {
  data::DataSet& m = *MainTable;
  const Variant banco = m.FieldByName("CODIGO_BANCO_FORNECEDOR").Value();
  const Variant nome =
      Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()
          ? Variant::Null()
          : BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", banco);
  p.NomeBancoTitulo->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
  if (p.Banco == 237 && p.Cnab240 && nome.IsNullOrEmpty() &&
      !Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()) {
    ui::MessageDlg("Banco não encontrado. Verifique!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    DevolveFoco(p.BancoTitulo);
  }
  const double codigo = Numero(m.FieldByName("CODIGO_BANCO_FORNECEDOR"));
  const bool escolhe = (!RetiraEspacos(p.BancoTitulo->Text()).empty() && codigo != NovoCodBanco) ||
                       Texto(m.FieldByName("ID_TIPO_CODBAR")).empty();
  if (escolhe && Editando()) {
    const Variant padrao = conn_.SelectValue(
        "SELECT /*PRG #6018 */ MIN(ID_TIPO_CODBAR) FROM KAPRO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO "
        "= :B AND CODIGO_BARRA_PADRAO = 1",
        {Variant(codigo)});
    NovoCodBanco = codigo;
    if (!padrao.IsNullOrEmpty() && padrao.AsFloat() > 0) {
      m.FieldByName("ID_TIPO_CODBAR").SetValue(padrao);
      MontaGridCampoBoleto();
    }
  }
  MontaGridCampoBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PsqBancoTituloClick(Pagina& p) {
  p.BancoTitulo->setFocus();
  const Variant v = PesquisaBanco();
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsFloat(v.AsFloat());
  BancoTituloExit(p);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CadastraBancosClick() {
  TF_Banco bancos(conn_, this);
  bancos.ShowModal();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PsqBancoCreditoClick(ui::DBEdit* banco) {
  banco->setFocus();
  const Variant v = PesquisaBanco();
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsFloat(v.AsFloat());
  if (banco->OnExit) banco->OnExit();
}

Variant TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBanco() {
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT /*PRG #6018 */ NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KAPRO_FIN.BANCO WHERE "
      "UPPER(NOME) LIKE :wordsearch ORDER BY NOME");
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  return pesquisa.Open();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DevolveFoco(QWidget* controle) {
  devolvendoFoco_ = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{devolvendoFoco_};
  controle->setFocus();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarTituloExit(Pagina& p) {
  if (devolvendoFoco_) return;
  if (!MainTable || !MainTable->Active()) return;
  const std::string texto = p.CodBar->Text();
  if (p.BancoAntes && RetiraEspacos(p.BancoTitulo->Text()).empty() && !texto.empty()) {
    ui::MessageBox("Informe o banco do fornecedor/pagamento para continuar!", ".:: Advertência ::.",
                   ui::MsgIcon::Warning);
    DevolveFoco(p.BancoTitulo);
    Abort();
  }
  const std::string codigo = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO"));
  const int layout = p.TipoLayout->ItemIndex();
  if (!texto.empty() &&
      std::find(p.CodigosTitulo.begin(), p.CodigosTitulo.end(), codigo) != p.CodigosTitulo.end()) {
    if (const pagar::Rejeicao r = pagar::ChecaCodigoTitulo(texto, layout)) {
      ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      DevolveFoco(p.CodBar);
      Abort();
    }
    if (p.Banco == 33 && Editando())
      MainTable->FieldByName("CODIGO_BARRA_BOLETO")
          .SetAsString(layout == 1 ? pagar::LinhaDigitavelParaCodigoBarras(texto) : texto);
  }
  if (layout == 1) SetarCodBarraBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarExit(Pagina& p) {
  if (devolvendoFoco_) return;
  if (!MainTable || !MainTable->Active()) return;
  if (Texto(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()) {
    ui::MessageBox("Informe o banco do fornecedor/pagamento para continuar!", ".:: Advertência ::.",
                   ui::MsgIcon::Warning);
    DevolveFoco(p.BancoTitulo);
    Abort();
  }
  MontaGridCampoBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PsqTipoCodBarClick(Pagina& p) {
  p.TipoCodBar->setFocus();
  if (Texto(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()) {
    p.BancoTitulo->setFocus();
    return;
  }
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT /*PRG #6018 */ DESCRICAO \"Descrição\", ID_TIPO_CODBAR \"Código\" FROM "
      "KAPRO_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = :codigo_banco AND UPPER(DESCRICAO) LIKE "
      ":wordsearch ORDER BY DESCRICAO");
  pesquisa.Query.ParamByName("codigo_banco")
      .SetValue(Variant(Numero(MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR"))));
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("ID_TIPO_CODBAR").SetValue(v);
  MontaGridCampoBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoCreditoExitEstrita(ui::DBEdit* banco) {
  if (devolvendoFoco_) return;
  if (RetiraEspacos(banco->Text()).empty()) return;
  const Variant nome = BuscaValorCampo(conn_, "KAPRO_FIN.BANCO", "NOME", "CODIGO_BANCO", "",
                                       MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR").Value());
  if (nome.IsNullOrEmpty()) {
    ui::MessageDlg("Banco do Fornecedor não Localizado! Por favor, verifique!",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    if (Editando()) MainTable->FieldByName("BANCO_CREDITO").Clear();
    DevolveFoco(banco);
    Abort();
  }
  if (Editando()) MainTable->FieldByName("BANCO_CREDITO").SetAsString(nome.AsString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoCreditoExitBradesco(ui::DBEdit* banco) {
  if (devolvendoFoco_) return;
  if (!Editando()) return;
  data::DataSet& m = *MainTable;
  if (Texto(m.FieldByName("CODIGO_BANCO_FORNECEDOR")).empty()) {
    m.FieldByName("BANCO_CREDITO").Clear();
    return;
  }
  const std::string nome = NomeBanco(conn_, m.FieldByName("CODIGO_BANCO_FORNECEDOR").Value());
  m.FieldByName("BANCO_CREDITO").SetAsString(nome);
  if (nome.empty()) {
    ui::MessageDlg("Banco não encontrado. Verifique!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    DevolveFoco(banco);
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick() {
  dbeFilialCitiBank->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(SQL_FilialCitiBank);
  pesquisa.ResultField = 1;
  pesquisa.WordSearch = false;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty() || !Editando()) return;
  MainTable->FieldByName("CODIGO_FILIAL").SetAsString(v.AsString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit() {
  const std::string filial = MainTable ? Texto(MainTable->FieldByName("CODIGO_FILIAL")) : "";
  const Variant nome =
      filial.empty()
          ? Variant::Null()
          : conn_.SelectValue("SELECT /*PRG #6018 */ \"Filial\" FROM (" + SQL_FilialCitiBank +
                                  ") F WHERE \"Código\" = :codigo_filial",
                              {Variant(filial)});
  lblFilialCitiBank->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MontaGridCampoBoleto() {
  Pagina* p = PaginaDoBanco();
  if (!p || Texto(MainTable->FieldByName("ID_TIPO_CODBAR")).empty()) return;
  const std::vector<pagar::LinhaGradeBoleto> linhas =
      pagar::LinhasGradeBoleto(conn_, *MainTable, Numero(MainTable->FieldByName("ID_TIPO_CODBAR")),
                               p->TipoLayout->ItemIndex());
  Q_Grid.Close();
  if (linhas.empty()) return;
  Q_Grid.BeforeInsert = nullptr;
  Q_Grid.BeforeScroll = nullptr;
  Q_Grid.AfterScroll = nullptr;
  Q_Grid.CreateDataSet();
  for (const pagar::LinhaGradeBoleto& l : linhas) {
    Q_Grid.Append();
    Q_Grid.FieldByName("DESCRICAO_CAMPO").SetAsString(l.Descricao);
    Q_Grid.FieldByName("VALOR_CAMPO").SetAsString(l.Valor);
    Q_Grid.FieldByName("NOME_CAMPO").SetAsString(l.NomeCampo);
    Q_Grid.Post();
  }
  Q_Grid.First();
  Q_Grid.BeforeInsert = [](data::DataSet&) { Abort(); };
  Q_Grid.BeforeScroll = [this](data::DataSet&) { SetaValorCampoBoleto(false); };
  Q_Grid.AfterScroll = [this](data::DataSet&) { SetaValorCampoBoleto(false); };
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool todosCampos) {
  if (!Editando() || !Q_Grid.Active() || Q_Grid.IsEmpty()) return;
  auto grava = [this] {
    const std::string nome = Q_Grid.FieldByName("NOME_CAMPO").AsString();
    if (!nome.empty())
      pagar::GravaValorGrade(*MainTable, nome, Q_Grid.FieldByName("VALOR_CAMPO").AsString());
  };
  if (!todosCampos) {
    grava();
    return;
  }
  const auto antes = std::move(Q_Grid.AfterScroll);
  const auto antesScroll = std::move(Q_Grid.BeforeScroll);
  Q_Grid.AfterScroll = nullptr;
  Q_Grid.BeforeScroll = nullptr;
  const int atual = Q_Grid.RecNo();
  for (Q_Grid.First(); !Q_Grid.Eof(); Q_Grid.Next()) grava();
  Q_Grid.SetRecNo(atual);
  Q_Grid.AfterScroll = antes;
  Q_Grid.BeforeScroll = antesScroll;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetarCodBarraBoleto() {
  Pagina* p = PaginaDoBanco();
  if (!p || !Editando()) return;
  const std::string codigo = p->CodBar->Text();
  // Citibank's page judges the text without its surrounding spaces.
  const std::string teste = p->Banco == 745 ? RetiraEspacos(codigo) : codigo;
  if (teste.empty() || teste == "!") return;
  const double tipo = Numero(MainTable->FieldByName("ID_TIPO_CODBAR"));
  const std::vector<pagar::EntradaCodBar> entradas =
      pagar::EntradasCodBar(conn_, tipo, p->TipoLayout->ItemIndex());
  pagar::Rejeicao r;
  try {
    r = pagar::CortaCodigoBoleto(*MainTable, codigo, entradas);
  } catch (...) {
    MontaGridCampoBoleto();
    throw;
  }
  MontaGridCampoBoleto();
  if (r) {
    ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Abort();
  }
}

TDateTime TF_Titulo_Pagar_Detalhe_Modalidade::EmissaoTitulo() {
  const Variant emissao = Titulo().FieldByName("DATA_EMISSAO").Value();
  return emissao.IsNullOrEmpty() ? TDateTime(0) : emissao.AsDateTime();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarContasExit(Pagina& p) {
  if (!Editando()) return;
  p.CodBarContas->UpdateRecord();
  const std::string codigo = Texto(MainTable->FieldByName("CODIGO_BARRA_BOLETO"));
  if (codigo.empty()) return;
  pagar::TCodBarFEBRABAN c;
  if (const pagar::Rejeicao r = pagar::DecodificaCodBarFEBRABAN(codigo, EmissaoTitulo(), c)) {
    ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    p.CodBarContas->setFocus();
    Abort();
  }
  data::DataSet& m = *MainTable;
  if (c.DataVencimento.Value != 0)
    m.FieldByName("DATA_VENCIMENTO_BOLETO").SetAsDateTime(c.DataVencimento);
  m.FieldByName("LINHA_DIGITAVEL_BLOCO1").SetAsString(c.linhaDigitavelBloco1);
  m.FieldByName("LINHA_DIGITAVEL_BLOCO2").SetAsString(c.linhaDigitavelBloco2);
  m.FieldByName("LINHA_DIGITAVEL_BLOCO3").SetAsString(c.linhaDigitavelBloco3);
  m.FieldByName("LINHA_DIGITAVEL_BLOCO4").SetAsString(c.linhaDigitavelBloco4);
  m.FieldByName("LINHA_DIGITAVEL_BOLETO").SetAsString(pagar::LinhaDigitavel(c));
  m.FieldByName("VALOR").SetAsFloat(c.Valor);
  if (p.Banco == 33) m.FieldByName("VALOR_DOCUMENTO").SetAsFloat(c.Valor);
  p.VencimentoContas->setReadOnly(c.DataVencimento.Value != 0);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BlocoLinhaExit(Pagina& p, ui::DBEdit* bloco) {
  if (!Editando() || p.TipoLayoutContas->ItemIndex() != 1) return;
  bloco->UpdateRecord();
  const std::string texto = bloco->Text();
  if (texto.empty()) return;
  // Sofisa and Banrisul send the focus back elsewhere.
  const bool outro = p.Banco == 637 || p.Banco == 41;
  const std::string b1 = p.Blocos[0]->Text();
  if (const pagar::Rejeicao r = pagar::ChecaBlocoLinhaDigitavel(texto, b1)) {
    const bool digito = r->find("Verificardo") != std::string::npos;
    const bool primeiro = r->find("Bloco 1") != std::string::npos;
    ui::MessageDlg(*r, digito ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    (outro && primeiro ? static_cast<QWidget*>(p.CodBarContas)
     : outro && digito ? static_cast<QWidget*>(p.Blocos[0])
                       : static_cast<QWidget*>(bloco))
        ->setFocus();
    Abort();
  }
  const std::string codigo = pagar::CodigoDosBlocos(p.Blocos[0]->Text(), p.Blocos[1]->Text(),
                                                    p.Blocos[2]->Text(), p.Blocos[3]->Text());
  if (codigo.empty()) return;
  MainTable->FieldByName("CODIGO_BARRA_BOLETO").SetAsString(codigo);
  p.CodBarContas->SetText(codigo);
  CodBarContasExit(p);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraLayoutCtaTri(const std::string& layout) {
  Pagina* p = PaginaDoBanco();
  if (!p || !p->Contas) return;
  const bool linha = layout != "B";
  for (ui::DBEdit* b : p->Blocos) b->setReadOnly(!linha);
  p->CodBarContas->setReadOnly(linha);
  p->VencimentoContas->setReadOnly(pagar::PossuiVencimentoCodigoBarra(
      Texto(MainTable->FieldByName("CODIGO_BARRA_BOLETO")), EmissaoTitulo()));
  p->ValorContas->setReadOnly(true);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AbreLeitorCodBar() {
  try {
    ComPortLeitor.Fecha();
    const Variant empresa = EmpresaAtual(conn_);
    const ConfiguracaoLeitor c =
        LeConfiguracaoLeitor(conn_, empresa.IsNullOrEmpty() ? 0 : empresa.AsFloat(), NomeEstacao());
    if (!c.Existe) return;
    if (!ComPortLeitor.Abre(c)) throw Exception(ComPortLeitor.Porta().errorString().toStdString());
  } catch (const std::exception&) {
    ui::MessageDlg(
        "Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no "
        "cadastro de parâmetros ou no botão \"Leitor\" desta Tela!",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(const std::string& pacote) {
  std::string s = pacote;
  auto branco = [](unsigned char c) { return c <= ' ' || c == 0x7f; };
  while (!s.empty() && branco(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
  while (!s.empty() && branco(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!MainTable) return;
  const int banco = static_cast<int>(Numero(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")));
  const bool contas = Texto(MainTable->FieldByName("MODALIDADE_PAGAMENTO")) == "11";
  Pagina* p = PaginaDoBanco();
  static const std::set<int> comContas = {33, 41, 237, 637, 756};
  static const std::set<int> comLeitor = {1, 33, 41, 237, 341, 356, 399, 409, 637, 745, 756};
  if (!p || !comLeitor.count(banco)) {
    ui::MessageDlg("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!",
                   ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  if (contas && comContas.count(banco) && p->CodBarContas) {
    // As if typed: the column takes it.
    p->CodBarContas->SetText(s);
    if (Editando()) MainTable->FieldByName("CODIGO_BARRA_BOLETO").SetAsString(s);
  } else
    p->CodBar->SetText(s);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::memoChaveExit() {
  ChavePixExit(memoChave, cxTipoChave->Text());
}

TF_Configura_Leitor::TF_Configura_Leitor(QSerialPort& porta, QWidget* owner)
    : TF_Global_Form(owner), porta_(porta) {
  setObjectName("F_Configura_Leitor");
  SetCaption("Leitor CodBar");
  resize(340, 240);
  edtPorta = new ui::Edit("edtPorta", Client());
  edtPorta->SetText(porta_.portName().toStdString());
  auto lista = [this](const char* nome, const std::vector<std::string>& itens,
                      const std::string& atual) {
    auto* c = new ui::ComboBox(nome, Client());
    c->SetItems(itens);
    c->setCurrentText(QString::fromStdString(atual));
    return c;
  };
  cbVelocidade = lista("cbVelocidade", {"2400", "4800", "9600", "14400", "19200", "38400"},
                       std::to_string(porta_.baudRate()));
  cbBitsDados = lista("cbBitsDados", {"5", "6", "7", "8"}, std::to_string(porta_.dataBits()));
  cbBitsParada = lista("cbBitsParada", {"1", "1.5", "2"},
                       porta_.stopBits() == QSerialPort::OneStop          ? "1"
                       : porta_.stopBits() == QSerialPort::OneAndHalfStop ? "1.5"
                                                                          : "2");
  cbParidade = lista("cbParidade", {"Nenhum", "Par", "Ímpar", "Marca", "Espaço"},
                     porta_.parity() == QSerialPort::NoParity     ? "Nenhum"
                     : porta_.parity() == QSerialPort::EvenParity ? "Par"
                     : porta_.parity() == QSerialPort::OddParity  ? "Ímpar"
                     : porta_.parity() == QSerialPort::MarkParity ? "Marca"
                                                                  : "Espaço");
  cbControleFluxo = lista("cbControleFluxo", {"Nenhum", "Hardware", "Software"},
                          porta_.flowControl() == QSerialPort::HardwareControl   ? "Hardware"
                          : porta_.flowControl() == QSerialPort::SoftwareControl ? "Software"
                                                                                 : "Nenhum");
  B_OK = new ui::SpeedButton("B_OK", "&OK", Client());
  B_Cancela = new ui::SpeedButton("B_Cancela", "&Cancela", Client());
  B_OK->OnClick = [this] { RunAction([this] { B_OKClick(); }); };
  B_Cancela->OnClick = [this] { Close(); };
  ui::Lay(Client(), ui::Column({ui::Fields({{"lblPorta", "Porta", {ui::Chars(edtPorta, 16)}},
                                            {"lblVelocidade", "Bits por segundo", {cbVelocidade}},
                                            {"lblBitsDados", "Bits de dados", {cbBitsDados}},
                                            {"lblBitsParada", "Bits de parada", {cbBitsParada}},
                                            {"lblParidade", "Paridade", {cbParidade}},
                                            {"lblFluxo", "Controle de fluxo", {cbControleFluxo}}}),
                                ui::Row({ui::Stretch(), B_OK, B_Cancela})}));
}

void TF_Configura_Leitor::B_OKClick() {
  ConfiguracaoLeitor c;
  c.Porta = edtPorta->Text();
  c.BitsSegundo = Variant(static_cast<int64_t>(std::stoi(cbVelocidade->Text())));
  c.BitsDados = Variant(static_cast<int64_t>(std::stoi(cbBitsDados->Text())));
  c.BitsParada = Variant(cbBitsParada->Text() == "1.5" ? 1.5 : std::stod(cbBitsParada->Text()));
  c.Paridade = cbParidade->Text();
  c.ControleFluxo = cbControleFluxo->Text();
  LeitorSerial::Configura(porta_, c);
  Close();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick() {
  // The dialog's settings serve this showing only: the next one applies the stored row again.
  try {
    if (ComPortLeitor.Aberto()) ComPortLeitor.Fecha();
    TF_Configura_Leitor dialogo(ComPortLeitor.Porta(), this);
    dialogo.ShowModal();
    if (!ComPortLeitor.Aberto()) ComPortLeitor.AbreComoEsta();
  } catch (const std::exception&) {
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaContaFornecedor() {
  data::DataSet& m = *MainTable;
  try {
    // Agency and account go as typed: a number would drop their leading zeros.
    conn_.ExecSQL(
        "UPDATE /*PRG #6018 */ kapro_mat.fornecedor SET codigo_banco = :banco, codigo_agencia = "
        ":agencia, digito_agencia = :digito_agencia, conta_corrente_fornecedor = :conta, "
        "digito_conta_corrente = :digito_conta WHERE codigo_fornecedor = :fornecedor",
        {Variant(Numero(m.FieldByName("CODIGO_BANCO_FORNECEDOR"))),
         m.FieldByName("CODIGO_AGENCIA_FORNECEDOR").Value(),
         m.FieldByName("DIGITO_AGENCIA_FORNECEDOR").Value(),
         m.FieldByName("CONTA_CORRENTE_FORNECEDOR").Value(),
         m.FieldByName("DIGITO_CONTA_FORNECEDOR").Value(),
         Variant(Numero(Titulo().FieldByName("CODIGO_FORNECEDOR")))});
  } catch (const std::exception& e) {
    ui::MessageBox(std::string("Erro ao atualizar os dados do fornecedor. (") + e.what() + ")", "",
                   ui::MsgIcon::None);
    return;
  }
  ui::MessageDlg("Dados atualizados!", ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick() {
  if (ui::MessageDlg("Confirma a atualização dos dados referente\na banco, agência e "
                     "conta-corrente no cadastro do fornecedor?",
                     ui::MsgDlgType::Information,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  data::DataSet& m = *MainTable;
  static const std::set<int> comChave = {341, 237, 41, 637};
  const std::string codigo = Texto(m.FieldByName("MODALIDADE_PAGAMENTO"));
  try {
    if (!comChave.count(static_cast<int>(Numero(m.FieldByName("CODIGO_BANCO_MODALIDADE")))) ||
        (codigo != "45" && codigo != "47")) {
      AtualizaContaFornecedor();
      return;
    }
    std::string chave = Texto(m.FieldByName("CHAVE_PIX"));
    if (const pagar::Rejeicao r = pagar::ChecaChavePix(Texto(m.FieldByName("TIPO_CHAVE")), chave)) {
      ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      throw Exception(*r);
    }
    if (Editando()) m.FieldByName("CHAVE_PIX").SetAsString(chave);
    try {
      conn_.ExecSQL(
          "UPDATE /*PRG #6018 */ kapro_mat.fornecedor SET tipo_chave = :tipo_chave, chave_pix = "
          ":chave_pix WHERE codigo_fornecedor = :fornecedor",
          {Variant(Texto(m.FieldByName("TIPO_CHAVE"))), Variant(chave),
           Variant(Numero(Titulo().FieldByName("CODIGO_FORNECEDOR")))});
    } catch (const std::exception& e) {
      ui::MessageBox(std::string("Erro ao atualizar os dados do fornecedor. (") + e.what() + ")",
                     "", ui::MsgIcon::None);
    }
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    ui::MessageDlg(std::string("Não foi possível atualizar os dados no cad. do fornecedor! (") +
                       e.what() + ")",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick() {
  data::DataSet& m = *MainTable;
  // The PIX key as the key's exit checks it.
  auto checaChave = [&m] {
    std::string chave = Texto(m.FieldByName("CHAVE_PIX"));
    if (const pagar::Rejeicao r = pagar::ChecaChavePix(Texto(m.FieldByName("TIPO_CHAVE")), chave)) {
      ui::MessageDlg(*r, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
    if (!chave.empty()) m.FieldByName("CHAVE_PIX").SetAsString(chave);
  };
  if (Texto(m.FieldByName("MODALIDADE_PAGAMENTO")) == "45") checaChave();
  if (detalhe_.Lista().utiliza_devolucao == 1) {
    checaChave();
    try {
      SetaValorCampoBoleto(true);
      detalhe_.GravaDireto(m);
    } catch (...) {
      if (m.State() == data::DataSetState::Browse) m.Edit();
      throw;
    }
    Close();
    return;
  }
  TF_DetailGrid2::B_GravaClick();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Grava() {
  data::DataSet& m = *MainTable;
  if (Numero(m.FieldByName("CODIGO_BANCO_MODALIDADE")) == 41) {
    const pagar::Rejeicao r = pagar::ChecaPixBanrisul(
        rgpBanrisulCamaraCompensacao->ItemIndex() == 2,
        Texto(m.FieldByName("MODALIDADE_PAGAMENTO")), Texto(m.FieldByName("TIPO_CHAVE")),
        Texto(m.FieldByName("CHAVE_PIX")));
    if (r) {
      ui::MessageBox(*r, pagar::kTituloOpcaoNaoDisponivel, ui::MsgIcon::Information);
      Abort();
    }
  }
  SetaValorCampoBoleto(true);
  ChecaAntesDeGravar();
  TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ChecaAntesDeGravar() {
  data::DataSet& m = *MainTable;
  data::DataSet& t = Titulo();
  pagar::ContextoModalidade c;
  const Variant validar = LeConfiguracao(conn_, "validar_cnpj_cpf");
  c.ValidarCnpjCpf = !validar.IsNullOrEmpty() && validar.AsFloat() == 1;
  c.Editando = m.State() == data::DataSetState::Edit;
  if (const Variant antigo = m.FieldByName("VALOR").OldValue();
      c.Editando && !antigo.IsNullOrEmpty())
    c.ValorAntigo = antigo.AsFloat();
  c.ValorLiquido = Numero(t.FieldByName("VALOR_LIQUIDO"));
  c.Valor = Numero(t.FieldByName("VALOR"));
  c.ValorAberto = Numero(t.FieldByName("VALOR_ABERTO"));
  c.ValorAtualizado = Numero(t.FieldByName("VALOR_ATUALIZADO"));
  c.Totais = pagar::LeTotaisModalidade(conn_, detalhe_.Chave());
  c.LeiautePagfor = leiaute_pagfor;
  const std::optional<pagar::RecusaModalidade> r = pagar::ChecaModalidade(m, c);
  if (!r) return;
  ui::MessageDlg(r->Mensagem, r->Erro ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning,
                 {ui::ModalResult::Ok});
  QWidget* foco = nullptr;
  if (r->Foco == "VALOR") foco = DBEditValor;
  if (r->Foco == "MODALIDADE_PAGAMENTO" && PaginaDoBanco()) foco = PaginaDoBanco()->FormaLancamento;
  if (foco && foco->isVisible() && foco->isEnabled()) foco->setFocus();
  Abort();
}

namespace {

// A modality of a title as the detail form opens it (ID_TITULO_PAGAR_MODALIDADE 0: a new one).
const RegistraForm kModalidade(
    "TF_Titulo_Pagar_Detalhe_Modalidade", {"SEQUENCIAL_TITULO_PAGAR", "ID_TITULO_PAGAR_MODALIDADE"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      const double titulo = ArgumentoNumero(argumentos, "SEQUENCIAL_TITULO_PAGAR");
      const double modalidade = ArgumentoNumero(argumentos, "ID_TITULO_PAGAR_MODALIDADE");
      TF_Titulo_Pagar lista(conn);
      lista.Filtro = pagar::Filtro();
      lista.Filtro.Chave = titulo;
      lista.AbreTitulos();
      if (lista.Q_TituloPagar.IsEmpty())
        throw Exception("no payable title " + FormatFloat("0", titulo) +
                        " among the titles the user may see");
      TF_Titulo_Pagar_Detalhe& detalhe = *lista.F_Titulo_Pagar_Detalhe;
      data::Query& q = detalhe.Q_Titulo_Modalidade;
      q.Close();
      q.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(titulo);
      q.Open();
      if (modalidade == 0) {
        detalhe.F_Titulo_Pagar_Detalhe_Modalidade->NovoRegistro(q);
        return;
      }
      if (!q.Locate("ID_TITULO_PAGAR_MODALIDADE", {Variant(modalidade)}))
        throw Exception("no payment modality " + FormatFloat("0", modalidade) + " in title " +
                        FormatFloat("0", titulo));
      detalhe.F_Titulo_Pagar_Detalhe_Modalidade->AlteraRegistro(q);
    });

}  // namespace

}  // namespace kapro
