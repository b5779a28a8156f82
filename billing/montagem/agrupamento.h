#pragma once
// What the billing desk checks of its ticked load lists before grouping them into one, and the
// menu's mark of a load list for distribution.
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::montagem {

// The ticked rows (SELECAO_EDOC 1) of the billing list must share the first one's date, billing
// date, plate, vehicle, carrier and driver, be billed and authorised ("I"), have no MDF-e, no
// master and not be a master themselves: "" when they do, else the refusal. Returns to the row
// it started on.
std::string RecusaAgrupamento(data::DataSet& romaneios);

// The load list is to be distributed (DISTRIBUIR "C").
void MarcaDistribuicao(db::Connection& conn, const Variant& romaneio);

}  // namespace kapro::montagem
