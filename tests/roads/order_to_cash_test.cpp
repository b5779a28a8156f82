// From the order to the receivable titles: an order typed through the order form, with a price
// released for the customer and a promotional discount, goes onto a load list, is billed
// by the billing desk's code, and its invoice carries the items, taxes, titles and NF-e row the
// rules give.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "billing/faturamento_romaneio.h"
#include "core/datetime.h"
#include "core/exceptions.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/lista/romaneio_pedidos.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

class OrderToCash : public teste::BaseDigitacao {
 protected:
  OrderToCash() {
    static int argc = 1;
    static char nome[] = "test_roads";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    UsuarioDaEmpresa();
    // The customer is in SP (region 1); product 3901 is of ICMS group 7450, which sells to SP
    // under category 391 at 12 % with CST 020 and a 10 % base reduction.
    for (const char* sql :
         {"UPDATE KAPRO_FIN.CLIENTE SET UF = 'SP' WHERE CODIGO_CLIENTE = 3901",
          "INSERT INTO KAPRO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) SELECT 'SP', 'SAO PAULO', 1 "
          "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KAPRO_MAT.ESTADO WHERE UF = 'SP')",
          "UPDATE KAPRO_MAT.ESTADO SET CODIGO_REGIAO_UF = 1 WHERE UF = 'SP'",
          "UPDATE KAPRO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 7450 WHERE CODIGO_PRODUTO = 3901",
          "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
          "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
          "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, REDUCAO) VALUES (74501, 7450, 1, 391, '020', 12, "
          "10)"})
      conn->ExecSQL(sql);
  }
  std::string Linha(const std::string& sql, const std::vector<Variant>& params) {
    auto q = conn->Prepare(sql);
    for (size_t i = 0; i < params.size(); ++i) q->SetParam(static_cast<int>(i), params[i]);
    q->Execute();
    std::string linhas;
    while (q->Next()) {
      if (!linhas.empty()) linhas += " ";
      for (int c = 0; c < q->ColumnCount(); ++c) {
        const Variant v = q->Value(c);
        std::string texto;
        if (v.Type() == VarType::Date) {
          texto = std::to_string(static_cast<long long>(std::floor(v.AsDateTime().Value)));
        } else if (v.IsNumeric()) {
          char numero[32];
          std::snprintf(numero, sizeof numero, "%.2f", v.AsFloat());
          texto = numero;
        } else if (!v.IsNullOrEmpty()) {
          texto = v.AsString();
        }
        linhas += (c ? "|" : "") + texto;
      }
    }
    return linhas;
  }
  // Runs a step of the form; a refusal fails the test with the form's message.
  template <class F>
  void Passo(const char* nome, F&& passo) {
    try {
      passo();
    } catch (const EAbort&) {
      const auto mensagens = dialogos.Messages();
      FAIL() << nome << ": " << (mensagens.empty() ? "(no message)" : mensagens.back().text);
    }
  }
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
};

