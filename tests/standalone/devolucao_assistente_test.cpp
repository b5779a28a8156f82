// The goods-return wizard over the demo's returned order 5601 (client 3001, representative 5101):
// the reason, the record of the return and the update of the order's items, the abatement order,
// the pages each kind leads to, the instruction hand-over with its preset code and titles, the
// payable-title hand-over left without saving, the shipped-products pages and the cancel that
// undoes the return.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/clausula_in.h"
#include "framework/forms/detail_form.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/instructions/U_Instrucao_Titulo.h"
#include "receivables/settlement/U_DevolucaoMercadoria.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "standalone/U_AprovacaoTituloPagarDetalhe.h"
#include "standalone/U_DevolucaoDigitacaoPedido.h"
#include "standalone/U_DevolucaoMercadoriaAssistente.h"
#include "standalone/U_MotivoDevolucao.h"
#include "standalone/pedido_devolucao.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/standalone/nota_avulsa_form_fixture.h"

namespace kapro::avulsa {
namespace {

// Drives the wizard from C++ against the demo database: a return is loaded into the return form,
// the wizard built over that form is walked page by page, and the rows it wrote are read back over
// the same connection. Abre loads and shows a return, Atualiza takes it through the database
// update, and the tests go on from there. Many steps call a button's handler directly, so a
// handler's own checks run whatever the button's enabled state. The answer to a question has to be
// given to dialogs_ before the call that asks it, because the handler asks and goes on within that
// one call.
class DevolucaoAssistente : public teste::SessaoAvulsa {
 protected:
  DevolucaoAssistente() : SessaoAvulsa(false) {}
  // The base goes first because it provides conn_, which both constructors take. The return form
  // comes before the wizard, which receives a raw pointer to it.
  void SetUp() override {
    SessaoAvulsa::SetUp();
    retorno_ = std::make_unique<TF_DevolucaoMercadoria>(*conn_);
    assistente_ = std::make_unique<TF_DevolucaoMercadoriaAssistente>(*conn_, retorno_.get());
  }
  // Releases in the reverse order of SetUp: the wizard points into the return form, and both were
  // built on the session's connection. Left to the members' own destruction, they would still be
  // alive while the base closes down, since that runs only after TearDown.
  void TearDown() override {
    assistente_.reset();
    retorno_.reset();
    SessaoAvulsa::TearDown();
  }
  // The return of `pedido`, of kind `tipo`, shown on its first page.
  TF_DevolucaoMercadoriaAssistente& Abre(double pedido, int tipo, bool integral = false,
                                         bool quebra = false) {
    // The same two objects serve each call, so a reference from an earlier Abre is the same
    // wizard, now showing the new return. Fields a test set by hand may need resetting between two
    // calls.
    CarregaDevolucao(*conn_, *retorno_, pedido);
    // The kind is used directly as the radio item's index, so the kind constants and the order of
    // the radio items must agree.
    retorno_->RadiveRadioGroup1->SetItemIndex(tipo);
    retorno_->RadiveRadioGroup2->SetItemIndex(integral ? 1 : 0);
    retorno_->CheckBox1->setChecked(quebra);
    // Calls the handler without showing the window. The kind and the two flags are set before it,
    // so the wizard starts with the choices in place.
    assistente_->FormShow();
    return *assistente_;
  }
  // From the reason page through the update of the returned order, answered Yes.
  void Atualiza(TF_DevolucaoMercadoriaAssistente& a) {
    // Typing is done in two steps, text then exit handler, because it is the exit that looks the
    // reason up and enables SpeedButton14.
    a.CurrencyEdit1->SetText("1");
    a.CurrencyEdit1Exit();
    a.SpeedButton14Click();
    // The abatement on another sale goes through page 10, which asks for the order that takes the
    // abatement; the other kinds go straight to page 0. Order 5602 is accepted because it has an
    // open title of the same client.
    if (a.PaginaAtual() == 10) {
      a.CurrencyEdit2->SetText("5602");
      a.CurrencyEdit2Exit();
      a.SpeedButton39->Click();
    }
    // A failed ASSERT returns from this helper, not from the test that called it. A test that
    // depends on the update therefore checks its result itself, for instance through
    // atualiza_item.
    ASSERT_EQ(a.PaginaAtual(), 0);
    dialogs_.Answer(ui::ModalResult::Yes);
    a.B_GerarPedidoClick();
  }
  // The instruction form's preset code and the orders of its titles, closed at once.
  struct Instrucao {
    // What the instruction form was opened with: its code as text, and the keys of its titles. A
    // set makes the comparison independent of the order of the rows.
    std::string codigo;
    std::set<double> titulos;
  };
  // The step keeps a reference to `lida`, so that variable must live until the modal form has run.
  // It reads the form from inside its modal run and then closes it, which lets the
  // B_InstrucaoClick that opened it return.
  ui::ModalRunner::Step LeInstrucao(Instrucao& lida) {
    return [&lida](QWidget* w) {
      auto* f = dynamic_cast<TF_Instrucao_Titulo*>(w);
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(f->devolucao);
      lida.codigo = f->Edit_Instrucao->Text();
      for (f->Q_Titulo.First(); !f->Q_Titulo.Eof(); f->Q_Titulo.Next())
        lida.titulos.insert(f->Q_Titulo.FieldByName("Chave").AsFloat());
      // The titles come from the wizard, so the form must not offer to select others.
      EXPECT_FALSE(f->b_seleciona->isEnabled());
      w->close();
    };
  }
  // Reads over the connection the wizard writes on, so a check sees what the wizard has just done.
  Variant Valor(const std::string& sql) { return conn_->SelectValue(sql); }

  // Declared before the wizard, so that even without TearDown the members' reverse destruction
  // would drop the wizard first.
  std::unique_ptr<TF_DevolucaoMercadoria> retorno_;
  std::unique_ptr<TF_DevolucaoMercadoriaAssistente> assistente_;
};

// Walks a partial return from start to finish: page 6 for the reason, page 0 for the update, page
// 1 for the instruction, and then the conclusion.
TEST_F(DevolucaoAssistente, DevolucaoParcialDoMotivoAoConcluirComInstrucao) {
  TF_DevolucaoMercadoriaAssistente& a = Abre(5601, kDevolucao);
  EXPECT_EQ(a.PaginaAtual(), 6);
  EXPECT_FALSE(a.SpeedButton14->isEnabled());
  EXPECT_EQ(retorno_->assistente_em_uso, 1);
  // Leaving the edit with nothing typed gives the message and keeps the way forward closed.
  a.CurrencyEdit1Exit();
  EXPECT_EQ(UltimaMensagem(), "É necessário informar o motivo da Devolução! ");
  EXPECT_FALSE(a.SpeedButton14->isEnabled());
  // An unknown reason is taken with an empty description.
  a.CurrencyEdit1->SetText("77");
  a.CurrencyEdit1Exit();
  EXPECT_TRUE(a.SpeedButton14->isEnabled());
  EXPECT_EQ(a.Label16->text().toStdString(), "");
  // Types reason 1 over the unknown 77, which is why the description expected next is no longer
  // empty.
  Atualiza(a);
  EXPECT_EQ(a.Label16->text().toStdString(), "PRODUTO AVARIADO NO TRANSPORTE");
  EXPECT_EQ(UltimaMensagem(), "Processamento Concluído!");
  // The update swaps the buttons: before it SpeedButton1 is enabled and SpeedButton2 is not, after
  // it the reverse. With B_GerarPedido also disabled, the recorded return leads forward and the
  // update is not offered twice.
  EXPECT_TRUE(a.atualiza_item);
  EXPECT_FALSE(a.B_GerarPedido->isEnabled());
  EXPECT_FALSE(a.SpeedButton1->isEnabled());
  EXPECT_TRUE(a.SpeedButton2->isEnabled());
  const double id = retorno_->id_devolucao_pedido;
  ASSERT_GT(id, 0);
  // Five columns joined into one text, so a single comparison covers the row: order, invoice,
  // reason, type and abatement order. NVL turns a missing abatement order into the final 0.
  EXPECT_EQ(Valor("SELECT SEQUENCIAL_PEDIDO || '|' || SEQUENCIAL_NOTA_SAIDA || '|' || "
                  "CODIGO_MOTIVO_DEVOLUCAO || '|' || TIPO_DEVOLUCAO || '|' || "
                  "NVL(SEQUENCIAL_PEDIDO_ABATIMENTO, 0) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO WHERE "
                  "ID_DEVOLUCAO_PEDIDO = " +
                  FormatFloat("0", id))
                .AsString(),
            "5601|5601|1|D|0");
  // The 30 is the returned quantity of both items of order 5601, 10 of product 5101 and 20 of
  // product 5102. The filter also requires the reason and the type, so an item updated without
  // them would lower the sum.
  EXPECT_EQ(Valor("SELECT SUM(QUANTIDADE_DEVOLVIDA) FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                  "SEQUENCIAL_PEDIDO = 5601 AND CODIGO_MOTIVO_DEVOLUCAO = 1 AND "
                  "TIPO_DEVOLUCAO = 'D'")
                .AsFloat(),
            30);
  // A second update is refused by the button's state and by the handler.
  a.B_GerarPedidoClick();
  // The handler called again while its button is disabled must add no second row.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO WHERE SEQUENCIAL_PEDIDO = 5601")
                .AsInteger(),
            1);

