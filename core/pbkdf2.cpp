#include "core/pbkdf2.h"

// The digest's own state is a plain structure: the keyed inner and outer states are copied for
// each of the iterations, where the generic interface allocates and wipes a context per step,
// which took longer than the digest itself.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <cstring>

namespace kapro {

std::array<uint8_t, 32> Pbkdf2Sha256(std::string_view password, std::span<const uint8_t> salt,
                                     int iterations) {
  // HMAC's key: the password, or its digest when it is longer than a block.
  uint8_t key[SHA256_CBLOCK] = {};
  if (password.size() > sizeof key)
    SHA256(reinterpret_cast<const uint8_t*>(password.data()), password.size(), key);
  else
    std::memcpy(key, password.data(), password.size());
  uint8_t pad[SHA256_CBLOCK];
  SHA256_CTX inner, outer, step;
  for (size_t k = 0; k < sizeof pad; ++k) pad[k] = key[k] ^ 0x36;
  SHA256_Init(&inner);
  SHA256_Update(&inner, pad, sizeof pad);
  for (size_t k = 0; k < sizeof pad; ++k) pad[k] = key[k] ^ 0x5c;
  SHA256_Init(&outer);
  SHA256_Update(&outer, pad, sizeof pad);

  // U1 = HMAC(salt || INT(1)), Uk = HMAC(Uk-1); the key is their XOR.
  static constexpr uint8_t kFirstBlock[4] = {0, 0, 0, 1};
  uint8_t u[SHA256_DIGEST_LENGTH];
  std::array<uint8_t, 32> result{};
  step = inner;
  SHA256_Update(&step, salt.data(), salt.size());
  SHA256_Update(&step, kFirstBlock, sizeof kFirstBlock);
  for (int k = 0; k < iterations; ++k) {
    if (k > 0) {
      step = inner;
      SHA256_Update(&step, u, sizeof u);
    }
    SHA256_Final(u, &step);
    step = outer;
    SHA256_Update(&step, u, sizeof u);
    SHA256_Final(u, &step);
    for (size_t b = 0; b < result.size(); ++b) result[b] ^= u[b];
  }
  OPENSSL_cleanse(key, sizeof key);
  OPENSSL_cleanse(pad, sizeof pad);
  OPENSSL_cleanse(u, sizeof u);
  OPENSSL_cleanse(&inner, sizeof inner);
  OPENSSL_cleanse(&outer, sizeof outer);
  OPENSSL_cleanse(&step, sizeof step);
  return result;
}

}  // namespace kapro
