// The order form's box of the quantity negotiated per order: the forecast, what remains of it
// after every item change, and the repricing to the minimums of the quantity reached.
#include <gtest/gtest.h>

#include "tests/framework/forms/digita_campo.h"
#include "tests/sales/digitacao_pedido_fixture.h"

namespace kapro {
namespace digitacao_teste {
namespace {

TEST_F(DigitacaoPedidoTest, NegotiatedQuantityPerOrderAndTheRepricing) {
  // Mix table 102, forecast 100: 60 boxes (factor 1) and 64 kg of 5 kg packs (factor 0.2),
  // so the order counts 60 + 12.8 x 0.2 = 62.56 items, 63 to the unit.
  Abre(39005);
  ASSERT_TRUE(form->gbQtdeNegociadaMixProduto->isVisibleTo(form.get()));
  ASSERT_TRUE(form->btnCalcular->isEnabled());
  form->Q_Pedido.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(150);
  form->edtQuantidadePrevistaExit();
  EXPECT_EQ(Campo("RESTANTE_MIX_PRODUTO"), "87");
  form->Q_Pedido.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(60);
  form->edtQuantidadePrevistaExit();
  EXPECT_EQ(Campo("RESTANTE_MIX_PRODUTO"), "0");  // never below zero
  form->Q_Pedido.FieldByName("QUANTIDADE_PREVISTA").SetAsFloat(150);
  form->edtQuantidadePrevistaExit();

  // Short of the forecast: No leaves everything; Yes takes the quantity reached and reprices.
  const std::string unitarios =
      "SELECT SUM(VALOR_UNITARIO) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39005";
  dialogos.Answer(ui::ModalResult::No);
  EXPECT_THROW(form->btnCalcularClick(), EAbort);
  EXPECT_DOUBLE_EQ(Valor(unitarios).AsFloat(), 94 + 20.5);
  dialogos.Answer(ui::ModalResult::Yes);
  form->btnCalcularClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a "
            "quantidade prevista e prosseguir?\r\n(Obs: O Valor Unitário Mínimo será calculado "
            "com base na nova quantidade prevista).");
  EXPECT_EQ(Valor("SELECT QUANTIDADE_PREVISTA || '/' || RESTANTE_MIX_PRODUTO FROM "
                  "KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39005")
                .AsString(),
            "63/0");
  EXPECT_DOUBLE_EQ(Valor(unitarios).AsFloat(), 86 + 18.9);  // the table's minimums
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR_UNITARIO_MINIMO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                         "SEQUENCIAL_ITEM = 39052")
                       .AsFloat(),
                   18.9);
}

// Forecast 100 against 63 items (as above): 37 remain, whatever the order last stored.
TEST_F(DigitacaoPedidoTest, TheRemainingQuantityFollowsEveryItemChange) {
  Abre(39005);
  EXPECT_EQ(Campo("RESTANTE_MIX_PRODUTO"), "37");
  EXPECT_EQ(form->DBText9->text().toStdString(), "37,000");

  // Ten boxes more: 73 items, 27 remain.
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_DigitacaoPedidoDetalheProduto*>(w);
    ASSERT_NE(d, nullptr);
    teste::DigitaESai(d, d->Codigo_Produto, "3903");
    teste::DigitaESai(d, d->DBEdit2, "10");
    teste::DigitaESai(d, d->DBEdit3, "94");
    d->B_Grava->Click();
  });
  form->B_AdicionaClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39005")
                .AsInteger(),
            3);
  EXPECT_EQ(Campo("RESTANTE_MIX_PRODUTO"), "27");
  EXPECT_EQ(form->DBText9->text().toStdString(), "27,000");

  // The new item deleted again: 37 remain.
  ASSERT_TRUE(form->Q_Item_Pedido.Locate("QUANTIDADE", {Variant(10.0)}));
  dialogos.Answer(ui::ModalResult::Yes);
  form->B_ExcluiClick();
  EXPECT_EQ(Campo("RESTANTE_MIX_PRODUTO"), "37");
  EXPECT_EQ(form->DBText9->text().toStdString(), "37,000");
}

}  // namespace
}  // namespace digitacao_teste
}  // namespace kapro
