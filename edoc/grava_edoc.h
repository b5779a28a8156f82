#pragma once
// The one-statement writes of the e-document managers.
#include <cstdint>
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro {

// Runs `sql` with `valores` and commits, giving the rows it wrote; a failure raises `prefixo`
// followed by the database's message.
int64_t Grava(db::Connection& conn, const std::string& sql, const std::vector<Variant>& valores,
              const std::string& prefixo);

// `escrita` between the switches of the replication mode, switched off also when it fails.
template <class F>
void EmModoReplicacao(db::Connection& conn, F&& escrita) {
  conn.ExecSQL("BEGIN KAPRO.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
  try {
    escrita();
  } catch (...) {
    conn.ExecSQL("BEGIN KAPRO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
    throw;
  }
  conn.ExecSQL("BEGIN KAPRO.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
}

}  // namespace kapro