  // For this kind page 1 is the last one, so its button reads "&Concluir", and it stays disabled
  // until the instruction has been handed over.
  a.SpeedButton2Click();
  EXPECT_EQ(a.PaginaAtual(), 1);
  EXPECT_EQ(a.SpeedButton3->text().toStdString(), "&Concluir");
  EXPECT_FALSE(a.SpeedButton3->isEnabled());
  // Set after the update and just before the form opens. The return is not a whole one, so the
  // partial code is the one expected in the instruction form.
  retorno_->Q_Parametros.codigo_instrucao_parcial = 4;
  Instrucao lida;
  ui::ModalRunner runner;
  runner.Then(LeInstrucao(lida));
  a.B_InstrucaoClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(lida.codigo, "4");
  // The two titles of order 5601, chosen by the wizard.
  EXPECT_EQ(lida.titulos, (std::set<double>{560101, 560102}));
  // Handing the instruction over opens the conclusion and closes SpeedButton5, the button that
  // elsewhere leads from page 1 back to an earlier page.
  EXPECT_TRUE(a.SpeedButton3->isEnabled());
  EXPECT_FALSE(a.SpeedButton5->isEnabled());
  a.SpeedButton3Click();
  EXPECT_TRUE(retorno_->devolucao_concluida);
}

// The kind's type code and the instruction it presets, on the titles of the returned order or of
// the abatement order.
TEST_F(DevolucaoAssistente, TipoEInstrucaoDeCadaEspecie) {
  // `codigo` is the type stored with the return and `instrucao` the code preset in the form.
  // `titulo` is one title of the order that takes the instruction: 560101 stands for both titles
  // of order 5601, 560201 for the single one of order 5602.
  struct Caso {
    int tipo;
    bool integral, quebra;
    const char *codigo, *instrucao;
    double titulo;
  } casos[] = {
      {kDevolucao, false, false, "D", "11", 560101},
      {kDevolucao, true, false, "D", "12", 560101},
      {kDevolucao, false, true, "Q", "13", 560101},
      {kBonificacao, false, false, "B", "14", 560101},
      {kClassificacao, false, false, "D", "13", 560101},
      {kAbatimentoOutraVenda, false, false, "O", "15", 560201},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.tipo) + (c.integral ? " integral" : "") +
                 (c.quebra ? " quebra" : ""));
    // The mapping is checked by itself here and again below in the stored row, which shows that
    // the wizard passes it the kind and the weight-break flag.
    EXPECT_EQ(CodigoTipoDevolucao(c.tipo, c.quebra), c.codigo);
    TF_DevolucaoMercadoriaAssistente& a = Abre(5601, c.tipo, c.integral, c.quebra);
    // The five parameters get different values, so a wrong choice shows in the code. Weight break
    // and classification both preset 13 yet store different types, Q and D, so type and
    // instruction are decided separately.
    ParametrosDevolucao& p = retorno_->Q_Parametros;
    p.codigo_instrucao_parcial = 11;
    p.codigo_instrucao_integral = 12;
    p.CLASSIFICACAO_SEM_ENVIO = 13;
    p.CODIGO_BONIFICACAO = 14;
    p.devolucao_outra_venda_s_envio = 15;
    Atualiza(a);
    EXPECT_EQ(Valor("SELECT TIPO_DEVOLUCAO FROM KAPRO_VEN.DEVOLUCAO_PEDIDO WHERE "
                    "ID_DEVOLUCAO_PEDIDO = " +
                    FormatFloat("0", retorno_->id_devolucao_pedido))
                  .AsString(),
              c.codigo);
    a.SpeedButton2Click();
    // The page depends on the kind: 9 for the classification, 5 for the abatement on another sale,
    // 1 for the others. The instruction handler is then called directly, whichever page is
    // showing.
    EXPECT_EQ(a.PaginaAtual(), c.tipo == kClassificacao          ? 9
                               : c.tipo == kAbatimentoOutraVenda ? 5
                                                                 : 1);
    Instrucao lida;
    ui::ModalRunner runner;
    runner.Then(LeInstrucao(lida));
    a.B_InstrucaoClick();
    EXPECT_EQ(lida.codigo, c.instrucao);
    // Builds the expected set from one key: 560101 brings 560102 with it, while 560201 is inserted
    // twice and collapses into a set of one.
    EXPECT_EQ(lida.titulos, (std::set<double>{c.titulo, c.titulo == 560101 ? 560102 : c.titulo}));
    // Undoes the return before the next case, which records a return of the same order 5601 again
    // and expects its items as they were.
    conn_->ExecSQL("BEGIN kapro_ven.pkg_devolucao_pedido.exclui_devolucao(:id); END;",
                   {Variant(retorno_->id_devolucao_pedido)});
  }
}

// Order 5602 is tried with its title settled and then open, after an order of another client.
// SpeedButton39 follows the result each time, and a refused order leaves
// sequencial_pedido_abatimento at 0.
TEST_F(DevolucaoAssistente, PedidoDeAbatimentoSoComTituloEmAbertoDoClienteERepresentante) {
  TF_DevolucaoMercadoriaAssistente& a = Abre(5601, kAbatimentoOutraVenda);
  a.CurrencyEdit1->SetText("1");
  a.CurrencyEdit1Exit();
  a.SpeedButton14Click();
  ASSERT_EQ(a.PaginaAtual(), 10);
  EXPECT_FALSE(a.SpeedButton39->isEnabled());
  // An order of another client has no title to take the abatement.
  a.CurrencyEdit2->SetText("5001");
  a.CurrencyEdit2Exit();
  EXPECT_FALSE(a.SpeedButton39->isEnabled());
  EXPECT_EQ(a.sequencial_pedido_abatimento, 0);
  // Gives the only title of order 5602 a settlement date, so an order of the right client is
  // refused for lack of an open title.
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('18/12/2026', "
      "'DD/MM/YYYY') WHERE SEQUENCIAL_TITULO_RECEBER = 560201");
  a.CurrencyEdit2->SetText("5602");
  a.CurrencyEdit2Exit();
  EXPECT_FALSE(a.SpeedButton39->isEnabled());
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = NULL WHERE "
      "SEQUENCIAL_TITULO_RECEBER = 560201");
  // The text is not typed again: leaving the edit once more is enough to look the order up anew
  // and find its title open.
  a.CurrencyEdit2Exit();
  EXPECT_TRUE(a.SpeedButton39->isEnabled());
  EXPECT_EQ(a.sequencial_pedido_abatimento, 5602);
  a.SpeedButton39->Click();
  dialogs_.Answer(ui::ModalResult::Yes);
  a.B_GerarPedidoClick();
  // The abatement order reaches the stored return, together with type O.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO WHERE SEQUENCIAL_PEDIDO = 5601 "
                  "AND SEQUENCIAL_PEDIDO_ABATIMENTO = 5602 AND TIPO_DEVOLUCAO = 'O'")
                .AsInteger(),
            1);
}

