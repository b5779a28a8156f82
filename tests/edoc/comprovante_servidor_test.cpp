// "Comprovante" of the server-mode manager over load list 4200: the native manager's refusal
// and dialog.
#include <gtest/gtest.h>

#include <memory>

#include "edoc/U_eDoc.h"
#include "edoc/U_eDoc_Nativo.h"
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

// "Comprovantes" of the operation panel, in both managers: on the NF-e and load-list views, not
// on the purchase-order one; the same receipts as the print panel's "Comprovante".
TEST(ComprovanteServidor, ComprovantesDoPainelDeOperacoes) {
  EnsureQtApp();
  BaseEdoc base;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  base.ApontaServidor(1);
  for (const bool nativo : {false, true}) {
    SCOPED_TRACE(nativo ? "nativo" : "servidor");
    LimpaClausulaIn(*base.Conn, 14);
    InsereClausulaIn(*base.Conn, 14, Variant(4200));
    std::unique_ptr<TF_eDoc> tela = nativo ? std::make_unique<TF_eDoc_Nativo>(*base.Conn)
                                           : std::make_unique<TF_eDoc>(*base.Conn);
    EXPECT_EQ(tela->btnComprovante->text().toStdString(), "Comprovantes");
    ASSERT_TRUE(tela->PreparaRomaneio());
    EXPECT_FALSE(tela->btnComprovante->isHidden());
    data::Query& q = tela->Q_Romaneio;
    for (q.First(); !q.Eof(); q.Next()) {
      q.Edit();
      q.FieldByName("SEL").SetValue(Variant(0));
      q.Post();
    }
    tela->btnComprovante->Click();
    EXPECT_EQ(dialogs.Messages().back().text,
              "Nenhum Documento Selecionado para Impressão do Comprovante!");
    tela->PreparaOrdemCompra(0);
    EXPECT_TRUE(tela->btnComprovante->isHidden());
    tela->PreparaNFe(4201);
    EXPECT_FALSE(tela->btnComprovante->isHidden());
  }
}

// A load-list view that fails (the company's server not configured) still leaves list key 14
// empty, so the next view does not list these load lists.
TEST(ComprovanteServidor, AVistaDeRomaneiosQueFalhaLimpaAChave14) {
  EnsureQtApp();
  BaseEdoc base;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  base.Conn->ExecSQL("UPDATE KAPRO_NFE.PARAMETROS SET XML_HOST = NULL WHERE CODIGO_EMPRESA = 1");
  base.Conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_NFE = 1 WHERE CODIGO_EMPRESA = 1");
  LimpaClausulaIn(*base.Conn, 14);
  InsereClausulaIn(*base.Conn, 14, Variant(4200));
  TF_eDoc tela(*base.Conn);
  EXPECT_THROW(tela.gerenciarRomaneio(), std::exception);
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14"), "0");
}

}  // namespace
}  // namespace kapro::teste
