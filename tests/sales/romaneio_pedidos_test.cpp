// Putting the demo's closed orders on a load list: added in positions, moved, taken off and
// sent to shipping, with the refusals on the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "core/exceptions.h"
#include "framework/app/form_registry.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/lista/U_Adiciona_Pedido_Romaneio.h"
#include "sales/lista/romaneio_pedidos.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

class RomaneioPedidosTest : public teste::BaseDigitacao {
 protected:
  RomaneioPedidosTest() {
    static int argc = 1;
    static char nome[] = "test_sales";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    // Three closed, approved orders of company 1 with freight mode 0, on no load list.
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 1, SITUACAO = 'A', SITUACAO_SINTEGRA = 'H', "
        "CODIGO_MODALIDADE_FRETE = 0, SEQUENCIAL_ROMANEIO = NULL, USUARIO_DIGITACAO = 'DEMO' "
        "WHERE SEQUENCIAL_PEDIDO IN (39001, 39002, 39003)");
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO NOT IN (39001, 39002, "
        "39003)");
    lista.Empresa = 1;
    lista.Data = TDateTime(0);
    lista.DataFinal = TDateTime(100000);
    form = std::make_unique<TF_AdicionaPedidoRomaneio>(*conn, lista);
    form->FormShow();
  }
  ~RomaneioPedidosTest() override { form.reset(); }

  std::string Texto(const std::string& sql) {
    const Variant v = Valor(sql);
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }
  int Conta(const std::string& sql) { return static_cast<int>(Valor(sql).AsFloat()); }
  // The orders of a load list by `ordem`, "order:position" joined by spaces.
  std::string PosicoesDe(double romaneio, const std::string& ordem) {
    std::string r;
    auto st = conn->Prepare(
        "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM KAPRO_VEN.PEDIDO WHERE "
        "SEQUENCIAL_ROMANEIO = :R ORDER BY " +
        ordem);
    st->SetParam("R", Variant(romaneio));
    st->Execute();
    while (st->Next())
      r += (r.empty() ? "" : " ") + std::to_string(static_cast<int>(st->AsFloat(0))) + ":" +
           std::to_string(static_cast<int>(st->AsFloat(1)));
    return r;
  }
  std::string Posicoes() { return PosicoesDe(Romaneio(), "ORDEM_CARREGAMENTO"); }
  double Romaneio() { return std::stod(form->sequencial_romaneio); }
  void SelecionaTudo(ui::DBGrid* grid) { grid->selectAll(); }
  void SelecionaPedido(ui::DBGrid* grid, data::DataSet& ds, double pedido) {
    grid->clearSelection();
    ASSERT_TRUE(ds.Locate("SEQUENCIAL_PEDIDO", {Variant(pedido)}));
    grid->selectRow(grid->Model()->RowOfPosition(ds.RecNo() - 1));
  }
  // Adds the three orders to a new load list.
  void AdicionaTodos() {
    ASSERT_EQ(form->Q_Pedidos.RecordCount(), 3);
    SelecionaTudo(form->DBGrid1);
    form->b_AdicionaClick();
    ASSERT_FALSE(form->sequencial_romaneio.empty());
  }
  std::string UltimaMensagem() {
    const auto m = dialogos.Messages();
    return m.empty() ? "" : m.back().text;
  }

  ListaPedidosRomaneio lista;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
  std::unique_ptr<TF_AdicionaPedidoRomaneio> form;
};

// Opened by its registration with ROMANEIO 0 the form is idle: no load list taken up, "Sair"
// enabled and nothing to send.
TEST_F(RomaneioPedidosTest, OpenedWithNoLoadListTheFormCanBeLeft) {
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* sair = w->findChild<QWidget*>("B_Sair");
    auto* enviar = w->findChild<QWidget*>("b_enviar");
    ASSERT_TRUE(sair != nullptr && enviar != nullptr);
    EXPECT_TRUE(sair->isEnabled());
    EXPECT_FALSE(enviar->isEnabled());
    w->close();
  });
  std::string erro;
  EXPECT_EQ(AbreFormRegistrado(
                *conn, "TF_AdicionaPedidoRomaneio",
                {"CODIGO_EMPRESA=1", "DATA=01/12/2026", "DATA_FINAL=31/12/2026", "ROMANEIO=0"},
                [&](const std::string& m) { erro = m; }),
            ResultadoAbertura::Aberto)
      << erro;
  EXPECT_TRUE(runner.Done());
}

