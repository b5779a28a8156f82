#pragma once
// Texts are UTF-8 inside the program. Bank and tax files are Windows-1252 with CR LF.
#include <string>
#include <string_view>

namespace kapro {

// Raise EConvertError on malformed UTF-8 ("Texto UTF-8 inválido").
std::u32string Utf8ToU32(std::string_view text);
std::string U32ToUtf8(std::u32string_view text);
bool IsValidUtf8(std::string_view text);
// Whether every byte is below 0x80 (the text is the same in UTF-8 and Windows-1252).
bool IsAscii(std::string_view text);
// Number of characters (code points) of a UTF-8 text.
size_t Utf8Length(std::string_view text);

// A character that Windows-1252 cannot hold raises EConvertError naming it.
std::string Utf8ToCp1252(std::string_view text);
// Every byte has a meaning (the five unassigned ones map to the C1 controls).
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace kapro
