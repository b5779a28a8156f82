// The titles of an inbound invoice over the demo database: advances, due dates by the payment
// condition, the receipt, attachments, expenses by invoice, the payment protocol, offsetting
// against receivables, the carrier's installments, withheld taxes and the purchase orders'
// advances.
#include "inbound/forms/U_Titulo_Receber_Aprovacao.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "tests/inbound/nota_entrada_fixture.h"

#include <cmath>

#include "framework/db/helpers.h"

namespace kapro::nota_entrada_teste {
namespace {

// The receivable title of an approval row: an overdue one is shown all the same, read-only but
// for "Sair", and the approval list's refresh resumes once after the detail closes.
TEST_F(NotaEntrada, TituloReceberDaAprovacao) {
  EnsureQtApp();
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_VENCIMENTO = TO_DATE('10/01/2020', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 5101");
  const double empresa = conn_
                             ->SelectValue(
                                 "SELECT CODIGO_EMPRESA FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                                 "SEQUENCIAL_TITULO_RECEBER = 5101")
                             .AsFloat();
  int reativada = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(reativada, 0);
    ASSERT_NE(d->MainTable, nullptr);
    EXPECT_DOUBLE_EQ(d->MainTable->FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat(), 5101);
    EXPECT_TRUE(d->B_Sair->isEnabled());
    EXPECT_FALSE(d->Grava1->isVisible());
    EXPECT_FALSE(d->b_parcela->isVisibleTo(d));
    w->close();
  });
  ExibeTituloReceberAprovacao(*conn_, nullptr, {empresa, 5101, [&] { ++reativada; }});
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(reativada, 1);
}

TEST_F(NotaEntrada, TitulosComAdiantamento) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO) VALUES "
      "(95003, 1, 9002, 'ADT-2270', 'A', TRUNC(SYSDATE) + 5, 500, 500)");
  // A branch of the supplier (head office: the supplier's CNPJ) and a supplier of another
  // group, each with an open advance.
  Exec(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, CGC_MATRIZ) SELECT "
      "9591, 'FILIAL DO FORNECEDOR', '11222333000281', CGC FROM KAPRO_MAT.FORNECEDOR WHERE "
      "CODIGO_FORNECEDOR = 9002");
  Exec(
      "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC) VALUES (9592, "
      "'OUTRO GRUPO', '44555666000177')");
  for (const char* t : {"(95006, 1, 9591, 'ADT-2290'", "(95007, 1, 9592, 'ADT-2291'"})
    Exec(
        "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
        "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO) VALUES " +
        std::string(t) + ", 'A', TRUNC(SYSDATE) + 5, 200, 200)");
  // Adding a title offers the supplier's group's open advances first; a pass over a selection
  // links up to the first unsettled one, which stops it with its message.
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* a = dynamic_cast<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento*>(w);
    ASSERT_NE(a, nullptr);
    data::Query& q = a->Q_Titulo_Adiantamento;
    std::set<double> deste;
    for (q.First(); !q.Eof(); q.Next())
      if (const double t = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat(); t >= 95000)
        deste.insert(t);
    ASSERT_EQ(deste, (std::set<double>{95002, 95003, 95006}));
    a->DBGrid1->clearSelection();
    EXPECT_THROW(a->SpeedButton1Click(), EAbort);
    EXPECT_EQ(UltimaMensagem(), "ATENÇÃO: É necessário selecionar o(s) Titulo(s) !");
    // Moving the data set moves the grid's current row: the rows are selected afterwards.
    auto seleciona = [&](std::vector<double> titulos) {
      std::vector<int> linhas;
      int linha = 0;
      for (q.First(); !q.Eof(); q.Next(), ++linha)
        if (std::find(titulos.begin(), titulos.end(),
                      q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat()) != titulos.end())
          linhas.push_back(linha);
      ASSERT_TRUE(q.Locate("SEQUENCIAL_TITULO_PAGAR", {Variant(titulos.front())}));
      a->DBGrid1->clearSelection();
      for (int l : linhas)
        a->DBGrid1->selectionModel()->select(
            a->DBGrid1->model()->index(l, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    seleciona({95003});
    EXPECT_THROW(a->SpeedButton1Click(), EAbort);
    EXPECT_EQ(UltimaMensagem(),
              "O adiantamento não está liquidado! Efetue a liquidação deste título (ADT-2270) "
              "para poder inclui-lo nos Vencimentos desta Nota!");
    seleciona({95002});
    a->SpeedButton1Click();
    EXPECT_EQ(Numero("SELECT VALOR_PAGO FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = 95001 AND SEQUENCIAL_TITULO_PAGAR = 95002"),
              2000);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE "
                     "SEQUENCIAL_TITULO_PAGAR = 95003"),
              0);
    // The detail form's titles show the advance at once; the dialog stays open.
    EXPECT_EQ(d.Q_Titulo_Pagar.RecordCount(), 1);
    EXPECT_EQ(entrada::ValorTituloAGerar(*conn_, 95001), 6872.5);
    a->Close();
  });
  // The title for the rest, through the payables detail form.
  runner.Then([](QWidget* w) {
    auto* t = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
    ASSERT_NE(t, nullptr);
    data::DataSet& q = *t->MainTable;
    EXPECT_EQ(q.FieldByName("VALOR").AsFloat(), 6872.5);
    q.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetValue(Variant(TDateTime(kHoje.Value + 28)));
    q.FieldByName("DATA_VENCIMENTO").SetValue(Variant(TDateTime(kHoje.Value + 28)));
    t->B_GravaClick();
  });
  d.b_add_vencimentoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = "
                   "95001 AND ORIGEM = 'M'"),
            6872.5);
  EXPECT_EQ(d.Q_Titulo_Pagar.RecordCount(), 2);
  // Advance and title pay the invoice exactly: it closes.
  d.b_conferir_notaClick();
  EXPECT_EQ(Situacao(95001), "F");
  // Nothing more to generate: a further title is refused.
  EXPECT_EQ(entrada::ValorTituloAGerar(*conn_, 95001), 0);
}