// The same kind ends in two ways. Order 5603 is concluded right after the update, while order 5601
// goes on to page 1, where the button reads "&Avançar >" instead of "&Concluir" because more pages
// follow.
TEST_F(DevolucaoAssistente, RetornoDeBonificacaoDeCategoriaBonificacaoTerminaAposAtualizar) {
  for (const double pedido : {5603.0, 5601.0}) {
    SCOPED_TRACE(pedido);
    // The return form is reused, so the flag left true by order 5603 would make the check for
    // order 5601 fail.
    retorno_->devolucao_concluida = false;
    TF_DevolucaoMercadoriaAssistente& a = Abre(pedido, kRetornoBonificacao);
    Atualiza(a);
    a.SpeedButton2Click();
    if (pedido == 5603) {
      EXPECT_TRUE(retorno_->devolucao_concluida);
    } else {
      EXPECT_FALSE(retorno_->devolucao_concluida);
      EXPECT_EQ(a.PaginaAtual(), 1);
      EXPECT_EQ(a.SpeedButton3->text().toStdString(), "&Avançar >");
    }
  }
}

// One transaction: an item the order does not have leaves neither the return nor any item
// changed, shows the error and leaves the update to run again.
TEST_F(DevolucaoAssistente, FalhaAoAtualizarNaoGravaNadaEPermiteRepetir) {
  TF_DevolucaoMercadoriaAssistente& a = Abre(5601, kDevolucao);
  data::MemTable& itens = retorno_->Q_ItensDevolvidos;
  // The unknown product is appended after the two real items, so the list mixes items that can be
  // updated with one that cannot. Being last, it is also easy to remove before the second try.
  itens.Append();
  itens.FieldByName("SEQUENCIAL_PRODUTO").SetAsFloat(9999);
  itens.FieldByName("QUANTIDADE").SetAsFloat(1);
  itens.FieldByName("DESCONTO").SetAsFloat(0);
  itens.Post();
  a.CurrencyEdit1->SetText("1");
  a.CurrencyEdit1Exit();
  a.SpeedButton14Click();
  dialogs_.Answer(ui::ModalResult::Yes);
  // Expected here directly, instead of through Atualiza, because the handler passes the error on
  // after restoring its state.
  EXPECT_THROW(a.B_GerarPedidoClick(), std::exception);
  EXPECT_FALSE(a.atualiza_item);
  EXPECT_TRUE(a.B_GerarPedido->isEnabled());
  EXPECT_FALSE(a.SpeedButton2->isEnabled());
  EXPECT_TRUE(a.SpeedButton1->isEnabled());
  // The id goes back to 0, or later steps would take a return that was rolled back for a recorded
  // one.
  EXPECT_EQ(retorno_->id_devolucao_pedido, 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO WHERE SEQUENCIAL_PEDIDO = 5601")
                .AsInteger(),
            0);
  // MAX skips nulls, so a null result means that not one item of the order kept a returned
  // quantity.
  EXPECT_TRUE(Valor("SELECT MAX(QUANTIDADE_DEVOLVIDA) FROM KAPRO_VEN.ITEM_PEDIDO WHERE "
                    "SEQUENCIAL_PEDIDO = 5601")
                  .IsNullOrEmpty());
  // Takes the bad row out and runs the update again on the same wizard, without reopening it. The
  // question is asked again, so it needs a second answer.
  itens.Last();
  itens.Delete();
  dialogs_.Answer(ui::ModalResult::Yes);
  a.B_GerarPedidoClick();
  EXPECT_TRUE(a.atualiza_item);
}

// Cancelling after the update asks first: No leaves everything as it is, Yes removes the return
// from the database and empties the form.
TEST_F(DevolucaoAssistente, CancelarPerguntaEDesfazADevolucao) {
  TF_DevolucaoMercadoriaAssistente& a = Abre(5601, kDevolucao);
  Atualiza(a);
  ASSERT_TRUE(a.atualiza_item);
  dialogs_.Answer(ui::ModalResult::No);
  // Cancelar is indexed by page: 0 is the button of the update page, and 6, used further down,
  // that of the reason page.
  a.Cancelar[0]->Click();
  EXPECT_EQ(UltimaMensagem(),
            "Todo processo já realizado será desfeito! Deseja Continuar o Cancelamento? ");
  EXPECT_FALSE(retorno_->Q_ItensDevolvidos.IsEmpty());
  // Two returns: the demo's own and the one just recorded, which the No has kept.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO").AsInteger(), 2);
  dialogs_.Answer(ui::ModalResult::Yes);
  a.Cancelar[0]->Click();
  EXPECT_TRUE(retorno_->Q_ItensDevolvidos.IsEmpty());
  EXPECT_FALSE(retorno_->devolucao_concluida);
  EXPECT_EQ(retorno_->id_devolucao_pedido, 0);
  // Only the demo's return of order 5603 is left, and the items are as before.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO").AsInteger(), 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO_ITEM").AsInteger(), 1);
  // Both items must be back to a null quantity and reason and a discount of 0, so the undo
  // restores the items as well as deleting the return.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 5601 AND "
                  "QUANTIDADE_DEVOLVIDA IS NULL AND CODIGO_MOTIVO_DEVOLUCAO IS NULL AND "
                  "DESCONTO = 0")
                .AsInteger(),
            2);
  // The reason page cancels without asking.
  const size_t mensagens = dialogs_.Messages().size();
  // The cancel emptied the returned items, so the return is loaded again before the wizard is
  // restarted.
  CarregaDevolucao(*conn_, *retorno_, 5601);
  a.FormShow();
  a.Cancelar[6]->Click();
  // An unchanged number of messages proves that no question was shown: on this page nothing has
  // been recorded yet that would have to be undone.
  EXPECT_EQ(dialogs_.Messages().size(), mensagens);
  EXPECT_TRUE(retorno_->Q_ItensDevolvidos.IsEmpty());
}

// For this kind SpeedButton2Click opens the payable title's form. The step leaves it without
// saving, and the wizard must then stay where it was, with no link stored.
TEST_F(DevolucaoAssistente, TituloPagarNaoGravadoNaoLigaEPermiteTentarDeNovo) {
  TF_DevolucaoMercadoriaAssistente& a = Abre(5601, kTituloPagar);
  Atualiza(a);
  ui::ModalRunner runner;
  bool detalhe = false;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(w);
    ASSERT_NE(d, nullptr);
    detalhe = true;
    EXPECT_FALSE(d->b_parcela->isEnabled());
    // A record still being inserted or edited is cancelled first, so that the form closes without
    // a pending change.
    if (d->MainTable->State() != data::DataSetState::Browse) d->MainTable->Cancel();
    d->Cancela();
    w->close();
  });
  a.SpeedButton2Click();
  EXPECT_TRUE(detalhe);
  // With no title generated, both directions and the cancel stay enabled and the return is not
  // concluded, so the user can open the title again.
  EXPECT_EQ(a.gerou_titulo, 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO_PAGAR").AsInteger(), 0);
  EXPECT_EQ(a.SpeedButton2->text().toStdString(), "&Avançar");
  EXPECT_TRUE(a.SpeedButton2->isEnabled());
  EXPECT_TRUE(a.SpeedButton1->isEnabled());
  EXPECT_TRUE(a.Cancelar[0]->isEnabled());
  EXPECT_FALSE(retorno_->devolucao_concluida);
}

