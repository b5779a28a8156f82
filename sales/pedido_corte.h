#pragma once
// Cuts of order items: the quantity taken away from an item that cannot be supplied, kept on
// the item with its justification until it is recovered or discarded.
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/data/mem_table.h"
#include "platform/db/connection.h"

namespace kapro::pedido {

// What the cut form shows of the item and checks the cut against.
struct ItemCorte {
  Variant Sequencial;  // SEQUENCIAL_ITEM of KAPRO_VEN.ITEM_PEDIDO
  double Codigo = 0;
  std::string Nome;
  double Quantidade = 0;
  double ValorUnitario = 0;
  double QuantidadeOriginal = 0;
  double QuantidadeCortada = 0;
  bool PorPeso = false;  // sold by weight ("P"), else by units
};

// The item as stored; Sequencial stays empty when there is no such item.
ItemCorte LeItemCorte(db::Connection& conn, const Variant& item);

// What may still be cut of the item: its original quantity less what was already cut.
inline double SaldoCorte(const ItemCorte& item) {
  return item.QuantidadeOriginal - item.QuantidadeCortada;
}

// Cuts the item in one transaction: the quantity goes down (never below 0), the cut adds up,
// the recovered quantity starts again at 0 and the item counts as shipped once nothing is left.
void CortaItem(db::Connection& conn, const Variant& item, double quantidade,
               const std::string& justificativa);

// The list table key the selected cuts are handed to the database under.
constexpr int kChaveCortes = 19;

// Fills the customer's pending cuts (with the stock available for their products, those without
// a stock row left out) and its discarded cuts; `soPedido`: only the cuts of `pedido`'s items.
// A customer 0 lists every customer's cuts.
void LeCortes(db::Connection& conn, const Variant& cliente, const Variant& pedido, bool soPedido,
              data::MemTable& pendentes, data::MemTable& descartados);

// Marks the cuts of the items as discarded, in one transaction.
void DescartaCortes(db::Connection& conn, const std::vector<Variant>& itens);

// Brings the cuts of the items back into `pedido`, in one transaction: each cut is added to the
// order's items of the same product (its weight to an item sold by weight, its units to the
// others) or becomes a new item, and the origin records as rescued the units the stock covers.
void RecuperaCortes(db::Connection& conn, const Variant& pedido, const std::vector<Variant>& itens);

}  // namespace kapro::pedido
