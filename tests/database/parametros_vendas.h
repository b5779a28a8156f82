#pragma once
// A test's sales parameters of a company (KAPRO_VEN.PARAMETROS): the row holds the columns the
// test names, the others at their defaults, whether or not the database (the demo's company 1)
// held a row of the company before.
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::database::testing {

// `colunas` and `valores` as in an INSERT's lists ("SERIE, UTILIZA_NFE" and "'1', :N", or both
// empty), bound to `params` in their order.
inline void ParametrosVendas(db::Connection& conn, int empresa, const std::string& colunas,
                             const std::string& valores, const std::vector<Variant>& params = {}) {
  const std::string codigo = std::to_string(empresa);
  conn.ExecSQL("DELETE FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = " + codigo);
  const std::string mais = colunas.empty() ? "" : ", ";
  conn.ExecSQL("INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA" + mais + colunas + ") VALUES (" +
                   codigo + mais + valores + ")",
               params);
}

}  // namespace kapro::database::testing