// Follows a whole re-billing through pages 4 and 8 under three configurations. The manual export
// is offered with METODO_E, and neither with METODO_C nor with no configuration row at all.
TEST_F(DevolucaoAssistente, RefaturamentoExportacaoDosProdutosExpedidos) {
  struct Caso {
    const char* calculo;
    bool manual;
  } casos[] = {{"METODO_E", true}, {"METODO_C", false}, {nullptr, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.calculo ? c.calculo : "sem configuração");
    // The case without a row comes last because the deletion lasts: an UPDATE after it would find
    // no row to change, and a method set that way would be lost.
    if (c.calculo)
      conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CALCULO_FATURAMENTO = :C",
                     {Variant(std::string(c.calculo))});
    else
      conn_->ExecSQL("DELETE FROM KAPRO.CONFIG_KAPRO");
    TF_DevolucaoMercadoriaAssistente& a = Abre(5601, kRefaturamento, true);
    a.CurrencyEdit1->SetText("1");
    a.CurrencyEdit1Exit();
    a.SpeedButton14Click();
    // Set by hand in place of running the update, which leaves the order unchanged for the next
    // round. The flag is enough for SpeedButton2Click to move on to page 4.
    a.atualiza_item = true;
    a.SpeedButton2Click();
    ASSERT_EQ(a.PaginaAtual(), 4);
    EXPECT_FALSE(a.SpeedButton15->isEnabled());
    // The order entry left without an order.
    ui::ModalRunner digitacao;
    // Runs while b_PedidoClick is waiting on the modal order entry. Closing the entry must still
    // enable SpeedButton15, so the wizard can go on without a new order.
    digitacao.Then([](QWidget* w) {
      ASSERT_NE(dynamic_cast<TF_DevolucaoDigitacaoPedido*>(w), nullptr);
      w->close();
    });
    dialogs_.Answer(ui::ModalResult::No);
    a.b_PedidoClick();
    EXPECT_TRUE(digitacao.Done());
    EXPECT_TRUE(a.SpeedButton15->isEnabled());
    a.SpeedButton15Click();
    EXPECT_EQ(a.PaginaAtual(), 8);
    // The wizard is not shown in this test, so isVisible would be false in any case. isVisibleTo
    // tells whether the button would show if the wizard did.
    EXPECT_EQ(a.b_ExpManual->isVisibleTo(&a), c.manual);
  }
  // A whole re-billing asks once before moving every box; No moves nothing.
  dialogs_.Answer(ui::ModalResult::No);
  // The wizard is still the one from the last round, set for a whole return. The question names
  // the origin order and the number held in `pedido`.
  assistente_->SpeedButton22Click();
  EXPECT_EQ(UltimaMensagem(),
            "Deseja exportar todas as caixas do pedido origem (5601) para o "
            "pedido destino (" +
                FormatFloat("0", assistente_->pedido) + ") gerado?");
  assistente_->SpeedButton23->Click();
  EXPECT_EQ(assistente_->PaginaAtual(), 11);
  assistente_->SpeedButton42Click();
  EXPECT_EQ(assistente_->PaginaAtual(), 1);
  // From page 1 the button leads back to page 11, the page the wizard came from.
  assistente_->SpeedButton5->Click();
  EXPECT_EQ(assistente_->PaginaAtual(), 11);
}

// Collects the codes of the listed reasons. The loop leaves the cursor past the last row, so a
// test has to locate a reason before changing it.
std::set<double> Codigos(TF_MotivoDevolucao& f) {
  std::set<double> c;
  data::DataSet& q = f.Q_MotivoDevolucao;
  for (q.First(); !q.Eof(); q.Next())
    c.insert(q.FieldByName("CODIGO_MOTIVO_DEVOLUCAO_VENDA").AsFloat());
  return c;
}

// Goes through the list of reasons by its filter, then through the detail form for a new reason
// and for changes to existing ones.
TEST_F(DevolucaoAssistente, MotivosAtivosEInativosComNovoEDesativado) {
  TF_MotivoDevolucao f(*conn_);
  f.FormShow();
  EXPECT_EQ(Codigos(f), (std::set<double>{1, 2}));
  // The list is reloaded by calling AbreMotivos, not by the change of index alone. Index 0 lists
  // the active reasons, index 1 the inactive ones.
  f.rdgAtivos->SetItemIndex(1);
  f.AbreMotivos();
  EXPECT_EQ(Codigos(f), (std::set<double>{3}));
  f.rdgAtivos->SetItemIndex(0);
  f.AbreMotivos();

  // A new reason: numbered by its sequence, confirmed at the reception, active.
  ui::ModalRunner runner;
  // The detail form works on the list's own dataset, so the step fills the new record through
  // f.Q_MotivoDevolucao. The step has no close of its own: B_GravaClick both saves and ends the
  // modal run.
  runner.Then([&](QWidget*) {
    TF_MotivoDevolucaoDetalhe& d = *f.F_MotivoDevolucaoDetalhe;
    data::DataSet& m = f.Q_MotivoDevolucao;
    EXPECT_EQ(m.FieldByName("DESCRICAO_CONFIRMAR").AsString(), "Sim");
    EXPECT_EQ(m.FieldByName("DESCRICAO_QUEBRA_PESO").AsString(), "Não");
    EXPECT_TRUE(d.ckQuebraPeso->isEnabled());
    m.FieldByName("DESCRICAO").SetAsString("EMBALAGEM VIOLADA");
    m.FieldByName("QUEBRA_PESO").SetAsFloat(1);
    d.B_GravaClick();
  });
  f.B_NovoClick();
  EXPECT_TRUE(runner.Done());
  // The expected text reads: code 100, id 100, then the three flags, weight break, confirmation
  // and active, each 1.
  EXPECT_EQ(Valor("SELECT CODIGO_MOTIVO_DEVOLUCAO_VENDA || '|' || ID_MOTIVO_DEVOLUCAO_VENDA || "
                  "'|' || QUEBRA_PESO || CONFIRMAR_MOTIVO || ATIVO FROM "
                  "KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE DESCRICAO = 'EMBALAGEM VIOLADA'")
                .AsString(),
            "100|100|111");
  EXPECT_EQ(Codigos(f), (std::set<double>{1, 2, 100}));

  // A weight break cannot be undone; another reason is deactivated and leaves the active list.
  for (const double codigo : {2.0, 1.0}) {
    // Puts the list on the reason to change, since B_AlteraClick opens the current record.
    ASSERT_TRUE(f.Q_MotivoDevolucao.Locate("CODIGO_MOTIVO_DEVOLUCAO_VENDA", {Variant(codigo)}));
    runner.Then([&, codigo](QWidget*) {
      TF_MotivoDevolucaoDetalhe& d = *f.F_MotivoDevolucaoDetalhe;
      // Reason 2 is a weight break, so its box is disabled. It is saved unchanged and stays
      // listed, while reason 1 has ATIVO set to 0 and moves to the inactive list.
      EXPECT_EQ(d.ckQuebraPeso->isEnabled(), codigo != 2);
      if (codigo == 1) f.Q_MotivoDevolucao.FieldByName("ATIVO").SetAsFloat(0);
      d.B_GravaClick();
    });
    f.B_AlteraClick();
  }
  EXPECT_EQ(Codigos(f), (std::set<double>{2, 100}));
  f.rdgAtivos->SetItemIndex(1);
  f.AbreMotivos();
  EXPECT_EQ(Codigos(f), (std::set<double>{1, 3}));
}

