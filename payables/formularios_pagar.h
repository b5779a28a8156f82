#pragma once
// A library that links the payables forms calls this once, so the linker keeps the forms that
// register themselves for the host's "abrir" (nothing else of the library names them).
namespace kapro {
void LigaFormsPagar();
void LigaFormsLimiteCredito();
}  // namespace kapro
