// The billed invoice's detail form: locked and stored fields, items valued by weight, discounts,
// titles, the customer search, the weights by method and the header's checks.
#include <gtest/gtest.h>

#include <QLabel>
#include <cmath>

#include "billing/faturamento_romaneio.h"
#include "tests/billing/nota_faturada_fixture.h"

namespace kapro {
namespace nota_faturada_teste {
namespace {

// The detail of an invoice of an ordinary load list: items, number and freight locked; volumes,
// taxes and titles work (the title inputs refused one by one, then the titles by the condition,
// after which their inputs lock); what was typed and the totals are stored with the invoice.
TEST_F(NotaFaturada, DetailLocksItemsAndStoresWhatChanges) {
  Exec(
      "UPDATE KAPRO_VEN.CONDICAO_PAGAMENTO SET SEQUENCIAL_CONDICAO_PAGAMENTO = 3401 WHERE "
      "CODIGO_CONDICAO_PAGAMENTO = 3401");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  const std::vector<std::pair<const char*, const char*>> titulo = {
      {"0", "Agente de Vendas deve ser informado!"},
      {"5000", "Espécie de cobrança deve ser informada!"},
  };
  std::string produtos, total;
  int titulos = -1;
  bool gerarTravado = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->DBEdit1->isEnabled());
    EXPECT_FALSE(d->Panel4->isEnabled());
    EXPECT_FALSE(d->DBEdit13->isEnabled());
    EXPECT_FALSE(d->DBEdit4->isEnabled());
    EXPECT_TRUE(d->DBEdit8->isEnabled());
    // The observations' captions lead to their memos.
    const auto* corpo = d->findChild<QLabel*>("Label14");
    ASSERT_NE(corpo, nullptr);
    EXPECT_EQ(corpo->text().toStdString(), "&Observação Corpo");
    EXPECT_EQ(corpo->buddy(), d->DBMemoCorpo);
    EXPECT_EQ(d->findChild<QLabel*>("Label19")->buddy(), d->DBMemoObservacoes);
    EXPECT_EQ(d->Q_Item_Saida.RecordCount(), 1);
    // The agent missing, then the species, then the condition.
    d->Edit1->SetText("0");
    d->Edit2->SetText("0");
    dialogs_.Answer(ui::ModalResult::Ok);
    d->b_GerarTituloClick();
    EXPECT_TRUE(Mostrou("Agente de Vendas deve ser informado!"));
    d->Edit2->SetText("5000");
    dialogs_.Answer(ui::ModalResult::Ok);
    d->b_GerarTituloClick();
    EXPECT_TRUE(Mostrou("Espécie de cobrança deve ser informada!"));
    d->Edit1->SetText("5000");
    d->Edit3->SetText("0");
    dialogs_.Answer(ui::ModalResult::Ok);
    d->b_GerarTituloClick();
    EXPECT_TRUE(Mostrou("Condição de Pagamento deve ser informada!"));
    d->Edit3->SetText("999");
    dialogs_.Answer(ui::ModalResult::Ok);
    d->b_GerarTituloClick();
    EXPECT_TRUE(Mostrou("Condição de Pagamento não cadastrada!"));
    d->Edit3->SetText("3401");
    d->b_GerarTituloClick();
    titulos = d->Q_Titulos.RecordCount();
    gerarTravado = !d->b_GerarTitulo->isEnabled() && !d->Edit1->isEnabled();
    d->b_gerarClick();
    f.Q_Nota_Fiscal.FieldByName("MARCA").SetAsString("FRIGODEMO");
    d->Atualiza_Totais();
    produtos = d->lblProdutos->text().toStdString();
    total = d->lblTotal->text().toStdString();
    d->B_Grava->Click();
  });
  f.b_modificaClick();
  EXPECT_EQ(titulos, 2);
  EXPECT_TRUE(gerarTravado);
  EXPECT_EQ(produtos, total);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT MARCA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                              "SEQUENCIAL_NOTA_SAIDA = 340401")
                .AsString(),
            "FRIGODEMO");
  EXPECT_EQ(FormatFloat(",0.00", Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                                        "SEQUENCIAL_NOTA_SAIDA = 340401")),
            total);
  EXPECT_EQ(Numero("SELECT SUM(T.VALOR) FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
                   "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_TITULO_RECEBER = "
                   "T.SEQUENCIAL_TITULO_RECEBER WHERE RT.SEQUENCIAL_NOTA_SAIDA = 340401 AND "
                   "T.CODIGO_REPRESENTANTE = 5000"),
            Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = "
                   "340401"));
}

