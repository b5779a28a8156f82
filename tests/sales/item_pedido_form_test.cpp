// The order item form over the order entry demo, offscreen: a product typed and searched, its
// defaults, price and totals, the refusals of the product, campaign and billing-unit exits, the
// item saved through the order form's posting rules, and boxes reserved from the box dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "core/exceptions.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/form.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "sales/U_DigitacaoPedidoDetalhe.h"
#include "sales/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/U_DigitacaoPedidoDetalheReserva.h"
#include "sales/U_MotivoSintegra.h"
#include "sales/itens/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "sales/itens/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

class ItemPedidoForm : public teste::BaseDigitacao {
 protected:
  ItemPedidoForm() {
    static int argc = 1;
    static char nome[] = "test_sales_itens";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    UsuarioDaEmpresa();
    const teste::fs::path raiz(KAPRO_SOURCE_DIR);
    for (const teste::fs::path& p : {raiz / "database/demo/demo_pedidos_cortes.sql",
                                     raiz / "database/demo/demo_pedidos_itens.sql"})
      for (const std::string& c : db::SplitStatements(ReadFileBytes(p))) conn->ExecSQL(c);
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) SELECT "
        "951, 1, 'ALMOXARIFADO CENTRAL' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
        "KAPRO_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = 951)");
  }
  // Opens order 39001 and the item form on a new item (or on item `item`), as the order form's
  // add and change commands do, without the modal loop.
  TF_DigitacaoPedidoDetalheProduto& Item(double item = 0) {
    dialogo.reset();
    form.reset();
    lista = std::make_unique<lista::TF_DigitacaoPedido>(*conn);
    lista->FormShow();
    form.reset(ui::CreateForm<TF_DigitacaoPedidoDetalhe>(*conn, *lista));
    form->AbrePedido(39001);
    form->Q_Pedido.Edit();
    form->FormShow();
    dialogo = std::make_unique<TF_DigitacaoPedidoDetalheProduto>(*form);
    data::Query& it = form->Q_Item_Pedido;
    dialogo->MainTable = &it;
    if (item == 0) {
      it.Insert();
    } else {
      EXPECT_TRUE(it.Locate("SEQUENCIAL_ITEM_PEDIDO", {Variant(item)}));
      it.Edit();
    }
    dialogo->FormShow();
    return *dialogo;
  }
  Variant Campo(const char* nome) { return form->Q_Item_Pedido.FieldByName(nome).Value(); }
  void Poe(const char* nome, const Variant& v) {
    form->Q_Item_Pedido.FieldByName(nome).SetValue(v);
  }
  // Runs a handler; the message of its refusal, or "".
  std::string Recusa(const std::function<void()>& handler) {
    const size_t antes = dialogos.Messages().size();
    try {
      handler();
    } catch (const EAbort&) {
      const auto m = dialogos.Messages();
      return m.size() > antes ? m.back().text : "(abort)";
    }
    return "";
  }

  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs instala{dialogos};
  std::unique_ptr<lista::TF_DigitacaoPedido> lista;
  std::unique_ptr<TF_DigitacaoPedidoDetalhe> form;
  std::unique_ptr<TF_DigitacaoPedidoDetalheProduto> dialogo;
};

TEST_F(ItemPedidoForm, ProdutoDigitadoTomaOsPadroesEOTotal) {
  TF_DigitacaoPedidoDetalheProduto& d = Item();
  Poe("CODIGO_PRODUTO", Variant(3901));
  d.Codigo_ProdutoExit();
  EXPECT_EQ(Campo("NOME").AsString(), "PICANHA BOVINA RESFRIADA");
  EXPECT_EQ(Campo("MODO_EMBARQUE").AsString(), "L");
  EXPECT_EQ(Campo("TIPO_UNIDADE_MEDIDA").AsString(), "P");
  EXPECT_EQ(d.sequencial_produto, 3901);
  EXPECT_TRUE(d.gbEstoqueVirtual->isVisibleTo(&d));
  // The table lets the price be typed: it is not looked up for a new item.
  EXPECT_TRUE(Campo("VALOR_UNITARIO").IsNullOrEmpty());
  d.DBEdit2Enter();
  Poe("QUANTIDADE", Variant(10.5));
  Poe("VALOR_UNITARIO", Variant(68.9));
  Poe("DESCONTO", Variant(10));
  d.DBEdit2Exit();
  EXPECT_DOUBLE_EQ(Campo("VALOR_TOTAL").AsFloat(), 651.11);  // 723,45 less 10%, to the cent
  // The stock average of the picanha's boxes gives the units of the weighed item.
  EXPECT_EQ(d.lbDescMedia->text().toStdString(), "Unidade Média :");
  // A table whose type locks prices gives the looked-up price and its origin.
  EXPECT_TRUE(item::PermiteAlterarPreco(*conn, Variant(391)));
}

