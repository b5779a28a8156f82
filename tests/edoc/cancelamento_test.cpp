// The cancellation dialog of the server manager over the demo's load list: the justification,
// the reason of billed invoices with reader-shipped items, the reception and destination checks
// and the transfer the dialog waits for.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/modal.h"
#include "tests/database/parametros_vendas.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

// Fixture with one load list, 4200, open in the manager screen and every order, load list and
// reception the destination and reception checks need. Each test marks some notes, opens the
// dialog on them through Dialogo and calls the dialog's handlers directly; refusals are read from
// the recorded messages and the confirmed data from tela->Cancelamento().
class Cancelamento : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  Cancelamento() {
    base.ApontaServidor(servidor.Porta());
    db::Connection& c = *base.Conn;
    // With these settings a reader invoice given up by the customer is refused until a closed
    // reception is named, which the reception tests below rely on.
    database::testing::ParametrosVendas(
        c, 1, "UTILIZA_NFE, EXIGE_RECEPCAO_CANCELAMENTO, REALIZA_RECEPCAO_AUTO", "1, 1, 0");
    c.ExecSQL(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPEDIDO) "
        "VALUES (4300, 1, 0)");
    c.ExecSQL(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPEDIDO) "
        "VALUES (4301, 1, 1)");
    // 9101 and 9102 billed the notes 4201 and 4202; 9201 is a free destination, 9202 sits on a
    // shipped load list where 9203 has boxes.
    for (auto [pedido, romaneio, situacao] :
         {std::tuple{9101, 4200, "F"}, std::tuple{9102, 4200, "F"}, std::tuple{9201, 4300, "A"},
          std::tuple{9202, 4301, "A"}, std::tuple{9203, 4301, "A"}}) {
      c.ExecSQL(
          "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (:P, :P2, 1, "
          "4201, SYSDATE, :S, :R)",
          {Variant(pedido), Variant(pedido), Variant(situacao), Variant(romaneio)});
      // Item ids derive from the order: 9101 gets 91011 and 9203 gets 92031. The box inserted
      // after the loop and the transfer test use these ids literally.
      c.ExecSQL(
          "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
          "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, MODO_EMBARQUE) VALUES (:I, :P, 1001, 10, "
          "'P', 20, 'L')",
          {Variant(pedido * 10 + 1), Variant(pedido)});
    }
    c.ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
        "VALUES (1, 92031)");
    // Only 4201 and 4202 are tied to these orders here. That makes them the billed notes with
    // reader items, while 4203 stays a note that needs nothing but a justification.
    c.ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 9101 WHERE "
        "SEQUENCIAL_NOTA_SAIDA = 4201");
    c.ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 9102 WHERE "
        "SEQUENCIAL_NOTA_SAIDA = 4202");
    // 9301 a closed reception of 4201's goods; 9302 still open.
    for (auto [recepcao, encerrada] : {std::pair{9301, true}, std::pair{9302, false}}) {
      // The closing date is spliced into the text because SYSDATE is an expression and cannot be
      // bound as a value; NULL leaves the reception open.
      c.ExecSQL(
          "INSERT INTO KAPRO_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_EMPRESA, "
          "TIPO_RECEPCAO, DATA_RECEPCAO, DATA_ENCERRAMENTO, SEQUENCIAL_NOTA_SAIDA) VALUES (:R, 1, "
          "'N', SYSDATE, " +
              std::string(encerrada ? "SYSDATE" : "NULL") + ", 4201)",
          {Variant(recepcao)});
      c.ExecSQL(
          "INSERT INTO KAPRO_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, "
          "ID_RECEPCAO_PRODUTO) VALUES (:R, :R2)",
          {Variant(recepcao), Variant(recepcao)});
    }
    // The screen reads the load lists to show from key 14 of the selection table, so the key is
    // cleared and filled before PreparaRomaneio.
    LimpaClausulaIn(c, 14);
    InsereClausulaIn(c, 14, Variant(4200));
    tela = std::make_unique<TF_eDoc>(c);
    EXPECT_TRUE(tela->PreparaRomaneio());
  }
  // The dialog over exactly these notes of the load list, opened.
  std::unique_ptr<TF_eDocCancelamento> Dialogo(const std::vector<int>& ids) {
    // The marks must be in place before selecionarNFe gathers the marked notes for the dialog.
    MarcaNotas(tela->Q_Romaneio, ids);
    auto d = std::make_unique<TF_eDocCancelamento>(*tela, tela->selecionarNFe());
    d->FormShow();
    // Set after FormShow and longer than the minimum, so that in the other tests OK can fail only
    // on the check under test.
    d->MemoJustificativaCancelamento->SetText("Pedido cancelado pelo cliente");
    return d;
  }
  // Needs at least one recorded message; back() on an empty list is undefined.
  std::string Ultima() const { return dialogs.Messages().back().text; }

  BaseEdoc base;
  edoc::ServidorEdocLocal servidor;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  // Declared last and so destroyed first: the screen refers to the connection inside `base`.
  std::unique_ptr<TF_eDoc> tela;
};

