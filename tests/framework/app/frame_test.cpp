/*
 * Covers the library's supporting parts: the export table, message boxes, the log file, grid
 * translations and the lazily opened database. File tests point a fixed environment at a temporary
 * host folder, which must be installed before the object under test is built. The database tests
 * swap the opener shared by every LibraryDatabase for a lambda that counts, records or fails, and
 * put database::OpenDatabase back at the end, because those lambdas may refer to locals of the
 * test.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "core/exceptions.h"
#include "database/loader.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_Global_Library.h"
#include "framework/app/exports.h"
#include "framework/db/helpers.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/app/fixture.h"

namespace kapro {
namespace {

// Binary mode keeps CR LF as written, so line ends can be compared exactly. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Only its address is used, as a value to look up; it is never called.
void Routine() {}

TEST(Exports, FindsListedRoutinesAndRefusesEmptyOrUnknownNames) {
  static const ExportEntry table[] = {
      {"ex_gera_remessa_cobranca_itau", reinterpret_cast<void*>(&Routine)}};
  RegisterExports(table);
  EXPECT_EQ(FindExport("ex_gera_remessa_cobranca_itau"), reinterpret_cast<void*>(&Routine));
  // Lookup is exact: the empty name, a name differing only in case and an unknown suffix all raise
  // the same error with the same text.
  for (const char* name : {"", "ex_gera_remessa_cobranca_ITAU", "ex_gera_remessa_cobranca_x"}) {
    try {
      FindExport(name);
      ADD_FAILURE() << name;
    } catch (const ErroCarregandoDll& e) {
      EXPECT_STREQ(e.what(), "erro tratado");
    }
  }
  // Registers an empty table so later tests do not find this entry.
  RegisterExports({});
}

TEST(ExibeMensagem, EachKindHasItsCaptionIconAndButtons) {
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scope(dialogs);
  // Queued in the order of the cases below: the third answer, No, belongs to the confirmation and
  // comes back as 7, while Ok comes back as 1.
  dialogs.Answer(ui::ModalResult::Ok)
      .Answer(ui::ModalResult::Ok)
      .Answer(ui::ModalResult::No)
      .Answer(ui::ModalResult::Ok);
  using R = ui::ModalResult;
  struct Case {
    TtipoMensagem kind;
    const char* caption;
    ui::MsgIcon icon;
    std::vector<R> buttons;
    int answer;
  };
  const Case cases[] = {
      {TtipoMensagem::alerta, ".:: Advertência ::.", ui::MsgIcon::Warning, {R::Ok}, 1},
      {TtipoMensagem::erro, ".:: Erro ::.", ui::MsgIcon::Error, {R::Ok}, 1},
      {TtipoMensagem::confirmacao,
       ".:: Confirmação ::.",
       ui::MsgIcon::Question,
       {R::Yes, R::No},
       7},
      {TtipoMensagem::informacao, ".:: Informação ::.", ui::MsgIcon::Information, {R::Ok}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ExibeMensagem("texto", c.kind), c.answer);
  const auto shown = dialogs.Messages();
  // Stops the test on a wrong count, since the loop below indexes four entries.
  ASSERT_EQ(shown.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(shown[k].kind, ui::MessageRequest::Kind::Box);
    EXPECT_EQ(shown[k].caption, cases[k].caption);
    EXPECT_EQ(shown[k].icon, cases[k].icon);
    EXPECT_EQ(shown[k].buttons, cases[k].buttons);
  }
}

struct SaveLogTest : ::testing::Test {
  QTemporaryDir dir;
  ui::FixedEnvironment env;
  std::unique_ptr<ui::ScopedEnvironment> scope;
  std::unique_ptr<TGlobal_Library> global;
  void SetUp() override {
    testing::EnsureQtApp();
    // The trailing slash is needed because paths are made by plain concatenation, as in Log below.
    env.hostFolder = dir.path().toStdString() + "/";
    env.now = TDateTime(46033.5 + 1.0 / 86400 * 7);  // 2026-01-11 12:00:07
    scope = std::make_unique<ui::ScopedEnvironment>(env);
    global = std::make_unique<TGlobal_Library>();
  }
  std::string Log(const std::string& file) { return ReadFile(env.hostFolder + "LogPDV/" + file); }
};

// Lines beginning with INICIO or FIM go in without a date, and FIM also adds a blank line after
// itself. An empty second argument selects the Notificacoes_ prefix; the rest of the file name is
// the date as yymmdd, so 11/01/2026 gives 260111.
TEST_F(SaveLogTest, WritesMarkersUnchangedAndOtherLinesDated) {
  global->SaveLog("INICIO do envio", "");
  global->SaveLog("enviado", "");
  global->SaveLog("FIM do envio", "");
  EXPECT_EQ(Log("Notificacoes_260111.txt"),
            "INICIO do envio\r\n11/01/2026 12:00:07 - enviado\r\nFIM do envio\r\n\r\n");
  global->SaveLog("uma linha", "Remessa_");
  EXPECT_EQ(Log("Remessa_260111.txt"), "11/01/2026 12:00:07 - uma linha\r\n");
}

TEST_F(SaveLogTest, ReturnsSilentlyWhenTheFolderCannotBeCreated) {
  // A plain file takes the folder's name, so the folder cannot be created. The temporary stream
  // closes at the end of this statement.
  std::ofstream(env.hostFolder + "LogPDV") << "a file where the folder should be";
  EXPECT_NO_THROW(global->SaveLog("mensagem", "x"));
}

TEST(DataModuleCreate, LoadsTheGridTranslationsOfTheHostFolderWhenPresent) {
  testing::EnsureQtApp();
  QTemporaryDir dir;
  ui::FixedEnvironment env;
  env.hostFolder = dir.path().toStdString() + "/";
  ui::ScopedEnvironment scope(env);
  {
    // Built while the folder holds no translation file: the localizer stays inactive and Text
    // returns the default it was given.
    TDataModule_Library module;
    EXPECT_FALSE(module.cxLocalizer.Active);
    EXPECT_EQ(module.cxLocalizer.Text("cxSFilterBoxAllCaption", "(All)"), "(All)");
  }
  // The stream is a temporary, so the text is on disk before the next module is built and reads
  // it.
  std::ofstream(env.hostFolder + "traducaodevexpress.ini")
      << "[1033]\ncxSFilterBoxAllCaption=(All)\n[1046]\ncxSFilterBoxAllCaption=(Todos)\n";
  TDataModule_Library module;
  EXPECT_TRUE(module.cxLocalizer.Active);
  EXPECT_EQ(module.cxLocalizer.LanguageIndex(), 1);
  EXPECT_EQ(module.cxLocalizer.Text("cxSFilterBoxAllCaption", "(All)"), "(Todos)");
  // One language only: the index stays within the file's languages.
  std::ofstream(env.hostFolder + "traducaodevexpress.ini") << "[1046]\nx=y\n";
  TDataModule_Library single;
  EXPECT_EQ(single.cxLocalizer.LanguageIndex(), 0);
  EXPECT_EQ(single.cxLocalizer.Text("x", ""), "y");
}

TEST(LibraryDatabase, ParametersAreNameValueLinesFoundWithoutRegardToCase) {
  LibraryDatabase database("Data_Base");
  database.SetParamsText("SERVER NAME=/tmp/a.db\r\nUSER NAME=ana\r\n\r\nLANGUAGE=3\r\n");
  // The blank line is not counted as a parameter, and it is gone again from the text written out
  // below.
  EXPECT_EQ(database.Params().size(), 3u);
  EXPECT_EQ(database.Param("language"), "3");
  // A missing name reads as an empty string, not as an error.
  EXPECT_EQ(database.Param("DEFAULT COMPANY"), "");
  database.SetParam("DEFAULT COMPANY", "5");
  database.RemoveParam("user name");
  // The remaining lines keep their order, the new one goes last, and each ends in CR LF.
  EXPECT_EQ(database.ParamsText(), "SERVER NAME=/tmp/a.db\r\nLANGUAGE=3\r\nDEFAULT COMPANY=5\r\n");
}

// A failed Open is reported by its caller once: the uses that follow end silently until the
// parameters change, and then the connection is tried again.
TEST(LibraryDatabase, AFailedOpenIsNotRetriedByEveryUseUntilTheParametersChange) {
  int tries = 0;
  LibraryDatabase::SetOpener([&](const db::ConnectParams&) -> std::unique_ptr<db::Connection> {
    ++tries;
    throw EDatabaseError("invalid password for role KAPRO_USER");
  });
  LibraryDatabase database("Data_Base");
  database.SetParamsText("SERVER NAME=/tmp/a.db\r\n");
  // The first use opens the connection and reports the real error, making tries 1. The next two
  // raise the silent EAbort without calling the opener.
  EXPECT_THROW(database.Prepare("SELECT 1 FROM DUAL"), EDatabaseError);
  EXPECT_THROW(database.Prepare("SELECT 1 FROM DUAL"), EAbort);
  EXPECT_THROW(database.Session(), EAbort);
  EXPECT_EQ(tries, 1);
  // An explicit Open tries again despite the remembered failure, making tries 2. The changed
  // parameter then lets Prepare try once more, which gives 3.
  EXPECT_THROW(database.Open(), EDatabaseError);
  database.SetParam("PASSWORD", "outra");
  EXPECT_THROW(database.Prepare("SELECT 1 FROM DUAL"), EDatabaseError);
  EXPECT_EQ(tries, 3);
  LibraryDatabase::SetOpener(database::OpenDatabase);
}

// A failure other than a missing sequence keeps its own text.
TEST(LibraryDatabase, ALostConnectionIsNotAMissingSequence) {
  LibraryDatabase::SetOpener([](const db::ConnectParams&) -> std::unique_ptr<db::Connection> {
    throw EDatabaseError("server closed the connection unexpectedly");
  });
  LibraryDatabase database("Data_Base");
  database.SetParamsText("SERVER NAME=/tmp/a.db\r\n");
  try {
    // The connection is opened by this first use, so the failure arises inside ProximoSequencial
    // and must pass through with its text unchanged.
    ProximoSequencial(database, "KAPRO.SQ_NOTIFICACAO");
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "server closed the connection unexpectedly");
  }
  LibraryDatabase::SetOpener(database::OpenDatabase);
}

// The second connection is opened only to a server, from the same parameters.
TEST(LibraryDatabase, OpensASecondConnectionOnlyToAServer) {
  std::vector<db::ConnectParams> opened;
  LibraryDatabase::SetOpener([&](const db::ConnectParams& params) {
    opened.push_back(params);
    // Records what was asked for but opens a database in memory, so no server is needed.
    db::ConnectParams memory;
    memory.Database = ":memory:";
    return db::Connection::Open(memory);
  });
  LibraryDatabase database("Data_Base");
  database.SetParamsText("SERVER NAME=/tmp/a.db\r\nUSER NAME=ANA\r\n");
  // A file path gives null without even calling the opener.
  EXPECT_EQ(database.OpenSecond(), nullptr);
  EXPECT_TRUE(opened.empty());
  database.SetParamsText("SERVER NAME=postgresql://erp@db/kapro\r\nUSER NAME=ANA\r\n");
  std::unique_ptr<LibraryDatabase> second = database.OpenSecond();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->Connected());
  // The first object stays closed: the second takes its parameters, not its connection, so the
  // opener ran just once.
  EXPECT_FALSE(database.Connected());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].Database, "postgresql://erp@db/kapro");
  EXPECT_EQ(opened[0].UserName, "ANA");
  LibraryDatabase::SetOpener(database::OpenDatabase);
}

}  // namespace
}  // namespace kapro
