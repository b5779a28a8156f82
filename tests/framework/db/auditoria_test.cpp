#include "framework/db/auditoria.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/ui/controls.h"
#include "platform/ui/environment.h"
#include "tests/framework/db/fixture.h"

namespace kapro {
namespace {

void App() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

using AuditoriaTest = DatabaseTest;

int64_t LogRows(db::Connection& conn) {
  return conn.SelectValue("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO").AsInteger();
}

// The flag is never reset once a browse form was created, so its state at load is seen in a
// new process that runs this test alone, whatever the order of the others.
TEST_F(AuditoriaTest, NothingIsWrittenBeforeABrowseFormWasCreated) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (FormListaCriado()) std::_Exit(1);
        conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 0");
        conn().Session().User = "DEMO";
        std::string log = "x";
        GravaLogAuditoria(conn(), log, "insert", "F_Nota_Faturada");
        std::_Exit(LogRows(conn()) == 0 ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(AuditoriaTest, WritesOnlyWhenSwitchedOnForAUserAfterABrowseForm) {
  std::string log = "VALOR: 1 -> 2";
  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 1");
  MarcaFormListaCriado();
  GravaLogAuditoria(conn(), log, "update", "F_Nota_Faturada");
  EXPECT_EQ(LogRows(conn()), 0);

  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 0");
  conn().Session().User = "KAPRO";
  GravaLogAuditoria(conn(), log, "update", "F_Nota_Faturada");
  EXPECT_EQ(LogRows(conn()), 0);

  conn().Session().User = "DEMO";
  conn().StartTransaction();
  conn().ExecSQL("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE) VALUES (1)");
  GravaLogAuditoria(conn(), log, "update", "F_Nota_Faturada");
  EXPECT_FALSE(conn().InTransaction());  // the block commits the caller's work as well
  EXPECT_EQ(conn()
                .SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.ENTIDADE WHERE ID_ENTIDADE = 1")
                .AsInteger(),
            1);
  auto row = conn().Prepare("SELECT USUARIO, FORM, ACTION, OBSERVACAO FROM KAPRO.LOG_KAPRO");
  row->Execute();
  ASSERT_TRUE(row->Next());
  EXPECT_EQ(row->AsString(0), "DEMO");
  EXPECT_EQ(row->AsString(1), "F_Nota_Faturada");
  EXPECT_EQ(row->AsString(2), "update");
  EXPECT_EQ(row->AsString(3), log);
}

TEST_F(AuditoriaTest, PreferencesOfCheckBoxesRoundTrip) {
  App();
  ui::FixedEnvironment env;
  env.tempFolder = testing::TempDir() + "temp_shared/";
  env.configFolder = testing::TempDir() + "auditoria_config/kapro/";
  std::filesystem::remove_all(env.configFolder);
  std::filesystem::create_directories(env.tempFolder);
  ui::ScopedEnvironment scope(env);
  ui::GroupBox grupo("GroupBox1", "Situação", nullptr);
  auto* abertos = new ui::CheckBox("CB_Abertos", "Abertos", &grupo);
  auto* fechados = new ui::CheckBox("CB_Fechados", "Fechados", &grupo);
  ui::Panel painel("Painel", &grupo);
  auto* interno = new ui::CheckBox("CB_Interno", "Interno", &painel);

  LePreferenciaUsuario(conn(), "F_Teste", grupo);  // nothing stored: boxes unchanged
  EXPECT_FALSE(abertos->isChecked());
  // The copy goes to the user's own folder, made private, never to the shared temporary one.
  EXPECT_TRUE(std::filesystem::exists(env.configFolder + "F_Teste.INI"));
  EXPECT_FALSE(std::filesystem::exists(env.tempFolder + "F_Teste.INI"));
  EXPECT_EQ(std::filesystem::status(env.configFolder).permissions(),
            std::filesystem::perms::owner_all);

  abertos->setChecked(true);
  interno->setChecked(true);
  GravaPreferenciaUsuario(conn(), "F_Teste", grupo);
  fechados->setChecked(true);
  GravaPreferenciaUsuario(conn(), "F_Teste", grupo);  // updates the one row
  EXPECT_EQ(conn().SelectValue("SELECT COUNT(*) FROM KAPRO.PREFERENCIA_USUARIO").AsInteger(), 1);

  abertos->setChecked(false);
  fechados->setChecked(false);
  interno->setChecked(false);
  LePreferenciaUsuario(conn(), "F_Teste", grupo);
  EXPECT_TRUE(abertos->isChecked());
  EXPECT_TRUE(fechados->isChecked());
  EXPECT_FALSE(interno->isChecked());  // nested boxes are neither stored nor restored
  std::ifstream copia(env.configFolder + "F_Teste.INI", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copia), {}),
            "[CB_Abertos]\r\nChecked=True\r\n\r\n[CB_Fechados]\r\nChecked=True\r\n\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(env.configFolder), {}), 1)
      << "no temporary file is left beside the copy";

  conn().ExecSQL("UPDATE KAPRO.PREFERENCIA_USUARIO SET PREFERENCIA = :1",
                 {"[CB_Abertos]\r\nChecked=talvez\r\n"});
  LePreferenciaUsuario(conn(), "F_Teste", grupo);
  EXPECT_TRUE(abertos->isChecked());  // not a Boolean: ignored
}

}  // namespace
}  // namespace kapro
