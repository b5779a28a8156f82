#pragma once
// One character of UnicodeUpper, for callers that map each character once in a pass of their own.

namespace kapro::db {

char32_t UnicodeUpperChar(char32_t c);

}  // namespace kapro::db
