// Money the inbound invoice form proposes: what is still pending on a purchase order, by the
// quantities received and the order's index, and what a new distribution line takes.
#include "inbound/forms/U_Nota_Entrada_Detalhe_Custo_Novo.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

// Order 9801 of supplier 9002 (64,00): 10 boxes at 5,00 of which 4 arrived, and 2 at 7,00 all
// received. Only the 6 boxes still to come are pending: 30,00, times the index when it has a
// value at the invoice's emission, times 1 when its value then is 0.
TEST_F(NotaEntrada, PendenteDaOrdemPeloRecebidoENoIndice) {
  Exec(
      "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, UNIDADE, TIPO_MATERIAL) "
      "VALUES (98101, 'CAIXA TERMICA', 'UN', 'M')");
  Exec(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
      "CODIGO_FORNECEDOR, NUMERO_ORDEM, DATA_EMISSAO, VALOR_TOTAL, CODIGO_INDICE, ENVIADA, "
      "APROVADO, CODIGO_EMPRESA) VALUES (2026, 9801, 9002, 'OC-9801', TRUNC(SYSDATE) - 9, 64, 98, "
      "1, 'S', 1)");
  for (const char* i : {"98201, 10, 4, 5, 50", "98202, 2, 2, 7, 14"})
    Exec(std::string("INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, QUANTIDADE, "
                     "QUANTIDADE_RECEBIDA, VALOR_UNITARIO, VALOR_TOTAL, ANO_ORDEM_COMPRA, "
                     "NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, APROVADO) VALUES (") +
         i + ", 2026, 9801, 98101, 1)");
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
