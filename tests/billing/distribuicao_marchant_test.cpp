// The marchant distributions over their demo load list. By weight: what is left to distribute of
// each product (shipped weights, compositions, the averages), the proposed weight, the customer
// and species checks, and the form adding an item, refusing a species, leaving and undoing. By
// quantity: compositions split into components, the agent's clients, and the form loading a
// client's distribution, holding an item to what is left and making a new distribution.
#include <gtest/gtest.h>

#include <cmath>

#include "billing/montagem/U_DistribuicaoMarchant.h"
#include "billing/montagem/U_DistribuicaoMarchantPeso.h"
#include "billing/montagem/distribuicao_marchant.h"
#include "core/exceptions.h"
#include "platform/data/query.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::montagem {
namespace {

class DistribuicaoMarchant : public ::testing::Test {
 protected:
  DistribuicaoMarchant() : banco("montagem") {
    EnsureQtApp();
    banco.Executa("database/demo/demo_montagem.sql");
    banco.conn->Session().User = "DEMO";
  }
  db::Connection& conn() { return *banco.conn; }
  double Valor(const std::string& sql) {
    const Variant v = conn().SelectValue(sql);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  std::string UltimaMensagem() const {
    const auto m = dialogos.Messages();
    return m.empty() ? "" : m.back().text;
  }

  database::testing::BancoCarregado banco;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
};

struct Restante {
  double produto, quantidade, embarcado, aDistribuir, medioDistribuir, medioEmbarcado, medioProduto;
};

TEST_F(DistribuicaoMarchant, ProdutosADistribuirComPesosEMedias) {
  data::Query q(&conn());
  q.SQL.SetText(SqlProdutosDistribuir(BaseDistribuicao::Faturar));
  q.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Variant(88700.0));
  q.Open();
  // ALCATRA: 10 to bill, 500 kg shipped, 4 and 220 kg already with a customer. TRASEIRO ships by
  // its composition: the children's boxes count (100 kg), its own box does not. COSTELA's half
  // unit divides its weight by 1.
  const Restante esperados[] = {{88001, 6, 500, 280, 280.0 / 6, 50, 48},
                                {88002, 4, 100, 100, 25, 25, 25},
                                {88005, 0.5, 30, 30, 30, 30, 60}};
  for (const Restante& e : esperados) {
    SCOPED_TRACE(e.produto);
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("CODIGO_PRODUTO").AsFloat(), e.produto);
    EXPECT_DOUBLE_EQ(q.FieldByName("QUANTIDADE").AsFloat(), e.quantidade);
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO_DISTRIBUICAO").AsFloat(), e.embarcado);
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO_A_DISTRIBUIR").AsFloat(), e.aDistribuir);
    EXPECT_NEAR(q.FieldByName("PESO_MEDIO_DISTRIBUIR").AsFloat(), e.medioDistribuir, 1e-9);
    EXPECT_NEAR(q.FieldByName("PESO_MEDIO_EMBARCADO").AsFloat(), e.medioEmbarcado, 1e-9);
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO_MEDIO_PRODUTO").AsFloat(), e.medioProduto);
    q.Next();
  }
  EXPECT_TRUE(q.Eof());
  q.Close();

  // A product distributed whole leaves the list; what an item may take counts the ordered
  // quantities of one product.
  conn().ExecSQL(
      "INSERT INTO KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM (ID_DISTRIBUICAO_MARCHANT_ITEM, "
      "ID_DISTRIBUICAO_MARCHANT, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO_MARCHANT) VALUES (88802, "
      "88800, 88005, 0.5, 30)");
  q.Open();
  int linhas = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    EXPECT_NE(q.FieldByName("CODIGO_PRODUTO").AsFloat(), 88005);
    ++linhas;
  }
  EXPECT_EQ(linhas, 2);
  q.Close();
  conn().ExecSQL("UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 12 WHERE SEQUENCIAL_ITEM = 887001");
  data::Query um(&conn());
  um.SQL.SetText(SqlProdutosDistribuir(BaseDistribuicao::Pedido, true));
  um.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Variant(88700.0));
  um.ParamByName("CODIGO_PRODUTO").SetValue(Variant(88001.0));
  um.Open();
  ASSERT_FALSE(um.IsEmpty());
  EXPECT_DOUBLE_EQ(um.FieldByName("QUANTIDADE").AsFloat(), 8);
  um.Close();
}

