/*
 * Cuts a text at a separator and cleans the pieces, but not the rest after the last separator.
 */
#include "collection/frame/utilitarios.h"

namespace kapro {

namespace {
bool Branco(unsigned char c) {
  return c <= ' ';
}
}  // namespace

std::vector<std::string> QuebraTextoLista(char Separador, std::string_view Texto) {
  std::vector<std::string> lista;
  if (Texto.find(Separador) == std::string_view::npos) {
    lista.emplace_back(Texto);
    return lista;
  }
  std::string_view resto = Texto;
  for (size_t pos = resto.find(Separador); pos != std::string_view::npos;
       pos = resto.find(Separador)) {
    // The cut takes the separator along; a line break then goes with the trimming: "a \n*\nb"
    // gives "a" and "b", as the middle piece holds nothing but "*".
    std::string_view parte = resto.substr(0, pos + 1);
    resto.remove_prefix(pos + 1);
    while (!parte.empty() && Branco(static_cast<unsigned char>(parte.front()))) {
      parte.remove_prefix(1);
    }
    while (!parte.empty() && Branco(static_cast<unsigned char>(parte.back()))) {
      parte.remove_suffix(1);
    }
    std::string limpa;
    for (char c : parte) {
      if (c != '*') limpa += c;
    }
    if (!limpa.empty()) lista.push_back(std::move(limpa));
  }
  if (!resto.empty()) lista.emplace_back(resto);
  return lista;
}

}  // namespace kapro
