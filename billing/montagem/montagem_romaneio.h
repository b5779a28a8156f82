#pragma once
// Manual expedition and load-list building of the billing desk: the order typed for expedition
// and its items, the shipped values written item by item, the expedition concluded, the
// expedited orders ready to load, and the writes of a load list released for billing (its row,
// the order links and the header). Every value is a bound parameter.
#include <optional>
#include <string>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::billing::montagem {

// One order of a company for expedition (:CODIGO_EMPRESA, :SEQUENCIAL_PEDIDO) with its item
// counts QUANTIA_ITENS and COUNT_EXPEDIDO.
extern const char* const kSqlPedidoExpedicao;
// The items shipped by the load ("B") of an approved order (:SEQUENCIAL_PEDIDO): the sold units
// and weight, and the shipped values defaulting to them while nothing is stored.
extern const char* const kSqlItensExpedicao;
// The item's shipped values, written with EXPEDIDO 0 and QUANTIDADE_FATURAR = the shipped
// quantity (keyed by :OLD_SEQUENCIAL_ITEM_PEDIDO).
extern const char* const kSqlGravaItemExpedicao;
// Approved orders flagged expedited, of any company, on no load list, all of whose items are
// expedited; newest first. "/*FILTRO_ADICIONADOS*/" takes the exclusion of the orders already
// in the load list being built.
extern const char* const kSqlPedidosExpedidos;
// An existing load list of the company and its orders in loading order (:CODIGO_EMPRESA,
// :SEQUENCIAL_ROMANEIO), as the two in-memory sets take them.
extern const char* const kSqlBuscaRomaneio;
extern const char* const kSqlBuscaPedidosRomaneio;
// Freight modalities for the NF-e layout version (:VERSAO: all codes above 3, else 0-4 and 9).
extern const char* const kSqlModalidadePadrao;

// Every item of the order expedited, and the order with them.
void ConcluiExpedicao(db::Connection& conn, double pedido);
// The cost object of the order's category, Null when it has none.
Variant ObjetoCustoPedido(db::Connection& conn, double pedido);
// The freight text of a new load list: the order's modality, else the company's default, else
// "0".
std::string FreteInicial(db::Connection& conn, const Variant& modalidade, double empresa);
// The highest loading position of the load list's orders (0 for none).
double MaiorOrdemCarregamento(db::Connection& conn, double romaneio);
// Links the order to the load list at `ordem`.
void VinculaPedido(db::Connection& conn, double pedido, double romaneio, const std::string& usuario,
                   TDateTime data, double ordem);
// Takes the order off its load list; its loading position stays.
void DesvinculaPedido(db::Connection& conn, double pedido);
// Inserts the load list from the header row: the short row (server date, the freight text as
// modality) or, for a user who may change orders, the full one.
void InsereRomaneio(db::Connection& conn, const data::DataSet& cabecalho, bool completo);
// The header's values on the load list, flagged expedited.
void AtualizaRomaneio(db::Connection& conn, const data::DataSet& cabecalho);
// UTILIZA_ORDEM_ENTREGA of the company; nullopt without its sales parameters.
std::optional<bool> UtilizaOrdemEntrega(db::Connection& conn, double empresa);
// The user's employee row may change orders (ALTERAR_PEDIDOS 1).
bool AlteraPedidos(db::Connection& conn, const std::string& usuario);

}  // namespace kapro::billing::montagem
