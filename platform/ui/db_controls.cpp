/*
 * Carries values both ways between widgets and the current record's field. A link's data-change
 * callback runs the control's Refresh, which pulls the field into the widget; input handlers push
 * the widget's value back through Link. Two guards break the circle: Refresh gives way while the
 * link is writing, and refreshing_ mutes signals that Refresh itself causes. DBEdit differs, as
 * half-typed text may not convert yet: pending_ marks text still to be written, and leaving the
 * edit settles it.
 */
#include "platform/ui/db_controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

#include "core/exceptions.h"
#include "core/format.h"
#include "platform/ui/form.h"
#include "platform/ui/rows.h"

namespace kapro::ui {

namespace {
// Runs a refresh with the control's change signals treated as echoes.
template <class F>
void Refreshing(bool& flag, F&& refresh) {
  // Qt delivers these signals during the setter call, so a handler already sees the flag while
  // refresh runs.
  flag = true;
  refresh();
  flag = false;
}
}  // namespace

DBEdit::DBEdit(const std::string& name, QWidget* parent, const ComponentClass& kind)
    : Edit(name, parent, kind), DataBound([this] { Refresh(); }) {}

void DBEdit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  Refresh();
}

void DBEdit::Refresh() {
  // A redraw here would replace the text under the caret with the field's formatted value in the
  // middle of typing.
  if (Link.Writing() || typing_) return;
  data::Field* field = Link.GetField();
  // An unbound edit stays writable unless readOnly_ is set; a bound one also needs a field that
  // can be modified.
  setReadOnly(readOnly_ || (field != nullptr && !Link.CanModify()));
  const bool editing =
      hasFocus() && field != nullptr && field->Owner().State() != data::DataSetState::Browse;
  // A date edit shows the day alone unless its field is given a format of its own.
  const bool dia = field != nullptr && !editing && Edit::TakesDate() &&
                   IsDateType(field->DataType()) && field->DisplayFormat.empty() &&
                   !field->IsNull();
  const std::string shown = field == nullptr ? std::string()
                            : dia            ? FormatDateTime("dd/mm/yyyy", field->AsDateTime())
                            : editing        ? field->Text()
                                             : field->DisplayText();
  // The edit is about to show the field, so typed text not yet written is given up. Callers that
  // must keep it test pending_ before calling Refresh.
  pending_ = false;
  // QLineEdit::setText moves the cursor to the end and clears selection and undo history, so equal
  // text is left alone.
  if (text().toStdString() != shown) setText(QString::fromStdString(shown));
}

// A bound field's type overrules the control's own kind. Refresh asks Edit::TakesDate() instead,
// so a plain edit on a date field accepts dates but keeps the field's display text.
bool DBEdit::TakesDate() const {
  data::Field* field = Link.GetField();
  return field != nullptr ? IsDateType(field->DataType()) : Edit::TakesDate();
}

namespace {
// A typed date whole enough to be written as the user types: day, month and a four-digit year
// (a time after them allowed), the same run together in eight digits, or hours and minutes,
// and a date or a time indeed. Six digits run together wait for the leaving: they may begin
// eight. An emptied
// edit is written at once too (the field becomes empty).
bool WholeDate(const std::string& text) {
  // "12/05/202" fails for its three-digit year and "120520" for its six digits, while "12/05/2024"
  // and "12052024" pass. The shape alone is not enough: TryStrToDateTime must accept the text too.
  static const QRegularExpression whole(
      R"(^\s*(\d{1,2}/\d{1,2}/\d{4}(\s.*)?|\d{8}|\d{1,2}:\d{2}(:\d{2})?)\s*$)");
  TDateTime value;
  return whole.match(QString::fromStdString(text)).hasMatch() && TryStrToDateTime(text, value);
}
}  // namespace

