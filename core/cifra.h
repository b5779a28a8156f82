#pragma once
// CifraTexto: the system's reversible text cipher for stored values (casual protection only,
// no standard cipher). The enciphered form is upper-case hexadecimal pairs: a random seed, then
// one pair per character.
#include <string>
#include <string_view>

namespace kapro {

struct CifraSettings {
  // Appended to the caller's key; the same in every library of the system. An installation
  // setting (ChaveCifra in framework/app/session_setup.h), never part of the binaries.
  std::string ChaveInterna;
};

// Modo "E" enciphers, "D" deciphers (exact, upper case); any other Modo gives "".
// Enciphering refuses a character above 255, which could not come back (EConvertError);
// deciphering a pair that is not hexadecimal raises EConvertError.
std::string CifraTexto(std::string_view Modo, std::string_view Texto, std::string_view Chave,
                       const CifraSettings& settings);

}  // namespace kapro
