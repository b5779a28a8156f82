#pragma once
// The routines of the routine tests: registered on the test's connection, and built into the
// server module kapro_pg_test, whose functions a server test declares in its database.
#include "platform/db/connection.h"

namespace kapro::db::testing {

// KAPRO.PKG_TESTE.DOBRO(x), DIVIDE(a, b, quociente OUT, resto IN OUT), REGISTRA_E_CONFIRMA(t),
// KAPRO.FALHA (an application error) and the table function
// KAPRO_VEN.PKG_TESTE.PARCELAS(valor, n).
void RegisterTestRoutines(Connection& conn);

}  // namespace kapro::db::testing
