/*
 * Builds a panel with a search and a clear button beside the filter's fields. Searching lets
 * OnParam supply the parameters and then reopens MainTable; clearing closes that table and resets
 * the fields. A missing MainTable is an error for a search but is tolerated when clearing.
 */
#include "framework/forms/kqFiltro.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/exceptions.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {
const ui::ComponentClass kTkqFiltro{"TkqFiltro", &ui::cls::TPanel};
}

TkqFiltro::TkqFiltro(const std::string& name, QWidget* parent) : ui::Panel(name, parent) {
  setMinimumHeight(50);
  Panel = new ui::Panel(name + "Panel", this);
  Panel->setFixedWidth(29);
  auto* buttons = new QVBoxLayout(Panel);
  buttons->setContentsMargins(0, 0, 0, 0);
  Button = new ui::SpeedButton(name + "Button", "", Panel);
  BtnClear = new ui::SpeedButton(name + "BtnClear", "", Panel, "Limpar Filtro");
  ui::SetGlyph(Button, ui::Glyph::Search);
  ui::SetGlyph(BtnClear, ui::Glyph::Clear);
  buttons->addWidget(Button);
  buttons->addWidget(BtnClear);
  Button->OnClick = [this] { Param(Button); };
  BtnClear->OnClick = [this] { Clear(BtnClear); };
  box_ = new QHBoxLayout(this);
  box_->setContentsMargins(2, 2, 2, 2);
  box_->addWidget(Panel);
}

void TkqFiltro::Lay(QLayout* fields) {
  // Stretch 1 gives the fields the width left over by the fixed button panel.
  box_->addLayout(fields, 1);
}

const ui::ComponentClass& TkqFiltro::Class() const {
  return kTkqFiltro;
}

void TkqFiltro::SetHintButton(const std::string& hint) {
  QuorvaneOptions.HintButton = hint;
  Button->setToolTip(QString::fromStdString(hint));
  BtnClear->setToolTip("Limpar Filtro");
}

void TkqFiltro::Param(QObject* sender) {
  data::DataSet* table = QuorvaneOptions.MainTable;
  if (table == nullptr) throw Exception("Propriedade MainTable não Informada");
  (void)sender;
  // Runs before the table is reopened, so that the new query sees the parameters just set.
  if (OnParam) OnParam(this);
  table->Close();
  table->Open();
  // The table stays open when nothing is found; the exception only carries the message, and only
  // if ShowMessage is set.
  if (table->IsEmpty() && QuorvaneOptions.ShowMessage) throw Exception(QuorvaneOptions.MsgNotFound);
}

void TkqFiltro::Clear(QObject* /*sender*/) {
  if (QuorvaneOptions.MainTable != nullptr) QuorvaneOptions.MainTable->Close();
  // children() lists direct children only, so an editor nested in another container keeps its
  // value.
  for (QObject* child : children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w == nullptr) continue;
    // Classes are compared exactly, so a derived editor is left alone, and the cast relies on
    // these names belonging to ui::Edit widgets.
    if (ui::IsExactly(w, "TEdit") || ui::IsExactly(w, "TNumEdit") ||
        ui::IsExactly(w, "TcxDateEdit")) {
      static_cast<ui::Edit*>(w)->clear();
    } else if (ui::IsExactly(w, "TComboBox")) {
      // Index 0 selects the first entry, not an empty selection.
      static_cast<ui::ComboBox*>(w)->SetItemIndex(0);
    }
  }
}

}  // namespace kapro
