#pragma once
// The users' formatting conventions. Passed where they matter; the defaults are the
// Brazilian settings the system's texts were written for.
#include <string>

namespace kapro {

struct FormatSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string ShortTimeFormat = "hh:nn";
  std::string CurrencyString = "R$";
  int CurrencyDecimals = 2;
  // Positions of the symbol as the run time numbers them: 0 "R$1", 1 "1R$", 2 "R$ 1", 3 "1 R$".
  int CurrencyFormat = 2;
  // 0 "(R$1)", 1 "-R$1", ..., 9 "-R$ 1" (the run time's table).
  int NegCurrFormat = 9;
};

// The settings every routine uses when none is passed. Immutable. Inline: every typed read
// of a value names it.
inline const FormatSettings& DefaultFormatSettings() {
  static const FormatSettings settings;
  return settings;
}

}  // namespace kapro
