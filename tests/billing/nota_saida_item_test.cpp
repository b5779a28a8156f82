// "Detalhes Item" of an outgoing invoice over the demo's invoice 340701 and its item: the item
// value rounded half to even, the weighings' check against the quantity, and the invoice's net
// weight following the weighings.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "billing/faturamento/U_Faturamento_Nota_Saida_Item.h"
#include "core/exceptions.h"
#include "platform/data/update_sql.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/db/fixture.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

using faturamento::TF_Faturamento_Nota_Saida_Item;
using faturamento::ValorItemNotaSaida;

TEST(ValorItemNotaSaida, RoundsHalfToEvenOnQuantityOrWeight) {
  struct Caso {
    bool frig;
    const char* tipo;
    double quantidade, peso, preco, desconto, valor;
  } casos[] = {
      {false, "U", 1, 0, 0.125, 0, 0.12},  // a tie goes to the even cent
      {false, "U", 1, 0, 0.375, 0, 0.38},
      {false, "P", 3, 99, 10, 10, 27},      // weight ignored outside FRIG
      {true, "P", 3, 10.5, 2, 10, 18.9},    // FRIG weight item: weight x price less discount
      {true, "U", 3, 10.5, 2, 0, 6},        // FRIG unit item: the quantity
      {false, "U", 2, 0, 0.0625, 0, 0.12},  // 0.125 again
  };
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(ValorItemNotaSaida(c.frig, c.tipo, c.quantidade, c.peso, c.preco, c.desconto),
                     c.valor)
        << c.quantidade << " x " << c.preco;
}

class NotaSaidaItem : public DatabaseTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    DatabaseTest::SetUp();
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
    itens_ = std::make_unique<data::Query>(&conn());
    itens_->SQL.SetText(
        "SELECT I.*, P.CODIGO_PRODUTO, P.NOME DESCRICAO_PRODUTO FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO "
        "I JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE "
        "I.SEQUENCIAL_NOTA_SAIDA = 340701");
    // Rows the callers write themselves: changes kept in the cache only.
    itens_->SetCachedUpdates(true);
    itens_->SetUpdateObject(&semEscrita_);
    itens_->Open();
    nota_ = std::make_unique<data::Query>(&conn());
    nota_->SQL.SetText(
        "SELECT SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO, NVL(PESO_LIQUIDO, 0) "
        "PESO_LIQUIDO FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 340701");
    nota_->SetCachedUpdates(true);
    nota_->SetUpdateObject(&semEscrita_);
    nota_->Open();
    form_.reset(ui::CreateForm<TF_Faturamento_Nota_Saida_Item>(conn(), fonte_, *nota_));
    form_->MainTable = itens_.get();
  }
  void TearDown() override {
    form_.reset();
    // The queries go before their connection.
    itens_.reset();
    nota_.reset();
    dialogos_.reset();
    DatabaseTest::TearDown();
  }
  void Pesagem(double peso) {
    form_->B_AdicionaClick();
    form_->Q_Item_Lote.FieldByName("PESO").SetAsFloat(peso);
    form_->Q_Item_Lote.Post();
  }
  double PesoNota() { return nota_->FieldByName("PESO_LIQUIDO").AsFloat(); }

  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
  data::UpdateSQL semEscrita_;
  std::unique_ptr<data::Query> itens_, nota_;
  data::DataSource fonte_;
  std::unique_ptr<TF_Faturamento_Nota_Saida_Item> form_;
};

TEST_F(NotaSaidaItem, WeighingsMoveTheInvoiceNetWeightByTheirDifference) {
  const double inicial = PesoNota();
  Pesagem(4);
  Pesagem(6.5);
  EXPECT_DOUBLE_EQ(PesoNota(), inicial + 10.5);
  // A changed weighing counts its difference, a deleted one leaves.
  form_->Q_Item_Lote.First();
  form_->B_ModificaClick();
  form_->Q_Item_Lote.FieldByName("PESO").SetAsFloat(5);
  form_->Q_Item_Lote.Post();
  EXPECT_DOUBLE_EQ(PesoNota(), inicial + 11.5);
  dialogs_.Answer(ui::ModalResult::Yes);
  form_->B_ExcluiClick();
  EXPECT_DOUBLE_EQ(PesoNota(), inicial + 6.5);
  EXPECT_EQ(conn()
                .SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE WHERE "
                             "ID_ITEM_SAIDA_PRODUTO = 340701")
                .AsInteger(),
            1);
}

TEST_F(NotaSaidaItem, WeighingsMustMatchTheQuantity) {
  struct Caso {
    const char* tipo;
    double quantidade;
    std::vector<double> pesos;
    const char* mensagem;  // empty: passes
  } casos[] = {
      {"U",
       2,
       {1, 1, 1},
       "O total de pesagens ( 3 ), não confere com a quantidade do item ( 2 ) !"},
      {"U", 3, {1, 1, 1}, ""},
      {"P", 10.5, {4, 6.5}, ""},
      {"P",
       10.5,
       {4, 6},
       "O total de pesagens ( 10,000 ), não confere com a quantidade do item ( "
       "10,500 ) !"},
      {"P", 7, {}, ""},  // no weighings
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    conn().ExecSQL("DELETE FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE");
    for (double p : c.pesos) Pesagem(p);
    itens_->Edit();
    itens_->FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString(c.tipo);
    itens_->FieldByName("QUANTIDADE").SetAsFloat(c.quantidade);
    dialogs_ = ui::RecordingDialogs();
    if (*c.mensagem) {
      EXPECT_THROW(form_->Verifica_Pesagens(), EAbort);
      ASSERT_EQ(dialogs_.Messages().size(), 1u);
      EXPECT_EQ(dialogs_.Messages()[0].text, c.mensagem);
      EXPECT_EQ(itens_->State(), data::DataSetState::Edit);
    } else {
      EXPECT_NO_THROW(form_->Verifica_Pesagens());
      EXPECT_TRUE(dialogs_.Messages().empty());
    }
    itens_->Cancel();
  }
}

// A new item on screen: an unknown product refused as it is left and at the save, its name
// cleared and the item not posted; Tab goes down the fields as they stand.
TEST_F(NotaSaidaItem, UnknownProductIsRefusedAndTabFollowsTheScreen) {
  fonte_.SetDataSet(itens_.get());
  itens_->Append();
  form_->Show();
  itens_->FieldByName("DESCRICAO_PRODUTO").SetAsString("ANTERIOR");  // the name shown beside it
  teste::RecusadoAoSairEAoGravar(form_.get(), form_->DBEdit1, "99999",
                                 "Produto: código 99999 não cadastrado!", dialogs_,
                                 [this] { form_->Grava(); });
  EXPECT_TRUE(itens_->FieldByName("DESCRICAO_PRODUTO").IsNull());
  EXPECT_EQ(itens_->State(), data::DataSetState::Insert);
  const std::vector<ui::DBEdit*> ordem = {form_->DBEdit1, form_->DBEdit3, form_->DBEdit4,
                                          form_->DBEdit2};
  for (size_t i = 0; i + 1 < ordem.size(); ++i)
    EXPECT_EQ(teste::ProximaEdicao(ordem[i]), ordem[i + 1])
        << "after " << ordem[i]->objectName().toStdString();
  itens_->Cancel();
  form_->hide();
}

}  // namespace
}  // namespace kapro
