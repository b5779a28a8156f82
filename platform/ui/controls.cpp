/*
 * Gives Qt's widgets component names, handlers and the behaviour the forms expect. Button clicks,
 * radio choices, list double clicks and the edits' exit steps run through RunUserAction, while an
 * edit's OnChange is called directly. Edit carries most of the logic: it translates masks, forces
 * letter case and, when focus moves on inside the window, checks a date before running OnExit. A
 * refused edit takes the focus back later from the event loop, and a pointer shared by all edits
 * keeps the field left in between from being checked meanwhile.
 */
#include "platform/ui/controls.h"

#include <QFocusEvent>
#include <QPalette>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/exceptions.h"
#include "core/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace kapro::ui {

void SetName(QObject* object, const std::string& name) {
  object->setObjectName(QString::fromStdString(name));
}

// Editors paint their background with Base, while plain widgets such as panels use Window; setting
// both lets one call serve either kind. ColorOf reads Base back.
void SetColor(QWidget* control, const QColor& color) {
  QPalette palette = control->palette();
  palette.setColor(QPalette::Base, color);
  palette.setColor(QPalette::Window, color);
  control->setPalette(palette);
}

QColor ColorOf(const QWidget* control) {
  return control->palette().color(QPalette::Base);
}

QColor MenuColor() {
  return QColor(0xF0, 0xF0, 0xF0);
}

// Without a tab stop the control still takes the focus by mouse: ClickFocus lacks just the
// TabFocus bit that TabStop tests.
void SetTabStop(QWidget* control, bool tabStop) {
  control->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TabStop(const QWidget* control) {
  return (control->focusPolicy() & Qt::TabFocus) != 0;
}

// kind_ is kept as a reference, so the descriptor must outlive the control; the cls constants do.
// The other controls with a `kind` follow the same rule.
Label::Label(const std::string& name, const std::string& caption, QWidget* parent,
             const ComponentClass& kind)
    : QLabel(QString::fromStdString(caption), parent), kind_(kind) {
  SetName(this, name);
}

void Label::SetMinimumTextWidth(int width) {
  minimumTextWidth_ = width;
  // Makes the parent layout read the size hints again; without it the new width would wait for
  // some other layout change.
  updateGeometry();
}

QSize Label::sizeHint() const {
  const QSize hint = QLabel::sizeHint();
  return {std::max(hint.width(), minimumTextWidth_), hint.height()};
}

// The floor applies to both hints, so a layout can't squeeze the label below it. With a floor of
// 120, a text needing 90 gives 120 and one needing 150 gives 150.
QSize Label::minimumSizeHint() const {
  const QSize hint = QLabel::minimumSizeHint();
  return {std::max(hint.width(), minimumTextWidth_), hint.height()};
}

Panel::Panel(const std::string& name, QWidget* parent) : QFrame(parent) {
  SetName(this, name);
}

Bevel::Bevel(const std::string& name, QWidget* parent) : QFrame(parent) {
  SetName(this, name);
  setFrameShape(QFrame::HLine);
  setFrameShadow(QFrame::Sunken);
}

GroupBox::GroupBox(const std::string& name, const std::string& caption, QWidget* parent)
    : QGroupBox(QString::fromStdString(caption), parent) {
  SetName(this, name);
}

// `self` is passed in because this struct is not a widget and can't find its form alone. The form
// is looked up at the click, so a button moved to another form acts on the new one.
void ButtonBehaviour::Click(QWidget* self) {
  auto body = [this, self] {
    Form* form = FormOf(self);
    // A button with no result of its own leaves the form's result untouched. Being set first, the
    // result can still be changed by OnClick.
    if (form != nullptr && ResultOnClick != ModalResult::None) form->SetModalResult(ResultOnClick);
    if (OnClick) OnClick();
  };
  RunUserAction(self, body);
}

SpeedButton::SpeedButton(const std::string& name, const std::string& caption, QWidget* parent,
                         const std::string& hint)
    : QToolButton(parent) {
  SetName(this, name);
  setText(QString::fromStdString(caption));
  setToolTip(QString::fromStdString(hint));
  // Raised as a button; a tool bar's buttons are flat (ToolBar::AddButton).
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

// Return and the keypad's Enter are different keys to Qt, hence two shortcuts. They belong to
// `box` and fire only while it has the focus itself; the connection ends with `button`, so a
// deleted button is never called.
void ClickOnEnter(QWidget* box, SpeedButton* button) {
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* enter = new QShortcut(QKeySequence(key), box);
    enter->setContext(Qt::WidgetShortcut);
    QObject::connect(enter, &QShortcut::activated, button, [button] {
      // Click() is called directly and doesn't look at the enabled state, so it is tested here.
      if (button->isEnabled()) button->Click();
    });
  }
}

Button::Button(const std::string& name, const std::string& caption, QWidget* parent)
    : QPushButton(QString::fromStdString(caption), parent) {
  SetName(this, name);
  // Otherwise Qt would let Enter press a focused button in a dialog as its default.
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

Edit::Edit(const std::string& name, QWidget* parent, const ComponentClass& kind)
    : QLineEdit(parent), kind_(kind) {
  SetName(this, name);
  // textEdited comes only from the user's editing, whereas textChanged below also follows setText,
  // so Typed() is not run by values set from code.
  connect(this, &QLineEdit::textEdited, this, [this] { Typed(); });
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    QString cased = charCase_ == CharCase::ecUpperCase   ? text.toUpper()
                    : charCase_ == CharCase::ecLowerCase ? text.toLower()
                                                         : text;
    // setText fires textChanged again. The nested pass finds the case already right and runs
    // OnChange, so this one returns: typing "a" in upper case notifies once, with "A".
    if (cased != text) {
      setText(cased);
      return;
    }
    if (OnChange) OnChange();
  });
}