// The limit is inclusive, whatever the message's wording suggests: 14 characters are refused and
// 15 pass. Blanks count, since the third text is blanks and one full stop and is accepted.
TEST_F(Cancelamento, JustificationOfFifteenCharactersPasses) {
  for (auto [texto, aceita] :
       {std::pair{"12345678901234", false}, std::pair{"123456789012345", true},
        std::pair{"              .", true}}) {
    auto d = Dialogo({4203});  // no reader items: only the justification is asked
    d->MemoJustificativaCancelamento->SetText(texto);
    d->B_OKClick();
    EXPECT_EQ(d->vConfirma, aceita) << texto;
    if (!aceita) {
      EXPECT_EQ(Ultima(), "A justificativa deve conter mais de 15 caracteres!");
    }
  }
  // The last round was accepted, so the screen now holds its data: the default reason D, no
  // reception, and the flag that lets the cancellation go ahead.
  EXPECT_EQ(tela->Cancelamento().motivo, "D");
  EXPECT_EQ(tela->Cancelamento().id_recepcao_produto, 0);
  EXPECT_TRUE(tela->Cancelamento().cancelamento_nota);
}

// A dialog closed by its window, after an earlier cancellation was confirmed, cancels nothing:
// no request reaches the server and the authorised note stays authorised.
TEST_F(Cancelamento, ClosingTheWindowCancelsNothingAfterAnEarlierConfirmation) {
  // Leaves the confirmation flag raised, as an earlier cancellation would, so the false expected
  // below can come only from this run.
  tela->dadosCancelamento("Cancelamento confirmado antes", "D", 0, 0, 0, true);
  MarcaNotas(tela->Q_Romaneio, {4204});
  data::Query& notas = tela->selecionarNFe();
  // Emptied after the setup so that the loop over the requests sees just those made by this
  // cancellation.
  servidor.LimpaPedidos();
  // The closing step is queued before gerenciaCancelamento because that call does not return while
  // the dialog is open.
  ui::ModalRunner fecha;
  fecha.Then([](QWidget* janela) {
    ASSERT_NE(dynamic_cast<TF_eDocCancelamento*>(janela), nullptr);
    ui::CloseWindow(janela);
  });
  tela->gerenciaCancelamento(notas, 0);
  // Proves that the dialog did open; without this the checks that nothing happened would also hold
  // if it had never been shown.
  EXPECT_TRUE(fecha.Done());
  EXPECT_FALSE(tela->Cancelamento().cancelamento_nota);
  for (const auto& p : servidor.Pedidos()) EXPECT_NE(p.Caminho, "/ManagerAPIWeb/nfe/cancela");
  EXPECT_EQ(base.Valor("SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 4204"),
            "A");
  EXPECT_FALSE(notas.Filtered());
}