// A customer that wants its purchase order in the invoice's XML gets the item's customer codes
// on the form, and a new item takes the code the customer's latest order gave the product; a
// category that moves stock by an auxiliary quantity (billing method M) shows that quantity for an
// item shipped by hand.
TEST_F(ItemPedidoForm, CodigosDoClienteEQuantidadeAuxiliarQuandoExigidos) {
  TF_DigitacaoPedidoDetalheProduto& antes = Item();
  EXPECT_FALSE(antes.pnlProdutoCliente->isVisibleTo(&antes));
  EXPECT_FALSE(antes.pnlItemPedidoQtdeAuxiliar->isVisibleTo(&antes));
  form->Q_Item_Pedido.Cancel();
  for (const char* sql : {
           "UPDATE KAPRO_FIN.CLIENTE SET EXIGE_INF_PEDIDO_COMPRA_XML = 1 WHERE CODIGO_CLIENTE = "
           "3901",
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, SITUACAO, DATA_EMISSAO) VALUES (39098, 39098, 1, 3901, 'F', SYSDATE)",
           "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
           "CODIGO_CLIENTE, SITUACAO, DATA_EMISSAO) VALUES (39099, 39099, 1, 3901, 'F', SYSDATE)",
           "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
           "SEQUENCIAL_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, CODIGO_PRODUTO_CLIENTE) "
           "VALUES (390981, 39098, 3901, 3901, 1, 'P', 1, 'PIC-ANTIGO')",
           "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
           "SEQUENCIAL_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, CODIGO_PRODUTO_CLIENTE) "
           "VALUES (390991, 39099, 3901, 3901, 1, 'P', 1, 'PIC-7')",
           "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
           "SEQUENCIAL_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (390992, 39099, "
           "3901, 3901, 1, 'P', 1)",
       })
    conn->ExecSQL(sql);
  TF_DigitacaoPedidoDetalheProduto& d = Item();
  EXPECT_TRUE(d.pnlProdutoCliente->isVisibleTo(&d));
  Poe("CODIGO_PRODUTO", Variant(3901));
  d.Codigo_ProdutoExit();
  EXPECT_EQ(Campo("CODIGO_PRODUTO_CLIENTE").AsString(), "PIC-7");
  Poe("CODIGO_PRODUTO_CLIENTE", Variant("MEU-1"));
  d.Codigo_ProdutoExit();
  EXPECT_EQ(Campo("CODIGO_PRODUTO_CLIENTE").AsString(), "MEU-1");
  form->Q_Item_Pedido.Cancel();

  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = 'METODO_M'");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET INFORMAR_QTDE_AUX_MOV_ESTOQUE = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 391");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B' WHERE SEQUENCIAL_ITEM = 39012");
  TF_DigitacaoPedidoDetalheProduto& manual = Item(39012);
  EXPECT_TRUE(manual.pnlItemPedidoQtdeAuxiliar->isVisibleTo(&manual));
  Poe("MODO_EMBARQUE", Variant("L"));
  manual.rgModoEmbarqueClick();
  EXPECT_FALSE(manual.pnlItemPedidoQtdeAuxiliar->isVisibleTo(&manual));
  Poe("MODO_EMBARQUE", Variant("B"));
  manual.rgModoEmbarqueClick();
  EXPECT_TRUE(manual.pnlItemPedidoQtdeAuxiliar->isVisibleTo(&manual));
  form->Q_Item_Pedido.Cancel();
}

// Tab goes Produto, Quantidade, Valor Unitário, Desconto; the shipping choices come after.
TEST_F(ItemPedidoForm, TabVaiDoProdutoAQuantidadeEAoPreco) {
  TF_DigitacaoPedidoDetalheProduto& d = Item();
  d.show();
  const auto proximo = [&d](QWidget* w) {
    do w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&d) || !w->isEnabled());
    return w;
  };
  std::vector<std::string> ordem;
  for (QWidget* w = d.Codigo_Produto; ordem.size() < 4; w = proximo(w))
    ordem.push_back(w->objectName().toStdString());
  EXPECT_EQ(ordem,
            (std::vector<std::string>{"Codigo_Produto", "DBEdit2", "DBEdit3", "DBEditDesconto"}));
  d.hide();
}

// The clerk types product, quantity and price: leaving the price saves the item and starts a blank
// one; "Grava" then closes the form with no warning and no second item.
TEST_F(ItemPedidoForm, GravaAposOPrecoFechaSemAviso) {
  TF_DigitacaoPedidoDetalheProduto& d = Item();
  d.show();
  const char* contagem =
      "SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001 AND "
      "CODIGO_PRODUTO = 3903";
  const int64_t antes = Valor(contagem).AsInteger();
  teste::DigitaESai(&d, d.Codigo_Produto, "3903");
  teste::DigitaESai(&d, d.DBEdit2, "10");
  teste::DigitaESai(&d, d.DBEdit3, "98");
  EXPECT_EQ(Valor(contagem).AsInteger(), antes + 1);
  EXPECT_TRUE(d.Codigo_Produto->Text().empty());
  const size_t mensagens = dialogos.Messages().size();
  d.B_Grava->Click();
  EXPECT_EQ(dialogos.Messages().size(), mensagens) << dialogos.Messages().back().text;
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Valor(contagem).AsInteger(), antes + 1);
}

