#pragma once
// A statement's rows as the layouts' records.
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "prints/layout/form_layout.h"

namespace kapro::prints {

// Runs a statement with named parameters; each row a record.
std::vector<Registro> Consulta(db::Connection& conn, const char* sql,
                               const std::vector<std::pair<const char*, Variant>>& params = {});

}  // namespace kapro::prints
