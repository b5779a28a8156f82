// Invoices built by hand from a load list: the number by the NF-e settings, the header, items
// weighed from the order's boxes (marked and freed again), the balance and tax refusals, the
// customer checks and closing with too few invoices or none.
#include "billing/montagem/gera_nota_saida.h"

#include <gtest/gtest.h>

#include <functional>

#include "billing/montagem/U_Gera_Nota_Saida.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/database_fixture.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::montagem {
namespace {

// Fixture with one load list, 93100, holding two orders of customer 93001. Order 93201 has the
// rump item with weighed boxes and a freight of 15; order 93202 has the charcoal item, with no
// boxes and no freight. The tests drive GeracaoNotas or the form over this data and check the
// outcome in the tables through conn, so the keys and amounts seeded here are the source of the
// numbers they expect.
class GeraNotaSaida : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    conn = Open();
    // Each statement ends at a comma; adjacent literals without one join into a single statement.
    // Rows that others refer to come first. The tax rule is tied to the customer through the
    // region: state ZZ has region 9 and the rule has DESTINO 9.
    for (const char* sql : {
             "INSERT INTO KAPRO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) VALUES ('ZZ', 'TESTE', 9)",
             "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES (93001, "
             "'ACOUGUE TESTE LTDA', 'ZZ')",
             "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, FANTASIA, CODIGO_ENTIDADE) "
             "VALUES (93001, 'ACOUGUE TESTE LTDA', 'ACOUGUE TESTE', 93001)",
             "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
             "SERIE, ESPECIE) VALUES (93001, 'VENDA', '7', 'ND')",
             "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
             "CODIGO_UNIDADE_MEDIDA, SEQUENCIAL_GRUPO_ICMS) VALUES (93001, 93001, 'ALCATRA', "
             "'KG', 93001)",
             "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
             "CODIGO_UNIDADE_MEDIDA, SEQUENCIAL_GRUPO_ICMS) VALUES (93002, 93002, 'CARVAO', "
             "'UN', 93001)",
             "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, "
             "SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
             "CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO) VALUES (93001, 93001, 9, "
             "93001, NULL, 5101)",
             "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, "
             "CODIGO_EMPRESA, DATA) VALUES (93100, 93100, 1, TRUNC(SYSDATE))",
             "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, SITUACAO, SEQUENCIAL_ROMANEIO, "
             "ORDEM_CARREGAMENTO, VALOR_FRETE, DATA_EMISSAO) VALUES (93201, 93201, 1, 93001, "
             "93001, 'F', 93100, 1, 15, TRUNC(SYSDATE))",
             "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, SEQUENCIAL_CATEGORIA_PEDIDO, SITUACAO, SEQUENCIAL_ROMANEIO, "
             "ORDEM_CARREGAMENTO, DATA_EMISSAO) VALUES (93202, 93202, 1, 93001, 93001, 'F', "
             "93100, 2, TRUNC(SYSDATE))",
             // Two pieces of rump at 30.00 less 10 %, three boxes weighed; charcoal unweighed.
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
             "CODIGO_PRODUTO, QUANTIDADE, QUANTIDADE_FATURAR, QUANTIDADE_EXPEDIDO, "
             "VALOR_UNITARIO, DESCONTO, TIPO_UNIDADE, MODO_EMBARQUE, QUANTIDADE_ORIGINAL) VALUES "
             "(93301, 93201, 93001, 2, 2, 2, 30, 10, 'P', 'B', 2)",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
             "CODIGO_PRODUTO, QUANTIDADE, QUANTIDADE_FATURAR, QUANTIDADE_EXPEDIDO, "
             "VALOR_UNITARIO, TIPO_UNIDADE, MODO_EMBARQUE, QUANTIDADE_ORIGINAL) VALUES (93302, "
             "93202, 93002, 5, 5, 5, 12, 'U', 'B', 5)",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, "
             "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO, PESO_EMBALAGEM) VALUES (93401, "
             "93301, 93001, 10, 0.5)",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, "
             "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO, PESO_EMBALAGEM) VALUES (93402, "
             "93301, 93001, 11, 0.5)",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, "
             "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO, PESO_EMBALAGEM) VALUES (93403, "
             "93301, 93001, 12, 0.5)",
             // The company's highest NF so far.
             "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, "
             "CODIGO_EMPRESA, ESPECIE, SERIE, SITUACAO) VALUES (93501, '5000', 1, 'NF', 'U', "
             "'N')",
         })
      conn->ExecSQL(sql);
  }
  void TearDown() override {
    // The connection is released before the base class takes down what it set up.
    conn.reset();
    DatabaseTest::TearDown();
  }
  // A null or empty value reads as 0, so an expected 0 does not tell a zero column from a null
  // one.
  double Numero(const std::string& sql) {
    const Variant v = conn->SelectValue(sql);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  // Runs f and returns the message of the Exception it throws, or an empty string when it throws
  // none; comparing with "" therefore asserts acceptance. An exception of another type is not
  // caught here and fails the test.
  std::string Recusa(const std::function<void()>& f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }
  std::unique_ptr<db::Connection> conn;
};

