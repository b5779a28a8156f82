#include "bankfiles/texto_remessa.h"

#include <array>

#include "core/acento.h"
#include "core/encoding.h"
#include "platform/db/unicode_case.h"

namespace kapro {

namespace {

// A mapping of characters worked out once for the Latin-1 ones (code points below 256).
using Latin1 = std::array<char32_t, 256>;
template <class Map>
Latin1 TabelaLatin1(Map map) {
  Latin1 tabela{};
  for (char32_t c = 0; c < 256; ++c) tabela[c] = map(c);
  return tabela;
}

// Each character through `map`: runs of ASCII characters and the two-byte Latin-1 ones by
// `latin1` (the same mapping), the others one by one.
template <class Map>
std::string Mapeia(std::string_view texto, const Latin1& latin1, Map map) {
  std::string saida;
  saida.reserve(texto.size());
  char32_t c = 0;
  for (size_t i = 0; i < texto.size();) {
    size_t fim = i;
    while (fim < texto.size() && static_cast<unsigned char>(texto[fim]) < 0x80) ++fim;
    if (fim > i) {
      // ASCII maps to ASCII.
      const size_t base = saida.size();
      saida.resize(base + fim - i);
      char* destino = saida.data() + base;
      for (; i < fim; ++i) {
        *destino++ = static_cast<char>(latin1[static_cast<unsigned char>(texto[i])]);
      }
      continue;
    }
    const auto primeiro = static_cast<unsigned char>(texto[i]);
    const auto segundo = i + 1 < texto.size() ? static_cast<unsigned char>(texto[i + 1]) : 0;
    if ((primeiro == 0xC2 || primeiro == 0xC3) && (segundo & 0xC0) == 0x80) {
      c = latin1[((primeiro & 0x1Fu) << 6) | (segundo & 0x3Fu)];
      i += 2;
    } else if (NextCodePoint(texto, i, c)) {
      c = map(c);
    } else {
      throw EConvertError("Texto UTF-8 inválido");
    }
    if (c < 0x80) {
      saida += static_cast<char>(c);
    } else {
      AppendUtf8(saida, c);
    }
  }
  return saida;
}

char32_t Maiuscula(char32_t c) {
  return db::UnicodeUpperChar(c);
}

// Upper-cased, then folded.
char32_t Nome(char32_t c) {
  return RemoveAcento(db::UnicodeUpperChar(c));
}

}  // namespace

std::string Maiusculas(std::string_view texto) {
  static const Latin1 kLatin1 = TabelaLatin1(Maiuscula);
  return Mapeia(texto, kLatin1, Maiuscula);
}

std::string TextoNome(std::string_view texto) {
  static const Latin1 kLatin1 = TabelaLatin1(Nome);
  return Mapeia(texto, kLatin1, Nome);
}

}  // namespace kapro
