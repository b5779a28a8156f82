#pragma once
// The refusal of a title whose interest or fine has no rate over its value: the writer query
// gives none for an amount on a title of value 0, and a file would send it as no interest or fine.
#include <string>
#include <string_view>

#include "core/format.h"

namespace kapro {

// "Título 12/01: multa de 2,50 sem percentual sobre o valor 0,00 do título".
inline std::string SemPercentual(std::string_view titulo, std::string_view nome, double montante) {
  return "Título " + std::string(titulo) + ": " + std::string(nome) + " de " +
         FormatFloat("#,##0.00", montante) + " sem percentual sobre o valor 0,00 do título";
}

}  // namespace kapro