TEST_F(GeraNotaSaida, NotaComItensDasCaixasEFechamento) {
  GeracaoNotas g(*conn, 93100);
  EXPECT_EQ(g.Pedido(), 93201);
  EXPECT_EQ(g.FantasiaCliente("93001"), "ACOUGUE TESTE");
  EXPECT_EQ(g.FantasiaCliente("0"), "");
  const Variant hoje = conn->SelectValue("SELECT TRUNC(SYSDATE) FROM DUAL");
  // Asked before and after GeraCabecalho: the answer turns true through the header alone, before
  // the invoice has any item.
  EXPECT_FALSE(g.ExisteNotaNoDia(93001, hoje));
  const NumeroNota n = g.GeraCabecalho(1, 93001, 93001, hoje, hoje, Variant(), Variant());
  // With 5000 seeded as the highest NF the number comes out as 5200, not 5001. The queries below,
  // and the form's test, look for this number.
  EXPECT_EQ(n.numero, 5200);
  // The category's own ND and 7 are not used here, since it is not flagged as a document without
  // fiscal validity.
  EXPECT_EQ(n.especie, "NF");
  EXPECT_EQ(n.serie, "U");
  EXPECT_TRUE(g.ExisteNotaNoDia(93001, hoje));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '5200' AND "
                   "SITUACAO = 'G' AND SEQUENCIAL_PEDIDO = 93201 AND SEQUENCIAL_ROMANEIO = 93100"),
            1);

  // An order item without weighed boxes is not found.
  EXPECT_EQ(Recusa([&] { g.PropoeItem("93002", true); }),
            "Este produto não pertence a este pedido! ");
  // The proposal carries the order item's 2 pieces, not the count of its boxes, which is three.
  ItemNota it = g.PropoeItem("93001", true);
  EXPECT_EQ(it.quantidade, 2);
  EXPECT_EQ(it.tipoUnidade, "P");
  EXPECT_EQ(it.valorUnitario, 30);
  EXPECT_EQ(it.desconto, 10);
  // GravaItem returns the key of the new ITEM_SAIDA_PRODUTO row, which the queries below and
  // RemoveItem need. FormatFloat writes that double as a whole number for the SQL text.
  const double item = g.GravaItem(it, 93001, 93001);
  // Two boxes of 10 and 11 kg, 0.5 kg of packaging each.
  EXPECT_DOUBLE_EQ(Numero("SELECT PESO FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
                          "SEQUENCIAL_ITEM_SAIDA = " +
                          FormatFloat("0", item)),
                   20);
  // The seeded tax rule has a null situation, so 040 is what the item gets without one. It is
  // compared as text because a number would lose the leading zero.
  EXPECT_EQ(conn->SelectValue("SELECT CODIGO_SITUACAO_TRIBUTARIA FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO "
                              "WHERE SEQUENCIAL_ITEM_SAIDA = " +
                              FormatFloat("0", item))
                .AsString(),
            "040");
  // Two pieces take two boxes; the third, of 12 kg, stays unmarked.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE DISTRIBUIDO = 1 AND "
                   "ID_ITEM_SAIDA_PRODUTO = " +
                   FormatFloat("0", item)),
            2);
  // Gross is 10 + 11 = 21 with the packaging; net is 9.5 + 10.5 = 20.
  EXPECT_DOUBLE_EQ(g.peso_bruto, 21);
  EXPECT_DOUBLE_EQ(g.peso_liquido, 20);
  g.AtualizaTotais();
  // 20 kg x (30.00 - 10 %) + the order's freight 15.00.
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '5200'"),
                   555);
  // The products' total leaves the freight out: 20 x 27.00 = 540, against 555 for the whole
  // invoice.
  EXPECT_DOUBLE_EQ(
      Numero("SELECT TOTAL_PRODUTOS FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '5200'"), 540);

  // Nothing left of the product: one more piece shows the balance.
  it = g.PropoeItem("93001", true);
  // The balance counts pieces, not boxes: 2 ordered less 2 invoiced is 0, although one weighed box
  // is still free.
  EXPECT_EQ(it.quantidade, 0);
  it.quantidade = 1;
  EXPECT_EQ(Recusa([&] { g.GravaItem(it, 93001, 93001); }),
            "Quantidade maior que a existente no pedido!  O Saldo Atual o este produto é 0");

  // One invoice for two orders: refused; the item removed frees its boxes, and closing with no
  // invoice left deletes the empty header and undoes the billing.
  EXPECT_EQ(g.Fecha(), FechamentoNotas::Recusado);
  g.RemoveItem(item);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE DISTRIBUIDO = 1"), 0);
  // The header keeps no value or weight of the removed item: only the order's freight.
  EXPECT_DOUBLE_EQ(g.peso_bruto, 0);
  EXPECT_DOUBLE_EQ(g.peso_liquido, 0);
  // The first pair spells out its type because the list's element type is deduced from it; the
  // bare braces after it could not supply one.
  for (const auto& [coluna, valor] : {std::pair<const char*, double>{"VALOR_TOTAL", 15},
                                      {"TOTAL_PRODUTOS", 0},
                                      {"PESO_LIQUIDO", 0},
                                      {"PESO_BRUTO", 0}})
    EXPECT_DOUBLE_EQ(Numero(std::string("SELECT ") + coluna +
                            " FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '5200'"),
                     valor)
        << coluna;
  EXPECT_EQ(g.Fecha(), FechamentoNotas::Desfeito);
  // The seeded NF 5000 does not count here, as it carries no load list.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 93100"),
            0);
}

