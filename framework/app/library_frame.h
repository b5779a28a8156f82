#pragma once
// What the exports of the three libraries run: each export is a guarded call, so no
// exception leaves the library (a silent abort ends quietly, any other goes to the library's
// handler).
#include "framework/app/exports.h"
#include "framework/app/library_database.h"
#include "platform/db/connection.h"

namespace kapro {

// Receives one line of text a host entry reports.
using LinhaHost = void (*)(const char* linha, void* contexto);

// Vendrix and Finarel.
void ExportDBSync(void* handle) noexcept;
void ExportLibExit() noexcept;
// Bancora.
void ExportDBSyncXE(void* handle, const char* connectionText) noexcept;
void ExportSetEmpresa(double codigo_empresa) noexcept;
void ExportBancoraExit() noexcept;

// The host's entry "abrir": opens the registered form `classe` on `conn` with `quantos` KEY=VALUE
// `argumentos`. 0 when it was opened (and closed again), 1 when the arguments were refused or
// it could not open (why, as lines), 2 for a class the library does not register (a line
// lists the ones it does).
int ExportHostAbrir(db::Connection& conn, const char* classe, const char* const* argumentos,
                    int quantos, LinhaHost linha, void* contexto) noexcept;

// The host's entry "abrir --lista": one line per registered form, its class and then the keys
// it takes, separated by tabs.
void ExportHostLista(LinhaHost linha, void* contexto) noexcept;

// Load-time start of a library: registers its export table, sets how its own connections are
// opened and creates its globals.
void StartLibrary(std::span<const ExportEntry> table, LibraryDatabase::Opener opener) noexcept;
void StartBancora(std::span<const ExportEntry> table, LibraryDatabase::Opener opener) noexcept;

}  // namespace kapro
