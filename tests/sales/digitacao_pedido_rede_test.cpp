// The order form's store chain distribution and the product cuts.
#include <gtest/gtest.h>

#include "tests/sales/digitacao_pedido_fixture.h"

namespace kapro {
namespace digitacao_teste {
namespace {

// The store-chain distribution: a quantity column per store of the order, the distributed total
// never above the item's quantity, the items' rows kept in step.
TEST_F(DigitacaoPedidoTest, StoreChainDistributionOfTheItems) {
  auto loja = [&](double item, int slot) {
    return Valor("SELECT CODIGO_CLIENTE_" + std::to_string(slot) +
                 " FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = " +
                 FormatFloat("0", item));
  };
  // The chain's store, blocked at the tax registry in the demo, is released for this sale.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, TIPO, DATA, USUARIO) VALUES (3902, 3903, 7, 'D', SYSDATE, "
      "'DEMO')");
  Abre(39007);  // the chain's store distributes over itself (slot 1) and its parent (slot 2)
  ASSERT_TRUE(
      form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->tabDistribuicaoRede)));
  form->PageControl1->setCurrentWidget(form->tabDistribuicaoRede);
  std::vector<std::string> lojas;
  for (const ui::GridColumn& c : form->cxGridDistribuicaoRede->Model()->Columns())
    if (c.Band == "Distribuição") lojas.push_back(c.FieldName + " " + c.Caption);
  EXPECT_EQ(lojas, (std::vector<std::string>{"QUANTIDADE_1 3903\nREDE BOM PR",
                                             "QUANTIDADE_2 3904\nREDE BOM PR"}));
  // Item 39071 has 40 kg: 25 + 15. A store's 16 goes past it; 20 and 20 are taken and written.
  data::Query& d = form->Q_ItemDistribuicaoRede;
  ASSERT_EQ(d.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat(), 39071);
  d.Edit();
  EXPECT_THROW(d.FieldByName("QUANTIDADE_2").SetAsFloat(16), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text, pedido::kDistribuicaoExcedida);
  EXPECT_EQ(d.FieldByName("QUANTIDADE_2").AsFloat(), 15);
  d.FieldByName("QUANTIDADE_1").SetAsFloat(20);
  d.FieldByName("QUANTIDADE_2").SetAsFloat(20);
  d.Post();
  EXPECT_EQ(Valor("SELECT QUANTIDADE_1 + QUANTIDADE_2 FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE "
                  "WHERE SEQUENCIAL_ITEM_PEDIDO = 39071")
                .AsFloat(),
            40);
  EXPECT_EQ(d.FieldByName("TOTAL_DISTRIBUIDO").AsFloat(), 40);
  d.Edit();
  d.FieldByName("QUANTIDADE_1").SetText("");  // an emptied cell counts 0
  EXPECT_EQ(form->calculaTotalDistribuido(Variant(), 0), 20);
  d.Cancel();

  // A new item gets the order's stores; one written without a row gets it with the grid, and a
  // store set on one row reaches them all.
  EXPECT_EQ(Posta("3902", 5, "KG", 52.4), "");
  const double novo = Valor(
                          "SELECT MAX(SEQUENCIAL_ITEM) FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                          "SEQUENCIAL_PEDIDO = 39007")
                          .AsFloat();
  EXPECT_EQ(loja(novo, 1).AsFloat(), 3903);
  EXPECT_EQ(loja(novo, 2).AsFloat(), 3904);
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (39079, 39007, 3902, 2, "
      "'P', 52.4, 104.8)");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_5 = 3906 WHERE "
      "SEQUENCIAL_ITEM_PEDIDO = 39072");
  form->MontaGradeDistribuicaoRede();
  EXPECT_EQ(d.RecordCount(), 4);
  for (double item : {39071.0, 39072.0, novo, 39079.0}) {
    EXPECT_EQ(loja(item, 1).AsFloat(), 3903) << item;
    EXPECT_EQ(loja(item, 5).AsFloat(), 3906) << item;
  }
  int colunas = 0;
  for (const ui::GridColumn& c : form->cxGridDistribuicaoRede->Model()->Columns())
    colunas += c.Band == "Distribuição";
  EXPECT_EQ(colunas, 3);

