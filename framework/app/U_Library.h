#pragma once
// The frame of Vendrix and Finarel: what loading the library creates, the session hand-off
// of DBSync and the release of LibExit. The libraries' exports call these inside a guard.

namespace kapro {

// Creates the global objects (the error form, then the data module) and sets ExibeTela to
// read the server clock on "Data_Base".
void LibraryLoad();
// Takes over the host's open database handle.
void LibrarySync(void* handle);
// Frees the global objects; no export may be called afterwards.
void LibraryExit();

}  // namespace kapro