// A figure typed shows in its field's format once the clerk leaves the field.
TEST_F(ItemPedidoForm, FigurasDigitadasFormatadasAoSairDoCampo) {
  TF_DigitacaoPedidoDetalheProduto& d = Item();
  d.show();
  teste::DigitaESai(&d, d.Codigo_Produto, "3901");
  // The price and the discount first: without a quantity leaving the price saves nothing.
  const struct {
    ui::DBEdit* edit;
    const char* digitado;
    const char* mostrado;
  } casos[] = {
      {d.DBEdit3, "485", "485,0000"},
      {d.DBEditDesconto, "0", "0,00"},
      {d.DBEdit2, "10", "10,000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.digitado);
    teste::DigitaESai(&d, c.edit, c.digitado);
    EXPECT_FALSE(c.edit->hasFocus());
    EXPECT_EQ(c.edit->text().toStdString(), c.mostrado);
  }
  EXPECT_EQ(d.DBTextTotal->text().toStdString(), "4.850,00");
  d.hide();
}

// An order without items: its item query finds no row to tell a figure's type, and the figures
// still show in their formats.
TEST_F(ItemPedidoForm, FigurasDoPrimeiroItemFormatadas) {
  conn->ExecSQL("DELETE FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001");
  TF_DigitacaoPedidoDetalheProduto& d = Item();
  d.show();
  teste::DigitaESai(&d, d.Codigo_Produto, "3901");
  teste::DigitaESai(&d, d.DBEdit3, "485");
  teste::DigitaESai(&d, d.DBEdit2, "12");
  EXPECT_EQ(d.DBEdit2->text().toStdString(), "12,000");
  EXPECT_EQ(d.DBTextTotal->text().toStdString(), "5.820,00");  // 12 x 485,00
  d.hide();
}

TEST_F(ItemPedidoForm, RecusasDoProdutoDaCampanhaEDaUnidadeDeFaturamento) {
  TF_DigitacaoPedidoDetalheProduto& d = Item();
  Poe("CODIGO_PRODUTO", Variant(3999));
  EXPECT_EQ(Recusa([&] { d.Codigo_ProdutoExit(); }),
            "Este produto não pertence à tabela de preço selecionada ! ");
  EXPECT_TRUE(Campo("CODIGO_PRODUTO").IsNullOrEmpty());
  // A blocked material.
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.HISTORICO_BLOQUEIO_MATERIAL (CODIGO_MATERIAL, DATA, TIPO) VALUES "
      "(3903, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 'B')");
  Poe("CODIGO_PRODUTO", Variant(3903));
  EXPECT_EQ(Recusa([&] { d.Codigo_ProdutoExit(); }),
            "Não é possível realizar esta operação com um material bloqueado");
  conn->ExecSQL(
      "INSERT INTO KAPRO_MAT.HISTORICO_BLOQUEIO_MATERIAL (CODIGO_MATERIAL, DATA, TIPO) VALUES "
      "(3903, TO_DATE('02/12/2026', 'DD/MM/YYYY'), 'L')");
  EXPECT_EQ(Recusa([&] { d.Codigo_ProdutoExit(); }), "");
  // Campaigns: an ended one names its number; an unknown one is not found.
  Poe("CODIGO_PRODUTO", Variant(3902));
  d.Codigo_ProdutoExit();
  d.PnlItemPedidoCampanhaFIFO->show();
  Poe("ID_CAMPANHA_FIFO", Variant(4102));
  EXPECT_EQ(Recusa([&] { d.edtI_CamanhaFIFOExit(); }),
            "Data de vigência da campanha 4102 está fora da data de emissão deste pedido!");
  Poe("ID_CAMPANHA_FIFO", Variant(4101));
  EXPECT_EQ(Recusa([&] { d.edtI_CamanhaFIFOExit(); }), "");
  EXPECT_EQ(Campo("DESCRICAO_CAMPANHA").AsString(), "QUEIMA CONTRA FILE DEZEMBRO");
  // Billing unit: only the conversions of the product's material.
  Poe("CODIGO_PRODUTO", Variant(3903));
  Poe("UNIDADE_MEDIDA_FATURAMENTO", Variant("CX"));
  EXPECT_EQ(Recusa([&] { d.DBEdit6Exit(); }),
            "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas "
            "conversões de unidade do cadastro de produto.");
  Poe("UNIDADE_MEDIDA_FATURAMENTO", Variant("PC"));
  d.DBEdit6Exit();
  EXPECT_EQ(Campo("DESC_UNIDADE_MEDIDA_FAT").AsString(), "PECA");
  Poe("QUANTIDADE_FATURAMENTO", Variant(36));
  Poe("VALOR_UNITARIO_FATURAMENTO", Variant(2.75));
  d.CalculaValorFaturamento();
  EXPECT_DOUBLE_EQ(Campo("VALOR_TOTAL_FATURAMENTO").AsFloat(), 99);
  // An inactive slaughter destination is refused and cleared.
  Poe("ID_DESTINO_ABATE", Variant(4102));
  EXPECT_EQ(Recusa([&] { d.edtDestinoAbateExit(); }), "Destino Abate não cadastrado ou inativo!");
  EXPECT_TRUE(Campo("ID_DESTINO_ABATE").IsNullOrEmpty());
}

// A weighed item read as "KG" shows as "P" and, left untouched, closes with no question; a
// changed quantity still asks whether to save it.
TEST_F(ItemPedidoForm, ItemIntocadoFechaSemPerguntar) {
  TF_DigitacaoPedidoDetalheProduto& d = Item(39011);
  EXPECT_EQ(Campo("TIPO_UNIDADE_MEDIDA").AsString(), "P");
  const size_t antes = dialogos.Messages().size();
  d.close();
  EXPECT_EQ(dialogos.Messages().size(), antes);

  TF_DigitacaoPedidoDetalheProduto& alterado = Item(39011);
  Poe("QUANTIDADE", Variant(Campo("QUANTIDADE").AsFloat() + 1));
  dialogos.Answer(ui::ModalResult::No);
  alterado.close();
  ASSERT_EQ(dialogos.Messages().size(), antes + 1);
  EXPECT_EQ(dialogos.Messages().back().text, "Dados alterados. Deseja gravar o registro?");
}

