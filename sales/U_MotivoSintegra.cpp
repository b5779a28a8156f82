#include "sales/U_MotivoSintegra.h"

#include <QShortcut>

#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_MotivoSintegra::TF_MotivoSintegra(QWidget* owner) : TCF_Dialog_Form7(owner) {
  setObjectName("F_MotivoSintegra");
  SetCaption("Motivo para Liberação do Pedido");
  B_OK->setText("&Ok");
  B_OK->setToolTip("Ok e Fechar a tela");
  B_Cancela->setText("&Cancelar");
  B_Cancela->setToolTip("Cancelar");
  Memo1 = new ui::Memo("Memo1", Client());
  ui::Lay(Client(), ui::Column({ui::Grow(Memo1)}));
  resize(420, 220);
  OnShow = [this] { FormShow(); };
  // Esc is the close key of the reason's single form, whose close button is "&Ok".
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  QObject::connect(esc, &QShortcut::activated, this, [this] { B_OK->Click(); });
}

void TF_MotivoSintegra::B_OKClick() {
  ok = true;
  // Only an empty memo is refused: a reason of blanks or line breaks is a reason.
  if (Memo1->Text().empty()) {
    ui::MessageDlg("Informe um Motivo!", ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    ok = false;
    return;
  }
  TCF_Dialog_Form7::B_OKClick();
}

}  // namespace kapro