// "Gerar" on the Valores page: the taxes of the invoice's items shown in its tax grid, one line
// per tax, CFOP and rate (the item of 472,50 at 12 % of ICMS, without IPI, PIS 1,65 % = 7,80 and
// COFINS 7,6 % = 35,91), as stored for the prints and the NF-e, and its operation beside.
TEST_F(NotaFaturada, GerarShowsTheInvoicesTaxLines) {
  Exec(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET CODIGO_NATUREZA_OPERACAO = '5101', ALIQUOTA_ICMS = "
      "12, CODIGO_SITUACAO_TRIBUTARIA = '00', CODIGO_SITUACAO_PIS_COFINS = '01', ALIQUOTA_PIS = "
      "1.65, ALIQUOTA_COFINS = 7.6 WHERE SEQUENCIAL_ITEM_SAIDA = 340401");
  std::string natureza;
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  std::vector<std::string> antes, depois;
  const auto linhas = [](TF_Faturamento_Nota_Saida* d) {
    std::vector<std::string> l;
    data::Query& q = d->Q_Tributacao_Saida;
    for (q.First(); !q.Eof(); q.Next())
      l.push_back(q.FieldByName("IMPOSTO").AsString() + "|" +
                  q.FieldByName("TRIBUTACAO").AsString() + "|" +
                  q.FieldByName("CODIGO_NATUREZA_OPERACAO").AsString() + "|" +
                  FormatFloat("0.00", q.FieldByName("BASE_CALCULO").AsFloat()) + "|" +
                  FormatFloat("0.00", q.FieldByName("ALIQUOTA").AsFloat()) + "|" +
                  FormatFloat("0.00", q.FieldByName("IMPOSTO_DEBITADO").AsFloat()));
    return l;
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    antes = linhas(d);
    d->b_gerar->click();
    depois = linhas(d);
    EXPECT_EQ(d->DBGrid2->Model()->rowCount(), static_cast<int>(depois.size()));
    natureza = d->lblNatureza->text().toStdString();
    d->B_Sair->Click();
  });
  dialogs_.Answer(ui::ModalResult::No);
  f.b_modificaClick();
  EXPECT_TRUE(antes.empty());
  const std::string icms =
      Valor("SELECT DESCRICAO FROM KAPRO_FIS.TIPO_IMPOSTO WHERE CODIGO_TIPO_IMPOSTO = 1")
          .AsString();
  const std::string ipi =
      Valor("SELECT DESCRICAO FROM KAPRO_FIS.TIPO_IMPOSTO WHERE CODIGO_TIPO_IMPOSTO = 2")
          .AsString();
  EXPECT_EQ(depois,
            (std::vector<std::string>{
                icms + "|Tributado|5101|472,50|12,00|56,70", ipi + "|Isentas|5101|0,00|0,00|0,00",
                "PIS|Tributado|5101|472,50|1,65|7,80", "COFINS|Tributado|5101|472,50|7,60|35,91"}));
  EXPECT_EQ(natureza, "5101 - " + Valor("SELECT NOME FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE "
                                        "CODIGO_NATUREZA_OPERACAO = 5101")
                                      .AsString());
}

// Company 1 is a meat packer: each item of demo invoice 5001 is valued by its own weight in
// kilos (50 x 38,50 = 1.925,00; 100,5 x 42,90 = 4.311,45), a unit item by its quantity
// (20 x 12,75 = 255,00): 6.491,45 of products, as stored.
TEST_F(NotaFaturada, DetailValuesItemsInKilosByTheirWeight) {
  TF_Nota_Faturada& f = Abre(5001);
  Vai(f, "5001");
  std::vector<std::string> valores;
  std::string produtos;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    for (d->Q_Item_Saida.First(); !d->Q_Item_Saida.Eof(); d->Q_Item_Saida.Next())
      valores.push_back(d->Q_Item_Saida.FieldByName("VALOR_TOTAL").DisplayText());
    produtos = d->lblTotalItens->text().toStdString();
    ui::CloseWindow(w);
  });
  f.b_modificaClick();
  EXPECT_EQ(valores, (std::vector<std::string>{"1.925,00", "4.311,45", "255,00"}));
  EXPECT_EQ(produtos, "6.491,45");
}

