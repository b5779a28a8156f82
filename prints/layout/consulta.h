#pragma once
// A statement's rows as the layouts' records, and the company's invoice-number counter.
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "prints/layout/form_layout.h"

namespace kapro::prints {

// Runs a statement with named parameters; each row a record.
std::vector<Registro> Consulta(db::Connection& conn, const char* sql,
                               const std::vector<std::pair<const char*, Variant>>& params = {});

// The company's next form number: the last one of KAPRO_MAT.NOTA_SAIDA_SEQUENCIA plus one (1
// without a row), past any number an invoice of the company already holds. Read inside the
// invoice's transaction, which also stores it.
double ProximaNotaEmpresa(db::Connection& conn, const Variant& empresa);

}  // namespace kapro::prints
