// "Comprovante" of the server-mode manager over load list 4200: the native manager's refusal
// and dialog.
#include <gtest/gtest.h>

#include "edoc/U_eDoc.h"
#include "edoc/prompts_edoc.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/modal.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

TEST(ComprovanteServidor, RecusaEDialogo) {
  EnsureQtApp();
  BaseEdoc base;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  base.ApontaServidor(1);
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(4200));
  TF_eDoc tela(*base.Conn);
  ASSERT_TRUE(tela.PreparaRomaneio());
  const auto marca = [&tela] {
    data::Query& q = tela.Q_Romaneio;
    for (q.First(); !q.Eof(); q.Next()) {
      q.Edit();
      q.FieldByName("SEL").SetValue(
          Variant(q.FieldByName("ID_NOTA_FISCAL").AsInteger() == 4201 ? 1 : 0));
      q.Post();
    }
  };
  marca();
  tela.btnComprovantePy->Click();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Os Documentos 4201 não serão impressos pois não se encontram Autorizados, "
            "Cancelados ou Denegados!");

  base.Conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4201");
  marca();
  // Once authorised the receipts dialog opens (its prints are the native manager's tests').
  bool dialogo = false;
  ui::ModalRunner modal;
  modal.Then([&dialogo](QWidget* janela) {
    dialogo = dynamic_cast<TF_eDoc_Impressao_Comprovantes*>(janela) != nullptr;
    ui::CloseWindow(janela);
  });
  tela.btnComprovantePy->Click();
  EXPECT_TRUE(modal.Done());
  EXPECT_TRUE(dialogo);
}

}  // namespace
}  // namespace kapro::teste