// The first due date of a new title: the entry plus the company's minimum days, moved later by
// the payment terms of the delivered purchase orders or of a return's sales orders; without
// terms the user types it in the payables form.
TEST_F(NotaEntrada, VencimentoPelaCondicaoDePagamento) {
  // 95001: emitted 16/12, entered 18/12.
  Exec("UPDATE KAPRO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = NULL WHERE CODIGO_EMPRESA = 1");
  auto dia = [](int d, int m = 12, int a = 2026) { return EncodeDate(a, m, d).Value; };
  entrada::VencimentoTitulo v = entrada::VencimentoNovoTitulo(*conn_, 95001);
  EXPECT_FALSE(v.DaCondicao);
  EXPECT_EQ(v.Data.AsDateTime().Value, dia(18));
  Exec("UPDATE KAPRO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 5 WHERE CODIGO_EMPRESA = 1");
  Exec(
      "INSERT INTO KAPRO_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS) VALUES "
      "(1, '28 DDL', 28)");
  Exec(
      "INSERT INTO KAPRO_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS) VALUES "
      "(2, 'ANTECIPADO', -3)");
  Exec(
      "INSERT INTO KAPRO_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS) VALUES "
      "(3, '2 DDL', 2)");
  Exec(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
      "CODIGO_FORNECEDOR, ANO_PROCESSO, NUMERO_PROCESSO) VALUES (2026, 3301, 9002, 2026, 71)");
  Exec(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
      "SEQUENCIAL_NOTA_ENTRADA, NUMERO_ORDEM_COMPRA, ANO_ORDEM_COMPRA, VALOR_ORDEM, "
      "VALOR_ENTREGUE) VALUES (95101, 95001, 3301, 2026, 8872.5, 8872.5)");
  struct Caso {
    const char* nome;
    std::vector<std::pair<int, int>> parcelas;  // payment form, days from the 19/12 schedule
    double esperado;
  };
  for (const Caso& c : std::vector<Caso>{
           // An order without a schedule: the emission plus the minimum days (21/12), earlier
           // than the minimum after the entry, still counts as payment terms.
           {"sem cronograma", {}, dia(23)},
           {"28 dias da emissão", {{1, 0}}, dia(13, 1, 2027)},
           // A form that would fall due before the emission is dropped; the next one is early.
           {"antecipado descartado", {{2, 0}, {3, 1}}, dia(23)},
       }) {
    Exec("DELETE FROM KAPRO_MAT.PAGAMENTO_COMPRA");
    int id = 0;
    for (const auto& [forma, ordem] : c.parcelas)
      Exec(
          "INSERT INTO KAPRO_MAT.PAGAMENTO_COMPRA (ID_PAGAMENTO_COMPRA, ANO_PROCESSO, "
          "NUMERO_PROCESSO, CODIGO_FORNECEDOR, CODIGO_FORMA_PAGAMENTO, DATA_VENCIMENTO) VALUES (" +
          std::to_string(++id) + ", 2026, 71, 9002, " + std::to_string(forma) +
          ", TRUNC(SYSDATE) + " + std::to_string(ordem) + ")");
    v = entrada::VencimentoNovoTitulo(*conn_, 95001);
    EXPECT_TRUE(v.DaCondicao) << c.nome;
    EXPECT_EQ(v.Data.AsDateTime().Value, c.esperado) << c.nome;
  }
  // A return's occurrence report: the first parcel of its sales order's terms (10 of 10 and
  // 30 days) from the order's emission, 20/12 (not the invoice's 16/12).
  Exec(
      "INSERT INTO KAPRO_VEN.PARCELA_CONDICAO (CODIGO_CONDICAO_PAGAMENTO, PARCELA, DIAS, "
      "PERCENTUAL) VALUES (9571, 2, 30, 50)");
  Exec(
      "INSERT INTO KAPRO_VEN.PARCELA_CONDICAO (CODIGO_CONDICAO_PAGAMENTO, PARCELA, DIAS, "
      "PERCENTUAL) VALUES (9571, 1, 10, 50)");
  const double pedido = Numero("SELECT MIN(SEQUENCIAL_PEDIDO) FROM KAPRO_VEN.PEDIDO");
  ASSERT_GT(pedido, 0);
  Exec(
      "UPDATE KAPRO_VEN.PEDIDO SET CODIGO_CONDICAO_PAGAMENTO = 9571, DATA_EMISSAO = "
      "TO_DATE('20/12/2026', 'DD/MM/YYYY') WHERE SEQUENCIAL_PEDIDO = " +
      FloatToStr(pedido));
  Exec(
      "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
      "SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_ENTRADA) VALUES (95101, " +
      FloatToStr(pedido) + ", 95001)");
  v = entrada::VencimentoNovoTitulo(*conn_, 95001);
  EXPECT_TRUE(v.DaCondicao);
  EXPECT_EQ(v.Data.AsDateTime().Value, dia(30));
  Exec("DELETE FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = 95101");

  // The payables form opens on the date of the terms.
  Exec(
      "INSERT INTO KAPRO_MAT.PAGAMENTO_COMPRA (ID_PAGAMENTO_COMPRA, ANO_PROCESSO, "
      "NUMERO_PROCESSO, CODIGO_FORNECEDOR, CODIGO_FORMA_PAGAMENTO, DATA_VENCIMENTO) VALUES (9, "
      "2026, 71, 9002, 1, TRUNC(SYSDATE) - 1)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  ui::ModalRunner runner;
  runner.Then(SemAdiantamento).Then([&](QWidget* w) {
    auto* t = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->MainTable->FieldByName("DATA_VENCIMENTO").AsDateTime().Value, dia(13, 1, 2027));
    t->B_GravaClick();
  });
  d.b_add_vencimentoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(d.InsereDataVencimentoTitulo, "S");
  EXPECT_EQ(Valor("SELECT DATA_VENCIMENTO FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                  "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ORIGEM = 'M'")
                .AsDateTime()
                .Value,
            dia(13, 1, 2027));
}

// GERA_DESC_TIT_ACORDO_COMERCIAL: the new title of 95001 (8.872,50, entered yesterday) carries
// the highest contractual discount of the order items its occurrence report returns (3 % over
// 2,5 %) as a rate, until its due date, or from today when that date is past.
TEST_F(NotaEntrada, DescontoContratualDoTitulo) {
  const double pedido = Numero("SELECT MIN(SEQUENCIAL_PEDIDO) FROM KAPRO_VEN.PEDIDO");
  ASSERT_GT(pedido, 0);
  const std::string p = FloatToStr(pedido);
  struct Item {
    int id, produto;
    double desconto;
  };
  for (const Item& i : {Item{95101, 1, 2.5}, Item{95102, 2, 3}, Item{95103, 3, 9}})
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, CODIGO_PRODUTO, "
        "SEQUENCIAL_PRODUTO, DESCONTO_CONTRATUAL, SEQUENCIAL_PEDIDO, QUANTIDADE, TIPO_UNIDADE, "
        "VALOR_UNITARIO) VALUES (" +
        std::to_string(i.id) + ", " + std::to_string(i.produto) + ", " + std::to_string(i.produto) +
        ", " + std::to_string(i.desconto) + ", " + p + ", 1, 'U', 1)");
  Exec(
      "INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, "
      "SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_ENTRADA) VALUES (95101, " +
      p + ", 95001)");
  // The report returns products 1 and 2; product 3's 9 % is another item's.
  for (const char* it : {"(95101, 95101, 1)", "(95102, 95101, 2)"})
    Exec(std::string("INSERT INTO KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM "
                     "(ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA_DEV, "
                     "SEQUENCIAL_PRODUTO) VALUES ") +
         it);
  const double hoje = std::floor(kapro::DataServidor(*conn_).Value);
  const Variant passado(TDateTime(hoje - 1)), futuro(TDateTime(hoje + 4));
  // Off by default.
  EXPECT_EQ(entrada::DescontoContratualTitulo(*conn_, 95001, 8872.5, futuro).Taxa, 0);
  if (Numero("SELECT COUNT(*) FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1") == 0)
    Exec("INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
  Exec(
      "UPDATE KAPRO_VEN.PARAMETROS SET GERA_DESC_TIT_ACORDO_COMERCIAL = 1 WHERE "
      "CODIGO_EMPRESA = 1");
  entrada::DescontoTitulo d = entrada::DescontoContratualTitulo(*conn_, 95001, 8872.5, futuro);
  EXPECT_DOUBLE_EQ(d.Taxa, 3);
  EXPECT_EQ(d.Data.AsDateTime().Value, hoje + 4);
  d = entrada::DescontoContratualTitulo(*conn_, 95001, 8872.5, passado);
  EXPECT_EQ(d.Data.AsDateTime().Value, hoje);
  // 3 % of 0,10 is 0,003: not a cent, no discount.
  EXPECT_EQ(entrada::DescontoContratualTitulo(*conn_, 95001, 0.10, futuro).Taxa, 0);

  // Through the form, the title stored first: due on the entry day (yesterday), so the
  // discount holds from today.
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET INSERE_TITULO_AUTOMATICO_NF = 1");
  Exec("UPDATE KAPRO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = NULL WHERE CODIGO_EMPRESA = 1");
  TF_Nota_Entrada_Detalhe_Novo& f = Abre(95001);
  ui::ModalRunner runner;
  runner.Then(SemAdiantamento).Then([](QWidget* w) {
    dynamic_cast<TF_Titulo_Pagar_Detalhe&>(*w).B_GravaClick();
  });
  f.b_add_vencimentoClick();
  EXPECT_TRUE(runner.Done());
  auto st = conn_->Prepare(
      "SELECT DESCONTO, TIPO_DESCONTO, DATA_DESCONTO, VALOR FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ORIGEM = 'M'");
  st->Execute();
  ASSERT_TRUE(st->Next());
  EXPECT_DOUBLE_EQ(st->AsFloat(0), 3);  // the rate, not 266,18
  EXPECT_EQ(st->AsString(1), "P");
  EXPECT_EQ(st->Value(2).AsDateTime().Value, hoje);
  EXPECT_DOUBLE_EQ(st->AsFloat(3), 8872.5);
}

// The financial distribution of 95001 (8.872,50, entered yesterday): no line before the cost
// system's date nor once all is distributed; a line of the items' distribution or the system's
// is changed through the items; changing and deleting need the user's right.
TEST_F(NotaEntrada, DistribuicaoFinanceiraRecusada) {
  auto ultima = [this](const std::function<void()>& f) {
    dialogs_ = ui::RecordingDialogs();
    EXPECT_THROW(f(), EAbort);
    return UltimaMensagem();
  };
  // The system's row of the demo goes: the lines are this test's.
  Exec("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET DATA_SISTEMA_CUSTO_NE = TRUNC(SYSDATE)");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  EXPECT_EQ(ultima([&] { d.b_AdicionaCustoClick(); }),
            "Data de Entrada menor que a Data do Sistema de Custo!!!");
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET DATA_SISTEMA_CUSTO_NE = NULL");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_EMPENHO, VALOR, ORIGEM) VALUES (95101, 95001, 7001, 8000, 'M')");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_EMPENHO, VALOR, ORIGEM) VALUES (95102, 95001, 7002, 872.5, 'A')");
  d.AbreDetalhes();
  EXPECT_EQ(ultima([&] { d.b_AdicionaCustoClick(); }), "Não há mais Saldo a ser Distribuído!!!");
  data::Query& c = d.Q_DistribuicaoCusto;
  ASSERT_TRUE(c.Locate("ORIGEM", {Variant("A")}));
  EXPECT_EQ(ultima([&] { d.b_ModificaCustoClick(); }),
            "Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da "
            "distribuição do item.\rCaso deseje alterá-lo, verifique as configurações de Conta "
            "Contábil e Objeto de Custo do Material!");
  ASSERT_TRUE(c.Locate("ORIGEM", {Variant("M")}));
  Exec("UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 0 WHERE USERNAME = 'DEMO'");
  EXPECT_EQ(ultima([&] { d.b_ModificaCustoClick(); }),
            "Usuário não possui permissão para alterar a Distribuição Financeira !");
  EXPECT_EQ(ultima([&] { d.b_ExcluiCustoClick(); }),
            "Usuário não possui permissão para excluir a Distribuição Financeira !");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001"),
            2);
  // The account of a line the items distribute is changed through the item.
  Exec(
      "INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_EMPENHO, VALOR) VALUES (95991, 95001, "
      "95001, 7001, 100)");
  EXPECT_EQ(ultima([&] { d.b_ModificaCustoClick(); }),
            "Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da "
            "distribuição do item. Por favor, altere a distribuição pelo item !");
}