TEST_F(RomaneioPedidosTest, OrdersGoOnANewLoadListAreMovedTakenOffAndSent) {
  AdicionaTodos();
  EXPECT_TRUE(dialogos.Messages().empty());
  const std::string r = form->sequencial_romaneio;
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + r +
                  " AND USUARIO_VISTO = 'DEMO' AND NVL(EXPEDIDO, 0) = 0 AND CODIGO_EMPRESA = 1 "
                  "AND CODIGO_MODALIDADE_FRETE = 0"),
            1);
  EXPECT_EQ(Posicoes(), "39001:1 39002:2 39003:3");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = " + r +
                  " AND USUARIO_INCLUSAO_ROMANEIO = 'DEMO' AND DATA_INCLUSAO_ROMANEIO IS NOT NULL"),
            3);
  EXPECT_TRUE(form->Q_Pedidos.IsEmpty());
  EXPECT_EQ(form->Label4->text().toStdString(), "3");
  EXPECT_FALSE(form->B_Sair->isEnabled());
  EXPECT_TRUE(form->b_enviar->isEnabled());

  // The first order one down; the first position cannot go up, the last cannot go down.
  form->Q_Pedido_Romaneio.First();
  EXPECT_FALSE(form->b_Sobe->isEnabled());
  form->b_DesceClick();
  EXPECT_EQ(Posicoes(), "39002:1 39001:2 39003:3");
  form->Q_Pedido_Romaneio.Last();
  EXPECT_FALSE(form->b_Desce->isEnabled());

  // Taking the middle one off renumbers the others in their order.
  SelecionaPedido(form->DBGrid2, form->Q_Pedido_Romaneio, 39001);
  form->b_RemoveClick();
  EXPECT_EQ(Posicoes(), "39002:1 39003:2");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001 AND "
                  "SEQUENCIAL_ROMANEIO IS NULL AND ORDEM_CARREGAMENTO = 0"),
            1);
  EXPECT_EQ(form->Q_Pedidos.RecordCount(), 1);

  // With the delivery order, the load list leaves with its positions reversed.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PARAMETROS SET UTILIZA_ORDEM_ENTREGA = 1 WHERE CODIGO_EMPRESA = 1");
  form->Edit1->SetText("SAIDA AS 6H");
  form->b_EnviarClick();
  EXPECT_EQ(Texto("SELECT EXPEDIDO || ' ' || OBSERVACOES FROM KAPRO_VEN.ROMANEIO WHERE "
                  "SEQUENCIAL_ROMANEIO = " +
                  r),
            "1 SAIDA AS 6H");
  EXPECT_EQ(Posicoes(), "39003:1 39002:2");
  EXPECT_FALSE(form->Q_Pedido_Romaneio.Active());
  EXPECT_TRUE(form->B_Sair->isEnabled());
  EXPECT_FALSE(form->b_enviar->isEnabled());
  EXPECT_TRUE(form->Edit1->Text().empty());
  // Idle again: no orders and no weight, written as the clerk reads figures.
  EXPECT_EQ(form->Label4->text().toStdString(), "0");
  EXPECT_EQ(form->Label5->text().toStdString(), "0,000");
}

