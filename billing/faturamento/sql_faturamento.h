#pragma once
// The statements of the billing form: the load-list list with its state letters, the panel
// counters, the MDF-e list, the invoice consultation, the weighing data sets and the checks
// of billing. Every value is a bound parameter.
#include <string>

namespace kapro::faturamento {

// Companies the user may use, and the row 0 "<Todas>": CODIGO_EMPRESA, RAZAO_SOCIAL,
// CODIGO_PAIS.
extern const char* const kSqlEmpresa;
// One row of KAPRO_VEN.PARAMETROS (:codigo_empresa).
extern const char* const kSqlParametros;
// Load lists of a period and company with their state letter TIPO_ROMANEIO (:DATA_INICIAL,
// :DATA_FINAL, :CODIGO_EMPRESA, :PENDENTES, :APTOS, :FATURADOS, :AURORIZADOS).
extern const std::string kSqlRomaneio;
// Invoice observations of the orders of a load list (:SEQUENCIAL_ROMANEIO).
extern const char* const kSqlObservacaoFaturamento;
extern const char* const kSqlDataFaturamento;
// Billing-date control row (:DATA_FATURAMENTO, :CODIGO_EMPRESA).
extern const char* const kSqlControleDataFaturamento;
// Panel counters (:CODIGO_EMPRESA, :DATA_FATURAMENTO).
extern const char* const kSqlPainel;
// Load lists and their MDF-e (:data_inicial, :data_final, :codigo_empresa, :sem_mdfe,
// :aberto, :emitido, :denegado, :cancelado, :encerrado).
extern const std::string kSqlMDFe;
// The company's NF-e of a period whose situation is under key 0 (:EMPRESA, :DATA_INICIAL,
// :DATA_FINAL).
extern const char* const kSqlConsultaNFe;
// Weighing of the load list being billed (:SEQUENCIAL_ROMANEIO).
extern const char* const kSqlPesagem;
// The load lists of a weighing (:ID_PESAGEM).
extern const char* const kSqlPesoRomaneios;
extern const char* const kSqlPesoTipoFrota;

// Checks of billing.
extern const char* const kSqlConsultaSefaz;
extern const char* const kSqlFaturamentoAntecipado;
extern const char* const kSqlFreteNaoInformado;
extern const char* const kSqlPedidosPendentes;
extern const char* const kSqlItemPedidoExportacao;
extern const char* const kSqlValidaPedidoSemLeitor;
extern const char* const kSqlDistribuicao;
extern const char* const kSqlValidaRomaneio;
extern const char* const kSqlIcmsStRetido;
extern const char* const kSqlProdutosRomaneio;
extern const char* const kSqlMaterialProduto;
extern const char* const kSqlEstoqueRetido;
extern const char* const kSqlPesagemSemPesoBruto;
extern const char* const kSqlDiferencaPesoGravada;
extern const char* const kSqlAtualizaDiferencaPeso;
// Documents after billing.
extern const char* const kSqlContaTipoParametroCR;
extern const char* const kSqlNotas;
extern const char* const kSqlHomologacaoBoletos;
extern const char* const kSqlMdfeAutomatico;
extern const char* const kSqlItemContaCorrenteProduto;
extern const char* const kSqlExportacaoPedido;
extern const char* const kSqlExcluiEnvioArquivo;
// Billing-date control and load-list closing.
extern const char* const kSqlNotaContingencia;
extern const char* const kSqlItensLeitorAbertos;
extern const char* const kSqlRomaneioComQuantidades;
extern const char* const kSqlOrdemTransferencia;
// Hand-offs.
extern const char* const kSqlRomaneioMestre;
extern const char* const kSqlTransportadoraPropria;
extern const char* const kSqlDocumentosExportacao;
extern const char* const kSqlNotasOrdemEntrega;

}  // namespace kapro::faturamento
