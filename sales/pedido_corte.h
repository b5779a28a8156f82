#pragma once
// Cuts of order items: the quantity taken away from an item that cannot be supplied, kept on
// the item with its justification until it is recovered or discarded.
#include <string>

#include "core/variant.h"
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

}  // namespace kapro::pedido
