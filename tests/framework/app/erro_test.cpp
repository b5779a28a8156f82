#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>
#include <vector>

#include "core/exceptions.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_Erro.h"
#include "framework/app/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/app/fixture.h"

namespace kapro {
namespace {

using testing::Spec;

struct ErroTest : ::testing::Test {
  testing::TempDatabase database;
  // Declared before scope, which refers to it: members are built in this order and destroyed in
  // reverse, so the reference stays valid.
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scope{dialogs};
  std::vector<std::string> calls;
  int inconsistencias = 0;     // rows grava_inconsistencia records
  bool traducaoFalha = false;  // the translation raises

  void SetUp() override {
    testing::EnsureQtApp();
    // Assigned before anything connects, because TempDatabase's opener runs prepare on each
    // connection it opens. The lambdas capture this and read the flags when called, so a test can
    // still change them after SetUp.
    database.prepare = [this](db::Connection& c) {
      c.RegisterRoutine("KAPRO.PKG_ERRO.MENSAGEM_ERRO",
                        Spec([this](db::RoutineCall& call) -> Variant {
                          if (traducaoFalha) throw EDatabaseError("ORA-06550: PKG_ERRO inválido");
                          const std::string m = call.Arg(0).AsString();
                          if (m.find("NULO") != std::string::npos) return Variant::Null();
                          return "Não foi possível gravar.\nVerifique os dados.";
                        }));
      c.RegisterRoutine(
          "KAPRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
          Spec([this](db::RoutineCall& call) -> Variant {
            calls.push_back("grava");
            // Inserts through the caller's own connection, so the session that asked for the rows
            // can see them. A count of 2 gives the keys 0 and 1; a count of 0 inserts nothing.
            for (int k = 0; k < inconsistencias; ++k)
              call.Conn.ExecSQL(
                  "insert into KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, "
                  "CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) values (1, :c, 'NF', "
                  "'123', 'sem conta')",
                  {std::to_string(k)});
            return {};
          }));
      c.RegisterRoutine("KAPRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
                        Spec([this](db::RoutineCall&) -> Variant {
                          calls.push_back("zera");
                          return {};
                        }));
    };
    DataModule_Library = new TDataModule_Library;
    DataModule_Library->Database1.AfterConnect = nullptr;
    F_Erro = new TF_Erro;
  }
  void TearDown() override {
    // exchange clears the global before the delete starts, so code reached from the destructor
    // finds null, not an object being destroyed.
    delete std::exchange(F_Erro, nullptr);
    delete std::exchange(DataModule_Library, nullptr);
  }
};

// Every showing of the box, not only the first, opens centred on the active window: a 600x400
// window at 50,40 has its centre at 349,239, so the 479x208 box goes to 349-240, 239-104.
TEST_F(ErroTest, EachShowingOpensCentredOnTheActiveWindow) {
  QWidget janela;
  // QRect counts its last pixel as inside: the edges are 50 and 649, 40 and 439, and their halved
  // sums, rounded down, give 349,239.
  janela.setGeometry(50, 40, 600, 400);
  janela.show();
  // Activation arrives as an event, so it is polled for up to 200 rounds with a 1 ms sleep in
  // each; false means it never came.
  const auto ativa = [&janela] {
    janela.activateWindow();
    for (int i = 0; i < 200 && QApplication::activeWindow() != &janela; ++i) {
      QApplication::processEvents();
      usleep(1000);
    }
    return QApplication::activeWindow() == &janela;
  };
  std::vector<QPoint> lugares;
  ui::ModalRunner runner;
  // Both steps are queued up front, one for each Translate call below, and each notes the corner
  // before its click closes the box.
  for (int i = 0; i < 2; ++i)
    runner.Then([&](QWidget* w) {
      lugares.push_back(w->frameGeometry().topLeft());
      F_Erro->SpeedButton1->click();
    });
  // Between the showings the box is left where the screen put it (its corner).
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(ativa());
    F_Erro->Translate(EDatabaseError("ORA-20001: CLIENTE_BLOQUEADO"));
    // Without this move a box centred only once would still stand at 109,135 and pass; now it
    // would report 0,0.
    F_Erro->move(0, 0);
  }
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(lugares, (std::vector<QPoint>{QPoint(109, 135), QPoint(109, 135)}));
}

TEST_F(ErroTest, ShowsTheTranslatedTextAndCopiesBothTextsInTheFixedFormat) {
  QString shown;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_EQ(w, F_Erro);
    shown = F_Erro->Memo1->toPlainText();
    F_Erro->Copiarinformaestcnicas1->trigger();
    F_Erro->SpeedButton1->click();
  });
  F_Erro->Translate(EDatabaseError("ORA-20001: CLIENTE_BLOQUEADO"));
  EXPECT_EQ(shown, "Não foi possível gravar.\nVerifique os dados.");
  EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-20001: CLIENTE_BLOQUEADO");
  // The line feed inside the shown text must come out as CR LF, like the other line ends, with one
  // blank line between the two sections.
  EXPECT_EQ(dialogs.clipboard,
            "****** Mensagem Exibida ******\r\n"
            "Não foi possível gravar.\r\nVerifique os dados.\r\n"
            "\r\n"
            "****** Mensagem Técnica ******\r\n"
            "ORA-20001: CLIENTE_BLOQUEADO\r\n");
  EXPECT_TRUE(runner.Done());
  EXPECT_FALSE(F_Erro->isVisible());
}

