#pragma once
// Text routines the e-document flows share: trimming as the system trims (every character up
// to the blank), Unicode upper case, and searches.
#include <string>
#include <string_view>
#include <vector>

namespace kapro::edoc {

std::string Trim(std::string_view texto);
std::string Maiusculas(std::string_view texto);
bool Contem(std::string_view texto, std::string_view parte);
// The text split at every occurrence of `delimitador` (empty pieces kept).
std::vector<std::string> Campos(std::string_view texto, std::string_view delimitador);
// The text after the first occurrence of `marca` ("" when it is absent).
std::string Depois(std::string_view texto, std::string_view marca);
// The text before the first occurrence of `marca` (the whole text when it is absent).
std::string Antes(std::string_view texto, std::string_view marca);
// Every word with its first letter in upper case and the rest in lower case.
std::string IniciaisMaiusculas(std::string_view texto);
// Percent-decoding of a form value ("+" is a blank).
std::string DecodificaForm(std::string_view texto);

}  // namespace kapro::edoc
