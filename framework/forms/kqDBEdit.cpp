#include "framework/forms/kqDBEdit.h"

#include <QKeyEvent>
#include <QTimer>
#include <optional>

#include "core/format_settings.h"

namespace kapro {

namespace {

// The digits of S, or nullopt when S holds a character outside digits and `allowed`.
std::optional<std::string> Digits(std::string_view S, std::string_view allowed) {
  std::string digits;
  for (char c : S) {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (allowed.find(c) == std::string_view::npos) {
      return std::nullopt;
    }
  }
  return digits;
}

int Digit(const std::string& s, size_t i) {
  return s[i] - '0';
}

}  // namespace

bool ValidaCNPJ(std::string_view S) {
  const std::optional<std::string> d = Digits(S, " -./");
  if (!d) return false;
  if (d->empty()) return true;
  if (d->size() != 14) return false;
  static const int w1[] = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
  static const int w2[] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
  int s1 = 0, s2 = 0;
  for (size_t i = 0; i < 12; ++i) s1 += Digit(*d, i) * w1[i];
  for (size_t i = 0; i < 13; ++i) s2 += Digit(*d, i) * w2[i];
  return Digit(*d, 12) == s1 % 11 % 10 && Digit(*d, 13) == s2 % 11 % 10;
}

bool ValidaCPF(std::string_view S) {
  const std::optional<std::string> d = Digits(S, " -.");
  if (!d) return false;
  if (d->empty()) return true;
  if (d->size() != 11) return false;
  int s1 = 0, s2 = 0;
  for (size_t i = 1; i <= 9; ++i) s1 += Digit(*d, i - 1) * static_cast<int>(i);
  const int first = s1 % 11 % 10;
  for (size_t i = 2; i <= 9; ++i) s2 += Digit(*d, i - 1) * static_cast<int>(i - 1);
  s2 += first * 9;
  return Digit(*d, 9) == first && Digit(*d, 10) == s2 % 11 % 10;
}

TkqDBEdit::TkqDBEdit(const std::string& name, QWidget* parent)
    : ui::DBEdit(name, parent, ui::cls::TkqDBEdit) {}

void TkqDBEdit::keyPressEvent(QKeyEvent* event) {
  if (QuorvaneOptions.Number && !event->text().isEmpty()) {
    const QChar c = event->text().at(0);
    const bool control = c == QChar(8) || c == QChar(13);
    if (!control && !c.isDigit() && c != ',' && c != '.') return;
    if (c == ',' || c == '.') {
      const QChar separator(DefaultFormatSettings().DecimalSeparator);
      if (text().contains(separator)) return;
      QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(separator));
      ui::DBEdit::keyPressEvent(&replaced);
      return;
    }
  }
  ui::DBEdit::keyPressEvent(event);
}

void TkqDBEdit::focusOutEvent(QFocusEvent* event) {
  const TTipo tipo = QuorvaneOptions.Types;
  if (QuorvaneOptions.Validate && tipo != TTipo::Normal) {
    const bool valido = tipo == TTipo::Cnpj ? ValidaCNPJ(Text()) : ValidaCPF(Text());
    if (!valido) {
      ui::MessageDlg(
          tipo == TTipo::Cnpj ? "O CNPJ Informado é Inválido !" : "O CPF Informado é Inválido !",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      selectAll();
      QTimer::singleShot(0, this, [this] { setFocus(); });
    }
  }
  ui::DBEdit::focusOutEvent(event);
}

}  // namespace kapro
