/*
 * Converts a double to Currency; NaN, infinities and scaled magnitudes from 9.2e18 raise
 * EConvertError before the integer cast.
 */
#include "core/currency.h"

#include <cmath>

#include "core/exceptions.h"

namespace kapro {

Currency Currency::FromDouble(double value) {
  const double scaled = std::nearbyint(value * 10000.0);  // ties to even
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
    throw EConvertError("Valor fora da faixa de moeda");
  return FromScaled(static_cast<int64_t>(scaled));
}

}  // namespace kapro