  // Deleting an item takes its distribution row with it.
  form->AbreItens();
  ASSERT_TRUE(form->Q_Item_Pedido.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(39079.0)}));
  dialogos.Answer(ui::ModalResult::Yes);
  form->B_ExcluiClick();
  EXPECT_TRUE(loja(39079, 1).IsNullOrEmpty());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE "
                  "SEQUENCIAL_ITEM_PEDIDO = 39079")
                .AsFloat(),
            0);

  // Switched off and saved, the order loses its distribution rows.
  form->ckbDistribuicaoRede->setChecked(false);
  form->ckbDistribuicaoRedeClick();
  form->Grava();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE D INNER JOIN "
                  "KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM = D.SEQUENCIAL_ITEM_PEDIDO WHERE "
                  "I.SEQUENCIAL_PEDIDO = 39007")
                .AsFloat(),
            0);

  // A generated store order is not distributed again; its quantities are only looked at.
  Abre(39008);
  EXPECT_TRUE(form->PedidoFilhoDistribuicao());
  EXPECT_FALSE(form->ckbDistribuicaoRede->isEnabled());
  Abre(39001);
  EXPECT_FALSE(form->PedidoFilhoDistribuicao());
}

// The cut commands: offered when the company cuts orders, refused for an item in expedition.
// Closing a store-chain order: awaiting approval it waits; approved, it becomes one closed order
// per store of its slots with the store's quantities (values in proportion), and is cancelled.
TEST_F(DigitacaoPedidoTest, ClosingAStoreChainOrderGeneratesTheStoreOrders) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, TIPO, DATA, USUARIO) VALUES (3902, 3903, 7, 'D', SYSDATE, "
      "'DEMO')");
  const std::string filhos =
      "SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 39007";
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_PEDIDO = 39007");
  Abre(39007);
  form->B_FecharPedidoClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo que "
            "no momento da aprovação a distribuição será gerada automativamente!");
  EXPECT_EQ(Valor(filhos).AsFloat(), 0);

  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'A', FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 39007");
  Abre(39007);
  form->B_FecharPedidoClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado.");
  EXPECT_EQ(
      Valor("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39007").AsString(),
      "C");
  // Store 3903: 25 of the 40 kg (2796,00) and 12 of the 20 boxes (1960,00); store 3904: 15 kg.
  auto st = conn->Prepare(
      "SELECT P.CODIGO_CLIENTE, P.FECHADO, P.SITUACAO, P.VALOR_TOTAL, I.CODIGO_PRODUTO, "
      "I.QUANTIDADE, I.VALOR_TOTAL, I.VALOR_UNITARIO FROM KAPRO_VEN.PEDIDO P INNER JOIN "
      "KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO WHERE "
      "P.SEQUENCIAL_PEDIDO_ORIGEM = 39007 ORDER BY P.CODIGO_CLIENTE, I.CODIGO_PRODUTO");
  st->Execute();
  std::vector<std::string> linhas;
  while (st->Next()) {
    std::string l = st->AsString(2);
    for (int i : {0, 1, 3, 4, 5, 6, 7}) l += " " + FormatFloat("0.##", st->AsFloat(i));
    linhas.push_back(l);
  }
  EXPECT_EQ(linhas, (std::vector<std::string>{"A 3903 1 2923,5 3901 25 1747,5 69,9",
                                              "A 3903 1 2923,5 3903 12 1176 98",
                                              "A 3904 1 1048,5 3901 15 1048,5 69,9"}));
  // Closing again distributes nothing more.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'A', FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 39007");
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(39007); END;");
  EXPECT_EQ(Valor(filhos).AsFloat(), 2);
}

