#pragma once
// The host program's duty of issuing the boletos of stored receivable titles without a display
// (erp-host emitir-boletos), as the title screens do. Not a form export: nothing of the desktop
// calls it.
#include "framework/app/exports.h"

// Receives each line the call produces, in order: `tipo` 0 for a result line, 1 for a warning,
// 2 for the message of a failure that ended the run.
using LinhaEmissaoHost = void (*)(int tipo, const char* linha, void* contexto);

// Issues the boletos of the `quantidade` titles (SEQUENCIAL_TITULO_RECEBER) through the issuing
// worker: a stored boleto is kept, any other title gets a new one; with `email` each boleto is
// queued for the client's financial addresses. Hands one tab-separated line per title (the key,
// the title number, then the nosso número, the digitable line and "emitido" or "reaproveitado",
// or "recusado" and why, with one line per homologation divergence), "gravado <pdf>" when the
// run's final print was copied into `pdf` (null or empty: not kept), and the run's final
// message. 0 when every title got its boleto, 1 when any was refused or the run failed.
KAPRO_EXPORT int Ex_Host_EmitirBoletos(const double* titulos, int quantidade, const char* pdf,
                                       bool email, LinhaEmissaoHost linha, void* contexto);
