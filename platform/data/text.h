#pragma once
// Case folding for comparisons made by data sets (ASCII and the Latin-1 letters in UTF-8).
#include <string>
#include <string_view>

namespace kapro::data {

std::string UpperText(std::string_view text);
bool SameTextCI(std::string_view a, std::string_view b);  // ASCII case-insensitive, for names

}  // namespace kapro::data