TEST_F(DistribuicaoMarchant, PesoPropostoPelaMediaEscolhida) {
  struct Caso {
    PesoMedio medio;
    double quantidade, esperado;
  } casos[] = {{PesoMedio::Produto, 3, 144},
               {PesoMedio::Embarcado, 3, 150},
               {PesoMedio::Distribuido, 3, 140.1},
               // Below one unit the average to distribute is taken whole.
               {PesoMedio::Distribuido, 0.5, 46.7},
               {PesoMedio::Embarcado, 0.5, 25}};
  for (const Caso& c : casos)
    EXPECT_NEAR(PesoProposto(c.medio, c.quantidade, 48, 50, 46.7), c.esperado, 1e-9)
        << static_cast<int>(c.medio) << " " << c.quantidade;
  // Nothing distributed with a weight yet: no proposal.
  EXPECT_TRUE(PropoePeso(conn(), Variant(88700.0), Variant(88001.0)));
  EXPECT_FALSE(PropoePeso(conn(), Variant(88700.0), Variant(88002.0)));
}

TEST_F(DistribuicaoMarchant, ClientesEEspeciesAceitos) {
  const Variant marchant(88200.0);
  // Released after a block; blocked; of another representative; no code.
  EXPECT_EQ(RecusaCliente(conn(), marchant, Variant(88201.0)), "");
  EXPECT_EQ(RecusaCliente(conn(), marchant, Variant(88202.0)), "Cliente bloqueado!");
  EXPECT_EQ(RecusaCliente(conn(), marchant, Variant(88203.0)), "Cliente bloqueado!");
  EXPECT_EQ(RecusaCliente(conn(), marchant, Variant()), "Cliente bloqueado!");
  EXPECT_TRUE(EspecieConfigurada(conn(), Variant(88601.0)));
  EXPECT_FALSE(EspecieConfigurada(conn(), Variant(88602.0)));
  EXPECT_TRUE(EspecieConfigurada(conn(), Variant(88603.0)));
}

