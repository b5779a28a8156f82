/*
 * Asks for a justification in one memo and ends with Ok or Cancel. The text stays in the memo,
 * where the caller reads it after the dialog closes.
 */
#include "inbound/forms/U_Consulta_Divergencia_Baixar.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

constexpr int kTamanhoJustificativa = 250;

}  // namespace

TF_Consulta_Divergencia_Baixar::TF_Consulta_Divergencia_Baixar(QWidget* owner) : TFilter(owner) {
  setObjectName("F_Consulta_Divergencia_Baixar");
  SetCaption("Informe uma Justificativa...");
  Memo1 = new ui::Memo("Memo1", Client());
  // The memo takes at most 250 characters, as the header's column.
  QObject::connect(Memo1, &QPlainTextEdit::textChanged, Memo1, [this] {
    const QString texto = Memo1->toPlainText();
    if (texto.size() <= kTamanhoJustificativa) return;
    // Setting the text fires textChanged again; that nested call finds 250 characters and returns,
    // so it goes one level deep. It also sends the cursor to the start, hence the move to the end.
    Memo1->setPlainText(texto.left(kTamanhoJustificativa));
    Memo1->moveCursor(QTextCursor::End);
  });
  ui::Lay(Client(), ui::Column({ui::Grow(Memo1)}));
  resize(397, 160);
  PopupMenu1 = new ui::PopupMenu("PopupMenu1", this);
  // Escape goes through the menu item's shortcut, so it takes the same path as the cancel button.
  Cancela1 = PopupMenu1->Add("Cancela1", "&Cancela", QKeySequence(Qt::Key_Escape),
                             [this] { B_CancelaClick(); });
  Popup = PopupMenu1;
  OnShow = [this] { Memo1->setFocus(); };
}

void TF_Consulta_Divergencia_Baixar::B_OKClick() {
  // Only an empty memo is refused: blanks are a justification.
  if (Memo1->Text().empty()) {
    ui::MessageDlg("Justificativa inválida !", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    Memo1->setFocus();
    return;
  }
  SetModalResult(ui::ModalResult::Ok);
}

void TF_Consulta_Divergencia_Baixar::B_CancelaClick() {
  SetModalResult(ui::ModalResult::Cancel);
}

}  // namespace kapro
