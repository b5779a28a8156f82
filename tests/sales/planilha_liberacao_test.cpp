// The price release sheet: its grouped range check, and rows saved, read back and deleted over
// the order entry demo, with the default products.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <utility>

#include "core/format.h"
#include "platform/ui/form.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/U_LiberacaoPrecoProduto.h"
#include "sales/liberacao/planilha_liberacao.h"
#include "tests/sales/base_liberacao.h"

namespace kapro::teste {
namespace {

using namespace kapro::liberacao;

TEST(FaixaPlanilha, OnlyTheGroupWithTheHighestMinimumDecides) {
  // Percentage ranges 0-5 and 5-10 make one group 0-10; the money range 2-3 starts higher.
  const std::vector<Faixa> ambas = {{0, 5, "P"}, {5, 10, "P"}, {2, 3, "V"}};
  const std::vector<Faixa> percentuais = {{0, 5, "P"}, {5, 10, "P"}};
  struct Caso {
    const char* nome;
    const std::vector<Faixa>& faixas;
    bool permissao;
    double anterior, liberado;
    Alcada esperado;
    const char* mensagem;
  };
  const Caso casos[] = {
      // 8 % is within the percentage group, but only the money group (R$ 8,00 off) decides.
      {"o grupo de valor decide", ambas, false, 100, 92, Alcada::Recusada,
       "Usuário não tem permissão de liberação de preço de R$ 92,0000"},
      {"o grupo de valor aceita", ambas, false, 100, 97.5, Alcada::Dentro, ""},
      {"com permissao fora", ambas, true, 100, 92, Alcada::Fora, ""},
      // Within 0-10 as one group, though 7 % is not at a range's bound.
      {"percentuais somados", percentuais, false, 100, 93, Alcada::Dentro, ""},
      {"acima do grupo", percentuais, false, 100, 88, Alcada::Recusada,
       "Usuário não tem permissão de liberação de preço de 12%"},
  };
  for (const Caso& c : casos) {
    const ResultadoFaixa r = AvaliaFaixasAgrupadas(c.faixas, c.permissao, c.anterior, c.liberado);
    EXPECT_EQ(r.Resultado, c.esperado) << c.nome;
    EXPECT_EQ(r.Mensagem, c.mensagem) << c.nome;
  }
}

class PlanilhaLiberacaoTest : public BaseLiberacao {
 protected:
  // Customer 3901 chosen: its representative, table 101 and condition 391 follow.
  std::unique_ptr<TF_LiberacaoPrecoProduto> Abre(const std::string& inicio,
                                                 const std::string& fim) {
    std::unique_ptr<TF_LiberacaoPrecoProduto> f(ui::CreateForm<TF_LiberacaoPrecoProduto>(*conn));
    f->FormShow();
    f->RadiveDateTimeEdit1->SetText(inicio);
    f->RadiveDateTimeEdit2->SetText(fim);
    f->NumEdit2->SetText("3901");
    f->NumEdit2Exit();
    return f;
  }
  void Linha(TF_LiberacaoPrecoProduto& f, double codigo, double liberado) {
    f.B_AdicionaClick();
    f.Q_Produtos.FieldByName("CODIGO_PRODUTO").SetAsFloat(codigo);
    f.Q_Produtos.FieldByName("PRECO_LIBERADO").SetAsFloat(liberado);
    f.Q_Produtos.Post();
  }
  double Conta(const std::string& filtro) {
    return Valor("SELECT COUNT(*) FROM KAPRO_VEN.LIBERACAO_PRECO WHERE " + filtro).AsFloat();
  }
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
};

TEST_F(PlanilhaLiberacaoTest, RowsAreWrittenAtOnceAndReadBackForTheirPeriod) {
  std::unique_ptr<TF_LiberacaoPrecoProduto> f = Abre("01/03/2027", "05/03/2027");
  EXPECT_EQ(f->v_codigo_representante, 391);
  EXPECT_EQ(f->NumEdit3->Text(), "101");
  EXPECT_EQ(f->v_sequencial_condicao_pagamento, 391);
  EXPECT_EQ(f->Label9->text().toStdString(), "28/35/42 DIAS");
  ASSERT_TRUE(f->Pronta());
  EXPECT_TRUE(f->Q_Produtos.IsEmpty());

  // A product typed: the table's minimum as its price; 6 % off is within the user's ranges.
  f->B_AdicionaClick();
  f->Q_Produtos.FieldByName("CODIGO_PRODUTO").SetAsFloat(3903);
  EXPECT_EQ(f->Q_Produtos.FieldByName("DESCRICAO").AsString().empty(), false);
  EXPECT_EQ(f->Q_Produtos.FieldByName("PRECO_ANTERIOR").AsFloat(), 89.9);
  f->Q_Produtos.FieldByName("PRECO_LIBERADO").SetAsFloat(84.5);
  f->Q_Produtos.FieldByName("COMISSAO").SetAsFloat(1.5);
  f->Q_Produtos.FieldByName("ALTERA_COMISSAO").SetAsFloat(1);
  f->Q_Produtos.Post();
  const std::string da3903 = "SEQUENCIAL_PRODUTO = 3903 AND CODIGO_CLIENTE = 3901";
  ASSERT_EQ(Conta(da3903), 1);
  EXPECT_EQ(
      Valor("SELECT SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAPRO_VEN.LIBERACAO_PRECO WHERE " + da3903)
          .AsFloat(),
      391);
  EXPECT_EQ(
      Valor("SELECT LIBERADO_PRECO_FORA_ALCADA FROM KAPRO_VEN.LIBERACAO_PRECO WHERE " + da3903)
          .AsFloat(),
      0);
  EXPECT_FALSE(conn->InTransaction());

  // A released price of 0 passes the range check only with the permission, and writes nothing.
  conn->ExecSQL(
      "UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1 WHERE USERNAME = 'DEMO'");
  Linha(*f, 3904, 0);
  EXPECT_EQ(Conta("SEQUENCIAL_PRODUTO = 3904 AND CODIGO_CLIENTE = 3901"), 0);

  // The sheet read again shows the release; a day inside its period updates it, and the
  // period becomes the chosen one.
  std::unique_ptr<TF_LiberacaoPrecoProduto> g = Abre("02/03/2027", "02/03/2027");
  ASSERT_EQ(g->Q_Produtos.RecordCount(), 1);
  EXPECT_EQ(g->Q_Produtos.FieldByName("PRECO_LIBERADO").AsFloat(), 84.5);
  EXPECT_EQ(g->Q_Produtos.FieldByName("COMISSAO").AsFloat(), 1.5);
  EXPECT_TRUE(g->B_Exclui->isEnabled());
  // The forced-release column explains itself while it has the focus.
  ui::DataSetModel& modelo = *g->DTVProduto->Model();
  g->DTVProduto->setCurrentIndex(modelo.index(0, modelo.ColumnIndex("colVendaLiberada")));
  EXPECT_EQ(g->Panel1->text().toStdString(),
            "* Forçar Venda Liberada: A Venda para o produto ficará liberada independentemente "
            "de estar bloqueada na tabela de preço");
  g->DTVProduto->setCurrentIndex(modelo.index(0, 0));
  EXPECT_TRUE(g->Panel1->text().isEmpty());
  g->Q_Produtos.Edit();
  g->Q_Produtos.FieldByName("PRECO_LIBERADO").SetAsFloat(85);
  g->CheckBox1->setChecked(true);
  g->Q_Produtos.FieldByName("PESO_MINIMO_LIBERACAO").SetAsFloat(30);
  g->Q_Produtos.Post();
  ASSERT_EQ(Conta(da3903), 1);
  EXPECT_EQ(Valor("SELECT PRECO_LIBERADO FROM KAPRO_VEN.LIBERACAO_PRECO WHERE " + da3903).AsFloat(),
            85);
  EXPECT_EQ(
      DateToStr(Valor("SELECT DATA_VENCIMENTO_FINAL FROM KAPRO_VEN.LIBERACAO_PRECO WHERE " + da3903)
                    .AsDateTime()),
      "02/03/2027");
  // A store-chain release keeps no planned quantity.
  EXPECT_TRUE(Valor("SELECT PESO_MINIMO_LIBERACAO FROM KAPRO_VEN.LIBERACAO_PRECO WHERE " + da3903)
                  .IsNullOrEmpty());
  EXPECT_EQ(Valor("SELECT REDE FROM KAPRO_VEN.LIBERACAO_PRECO WHERE " + da3903).AsFloat(), 1);

  // Deleting asks first and removes the releases of the product for the period.
  dialogos.Answer(ui::ModalResult::No);
  g->B_ExcluiClick();
  EXPECT_EQ(Conta(da3903), 1);
  dialogos.Answer(ui::ModalResult::Yes);
  g->B_ExcluiClick();
  EXPECT_EQ(dialogos.Messages().back().text, "Deseja excluir registro?");
  EXPECT_EQ(Conta(da3903), 0);
  EXPECT_TRUE(g->Q_Produtos.IsEmpty());
}

// Inside a transaction of the caller a row's save joins it: nothing is committed behind it.
TEST_F(PlanilhaLiberacaoTest, ARowSavedInsideTheCallersTransactionJoinsIt) {
  std::unique_ptr<TF_LiberacaoPrecoProduto> f = Abre("01/03/2027", "05/03/2027");
  ASSERT_TRUE(f->Pronta());
  conn->StartTransaction();
  f->B_AdicionaClick();
  f->Q_Produtos.FieldByName("CODIGO_PRODUTO").SetAsFloat(3903);
  f->Q_Produtos.FieldByName("PRECO_LIBERADO").SetAsFloat(84.5);
  f->Q_Produtos.Post();
  EXPECT_TRUE(conn->InTransaction());
  EXPECT_EQ(Conta("SEQUENCIAL_PRODUTO = 3903 AND CODIGO_CLIENTE = 3901"), 1);
  conn->Rollback();
  EXPECT_EQ(Conta("SEQUENCIAL_PRODUTO = 3903 AND CODIGO_CLIENTE = 3901"), 0);
}

TEST_F(PlanilhaLiberacaoTest, TabOrEnterInTheCommissionOfANewRowSavesItAndStartsTheNext) {
  std::unique_ptr<TF_LiberacaoPrecoProduto> f = Abre("01/03/2027", "05/03/2027");
  f->show();
  ui::DBGrid& grid = *f->DTVProduto;
  const ui::DataSetModel& m = *grid.Model();
  for (const auto& [tecla, produto] : {std::pair{Qt::Key_Tab, 3903}, {Qt::Key_Return, 3904}}) {
    f->B_AdicionaClick();
    data::Field& preco = f->Q_Produtos.FieldByName("PRECO_LIBERADO");
    f->Q_Produtos.FieldByName("CODIGO_PRODUTO").SetAsFloat(produto);
    preco.SetAsFloat(f->Q_Produtos.FieldByName("PRECO_ANTERIOR").AsFloat());
    const QModelIndex celula = m.index(m.rowCount() - 1, m.ColumnIndex("colComissao"));
    grid.setCurrentIndex(celula);
    grid.edit(celula);
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << produto;
    editor->setText("2");
    QTest::keyClick(editor, tecla);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::string linha =
        "CODIGO_CLIENTE = 3901 AND SEQUENCIAL_PRODUTO = " + std::to_string(produto);
    EXPECT_EQ(Conta(linha + " AND COMISSAO = 2"), 1) << produto;
    EXPECT_EQ(f->Q_Produtos.State(), data::DataSetState::Insert) << produto;
    EXPECT_EQ(grid.SelectedIndex(), 0) << produto;
    f->Q_Produtos.Cancel();
  }
}

TEST_F(PlanilhaLiberacaoTest, RefusedRowsWriteNothing) {
  std::unique_ptr<TF_LiberacaoPrecoProduto> f = Abre("01/03/2027", "01/03/2027");
  // 20 % off: beyond the demo user's ranges (up to 10 %), without permission.
  f->B_AdicionaClick();
  f->Q_Produtos.FieldByName("CODIGO_PRODUTO").SetAsFloat(3901);
  f->Q_Produtos.FieldByName("PRECO_LIBERADO").SetAsFloat(50);
  EXPECT_THROW(f->Q_Produtos.Post(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Usuário não tem permissão de liberação de preço de 20%");
  f->Q_Produtos.Cancel();
  // An unknown product code is refused and emptied.
  f->B_AdicionaClick();
  EXPECT_THROW(f->Q_Produtos.FieldByName("CODIGO_PRODUTO").SetAsFloat(999999), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text, "Produto não encontrado!");
  EXPECT_TRUE(f->Q_Produtos.FieldByName("CODIGO_PRODUTO").IsNull());
  f->Q_Produtos.Cancel();
  EXPECT_EQ(Conta("CODIGO_CLIENTE = 3901 AND DATA_VENCIMENTO_FINAL IS NOT NULL"), 0);
  // A customer without an active representative link is refused.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CLIENTE_REPRESENTANTE SET DATA_EXCLUSAO = TO_DATE('01/01/2026', "
      "'DD/MM/YYYY') "
      "WHERE CODIGO_CLIENTE = 3901");
  f->NumEdit2->SetText("3901");
  EXPECT_THROW(f->NumEdit2Exit(), EAbort);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! O cliente informado não está parametrizado em nenhum Representante. Por "
            "favor, verifique!");
}

TEST_F(PlanilhaLiberacaoTest, DefaultProductsAlwaysShowAndCannotBeDeletedFromTheSheet) {
  EXPECT_TRUE(AdicionaProdutoPadrao(*conn, Variant(3902.0)));
  EXPECT_FALSE(AdicionaProdutoPadrao(*conn, Variant(999999.0)));
  std::unique_ptr<TF_LiberacaoPrecoProduto> f = Abre("01/03/2027", "01/03/2027");
  ASSERT_EQ(f->Q_Produtos.RecordCount(), 1);
  EXPECT_EQ(f->Q_Produtos.FieldByName("CODIGO_PRODUTO").AsFloat(), 3902);
  EXPECT_EQ(f->Q_Produtos.FieldByName("PRECO_ANTERIOR").AsFloat(), 48);  // the table minimum
  EXPECT_EQ(f->Q_Produtos.FieldByName("PADRAO").AsFloat(), 1);
  EXPECT_FALSE(f->B_Exclui->isEnabled());
  // The default list offers only the other products, and deletes one asked first.
  EXPECT_TRUE(Valor("SELECT 1 FROM (" + SqlPesquisaProdutos() + ") P WHERE \"Código\" = 3902")
                  .IsNullOrEmpty());
  EXPECT_FALSE(Valor("SELECT 1 FROM (" + SqlPesquisaProdutos() + ") P WHERE \"Código\" = 3901")
                   .IsNullOrEmpty());
  TF_LiberacaoPrecoProdutoPadrao padrao(*conn);
  padrao.FormShow();
  ASSERT_EQ(padrao.Q_ProdutosPadrao.RecordCount(), 1);
  dialogos.Answer(ui::ModalResult::Yes);
  padrao.B_ExcluiClick();
  EXPECT_TRUE(padrao.Q_ProdutosPadrao.IsEmpty());
  f->Atualiza();
  EXPECT_TRUE(f->Q_Produtos.IsEmpty());
}

}  // namespace
}  // namespace kapro::teste
