/*
 * Works on UTF-8 text: the searches, splits and the trim go byte by byte, while the case changes
 * pass through QString so that accented letters are converted too. The functions keep no state and
 * return new strings, so a result does not depend on the life of the view passed in.
 */
#include "edoc/texto_edoc.h"

#include <QString>

namespace kapro::edoc {

// The bytes are compared as unsigned, because the bytes of an accented letter could otherwise be
// negative and be cut as if they were blanks.
std::string Trim(std::string_view texto) {
  size_t a = 0, b = texto.size();
  while (a < b && static_cast<unsigned char>(texto[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(texto[b - 1]) <= ' ') --b;
  return std::string(texto.substr(a, b - a));
}

std::string Maiusculas(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()))
      .toUpper()
      .toStdString();
}

bool Contem(std::string_view texto, std::string_view parte) {
  return texto.find(parte) != std::string_view::npos;
}

std::vector<std::string> Campos(std::string_view texto, std::string_view delimitador) {
  std::vector<std::string> campos;
  // An empty delimiter would be found at the same position forever, so the text is returned whole.
  if (delimitador.empty()) return {std::string(texto)};
  size_t inicio = 0;
  for (;;) {
    const size_t p = texto.find(delimitador, inicio);
    if (p == std::string_view::npos) break;
    campos.emplace_back(texto.substr(inicio, p - inicio));
    inicio = p + delimitador.size();
  }
  // The piece after the last delimiter is added even when empty: "a;;" split at ";" gives "a", ""
  // and "".
  campos.emplace_back(texto.substr(inicio));
  return campos;
}

std::string Depois(std::string_view texto, std::string_view marca) {
  const size_t p = texto.find(marca);
  return p == std::string_view::npos ? std::string() : std::string(texto.substr(p + marca.size()));
}

std::string Antes(std::string_view texto, std::string_view marca) {
  // When the mark is absent find gives npos, and substr cuts that length down to the whole text.
  return std::string(texto.substr(0, texto.find(marca)));
}

std::string DecodificaForm(std::string_view texto) {
  std::string saida;
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // A "%" not followed by two hex digits is kept as it is: "%41+5%" becomes "A 5%".
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '+') {
      saida += ' ';
    } else if (texto[i] == '%' && i + 2 < texto.size() && hex(texto[i + 1]) >= 0 &&
               hex(texto[i + 2]) >= 0) {
      saida += static_cast<char>(hex(texto[i + 1]) * 16 + hex(texto[i + 2]));
      // Skips the two digits; the loop itself steps over the "%".
      i += 2;
    } else {
      saida += texto[i];
    }
  }
  return saida;
}

std::string IniciaisMaiusculas(std::string_view texto) {
  QString s = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())).toLower();
  // A digit also starts a word: "rua 2a-b" becomes "Rua 2a-B".
  bool inicio = true;
  for (QChar& c : s) {
    if (c.isLetterOrNumber()) {
      if (inicio) c = c.toUpper();
      inicio = false;
    } else {
      inicio = true;
    }
  }
  return s.toStdString();
}

}  // namespace kapro::edoc
