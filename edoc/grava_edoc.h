#pragma once
// The one-statement writes of the e-document managers.
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro {

// Runs `sql` with `valores` and commits; a failure raises `prefixo` followed by the database's
// message.
void Grava(db::Connection& conn, const std::string& sql, const std::vector<Variant>& valores,
           const std::string& prefixo);

}  // namespace kapro
