/*
 * Runs real Qt windows through ShowModal while a ModalRunner plays the user. Steps are queued
 * first, because ShowModal blocks; the runner then hands each window that opens to the next step,
 * which must close it or hide it. The last test swaps the clock and host folder behind Env().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QVariant>

#include "core/exceptions.h"
#include "platform/ui/environment.h"
#include "platform/ui/form.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"

namespace kapro::ui {
namespace {

void EnsureApp() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// A plain QWidget has no result of its own, so ShowModal reads it from the dynamic property
// modalResult, and hiding the widget ends the wait.
TEST(ShowModal, PlainWidgetRunsUntilHiddenAndReturnsItsModalResult) {
  EnsureApp();
  QWidget form;
  form.setObjectName("F_Teste");
  QString seen;
  ModalRunner runner;
  runner.Then([&](QWidget* w) {
    seen = w->objectName();
    w->setProperty("modalResult", 1);
    w->hide();
  });
  EXPECT_EQ(ShowModal(&form), 1);
  EXPECT_EQ(seen, "F_Teste");
  EXPECT_FALSE(form.isVisible());
}

TEST(ShowModal, NestedModalsRunStepsInOrderAndUnscriptedOnesAreClosed) {
  EnsureApp();
  QDialog outer;
  outer.setObjectName("outer");
  QStringList order;
  ModalRunner runner;
  // The only step goes to outer. While it is still running, inner opens with no step left, so the
  // runner closes it and counts it as unscripted; exec returns and outer can be accepted.
  runner.Then([&](QWidget* w) {
    order << w->objectName();
    QDialog inner(w);
    inner.setObjectName("inner");
    inner.exec();  // no step left: the runner closes it
    order << "back";
    static_cast<QDialog*>(w)->accept();
  });
  EXPECT_EQ(ShowModal(&outer), QDialog::Accepted);
  EXPECT_EQ(order, (QStringList{"outer", "back"}));
  EXPECT_EQ(runner.Unscripted(), 1);
}

// A dialog opened by a user action runs its own loop: a field's exit failing in it (the focus
// leaving the field as the box opens) is shown there and never crosses the loop into Qt.
TEST(ShowModal, AnActionFailingInsideADialogOfAnotherEndsThere) {
  EnsureApp();
  RecordingDialogs dialogs;
  ScopedDialogs scope{dialogs};
  Form form(nullptr);
  QDialog caixa;
  bool escapou = false, depois = false;
  ModalRunner runner;
  runner.Then([&](QWidget* w) {
    try {
      // The error must end in this call, as a recorded message, although the form's outer action
      // is still running.
      RunUserAction(&form, [] { throw Exception("Categoria não localizada!"); });
    } catch (...) {
      escapou = true;
    }
    w->hide();
  });
  form.RunAction([&] {
    ShowModal(&caixa);
    // Reached only if the outer action goes on normally once the dialog has closed.
    depois = true;
  });
  EXPECT_FALSE(escapou);
  EXPECT_TRUE(depois);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Categoria não localizada!");
}

TEST(ModalRunner, AFormShownAgainGetsTheNextStep) {
  EnsureApp();
  QDialog reused;
  int steps = 0;
  ModalRunner runner;
  // Two steps for one dialog object: each showing takes a step, even when the window is the same.
  runner.Then([&](QWidget* w) { ++steps, CloseWindow(w); }).Then([&](QWidget* w) {
    ++steps, CloseWindow(w);
  });
  ShowModal(&reused);
  ShowModal(&reused);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(runner.Done());
}

TEST(ModalRunner, HandleOpenWindowsReachesModelessForms) {
  EnsureApp();
  // Allocated with new because WA_DeleteOnClose makes Qt delete the form when it closes, which
  // would be wrong for a local variable.
  auto* form = new QWidget;
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  int calls = 0;
  ModalRunner runner;
  // The fallback handles windows for which no Then step is queued.
  runner.SetFallback([&](QWidget* w) {
    ++calls;
    CloseWindow(w);
  });
  runner.HandleOpenWindows();
  EXPECT_EQ(calls, 1);
}

TEST(Environment, ScopedEnvironmentReplacesTheMachineAndRestoresIt) {
  const std::string machineFolder = Env().HostFolder();
  EXPECT_EQ(machineFolder.back(), '/');
  FixedEnvironment fake;
  // The whole part counts days and the fraction is the time of day, so .5 is noon.
  fake.now = TDateTime(45000.5);
  fake.hostFolder = "/opt/host/";
  {
    // Lives in an inner block so that its destructor puts the machine's environment back before
    // the last check.
    ScopedEnvironment scope(fake);
    EXPECT_EQ(Env().Now(), TDateTime(45000.5));
    EXPECT_EQ(Env().HostFolder(), "/opt/host/");
  }
  EXPECT_EQ(Env().HostFolder(), machineFolder);
}

}  // namespace
}  // namespace kapro::ui
