/*
 * Answers "which class is this" and "is it a kind of that" for Qt objects by walking a tree of
 * constant descriptors instead of the C++ hierarchy. A query first casts the QObject to Component,
 * then reads the descriptor its Class() returns, then compares names along the Parent links up to
 * the root. Objects that are not components drop out at the cast, so callers can pass any QObject.
 */
#include "platform/ui/component.h"

#include <QObject>

namespace kapro::ui {

// The walk starts at the class itself, so a class inherits from its own name. TEdit asked for
// "TWinControl" goes TEdit, TCustomEdit, TWinControl and stops there; an unknown name runs past
// the root and gives false. Names are compared as exact text, case included.
bool ComponentClass::InheritsFrom(std::string_view name) const {
  for (const ComponentClass* c = this; c != nullptr; c = c->Parent) {
    if (c->Name == name) return true;
  }
  return false;
}

namespace cls {
// The root: its Parent stays null, which ends the walk in InheritsFrom. These objects are built
// from literals and addresses alone, so they are ready before other files' dynamic initialisers
// run.
const ComponentClass TComponent{"TComponent"};
const ComponentClass TMenuItem{"TMenuItem", &TComponent};
const ComponentClass TPopupMenu{"TPopupMenu", &TComponent};
const ComponentClass TDataSource{"TDataSource", &TComponent};
const ComponentClass TControl{"TControl", &TComponent};
const ComponentClass TGraphicControl{"TGraphicControl", &TControl};
const ComponentClass TWinControl{"TWinControl", &TControl};
const ComponentClass TSpeedButton{"TSpeedButton", &TGraphicControl};
const ComponentClass TLabel{"TLabel", &TGraphicControl};
const ComponentClass TDBText{"TDBText", &TGraphicControl};
const ComponentClass TBevel{"TBevel", &TGraphicControl};
const ComponentClass TCustomEdit{"TCustomEdit", &TWinControl};
const ComponentClass TEdit{"TEdit", &TCustomEdit};
const ComponentClass TCustomMaskEdit{"TCustomMaskEdit", &TCustomEdit};
const ComponentClass TDBEdit{"TDBEdit", &TCustomMaskEdit};
// A test for "TDBEdit" accepts this class through IsA but rejects it through IsExactly.
const ComponentClass TkqDBEdit{"TkqDBEdit", &TDBEdit};
const ComponentClass TCustomMemo{"TCustomMemo", &TCustomEdit};
const ComponentClass TMemo{"TMemo", &TCustomMemo};
const ComponentClass TDBMemo{"TDBMemo", &TCustomMemo};
const ComponentClass TDBDateEdit{"TDBDateEdit", &TCustomMaskEdit};
const ComponentClass TButtonControl{"TButtonControl", &TWinControl};
const ComponentClass TButton{"TButton", &TButtonControl};
const ComponentClass TCustomCheckBox{"TCustomCheckBox", &TButtonControl};
const ComponentClass TCheckBox{"TCheckBox", &TCustomCheckBox};
const ComponentClass TDBCheckBox{"TDBCheckBox", &TCustomCheckBox};
const ComponentClass TRadioButton{"TRadioButton", &TButtonControl};
const ComponentClass TCustomGroupBox{"TCustomGroupBox", &TWinControl};
const ComponentClass TGroupBox{"TGroupBox", &TCustomGroupBox};
const ComponentClass TCustomRadioGroup{"TCustomRadioGroup", &TCustomGroupBox};
const ComponentClass TRadioGroup{"TRadioGroup", &TCustomRadioGroup};
const ComponentClass TCustomComboBox{"TCustomComboBox", &TWinControl};
const ComponentClass TComboBox{"TComboBox", &TCustomComboBox};
const ComponentClass TDBComboBox{"TDBComboBox", &TCustomComboBox};
const ComponentClass TCustomListBox{"TCustomListBox", &TWinControl};
const ComponentClass TListBox{"TListBox", &TCustomListBox};
const ComponentClass TDBLookupControl{"TDBLookupControl", &TWinControl};
const ComponentClass TDBLookupComboBox{"TDBLookupComboBox", &TDBLookupControl};
const ComponentClass TcxCustomEdit{"TcxCustomEdit", &TWinControl};
const ComponentClass TcxDateEdit{"TcxDateEdit", &TcxCustomEdit};
// A sibling of TcxDateEdit, not its child: a test for "TcxDateEdit" misses it, so date checks must
// name both.
const ComponentClass TcxDBDateEdit{"TcxDBDateEdit", &TcxCustomEdit};
const ComponentClass TcxDBCalcEdit{"TcxDBCalcEdit", &TcxCustomEdit};
const ComponentClass TcxDBCurrencyEdit{"TcxDBCurrencyEdit", &TcxCustomEdit};
const ComponentClass TcxDBSpinEdit{"TcxDBSpinEdit", &TcxCustomEdit};
const ComponentClass TcxDBMemo{"TcxDBMemo", &TcxCustomEdit};
const ComponentClass TcxDBCheckBox{"TcxDBCheckBox", &TcxCustomEdit};
const ComponentClass TcxRadioGroup{"TcxRadioGroup", &TcxCustomEdit};
const ComponentClass TcxDBRadioGroup{"TcxDBRadioGroup", &TcxCustomEdit};
const ComponentClass TCustomPanel{"TCustomPanel", &TWinControl};
const ComponentClass TPanel{"TPanel", &TCustomPanel};
const ComponentClass TToolBar{"TToolBar", &TWinControl};
const ComponentClass TPageControl{"TPageControl", &TWinControl};
const ComponentClass TTabSheet{"TTabSheet", &TWinControl};
const ComponentClass TCustomDBGrid{"TCustomDBGrid", &TWinControl};
const ComponentClass TDBGrid{"TDBGrid", &TCustomDBGrid};
const ComponentClass TcxGrid{"TcxGrid", &TWinControl};
const ComponentClass TcxGridSite{"TcxGridSite", &TWinControl};
const ComponentClass TCustomForm{"TCustomForm", &TWinControl};
const ComponentClass TForm{"TForm", &TCustomForm};
}  // namespace cls

// A cross-cast: QObject and Component are unrelated bases that meet only in the concrete widget,
// so static_cast can't do this. A null object gives null.
Component* AsComponent(QObject* object) {
  return dynamic_cast<Component*>(object);
}

// The view refers to the descriptor's name, not to the object's own storage, so with the
// descriptors above it stays valid after the object is gone.
std::string_view ClassNameOf(QObject* object) {
  Component* c = AsComponent(object);
  return c != nullptr ? c->Class().Name : std::string_view();
}

bool IsA(QObject* object, std::string_view className) {
  Component* c = AsComponent(object);
  return c != nullptr && c->Class().InheritsFrom(className);
}

// Ancestors don't count here: a TDBEdit is not exactly a "TCustomEdit", though IsA says it is one.
bool IsExactly(QObject* object, std::string_view className) {
  return ClassNameOf(object) == className;
}

}  // namespace kapro::ui
