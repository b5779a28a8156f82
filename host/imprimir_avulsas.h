#pragma once
// erp-host imprimir ... --avulsas ID...: the standalone-invoice prints as the host's
// standalone-invoice list form calls them.
#include <vector>

#include "platform/db/connection.h"
#include "platform/print/text_printer.h"
#include "prints/standalone/nota_avulsa.h"

namespace kapro::host {

using ExportaAvulsa = void (*)(prints::avulsa::FormNotaAvulsa*, print::TRDprint*);

// Lists `notas` under key 0 of KAPRO.CLAUSULA_IN and calls the export
// with the list form as Owner: a user who confirms its print dialog, `propriedade` its rural
// property.
void ImprimeAvulsas(ExportaAvulsa exporta, db::Connection& sessao, const std::vector<double>& notas,
                    double propriedade, print::TRDprint& rd);

}  // namespace kapro::host
