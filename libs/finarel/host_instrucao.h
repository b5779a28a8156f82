#pragma once
// The host program's duty of typing a bank instruction on stored receivable titles without a
// display (erp-host instrucao): the title list's detail and its instruction dialog, every
// dialog answered as a user who confirms. Not a form export: nothing of the desktop calls it.
#include "framework/app/exports.h"

// Receives each line the call produces, in order: `tipo` 0 for an instruction saved, 1 for a
// message shown on a title that got it, 2 for a message or the line of a title refused.
using LinhaInstrucaoHost = void (*)(int tipo, const char* linha, void* contexto);

// Enters instruction `codigo` (with `complemento` when not null or empty) on each of the
// `quantidade` titles (SEQUENCIAL_TITULO_RECEBER), as the clerk does on the title's instruction
// tab. Hands the messages shown and one line per instruction saved. 0 when every title got its
// instruction, 1 when a title was refused (its messages are the lines; later titles are kept).
KAPRO_EXPORT int Ex_Host_InstrucaoTitulo(const double* titulos, int quantidade, int codigo,
                                         const char* complemento, LinhaInstrucaoHost linha,
                                         void* contexto);
