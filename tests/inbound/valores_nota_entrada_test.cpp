// Money the inbound invoice form proposes: what is still pending on a purchase order, by the
// quantities received and the order's index, and what a new distribution line takes.
#include "inbound/forms/U_Nota_Entrada_Detalhe_Custo_Novo.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

// Order `numero` (OC-`numero`) of supplier 9002, issued nine days ago, approved and sent: its
// columns after the document number, then its items of material `material` as (id, quantity,
// received, unit value, total).
void Ordem(db::Connection& conn, int numero, const std::string& colunas, const std::string& valores,
           double material, std::initializer_list<const char*> itens) {
  const std::string n = std::to_string(numero);
  conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
      "CODIGO_FORNECEDOR, NUMERO_ORDEM, DATA_EMISSAO, ENVIADA, APROVADO, CODIGO_EMPRESA, " +
          colunas + ") VALUES (2026, " + n + ", 9002, 'OC-" + n +
          "', TRUNC(SYSDATE) - 9, 1, 'S', 1, " + valores + ")",
      {});
  for (const char* i : itens)
    conn.ExecSQL(std::string("INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, QUANTIDADE, "
                             "QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, ANO_ORDEM_COMPRA, "
                             "NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, APROVADO) VALUES (") +
                     i + ", 2026, " + n + ", " + std::to_string(static_cast<long>(material)) +
                     ", 1)",
                 {});
}

// Order 9801 of supplier 9002 (64,00): 10 boxes at 5,00 of which 4 arrived, and 2 at 7,00 all
// received. Only the 6 boxes still to come are pending: 30,00, times the index when it has a
// value at the invoice's emission, times 1 when its value then is 0.
TEST_F(NotaEntrada, PendenteDaOrdemPeloRecebidoENoIndice) {
  Exec(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, TIPO_MATERIAL) "
      "VALUES (98101, 'CAIXA TERMICA', 'UN', 'M')");
  Ordem(*conn_, 9801, "VALOR_TOTAL, CODIGO_INDICE", "64, 98", 98101,
        {"98201, 10, 4, 5, 50", "98202, 2, 2, 7, 14"});
  Exec("INSERT INTO KAPRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (98, 'EURO')");
  struct Caso {
    double indice;
    const char *valor, *pendente;
  } const casos[] = {{0, "64,00", "30,00"}, {1.5, "96,00", "45,00"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.indice);
    Exec("DELETE FROM KAPRO_FIN.COTACAO_INDICE WHERE CODIGO_INDICE = 98");
    Exec(
        "INSERT INTO KAPRO_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (98, "
        "TRUNC(SYSDATE) - 20, :V)",
        {Variant(c.indice)});
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
    TF_Nota_Entrada_Detalhe_Ordem_Novo& dialogo = *d.F_Nota_Entrada_Detalhe_Ordem_Novo;
    std::string valor, pendente;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      ASSERT_EQ(w, &dialogo);
      ui::ModalRunner pesquisa;
      pesquisa.Then([&](QWidget* p) {
        auto& s = dynamic_cast<TF_PesquisaGlobal&>(*p);
        ASSERT_TRUE(s.Query.Locate("Documento", {Variant("OC-9801")}));
        valor = s.Query.FieldByName("Valor").AsString();
        pendente = s.Query.FieldByName("Vr.Pendente").AsString();
        s.B_OK->Click();
      });
      dialogo.b_pesquisaClick();
      EXPECT_TRUE(pesquisa.Done());
      EXPECT_EQ(dialogo.Edit4->text().trimmed().toStdString(), c.valor);
      dialogo.B_GravaClick();
    });
    dialogs_.Answer(ui::ModalResult::Yes);  // the invoice already has item lines
    d.b_add_ordemClick();
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(QString::fromStdString(valor).trimmed().toStdString(), c.valor);
    EXPECT_EQ(QString::fromStdString(pendente).trimmed().toStdString(), c.pendente);
    Exec("DELETE FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE NUMERO_ORDEM_COMPRA = 9801");
  }
}

