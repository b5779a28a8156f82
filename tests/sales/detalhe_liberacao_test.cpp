// The price release detail form over the demo releases: a new release typed from its codes,
// with the table and condition it proposes, saved through the list's checks; a change that
// only moves the released price; the refusals of its exits.
#include <gtest/gtest.h>

#include <memory>

#include "core/exceptions.h"
#include "platform/ui/form.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/U_LiberacaoPreco.h"
#include "sales/U_LiberacaoPrecoDetalhe.h"
#include "sales/liberacao/detalhe_liberacao.h"
#include "sales/liberacao/liberacao_regras.h"
#include "tests/sales/base_liberacao.h"

namespace kapro::teste {
namespace {

TEST(ValorTabela, TheFixedDiscountIsTakenOnlyWhenAddedBack) {
  // 10,25 less 50 % is 5,125: two decimals round the half to even.
  EXPECT_EQ(liberacao::ValorTabela(1, 50, 10.25), "5,1200");
  EXPECT_EQ(liberacao::ValorTabela(1, 50, 10.75), "5,3800");
  EXPECT_EQ(liberacao::ValorTabela(0, 50, 10.25), "10,2500");
  EXPECT_EQ(liberacao::ValorTabela(1, 0, 1234.5), "1.234,5000");
}

class DetalheLiberacaoTest : public BaseLiberacao {
 protected:
  DetalheLiberacaoTest() { lista.reset(ui::CreateForm<TF_LiberacaoPreco>(*conn)); }
  data::Query& m() { return lista->Q_MainTable; }
  void Poe(const char* campo, const Variant& v) { m().FieldByName(campo).SetValue(v); }
  std::string Texto(const char* campo) { return m().FieldByName(campo).AsString(); }
  // Closes the detail form however the step ends, so a failed check never leaves it open.
  struct Fecha {
    QWidget* w;
    ~Fecha() { w->close(); }
  };
  double Conta() { return Valor("SELECT COUNT(*) FROM KAPRO_VEN.LIBERACAO_PRECO").AsFloat(); }
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
  std::unique_ptr<TF_LiberacaoPreco> lista;
};

TEST_F(DetalheLiberacaoTest, ANewReleaseFromItsCodesIsSavedThroughTheChecks) {
  lista->B_LocalizaClick();
  const double antes = Conta();
  double tabela = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_LiberacaoPrecoDetalhe&>(*w);
    const Fecha fecha{w};
    EXPECT_FALSE(d.DBEdit3->ReadOnly());
    EXPECT_TRUE(d.SpeedButton1->isEnabled());
    Poe("CODIGO_ENTIDADE_REPRESENTANTE", Variant(391.0));
    d.DBEdit3Exit();
    EXPECT_EQ(Texto("CODIGO_REPRESENTANTE"), "391");
    EXPECT_EQ(Texto("Representante"), "CARLOS REPRESENTACOES");
    // The customer has no table of its own and the representative three: none proposed.
    Poe("CODIGO_ENTIDADE_CLIENTE", Variant(3901.0));
    d.DBEdit1Exit();
    EXPECT_EQ(Texto("CODIGO_CLIENTE"), "3901");
    EXPECT_EQ(Texto("Número Tabela"), "");
    // The customer's default table, then the situation's main condition of the two it admits.
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, "
        "PADRAO) VALUES (3901, 393, 0)");
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, "
        "PADRAO) VALUES (3901, 391, 1)");
    d.DBEdit1Exit();
    EXPECT_EQ(Texto("Número Tabela"), "101");
    EXPECT_EQ(Texto("SEQUENCIAL_CONDICAO_PAGAMENTO"), "391");
    EXPECT_EQ(Texto("Condição Pagamento"), "28/35/42 DIAS");
    // The product brings the table price.
    Poe("CODIGO_PRODUTO", Variant(3904.0));
    d.DBEdit2Exit();
    EXPECT_EQ(Texto("SEQUENCIAL_PRODUTO"), "3904");
    const auto p =
        liberacao::BuscaPrecoLiberacao(*conn, Variant(391.0), Variant(3904.0), Variant(391.0), 0);
    ASSERT_TRUE(p);
    tabela = p->Preco;
    EXPECT_EQ(m().FieldByName("Preço Anterior").AsFloat(), tabela);
    // 30 % off warns on leaving the price, without stopping.
    Poe("Preço Liberado", Variant(tabela * 0.7));
    d.DBEdit4Exit();
    EXPECT_EQ(dialogos.Messages().back().text,
              "Usuário não tem permissão de liberação de preço de 30%");
    Poe("Preço Liberado", Variant(tabela * 0.97));
    d.B_GravaClick();
  });
  lista->B_NovoClick(lista->B_Novo);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Conta(), antes + 1);
  EXPECT_EQ(Valor("SELECT SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAPRO_VEN.LIBERACAO_PRECO "
                  "WHERE SEQUENCIAL_PRODUTO = 3904")
                .AsFloat(),
            391);
  EXPECT_NEAR(Valor("SELECT PRECO_ANTERIOR FROM KAPRO_VEN.LIBERACAO_PRECO "
                    "WHERE SEQUENCIAL_PRODUTO = 3904")
                  .AsFloat(),
              tabela, 1e-9);
}

