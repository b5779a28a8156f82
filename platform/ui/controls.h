#pragma once
// The plain controls of the kit. Each keeps its component name as objectName and reports the
// class the forms test.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/component.h"
#include "platform/ui/dialogs.h"

namespace kapro::ui {

// Names the Qt object after its component.
void SetName(QObject* object, const std::string& name);
// Background colour of an editor.
void SetColor(QWidget* control, const QColor& color);
QColor ColorOf(const QWidget* control);
// The colour read-only editors take.
QColor MenuColor();
// Tab stop: whether Tab and the Enter rule stop at the control.
void SetTabStop(QWidget* control, bool tabStop);
bool TabStop(const QWidget* control);

class Label : public QLabel, public Component {
 public:
  // `kind` names the class of a variant of the control (a data-aware text).
  Label(const std::string& name, const std::string& caption, QWidget* parent,
        const ComponentClass& kind = cls::TLabel);
  const ComponentClass& Class() const override { return kind_; }
  // The label is at least this wide, and wider when its text needs it.
  void SetMinimumTextWidth(int width);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  const ComponentClass& kind_;
  int minimumTextWidth_ = 0;
};

class Panel : public QFrame, public Component {
 public:
  Panel(const std::string& name, QWidget* parent);
  const ComponentClass& Class() const override { return cls::TPanel; }
};

class Bevel : public QFrame, public Component {
 public:
  Bevel(const std::string& name, QWidget* parent);
  const ComponentClass& Class() const override { return cls::TBevel; }
};

class GroupBox : public QGroupBox, public Component {
 public:
  GroupBox(const std::string& name, const std::string& caption, QWidget* parent);
  const ComponentClass& Class() const override { return cls::TGroupBox; }
};

// Shared by the two button kinds: a click runs OnClick after setting the form's modal result
// to the button's own (none by default).
struct ButtonBehaviour {
  std::function<void()> OnClick;
  ModalResult ResultOnClick = ModalResult::None;
  void Click(QWidget* self);
};

class SpeedButton : public QToolButton, public Component, public ButtonBehaviour {
 public:
  SpeedButton(const std::string& name, const std::string& caption, QWidget* parent,
              const std::string& hint = {});
  const ComponentClass& Class() const override { return cls::TSpeedButton; }
  void Click() { ButtonBehaviour::Click(this); }
};

// Enter (the keypad's too) in `box` clicks `button` while it is enabled, before the form's
// Enter rule moves the focus on: a list's search box runs its search.
void ClickOnEnter(QWidget* box, SpeedButton* button);

class Button : public QPushButton, public Component, public ButtonBehaviour {
 public:
  Button(const std::string& name, const std::string& caption, QWidget* parent);
  const ComponentClass& Class() const override { return cls::TButton; }
  void Click() { ButtonBehaviour::Click(this); }
};

enum class CharCase { ecNormal, ecUpperCase, ecLowerCase };

class Edit : public QLineEdit, public Component {
 public:
  // `kind` names the class of a variant of the control (a date edit, a data-aware edit).
  Edit(const std::string& name, QWidget* parent, const ComponentClass& kind = cls::TEdit);
  const ComponentClass& Class() const override { return kind_; }
  bool ReadOnly() const override { return isReadOnly(); }
  void SetReadOnly(bool readOnly) override { setReadOnly(readOnly); }

  std::string Text() const;
  void SetText(const std::string& text) { setText(QString::fromStdString(text)); }
  void SetCharCase(CharCase charCase);
  void SetPasswordChar(bool masked) { setEchoMode(masked ? Password : Normal); }
  // An edit mask in the classic notation "mask[;save literals[;blank]]": L/l a letter, A/a a
  // letter or digit, 0/9 a digit, C/c any character (upper case required, lower case optional),
  // '>'/'<' upper/lower case from there on, '\' a literal next; other characters are literals
  // and are kept in the text. A mask whose literals are not kept (";0") raises. "" removes it.
  // An edit with nothing entered reads as "".
  void SetEditMask(const std::string& mask);

  std::function<void()> OnExit;
  std::function<void()> OnChange;

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  // A click into a masked edit with nothing entered starts the typing at its first position.
  void mousePressEvent(QMouseEvent* event) override;
  // The user typed: data-aware edits write through.
  virtual void Typed() {}
  // Whether the edit takes a date: a date edit, or a data-aware edit over a date field.
  virtual bool TakesDate() const;
  // Whether leaving the edit checks what it holds (a date edit: its typed date).
  virtual bool ChecksOnLeaving() const { return TakesDate(); }
  // Takes the typed text when an edit that checks it is left; raises when it is refused.
  virtual void AcceptText();
  // Whether the focus moves on inside the window (not to another window, a menu or a
  // message over it): only then is what the edit holds checked.
  static bool MovesOnInside(const QFocusEvent* event);
  // Runs `check` of what the edit holds while it may still have the focus (a save's check of
  // the edit being worked in): the focus the check's message takes leaves the edit without
  // checking it again or running its exit step.
  void Checking(const std::function<void()>& check);
  bool InCheck() const { return checking_; }

