#pragma once
// Texts are UTF-8 inside the program. Bank and tax files are Windows-1252 with CR LF.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/exceptions.h"

namespace kapro {

// Raise EConvertError on malformed UTF-8 ("Texto UTF-8 inválido").
std::u32string Utf8ToU32(std::string_view text);
std::string U32ToUtf8(std::u32string_view text);
bool IsValidUtf8(std::string_view text);
// Whether every byte is below 0x80 (the text is the same in UTF-8 and Windows-1252).
bool IsAscii(std::string_view text);
// Whether every byte is an ASCII digit (true for "").
bool IsAsciiDigits(std::string_view text);
// Whether each of the eight bytes of a word is an ASCII digit: each is 0x3N, and stays so with
// 6 added (N at most 9).
constexpr bool AsciiDigits8(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  return (word & (0xF0 * kOnes)) == 0x30 * kOnes &&
         ((word + 0x06 * kOnes) & (0xF0 * kOnes)) == 0x30 * kOnes;
}
// Number of characters (code points) of a UTF-8 text.
size_t Utf8Length(std::string_view text);
// The first n characters (code points) of a UTF-8 text.
std::string_view Utf8Prefix(std::string_view text, size_t n);

// Decodes the code point at byte `i`, moving `i` past it; false on malformed input.
bool NextCodePoint(std::string_view text, size_t& i, char32_t& c);
void AppendUtf8(std::string& out, char32_t c);
// The text with each character replaced by map(character), without a UTF-32 copy; malformed
// input raises EConvertError as Utf8ToU32 does.
template <class Map>
std::string MapCodePoints(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  char32_t c = 0;
  while (i < text.size()) {
    if (!NextCodePoint(text, i, c)) throw EConvertError("Texto UTF-8 inválido");
    AppendUtf8(out, map(c));
  }
  return out;
}

// A character that Windows-1252 cannot hold raises EConvertError naming it.
std::string Utf8ToCp1252(std::string_view text);
// Every byte has a meaning (the five unassigned ones map to the C1 controls).
std::string Cp1252ToUtf8(std::string_view bytes);

// A bank file's bytes in the banks' code page (Windows-1252): a file an editor saved again as
// UTF-8 is converted back, so its lines keep their width in characters; a UTF-8 byte-order
// mark before the first line is dropped.
std::string TextoDoRetorno(std::string bytes);
// The same without copying bytes that need no conversion: a view of `bytes`, or of the
// converted text, kept in `convertido`.
std::string_view TextoDoRetorno(std::string_view bytes, std::string& convertido);

// The bytes of an XML document as UTF-8 text for the parsers, which read UTF-8 only: an
// encoding="ISO-8859-1" (Latin-1) or "windows-1252" declaration is decoded from Windows-1252
// (the superset the senders mean by either) and the declaration then says "UTF-8"; any other
// text that is not valid UTF-8 (most often Latin-1 without a declaration) is taken as
// Windows-1252 too. A leading UTF-8 byte-order mark is dropped. UTF-8 text is returned as it
// is, so applying it twice is harmless.
std::string XmlEmUtf8(std::string_view bytes);

}  // namespace kapro