TEST_F(RomaneioPedidosTest, RefusalsLeaveTheLoadListAsItWas) {
  // Nothing selected.
  form->DBGrid1->clearSelection();
  form->b_AdicionaClick();
  EXPECT_EQ(UltimaMensagem(),
            "Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha "
            "desejada !");
  AdicionaTodos();
  const std::string antes = Posicoes();
  // A billed order stops the whole removal.
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 39002");
  SelecionaTudo(form->DBGrid2);
  form->b_RemoveClick();
  EXPECT_EQ(UltimaMensagem(), "Operação não Permitida! O Pedido (39002), está Faturado!");
  EXPECT_EQ(Posicoes(), antes);
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'A' WHERE SEQUENCIAL_PEDIDO = 39002");

  struct Caso {
    const char* nome;
    const char* prepara;
    const char* mensagem;
  } casos[] = {
      {"freight modes mixed",
       "UPDATE KAPRO_VEN.PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = 1; UPDATE KAPRO_VEN.PEDIDO "
       "SET CODIGO_MODALIDADE_FRETE = 1 WHERE SEQUENCIAL_PEDIDO = 39003",
       "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete "
       "diferentes. Verifique!"},
      {"no sales parameters", "DELETE FROM KAPRO_VEN.PARAMETROS",
       "É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de "
       "vendas. "},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string prepara = caso.prepara;
    for (size_t i = 0, j; i < prepara.size(); i = j + 2) {
      j = prepara.find("; ", i);
      if (j == std::string::npos) j = prepara.size();
      conn->ExecSQL(prepara.substr(i, j - i));
    }
    EXPECT_THROW(form->b_EnviarClick(), EAbort);
    EXPECT_EQ(UltimaMensagem(), caso.mensagem);
    EXPECT_EQ(Conta("SELECT NVL(EXPEDIDO, 0) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                    form->sequencial_romaneio),
              0);
    EXPECT_EQ(Posicoes(), antes);
    EXPECT_FALSE(conn->InTransaction());
  }
}

TEST_F(RomaneioPedidosTest, AnEmptiedLoadListGoesOnlyWhenItIsTheUsers) {
  AdicionaTodos();
  const std::string r = form->sequencial_romaneio;
  // Closing asks to send; "no" takes every order off and deletes the user's load list.
  dialogos.Answer(ui::ModalResult::No);
  EXPECT_TRUE(form->PodeFechar());
  EXPECT_EQ(UltimaMensagem(), "Deseja enviar o romaneio gerado para expedição ?");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + r), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL "
                  "AND SEQUENCIAL_PEDIDO IN (39001, 39002, 39003)"),
            0);
  EXPECT_TRUE(form->B_Sair->isEnabled());

  // Another user's load list keeps its row when emptied.
  form->Q_Pedidos.Close();
  form->Q_Pedidos.Open();
  AdicionaTodos();
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_VISTO = 'OUTRO' WHERE SEQUENCIAL_ROMANEIO = " +
      form->sequencial_romaneio);
  form->b_Remove_TodosClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                  form->sequencial_romaneio),
            1);
  EXPECT_FALSE(form->Q_Pedido_Romaneio.Active());
  EXPECT_TRUE(form->B_Sair->isEnabled());
}

TEST_F(RomaneioPedidosTest, AnOrderInProductionIsSkippedWhereTheCompanyProducesToOrder) {
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO_PRODUCAO = 'EP' WHERE SEQUENCIAL_PEDIDO = 39002");
  lista.UtilizaProducaoEncomenda = true;
  form = std::make_unique<TF_AdicionaPedidoRomaneio>(*conn, lista);
  form->FormShow();
  AdicionaTodos();
  EXPECT_EQ(UltimaMensagem(),
            "Atenção! Pedido 39002 está em produção! É necessário fazer a Liberação para "
            "Expedição antes de incluir no Romaneio.");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = " +
                  form->sequencial_romaneio),
            2);
  EXPECT_EQ(form->Q_Pedidos.RecordCount(), 1);
  // The skipped order takes no position; the linked ones are numbered without a gap.
  EXPECT_EQ(Posicoes(), "39001:1 39003:2");
  EXPECT_EQ(Conta("SELECT NVL(ORDEM_CARREGAMENTO, 0) FROM KAPRO_VEN.PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = 39002"),
            0);
  // Elsewhere the production state does not hold the order back.
  EXPECT_TRUE(romaneio::LiberadoParaExpedicao("EP", false));
  EXPECT_TRUE(romaneio::LiberadoParaExpedicao("FI", true));
  EXPECT_FALSE(romaneio::LiberadoParaExpedicao("PL", true));
}

// A new load list whose orders are all skipped is not left behind empty and pending.
TEST_F(RomaneioPedidosTest, ANewLoadListWhoseOrdersAreAllSkippedIsNotKept) {
  const int antes = Conta("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO_PRODUCAO = 'EP' WHERE SEQUENCIAL_PEDIDO IN "
      "(39001, 39002, 39003)");
  lista.UtilizaProducaoEncomenda = true;
  form = std::make_unique<TF_AdicionaPedidoRomaneio>(*conn, lista);
  form->FormShow();
  SelecionaTudo(form->DBGrid1);
  form->b_AdicionaClick();
  EXPECT_EQ(dialogos.Messages().size(), 3u);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO"), antes);
  EXPECT_TRUE(form->sequencial_romaneio.empty());
  EXPECT_EQ(form->Q_Pedidos.RecordCount(), 3);
  EXPECT_TRUE(form->B_Sair->isEnabled());
  EXPECT_FALSE(form->b_enviar->isEnabled());
}

