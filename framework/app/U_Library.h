#pragma once
// The frame of Vendrix and Finarel: what loading the library creates, the session hand-off
// of DBSync and the release of LibExit. The libraries' exports call these inside a guard.
#include <functional>

namespace kapro {

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

// The library's shared search dialogs (on "Data_Base").
extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
// Belongs to the library itself: freed when the library is unloaded, not by LibExit.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

// Creates the global objects — the data module first, so "Data_Base" exists for the search
// dialogs' queries, then the search dialogs and the error form — and sets ExibeTela to read
// the server clock on "Data_Base".
void LibraryLoad();
// Takes over the host's open database handle.
void LibrarySync(void* handle);
// Runs what AoSairDaBiblioteca registered (the last first), then frees the search dialogs,
// the error form and the data module, in that order; no export may be called afterwards.
void LibraryExit();
// Registers `acao` for the next LibExit: a unit frees there what it keeps beyond a call (a
// window the host never closes must not outlive the library's code once it is unloaded).
void AoSairDaBiblioteca(std::function<void()> acao);

}  // namespace kapro