// Setting the same text again would fire no signal and leave the case as it was, so the text is
// emptied and put back to pass through the textChanged handler. With a text present, OnChange runs
// for both steps.
void Edit::SetCharCase(CharCase charCase) {
  charCase_ = charCase;
  const QString current = text();
  setText(QString());
  setText(current);
}

// Qt drops the blanks of a masked text but keeps its literals, so an untouched date mask reads
// "//". Only that exact text counts as empty; a partly filled "12//" is returned as it is.
std::string Edit::Text() const {
  if (!inputMask().isEmpty() && text() == maskLiterals_) return {};
  return text().toStdString();
}

// Splits the mask at its first two semicolons, translates the first part and refits the current
// text to the result. "00/00/0000;1;_" has format "00/00/0000", literals "1" and blank "_", and
// becomes Qt's "99/99/9999;_".
void Edit::SetEditMask(const std::string& mask) {
  const std::string::size_type fim = mask.find(';');
  const std::string formato = mask.substr(0, fim);
  std::string resto = fim == std::string::npos ? "" : mask.substr(fim + 1);
  const std::string::size_type fimLiterais = resto.find(';');
  const std::string literais = resto.substr(0, fimLiterais);
  const std::string branco = fimLiterais == std::string::npos ? "" : resto.substr(fimLiterais + 1);
  // A missing second part counts as "1". The throw comes before the edit is touched, so the old
  // mask stays.
  if (!literais.empty() && literais != "1")
    throw Exception("Máscara sem os literais no texto não suportada: " + mask);
  // The classic letters to Qt's (which swaps the digit ones and names letters and alphanumerics
  // apart); Qt's own mask characters taken as literals are escaped.
  QString qt;
  for (std::string::size_type i = 0; i < formato.size(); ++i) {
    const char c = formato[i];
    switch (c) {
      case 'L':
        qt += 'A';
        break;
      case 'l':
        qt += 'a';
        break;
      case 'A':
        qt += 'N';
        break;
      case 'a':
        qt += 'n';
        break;
      case '0':
        qt += '9';
        break;
      case '9':
        qt += '0';
        break;
      case 'C':
        qt += 'X';
        break;
      case 'c':
        qt += 'x';
        break;
      case '>':
      case '<':
        qt += c;
        break;
      case '\\':
        // Steps over the escaped character so that it isn't translated on the next round; a
        // backslash at the very end adds nothing.
        if (++i < formato.size()) qt += QString("\\") + formato[i];
        break;
      default:
        // A literal '#', for example, goes out as "\#", since Qt would otherwise take it as a
        // place for a digit.
        if (QString("AaNnXx90Dd#HhBb!{}[]|").contains(c)) qt += '\\';
        qt += QString::fromStdString(std::string(1, c));
    }
  }
  // Only the first character of the blank part is used. An empty format stays empty, without a
  // blank suffix, because that is what makes Qt remove the mask.
  if (!qt.isEmpty()) qt += ";" + QString::fromStdString(branco.empty() ? "_" : branco.substr(0, 1));
  const QString atual = text();
  setInputMask(qt);
  // Emptying and refilling the edit is no change by the user, so OnChange must not see these
  // steps.
  blockSignals(true);
  clear();
  // Read right after clear(), this is the mask with nothing entered, which Text() and
  // mousePressEvent compare against.
  maskLiterals_ = text();
  setText(atual);
  blockSignals(false);
}

