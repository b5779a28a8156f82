/*
 * Narrows typed keys to digits and one decimal separator, and checks a CPF or CNPJ as the focus
 * moves on. Both checks run ahead of the inherited handlers and stay idle until QuorvaneOptions
 * switches them on.
 */
#include "framework/forms/kqDBEdit.h"

#include <QKeyEvent>
#include <QTimer>

#include "core/Rotinas.h"
#include "core/format_settings.h"

namespace kapro {

TkqDBEdit::TkqDBEdit(const std::string& name, QWidget* parent)
    : ui::DBEdit(name, parent, ui::cls::TkqDBEdit) {}

void TkqDBEdit::keyPressEvent(QKeyEvent* event) {
  if (QuorvaneOptions.Number && !event->text().isEmpty()) {
    const QChar c = event->text().at(0);
    // Backspace (8) and Enter (13) carry text but must pass; keys without text skip the filter
    // altogether.
    const bool control = c == QChar(8) || c == QChar(13);
    if (!control && !c.isDigit() && c != ',' && c != '.') return;
    if (c == ',' || c == '.') {
      const QChar separator(DefaultFormatSettings().DecimalSeparator);
      if (text().contains(separator)) return;
      // Comma and point both become the configured separator: if that is a comma, typing 12.5
      // enters 12,5.
      QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(separator));
      ui::DBEdit::keyPressEvent(&replaced);
      return;
    }
  }
  ui::DBEdit::keyPressEvent(event);
}

void TkqDBEdit::focusOutEvent(QFocusEvent* event) {
  const TTipo tipo = QuorvaneOptions.Types;
  if (QuorvaneOptions.Validate && tipo != TTipo::Normal && MovesOnInside(event)) {
    const bool valido = tipo == TTipo::Cnpj ? ValidaCNPJ(Text()) : ValidaCPF(Text());
    if (!valido) {
      ui::MessageDlg(
          tipo == TTipo::Cnpj ? "O CNPJ Informado é Inválido !" : "O CPF Informado é Inválido !",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      selectAll();
      // Deferred to the event loop because the focus change is still in progress here.
      QTimer::singleShot(0, this, [this] { setFocus(); });
    }
  }
  ui::DBEdit::focusOutEvent(event);
}

}  // namespace kapro