TEST_F(DigitacaoPedidoTest, ProductCutsFromTheOrder) {
  Abre(39001);
  EXPECT_FALSE(form->btnCortarProdutoPedido->isVisibleTo(form.get()));
  EXPECT_FALSE(form->CortarProduto1->isVisible());
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
      "CODIGO_ETIQUETA, PESO) VALUES (39011, 39011, 'ETQ-1', 12.5)");
  Abre(39001);
  ASSERT_TRUE(form->btnCortarProdutoPedido->isVisibleTo(form.get()));
  form->Q_Item_Pedido.First();  // 39011, with a box picked
  EXPECT_FALSE(form->btnCortarProdutoPedido->isEnabled());
  EXPECT_FALSE(form->ValidaItemSemExpedicao(Variant(39011.0)));
  EXPECT_EQ(dialogos.Messages().back().text,
            "ATENÇÃO: O produto 3901 - PICANHA BOVINA RESFRIADA encontra-se em expedição! Não "
            "será possível realizar o corte de produtos.");
  form->Q_Item_Pedido.Next();  // 39012
  ASSERT_TRUE(form->btnCortarProdutoPedido->isEnabled());
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* corte = dynamic_cast<TF_DigitacaoPedidoCorteProduto*>(w);
    ASSERT_NE(corte, nullptr);
    EXPECT_EQ(corte->LBL_CodigoProduto->text().toStdString(), "3903");
    w->close();
  });
  form->CortarProduto1->Click();
  EXPECT_TRUE(runner.Done());
  form->Q_Item_Pedido.Last();  // the items were read again
  runner.Then([&](QWidget* w) {
    EXPECT_NE(dynamic_cast<TF_DigitacaoPedidoListaCortesProdutos*>(w), nullptr);
    w->close();
  });
  form->btnListaCortesProdutos->Click();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), 2);  // read again
  // A closed order is not cut.
  Abre(39002);
  EXPECT_FALSE(form->btnListaCortesProdutos->isEnabled());
}

// The cut of an item: its refusals, a cut within the quantity left, a second cut adding up,
// and a cut above the current quantity but within the original one leaving nothing to ship.
TEST_F(DigitacaoPedidoTest, CutsAnOrderItem) {
  const auto item = [&](const char* coluna) {
    return Valor(std::string("SELECT ") + coluna +
                 " FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39012");
  };
  const auto corta = [&](const char* quantidade, const char* justificativa, bool tecla) {
    TF_DigitacaoPedidoCorteProduto corte(*conn, Variant(39012.0), nullptr);
    corte.FormShow();
    corte.nedtQtdeCortar->SetText(quantidade);
    corte.mmJustificativa->SetText(justificativa);
    const size_t antes = dialogos.Messages().size();
    if (tecla) {
      QChar enter('\r');
      corte.OnKeyPress(corte.nedtQtdeCortar, enter);
    } else {
      corte.btnCortarProduto->Click();
    }
    return dialogos.Messages().size() > antes ? dialogos.Messages().back().text : "";
  };
  struct Caso {
    const char* quantidade;
    const char* justificativa;
    const char* mensagem;
  };
  for (const Caso& c : {Caso{"", "SEM ESTOQUE", "A quantidade à cortar deve ser maior que zero!"},
                        Caso{"0", "SEM ESTOQUE", "A quantidade à cortar deve ser maior que zero!"},
                        Caso{"5", "  ", "A Justificativa deve ser preenchida!"},
                        Caso{"26", "SEM ESTOQUE",
                             "Operação não permitida! A Quantidade de Corte não pode ser maior "
                             "que a Quantidade Original do item do pedido!"}}) {
    EXPECT_EQ(corta(c.quantidade, c.justificativa, false), c.mensagem) << c.quantidade;
  }
  EXPECT_EQ(item("QUANTIDADE").AsFloat(), 25);
  // Enter on a quantity without a justification does nothing.
  EXPECT_EQ(corta("5", "", true), "");
  EXPECT_TRUE(item("DATA_CORTE").IsNullOrEmpty());

  EXPECT_EQ(corta("10", "FALTA DE ESTOQUE", false), "");
  EXPECT_EQ(item("QUANTIDADE").AsFloat(), 15);
  EXPECT_EQ(item("QUANTIDADE_CORTE").AsFloat(), 10);
  EXPECT_EQ(item("EXPEDIDO").AsFloat(), 0);
  EXPECT_EQ(item("JUSTIFICATIVA_CORTE").AsString(), "FALTA DE ESTOQUE");
  EXPECT_FALSE(item("USUARIO_CORTE").IsNullOrEmpty());
  EXPECT_FALSE(item("DATA_CORTE").IsNullOrEmpty());
  {
    TF_DigitacaoPedidoCorteProduto corte(*conn, Variant(39012.0), nullptr);
    corte.FormShow();
    EXPECT_EQ(corte.LBL_QuantidadeCorte->text().toStdString(), "10 UN");
    EXPECT_EQ(corte.LBL_QuantidadeOriginal->text().toStdString(), "25 UN");
  }
  // 15 are left to cut, 16 are refused; a recovery in between is reset by the next cut.
  EXPECT_NE(corta("16", "MAIS", false), "");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 12, QUANTIDADE_RESGATADA = 4 WHERE "
      "SEQUENCIAL_ITEM = 39012");
  EXPECT_EQ(corta("15", "CLIENTE DESISTIU", true), "");
  EXPECT_EQ(item("QUANTIDADE").AsFloat(), 0);
  EXPECT_EQ(item("QUANTIDADE_CORTE").AsFloat(), 25);
  EXPECT_EQ(item("QUANTIDADE_RESGATADA").AsFloat(), 0);
  EXPECT_EQ(item("EXPEDIDO").AsFloat(), 1);
  EXPECT_EQ(item("JUSTIFICATIVA_CORTE").AsString(), "CLIENTE DESISTIU");
}

