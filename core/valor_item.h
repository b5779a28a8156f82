#pragma once
// What an outgoing invoice item's value is reckoned on, shared by billing and the invoice's item
// form (the NF-e declares the same quantity).
#include <string_view>

namespace kapro {

// The weight of an item of unit type "P" (sold by weight), else its quantity.
inline double QuantidadeValorItem(std::string_view tipoUnidade, double quantidade, double peso) {
  return tipoUnidade == "P" ? peso : quantidade;
}

}  // namespace kapro