// Goes through the three states of the reception field in turn: empty, 9302 still open, and 9301
// closed. Only the last lets OK confirm, and its number must reach the screen's cancellation data.
TEST_F(Cancelamento, OneReaderInvoiceGivingUpTheSaleNeedsAClosedReception) {
  auto d = Dialogo({4201});
  EXPECT_TRUE(d->vNotaFaturamento);
  EXPECT_TRUE(d->vExistePedidoItensLeitor);
  EXPECT_EQ(d->vQtdNfeSelecComLeitor, 1);
  // isHidden() tells the panel's own state. isVisible() would be false for every panel here, since
  // the dialog itself was never shown.
  EXPECT_FALSE(d->pnlMotivoCancelamento->isHidden());
  EXPECT_FALSE(d->pnlRecepcaoFisica->isHidden());
  EXPECT_TRUE(d->pnlDocumentosItensLeitor->isHidden());
  d->B_OKClick();
  EXPECT_EQ(Ultima(),
            "ATENÇÃO! Para o motivo \"Desistência da Venda\" é obrigatório informar uma Recepção "
            "Física encerrada e a mesma se encontra sem preenchimento! Por favor, verifique!");
  d->edtRecepcaoFisica->setText("9302");
  EXPECT_FALSE(d->ValidarRecepcaoFisica());
  EXPECT_EQ(Ultima(),
            "Não é possível cancelar a Nota porque a Recepção Física informada não foi "
            "Encerrado! Por favor, verifique!");
  d->edtRecepcaoFisica->setText("9301");
  EXPECT_TRUE(d->ValidarRecepcaoFisica());
  d->B_OKClick();
  ASSERT_TRUE(d->vConfirma);
  EXPECT_EQ(tela->Cancelamento().motivo, "D");
  EXPECT_EQ(tela->Cancelamento().id_recepcao_produto, 9301);
}

