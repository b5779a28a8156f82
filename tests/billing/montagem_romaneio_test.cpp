// The billing desk's Expedição and Romaneio tabs over the demo database, offscreen: an order's
// shipped values and its expedition, a load list built from expedited orders (positions, moves,
// release), the delivery-order reversal, an existing load list changed at once, and the
// refusals of the release, each leaving the database as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "billing/faturamento/U_Faturamento.h"
#include "billing/faturamento/U_Faturamento_Montagem.h"
#include "billing/faturamento_romaneio.h"
#include "billing/montagem/U_FaturamentoRemessaFormacaoLote.h"
#include "billing/montagem/formacao_lote.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/login_dialog.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "tests/billing/mesa_demo.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

using ui::ModalResult;

class Montagem : public testing::MesaDemo {
 protected:
  Montagem() : MesaDemo("kapro-montagem") {}
  void SetUp() override {
    MesaDemo::SetUp();
    database::testing::ParametrosVendas(*conn_, 1,
                                        "EXPEDICAO_MANUAL_SIMPLIFICADA, UTILIZA_ORDEM_ENTREGA, "
                                        "VALIDAR_TIPO_FRETE_ROMANEIO, FRETE_PADRAO",
                                        "1, 0, 0, 9");
  }
  void TearDown() override {
    form_.reset();
    MesaDemo::TearDown();
  }
  MontagemRomaneio& Abre() {
    form_.reset(ui::CreateForm<TF_Faturamento>(*conn_));
    form_->Show();
    form_->pgcPrincipal->SetActivePage(form_->tbsRomaneio);
    return *form_->Montagem();
  }
  // Ticks the orders in the pick list.
  void Marca(MontagemRomaneio& m, std::initializer_list<double> pedidos) {
    for (double p : pedidos) {
      ASSERT_TRUE(m.Q_PedidosExpedidos.Locate("SEQUENCIAL_PEDIDO", {Variant(p)})) << p;
      m.Q_PedidosExpedidos.Edit();
      m.Q_PedidosExpedidos.FieldByName("SELECIONA").SetAsFloat(1);
      m.Q_PedidosExpedidos.Post();
    }
  }
  void Adiciona(MontagemRomaneio& m, std::initializer_list<double> pedidos) {
    Marca(m, pedidos);
    m.btnAdicionar->Click();
  }
  // The loading positions of the load list being built, by order.
  std::map<double, double> Posicoes(MontagemRomaneio& m) {
    std::map<double, double> r;
    data::MemTable& t = m.Q_Pedido_RomaneioTMP;
    for (t.First(); !t.Eof(); t.Next())
      r[t.FieldByName("SEQUENCIAL_PEDIDO").AsFloat()] =
          t.FieldByName("ORDEM_CARREGAMENTO").AsFloat();
    return r;
  }
  std::map<double, double> PosicoesGravadas(double romaneio) {
    std::map<double, double> r;
    auto st = conn_->Prepare(
        "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM KAPRO_VEN.PEDIDO WHERE "
        "SEQUENCIAL_ROMANEIO = :R");
    st->SetParam("R", Variant(romaneio));
    st->Execute();
    while (st->Next()) r[st->AsFloat(0)] = st->AsFloat(1);
    return r;
  }
  double Romaneio(MontagemRomaneio& m) {
    return m.Q_RomaneioTMP.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat();
  }
  // Releases the load list, confirming the question.
  void Libera(MontagemRomaneio& m) {
    dialogs_.Answer(ModalResult::Yes);
    m.btnGravaRomaneio->Click();
  }
  // Focuses the order in the load list being built.
  void Foca(MontagemRomaneio& m, double pedido) {
    ASSERT_TRUE(m.Q_Pedido_RomaneioTMP.Locate("SEQUENCIAL_PEDIDO", {Variant(pedido)}));
  }

  std::unique_ptr<TF_Faturamento> form_;
};

TEST_F(Montagem, TheTabsShowOnlyForTheSimplifiedManualExpedition) {
  Abre();
  EXPECT_TRUE(form_->pgcPrincipal->isTabVisible(form_->pgcPrincipal->indexOf(form_->tbsRomaneio)));
  form_.reset();
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET EXPEDICAO_MANUAL_SIMPLIFICADA = 0");
  form_.reset(ui::CreateForm<TF_Faturamento>(*conn_));
  form_->Show();
  EXPECT_FALSE(
      form_->pgcPrincipal->isTabVisible(form_->pgcPrincipal->indexOf(form_->tbsExpedicao)));
  EXPECT_FALSE(form_->pgcPrincipal->isTabVisible(form_->pgcPrincipal->indexOf(form_->tbsRomaneio)));
}

// Orders refused by the Expedição tab's search, each leaving the page empty.
TEST_F(Montagem, FindingAnOrderForExpeditionRefuses) {
  MontagemRomaneio& m = Abre();
  Exec(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, EXPEDIDO) VALUES (89201, 89201, 2, 88201, "
      "TRUNC(SYSDATE), 'A', 0)");
  Exec(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, EXPEDIDO) VALUES (89202, 89202, 1, 88201, "
      "TRUNC(SYSDATE), 'F', 1)");
  Exec(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, EXPEDIDO) VALUES (89203, 89203, 1, 88201, "
      "TRUNC(SYSDATE), 'E', 0)");
  const struct {
    const char* texto;
    const char* mensagem;
  } casos[] = {
      {"  ", "Informe o número do pedido!"},
      {"89201", "Pedido não encontrado!"},  // another company's
      {"89202", "Pedido já faturado. Nenhuma alteração será permitida."},
      {"89203", "Pedido deve estar com situação \"Aprovado\"."},
  };
  for (const auto& c : casos) {
    m.edtPedidoExpedicao->SetText(c.texto);
    m.btnLocalizaPedidos->Click();
    EXPECT_EQ(UltimaMensagem(), c.mensagem) << c.texto;
    EXPECT_FALSE(m.Q_Pedido.Active()) << c.texto;
  }
  // An expedited order whose items are all expedited asks first; No empties the page.
  m.edtPedidoExpedicao->SetText("89101");
  dialogs_.Answer(ModalResult::No);
  m.btnLocalizaPedidos->Click();
  EXPECT_EQ(UltimaMensagem(), "Pedido já foi expedido. Deseja alterar os dados de expedição?");
  EXPECT_FALSE(m.Q_Pedido.Active());
}

