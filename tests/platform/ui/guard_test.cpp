/*
 * Checks what Guard does with an exception thrown by the action it runs: an abort is swallowed,
 * others go to the installed handler, and an error box is the last resort.
 */
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "platform/ui/guard.h"
#include "platform/ui/recording_dialogs.h"

namespace kapro::ui {
namespace {

struct GuardTest : ::testing::Test {
  RecordingDialogs dialogs;
  // Declared after dialogs, so it is destroyed first and never outlives the object it installed.
  ScopedDialogs scope{dialogs};
  std::vector<std::string> handled;
  // The handler outlives a test, and some lambdas here capture the fixture; leaving one installed
  // would let a later Guard call use a destroyed object.
  void TearDown() override { SetExceptionHandler({}); }
};

TEST_F(GuardTest, SilentAbortShowsNothing) {
  SetExceptionHandler([&](const std::exception& e) { handled.push_back(e.what()); });
  Guard([] { Abort(); });
  EXPECT_TRUE(handled.empty());
  EXPECT_TRUE(dialogs.All().empty());
}

TEST_F(GuardTest, OtherExceptionsGoToTheHandler) {
  SetExceptionHandler([&](const std::exception& e) { handled.push_back(e.what()); });
  Guard([] { throw EDatabaseError("ORA-00942"); });
  EXPECT_EQ(handled, std::vector<std::string>{"ORA-00942"});
  EXPECT_TRUE(dialogs.All().empty());
}

TEST_F(GuardTest, WithoutHandlerTheMessageIsShownAsAnError) {
  Guard([] { throw Exception("falhou"); });
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "falhou");
  EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Error);
}

TEST_F(GuardTest, AFailingHandlerIsReportedAndNeverEscapes) {
  SetExceptionHandler([](const std::exception&) { throw Exception("tradução falhou"); });
  Guard([] { throw Exception("original"); });
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "tradução falhou");
}

}  // namespace
}  // namespace kapro::ui
