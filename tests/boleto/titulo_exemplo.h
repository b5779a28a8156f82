#pragma once
// A filled title for the tests.
#include <string>

#include "boleto/bkCobranca.h"

namespace kapro::teste {

// A title of the bank with every field the bank rules read filled with digits.
TbkTitulo TituloExemplo(const std::string& banco);
// The fixed clock of the tests: 2026-03-15.
TDateTime RelogioFixo();

}  // namespace kapro::teste
