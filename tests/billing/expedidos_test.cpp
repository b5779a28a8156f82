// The shipped-products transfer between two orders over the demo database, offscreen: boxes moved
// within this database and back, across the link to a second database and back, a failure
// across the link (between the writes, and at the commit) leaving both sides as they were, the
// lookups' refusals, and the cancellation mode that moves by itself and is undone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/format.h"
#include "database/loader.h"
#include "framework/app/library_database.h"
#include "platform/ui/modal.h"
#include "sales/expedidos/U_ExportacaoProdutosExpedidos.h"
#include "sales/expedidos/transferencia_caixas.h"
#include "tests/billing/mesa_demo.h"
#include "tests/database/create_test_database.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

// Order 41520 holds boxes 41521 and 41522 (rib, item 415201) and 41523 (rump, item 415202);
// order 41530 has an item of rib only (415301).
class Expedidos : public testing::MesaDemo {
 protected:
  // A server's link is opened by the library's own connection, on the database's opener.
  Expedidos() : MesaDemo("kapro-expedidos") { LibraryDatabase::SetOpener(database::OpenDatabase); }
  void TearDown() override {
    form_.reset();
    LibraryDatabase::SetOpener({});
    // A failed test leaves no prepared transaction behind to hold its databases.
    for (db::Connection* c : {conn_.get(), remota_.get()})
      if (c != nullptr)
        for (const std::string& gid : c->PreparedTransactions("kapro_caixas_", 0))
          c->FinishPrepared(gid, false);
    ::unsetenv("KAPRO_LINK_MASTER");
    remota_.reset();
    servidorRemoto_.reset();
    MesaDemo::TearDown();
  }
  TF_ExportacaoProdutosExpedidos& Abre() {
    form_ = std::make_unique<TF_ExportacaoProdutosExpedidos>(*conn_);
    return *form_;
  }
  // Both orders and all their products, as the user would type them.
  TF_ExportacaoProdutosExpedidos& Prepara(double origem = 41520, double destino = 41530) {
    TF_ExportacaoProdutosExpedidos& f = Abre();
    f.nedtPedOrigem->SetText(FormatFloat("0", origem));
    f.nedtPedDestino->SetText(FormatFloat("0", destino));
    EXPECT_TRUE(f.nedtPedOrigemExit());
    EXPECT_TRUE(f.nedtPedDestinoExit());
    EXPECT_TRUE(f.Edt_ItemOrigemExit());
    EXPECT_TRUE(f.Edt_ItemDestinoExit());
    return f;
  }
  // A second demo database behind the link: the origin order lives here only, the destination
  // there only. Left open for the test's own steps: Solta closes it before a move, which on the
  // embedded back end needs the file to itself.
  db::Connection& Remota() {
    const std::string alvo =
        db::testing::LoaderTarget((pasta_ / "master.db").string(), servidorRemoto_);
    database::CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    database::testing::CreateTestDatabase(alvo, opcoes);
    master_.Database = alvo;
    ::setenv("KAPRO_LINK_MASTER", alvo.c_str(), 1);
    Master().ExecSQL(
        "DELETE FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE IN "
        "(41521, 41522, 41523)");
    Master().ExecSQL("DELETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 41520");
    Exec("DELETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 41530");
    Exec("DELETE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 41530");
    return Master();
  }
  db::Connection& Master() {
    if (!remota_) remota_ = database::OpenDatabase(master_);
    return *remota_;
  }
  void Solta() { remota_.reset(); }
  static double Conta(db::Connection& c, const std::string& sql) {
    const Variant v = c.SelectValue(sql);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  static std::string NoItem(double item) {
    return "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = " +
           FormatFloat("0", item);
  }

  std::unique_ptr<TF_ExportacaoProdutosExpedidos> form_;
  std::unique_ptr<db::testing::TestDatabase> servidorRemoto_;
  db::ConnectParams master_;
  std::unique_ptr<db::Connection> remota_;
};

TEST_F(Expedidos, BoxesMoveWithinThisDatabaseAndBackLeavingWhatTheDestinationCannotTake) {
  TF_ExportacaoProdutosExpedidos& f = Prepara();
  EXPECT_EQ(f.link_PedidoOrigem, "LOCAL");
  EXPECT_EQ(f.lblPedidoDestino->text().toStdString(), "MERCADO SAO BENTO LTDA");
  ASSERT_EQ(f.Q_Origem.RecordCount(), 3);
  ASSERT_TRUE(f.Q_Origem.Locate("ID_ITEM_PEDIDO_LOTE", {Variant(41521)}));
  EXPECT_EQ(f.Q_Origem.FieldByName("CODIGO_SIF").AsString(), "1234");
  EXPECT_EQ(f.Q_Origem.FieldByName("PRODUTO").AsString(), "00041521 - COSTELA BOVINA RESFRIADA");
  EXPECT_TRUE(f.btnOrigemDestinoTodos->isEnabled());
  EXPECT_FALSE(f.btnDestinoOrigemTodos->isEnabled());

  dialogs_.Answer(ui::ModalResult::Yes);
  f.btnOrigemDestinoTodosClick();
  EXPECT_EQ(Textos().front(),
            "Deseja transferir todas caixas e atualizar as quantidades dos itens de pedido "
            "origem/destino ?");
  EXPECT_EQ(UltimaMensagem(),
            "Os seguintes produtos não estão cadastrados no pedido destino e não puderam ser "
            "transferidos.\r00041522 - PICANHA BOVINA RESFRIADA\r");
  EXPECT_EQ(Numero(NoItem(415301)), 2);
  EXPECT_EQ(Numero(NoItem(415202)), 1);
  EXPECT_EQ(Numero("SELECT QUANTIDADE_EXPEDIDO FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = "
                   "415301"),
            2);
  EXPECT_EQ(Numero("SELECT EXPEDIDO FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 415301"), 1);
  // The category keeps reception consistency: the moved box's rows for the origin are gone.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.CONSISTENCIA_ITEM_RECEPCAO"), 0);
  // The moved boxes are written down even though one box stayed.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.CONTROLE_ETIQUETA WHERE "
                   "SEQUENCIAL_PEDIDO_ORIGEM = 41520 AND SEQUENCIAL_PEDIDO_DESTINO = 41530 AND "
                   "USUARIO_TRANSFERENCIA = 'DEMO'"),
            2);
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_EQ(f.Q_Destino.RecordCount(), 2);

  // Back: the earlier moves are undone, so their label controls go.
  dialogs_.Answer(ui::ModalResult::Yes);
  f.btnDestinoOrigemTodosClick();
  EXPECT_EQ(Numero(NoItem(415201)), 2);
  EXPECT_EQ(Numero(NoItem(415301)), 0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.CONTROLE_ETIQUETA"), 0);
  EXPECT_EQ(f.Q_Origem.RecordCount(), 3);
}