// An ICMS-transfer invoice without a total distributes its credited ICMS (1.014,00): a new line
// proposes what is left, the label shows it, and once all is distributed nothing is left.
// Without the transfer flag an invoice of value 0 with no line still takes one.
TEST_F(NotaEntrada, DistribuicaoFinanceiraDeTransferenciaPeloIcmsCreditado) {
  Exec("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET VALOR_TOTAL = 0 WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec("DELETE FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec(
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, IMPOSTO_CREDITADO, SEQUENCIAL_NOTA_ENTRADA) "
      "VALUES (95101, 1, 1, 1014, 95001)");
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_TRANSFERENCIA_ICMS = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
      "CODIGO_EMPENHO, VALOR, ORIGEM) VALUES (95101, 95001, 7001, 14, 'M')");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  d.AbreDetalhes();
  EXPECT_EQ(d.L_Distribuir->text().toStdString(), "1.000,00");
  data::Query& c = d.Q_DistribuicaoCusto;
  c.Insert();
  EXPECT_DOUBLE_EQ(c.FieldByName("VALOR").AsFloat(), 1000);
  c.Cancel();
  // All distributed: what the add refuses on.
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA_CUSTO SET VALOR = 1014 WHERE ID_NOTA_ENTRADA_CUSTO = 95101");
  const entrada::TotalCustoNota t = entrada::TotalCusto(*conn_, 95001);
  EXPECT_DOUBLE_EQ(t.Distribuido, 1014);
  EXPECT_DOUBLE_EQ(t.ADistribuir, 0);
  // Not a transfer: the base is the value 0, the 1.014,00 over-distributes it.
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_TRANSFERENCIA_ICMS = 0 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  d.AbreDetalhes();
  EXPECT_EQ(d.L_Distribuir->text().toStdString(), "-1.014,00");
  Exec("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  c.Close();
  c.Open();
  c.Insert();
  EXPECT_DOUBLE_EQ(c.FieldByName("VALOR").AsFloat(), 0);
  c.Cancel();
}

// An ICMS-transfer invoice without a total is paid by its credited ICMS: the own ICMS line of
// 1.014,00, not its ST (kind 2) nor the IPI; any other invoice without a total takes no title.
TEST_F(NotaEntrada, TituloDeTransferenciaDeIcmsPeloIcmsCreditado) {
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET VALOR_TOTAL = 0 WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec("DELETE FROM KAPRO_MAT.TRIBUTACAO_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  for (const char* linha : {"(95101, 1, 1, 1014)", "(95102, 1, 2, 50)", "(95103, 2, 1, 422.5)"})
    Exec(std::string("INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
                     "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, IMPOSTO_CREDITADO, "
                     "SEQUENCIAL_NOTA_ENTRADA) VALUES ") +
         std::string(linha).insert(std::string(linha).size() - 1, ", 95001"));
  EXPECT_EQ(entrada::ValorNotaTransferenciaICMS(*conn_, 0), 0);
  EXPECT_DOUBLE_EQ(entrada::ValorNotaTransferenciaICMS(*conn_, 95001), 1014);
  try {
    entrada::ValorTituloAGerar(*conn_, 95001);
    ADD_FAILURE() << "no refusal";
  } catch (const entrada::ERecusaNota& e) {
    EXPECT_EQ(std::string(e.what()),
              "Atenção! Não é possível adicionar título, pois o valor total da nota é igual a "
              "zero!");
  }
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET NOTA_TRANSFERENCIA_ICMS = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  EXPECT_DOUBLE_EQ(entrada::ValorTituloAGerar(*conn_, 95001), 1014);
}

// Of the 8.872,50 of invoice 95001 a title of 1.000,00 pays part; the titles of a withheld tax
// (own, 50,00) and of another (linked, 150,00) pay none of the supplier's amount: 7.872,50 left.
// The withheld tax's title is not deleted from the grid.
TEST_F(NotaEntrada, TitulosDeImpostoNaoPagamOFornecedor) {
  for (const char* titulo :
       {"(95097, 'IRRF-18734', 95001, 50, 95101)", "(95098, 'INSS-18734', NULL, 150, 95102)",
        "(95099, '18734-1', 95001, 1000, NULL)"})
    Exec(std::string("INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, "
                     "SEQUENCIAL_NOTA_ENTRADA, VALOR, SEQUENCIAL_TRIBUTACAO_ENTRADA, "
                     "CODIGO_FORNECEDOR, CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO, ORIGEM) "
                     "VALUES ") +
         std::string(titulo).insert(std::string(titulo).size() - 1, ", 9002, 1, 9101, 'M'"));
  Exec(
      "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
      "SEQUENCIAL_NOTA_ENTRADA, VALOR_PAGO) VALUES (95098, 95098, 95001, 150)");
  EXPECT_DOUBLE_EQ(entrada::ValorTituloAGerar(*conn_, 95001), 7872.5);
  // The withheld tax's title may be changed from the grid, not deleted; the supplier's may.
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  ASSERT_TRUE(d.Q_Titulo_Pagar.Locate("SEQUENCIAL_TITULO_PAGAR", {Variant(95097.0)}));
  EXPECT_TRUE(d.b_modifica_vencimento->isEnabled());
  EXPECT_FALSE(d.b_exclui_vencimento->isEnabled());
  d.b_exclui_vencimentoClick();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = "
                   "95097"),
            1);
  ASSERT_TRUE(d.Q_Titulo_Pagar.Locate("SEQUENCIAL_TITULO_PAGAR", {Variant(95099.0)}));
  EXPECT_TRUE(d.b_exclui_vencimento->isEnabled());
}

// INSERE_TITULO_AUTOMATICO_NF: the new title is stored before the clerk sees it, due on the
// entry date (18/12); the clerk who leaves without saving removes it again, the one who saves
// keeps it.
TEST_F(NotaEntrada, TituloGravadoAntesSaiQuandoNaoGravado) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET INSERE_TITULO_AUTOMATICO_NF = 1");
  Exec("UPDATE KAPRO_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = NULL WHERE CODIGO_EMPRESA = 1");
  auto titulos = [this] {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 95001 AND "
        "ORIGEM = 'M'");
  };
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  double guardados = -1;
  ui::ModalRunner runner;
  runner.Then(SemAdiantamento).Then([&](QWidget* w) {
    auto* t = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
    ASSERT_NE(t, nullptr);
    guardados = titulos();
    EXPECT_EQ(t->MainTable->State(), data::DataSetState::Edit);
    EXPECT_EQ(t->MainTable->FieldByName("DATA_VENCIMENTO").AsDateTime().Value,
              EncodeDate(2026, 12, 18).Value);
    w->hide();  // leaves without saving
  });
  d.b_add_vencimentoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(guardados, 1);
  EXPECT_EQ(titulos(), 0);

  ui::ModalRunner salva;
  salva.Then(SemAdiantamento).Then([](QWidget* w) {
    dynamic_cast<TF_Titulo_Pagar_Detalhe&>(*w).B_GravaClick();
  });
  d.b_add_vencimentoClick();
  EXPECT_TRUE(salva.Done());
  EXPECT_EQ(titulos(), 1);
}

