#pragma once
// The host program's duty of billing load lists without a display (erp-host faturar): the billing
// desk runs offscreen and every dialog is answered as a user who confirms. Not a form export:
// nothing of the desktop calls it.
#include "framework/app/exports.h"

// Receives each line the call produces, in order: `tipo` 0 for a result line, 1 for a message
// the desk showed, 2 for the failure that ended a load list.
using LinhaFaturamentoHost = void (*)(int tipo, const char* linha, void* contexto);

// Bills the `quantos` load lists (SEQUENCIAL_ROMANEIO), one after the other, through the billing
// desk's "&Faturar" on `data` (days since 30/12/1899; 0: the desk's own date). For each billed
// load list hands its invoices (key, number, series, order, products, discount, ICMS base and
// value, ST, IPI, total) and the titles of each (key, number, due date, value): only those
// this call billed. 0 when every load list was billed; 1 when one was not, with the desk's
// messages, the text of its error form and the failure ("Romaneio N já faturado." for a load list
// billed before, or by another desk meanwhile).
KAPRO_EXPORT int Ex_Host_Faturar(const double* romaneios, int quantos, double data,
                                 LinhaFaturamentoHost linha, void* contexto);
