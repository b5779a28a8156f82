/*
 * Turns one code point into one ASCII character: ASCII passes through, U+00A0 to U+00FF index a
 * 96-character table, and a switch picks out a few signs beyond it.
 */
#include "platform/print/transliterate.h"

namespace kapro::print {
namespace {

// U+00A0 .. U+00FF, in order.
constexpr char kLatin1[] =
    " !c??Y|?\"ca\"--r-"
    "o?23'u?.,1o\"????"
    "AAAAAAACEEEEIIII"
    "DNOOOOOxOUUUUY?s"
    "aaaaaaaceeeeiiii"
    "dnooooo/ouuuuy?y";
static_assert(sizeof(kLatin1) == 96 + 1);

}  // namespace

char Transliterate(char32_t ch) {
  if (ch < 0x80) return static_cast<char>(ch);
  // Ç is U+00C7: index 0x27 = 39, the eighth character of the third row, 'C'.
  if (ch >= 0xA0 && ch <= 0xFF) return kLatin1[ch - 0xA0];
  switch (ch) {
    case U'\u2018':
    case U'\u2019':
    case U'\u201A':
      return '\'';
    case U'\u201C':
    case U'\u201D':
    case U'\u201E':
      return '"';
    case U'\u2013':
    case U'\u2014':
      return '-';
    case U'\u2022':
      return '*';
    case U'\u2026':
      return '.';
    case U'\u20AC':
      return 'E';
    default:
      return '?';
  }
}

}  // namespace kapro::print
