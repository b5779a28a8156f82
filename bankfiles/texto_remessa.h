#pragma once
// Free text of bank files: upper case over the whole alphabet, then accents folded, so
// "José" reaches the file as "JOSE".
#include <string>
#include <string_view>

namespace kapro {

std::string Maiusculas(std::string_view texto);
// Maiusculas, then RemoveAcentos.
std::string TextoNome(std::string_view texto);

}  // namespace kapro
