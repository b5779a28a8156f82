#pragma once
// Printing of the sales orders chosen on the order list: the order and item queries, and the
// dot-matrix layout ("Venda (Matricial)").
#include <string>

#include "platform/data/query.h"
#include "platform/print/text_printer.h"

namespace kapro {

// Key of the list table under which the order list hands over the orders to print.
inline constexpr int CHAVE_PEDIDOS_IMPRESSAO = 2;

// RadioGroup2 of the print form.
enum class TFormatoPagina { Continuo = 0, UmPorPagina = 1, DoisPorPagina = 2 };

// Q_Pedidos of the print form: the orders with the marker "/*FILTRO*/" where the order list
// puts its condition.
extern const char* const SQL_PEDIDOS;
// The condition that keeps the orders in the list table under CHAVE_PEDIDOS_IMPRESSAO.
extern const char* const FILTRO_PEDIDOS_LISTA;
// Q_ItemPedido: the items of the order in parameter SEQUENCIAL_PEDIDO.
extern const char* const SQL_ITENS_PEDIDO;

// Prepares `pedidos` and `itens` on `conn`: the orders of the list table, and their items.
void PreparaConsultasPedidos(db::Connection& conn, data::Query& pedidos, data::Query& itens);

// Opens `itens` for the current order of `pedidos`.
void AbreItensPedido(const data::DataSet& pedidos, data::Query& itens);

// The largest number of decimal digits of a unit price among `itens` (QTDE_DECIMAL).
int QtdeDecimal(data::DataSet& itens);
// One of `itens` has a product without its ICMS group row for the order (PROBLEMA_CADASTRAL).
bool ProblemaCadastral(data::DataSet& itens);

// Prints the current order of `pedidos` with its open `itens` from the line after `s`.
void ImprimePedidoMatricial(print::TRDprint& rd, const data::DataSet& pedidos, data::DataSet& itens,
                            int s);

// Prints every order of the open `pedidos`, one or two per page, and closes the document: to
// the preview when `preview`, else to the printer. "Contínuo" is not a format of this layout.
void ImprimePedidosMatricial(print::TRDprint& rd, data::DataSet& pedidos, data::Query& itens,
                             TFormatoPagina formato, bool preview);

}  // namespace kapro
