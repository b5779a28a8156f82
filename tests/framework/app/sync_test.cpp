/*
 * Checks how the library's modules get a database session, by one of three ways: attaching to a
 * host's native handle after reading KAPRO.KAPRO_SESSION, opening a connection of their own, or
 * taking a text of NAME=value lines. A connection the modules open themselves goes through the
 * fixture's hook, which adds "nls" and "empresa=..." to a shared log; the tests compare that log
 * to see which set-up steps ran and in what order. Load comes before sync, and exit after both,
 * because the modules live in global pointers. The last test stands apart from the fixture and
 * covers the cipher key read from the environment.
 */
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_Erro.h"
#include "framework/app/U_Global_Library.h"
#include "framework/app/U_Library.h"
#include "framework/app/session_setup.h"
#include "framework/forms/traducao.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/app/fixture.h"

namespace kapro {
namespace {

using Log = std::vector<std::string>;

// The order of the members matters: scope is built from dialogs, so dialogs must be declared
// before it and is destroyed after it.
struct SyncTest : ::testing::Test {
  testing::TempDatabase database;
  testing::RolePasswordSetting role{testing::kRolePassword};
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scope{dialogs};
  Log log;
  void SetUp() override {
    testing::EnsureQtApp();
    // Installed before a test opens a connection; it captures this, so the set-up steps land in
    // this fixture's own log.
    database.prepare = [this](db::Connection& c) { testing::PrepareSession(c, log); };
  }
};

// The host's own session carries the parameters as rows of a table; the library reads them through
// the same session, found by the native handle.
TEST_F(SyncTest, DBSyncReadsTheSessionRowsInOrderDeletesThemAndSetsTheLanguage) {
  struct Case {
    const char* language;  // nullptr: no LANGUAGE row
    int active;
  };
  // A number selects that language. A text that is no number, an empty text and a missing row all
  // end in language 1.
  for (const Case& c : {Case{"3", 3}, Case{"2", 2}, Case{"x", 1}, Case{"", 1}, Case{nullptr, 1}}) {
    SCOPED_TRACE(c.language ? c.language : "(none)");
    auto host = database.OpenHost();
    host->ExecSQL("delete from KAPRO.KAPRO_SESSION");
    // Inserted before the row with N_VALUE 1 although its own is 2, so the expected order below
    // proves that the rows are read by N_VALUE and not as inserted.
    host->ExecSQL(
        "insert into KAPRO.KAPRO_SESSION (NAME, C_VALUE, N_VALUE) values ('*BDE*USER NAME', 'ANA', "
        "2)");
    host->ExecSQL(
        "insert into KAPRO.KAPRO_SESSION (NAME, C_VALUE, N_VALUE) values ('*BDE*SERVER NAME', "
        "'kapro', 1)");
    // Has no *BDE* prefix, so the sync must neither read it as a parameter nor delete it.
    host->ExecSQL(
        "insert into KAPRO.KAPRO_SESSION (NAME, C_VALUE, N_VALUE) values ('OUTRA', 'fica', 0)");
    if (c.language)
      host->ExecSQL(
          "insert into KAPRO.KAPRO_SESSION (NAME, C_VALUE, N_VALUE) values ('*BDE*LANGUAGE', :v, "
          "3)",
          {c.language});
    LibraryLoad();
    LibrarySync(host->NativeHandle());
    // The prefix is cut from the names, and the values follow as NAME=value.
    std::vector<std::string> expected{"SERVER NAME=kapro", "USER NAME=ANA"};
    if (c.language) expected.push_back(std::string("LANGUAGE=") + c.language);
    EXPECT_EQ(DataModule_Library->Database1.Params(), expected);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.ActiveLanguage, c.active);
    EXPECT_EQ(IdiomaAtivo(), c.active) << "the forms' translations follow the dispatcher";
    // The row left is OUTRA; the prefixed ones were consumed.
    EXPECT_EQ(host->SelectValue("select count(*) from KAPRO.KAPRO_SESSION"), Variant(1));
    EXPECT_TRUE(log.empty()) << "attaching the host's handle runs no session set-up";
    // Ends each case, so that the next LibraryLoad starts with no module left from this one.
    LibraryExit();
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_NE(F_PesquisaGlobal5Report, nullptr) << "left to the library's unload";
  }
}

TEST_F(SyncTest, OwnConnectionOfDatabase1RunsTheSessionSetUpWithTheDefaultCompany) {
  struct Case {
    const char* company;
    const char* selected;
  };
  // The text "2,5" reaches the set-up unchanged, while one that is no number falls back to company
  // 1. The empty case sets no parameter at all, which gives the same fallback.
  for (const Case& c : {Case{"5", "empresa=5"}, Case{"2,5", "empresa=2,5"},
                        Case{"abc", "empresa=1"}, Case{"", "empresa=1"}}) {
    SCOPED_TRACE(c.company);
    log.clear();
    TDataModule_Library module;
    if (*c.company) module.Database1.SetParam("DEFAULT COMPANY", c.company);
    module.Database1.Open();
    EXPECT_EQ(log, (Log{"nls", c.selected}));
    const auto& roles = module.Database1.Session().Roles;
    EXPECT_NE(std::find(roles.begin(), roles.end(), "KAPRO_USER"), roles.end());
  }
}

// The wrong setting is built after the fixture's good one and replaces it for this test. Both
// texts the exception carries, message and statement, are searched for the password.
TEST_F(SyncTest, AWrongRolePasswordFailsTheConnectionWithoutShowingThePassword) {
  testing::RolePasswordSetting wrong("SENHAERRADA123");
  TDataModule_Library module;
  try {
    module.Database1.Open();
    ADD_FAILURE() << "connected";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()).find("SENHAERRADA123"), std::string::npos);
    EXPECT_EQ(e.Statement().find("SENHAERRADA123"), std::string::npos);
  }
  EXPECT_FALSE(module.Database1.Connected());
  // The role is taken first: its failure stops the set-up before the "nls" and company steps.
  EXPECT_TRUE(log.empty());
}