// The load list billed as a meat packer bills it, today.
bool FaturaDoDia(db::Connection& conn, double romaneio) {
  billing::OpcoesFaturamento o;
  o.RamoAtividade = "FRIG";
  o.DataFaturamento = TDateTime(std::floor(conn.SysDate().Value));
  return billing::FaturaRomaneio(conn, romaneio, o).Faturado;
}

// Load list 3402 billed by the meat packer: invoice 98014 values its weight item by its 300 kg
// (300 x 18,90 = 5.670,00) and its unit item by its 10 boxes (10 x 45,00 = 450,00), 6.120,00 of
// products, less the order's special 2 % (122,40) plus its 30,00 of freight: 6.027,60. Invoice
// 98015 has 100 units at 10,00 less 2,3456 %: 100 x 9,76544 = 976,54 (23,46 off 1.000,00). The
// form shows the billed values and the rate whole, and totals recomputed without a change store
// them again.
TEST_F(NotaFaturada, DetailShowsAndKeepsWhatBillingValued) {
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET DESCONTO_ESPECIAL = 2, VALOR_FRETE = 30 WHERE "
      "SEQUENCIAL_PEDIDO = 340201");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 100, QUANTIDADE_FATURAR = 100, "
      "VALOR_UNITARIO = 10, DESCONTO = 2.3456 WHERE SEQUENCIAL_ITEM = 3402021");
  ASSERT_TRUE(FaturaDoDia(*conn_, 3402));
  struct Caso {
    const char* nota;
    std::vector<std::string> itens, taxas;
    const char *produtos, *total;
    double totalProdutos, desconto, valorTotal;
  } casos[] = {
      {"98014",
       {"5.670,00", "450,00"},
       {"0,00", "0,00"},
       "6.120,00",
       "6.027,60",
       6120,
       122.40,
       6027.60},
      {"98015", {"976,54"}, {"2,3456"}, "976,54", "976,54", 1000, 23.46, 976.54},
  };
  const char* const totais[] = {"TOTAL_PRODUTOS", "DESCONTO", "VALOR_TOTAL"};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nota);
    auto cobrado = [&](int coluna) {
      return Numero(std::string("SELECT ") + totais[coluna] +
                        " FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = :N",
                    {Variant(std::string(c.nota))});
    };
    ASSERT_NEAR(cobrado(0), c.totalProdutos, 0.001);
    ASSERT_NEAR(cobrado(1), c.desconto, 0.001);
    ASSERT_NEAR(cobrado(2), c.valorTotal, 0.001);
    TF_Nota_Faturada& f = Abre(3402);
    Vai(f, c.nota);
    std::vector<std::string> itens, taxas;
    std::string produtos, total;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
      ASSERT_NE(d, nullptr);
      for (d->Q_Item_Saida.First(); !d->Q_Item_Saida.Eof(); d->Q_Item_Saida.Next()) {
        itens.push_back(d->Q_Item_Saida.FieldByName("VALOR_TOTAL").DisplayText());
        taxas.push_back(d->Q_Item_Saida.FieldByName("DESCONTO").DisplayText());
      }
      produtos = d->lblTotalItens->text().toStdString();
      total = d->lblTotal->text().toStdString();
      // What leaving the freight runs, then saved.
      d->Atualiza_Totais();
      d->B_Grava->Click();
    });
    f.b_modificaClick();
    EXPECT_EQ(itens, c.itens);
    EXPECT_EQ(taxas, c.taxas);
    EXPECT_EQ(produtos, c.produtos);
    EXPECT_EQ(total, c.total);
    EXPECT_NEAR(cobrado(0), c.totalProdutos, 0.001);
    EXPECT_NEAR(cobrado(1), c.desconto, 0.001);
    EXPECT_NEAR(cobrado(2), c.valorTotal, 0.001);
  }
  EXPECT_DOUBLE_EQ(Numero("SELECT DESCONTO FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
                          "SEQUENCIAL_ITEM_PEDIDO = 3402021"),
                   2.3456);
}