// The shipped values of each item are written as they are posted, then the expedition is
// concluded; the order reaches the pick list once flagged expedited.
TEST_F(Montagem, ShippedValuesAndTheExpeditionConcluded) {
  MontagemRomaneio& m = Abre();
  m.edtPedidoExpedicao->SetText("89104");
  m.btnLocalizaPedidosClick();
  ASSERT_EQ(m.Q_Item_Pedido.RecordCount(), 2);
  data::Query& i = m.Q_Item_Pedido;
  // Sold by weight: 141 kg of boxes of 47 kg are 3 units; sold by unit: 3 of 58 kg.
  ASSERT_TRUE(i.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(891041)}));
  EXPECT_DOUBLE_EQ(i.FieldByName("QUANTIDADE_UND_PEDIDO").AsFloat(), 3);
  EXPECT_DOUBLE_EQ(i.FieldByName("QUANTIDADE_EXPEDIDO").AsFloat(), 3);
  EXPECT_DOUBLE_EQ(i.FieldByName("QUANTIDADE_PESO").AsFloat(), 141);
  i.Edit();
  i.FieldByName("QUANTIDADE_PESO").SetValue(Variant::Null());
  EXPECT_THROW(i.Post(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "O \"peso\" não pode ser menor zero!");
  i.FieldByName("QUANTIDADE_PESO").SetAsFloat(139.5);
  i.FieldByName("QUANTIDADE_EXPEDIDO").SetAsFloat(-1);
  EXPECT_THROW(i.Post(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "A \"quantidade\" não pode ser menor que zero!");
  i.FieldByName("QUANTIDADE_EXPEDIDO").SetAsFloat(3);
  i.Post();
  EXPECT_DOUBLE_EQ(Numero("SELECT QUANTIDADE_PESO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                          "SEQUENCIAL_ITEM = 891041"),
                   139.5);
  EXPECT_DOUBLE_EQ(Numero("SELECT QUANTIDADE_FATURAR FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                          "SEQUENCIAL_ITEM = 891041"),
                   3);
  ASSERT_TRUE(i.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(891042)}));
  EXPECT_DOUBLE_EQ(i.FieldByName("QUANTIDADE_PESO_PEDIDO").AsFloat(), 174);
  dialogs_.Answer(ModalResult::Yes);
  m.btnConcluirExpedicao->Click();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 89104 "
                   "AND EXPEDIDO = 1"),
            2);
  // The item left as the grid proposed it ships its 3 units of 174 kg, to bill 3; the typed one
  // keeps what was typed.
  for (const auto& [coluna, valor] : {std::pair{"QUANTIDADE_EXPEDIDO", 3.0},
                                      {"QUANTIDADE_PESO", 174.0},
                                      {"QUANTIDADE_FATURAR", 3.0}})
    EXPECT_DOUBLE_EQ(Numero(std::string("SELECT ") + coluna +
                            " FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 891042"),
                     valor)
        << coluna;
  EXPECT_DOUBLE_EQ(Numero("SELECT QUANTIDADE_PESO FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                          "SEQUENCIAL_ITEM = 891041"),
                   139.5);
  EXPECT_FALSE(m.Q_Pedido.Active());
  EXPECT_EQ(m.edtPedidoExpedicao->Text(), "");
  // The order is shipped with its items: the load list's pick list offers it.
  EXPECT_DOUBLE_EQ(Numero("SELECT EXPEDIDO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 89104"),
                   1);
  m.AtualizaPedidosExpedidos();
  EXPECT_TRUE(m.Q_PedidosExpedidos.Locate("SEQUENCIAL_PEDIDO", {Variant(89104)}));
}

// "Editar Pedido" opens the order form over the focused item's order for the load list's
// editing, then finds the order again.
TEST_F(Montagem, EditingTheOrderFindsItAgain) {
  MontagemRomaneio& m = Abre();
  m.edtPedidoExpedicao->SetText("89104");
  m.btnLocalizaPedidosClick();
  bool visto = false;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_DigitacaoPedidoDetalhe*>(w);
    ASSERT_NE(f, nullptr);
    visto = f->FEdicaoDoRomaneio;
    Exec("UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 188 WHERE SEQUENCIAL_ITEM = 891041");
    ui::CloseWindow(w);
  });
  runner.SetFallback([](QWidget* w) { ui::CloseWindow(w); });
  m.btnEditarPedido->Click();
  EXPECT_TRUE(visto);
  ASSERT_TRUE(m.Q_Item_Pedido.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(891041)}));
  EXPECT_DOUBLE_EQ(m.Q_Item_Pedido.FieldByName("QUANTIDADE_PESO_PEDIDO").AsFloat(), 188);
}

