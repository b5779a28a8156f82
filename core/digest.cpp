#include "core/digest.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include "core/encoding.h"
#include "core/exceptions.h"

namespace kapro {
namespace {

std::string UmBytePorCaractere(std::string_view texto) {
  std::string bytes;
  bytes.reserve(texto.size());
  for (char32_t c : Utf8ToU32(texto)) {
    if (c > 0xFF)
      throw EConvertError("Caractere \"" + U32ToUtf8(std::u32string_view(&c, 1)) +
                          "\" não cabe em um byte");
    bytes += static_cast<char>(c);
  }
  return bytes;
}

}  // namespace

void CalculaSHA1(std::string_view Texto, TSHA1Digest& Digest) {
  const std::string bytes = UmBytePorCaractere(Texto);
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), Digest.data());
}

std::string SHA1Hexa(const TSHA1Digest& Digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : Digest) {
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
  return out;
}

std::string CodificaBase64(std::string_view Texto) {
  const std::string bytes = UmBytePorCaractere(Texto);
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  out.resize(n);
  return out;
}

}  // namespace kapro
