/*
 * Switches whole groups of controls between enabled, read-only and locked, moves the focus to a
 * field and lays out a tool bar. The walks go through ControlsOf and choose the treatment by class
 * name, so a class that no branch names stays as it is. HabilitaControlesPorTag and
 * OrganizaToolBar both use Tag, one as a mark and the other as a position, so a bar laid out by
 * Tag should not go through the first.
 */
#include "framework/forms/U_KAPRO.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace kapro {

using ui::IsA;
using ui::IsExactly;

namespace {

// The kit controls directly inside a container; Qt's own helper widgets are looked through.
std::vector<QWidget*> ControlsOf(QWidget* container) {
  std::vector<QWidget*> result;
  for (QObject* child : container->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // Child windows, such as dialogs owned by the container, are left out of the walks.
    if (w == nullptr || w->isWindow()) continue;
    if (ui::AsComponent(w) != nullptr) {
      result.push_back(w);
    } else {
      std::vector<QWidget*> inner = ControlsOf(w);
      result.insert(result.end(), inner.begin(), inner.end());
    }
  }
  return result;
}

bool IsAnyOf(QWidget* w, std::initializer_list<std::string_view> classes) {
  return std::any_of(classes.begin(), classes.end(), [w](std::string_view c) { return IsA(w, c); });
}

bool IsExactlyOneOf(QWidget* w, std::initializer_list<std::string_view> classes) {
  return std::any_of(classes.begin(), classes.end(),
                     [w](std::string_view c) { return IsExactly(w, c); });
}

bool HasChildren(QWidget* w, size_t more) {
  // The comparison is strict: 0 asks for at least one inner control, 1 for at least two.
  return IsA(w, "TWinControl") && ControlsOf(w).size() > more;
}

// The class switch of the enabling walks.
void Switch(QWidget* c, bool habilita, bool withSpinEdit) {
  // These two are tested before TCustomEdit, their ancestor, so they become read-only instead of
  // disabled.
  if (IsA(c, "TEdit") || IsA(c, "TDBEdit")) {
    ui::AsComponent(c)->SetReadOnly(!habilita);
  } else if (IsA(c, "TCustomEdit") ||
             IsAnyOf(c, {"TButton", "TSpeedButton", "TCustomRadioGroup", "TCheckBox", "TDBCheckBox",
                         "TcxRadioGroup", "TcxDBRadioGroup", "TcxDateEdit", "TcxDBDateEdit",
                         "TDBLookupComboBox", "TcxDBCurrencyEdit", "TcxGrid", "TcxDBCheckBox"}) ||
             (withSpinEdit && IsA(c, "TcxDBSpinEdit"))) {
    c->setEnabled(habilita);
  }
}

}  // namespace

void HabilitaControles(QWidget* container, bool habilita) {
  for (QWidget* c : ControlsOf(container)) {
    if (HasChildren(c, 0)) HabilitaControles(c, habilita);
    Switch(c, habilita, true);
  }
}

void HabilitaControlesPorTag(QWidget* container, bool habilita, int marca) {
  for (QWidget* c : ControlsOf(container)) {
    // The children go first because Qt reports a child of a disabled parent as disabled. If the
    // container were switched first, its children would miss the mark.
    if (HasChildren(c, 0)) HabilitaControlesPorTag(c, habilita, marca);
    ui::Component* component = ui::AsComponent(c);
    if (!habilita) {
      // Only controls enabled at this moment get the mark, and enabling touches only marked ones,
      // so a button that was already disabled stays so. The former Tag is overwritten, and marca
      // must be a value that no other control carries.
      if (c->isEnabled()) component->Tag = marca;
      Switch(c, false, false);
    } else if (component->Tag == marca) {
      Switch(c, true, false);
    }
  }
}

