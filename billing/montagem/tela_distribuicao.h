#pragma once
// What the two marchant distribution forms share on screen: small field helpers, the grid
// column maker and the exit rule of their fields.
#include <QApplication>
#include <functional>
#include <initializer_list>
#include <string>

#include "core/exceptions.h"
#include "core/format.h"
#include "platform/data/dataset.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace kapro::montagem::tela {

inline double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

inline std::string Inteiro(double v) {
  return FormatFloat("0", v);
}

// The number typed in an edit (0 when it is not one).
inline double Campo(const ui::Edit* e) {
  double v = 0;
  return TryStrToFloat(e->Text(), v) ? v : 0;
}

inline bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

inline void Rotulo(ui::Label* rotulo, const std::string& texto) {
  rotulo->setText(QString::fromStdString(texto));
}

inline void Info(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}

inline void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

inline ui::GridColumn Col(const char* nome, const char* campo, const char* titulo, int largura,
                          const char* banda = "") {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
  c.Width = largura;
  c.Band = banda;
  return c;
}

inline void Formata(data::DataSet& q, std::initializer_list<const char*> campos,
                    const char* formato) {
  for (const char* c : campos)
    if (data::Field* f = q.FindField(c)) f->DisplayFormat = formato;
}

// The exit handler of a field of `form`: a field is left when the focus goes to another control
// of the form, not when a dialog or a search opens over it.
inline std::function<void()> Saida(ui::Form* form, std::function<void()> handler) {
  return [form, handler = std::move(handler)] {
    QWidget* foco = QApplication::focusWidget();
    if (form->isVisible() && foco != nullptr && !form->isAncestorOf(foco)) return;
    form->RunAction(handler);
  };
}

// Focuses `campo` and stops the action silently.
[[noreturn]] inline void Volta(QWidget* campo) {
  if (campo->isEnabled()) campo->setFocus();
  Abort();
}

}  // namespace kapro::montagem::tela
