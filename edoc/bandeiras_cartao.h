#pragma once
// The card brands of the NF-e and NFC-e payment groups (tBand): each brand's code and the words
// its name holds, in that order, matched on the upper-cased name; the longest pattern is tried
// first, so "ALELO" is 10 and not the "ELO" (06) it contains, "HIPERCARD" 07 and not "HIPER".
#include <string>

namespace kapro::edoc {

// The brand's code of a name, "99" for any other.
std::string CodigoBandeiraCartao(const std::string& nome);

// The same as an SQL expression on a column.
std::string SqlCodigoBandeiraCartao(const std::string& coluna);

}  // namespace kapro::edoc
