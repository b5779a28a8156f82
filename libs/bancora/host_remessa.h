#pragma once
// The host program's duty of generating a stored remittance without a display (erp-host
// remessa): the detail form runs offscreen and every dialog is answered as a user who
// confirms. Not a form export: nothing of the desktop calls it.
#include "framework/app/exports.h"
#include "framework/app/usuario_confirma.h"

// Receives each message the form showed, in order, then the path of the file written.
using LinhaRemessaHost = void (*)(const char* linha, void* contexto);

// Generates remittance `sequencialRemessa` into `pasta` (null or empty: the account's folder,
// else the company's, as a save dialog would propose it); with `adicionar` first takes every
// instruction not yet sent ("Incluir Registro", "Todas instruções não enviadas") and hands how
// many. 0 when the file was written (its path is the last line), 1 when the form refused or
// failed (its messages are the lines).
KAPRO_EXPORT int Ex_Host_GeraRemessa(double sequencialRemessa, const char* pasta, int adicionar,
                                     LinhaRemessaHost linha, void* contexto);
