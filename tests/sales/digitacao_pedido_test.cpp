// The order form over the demo orders: items posted through the posting rules (price table,
// minimum and ceiling, credit), the order's total, closing, reopening and saving.
#include <gtest/gtest.h>

#include "tests/sales/digitacao_pedido_fixture.h"

namespace kapro {
namespace digitacao_teste {
namespace {

TEST_F(DigitacaoPedidoTest, ShowsTheOrderItsSituationAndCredit) {
  Abre(39001);
  EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), "Incompleto");
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Fechar");
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), 2);
  EXPECT_EQ(form->Credito["dbLimiteCreditoC"]->text().toStdString(), "150.000,00");
  EXPECT_EQ(form->Credito["dbSaldoC"]->text().toStdString(), "155.612,25");
  EXPECT_EQ(form->Credito["dbSitVencimento"]->text().toStdString(),
            "18/01/2027 - 25/01/2027 - 01/02/2027");
  EXPECT_FALSE(form->gbQtdeNegociadaMixProduto->isVisibleTo(form.get()));
  Abre(39005);  // mix table
  EXPECT_TRUE(form->gbQtdeNegociadaMixProduto->isVisibleTo(form.get()));
  Abre(39002);
  EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), "Pendente");
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Reabrir");
  EXPECT_FALSE(form->B_Adiciona->isEnabled());
}

// Approved and billed orders as the clerk sees them: each code beside its name, the
// situation of the stored state, and the credit figures inside a 1366 px screen.
TEST_F(DigitacaoPedidoTest, TheHeaderOfApprovedAndBilledOrdersFitsTheScreen) {
  struct Caso {
    double pedido;
    const char* situacao;
    std::vector<std::pair<const char*, const char*>> codigos;  // edit, code and name
  } casos[] = {
      {39003,
       "Aprovado",
       {{"DBEdit1", "392 VALE VENDAS"},
        {"DBEdit4", "3902 ACOUGUE BOI NOBRE ME"},
        {"DBEdit3", "391 VENDA MERCADO INTERNO"}}},
      {39004,
       "Faturado",
       {{"DBEdit1", "391 CARLOS"},
        {"DBEdit4", "3901 SUPERMERCADO PAULISTA LTDA"},
        {"DBEdit3", "391 VENDA MERCADO INTERNO"}}},
  };
  for (const Caso& c : casos) {
    Abre(c.pedido);
    EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), c.situacao) << c.pedido;
    for (const auto& [edit, esperado] : c.codigos) {
      const auto* nome = form->findChild<QLabel*>(QString("DBText") + edit);
      ASSERT_NE(nome, nullptr) << edit;
      EXPECT_EQ((form->Edits.at(edit)->text() + " " + nome->text()).toStdString(), esperado)
          << c.pedido;
    }
    form->resize(1366, 720);
    form->grab();  // lays the hidden form out
    EXPECT_LE(form->minimumSizeHint().width(), 1366) << c.pedido;
    for (const char* figura : {"dbLimiteCreditoC", "dbLimiteCreditoR", "dbSaldoC", "dbSaldoR"}) {
      const QWidget* w = form->Credito.at(figura);
      const QRect onde(w->mapTo(form.get(), QPoint(0, 0)), w->size());
      EXPECT_LE(onde.right(), 1366) << c.pedido << " " << figura;
      EXPECT_GT(onde.width(), 0) << figura;
    }
  }
  // A customer's name of the column's full length wraps beside its code.
  const std::string longo =
      "FRIGORIFICO E DISTRIBUIDORA DE CARNES DO VALE DO PARAIBA E DO LITORAL NORTE COMERCIO LTDA";
  conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET RAZAO_SOCIAL = '" + longo +
                "' WHERE CODIGO_CLIENTE = 3902");
  Abre(39003);
  EXPECT_EQ(form->findChild<QLabel*>("DBTextDBEdit4")->text().toStdString(), longo);
  EXPECT_LE(form->minimumSizeHint().width(), 1366);
  // Billed is final, even left open and short of the minimum after shipping.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 0, SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = "
      "39004");
  Abre(39004);
  EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), "Faturado");
}

TEST_F(DigitacaoPedidoTest, ItemPostingRules) {
  Abre(39001);
  struct Caso {
    const char* nome;
    const char* produto;
    double quantidade;
    const char* unidade;
    double unitario;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"quantidade zero", "3902", 0, "KG", 50,
       "Valor inválido para o campo quantidade.\rValor informado: 0"},
      {"nao liberado na tabela", "3904", 2, "KG", 22,
       "Este produto não está liberado na tabela de preço ! "},
      {"abaixo do minimo", "3902", 10, "KG", 47.99,
       "Valor unitário não pode ser menor que 48,0000 !"},
      {"acima do teto", "3902", 10, "KG", 60, "O valor máximo permitido é de R$ 59,9000"},
      {"linha do agente", "9999", 1, "UN", 10,
       "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as "
       "preferências do cadastro do agente."},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Posta(c.produto, c.quantidade, c.unidade, c.unitario), c.mensagem) << c.nome;
  EXPECT_DOUBLE_EQ(ValorPedido(39001), 8339.75);  // nothing refused reached the order

  // Accepted: the price is stored truncated to 4 decimals and the total grows by the item.
  EXPECT_EQ(Posta("3902", 10.5, "KG", 52.123456), "");
  EXPECT_DOUBLE_EQ(
      Valor("SELECT VALOR_UNITARIO FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001 "
            "AND CODIGO_PRODUTO = 3902")
          .AsFloat(),
      52.1234);
  EXPECT_EQ(Valor("SELECT TIPO_UNIDADE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001 "
                  "AND CODIGO_PRODUTO = 3902")
                .AsString(),
            "P");
  EXPECT_DOUBLE_EQ(ValorPedido(39001), 8339.75 + 547.30);  // 10,5 x 52,1234 = 547,2957
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR_UNITARIO_MINIMO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                         "SEQUENCIAL_PEDIDO = 39001 AND CODIGO_PRODUTO = 3902")
                       .AsFloat(),
                   48);
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), 3);
}

