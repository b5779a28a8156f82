#pragma once
// A road CT-e of company 1 ready for its batch: CT-e 5701 (number 123, series 1, layout 2.00,
// key 35251211222333000181570010000001231000057018) in typing, with its parties, documents,
// value components, cargo, insurance, toll voucher, vehicles and drivers.
#include "platform/db/connection.h"

namespace kapro::teste {

void InsereCTe(db::Connection& conn);

}  // namespace kapro::teste
