#pragma once
// The audit log of business changes.
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace kapro {

// The library's flag "a browse form was created": false at load, set by every browse form's
// creation and never reset. The audit log is written only once it is set.
void MarcaFormListaCriado();
bool FormListaCriado();

// Writes one row to KAPRO.LOG_KAPRO, when the configuration ativa_log_auditoria is 0, the user
// is not "KAPRO" and a browse form was created: in the caller's transaction when one is open,
// committed at once otherwise. Errors of the insert are swallowed; those of the two reads reach
// the caller.
void GravaLogAuditoria(db::Connection& conn, std::string& Log, std::string_view Acao,
                       std::string_view Form);

}  // namespace kapro