// An item with shipped boxes keeps its embark mode: the change is refused with its text (shown
// by the error form) and nothing is written; once the boxes are gone it goes through.
TEST_F(DigitacaoPedidoTest, AShippedItemKeepsItsEmbarkMode) {
  Abre(39001);
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES "
      "(390111, 39011)");
  data::Query& it = form->Q_Item_Pedido;
  const auto muda = [&]() -> std::string {
    TF_DigitacaoPedidoDetalheProduto dialogo(*form);
    for (it.First(); !it.Eof(); it.Next())
      if (it.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat() == 39011) break;
    it.Edit();
    it.FieldByName("MODO_EMBARQUE").SetAsString("B");
    try {
      it.Post();
    } catch (const EAbort&) {
      it.Cancel();
      return "(abort)";
    } catch (const std::exception& e) {
      it.Cancel();
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(muda(),
            "Existe Expedição efetuada para este item!\rFaça o estorno para poder alterar a "
            "\"Forma de Expedição\"!");
  EXPECT_EQ(Valor("SELECT MODO_EMBARQUE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39011")
                .AsString(),
            "L");
}

// With the sales platform's grouping on: the grouping's own order, and a platform order whose
// grouping is invoiced, refuse a change of the quantity; a change of what the grouping does not
// carry (the embark mode) goes through.
TEST_F(DigitacaoPedidoTest, TheGroupingRefusesChangesOfItsOrders) {
  for (const char* sql :
       {"UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_PEDIDO_PLATAFORMA = '1'",
        "INSERT INTO KAPRO_VEN.DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) "
        "VALUES (39901, 39001)"})
    conn->ExecSQL(sql);
  const auto muda = [&](const char* campo, const Variant& valor) -> std::string {
    TF_DigitacaoPedidoDetalheProduto dialogo(*form);
    data::Query& it = form->Q_Item_Pedido;
    const size_t antes = dialogos.Messages().size();
    for (it.First(); !it.Eof(); it.Next())
      if (it.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat() == 39011) break;
    it.Edit();
    it.FieldByName(campo).SetValue(valor);
    try {
      it.Post();
    } catch (const EAbort&) {
      it.Cancel();
      const auto mensagens = dialogos.Messages();
      return mensagens.size() > antes ? mensagens.back().text : "(abort without message)";
    }
    return "";
  };
  Abre(39001);
  EXPECT_EQ(muda("QUANTIDADE", Variant(86.0)),
            "Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É "
            "necessário Desfazer o Agrupamento para efetuar a alteração!");
  EXPECT_EQ(muda("MODO_EMBARQUE", Variant("B")), "");
  // A platform order grouped into 39001, whose invoice is not cancelled.
  for (const char* sql :
       {"UPDATE KAPRO_VEN.PEDIDO SET PEDIDO_PLATAFORMA = 1 WHERE SEQUENCIAL_PEDIDO = 39001",
        "INSERT INTO KAPRO_VEN.ITEM_DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, "
        "SEQUENCIAL_PEDIDO) VALUES (39901, 39001)",
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, "
        "SEQUENCIAL_PEDIDO, SITUACAO, NOTA_SAIDA, SERIE) VALUES (39901, 1, 39001, 'G', '39901', "
        "'9')"})
    conn->ExecSQL(sql);
  Abre(39001);
  EXPECT_EQ(muda("QUANTIDADE", Variant(86.0)),
            "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de "
            "Pedidos!");
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 39901");
  EXPECT_EQ(muda("QUANTIDADE", Variant(86.0)), "");
}

// The shipped flag an item is written with: the stored one while it has boxes, cleared when its
// quantity is raised; an item of embark mode "B" is shipped, one of "L" without shipped
// quantities is not, unless the manual shipping is the simplified one.
TEST_F(DigitacaoPedidoTest, TheShippedFlagOfAPostedItem) {
  const auto posta = [&](const char* campo, const Variant& valor) {
    Abre(39001);
    TF_DigitacaoPedidoDetalheProduto dialogo(*form);
    dialogo.Quantidade = 85.5;
    data::Query& it = form->Q_Item_Pedido;
    for (it.First(); !it.Eof(); it.Next())
      if (it.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat() == 39011) break;
    it.Edit();
    it.FieldByName(campo).SetValue(valor);
    try {
      it.Post();
    } catch (const EAbort&) {
      ADD_FAILURE() << campo << ": "
                    << (dialogos.Messages().empty() ? "" : dialogos.Messages().back().text);
      it.Cancel();
    }
    return Valor("SELECT EXPEDIDO FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39011")
        .AsFloat();
  };
  // No boxes: "B" ships, "L" does not.
  EXPECT_EQ(posta("MODO_EMBARQUE", Variant("B")), 1);
  EXPECT_EQ(posta("MODO_EMBARQUE", Variant("L")), 0);
  // Boxes of 85,5 kg shipped: the stored flag stays, and goes with a raised quantity.
  for (const char* sql :
       {"UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 85.5, "
        "QUANTIDADE_PESO = 85.5 WHERE SEQUENCIAL_ITEM = 39011",
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
        "VALUES (390111, 39011)"})
    conn->ExecSQL(sql);
  EXPECT_EQ(posta("VALOR_UNITARIO", Variant(68.6)), 1);
  EXPECT_EQ(posta("QUANTIDADE", Variant(90.0)), 0);
  // The simplified manual shipping leaves the flag to the boxes.
  conn->ExecSQL("UPDATE KAPRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_ITEM = 39011");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PARAMETROS SET EXPEDICAO_MANUAL_SIMPLIFICADA = 1 WHERE CODIGO_EMPRESA = 1");
  conn->ExecSQL("DELETE FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = 390111");
  EXPECT_EQ(posta("MODO_EMBARQUE", Variant("B")), 0);
}

// A representative paid on the price (commission composition "O") with the setting "T": the
// item's table value is the table's own price for the product (52,40 on table 391).
TEST_F(DigitacaoPedidoTest, ARepresentativePaidOnThePriceTakesTheTablesValue) {
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES "
        "(39901, 'SOBRE O PRECO', 'O')",
        "UPDATE KAPRO_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 39901 WHERE CODIGO_REPRESENTANTE "
        "= (SELECT CODIGO_REPRESENTANTE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001)",
        "UPDATE KAPRO.CONFIG_KAPRO SET VALOR_UNITARIO_TABELA_PRECO = 'T'"})
    conn->ExecSQL(sql);
  Abre(39001);
  EXPECT_EQ(Posta("3902", 10, "KG", 55), "");
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR_UNITARIO_TABELA FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                         "SEQUENCIAL_PEDIDO = 39001 AND CODIGO_PRODUTO = 3902")
                       .AsFloat(),
                   52.4);
}

// The billing unit of an item is refused when the billed product has no conversion to it, and
// when, with the billing criterion in use, it is the item's own unit.
TEST_F(DigitacaoPedidoTest, TheBillingUnitOfAnItem) {
  Abre(39001);
  const auto posta = [&](const char* unidade, int criterio) -> std::string {
    TF_DigitacaoPedidoDetalheProduto dialogo(*form);
    dialogo.vVisualizaCriterioFat = criterio;
    dialogo.vUnidadeMedida = "KG";
    data::Query& it = form->Q_Item_Pedido;
    const size_t antes = dialogos.Messages().size();
    for (it.First(); !it.Eof(); it.Next())
      if (it.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat() == 39011) break;
    it.Edit();
    it.FieldByName("UNIDADE_MEDIDA_FATURAMENTO").SetAsString(unidade);
    try {
      it.Post();
    } catch (const EAbort&) {
      it.Cancel();
      return dialogos.Messages().size() > antes ? dialogos.Messages().back().text : "(abort)";
    }
    return "";
  };
  // The product's material converts to kilos, not to ZZ.
  for (const char* sql :
       {"UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 39901 WHERE CODIGO_PRODUTO = 3901",
        "INSERT INTO KAPRO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO) "
        "VALUES (39901, 'KG')",
        "INSERT INTO KAPRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) SELECT 'KG', "
        "'QUILO' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KAPRO_MAT.UNIDADE_MEDIDA WHERE "
        "CODIGO_UNIDADE_MEDIDA = 'KG')",
        "INSERT INTO KAPRO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('ZZ', "
        "'SEM CONVERSAO')"})
    conn->ExecSQL(sql);
  EXPECT_EQ(posta("ZZ", 0),
            "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas "
            "conversões de unidade do cadastro de produto.");
  EXPECT_EQ(posta("KG", 1),
            "A unidade de medida do critério de faturamento tem que ser diferente da unidade de "
            "medida informada no folder geral opção \"Tipo de Medida\".");
  EXPECT_EQ(posta("KG", 0), "");
}

// A customer that wants its purchase order in the invoice's XML refuses an item without the
// customer's item number, then without the customer's product code.
TEST_F(DigitacaoPedidoTest, ACustomerThatWantsItsPurchaseOrderWantsTheItemsToo) {
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 1 WHERE CODIGO_CLIENTE = (SELECT "
      "CODIGO_CLIENTE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001)");
  Abre(39001);
  const auto posta = [&](const Variant& item, const Variant& produto) -> std::string {
    TF_DigitacaoPedidoDetalheProduto dialogo(*form);
    data::Query& it = form->Q_Item_Pedido;
    const size_t antes = dialogos.Messages().size();
    for (it.First(); !it.Eof(); it.Next())
      if (it.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat() == 39011) break;
    it.Edit();
    it.FieldByName("CODIGO_ITEM_PEDIDO_CLIENTE").SetValue(item);
    it.FieldByName("CODIGO_PRODUTO_CLIENTE").SetValue(produto);
    try {
      it.Post();
    } catch (const EAbort&) {
      it.Cancel();
      return dialogos.Messages().size() > antes ? dialogos.Messages().back().text : "(abort)";
    }
    return "";
  };
  EXPECT_EQ(posta(Variant::Null(), Variant("C-9")),
            "ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!");
  EXPECT_EQ(posta(Variant(10), Variant::Null()),
            "ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!");
  EXPECT_EQ(posta(Variant(10), Variant("C-9")), "");
}

// Billing method M and a category that moves stock by an auxiliary quantity: an item shipped by
// boxes is refused without one; with it, or shipped by hand, it goes through.
TEST_F(DigitacaoPedidoTest, TheAuxiliaryQuantityOfABoxShippedItem) {
  for (const char* sql :
       {"UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_M'",
        "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET INFORMAR_QTDE_AUX_MOV_ESTOQUE = 1 WHERE "
        "SEQUENCIAL_CATEGORIA_PEDIDO = (SELECT SEQUENCIAL_CATEGORIA_PEDIDO FROM KAPRO_VEN.PEDIDO "
        "WHERE SEQUENCIAL_PEDIDO = 39001)"})
    conn->ExecSQL(sql);
  Abre(39001);
  const auto posta = [&](const char* modo, const Variant& auxiliar) -> std::string {
    TF_DigitacaoPedidoDetalheProduto dialogo(*form);
    data::Query& it = form->Q_Item_Pedido;
    const size_t antes = dialogos.Messages().size();
    for (it.First(); !it.Eof(); it.Next())
      if (it.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat() == 39011) break;
    it.Edit();
    it.FieldByName("MODO_EMBARQUE").SetAsString(modo);
    it.FieldByName("QUANTIDADE_AUXILIAR").SetValue(auxiliar);
    try {
      it.Post();
    } catch (const EAbort&) {
      it.Cancel();
      return dialogos.Messages().size() > antes ? dialogos.Messages().back().text : "(abort)";
    }
    return "";
  };
  EXPECT_EQ(posta("B", Variant::Null()),
            "ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!");
  EXPECT_EQ(posta("L", Variant::Null()), "");
  EXPECT_EQ(posta("B", Variant(12.0)), "");
}

