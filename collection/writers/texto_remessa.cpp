#include "collection/writers/texto_remessa.h"

#include <array>

#include "core/acento.h"
#include "core/encoding.h"
#include "platform/db/unicode_case.h"

namespace kapro {

namespace {

// A mapping of characters worked out once for the ASCII ones.
template <class Map>
std::array<char, 128> TabelaAscii(Map map) {
  std::array<char, 128> tabela{};
  for (char32_t c = 0; c < 128; ++c) tabela[c] = static_cast<char>(map(c));
  return tabela;
}

// Each character through `map`: runs of ASCII characters by `ascii` (the same mapping), the
// others one by one.
template <class Map>
std::string Mapeia(std::string_view texto, const std::array<char, 128>& ascii, Map map) {
  std::string saida;
  saida.reserve(texto.size());
  char32_t c = 0;
  for (size_t i = 0; i < texto.size();) {
    size_t fim = i;
    while (fim < texto.size() && static_cast<unsigned char>(texto[fim]) < 0x80) ++fim;
    if (fim > i) {
      const size_t base = saida.size();
      saida.resize(base + fim - i);
      char* destino = saida.data() + base;
      for (; i < fim; ++i) *destino++ = ascii[static_cast<unsigned char>(texto[i])];
      continue;
    }
    if (!NextCodePoint(texto, i, c)) throw EConvertError("Texto UTF-8 inválido");
    AppendUtf8(saida, map(c));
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
  static const std::array<char, 128> kAscii = TabelaAscii(Maiuscula);
  return Mapeia(texto, kAscii, Maiuscula);
}

std::string TextoNome(std::string_view texto) {
  static const std::array<char, 128> kAscii = TabelaAscii(Nome);
  return Mapeia(texto, kAscii, Nome);
}

}  // namespace kapro
