#pragma once
// A library that links the inbound invoice forms calls this once, so the linker keeps the
// forms that register themselves for the host's "abrir".
namespace kapro {
void LigaFormsEntrada();
// The translation units of forms no other form names yet.
void LigaFormRegrasImposto();
void LigaFormMsgRegraNaoLocalizada();
void LigaFormItemEntrada();
}  // namespace kapro