TEST_F(Expedidos, BoxesCrossTheLinkAndComeBack) {
  Remota();
  Solta();
  TF_ExportacaoProdutosExpedidos& f = Prepara();
  EXPECT_EQ(f.link_PedidoOrigem, "LOCAL");
  EXPECT_EQ(f.link_PedidoDestino, "REMOTO");
  EXPECT_EQ(f.Q_Destino.RecordCount(), 0);

  // Only the two rib boxes: the product filter of both sides.
  f.Edt_ItemOrigem->SetText("41521");
  ASSERT_TRUE(f.Edt_ItemOrigemExit());
  f.Edt_ItemDestino->SetText("41521");
  ASSERT_TRUE(f.Edt_ItemDestinoExit());
  EXPECT_EQ(f.nSeqItemPedidoDestino, 415301);
  dialogs_.Answer(ui::ModalResult::Yes);
  f.btnOrigemDestinoTodosClick();
  EXPECT_EQ(Numero(NoItem(415201)), 0);
  EXPECT_EQ(Conta(Master(), NoItem(415301)), 2);
  EXPECT_EQ(Conta(Master(),
                  "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO "
                  "= 415301 AND LIBERADO = 1 AND ID_ITEM_PEDIDO_LOTE >= 1000000 AND NUMERO_CAIXA "
                  "LIKE '0004152100%' AND PESO > 20"),
            2);
  EXPECT_EQ(Conta(Master(),
                  "SELECT QUANTIDADE_PESO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                  "SEQUENCIAL_ITEM = 415301"),
            41);
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_TRUE(Master().PreparedTransactions("kapro_caixas_", 0).empty());
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.TRANSFERENCIA_CAIXA_CONFIRMADA"), 0);
  EXPECT_EQ(f.Q_Destino.FieldByName("TIPO").AsString(), "REMOTO");

  Solta();
  dialogs_.Answer(ui::ModalResult::Yes);
  f.btnDestinoOrigemTodosClick();
  EXPECT_EQ(Numero(NoItem(415201)), 2);
  EXPECT_EQ(Conta(Master(), NoItem(415301)), 0);
}

TEST_F(Expedidos, AFailureAcrossTheLinkLeavesBothDatabasesAsTheyWere) {
  // The id the second copied box would take is already used there.
  Remota().ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
      "VALUES (1000001, 999)");
  Solta();
  TF_ExportacaoProdutosExpedidos& f = Prepara();
  dialogs_.Answer(ui::ModalResult::Yes);
  f.RunAction([&f] { f.btnOrigemDestinoTodosClick(); });
  // The database's own message reaches the user.
  EXPECT_TRUE(QString::fromStdString(UltimaMensagem()).toUpper().contains("ITEM_PEDIDO_LOTE"))
      << UltimaMensagem();
  EXPECT_EQ(Numero(NoItem(415201)), 2);
  EXPECT_EQ(Numero(NoItem(415202)), 1);
  EXPECT_EQ(Conta(Master(), NoItem(415301)), 0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.CONTROLE_ETIQUETA"), 0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.CONSISTENCIA_ITEM_RECEPCAO"), 1);
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_TRUE(f.cxGridOrigem->isEnabled());
  EXPECT_EQ(f.Q_Origem.RecordCount(), 3);
}

