#pragma once
// PBKDF2-HMAC-SHA256 (RFC 8018) of a 32-byte key, the length of one SHA-256 output.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kapro {

// `iterations` is at least 1.
std::array<uint8_t, 32> Pbkdf2Sha256(std::string_view password, std::span<const uint8_t> salt,
                                     int iterations);

}  // namespace kapro
