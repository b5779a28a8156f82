#pragma once
// Currency: a fixed-point amount with four decimals, held as a 64-bit integer of
// ten-thousandths, as the system's currency type.
#include <compare>
#include <cstdint>

namespace kapro {

class Currency {
 public:
  constexpr Currency() = default;
  // Rounds to the nearest ten-thousandth, ties to even (as the run time converts a double).
  static Currency FromDouble(double value);
  static constexpr Currency FromScaled(int64_t scaled) {
    Currency c;
    c.scaled_ = scaled;
    return c;
  }
  constexpr int64_t Scaled() const { return scaled_; }
  double ToDouble() const { return static_cast<double>(scaled_) / 10000.0; }

  constexpr auto operator<=>(const Currency&) const = default;
  constexpr Currency operator+(Currency o) const { return FromScaled(scaled_ + o.scaled_); }
  constexpr Currency operator-(Currency o) const { return FromScaled(scaled_ - o.scaled_); }
  constexpr Currency operator-() const { return FromScaled(-scaled_); }

 private:
  int64_t scaled_ = 0;
};

}  // namespace kapro