void Edit::mousePressEvent(QMouseEvent* event) {
  // Qt runs first because it puts the cursor where the click fell, which would undo a move made
  // earlier. Once something is entered, the clicked position stands.
  QLineEdit::mousePressEvent(event);
  if (!inputMask().isEmpty() && text() == maskLiterals_) setCursorPosition(0);
}

// The date classes sit on separate branches of the class tree, so no single ancestor name covers
// them.
bool Edit::TakesDate() const {
  return kind_.InheritsFrom("TcxDateEdit") || kind_.InheritsFrom("TcxDBDateEdit") ||
         kind_.InheritsFrom("TDBDateEdit");
}

void Edit::AcceptText() {
  const std::string typed = Text();
  // Throws on a refusal, so the lines below never rewrite a text that is no date.
  CheckTypedDate(typed);
  // A day shows as the day it names, however it was typed ("28122026", "5/8/2027"); a time
  // typed with it stays as typed.
  TDateTime value;
  // A text with ':' is left alone because the day-only format would drop its time.
  if (TakesDate() && !typed.empty() && typed.find(':') == std::string::npos &&
      TryStrToDate(typed, value))
    SetText(FormatDateTime("dd/mm/yyyy", value));
}

// A setFocus() from code carries OtherFocusReason by default and so counts as moving on inside the
// form.
bool Edit::MovesOnInside(const QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

namespace {
// The edit that refused its text and is taking the focus back: the field the focus went to
// meanwhile was never worked in, so leaving it again checks and runs nothing.
QPointer<Edit> retomando;
}  // namespace

// The guard restores the earlier value, not false, so a nested call doesn't end the outer check,
// and it does so even when `check` throws.
void Edit::Checking(const std::function<void()>& check) {
  struct Guard {
    bool& flag;
    bool was;
    ~Guard() { flag = was; }
  } guard{checking_, checking_};
  checking_ = true;
  check();
}

void Edit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Leaving the window (or opening a menu, a lookup or a message over it) checks nothing and
  // runs no exit step: both run when the user moves on inside the form.
  if (checking_ || (retomando && retomando != this) || !MovesOnInside(event)) return;
  // Edits without a check skip straight to their exit step.
  if (ChecksOnLeaving()) {
    bool accepted = false;
    // `accepted` is set only if AcceptText returns. When it throws, the flag stays false, and the
    // code below relies on RunUserAction coming back to read it.
    RunUserAction(this, [&] {
      AcceptText();
      accepted = true;
    });
    if (!accepted) {
      // The refused text stays for correcting, and the edit takes the focus back.
      if (isVisible()) {
        // Set before the timer is queued, so any other edit that loses the focus in the meantime
        // returns early above.
        retomando = this;
        // Deferred to the event loop because Qt is still in the middle of moving the focus. With
        // `this` as context the call is dropped if the edit is destroyed, and the QPointer then
        // clears itself.
        QTimer::singleShot(0, this, [this] {
          if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
          // Cleared after setFocus, since that call makes the other edit lose the focus at once
          // and its handler must still find the pointer set.
          retomando = nullptr;
        });
      }
      // A refused text never reaches OnExit, so exit steps of a date edit can count on an empty or
      // accepted text.
      return;
    }
  }
  if (OnExit) RunUserAction(this, OnExit);
}

