#pragma once
// The users' check-box preferences of forms, kept in KAPRO.PREFERENCIA_USUARIO.
#include <string_view>

#include "platform/db/connection.h"

namespace kapro {

namespace ui {
class GroupBox;
}

// Stores the states of the check boxes directly inside Grupo for the session's user and the
// form key (an INI text: one section per box, "Checked" = "True" or "False"). No commit.
void GravaPreferenciaUsuario(db::Connection& conn, std::string_view Form, ui::GroupBox& Grupo);
// Restores them; the stored text is first written to Form + ".INI" in the temporary folder.
// A box without a stored value, or with a value that is no Boolean, keeps its state.
void LePreferenciaUsuario(db::Connection& conn, std::string_view Form, ui::GroupBox& Grupo);

}  // namespace kapro