// Insurance of 10,00 put on billed invoice 98015 (12 x 45,00 = 540,00): "Gerar" totals it in
// (550,00), and saving the form keeps that total.
TEST_F(NotaFaturada, DetailSavesTheTotalTheTaxesGave) {
  ASSERT_TRUE(FaturaDoDia(*conn_, 3402));
  Exec("UPDATE KAPRO_MAT.NOTA_SAIDA SET VALOR_SEGURO = 10 WHERE NOTA_SAIDA = '98015'");
  TF_Nota_Faturada& f = Abre(3402);
  Vai(f, "98015");
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    d->b_gerarClick();
    d->B_Grava->Click();
  });
  f.b_modificaClick();
  EXPECT_NEAR(Numero("SELECT VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = '98015'"),
              550, 0.001);
}

// An item of 10 at 20,00 less its own 10 % (180,00) and two discount rows billing shared over
// it (15,00 and 5,00): deleting the first takes its share off the item, and the invoice keeps
// the products before discounts (200,00) and the discount as a value (20,00 + 5,00).
TEST_F(NotaFaturada, DeletedDiscountRowLeavesTheItemsAndTheStoredTotals) {
  Exec("DELETE FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE WHERE ID_ITEM_SAIDA_PRODUTO = 340401");
  Exec(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET TIPO_UNIDADE_MEDIDA = 'U', CODIGO_UNIDADE_MEDIDA = "
      "NULL, QUANTIDADE = 10, PESO = 10, VALOR_UNITARIO = 20, DESCONTO = 10, VALOR_TOTAL = 180 "
      "WHERE SEQUENCIAL_NOTA_SAIDA = 340401");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA_DESCONTO, "
      "SEQUENCIAL_NOTA_SAIDA, TIPO, VALOR) VALUES (990001, 340401, 'CO', 15)");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA_DESCONTO (SEQUENCIAL_NOTA_SAIDA_DESCONTO, "
      "SEQUENCIAL_NOTA_SAIDA, TIPO, VALOR) VALUES (990002, 340401, 'TR', 5)");
  Exec("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.TRIBUTACAO(340401); END;");
  const char* const itens =
      "SELECT SUM(VALOR_DESCONTO) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA = "
      "340401";
  ASSERT_EQ(Numero(itens), 20);
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  std::string total;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Q_Desconto_Nota.RecordCount(), 2);
    d->Q_Desconto_Nota.First();
    dialogs_.Answer(ui::ModalResult::Yes);
    d->b_exclui_descontoClick();
    EXPECT_EQ(d->Q_Desconto_Nota.RecordCount(), 1);
    EXPECT_EQ(d->lblDescontos->text().toStdString(), "5,00");
    total = d->lblTotal->text().toStdString();
    d->B_Grava->Click();
  });
  f.b_modificaClick();
  EXPECT_EQ(total, "175,00");
  EXPECT_EQ(Numero(itens), 5);
  const char* const nota = " FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340401";
  EXPECT_EQ(Numero(std::string("SELECT TOTAL_PRODUTOS") + nota), 200);
  EXPECT_EQ(Numero(std::string("SELECT DESCONTO") + nota), 25);
  EXPECT_EQ(Numero(std::string("SELECT VALOR_TOTAL") + nota), 175);
}

// An invoice whose NF-e was authorised: "Gerar" refuses, and what was typed does not reach the
// invoice either.
TEST_F(NotaFaturada, GerarOfAnInvoiceWhoseNfeWasSentChangesNothing) {
  Exec(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, ORIGEM, SEQUENCIAL_NOTA) "
      "VALUES (990001, 'A', 'NS', 340401)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = 990001 WHERE SEQUENCIAL_NOTA_SAIDA = "
      "340401");
  const char* const estado =
      "SELECT NVL(MARCA, '-') || '|' || VALOR_TOTAL || '|' || NVL(VALOR_ICMS, 0) FROM "
      "KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340401";
  const std::string antes = conn_->SelectValue(estado).AsString();
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  std::string erro;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    f.Q_Nota_Fiscal.FieldByName("MARCA").SetAsString("FRIGODEMO");
    try {
      d->b_gerarClick();
    } catch (const std::exception& e) {
      erro = e.what();
    }
    ui::CloseWindow(w);
  });
  f.b_modificaClick();
  EXPECT_NE(erro.find("A Nota Fiscal 9001 não pode mais ser alterada: sua NF-e já foi enviada "
                      "(situação Autorizada)."),
            std::string::npos)
      << erro;
  EXPECT_EQ(conn_->SelectValue(estado).AsString(), antes);
}

