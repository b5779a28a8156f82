/*
 * Checks the widget layer that forms are built on: the modal life cycle, button results, errors
 * raised in handlers, popup menus, keyboard handling and edit masks. Events and clicks are sent
 * straight to the controls, and handlers record what happened in local variables that the checks
 * read afterwards. Where a form is modal, the steps are queued on a runner before ShowModal
 * blocks.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::ui {
namespace {

class UiKit : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }
};

// A form recording its life-cycle events.
struct Traced {
  std::unique_ptr<Form> form = std::make_unique<Form>();
  std::vector<std::string> log;
  // The answer OnCloseQuery gives; set to false, it makes the form refuse to close.
  bool allowClose = true;
  // The handlers capture this, so a Traced has to stay where it was built; after a move they would
  // still write to the old object.
  Traced() {
    form->setObjectName("F_Traced");
    form->OnCreate = [this] { log.push_back("create"); };
    form->OnShow = [this] { log.push_back("show"); };
    form->OnActivate = [this] { log.push_back("activate"); };
    form->OnCloseQuery = [this](bool& can) {
      log.push_back("closequery");
      can = allowClose;
    };
    form->OnClose = [this](CloseAction&) { log.push_back("close"); };
  }
};

TEST_F(UiKit, ModalLifeCycleAndResults) {
  Traced t;
  // The create event is fired by hand once the handlers are in place. It belongs to the form and
  // not to a showing, so the second ShowModal below logs none.
  t.form->DoCreate();
  auto* ok = new Button("B_OK", "&OK", t.form.get());
  ok->ResultOnClick = ModalResult::Ok;
  auto* plain = new SpeedButton("B_Plain", "&Plain", t.form.get());

  {
    ModalRunner runner;
    // A button without a result does not close; one with a result does.
    runner.Then([&](QWidget* w) {
      EXPECT_EQ(w, t.form.get());
      plain->Click();
      EXPECT_TRUE(t.form->isVisible());
      ok->Click();
    });
    EXPECT_EQ(t.form->ShowModal(), ModalResult::Ok);
  }
  EXPECT_EQ(t.log, (std::vector<std::string>{"create", "show", "activate", "closequery", "close"}));
  EXPECT_FALSE(t.form->isVisible());

  // Closing without a result gives Cancel; a close query that refuses keeps the form modal.
  t.log.clear();
  ModalRunner runner;
  runner.Then([&](QWidget*) {
    t.allowClose = false;
    t.form->Close();
    EXPECT_TRUE(t.form->isVisible());
    // A refused close must also leave the result at None, as the form is still running modally.
    EXPECT_EQ(t.form->GetModalResult(), ModalResult::None);
    t.allowClose = true;
    CloseWindow(t.form.get());
  });
  EXPECT_EQ(t.form->ShowModal(), ModalResult::Cancel);
  // The first closequery is the refused Close, which gets no further; the second is CloseWindow,
  // which is allowed and so is followed by close.
  EXPECT_EQ(t.log,
            (std::vector<std::string>{"show", "activate", "closequery", "closequery", "close"}));
}

TEST_F(UiKit, HandlerMayOverrideTheButtonResultBeforeTheFormCloses) {
  Form form;
  auto* ok = new SpeedButton("B_OK", "&OK", &form);
  ok->ResultOnClick = ModalResult::Ok;
  // The button's own result is in place before its handler runs, and whether to close is decided
  // after it. Setting None here therefore keeps the form open.
  ok->OnClick = [&] { form.SetModalResult(ModalResult::None); };
  auto* cancel = new SpeedButton("B_Cancela", "&Cancela", &form);
  cancel->OnClick = [&] {
    // A plain close would end in Cancel. ShowModal returns the result as it stands once the
    // handler is done, so the Ok set afterwards wins.
    form.Close();
    form.SetModalResult(ModalResult::Ok);  // a descendant that needs OK sets it after closing
  };
  ModalRunner runner;
  runner.Then([&](QWidget*) {
    ok->Click();
    EXPECT_TRUE(form.isVisible());
    cancel->Click();
  });
  EXPECT_EQ(form.ShowModal(), ModalResult::Ok);
}

TEST_F(UiKit, ErrorsOfUserActionsGoToTheHandlerAndAbortIsSilent) {
  Form form;
  RecordingDialogs dialogs;
  ScopedDialogs scoped(dialogs);
  auto* fails = new SpeedButton("B_Falha", "Falha", &form);
  bool after = false;
  auto* outer = new SpeedButton("B_Outer", "Outer", &form);
  outer->OnClick = [&] {
    fails->Click();  // a failing nested click stops the outer action
    after = true;
  };
  fails->OnClick = [] { throw Exception("falhou"); };
  outer->Click();
  EXPECT_FALSE(after);
  // The error passes through two clicks, the inner and the outer, but must be shown only once.
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "falhou");

  fails->OnClick = [] { Abort(); };
  fails->Click();
  // The count is still the one from the first failure: an abort ends the action without a message.
  EXPECT_EQ(dialogs.Messages().size(), 1u);
}

TEST_F(UiKit, ShortcutsOfThePopupMenuOfTheFocusedControlAndItsParents) {
  Form form;
  auto* panel = new Panel("Panel1", &form);
  auto* edit = new Edit("Edit1", panel);
  auto* menu = new PopupMenu("PopupMenu1", &form);
  int sair = 0, grava = 0;
  menu->Add("Sair1", "&Sair", QKeySequence(Qt::Key_Escape), [&] { ++sair; });
  MenuItem* grava1 =
      menu->Add("Grava1", "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S), [&] { ++grava; });
  form.Popup = menu;
  form.show();
  edit->setFocus();
  // Neither the edit nor its panel has a menu, so the shortcut is found only by climbing from the
  // focused control up to the form.
  QTest::keyClick(edit, Qt::Key_Escape);
  QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
  // A disabled item ignores its shortcut, so the two Ctrl+S presses count once.
  grava1->setEnabled(false);
  QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(sair, 1);
  EXPECT_EQ(grava, 1);
}

TEST_F(UiKit, RightClickShowsThePopupMenuOfTheControlUnderTheMouse) {
  Form form;
  auto* panel = new Panel("Panel1", &form);
  panel->setGeometry(0, 0, 100, 100);
  auto* formMenu = new PopupMenu("PopupMenu1", &form);
  auto* panelMenu = new PopupMenu("PopupMenu2", &form);
  formMenu->Add("Sair1", "&Sair");
  panelMenu->Add("Adiciona1", "&Adiciona");
  form.Popup = formMenu;
  panel->Popup = panelMenu;
  form.show();
  // The event goes to the form, not to the panel, so the form itself must work out which control
  // lies under the point. (10, 10) falls on the panel, which covers 100 by 100 from the corner;
  // (300, 300) falls outside it.
  QContextMenuEvent onPanel(QContextMenuEvent::Mouse, QPoint(10, 10),
                            form.mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(&form, &onPanel);
  EXPECT_TRUE(panelMenu->isVisible());
  panelMenu->hide();
  QContextMenuEvent elsewhere(QContextMenuEvent::Mouse, QPoint(300, 300),
                              form.mapToGlobal(QPoint(300, 300)));
  QApplication::sendEvent(&form, &elsewhere);
  EXPECT_TRUE(formMenu->isVisible());
  formMenu->hide();
}

TEST_F(UiKit, KeyPreviewSeesCharactersFirstAndMayDiscardThem) {
  Form form;
  auto* edit = new Edit("Edit1", &form);
  form.KeyPreview = true;
  QWidget* seenSender = nullptr;
  form.OnKeyPress = [&](QWidget* sender, QChar& key) {
    seenSender = sender;
    // The key is passed by reference: a null character put in its place discards it, so "axb"
    // arrives in the edit as "ab". The sender is the focused edit and not the form.
    if (key == QChar('x')) key = QChar();
  };
  form.show();
  edit->setFocus();
  QTest::keyClicks(edit, "axb");
  EXPECT_EQ(edit->Text(), "ab");
  EXPECT_EQ(seenSender, edit);
}

// Enter in a search box clicks its search button (while enabled) before the form's Enter
// rule, which moves the focus on everywhere else.
TEST_F(UiKit, EnterInASearchBoxRunsTheSearch) {
  Form form;
  auto* caixa = new Edit("Word_Search", &form);
  auto* outro = new Edit("Edit2", &form);
  auto* pesquisa = new SpeedButton("B_Pesquisa", "Pesquisar", &form);
  int pesquisas = 0;
  pesquisa->OnClick = [&] { ++pesquisas; };
  ClickOnEnter(caixa, pesquisa);
  form.KeyPreview = true;
  form.OnKeyPress = [&](QWidget*, QChar& key) {
    if (key == QChar(13)) {
      key = QChar();
      form.SelectNext();
    }
  };
  form.show();
  form.activateWindow();
  // Focus takes effect only in an active window, so the test waits for that before it sends keys.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  caixa->setFocus();
  // Return and the keypad's Enter are separate keys in Qt and both must run the search. The focus
  // staying in the box shows that the form's rule, which would have moved it on, did not act.
  QTest::keyClick(caixa, Qt::Key_Return);
  QTest::keyClick(caixa, Qt::Key_Enter);
  EXPECT_EQ(pesquisas, 2);
  EXPECT_TRUE(caixa->hasFocus());
  pesquisa->setEnabled(false);
  QTest::keyClick(caixa, Qt::Key_Return);
  EXPECT_EQ(pesquisas, 2);
  // Outside the search box Enter is the form's.
  outro->setFocus();
  pesquisa->setEnabled(true);
  QTest::keyClick(outro, Qt::Key_Return);
  EXPECT_EQ(pesquisas, 2);
  // A button off the tool bar looks like one.
  EXPECT_FALSE(pesquisa->autoRaise());
}

TEST_F(UiKit, EditCharCaseAndTaxonomy) {
  Form form;
  auto* senha = new Edit("Senha", &form);
  senha->SetCharCase(CharCase::ecLowerCase);
  // The case rule applies to text set by code as well as to typed text.
  senha->SetText("AbC");
  EXPECT_EQ(senha->Text(), "abc");
  // IsA also accepts an ancestor's class name, while IsExactly takes only the control's own.
  EXPECT_TRUE(IsA(senha, "TCustomEdit"));
  EXPECT_TRUE(IsExactly(senha, "TEdit"));
  EXPECT_FALSE(IsA(new SpeedButton("B", "B", &form), "TWinControl"));
  EXPECT_EQ(ClassNameOf(&form), "TForm");
}

// The classic mask notation: optional letters and digits, a kept literal, the blank character;
// typed characters that do not fit are refused, and nothing entered reads as "".
TEST_F(UiKit, EditMaskTakesTheClassicNotation) {
  Form form;
  auto* placa = new Edit("Placa", &form);
  placa->SetText("abc");
  placa->SetEditMask(">lll 9a99");
  // The mask is laid over text already there: the letters are raised, the literal blank is kept,
  // and the open positions show as underscores without being part of the text.
  EXPECT_EQ(placa->Text(), "ABC ");
  EXPECT_EQ(placa->displayText().toStdString(), "ABC ____");
  placa->clear();
  EXPECT_EQ(placa->Text(), "");
  placa->setCursorPosition(0);
  // The blank is not typed; the mask steps over it. The optional position after the 9 takes the d,
  // which is raised like the other letters.
  QTest::keyClicks(placa, "frg9d71");
  EXPECT_EQ(placa->Text(), "FRG 9D71");
  auto* selo = new Edit("Selo", &form);
  selo->SetEditMask("0000000 0;1;*");
  selo->setCursorPosition(0);
  // The letter a does not fit the last digit and is refused, so the 8 fills that place after the
  // literal blank.
  QTest::keyClicks(selo, "1234567a8");
  EXPECT_EQ(selo->Text(), "1234567 8");
  EXPECT_EQ(selo->inputMask().toStdString(), "9999999 9;*");
  // A mask whose middle field is 0 is rejected with an exception; the one accepted above has 1
  // there.
  EXPECT_THROW(selo->SetEditMask("aaa 9a99;0;_"), Exception);
  selo->SetEditMask("");
  EXPECT_TRUE(selo->inputMask().isEmpty());
  // Taking the mask off leaves the entered text, literal blank included.
  EXPECT_EQ(selo->Text(), "1234567 8");
}

// A click anywhere into an empty masked edit types from its first position, as a click into
// the date of an instruction does; a click into a filled one stays where it lands.
TEST_F(UiKit, AClickIntoAnEmptyMaskedEditTypesFromItsStart) {
  Form form;
  auto* data = new Edit("Data", &form);
  data->SetEditMask("99/99/0000");
  data->resize(200, data->sizeHint().height());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // The click lands near the right edge of a 200 pixel wide edit, far from the first position;
  // typing must still begin at the first digit of the day, with the slashes skipped.
  QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(190, data->height() / 2));
  QTest::keyClicks(data, "20022027");
  EXPECT_EQ(data->Text(), "20/02/2027");
  QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(190, data->height() / 2));
  // The same click on a filled edit lands past the text, so the cursor stands after its tenth and
  // last character.
  EXPECT_EQ(data->cursorPosition(), 10);
}

}  // namespace
}  // namespace kapro::ui
