/*
 * Checks the dialog functions against two services. With RecordingDialogs installed by
 * ScopedDialogs, calls such as MessageDlg and InputQuery return scripted answers and each request
 * is kept for inspection. Without it, Dialogs() reaches the Qt service, whose real message box is
 * worked by a ModalRunner step.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/dialogs.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"

namespace kapro::ui {
namespace {

using R = ModalResult;

// Creates the one QApplication a process may have, unless a test already did, and never deletes
// it. The arguments are static because Qt keeps referring to argc and argv for as long as the
// application lives.
void App() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

TEST(RecordingDialogs, AnswersFromTheScriptAndRecordsWhatWasShown) {
  RecordingDialogs dialogs;
  ScopedDialogs scope(dialogs);
  // Answers are scripted by kind, and each must be in place before the call that uses it.
  dialogs.Answer(R::Yes).AnswerInput("42").AnswerFile("/dados/x.txt");

  EXPECT_EQ(MessageDlg("Confirma?", MsgDlgType::Confirmation, {R::Yes, R::No}, R::No), R::Yes);
  // Goes in as the initial text and comes back as the typed one.
  std::string value = "1";
  EXPECT_TRUE(InputQuery("Valor", "Informe:", value));
  EXPECT_EQ(value, "42");
  FileRequest open;
  open.title = "Abrir";
  EXPECT_EQ(Dialogs().ChooseFile(open), "/dados/x.txt");
  EXPECT_TRUE(dialogs.ScriptDone());
  EXPECT_EQ(dialogs.Unscripted(), 0);

  const std::vector<MessageRequest> shown = dialogs.Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Confirmação");
  EXPECT_EQ(shown[0].icon, MsgIcon::Question);
  EXPECT_EQ(shown[0].defaultButton, R::No);
  // All() mixes the kinds in call order: index 0 is the message, index 1 the input.
  EXPECT_EQ(dialogs.All()[1].prompt, "Informe:");
}

// Without a script each dialog gives its way out: No, Cancel, a lone Ok, the default text, or no
// print choice. The five calls are all counted.
TEST(RecordingDialogs, UnscriptedDialogsAreAnsweredAsEscapeAndCounted) {
  RecordingDialogs dialogs;
  ScopedDialogs scope(dialogs);
  EXPECT_EQ(MessageBox("Sair?", "Atenção", MsgIcon::Question, MsgBoxButtons::YesNo), R::No);
  EXPECT_EQ(MessageBox("Erro", "Atenção", MsgIcon::Error, MsgBoxButtons::OkCancel), R::Cancel);
  EXPECT_EQ(MessageDlg("Aviso", MsgDlgType::Warning, {R::Ok}), R::Ok);
  EXPECT_EQ(InputBox("Valor", "Informe:", "padrão"), "padrão");
  EXPECT_EQ(Dialogs().Print({}), std::nullopt);
  EXPECT_EQ(dialogs.Unscripted(), 5);
}

TEST(RecordingDialogs, MessageBoxKeepsCaptionIconAndDefaultButton) {
  RecordingDialogs dialogs;
  ScopedDialogs scope(dialogs);
  // The final 2 counts buttons from one, so the default is the second of Yes and No.
  MessageBox("Deseja gravar?", "Confirmação", MsgIcon::Question, MsgBoxButtons::YesNo, 2);
  const MessageRequest shown = dialogs.Messages().at(0);
  EXPECT_EQ(shown.kind, MessageRequest::Kind::Box);
  EXPECT_EQ(shown.caption, "Confirmação");
  EXPECT_EQ(shown.buttons, (std::vector<R>{R::Yes, R::No}));
  EXPECT_EQ(shown.defaultButton, R::No);
}

TEST(RecordingDialogs, ClipboardAndDesktopAreRecorded) {
  RecordingDialogs dialogs;
  ScopedDialogs scope(dialogs);
  Dialogs().SetClipboardText("abc");
  EXPECT_EQ(Dialogs().ClipboardText(), "abc");
  EXPECT_TRUE(Dialogs().OpenDocument("/dados/a.pdf"));
  EXPECT_TRUE(Dialogs().PrintDocument("/dados/b.pdf"));
  EXPECT_EQ(dialogs.opened, std::vector<std::string>{"/dados/a.pdf"});
  EXPECT_EQ(dialogs.printed, std::vector<std::string>{"/dados/b.pdf"});
}

// The Qt service under a modal runner: the real box shows the Portuguese texts, and the
// button the script clicks is the answer.
TEST(QtDialogs, RealMessageBoxIsDrivenByTheModalRunner) {
  App();
  QString caption, text;
  QStringList buttons;
  ModalRunner runner;
  // Queued before MessageDlg, which blocks until the box is answered.
  runner.Then([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    // A separate loop, so that all the button texts are collected before a click ends the box. The
    // ampersand is Qt's shortcut mark and is part of the text.
    for (QAbstractButton* b : box->buttons())
      if (b->text() == "&Não") b->click();
  });
  EXPECT_EQ(MessageDlg("Excluir o registro?", MsgDlgType::Confirmation, {R::Yes, R::No}), R::No);
  EXPECT_EQ(caption, "Confirmação");
  EXPECT_EQ(text, "Excluir o registro?");
  EXPECT_TRUE(buttons.contains("&Sim"));
  EXPECT_TRUE(runner.Done());
}

// No ScopedDialogs here: the text goes through Qt's clipboard, which needs the application object.
TEST(QtDialogs, ClipboardRoundTrips) {
  App();
  Dialogs().SetClipboardText("informações");
  EXPECT_EQ(Dialogs().ClipboardText(), "informações");
}

}  // namespace
}  // namespace kapro::ui
