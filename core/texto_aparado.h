#pragma once
// The run time's Trim: every character up to the space goes at both ends.
#include <string_view>

namespace kapro {

std::string_view TextoAparado(std::string_view s);

}  // namespace kapro
