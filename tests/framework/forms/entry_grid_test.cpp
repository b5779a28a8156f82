#include <gtest/gtest.h>

#include <memory>

#include "framework/forms/C_EntryGrid7.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/forms/test_db.h"

namespace kapro {
namespace {

TEST(EntryGrid7, RightsDecideTheButtonsAndTheirMenuItems) {
  EnsureQtApp();
  TestDb db;
  db.conn->Session().NoDelete = true;
  std::unique_ptr<TCF_EntryGrid7> list(ui::CreateForm<TCF_EntryGrid7>(db.conn.get()));
  list->Main_QRY.SQL.SetText("SELECT CODIGO, NOME FROM KAPRO.CLIENTE_TESTE");
  list->Show();
  EXPECT_EQ(list->Main_CDS.RecordCount(), 5);
  EXPECT_TRUE(list->B_Novo->isEnabled());
  EXPECT_TRUE(list->B_Altera->isEnabled());
  EXPECT_FALSE(list->B_Exclui->isEnabled());
  EXPECT_FALSE(list->Exclui1->isEnabled());
  EXPECT_TRUE(list->Imprime1->isEnabled());
  EXPECT_FALSE(list->Localizar->isVisible());
  list->Close();

  db.conn->Session().NoDelete = false;
  db.conn->Session().NoInsert = true;
  list->Main_QRY.SQL.SetText("SELECT CODIGO, NOME FROM KAPRO.CLIENTE_TESTE WHERE 1 = 0");
  list->Show();
  EXPECT_FALSE(list->B_Novo->isEnabled());
  EXPECT_FALSE(list->Novo1->isEnabled());
  EXPECT_FALSE(list->B_Altera->isEnabled());
  EXPECT_FALSE(list->B_Print->isEnabled());
}

}  // namespace
}  // namespace kapro