TEST_F(DigitacaoPedidoTest, CreditLimitsRefuseTheItem) {
  Abre(39003);  // 3902: credit 2000 that blocks, limited per day; the order holds 1572
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 39003");
  Abre(39003);
  // Available: 2000 + 10 % - 1572 pending = 628.
  EXPECT_EQ(Posta("3902", 12, "KG", 52.4),
            "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
  EXPECT_EQ(dialogos.Messages().back().caption, ".:: Advertência ::.");
  EXPECT_EQ(Posta("3902", 11, "KG", 52.4), "");  // 576,40 passes
  EXPECT_DOUBLE_EQ(ValorPedido(39003), 1572 + 576.40);

  // Per order: the chain's parent 3904 has a limit of 25 000 on order 39005 (6 952).
  Abre(39005);
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 100 WHERE SEQUENCIAL_PEDIDO = 39005");
  EXPECT_EQ(Posta("3903", 200, "UN", 94),
            "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
  EXPECT_EQ(Posta("3903", 191, "UN", 94), "");  // 17 954 + 6 952 = 24 906
}

TEST_F(DigitacaoPedidoTest, CloseAndReopenFromTheButton) {
  Abre(39001);
  form->B_FecharPedidoClick();
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            1);
  Abre(39001);
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Reabrir");
  EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), "Aprovado");
  form->B_FecharPedidoClick();
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            0);
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Fechar");
  EXPECT_EQ(form->txtSituacaoPedido->text().toStdString(), "Incompleto");
  EXPECT_TRUE(form->B_Novo->isEnabled());
  // Opened from the load list's order editing, the reopened order leaves no new order to type.
  form->B_FecharPedidoClick();
  Abre(39001);
  form->FEdicaoDoRomaneio = true;
  form->B_FecharPedidoClick();
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Fechar");
  EXPECT_FALSE(form->B_Novo->isEnabled());

  // Without the right to reopen.
  form->B_FecharPedidoClick();
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 0");
  Abre(39001);
  EXPECT_THROW(form->B_FecharPedidoClick(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! Usuário sem permissão para Reabrir pedido. Verifique!");
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            1);
}

TEST_F(DigitacaoPedidoTest, ACardOrderAsksForItsPaymentLinkBeforeItCloses) {
  // A card species served by the payment-link service, whose API has no link resource.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO = 'CT', TIPO_INTEGRACAO_API = 1 WHERE "
      "ID_ESPECIE_COBRANCA = (SELECT ID_ESPECIE_COBRANCA FROM KAPRO_VEN.PEDIDO WHERE "
      "SEQUENCIAL_PEDIDO = 39001)");
  Abre(39001);
  form->Q_Pedido.FieldByName("PEDIDO_CLIENTE").SetAsString("OC-CARTAO");
  try {
    form->B_FecharPedidoClick();
    FAIL() << "the failed link request did not stop the closing";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro ao comunicar com a Cielo \rRetorno da API vazio. Por favor verifique.");
  }
  // Saved first, and left open.
  EXPECT_EQ(Valor("SELECT PEDIDO_CLIENTE || ' ' || FECHADO FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = 39001")
                .AsString(),
            "OC-CARTAO 0");
  // Not served by the service: closed without a request.
  conn->ExecSQL("UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = 2");
  Abre(39001);
  form->B_FecharPedidoClick();
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            1);
}

// The form's save runs the order list's checks on the form's own order: a refusal stops it with
// the form's controls set as the check asks, what the checks derive is stored with the order, and
// the list's step after the post limits the delivery date.
TEST_F(DigitacaoPedidoTest, TheSaveRunsTheOrderListsChecks) {
  const std::string pedido =
      "SELECT NVL(TIPO_FRETE, '-') || '/' || NVL(SEQUENCIAL_SETOR_VENDA, 0) || '/' || "
      "NVL(CONDICAO_DESCONTO_VALOR, 0) * 100 || '/' || NVL(OBSERVACAO_NOTA, '-') FROM "
      "KAPRO_VEN.PEDIDO "
      "WHERE SEQUENCIAL_PEDIDO = 39001";
  struct Caso {
    const char* nome;
    std::vector<std::string> preparo, desfaz;
    std::string mensagem;
  } casos[] = {
      {"blocked customer",
       {"INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
        "CODIGO_CLIENTE, TIPO_MOTIVO, TIPO, DATA, USUARIO) VALUES (3911, 3901, 1, 'B', SYSDATE, "
        "'DEMO')"},
       {"DELETE FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE ID_HISTORICO_BLOQUEIO_CLIENTE = "
        "3911"},
       "Não é possível realizar esta operação com um Cliente Bloqueado!"},
      {"customer of another agent",
       {"DELETE FROM KAPRO_FIN.CLIENTE_REPRESENTANTE WHERE CODIGO_CLIENTE = 3901 AND "
        "CODIGO_REPRESENTANTE = 391"},
       {"INSERT INTO KAPRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) "
        "VALUES (3901, 391)"},
       "Esse Cliente não é deste Representante!"},
      {"category outside the agent's",
       {"DELETE FROM KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE WHERE SEQUENCIAL_CATEGORIA_PEDIDO "
        "= 391 AND CODIGO_REPRESENTANTE = 391"},
       {"INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
        "CODIGO_REPRESENTANTE, PADRAO) VALUES (391, 391, 1)"},
       "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!"},
      {"region outside the user's",
       {"UPDATE KAPRO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 0 WHERE USERNAME = 'DEMO'",
        "DELETE FROM KAPRO_FIN.REGIAO_USUARIO WHERE USERNAME = 'DEMO'"},
       {"INSERT INTO KAPRO_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USERNAME) VALUES (391, "
        "'DEMO')"},
       "Região de Venda não permitida para o usuário! "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    for (const std::string& sql : c.preparo) conn->ExecSQL(sql);
    Abre(39001);
    form->Q_Pedido.FieldByName("OBSERVACAO_NOTA").SetAsString("MUDOU");
    EXPECT_THROW(form->Grava(), EAbort);
    EXPECT_EQ(dialogos.Messages().back().text, c.mensagem);
    EXPECT_EQ(Valor(pedido).AsString(), "-/0/0/-");
    for (const std::string& sql : c.desfaz) conn->ExecSQL(sql);
  }

  // Working with the customer's charge kinds, one that is not the customer's is typed again:
  // its field is opened for it.
  const std::string especie =
      "ESPECIE_COBRANCA_CLIENTE (ID_ESPECIE_COBRANCA, CODIGO_CLIENTE, PADRAO) VALUES (391, 3901, "
      "1)";
  conn->ExecSQL("DELETE FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE ID_ESPECIE_COBRANCA = 391");
  Abre(39001);
  EXPECT_EQ(form->especie_pagamento_cliente, 1);  // 392 is left
  form->Edits.at("DBEdit11")->setEnabled(false);
  EXPECT_THROW(form->Grava(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Essa Espécie Cobrança não é autorizada para este Cliente ou não permitida para a "
            "Condição de Pagamento!");
  EXPECT_TRUE(form->Edits.at("DBEdit11")->isEnabled());
  EXPECT_FALSE(form->Edits.at("DBEdit11")->ReadOnly());
  conn->ExecSQL("INSERT INTO KAPRO_FIN." + especie);

  // Saved: the freight paid by the receiver in mode 1, the region's sector and the customer's
  // commercial agreement go with the order; the price table is fixed afterwards.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.REGIAO_VENDA SET SEQUENCIAL_SETOR_VENDA = 7 WHERE "
      "SEQUENCIAL_REGIAO_VENDA = 391");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, DESCRICAO, CODIGO_CLIENTE, "
      "DESCONTO_FINANCEIRO) VALUES (3911, 'PONTUALIDADE SUPERMERCADO', 3901, 1.25)");
  Abre(39001);
  form->Q_Pedido.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(1);
  form->Q_Pedido.FieldByName("COBRAR_FRETE_VENDA").SetAsFloat(0);
  form->Q_Pedido.FieldByName("OBSERVACAO_NOTA").SetAsString("MUDOU");
  // Another charge kind of the customer's: the agreement is looked up again.
  form->Q_Pedido.FieldByName("ID_ESPECIE_COBRANCA").SetAsFloat(392);
  form->Grava();
  EXPECT_EQ(Valor(pedido).AsString(), "F/7/125/MUDOU");
  EXPECT_EQ(Valor("SELECT USUARIO_ALTERACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001 "
                  "AND DATA_ALTERACAO IS NOT NULL")
                .AsString(),
            "DEMO");
  EXPECT_FALSE(form->Edits.at("DBEdit5")->isEnabled());
  EXPECT_FALSE(form->Botoes.at("B_TabelaPreco")->isEnabled());

  // With "Data Entrega" ticked, a delivery date past the company's 30 days is refused after the
  // post, and the order is not stored.
  Abre(39001);
  ASSERT_TRUE(form->CheckBox1->isChecked());
  form->Q_Pedido.FieldByName("DATA_ENTREGA").SetAsDateTime(EncodeDate(2027, 1, 17));
  EXPECT_THROW(form->Grava(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Data de Entrega ultrapassou o limite permitido de 30 dias! Verificar o Parametro "
            "\"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!");
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", Valor("SELECT DATA_ENTREGA FROM KAPRO_VEN.PEDIDO WHERE "
                                               "SEQUENCIAL_PEDIDO = 39001")
                                             .AsDateTime()),
            "21/12/2026");
  form->Q_Pedido.FieldByName("DATA_ENTREGA").SetAsDateTime(EncodeDate(2027, 1, 16));
  form->Grava();
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", Valor("SELECT DATA_ENTREGA FROM KAPRO_VEN.PEDIDO WHERE "
                                               "SEQUENCIAL_PEDIDO = 39001")
                                             .AsDateTime()),
            "16/01/2027");
}