TEST_F(GeraNotaSaida, RecusasDoClienteEDoImposto) {
  GeracaoNotas g(*conn, 93100);
  // The block is dated two days back and the release below one day back, so the later entry
  // decides.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) VALUES (93601, 93001, 1, TRUNC(SYSDATE) - 2, 'B')");
  EXPECT_EQ(Recusa([&] { g.ConfereCliente(93001); }),
            "Não é possível realizar esta operação com um Cliente Bloqueado!");
  // Released later: passes, unless the company asks for the order's tax-registry lookup.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) VALUES (93602, 93001, 1, TRUNC(SYSDATE) - 1, 'D')");
  EXPECT_EQ(Recusa([&] { g.ConfereCliente(93001); }), "");
  // Set after g has already checked the customer once, so ConfereCliente has to read the parameter
  // on each call for the next refusal to appear.
  database::testing::ParametrosVendas(*conn, 1, "CONSULTA_SINTEGRA_MARCHANT", "1");
  EXPECT_EQ(Recusa([&] { g.ConfereCliente(93001); }),
            "Cliente sem consulta no Sintegra para este Pedido!");
  // The attachment's text contains the order number, 93201; with it on record the same check
  // passes.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ANEXO_CLIENTE (ID_ANEXO_CLIENTE, CODIGO_CLIENTE, OBSERVACAO) VALUES "
      "(93701, 93001, 'CONSULTA SINTEGRA DO PEDIDO EM 18/12/2   93201 OK')");
  EXPECT_EQ(Recusa([&] { g.ConfereCliente(93001); }), "");

  const Variant hoje = conn->SelectValue("SELECT TRUNC(SYSDATE) FROM DUAL");
  g.GeraCabecalho(1, 93001, 93001, hoje, hoje, Variant(), Variant());
  ItemNota it = g.PropoeItem("93001", false);
  // The state changes after the header and the proposal, so the refusal comes from GravaItem
  // itself: the only rule seeded for the product's tax group is for region 9.
  conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET UF = 'SP' WHERE CODIGO_CLIENTE = 93001");
  EXPECT_EQ(Recusa([&] { g.GravaItem(it, 93001, 93001); }),
            "Não existe Item Grupo ICMS cadastrado para o produto e categoria informada ! ");
  // The refused item leaves no box marked, so they all remain available for another try.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE DISTRIBUIDO = 1"), 0);
}