// Parses with the date-and-time function, so a time passes too. The user has already seen the
// message when EAbort is thrown; the exception only stops the caller.
void CheckTypedDate(const std::string& text) {
  TDateTime value;
  if (text.empty() || TryStrToDateTime(text, value)) return;
  // The refusal in the message box every warning uses, not the error form of failures.
  MessageDlg("'" + text + "' não é uma data válida.", MsgDlgType::Error, {ModalResult::Ok});
  throw EAbort();
}

Memo::Memo(const std::string& name, QWidget* parent, const ComponentClass& kind)
    : QPlainTextEdit(parent), kind_(kind) {
  SetName(this, name);
}

CheckBox::CheckBox(const std::string& name, const std::string& caption, QWidget* parent,
                   const ComponentClass& kind)
    : QCheckBox(QString::fromStdString(caption), parent), kind_(kind) {
  SetName(this, name);
}

RadioButton::RadioButton(const std::string& name, const std::string& caption, QWidget* parent)
    : QRadioButton(QString::fromStdString(caption), parent) {
  SetName(this, name);
}

RadioGroup::RadioGroup(const std::string& name, const std::string& caption, QWidget* parent,
                       const ComponentClass& kind)
    : QGroupBox(QString::fromStdString(caption), parent), kind_(kind) {
  SetName(this, name);
  // SetItems adds its buttons through layout(), so the layout has to exist from the start; the
  // group owns it.
  new QVBoxLayout(this);
}

// Replaces all buttons, so the choice is lost and ItemIndex is -1 until a new one is made. Don't
// call it from this group's OnClick: the clicked button would be deleted while its signal is still
// running.
void RadioGroup::SetItems(const std::vector<std::string>& items) {
  for (QRadioButton* b : buttons_) delete b;
  buttons_.clear();
  for (const std::string& item : items) {
    auto* b = new QRadioButton(QString::fromStdString(item), this);
    layout()->addWidget(b);
    // clicked doesn't fire for setChecked, so SetItemIndex doesn't run OnClick.
    connect(b, &QRadioButton::clicked, this, [this] {
      if (OnClick) RunUserAction(this, OnClick);
    });
    buttons_.push_back(b);
  }
}

// Mouse clicks pass through the buttons without greying them as disabling would. The attribute
// goes onto the buttons present now, so call this after SetItems.
void RadioGroup::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  for (QRadioButton* b : buttons_) b->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
}

int RadioGroup::ItemIndex() const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  }
  return -1;
}

// An index outside the list, -1 included, is ignored and the checked button stays checked.
void RadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < static_cast<int>(buttons_.size())) buttons_[index]->setChecked(true);
}

ComboBox::ComboBox(const std::string& name, QWidget* parent, const ComponentClass& kind)
    : QComboBox(parent), kind_(kind) {
  SetName(this, name);
}

// Read-only also takes the box out of the Tab order. Turning it off restores StrongFocus whatever
// was set before, so a SetTabStop(false) has to come after this call.
void ComboBox::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
  setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