// A new load list: orders added in two steps run 1..n, the moves stop at the ends, and the
// release records the load list with its header and the typed positions.
TEST_F(Montagem, BuildingAndReleasingANewLoadList) {
  MontagemRomaneio& m = Abre();
  EXPECT_EQ(m.edtRomaneio->Text(), "Novo");
  EXPECT_FALSE(m.btnGravaRomaneio->isEnabled());
  m.btnAdicionar->Click();
  EXPECT_EQ(UltimaMensagem(), "Não foi selecionado nenhum pedido para adicionar o Romaneio.");
  Adiciona(m, {89101, 89102});
  const double romaneio = Romaneio(m);
  EXPECT_GT(romaneio, 0);
  EXPECT_EQ(m.lblNumeroRomaneio->text().toStdString(),
            "&Romaneio  - " + FormatFloat("0", romaneio));
  EXPECT_TRUE(m.btnGravaRomaneio->isEnabled());
  // The added orders leave the pick list; the header takes the modality text of the order.
  EXPECT_FALSE(m.Q_PedidosExpedidos.Locate("SEQUENCIAL_PEDIDO", {Variant(89101)}));
  EXPECT_EQ(m.Q_RomaneioTMP.FieldByName("FRETE").AsString(), "0");
  // In the pick list's order, newest first, then after them.
  Adiciona(m, {89103});
  EXPECT_EQ(Posicoes(m), (std::map<double, double>{{89102, 1}, {89101, 2}, {89103, 3}}));
  Foca(m, 89102);
  m.btnOrdemUp->Click();
  Foca(m, 89103);
  m.btnOrdemDown->Click();
  EXPECT_EQ(Posicoes(m), (std::map<double, double>{{89102, 1}, {89101, 2}, {89103, 3}}));
  m.btnOrdemUp->Click();
  EXPECT_EQ(Posicoes(m), (std::map<double, double>{{89102, 1}, {89103, 2}, {89101, 3}}));
  // Nothing reaches the database before the release.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                   {Variant(romaneio)}),
            0);
  m.Q_RomaneioTMP.Edit();
  m.Q_RomaneioTMP.FieldByName("NUMERO_LACRE").SetAsString("L-123");
  m.Q_RomaneioTMP.FieldByName("PLACA_VEICULO").SetAsString("ABC1D23");
  m.Q_RomaneioTMP.FieldByName("UF_PLACA").SetAsString("SP");
  m.Q_RomaneioTMP.Post();
  Libera(m);
  EXPECT_EQ(Numero("SELECT EXPEDIDO FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                   {Variant(romaneio)}),
            1);
  EXPECT_EQ(conn_
                ->SelectValue("SELECT NUMERO_LACRE || '/' || PLACA_VEICULO || '/' || UF_PLACA FROM "
                              "KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                              {Variant(romaneio)})
                .AsString(),
            "L-123/ABC1D23/SP");
  EXPECT_EQ(PosicoesGravadas(romaneio),
            (std::map<double, double>{{89102, 1}, {89103, 2}, {89101, 3}}));
  EXPECT_EQ(conn_
                ->SelectValue("SELECT USUARIO_INCLUSAO_ROMANEIO FROM KAPRO_VEN.PEDIDO WHERE "
                              "SEQUENCIAL_PEDIDO = 89101")
                .AsString(),
            "DEMO");
  // Back to a new load list, the header disabled.
  EXPECT_EQ(m.edtRomaneio->Text(), "Novo");
  EXPECT_FALSE(m.Q_Pedido_RomaneioTMP.Active());
  EXPECT_FALSE(m.btnGravaRomaneio->isEnabled());
}

// A clerk at the keyboard: the desk opens on the order field, Enter there finds the order; on a
// new load list's transport page Tab goes from the plate to its UF, which takes the letters
// typed, and on.
TEST_F(Montagem, TheTabsAreWorkedFromTheKeyboard) {
  form_.reset(ui::CreateForm<TF_Faturamento>(*conn_));
  form_->Show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  MontagemRomaneio& m = *form_->Montagem();
  EXPECT_EQ(QApplication::focusWidget(), m.edtPedidoExpedicao);
  QTest::keyClicks(m.edtPedidoExpedicao, "89104");
  QTest::keyClick(m.edtPedidoExpedicao, Qt::Key_Return);
  ASSERT_TRUE(m.Q_Pedido.Active());
  EXPECT_EQ(m.Q_Item_Pedido.RecordCount(), 2);
  EXPECT_TRUE(m.viewPedidoExpedicao->hasFocus());

  form_->pgcPrincipal->SetActivePage(form_->tbsRomaneio);
  Adiciona(m, {89103});
  m.pgcRomaneio->setCurrentIndex(1);
  QApplication::processEvents();
  m.DBEdit1->setFocus();
  QTest::keyClicks(m.DBEdit1, "ABC1D23");
  QTest::keyClick(m.DBEdit1, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), m.cmbUF);
  QTest::keyClicks(m.cmbUF, "SP");
  EXPECT_EQ(m.Q_RomaneioTMP.FieldByName("UF_PLACA").AsString(), "SP");
  QTest::keyClick(m.cmbUF, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), m.DBEdit2);
  EXPECT_EQ(m.Q_RomaneioTMP.FieldByName("PLACA_VEICULO").AsString(), "ABC1D23");
}

