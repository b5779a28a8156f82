#pragma once
// Modal display and its test driver.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

namespace kapro::ui {

// Shows a form modally and returns when it is hidden or destroyed. A QDialog runs its own
// exec() and a Form its ShowModal(), each returning its result; another widget returns its
// "modalResult" property (0 when unset).
int ShowModal(QWidget* form);
// Shows a form without waiting: a Form through its Show() (show and activate handlers),
// another widget through show().
void Show(QWidget* form);

// Closes a window as the Escape key or the title bar would.
void CloseWindow(QWidget* window);

// Scripts what happens inside modal windows so a test never blocks on one. Each step runs
// once, on the next modal window that becomes active (a form under ShowModal, a message box,
// any QDialog::exec). A modal window that appears when no step is left goes to the fallback,
// which by default closes it and counts it in Unscripted(). While runners are nested, only the
// one created last answers modal windows (a routine's own runner takes over from its caller's;
// the process shares this across libraries through the application object).
class ModalRunner : public QObject {
 public:
  using Step = std::function<void(QWidget*)>;

  ModalRunner();
  ~ModalRunner() override;

  ModalRunner& Then(Step step);
  void SetFallback(Step step) { fallback_ = std::move(step); }
  int Unscripted() const { return unscripted_; }
  bool Done() const { return steps_.empty(); }
  // Runs the steps (and the fallback) on every visible top-level window that is not modal,
  // such as a form an export left open, and returns when they have run.
  void HandleOpenWindows();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Poll();
  void Handle(QWidget* window);

  QTimer timer_;
  QPointer<QObject> outer_;  // the runner that answered before this one
  std::vector<Step> steps_;
  Step fallback_;
  std::vector<QPointer<QWidget>> handled_;
  int unscripted_ = 0;
  int pending_ = 0;
};

}  // namespace kapro::ui