// The receipt of invoice 95001 is printed only once the session's user (whose box cannot be
// changed) confirms with the password, in the copies the print dialog asks; it names the
// supplier, the invoice and its value, the employee the invoice names, the employee whose
// login stored it, the purchase orders it delivers and the confirmed user.
TEST_F(NotaEntrada, ReciboDaNotaDepoisDaConfirmacao) {
  Exec(
      "UPDATE KAPRO_MAT.FORNECEDOR SET RAZAO_SOCIAL = 'EMBALAGENS SUL LTDA', CGC = "
      "'11222333000181' WHERE CODIGO_FORNECEDOR = 9002");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, CODIGO_EMPRESA, ATIVO) VALUES "
      "(95941, 'JOAO CONFERENTE', 1, 1)");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET CODIGO_FUNCIONARIO = 95941, USUARIO = 'DEMO' WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
      "SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, VALOR_ORDEM, "
      "VALOR_ENTREGUE) VALUES (95941, 95001, 2026, 501, 1000, 1000)");
  TF_Relatorio_Recibo_Nota recibo(*conn_);
  recibo.Abre(95001);
  recibo.detail.Item("QRLabel22").text = "DEMO";
  ASSERT_EQ(recibo.Prepare(), 1);
  std::string texto = recibo.Pages()[0].Text();
  for (char& c : texto)
    if (c == '\n') c = ' ';
  for (const char* esperado :
       {"R E C I B O", "Recebemos de EMBALAGENS SUL LTDA, CNPJ/CPF 11222333000181, as",
        "mercadorias da Nota Fiscal 18734 série 1, emitida em 16/12/2026, no valor de R$ 8.872,50.",
        "Executor: JOAO CONFERENTE", "Autorizante: USUARIO DEMONSTRACAO",
        "Ordens de Compra: 2026/501", "Conferido por: DEMO"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;

  lista_->AtualizaConsulta(95001);
  ui::ModalRunner recusa;
  recusa.Then([](QWidget* w) { dynamic_cast<TF_Login_Confirmacao&>(*w).B_CancelaClick(); });
  lista_->b_reciboClick();
  EXPECT_TRUE(recusa.Done());
  const auto impressoes = [this] {
    return std::count_if(dialogs_.All().begin(), dialogs_.All().end(), [](const auto& s) {
      return s.kind == ui::RecordingDialogs::Shown::Kind::Print;
    });
  };
  EXPECT_EQ(impressoes(), 0) << "nothing printed without the confirmation";
  ui::PrintSettings pdf;
  pdf.printer = (pasta_ / "recibo.pdf").string();
  pdf.copies = 2;
  dialogs_.AnswerPrint(pdf);
  ui::ModalRunner confirma;
  confirma.Then([](QWidget* w) {
    auto& login = dynamic_cast<TF_Login_Confirmacao&>(*w);
    EXPECT_FALSE(login.Usuario->isEnabled());
    login.conectou = true;
    login.current_user = "DEMO";
    w->close();
  });
  lista_->b_reciboClick();
  EXPECT_TRUE(confirma.Done());
  EXPECT_EQ(impressoes(), 1);
  EXPECT_TRUE(fs::exists(pasta_ / "recibo.pdf"));
}

// The "Anexos" tab lists the invoice's own attachments and its titles'; a click on a file
// name writes it under a safe name of its own in the private folder and opens it, and a script
// is saved but not opened.
TEST_F(NotaEntrada, AnexosDaNotaEDosTitulosAbertosComSeguranca) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_ANEXOS (ID_NOTA_ENTRADA_ANEXOS, SEQUENCIAL_NOTA_ENTRADA, "
      "TIPO, NOME_ARQUIVO, DESCRICAO, ARQUIVO) VALUES (95931, 95001, 'N', '../../danfe 3301.pdf', "
      "'DANFE', :A)",
      {Variant(std::string("%PDF-danfe"))});
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, SEQUENCIAL_NOTA_ENTRADA, DATA_VENCIMENTO, VALOR) "
      "VALUES (95931, 1, 9002, '3301-1', 'M', 95001, TRUNC(SYSDATE) + 30, 100)");
  const fs::path script = pasta_ / "boleto.sh";
  std::ofstream(script) << "rm -rf ~\n";
  pagar::GravaAnexo(*conn_, 95931, "Boleto", script.string());
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  data::Query& q = d.Q_NotaEntradaAnexos;
  // With the demo's own attachment of the invoice.
  ASSERT_EQ(q.RecordCount(), 3);
  const QModelIndex arquivo =
      d.grd_Anexos->model()->index(0, d.grd_Anexos->Model()->ColumnIndex("colNOME_ARQUIVO"));
  ASSERT_TRUE(q.Locate("NOME_ARQUIVO", {Variant("../../danfe 3301.pdf")}));
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "Nota Entrada");
  emit d.grd_Anexos->clicked(arquivo);
  ASSERT_EQ(dialogs_.opened.size(), 1u);
  EXPECT_EQ(fs::path(dialogs_.opened[0]).filename(), "danfe_3301.pdf");
  std::ifstream in(dialogs_.opened[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "%PDF-danfe");
  ASSERT_TRUE(q.Locate("NOME_ARQUIVO", {Variant("boleto.sh")}));
  EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "Título - 3301-1");
  emit d.grd_Anexos->clicked(arquivo);
  EXPECT_EQ(dialogs_.opened.size(), 1u);
  EXPECT_NE(UltimaMensagem().find("não será aberto"), std::string::npos);
}

// "Anexos": an attachment of the invoice is added with its file's bytes, refused without a
// description, its description changed and deleted; a title's is only opened, and a closed
// invoice takes none.
TEST_F(NotaEntrada, AnexosDaNotaAdicionadosAlteradosEExcluidos) {
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, SEQUENCIAL_NOTA_ENTRADA, DATA_VENCIMENTO, VALOR) "
      "VALUES (95932, 1, 9002, '3302-1', 'M', 95001, TRUNC(SYSDATE) + 30, 100)");
  const fs::path boleto = pasta_ / "boleto.pdf";
  std::ofstream(boleto) << "%PDF-boleto";
  pagar::GravaAnexo(*conn_, 95932, "Boleto", boleto.string());
  const fs::path danfe = pasta_ / "danfe.pdf";
  std::ofstream(danfe) << "%PDF-danfe";
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  auto anexo = [&](const std::string& descricao) {
    return [descricao](QWidget* w) {
      auto* f = dynamic_cast<TF_Titulo_Pagar_Detalhe_Anexos*>(w);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->windowTitle().toStdString(), "Detalhes Anexos");
      if (f->edtArquivo->Text().empty()) f->B_Anexo->Click();
      f->edtDescricao->SetText(descricao);
      f->B_Grava->Click();
      if (f->isVisible()) f->close();
    };
  };
  auto proprios = [&] {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_ANEXOS WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = 95001 AND NOME_ARQUIVO = 'danfe.pdf'");
  };
  {
    ui::ModalRunner runner;
    runner.Then(anexo(""));
    dialogs_.AnswerFile(danfe.string());
    d.B_AdicionaAnexosClick();
    EXPECT_EQ(UltimaMensagem(),
              "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor "
              "verifique.");
    EXPECT_EQ(proprios(), 0);
  }
  {
    ui::ModalRunner runner;
    runner.Then(anexo("DANFE"));
    dialogs_.AnswerFile(danfe.string());
    d.B_AdicionaAnexosClick();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(proprios(), 1);
  EXPECT_EQ(Valor("SELECT ARQUIVO FROM KAPRO_MAT.NOTA_ENTRADA_ANEXOS WHERE NOME_ARQUIVO = "
                  "'danfe.pdf'")
                .AsString(),
            "%PDF-danfe");
  data::Query& q = d.Q_NotaEntradaAnexos;
  // A title's attachment is neither changed nor deleted here.
  ASSERT_TRUE(q.Locate("NOME_ARQUIVO", {Variant("boleto.pdf")}));
  EXPECT_FALSE(d.B_ModificaAnexos->isEnabled());
  EXPECT_FALSE(d.B_ExcluiAnexos->isEnabled());
  // The invoice's own: its description changed, the file kept; then deleted.
  ASSERT_TRUE(q.Locate("NOME_ARQUIVO", {Variant("danfe.pdf")}));
  EXPECT_TRUE(d.B_ModificaAnexos->isEnabled());
  {
    ui::ModalRunner runner;
    runner.Then(anexo("DANFE assinada"));
    d.B_ModificaAnexosClick();
  }
  for (const auto& [coluna, esperado] :
       {std::pair{"DESCRICAO", "DANFE assinada"}, std::pair{"ARQUIVO", "%PDF-danfe"}})
    EXPECT_EQ(Valor(std::string("SELECT ") + coluna +
                    " FROM KAPRO_MAT.NOTA_ENTRADA_ANEXOS WHERE NOME_ARQUIVO = 'danfe.pdf'")
                  .AsString(),
              esperado);
  ASSERT_TRUE(q.Locate("NOME_ARQUIVO", {Variant("danfe.pdf")}));
  dialogs_.Answer(ui::ModalResult::Yes);
  d.B_ExcluiAnexosClick();
  EXPECT_EQ(proprios(), 0);
  // A closed invoice takes no attachment.
  lista_->Q_Nota_Entrada.FieldByName("SITUACAO").SetAsString("F");
  d.HabilitaAnexos();
  EXPECT_FALSE(d.B_AdicionaAnexos->isEnabled());
}