// The demo's order 7001 of the order desk's products, shipped at the desk and billed: its invoice
// carries its taxes. 85,5 kg of picanha at 68,50 = 5.856,75 and 25 boxes of hamburger at 99,32 =
// 2.483,00; the 2 % promotional discount, 166,80, and the freight, 350,00, shared by value:
// 117,14 and 49,66, 245,79 and 104,21. ICMS 12 % (CFOP 5101) on 5.985,40 and 2.537,55: 718,25
// and 304,51. Fresh beef pays no PIS/COFINS (situation 06); the hamburger PIS 1,65 % and COFINS
// 7,6 % on 2.433,34: 40,15 and 184,93.
TEST_F(Montagem, TheDemosOrderOfTheDeskProductsIsBilledWithItsFreightTaxesAndTitles) {
  Exec("UPDATE KAPRO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B' WHERE SEQUENCIAL_PEDIDO = 39001");
  form_.reset(ui::CreateForm<TF_Faturamento>(*conn_));
  form_->Show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  MontagemRomaneio& m = *form_->Montagem();
  QTest::keyClicks(m.edtPedidoExpedicao, "39001");
  QTest::keyClick(m.edtPedidoExpedicao, Qt::Key_Return);
  dialogs_.Answer(ModalResult::Yes);
  m.btnConcluirExpedicao->Click();
  form_->pgcPrincipal->SetActivePage(form_->tbsRomaneio);
  Adiciona(m, {39001});
  const double romaneio = Romaneio(m);
  Libera(m);
  billing::OpcoesFaturamento opcoes;
  opcoes.DataFaturamento = TDateTime(std::floor(conn_->SysDate().Value));
  ASSERT_TRUE(billing::FaturaRomaneio(*conn_, romaneio, opcoes).Faturado);
  // Its freight, paid by the issuer (modality 0, CIF).
  EXPECT_EQ(conn_
                ->SelectValue("SELECT FRETE || '/' || TIPO_FRETE FROM KAPRO_MAT.NOTA_SAIDA WHERE "
                              "SEQUENCIAL_ROMANEIO = :R",
                              {Variant(romaneio)})
                .AsString(),
            "350/C");
  // Its three titles are duplicatas of Sicoob's account 10, as the receivables desk lists them.
  EXPECT_EQ(
      conn_
          ->SelectValue(
              "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER T JOIN KAPRO_FIN.ESPECIE_TITULO E "
              "ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE JOIN KAPRO_MAT.NOTA_SAIDA N ON "
              "N.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA WHERE N.SEQUENCIAL_ROMANEIO = "
              ":R AND T.CODIGO_ESPECIE = 'DM' AND T.CODIGO_BANCO = 756 AND "
              "T.SEQUENCIAL_CONTA_CORRENTE = 10",
              {Variant(romaneio)})
          .AsInteger(),
      3);
  std::vector<std::string> linhas;
  auto st = conn_->Prepare(
      "SELECT T.CODIGO_TIPO_IMPOSTO, T.CODIGO_TIPO_TRIBUTACAO, T.CODIGO_NATUREZA_OPERACAO, "
      "T.BASE_CALCULO, T.ALIQUOTA, T.IMPOSTO_DEBITADO FROM KAPRO_FIS.TRIBUTACAO_SAIDA T JOIN "
      "KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA WHERE "
      "N.SEQUENCIAL_ROMANEIO = :R AND T.IMPOSTO_DEBITADO > 0 ORDER BY 1");
  st->SetParam("R", Variant(romaneio));
  st->Execute();
  while (st->Next()) {
    std::string l;
    for (int c = 0; c < 6; ++c) l += (c ? "|" : "") + FormatFloat("0.00", st->AsFloat(c));
    linhas.push_back(l);
  }
  EXPECT_EQ(linhas, (std::vector<std::string>{"1,00|1,00|5101,00|8522,95|12,00|1022,76",
                                              "3,00|1,00|5101,00|2433,34|1,65|40,15",
                                              "4,00|1,00|5101,00|2433,34|7,60|184,93"}));
}

// With the delivery order the stored positions are the reverse of those typed; the load list
// taken up again shows the delivery order, so releasing it unchanged keeps what is stored.
TEST_F(Montagem, TheDeliveryOrderIsReversedOnce) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_ORDEM_ENTREGA = 1");
  MontagemRomaneio& m = Abre();
  Adiciona(m, {89101, 89102, 89103});
  EXPECT_EQ(Posicoes(m), (std::map<double, double>{{89101, 3}, {89102, 2}, {89103, 1}}));
  const double romaneio = Romaneio(m);
  Libera(m);
  const std::map<double, double> carregamento{{89101, 1}, {89102, 2}, {89103, 3}};
  EXPECT_EQ(PosicoesGravadas(romaneio), carregamento);
  m.EntraRomaneio();
  int item = -1;
  for (int i = 0; i < m.ComboRomaneio->count(); ++i)
    if (m.ComboRomaneio->itemText(i).startsWith(QString::fromStdString(FormatFloat("0", romaneio))))
      item = i;
  ASSERT_GT(item, 0);
  m.ComboRomaneio->SetItemIndex(item);
  m.ComboRomaneioCloseUp();
  EXPECT_EQ(m.edtRomaneio->Text(), FormatFloat("0", romaneio));
  EXPECT_EQ(Posicoes(m), (std::map<double, double>{{89101, 3}, {89102, 2}, {89103, 1}}));
  Libera(m);
  EXPECT_EQ(PosicoesGravadas(romaneio), carregamento);
}

