/*
 * Hashes text with SHA-1 and converts between bytes and Base64 through OpenSSL. The text routines
 * first narrow UTF-8 to one byte per character, so the result depends on the characters and not on
 * their UTF-8 form; the byte routines take the input as it is. Decoding checks the alphabet and
 * padding itself before handing the text to OpenSSL.
 */
#include "core/digest.h"

#include <algorithm>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include "core/encoding.h"
#include "core/exceptions.h"

namespace kapro {
namespace {

// "é" arrives as the two bytes C3 A9 and leaves as the single byte E9.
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
  return CodificaBase64Bytes(UmBytePorCaractere(Texto));
}

std::string CodificaBase64Bytes(std::string_view bytes) {
  // Four characters for each started group of three bytes: 4 bytes give 8. EVP_EncodeBlock also
  // writes a closing NUL, which lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  out.resize(n);
  return out;
}

std::string DecodificaBase64(std::string_view texto) {
  std::string limpo;
  limpo.reserve(texto.size());
  for (const char c : texto)
    if (c != '\r' && c != '\n') limpo.push_back(c);
  const auto valido = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
  };
  // Ends up as the length without padding. Two "=" at most are skipped, so a third one, or one in
  // the middle, fails the alphabet test below.
  size_t fim = limpo.size();
  while (fim > 0 && limpo.size() - fim < 2 && limpo[fim - 1] == '=') --fim;
  if (limpo.size() % 4 != 0 ||
      !std::all_of(limpo.begin(), limpo.begin() + static_cast<std::ptrdiff_t>(fim), valido))
    throw EConvertError("o texto não está em Base64");
  std::string out(3 * limpo.size() / 4, '\0');
  // "TQ==" decodes to 3 bytes here; the two padding characters are then subtracted, leaving the
  // single byte "M".
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(limpo.data()),
                                static_cast<int>(limpo.size()));
  if (n < 0) throw EConvertError("o texto não está em Base64");
  // EVP_DecodeBlock counts the padding as bytes.
  out.resize(static_cast<size_t>(n) - (limpo.size() - fim));
  return out;
}

}  // namespace kapro