TEST_F(Cancelamento, NewBillingChecksTheDestinationAndWaitsUntilTheTransferFinishes) {
  auto d = Dialogo({4201});
  d->rdbNovoFaturamento->setChecked(true);
  d->aplicaMotivo();
  EXPECT_TRUE(d->edtPedidoDestino->isEnabled());
  EXPECT_FALSE(d->btnTranferenciaExpedicao->isHidden());
  struct Caso {
    const char* destino;
    std::string mensagem;
  };
  // 9101 fails because its situation is F and not approved. 9202 is approved but sits on load list
  // 4301, which has been shipped.
  for (const Caso& c :
       {Caso{"9101",
             "Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui "
             "Romaneio ou não está na situação de Aprovado! Por favor, verifique!"},
        Caso{"9202",
             "Não é possível cancelar a Nota porque o Pedido informado possui Romaneio Expedido! "
             "Por favor, verifique!"}}) {
    d->edtPedidoDestino->setText(c.destino);
    EXPECT_FALSE(d->ValidaPedidoDestino()) << c.destino;
    EXPECT_EQ(Ultima(), c.mensagem);
  }
  EXPECT_TRUE(d->edtPedidoDestino->text().isEmpty());  // the shipped one was taken out
  // Calls the check directly with 9101 as both orders, as the field's own check would already
  // refuse 9101 for its situation.
  EXPECT_FALSE(d->ValidaPedido(9101, 9101, 0));
  EXPECT_EQ(Ultima(), "O Pedido de Destino informado não pode ser o mesmo que o Pedido Origem! ");
  // 9201 is approved and its load list 4300 is not shipped. Leaving the field is simulated by
  // calling its exit handler, and oldPedido then holds the accepted destination.
  d->edtPedidoDestino->setText("9201");
  d->edtPedidoDestinoExit();
  EXPECT_EQ(d->oldPedido, 9201);
  // The transfer form moves the origin's boxes by itself. One has no item of its product on the
  // destination and stays: the transfer is not finished and OK waits for it.
  db::Connection& c = *base.Conn;
  for (int produto : {1001, 1002})
    c.ExecSQL(
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME) VALUES (:P, "
        ":P2, 'PRODUTO')",
        {Variant(produto), Variant(produto)});
  // Gives the origin and the destination an item of the same product, which is what box 2 needs to
  // be moved. Item 91012 of product 1002, added next, has no counterpart yet.
  c.ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 1001 WHERE SEQUENCIAL_PEDIDO IN "
      "(9101, 9201)");
  c.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, MODO_EMBARQUE) VALUES "
      "(91012, 9101, 1002, 1002, 1, 'P', 20, 'L')");
  // Box 1 already belongs to the fixture's order 9203, so these start at 2.
  for (auto [caixa, item, produto] : {std::tuple{2, 91011, 1001}, std::tuple{3, 91012, 1002}})
    c.ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
        "SEQUENCIAL_PRODUTO, NUMERO_CAIXA, PESO) VALUES (:C, :I, :P, :N, 10)",
        {Variant(caixa), Variant(item), Variant(produto), Variant(std::to_string(caixa))});
  // The click opens the transfer form modally and blocks until it closes, so the closing is queued
  // first. The form has moved what it can by then.
  const auto transfere = [&] {
    ui::ModalRunner runner;
    runner.Then([](QWidget* w) { w->close(); });
    d->btnTranferenciaExpedicaoClick();
    EXPECT_TRUE(runner.Done());
  };
  // The order item a box hangs on now, which is how a move shows: box 2 goes from 91011 to 92011,
  // while box 3 stays on 91012 until the destination has an item of product 1002.
  const auto item = [&](int caixa) {
    return c
        .SelectValue(
            "SELECT SEQUENCIAL_ITEM_PEDIDO FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE "
            "ID_ITEM_PEDIDO_LOTE = :C",
            {Variant(caixa)})
        .AsInteger();
  };
  transfere();
  EXPECT_EQ(item(2), 92011);
  EXPECT_EQ(item(3), 91012);
  EXPECT_FALSE(d->ckbRealizaTransferencia->isChecked());
  d->B_OKClick();
  EXPECT_FALSE(d->vConfirma);
  EXPECT_EQ(Ultima(),
            "ATENÇÃO!\rNão é possível prosseguir com o Cancelamento porque restaram itens da "
            "expedição pra serem transferidos para o Pedido de Destino! Por favor, clique "
            "novamente em \"Transferência Expedição.");
  // Once the destination takes it too, the transfer finishes.
  c.ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "SEQUENCIAL_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, MODO_EMBARQUE) VALUES "
      "(92012, 9201, 1002, 1002, 1, 'P', 20, 'L')");
  transfere();
  EXPECT_EQ(item(3), 92012);
  EXPECT_TRUE(d->ckbRealizaTransferencia->isChecked());
  EXPECT_EQ(Ultima(), "Transferência Concluída");
  // Leaving by this button after a finished transfer still records the chosen reason N, but with
  // the flag down, so nothing is cancelled.
  d->B_SairClick();
  EXPECT_FALSE(tela->Cancelamento().cancelamento_nota);
  EXPECT_EQ(tela->Cancelamento().motivo, "N");
}