// On an existing load list orders are linked and unlinked at once, and a cancel keeps that.
TEST_F(Montagem, AnExistingLoadListChangesAtOnce) {
  MontagemRomaneio& m = Abre();
  Adiciona(m, {89101});
  const double romaneio = Romaneio(m);
  Libera(m);
  m.EntraRomaneio();
  m.ComboRomaneio->SetItemIndex(1);
  m.ComboRomaneioCloseUp();
  ASSERT_EQ(m.edtRomaneio->Text(), FormatFloat("0", romaneio));
  Adiciona(m, {89102});
  EXPECT_EQ(PosicoesGravadas(romaneio), (std::map<double, double>{{89101, 1}, {89102, 2}}));
  m.btnRemover->Click();
  EXPECT_EQ(UltimaMensagem(), "Não foi selecionado um pedido para remover do Romaneio.");
  m.MarcaPedidosRomaneio(0);
  Foca(m, 89101);
  m.Q_Pedido_RomaneioTMP.Edit();
  m.Q_Pedido_RomaneioTMP.FieldByName("SELECIONA").SetAsFloat(1);
  m.Q_Pedido_RomaneioTMP.Post();
  m.btnRemover->Click();
  EXPECT_EQ(Posicoes(m), (std::map<double, double>{{89102, 1}}));
  dialogs_.Answer(ModalResult::Yes);
  m.btnCancelaRomaneio->Click();
  EXPECT_EQ(m.edtRomaneio->Text(), "Novo");
  // The unlink stays; the order keeps its old position.
  EXPECT_EQ(PosicoesGravadas(romaneio), (std::map<double, double>{{89102, 2}}));
  EXPECT_TRUE(conn_
                  ->SelectValue("SELECT USUARIO_INCLUSAO_ROMANEIO FROM KAPRO_VEN.PEDIDO WHERE "
                                "SEQUENCIAL_PEDIDO = 89101")
                  .IsNull());
}

// Refusals inside the release roll everything back and keep the sets for another try.
TEST_F(Montagem, RefusedReleasesRecordNothing) {
  MontagemRomaneio& m = Abre();
  EXPECT_FALSE(m.btnGravaRomaneio->isEnabled());
  m.btnGravaRomaneio->Click();
  EXPECT_EQ(UltimaMensagem(), "Não há pedidos selecionados.");
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = 1");
  form_->Q_Parametros.Close();
  form_->Q_Parametros.Open();
  Adiciona(m, {89101, 89103});
  const double romaneio = Romaneio(m);
  Libera(m);
  EXPECT_EQ(dialogs_.Messages().back().caption, "Atenção");
  EXPECT_EQ(UltimaMensagem(),
            "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de "
            "Frete diferentes. Verifique!");
  auto nadaGravado = [&] {
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                     {Variant(romaneio)}),
              0);
    EXPECT_TRUE(PosicoesGravadas(romaneio).empty());
    EXPECT_EQ(Posicoes(m).size(), 2u);
    EXPECT_TRUE(m.btnGravaRomaneio->isEnabled());
  };
  nadaGravado();
  // Without the company's sales parameters.
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = 0");
  form_->Q_Parametros.Close();
  form_->Q_Parametros.Open();
  Exec("DELETE FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1");
  Libera(m);
  EXPECT_EQ(UltimaMensagem(),
            "É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de "
            "vendas. ");
  nadaGravado();
}

// An overdue customer's order goes on the load list only when a user with the right confirms;
// without the right it is left out and the others are released.
TEST_F(Montagem, AnOverdueCustomerNeedsAnAuthorisedUser) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 1");
  Exec(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, DATA_EMISSAO, "
      "DATA_VENCIMENTO, VALOR, ID_ESPECIE_COBRANCA) VALUES (89901, 1, 1, 88202, '89901', 'DM', "
      "TRUNC(SYSDATE) - 40, TRUNC(SYSDATE) - 10, 500, 88601)");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, "
      "PERMITE_CLIENTE_DEV_ROMANEIO) VALUES (89801, 'CONFERENTE', 'CONFERENTE', 0)");
  MontagemRomaneio& m = Abre();
  Adiciona(m, {89101, 89102});
  const double romaneio = Romaneio(m);
  ui::ModalRunner runner;
  runner.Then([](QWidget* w) {
    auto& login = dynamic_cast<TF_Login_Confirmacao&>(*w);
    login.conectou = true;
    login.current_user = "CONFERENTE";
    login.Usuario->SetText("CONFERENTE");
    w->close();
  });
  dialogs_.Answer(ModalResult::Yes).Answer(ModalResult::Yes);
  m.btnGravaRomaneio->Click();
  const auto mensagens = dialogs_.Messages();
  ASSERT_GE(mensagens.size(), 3u);
  EXPECT_EQ(mensagens[mensagens.size() - 2].caption, ".:Aviso:.");
  EXPECT_NE(mensagens[mensagens.size() - 2].text.find(
                "O cliente \"88202 - CASA DE CARNES SAO JORGE LTDA\" possui título vencido desde "),
            std::string::npos);
  EXPECT_EQ(UltimaMensagem(),
            "O usuário informado não possue permissão para incluir Cliente Inadimplente na "
            "Montagem de Romaneio!");
  EXPECT_EQ(PosicoesGravadas(romaneio), (std::map<double, double>{{89101, 2}}));
}

// A marchant representative's order needs a load list of its own: ticked with others it is left
// out after the question; ticked alone it is neither asked about nor added.
TEST_F(Montagem, MarchantOrdersStayOffASharedLoadList) {
  Exec(
      "INSERT INTO KAPRO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES "
      "(89401, 'REPASSE', 'R')");
  Exec(
      "INSERT INTO KAPRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE, "
      "ID_TIPO_COMISSAO) VALUES (89400, 'ACOUGUE PRIMAVERA LTDA', 88201, 89401)");
  Exec(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, DATA_EMISSAO, SITUACAO, EXPEDIDO) VALUES (89105, "
      "89105, 1, 88201, 89400, TRUNC(SYSDATE), 'A', 1)");
  Exec(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, QUANTIDADE_FATURAR, EXPEDIDO, MODO_EMBARQUE) "
      "VALUES (891051, 89105, 88001, 47, 'P', 25, 1, 1, 'B')");
  MontagemRomaneio& m = Abre();
  const size_t antes = dialogs_.Messages().size();
  Adiciona(m, {89105});
  EXPECT_EQ(dialogs_.Messages().size(), antes);
  EXPECT_EQ(m.Q_RomaneioTMP.RecordCount(), 1);
  EXPECT_TRUE(Posicoes(m).empty());
  dialogs_.Answer(ModalResult::Yes);
  Adiciona(m, {89101, 89105});
  EXPECT_EQ(UltimaMensagem(),
            "É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant. Ao "
            "continuar, os pedidos 89105 não serão incluidos no romaneio. Deseja Continuar?");
  EXPECT_EQ(Posicoes(m), (std::map<double, double>{{89101, 1}}));
}