TEST_F(DetalheLiberacaoTest, TheExitsRefuseUnknownCodesAndAUnitTableDropsTheCondition) {
  lista->B_LocalizaClick();
  // The exits run on a new release, the form not shown.
  TF_LiberacaoPrecoDetalhe& d = *lista->F_LiberacaoPrecoDetalhe;
  d.MainTable = &m();
  m().Insert();
  struct Caso {
    const char* campo;
    void (TF_LiberacaoPrecoDetalhe::*saida)();
    const char* mensagem;
  };
  const Caso casos[] = {
      {"CODIGO_ENTIDADE_REPRESENTANTE", &TF_LiberacaoPrecoDetalhe::DBEdit3Exit,
       "Representante não cadastrado!"},
      {"CODIGO_ENTIDADE_CLIENTE", &TF_LiberacaoPrecoDetalhe::DBEdit1Exit,
       "Cliente não cadastrado!"},
      {"Número Tabela", &TF_LiberacaoPrecoDetalhe::DBEdit5Exit, "Tabela de preço não cadastrada!"},
      {"CODIGO_PRODUTO", &TF_LiberacaoPrecoDetalhe::DBEdit2Exit, "Produto não cadastrado!"},
  };
  for (const Caso& c : casos) {
    Poe(c.campo, Variant(987654.0));
    EXPECT_THROW((d.*c.saida)(), EAbort) << c.campo;
    EXPECT_EQ(dialogos.Messages().back().text, c.mensagem) << c.campo;
    Poe(c.campo, Variant());
  }
  // Table 102 is of type UN and quantity-banded: the condition goes, the quantity shows.
  Poe("CODIGO_ENTIDADE_CLIENTE", Variant(3901.0));
  d.DBEdit1Exit();
  Poe("CODIGO_CONDICAO_PAGAMENTO", Variant("391"));
  Poe("SEQUENCIAL_CONDICAO_PAGAMENTO", Variant(391.0));
  Poe("Número Tabela", Variant("102"));
  d.DBEdit5Exit();
  EXPECT_TRUE(m().FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").IsNull());
  EXPECT_TRUE(d.DBEdit6->ReadOnly());
  EXPECT_FALSE(d.SpeedButton4->isEnabled());
  EXPECT_TRUE(d.Panel2->isVisibleTo(&d));
  EXPECT_EQ(Texto("VARIACAO_UNIDADE_VENDIDA"), "1");
  // Table 101 takes conditions again, without the old one back.
  Poe("Número Tabela", Variant("101"));
  d.DBEdit5Exit();
  EXPECT_FALSE(d.DBEdit6->ReadOnly());
  EXPECT_TRUE(m().FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").IsNull());
  EXPECT_FALSE(d.Panel2->isVisibleTo(&d));
  m().Cancel();
}

TEST_F(DetalheLiberacaoTest, AChangeLocksTheKeysAndKeepsThePreviousPrice) {
  lista->B_LocalizaClick();
  ASSERT_TRUE(m().Locate("ID_LIBERACAO_PRECO", {Variant(39101.0)}));
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& d = dynamic_cast<TF_LiberacaoPrecoDetalhe&>(*w);
    const Fecha fecha{w};
    for (ui::DBEdit* e : {d.DBEdit3, d.DBEdit1, d.DBEdit5, d.DBEdit6, d.DBEdit2})
      EXPECT_TRUE(e->ReadOnly()) << e->objectName().toStdString();
    EXPECT_FALSE(d.SpeedButton2->isEnabled());
    // 69,90 to 67,00 is 4,15 % off, within the demo user's first range.
    Poe("Preço Liberado", Variant(67.0));
    d.B_GravaClick();
  });
  lista->B_NovoClick(lista->DBGrid1);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Valor("SELECT PRECO_LIBERADO FROM KAPRO_VEN.LIBERACAO_PRECO WHERE "
                  "ID_LIBERACAO_PRECO = 39101")
                .AsFloat(),
            67);
  EXPECT_EQ(Valor("SELECT PRECO_ANTERIOR FROM KAPRO_VEN.LIBERACAO_PRECO WHERE "
                  "ID_LIBERACAO_PRECO = 39101")
                .AsFloat(),
            69.9);
}

}  // namespace
}  // namespace kapro::teste