// "Invoices": the invoice's expenses on export invoices, each link written at once, never two
// links to one invoice, and a sum above the invoice's total refused as it shows.
TEST_F(NotaEntrada, DespesasPorInvoice) {
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET UTILIZA_INVOICE = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  Exec(
      "INSERT INTO KAPRO_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, CODIGO_EMPRESA, DESCRICAO) VALUES "
      "(9701, 1, 'EXPORTACAO CHILE')");
  Exec(
      "INSERT INTO KAPRO_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) VALUES (9711, "
      "9701, 'INV-2026-071')");
  Exec(
      "INSERT INTO KAPRO_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) VALUES (9712, "
      "9701, 'INV-2026-072')");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  ASSERT_TRUE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.TabInvoice)));
  data::Query& q = d.Q_NotaEntradaInvoice;
  auto liga = [&](double invoice, double valor) {
    d.SpeedButton4Click();
    entrada::EscolheInvoice(*conn_, q, Variant(invoice));
    q.FieldByName("VALOR").SetAsFloat(valor);
    q.Post();
  };
  liga(9711, 5000);
  EXPECT_EQ(q.FieldByName("NUMERO_INVOICE").AsString(), "INV-2026-071");
  EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "EXPORTACAO CHILE");
  EXPECT_EQ(Numero("SELECT VALOR FROM KAPRO_MAT.NOTA_ENTRADA_INVOICE WHERE ID_INVOICE = 9711"),
            5000);
  EXPECT_THROW(liga(9711, 100), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Operação não permitida ! Selecione uma invoice que não esteja relacionada para esta "
            "Nota de Entrada !");
  EXPECT_EQ(q.RecordCount(), 1);
  const size_t antes = dialogs_.Messages().size();
  liga(9712, 3872.5);
  EXPECT_EQ(dialogs_.Messages().size(), antes);  // equal to the total: no message
  EXPECT_EQ(d.valor_total_invoice, 8872.5);
  q.Edit();
  q.FieldByName("VALOR").SetAsFloat(4000);
  q.Post();
  EXPECT_EQ(UltimaMensagem(),
            "A soma das despesas por Invoice não pode ultrapassar o Valor Total da Nota! ");
  // Closing with a sum other than the total asks; No keeps the form open.
  dialogs_.Answer(ui::ModalResult::No);
  ui::CloseAction acao = ui::CloseAction::caHide;
  d.FormClose(acao);
  EXPECT_EQ(acao, ui::CloseAction::caNone);
  EXPECT_EQ(UltimaMensagem(),
            "A soma das despesas por Invoices deverá ser igual ao Valor total da Nota! Deseja "
            "continuar?");
  dialogs_.Answer(ui::ModalResult::Yes);
  d.SpeedButton6Click();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_INVOICE "
                   "WHERE SEQUENCIAL_NOTA_ENTRADA = 95001"),
            1);
}

// The payment protocol of closed invoice 95002: one band per title, laid out as the protocol
// form, and none for an invoice without titles.
TEST_F(NotaEntrada, ProtocoloDePagamento) {
  Exec(
      "UPDATE KAPRO_MAT.FORNECEDOR SET ENDERECO = 'RUA DAS INDUSTRIAS', NUMERO = '450', CEP = "
      "'13010-000', BAIRRO = 'CENTRO', NOME_VENDEDOR = 'MARCOS LIMA' WHERE CODIGO_FORNECEDOR = "
      "9002");
  Exec(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET OBSERVACAO = 'Pagar no vencimento.', "
      "CODIGO_EMPRESA_LOCAL = 1 WHERE SEQUENCIAL_TITULO_PAGAR = 95001");
  data::Query q(conn_.get());
  q.SQL.SetText(entrada::SqlProtocolo());
  q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(95002);
  q.Open();
  entrada::RelatorioProtocolo relatorio(q, Variant());
  ASSERT_EQ(relatorio.Prepare(), 1);
  const std::string especie =
      Valor(
          "SELECT CODIGO_ESPECIE FROM KAPRO_FIN.ESPECIE_TITULO WHERE SEQUENCIAL_ESPECIE_TITULO = "
          "9101")
          .AsString();
  // The band's texts in the form's order, written from the layout.
  const std::string esperado = std::string(
                                   "Protocolo de Pagamento\n"
                                   "Chave:\n95001\n") +
                               especie +
                               "\n18690\n"
                               "Vencimento:\n07/01/2027\n"
                               "CNPJ:\n23.456.789/0001-04\n"
                               "Emissão:\n08/12/2026\n"
                               "Fornecedor:\n9002 - EMBALAGENS PAULISTA S.A.\n"
                               "Empresa:\n1\n"
                               "EMBALPAULISTA\n"
                               "Empresa Local\n1\n"
                               "RUA DAS INDUSTRIAS, 450\n"
                               "Banco:\n"  // the title names no bank: an empty value
                               "CEP 13010-000 - CENTRO - CAMPINAS - SP\n"
                               "Número Boleto:\n18690\n"
                               "Nota Entrada:\nNFE\n18690\n"
                               "Data Entrada:\n08/12/2026\n"
                               "1.800,00\n"
                               "Categoria:\n9501 - COMPRA DE EMBALAGENS\n"
                               "Valor Nota:\n1.800,00\n"
                               "Observações\nPagar no vencimento.\n"
                               "Vendedor:\nMARCOS LIMA\n"
                               "Banco:\n341 - Banco Itaú S.A.\n"
                               "Agência:\n0450\n"
                               "Dígito:\n0\n"
                               "Conta:\n11223\n"
                               "Dígito:\n4\n"
                               "Recepção\nConferência\nAutorização\n";
  EXPECT_EQ(relatorio.Pages()[0].Text(), esperado);
  // An invoice without titles has no protocol to print.
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95004);
  d.btnProtocolo->setEnabled(true);
  d.btnProtocoloClick();
  EXPECT_EQ(UltimaMensagem(), "Não existe Protocolo a ser impresso!");
}