// A destination is refused with a message when its first item is composed or similar. 9214 carries
// the plain 5104 before the composed 5101 and passes, which shows that later items are not looked
// at.
TEST_F(Cancelamento, ComposedOrSimilarDestinationsAreTransferredByHand) {
  db::Connection& c = *base.Conn;
  // 5101 billed as a composition, 5102 of a material whose product has components, 5103 similar
  // to another product, 5104 plain.
  for (auto [produto, romaneio, material] : {std::tuple{5101, 1, 0}, std::tuple{5102, 0, 95001},
                                             std::tuple{5103, 0, 0}, std::tuple{5104, 0, 95002}})
    c.ExecSQL(
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
        "ROMANEIO_COMPOSICAO, CODIGO_MATERIAL) VALUES (:P, :P2, 'PRODUTO', :R, :M)",
        {Variant(produto), Variant(produto), Variant(romaneio),
         material == 0 ? Variant::Null() : Variant(material)});
  c.ExecSQL(
      "INSERT INTO KAPRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, "
      "QUANTIDADE) VALUES (5102, 5104, 2)");
  c.ExecSQL(
      "INSERT INTO KAPRO_VEN.GRUPO_PRODUTO (ID_GRUPO_PRODUTO, SEQUENCIAL_PRODUTO, "
      "PRODUTO_SUBSTITUIDO) VALUES (1, 5103, 5105)");
  // Each order's items in the order they were typed; only the first one counts.
  struct Caso {
    int pedido;
    std::vector<int> produtos;
    const char* mensagem;  // null: accepted
  };
  const char* const kM6 =
      "O Pedido de Destino informado possui itens de Composição ou Similares e será obrigado a "
      "fazer a transferência de produtos Expedidos manualmente!";
  // The similar-product message ends in one more blank than the composition one, so the comparison
  // tells which check answered. It needs a named string because `casos` keeps only the pointer.
  const std::string similar = std::string(kM6) + " ";
  const Caso casos[] = {{9211, {5101}, kM6},
                        {9212, {5102}, kM6},
                        {9213, {5103}, similar.c_str()},
                        {9214, {5104, 5101}, nullptr},
                        {9215, {5104}, nullptr}};
  for (const Caso& caso : casos) {
    // Approved and on the unshipped load list 4300, so these orders pass the earlier checks and
    // only their items decide.
    c.ExecSQL(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) VALUES (:P, :P2, 1, 4201, "
        "SYSDATE, 'A', 4300)",
        {Variant(caso.pedido), Variant(caso.pedido)});
    // Incremented before use, so the typing order is also the id order: 9214 gets 92141 for 5104
    // and 92142 for 5101.
    int item = caso.pedido * 10;
    for (int produto : caso.produtos)
      c.ExecSQL(
          "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
          "SEQUENCIAL_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, MODO_EMBARQUE) VALUES "
          "(:I, :P, :PR, :PR2, 10, 'P', 20, 'L')",
          {Variant(++item), Variant(caso.pedido), Variant(produto), Variant(produto)});
  }
  auto d = Dialogo({4201});
  d->rdbNovoFaturamento->setChecked(true);
  d->aplicaMotivo();
  for (const Caso& caso : casos) {
    // An accepted destination must also be silent, so the number of messages is compared before
    // and after.
    const size_t antes = dialogs.Messages().size();
    d->edtPedidoDestino->setText(QString::number(caso.pedido));
    EXPECT_EQ(d->ValidaPedidoDestino(), caso.mensagem == nullptr) << caso.pedido;
    if (caso.mensagem != nullptr)
      EXPECT_EQ(Ultima(), caso.mensagem) << caso.pedido;
    else
      EXPECT_EQ(dialogs.Messages().size(), antes) << caso.pedido;
  }
  // A product without a material passes NULL here and must count as not composed, so the function
  // answers 0 and not NULL.
  EXPECT_EQ(c.SelectValue("SELECT KAPRO_MAT.COMPOSICAO_VIRTUAL(NULL) FROM DUAL").AsInteger(), 0);
}