void DBEdit::Typed() {
  // Set before the attempt, so each path that does not complete the write leaves the text waiting
  // for UpdateRecord.
  pending_ = true;
  typing_ = true;
  RunUserAction(this, [this] {
    const std::string typed = Text();
    if (TakesDate() && !typed.empty() && !WholeDate(typed)) {
      // Part of a date changes no value, but the record still enters editing at the first
      // keystroke.
      Link.BeginEdit();
      return;
    }
    try {
      Link.WriteText(typed);
      pending_ = false;
    } catch (const EConvertError&) {
      // Not a value yet; written when the edit is left.
    } catch (const EVariantError&) {
    }
  });
  typing_ = false;
}

// Clears pending_ only after the check and the write return normally; an exception leaving here
// keeps the text pending, and the focus handlers then do not overwrite it.
void DBEdit::UpdateRecord() {
  if (!pending_) return;
  Checking([this] {
    const std::string typed = Text();
    if (TakesDate()) CheckTypedDate(typed);
    Link.WriteText(typed);
  });
  pending_ = false;
}

bool DBEdit::ChecksCode() const {
  const data::Field* field = Link.GetField();
  return field != nullptr && field->Owner().HasCodeCheck(*field);
}

bool DBEdit::ChecksOnLeaving() const {
  return TakesDate() || ChecksCode();
}

// The order matters: CheckTypedCode examines the field, not the edit, so the typed text has to be
// written first.
void DBEdit::AcceptText() {
  UpdateRecord();
  CheckTypedCode();
}

void DBEdit::CheckTypedCode() {
  // ChecksCode is true only with a field present, which is why GetField is dereferenced without
  // another test.
  if (ChecksCode()) Checking([this] { Link.GetField()->Owner().CheckCode(*Link.GetField()); });
}

// Gaining focus can switch the edit from display text to the field's editable text, hence the
// redraw. Pending text is kept for correction.
void DBEdit::focusInEvent(QFocusEvent* event) {
  Edit::focusInEvent(event);
  if (!pending_) Refresh();
}

// A date is not written here, and a code edit left for another control inside waits for
// AcceptText. Other edits write at once unless a check is already running.
void DBEdit::focusOutEvent(QFocusEvent* event) {
  // An edit that checks on leaving writes as it checks; one left for another window writes now.
  if (!InCheck() && (!ChecksOnLeaving() || (!TakesDate() && !MovesOnInside(event))))
    RunUserAction(this, [this] { UpdateRecord(); });
  Edit::focusOutEvent(event);
  if (!pending_) Refresh();
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const data::Field* field = Link.GetField();
  const bool comando =
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
  // Shortcuts and keys without one printable character, such as arrows, skip the filter. A
  // character outside Latin-1 reaches IsValidChar as 0.
  if (field != nullptr && !comando && typed.size() == 1 && typed[0].isPrint() &&
      !field->IsValidChar(typed[0].toLatin1())) {
    QApplication::beep();
    // Accepting the event keeps the refused key from travelling on to the parent widget.
    event->accept();
    return;
  }
  Edit::keyPressEvent(event);
}

DBText::DBText(const std::string& name, QWidget* parent)
    : Label(name, "", parent, cls::TDBText), DataBound([this] { Refresh(); }) {}

void DBText::Refresh() {
  data::Field* field = Link.GetField();
  setText(QString::fromStdString(field != nullptr ? field->DisplayText() : std::string()));
}

DBMemo::DBMemo(const std::string& name, QWidget* parent, const ComponentClass& kind)
    : Memo(name, parent, kind), DataBound([this] { Refresh(); }) {
  // textChanged fires for typing and for program changes alike; refreshing_ tells them apart. Each
  // user change is written at once, with no pending state.
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!refreshing_) RunUserAction(this, [this] { Link.Write(Variant(Text())); });
  });
}

void DBMemo::Refresh() {
  if (Link.Writing()) return;
  data::Field* field = Link.GetField();
  setReadOnly(field != nullptr && !Link.CanModify());
  const std::string shown = field != nullptr ? field->AsString() : std::string();
  if (Text() != shown) Refreshing(refreshing_, [&] { SetText(shown); });
}

DBCheckBox::DBCheckBox(const std::string& name, const std::string& caption, QWidget* parent,
                       const ComponentClass& kind)
    : CheckBox(name, caption, parent, kind), DataBound([this] { Refresh(); }) {
  connect(this, &QCheckBox::toggled, this, [this](bool checked) {
    if (!refreshing_) {
      RunUserAction(this, [&] { Link.Write(Variant(checked ? ValueChecked : ValueUnchecked)); });
    }
  });
}