TEST_F(DevolucaoAssistente, ExportacaoManualDosPedidosDaDevolucao) {
  {
    // With list 0 emptied, the form has no order to show: the edit holds 0, and the item query may
    // be closed or open without rows.
    LimpaClausulaIn(*conn_, 0);
    TF_DevolucaoExportacaoProdutosManual f(*conn_);
    f.FormShow();
    EXPECT_EQ(f.EditPedido->Text(), "0");
    EXPECT_FALSE(f.Q_Item_Pedido.Active() && !f.Q_Item_Pedido.IsEmpty());
  }
  // Order 5602 is put in first, yet the form opens on 5601, so the order of insertion does not
  // decide which one is shown.
  InsereClausulaIn(*conn_, 0, Variant(5602.0));
  InsereClausulaIn(*conn_, 0, Variant(5601.0));
  TF_DevolucaoExportacaoProdutosManual f(*conn_);
  f.FormShow();
  EXPECT_EQ(f.EditPedido->Text(), "5601");
  EXPECT_EQ(f.Label4->text().toStdString(), "Casa de Carnes Boi Gordo Ltda");
  data::DataSet& itens = f.Q_Item_Pedido;
  EXPECT_EQ(itens.RecordCount(), 2);
  // The grid is for changing existing items; a new row is refused with EAbort.
  EXPECT_THROW(itens.Append(), EAbort);
  ASSERT_TRUE(itens.Locate("CODIGO_PRODUTO", {Variant(5102.0)}));
  // The row is left in edit without a Post, to show that leaving the order's edit stores it before
  // the items of order 5602 replace it.
  itens.Edit();
  itens.FieldByName("QUANTIDADE_EXPEDIDO").SetAsFloat(18);
  itens.FieldByName("QUANTIDADE_PESO").SetAsFloat(17.5);
  // Changing the order writes the pending edit first.
  f.EditPedido->SetText("5602");
  f.EditPedidoExit();
  // QUANTIDADE_FATURAR was not typed. It follows the shipped quantity, 18, and not the weight,
  // 17.5.
  for (const auto& [coluna, valor] : {std::pair{"QUANTIDADE_EXPEDIDO", 18.0},
                                      {"QUANTIDADE_PESO", 17.5},
                                      {"QUANTIDADE_FATURAR", 18.0}})
    EXPECT_EQ(Valor(std::string("SELECT ") + coluna +
                    " FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM = 560102")
                  .AsFloat(),
              valor)
        << coluna;
  EXPECT_EQ(itens.RecordCount(), 1);
}

// The demo's return 5601 of order 5603 as the approval shows its title 560301.
TEST_F(DevolucaoAssistente, DetalheDaDevolucaoDoTitulo) {
  TF_AprovacaoTituloPagarDetalhe f(*conn_);
  // The title is given before FormShow, which loads the form's queries from it.
  f.sequencial_titulo_receber = 560301;
  f.FormShow();
  EXPECT_EQ(f.txtNota->text().toStdString(), "95603");
  EXPECT_EQ(f.lblAgente->text().toStdString(), "00005101 - REPRESENTAÇÕES TRIÂNGULO LTDA");
  EXPECT_EQ(f.PageControl1->ActivePage(), f.tsInstrucoes);
  EXPECT_TRUE(f.b_imprime->isEnabled());
  ASSERT_EQ(f.Q_Instrucao.RecordCount(), 1);
  EXPECT_EQ(f.Q_Instrucao.FieldByName("DESCRICAO").AsString(), "Concessão de Abatimento");

  // Entries of the order: the demo's credit and reversal, only credits, none, only reversals.
  struct Caso {
    // The statements add up: each case runs on what the one before left in the database. `itens`
    // is the expected number of returned items, and the four values are the item's commission
    // discount and the three totals.
    const char* nome;
    const char* sql;
    int itens;
    double comissaoItem, base, comissao, extorno;
  } casos[] = {
      {"demo", "", 1, 0.77, 153, 4.59, 0.77},
      {"so creditos",
       "UPDATE KAPRO_FIN.CONTA_CORRENTE_AGENTE SET ESPECIE_COMISSAO = 5602 WHERE "
       "ID_CONTA_CORRENTE_AGENTE = 5602",
       0, 0, 153, 4.59, 0.77},
      {"sem lancamentos", "DELETE FROM KAPRO_FIN.CONTA_CORRENTE_AGENTE", 1, 0, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (*c.sql) conn_->ExecSQL(c.sql);
    // Showing the form again reruns its queries on the changed entries. Without any entry the item
    // is still listed, but its commission and the three totals are 0.
    f.FormShow();
    ASSERT_EQ(f.Q_Comissao.RecordCount(), c.itens);
    if (c.itens) {
      EXPECT_EQ(f.Q_Comissao.FieldByName("PRODUTO").AsString(), "LINGUICA");
      EXPECT_DOUBLE_EQ(f.Q_Comissao.FieldByName("DESC_COMISSAO").AsFloat(), c.comissaoItem);
      EXPECT_EQ(f.Q_Comissao.FieldByName("TIPO").AsString(), "Bonificação");
      EXPECT_EQ(f.Q_Comissao.FieldByName("MOTIVO").AsString(), "PRODUTO AVARIADO NO TRANSPORTE");
      EXPECT_DOUBLE_EQ(f.Q_Comissao.FieldByName("DESCONTO_TOTAL").AsFloat(), 5);
    }
    // The expected value goes through the same mask as the label, so the comparison does not
    // depend on the separators in use.
    EXPECT_EQ(f.lblValorBase->text().toStdString(), FormatFloat("##,###,##0.00", c.base));
    EXPECT_EQ(f.lblComissao->text().toStdString(), FormatFloat("##,###,##0.00", c.comissao));
    EXPECT_EQ(f.lblExtorno->text().toStdString(), FormatFloat("##,###,##0.00", c.extorno));
  }

  // An order with reversals only: no base nor commission, the whole reversal.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, SEQUENCIAL_PEDIDO, "
      "VALOR_BASE, VALOR_COMISSAO, TIPO_LIBERACAO) VALUES (9001, 5601, 100, 3, 'D')");
  // In history mode the form takes its order from sequencial_pedido_historico, and b_imprime is
  // disabled.
  f.titulo_historico = true;
  f.sequencial_pedido_historico = 5601;
  f.FormShow();
  EXPECT_FALSE(f.b_imprime->isEnabled());
  EXPECT_EQ(f.Q_ContaCorrente.RecordCount(), 1);
  // The inserted entry has a base of 100 and a commission of 3, but as type D it counts toward the
  // reversal alone: base 0, reversal 3.
  EXPECT_EQ(f.lblValorBase->text().toStdString(), FormatFloat("##,###,##0.00", 0));
  EXPECT_EQ(f.lblExtorno->text().toStdString(), FormatFloat("##,###,##0.00", 3));
  // Items without a discount are not returned items.
  EXPECT_EQ(f.Q_Comissao.RecordCount(), 0);
}

