#pragma once
// The audit log of business changes and the users' check-box preferences of forms.
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace kapro {

namespace ui {
class GroupBox;
}

// The library's flag "a browse form was created": false at load, set by every browse form's
// creation and never reset. The audit log is written only once it is set.
void MarcaFormListaCriado();
bool FormListaCriado();

// Writes one row to KAPRO.LOG_KAPRO and commits the session, when the configuration
// ativa_log_auditoria is 0, the user is not "KAPRO" and a browse form was created. Errors of
// the insert or the commit are swallowed; those of the two reads reach the caller.
void GravaLogAuditoria(db::Connection& conn, std::string& Log, std::string_view Acao,
                       std::string_view Form);

// Stores the states of the check boxes directly inside Grupo for the session's user and the
// form key (an INI text: one section per box, "Checked" = "True" or "False"). No commit.
void GravaPreferenciaUsuario(db::Connection& conn, std::string_view Form, ui::GroupBox& Grupo);
// Restores them; the stored text is first copied to Form + ".INI" in the user's configuration
// folder.
// A box without a stored value, or with a value that is no Boolean, keeps its state.
void LePreferenciaUsuario(db::Connection& conn, std::string_view Form, ui::GroupBox& Grupo);

}  // namespace kapro