// A blocked customer at the tax-registry consult refuses the release as a whole.
TEST_F(Montagem, ABlockedCustomerAtTheRegistryRefusesTheRelease) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_FAT_SAIDA = 1");
  struct Bloqueia : ConsultaClienteSefazRomaneio {
    double* consultado;
    explicit Bloqueia(double* c) : consultado(c) {}
    void gerenciaConsultaClienteSefaz(double romaneio) override {
      *consultado = romaneio;
      bloqueado = true;
      mensagem = "\r88202";
    }
    bool validarPedidosSemConsulta() override { return true; }
  };
  double consultado = 0;
  MontagemRomaneio& m = Abre();
  m.consultaSefaz = [&](QWidget*) { return std::make_unique<Bloqueia>(&consultado); };
  Adiciona(m, {89101, 89102});
  const double romaneio = Romaneio(m);
  Libera(m);
  EXPECT_EQ(consultado, romaneio);
  EXPECT_EQ(UltimaMensagem(), "OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + FormatFloat("0", romaneio) +
                                  ") possui Cliente(s) Bloqueado(s). \r\r88202");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                   {Variant(romaneio)}),
            0);
  EXPECT_TRUE(PosicoesGravadas(romaneio).empty());
}

// The vehicle of the header: unknown and inactive ones refused, a known one filling its plate,
// the plate's state and its usual driver.
TEST_F(Montagem, TheHeadersVehicleLookup) {
  Exec(
      "INSERT INTO KAPRO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO_EQUIPAMENTO, PLACA, "
      "UF_PLACA, ATIVO_INATIVO) VALUES (89601, 'TRUCK BAU', 'XYZ9K88', 'PR', 'A')");
  Exec(
      "INSERT INTO KAPRO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO_EQUIPAMENTO, PLACA, "
      "ATIVO_INATIVO) VALUES (89602, 'TOCO VELHO', 'OLD1234', 'I')");
  Exec(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME) VALUES (89701, "
      "'MOTORISTA PADRAO', 'MOTORISTA')");
  Exec(
      "INSERT INTO KAPRO_VEN.PARAMETRO_EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_MOTORISTA) VALUES "
      "(89601, 89701)");
  MontagemRomaneio& m = Abre();
  Adiciona(m, {89101});
  data::MemTable& c = m.Q_RomaneioTMP;
  const struct {
    double veiculo;
    const char* mensagem;
  } recusas[] = {{89699, "Atenção! Veículo não localizado. Verifique!"},
                 {89602, "Atenção! Veículo encontra-se Inativo no sistema. Verifique!"}};
  for (const auto& r : recusas) {
    c.Edit();
    c.FieldByName("CODIGO_VEICULO").SetAsFloat(r.veiculo);
    EXPECT_THROW(m.DBEdit7Exit(), EAbort);
    EXPECT_EQ(UltimaMensagem(), r.mensagem);
    c.Cancel();
  }
  c.Edit();
  c.FieldByName("CODIGO_VEICULO").SetAsFloat(89601);
  m.DBEdit7Exit();
  EXPECT_EQ(c.FieldByName("VEICULO_DESCRICAO").AsString(), "TRUCK BAU");
  EXPECT_EQ(c.FieldByName("PLACA_VEICULO").AsString(), "XYZ9K88");
  EXPECT_EQ(c.FieldByName("UF_PLACA").AsString(), "PR");
  EXPECT_EQ(c.FieldByName("CODIGO_MOTORISTA").AsFloat(), 89701);
  EXPECT_EQ(m.lblMotorista->text().toStdString(), "MOTORISTA PADRAO");
  c.Post();
  Libera(m);
  EXPECT_EQ(Numero("SELECT CODIGO_MOTORISTA FROM KAPRO_VEN.ROMANEIO WHERE CODIGO_VEICULO = "
                   "89601"),
            89701);
}

// Export batch formation: order 89951 of load list 89960 sells from a formed batch; NF-e 89980
// (authorised, 1 000 kg of the material of product 88001 under a batch-formation CFOP) already
// gave 300 kg to an item of order 89952 of another load list. NF-e 89981 is cancelled and 89982
// has no batch item.
class FormacaoLote : public Montagem {
 protected:
  void SetUp() override {
    Montagem::SetUp();
    for (
        const char* sql : {
            "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (89961, "
            "1)",
            "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
            "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO, "
            "SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (89952, 89952, 1, 88202, TRUNC(SYSDATE), 'A', "
            "89961, 89950)",
            "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
            "CODIGO_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (899521, 89952, "
            "88001, 300, 'P', 20)",
            "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
            "NOME_DEST, DATA_EMISSAO) VALUES (89981, 778, '1', 'C', 'TRADING EXPORTADORA', "
            "TRUNC(SYSDATE))",
            "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
            "NOME_DEST, DATA_EMISSAO) VALUES (89982, 779, '1', 'A', 'CLIENTE NACIONAL', "
            "TRUNC(SYSDATE))",
            "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, CFOP, "
            "UNIDADE, QUANTIDADE, CODIGO_MATERIAL) VALUES (899811, 89981, 1, '5501', 'KG', 1000, "
            "89970)",
            "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, CFOP, "
            "UNIDADE, QUANTIDADE, CODIGO_MATERIAL) VALUES (899821, 89982, 1, '5101', 'KG', 1000, "
            "89970)",
            "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, "
            "SEQUENCIAL_ITEM, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE, "
            "SEQUENCIAL_NOTA_SAIDA) VALUES (89999, 899521, 89970, 300, 'RE-OUTRO', 89990)",
        })
      Exec(sql);
  }
  std::map<double, std::pair<double, std::string>> Vinculos() {
    std::map<double, std::pair<double, std::string>> r;
    auto st = conn_->Prepare(
        "SELECT SEQUENCIAL_ITEM, QUANTIDADE_EXPORTADA, NUMERO_RE FROM "
        "KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_NOTA_SAIDA = 89990");
    st->Execute();
    while (st->Next()) r[st->AsFloat(0)] = {st->AsFloat(1), st->AsString(2)};
    return r;
  }
};