// A title added to the invoice through the receivable titles' detail form: refused without
// agent, then preset from the invoice and the collection species (no other origin, no new title
// from there), saved linked to the invoice; then changed through the same form.
// On a distribution load list whose boxes are not distributed yet the detail unlocks its
// buttons, but an invoice that already has titles still generates none.
TEST_F(NotaFaturada, DetailOfADistributionKeepsTitleGenerationLockedOverExistingTitles) {
  Exec(
      "UPDATE KAPRO_VEN.CONDICAO_PAGAMENTO SET SEQUENCIAL_CONDICAO_PAGAMENTO = 3401 WHERE "
      "CODIGO_CONDICAO_PAGAMENTO = 3401");
  const Variant nota = conn_->SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 3404 "
      "AND NOTA_SAIDA = '9001'");
  conn_->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.GERA_TITULO(:N, 5000, 5000, 3401); END;", {nota});
  RomaneioNotaFaturada r;
  r.romaneio = 3404;
  r.empresa = r.empresaCombo = 1;
  r.marchant = 1;
  form_ = std::make_unique<TF_Nota_Faturada>(*conn_, [r] { return r; });
  form_->Show();
  Vai(*form_, "9001");
  bool destravado = false, gerar = true, condicao = true;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    destravado = d->b_cliente->isEnabled();
    gerar = d->b_GerarTitulo->isEnabled();
    condicao = d->Edit3->isEnabled();
    d->B_Sair->Click();
  });
  form_->b_modificaClick();
  EXPECT_TRUE(destravado);
  EXPECT_FALSE(gerar);
  EXPECT_FALSE(condicao);
}

TEST_F(NotaFaturada, DetailAddsAndChangesATitleThroughTheReceivablesForm) {
  Exec(
      "INSERT INTO KAPRO_FIN.ESPECIE_TITULO (CODIGO_ESPECIE, DESCRICAO, SEQUENCIAL_ESPECIE_TITULO) "
      "VALUES ('DPF', 'Duplicata Faturada', 77)");
  Exec(
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET SEQUENCIAL_ESPECIE_TITULO = 77, CODIGO_EMPENHO = "
      "5001 WHERE ID_ESPECIE_COBRANCA = 5000");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  std::vector<std::string> vistos;
  int titulos = -1;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    if (auto* t = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe*>(w)) {
      data::DataSet& q = *t->MainTable;
      if (q.State() == data::DataSetState::Insert) {
        vistos.push_back(q.FieldByName("ORIGEM").AsString() + "/" +
                         q.FieldByName("CODIGO_ESPECIE").AsString() + "/" +
                         q.FieldByName("CODIGO_EMPENHO").AsString() + "/" +
                         q.FieldByName("CODIGO_REPRESENTANTE").AsString() + "/" +
                         q.FieldByName("CODIGO_CLIENTE").AsString());
        EXPECT_FALSE(t->RadiveDBRadioGroup1->isEnabled());
        EXPECT_FALSE(t->B_Novo->isVisibleTo(t));
        q.FieldByName("NUMERO_TITULO").SetAsString("9001-A");
        q.FieldByName("VALOR").SetAsFloat(150);
        q.FieldByName("DATA_VENCIMENTO").SetValue(q.FieldByName("DATA_EMISSAO").Value());
      } else {
        vistos.push_back("altera " + q.FieldByName("NUMERO_TITULO").AsString());
        q.FieldByName("VALOR").SetAsFloat(175);
      }
      t->B_Grava->Click();
      if (t->isVisible()) {
        for (const auto& m : dialogs_.Messages()) ADD_FAILURE() << m.text;
        ui::CloseWindow(w);
      }
    } else if (auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w)) {
      d->Edit1->SetText("5000");
      d->Edit2->SetText("0");
      dialogs_.Answer(ui::ModalResult::Ok);
      d->b_adicionartituloClick();
      EXPECT_TRUE(Mostrou("Agente de Vendas deve ser informado!"));
      d->Edit2->SetText("5000");
      d->b_adicionartituloClick();
      titulos = d->Q_Titulos.RecordCount();
      d->b_modificartituloClick();
      d->B_Grava->Click();
    } else {
      ADD_FAILURE() << w->objectName().toStdString();
      ui::CloseWindow(w);
    }
  });
  f.b_modificaClick();
  ASSERT_EQ(vistos.size(), 2u);
  EXPECT_EQ(vistos[0], "F/DPF/5001/5000/" +
                           conn_
                               ->SelectValue("SELECT CODIGO_CLIENTE FROM KAPRO_MAT.NOTA_SAIDA "
                                             "WHERE SEQUENCIAL_NOTA_SAIDA = 340401")
                               .AsString());
  EXPECT_EQ(vistos[1], "altera 9001-A");
  EXPECT_EQ(titulos, 1);
  EXPECT_EQ(Numero("SELECT T.VALOR FROM KAPRO_FIN.TITULO_RECEBER T JOIN "
                   "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_TITULO_RECEBER = "
                   "T.SEQUENCIAL_TITULO_RECEBER WHERE RT.SEQUENCIAL_NOTA_SAIDA = 340401 AND "
                   "T.NUMERO_TITULO = '9001-A'"),
            175);
}

