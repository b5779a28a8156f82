#pragma once
// The host program's duty of printing the boletos of stored receivable titles without a display
// (erp-host boleto). Not a form export: nothing of the desktop calls it.
#include "framework/app/exports.h"

// Receives each line the call produces, in order: `tipo` 0 for a result line, 2 for the message
// of a failure that ended the call (the kinds of Finarel's issuing entry, whose 1 is a warning).
using LinhaBoletoHost = void (*)(int tipo, const char* linha, void* contexto);

// Prints the boletos of the `quantidade` titles (SEQUENCIAL_TITULO_RECEBER) through the boleto
// engine: all of them into the PDF file `pdf`, or one picture (300 dpi) per boleto into the
// folder `pastaPng` (exactly one of the two is given). Hands one tab-separated line per title
// (the key, the 44-digit bar code, the digitable line, and the picture's path), then
// "gravado <pdf>". 0 when every boleto was written; 1 when a title could not be printed (the
// engine's message, or what the title lacks, is the failure line; no PDF is written then).
KAPRO_EXPORT int Ex_Host_Boleto(const double* titulos, int quantidade, const char* pdf,
                                const char* pastaPng, LinhaBoletoHost linha, void* contexto);
