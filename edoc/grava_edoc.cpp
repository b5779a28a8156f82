/*
 * Runs one write and its commit inside the same try, so a failing commit also raises with the
 * prefix.
 */
#include "edoc/grava_edoc.h"

#include "core/exceptions.h"

namespace kapro {

int64_t Grava(db::Connection& conn, const std::string& sql, const std::vector<Variant>& valores,
              const std::string& prefixo) {
  try {
    const int64_t linhas = conn.ExecSQL(sql, valores);
    conn.Commit();
    return linhas;
  } catch (const std::exception& e) {
    throw Exception(prefixo + e.what());
  }
}

}  // namespace kapro