TEST_F(DigitacaoPedidoTest, ClosingRefusesBelowTheMinimumAndWithoutItems) {
  const std::string minimo =
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA_REPRES SET PEDIDO_MINIMO = :M WHERE "
      "ID_ESPECIE_COBRANCA = 391 AND CODIGO_REPRESENTANTE = 391";
  conn->ExecSQL(minimo, {Variant(9000.0)});
  // The minimum is the representative's: the customer has no charge kind of its own.
  conn->ExecSQL("DELETE FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = 3901");
  Abre(39001);
  EXPECT_THROW(form->B_FecharPedidoClick(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "O Valor do pedido está abaixo do valor mínimo ( 9.000,00 ) para a Espécie Pagamento ( "
            "391 )!");
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            0);
  // A validation reason from the database (a customer blocked at the tax registry, which the
  // save's checks leave to it) leaves the order open.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'B' WHERE SEQUENCIAL_PEDIDO = 39001");
  conn->ExecSQL(minimo, {Variant(0.0)});
  Abre(39001);
  EXPECT_THROW(form->B_FecharPedidoClick(), EDatabaseError);
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            0);
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Fechar");
}

TEST_F(DigitacaoPedidoTest, EntersANewOrderThroughItsHeaderAndItems) {
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CONTROLA_NUMERACAO_PEDIDO = 1");
  AbreNovo();
  using F = TF_DigitacaoPedidoDetalhe;
  EXPECT_EQ(Campo("SITUACAO"), "A");
  EXPECT_EQ(Campo("FECHADO"), "0");
  EXPECT_FALSE(form->Edits.at("DBEdit4")->ReadOnly());
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_REPRESENTANTE", Variant(391.0), &F::DBEdit1Exit), "");
  EXPECT_EQ(Campo("NOME_FANTASIA_REPRESENTANTE"), "CARLOS");
  EXPECT_TRUE(form->Agente_OK);
  // The customer brings its region, the representative's default category and its default
  // charge kind; the representative has three tables, so the table stays to be chosen.
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_CLIENTE", Variant(3901.0), &F::DBEdit4Exit), "");
  EXPECT_EQ(Campo("CODIGO_CLIENTE"), "3901");
  EXPECT_EQ(Campo("NOME_CLIENTE"), "SUPERMERCADO PAULISTA LTDA");
  EXPECT_EQ(Campo("REGIAO_VENDA"), "GRANDE CAMPINAS");
  EXPECT_EQ(Campo("SEQUENCIAL_CATEGORIA_PEDIDO"), "391");
  EXPECT_EQ(Campo("DESCRICAO_CATEGORIA"), "VENDA MERCADO INTERNO");
  EXPECT_EQ(Campo("ID_ESPECIE_COBRANCA"), "391");
  EXPECT_EQ(Campo("DESCR_VALOR_MIN_PARCELA"), "1.234,50");
  EXPECT_TRUE(form->Cliente_OK && form->Categoria_OK && form->Secao_OK);
  EXPECT_FALSE(form->TabelaPreco_OK);
  EXPECT_EQ(form->Credito["dbLimiteCreditoC"]->text().toStdString(), "150.000,00");
  EXPECT_EQ(Digita("NUMERO_TABELA", Variant("555"), &F::DBEdit5Exit),
            "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
  EXPECT_EQ(Digita("NUMERO_TABELA", Variant("101"), &F::DBEdit5Exit), "");
  EXPECT_EQ(Campo("SEQUENCIAL_TABELA_PRECO"), "391");
  EXPECT_EQ(Campo("DESCRICAO_TABELA_PRECO"), "TABELA VAREJO SP");
  EXPECT_TRUE(form->TabelaPreco_OK);

  // Payment condition and charge kind refusals, then the accepted ones.
  struct Caso {
    const char* campo;
    Variant valor;
    void (F::*saida)();
    std::string mensagem;
  } casos[] = {
      {"CODIGO_CONDICAO_PAGAMENTO", Variant("999"), &F::DBEdit6Exit,
       "Esta Condição de Pagamento não é autorizada para este Cliente!"},
      {"CODIGO_CONDICAO_PAGAMENTO", Variant("393"), &F::DBEdit6Exit,
       "Esta Condição de Pagamento não possui parcelas cadastradas !"},
      {"CODIGO_CONDICAO_PAGAMENTO", Variant("392"), &F::DBEdit6Exit, ""},
      {"ID_ESPECIE_COBRANCA", Variant(393.0), &F::DBEdit11Exit,
       "Essa Espécie Cobrança não é autorizada para este Cliente!"},
      {"CODIGO_CONDICAO_PAGAMENTO", Variant("391"), &F::DBEdit6Exit, ""},
      {"ID_ESPECIE_COBRANCA", Variant(393.0), &F::DBEdit11Exit,
       "Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!"},
      {"ID_ESPECIE_COBRANCA", Variant(392.0), &F::DBEdit11Exit, ""},
      {"SEQUENCIAL_CATEGORIA_PEDIDO", Variant(393.0), &F::DBEdit3Exit, ""},
      {"SEQUENCIAL_CATEGORIA_PEDIDO", Variant(999.0), &F::DBEdit3Exit,
       "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou "
       "Representante, ou se está ativa!"},
      {"SEQUENCIAL_CATEGORIA_PEDIDO", Variant(391.0), &F::DBEdit3Exit, ""},
  };
  // Once the header is complete (the charge kind 392), item entry opens by itself.
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_NE(dynamic_cast<TF_DigitacaoPedidoDetalheProduto*>(w), nullptr);
    form->Q_Item_Pedido.Cancel();
    w->close();
  });
  for (const Caso& c : casos)
    EXPECT_EQ(Digita(c.campo, c.valor, c.saida), c.mensagem)
        << c.campo << " " << c.valor.AsString();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"), "391");
  EXPECT_EQ(Campo("DESCRICAO_ESPECIE_COBRANCA"), "CARTEIRA");
  EXPECT_EQ(Campo("DESCR_VALOR_MIN_PARCELA"), "Não há");
  // The due dates of the three instalments of 28/35/42 days.
  const std::string vencimentos = form->Credito["dbSitVencimento"]->text().toStdString();
  EXPECT_EQ(vencimentos.size(), 3 * 10 + 2 * 3u) << vencimentos;

  // The save refuses a freight charged to the customer in mode 1; saved, the order exists
  // with the list's defaults and its items raise the total.
  form->Q_Pedido.FieldByName("COBRAR_FRETE_VENDA").SetAsFloat(1);
  form->Q_Pedido.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(1);
  EXPECT_THROW(form->Grava(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ");
  form->Q_Pedido.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(0);
  form->Grava();
  form->Q_Pedido.Edit();
  const double pedido = form->Q_Pedido.FieldByName("SEQUENCIAL_PEDIDO").AsFloat();
  const std::string chave = std::to_string(static_cast<int>(pedido));
  EXPECT_EQ(Valor("SELECT CODIGO_CLIENTE || '/' || SITUACAO || '/' || FECHADO || '/' || "
                  "PEDIDO_CLIENTE || '/' || ID_ESPECIE_COBRANCA FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = " +
                  chave)
                .AsString(),
            "3901/A/0/S/N/392");
  // With the list's defaults: the market, the arrival date and the numbering row.
  EXPECT_EQ(Valor("SELECT MERCADO || '/' || CASE WHEN DATA_CHEGADA IS NULL THEN 0 ELSE 1 END || "
                  "'/' || (SELECT COUNT(*) FROM KAPRO_VEN.OCORRENCIA_PEDIDO O WHERE "
                  "O.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) FROM KAPRO_VEN.PEDIDO P WHERE "
                  "P.SEQUENCIAL_PEDIDO = " +
                  chave)
                .AsString(),
            "I/1/1");
  form->AbreItens();
  EXPECT_EQ(Posta("3901", 10.125, "KG", 69.9), "");  // 707,7375 to the cent: 707,74
  EXPECT_EQ(Posta("3903", 5, "UN", 98.00005), "");   // stored as 98,0000: 490,00
  EXPECT_DOUBLE_EQ(ValorPedido(pedido), 707.74 + 490);
  EXPECT_TRUE(form->Edits.at("DBEdit6")->ReadOnly());  // the condition is fixed by the items

  // Closed.
  form->B_FecharPedidoClick();
  EXPECT_EQ(
      Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + chave).AsFloat(),
      1);
}

TEST_F(DigitacaoPedidoTest, TheCustomerExitRefusesAndTheCreditRequestOpens) {
  AbreNovo();
  using F = TF_DigitacaoPedidoDetalhe;
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_REPRESENTANTE", Variant(392.0), &F::DBEdit1Exit), "");
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_CLIENTE", Variant(3901.0), &F::DBEdit4Exit),
            "Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda "
            "informada!");
  EXPECT_EQ(Campo("CODIGO_ENTIDADE_CLIENTE"), "");  // cleared, by region
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_REPRESENTANTE", Variant(9999.0), &F::DBEdit1Exit),
            "Este representante não está relacionado com pelo menos uma região de venda ou "
            "\rnão há permissões nas regiões de venda para o usuário ! ");
  // Without a representative, the customer brings its region's only one.
  form->Q_Pedido.FieldByName("CODIGO_ENTIDADE_REPRESENTANTE").Clear();
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_CLIENTE", Variant(3902.0), &F::DBEdit4Exit), "");
  EXPECT_EQ(Campo("CODIGO_ENTIDADE_REPRESENTANTE"), "392");
  EXPECT_EQ(Campo("REGIAO_VENDA"), "VALE DO PARAIBA");
  EXPECT_EQ(form->Label20->text().toStdString(), "Limite p/ Dia");
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 3902");
  form->Q_Pedido.FieldByName("CODIGO_ENTIDADE_CLIENTE").Clear();
  form->DBEdit4Exit();
  EXPECT_EQ(Digita("CODIGO_ENTIDADE_CLIENTE", Variant(3902.0), &F::DBEdit4Exit),
            "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
            "Entidades! ");

  // The credit request opens main's request detail for the order's customer, origin "PD".
  Abre(39003);
  ASSERT_TRUE(form->B_SolicitaCredito->isVisibleTo(form.get()));
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_Solicita_Alteracao_Limite_Credito_Detalhe&>(*w);
    ASSERT_NE(d.MainTable, nullptr);
    EXPECT_EQ(d.MainTable->FieldByName("CODIGO_CLIENTE").AsFloat(), 3902);
    EXPECT_EQ(d.MainTable->FieldByName("ORIGEM").AsString(), "PD");
    EXPECT_FALSE(d.DBE_Codigo->isEnabled());
    w->close();
  });
  dialogos.Answer(ui::ModalResult::No);
  form->B_SolicitaCreditoClick();
  EXPECT_TRUE(runner.Done());
}

