#pragma once
// The host program's duties on payment files without a display (erp-host pagamento and
// retorno-pagamento): the host's forms built on a stored run or a return file, every dialog
// answered as a user who confirms. Not form exports: nothing of the desktop calls them.
#include "framework/app/exports.h"

// Receives each line the call produces, in order.
using LinhaPagamentoHost = void (*)(const char* linha, void* contexto);

// Sends run `sequencialPagamento` through the writer its account names, into `pasta` (null or
// empty: the account's folder). 0 when the file was written and checked (its path is the last
// line), 1 when the run was refused or failed (the messages shown are the lines).
KAPRO_EXPORT int Ex_Host_EnviaPagamento(double sequencialPagamento, const char* pasta,
                                        LinhaPagamentoHost linha, void* contexto);

// Reads the payment return `arquivo` with the reader of bank `banco` (its code) and hands one
// tab-separated line per result row. 0 when the file was read, 1 when the reader refused it or
// failed (its message is the line).
KAPRO_EXPORT int Ex_Host_RetornoPagamento(const char* arquivo, const char* banco,
                                          LinhaPagamentoHost linha, void* contexto);
