#pragma once
// The component taxonomy: every widget and menu item of the kit names the class the forms
// test ("TEdit", "TDBGrid", "TMenuItem", ...) and knows its ancestors, so helpers can ask
// "is-a" and "exact class" questions independently of the Qt class that implements it.
#include <functional>
#include <string_view>

class QObject;

namespace kapro::ui {

class PopupMenu;

struct ComponentClass {
  std::string_view Name;
  const ComponentClass* Parent = nullptr;

  bool InheritsFrom(std::string_view name) const;
};

// The classes of the kit, parents first.
namespace cls {
extern const ComponentClass TComponent, TMenuItem, TPopupMenu, TDataSource;
extern const ComponentClass TControl, TGraphicControl, TWinControl;
extern const ComponentClass TSpeedButton, TLabel, TDBText, TBevel;
extern const ComponentClass TCustomEdit, TEdit, TCustomMaskEdit, TDBEdit, TkqDBEdit, TCustomMemo,
    TMemo, TDBMemo, TDBDateEdit;
extern const ComponentClass TButtonControl, TButton, TCustomCheckBox, TCheckBox, TDBCheckBox,
    TRadioButton;
extern const ComponentClass TCustomGroupBox, TGroupBox, TCustomRadioGroup, TRadioGroup;
extern const ComponentClass TCustomComboBox, TComboBox, TDBComboBox, TCustomListBox, TListBox;
extern const ComponentClass TDBLookupControl, TDBLookupComboBox;
extern const ComponentClass TcxCustomEdit, TcxDateEdit, TcxDBDateEdit, TcxDBCalcEdit,
    TcxDBCurrencyEdit, TcxDBSpinEdit, TcxDBMemo, TcxDBCheckBox, TcxRadioGroup, TcxDBRadioGroup;
extern const ComponentClass TCustomPanel, TPanel, TToolBar, TPageControl, TTabSheet;
extern const ComponentClass TCustomDBGrid, TDBGrid, TcxGrid, TcxGridSite;
extern const ComponentClass TCustomForm, TForm;
}  // namespace cls

// Mixed into every kit class next to its Qt base.
class Component {
 public:
  virtual ~Component() = default;
  virtual const ComponentClass& Class() const = 0;

  int Tag = 0;
  // Key down while the control has the focus, before the form's key preview; setting the
  // key to 0 consumes it.
  std::function<void(int& key, int modifiers)> OnKeyDown;

  // Editors and grids can be read-only; other controls ignore it.
  virtual bool ReadOnly() const { return false; }
  virtual void SetReadOnly(bool /*readOnly*/) {}

  // The pop-up menu whose shortcuts act while this control (or a child) has the focus.
  PopupMenu* Popup = nullptr;
};

// Null for Qt objects that are not kit components.
Component* AsComponent(QObject* object);
// "" for objects outside the kit.
std::string_view ClassNameOf(QObject* object);
bool IsA(QObject* object, std::string_view className);
bool IsExactly(QObject* object, std::string_view className);

}  // namespace kapro::ui