// Every write of the move done on both files, then the commit fails: nothing of it stays on
// either side, as when the process dies between the files' commits.
TEST_F(Expedidos, OnTheEmbeddedBackEndBothFilesCommitTogetherOrNotAtAll) {
  if (db::testing::OnServer()) GTEST_SKIP() << "the server's commit is tested by its recovery";
  Remota();
  Solta();
  TF_ExportacaoProdutosExpedidos& f = Prepara();
  auto* handle = static_cast<sqlite3*>(conn_->NativeHandle());
  ASSERT_NE(handle, nullptr);
  sqlite3_commit_hook(
      handle, [](void*) { return 1; }, nullptr);
  dialogs_.Answer(ui::ModalResult::Yes);
  f.RunAction([&f] { f.btnOrigemDestinoTodosClick(); });
  sqlite3_commit_hook(handle, nullptr, nullptr);
  EXPECT_TRUE(QString::fromStdString(UltimaMensagem()).toUpper().contains("CONSTRAINT"))
      << UltimaMensagem();
  EXPECT_EQ(Numero(NoItem(415201)), 2);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.CONTROLE_ETIQUETA"), 0);
  EXPECT_EQ(Conta(Master(), NoItem(415301)), 0);
  EXPECT_EQ(Conta(Master(),
                  "SELECT QUANTIDADE_PESO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                  "SEQUENCIAL_ITEM = 415301"),
            0);
  // Both files are back in WAL.
  EXPECT_EQ(conn_->SelectValue("PRAGMA JOURNAL_MODE").AsString(), "wal");
  EXPECT_EQ(Master().SelectValue("PRAGMA JOURNAL_MODE").AsString(), "wal");
  EXPECT_FALSE(conn_->InTransaction());
}

// The files cannot leave WAL while another connection has one open: the move is refused before
// it writes anything.
TEST_F(Expedidos, OnTheEmbeddedBackEndAMoveAcrossTheLinkNeedsTheFilesToItself) {
  if (db::testing::OnServer()) GTEST_SKIP() << "the server has no journal modes";
  db::Connection& aberta = Remota();
  TF_ExportacaoProdutosExpedidos& f = Prepara();
  dialogs_.Answer(ui::ModalResult::Yes);
  f.RunAction([&f] { f.btnOrigemDestinoTodosClick(); });
  EXPECT_EQ(UltimaMensagem(),
            "A transferência entre este banco de dados e o do link MASTER precisa dos dois sem "
            "outras conexões abertas. Feche o sistema nas outras estações e tente novamente.");
  EXPECT_EQ(Numero(NoItem(415201)), 2);
  EXPECT_EQ(Conta(aberta, NoItem(415301)), 0);
  EXPECT_EQ(conn_->SelectValue("PRAGMA JOURNAL_MODE").AsString(), "wal");
}

TEST_F(Expedidos, OnTheServerTheRecoveryFinishesMovesLeftBetweenTheirTwoCommits) {
  if (!db::testing::OnServer()) GTEST_SKIP() << "two-phase commit is the server's";
  db::Connection& remota = Remota();  // open throughout: the server takes many connections
  // As a failure leaves them: both sides of each move prepared; move A committed here (so it
  // was decided), move B not.
  const auto lado = [](db::Connection& c, const std::string& sql, const std::string& gid) {
    c.StartTransactionWithoutWriteLock();
    c.ExecSQL(sql);
    c.PrepareTransaction(gid);
  };
  // A move's two sides are named after it, "_r" on the linked database and "_l" here.
  const std::string a = "kapro_caixas_teste_a", b = "kapro_caixas_teste_b";
  const auto chega = [](int id) {
    return "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, "
           "SEQUENCIAL_ITEM_PEDIDO) VALUES (" +
           std::to_string(id) + ", 415301)";
  };
  lado(remota, chega(7001), a + "_r");
  lado(*conn_, "INSERT INTO KAPRO_VEN.TRANSFERENCIA_CAIXA_CONFIRMADA (GID) VALUES ('" + a + "')",
       a + "_l");
  conn_->FinishPrepared(a + "_l", true);
  lado(remota, chega(7002), b + "_r");
  lado(*conn_, "DELETE FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = 41522",
       b + "_l");

  expedidos::RecuperaTransferencias(*conn_, remota, 0);
  EXPECT_EQ(Conta(remota, NoItem(415301)), 1);
  EXPECT_EQ(Conta(remota,
                  "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE "
                  "ID_ITEM_PEDIDO_LOTE = 7001"),
            1);
  EXPECT_EQ(Numero(NoItem(415201)), 2);
  EXPECT_TRUE(conn_->PreparedTransactions("kapro_caixas_", 0).empty());
  EXPECT_TRUE(remota.PreparedTransactions("kapro_caixas_", 0).empty());
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.TRANSFERENCIA_CAIXA_CONFIRMADA"), 0);
}

TEST_F(Expedidos, LookupsAndChecksRefuseWithTheirMessagesAndWriteNothing) {
  Exec("UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 4291");
  struct Caso {
    const char* nome;
    double origem, destino;
    const char* mensagem;
  } casos[] = {
      {"origem faturada", 4291, 41530, "Pedido Inexistente ou já Faturado!"},
      {"destino inexistente", 41520, 999999, "Pedido Inexistente, Cancelado ou já Faturado!"},
      {"iguais", 41520, 41520, "Pedido de Origem e Destino iguais, verifique!"},
  };
  for (const Caso& c : casos) {
    TF_ExportacaoProdutosExpedidos& f = Abre();
    f.nedtPedOrigem->SetText(FormatFloat("0", c.origem));
    f.nedtPedDestino->SetText(FormatFloat("0", c.destino));
    EXPECT_FALSE(f.nedtPedOrigemExit() && f.nedtPedDestinoExit()) << c.nome;
    EXPECT_EQ(UltimaMensagem(), c.mensagem) << c.nome;
  }
  // A composed product in the origin must be moved product by product.
  Exec("UPDATE KAPRO_VEN.PRODUTO SET ROMANEIO_COMPOSICAO = 1 WHERE SEQUENCIAL_PRODUTO = 41521");
  TF_ExportacaoProdutosExpedidos& f = Abre();
  f.nedtPedOrigem->SetText("41520");
  ASSERT_TRUE(f.nedtPedOrigemExit());
  EXPECT_FALSE(f.Edt_ItemOrigemExit());
  EXPECT_EQ(UltimaMensagem(),
            "O Pedido Origem possui itens com produto composto! É necessário transferir item a "
            "item!");
  f.Edt_ItemOrigem->SetText("41521");
  ASSERT_TRUE(f.Edt_ItemOrigemExit());
  f.nedtPedDestino->SetText("41530");
  ASSERT_TRUE(f.nedtPedDestinoExit());
  ASSERT_TRUE(f.Edt_ItemDestinoExit());
  dialogs_.Answer(ui::ModalResult::Yes);
  f.btnOrigemDestinoTodosClick();
  EXPECT_EQ(UltimaMensagem(), "Selecione o item de destino!");
  EXPECT_EQ(Numero(NoItem(415201)), 2);
}

TEST_F(Expedidos, CancellationMovesByItselfAndIsUndone) {
  {
    TF_ExportacaoProdutosExpedidos& f = Abre();
    ui::ModalRunner runner;
    runner.Then([](QWidget* w) { w->close(); });
    f.SetarPedidoOrigemDestino(41520, 41530);
    EXPECT_TRUE(runner.Done());
    // No question; the rump box is left, so the transfer did not finish.
    EXPECT_EQ(Numero(NoItem(415301)), 2);
    EXPECT_FALSE(f.vFinalizadaTransferencia);
  }
  TF_ExportacaoProdutosExpedidos& desfaz = Abre();
  EXPECT_TRUE(desfaz.DesfazerTransferenciaPedidoOrigemDestino(41520, 41530));
  EXPECT_EQ(Numero(NoItem(415301)), 0);
  EXPECT_EQ(Numero(NoItem(415201)), 2);
  EXPECT_EQ(Textos().size(), 1u);  // only the list of what stayed, from the first move

  // Without the rump box everything goes and the transfer is finished.
  Exec("DELETE FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = 41523");
  Exec("DELETE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 415202");
  TF_ExportacaoProdutosExpedidos& f = Abre();
  ui::ModalRunner runner;
  runner.Then([](QWidget* w) { w->close(); });
  f.SetarPedidoOrigemDestino(41520, 41530);
  EXPECT_TRUE(f.vFinalizadaTransferencia);
}

}  // namespace
}  // namespace kapro