// Sending inside a transaction of the caller joins it: its rollback keeps the load list pending.
TEST_F(RomaneioPedidosTest, SendingInsideTheCallersTransactionJoinsIt) {
  AdicionaTodos();
  const std::string pendente =
      "SELECT NVL(EXPEDIDO, 0) FROM KAPRO_VEN.ROMANEIO WHERE "
      "SEQUENCIAL_ROMANEIO = " +
      form->sequencial_romaneio;
  conn->StartTransaction();
  EXPECT_TRUE(romaneio::EnviaExpedicao(*conn, 1, Romaneio(), "", false));
  EXPECT_TRUE(conn->InTransaction());
  EXPECT_EQ(Conta(pendente), 1);
  conn->Rollback();
  EXPECT_EQ(Conta(pendente), 0);
}

// An order another user put on a load list after the list was read stays on that one, and
// the orders linked here are numbered without it.
TEST_F(RomaneioPedidosTest, AnOrderLinkedMeanwhileElsewhereKeepsItsLoadList) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES "
      "(88001, 1)");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 88001, ORDEM_CARREGAMENTO = 5 "
      "WHERE SEQUENCIAL_PEDIDO = 39002");
  AdicionaTodos();
  EXPECT_EQ(Posicoes(), "39001:1 39003:2");
  EXPECT_EQ(PosicoesDe(88001, "SEQUENCIAL_PEDIDO"), "39002:5");
}

// By loading order: open orders offered, positions kept on linking, cost objects matched,
// orders with picked boxes left by "<<", and no closing while the load list shows orders.
class RomaneioCarregamentoTest : public RomaneioPedidosTest {
 protected:
  struct ConsultaLivre : ConsultaClienteSefazRomaneio {
    explicit ConsultaLivre(int* chamadas) : chamadas(chamadas) {}
    void gerenciaConsultaClienteSefaz(double) override { ++*chamadas; }
    bool validarPedidosSemConsulta() override { return true; }
    int* chamadas;
  };
  RomaneioCarregamentoTest() {
    // An open order is offered here; only cancelled ones are not.
    conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 39003");
    conn->ExecSQL(
        "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO NOT IN (39001, 39002, "
        "39003)");
    form.reset();
    carregamento = std::make_unique<TF_AdicionaPedidoRomaneioCarregamento>(
        *conn, lista, nullptr,
        [this](QWidget*) { return std::make_unique<ConsultaLivre>(&consultas); });
    carregamento->FormShow();
  }
  ~RomaneioCarregamentoTest() override { carregamento.reset(); }
  double Romaneio() { return std::stod(carregamento->sequencial_romaneio); }
  std::string Posicoes() { return PosicoesDe(Romaneio(), "SEQUENCIAL_PEDIDO"); }
  // Selects the orders in the available grid and adds them with ">".
  void Adiciona(std::initializer_list<double> pedidos) {
    TF_AdicionaPedidoRomaneioCarregamento& f = *carregamento;
    // The rows first: moving the cursor moves the grid's selection.
    std::vector<int> linhas;
    for (double pedido : pedidos) {
      ASSERT_TRUE(f.Q_Pedidos.Locate("SEQUENCIAL_PEDIDO", {Variant(pedido)}));
      linhas.push_back(f.DBGrid1->Model()->RowOfPosition(f.Q_Pedidos.RecNo() - 1));
    }
    f.DBGrid1->clearSelection();
    for (int linha : linhas)
      f.DBGrid1->selectionModel()->select(f.DBGrid1->model()->index(linha, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f.b_AdicionaClick();
  }
  int consultas = 0;
  std::unique_ptr<TF_AdicionaPedidoRomaneioCarregamento> carregamento;
};

TEST_F(RomaneioCarregamentoTest, PositionsFollowHowTheLoadListWasTakenUp) {
  TF_AdicionaPedidoRomaneioCarregamento& f = *carregamento;
  EXPECT_EQ(f.Q_Pedidos.RecordCount(), 3);  // 39003 is open
  // A new load list: every order of ">" takes the last count, then 1..n by order number.
  Adiciona({39001, 39002});
  EXPECT_EQ(Posicoes(), "39001:1 39002:2");
  // On the load list shown, the orders of one ">" all take the new number of orders.
  Adiciona({39003});
  EXPECT_EQ(Posicoes(), "39001:1 39002:2 39003:3");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 39003 AND "
                  "USUARIO_INCLUSAO_ROMANEIO = 'DEMO'"),
            1);