 private:
  const ComponentClass& kind_;
  bool checking_ = false;
  CharCase charCase_ = CharCase::ecNormal;
  QString maskLiterals_;  // the text of the masked edit with nothing entered
};

// When `text` is neither empty nor a date (or a time), shows the date edits' refusal in a
// message box and aborts (EAbort) what was under way.
void CheckTypedDate(const std::string& text);

class Memo : public QPlainTextEdit, public Component {
 public:
  // `kind` names the class of a variant of the control (a date edit, a data-aware edit).
  Memo(const std::string& name, QWidget* parent, const ComponentClass& kind = cls::TMemo);
  const ComponentClass& Class() const override { return kind_; }
  bool ReadOnly() const override { return isReadOnly(); }
  void SetReadOnly(bool readOnly) override { setReadOnly(readOnly); }
  std::string Text() const { return toPlainText().toStdString(); }
  void SetText(const std::string& text) { setPlainText(QString::fromStdString(text)); }

 private:
  const ComponentClass& kind_;
};

class CheckBox : public QCheckBox, public Component {
 public:
  CheckBox(const std::string& name, const std::string& caption, QWidget* parent,
           const ComponentClass& kind = cls::TCheckBox);
  const ComponentClass& Class() const override { return kind_; }

 private:
  const ComponentClass& kind_;
};

class RadioButton : public QRadioButton, public Component {
 public:
  RadioButton(const std::string& name, const std::string& caption, QWidget* parent);
  const ComponentClass& Class() const override { return cls::TRadioButton; }
};

class RadioGroup : public QGroupBox, public Component {
 public:
  RadioGroup(const std::string& name, const std::string& caption, QWidget* parent,
             const ComponentClass& kind = cls::TRadioGroup);
  const ComponentClass& Class() const override { return kind_; }
  bool ReadOnly() const override { return readOnly_; }
  void SetReadOnly(bool readOnly) override;
  void SetItems(const std::vector<std::string>& items);
  int ItemIndex() const;
  void SetItemIndex(int index);
  std::function<void()> OnClick;

 private:
  const ComponentClass& kind_;
  bool readOnly_ = false;
  std::vector<QRadioButton*> buttons_;
};

class ComboBox : public QComboBox, public Component {
 public:
  ComboBox(const std::string& name, QWidget* parent, const ComponentClass& kind = cls::TComboBox);
  const ComponentClass& Class() const override { return kind_; }
  bool ReadOnly() const override { return readOnly_; }
  void SetReadOnly(bool readOnly) override;
  void SetItems(const std::vector<std::string>& items);
  std::vector<std::string> Items() const;
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index) { setCurrentIndex(index); }
  std::string Text() const { return currentText().toStdString(); }

 private:
  const ComponentClass& kind_;
  bool readOnly_ = false;
};

class ListBox : public QListWidget, public Component {
 public:
  ListBox(const std::string& name, QWidget* parent);
  const ComponentClass& Class() const override { return cls::TListBox; }
  void SetItems(const std::vector<std::string>& items);
  std::vector<std::string> Items() const;
  void Add(const std::string& item) { addItem(QString::fromStdString(item)); }
  // The selected item's text; "" when none.
  std::string Selected() const;
  std::function<void()> OnDblClick;
};

// Buttons are placed left to right in the order they are added.
class ToolBar : public QWidget, public Component {
 public:
  ToolBar(const std::string& name, QWidget* parent);
  const ComponentClass& Class() const override { return cls::TToolBar; }
  // As wide as its controls, so a window never cuts its bar.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  int ButtonWidth = 70;
  int ButtonHeight = 26;
  // Adds a control at the end of the bar.
  void AddControl(QWidget* control, int width = 0);
  const std::vector<QWidget*>& Controls() const { return controls_; }
  SpeedButton* AddButton(const std::string& name, const std::string& caption,
                         const std::string& hint = {}, int width = 0);
  // A separator of the given width.
  QWidget* AddSeparator(const std::string& name, int width);

 private:
  int NextLeft() const;
  std::vector<QWidget*> controls_;
};

class TabSheet : public QWidget, public Component {
 public:
  TabSheet(const std::string& name, QWidget* parent = nullptr);
  const ComponentClass& Class() const override { return cls::TTabSheet; }
};

class PageControl : public QTabWidget, public Component {
 public:
  PageControl(const std::string& name, QWidget* parent);
  const ComponentClass& Class() const override { return cls::TPageControl; }
  TabSheet* AddPage(const std::string& name, const std::string& caption);
  TabSheet* ActivePage() const;
  void SetActivePage(TabSheet* page) { setCurrentWidget(page); }
};

}  // namespace kapro::ui