TEST_F(DistribuicaoMarchant, FormAdicionaItemRecusaEspecieSaiEDesfaz) {
  TF_DistribuicaoMarchantPeso f(conn(), 88100);
  f.FormShow();
  EXPECT_FALSE(f.btnAdiciona->isEnabled());
  // Passing through the empty field says nothing.
  f.Edit_ClienteExit();
  EXPECT_TRUE(dialogos.Messages().empty());
  f.Edit_Cliente->SetText("88202");
  EXPECT_THROW(f.Edit_ClienteExit(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Cliente bloqueado!");
  f.Edit_Cliente->SetText("88201");
  f.Edit_ClienteExit();
  // The customer's distribution and condition come back.
  EXPECT_EQ(f.Edit_Distribuicao->Text(), "88800");
  EXPECT_TRUE(f.Edit_Distribuicao->isVisibleTo(&f));
  EXPECT_EQ(f.Edit_Condicao->Text(), "88501");
  EXPECT_EQ(f.lblCliente->text().toStdString(), "ACOUGUE PRIMAVERA LTDA");
  EXPECT_TRUE(f.btnAdiciona->isEnabled());
  EXPECT_TRUE(f.btnDesfazer->isEnabled());
  f.Edit_Condicao->SetText("88502");
  f.Edit_CondicaoExit();
  EXPECT_EQ(UltimaMensagem(),
            "Condição de Pagamento inexistente ou não permitida para este cliente ! ");
  f.Edit_Condicao->SetText("88501");
  f.Edit_CondicaoExit();
  EXPECT_EQ(f.lblCondicao->text().toStdString(), "30 DIAS");
  // Shown, so the item dialog takes the focus from the customer field.
  f.show();

  // A new ALCATRA item asking for more than is left, its weight by the shipped average.
  f.rgPeso->SetItemIndex(1);
  ui::ModalRunner roteiro;
  roteiro.Then([&f](QWidget*) {
    TF_DistribuicaoMarchantDetalhePeso& d = *f.Detalhe;
    data::Query& it = f.Q_ItemDistribuicao;
    it.FieldByName("CODIGO_PRODUTO").SetValue(Variant(88001.0));
    d.edtProdutoExit();
    it.FieldByName("QUANTIDADE").SetValue(Variant(9.0));
    d.edtQuantidadeExit();
    d.B_Grava->Click();
  });
  f.btnAdiciona->Click();
  EXPECT_TRUE(roteiro.Done());
  EXPECT_EQ(dialogos.Messages().at(dialogos.Messages().size() - 1).text,
            "Quantidade Informada maior que disponível ! Qtde a ser inserida: 6");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT"), 1);
  EXPECT_EQ(Valor("SELECT QUANTIDADE FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM WHERE "
                  "ID_DISTRIBUICAO_MARCHANT = 88800 AND ID_DISTRIBUICAO_MARCHANT_ITEM <> 88801"),
            6);
  EXPECT_EQ(Valor("SELECT PESO_MARCHANT FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM WHERE "
                  "ID_DISTRIBUICAO_MARCHANT = 88800 AND ID_DISTRIBUICAO_MARCHANT_ITEM <> 88801"),
            300);
  EXPECT_EQ(Valor("SELECT VALOR_UNITARIO FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM WHERE "
                  "ID_DISTRIBUICAO_MARCHANT = 88800 AND ID_DISTRIBUICAO_MARCHANT_ITEM <> 88801"),
            25.9);
  EXPECT_EQ(f.Q_Produto.FieldByName("CODIGO_PRODUTO").AsFloat(), 88002);

  // A collection species no account serves saves nothing.
  f.Edit_Especie->SetText("88602");
  EXPECT_THROW(f.Grava(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Espécie de Cobrança não configurada no Cadastro de Conta Corrente por Espécie de "
            "Cobrança! Verifique! ");
  EXPECT_EQ(Valor("SELECT ID_ESPECIE_COBRANCA FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT"), 88601);
  f.Edit_Especie->SetText("0");

  // Leaving with goods left asks; No keeps the form. Yes deletes the empty distributions.
  conn().ExecSQL(
      "INSERT INTO KAPRO_VEN.DISTRIBUICAO_MARCHANT (ID_DISTRIBUICAO_MARCHANT, SEQUENCIAL_PEDIDO, "
      "CODIGO_CLIENTE) VALUES (88810, 88700, 88201)");
  dialogos.Answer(ui::ModalResult::No);
  f.B_SairClick();
  EXPECT_EQ(UltimaMensagem(), "Não foram distribuídos todos os itens deste Pedido. Deseja sair? ");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT"), 2);
  dialogos.Answer(ui::ModalResult::Yes);
  f.B_SairClick();
  EXPECT_EQ(UltimaMensagem(),
            "Não é permitido distribuição sem itens. As distribuições sem itens serão excluídas.");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT"), 1);

  // Undoing the distribution deletes it with its items.
  dialogos.Answer(ui::ModalResult::Yes);
  f.btnDesfazerClick();
  EXPECT_EQ(UltimaMensagem(), "Deseja desfazer a Distribuição 88800 ?");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM"), 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT"), 0);
  EXPECT_EQ(f.Edit_Distribuicao->Text(), "0");
}

TEST_F(DistribuicaoMarchant, PorQuantidadeComponentesEClientesDoAgente) {
  data::Query q(&conn());
  q.SQL.SetText(SqlProdutosQuantidade(BaseDistribuicao::Faturar));
  q.ParamByName("SEQUENCIAL_PEDIDO").SetValue(Variant(88700.0));
  q.Open();
  // TRASEIRO (4 to bill, one of each component per unit) shows as PICANHA and MAMINHA at its
  // price; ALCATRA less the 4 already distributed.
  const double esperados[][3] = {
      {88001, 6, 25.9}, {88003, 4, 31.5}, {88004, 4, 31.5}, {88005, 0.5, 18.75}};
  for (const auto& e : esperados) {
    SCOPED_TRACE(e[0]);
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("CODIGO_PRODUTO").AsFloat(), e[0]);
    EXPECT_DOUBLE_EQ(q.FieldByName("QUANTIDADE").AsFloat(), e[1]);
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_UNITARIO").AsFloat(), e[2]);
    q.Next();
  }
  EXPECT_TRUE(q.Eof());
  q.Close();
  const Variant agente(88400.0);
  EXPECT_TRUE(ClienteDoAgente(conn(), agente, Variant(88201.0)));
  EXPECT_FALSE(ClienteDoAgente(conn(), agente, Variant(88202.0)));  // blocked
  EXPECT_FALSE(ClienteDoAgente(conn(), agente, Variant(88203.0)));  // another agent's
}