// The set-up proves the role's password only on a session that has not taken the role: the
// host's session, which took it, is set up again whatever the setting says now.
TEST_F(SyncTest, TheSetUpProvesTheRoleOnlyOnASessionWithoutIt) {
  auto host = database.OpenHost();
  ASSERT_FALSE(HoldsApplicationRole(*host));
  host->ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY :senha", {Variant(testing::kRolePassword)});
  ASSERT_TRUE(HoldsApplicationRole(*host));
  testing::RolePasswordSetting wrong("SENHAERRADA123");
  // Passes with the wrong password in force because this session already holds the role; the new
  // session below lacks it, has to prove the password and fails.
  SessionSetUp(*host, "7", 1);
  EXPECT_EQ(log, (Log{"nls", "empresa=7"}));
  auto other = database.OpenHost();
  EXPECT_THROW(SessionSetUp(*other, "7", 1), EDatabaseError);
}

TEST_F(SyncTest, DBSyncXEMatchesNamesWithoutRegardToCaseButExactly) {
  struct Case {
    const char* text;
    const char* selected;
  };
  // Lines may end in CR LF, LF or CR alone. In "DEFAULT COMPANY = 7" the blank before the sign is
  // part of the name, so nothing matches. A missing or non-numeric company gives 0 here, not the 1
  // of Database1's own connection.
  const Case cases[] = {
      {"SERVER NAME=x\r\nUSER NAME=demo\r\nPASSWORD=demo-senha\r\nDEFAULT COMPANY=7\r\n",
       "empresa=7"},
      {"server name=x\ndefault company=7", "empresa=7"},
      {"SERVER NAME=x\rDEFAULT COMPANY = 7", "empresa=0"},
      {"SERVER NAME=x", "empresa=0"},
      {"SERVER NAME=x\nDEFAULT COMPANY=abc", "empresa=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.clear();
    BancoraLoad();
    BancoraSync(c.text);
    EXPECT_EQ(log, (Log{"nls", c.selected}));
    EXPECT_TRUE(Global_Library->DBXConnection.Connected());
    // The sync leaves the second connection closed; it is opened on demand.
    EXPECT_FALSE(Global_Library->SQLconectionThreads.Connected());
    BancoraExit();
    EXPECT_EQ(Global_Library, nullptr);
  }
}

TEST_F(SyncTest, SetEmpresaChangesTheCompanyUntilTheNextReconnection) {
  BancoraLoad();
  BancoraSync("SERVER NAME=x\r\nDEFAULT COMPANY=3\r\nPASSWORD=p\r\n");
  Global_Library->SetEmpresa(5);
  Global_Library->DBXConnection.Close();
  Global_Library->DBXConnection.Open();
  // The sync logs "nls" and 3, SetEmpresa adds 5 without a new "nls", and the reopening runs the
  // whole set-up again with the parameter, which still says 3.
  EXPECT_EQ(log, (Log{"nls", "empresa=3", "empresa=5", "nls", "empresa=3"}));
  // The second connection copies the main one's parameters when something opens it.
  Global_Library->SQLconectionThreads.Open();
  EXPECT_EQ(Global_Library->SQLconectionThreads.Param("password"), "p");
  EXPECT_EQ(Global_Library->SQLconectionThreads.Param("EnableBCD"), "False");
  BancoraExit();
}

TEST(ChaveCifra, TheInstallationKeyReadsStoredTextsAndAMissingOneIsRefused) {
  // Enciphered with seed 0x10 under the installations' key, which starts with 'k':
  // ((0x10 + 'a') mod 255) xor 'k' = 0x71 xor 0x6B = 0x1A.
  EXPECT_EQ(CifraTexto("D", "101A", "", ChaveCifra()), "a");
  // Kept so that the end of the test can put the setting back for whatever runs later in this
  // process.
  const std::string chave = std::getenv("KAPRO_CIFRA_CHAVE");
  setenv("KAPRO_CIFRA_CHAVE", "", 1);
  try {
    ChaveCifra();
    ADD_FAILURE() << "no error without the setting";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("KAPRO_CIFRA_CHAVE"), std::string::npos) << e.what();
  }
  // Reached with or without the exception, since ADD_FAILURE records the failure and goes on.
  setenv("KAPRO_CIFRA_CHAVE", chave.c_str(), 1);
}

}  // namespace
}  // namespace kapro
