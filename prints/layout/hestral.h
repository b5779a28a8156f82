#pragma once
// The Hestral firm's fiscal post, printed on every one of its invoice forms (outgoing, return and
// standalone).

namespace kapro::prints {

inline constexpr const char* kPostoFiscalHestral = "CODIGO DO POSTO FISCAL: 521-6";

}  // namespace kapro::prints
