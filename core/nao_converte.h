#pragma once
// The refusal of a text that does not convert, the text quoted: "'x' não é um número inteiro
// válido", "... um número válido", "... uma data válida", "... uma hora válida", "... uma data e
// hora válida".
#include <string>

#include "core/exceptions.h"

namespace kapro {

EConvertError NaoEInteiro(const std::string& texto);
EConvertError NaoENumero(const std::string& texto);
EConvertError NaoEData(const std::string& texto);
EConvertError NaoEHora(const std::string& texto);
EConvertError NaoEDataHora(const std::string& texto);

}  // namespace kapro