// The price check of a return order's item against the price function's row, compared in cents.
TEST(PrecoPedidoDevolucao, ConfereTabelaComESemTabelaBase) {
  // The rows build on one another: a minimum of 40, then a base table with price 45, then a
  // promotion at 43 or a released price at 41 that takes the place of the 45, and last a product
  // absent from the base table.
  pedido::LinhaPreco semBase;
  semBase.PrecoMinimo = 40;
  semBase.PesoMinimoNegociado = 2;
  pedido::LinhaPreco base = semBase;
  base.TabelaPrecoBase = 7;
  base.SequencialProdutoBase = Variant(5101.0);
  base.NumeroTabelaBase = "77";
  base.PrecoBase = 45;
  pedido::LinhaPreco promocao = base;
  promocao.PrecoPromocao = 43;
  pedido::LinhaPreco liberado = base;
  liberado.PrecoLiberado = 41;
  pedido::LinhaPreco faltaNaBase = base;
  faltaNaBase.SequencialProdutoBase = Variant();
  struct Caso {
    const char* nome;
    // A reference, so the rows above must outlive the table of cases. A null `recusa` means the
    // price is accepted.
    const pedido::LinhaPreco& linha;
    double unitario;
    const char* recusa;
  } casos[] = {
      {"abaixo do mínimo", semBase, 39.99, "Valor unitário não pode ser menor que 40,00 !"},
      {"arredondado ao centavo", semBase, 39.996, nullptr},
      {"no mínimo", semBase, 40, nullptr},
      {"base sem promoção", base, 44, "Valor unitário não pode ser menor que 45,00 !"},
      {"base acima do preço base", base, 46, nullptr},
      {"abaixo da promoção", promocao, 42, "Valor unitário não pode ser menor que 43,00 !"},
      {"na promoção", promocao, 43, nullptr},
      {"abaixo do liberado", liberado, 40.5, "Valor unitário não pode ser menor que 41,00 !"},
      {"no liberado", liberado, 41, nullptr},
      {"fora da base", faltaNaBase, 100,
       "O Produto 5101 não está informado na Tabela Base 77 .Verifique!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // With a minimum of 40, 39.99 is refused, while 39.996 rounds to 40.00 and passes. Where there
    // is a base table, its price or the one replacing it is the limit: 44 fails against 45, 43
    // passes on the promotion.
    const PrecoConferido p = ConferePrecoTabela(c.unitario, "5101", c.linha);
    if (c.recusa) {
      EXPECT_EQ(p.Recusa.value_or(""), c.recusa);
    } else {
      EXPECT_FALSE(p.Recusa.has_value());
      // An accepted price gives back the row's minimum, 40, as table value and minimum, even where
      // the limit compared was 45, 43 or 41.
      EXPECT_EQ(p.ValorUnitarioTabela, 40);
      EXPECT_EQ(p.ValorUnitarioMinimo, 40);
      EXPECT_EQ(p.PesoMinimoNegociado, 2);
    }
  }
  // By "P" the last factor is left out: 3 x 10.005 = 30.015, rounded to 30.02. By "U" it
  // multiplies: 3 x 10 x 1.05 = 31.5.
  EXPECT_EQ(ValorTotalItem(3, 10.005, "P", 2), 30.02);
  EXPECT_EQ(ValorTotalItem(3, 10, "U", 1.05), 31.5);
}

// The order entry of a re-billing of the demo's order 5601 for the customer 5611 (entity 5611)
// of the representative 5611 (entity 5612).
class PedidoDevolucao : public DevolucaoAssistente {
 protected:
  // Records the return as a re-billing and moves on to page 4, where the new order is entered. The
  // tests of this class start from here.
  TF_DevolucaoMercadoriaAssistente& Refatura() {
    TF_DevolucaoMercadoriaAssistente& a = Abre(5601, kRefaturamento);
    Atualiza(a);
    a.SpeedButton2Click();
    return a;
  }
  // A code typed into the order, then its edit left.
  void Digita(const char* campo, const Variant& valor, const std::function<void()>& saida) {
    // The value goes into the order's field, not into the edit's text, and the exit handler is
    // then run by hand, as it would be on leaving the edit.
    assistente_->Q_Pedido.FieldByName(campo).SetValue(valor);
    saida();
  }
  // A valid header. The representative comes before the customer, who must belong to it. The
  // payment condition is not typed, because the customer's exit fills it in.
  void Cabecalho(TF_DevolucaoDigitacaoPedido& f) {
    Digita("CODIGO_ENTIDADE_REPRESENTANTE", Variant(5612.0), [&] { f.RepresentanteExit(); });
    Digita("CODIGO_ENTIDADE_CLIENTE", Variant(5611.0), [&] { f.ClienteExit(); });
    Digita("SEQUENCIAL_CATEGORIA_PEDIDO", Variant(5611.0), [&] { f.CategoriaExit(); });
    Digita("NUMERO_TABELA", Variant(std::string("5611")), [&] { f.TabelaExit(); });
    Digita("ID_ESPECIE_COBRANCA", Variant(5101.0), [&] { f.EspecieExit(); });
  }
  // The entry opened by "&Gerar Pedido", run by `passo`.
  void Digitacao(TF_DevolucaoMercadoriaAssistente& a,
                 const std::function<void(TF_DevolucaoDigitacaoPedido&)>& passo) {
    // The step runs while b_PedidoClick is waiting on the modal form. A step that closed the form
    // itself is respected; otherwise it is closed here, or the modal run would not end.
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* f = dynamic_cast<TF_DevolucaoDigitacaoPedido*>(w);
      ASSERT_NE(f, nullptr);
      passo(*f);
      if (w->isVisible()) w->close();
    });
    a.b_PedidoClick();
    EXPECT_TRUE(runner.Done());
  }
  std::string Pedido(const std::string& colunas, double pedido) {
    return Valor("SELECT " + colunas +
                 " FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + FormatFloat("0", pedido))
        .AsString();
  }
  // A number read by SQL, used for counts and also for single values such as a unit price.
  double Conta(const std::string& sql) { return Valor(sql).AsFloat(); }
};

TEST_F(PedidoDevolucao, RefaturamentoGravaPedidoComItensDevolvidosLigadoALista) {
  TF_DevolucaoMercadoriaAssistente& a = Refatura();
  ASSERT_EQ(a.PaginaAtual(), 4);
  Digitacao(a, [&](TF_DevolucaoDigitacaoPedido& f) {
    // The order already has its number while it is still an unsaved insert, so `pedido` can be
    // read before anything is stored.
    EXPECT_EQ(a.Q_Pedido.State(), data::DataSetState::Insert);
    EXPECT_GT(a.pedido, 0);
    Cabecalho(f);
    // The customer's single condition and the representative's name are filled in.
    EXPECT_EQ(a.Q_Pedido.FieldByName("CODIGO_CLIENTE").AsFloat(), 5611);
    EXPECT_EQ(a.Q_Pedido.FieldByName("CODIGO_CONDICAO_PAGAMENTO").AsFloat(), 5611);
    EXPECT_EQ(a.Q_Pedido.FieldByName("NOME_FANTASIA_REPRESENTANTE").AsString(), "OESTE PAULISTA");
    // Saves the header and brings in the returned products. The button is then disabled, since a
    // second run would bring them in again.
    f.b_adicionaClick();
    EXPECT_FALSE(f.b_adiciona->isEnabled());
    EXPECT_TRUE(f.b_Composicao->isEnabled());
    ASSERT_EQ(f.Q_Item_Pedido.RecordCount(), 2);
    f.B_GravaClick();
  });
  const double p = a.pedido;
  // The entity codes typed were 5612 and 5611; the order stores the representative and the
  // customer they belong to, both 5611.
  EXPECT_EQ(Pedido("CODIGO_CLIENTE || '|' || CODIGO_REPRESENTANTE || '|' || SITUACAO || '|' || "
                   "SEQUENCIAL_TABELA_PRECO || '|' || SEQUENCIAL_CONDICAO_PAGAMENTO || '|' || "
                   "SEQUENCIAL_REGIAO_VENDA || '|' || FORMA_PEDIDO || '|' || MERCADO || '|' || "
                   "ORDEM_CARREGAMENTO || '|' || USUARIO_DIGITACAO",
                   p),
            "5611|5611|A|5611|5611|5611|V|I|0|DEMO");
  EXPECT_EQ(Pedido("NUMERO_PEDIDO", p), FormatFloat("0", p));
  // The returned products with their quantity, billing unit value and, re-billed, table value.
  const std::string item =
      "CODIGO_PRODUTO || ':' || QUANTIDADE || ':' || VALOR_UNITARIO || ':' || "
      "VALOR_UNITARIO_TABELA || ':' || MODO_EMBARQUE || ':' || EXPEDIDO";
  // The list is sorted by the item's own text, so the order of insertion does not matter. Product
  // 5101 reads: quantity 10, unit value 42,9 and table value 42,9, equal because a re-billed item
  // keeps the returned value as its table value.
  EXPECT_EQ(Valor("SELECT LISTAGG(" + item + ", ' ') WITHIN GROUP (ORDER BY " + item +
                  ") FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = " + FormatFloat("0", p))
                .AsString(),
            "5101:10:42,9:42,9:B:1 5102:20:38,5:38,5:B:1");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO WHERE "
                  "ID_DEVOLUCAO_PEDIDO = " +
                  FormatFloat("0", retorno_->id_devolucao_pedido) +
                  " AND SEQUENCIAL_PEDIDO = " + FormatFloat("0", p)),
            1);
  // The load list of the saved order, from the returned invoice's load list.
  const std::string romaneio = Pedido("SEQUENCIAL_ROMANEIO", p);
  // An assertion, because an empty number would leave the next statement without its value.
  ASSERT_FALSE(romaneio.empty());
  EXPECT_EQ(Valor("SELECT CODIGO_EMPRESA || '|' || LIBERADO || '|' || USUARIO_VISTO FROM "
                  "KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                  romaneio)
                .AsString(),
            "1|1|DEMO");
}