  // Taken up with "Romaneio", the orders go after the highest position, all on the last one.
  f.DBGrid2->selectAll();
  f.b_RemoveClick();
  Adiciona({39001});
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 4 WHERE SEQUENCIAL_PEDIDO = 39001");
  f.RetomaRomaneio(Romaneio());
  EXPECT_TRUE(f.existe_romaneio);
  Adiciona({39002, 39003});
  EXPECT_EQ(Posicoes(), "39001:4 39002:6 39003:6");
  EXPECT_FALSE(f.B_Sair->isEnabled());
  EXPECT_TRUE(f.b_enviar->isEnabled());
}

TEST_F(RomaneioCarregamentoTest, AnotherCostObjectStopsTheWholeAddition) {
  TF_AdicionaPedidoRomaneioCarregamento& f = *carregamento;
  Adiciona({39001});
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_OBJETO_CUSTO = 77 WHERE "
      "SEQUENCIAL_ROMANEIO = " +
      f.sequencial_romaneio);
  Adiciona({39002, 39003});
  EXPECT_EQ(UltimaMensagem(),
            "A categoria do pedido (39002) não possui o mesmo objeto de custo do romaneio!");
  EXPECT_EQ(Posicoes(), "39001:1");
  // A marchant order (its agent is its customer, commission by pass-through) goes only alone.
  conn->ExecSQL("UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_OBJETO_CUSTO = NULL");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, COMPOSICAO) VALUES (991, 'R')");
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 991, ID_ENTIDADE = (SELECT "
      "ID_ENTIDADE FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 3902) WHERE "
      "CODIGO_REPRESENTANTE = (SELECT CODIGO_REPRESENTANTE FROM KAPRO_VEN.PEDIDO WHERE "
      "SEQUENCIAL_PEDIDO = 39003)");
  f.chkMeusPedidosClick();  // reopens the available orders
  Adiciona({39002, 39003});
  EXPECT_EQ(
      UltimaMensagem(),
      " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ");
  EXPECT_EQ(Posicoes(), "39001:1");
}

TEST_F(RomaneioCarregamentoTest, PickedOrdersStayAndTheFormKeepsItsLoadList) {
  TF_AdicionaPedidoRomaneioCarregamento& f = *carregamento;
  Adiciona({39001, 39002, 39003});
  const std::string r = f.sequencial_romaneio;
  // Removing after sorting by the title renumbers in the order shown.
  f.DBGrid2->Model()->SortBy(f.DBGrid2->Model()->ColumnIndex("colPedido"), false);
  SelecionaPedido(f.DBGrid2, f.Q_Pedido_Romaneio, 39002);
  f.b_RemoveClick();
  EXPECT_EQ(Posicoes(), "39001:2 39003:1");
  // Closing is refused, silently, while the load list shows orders.
  const size_t mensagens = dialogos.Messages().size();
  EXPECT_FALSE(f.PodeFechar());
  EXPECT_EQ(dialogos.Messages().size(), mensagens);
  // "<<" leaves the order with picked boxes; the load list row stays with it.
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
      "VALUES (990001, 39011)");
  f.RetomaRomaneio(Romaneio());
  f.b_Remove_TodosClick();
  EXPECT_EQ(Posicoes(), "39001:1");
  EXPECT_FALSE(f.Q_Pedido_Romaneio.Active());
  // Sending consults the customers always and reverses nothing, sales parameters or not.
  f.RetomaRomaneio(Romaneio());
  conn->ExecSQL("DELETE FROM KAPRO_VEN.PARAMETROS");
  f.Edit1->SetText("DOCA 2");
  f.b_EnviarClick();
  EXPECT_EQ(consultas, 1);
  EXPECT_EQ(Texto("SELECT EXPEDIDO || ' ' || OBSERVACOES FROM KAPRO_VEN.ROMANEIO WHERE "
                  "SEQUENCIAL_ROMANEIO = " +
                  r),
            "1 DOCA 2");
  EXPECT_TRUE(f.PodeFechar());
}

}  // namespace
}  // namespace kapro