TEST_F(DistribuicaoMarchant, FormPorQuantidade) {
  TF_DistribuicaoMarchant f(conn(), 88100);
  f.show();
  f.FormShow();
  f.Edit_Cliente->SetText("88203");
  EXPECT_THROW(f.Edit_ClienteExit(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Cliente bloqueado ou não pertence a este Agente!");
  // The client's distribution comes back with its condition and items.
  f.Edit_Cliente->SetText("88201");
  f.Edit_ClienteExit();
  EXPECT_EQ(f.Label_Cliente->text().toStdString(), "ACOUGUE PRIMAVERA");
  EXPECT_EQ(f.Edit_Distribuicao->Text(), "88800");
  EXPECT_EQ(f.Edit_Condicao->Text(), "88501");
  EXPECT_EQ(f.Q_ItemDistribuicao.RecordCount(), 1);
  EXPECT_TRUE(f.b_desfaz->isEnabled());

  // PICANHA asked above what is left is held to it, at the composition's price.
  ui::ModalRunner roteiro;
  roteiro.Then([&f](QWidget*) {
    data::Query& it = f.Q_ItemDistribuicao;
    it.FieldByName("CODIGO_PRODUTO").SetValue(Variant(88003.0));
    it.FieldByName("QUANTIDADE").SetValue(Variant(5.0));
    f.Detalhe->DBEdit1Exit();
    f.Detalhe->B_Grava->Click();
  });
  f.b_adiciona->Click();
  EXPECT_TRUE(roteiro.Done());
  EXPECT_EQ(UltimaMensagem(), "Quantidade Informada maior que disponível ! Qtde a ser inserida: 4");
  EXPECT_EQ(Valor("SELECT QUANTIDADE FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM WHERE "
                  "ID_DISTRIBUICAO_MARCHANT = 88800 AND SEQUENCIAL_PRODUTO = 88003"),
            4);
  EXPECT_EQ(Valor("SELECT VALOR_UNITARIO FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM WHERE "
                  "ID_DISTRIBUICAO_MARCHANT = 88800 AND SEQUENCIAL_PRODUTO = 88003"),
            31.5);
  // An item without quantity is refused.
  f.Q_ItemDistribuicao.Insert();
  f.Q_ItemDistribuicao.FieldByName("QUANTIDADE").SetValue(Variant(0.0));
  EXPECT_THROW(f.Q_ItemDistribuicao.Post(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Quantidade Informada deve ser maior que zero!");
  f.Q_ItemDistribuicao.Cancel();

  // A client without a distribution gets a new one with the typed condition.
  f.Edit_Cliente->SetText("88200");
  f.Edit_ClienteExit();
  EXPECT_EQ(f.Edit_Distribuicao->Text(), "0");
  EXPECT_EQ(f.Edit_Condicao->Text(), "0");
  f.Edit_Condicao->SetText("88501");
  f.Edit_CondicaoExit();
  roteiro.Then([&f](QWidget*) {
    data::Query& it = f.Q_ItemDistribuicao;
    it.FieldByName("CODIGO_PRODUTO").SetValue(Variant(88005.0));
    it.FieldByName("QUANTIDADE").SetValue(Variant(0.5));
    f.Detalhe->DBEdit1Exit();
    f.Detalhe->B_Grava->Click();
  });
  f.b_adiciona->Click();
  EXPECT_TRUE(roteiro.Done());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT WHERE CODIGO_CLIENTE = "
                  "88200 AND SEQUENCIAL_CONDICAO_PAGAMENTO = 88501"),
            1);
  EXPECT_EQ(Valor("SELECT SUM(DMI.QUANTIDADE) FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM DMI JOIN "
                  "KAPRO_VEN.DISTRIBUICAO_MARCHANT DMC ON DMC.ID_DISTRIBUICAO_MARCHANT = "
                  "DMI.ID_DISTRIBUICAO_MARCHANT WHERE DMC.CODIGO_CLIENTE = 88200"),
            0.5);
  EXPECT_NE(f.Edit_Distribuicao->Text(), "0");  // the new distribution is the one shown

  // A typed distribution brings its client.
  f.Edit_Distribuicao->SetText("88800");
  f.Edit_DistribuicaoExit();
  EXPECT_EQ(f.Edit_Cliente->Text(), "88201");
  EXPECT_EQ(f.Label_Cliente->text().toStdString(), "ACOUGUE PRIMAVERA LTDA");
  f.Edit_Distribuicao->SetText("99999");
  f.Edit_DistribuicaoExit();
  EXPECT_EQ(UltimaMensagem(), "Distribuição não Cadastrada. Por Favor Verifique!");
}

}  // namespace
}  // namespace kapro::montagem
