#pragma once
// One character of RemoveAcentos, for callers that map each character once in a pass of their own.

namespace kapro {

char32_t RemoveAcento(char32_t c);

}  // namespace kapro
