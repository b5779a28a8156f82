#pragma once
// erp-host imprimir ... --boletos TITULO... --primeiro-numero N: the boleto prints on
// pre-printed forms as their callers hand them over, over the titles chosen.
#include <memory>
#include <ostream>
#include <vector>

#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/print/text_printer.h"

namespace kapro::host {

using ExportaBoleto = void (*)(data::DataSet** boletos, print::TRDprint** RDprint);

// The callers' boleto data set, closed (the routine opens it): `titulos` listed under key 0 of
// KAPRO.CLAUSULA_IN, their open titles of a boleto species by title number.
std::unique_ptr<data::Query> DadosBoletos(db::Connection& sessao,
                                          const std::vector<double>& titulos,
                                          double primeiroNumero);

// Calls the export with that data set. False, with the reason on `err`, when none of the
// titles can be printed.
bool ImprimeBoletos(ExportaBoleto exporta, db::Connection& sessao,
                    const std::vector<double>& titulos, double primeiroNumero, print::TRDprint& rd,
                    std::ostream& err);

}  // namespace kapro::host
