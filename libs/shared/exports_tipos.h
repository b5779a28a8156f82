#pragma once
// The kind of a print export: the arguments the host must pass it. Each export table of prints
// joins its kind at load; the host asks Ex_Host_TipoImpressao before it calls an export.
#include <span>

#include "framework/app/exports.h"

namespace kapro {

enum class TipoImpressao : int {
  Nenhum = 0,  // not a print the host calls, or no export of that name
  Devolucao = 1,
  NotaAvulsa = 2,
  NotaSaida = 3,
  Duplicata = 4,
  Boleto = 5,
};

// The routines of `tabela` are prints of that kind; the table must outlive the library.
void RegistraTipoImpressao(TipoImpressao tipo, std::span<const ExportEntry> tabela);

}  // namespace kapro

// The TipoImpressao of the named export, as an int.
KAPRO_EXPORT int Ex_Host_TipoImpressao(const char* nome);
