#pragma once
// What the exports of the three libraries run: each export is a guarded call, so no
// exception leaves the library (a silent abort ends quietly, any other goes to the library's
// handler).
#include "framework/app/exports.h"

namespace kapro {

// Vendrix and Finarel.
void ExportDBSync(void* handle) noexcept;
void ExportLibExit() noexcept;
// Bancora.
void ExportDBSyncXE(const char* connectionText) noexcept;
void ExportSetEmpresa(double codigo_empresa) noexcept;
void ExportBancoraExit() noexcept;

// Load-time start of a library: registers its export table and creates its globals.
void StartLibrary(std::span<const ExportEntry> table) noexcept;
void StartBancora(std::span<const ExportEntry> table) noexcept;

}  // namespace kapro
