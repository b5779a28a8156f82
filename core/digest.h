#pragma once
// SHA-1 digest and Base64 text of the unit Rotinas. Each character of the text is one byte
// (code points 0..255, the texts hashed are ASCII); a character above 255 cannot be one byte
// and raises EConvertError rather than hashing something else.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kapro {

using TSHA1Digest = std::array<uint8_t, 20>;

void CalculaSHA1(std::string_view Texto, TSHA1Digest& Digest);
// 40 lower-case hexadecimal digits, first byte first.
std::string SHA1Hexa(const TSHA1Digest& Digest);
// Standard Base64 with "=" padding.
std::string CodificaBase64(std::string_view Texto);
// The same of raw bytes (a file's content as read), and back: a text that is not standard
// Base64 (line breaks aside) raises EConvertError.
std::string CodificaBase64Bytes(std::string_view bytes);
std::string DecodificaBase64(std::string_view texto);

}  // namespace kapro
