#pragma once
// A road MDF-e of company 1 ready for its batch: MDF-e 7101 (number 45, series 1, key
// 51251211222333000181580010000000451000071010) issued in Mato Grosso, closed for sending and
// in typing, with two loading municipalities, a route, four documents unloaded in two
// municipalities, a seal, a traction vehicle and a trailer of another owner, a driver, a CIOT
// without its responsible, two contracting parties, an insurance with endorsements and a freight
// payment in instalments; the technical notes 2021.001 and 2022.001 in force for model 58.
#include "platform/db/connection.h"

namespace kapro::teste {

inline constexpr const char* kChaveMDFe7101 = "51251211222333000181580010000000451000071010";

void InsereMDFe(db::Connection& conn);

}  // namespace kapro::teste
