#include "framework/forms/preferencias.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/controls.h"
#include "platform/ui/environment.h"
#include "tests/framework/db/fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

using PreferenciasTest = DatabaseTest;

TEST_F(PreferenciasTest, PreferencesOfCheckBoxesRoundTrip) {
  EnsureQtApp();
  ui::FixedEnvironment env;
  // Folders of this process: the run on the server goes at the same time.
  const std::string pasta = testing::TempDir() + "preferencias_" + std::to_string(getpid()) + "/";
  env.tempFolder = pasta + "temp_shared/";
  env.configFolder = pasta + "config/kapro/";
  std::filesystem::remove_all(pasta);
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
  std::filesystem::remove_all(pasta);
}

}  // namespace
}  // namespace kapro