TEST_F(ItemPedidoForm, PesquisaDoProdutoEGravacaoPeloPedido) {
  TF_DigitacaoPedidoDetalheProduto& d = Item();
  ui::ModalRunner runner;
  std::vector<std::string> codigos;
  runner.Then([&](QWidget* w) {
    auto& s = dynamic_cast<SearchDialogBase&>(*w);
    for (s.Query.First(); !s.Query.Eof(); s.Query.Next())
      codigos.push_back(s.Query.FieldByName("Código").AsString());
    s.Query.Locate("Código", {Variant(3902)});
    s.B_OK->Click();
  });
  d.B_ProdutoClick();
  EXPECT_TRUE(runner.Done());
  // The table's products of lines released to the representative, by description.
  EXPECT_EQ(codigos, (std::vector<std::string>{"3902", "3903", "3904", "3901"}));
  EXPECT_EQ(Campo("NOME").AsString(), "CONTRA FILE BOVINO RESFRIADO");
  Poe("QUANTIDADE", Variant(12));
  Poe("VALOR_UNITARIO", Variant(52.4));
  Poe("OBSERVACAO", Variant("CORTE EM BIFES"));
  d.Grava();
  EXPECT_EQ(Valor("SELECT QUANTIDADE || '/' || TIPO_UNIDADE || '/' || VALOR_TOTAL || '/' || "
                  "OBSERVACAO FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 39001 AND "
                  "CODIGO_PRODUTO = 3902")
                .AsString(),
            "12/P/628,8/CORTE EM BIFES");
}

TEST_F(ItemPedidoForm, ExpedidoERecusaDaComissao) {
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_PESO = 80, EXPEDIDO = 1, COMISSAO = 3 WHERE "
      "SEQUENCIAL_ITEM = 39011");
  TF_DigitacaoPedidoDetalheProduto& d = Item(39011);
  Poe("QUANTIDADE", Variant(79.5));
  try {
    d.VerificaExpedicao();
    ADD_FAILURE() << "no refusal";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Este Item está Expedido. Somente quantidades maiores do que a expedida (80,000) "
                 "serão aceitas.");
  }
  Poe("QUANTIDADE", Variant(80));
  EXPECT_NO_THROW(d.VerificaExpedicao());
  // Mode 0 (the demo user) may raise the stored commission, never lower it.
  EXPECT_TRUE(d.ValidaPermissaoUsuario(3.5));
  EXPECT_FALSE(d.ValidaPermissaoUsuario(2));
  EXPECT_EQ(dialogos.Messages().back().text,
            "Usuário não possui permissão para reduzir o percentual de comissão!");
}

TEST_F(ItemPedidoForm, CaixasReservadasPeloDialogo) {
  conn->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET ID_CAMARA_SEPARACAO = 4103");
  TF_DigitacaoPedidoDetalheProduto& d = Item(39012);
  EXPECT_EQ(d.lblTotalItem->text().toStdString(), "25");
  EXPECT_EQ(d.lblFaltam->text().toStdString(), "24");
  TF_DigitacaoPedidoDetalheReservaCaixa caixas(*conn, d);
  caixas.Abre(Variant(3903));
  caixas.MarcaTodos(1);
  dialogos.Answer(ui::ModalResult::Yes);
  caixas.B_GravaClick();
  EXPECT_EQ(dialogos.Messages().back().text, "Deseja incluir as Caixas selecionados na reserva?");
  EXPECT_EQ(d.lblFaltam->text().toStdString(), "21");
  EXPECT_EQ(d.Q_ReservaCaixa.RecordCount(), 4);
  // The pallets left hold no free box of the product.
  TF_DigitacaoPedidoDetalheReservaPallet pallets(*conn, d);
  pallets.Abre(Variant(3903));
  EXPECT_EQ(pallets.Q_Selecao.RecordCount(), 0);
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

TEST_F(ItemPedidoForm, MotivoDeLiberacaoSoRecusaOVazio) {
  TF_MotivoSintegra motivo;
  EXPECT_EQ(motivo.B_OK->toolTip().toStdString(), "Ok e Fechar a tela");
  EXPECT_EQ(motivo.B_Cancela->toolTip().toStdString(), "Cancelar");
  motivo.FormShow();
  motivo.B_OKClick();
  EXPECT_FALSE(motivo.ok);
  EXPECT_EQ(dialogos.Messages().back().text, "Informe um Motivo!");
  const size_t avisos = dialogos.Messages().size();
  motivo.Memo1->SetText("\n\n");  // line breaks are a reason
  motivo.B_OKClick();
  EXPECT_TRUE(motivo.ok);
  EXPECT_EQ(dialogos.Messages().size(), avisos);
  // Esc confirms as "&Ok" does: refused while the reason is empty.
  TF_MotivoSintegra esc;
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    QTest::keyClick(esc.Memo1, Qt::Key_Escape);
    EXPECT_TRUE(esc.isVisible());
    EXPECT_EQ(dialogos.Messages().size(), avisos + 1);
    esc.Memo1->SetText("SEFAZ FORA DO AR");
    QTest::keyClick(esc.Memo1, Qt::Key_Escape);
  });
  esc.ShowModal();
  EXPECT_TRUE(runner.Done());
  EXPECT_TRUE(esc.ok);
  EXPECT_EQ(dialogos.Messages().back().text, "Informe um Motivo!");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The hamburger item 39012 (25 units) carries an automatic criterion of 8 and a manual one of 10.