TEST_F(PedidoDevolucao, TabelaDePrecoCinzaQuandoOPedidoTemItens) {
  TF_DevolucaoMercadoriaAssistente& a = Refatura();
  Digitacao(a, [&](TF_DevolucaoDigitacaoPedido& f) {
    EXPECT_EQ(ui::ColorOf(f.edtTabela), QColor(Qt::white));
    EXPECT_FALSE(f.b_devolucao->isVisible()) << "no order is entered from its history here";
    Cabecalho(f);
    f.b_adicionaClick();
    ASSERT_EQ(f.Q_Item_Pedido.RecordCount(), 2);
    // Shown again, now with items, the form works its colors out anew and the price table's edit
    // turns to the color for an order with items.
    f.FormShow();
    EXPECT_EQ(ui::ColorOf(f.edtTabela), kCorTabelaComItens);
    EXPECT_FALSE(f.b_devolucao->isVisible());
    f.B_GravaClick();
  });
}

TEST_F(PedidoDevolucao, ItemConferidoNaTabelaLimiteDeItensEValorDeTabelaPorTipo) {
  // The price table and the commission type are set up before the wizard and the order entry open,
  // so both work with them from the start.
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET UTILIZA_TABELA_PRECO = 1");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) "
      "VALUES (5611, 'SOBRE O PREÇO', 'O')");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 5611 WHERE "
      "CODIGO_REPRESENTANTE = 5611");
  TF_DevolucaoMercadoriaAssistente& a = Refatura();
  Digitacao(a, [&](TF_DevolucaoDigitacaoPedido& f) {
    Cabecalho(f);
    f.b_adicionaClick();
    data::Query& i = f.Q_Item_Pedido;
    ASSERT_TRUE(i.Locate("CODIGO_PRODUTO", {Variant(5101.0)}));
    // Changes the unit value of the current row; the checks run on the Post. After an accepted
    // Post the tests locate the product again instead of counting on the cursor staying there.
    auto altera = [&](double unitario) {
      i.Edit();
      i.FieldByName("VALOR_UNITARIO").SetAsFloat(unitario);
      i.Post();
    };
    EXPECT_THROW(altera(39.99), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Valor unitário não pode ser menor que 40,00 !");
    // A refused Post leaves the row in edit, so the change is cancelled before the next try.
    i.Cancel();
    // Re-billed, the item keeps the returned table value.
    altera(41);
    ASSERT_TRUE(i.Locate("CODIGO_PRODUTO", {Variant(5101.0)}));
    // 10 units at the new 41 make 410, while the table value stays at the returned 42.9.
    EXPECT_EQ(i.FieldByName("VALOR_TOTAL").AsFloat(), 410);
    EXPECT_EQ(i.FieldByName("VALOR_UNITARIO_TABELA").AsFloat(), 42.9);
    // Another kind, with a commission on the price: the table's minimum.
    retorno_->RadiveRadioGroup1->SetItemIndex(kBonificacao);
    // The kind is read when the item is posted: after changing it on the return form, the same
    // price stores 40, the table's minimum, as the table value.
    altera(41);
    ASSERT_TRUE(i.Locate("CODIGO_PRODUTO", {Variant(5101.0)}));
    EXPECT_EQ(i.FieldByName("VALOR_UNITARIO_TABELA").AsFloat(), 40);
    retorno_->RadiveRadioGroup1->SetItemIndex(kRefaturamento);
    // A product the table lacks, and more items than the limit.
    f.LimiteItensPedido = 1;
    // The order has two items, so a limit of 1 refuses even a change to an existing one. Back at 0
    // the limit no longer refuses, and the next error comes from the price table.
    EXPECT_THROW(altera(41), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Quantidade de itens maior que a quantidade permitida.");
    i.Cancel();
    f.LimiteItensPedido = 0;
    conn_->ExecSQL(
        "DELETE FROM KAPRO_VEN.ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = 5611 AND "
        "SEQUENCIAL_PRODUTO = 5101");
    EXPECT_THROW(altera(41), EAbort);
    EXPECT_EQ(UltimaMensagem(), "Este produto não pertence à esta tabela! ");
    i.Cancel();
    f.close();
  });
  // The stored value is that of the last accepted change; the refused ones left nothing behind.
  EXPECT_EQ(Conta("SELECT VALOR_UNITARIO FROM KAPRO_VEN.ITEM_PEDIDO WHERE CODIGO_PRODUTO = 5101 "
                  "AND SEQUENCIAL_PEDIDO = " +
                  FormatFloat("0", a.pedido)),
            41);
}

TEST_F(PedidoDevolucao, FecharSemItensOuComItemSemValorExcluiOPedido) {
  TF_DevolucaoMercadoriaAssistente& a = Refatura();
  // Counted before any entry, to show at the end that the deleted orders left no load list behind.
  const double romaneios = Conta("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO");
  data::MemTable& devolvidos = retorno_->Q_ItensDevolvidos;
  Digitacao(a, [&](TF_DevolucaoDigitacaoPedido& f) {
    Cabecalho(f);
    devolvidos.First();
    // A product returned by the unit without a billing unit enters with its boxes at 0.
    devolvidos.Edit();
    devolvidos.FieldByName("UNIDADE_MEDIDA_FATURAMENTO").Clear();
    devolvidos.FieldByName("TIPO_UNIDADE_MEDIDA").SetAsString("U");
    devolvidos.FieldByName("QUANTIDADE_CAIXAS").SetAsFloat(4);
    devolvidos.Post();
    // Removes the other returned product, so the order gets just the item without a value.
    devolvidos.Last();
    devolvidos.Delete();
    f.b_adicionaClick();
    ASSERT_EQ(f.Q_Item_Pedido.RecordCount(), 1);
    EXPECT_EQ(f.Q_Item_Pedido.FieldByName("VALOR_UNITARIO").AsFloat(), 0);
    EXPECT_EQ(f.Q_Item_Pedido.FieldByName("QUANTIDADE").AsFloat(), 4);
    EXPECT_EQ(f.Q_Item_Pedido.FieldByName("TIPO_UNIDADE_MEDIDA").AsString(), "UN");
    // Answering No keeps the form open and the order stored; the same close answered Yes deletes
    // the order and its items.
    dialogs_.Answer(ui::ModalResult::No);
    f.close();
    EXPECT_EQ(UltimaMensagem(),
              "Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será "
              "excluído. Deseja continuar?");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                    FormatFloat("0", a.pedido)),
              1);
    dialogs_.Answer(ui::ModalResult::Yes);
    f.close();
    EXPECT_FALSE(f.isVisible());
  });
  // Copied now because the next entry gives `pedido` another number.
  const std::string p = FormatFloat("0", a.pedido);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + p), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = " + p), 0);

  // No returned product: the saved order goes with its link to the return.
  devolvidos.EmptyDataSet();
  Digitacao(a, [&](TF_DevolucaoDigitacaoPedido& f) {
    Cabecalho(f);
    f.b_adicionaClick();
    // Saving the header has already linked the order to the return, even without items, so the
    // close has a link to remove as well.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO WHERE "
                    "SEQUENCIAL_PEDIDO = " +
                    FormatFloat("0", a.pedido)),
              1);
    f.close();
  });
  const std::string q = FormatFloat("0", a.pedido);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + q), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO"), romaneios);
}

