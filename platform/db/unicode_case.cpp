// UPPER and LOWER beyond ASCII: Latin-1, Latin Extended-A, Greek and Cyrillic letters.
#include "platform/db/unicode_case.h"
#include "core/encoding.h"
#include "platform/db/oracle_format.h"

namespace kapro::db {

namespace {

// Latin Extended-A runs where the upper-case letter has the even code point.
bool EvenUpper(char32_t c) {
  return (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
}
// Here the upper-case letter is the odd one of each pair: 0x139 goes with 0x13A.
bool OddUpper(char32_t c) {
  return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}

char32_t ToUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  // 0xF7 is the division sign, which sits among the letters and has no case.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  // The capital of this letter lies outside Latin-1, so the fixed distance of 0x20 does not hold
  // for it.
  if (c == 0xFF) return 0x178;
  // Clearing the last bit leaves a capital as it is: 0x101 and 0x100 both give 0x100.
  if (EvenUpper(c)) return c & ~char32_t{1};
  if (OddUpper(c)) return (c % 2 == 0) ? c - 1 : c;
  // Final sigma shares its capital with the ordinary sigma; subtracting 0x20 would give 0x3A2,
  // which is no letter. ToLower therefore turns 0x3A3 into 0x3C3, and a final sigma does not
  // survive a round trip.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

char32_t ToLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if (EvenUpper(c)) return c | 1;
  if (OddUpper(c)) return (c % 2 == 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

template <char32_t (*Map)(char32_t)>
std::string Convert(std::string_view text) {
  // Both maps keep ASCII within ASCII, so each byte can be replaced in place without decoding the
  // text.
  if (IsAscii(text)) {
    std::string ascii(text);
    for (char& c : ascii) c = static_cast<char>(Map(static_cast<unsigned char>(c)));
    return ascii;
  }
  return MapCodePoints(text, Map);
}

}  // namespace

char32_t UnicodeUpperChar(char32_t c) {
  return ToUpper(c);
}

std::string UnicodeUpper(std::string_view text) {
  return Convert<ToUpper>(text);
}
std::string UnicodeLower(std::string_view text) {
  return Convert<ToLower>(text);
}

}  // namespace kapro::db