// The customer's cut list: pending cuts with the stock of their products, the order filter,
// the selection buttons, discard and recovery through the credit gate.
TEST_F(DigitacaoPedidoTest, ListsRecoversAndDiscardsTheCustomersCuts) {
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = CODIGO_PRODUTO WHERE CODIGO_PRODUTO IN "
      "(3901, 3902, 3903)");
  // 8 kg of contra file on the closed order (2 kg a unit), 5 boxes of hamburger on the open
  // one, and a discarded cut of picanha; picanha has no stock row.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_CORTE = 8, PESO_MEDIO_ESTOQUE = 2, "
      "DATA_CORTE = TO_DATE('10/12/2026', 'DD/MM/YYYY'), USUARIO_CORTE = 'ANA', "
      "JUSTIFICATIVA_CORTE = 'SEM ESTOQUE' WHERE SEQUENCIAL_ITEM = 39021");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_CORTE = 5, PESO_MEDIO_ESTOQUE = 2.16, "
      "DATA_CORTE = TO_DATE('11/12/2026', 'DD/MM/YYYY') WHERE SEQUENCIAL_ITEM = 39012");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_CORTE = 3, DATA_DESCARTE = "
      "TO_DATE('12/12/2026', 'DD/MM/YYYY'), USUARIO_DESCARTE = 'ANA' WHERE SEQUENCIAL_ITEM = "
      "39011");
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.SALDO_ESTOQUE_PRODUCAO (CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, "
      "CODIGO_MATERIAL, QTDE_DISPONIVEL_PRODUCAO, PESO_DISPONIVEL_PRODUCAO) VALUES (1, 3902, "
      "3902, 10, 20)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.SALDO_ESTOQUE_PRODUCAO (CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, "
      "CODIGO_MATERIAL, QTDE_DISPONIVEL_PRODUCAO, PESO_DISPONIVEL_PRODUCAO) VALUES (1, 3903, "
      "3903, 2, 4.32)");
  std::vector<double> gate;
  std::optional<std::string> recusa;
  TF_DigitacaoPedidoListaCortesProdutos lista(
      *conn, Variant(3901.0), Variant(39001.0),
      [&](double v) {
        gate.push_back(v);
        return recusa;
      },
      nullptr);
  lista.FormShow();
  data::MemTable& p = lista.Q_Pendentes;
  ASSERT_EQ(p.RecordCount(), 2);
  ASSERT_TRUE(lista.btnRecuperar->isEnabled());
  const auto campo = [&](const char* c) { return p.FieldByName(c).AsFloat(); };
  p.First();  // ordered by product: contra file first
  EXPECT_EQ(campo("SEQUENCIAL_ITEM_PEDIDO"), 39021);
  EXPECT_EQ(campo("PESO_CORTE"), 8);
  EXPECT_EQ(campo("QTDE_CORTE"), 4);
  EXPECT_EQ(p.FieldByName("CODIGO_UNIDADE_MEDIDO").AsString(), "KG");
  EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL_ITEM"), 419.2);  // by weight: the product is sold in KG
  EXPECT_EQ(campo("DISPONIVEL_CAIXA"), 10);
  p.Next();
  EXPECT_EQ(campo("QTDE_CORTE"), 5);
  EXPECT_DOUBLE_EQ(campo("PESO_CORTE"), 10.8);
  EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL_ITEM"), 496.6);  // by units
  EXPECT_EQ(lista.Q_Descartados.RecordCount(), 1);
  EXPECT_EQ(lista.grdPendentes->View->Model()->FooterText(4), "9");
  lista.rdgTipoFiltro->SetItemIndex(1);  // "Meu Pedido"
  lista.AbreListas();
  EXPECT_EQ(p.RecordCount(), 1);
  lista.rdgTipoFiltro->SetItemIndex(0);
  lista.AbreListas();

  // Nothing selected: the gate still runs (with 0), then the warnings.
  lista.btnRecuperar->Click();
  EXPECT_EQ(gate, std::vector<double>{0});
  EXPECT_EQ(dialogos.Messages().back().text, "Não há itens selecionados para recuperar!");
  lista.btnDescartar->Click();
  EXPECT_EQ(dialogos.Messages().back().text, "Não há itens selecionados para realizar o descarte!");
  // The selection buttons.
  const auto marcados = [&] {
    int n = 0;
    for (p.First(); !p.Eof(); p.Next()) n += campo("FLAG") == 1 ? 1 : 0;
    return n;
  };
  lista.btnSelecionarTodos->Click();
  EXPECT_EQ(marcados(), 2);
  lista.btnInverterSelecao->Click();
  EXPECT_EQ(marcados(), 0);
  lista.btnSelecionarTodos->Click();
  // A refused credit cancels the recovery.
  recusa = "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !";
  lista.btnRecuperar->Click();
  EXPECT_DOUBLE_EQ(gate.back(), 915.8);
  EXPECT_EQ(dialogos.Messages().back().text, *recusa);
  EXPECT_TRUE(Valor("SELECT QUANTIDADE_RESGATADA FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                    "SEQUENCIAL_ITEM = 39021")
                  .IsNullOrEmpty());
  recusa.reset();
  lista.btnRecuperar->Click();
  // Contra file is new on the order (the whole cut, by weight: the stock covers it); the
  // hamburger adds to the order's item only the 2 units the stock covers (25 + 2); the origins
  // record what the stock covers.
  EXPECT_EQ(Valor("SELECT QUANTIDADE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001 "
                  "AND CODIGO_PRODUTO = 3902 AND TIPO_UNIDADE = 'P'")
                .AsFloat(),
            8);
  EXPECT_EQ(
      Valor("SELECT QUANTIDADE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39012").AsFloat(),
      27);
  EXPECT_EQ(Valor("SELECT QUANTIDADE_RESGATADA FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                  "SEQUENCIAL_ITEM = 39021")
                .AsFloat(),
            4);
  EXPECT_EQ(Valor("SELECT QUANTIDADE_RESGATADA FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                  "SEQUENCIAL_ITEM = 39012")
                .AsFloat(),
            2);

  // Discarding the hamburger's cut, still pending, after the confirmation.
  lista.AbreListas();
  for (p.First(); !p.Eof(); p.Next()) {
    if (campo("SEQUENCIAL_ITEM_PEDIDO") != 39012) continue;
    p.Edit();
    p.FieldByName("FLAG").SetAsFloat(1);
    p.Post();
  }
  dialogos.Answer(ui::ModalResult::No);
  lista.btnDescartar->Click();
  EXPECT_TRUE(Valor("SELECT DATA_DESCARTE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39012")
                  .IsNullOrEmpty());
  dialogos.Answer(ui::ModalResult::Yes);
  lista.btnDescartar->Click();
  EXPECT_FALSE(
      Valor("SELECT USUARIO_DESCARTE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39012")
          .IsNullOrEmpty());
  EXPECT_EQ(lista.Q_Descartados.RecordCount(), 2);
  for (p.First(); !p.Eof(); p.Next()) EXPECT_NE(campo("SEQUENCIAL_ITEM_PEDIDO"), 39012);
}

// The store-chain dialog: the chain's stores with their slots, blocked stores and the limit of
// 50 refused, a cleared store leaving its slot to a new one, and nothing ticked removing the
// whole distribution.
TEST_F(DigitacaoPedidoTest, ChoosesTheStoresOfTheChain) {
  for (const char* c : {"3907, 'LOJA CENTRO'", "3908, 'LOJA NORTE'"})
    conn->ExecSQL(std::string("INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, "
                              "TIPO_PESSOA, CGC_MATRIZ) VALUES (") +
                  c + ", 'J', '61777888000168')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) VALUES (39081, 3908, 1, TO_DATE('01/12/2026', "
      "'DD/MM/YYYY'), 'D')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) VALUES (39082, 3908, 1, TO_DATE('10/12/2026', "
      "'DD/MM/YYYY'), 'B')");
  const auto slot = [&](int n) {
    return Valor("SELECT CODIGO_CLIENTE_" + std::to_string(n) +
                 " FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = 39072");
  };
  TF_DigitacaoPedidoDetalhesRedeLojas lojas(*conn, Variant(39007.0), nullptr);
  lojas.FormShow();
  data::MemTable& q = lojas.Q_RedesLojas;
  ASSERT_EQ(q.RecordCount(), 3);
  q.First();  // the store with a slot first
  EXPECT_EQ(q.FieldByName("CODIGO_CLIENTE").AsFloat(), 3903);
  EXPECT_EQ(q.FieldByName("COLUNA").AsFloat(), 1);
  EXPECT_EQ(lojas.qtdeAdicionada, 1);
  const auto marca = [&](double cliente, double valor) {
    for (q.First(); !q.Eof(); q.Next()) {
      if (q.FieldByName("CODIGO_CLIENTE").AsFloat() != cliente) continue;
      q.Edit();
      q.FieldByName("SELECIONADO").SetAsFloat(valor);
      q.Post();
      return q.FieldByName("SELECIONADO").AsFloat();
    }
    return -1.0;
  };
  EXPECT_EQ(marca(3908, 1), 0);  // blocked at its latest entry
  EXPECT_EQ(dialogos.Messages().back().text,
            "ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.");
  EXPECT_EQ(q.FieldByName("DESCRICAO_SIT_CLIENTE").AsString(), "Bloqueado");
  lojas.qtdeAdicionada = 50;
  EXPECT_EQ(marca(3907, 1), 0);
  EXPECT_EQ(dialogos.Messages().back().text,
            "ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor "
            "verifique.");
  lojas.qtdeAdicionada = 1;
  EXPECT_EQ(marca(3907, 1), 1);
  EXPECT_EQ(marca(3903, 0), 0);
  EXPECT_EQ(lojas.qtdeAdicionada, 1);
  lojas.B_Adicionar->Click();
  // 3903 left slot 1 and 3907 took it; the slot of 3904, outside the chain's list, stays.
  EXPECT_EQ(slot(1).AsFloat(), 3907);
  EXPECT_EQ(slot(2).AsFloat(), 3904);
  // Two new stores at once take two free slots.
  conn->ExecSQL("UPDATE KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE SET TIPO = 'D'");
  TF_DigitacaoPedidoDetalhesRedeLojas outra(*conn, Variant(39007.0), nullptr);
  outra.FormShow();
  data::MemTable& q2 = outra.Q_RedesLojas;
  for (q2.First(); !q2.Eof(); q2.Next()) {
    if (q2.FieldByName("SELECIONADO").AsFloat() == 1) continue;
    q2.Edit();
    q2.FieldByName("SELECIONADO").SetAsFloat(1);
    q2.Post();
  }
  EXPECT_EQ(outra.qtdeAdicionada, 3);
  outra.B_Adicionar->Click();
  EXPECT_EQ(slot(1).AsFloat(), 3907);
  std::vector<double> novos = {slot(3).AsFloat(), slot(4).AsFloat()};
  std::sort(novos.begin(), novos.end());
  EXPECT_EQ(novos, (std::vector<double>{3903, 3908}));
  // Nothing ticked: the order's distribution goes.
  TF_DigitacaoPedidoDetalhesRedeLojas vazia(*conn, Variant(39007.0), nullptr);
  vazia.FormShow();
  data::MemTable& q3 = vazia.Q_RedesLojas;
  for (q3.First(); !q3.Eof(); q3.Next()) {
    if (q3.FieldByName("SELECIONADO").AsFloat() == 0) continue;
    q3.Edit();
    q3.FieldByName("SELECIONADO").SetAsFloat(0);
    q3.Post();
  }
  EXPECT_EQ(vazia.qtdeAdicionada, 0);
  vazia.B_Adicionar->Click();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE "
                  "SEQUENCIAL_ITEM_PEDIDO IN (39071, 39072)")
                .AsFloat(),
            0);
}

}  // namespace
}  // namespace digitacao_teste
}  // namespace kapro
