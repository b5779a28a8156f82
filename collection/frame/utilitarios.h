#pragma once
// Text utilities of the collection library that the framework does not already offer (its
// text helpers are used as they are).
#include <string>
#include <string_view>
#include <vector>

namespace kapro {

// The pieces of Texto ended by Separador, each trimmed and without "*"; empty pieces are
// dropped; a text without the separator is one piece, also when empty; a rest after the last
// separator is kept unchanged.
std::vector<std::string> QuebraTextoLista(char Separador, std::string_view Texto);

}  // namespace kapro
