#pragma once
// Form: the window every screen derives from, with the life cycle the screens rely on:
// create, show, activate, close query, close with an action, destroy; key preview; a
// modal result; pop-up menu shortcuts. Forms are created with CreateForm so that their
// create handler runs once the whole object exists.
#include <QWidget>
#include <functional>
#include <string>

#include "platform/ui/component.h"
#include "platform/ui/dialogs.h"

class QEventLoop;

namespace kapro::ui {

enum class CloseAction { caNone, caHide, caFree, caMinimize };

class Form : public QWidget, public Component {
 public:
  // The owner (a form or none) frees the form with itself.
  explicit Form(QWidget* owner = nullptr);
  ~Form() override;
  const ComponentClass& Class() const override { return cls::TForm; }

  // OnDestroy runs in ~Form, when the parts of a derived form are already destroyed: a
  // derived form cleans its own parts up in its destructor.
  std::function<void()> OnCreate, OnShow, OnActivate, OnDestroy;
  std::function<void(CloseAction&)> OnClose;
  std::function<void(bool&)> OnCloseQuery;
  // Sees each character before the focused control when KeyPreview is on; setting the key to
  // 0 discards it.
  std::function<void(QWidget* sender, QChar& key)> OnKeyPress;
  bool KeyPreview = false;

  void SetCaption(const std::string& caption);
  std::string Caption() const;

  // Runs OnCreate; CreateForm calls it once.
  void DoCreate();
  // Shows the form fitted into its screen (FitScreen): a form larger than the screen's free
  // area takes that size, and content that does not fit scrolls (ScrolledPart, else all).
  void Show();
  // Runs a local event loop until the form is closed; tests script it with ModalRunner.
  ModalResult ShowModal();
  void Close();
  bool IsModal() const { return modal_; }

  ModalResult GetModalResult() const { return modalResult_; }
  // On a modal form a result other than None ends the modal state once the running user
  // action has finished (at once when none runs); closing without a result gives Cancel.
  void SetModalResult(ModalResult result);

  // The control that has the focus inside the form, or null.
  QWidget* ActiveControl() const;
  void SetActiveControl(QWidget* control);
  // Moves the focus to the next control in the tab order, as Tab does.
  void SelectNext();

  // Deletes the form's controls now. A form that owns data sources calls it first in its
  // destructor, so bound controls leave their data sources while those still exist.
  void DestroyControls();

  // Runs a user action: errors go through the guard, and a modal result set meanwhile ends
  // the modal state afterwards.
  void RunAction(const std::function<void()>& action);

 protected:
  // The part that scrolls when the form's content does not fit its screen; null: all of it.
  virtual QWidget* ScrolledPart() const { return nullptr; }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Right click: the pop-up menu of the control under the mouse or of one of its parents.
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Hiding a modal form in code ends its modal state (Cancel when it has no result).
  void hideEvent(QHideEvent* event) override;

 private:
  bool HandleKey(QWidget* target, QKeyEvent* key);
  bool TryShortcut(QWidget* target, QKeyEvent* key);
  void CheckModalEnd();
  void EndModal();

  bool modal_ = false;
  bool modalEnded_ = false;
  ModalResult modalResult_ = ModalResult::None;
  int actionDepth_ = 0;
  QEventLoop* loop_ = nullptr;
};

// The form a component belongs to, or null.
Form* FormOf(QObject* object);

// Runs a user action of a component: through its form when it has one, else guarded.
void RunUserAction(QObject* component, const std::function<void()>& action);

// While alive, a nested event loop (a message box, a dialog) runs: the user actions it
// dispatches are guarded again, so their failures end there instead of crossing the loop.
class NestedLoop {
 public:
  NestedLoop();
  ~NestedLoop();
  NestedLoop(const NestedLoop&) = delete;
  NestedLoop& operator=(const NestedLoop&) = delete;

 private:
  int outer_;
};

// Creates a form and runs its create handler.
template <class F, class... Args>
F* CreateForm(Args&&... args) {
  F* form = new F(std::forward<Args>(args)...);
  form->DoCreate();
  return form;
}

}  // namespace kapro::ui