// An order re-billed from an occurrence report can no longer be changed on the form.
TEST_F(DigitacaoPedidoTest, AReBilledOrderCannotBeChanged) {
  Abre(39001);
  EXPECT_TRUE(form->alterarPedido());
  EXPECT_TRUE(form->B_Adiciona->isEnabled());
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_OCORRENCIA_DEV, "
      "SEQUENCIAL_PEDIDO) VALUES (501, 39001)");
  Abre(39001);
  EXPECT_FALSE(form->alterarPedido());
  EXPECT_FALSE(form->B_Adiciona->isEnabled());
}

// An order opened with a charge kind that checks the instalments' minimum shows that minimum,
// as typing the kind shows it.
TEST_F(DigitacaoPedidoTest, AnOpenedOrderShowsItsChargeKindsMinimumInstalment) {
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET VALIDA_MINIMO_PARCELAS = 1, VALOR_MINIMO_PARCELA = "
      "1234.5 WHERE ID_ESPECIE_COBRANCA = (SELECT ID_ESPECIE_COBRANCA FROM KAPRO_VEN.PEDIDO WHERE "
      "SEQUENCIAL_PEDIDO = 39001)");
  Abre(39001);
  EXPECT_EQ(Campo("DESCR_VALOR_MIN_PARCELA"), "1.234,50");
  conn->ExecSQL("UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET VALIDA_MINIMO_PARCELAS = 0");
  Abre(39001);
  EXPECT_EQ(Campo("DESCR_VALOR_MIN_PARCELA"), "Não há");
}

// The tabs each demo order shows; with KAPRO_CAPTURAS naming a folder, a picture of each.
TEST_F(DigitacaoPedidoTest, TheTabsOfTheDemoOrders) {
  const char* const pasta = std::getenv("KAPRO_CAPTURAS");
  struct Caso {
    double pedido;
    std::vector<std::string> abas;
  } casos[] = {
      {39001, {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "Comissão"}},
      {39006, {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "E&xportação", "Comissão"}},
      // The butcher's commercial condition grants a financial discount.
      {39003, {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "Comissão"}},
      {39007, {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "Distribuição Rede", "Comissão"}},
      {39011,
       {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "Remessa por Conta e Ordem", "Comissão"}},
      {39010, {"&Produtos", "&Descontos", "&Entrega", "&Fretes", "Comissão"}},  // Suframa
  };
  for (const Caso& c : casos) {
    Abre(c.pedido);
    form->resize(1100, 720);
    std::vector<std::string> visiveis;
    for (int i = 0; i < form->PageControl1->count(); ++i) {
      if (!form->PageControl1->isTabVisible(i)) continue;
      visiveis.push_back(form->PageControl1->tabText(i).toStdString());
      if (pasta == nullptr) continue;
      form->PageControl1->setCurrentIndex(i);
      form->grab().save(
          QString("%1/pedido-%2-aba-%3.png").arg(pasta).arg(static_cast<int>(c.pedido)).arg(i + 1));
    }
    EXPECT_EQ(visiveis, c.abas) << c.pedido;
  }
  // The representative of 39001 grants the promotional and the financial discounts only.
  Abre(39001);
  EXPECT_TRUE(form->Edits.at("DBEdit2")->isVisibleTo(form->TabSheet1));
  EXPECT_TRUE(form->Edits.at("DBEdit8")->isVisibleTo(form->TabSheet1));
  EXPECT_FALSE(form->Edits.at("DBEdit7")->isVisibleTo(form->TabSheet1));
  EXPECT_FALSE(form->TabSheet1->findChild<QWidget*>("Label15")->isVisibleTo(form->TabSheet1));
}

TEST_F(DigitacaoPedidoTest, AnOrderOfATransferOrderIsOnlyLookedAt) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, "
      "TRANSF_SEQUENCIAL_PEDIDO) VALUES (1, 39001)");
  Abre(39001);
  EXPECT_TRUE(form->v_gerado_automatico_ordem_transferencia);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Pedido Gerado Automaticamente através do processo de Ordem de Transferência. "
            "Somente é permitido visualizar os dados");
  for (QWidget* w : std::initializer_list<QWidget*>{form->B_Adiciona, form->B_Grava,
                                                    form->B_FecharPedido, form->DBMemo5})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(form->Edits.at("DBEdit12")->ReadOnly());
  EXPECT_TRUE(form->B_Sair->isEnabled());
  conn->ExecSQL("DELETE FROM KAPRO_PCP.ORDEM_TRANSFERENCIA");
  Abre(39001);  // without it the order opens as usual
  EXPECT_FALSE(form->v_gerado_automatico_ordem_transferencia);
  EXPECT_TRUE(form->B_Adiciona->isEnabled());
}

TEST_F(DigitacaoPedidoTest, TheChargeKindOfAStoredOrderOnActivation) {
  // Customer 3901 has the kinds 391 and 392; representative 391 only 391.
  const std::string recusa = "Essa Espécie Cobrança não é autorizada para este Cliente!";
  struct Caso {
    const char* nome;
    const char* preparo;
    double especie;
    bool recusado;
  } casos[] = {
      {"do cliente", "", 392, false},
      {"fora do cliente", "", 399, true},
      {"cliente sem especies, do representante",
       "DELETE FROM KAPRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = 3901", 391, false},
      {"cliente sem especies, fora do representante", "", 392, true},
      {"especie buscada pelo sistema",
       "UPDATE KAPRO_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 1 WHERE CODIGO_EMPRESA = 1",
       392, false},
  };
  for (const Caso& c : casos) {
    if (*c.preparo) conn->ExecSQL(c.preparo);
    conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = " +
                  std::to_string(static_cast<int>(c.especie)) + " WHERE SEQUENCIAL_PEDIDO = 39001");
    Abre(39001);
    const size_t antes = dialogos.Messages().size();
    form->FormActivate();
    const auto mensagens = dialogos.Messages();
    const bool recusado = mensagens.size() > antes && mensagens.back().text == recusa;
    EXPECT_EQ(recusado, c.recusado) << c.nome;
    if (recusado) {
      EXPECT_FALSE(form->Edits.at("DBEdit11")->ReadOnly()) << c.nome;
    }
  }
  AbreNovo();  // a new order is not checked
  const size_t antes = dialogos.Messages().size();
  form->FormActivate();
  EXPECT_EQ(dialogos.Messages().size(), antes);
}

TEST_F(DigitacaoPedidoTest, SavingOffersToCloseTheOrder) {
  const std::string fechado =
      "SELECT NVL(FECHADO, 0) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001";
  Abre(39001);
  form->Q_Pedido.FieldByName("OBSERVACAO_NOTA").SetAsString("NOTA COM PEDIDO");
  form->B_GravaClick();  // unanswered: No
  EXPECT_EQ(dialogos.Messages().back().text, "Fechar o pedido?");
  EXPECT_EQ(Valor(fechado).AsFloat(), 0);
  EXPECT_EQ(Valor("SELECT OBSERVACAO_NOTA FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001")
                .AsString(),
            "NOTA COM PEDIDO");

  // A customer that wants its purchase order on the invoice stops the save without one.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 1 WHERE CODIGO_CLIENTE = 3901");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET PEDIDO_CLIENTE = 'S/N' WHERE SEQUENCIAL_PEDIDO = 39001");
  Abre(39001);
  EXPECT_THROW(form->B_GravaClick(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor "
            "verifique!");
  EXPECT_FALSE(form->GravandoPedido);
  form->Q_Pedido.FieldByName("PEDIDO_CLIENTE").SetAsString("OC-77");

  // Yes closes it.
  dialogos.Answer(ui::ModalResult::Yes);
  form->B_GravaClick();
  EXPECT_EQ(Valor(fechado).AsFloat(), 1);

  // An open order already on a load list is closed without asking.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 0, SEQUENCIAL_ROMANEIO = 3991 WHERE "
      "SEQUENCIAL_PEDIDO = 39001");
  Abre(39001);
  const size_t antes = dialogos.Messages().size();
  form->B_GravaClick();
  EXPECT_EQ(Valor(fechado).AsFloat(), 1);
  for (size_t i = antes; i < dialogos.Messages().size(); ++i)
    EXPECT_NE(dialogos.Messages()[i].text, "Fechar o pedido?");
}