// Invoice 95001 (discount 15,00) linked to order 9802 of services only (30,00, IPI 2,50,
// discount 4,00, additions 6,00) while discounts of orders do not count: products 0, services
// 30,00, IPI 2,50; the services bring the order's discount (0) and additions to the header,
// and the total is 30,00 + 2,50 + 6,00 = 38,50.
TEST_F(NotaEntrada, OrdemSoDeServicosLevaDescontoEAcrescimo) {
  Exec(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, TIPO_MATERIAL) "
      "VALUES (98102, 'MONTAGEM DE CAMARA', 'UN', 'S')");
  Ordem(*conn_, 9802, "VALOR_TOTAL, IPI, VALOR_DESCONTOS, VALOR_ACRESCIMOS", "30, 2.5, 4, 6", 98102,
        {"98203, 1, 0, 30, 30"});
  Exec(
      "UPDATE KAPRO_MAT.PARAMETRO_MATERIAIS SET CONSIDERA_DESC_OC_NE = 0 WHERE CODIGO_EMPRESA = 1");
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET GERAR_ITEM_ENTRADA = 1");
  Exec("UPDATE KAPRO_MAT.NOTA_ENTRADA SET DESCONTOS = 15 WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  TF_Nota_Entrada_Detalhe_Ordem_Novo& dialogo = *d.F_Nota_Entrada_Detalhe_Ordem_Novo;
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    d.Q_Ordem_Compra_Entregue.FieldByName("NUMERO_ORDEM").SetAsString("OC-9802");
    dialogo.DBEdit1Exit();
    dialogo.B_GravaClick();
  });
  dialogs_.Answer(ui::ModalResult::Yes);  // the invoice already has item lines
  d.b_add_ordemClick();
  EXPECT_TRUE(runner.Done());
  data::DataSet& n = lista_->Q_Nota_Entrada;
  std::string totais;
  for (const char* c : {"TOTAL_PRODUTOS", "VALOR_SERVICO", "VALOR_IPI", "DESCONTOS",
                        "DESPESAS_ACESSORIAS", "VALOR_TOTAL"})
    totais += FormatFloat("0.00", n.FieldByName(c).AsFloat()) + " ";
  EXPECT_EQ(totais, "0,00 30,00 2,50 0,00 6,00 38,50 ");
}

// Invoice 95001 (8.872,50) under the cost system: with 5.000,00 and 1.000,25 distributed a new
// line proposes the 2.872,25 left; an invoice of value 0 with nothing distributed still opens
// the line dialog, proposing 0.
TEST_F(NotaEntrada, NovaLinhaDeDistribuicaoPropoeOQueFalta) {
  Exec("UPDATE KAPRO.CONFIG_KAPRO SET DATA_SISTEMA_CUSTO_NE = TRUNC(SYSDATE) - 30");
  Exec("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  for (const char* l : {"98301, 5000", "98302, 1000.25"})
    Exec(std::string("INSERT INTO KAPRO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, VALOR, "
                     "SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, ORIGEM) "
                     "VALUES (") +
         l + ", 95001, 5003, 9101, 'M')");
  auto proposto = [&](TF_Nota_Entrada_Detalhe_Novo& d) {
    double valor = -1;
    std::string origem;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      ASSERT_NE(dynamic_cast<TF_Nota_Entrada_Detalhe_Custo_Novo*>(w), nullptr);
      valor = d.Q_DistribuicaoCusto.FieldByName("VALOR").AsFloat();
      origem = d.Q_DistribuicaoCusto.FieldByName("ORIGEM").AsString();
      d.Q_DistribuicaoCusto.Cancel();
      w->close();
    });
    d.b_AdicionaCustoClick();
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(origem, "M");
    return valor;
  };
  EXPECT_DOUBLE_EQ(proposto(Abre(95001)), 2872.25);
  Exec("DELETE FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Exec(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TOTAL_PRODUTOS = 0, VALOR_IPI = 0, VALOR_TOTAL = 0 WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 95001");
  EXPECT_DOUBLE_EQ(proposto(Abre(95001)), 0);
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