TEST_F(OrderToCash, OrderWithAReleaseAndADiscountIsBilledWithItsTaxesTitlesAndNfe) {
  const double hoje = std::floor(conn->SysDate().Value);
  // 1. The order, typed through the order form as the list's new command opens it.
  lista::TF_DigitacaoPedido lista(*conn);
  lista.FormShow();
  std::unique_ptr<TF_DigitacaoPedidoDetalhe> form(
      ui::CreateForm<TF_DigitacaoPedidoDetalhe>(*conn, lista));
  form->AbrePedido(0);
  form->Q_Pedido.Insert();
  form->FormShow();
  using F = TF_DigitacaoPedidoDetalhe;
  ui::ModalRunner itemAutomatico;
  itemAutomatico.Then([&](QWidget* w) {
    form->Q_Item_Pedido.Cancel();
    w->close();
  });
  struct Campo {
    const char* Nome;
    Variant Valor;
    void (F::*Saida)();
  };
  for (const Campo& c : {Campo{"CODIGO_ENTIDADE_REPRESENTANTE", Variant(391.0), &F::DBEdit1Exit},
                         Campo{"CODIGO_ENTIDADE_CLIENTE", Variant(3901.0), &F::DBEdit4Exit},
                         Campo{"NUMERO_TABELA", Variant("101"), &F::DBEdit5Exit},
                         Campo{"CODIGO_CONDICAO_PAGAMENTO", Variant("391"), &F::DBEdit6Exit},
                         Campo{"ID_ESPECIE_COBRANCA", Variant(392.0), &F::DBEdit11Exit}}) {
    form->Q_Pedido.FieldByName(c.Nome).SetValue(c.Valor);
    Passo(c.Nome, [&] { (form.get()->*c.Saida)(); });
  }
  form->Q_Pedido.FieldByName("DESCONTO_PROMOCIONAL").SetAsFloat(5);
  form->Q_Pedido.FieldByName("CODIGO_MODALIDADE_FRETE").SetAsFloat(0);
  Passo("Grava", [&] { form->Grava(); });
  form->Q_Pedido.Edit();
  const double pedido = form->Q_Pedido.FieldByName("SEQUENCIAL_PEDIDO").AsFloat();
  ASSERT_GT(pedido, 0);

  // The price released to the customer for today: 64,00 (without it the item form proposes the
  // table's minimum, 62,50).
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
      "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, "
      "PRECO_LIBERADO) SELECT 74501, 1, 3901, 391, 391, SEQUENCIAL_PRODUTO, :D, 64 FROM "
      "KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = 3901",
      {Variant(TDateTime(hoje))});
  // 2. The item: 10 kg of product 3901, priced by the item form's lookup.
  form->AbreItens();
  {
    TF_DigitacaoPedidoDetalheProduto item(*form);
    data::Query& it = form->Q_Item_Pedido;
    it.Insert();
    it.FieldByName("CODIGO_PRODUTO").SetAsString("3901");
    it.FieldByName("QUANTIDADE").SetAsFloat(10);
    it.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("KG");
    item.vSequencialTabelaPreco = 391;
    item.sequencial_produto =
        conn->SelectValue("SELECT SEQUENCIAL_PRODUTO FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO "
                          "= 3901")
            .AsFloat();
    const double preco = item.BuscaPrecoProduto("3901");
    EXPECT_DOUBLE_EQ(preco, 64);
    it.FieldByName("VALOR_UNITARIO").SetAsFloat(preco);
    Passo("item", [&] { it.Post(); });
  }
  // The order is worth 10 x 64,00 = 640,00 and keeps its 5 % promotional discount.
  EXPECT_EQ(Linha("SELECT VALOR_TOTAL, DESCONTO_PROMOCIONAL, SITUACAO FROM KAPRO_VEN.PEDIDO "
                  "WHERE SEQUENCIAL_PEDIDO = :P",
                  {Variant(pedido)}),
            "640.00|5.00|A");

  // 3. Its load list, made and linked by the load-list code.
  const double romaneio = romaneio::GeraNovoRomaneio(*conn, form->Q_Pedido);
  romaneio::VinculaPedido(*conn, pedido, romaneio, "DEMO", TDateTime(hoje), 1.0);
  form.reset();

  // 4. Billed by the billing desk's code.
  billing::OpcoesFaturamento opcoes;
  opcoes.RamoAtividade = "FRIG";
  opcoes.DataFaturamento = TDateTime(hoje);
  ASSERT_TRUE(billing::FaturaRomaneio(*conn, romaneio, opcoes).Faturado);
  const Variant nota = conn->SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :P",
      {Variant(pedido)});
  ASSERT_FALSE(nota.IsNullOrEmpty());
  // The item at the released price: 640,00; the whole 32,00 discount its share; base
  // (640 - 32) x 0,90 = 547,20; ICMS 12 % = 65,664, 65,66.
  EXPECT_EQ(Linha("SELECT QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, "
                  "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_ICMS, ALIQUOTA_REDUCAO, "
                  "BASE_CALCULO_ICMS, VALOR_ICMS FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = :N",
                  {nota}),
            "10.00|64.00|640.00|32.00|020|12.00|10.00|547.20|65.66");
  // The promotional discount row (5 % of 640,00); the invoice: 640,00 - 32,00 = 608,00.
  EXPECT_EQ(Linha("SELECT TIPO, PERCENTUAL, VALOR FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO WHERE "
                  "SEQUENCIAL_NOTA_SAIDA = :N",
                  {nota}),
            "PR|5.00|32.00");
  EXPECT_EQ(Linha("SELECT TOTAL_PRODUTOS, DESCONTO, BASE_CALCULO_ICMS, VALOR_ICMS, VALOR_TOTAL "
                  "FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N",
                  {nota}),
            "640.00|32.00|547.20|65.66|608.00");
  // The titles of 28/35/42 days: 33,3333 % of 608,00 = 202,67 twice, and the rest, 202,66.
  const auto dia = [&](int dias) {
    return std::to_string(static_cast<long long>(hoje) + dias);
  };
  EXPECT_EQ(Linha("SELECT T.VALOR, T.DATA_VENCIMENTO FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
                  "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
                  "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = :N ORDER BY "
                  "T.DATA_VENCIMENTO",
                  {nota}),
            "202.67|" + dia(28) + " 202.67|" + dia(35) + " 202.66|" + dia(42));
  // The NF-e row, in typing, of the invoice's number and total; the order is billed.
  EXPECT_EQ(Linha("SELECT NF.SITUACAO, NF.MODELO_NF, NF.VALOR_TOTAL, CASE WHEN "
                  "NF.NUMERO_DOCUMENTO = TO_NUMBER(NS.NOTA_SAIDA) THEN 1 ELSE 0 END FROM "
                  "KAPRO_NFE.NOTA_FISCAL NF JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = "
                  "NF.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_NOTA_SAIDA = :N",
                  {nota}),
            "D|55|608.00|1.00");
  EXPECT_EQ(Linha("SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                  {Variant(pedido)}),
            "F");
}

}  // namespace
}  // namespace kapro