TEST_F(ItemPedidoForm, CriteriosDeExpedicaoLimitadosPelaQuantidadeDoItem) {
  TF_DigitacaoPedidoDetalheProduto& d = Item(39012);
  ASSERT_EQ(d.Q_CriterioExpedicao.RecordCount(), 2);
  // Production-date criteria lock the choice and show the dates.
  EXPECT_TRUE(d.rbDataProducao->isChecked());
  EXPECT_FALSE(d.rbDataProducao->isEnabled());
  EXPECT_FALSE(d.rbDataValidade->isEnabled());
  const auto colunas = d.DBGrid1->Model()->Columns();
  EXPECT_TRUE(colunas[0].Visible);
  EXPECT_FALSE(colunas[2].Visible);
  // The automatic criterion is neither changed nor deleted.
  d.Q_CriterioExpedicao.Locate("ID_CRITERIO_EXPEDICAO", {Variant(4101)});
  EXPECT_EQ(Recusa([&] { d.btnAlteraCriterioClick(); }),
            "Critério de Expedição incluido automaticamente, não será possível Alterar !");
  EXPECT_EQ(Recusa([&] { d.btnExcluiCriterioClick(); }),
            "Critério de Expedição incluido automaticamente, não será possível Excluir !");
  // 18 - 10 + 17 = 25 fits the item; 18 units more would not.
  auto altera = [&](double quantidade) {
    d.Q_CriterioExpedicao.Locate("ID_CRITERIO_EXPEDICAO", {Variant(4102)});
    std::string recusa;
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto& c = dynamic_cast<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao&>(*w);
      EXPECT_FALSE(c.pnlData->isHidden());
      EXPECT_TRUE(c.pnlNumeroLote->isHidden());
      d.Q_CriterioExpedicao.FieldByName("QUANTIDADE").SetValue(Variant(quantidade));
      recusa = Recusa([&] { c.B_GravaClick(); });
      if (c.isVisible()) {
        d.Q_CriterioExpedicao.Cancel();
        c.B_Sair->Click();
      }
    });
    d.btnAlteraCriterioClick();
    EXPECT_TRUE(runner.Done());
    return recusa;
  };
  EXPECT_EQ(altera(17), "");
  EXPECT_EQ(Valor("SELECT QUANTIDADE || '/' || CRITERIO || '/' || USUARIO_CRIACAO FROM "
                  "KAPRO_VEN.CRITERIO_EXPEDICAO WHERE ID_CRITERIO_EXPEDICAO = 4102")
                .AsString(),
            "17/P/DEMO");
  EXPECT_EQ(altera(18),
            "Quantidade do critério(26) deve ser menor ou igual a quantidade do Pedido(25)!!\r\r"
            "Obs: Aqui é considerado a quantidade da composição do produto.");
  EXPECT_EQ(Valor("SELECT QUANTIDADE FROM KAPRO_VEN.CRITERIO_EXPEDICAO WHERE "
                  "ID_CRITERIO_EXPEDICAO = 4102")
                .AsFloat(),
            17);
}

TEST_F(ItemPedidoForm, CriterioPorLoteECampanha) {
  conn->ExecSQL("DELETE FROM KAPRO_VEN.CRITERIO_EXPEDICAO WHERE SEQUENCIAL_ITEM_PEDIDO = 39012");
  TF_DigitacaoPedidoDetalheProduto& d = Item(39012);
  EXPECT_TRUE(d.rbDataProducao->isEnabled());
  // Neither date kind: a batch criterion; a blank batch is refused, then one is added.
  d.rbDataProducao->setAutoExclusive(false);
  d.rbDataProducao->setChecked(false);
  d.rbDataProducao->setAutoExclusive(true);
  std::vector<std::string> recusas;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& c = dynamic_cast<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao&>(*w);
    EXPECT_TRUE(c.pnlData->isHidden());
    data::Query& q = d.Q_CriterioExpedicao;
    q.FieldByName("NUMERO_LOTE").SetValue(Variant("   "));
    q.FieldByName("QUANTIDADE").SetValue(Variant(5));
    recusas.push_back(Recusa([&] { c.B_GravaClick(); }));
    q.FieldByName("NUMERO_LOTE").SetValue(Variant("L-2026-12"));
    recusas.push_back(Recusa([&] { c.B_GravaClick(); }));
  });
  d.btnIncluiCriterioClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(recusas, (std::vector<std::string>{"Número do Lote dev ser Preenchido.", ""}));
  EXPECT_EQ(Valor("SELECT NUMERO_LOTE || '/' || CRITERIO || '/' || NVL(TO_CHAR(DATA_INICIAL, "
                  "'DD/MM/YYYY'), '-') FROM KAPRO_VEN.CRITERIO_EXPEDICAO WHERE "
                  "SEQUENCIAL_ITEM_PEDIDO = 39012")
                .AsString(),
            "L-2026-12/L/-");
  // A batch criterion locks both kinds unchecked and shows only the quantity.
  EXPECT_FALSE(d.rbDataProducao->isChecked());
  EXPECT_FALSE(d.rbDataValidade->isChecked());
  EXPECT_FALSE(d.rbDataValidade->isEnabled());
  const auto colunas = d.DBGrid1->Model()->Columns();
  EXPECT_FALSE(colunas[0].Visible);
  EXPECT_TRUE(colunas[2].Visible);
  // A campaign item gets its criteria from the campaign.
  Poe("ID_CAMPANHA_FIFO", Variant(4101));
  EXPECT_EQ(Recusa([&] { d.btnIncluiCriterioClick(); }),
            "Para a campanha FIFO o critério de Expedição será incluido automaticamente!");
}

