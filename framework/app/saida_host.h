#pragma once
// The lines the libraries' host entries print: rows of tab-separated cells that scripts read,
// each kind after a header line "#KIND<TAB>label..." naming its columns, figures in the
// Brazilian form ("73.080,00") and dates DD/MM/AAAA.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace kapro {

// The cell of column `coluna` of the current row: a fractional number with two places and the
// thousands point, a date DD/MM/AAAA, anything else (a key, a code) as it is; Null gives "".
std::string CelulaSaida(db::Statement& q, int coluna);

// "#" + the label of the first column (the kind of tagged rows) + a tab + the other labels
// joined by tabs.
std::string CabecalhoSaida(std::string_view primeira,
                           std::initializer_list<std::string_view> rotulos);

}  // namespace kapro
