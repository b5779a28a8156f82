/*
 * Shows a message box whose title, icon and buttons are all chosen by the message kind.
 */
#include "framework/app/ExibeMensagem.h"

#include "platform/ui/dialogs.h"

namespace kapro {

int ExibeMensagem(const std::string& mensagem, TtipoMensagem tipoMensagem) {
  using ui::MsgBoxButtons;
  using ui::MsgIcon;
  struct Kind {
    MsgIcon icon;
    MsgBoxButtons buttons;
  };
  static const Kind kinds[] = {
      {MsgIcon::Warning, MsgBoxButtons::Ok},
      {MsgIcon::Error, MsgBoxButtons::Ok},
      {MsgIcon::Question, MsgBoxButtons::YesNo},
      {MsgIcon::Information, MsgBoxButtons::Ok},
  };
  // The enum's value is the row index, so the table must keep TtipoMensagem's order: confirmacao
  // (2) takes the Yes/No row.
  const Kind& kind = kinds[static_cast<int>(tipoMensagem)];
  return static_cast<int>(
      ui::MessageBox(mensagem, std::string(TituloMensagem(tipoMensagem)), kind.icon, kind.buttons));
}

}  // namespace kapro
