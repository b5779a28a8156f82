#pragma once
// MD4 message digest (RFC 1320): the postal-code service still proves its callers with it.
// Not for anything that needs a secure hash.
#include <array>
#include <cstdint>
#include <string_view>

namespace kapro {

using TMD4Digest = std::array<uint8_t, 16>;

// Each character of the text is one byte.
TMD4Digest CalculaMD4(std::string_view bytes);

}  // namespace kapro