// The customer search of an invoice with an order offers only its representative's customers,
// unless billing follows METODO_C.
TEST_F(NotaFaturada, DetailCustomerSearchKeepsToTheOrdersRepresentative) {
  Exec("UPDATE KAPRO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 391 WHERE SEQUENCIAL_PEDIDO = 340401");
  for (int cliente : {5001, 5003})
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) "
        "VALUES (:C, 391)",
        {Variant(cliente)});
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  std::vector<int> listados;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    if (auto* pesquisa = dynamic_cast<TF_PesquisaGlobal*>(w)) {
      pesquisa->Word_Search->SetText("");
      pesquisa->B_Pesquisa->Click();
      listados.push_back(pesquisa->Query.RecordCount());
      ui::CloseWindow(w);
    } else if (auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w)) {
      d->b_clienteClick();
      Exec("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_C'");
      // F3 in the customer's code field is its search button.
      int f3 = Qt::Key_F3;
      d->DBEdit5->OnKeyDown(f3, 0);
      EXPECT_EQ(f3, 0);
      ui::CloseWindow(w);
    }
  });
  f.b_modificaClick();
  ASSERT_EQ(listados.size(), 2u);
  EXPECT_EQ(listados[0], 2);
  EXPECT_GT(listados[1], 2);
}

// Under METODO_B the invoice's weights follow its items: the routine weighs an item without
// weight by its product's unit weights, and deleting an item from the detail recomputes them
// and rereads the list on the same invoice.
TEST_F(NotaFaturada, DetailUnderMethodBRecomputesTheWeights) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_B'");
  Exec(
      "UPDATE KAPRO_VEN.PRODUTO SET PESO_LIQUIDO = 5, PESO_BRUTO = 5.2 WHERE CODIGO_PRODUTO = "
      "4002");
  Exec("UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET PESO = 0 WHERE SEQUENCIAL_NOTA_SAIDA = 340402");
  conn_->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.CALCULA_PESO_B(:N); END;", {Variant(340402)});
  auto peso = [&](const char* coluna) {
    return Numero(std::string("SELECT ") + coluna +
                  " FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340402");
  };
  EXPECT_DOUBLE_EQ(peso("PESO_LIQUIDO"), 25);  // 5 units of 5 kg
  EXPECT_DOUBLE_EQ(peso("PESO_BRUTO"), 26);    // and 0.2 kg of tare each
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  std::string nota;
  double liquidoLista = -1;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    dialogs_.Answer(ui::ModalResult::Yes);
    d->B_ExcluiClick();
    nota = f.Q_Nota_Fiscal.FieldByName("NOTA_SAIDA").AsString();
    liquidoLista = f.Q_Nota_Fiscal.FieldByName("PESO_LIQUIDO").AsFloat();
    d->B_Grava->Click();
  });
  f.b_modificaClick();
  EXPECT_EQ(nota, "9002");
  EXPECT_EQ(liquidoLista, 0);
  EXPECT_EQ(peso("PESO_BRUTO"), 0);
}