TEST_F(ItemPedidoForm, DatasDoCriterioEPesquisasDaOrdemEDoDestino) {
  TF_DigitacaoPedidoDetalheProduto& d = Item(39012);
  d.rbDataValidade->setChecked(true);
  TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao c(d);
  data::Query& q = d.Q_CriterioExpedicao;
  q.Insert();
  c.FormShow();
  EXPECT_FALSE(c.pnlData->isHidden());
  EXPECT_EQ(q.FieldByName("DATA_INICIAL").AsDateTime(), Date());
  struct Caso {
    Variant inicial, final;
    const char* recusa;
  } casos[] = {
      {Variant(), Variant(Date()), "Data Inicial Deve Ser Preenchida."},
      {Variant(Date()), Variant(), "Data Final Deve Ser Preenchida."},
      {Variant(Date()), Variant(Date() - 1), "Data Inicial Deve Ser Menor Que a Data Final"},
  };
  for (const Caso& caso : casos) {
    q.FieldByName("DATA_INICIAL").SetValue(caso.inicial);
    q.FieldByName("DATA_FINAL").SetValue(caso.final);
    EXPECT_EQ(Recusa([&] { c.B_GravaClick(); }), caso.recusa);
  }
  q.Cancel();
  // The sales orders of the item's product; the active slaughter destinations.
  std::vector<std::string> ordens, destinos;
  ui::ModalRunner runner;
  auto lista = [](std::vector<std::string>& saida, Variant escolha) {
    return [&saida, escolha](QWidget* w) {
      auto& s = dynamic_cast<SearchDialogBase&>(*w);
      for (s.Query.First(); !s.Query.Eof(); s.Query.Next())
        saida.push_back(s.Query.FieldByName("Código").AsString());
      s.Query.Locate("Código", {escolha});
      s.B_OK->Click();
    };
  };
  runner.Then(lista(ordens, Variant(4101))).Then(lista(destinos, Variant(4101)));
  d.B_OrdemVendaClick();
  d.B_DestinoAbateClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(ordens, (std::vector<std::string>{"4101"}));
  EXPECT_EQ(Campo("DESC_ORDEM_VENDA").AsString(), "CONTRATO HAMBURGUER 2026");
  EXPECT_EQ(destinos, (std::vector<std::string>{"4101"}));
  EXPECT_EQ(Campo("DESCRICAO_DESTINO_ABATE").AsString(), "MERCADO INTERNO");
}

