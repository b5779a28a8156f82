/*
 * Checks how ExibeTela shows a form, modal or modeless, and when it compares the server's clock
 * with the local one first. SetServerClock supplies the clock, and its flag decides whether
 * modeless forms read it too. The fixture pins the local time, so each test fixes the difference
 * by choosing the server's answer. Who frees the form is followed through QPointer, which turns
 * null once its widget is deleted.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "core/exceptions.h"
#include "framework/app/U_ExibeTela.h"
#include "platform/ui/environment.h"
#include "platform/ui/form.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/app/fixture.h"

namespace kapro {
namespace {

// TDateTime counts in days, so an hour is 1/24 and a minute 1/1440.
constexpr double kHour = 1.0 / 24;
const TDateTime kLocal(46000.5);

struct ExibeTelaTest : ::testing::Test {
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scopeDialogs{dialogs};
  ui::FixedEnvironment env;
  // Held by pointer because the environment is installed only in SetUp, after its time has been
  // set.
  std::unique_ptr<ui::ScopedEnvironment> scopeEnv;
  void SetUp() override {
    testing::EnsureQtApp();
    env.now = kLocal;
    scopeEnv = std::make_unique<ui::ScopedEnvironment>(env);
  }
  // The clock is global and may hold a lambda that refers to a test's locals, so it is dropped
  // after each test.
  void TearDown() override { SetServerClock({}, false); }
};

TEST_F(ExibeTelaTest, ModalShowsTheFormUnlessTheClocksDifferByMoreThanThreeHours) {
  struct Case {
    double serverMinusLocal;
    bool shown;
  };
  // The limit is inclusive on both sides: 46000.5 + 0.125 = 46000.625 is exact in binary, so
  // rounding cannot tip it over, while one minute more is refused.
  const Case cases[] = {
      {0, true},
      {3 * kHour, true},  // exactly 0.125 day still shows
      {-3 * kHour, true},
      {3 * kHour + 1.0 / 1440, false},
      {-(3 * kHour + 1.0 / 1440), false},
      {4 * kHour, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serverMinusLocal);
    SetServerClock([&] { return kLocal + c.serverMinusLocal; }, true);
    // Emptied in place, since scopeDialogs still refers to this object; the message count below
    // then covers this pass alone.
    dialogs = {};
    bool shown = false;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      shown = true;
      ui::CloseWindow(w);
    });
    QPointer<QWidget> form = new QWidget;
    ExibeTela(form, true);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(form.isNull()) << "a modal form is freed in both cases";
    if (c.shown) {
      EXPECT_TRUE(dialogs.All().empty());
    } else {
      ASSERT_EQ(dialogs.Messages().size(), 1u);
      const ui::MessageRequest warning = dialogs.Messages()[0];
      EXPECT_EQ(warning.text, "Data/hora do servidor é muito diferente do computador local.");
      EXPECT_EQ(warning.icon, ui::MsgIcon::Warning);
      EXPECT_EQ(warning.buttons, std::vector<ui::ModalResult>{ui::ModalResult::Ok});
    }
  }
}

TEST_F(ExibeTelaTest, ModelessShowsWhateverTheClocksSay) {
  // A full day apart is far beyond the modal limit, yet no warning may appear.
  SetServerClock([] { return kLocal + 1.0; }, true);
  auto* form = new QWidget;
  ExibeTela(form, false);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(dialogs.All().empty());
  // After a successful modeless show the form still exists, so the test deletes it.
  delete form;

  auto* kitForm = new ui::Form;  // a form's own show handlers run
  int shown = 0;
  kitForm->OnShow = [&] { ++shown; };
  ExibeTela(kitForm, false);
  EXPECT_TRUE(kitForm->isVisible());
  EXPECT_EQ(shown, 1);
  delete kitForm;
}

TEST_F(ExibeTelaTest, ServerClockFailureReachesTheCallerAsConfigured) {
  SetServerClock([]() -> TDateTime { throw EDatabaseError("ORA-03113"); }, true);
  QPointer<QWidget> failed = new QWidget;
  EXPECT_THROW(ExibeTela(failed, false), EDatabaseError);  // read in either mode
  EXPECT_TRUE(failed.isNull()) << "a form that could not be shown is freed";

  // With the flag off the same failing clock goes unnoticed by a modeless form, but the modal call
  // further down still reads it and throws.
  SetServerClock([]() -> TDateTime { throw EDatabaseError("ORA-03113"); }, false);
  auto* form = new QWidget;
  ExibeTela(form, false);  // read only for a modal form
  EXPECT_TRUE(form->isVisible());
  delete form;

  QPointer<QWidget> modal = new QWidget;
  EXPECT_THROW(ExibeTela(modal, true), EDatabaseError);
  EXPECT_TRUE(modal.isNull());
}

// A modeless form whose own show fails (its database is gone) is freed, not left behind with
// the library's code after the library is unloaded.
TEST_F(ExibeTelaTest, AModelessFormThatFailsToShowIsFreed) {
  // No clock is set, so the only thing that can fail here is the form's own handler.
  SetServerClock({}, false);
  QPointer<ui::Form> form = new ui::Form;
  form->OnShow = [] { throw EAbort(); };
  EXPECT_THROW(ExibeTela(form, false), EAbort);
  EXPECT_TRUE(form.isNull());
}

}  // namespace
}  // namespace kapro
