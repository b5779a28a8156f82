#pragma once
// Data-aware controls: each shows one field of the current record of its data source and
// writes what the user enters into it. The class a control reports (TDBEdit, TcxDBDateEdit,
// TcxDBCalcEdit ...) is given at construction.
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/field_link.h"

namespace kapro::ui {

// The field of the current record a data-aware control shows; `onDataChange` runs when the
// record or the field's value changes.
class DataBound {
 public:
  explicit DataBound(std::function<void()> onDataChange) : Link(std::move(onDataChange)) {}
  FieldLink Link;
  void SetDataSource(data::DataSource* source) { Link.SetDataSource(source); }
  void SetDataField(const std::string& field) { Link.SetFieldName(field); }
};

// `control` bound to `field` of `source`, for making a data-aware control in one expression.
template <class C>
C* Bound(C* control, data::DataSource* source, const std::string& field) {
  control->SetDataSource(source);
  control->SetDataField(field);
  return control;
}

// Texts, dates and numbers: what is typed goes to the field as soon as it converts; a value
// that does not convert is written (and refused) when the edit is left, the typed text staying
// until then. A date goes as soon as it is whole (with its four-digit year), as a part of a
// date may read as another date; a text that is not a date is refused on leaving with its
// message and stays in the edit. A code field (see DataSet::SetCodeCheck) checks a code typed
// into it as it is left: one its table does not hold is refused the same way.
class DBEdit : public Edit, public DataBound {
 public:
  DBEdit(const std::string& name, QWidget* parent, const ComponentClass& kind = cls::TDBEdit);
  bool ReadOnly() const override { return readOnly_; }
  void SetReadOnly(bool readOnly) override;
  // Writes a pending typed value now (the exit handling of the edit).
  void UpdateRecord();
  // Raises, as leaving the edit refuses it, for a code typed into a code field that its table
  // does not hold.
  void CheckTypedCode();

 protected:
  void Typed() override;
  bool TakesDate() const override;
  bool ChecksOnLeaving() const override;
  void AcceptText() override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // A character the field does not take (the thousands point of a number, a letter) is
  // refused as it is typed, so the typed text always reads as the value the clerk meant.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();
  bool ChecksCode() const;
  bool readOnly_ = false;
  bool pending_ = false;
  bool typing_ = false;  // a keystroke's write runs: a refused one leaves the typed text
};

// A read-only text: the field's display text.
class DBText : public Label, public DataBound {
 public:
  DBText(const std::string& name, QWidget* parent);

 private:
  void Refresh();
};

class DBMemo : public Memo, public DataBound {
 public:
  DBMemo(const std::string& name, QWidget* parent, const ComponentClass& kind = cls::TDBMemo);

 private:
  void Refresh();
  bool refreshing_ = false;
};

class DBCheckBox : public CheckBox, public DataBound {
 public:
  DBCheckBox(const std::string& name, const std::string& caption, QWidget* parent,
             const ComponentClass& kind = cls::TDBCheckBox);
  std::string ValueChecked = "1";
  std::string ValueUnchecked = "0";

 private:
  void Refresh();
  bool refreshing_ = false;
};

// A drop-down list whose text is the field's value.
class DBComboBox : public ComboBox, public DataBound {
 public:
  DBComboBox(const std::string& name, QWidget* parent);

 private:
  void Refresh();
  bool refreshing_ = false;
};

// Shows ListField of the rows of ListSource and writes the chosen row's KeyField.
class DBLookupComboBox : public ComboBox, public DataBound {
 public:
  DBLookupComboBox(const std::string& name, QWidget* parent);
  void SetList(data::DataSource* listSource, const std::string& keyField,
               const std::string& listField);

 private:
  void Refresh();
  FieldLink list_;
  std::string keyField_, listField_;
  std::vector<Variant> keys_;
  bool refreshing_ = false;
};

// Item i stands for Values[i] (its index as text when Values is empty).
class DBRadioGroup : public RadioGroup, public DataBound {
 public:
  DBRadioGroup(const std::string& name, const std::string& caption, QWidget* parent,
               const ComponentClass& kind = cls::TcxDBRadioGroup);
  std::vector<std::string> Values;

 private:
  void Refresh();
  bool refreshing_ = false;
};

}  // namespace kapro::ui
