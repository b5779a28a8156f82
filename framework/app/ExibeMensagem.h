#pragma once
// The message helper of the collection forms: an application message box whose caption,
// icon and buttons follow the kind of message.
#include <string>

#include "framework/app/TipoMensagem.h"

namespace kapro {

// The button pressed, as the message box numbers it (IDOK 1, IDYES 6, IDNO 7).
int ExibeMensagem(const std::string& mensagem, TtipoMensagem tipoMensagem);

}  // namespace kapro
