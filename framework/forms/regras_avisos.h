#pragma once
// Business checks that warn the user through the dialog service or switch a control: order
// categories, the CT-e right and the deferral field of inbound invoices.
#include <string_view>

#include "platform/db/connection.h"

namespace kapro {

namespace ui {
class DBEdit;
}

// True for 0 without a query; else warns and answers False for an unknown or inactive
// category.
bool CategoriaPedidoAtiva(db::Connection& conn, double SequencialCategoriaPedido);
// Warns and aborts silently unless the user's employee row allows manifesting a CT-e.
void VerificaPermissaoManifestarCTe(db::Connection& conn);
// With Diferimento -1 and a code, Diferimento is first read from the tax situation. 1 enables
// the edit in white; any other value disables it in the menu colour and sets its field to 0
// (the record must be in edit or insert).
void HabilitaCampoDiferimento(db::Connection& conn, std::string_view CodigoSituacaoTributaria,
                              ui::DBEdit& Edit, int Diferimento);

}  // namespace kapro