// With two reader invoices the single reception field gives way to a grid, and OK checks each row.
// The refusal names the document it stopped at, here 4201, the first.
TEST_F(Cancelamento, TwoReaderInvoicesAreAskedRowByRow) {
  auto d = Dialogo({4201, 4202});
  EXPECT_TRUE(d->vVariosDocumentosComLeitor);
  EXPECT_FALSE(d->pnlDocumentosItensLeitor->isHidden());
  d->B_OKClick();
  EXPECT_EQ(Ultima(),
            "ATENÇÃO!\rPara o motivo \"Desistência da Venda\" é obrigatório informar uma "
            "Recepção Física encerrada para Documento Nº 4201,\r e a mesma se encontra sem "
            "preenchimento! Por favor, verifique!");
  data::Query& q = tela->Q_NFeSelecionada;
  // Each row is posted on its own, because OK reads the receptions from the selected notes and not
  // from an edit field.
  for (q.First(); !q.Eof(); q.Next()) {
    q.Edit();
    q.FieldByName("ID_RECEPCAO_PRODUTO").SetValue(Variant(9301));
    q.Post();
  }
  d->B_OKClick();
  EXPECT_TRUE(d->vConfirma);
  // The rows' own values go to the database's cancellation.
  EXPECT_FALSE(q.Filtered());
  EXPECT_EQ(q.RecordCount(), 2);
}

TEST_F(Cancelamento, TwoReaderInvoicesTakeReceptionAndDestinationInTheGridCells) {
  auto d = Dialogo({4201, 4202});
  d->show();
  ui::DBGrid& grid = *d->DBGridDocumentos;
  const ui::DataSetModel& m = *grid.Model();
  data::Query& q = tela->Q_NFeSelecionada;
  // Types into the current row's cell of the column and confirms with Enter.
  const auto digita = [&](const char* coluna, const QString& texto) {
    // RecNo counts from 1 and RowOfPosition from 0, so the first record maps to position 0.
    const QModelIndex cell = m.index(m.RowOfPosition(q.RecNo() - 1), m.ColumnIndex(coluna));
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The view discards a closed editor with a deferred delete, which processEvents does not carry
    // out here. Flushing it ensures that the next findChild finds the new editor and not the old
    // one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  q.First();
  // The reason decides which column can be typed into: the reception under the default one, the
  // destination order once new billing is chosen below.
  ASSERT_TRUE(m.flags(m.index(0, m.ColumnIndex("ID_RECEPCAO_PRODUTO"))) & Qt::ItemIsEditable);
  // An open reception is refused and the row stays; a closed one moves to the next row.
  digita("ID_RECEPCAO_PRODUTO", "9302");
  EXPECT_EQ(Ultima(),
            "Documento Nº 4201, não será possível cancelar a Nota porque a Recepção Física "
            "informada não foi Encerrado! Por favor, verifique!");
  EXPECT_EQ(q.RecNo(), 1);
  digita("ID_RECEPCAO_PRODUTO", "9301");
  // Standing on document 4202 shows that the accepted value moved the cursor on, so the test
  // returns to the first row to read what was stored.
  EXPECT_EQ(q.FieldByName("NUMERO_DOCUMENTO").AsString(), "4202");
  q.First();
  EXPECT_EQ(q.FieldByName("ID_RECEPCAO_PRODUTO").AsInteger(), 9301);

  d->rdbNovoFaturamento->setChecked(true);
  d->aplicaMotivo();
  ASSERT_TRUE(m.flags(m.index(0, m.ColumnIndex("SEQUENCIAL_PEDIDO_DESTINO"))) & Qt::ItemIsEditable);
  q.First();
  digita("SEQUENCIAL_PEDIDO_DESTINO", "9202");
  EXPECT_EQ(Ultima(),
            "Não é possível cancelar a Nota porque o Pedido informado possui Romaneio Expedido! "
            "Por favor, verifique!");
  EXPECT_TRUE(q.FieldByName("SEQUENCIAL_PEDIDO_DESTINO").IsNull());  // taken out again
  EXPECT_EQ(q.RecNo(), 1);
  // The same cell takes 9201 after the refused 9202 was cleared, and the cursor moves to row 2
  // only now.
  digita("SEQUENCIAL_PEDIDO_DESTINO", "9201");
  EXPECT_EQ(q.RecNo(), 2);
  q.First();
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_PEDIDO_DESTINO").AsInteger(), 9201);
  d->B_SairClick();
}

}  // namespace
}  // namespace kapro::teste
