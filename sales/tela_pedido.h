#pragma once
// What the order's forms share: a grid column, and the row's values read as a number and a text.
#include <functional>
#include <string>

class QWidget;

#include "core/variant.h"
#include "platform/ui/grid.h"
#include "sales/pedido_regras.h"

namespace kapro::db {
class Connection;
}  // namespace kapro::db

namespace kapro::tela_pedido {

ui::GridColumn Coluna(const char* nome, const char* campo, const char* titulo, int largura,
                      const char* formato);
double Num(const Variant& v);
std::string Txt(const Variant& v);

// The customer wants its purchase order, and each item's, in the invoice's XML.
bool ExigePedidoCompraXML(db::Connection& conn, const Variant& cliente);
// The order's category moves stock by an auxiliary quantity: only under the billing method
// `calculoFaturamento` "METODO_M".
bool ExigeQuantidadeAuxiliar(db::Connection& conn, const std::string& calculoFaturamento,
                             const Variant& categoria);

// The search dialog over `sql`: the value of column `resultado`, the column and the operator
// preselected; `barra` with the word-search bar; `titulo`, when given, the dialog's caption.
Variant Pesquisa(db::Connection& conn, QWidget* dono, const std::string& sql, int resultado,
                 int coluna, int operador, bool barra = true, const std::string& titulo = {});

// The price query of a product on a price table for the order `lePedido` reads: its company,
// customer, payment condition, sales region, representative, charge kind, commercial section and
// date, with the product's line, the quantity, the order's item and its FIFO campaign.
pedido::ConsultaPreco ConsultaPrecoPedido(const std::function<Variant(const char*)>& lePedido,
                                          const Variant& tabela, const Variant& produto,
                                          const Variant& linha, const Variant& quantidade,
                                          const Variant& item, const Variant& campanha);

}  // namespace kapro::tela_pedido
