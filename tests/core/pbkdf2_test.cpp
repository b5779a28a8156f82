#include "core/pbkdf2.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

namespace kapro {
namespace {

std::string Hex(const std::array<uint8_t, 32>& key) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : key) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The published vectors (RFC 7914, section 11: the first 32 bytes).
TEST(Pbkdf2Sha256, GivesThePublishedKeys) {
  EXPECT_EQ(Hex(Pbkdf2Sha256("passwd", Bytes("salt"), 1)),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
  EXPECT_EQ(Hex(Pbkdf2Sha256("Password", Bytes("NaCl"), 80000)),
            "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
}

// The same keys as the library's own derivation: empty and block-long passwords, one longer
// than a block (its digest is the key), empty and long salts, few and many iterations.
TEST(Pbkdf2Sha256, AgreesWithTheCryptoLibrary) {
  const std::string passwords[] = {"", "a", std::string(64, 'k'), std::string(65, 'k'),
                                   std::string(200, '\xe9')};
  const std::string salts[] = {"", std::string(16, '\x01'), std::string(100, 's')};
  for (const std::string& password : passwords)
    for (const std::string& salt : salts)
      for (int iterations : {1, 2, 3, 1000}) {
        SCOPED_TRACE(std::to_string(password.size()) + "/" + std::to_string(salt.size()) + "/" +
                     std::to_string(iterations));
        std::array<uint8_t, 32> expected{};
        ASSERT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                    reinterpret_cast<const uint8_t*>(salt.data()),
                                    static_cast<int>(salt.size()), iterations, EVP_sha256(),
                                    static_cast<int>(expected.size()), expected.data()),
                  1);
        EXPECT_EQ(Hex(Pbkdf2Sha256(password, Bytes(salt), iterations)), Hex(expected));
      }
}

}  // namespace
}  // namespace kapro
