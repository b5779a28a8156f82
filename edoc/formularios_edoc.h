#pragma once
// A library that links the e-document managers calls this once, so the linker keeps the manager
// that registers itself for the host's "abrir" (nothing else of the library names it).
namespace kapro {
void LigaFormsEdoc();
}  // namespace kapro
