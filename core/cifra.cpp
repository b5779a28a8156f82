/*
 * Enciphers and deciphers text as hexadecimal pairs by chaining: each character is added to the
 * previous pair's value and XORed with the next key character, starting from a random first pair.
 * Cifra and Decifra must walk the same joined key from its start, in step with the characters;
 * CifraTexto builds that key and picks the direction.
 */
#include "core/cifra.h"

#include <random>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/nao_converte.h"

namespace kapro {
namespace {

// Walks the key from its first character, wrapping at its end.
class SequenciaChave {
 public:
  explicit SequenciaChave(std::u32string key) : key_(std::move(key)) {}
  // An empty key gives 0, which leaves the XOR without effect.
  unsigned Proximo() {
    if (key_.empty()) return 0;
    if (pos_ == key_.size()) pos_ = 0;
    return static_cast<unsigned>(key_[pos_++]);
  }

 private:
  std::u32string key_;
  size_t pos_ = 0;
};

void Hexa(std::string& out, unsigned value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += kHex[(value >> 4) & 0x0F];
  out += kHex[value & 0x0F];
}

unsigned ValorHexa(std::string_view par) {
  unsigned value = 0;
  for (char c : par) {
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                         : -1;
    if (d < 0) throw NaoEInteiro("$" + std::string(par));
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

std::string Cifra(std::string_view texto, SequenciaChave chave) {
  std::random_device rd;
  unsigned s = std::uniform_int_distribution<unsigned>(0, 255)(rd);
  std::string out;
  Hexa(out, s);
  for (char32_t c : Utf8ToU32(texto)) {
    if (c > 0xFF)
      throw EConvertError("Caractere \"" + U32ToUtf8(std::u32string_view(&c, 1)) +
                          "\" não pode ser cifrado");
    // With s 10, "A" (65) and key character "K" (75): 75 % 255 is 75, and XOR 75 gives 0, written
    // "00". s keeps this result for the next character.
    s = ((s + c) % 255) ^ chave.Proximo();
    Hexa(out, s);
  }
  return out;
}

std::string Decifra(std::string_view texto, SequenciaChave chave) {
  if (texto.size() < 2) return {};
  unsigned p = ValorHexa(texto.substr(0, 2));
  std::u32string out;
  for (size_t i = 2; i + 1 < texto.size(); i += 2) {
    const unsigned v = ValorHexa(texto.substr(i, 2));
    const int d = static_cast<int>(v ^ chave.Proximo());
    // Undoes the sum modulo 255: with p 250 and d 60 the sum had wrapped, so 60 - 250 + 255 gives
    // 65.
    const int c = d > static_cast<int>(p) ? d - static_cast<int>(p) : d - static_cast<int>(p) + 255;
    // Only a caller key beyond Latin-1 can produce these; they are no characters.
    const bool valido = c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    out += valido ? static_cast<char32_t>(c) : U'\uFFFD';
    // The pair as read, before the XOR, is the next character's chain value, matching s in Cifra.
    p = v;
  }
  return U32ToUtf8(out);
}

}  // namespace

std::string CifraTexto(std::string_view Modo, std::string_view Texto, std::string_view Chave,
                       const CifraSettings& settings) {
  const std::u32string chave = Utf8ToU32(std::string(Chave) + settings.ChaveInterna);
  if (Modo == "E") return Cifra(Texto, SequenciaChave(chave));
  if (Modo == "D") return Decifra(Texto, SequenciaChave(chave));
  return {};
}

}  // namespace kapro
