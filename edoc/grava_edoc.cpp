#include "edoc/grava_edoc.h"

#include "core/exceptions.h"

namespace kapro {

void Grava(db::Connection& conn, const std::string& sql, const std::vector<Variant>& valores,
           const std::string& prefixo) {
  try {
    conn.ExecSQL(sql, valores);
    conn.Commit();
  } catch (const std::exception& e) {
    throw Exception(prefixo + e.what());
  }
}

}  // namespace kapro