void DBCheckBox::Refresh() {
  if (Link.Writing()) return;
  data::Field* field = Link.GetField();
  Refreshing(refreshing_,
             [&] { setChecked(field != nullptr && field->AsString() == ValueChecked); });
}

DBComboBox::DBComboBox(const std::string& name, QWidget* parent)
    : ComboBox(name, parent, cls::TDBComboBox), DataBound([this] { Refresh(); }) {
  connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (!refreshing_) RunUserAction(this, [&] { Link.Write(Variant(text.toStdString())); });
  });
}

void DBComboBox::Refresh() {
  if (Link.Writing()) return;
  data::Field* field = Link.GetField();
  Refreshing(refreshing_, [&] {
    // findText returns -1 for a value not in the list, which leaves nothing selected instead of a
    // wrong item.
    setCurrentIndex(field != nullptr ? findText(QString::fromStdString(field->AsString())) : -1);
  });
}

// Both links share one Refresh: a change in the list's rows rebuilds the items, and a change in
// the bound record reselects among them.
DBLookupComboBox::DBLookupComboBox(const std::string& name, QWidget* parent)
    : ComboBox(name, parent, cls::TDBLookupComboBox),
      DataBound([this] { Refresh(); }),
      list_([this] { Refresh(); }) {
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (refreshing_ || index < 0 || index >= static_cast<int>(keys_.size())) return;
    RunUserAction(this, [&] { Link.Write(keys_[index]); });
  });
}

void DBLookupComboBox::SetList(data::DataSource* listSource, const std::string& keyField,
                               const std::string& listField) {
  // Stored before the link is attached, so a Refresh caused by attaching already looks up the new
  // key field.
  keyField_ = keyField;
  listField_ = listField;
  list_.SetFieldName(listField);
  list_.SetDataSource(listSource);
}

void DBLookupComboBox::Refresh() {
  if (Link.Writing()) return;
  Refreshing(refreshing_, [&] {
    clear();
    keys_.clear();
    data::Field* shown = list_.GetField();
    data::Field* key = shown != nullptr ? shown->Owner().FindField(keyField_) : nullptr;
    if (key == nullptr) return;
    for (const data::Record* r : VisibleRecords(shown->Owner())) {
      // Keys and items are added in step, so the index Qt reports on selection also finds the key
      // to write.
      keys_.push_back(r->values[key->Index()]);
      addItem(QString::fromStdString(r->values[shown->Index()].AsString()));
    }
    data::Field* field = Link.GetField();
    int current = -1;
    for (size_t i = 0; field != nullptr && i < keys_.size(); ++i) {
      // There is no early exit, so with duplicate keys the last matching row is selected. A null
      // field matches none and current stays -1.
      if (!field->IsNull() && keys_[i] == field->Value()) current = static_cast<int>(i);
    }
    setCurrentIndex(current);
  });
}

DBRadioGroup::DBRadioGroup(const std::string& name, const std::string& caption, QWidget* parent,
                           const ComponentClass& kind)
    : RadioGroup(name, caption, parent, kind), DataBound([this] { Refresh(); }) {
  OnClick = [this] {
    const int index = ItemIndex();
    if (refreshing_ || ReadOnly() || index < 0) return;
    // With Values {"A", "B"}, item 1 writes "B"; with Values empty it writes "1".
    const std::string value =
        index < static_cast<int>(Values.size()) ? Values[index] : std::to_string(index);
    Link.Write(Variant(value));
  };
}

void DBRadioGroup::Refresh() {
  if (Link.Writing()) return;
  data::Field* field = Link.GetField();
  Refreshing(refreshing_, [&] {
    if (field == nullptr) return;
    const std::string value = field->AsString();
    for (size_t i = 0; i < Values.size(); ++i) {
      if (Values[i] == value) SetItemIndex(static_cast<int>(i));
    }
  });
}

}  // namespace kapro::ui