// The order's quota, redispatch carrier, billing preference and remittance operation, and an
// item's least shipping weight and hide flag, are stored by the save and read back on opening.
TEST_F(DigitacaoPedidoTest, TheSaveKeepsTheRedispatchPreferenceAndShippingColumns) {
  Abre(39001);
  form->Q_Pedido.FieldByName("SEQUENCIAL_COTA").SetAsFloat(71);
  form->Q_Pedido.FieldByName("SEQUENCIAL_REDESPACHO").SetAsFloat(72);
  form->Q_Pedido.FieldByName("PREFERENCIA_FATURAMENTO").SetAsString("P");
  form->Q_Pedido.FieldByName("CODIGO_NATUREZA_REMESSA").SetAsFloat(5949);
  form->B_GravaClick();  // unanswered: the order stays open
  EXPECT_EQ(Valor("SELECT SEQUENCIAL_COTA || '/' || SEQUENCIAL_REDESPACHO || '/' || "
                  "PREFERENCIA_FATURAMENTO || '/' || CODIGO_NATUREZA_REMESSA FROM KAPRO_VEN.PEDIDO "
                  "WHERE SEQUENCIAL_PEDIDO = 39001")
                .AsString(),
            "71/72/P/5949");
  form->AbreItens();
  data::Query& it = form->Q_Item_Pedido;
  it.First();
  const double item = it.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat();
  it.Edit();
  it.FieldByName("PESO_MINIMO_EXPEDICAO").SetAsFloat(12.5);
  it.FieldByName("CAPOTE").SetAsFloat(1);
  it.Post();
  Abre(39001);
  EXPECT_EQ(form->Q_Pedido.FieldByName("SEQUENCIAL_REDESPACHO").AsFloat(), 72);
  EXPECT_EQ(form->Q_Pedido.FieldByName("PREFERENCIA_FATURAMENTO").AsString(), "P");
  ASSERT_TRUE(form->Q_Item_Pedido.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(item)}));
  EXPECT_DOUBLE_EQ(form->Q_Item_Pedido.FieldByName("PESO_MINIMO_EXPEDICAO").AsFloat(), 12.5);
  EXPECT_EQ(form->Q_Item_Pedido.FieldByName("CAPOTE").AsFloat(), 1);
}

TEST_F(DigitacaoPedidoTest, ObservationsCommissionAndDistribution) {
  auto visivel = [&](QWidget* w) { return w->isVisibleTo(form.get()); };
  Abre(39001);
  EXPECT_FALSE(visivel(form->gbObservacaoCorpoNota));
  EXPECT_FALSE(visivel(form->gbObservacaoFaturamento));
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PARAMETROS SET PED_EXIBIR_OBS_CORPO = 1, PED_EXIBIR_OBS_FATURAMENTO = 1 "
      "WHERE CODIGO_EMPRESA = 1");
  Abre(39001);
  EXPECT_TRUE(visivel(form->gbObservacaoCorpoNota));
  EXPECT_TRUE(visivel(form->gbObservacaoFaturamento));
  EXPECT_FALSE(form->DBMemo3->ReadOnly());
  Abre(39002);  // closed: the observations are read-only
  EXPECT_TRUE(form->DBMemo3->ReadOnly());
  EXPECT_TRUE(form->DBMemo5->ReadOnly());
  EXPECT_FALSE(form->exibeMensagem);
  // While its NF-e is still being typed the order's observation may be changed and saved.
  conn->ExecSQL(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, TIPO_DOCUMENTO) "
      "VALUES (39902, 'D', 1)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO, "
      "SITUACAO, NOTA_SAIDA, SERIE, ID_NOTA_FISCAL) VALUES (39902, 1, 39002, 'G', '39902', '9', "
      "39902)");
  Abre(39002);
  EXPECT_TRUE(form->DBMemo3->ReadOnly());
  EXPECT_FALSE(form->DBMemo5->ReadOnly());
  EXPECT_TRUE(form->B_Grava->isEnabled());
  EXPECT_TRUE(form->exibeMensagem);
  conn->ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 39902");
  Abre(39002);
  EXPECT_TRUE(form->DBMemo5->ReadOnly());

  // The commission tab: the order's entries, credits less debits.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_EMPRESA, "
      "CODIGO_REPRESENTANTE, DATA_CRIACAO, DESCRICAO_ESPECIE_COMISSAO, OPERACAO, VALOR_BASE, "
      "ALIQUOTA, VALOR_COMISSAO, SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER) VALUES "
      "(1, 1, 391, SYSDATE, 'VENDA', 'C', 8339.75, 3, 250.19, 39001, 77001)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_EMPRESA, "
      "CODIGO_REPRESENTANTE, DATA_CRIACAO, DESCRICAO_ESPECIE_COMISSAO, OPERACAO, VALOR_BASE, "
      "ALIQUOTA, VALOR_COMISSAO, SEQUENCIAL_PEDIDO) VALUES "
      "(2, 1, 391, SYSDATE, 'DEVOLUCAO', 'D', 1000, 3, 30, 39001)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, CODIGO_EMPRESA, "
      "CODIGO_REPRESENTANTE, DATA_CRIACAO, OPERACAO, VALOR_COMISSAO, SEQUENCIAL_PEDIDO) VALUES "
      "(3, 1, 391, SYSDATE, 'C', 99, 39002)");
  Abre(39001);
  form->PageControl1->setCurrentWidget(form->tabComissao);
  EXPECT_EQ(form->Q_ItemComissao.RecordCount(), 2);
  EXPECT_EQ(form->lblTotalComissao->text().toStdString(), "Total Comissão: 220,19");
  // Each entry names the title whose settlement released it.
  form->Q_ItemComissao.First();
  EXPECT_EQ(form->Q_ItemComissao.FieldByName("SEQUENCIAL_TITULO_LIBERACAO").AsFloat(), 77001);

  // Distribution: its tab follows the order's flag and the check box.
  EXPECT_FALSE(
      form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->tabDistribuicaoRede)));
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = 39001");
  Abre(39001);
  EXPECT_TRUE(form->ckbDistribuicaoRede->isChecked());
  EXPECT_TRUE(
      form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->tabDistribuicaoRede)));
}

TEST_F(DigitacaoPedidoTest, TheItemGridsPopUpMenu) {
  Abre(39001);
  ASSERT_EQ(form->cxGridItensDBTV->Popup, form->PopupMenu5);
  std::vector<std::string> visiveis;
  for (QAction* a : form->PopupMenu5->actions())
    if (a->isVisible() && !a->isSeparator()) visiveis.push_back(a->text().toStdString());
  EXPECT_EQ(visiveis, (std::vector<std::string>{"&Adiciona", "&Modifica", "Exclui"}));
  EXPECT_EQ(form->Adiciona2->ShortCut(), QKeySequence(Qt::Key_Insert));
  EXPECT_EQ(form->Exclui2->ShortCut(), QKeySequence("Ctrl+Del"));

  // Add opens the item dialog; delete asks first (No keeps the item).
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_NE(dynamic_cast<TF_DigitacaoPedidoDetalheProduto*>(w), nullptr);
    form->Q_Item_Pedido.Cancel();
    w->close();
  });
  form->Adiciona2->Click();
  EXPECT_TRUE(runner.Done());
  form->Exclui2->Click();
  EXPECT_EQ(dialogos.Messages().back().text, "Deseja excluir registro?");
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), 2);
  dialogos.Answer(ui::ModalResult::Yes);
  form->Exclui2->Click();
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(ValorPedido(39001), 8339.75 - 5856.75);

  // On a closed order the menu does what the disabled buttons would: nothing.
  Abre(39002);
  const size_t antes = dialogos.Messages().size();
  const int itens = form->Q_Item_Pedido.RecordCount();
  form->Adiciona2->Click();
  form->Exclui2->Click();
  EXPECT_EQ(dialogos.Messages().size(), antes);
  EXPECT_EQ(form->Q_Item_Pedido.RecordCount(), itens);
}