// The billing criteria's searches, by F3 in their edits: every product by description (the code
// under "Cod. Produto"), then the conversion units of the billing product just chosen.
TEST_F(ItemPedidoForm, PesquisasDoProdutoEDaUnidadeDeFaturamento) {
  TF_DigitacaoPedidoDetalheProduto& d = Item(39012);
  std::vector<std::string> colunas, unidades;
  ui::ModalRunner runner;
  runner
      .Then([&](QWidget* w) {
        auto& s = dynamic_cast<SearchDialogBase&>(*w);
        for (int i = 0; i < s.Query.FieldCount(); ++i)
          colunas.push_back(s.Query.Fields(i).FieldName());
        EXPECT_TRUE(s.Query.Locate("Cod. Produto", {Variant(3903)}));
        s.B_OK->Click();
      })
      .Then([&](QWidget* w) {
        auto& s = dynamic_cast<SearchDialogBase&>(*w);
        for (s.Query.First(); !s.Query.Eof(); s.Query.Next())
          unidades.push_back(s.Query.FieldByName("Código").AsString());
        s.Query.Locate("Código", {Variant("PC")});
        s.B_OK->Click();
      });
  for (QWidget* edit : std::initializer_list<QWidget*>{d.edtProdutoFaturamento, d.DBEdit6}) {
    int tecla = Qt::Key_F3;
    static_cast<ui::DBEdit*>(edit)->OnKeyDown(tecla, 0);
    EXPECT_EQ(tecla, 0);
  }
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(colunas, (std::vector<std::string>{"Descrição", "Cod. Produto"}));
  EXPECT_EQ(Campo("CODIGO_PRODUTO_FATURAMENTO").AsFloat(), 3903);
  EXPECT_EQ(Campo("NOME_PRODUTO_FATURAMENTO").AsString(), "HAMBURGUER BOVINO CAIXA 36 UN");
  EXPECT_EQ(unidades, (std::vector<std::string>{"PC"}));
  EXPECT_EQ(Campo("UNIDADE_MEDIDA_FATURAMENTO").AsString(), "PC");
  EXPECT_EQ(Campo("DESC_UNIDADE_MEDIDA_FAT").AsString(), "PECA");
  // The campaign search says what it looks for.
  std::string titulo;
  runner.Then([&](QWidget* w) {
    auto& s = dynamic_cast<SearchDialogBase&>(*w);
    titulo = s.Caption();
    s.B_Cancela->Click();
  });
  int f3 = Qt::Key_F3;
  d.edtI_CamanhaFIFO->OnKeyDown(f3, 0);  // the campaign's F3 is its search
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(titulo, "Pesquisa Campanha FIFO");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// An indirect export of the picanha item 39011 (85.5 kg): the inbound invoices with an
// export-purpose item of its material and a balance left are offered; the references must add
// up to the item's kilos.
TEST_F(ItemPedidoForm, ReferenciasDeExportacaoIndireta) {
  for (const char* sql : {
           "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, "
           "SUB_OPERACAO, VENDA_EXPORTACAO_INDIRETA) VALUES (4195, 'EXPORTACAO INDIRETA', 1, "
           "'EXP', 1)",
           "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, "
           "CODIGO_REPRESENTANTE, PADRAO) VALUES (4195, 391, 0)",
           "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 4195 WHERE "
           "SEQUENCIAL_PEDIDO = 39001",
           "UPDATE KAPRO_VEN.PRODUTO SET CODIGO_MATERIAL = 3901 WHERE CODIGO_PRODUTO = 3901",
           "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (4191, "
           "'FRIGORIFICO PARCEIRO LTDA')",
       })
    conn->ExecSQL(sql);
  // 4191 export purpose; 4192 not; 4193 used up by an open order; 4194 used only by a
  // cancelled one.
  struct Nota {
    int nota;
    double natureza, quantidade;
  } notas[] = {{4191, 1501.1, 1000}, {4192, 5102, 1000}, {4193, 2501, 300}, {4194, 2501, 300}};
  for (const Nota& n : notas) {
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
        "NOTA_ENTRADA, SERIE, ESPECIE, DATA_ENTRADA, CODIGO_FORNECEDOR) VALUES (:N, 1, :D, '1', "
        "'NFE', TO_DATE('01/12/2026', 'DD/MM/YYYY'), 4191)",
        {Variant(n.nota), Variant(std::to_string(n.nota + 10000))});
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
        "CODIGO_MATERIAL, CODIGO_NATUREZA_OPERACAO, QUANTIDADE) VALUES (:N, :N, 3901, :C, :Q)",
        {Variant(n.nota), Variant(n.natureza), Variant(n.quantidade)});
  }
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA) VALUES (4191, 39111, 4193, "
      "3901, 300)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO) VALUES (4199, 4199, 1, 3901, TO_DATE('01/12/2026', "
      "'DD/MM/YYYY'), 'C')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
      "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (41991, 4199, 3901, 300, 'P', 60)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM, "
      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA) VALUES (4192, 41991, 4194, "
      "3901, 300)");

  TF_DigitacaoPedidoDetalheProduto& d = Item(39011);
  EXPECT_FALSE(d.gbExportacaoIndireta->isHidden());
  EXPECT_EQ(Campo("MODO_EMBARQUE").AsString(), "B");
  EXPECT_FALSE(d.rgModoEmbarque->isEnabled());
  TF_DigitacaoPedidoDetalheProdutoExportacao& e = *d.F_DigitacaoPedidoDetalheProdutoExportacao;
  std::vector<std::string> oferecidas, recusas;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_EQ(w, &e);
    data::Query& q = d.Q_ItemPedidoExportacao;
    q.FieldByName("QUANTIDADE_EXPORTADA").SetValue(Variant(50));
    recusas.push_back(Recusa([&] { e.B_GravaClick(); }));
    q.FieldByName("NUMERO_RE").SetValue(Variant("26/1234567-001"));
    q.FieldByName("QUANTIDADE_EXPORTADA").SetValue(Variant(0));
    recusas.push_back(Recusa([&] { e.B_GravaClick(); }));
    q.FieldByName("QUANTIDADE_EXPORTADA").SetValue(Variant(50));
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetValue(Variant(4192));
    recusas.push_back(Recusa([&] { e.edtNotaEntradaExit(); }));
    e.btnNEClick();
    recusas.push_back(Recusa([&] { e.B_GravaClick(); }));
  });
  runner.Then([&](QWidget* w) {
    auto& s = dynamic_cast<SearchDialogBase&>(*w);
    for (s.Query.First(); !s.Query.Eof(); s.Query.Next())
      oferecidas.push_back(s.Query.FieldByName("Código").AsString() + ":" +
                           s.Query.FieldByName("Saldo").AsString());
    s.Query.Locate("Código", {Variant(4191)});
    s.B_OK->Click();
  });
  d.btnIncluiExportacaoClick();
  EXPECT_TRUE(runner.Done());
  // The demo's partner invoice keeps 500 - 50 that its export order took.
  EXPECT_EQ(oferecidas, (std::vector<std::string>{"4196:450", "4191:1000", "4194:300"}));
  EXPECT_EQ(recusas,
            (std::vector<std::string>{
                "Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por "
                "favor verifique!",
                "Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!",
                "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste "
                "item! Por favor verifique!",
                ""}));
  ASSERT_EQ(d.Q_ItemPedidoExportacao.RecordCount(), 1);
  EXPECT_EQ(d.Q_ItemPedidoExportacao.FieldByName("NOTA_ENTRADA").AsString(), "14191");
  EXPECT_EQ(Valor("SELECT SEQUENCIAL_NOTA_ENTRADA || '/' || CODIGO_MATERIAL || '/' || "
                  "QUANTIDADE_EXPORTADA || '/' || NUMERO_RE FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO "
                  "WHERE SEQUENCIAL_ITEM = 39011")
                .AsString(),
            "4191/3901/50/26/1234567-001");
  // 50 of 85.5 kg: the item cannot be saved until the references reach its kilos.
  EXPECT_NE(Recusa([&] { d.validaQuantidadeExpIndireta(); }).find("está menor que"),
            std::string::npos);
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO SET QUANTIDADE_EXPORTADA = 85.5 WHERE "
      "SEQUENCIAL_ITEM = 39011");
  EXPECT_EQ(Recusa([&] { d.validaQuantidadeExpIndireta(); }), "");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Order 39001 (region 391, issued 17/12/2026) and its hamburger item 39012; order 39007 of the
