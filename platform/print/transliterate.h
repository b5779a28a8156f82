#pragma once
// Accented letters and typographic signs turned into the plain characters every printer has.

namespace kapro::print {

// The ASCII character that prints for `ch`: ASCII stays, accented letters lose the accent
// (Ç -> C, ã -> a, º -> o), typographic quotes and dashes become plain ones, and anything else
// becomes "?".
char Transliterate(char32_t ch);

}  // namespace kapro::print
