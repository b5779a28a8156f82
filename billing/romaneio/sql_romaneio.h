#pragma once
// The statements of the load-list detail form and of its routines.
#include <string>

namespace kapro::romaneio {

// The value of an item at closing (the shipped weight or quantity when typed, else the
// ordered one), unrounded; item alias I, product alias PR.
extern const std::string kValorItemFechamento;
// The value of an item for the credit checks: the closing value once shipped, else the ordered
// one; same aliases.
extern const std::string kValorItemCredito;

extern const char* const kSqlPedidosAtivos;  // :R -> SEQUENCIAL_PEDIDO
extern const char* const kSqlItemDoProduto;  // :PEDIDO, :PRODUTO -> item, product
extern const char* const kSqlInsereCaixa;
// The items of the load list that the detail form edits (:sequencial_romaneio).
extern const std::string kSqlItensRomaneio;
extern const std::string kSqlCreditoCliente;     // :CLIENTE, :CATEGORIA
extern const std::string kSqlCreditoClienteRpl;  // :CLIENTE, :CATEGORIA, :PEDIDO
extern const std::string kSqlPedidosDia;         // customer, order, emission day
extern const char* const kSqlLayoutRetornoArmazenagem;
extern const char* const kSqlValidaArquivo;
extern const char* const kSqlInsereTempRemessa;
extern const char* const kSqlTempRemessaArmazem;
extern const char* const kSqlPedidoCTe;

// The detail form's data sets.
extern const char* const kSqlRomaneioDetalhe;   // :SEQUENCIAL_ROMANEIO
extern const char* const kSqlModificaRomaneio;  // the header columns the form writes
extern const char* const kSqlModificaItem;
extern const char* const kSqlModificaPedidoFrete;
extern const char* const kSqlInconsistencias;
extern const std::string kSqlPedidoFrete;            // per order, with its gross weight
extern const char* const kSqlTabelaPreco;            // :SEQUENCIAL_ROMANEIO, :DISTANCIA_KM
extern const std::string kSqlFretePedidoAutomatico;  // :SEQUENCIAL_ROMANEIO
extern const char* const kSqlModificaFretePedidoAutomatico;
// :QUANTIDADE_PEDIDO, :PAGAR_ENTREGA, :CODIGO_VEICULO, :ID_SETOR_ENTREGA, :CODIGO_EMPRESA,
// :SEQUENCIAL_TRANSPORTADORA
extern const char* const kSqlValoresTelaAutomatico;
extern const char* const kSqlValePedagio;
extern const char* const kSqlPagamentoFrete;
extern const char* const kSqlComponentesPagFrete;  // :ID_ROMANEIO_PAGAMENTO_FRETE
extern const char* const kSqlInformacoesPagPrazo;  // :ID_ROMANEIO_PAGAMENTO_FRETE
extern const char* const kSqlModalidade;
extern const char* const kSqlTipoOperacaoTransportadora;
extern const char* const kSqlPesquisaProduto;
extern const char* const kSqlPesquisaCep;
// The postal code of the customer of the load list's first order in loading order (:R).
extern const char* const kSqlCepPrimeiroCliente;
extern const char* const kSqlCertificado;  // :SEQUENCIAL_ROMANEIO
// The items shipped without label reader, one unit each, and their totals (:SEQUENCIAL_ROMANEIO).
extern const char* const kSqlItensSemLeitorHestral;
extern const char* const kSqlTotalItensHestral;
extern const char* const kSqlUF;
extern const char* const kSqlParametrosRomaneio;  // :CODIGO_EMPRESA
extern const std::string kSqlPesoBruto;           // :R -> gross, net
extern const char* const kSqlPesagemBalancao;     // :E, :PLACA, :SAIDA
// The header's searches.
extern const char* const kSqlPesquisaTransportadora;
extern const char* const kSqlPesquisaVeiculo;
extern const char* const kSqlPesquisaFuncionario;
extern const char* const kSqlPesquisaSetor;
// The open CT-e orders with balance of the company and the carrier's entity.
std::string SqlPesquisaPedidoCTe(double empresa, double transportadora);
// The company's weighings of the last seven days with a tare, not cancelled, newest first.
std::string SqlPesquisaPesagem(double empresa);

}  // namespace kapro::romaneio
