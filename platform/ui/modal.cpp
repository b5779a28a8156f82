#include "platform/ui/modal.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QVariant>
#include <algorithm>

#include "platform/ui/form.h"

namespace kapro::ui {

namespace {

// Ends a local event loop when the watched widget is hidden.
class HideWatcher : public QObject {
 public:
  HideWatcher(QWidget* widget, QEventLoop& loop) : loop_(loop) { widget->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) loop_.quit();
    return QObject::eventFilter(watched, event);
  }

 private:
  QEventLoop& loop_;
};

// The runner that answers modal windows now: a property of the application object, so the
// host and each library (every one with its own copy of this code) see the same.
constexpr const char* kRunnerAtivo = "kapro.ModalRunner";

QObject* RunnerAtivo() {
  return qApp ? qApp->property(kRunnerAtivo).value<QObject*>() : nullptr;
}
void DefineRunnerAtivo(QObject* runner) {
  if (qApp) qApp->setProperty(kRunnerAtivo, QVariant::fromValue(runner));
}

}  // namespace

int ShowModal(QWidget* form) {
  if (auto* kitForm = dynamic_cast<Form*>(form)) return static_cast<int>(kitForm->ShowModal());
  NestedLoop nested;
  if (auto* dialog = qobject_cast<QDialog*>(form)) return dialog->exec();
  QPointer<QWidget> guard(form);
  QEventLoop loop;
  HideWatcher watcher(form, loop);
  QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
  form->setWindowModality(Qt::ApplicationModal);
  form->show();
  loop.exec(QEventLoop::DialogExec);
  if (!guard) return 0;
  form->setWindowModality(Qt::NonModal);
  return form->property("modalResult").toInt();
}

void Show(QWidget* form) {
  if (auto* kitForm = dynamic_cast<Form*>(form))
    kitForm->Show();
  else
    form->show();
}

void CloseWindow(QWidget* window) {
  if (auto* dialog = qobject_cast<QDialog*>(window))
    dialog->reject();
  else
    window->close();
}

ModalRunner::ModalRunner() : outer_(RunnerAtivo()) {
  DefineRunnerAtivo(this);
  timer_.setInterval(5);
  connect(&timer_, &QTimer::timeout, this, &ModalRunner::Poll);
  timer_.start();
}

ModalRunner::~ModalRunner() {
  if (RunnerAtivo() == this) DefineRunnerAtivo(outer_);
}

ModalRunner& ModalRunner::Then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

void ModalRunner::Poll() {
  // A runner whose successor is gone answers again (none left active: every runner answers).
  const QObject* ativo = RunnerAtivo();
  if (ativo && ativo != this) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return;
  const bool seen = std::any_of(handled_.begin(), handled_.end(),
                                [&](const QPointer<QWidget>& p) { return p == modal; });
  if (!seen) Handle(modal);
}

bool ModalRunner::eventFilter(QObject* watched, QEvent* event) {
  // A window handled and hidden since is handled again when it is shown again.
  if (event->type() == QEvent::Hide) {
    watched->removeEventFilter(this);
    handled_.erase(std::remove_if(handled_.begin(), handled_.end(),
                                  [&](const QPointer<QWidget>& p) { return !p || p == watched; }),
                   handled_.end());
  }
  return QObject::eventFilter(watched, event);
}

void ModalRunner::Handle(QWidget* window) {
  handled_.emplace_back(window);
  window->installEventFilter(this);
  Step step;
  if (!steps_.empty()) {
    step = std::move(steps_.front());
    steps_.erase(steps_.begin());
  } else if (fallback_) {
    step = fallback_;
  } else {
    ++unscripted_;
    step = CloseWindow;
  }
  // Out of the timer's own slot, so the step may open further modal windows.
  ++pending_;
  QTimer::singleShot(0, this, [this, step = std::move(step), alive = QPointer<QWidget>(window)] {
    --pending_;
    if (alive) step(alive);
  });
}

void ModalRunner::HandleOpenWindows() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const bool seen = std::any_of(handled_.begin(), handled_.end(),
                                  [&](const QPointer<QWidget>& p) { return p == window; });
    if (window->isVisible() && !seen) Handle(window);
  }
  while (pending_ > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace kapro::ui
