#include "collection/writers/texto_remessa.h"

#include <array>

#include "core/acento.h"
#include "core/encoding.h"
#include "platform/db/oracle_format.h"
#include "platform/db/unicode_case.h"

namespace kapro {

std::string Maiusculas(std::string_view texto) {
  return db::UnicodeUpper(texto);
}

std::string TextoNome(std::string_view texto) {
  // One pass: each character upper-cased, then folded.
  const auto nome = [](char32_t c) { return RemoveAcento(db::UnicodeUpperChar(c)); };
  // The same mapping, worked out once for the ASCII characters.
  static const std::array<char, 128> kAscii = [&nome] {
    std::array<char, 128> tabela{};
    for (char32_t c = 0; c < 128; ++c) tabela[c] = static_cast<char>(nome(c));
    return tabela;
  }();
  std::string saida;
  saida.reserve(texto.size());
  char32_t c = 0;
  for (size_t i = 0; i < texto.size();) {
    const auto byte = static_cast<unsigned char>(texto[i]);
    if (byte < 0x80) {
      saida += kAscii[byte];
      ++i;
      continue;
    }
    if (!NextCodePoint(texto, i, c)) throw EConvertError("Texto UTF-8 inválido");
    AppendUtf8(saida, nome(c));
  }
  return saida;
}

}  // namespace kapro
