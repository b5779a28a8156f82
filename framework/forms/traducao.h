#pragma once
// The language of the library's translated texts (1 Portuguese, 2 Spanish, 3 English), set by the
// library's language dispatcher when the host hands its session over.
#include <array>
#include <string>

namespace kapro {

// One text of a translation component, in its three languages.
using TextoTraduzido = std::array<const char*, 3>;

int IdiomaAtivo();
void DefineIdiomaAtivo(int idioma);
// The text in the active language; Portuguese for a language the component does not hold.
std::string Traduz(const TextoTraduzido& texto);

}  // namespace kapro