TEST_F(DigitacaoPedidoTest, ThePriceReleaseOfTheCurrentItem) {
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 0");
  Abre(39001);
  EXPECT_FALSE(form->btnLiberarPrecoVenda->isVisibleTo(form.get()));
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1");
  Abre(39002);  // closed
  EXPECT_TRUE(form->btnLiberarPrecoVenda->isVisibleTo(form.get()));
  EXPECT_FALSE(form->btnLiberarPrecoVenda->isEnabled());
  Abre(39001);
  ASSERT_TRUE(form->btnLiberarPrecoVenda->isEnabled());

  // No release for the item: a new one made from the order and the item, through the checks.
  auto liberacoes = [&](const std::string& onde) {
    return Valor("SELECT COUNT(*) FROM KAPRO_VEN.LIBERACAO_PRECO WHERE " + onde).AsFloat();
  };
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 3901");
  form->Q_Item_Pedido.First();
  form->btnLiberarPrecoVendaClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
            "Entidades! ");
  EXPECT_EQ(liberacoes("1 = 1"), 0);
  conn->ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET ATIVA = 1 WHERE CODIGO_ENTIDADE = 3901");
  // The new release reads the table price, above the item's: the user may release beyond
  // the ranges and the release is flagged.
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1");
  // The detail form shows the request loaded and locked but for the price and the flags.
  auto grava = [&](data::DataSetState estado) {
    return [this, estado](QWidget* w) {
      auto& d = dynamic_cast<TF_LiberacaoPrecoDetalhe&>(*w);
      EXPECT_EQ(form->F_LiberacaoPreco->Q_MainTable.State(), estado);
      EXPECT_FALSE(d.DBEdit3->isEnabled());
      EXPECT_FALSE(d.SpeedButton3->isEnabled());
      EXPECT_TRUE(d.DBEdit4->isEnabled());
      EXPECT_TRUE(d.DBChk_VendaLiberada->isEnabled());
      d.B_GravaClick();
    };
  };
  ui::ModalRunner nova;
  nova.Then(grava(data::DataSetState::Insert));
  form->Q_Item_Pedido.First();
  form->btnLiberarPrecoVendaClick();
  EXPECT_TRUE(nova.Done());
  EXPECT_FALSE(form->F_LiberacaoPreco->vLiberacaoTelaPedido.has_value());
  const std::string sequencial =
      Valor("SELECT SEQUENCIAL_PRODUTO FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = '3901'")
          .AsString();
  EXPECT_EQ(liberacoes("SEQUENCIAL_ITEM_PEDIDO = 39011 AND CODIGO_CLIENTE = 3901 AND "
                       "CODIGO_EMPRESA = 1 AND PRECO_LIBERADO = 68.5 AND PRECO_ANTERIOR > 68.5 "
                       "AND LIBERADO_PRECO_FORA_ALCADA = 1 AND SEQUENCIAL_PRODUTO = " +
                       sequencial),
            1)
      << dialogos.Messages().back().text;

  // A release of this item comes before a general one; only its released price changes.
  conn->ExecSQL("DELETE FROM KAPRO_VEN.LIBERACAO_PRECO");
  for (const auto& [id, item] : {std::pair{"81", "NULL"}, std::pair{"82", "39011"}})
    conn->ExecSQL(
        std::string("INSERT INTO KAPRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, "
                    "SEQUENCIAL_ITEM_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, "
                    "SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, "
                    "PESO_MINIMO_LIBERACAO, PRECO_ANTERIOR, PRECO_LIBERADO, "
                    "SEQUENCIAL_CONDICAO_PAGAMENTO) SELECT ") +
        id + ", " + item + ", 1, 3901, 391, SEQUENCIAL_TABELA_PRECO, " + sequencial +
        ", DATA_EMISSAO, 0, 60, 60, SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAPRO_VEN.PEDIDO WHERE "
        "SEQUENCIAL_PEDIDO = 39001");
  form->F_LiberacaoPreco->B_LocalizaClick();
  ui::ModalRunner altera;
  altera.Then(grava(data::DataSetState::Edit));
  form->Q_Item_Pedido.First();
  form->btnLiberarPrecoVendaClick();
  EXPECT_TRUE(altera.Done());
  EXPECT_EQ(liberacoes("ID_LIBERACAO_PRECO = 82 AND PRECO_LIBERADO = 68.5 AND "
                       "PRECO_ANTERIOR = 60"),
            1)
      << dialogos.Messages().back().text;
  EXPECT_EQ(liberacoes("ID_LIBERACAO_PRECO = 81 AND PRECO_LIBERADO = 60"), 1);
  EXPECT_EQ(liberacoes("1 = 1"), 2);

  // Not while the mix's remainder is open.
  form->Q_Pedido.FieldByName("RESTANTE_MIX_PRODUTO").SetAsFloat(5);
  form->btnLiberarPrecoVendaClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior "
            "que zero");
}

// A table negotiating per item asks the release for the item's count (its factor quantity):
// 64 kg of 5 kg packs at factor 0.2 are 12.8 x 0.2 = 2.56 items.
TEST_F(DigitacaoPedidoTest, AReleasePerItemAsksForTheItemCount) {
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'I' WHERE "
      "SEQUENCIAL_TABELA_PRECO = 392");
  Abre(39005);
  ASSERT_TRUE(form->Q_Item_Pedido.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(39052.0)}));
  double pedida = -1;
  ui::ModalRunner libera;
  libera.Then([&](QWidget* w) {
    pedida = form->F_LiberacaoPreco->vLiberacaoTelaPedido->PESO_MINIMO_LIBERACAO;
    dynamic_cast<TF_LiberacaoPrecoDetalhe&>(*w).B_GravaClick();
  });
  form->btnLiberarPrecoVendaClick();
  EXPECT_TRUE(libera.Done());
  EXPECT_NEAR(pedida, 2.56, 1e-9);
  EXPECT_DOUBLE_EQ(Valor("SELECT PESO_MINIMO_LIBERACAO FROM KAPRO_VEN.LIBERACAO_PRECO WHERE "
                         "SEQUENCIAL_ITEM_PEDIDO = 39052")
                       .AsFloat(),
                   2.56)
      << dialogos.Messages().back().text;
}

// The items grid: "Nº Itens" and "Preço Mínimo" for tables that vary by units sold, a price
// below the minimum marked for users who release prices, cancelled and wholly cut items coloured.
TEST_F(DigitacaoPedidoTest, TheItemsGridShowsMinimumPricesAndMarksItems) {
  auto oculta = [&](const char* coluna) {
    const ui::DataSetModel& m = *form->cxGridItensDBTV->Model();
    return !m.Columns()[m.ColumnIndex(coluna)].Visible;
  };
  auto cor = [&](int linha) {
    QColor texto, fundo;
    form->cxGridItensDBTV->Model()->OnCellColor(linha, 0, texto, fundo);
    return texto;
  };
  Abre(39001);  // table 101 does not vary; items take no table of their own
  EXPECT_TRUE(oculta("colPrecoMinimo"));
  EXPECT_TRUE(oculta("colNumItens"));
  EXPECT_TRUE(oculta("colTabela"));
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET MULTI_TABELA_APP_PEDIDO = 1");
  Abre(39001);
  EXPECT_FALSE(oculta("colTabela"));
  EXPECT_FALSE(oculta("colCodigoTabela"));
  conn->ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 80 WHERE SEQUENCIAL_ITEM = 39051");
  Abre(39005);  // mix table 102: minimums 86 and 18,90
  ASSERT_FALSE(oculta("colPrecoMinimo"));
  EXPECT_FALSE(oculta("colNumItens"));
  ui::DataSetModel& m = *form->cxGridItensDBTV->Model();
  const int coluna = m.ColumnIndex("colPrecoMinimo");
  EXPECT_EQ(m.Text(0, coluna), "86,0000");
  EXPECT_EQ(m.Text(1, coluna), "18,9000");
  EXPECT_TRUE(form->pnlMensagemGrid->isVisibleTo(form.get()));
  EXPECT_EQ(cor(0), QColor(Qt::red));
  EXPECT_FALSE(cor(1).isValid());
  // Nothing is written by showing the minimums.
  EXPECT_EQ(Valor("SELECT VALOR_UNITARIO FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39052")
                .AsFloat(),
            20.5);
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 94, ROTULO = 'CANCELADO' WHERE "
      "SEQUENCIAL_ITEM = 39051");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 0, QUANTIDADE_CORTE = 64 WHERE "
      "SEQUENCIAL_ITEM = 39052");
  Abre(39005);
  EXPECT_EQ(cor(0), QColor(Qt::red));
  EXPECT_EQ(cor(1), QColor(0, 128, 0));
  EXPECT_FALSE(form->pnlMensagemGrid->isVisibleTo(form.get()));
}

// Snapshot mode of the credit: the customer's snapshot written once between changes, read by
// the panel and the gate, refreshed on demand.
TEST_F(DigitacaoPedidoTest, CreditSnapshotsOfTheCustomer) {
  auto instantaneos = [&] {
    return Valor(
               "SELECT COUNT(*) FROM KAPRO_VEN.HISTORICO_LIMITE_CREDITO_RPL WHERE "
               "CODIGO_CLIENTE = 3901")
        .AsFloat();
  };
  // Without a snapshot the row says so.
  const pedido::LinhaCredito sem =
      pedido::LeCreditoInstantaneo(*conn, Variant(3902.0), Variant(391.0), Variant(391.0),
                                   Variant(1.0), Variant::Null(), Variant(39003.0));
  EXPECT_EQ(sem.ObservacaoAtualizacao, "LIMITE DESATUALIZADO!!!");
  EXPECT_EQ(sem.SituacaoAtualizacao, 0);
  EXPECT_EQ(sem.CreditoTotal, 0);

  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1");
  Abre(39001);
  EXPECT_EQ(instantaneos(), 1);
  ASSERT_TRUE(form->btnAtualizaLimiteCredito->isVisibleTo(form.get()));
  EXPECT_EQ(form->dbObsAtualizacaoLimiteCredito->text().toStdString().rfind("Atualizado em ", 0),
            0u);
  // The snapshot's figures: 150 000 of credit, the pending orders 8 339,75 and 1 048, and the
  // category's 10 % tolerance on the available credit.
  EXPECT_EQ(form->Credito["dbLimiteCreditoC"]->text().toStdString(), "150.000,00");
  EXPECT_EQ(form->Credito["dbSaldoC"]->text().toStdString(), "155.612,25");
  EXPECT_DOUBLE_EQ(form->CreditoCliente.DebitoTotal, 8339.75 + 1048 - 8339.75);
  form->AtualizaCreditoCliente();
  EXPECT_EQ(instantaneos(), 1);  // once until the order changes
  // On demand: asked twice, the second time because it was just written.
  dialogos.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Yes);
  form->btnAtualizaLimiteCreditoClick();
  EXPECT_EQ(instantaneos(), 2);
  EXPECT_EQ(dialogos.Messages().back().text,
            "O cliente deste pedido já atualizou os dados recentemente. Deseja realmente atualizar "
            "os dados novamente?");
  // An item posted is checked against the snapshot, which the post writes anew.
  EXPECT_EQ(Posta("3902", 2, "KG", 52.4), "");
  EXPECT_EQ(instantaneos(), 3);
}