// same day takes 20 hamburgers and order 39005 (18/12) 60.
TEST_F(ItemPedidoForm, CotaDeVendasEEstoqueComercialDaVersao2) {
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET UTILIZA_COTA_ESTOQUE = 1 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 391");
  struct Cota {
    int id;
    const char *inicio, *fim;
    double quantidade;
    Variant campanha, setor;
  } cotas[] = {
      {1, "17/12/2026", "17/12/2026", 100, Variant(), Variant()},     // 100 - 25 - 20
      {2, "17/12/2026", "18/12/2026", 200, Variant(), Variant()},     // 200 - 25 - 20 - 60
      {3, "18/12/2026", "18/12/2026", 500, Variant(), Variant()},     // not in force
      {4, "17/12/2026", "17/12/2026", 30, Variant(4101), Variant()},  // the campaign's
      {5, "17/12/2026", "17/12/2026", 40, Variant(), Variant(77)},    // another sector's
  };
  for (const Cota& c : cotas)
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.COTA_ESTOQUE_VENDA (ID_COTA_ESTOQUE_VENDA, CODIGO_EMPRESA, "
        "SEQUENCIAL_PRODUTO, SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_SETOR_VENDA, ID_CAMPANHA_FIFO, "
        "DATA_INICIAL, DATA_FINAL, QUANTIDADE) VALUES (:I, 1, 3903, 391, :S, :C, TO_DATE(:A, "
        "'DD/MM/YYYY'), TO_DATE(:B, 'DD/MM/YYYY'), :Q)",
        {Variant(c.id), c.setor, c.campanha, Variant(c.inicio), Variant(c.fim),
         Variant(c.quantidade)});
  TF_DigitacaoPedidoDetalheProduto& d = Item(39012);
  EXPECT_FALSE(d.gbEstoqueDisponibilidade->isHidden());
  EXPECT_TRUE(d.gbEstoqueVirtual->isHidden());
  EXPECT_EQ(d.lblCotaCaixa->text().toStdString(), "150,000");
  EXPECT_EQ(d.lblCotaPeso->text().toStdString(), "324,000 CX");  // 2,16 kg a volume
  Poe("ID_CAMPANHA_FIFO", Variant(4101));
  d.AbreCota();
  EXPECT_EQ(d.lblCotaCaixa->text().toStdString(), "30,000");
  Poe("ID_CAMPANHA_FIFO", Variant());

  // The commercial stock of the second version: the free boxes produced by the shipping date
  // (the delivery date, 21/12/2026): box 410001 is reserved and 410005 is produced later.
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.CATEGORIA_PEDIDO SET UTILIZA_COTA_ESTOQUE = 0 WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = 391");
  conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET VERSAO_ESTOQUE_COMERCIAL = 2");
  conn->ExecSQL(
      "UPDATE KAPRO_PCP.LOTE_ENTRADA SET DATA_PRODUCAO = CASE WHEN ID_LOTE_ENTRADA = 410005 THEN "
      "TO_DATE('22/12/2026', 'DD/MM/YYYY') ELSE TO_DATE('10/12/2026', 'DD/MM/YYYY') END WHERE "
      "SEQUENCIAL_PRODUTO = 3903");
  TF_DigitacaoPedidoDetalheProduto& v2 = Item(39012);
  EXPECT_TRUE(v2.gbEstoqueDisponibilidade->isHidden());
  EXPECT_EQ(v2.lblDisponivelCaixa->text().toStdString(), "5,000");
  EXPECT_EQ(v2.lblDisponivelPeso->text().toStdString(), "10,800 CX");
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// The item's code fields, whose exits refuse an unknown code in their own words (above): the
// save refuses each too, the field named, and the stored item keeps its codes.
TEST_F(ItemPedidoForm, CodigosSemCadastroRecusadosNaGravacao) {
  const struct {
    const char* campo;
    Variant codigo;
    const char* mensagem;
  } casos[] = {
      {"ID_CAMPANHA_FIFO", Variant(99999), "Campanha: código 99999 não cadastrado!"},
      {"ID_DESTINO_ABATE", Variant(99999), "Mercado Destino: código 99999 não cadastrado!"},
      {"ID_ORDEM_VENDA", Variant(99999), "Ordem de Venda: código 99999 não cadastrado!"},
      {"CODIGO_PRODUTO_FATURAMENTO", Variant(99999),
       "Produto Faturamento: código 99999 não cadastrado!"},
      {"UNIDADE_MEDIDA_FATURAMENTO", Variant("ZZ"),
       "Código Unidade Medida: código ZZ não cadastrado!"},
  };
  const std::string sql =
      "SELECT CODIGO_PRODUTO || '/' || COALESCE(ID_CAMPANHA_FIFO, 0) || '/' || "
      "COALESCE(ID_DESTINO_ABATE, 0) || '/' || COALESCE(ID_ORDEM_VENDA, 0) || '/' || "
      "COALESCE(CODIGO_PRODUTO_FATURAMENTO, 0) || '/' || COALESCE(UNIDADE_MEDIDA_FATURAMENTO, "
      "'-') FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 39011";
  const std::string antes = Valor(sql).AsString();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    TF_DigitacaoPedidoDetalheProduto& d = Item(39011);
    Poe(c.campo, c.codigo);
    EXPECT_EQ(Recusa([&] { d.Grava(); }), c.mensagem);
    form->Q_Item_Pedido.Cancel();
  }
  EXPECT_EQ(Valor(sql).AsString(), antes);
}

}  // namespace
}  // namespace kapro