TEST_F(FormacaoLote, ThePageShowsOnlyForBatchExportOrders) {
  EXPECT_TRUE(TF_RemessaFormacaoLote::Visivel(*conn_, 89960));
  EXPECT_FALSE(TF_RemessaFormacaoLote::Visivel(*conn_, 89500));  // no orders
  Exec("UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_LOTE = 0");
  EXPECT_FALSE(TF_RemessaFormacaoLote::Visivel(*conn_, 89961));
  EnsureQtApp();
  TF_RemessaFormacaoLote pagina(*conn_, nullptr);
  pagina.Abre(89961);
  data::Query& q = pagina.Q_ItemPedidoExportacao;
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("QUEBRA_1_PEDIDO").AsString(), "89952 - CASA DE CARNES SAO JORGE LTDA");
  EXPECT_EQ(q.FieldByName("GRUPO_2_NOTA")
                .AsString()
                .rfind("Formação Lote  - 777 - Série: 1 - "
                       "Emissão: ",
                       0),
            0u);
  EXPECT_DOUBLE_EQ(q.FieldByName("QUANTIDADE_ENVIADA").AsFloat(), 1000);
}

// The search offers the authorised NF-e with batch items of the order's materials still having
// quantity.
TEST_F(FormacaoLote, TheNFeSearchOffersBatchNFeWithQuantity) {
  auto ofertadas = [&] {
    std::vector<double> ids;
    auto st = conn_->Prepare(billing::formacao_lote::kSqlPesquisaNFe);
    st->SetParam("SEQUENCIAL_PEDIDO", Variant(89951));
    st->Execute();
    while (st->Next()) ids.push_back(st->AsFloat(0));
    return ids;
  };
  EXPECT_EQ(ofertadas(), std::vector<double>{89980});
  Exec("UPDATE KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO SET QUANTIDADE_EXPORTADA = 1000.5");
  EXPECT_TRUE(ofertadas().empty());
  // A cancelled order's ties give their quantity back.
  Exec("UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 89952");
  EXPECT_EQ(ofertadas(), std::vector<double>{89980});
}

