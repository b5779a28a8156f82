#pragma once
// Box and pallet reservations of an order item: the free boxes and pallets of the item's
// product, the reservations written for the ones chosen (each choice in one transaction), the
// item's reserved total and what is still missing.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace kapro::item {

// The candidate boxes of a product, one row per box (the selection of the box dialog), sorted
// by production date and address; `filtro` keeps the boxes whose number contains it.
std::string SqlCaixasCandidatas(bool filtro);
// The pallets holding candidate boxes, with their least dates and available quantity.
std::string SqlPalletsCandidatos(bool filtro);

// The reserved total: the pallets' reserved quantities plus one per reserved box.
double TotalReserva(db::Connection& conn, const Variant& item);
// "Faltam:" and "Total do Ítem:" of the item (whole numbers, never negative).
struct Saldo {
  std::string Faltam, Total;
};
Saldo SaldoReserva(double quantidadeItem, double totalReserva);

// Reserves the boxes for the item, up to the item's quantity, or every box for an item sold by
// weight (whose boxes weigh less or more than a unit each); returns the warning of a weight
// item reserved beyond its quantity. All or nothing.
std::optional<std::string> ReservaCaixas(db::Connection& conn, const Variant& item,
                                         const std::vector<Variant>& caixas, double quantidadeItem,
                                         bool porPeso);
// Reserves pallets in the order given while the item's remaining quantity is at least 1, each
// with its quantity or what remains; returns the pallets reserved. All or nothing.
int ReservaPallets(db::Connection& conn, const Variant& item,
                   const std::vector<std::pair<Variant, double>>& pallets, double quantidadeItem);

void ExcluiReservaPallet(db::Connection& conn, const Variant& reserva);
void ExcluiReservaCaixa(db::Connection& conn, const Variant& reserva);

}  // namespace kapro::item