// With NF-e in production the number is the NF-e counter's; a category of documents without
// fiscal validity takes its own species and series, numbered past their highest.
TEST_F(GeraNotaSaida, NumeroPelaNfe) {
  database::testing::ParametrosVendas(
      *conn, 1, "UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, ESPECIE, SERIE", "1, 1, 'NFE', '1'");
  GeracaoNotas g(*conn, 93100);
  // Reading the counter uses up a number, which is why the next invoice is expected at nfe + 1.
  // Another call to it in between would shift the result.
  const double nfe = Numero("SELECT KAPRO_MAT.GERAR_NUMERO_NFE(1, 'NS') FROM DUAL");
  NumeroNota n = g.ProximoNumero(1);
  EXPECT_EQ(n.numero, nfe + 1);
  EXPECT_EQ(n.especie, "NFE");
  EXPECT_EQ(n.serie, "1");
  // The same g is kept, so ProximoNumero must look at the category's flag on each call.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET GERA_DOC_SEM_VALIDADE_FISCAL = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 93001");
  // Only this row has species ND and series 7, hence 41 + 1 = 42; neither NF 5000 nor the NF-e
  // counter has a say.
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, "
      "ESPECIE, SERIE, SITUACAO) VALUES (93502, '41', 1, 'ND', '7', 'N')");
  n = g.ProximoNumero(1);
  EXPECT_EQ(n.numero, 42);
  EXPECT_EQ(n.especie, "ND");
  EXPECT_EQ(n.serie, "7");
}

// The form: the order's customer and category proposed, "Gerar Nota" numbering the header and
// opening the item dialog on the first product still to invoice, the item listed with its
// weight; leaving with fewer invoices than orders is refused, and a load list without orders
// cannot generate.
TEST_F(GeraNotaSaida, FormularioGeraNotaEItem) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  bool visto = false;
  ui::ModalRunner runner;
  // The steps take the modal windows in the order they open. The second runs nested in the first:
  // b_executa's click opens the item dialog and returns once that is closed, so the checks after
  // the click already see the recorded item.
  runner
      .Then([&](QWidget* w) {
        auto* f = static_cast<TF_Gera_Nota_Saida*>(w);
        // Closes the form when the step ends, however it ends. B_Sair is refused below, so without
        // this ShowModal would not return.
        struct Fecha {
          QWidget* w;
          ~Fecha() { ui::CloseWindow(w); }
        } fecha{w};
        EXPECT_EQ(f->Label4->text().toStdString(), "ACOUGUE TESTE");
        EXPECT_EQ(f->Label7->text().toStdString(), "VENDA");
        EXPECT_TRUE(f->b_executa->isEnabled());
        EXPECT_FALSE(f->SpeedButton1->isEnabled());
        EXPECT_EQ(f->Q_Item_Pedido.RecordCount(), 2);
        f->b_executa->Click();
        EXPECT_EQ(f->Label8->text().toStdString(), "5200");
        EXPECT_FALSE(f->b_executa->isEnabled());
        EXPECT_TRUE(f->SpeedButton3->isEnabled());
        EXPECT_EQ(f->Q_Item_Saida.RecordCount(), 1);
        EXPECT_EQ(f->DBText4->text().toStdString(), "20,000");
        EXPECT_EQ(f->Q_Item_Pedido.RecordCount(), 1);  // only the charcoal is left
        // The answer is queued before the click because the question is asked, and must be
        // answered, during it. After the Yes comes the refusal: one invoice for two orders.
        dialogos.Answer(ui::ModalResult::Yes);
        f->B_Sair->Click();
        EXPECT_EQ(dialogos.Messages().back().text,
                  "Quantidade de Notas inferior à Quantidade de Pedidos! ");
        EXPECT_TRUE(f->isVisible());
        // Reached only when the step has run to its end.
        visto = true;
      })
      .Then([&](QWidget* w) {
        auto* d = static_cast<TF_Gera_Nota_Saida_Produto*>(w);
        EXPECT_EQ(d->DBEdit1->Text(), "93001");
        // Setting no focus, the test calls the exit handler itself; it fills in the quantity and
        // the product's name from the code.
        d->DBEdit1Exit();
        EXPECT_EQ(d->DBEdit2->Text(), "2");
        EXPECT_EQ(d->DBText1->text().toStdString(), "ALCATRA");
        d->B_OK->Click();
      });
  {
    // The inner block destroys this form before the second one is built.
    TF_Gera_Nota_Saida form(*conn, 93100, 1, "18/12/2026");
    form.ShowModal();
  }
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(visto);
  // Closing the window did not undo the invoice: its two boxes stay marked.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO_LOTE WHERE DISTRIBUIDO = 1"), 2);

  // Without a WHERE it unlinks both orders, leaving load list 93100 empty for the second form.
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL");
  ui::ModalRunner vazio;
  vazio.Then([&](QWidget* w) {
    EXPECT_FALSE(static_cast<TF_Gera_Nota_Saida*>(w)->b_executa->isEnabled());
    ui::CloseWindow(w);
  });
  TF_Gera_Nota_Saida form(*conn, 93100, 1, "18/12/2026");
  form.ShowModal();
  EXPECT_TRUE(vazio.Done());
}

}  // namespace
}  // namespace kapro::montagem