// The dialog: the single order filled in, the NF-e's items with what is left of it, the RE
// typed into the blank rows only, a quantity above the batch refused, and confirming twice
// leaving one tie with the latest values beside the other item's.
TEST_F(FormacaoLote, TiesAreAddedAndReplaced) {
  EnsureQtApp();
  TF_FaturamentoRemessaFormacaoLote f(*conn_);
  f.FSequencialRomaneio = 89960;
  f.FormShow();
  EXPECT_EQ(f.edtPedido->Text(), "89951");
  EXPECT_EQ(f.txtPedido->text().toStdString(), "ACOUGUE PRIMAVERA");
  // F3 in the order and NF-e fields runs their searches.
  {
    int buscas = 0;
    ui::ModalRunner runner;
    runner.SetFallback([&](QWidget* w) {
      ++buscas;
      ui::CloseWindow(w);
    });
    for (ui::Edit* campo : {f.edtPedido, f.edtNFeLote}) {
      int f3 = Qt::Key_F3;
      campo->OnKeyDown(f3, 0);
    }
    EXPECT_EQ(buscas, 2);
  }
  EXPECT_EQ(f.edtPedido->Text(), "89951");
  EXPECT_THROW(f.B_ConfirmarClick(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "É obrigatório informar a NFe Lote.");
  f.FIDNotaFiscal = 89980;
  f.edtNFeLoteExit();
  ASSERT_EQ(f.Q_Itens.RecordCount(), 1);
  EXPECT_EQ(f.txtNFeLote->text().toStdString(), "TRADING EXPORTADORA");
  EXPECT_EQ(f.edtNFeLote->Text(), "89980");
  EXPECT_DOUBLE_EQ(f.Q_Itens.FieldByName("SALDO_REMESSA").AsFloat(), 700);
  EXPECT_TRUE(f.edtNumeroRE->isEnabled());
  data::Query& i = f.Q_Itens;
  // A row without RE is refused; the RE typed fills it.
  i.Edit();
  i.FieldByName("QTDE_EXPORTADA").SetAsFloat(150);
  EXPECT_THROW(i.Post(), EAbort);
  EXPECT_EQ(UltimaMensagem(), "Atenção! É obrigatório informar o Número RE. Por favor verifique! ");
  f.edtNumeroRE->SetText("RE-2026-1");
  f.edtNumeroREExit();
  EXPECT_EQ(i.FieldByName("NUMERO_RE").AsString(), "RE-2026-1");
  i.Edit();
  i.FieldByName("QTDE_EXPORTADA").SetAsFloat(701);
  EXPECT_THROW(i.Post(), EAbort);
  EXPECT_EQ(UltimaMensagem(),
            "Atenção! A Qtde Exportada deve ser menor ou igual a Qtde Lote. Por favor verifique! ");
  EXPECT_DOUBLE_EQ(i.FieldByName("QTDE_EXPORTADA").AsFloat(), 700);
  i.Edit();
  i.FieldByName("QTDE_EXPORTADA").SetAsFloat(150);
  i.Post();
  f.B_ConfirmarClick();
  EXPECT_EQ(Vinculos(), (std::map<double, std::pair<double, std::string>>{
                            {899511, {150, "RE-2026-1"}}, {899521, {300, "RE-OUTRO"}}}));
  // Again for the same item, NF-e and material: the row has an RE, which the new text leaves.
  f.edtNumeroRE->SetText("RE-2026-2");
  f.FIDNotaFiscalOld = 0;
  f.edtNFeLoteExit();
  EXPECT_DOUBLE_EQ(i.FieldByName("SALDO_REMESSA").AsFloat(), 700);
  i.Edit();
  i.FieldByName("QTDE_EXPORTADA").SetAsFloat(120);
  i.Post();
  f.edtNumeroRE->SetText("RE-2026-3");
  f.edtNumeroREExit();
  EXPECT_EQ(i.FieldByName("NUMERO_RE").AsString(), "RE-2026-2");
  f.B_ConfirmarClick();
  EXPECT_EQ(Vinculos(), (std::map<double, std::pair<double, std::string>>{
                            {899511, {120, "RE-2026-2"}}, {899521, {300, "RE-OUTRO"}}}));
}

// A database error on a row leaves no tie of the confirmation and keeps the dialog open.
TEST_F(FormacaoLote, AFailedConfirmationWritesNothing) {
  EnsureQtApp();
  Exec(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (899512, 89951, 88001, 10, 'P', 20)");
  TF_FaturamentoRemessaFormacaoLote f(*conn_);
  f.FSequencialRomaneio = 89960;
  f.FormShow();
  f.edtNumeroRE->SetText("RE-9");
  f.FIDNotaFiscal = 89980;
  f.edtNFeLoteExit();
  ASSERT_EQ(f.Q_Itens.RecordCount(), 2);
  // The key the second item's tie would take is taken: its insert fails after the first one's.
  const double proxima = ProximoSequencial(*conn_, "KAPRO_VEN.SQ_ITEM_PEDIDO_EXPEDIR");
  Exec(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM) "
      "VALUES (:I, 0)",
      {Variant(proxima + 2)});
  EXPECT_THROW(f.B_ConfirmarClick(), EAbort);
  EXPECT_EQ(UltimaMensagem().rfind("Falha ao inserir a Remessa Formação Lote. Erro: ", 0), 0u);
  EXPECT_EQ(Vinculos(),
            (std::map<double, std::pair<double, std::string>>{{899521, {300, "RE-OUTRO"}}}));
}

// The header's codes of a new load list: the carrier, the driver and the deliverers refused as
// they are left and at the release, the vehicle on leaving in its own words and at the release
// in the shared ones; the load list is not stored.
TEST_F(Montagem, UnknownCodesOfTheHeaderAreRefusedAndNothingIsStored) {
  MontagemRomaneio& m = Abre();
  Adiciona(m, {89101});
  const double romaneio = Romaneio(m);
  data::MemTable& r = m.Q_RomaneioTMP;
  const struct {
    ui::DBEdit* MontagemRomaneio::*edit;
    const char* coluna;
    const char* saida;  // the exit's own refusal, nullptr: the shared one
    const char* mensagem;
    const char* nome;  // the name shown beside the field, cleared by the refusal
    ui::Label* MontagemRomaneio::*rotulo;
  } casos[] = {
      {&MontagemRomaneio::DBEdit2, "SEQUENCIAL_TRANSPORTADORA", nullptr,
       "Transportadora: código 99999 não cadastrado!", "RAZAO_SOCIAL",
       &MontagemRomaneio::lblTransportadora},
      {&MontagemRomaneio::DBEdit7, "CODIGO_VEICULO", "Atenção! Veículo não localizado. Verifique!",
       "Veículo: código 99999 não cadastrado!", "VEICULO_DESCRICAO", &MontagemRomaneio::lblVeiculo},
      {&MontagemRomaneio::DBEdit8, "CODIGO_MOTORISTA", nullptr,
       "Motorista: código 99999 não cadastrado!", "MOTORISTA_NOME",
       &MontagemRomaneio::lblMotorista},
      {&MontagemRomaneio::DBEdit9, "CODIGO_ENTREGADOR", nullptr,
       "Entregador 1: código 99999 não cadastrado!", "ENTREGADOR_NOME",
       &MontagemRomaneio::lblEntregador},
      {&MontagemRomaneio::DBE_Entregador2, "CODIGO_ENTREGADOR2", nullptr,
       "Entregador 2: código 99999 não cadastrado!", "ENTREGADOR_NOME2",
       &MontagemRomaneio::lblEntregador2},
  };
  const auto libera = [&m] { m.btnGravaRomaneioClick(); };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.coluna);
    if (r.State() == data::DataSetState::Browse) r.Edit();
    const Variant antes = r.FieldByName(c.coluna).Value();
    r.FieldByName(c.nome).SetAsString("ANTERIOR");
    (m.*c.rotulo)->setText("ANTERIOR");
    if (c.saida == nullptr)
      teste::RecusadoAoSairEAoGravar(form_.get(), m.*c.edit, "99999", c.mensagem, dialogs_, libera);
    else
      teste::RecusadoNaGravacao(form_.get(), m.*c.edit, "99999", c.saida, c.mensagem, dialogs_,
                                libera);
    EXPECT_TRUE(r.FieldByName(c.nome).IsNull());
    EXPECT_EQ((m.*c.rotulo)->text(), "");
    r.FieldByName(c.coluna).SetValue(antes);
  }
  r.Cancel();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                   {Variant(romaneio)}),
            0);
}

}  // namespace
}  // namespace kapro