// Supplier 9002 is also a client with open receivables: the first add compensates the two of
// the invoice's company and currency, chosen in the dialog, against its title; a second add
// without a choice ties the same receivables to its own title. A settled compensation shows
// what its transaction's receipts compensated.
TEST_F(NotaEntrada, CompensacaoComTitulosAReceber) {
  Exec(
      "UPDATE KAPRO_FIN.PARAMETROS SET UTILIZA_COMPENSACAO_FINANCEIRA = 1 WHERE CODIGO_EMPRESA = "
      "1");
  Exec(
      "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) SELECT 9002, 'EMBALAGENS "
      "CLIENTE' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE WHERE "
      "CODIGO_CLIENTE = 9002)");
  // Two open in company 1, one of company 2 (offered, not a candidate), one settled.
  for (const char* linha : {"95101, 1, 'CR-1', TRUNC(SYSDATE) + 20, 300, NULL",
                            "95102, 1, 'CR-2', TRUNC(SYSDATE) + 10, 200, NULL",
                            "95103, 2, 'CR-3', TRUNC(SYSDATE) + 5, 150, NULL",
                            "95104, 1, 'CR-4', TRUNC(SYSDATE) + 1, 90, TRUNC(SYSDATE)"})
    Exec(std::string("INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
                     "CODIGO_EMPRESA, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, DATA_BAIXA, "
                     "CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, CODIGO_INDICE) VALUES (") +
         linha + ", 9002, 'DM', TRUNC(SYSDATE), 1)");
  EXPECT_EQ(entrada::ReceberEmAberto(*conn_, 9002), 650);
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  EXPECT_TRUE(d.pgcTitulos->isTabVisible(d.pgcTitulos->indexOf(d.tbsTituloReceber)));
  EXPECT_TRUE(d.Q_Titulo_Compensacao.IsEmpty());
  auto titulo = [this](double valor) {
    return [this, valor](QWidget* w) {
      auto* t = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
      ASSERT_NE(t, nullptr);
      data::DataSet& q = *t->MainTable;
      q.FieldByName("VALOR").SetAsFloat(valor);
      q.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetValue(Variant(TDateTime(kHoje.Value + 28)));
      q.FieldByName("DATA_VENCIMENTO").SetValue(Variant(TDateTime(kHoje.Value + 28)));
      t->B_GravaClick();
    };
  };
  dialogs_.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  runner.Then(SemAdiantamento)
      .Then([this](QWidget* w) {
        auto* c = dynamic_cast<TF_Nota_Entrada_Detalhe_Titulos_Compensacao*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->windowTitle(), "Adicionar Títulos a Receber");
        data::DataSet& q = c->Q_Titulo_Compensacao;
        std::vector<double> chaves;
        for (q.First(); !q.Eof(); q.Next())
          chaves.push_back(q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat());
        EXPECT_EQ(chaves, (std::vector<double>{95102, 95101}));
        EXPECT_THROW(c->btnAdicionaClick(), EAbort);
        EXPECT_EQ(UltimaMensagem(), "Não há Títulos selecionados!");
        c->b_MarcarTodosClick();
        EXPECT_EQ(c->QuantidadeSelecionados(), 2);
        c->b_InverterSelecaoClick();
        EXPECT_EQ(c->QuantidadeSelecionados(), 0);
        c->b_InverterSelecaoClick();
        c->btnAdicionaClick();
      })
      .Then(titulo(5000));
  d.b_add_vencimentoClick();
  EXPECT_TRUE(runner.Done());
  const double primeiro = Numero(
      "SELECT SEQUENCIAL_TITULO_PAGAR FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ORIGEM = 'M'");
  ASSERT_NE(primeiro, 0);
  // One row per receivable, in due-date order, tied to the new title.
  EXPECT_EQ(
      Numero("SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO "
             "WHERE ID_NOTA_ENTRADA_COMPENSACAO = (SELECT MIN(ID_NOTA_ENTRADA_COMPENSACAO) "
             "FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO WHERE SEQUENCIAL_NOTA_ENTRADA = 95001)"),
      95102);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001 AND SEQUENCIAL_TITULO_PAGAR = :T",
                   {Variant(primeiro)}),
            2);
  EXPECT_EQ(d.Q_Titulo_Compensacao.RecordCount(), 2);

  // The second add compensates nothing new: the same receivables go with its title.
  dialogs_.Answer(ui::ModalResult::No);
  ui::ModalRunner segundo;
  segundo.Then(SemAdiantamento).Then(titulo(3872.5));
  d.b_add_vencimentoClick();
  EXPECT_TRUE(segundo.Done());
  const double outro = Numero(
      "SELECT SEQUENCIAL_TITULO_PAGAR FROM KAPRO_FIN.TITULO_PAGAR WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001 AND ORIGEM = 'M' AND SEQUENCIAL_TITULO_PAGAR <> :T",
      {Variant(primeiro)});
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95001 AND SEQUENCIAL_TITULO_PAGAR = :T",
                   {Variant(outro)}),
            2);
  EXPECT_EQ(d.Q_Titulo_Compensacao.RecordCount(), 2);

  // Receivable 95102 settled by transaction 77: its receipt in the transaction counts, another
  // receipt of the same receivable does not.
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO SET ID_TRANSACAO_LIQUIDACAO = 77 WHERE "
      "SEQUENCIAL_TITULO_RECEBER = 95102");
  Exec("INSERT INTO KAPRO_FIN.TRANSACAO_TITULO_RECEBER VALUES (1, 77, 95102)");
  Exec(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
      "SEQUENCIAL_TITULO_RECEBER, VALOR_LIQUIDO) VALUES (95201, 95102, 120)");
  Exec(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
      "SEQUENCIAL_TITULO_RECEBER, VALOR_LIQUIDO) VALUES (95202, 95102, 50)");
  Exec("INSERT INTO KAPRO_FIN.TRANSACAO_RECEBER_PAGAR VALUES (1, 77, 95201, NULL)");
  d.MostraCompensacao();
  ASSERT_TRUE(d.Q_Titulo_Compensacao.Locate("SEQUENCIAL_TITULO_RECEBER", {Variant(95102.0)}));
  EXPECT_EQ(d.Q_Titulo_Compensacao.FieldByName("VALOR_COMPENSADO").AsFloat(), 120);
  ASSERT_TRUE(d.Q_Titulo_Compensacao.Locate("SEQUENCIAL_TITULO_RECEBER", {Variant(95101.0)}));
  EXPECT_EQ(d.Q_Titulo_Compensacao.FieldByName("VALOR_COMPENSADO").AsFloat(), 0);
}

// Freight invoice 95004 of carrier supplier 9001, whose rule has three parcels: the titles
// are generated by the rule (shares rounded, the last the rest, due 15/30/45 days after the
// entry, the first approved under criterion 'S'), only while the configuration closes freight
// financially and the user may issue the category's species.
// Supplier 9001's carrier with a rule of three parcels (33.3333 %, 33.3333 %, 33.3334 %, due
// 15/30/45 days after the entry, criterion 'S'), the invoice category's species `especie`.
void RegraTransportadora(const std::function<void(const std::string&)>& exec, int especie) {
  exec(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (95901, 'PECUARIA BOA "
      "VISTA LTDA', 1)");
  exec("UPDATE KAPRO_MAT.FORNECEDOR SET ID_ENTIDADE = 95901 WHERE CODIGO_FORNECEDOR = 9001");
  exec(
      "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, "
      "RAZAO_SOCIAL, ID_TRANSP_PARAMETROS_REGRAS, CRITERIO_APROVACAO_PARCELAS) VALUES (95901, "
      "95901, 'TRANSPORTES DEMO', 7, 'S')");
  exec("INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (1, 7, 1, 33.3333, 15)");
  exec("INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (2, 7, 2, 33.3333, 30)");
  exec("INSERT INTO KAPRO_VEN.TRANSP_PARAMETROS_PARCELAS VALUES (3, 7, 3, 33.3334, 45)");
  exec("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SEQUENCIAL_ESPECIE_TITULO = " +
       std::to_string(especie) + " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9502");
}

TEST_F(NotaEntrada, ParcelasDaTransportadora) {
  RegraTransportadora([this](const std::string& sql) { Exec(sql); }, 9999);
  EXPECT_TRUE(entrada::ParcelasTransportadora(*conn_, 95004).empty()) << "configuration off";
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_FECHAMENTO_FIN_FRETE = 1");
  EXPECT_TRUE(entrada::ParcelasTransportadora(*conn_, 95001).empty()) << "not a freight invoice";
  ASSERT_EQ(entrada::ParcelasTransportadora(*conn_, 95004).size(), 3u);
  auto titulos = [this] {
    return Numero(
        "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = "
        "95004");
  };
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95004);
  EXPECT_THROW(d.b_add_vencimentoClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Espécie de Título não permitida para o usuário! Por favor, verifique!");
  EXPECT_EQ(titulos(), 0);
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SEQUENCIAL_ESPECIE_TITULO = 9101 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9502");
  ui::ModalRunner runner;  // no form opens
  d.b_add_vencimentoClick();
  EXPECT_EQ(runner.Unscripted(), 0);
  struct Esperado {
    double valor;
    int dias;
    const char* aprovacao;
  };
  const Esperado esperados[] = {{213.33, 15, "A"}, {213.33, 30, "N"}, {213.34, 45, "N"}};
  auto st = conn_->Prepare(
      "SELECT T.VALOR, T.DATA_VENCIMENTO - N.DATA_ENTRADA, T.SITUACAO_APROVACAO, "
      "T.NUMERO_TITULO, T.ORIGEM FROM KAPRO_FIN.TITULO_PAGAR T JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
      "N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA WHERE T.SEQUENCIAL_NOTA_ENTRADA = "
      "95004 ORDER BY T.DATA_VENCIMENTO");
  st->Execute();
  for (const Esperado& e : esperados) {
    ASSERT_TRUE(st->Next());
    EXPECT_EQ(st->AsFloat(0), e.valor);
    EXPECT_EQ(std::lround(st->AsFloat(1)), e.dias);
    EXPECT_EQ(st->AsString(2), e.aprovacao);
    EXPECT_EQ(st->AsString(3), "3310");
    EXPECT_EQ(st->AsString(4), "M");
  }
  EXPECT_FALSE(st->Next());
  st->Close();
  EXPECT_EQ(d.Q_Titulo_Pagar.RecordCount(), 3);
  // The invoice is paid: nothing more to generate.
  EXPECT_EQ(entrada::ValorTituloAGerar(*conn_, 95004), 0);
  // A title the rule made opens locked for changing, as a closed invoice's does.
  ui::ModalRunner altera;
  altera.Then([](QWidget* w) {
    auto* t = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->v_nota_entrada_fechado);
    t->close();
  });
  d.b_modifica_vencimentoClick();
  EXPECT_TRUE(altera.Done());
  // Deleting one removes them all at once, without a question; a linked advance is only
  // unlinked.
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, "
      "SEQUENCIAL_NOTA_ENTRADA, VALOR, CODIGO_FORNECEDOR, CODIGO_EMPRESA, "
      "SEQUENCIAL_ESPECIE_TITULO, ORIGEM) VALUES (95990, 'ADT-3310', 95004, 100, 9001, 1, 9101, "
      "'A')");
  Exec(
      "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
      "SEQUENCIAL_NOTA_ENTRADA, VALOR_PAGO) VALUES (95990, 95990, 95004, 100)");
  d.Q_Titulo_Pagar.Close();
  d.Q_Titulo_Pagar.Open();
  // Not while one of them is paid: its payment would go with it.
  Exec(
      "UPDATE KAPRO_FIN.TITULO_PAGAR SET DATA_BAIXA = DATA_VENCIMENTO WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95004 AND ORIGEM = 'M' AND DATA_VENCIMENTO = (SELECT "
      "MIN(DATA_VENCIMENTO) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 95004)");
  try {
    d.b_exclui_vencimentoClick();
    ADD_FAILURE() << "a paid title was deleted";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "O título 3310 já foi baixado: os títulos da nota não podem ser excluídos.");
  }
  EXPECT_EQ(titulos(), 4);
  Exec("UPDATE KAPRO_FIN.TITULO_PAGAR SET DATA_BAIXA = NULL WHERE SEQUENCIAL_NOTA_ENTRADA = 95004");
  dialogs_ = ui::RecordingDialogs();
  ui::ModalRunner nenhum;
  d.b_exclui_vencimentoClick();
  EXPECT_EQ(nenhum.Unscripted(), 0);
  EXPECT_TRUE(dialogs_.Messages().empty()) << UltimaMensagem();
  EXPECT_EQ(titulos(), 0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = "
                   "95990 AND SEQUENCIAL_NOTA_ENTRADA IS NULL"),
            1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95004"),
            0);
  EXPECT_TRUE(d.Q_Titulo_Pagar.IsEmpty());
}

