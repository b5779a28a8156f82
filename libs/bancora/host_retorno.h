#pragma once
// The host program's duty of importing a bank return file without a display (erp-host
// retorno): a new return on the account's bank is created through the return list, the file
// is imported through the return import form offscreen, every dialog answered as a user who
// confirms, and the return is processed when asked. Not a form export.
#include <cstddef>

#include "libs/bancora/host_remessa.h"

// Receives each line of the result: one per return row and error row, then the summary; with
// processing, one per line posted and its summary. The messages the forms showed come first.
using LinhaRetornoHost = void (*)(const char* linha, void* contexto);

// Told the import's lines read of the file's lines (throttled); may be null.
using ProgressoRetornoHost = void (*)(size_t lidas, size_t total, void* contexto);

// 0 when the file was imported (and, with `processar`, the return processed); 1 when the form
// refused or failed (its messages are the lines), and the return made for it is deleted again.
// `excluirNaoLocalizados`: a processing rejected by lines whose title was not found excludes
// them as the desk's clerk does ("Excluir") and runs again.
KAPRO_EXPORT int Ex_Host_ImportaRetorno(double sequencialContaCorrente, const char* arquivo,
                                        bool processar, bool excluirNaoLocalizados,
                                        LinhaRetornoHost linha, void* contexto,
                                        ProgressoRetornoHost progresso);
