#pragma once
// Name comparison of data sets (field and parameter names).
#include <string_view>

namespace kapro::data {

bool SameTextCI(std::string_view a, std::string_view b);  // ASCII case-insensitive

}  // namespace kapro::data