// The title buttons on the "Fin&anceiro" tab: a category that forbids titles (2) disables
// them all; an expense contract's titles are only changed, and only once there are some.
TEST_F(NotaEntrada, BotoesDosTitulosPelaCategoria) {
  struct Caso {
    const char* nome;
    const char* categoria;
    bool titulo;
    bool adiciona, modifica, exclui;
  };
  const Caso casos[] = {
      {"sem regra", "OBRIGATORIO_TITULO_PAGAR = 0, CONTRATO_DESPESA = 0", true, true, true, true},
      {"títulos proibidos", "OBRIGATORIO_TITULO_PAGAR = 2, CONTRATO_DESPESA = 0", true, false,
       false, false},
      {"contrato sem títulos", "OBRIGATORIO_TITULO_PAGAR = 0, CONTRATO_DESPESA = 1", false, false,
       false, false},
      {"contrato com título", "OBRIGATORIO_TITULO_PAGAR = 0, CONTRATO_DESPESA = 1", true, false,
       true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec(std::string("UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET ") + c.categoria +
         " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
    Exec("DELETE FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 95096");
    if (c.titulo)
      Exec(
          "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, "
          "SEQUENCIAL_NOTA_ENTRADA, VALOR, CODIGO_FORNECEDOR, CODIGO_EMPRESA, "
          "SEQUENCIAL_ESPECIE_TITULO, ORIGEM) VALUES (95096, '18734-1', 95001, 100, 9002, 1, "
          "9101, 'M')");
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
    d.PageControl1->SetActivePage(d.TabSheetCusto);
    d.PageControl1Change();
    EXPECT_EQ(d.b_add_vencimento->isEnabled(), c.adiciona);
    EXPECT_EQ(d.b_modifica_vencimento->isEnabled(), c.modifica);
    EXPECT_EQ(d.b_exclui_vencimento->isEnabled(), c.exclui);
  }
}

// A return from a client without a supplier code gets a title only when the client's entity is
// also of the supplier kind (type 3); a typed title needs the category's species or else the
// company's default one among the user's.
TEST_F(NotaEntrada, TituloDoClienteEEspecieDoUsuario) {
  auto recusa = [](const std::function<void()>& checa) -> std::string {
    try {
      checa();
    } catch (const entrada::ERecusaNota& e) {
      return e.what();
    }
    return {};
  };
  const auto fornecedor = [&] {
    return recusa([&] { entrada::ChecaFornecedorTitulo(*conn_, 95005); });
  };
  EXPECT_EQ(fornecedor(), "Atenção! Este cliente não é um fornecedor!");
  EXPECT_EQ(recusa([&] { entrada::ChecaFornecedorTitulo(*conn_, 95001); }), "");
  for (const char* sql :
       {"INSERT INTO KAPRO_VEN.TIPO_ENTIDADE (ID_TIPO_ENTIDADE, CODIGO_TIPO_ENTIDADE, DESCRICAO) "
        "VALUES (95903, 3, 'FORNECEDOR')",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) SELECT 95903, "
        "CODIGO_CLIENTE, 'CLIENTE E FORNECEDOR', 1 FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = 95005",
        "INSERT INTO KAPRO_VEN.RELACIONAMENTO_ENTIDADE (ID_RELACIONAMENTO_ENTIDADE, ID_ENTIDADE, "
        "ID_TIPO_ENTIDADE) VALUES (95903, 95903, 95903)"})
    Exec(sql);
  EXPECT_EQ(fornecedor(), "");
  const auto especie = [&] {
    return recusa([&] { entrada::ChecaEspecieTituloManual(*conn_, 95001); });
  };
  // The category's species 9101 is the user's; without it, the company's default 9101 too.
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SEQUENCIAL_ESPECIE_TITULO = 9101 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  EXPECT_EQ(especie(), "");
  Exec(
      "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET SEQUENCIAL_ESPECIE_TITULO = 9999 WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = 9501");
  EXPECT_EQ(especie(), "");
  Exec("DELETE FROM KAPRO_FIN.ESPECIE_TITULO_USUARIO WHERE SEQUENCIAL_ESPECIE_TITULO = 9101");
  EXPECT_EQ(especie(), "Espécie de Título não permitida para o usuário! Verifique!");
}

// Freight invoice 95004 (640.00) with taxes withheld at source: a tax with a title of its own
// needs its title parameters for the company first; what the withheld taxes keep off (10.01
// of a tax without a title of its own; the 25.00 of one with a title of its own does not
// count) comes off the amount once, and the parcels share 629.99: 210.00, 210.00 and 209.99.
// Withheld taxes that take the whole amount leave no title.
TEST_F(NotaEntrada, ImpostosRetidosSaemUmaVezDasParcelas) {
  RegraTransportadora([this](const std::string& sql) { Exec(sql); }, 9101);
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_FECHAMENTO_FIN_FRETE = 1");
  Exec(
      "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, RETENCAO_FONTE, "
      "GERA_TITULO_PAGAR, CONSIDERA_VALOR_FINANCEIRO) VALUES (31, 'IRRF', 1, 0, 0)");
  Exec(
      "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, RETENCAO_FONTE, "
      "GERA_TITULO_PAGAR, CONSIDERA_VALOR_FINANCEIRO) VALUES (32, 'INSS RETIDO', 1, 1, 0)");
  Exec(
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, IMPOSTO_CREDITADO) "
      "VALUES (95911, 95004, 31, 1, 640)");
  Exec(
      "INSERT INTO KAPRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, IMPOSTO_CREDITADO) "
      "VALUES (95912, 95004, 32, 1, 25)");
  auto titulos = [this] {
    std::vector<double> valores;
    auto st = conn_->Prepare(
        "SELECT VALOR FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 95004 ORDER "
        "BY DATA_VENCIMENTO");
    st->Execute();
    while (st->Next()) valores.push_back(st->AsFloat(0));
    return valores;
  };
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95004);
  ui::ModalRunner runner;  // no form opens
  d.b_add_vencimentoClick();
  EXPECT_EQ(UltimaMensagem(),
            "Configure os parâmetros para Geração do Título a Pagar Em Detalhes do Cadastro Tipo "
            "Imposto!\rTipo Imposto: \r32-INSS RETIDO");
  EXPECT_TRUE(titulos().empty());
  Exec(
      "INSERT INTO KAPRO_FIS.TIPO_IMPOSTO_TITULO (CODIGO_EMPRESA, CODIGO_TIPO_IMPOSTO) VALUES "
      "(1, 32)");
  d.b_add_vencimentoClick();
  EXPECT_TRUE(titulos().empty()) << "the withheld taxes take the whole amount";
  Exec(
      "UPDATE KAPRO_MAT.TRIBUTACAO_ENTRADA SET IMPOSTO_CREDITADO = 10.01 WHERE "
      "SEQUENCIAL_TRIBUTACAO_ENTRADA = 95911");
  d.b_add_vencimentoClick();
  EXPECT_EQ(titulos(), (std::vector<double>{210.00, 210.00, 209.99}));
  EXPECT_EQ(runner.Unscripted(), 0);
  // Each parcel carries its share of the invoice's cost distribution.
  EXPECT_EQ(Numero("SELECT SUM(C.VALOR) FROM KAPRO_FIN.CUSTO_TITULO_PAGAR C JOIN "
                   "KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = "
                   "C.SEQUENCIAL_TITULO_PAGAR WHERE T.SEQUENCIAL_NOTA_ENTRADA = 95004"),
            629.99);
}

