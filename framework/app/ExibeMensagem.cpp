#include "framework/app/ExibeMensagem.h"

#include "platform/ui/dialogs.h"

namespace kapro {

int ExibeMensagem(const std::string& mensagem, TtipoMensagem tipoMensagem) {
  using ui::MsgBoxButtons;
  using ui::MsgIcon;
  struct Kind {
    const char* caption;
    MsgIcon icon;
    MsgBoxButtons buttons;
  };
  static const Kind kinds[] = {
      {".:: Advertência ::.", MsgIcon::Warning, MsgBoxButtons::Ok},
      {".:: Erro ::.", MsgIcon::Error, MsgBoxButtons::Ok},
      {".:: Confirmação ::.", MsgIcon::Question, MsgBoxButtons::YesNo},
      {".:: Informação ::.", MsgIcon::Information, MsgBoxButtons::Ok},
  };
  const Kind& kind = kinds[static_cast<int>(tipoMensagem)];
  return static_cast<int>(ui::MessageBox(mensagem, kind.caption, kind.icon, kind.buttons));
}

}  // namespace kapro