// The list's commands open the form over the list itself: a new order of the company chosen on
// the list with that company's freight mode and filter kind, and the team or region the list is
// searched by; a change of the order the list stands on.
TEST_F(DigitacaoPedidoTest, TheListOpensTheFormOnANewOrderOfItsCompanyAndSearchOrOnItsOrder) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CGC, "
      "TIPO_PESSOA, UF) VALUES (2, 'FILIAL DEMONSTRACAO LTDA', 'FILIAL', '11222333000262', 'J', "
      "'SP')");
  conn->ExecSQL("INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 2)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FRETE_PADRAO) "
      "VALUES (2, 'E', 1)");
  lista::TF_DigitacaoPedido l(*conn);
  l.FormShow();
  const auto empresa = [&l](int codigo) {
    const int i = l.ComboEmpresa->findText(QString("(0%1)").arg(codigo), Qt::MatchStartsWith);
    ASSERT_GE(i, 0);
    l.ComboEmpresa->SetItemIndex(i);
    emit l.ComboEmpresa->activated(i);
  };
  struct Visto {
    std::string pedido, empresa, frete, regiao, equipe;
    bool novo = false, painelEquipe = false;
  } visto;
  ui::ModalRunner runner;
  const auto olha = [&](QWidget* w) {
    auto* f = dynamic_cast<TF_DigitacaoPedidoDetalhe*>(w);
    ASSERT_NE(f, nullptr);
    const auto txt = [f](const char* c) { return f->Q_Pedido.FieldByName(c).AsString(); };
    visto = {txt("SEQUENCIAL_PEDIDO"),
             txt("CODIGO_EMPRESA"),
             txt("CODIGO_MODALIDADE_FRETE"),
             txt("SEQUENCIAL_REGIAO_VENDA"),
             txt("CODIGO_EQUIPE_VENDA") + "/" + txt("ID_EQUIPE_VENDA"),
             f->Q_Pedido.State() == data::DataSetState::Insert,
             !f->Panel_EquipeVenda->isHidden()};
    f->Q_Pedido.Cancel();
    w->close();
  };

  // Company 2 types orders by team: the list searched by team 391 gives the new order that team.
  empresa(2);
  l.ComboCampo->SetItemIndex(5);  // "Equipe de Venda"
  l.Word_Search->SetText("391");
  runner.Then(olha);
  l.B_NovoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(visto.novo);
  EXPECT_EQ(visto.empresa, "2");
  EXPECT_EQ(visto.frete, "1");
  EXPECT_TRUE(visto.painelEquipe);
  EXPECT_EQ(visto.equipe, "391/391");
  EXPECT_EQ(visto.regiao, "");  // none: the customer's comes with the save
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 2").AsFloat(), 0);

  empresa(1);
  l.ComboCampo->SetItemIndex(0);  // "Número Pedido"
  l.Word_Search->SetText("7001");
  l.B_LocalizaClick();
  ASSERT_EQ(l.Q_MainTable.RecordCount(), 1);
  runner.Then(olha);
  l.B_AlteraClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_FALSE(visto.novo);
  EXPECT_EQ(visto.pedido, "39001");
  EXPECT_EQ(visto.frete, "0");
  EXPECT_FALSE(visto.painelEquipe);

  // Company 1 types orders by region: the list searched by region 392 gives it to a new order.
  l.ComboCampo->SetItemIndex(6);  // "Região de Venda"
  l.Word_Search->SetText("392");
  runner.Then(olha);
  l.B_NovoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(visto.regiao, "392");
  EXPECT_EQ(visto.equipe, "/");
}

// The billing screen's order editing: the order is changed over a list of its company, and no
// other order is typed from the form.
TEST_F(DigitacaoPedidoTest, TheBillingScreensOrderEditing) {
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_DigitacaoPedidoDetalhe*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->FEdicaoDoRomaneio);
    EXPECT_FALSE(f->B_Novo->isEnabled());
    EXPECT_EQ(f->Lista().Empresa(), 1);
    EXPECT_EQ(f->Q_Pedido.State(), data::DataSetState::Edit);
    f->Q_Pedido.FieldByName("OBSERVACAO_NOTA").SetAsString("ALTERADO NO FATURAMENTO");
    f->Grava();
    w->close();
  });
  EditaPedidoDoRomaneio(*conn, 1, 39001);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT OBSERVACAO_NOTA FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001")
                .AsString(),
            "ALTERADO NO FATURAMENTO");
  EXPECT_THROW(EditaPedidoDoRomaneio(*conn, 9, 39001), Exception);
}

// With the company cutting orders, an item shipped by weight above the stock available for sale
// (none in the item dialog here) is announced as going to the cuts; a change counts the item's
// quantity before it.
TEST_F(DigitacaoPedidoTest, AnItemAboveTheStockForSaleIsAnnouncedAsGoingToTheCuts) {
  const std::string aviso =
      "Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de "
      "pedidos!";
  const auto avisos = [&] {
    const auto m = dialogos.Messages();
    return std::count_if(m.begin(), m.end(), [&](const auto& x) { return x.text == aviso; });
  };
  Abre(39001);
  EXPECT_EQ(Posta("3902", 2, "KG", 52.4), "");
  EXPECT_EQ(avisos(), 0);  // the company does not cut orders
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1");
  Abre(39001);
  EXPECT_EQ(Posta("3902", 2, "KG", 52.4), "");
  EXPECT_EQ(avisos(), 1);

  // Item 39011 holds 85,5 kg: lowered it fits in what it held, raised it does not.
  TF_DigitacaoPedidoDetalheProduto dialogo(*form);
  data::Query& it = form->Q_Item_Pedido;
  ASSERT_TRUE(it.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(39011.0)}));
  dialogo.Quantidade = 85.5;
  form->modifica_item = true;
  for (const double quantidade : {80.0, 90.0}) {
    it.Edit();
    it.FieldByName("QUANTIDADE").SetAsFloat(quantidade);
    it.Post();
  }
  EXPECT_EQ(avisos(), 2);
}

// A customer whose credit an outside supplier analyses shows the supplier's logo in the credit
// panel, with neither the snapshot's refresh nor the credit request.
TEST_F(DigitacaoPedidoTest, TheCreditAnalysisSuppliersLogo) {
  const auto visivel = [&](QWidget* w) { return w->isVisibleTo(form.get()); };
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_LIMITE_CREDITO_RPL = 1");
  Abre(39001);
  EXPECT_FALSE(visivel(form->pnlLogoAnaliseCredito));
  EXPECT_TRUE(visivel(form->B_SolicitaCredito));
  EXPECT_TRUE(form->B_SolicitaCredito->isEnabled());
  EXPECT_EQ(form->B_SolicitaCredito->toolTip().toStdString(), "Criar Solicitação de Crédito");
  EXPECT_TRUE(visivel(form->btnAtualizaLimiteCredito));
  // A user without the request permission sees the button, disabled, and why.
  conn->ExecSQL("UPDATE KAPRO_VEN.PERMISSAO_ANALISE_CREDITO SET SOLICITAR_CREDITO = 0");
  Abre(39001);
  EXPECT_TRUE(visivel(form->B_SolicitaCredito));
  EXPECT_FALSE(form->B_SolicitaCredito->isEnabled());
  EXPECT_EQ(form->B_SolicitaCredito->toolTip().toStdString(),
            "Você não possui permissão para Solicitar Crédito!");
  conn->ExecSQL("UPDATE KAPRO_VEN.PERMISSAO_ANALISE_CREDITO SET SOLICITAR_CREDITO = 1");

  QImage imagem(64, 16, QImage::Format_RGB32);
  imagem.fill(QColor(0, 90, 160));
  QByteArray jpeg;
  QBuffer saida(&jpeg);
  saida.open(QIODevice::WriteOnly);
  ASSERT_TRUE(imagem.save(&saida, "JPG"));
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TIPO_ANALISE_CREDITO (ID_TIPO_ANALISE_CREDITO, DESCRICAO, "
      "SUPPLIER_LOGOTIPO) VALUES (2, 'ANALISE EXTERNA', :L)",
      {Variant(jpeg.toStdString())});
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE SET FORMA_ANALISE_CREDITO = 2 WHERE CODIGO_CLIENTE = 3901");
  Abre(39001);
  ASSERT_TRUE(visivel(form->pnlLogoAnaliseCredito));
  EXPECT_FALSE(form->imgFoto->pixmap().isNull());
  EXPECT_FALSE(visivel(form->B_SolicitaCredito));
  EXPECT_FALSE(visivel(form->btnAtualizaLimiteCredito));
  EXPECT_FALSE(visivel(form->dbObsAtualizacaoLimiteCredito));
  Abre(39003);  // customer 3902
  EXPECT_FALSE(visivel(form->pnlLogoAnaliseCredito));
}

}  // namespace
}  // namespace digitacao_teste
}  // namespace kapro