// The header's lookups on a meat-packing invoice: an order outside the load list refused, one of
// it filling the order and category and locking the category, a blocked customer refused.
TEST_F(NotaFaturada, DetailOrderAndCustomerChecks) {
  Exec(
      "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
      "CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) VALUES (990001, 5001, 1, SYSDATE, 'B')");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9001");
  double pedido = 0, categoria = -1;
  bool categoriaTravada = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w);
    ASSERT_NE(d, nullptr);
    data::DataSet& nota = f.Q_Nota_Fiscal;
    if (nota.State() == data::DataSetState::Browse) nota.Edit();
    nota.FieldByName("NUMERO_PEDIDO").SetAsString("999999");
    dialogs_.Answer(ui::ModalResult::Ok);
    d->DBEdit4Exit();
    EXPECT_TRUE(Mostrou("O Pedido digitado não consta no Romaneio a ser Faturado !!!"));
    nota.FieldByName("NUMERO_PEDIDO").SetAsString("340402");
    d->DBEdit4Exit();
    pedido = nota.FieldByName("SEQUENCIAL_PEDIDO").AsFloat();
    categoria = nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").AsFloat();
    categoriaTravada = !d->DBEdit11->isEnabled() && !d->b_categoria->isEnabled();
    dialogs_.Answer(ui::ModalResult::Ok);
    d->DBEdit5Exit();
    EXPECT_TRUE(Mostrou("Não é possível realizar esta operação com um cliente bloqueado !"));
    nota.Cancel();
    ui::CloseWindow(w);
  });
  dialogs_.Answer(ui::ModalResult::No);
  f.b_modificaClick();
  EXPECT_EQ(pedido, 340402);
  EXPECT_EQ(categoria, 3401);
  EXPECT_TRUE(categoriaTravada);
}

// An item changed from the invoice detail: 5 units at 0.025 are worth 0.12 (half to even), stored
// with the item.
TEST_F(NotaFaturada, DetailChangesAnItemRoundingHalfToEven) {
  // The item has no ICMS group of its own product: the save is refused until it carries its
  // rates.
  Exec("DELETE FROM KAPRO_VEN.ITEM_GRUPO_ICMS WHERE SEQUENCIAL_ITEM_GRUPO_ICMS = 74001");
  TF_Nota_Faturada& f = Abre(3404);
  Vai(f, "9002");
  int gravacoes = 0;
  ui::ModalRunner runner;
  runner.SetFallback([&](QWidget* w) {
    if (auto* item = dynamic_cast<TF_Faturamento_Nota_Saida_Item*>(w)) {
      item->MainTable->FieldByName("VALOR_UNITARIO").SetAsFloat(0.025);
      item->Valor_Total();
      dialogs_.Answer(ui::ModalResult::Ok);
      ++gravacoes;
      item->B_Grava->Click();
      if (!item->isVisible()) return;
      for (const char* campo : {"CODIGO_NATUREZA_OPERACAO", "ALIQUOTA_ICMS", "ALIQUOTA_REDUCAO"})
        item->MainTable->FieldByName(campo).SetAsString("12");
      ++gravacoes;
      item->B_Grava->Click();
      if (item->isVisible()) ui::CloseWindow(w);
    } else if (auto* d = dynamic_cast<TF_Faturamento_Nota_Saida*>(w)) {
      d->B_ModificaClick();
      d->B_Grava->Click();
    }
  });
  f.b_modificaClick();
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_TOTAL FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
                          "SEQUENCIAL_NOTA_SAIDA = 340402"),
                   0.12);
  EXPECT_DOUBLE_EQ(Numero("SELECT VALOR_UNITARIO FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE "
                          "SEQUENCIAL_NOTA_SAIDA = 340402"),
                   0.025);
  EXPECT_EQ(gravacoes, 2);
  EXPECT_TRUE(Mostrou("Grupo Icms não encontrado para o produto!"));
}

}  // namespace
}  // namespace nota_faturada_teste
}  // namespace kapro