// Invoice 95001 delivers orders 2026/501, 502 and 503: adding a title first links the settled
// advance of 501, the first of 502 (paid by branch 3 of the invoice's company) and the first
// advance of 503, skips the unsettled one of 502 and the second of 503, and stops once the
// linked advances reach the amount given.
TEST_F(NotaEntrada, AdiantamentosDasOrdensDeCompra) {
  for (int i = 1; i <= 3; ++i)
    Exec(
        "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
        "SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, VALOR_ORDEM, "
        "VALOR_ENTREGUE) VALUES (9590" +
        std::to_string(i) + ", 95001, 2026, 50" + std::to_string(i) + ", 1000, 1000)");
  const double adt17 = Numero(
      "SELECT SEQUENCIAL_TITULO_PAGAR FROM KAPRO_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = "
      "'ADT-17'");
  ASSERT_NE(adt17, 0);
  Exec(
      "UPDATE KAPRO_FIN.ADIANTAMENTO_FORNECEDOR SET ANO_ORDEM_COMPRA = 2026, "
      "NUMERO_ORDEM_COMPRA = 501 WHERE SEQUENCIAL_TITULO_PAGAR = 95002");
  // 95003 unsettled (order 502), 95004 settled but second of order 503.
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO, "
      "DATA_BAIXA) VALUES (95003, 1, 9002, 'ADT-2270', 'A', TRUNC(SYSDATE) + 5, 500, 500, NULL)");
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO, "
      "DATA_BAIXA) VALUES (95004, 1, 9002, 'ADT-2271', 'A', TRUNC(SYSDATE) + 60, 700, 700, "
      "TRUNC(SYSDATE))");
  Exec(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
      "SEQUENCIAL_TITULO_PAGAR, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (95902, 95003, "
      "2026, 502)");
  Exec(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
      "SEQUENCIAL_TITULO_PAGAR, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (95903, 95004, "
      "2026, 503)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
      "SEQUENCIAL_TITULO_PAGAR, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (95904, "
      ":T, 2026, 503)",
      {Variant(adt17)});
  Exec("INSERT INTO KAPRO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, 3)");
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO, "
      "DATA_BAIXA) VALUES (95005, 3, 9002, 'ADT-2280', 'A', TRUNC(SYSDATE) + 1, 300, 300, "
      "TRUNC(SYSDATE))");
  Exec(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
      "SEQUENCIAL_TITULO_PAGAR, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (95905, 95005, "
      "2026, 502)");
  auto vinculados = [this] {
    std::set<double> t;
    auto st = conn_->Prepare(
        "SELECT SEQUENCIAL_TITULO_PAGAR FROM KAPRO_MAT.VENCIMENTOS_NOTA WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = 95001");
    st->Execute();
    while (st->Next()) t.insert(st->AsFloat(0));
    return t;
  };
  // Up to 1,000.00: the first order's advance reaches it, the third order is not looked at.
  EXPECT_EQ(entrada::VinculaAdiantamentoOrdemCompra(*conn_, 95001, 1000),
            (std::vector<std::string>{
                "Atenção! Adiantamento gerado a partir da Ordem de Compra 2026/501 incluído "
                "automaticamente.\rTítulo: ADT-2261 Valor Compensado: 2000,00"}));
  EXPECT_EQ(vinculados(), (std::set<double>{95002}));
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  ui::ModalRunner runner;
  runner.Then(SemAdiantamento).Then([](QWidget* w) {
    auto* t = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->MainTable->FieldByName("VALOR").AsFloat(), 5072.5);
    w->hide();  // leaves without storing
  });
  d.b_add_vencimentoClick();
  EXPECT_TRUE(runner.Done());
  const auto m = dialogs_.Messages();
  ASSERT_GE(m.size(), 2u);
  EXPECT_EQ(m.back().text,
            "Atenção! Adiantamento gerado a partir da Ordem de Compra 2026/503 incluído "
            "automaticamente.\rTítulo: ADT-17 Valor Compensado: 1500,00");
  EXPECT_EQ(m[m.size() - 2].text,
            "Atenção! Adiantamento gerado a partir da Ordem de Compra 2026/502 incluído "
            "automaticamente.\rTítulo: ADT-2280 Valor Compensado: 300,00");
  EXPECT_EQ(vinculados(), (std::set<double>{95002, 95005, adt17}));
}

// No payable title while a line that must be distributed is not distributed to the cent: the
// line's value less its share of the invoice discount (when the header has one) plus freight
// and expenses, against its distribution lines.
TEST_F(NotaEntrada, TitulosRecusadosComRateioDivergente) {
  struct Caso {
    const char* nome;
    double distribuido, descontoNota, descontosCabecalho, frete;
    const char* divergentes;
  } casos[] = {
      {"distribuído por inteiro", 6400, 0, 0, 0, ""},
      {"um centavo a menos", 6399.99, 0, 0, 0, "95001"},
      {"desconto da nota no item", 6300, 100, 100, 0, ""},
      {"desconto do item sem desconto na nota", 6300, 100, 0, 0, "95001"},
      {"frete do item", 6450, 0, 0, 50, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = :V WHERE "
        "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101",
        {Variant(c.distribuido)});
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET DESCONTO_NOTA = :D, VALOR_FRETE = :F WHERE "
        "SEQUENCIAL_ITEM_ENTRADA = 95001",
        {Variant(c.descontoNota), Variant(c.frete)});
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET DESCONTOS = :D WHERE SEQUENCIAL_NOTA_ENTRADA = 95001",
        {Variant(c.descontosCabecalho)});
    EXPECT_EQ(entrada::DivergenciaRateioItens(*conn_, 95001), c.divergentes);
  }
  // Through the form: the message, and no title.
  Exec(
      "UPDATE KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = 3200 WHERE "
      "ID_OBJETO_CUSTO_ITEM_ENTRADA = 95101");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  const double titulos =
      Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  EXPECT_THROW(d.b_add_vencimentoClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Existem os itens (95001) com divergência de rateio de custo. Necessário ajustar antes "
            "de adicionar os títulos a pagar!");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = "
                   "95001"),
            titulos);
}

// The reimbursement of a linked advance beyond the invoice: what is left of it less what its
// open reimbursement receivables already claim back, by the company's mode.
TEST_F(NotaEntrada, RessarcimentoDoAdiantamentoAlemDaNota) {
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET VALOR_TOTAL = 1000 WHERE SEQUENCIAL_NOTA_ENTRADA = "
      "95001");
  // An advance of 3,000.00 pays 1,000.00 of the invoice; 500.00 of it is already billed back.
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_VENCIMENTO, VALOR, VALOR_TITULO, "
      "DATA_BAIXA, SEQUENCIAL_NOTA_ENTRADA) VALUES (95005, 1, 9002, 'ADT-2280', 'A', "
      "TRUNC(SYSDATE), 3000, 3000, TRUNC(SYSDATE), 95001)");
  Exec(
      "INSERT INTO KAPRO_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_VENCIMENTO, SEQUENCIAL_TITULO_PAGAR, "
      "VALOR_PAGO, SEQUENCIAL_NOTA_ENTRADA) VALUES (95905, 95005, 1000, 95001)");
  Exec(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
      "SEQUENCIAL_TITULO_PAGAR) VALUES (95905, 95005)");
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "NUMERO_TITULO, DATA_VENCIMENTO, VALOR, CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, "
      "CODIGO_INDICE) VALUES (95106, 1, 'RS-1', TRUNC(SYSDATE) + 10, 500, 9002, 'DM', "
      "TRUNC(SYSDATE), 1)");
  Exec(
      "INSERT INTO KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_RESARCIMENTO, "
      "ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_RECEBER) VALUES (95906, 95905, 95106)");
  const std::string pergunta =
      "O(s) adiantamentos(s) selecionados(s) de (R$ 2.500,00) ultrapassam o Valor do Acerto (R$ "
      "1.000,00), restando um Saldo a Compensar de (R$ 1.500,00).  Deseja gerar um "
      "ressarcimento neste valor?";
  struct Caso {
    const char* modo;
    double gravado;  // VALOR_RESSARCIMENTO before
    bool resposta;
    bool pergunta;
    double esperado;
  };
  for (const Caso& c :
       {Caso{"N", 0, true, false, 0}, Caso{"P", 0, false, true, 0}, Caso{"P", 0, true, true, 1500},
        Caso{"P", 700, false, false, 1500}, Caso{"S", 0, false, false, 1500}}) {
    SCOPED_TRACE(std::string(c.modo) + " " + std::to_string(c.gravado));
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET VALOR_RESSARCIMENTO = :V WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = 95001",
        {Variant(c.gravado)});
    std::vector<std::string> perguntas;
    EXPECT_EQ(entrada::CalculaValorRessarcimento(*conn_, 95001, c.modo,
                                                 [&](const std::string& p) {
                                                   perguntas.push_back(p);
                                                   return c.resposta;
                                                 }),
              c.esperado);
    EXPECT_EQ(perguntas,
              c.pergunta ? std::vector<std::string>{pergunta} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
