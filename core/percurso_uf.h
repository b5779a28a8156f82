#pragma once
// The states a road trip crosses between two states of Brazil, by their land borders.
#include <string>
#include <vector>

namespace kapro {

// The states between `origem` and `destino` (their abbreviations, upper case) on a shortest road
// route by land borders, in the order of the route; empty when the two are the same, border each
// other or either is unknown. Of routes of equal length, the first found walking each state's
// borders alphabetically (SP to BA: MG).
std::vector<std::string> EstadosDoPercurso(const std::string& origem, const std::string& destino);

}  // namespace kapro