// Qt makes the first item added to an empty box current, so a filled list starts at index 0, not
// -1.
void ComboBox::SetItems(const std::vector<std::string>& items) {
  clear();
  for (const std::string& item : items) addItem(QString::fromStdString(item));
}

std::vector<std::string> ComboBox::Items() const {
  std::vector<std::string> items;
  for (int i = 0; i < count(); ++i) items.push_back(itemText(i).toStdString());
  return items;
}

ListBox::ListBox(const std::string& name, QWidget* parent) : QListWidget(parent) {
  SetName(this, name);
  connect(this, &QListWidget::itemDoubleClicked, this, [this] {
    if (OnDblClick) RunUserAction(this, OnDblClick);
  });
}

void ListBox::SetItems(const std::vector<std::string>& items) {
  clear();
  for (const std::string& item : items) Add(item);
}

std::vector<std::string> ListBox::Items() const {
  std::vector<std::string> items;
  for (int i = 0; i < count(); ++i) items.push_back(item(i)->text().toStdString());
  return items;
}

// The current item is the one with the keyboard cursor and can be unselected, so both conditions
// are tested.
std::string ListBox::Selected() const {
  return currentItem() != nullptr && currentItem()->isSelected()
             ? currentItem()->text().toStdString()
             : std::string();
}

ToolBar::ToolBar(const std::string& name, QWidget* parent) : QWidget(parent) {
  SetName(this, name);
}

// The right edge of the furthest control not hidden: after two 70-wide buttons it is 140. isHidden
// is used because isVisible is false for every child until the window itself is shown.
int ToolBar::NextLeft() const {
  int left = 0;
  for (QWidget* c : controls_) {
    if (!c->isHidden()) left = std::max(left, c->x() + c->width());
  }
  return left;
}

QSize ToolBar::sizeHint() const {
  return {NextLeft(), ButtonHeight};
}

// The position is computed before the control joins controls_, so it doesn't count itself. A width
// of 0 or less takes ButtonWidth as it is now; later changes to that field don't resize controls
// already placed.
void ToolBar::AddControl(QWidget* control, int width) {
  control->setParent(this);
  control->setGeometry(NextLeft(), 0, width > 0 ? width : ButtonWidth, ButtonHeight);
  // Reparenting hides a widget, and a hidden one would be skipped by NextLeft, letting the next
  // control land on top of it.
  control->show();
  controls_.push_back(control);
  setMinimumHeight(ButtonHeight);
  updateGeometry();
}

// With ButtonWidth 70 and no width given, a caption needing 95 gives 95 and one needing 40 gives
// 70; a given width of 50 stays 50.
SpeedButton* ToolBar::AddButton(const std::string& name, const std::string& caption,
                                const std::string& hint, int width) {
  auto* b = new SpeedButton(name, caption, this, hint);
  b->setAutoRaise(true);
  // A width the design gives stays; a caption wider than the bar's button width widens it.
  AddControl(b, width > 0 ? width : std::max(ButtonWidth, b->sizeHint().width()));
  return b;
}

// Pass a width above 0, or AddControl makes the separator as wide as a button.
QWidget* ToolBar::AddSeparator(const std::string& name, int width) {
  auto* separator = new Panel(name, this);
  AddControl(separator, width);
  return separator;
}

TabSheet::TabSheet(const std::string& name, QWidget* parent) : QWidget(parent) {
  SetName(this, name);
}

PageControl::PageControl(const std::string& name, QWidget* parent) : QTabWidget(parent) {
  SetName(this, name);
}

// The tab widget owns the page, so callers must not delete it while keeping the returned pointer.
TabSheet* PageControl::AddPage(const std::string& name, const std::string& caption) {
  auto* page = new TabSheet(name, this);
  addTab(page, QString::fromStdString(caption));
  return page;
}

// Null when there are no pages, or when the current one was added through Qt and is no TabSheet.
TabSheet* PageControl::ActivePage() const {
  return dynamic_cast<TabSheet*>(currentWidget());
}

}  // namespace kapro::ui
