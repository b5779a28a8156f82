/*
 * Runs the life cycle of a window and the user actions in it. Key handlers, window closing and
 * RunUserAction go through RunAction, which guards the outermost action and, once the form's last
 * nested action has ended, checks whether a modal result ends the modal state. ShowModal waits in
 * a local event loop that EndModal quits. Two counters carry this: guardDepth spans the forms,
 * actionDepth_ belongs to one form.
 */
#include "platform/ui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <utility>

#include "core/exceptions.h"
#include "platform/ui/guard.h"
#include "platform/ui/menu.h"
#include "platform/ui/screen_fit.h"

namespace kapro::ui {

namespace {
// Only the outermost user action is guarded: an action that clicks another button in code
// stops when that click fails, as a direct call would.
int guardDepth = 0;
}  // namespace

Form::Form(QWidget* owner) : QWidget(owner, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  // A designed size; a window of no size would never be shown (nor become modal).
  resize(640, 420);
  qApp->installEventFilter(this);
}

Form::~Form() {
  qApp->removeEventFilter(this);
  if (OnDestroy) OnDestroy();
}

void Form::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

std::string Form::Caption() const {
  return windowTitle().toStdString();
}

void Form::DoCreate() {
  if (OnCreate) OnCreate();
}

void Form::Show() {
  if (isVisible()) return;
  if (OnShow) OnShow();
  if (isWindow()) {
    FitScreen(this, ScrolledPart());
    CentreOnOwner(this);
  }
  QWidget::show();
  activateWindow();
  if (OnActivate) OnActivate();
}

ModalResult Form::ShowModal() {
  if (modal_ || isVisible()) throw Exception("Cannot make a visible window modal");
  modal_ = true;
  modalEnded_ = false;
  modalResult_ = ModalResult::None;
  setWindowModality(Qt::ApplicationModal);
  // Used on both ways out. The form can still be visible here when OnShow ended the modal state,
  // because Show goes on to show the window afterwards.
  auto leave = [this] {
    modal_ = false;
    setWindowModality(Qt::NonModal);
    if (isVisible()) QWidget::hide();
  };
  try {
    Show();
    // A result set in OnShow has already ended the modal state; a loop entered now would have
    // nobody left to quit it.
    if (!modalEnded_) {
      NestedLoop nested;
      QEventLoop loop;
      loop_ = &loop;
      loop.exec(QEventLoop::DialogExec);
      loop_ = nullptr;
    }
  } catch (...) {
    leave();
    throw;
  }
  leave();
  return modalResult_;
}

void Form::Close() {
  // The close handlers are left to CheckModalEnd, which runs at once or after the current action,
  // so they are not asked twice.
  if (modal_) {
    SetModalResult(ModalResult::Cancel);
    return;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(canClose);
  if (!canClose) return;
  CloseAction action = CloseAction::caHide;
  if (OnClose) OnClose(action);
  if (action == CloseAction::caHide) QWidget::hide();
  if (action == CloseAction::caMinimize) showMinimized();
  if (action == CloseAction::caFree) {
    QWidget::hide();
    deleteLater();
  }
}

void Form::SetModalResult(ModalResult result) {
  modalResult_ = result;
  setProperty("modalResult", static_cast<int>(result));
  if (actionDepth_ == 0) CheckModalEnd();
}

void Form::CheckModalEnd() {
  if (!modal_ || modalEnded_ || modalResult_ == ModalResult::None) return;
  try {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(canClose);
    // caNone stands for a refusal, by OnCloseQuery or by OnClose itself. The result then goes back
    // to None, so the form stays open and a later result can try again.
    CloseAction action = CloseAction::caNone;
    if (canClose) {
      action = CloseAction::caHide;
      if (OnClose) OnClose(action);
    }
    if (action == CloseAction::caNone) {
      modalResult_ = ModalResult::None;
      return;
    }
  } catch (...) {
    modalResult_ = ModalResult::None;
    throw;
  }
  EndModal();
}

void Form::EndModal() {
  // Set before hiding: hide leads to hideEvent, which would otherwise end the modal state a second
  // time.
  modalEnded_ = true;
  QWidget::hide();
  if (loop_ != nullptr) loop_->quit();
}

void Form::DestroyControls() {
  // Direct children only, since each deletes its own children and a recursive list would delete
  // those twice.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QWidget* Form::ActiveControl() const {
  // The focus may sit on an inner part of a composite control, so the search climbs to the nearest
  // component.
  for (QWidget* w = focusWidget(); w != nullptr && w != this; w = w->parentWidget()) {
    if (AsComponent(w) != nullptr) return w;
  }
  return nullptr;
}

void Form::SetActiveControl(QWidget* control) {
  if (control == nullptr) {
    if (QWidget* current = focusWidget()) current->clearFocus();
    return;
  }
  control->setFocus(Qt::OtherFocusReason);
}

void Form::SelectNext() {
  QWidget* start = focusWidget();
  if (start == nullptr) start = this;
  // The focus chain is a ring: coming back to the start means no other control qualifies, and the
  // focus stays put.
  for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
    if (w == this || w->window() != this || w->isWindow()) continue;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void Form::RunAction(const std::function<void()>& action) {
  struct Depth {
    Form* form;
    explicit Depth(Form* f) : form(f) {
      ++guardDepth;
      ++form->actionDepth_;
    }
    ~Depth() {
      --guardDepth;
      --form->actionDepth_;
    }
  };
  // The close handlers run as part of the action, so what they trigger (an edit's exit
  // handling) is not a new action that would check the modal state again.
  auto run = [this, &action] {
    {
      Depth inside(this);
      action();
    }
    // Reached after the inner scope has lowered the depth. With two nested actions on this form,
    // the inner one ends at depth 1 and skips the check; the outer one ends at 0 and makes it. An
    // action that throws does not get here.
    if (actionDepth_ == 0) {
      Depth inside(this);
      CheckModalEnd();
    }
  };
  if (guardDepth > 0) {
    run();
  } else {
    Guard(run);
  }
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  QWidget* focused = focusWidget();
  // The filter sees the whole application, and Qt offers an unhandled key to the parents in turn.
  // Taking just the delivery to the focused widget handles a key once.
  if (widget != (focused != nullptr ? focused : this)) return false;
  return HandleKey(widget, static_cast<QKeyEvent*>(event));
}

bool Form::HandleKey(QWidget* target, QKeyEvent* key) {
  if (TryShortcut(target, key)) return true;
  if (QWidget* active = ActiveControl()) {
    Component* c = AsComponent(active);
    if (c->OnKeyDown) {
      int code = key->key();
      RunAction([&] { c->OnKeyDown(code, key->modifiers().toInt()); });
      if (code == 0) return true;
    }
  }
  if (!KeyPreview || !OnKeyPress) return false;
  QChar ch;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      ch = QChar(13);
      break;
    case Qt::Key_Escape:
      ch = QChar(27);
      break;
    default:
      if (key->text().isEmpty()) return false;
      ch = key->text().at(0);
  }
  QWidget* sender = ActiveControl();
  RunAction([&] { OnKeyPress(sender != nullptr ? sender : target, ch); });
  return ch.isNull();
}

bool Form::TryShortcut(QWidget* target, QKeyEvent* key) {
  const QKeySequence pressed(key->keyCombination());
  for (QWidget* w = target; w != nullptr; w = w->parentWidget()) {
    Component* c = AsComponent(w);
    if (c != nullptr && c->Popup != nullptr) {
      if (MenuItem* item = c->Popup->FindShortCut(pressed)) {
        RunAction([item] { item->Click(); });
        return true;
      }
    }
    // The form comes last in the walk, so the menu of a control wins over the form's for the same
    // shortcut.
    if (w == this) break;
  }
  return false;
}

void Form::contextMenuEvent(QContextMenuEvent* event) {
  for (QWidget* w = childAt(event->pos()); w != nullptr; w = w->parentWidget()) {
    Component* c = AsComponent(w);
    if (c != nullptr && c->Popup != nullptr) {
      c->Popup->popup(event->globalPos());
      return;
    }
    if (w == this) break;
  }
  if (Popup != nullptr) Popup->popup(event->globalPos());
}

void Form::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!modal_ || modalEnded_) return;
  if (modalResult_ == ModalResult::None) modalResult_ = ModalResult::Cancel;
  EndModal();
}

void Form::closeEvent(QCloseEvent* event) {
  // Ignored in every case, so Qt does not hide the window itself; Close decides what becomes of
  // it.
  event->ignore();
  RunAction([this] { Close(); });
}

void RunUserAction(QObject* component, const std::function<void()>& action) {
  if (Form* form = FormOf(component)) {
    form->RunAction(action);
  } else {
    Guard(action);
  }
}

// Opened from an action at depth 2, the loop starts at 0, so an action in it goes through Guard;
// the destructor puts the 2 back.
NestedLoop::NestedLoop() : outer_(std::exchange(guardDepth, 0)) {}

NestedLoop::~NestedLoop() {
  guardDepth = outer_;
}

Form* FormOf(QObject* object) {
  for (QObject* o = object; o != nullptr; o = o->parent()) {
    if (auto* f = dynamic_cast<Form*>(o)) return f;
  }
  return nullptr;
}

}  // namespace kapro::ui