TEST_F(ErroTest, NullTranslationShowsAnEmptyWindowButKeepsTheTechnicalText) {
  // Old text is planted so that an empty memo proves it was overwritten, not merely never filled.
  F_Erro->Memo1->setPlainText("anterior");
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    EXPECT_EQ(F_Erro->Memo1->toPlainText(), "");
    F_Erro->Fechar1->trigger();
  });
  F_Erro->Translate(Exception("VALOR NULO"));
  EXPECT_EQ(F_Erro->sMensagemTecnica, "VALOR NULO");
  EXPECT_TRUE(runner.Done());
}

// A translation that fails shows the user's own error in the error form; nothing escapes.
TEST_F(ErroTest, FailedTranslationShowsTheOwnErrorInTheForm) {
  traducaoFalha = true;
  QString shown;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_EQ(w, F_Erro);
    shown = F_Erro->Memo1->toPlainText();
    F_Erro->SpeedButton1->click();
  });
  EXPECT_NO_THROW(F_Erro->Translate(EDatabaseError("ORA-20001: Cliente bloqueado")));
  EXPECT_EQ(shown, "ORA-20001: Cliente bloqueado");
  EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-20001: Cliente bloqueado");
  EXPECT_TRUE(runner.Done());
}

TEST_F(ErroTest, CtbOnlineRecordsShowsOnlyWhenThereAreRowsAndClears) {
  for (int rows : {0, 2}) {
    SCOPED_TRACE(rows);
    calls.clear();
    inconsistencias = rows;
    // Stays -1 if the step never runs, which tells "no window" apart from a window with an empty
    // grid.
    int listed = -1;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      EXPECT_EQ(w, F_ProcessarContabilizacaoInconsistencia);
      listed = F_ProcessarContabilizacaoInconsistencia->cxGrid1->rowCount();
      ui::CloseWindow(w);
    });
    F_Erro->Translate(EDatabaseError("ORA-20999: CTB_ONLINE lançamento"));
    // Both routines run in this order even when no row was recorded; the row count decides only
    // whether the list is shown.
    EXPECT_EQ(calls, (std::vector<std::string>{"grava", "zera"}));
    EXPECT_EQ(listed, rows ? rows : -1);
    EXPECT_EQ(runner.Done(), rows > 0);
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(DataModule_Library->Database1.SelectValue(
                  "select count(*) from KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO"),
              Variant(0));
  }
}

TEST_F(ErroTest, LowerCaseMarkerIsAnOrdinaryMessage) {
  ui::ModalRunner runner;
  bool errorForm = false;
  runner.Then([&](QWidget* w) {
    errorForm = w == F_Erro;
    // Closes whichever window came up, so a wrong one fails the check below instead of blocking
    // Translate.
    ui::CloseWindow(w);
  });
  F_Erro->Translate(Exception("ctb_online"));
  EXPECT_TRUE(errorForm);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ErroTest, AsTheLibraryHandlerASilentAbortIsNeverShown) {
  // The handler is shared by the whole process, hence the reset at the end: F_Erro is null once
  // TearDown has run.
  ui::SetExceptionHandler([](const std::exception& e) { F_Erro->Translate(e); });
  ui::ModalRunner runner;
  ui::Guard([] { Abort(); });
  // No step was queued, so a window of any kind would be counted here.
  EXPECT_EQ(runner.Unscripted(), 0);
  EXPECT_TRUE(dialogs.All().empty());
  ui::SetExceptionHandler({});
}

TEST_F(ErroTest, InconsistencyListPrintsOnTheChosenPrinterAndNothingWhenCancelled) {
  db::Connection& conn = DataModule_Library->Database1;
  conn.ExecSQL(
      "insert into KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, CHAVE, ESPECIE, "
      "DOCUMENTO, DESCRICAO_ERRO) values (1, '7', 'NF', '123', 'sem conta contábil')");
  // The process id in the name keeps test runs going on at the same time from sharing the file.
  const std::filesystem::path pdf =
      std::filesystem::temp_directory_path() /
      ("kapro-inconsistencias-" + std::to_string(::getpid()) + ".pdf");
  ui::PrintSettings printer;
  printer.printer = pdf.string();
  // Answers are used in order: the first click gets the printer, the second a cancelled dialog.
  dialogs.AnswerPrint(printer).AnswerPrint(std::nullopt);

  TF_ProcessarContabilizacaoInconsistencia form(conn);
  form.B_Imprime->click();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 0u);
  // Removed so that the check after the second click can only see a newly written file.
  std::filesystem::remove(pdf);

  form.B_Imprime->click();
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_TRUE(dialogs.ScriptDone());
  EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
}  // namespace kapro