// The checks of the order when it is saved; each refusal keeps it unsaved.
TEST_F(PedidoDevolucao, GravarRecusaClienteBloqueadoDeOutroRepresentanteECategoria) {
  // `antes` is a statement to run first, `campo` the field to spoil with `valor`; a null field
  // leaves the header as typed.
  struct Caso {
    const char* nome;
    const char* antes;
    const char* campo;
    double valor;
    const char* mensagem;
  } casos[] = {
      {"cliente bloqueado",
       "INSERT INTO KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO_CLIENTE, "
       "CODIGO_CLIENTE, TIPO_MOTIVO, DATA, TIPO) VALUES (5611, 5611, 1, SYSDATE, 'B')",
       nullptr, 0, "Não é possível realizar esta operação com um Cliente Bloqueado!"},
      {"cliente de outro representante", "", "CODIGO_CLIENTE", 3001,
       "Esse Cliente não é desse Representante!"},
      {"categoria de outro representante", "", "SEQUENCIAL_CATEGORIA_PEDIDO", 5601,
       "Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do "
       "Pedido!"},
      {"condição de outra situação", "", "CODIGO_CONDICAO_PAGAMENTO", 3401,
       "Esta Condição de Pagamento não é autorizada para este Cliente!"},
      {"espécie de outro representante", "", "ID_ESPECIE_COBRANCA", 1,
       "Essa Espécie de Pagamento não é desse Representante!"},
  };
  TF_DevolucaoMercadoriaAssistente& a = Refatura();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Digitacao(a, [&](TF_DevolucaoDigitacaoPedido& f) {
      // The header is valid first and one thing is spoiled afterwards, so the refusal can come
      // from the check under test alone. The field is set without its exit handler, which leaves
      // the save to find the wrong code.
      Cabecalho(f);
      if (*c.antes) conn_->ExecSQL(c.antes);
      if (c.campo) a.Q_Pedido.FieldByName(c.campo).SetAsFloat(c.valor);
      EXPECT_THROW(f.b_adicionaClick(), EAbort);
      EXPECT_EQ(UltimaMensagem(), c.mensagem);
      EXPECT_EQ(a.Q_Pedido.State(), data::DataSetState::Insert);
      // Prepared for the close that Digitacao does right after this step, with the order still
      // unsaved.
      dialogs_.Answer(ui::ModalResult::No);
    });
    // Lifts the block, which would otherwise refuse the cases that follow with its own message.
    if (*c.antes) conn_->ExecSQL("DELETE FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE CODIGO_CLIENTE = 5611"), 0);
  }
}

// "&Pedido" of the approval detail: the return's order in the entry, every control disabled.
TEST_F(DevolucaoAssistente, PedidoDaAprovacaoSomenteConsulta) {
  TF_AprovacaoTituloPagarDetalhe f(*conn_);
  f.sequencial_titulo_receber = 560301;
  f.FormShow();
  ui::ModalRunner runner;
  runner.Then([](QWidget* w) {
    auto* d = dynamic_cast<TF_DevolucaoDigitacaoPedido*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->b_adiciona->isEnabled());
    EXPECT_FALSE(d->B_Grava->isEnabled());
    // Leaving is the one action that must stay possible; otherwise the user could not get out of
    // the form.
    EXPECT_TRUE(d->B_Sair->isEnabled());
    EXPECT_EQ(d->Q_Item_Pedido.RecordCount(), 1);
    w->close();
  });
  f.b_imprimeClick();
  EXPECT_TRUE(runner.Done());
  // Opening the order for consultation must not bring in or remove items, so order 5603 still has
  // its single one.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 5603")
                .AsInteger(),
            1);
}

// The receivable title detail makes its own wizard through the factory the library sets, owned
// by it; without one it has none.
TEST_F(DevolucaoAssistente, DetalheDoTituloCriaOAssistentePelaFabricaDaBiblioteca) {
  {
    TF_Titulo_Receber_Novo lista(*conn_);
    ASSERT_NE(lista.F_Detalhe, nullptr);
    EXPECT_EQ(lista.F_Detalhe->F_DevolucaoMercadoriaAssistente, nullptr);
  }
  // The factory is read while the list builds its detail, so it is set before the constructor and
  // cleared right after. Left set, it would carry over to other tests of the same process.
  DefineAssistenteDevolucao(&CriaAssistenteDevolucao);
  TF_Titulo_Receber_Novo lista(*conn_);
  DefineAssistenteDevolucao(nullptr);
  auto* assistente = dynamic_cast<TF_DevolucaoMercadoriaAssistente*>(
      lista.F_Detalhe->F_DevolucaoMercadoriaAssistente);
  ASSERT_NE(assistente, nullptr);
  // As a child of the detail, the wizard is deleted along with it by Qt, so the test does not
  // delete it.
  EXPECT_EQ(assistente->parent(), lista.F_Detalhe);
}

// Every page of the wizard over the return of order 5601, its reason typed, shows its controls
// whole; with KAPRO_SCREENSHOTS set the pictures are kept in that folder.
TEST_F(DevolucaoAssistente, PassosLegiveisSobreODemo) {
  TF_DevolucaoMercadoriaAssistente& a = Abre(5601, kDevolucao);
  a.CurrencyEdit1->SetText("1");
  a.CurrencyEdit1Exit();
  // A fixed size, because whether a control is cut depends on the room it gets. The window is then
  // really shown, so that its layouts are applied.
  a.resize(760, 480);
  a.show();
  for (int i = 0; i < a.PageControl1->count(); ++i) {
    // Goes through the pages by index, past the wizard's own buttons, to reach also those that a
    // plain return does not lead to.
    a.PageControl1->setCurrentIndex(i);
    const std::string nome = "devolucao-assistente-pagina" + std::to_string(i) + ".png";
    // Compared with an empty list, so a failure prints the cut controls along with the page's
    // name.
    EXPECT_EQ(ui::CutControls(&a), std::vector<std::string>{}) << nome;
    if (const char* pasta = std::getenv("KAPRO_SCREENSHOTS")) {
      // Saving returns false when the folder cannot be written, so a wrong path fails the test
      // instead of losing the pictures silently.
      EXPECT_TRUE(a.grab().save(QString::fromStdString(std::string(pasta) + "/" + nome)));
    }
  }
  a.hide();
}

}  // namespace
}  // namespace kapro::avulsa
