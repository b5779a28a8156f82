// Putting the demo's closed orders on a load list: added in positions, moved, taken off and
// sent to shipping, with the refusals on the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "core/exceptions.h"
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
  // The orders of the load list by position, "order:position" joined by spaces.
  std::string Posicoes() {
    std::string r;
    auto st = conn->Prepare(
        "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM KAPRO_VEN.PEDIDO WHERE "
        "SEQUENCIAL_ROMANEIO = :R ORDER BY ORDEM_CARREGAMENTO");
    st->SetParam("R", Variant(Romaneio()));
    st->Execute();
    while (st->Next())
      r += (r.empty() ? "" : " ") + std::to_string(static_cast<int>(st->AsFloat(0))) + ":" +
           std::to_string(static_cast<int>(st->AsFloat(1)));
    return r;
  }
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
  // Elsewhere the production state does not hold the order back.
  EXPECT_TRUE(romaneio::LiberadoParaExpedicao("EP", false));
  EXPECT_TRUE(romaneio::LiberadoParaExpedicao("FI", true));
  EXPECT_FALSE(romaneio::LiberadoParaExpedicao("PL", true));
}

}  // namespace
}  // namespace kapro
