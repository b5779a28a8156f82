#include "framework/forms/preferencias.h"

#include <filesystem>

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
  env.tempFolder = testing::TempDir();
  ui::ScopedEnvironment scope(env);
  ui::GroupBox grupo("GroupBox1", "Situação", nullptr);
  auto* abertos = new ui::CheckBox("CB_Abertos", "Abertos", &grupo);
  auto* fechados = new ui::CheckBox("CB_Fechados", "Fechados", &grupo);
  ui::Panel painel("Painel", &grupo);
  auto* interno = new ui::CheckBox("CB_Interno", "Interno", &painel);

  LePreferenciaUsuario(conn(), "F_Teste", grupo);  // nothing stored: boxes unchanged
  EXPECT_FALSE(abertos->isChecked());
  EXPECT_TRUE(std::filesystem::exists(testing::TempDir() + "F_Teste.INI"));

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

  conn().ExecSQL("UPDATE KAPRO.PREFERENCIA_USUARIO SET PREFERENCIA = :1",
                 {"[CB_Abertos]\r\nChecked=talvez\r\n"});
  LePreferenciaUsuario(conn(), "F_Teste", grupo);
  EXPECT_TRUE(abertos->isChecked());  // not a Boolean: ignored
}

}  // namespace
}  // namespace kapro
