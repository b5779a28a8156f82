// The order form over the demo orders: items posted through the posting rules (price table,
// minimum and ceiling, credit), the order's total, closing and reopening from the button.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "core/exceptions.h"
#include "platform/ui/form.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

class DigitacaoPedidoTest : public teste::BaseDigitacao {
 protected:
  DigitacaoPedidoTest() {
    static int argc = 1;
    static char nome[] = "test_sales";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  // Opens the order as the list's change command does, without the modal loop.
  void Abre(double pedido) {
    form.reset();
    lista = std::make_unique<TF_DigitacaoPedido>(*conn);
    lista->AbrePedido(pedido);
    lista->MainTable.Edit();
    form.reset(ui::CreateForm<TF_DigitacaoPedidoDetalhe>(*conn, *lista));
    form->FormShow();
  }
  // Posts a new item through the item dialog; the message of a refusal, or "".
  std::string Posta(const char* produto, double quantidade, const char* unidade, double unitario) {
    TF_DigitacaoPedidoDetalheProduto dialogo(*form);
    data::Query& it = form->Q_Item_Pedido;
    const size_t antes = dialogos.Messages().size();
    it.Insert();
    it.FieldByName("CODIGO_PRODUTO").SetAsString(produto);
    it.FieldByName("QUANTIDADE").SetAsFloat(quantidade);
    it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString(unidade);
    it.FieldByName("VALOR_UNITARIO").SetAsFloat(unitario);
    try {
      it.Post();
    } catch (const EAbort&) {
      it.Cancel();
      const auto mensagens = dialogos.Messages();
      return mensagens.size() > antes ? mensagens.back().text : "(abort without message)";
    }
    return "";
  }
  double ValorPedido(double pedido) {
    return Valor("SELECT VALOR_TOTAL FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                 std::to_string(static_cast<int>(pedido)))
        .AsFloat();
  }

  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
  std::unique_ptr<TF_DigitacaoPedido> lista;
  std::unique_ptr<TF_DigitacaoPedidoDetalhe> form;
};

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

TEST_F(DigitacaoPedidoTest, ClosingRefusesBelowTheMinimumAndWithoutItems) {
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA_REPRES SET PEDIDO_MINIMO = 9000 WHERE "
      "ID_ESPECIE_COBRANCA = 391 AND CODIGO_REPRESENTANTE = 391");
  Abre(39001);
  EXPECT_THROW(form->B_FecharPedidoClick(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "O Valor do pedido está abaixo do valor mínimo ( 9.000,00 ) para a Espécie Pagamento ( "
            "391 )!");
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            0);
  // A validation reason from the database leaves the order open.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = NULL WHERE SEQUENCIAL_PEDIDO = 39001");
  Abre(39001);
  EXPECT_THROW(form->B_FecharPedidoClick(), EDatabaseError);
  EXPECT_EQ(Valor("SELECT FECHADO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001").AsFloat(),
            0);
  EXPECT_EQ(form->B_FecharPedido->text().toStdString(), "&Fechar");
}

}  // namespace
}  // namespace kapro