void HabilitaEdicaoControles(QWidget* container, int modo) {
  for (QWidget* c : ControlsOf(container)) {
    // A container with two or more controls is only walked; its own state does not change.
    if (HasChildren(c, 1)) {
      HabilitaEdicaoControles(c, modo);
    } else if (IsA(c, "TCustomEdit")) {
      HabilitaEdicaoControle(c, modo);
    } else if (IsAnyOf(c, {"TButton", "TSpeedButton", "TCustomRadioGroup", "TCheckBox",
                           "TDBCheckBox", "TcxRadioGroup"})) {
      // Buttons need exactly 1, while edits open for any value but 0: modo 2 gives editable fields
      // with disabled buttons.
      c->setEnabled(modo == 1);
    } else if (IsA(c, "TcxDBRadioGroup")) {
      ui::AsComponent(c)->SetReadOnly(modo == 0);
    } else if (IsAnyOf(c, {"TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox", "TcxDBCalcEdit",
                           "TDBComboBox"})) {
      HabilitaEdicaoControle(c, modo);
    }
  }
}

void HabilitaEdicaoControle(QWidget* controle, int modo) {
  // The class must match exactly, so descendants of the listed classes are left alone.
  if (!IsExactlyOneOf(controle, {"TEdit", "TDBEdit", "TMemo", "TDBMemo", "TcxDateEdit",
                                 "TcxDBDateEdit", "TDBLookupComboBox", "TDBDateEdit",
                                 "TcxDBCalcEdit", "TDBComboBox", "TcxDBMemo"})) {
    return;
  }
  const bool cxMemo = IsExactly(controle, "TcxDBMemo");
  ui::Component* component = ui::AsComponent(controle);
  if (modo != 0) {
    if (!cxMemo) {
      controle->setEnabled(true);
      ui::SetTabStop(controle, true);
    }
    component->SetReadOnly(false);
    ui::SetColor(controle, Qt::white);
  } else {
    component->SetReadOnly(true);
    // Locked plain memos stay reachable with Tab, while the other fields drop out of the tab
    // order. TcxDBMemo keeps its tab stop in both modes.
    if (!cxMemo) ui::SetTabStop(controle, IsExactlyOneOf(controle, {"TMemo", "TDBMemo"}));
    ui::SetColor(controle, ui::MenuColor());
  }
}

void HabilitaCampo(QWidget* controle, bool habilita) {
  HabilitaEdicaoControle(controle, habilita ? 1 : 0);
}

void FocaCampo(QWidget* controle) {
  std::vector<QWidget*> chain;
  for (QWidget* w = controle; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
    if (ui::AsComponent(w) != nullptr) chain.push_back(w);
  }
  // The chain was collected from the control outwards and is walked from the outside in, so outer
  // pages open before inner ones and the control itself takes the focus last. A null control gives
  // an empty chain.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    QWidget* w = *it;
    if (auto* sheet = dynamic_cast<ui::TabSheet*>(w)) {
      for (QWidget* p = sheet->parentWidget(); p != nullptr; p = p->parentWidget()) {
        if (auto* pages = dynamic_cast<ui::PageControl*>(p)) {
          pages->SetActivePage(sheet);
          break;
        }
      }
    }
    if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::OtherFocusReason);
  }
}

void OrganizaToolBar(ui::ToolBar* barra) {
  const std::vector<QWidget*>& controls = barra->Controls();
  const int n = static_cast<int>(controls.size());
  int left = 0;
  for (int i = 0; i < n; ++i) {
    // Tag is the position, from 0 to n - 1. When two controls share one, only the first is moved.
    auto found = std::find_if(controls.begin(), controls.end(), [i](QWidget* c) {
      ui::Component* component = ui::AsComponent(c);
      return component != nullptr && component->Tag == i;
    });
    // Hidden or absent positions take no room: widths 50, 30 and 40 with the second hidden put the
    // third at 50. isHidden also works before the bar is on screen, when isVisible would be false.
    if (found == controls.end() || (*found)->isHidden()) continue;
    (*found)->move(left, (*found)->y());
    left += (*found)->width();
  }
}

bool AcessoPermitido(const std::string& /*acao*/, const std::string& /*form*/) {
  return true;
}

}  // namespace kapro
