/*
 * Drives the boleto actions of a title's detail form through its real windows and checks the
 * messages shown, the rows written and the documents opened. The fixture opens the form from the
 * titles list; the windows that follow are answered by steps queued beforehand, in opening order,
 * while questions take the answers queued on `dialogos`. Both have to be queued before the call
 * that needs them, since a modal window holds that call until it closes. The web-service test
 * calls the dialogs directly, against a fake HTTP server, and the last test checks the splitting
 * of title numbers without a database.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "core/format.h"

#include "framework/reports/U_Notify.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "receivables/titles/aba_boleto_titulo.h"
#include "receivables/titles/abas_titulo_receber.h"
#include "tests/collection/servico_falso.h"
#include "tests/database/parametros_vendas.h"
#include "tests/receivables/base_boletos.h"

namespace kapro {
namespace {

using teste::BoletosTitulo;

// The picture of a window or tab, kept in the temporary folder.
void Foto(QWidget* w, const std::string& nome) {
  // The picture is a by-product to look at: the result of save() is not checked and no test here
  // reads it back.
  w->grab().save(QString::fromStdString(
      (std::filesystem::temp_directory_path() / ("kapro_" + nome + ".png")).string()));
}

// The detail form of a boleto title, over the list of the boleto titles.
class BoletoDetalhe : public BoletosTitulo {
 protected:
  void SetUp() override {
    // GoogleTest calls just the most derived SetUp, so the base one has to be called by hand.
    // AbreLista gets no keys because each test picks its title later, through Abre.
    BoletosTitulo::SetUp();
    // The bank-withdrawal instruction of company 1 is "Pedido de Baixa" (2).
    database::testing::ParametrosVendas(*conn, 1, "CODIGO_INSTRUCAO_CANCELAMENTO", "2");
    AbreLista({});
  }
  // Opens the detail form on the title and runs `passo` while it shows, on its Boleto tab;
  // `depois` answers the windows the step opens, in their order.
  void Abre(double chave, const std::function<void(TF_Titulo_Receber_Novo_Detalhe&)>& passo,
            const std::vector<ui::ModalRunner::Step>& depois = {}) {
    TF_Titulo_Receber_Novo_Detalhe& d = *lista->F_Detalhe;
    // The steps are queued before B_AlteraClick because that call returns after the form has
    // closed. The form's own step comes first, as its window is the first to open; those in
    // `depois` follow for the windows raised from inside it.
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      d.PageControl1->setCurrentWidget(d.Boleto->TabBoleto);
      passo(d);
      // Closed from within the step, or the modal loop, and B_AlteraClick with it, would not
      // return. Questions the form asks while closing come after `passo`, so their answers must be
      // queued by then.
      w->close();
    });
    for (const auto& passoSeguinte : depois) runner.Then(passoSeguinte);
    // The title has to be among the rows the list has loaded, or Locate fails. ASSERT leaves this
    // function alone: the calling test goes on after the failure.
    ASSERT_TRUE(lista->Q_Titulo_Receber.Locate("CHAVE", {Variant(chave)}));
    lista->B_AlteraClick();
    // Catches a window that never opened: its step would still be waiting in the runner.
    EXPECT_TRUE(runner.Done());
  }
  // "Impressão Boleto" as "Atualizar" opens it: a justification, then "Visualiza".
  static ui::ModalRunner::Step Emite() {
    return [](QWidget* w) {
      auto* dialogo = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto*>(w);
      ASSERT_NE(dialogo, nullptr);
      // The dialog refuses a justification of fewer than ten characters; this one has 18.
      dialogo->mmJustificativa->SetText("Segunda via pedida");
      dialogo->B_Visualiza->click();
      w->close();
    };
  }
  // Needs at least one message shown before the call. It returns the latest one, so if a click
  // shows nothing, the test compares the text of an earlier click.
  std::string Ultima() { return dialogos.Messages().back().text; }
};

TEST_F(BoletoDetalhe, TheTabIssuesViewsAndMailsTheTitlesBoleto) {
  // The client's entity receives the e-mail; the company's boleto template is of the boleto
  // process (1).
  conn->ExecSQL("UPDATE KAPRO_FIN.CLIENTE SET ID_ENTIDADE = 9001 WHERE CODIGO_CLIENTE = 3001");
  conn->ExecSQL(
      "INSERT INTO KAPRO.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, ASSUNTO, MENSAGEM) "
      "VALUES (9002, 1, 'Seu boleto', 'Segue o boleto <LISTA_ANEXO>.')");
  conn->ExecSQL("UPDATE KAPRO_FIN.PARAMETROS SET ID_AUTO_TEXTO = 9002 WHERE CODIGO_EMPRESA = 1");
  Abre(9101,
       [&](TF_Titulo_Receber_Novo_Detalhe& d) {
         // The checks follow the clicks in order, and each relies on the state the one before
         // left: no boleto, one issued, then viewed and mailed. Emite answers the window of
         // btnNovoBoleto, the second step that of btnEnvia.
         AbaBoletoTitulo& b = *d.Boleto;
         // A collection species of type "CO": every action is there.
         for (ui::Button* botao : {b.btnVisualizaBoleto, b.btnEnvia, b.btnNovoBoleto,
                                   b.btnSubstituirBoleto, b.btnComplementar})
           EXPECT_TRUE(botao->isEnabled()) << botao->objectName().toStdString();
         EXPECT_TRUE(b.qryTituloReceberBoleto.IsEmpty());
         // "Visualiza" without a boleto offers to issue one; No does nothing.
         dialogos.Answer(ui::ModalResult::No);
         b.btnVisualizaBoleto->click();
         EXPECT_EQ(Ultima(), "ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?");
         EXPECT_EQ(Boletos(9101), 0);
         b.btnNovoBoleto->click();
         // A failed ASSERT in here leaves the lambda but not Abre, which still closes the form.
         ASSERT_EQ(b.qryTituloReceberBoleto.RecordCount(), 1);
         EXPECT_EQ(b.qryTituloReceberBoleto.FieldByName("DESCRICAO_ORIGEM").AsString(), "Manual");
         EXPECT_EQ(b.qryTituloReceberBoleto.FieldByName("JUSTIFICATIVA").AsString(),
                   "Segunda via pedida");
         // A boleto barcode has 44 digits, and the typed line carries the same data rearranged
         // with extra check digits. The code rebuilt from the line must therefore equal the stored
         // one; the newline is part of what BarrasGravadas returns.
         const std::string codigo = teste::CodigoDaLinha(Linha(9101));
         ASSERT_EQ(codigo.size(), 44u);
         EXPECT_EQ(BarrasGravadas(9101), codigo + "\n");
         // "Visualiza" opens the stored boleto.
         const size_t abertos = dialogos.opened.size();
         // Compared with the count taken just before, because "Visualiza" in the issuing dialog
         // can already have opened a document.
         b.btnVisualizaBoleto->click();
         EXPECT_EQ(dialogos.opened.size(), abertos + 1);
         Foto(&d, "titulo_receber_aba_boleto");
         // "Envia": the client's entity, the company's template and the boleto as attachment.
         dialogos.Answer(ui::ModalResult::Yes);
         b.btnEnvia->click();
       },
       {Emite(), [&](QWidget* w) {
          auto* n = dynamic_cast<TF_Notify*>(w);
          ASSERT_NE(n, nullptr);
          EXPECT_EQ(n->edtAssunto->Text(), "Seu boleto");
          // The tag of the template is still in the text at this point, not yet replaced by the
          // attachment's name.
          EXPECT_NE(n->meMensagens->Text().find("Segue o boleto <LISTA_ANEXO>."),
                    std::string::npos);
          ASSERT_EQ(n->lvAnexos->topLevelItemCount(), 1);
          EXPECT_NE(n->lvAnexos->topLevelItem(0)->text(0).toStdString().find(".pdf"),
                    std::string::npos);
          EXPECT_EQ(n->qryDestinatario.RecordCount(), 1);
          w->close();
        }});
}

TEST_F(BoletoDetalhe, RefusalsPointToTheOtherAction) {
  // A title with a receipt is neither issued again nor substituted; one without a receipt
  // cannot be complemented; without the withdrawal instruction nothing is substituted.
  Abre(9101,
       [&](TF_Titulo_Receber_Novo_Detalhe& d) {
         AbaBoletoTitulo& b = *d.Boleto;
         // Has to come before btnNovoBoleto: this refusal holds while the title has no boleto.
         // Once one is issued, the same button gives the next reason, the missing receipt.
         b.btnComplementar->click();
         EXPECT_EQ(Ultima(),
                   "Não é permitido gerar um complemento se não foi gerado boleto! Por favor, "
                   "verifique!");
         b.btnNovoBoleto->click();
         b.btnComplementar->click();
         EXPECT_EQ(
             Ultima(),
             "Operação não permitida porque o título não possui histórico de recebimento! Por "
             "favor utilize a opção Substituir!");
         b.btnSubstituirBoleto->click();
         EXPECT_EQ(
             Ultima(),
             "Operação não permitida! O título não possui a instrução (2) de retirada do banco. "
             "Por favor verifique!");
       },
       {Emite()});
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
      "SEQUENCIAL_TITULO_RECEBER, VALOR_BRUTO, VALOR_LIQUIDO, DATA) VALUES (77001, 9101, 100, "
      "100, TRUNC(SYSDATE))");
  // The receipt row alone, with VALOR_RECEBIDO left as it was, counts as receipt history and turns
  // the refusals round: issuing and substituting now point to "Complementar".
  Abre(9101, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    AbaBoletoTitulo& b = *d.Boleto;
    b.btnNovoBoleto->click();
    EXPECT_EQ(Ultima(),
              "Operação não permitida porque o título já possui histórico de recebimento. Por "
              "favor utilize a opção Complementar!");
    b.btnSubstituirBoleto->click();
    EXPECT_EQ(Ultima(),
              "Operação não permitida porque o título já possui histórico de recebimento. Por "
              "favor utilize a opção Complementar!");
    b.btnComplementar->click();
    EXPECT_EQ(Ultima(),
              "Operação não permitida! O título não possui a instrução (2) de retirada do banco, "
              "ou já está baixado. Por favor verifique!");
    // The one boleto is from the first opening; none of the refused clicks added another.
    EXPECT_EQ(Boletos(9101), 1);
  });
  // A title the supplier portal authorised keeps only "Visualiza" and "Envia"; a species
  // without a collection species, of a manual title, leaves all five off.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SUPPLIER_CODIGO_AUTORIZACAO = 'AUT-1' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9102");
  Abre(9102, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    AbaBoletoTitulo& b = *d.Boleto;
    EXPECT_TRUE(b.btnVisualizaBoleto->isEnabled());
    EXPECT_TRUE(b.btnEnvia->isEnabled());
    EXPECT_FALSE(b.btnNovoBoleto->isEnabled());
    EXPECT_FALSE(b.btnSubstituirBoleto->isEnabled());
    EXPECT_FALSE(b.btnComplementar->isEnabled());
  });
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET ORIGEM = 'D', ID_ESPECIE_COBRANCA = NULL "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9104");
  // The list loaded its rows before the UPDATE, so it is read again before the form opens on one
  // of them.
  lista->AbreTitulos();
  Abre(9104, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    AbaBoletoTitulo& b = *d.Boleto;
    for (ui::Button* botao : {b.btnVisualizaBoleto, b.btnEnvia, b.btnNovoBoleto,
                              b.btnSubstituirBoleto, b.btnComplementar})
      EXPECT_FALSE(botao->isEnabled()) << botao->objectName().toStdString();
  });
}

TEST_F(BoletoDetalhe, ASubstituteTitleIsGeneratedAndUndoneUntilItsBoletoIsStored) {
  // Instruction 2 is the code SetUp stored as the withdrawal instruction. Without this row
  // btnSubstituirBoleto refuses, as the test above shows.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) VALUES "
      "(88001, 2, 9101, TRUNC(SYSDATE), '.')");
  // Lives outside the steps because they write it by reference and the checks after Abre read it.
  // The second conversion overwrites the first key, so those checks look at the title that
  // remains.
  double gerado = 0;
  Abre(9101,
       [&](TF_Titulo_Receber_Novo_Detalhe& d) {
         AbaBoletoTitulo& b = *d.Boleto;
         // The windows open in this order: the issuing dialog from btnNovoBoleto, the substitute
         // window from btnSubstituirBoleto, and the read-only view from b_detalhe. The last one
         // opens while the second step is still running, so it is nested in it yet comes third in
         // the queue.
         b.btnNovoBoleto->click();
         b.btnSubstituirBoleto->click();
         // The source's open value was read again: closing drops that change.
         dialogos.Answer(ui::ModalResult::No);
       },
       {Emite(),
        [&](QWidget* w) {
          auto* f = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar*>(w);
          ASSERT_NE(f, nullptr);
          EXPECT_EQ(f->windowTitle().toStdString(), "Título a Receber Detalhe - Boleto Substituto");
          // An empty list means that no control is cut off at the size the window is shown.
          EXPECT_EQ(ui::CutControls(f), std::vector<std::string>{});
          Foto(f, "titulo_receber_boleto_complementar");
          // The next installment of "9101/01", due on its own date (later than today), the
          // title's bank and account, the updated value.
          EXPECT_EQ(f->edtTitulo->Text(), "9101-2");
          EXPECT_EQ(f->edtDataVencimento->Text(), "30/04/2027");
          EXPECT_EQ(f->edtBanco->Text(), "1");
          EXPECT_EQ(f->txtValor->text().toStdString(), "1.530,40");
          f->B_Gravar->Click();
          ASSERT_EQ(f->Q_TituloReceberGerado.RecordCount(), 1);
          gerado = f->Q_TituloReceberGerado.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
          EXPECT_EQ(Ultima(),
                    "Conversão realizada com sucesso! Gerado a Chave " + FormatFloat("0", gerado));
          // One button does both jobs: after a successful save it turns into the undo. The clicks
          // below therefore undo, convert again and try to undo once more.
          EXPECT_EQ(f->B_Gravar->text().toStdString(), "&Desfazer");
          EXPECT_TRUE(f->b_imprime->isEnabled());
          Foto(f, "titulo_receber_boleto_complementar_gerado");
          f->b_detalhe->Click();
          // Undone: the new title goes, the source is open again.
          dialogos.Answer(ui::ModalResult::Yes);
          // The undo asks for confirmation, so its Yes is queued just before the click.
          f->B_Gravar->Click();
          EXPECT_EQ(Ultima(), "Conversão desfeita com sucesso!");
          EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER "
                          "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                          {Variant(gerado)})
                        .AsInteger(),
                    0);
          EXPECT_TRUE(Valor("SELECT DATA_BAIXA FROM KAPRO_FIN.TITULO_RECEBER "
                            "WHERE SEQUENCIAL_TITULO_RECEBER = 9101")
                          .IsNullOrEmpty());
          // Generated again and its boleto stored: the undo is refused.
          f->B_Gravar->Click();
          // Read again, as the undo deleted the title the first key stood for.
          gerado = f->Q_TituloReceberGerado.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
          // A row in TITULO_RECEBER_BOLETO is what makes the title count as printed; no PDF is
          // produced here, so just the file name is given.
          conn->ExecSQL(
              "INSERT INTO KAPRO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
              "SEQUENCIAL_TITULO_RECEBER, NOME_ARQUIVO, ORIGEM, DATA_CRIACAO) VALUES "
              "(99002, :T, 'x.pdf', 'M', TRUNC(SYSDATE))",
              {Variant(gerado)});
          dialogos.Answer(ui::ModalResult::Yes);
          f->B_Gravar->Click();
          EXPECT_EQ(Ultima(), "Operação não permitida o boleto já foi impresso!");
          w->close();
        },
        // "&Detalhes": the generated title, read-only.
        [&](QWidget* w) {
          auto* v = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza*>(w);
          ASSERT_NE(v, nullptr);
          EXPECT_EQ(ui::CutControls(v), std::vector<std::string>{});
          EXPECT_EQ(v->findChild<QLabel*>("txtValor")->text().toStdString(), "1.530,40");
          Foto(v, "titulo_receber_boleto_visualiza");
          w->close();
        }});
  // The source is settled by the conversion for its open value; the new title takes the
  // updated value and comes from a boleto conversion, so it is not substituted again.
  EXPECT_FALSE(Valor("SELECT DATA_BAIXA FROM KAPRO_FIN.TITULO_RECEBER "
                     "WHERE SEQUENCIAL_TITULO_RECEBER = 9101")
                   .IsNullOrEmpty());
  // The window showed "1.530,40" with a point for thousands and a comma for decimals, which is
  // 1530.40 here.
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM KAPRO_FIN.TITULO_RECEBER "
                         "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                         {Variant(gerado)})
                       .AsFloat(),
                   1530.40);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_DESTINO = :T AND ORIGEM = 'B'",
                  {Variant(gerado)})
                .AsInteger(),
            1);
}

TEST_F(BoletoDetalhe, AComplementaryTitleTakesWhatIsStillOpen) {
  // Complementing needs the withdrawal instruction as well, besides a stored boleto and a receipt.
  // The setup below adds the other two in turn.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) VALUES "
      "(88002, 2, 9101, TRUNC(SYSDATE), '.')");
  // Issued in an opening of its own, before the receipt exists: a title that already has a receipt
  // is refused a new boleto.
  Abre(9101, [&](TF_Titulo_Receber_Novo_Detalhe& d) { d.Boleto->btnNovoBoleto->click(); },
       {Emite()});
  // A receipt of 100,00 after the boleto went out.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
      "SEQUENCIAL_TITULO_RECEBER, VALOR_BRUTO, VALOR_LIQUIDO, DATA) VALUES (77002, 9101, 100, "
      "100, TRUNC(SYSDATE))");
  // The receipt row gives the title its history, and this total lowers what is still open:
  // 1.530,40 - 100,00 = 1.430,40, the amount expected below.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR_RECEBIDO = 100 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9101");
  lista->AbreTitulos();
  double gerado = 0;
  Abre(9101,
       [&](TF_Titulo_Receber_Novo_Detalhe& d) {
         d.Boleto->btnComplementar->click();
         // Answers the question asked when Abre closes the form, which happens after this lambda
         // returns.
         dialogos.Answer(ui::ModalResult::No);
       },
       {[&](QWidget* w) {
         auto* f = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar*>(w);
         ASSERT_NE(f, nullptr);
         EXPECT_EQ(f->windowTitle().toStdString(),
                   "Título a Receber Detalhe - Boleto Complementar");
         f->cxRadioGroupValor->SetItemIndex(0);
         // Called by name so that the amount is worked out again whether or not SetItemIndex
         // triggers the handler.
         f->cxRadioGroupValorClick();
         EXPECT_EQ(f->txtValor->text().toStdString(), "1.430,40");
         f->B_Gravar->Click();
         ASSERT_EQ(f->Q_TituloReceberGerado.RecordCount(), 1);
         gerado = f->Q_TituloReceberGerado.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
         w->close();
       }});
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM KAPRO_FIN.TITULO_RECEBER "
                         "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                         {Variant(gerado)})
                       .AsFloat(),
                   1430.40);
  // Nothing stays open on the source: 100,00 was received and the other 1.430,40 moved to the new
  // title.
  EXPECT_DOUBLE_EQ(
      Valor("SELECT KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(9101) FROM DUAL").AsFloat(), 0);
}

TEST_F(BoletoDetalhe, TheCreditBureauBoletoIsStoredOnTheItemAndItsTemporaryTitleGoes) {
  // The demo's boleto item of titles 5204 and 5205, on title 9101's species and account.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.SERASA_PEFIN_ITEM SET (ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
      "SEQUENCIAL_CONTA_CORRENTE) = (SELECT ID_ESPECIE_COBRANCA, CODIGO_BANCO, "
      "SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = "
      "9101) WHERE ID_SERASA_PEFIN_ITEM = 5200");
  // Abre finds a title among the loaded rows, so the list is filtered to this key and read again
  // first.
  lista->Filtro.Chave = 5204;
  lista->AbreTitulos();
  // Taken before the boleto is made. Making it needs a title for a while, so an equal count
  // afterwards shows that this title was removed.
  const Variant titulos = Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER");
  Abre(5204, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    AbasTituloReceber& a = *d.Abas;
    d.PageControl1->setCurrentWidget(a.TabSerasa);
    EXPECT_EQ(a.Q_OrigemSerasa.RecordCount(), 2);
    // A click() on a disabled Qt button does nothing, so this stops here rather than at the less
    // telling checks on the item.
    ASSERT_TRUE(a.btnVisualizaBoletoSerasa->isEnabled());
    a.btnVisualizaBoletoSerasa->click();
    Foto(&d, "titulo_receber_aba_serasa");
  });
  EXPECT_FALSE(Valor("SELECT BOLETO_IMPRESSO FROM KAPRO_FIN.SERASA_PEFIN_ITEM "
                     "WHERE ID_SERASA_PEFIN_ITEM = 5200")
                   .IsNullOrEmpty());
  const std::string linha = Valor(
                                "SELECT LINHA_DIGITAVEL FROM KAPRO_FIN.SERASA_PEFIN_ITEM "
                                "WHERE ID_SERASA_PEFIN_ITEM = 5200")
                                .AsString();
  EXPECT_EQ(teste::CodigoDaLinha(linha).size(), 44u);
  EXPECT_TRUE(Valor("SELECT SEQUENCIAL_TITULO_GERADO FROM KAPRO_FIN.SERASA_PEFIN_ITEM "
                    "WHERE ID_SERASA_PEFIN_ITEM = 5200")
                  .IsNullOrEmpty());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER").AsInteger(),
            titulos.AsInteger());
  // The document is kept on the item, so the title itself gains no boleto row.
  EXPECT_EQ(Boletos(5204), 0);
  EXPECT_FALSE(dialogos.opened.empty());
  // An open batch is refused with its number; nothing is made.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.SERASA_PEFIN SET DATA_FECHAMENTO = NULL, USUARIO_FECHAMENTO = NULL "
      "WHERE ID_SERASA_PEFIN = 5200");
  // The other title of the same item, which by now holds its document: the refusal shows that the
  // batch's closing date still counts even then.
  lista->Filtro.Chave = 5205;
  lista->AbreTitulos();
  Abre(5205, [&](TF_Titulo_Receber_Novo_Detalhe& d) {
    AbasTituloReceber& a = *d.Abas;
    d.PageControl1->setCurrentWidget(a.TabSerasa);
    a.btnVisualizaBoletoSerasa->click();
    EXPECT_EQ(Ultima(),
              "Atenção! Não é possivel visualizar o boleto pois a remessa 37 ainda não foi "
              "fechada. Por favor, verifique!");
  });
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER").AsInteger(),
            titulos.AsInteger());
}

TEST_F(BoletoDetalhe, AWebServiceAccountRegistersTheBoletoAndStoresItsDocument) {
  // The type is set on the account, not on the title, so the substitute title made further down on
  // the same account goes through the service as well.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE = "
      "(SELECT SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.TITULO_RECEBER "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 9101)");
  const std::string pdf("%PDF-1.4\n boleto do servico\n%%EOF");
  teste::ServicoFalso servico;
  // The answers cover the whole trip: the inclusion returns the id INT-9101, the status query
  // reports it as EMITIDO, the print request returns protocol PR-01, and the GET below the print
  // path delivers the PDF bytes.
  servico.Responde("POST", "/api/v1/boletos/lote",
                   {200, R"({"_status":"sucesso","_dados":{"_sucesso":[{"idintegracao":)"
                         R"("INT-9101"}],"_falha":[]}})"});
  servico.Responde("GET", "/api/v1/boletos/impressao/lote/", {200, pdf});
  servico.Responde("GET", "/api/v1/boletos",
                   {200, R"({"_dados":[{"situacao":"EMITIDO","idintegracao":"INT-9101"}]})"});
  servico.Responde("POST", "/api/v1/boletos/impressao/lote",
                   {200, R"({"_status":"sucesso","_dados":{"protocolo":"PR-01"}})"});
  const std::map<std::string, std::string> ajustes = {
      {"KAPRO_PLUGBOLETO_PRODUCAO", "0"},
      {"KAPRO_PLUGBOLETO_URL_SANDBOX", servico.Endereco()},
      {"KAPRO_PLUGBOLETO_URL_IMPRESSAO_SANDBOX", servico.Endereco()},
      {"KAPRO_PLUGBOLETO_CNPJ_SH", "11111111000191"},
      {"KAPRO_PLUGBOLETO_TOKEN_SH", "0123456789abcdef"},
      {"KAPRO_PLUGBOLETO_TIMEOUT", "2"}};
  std::vector<std::string> entregues;
  // Makes a new dialog for each use, set up in the order a caller must keep: the title's key
  // first, then FormShow, then the inputs. The dialog is never shown; the tests call Gera on it
  // directly, and in `dialogo()->Gera(...)` it is destroyed at the end of that statement.
  auto dialogo = [&] {
    auto d = std::make_unique<TF_Titulo_Receber_Novo_Detalhe_Boleto>(*conn, nullptr);
    d->setSequencialTitulo(9101);
    d->FormShow();
    d->habilitaOpcaoValorDocumento(false);
    d->mmJustificativa->SetText("Boleto pelo servico");
    // Settings come from the map above, and a name that is not in it reads as empty. Both
    // addresses point to the fake server.
    d->ServicoWeb.Configuracao = [&](const char* variavel, const char*, const char*) {
      const auto a = ajustes.find(variavel);
      return a == ajustes.end() ? std::string() : a->second;
    };
    // Records the action and the path, such as "Print " followed by the file, in place of handing
    // the file over.
    d->ServicoWeb.Entrega = [&](const std::string& arquivo, const std::string& acao) {
      entregues.push_back(acao + " " + arquivo);
    };
    return d;
  };
  // "Visualiza": registered (a bank number reserved first), its document stored and opened.
  dialogo()->Gera(true);
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_PLUGBOLETO FROM KAPRO_FIN.TITULO_RECEBER "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9101")
                .AsString(),
            "INT-9101");
  // Compares the stored content byte for byte with what the fake server sent.
  EXPECT_EQ(Valor("SELECT BOLETO_IMPRESSO FROM KAPRO_FIN.TITULO_RECEBER_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = 9101")
                .AsString(),
            pdf);
  EXPECT_EQ(dialogos.opened.size(), 1u);
  const auto pedidos = servico.Pedidos();
  ASSERT_FALSE(pedidos.empty());
  EXPECT_EQ(pedidos.front().Caminho, "/api/v1/boletos/lote");
  EXPECT_NE(pedidos.front().Corpo.find("Casa de Carnes Boi Gordo"), std::string::npos);
  // No match for the empty field means that the bank number was already filled in when the request
  // left.
  EXPECT_EQ(pedidos.front().Corpo.find("\"TituloNossoNumero\":\"\""), std::string::npos);
  // "Imprime": the title is not registered again; its batch document goes to the printer.
  dialogo()->Gera(false);
  ASSERT_EQ(entregues.size(), 1u);
  // rfind with position 0 can match at the start alone, so this is a "begins with" test.
  EXPECT_EQ(entregues.front().rfind("Print ", 0), 0u);
  int inclusoes = 0;
  // Adds 1 for each request whose path is exactly the inclusion path. Both runs of Gera are
  // counted, so a total of 1 means that the second one did not register the title again.
  for (const auto& p : servico.Pedidos()) inclusoes += p.Caminho == "/api/v1/boletos/lote";
  EXPECT_EQ(inclusoes, 1);
  // A substitute title on that account: its stored boleto is registered and printed as a batch.
  lista->AbreTitulos();
  // The window below is given the list and the detail form but no title key, so the list has to
  // stand on 9101 first.
  ASSERT_TRUE(lista->Q_Titulo_Receber.Locate("CHAVE", {Variant(9101)}));
  TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar f(*conn, *lista, *lista->F_Detalhe);
  // Set before FormShow. The window is driven directly, not through btnSubstituirBoleto, so the
  // test gets by without the withdrawal instruction that button asks for.
  f.v_origem_processo = "S";
  f.FormShow();
  f.B_GravarClick();
  ASSERT_EQ(f.Q_TituloReceberGerado.RecordCount(), 1);
  const double gerado = f.Q_TituloReceberGerado.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
      "SEQUENCIAL_TITULO_RECEBER, NOME_ARQUIVO, ORIGEM, DATA_CRIACAO) VALUES "
      "(99003, :T, 'x.pdf', 'M', TRUNC(SYSDATE))",
      {Variant(gerado)});
  // The copy outlives the temporary dialog it is taken from. That holds because its two callbacks
  // refer to `ajustes` and `entregues`, locals of this test, and not to the dialog.
  f.ServicoWeb = dialogo()->ServicoWeb;
  f.b_imprimeClick();
  // One delivery from the "Imprime" run above and one from this window.
  ASSERT_EQ(entregues.size(), 2u);
  EXPECT_EQ(entregues.back().rfind("Print ", 0), 0u);
}

TEST(NumeroTituloComplementar, TheNumberSplitsIntoPrefixInstallmentAndSuffix) {
  struct Caso {
    const char *numero, *separador, *prefixo, *sufixo;
    int parcela;
  } casos[] = {
      {"9101/01", "-", "9101", "", 1},
      {"4920-3", "-", "4920", "", 3},
      {"4920.2", ".", "4920", "", 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    // In the first case the number has "/" while "-" is passed, and it still splits into 9101 and
    // 1, with "01" read as a number. The other two use the separator they are given: "4920.2" with
    // "." gives 4920 and 2.
    const PartesNumeroTitulo p = SeparaPartesNumero(c.numero, c.separador);
    EXPECT_EQ(p.Prefixo, c.prefixo);
    EXPECT_EQ(p.Sufixo, c.sufixo);
    EXPECT_EQ(p.Parcela, c.parcela);
  }
}

}  // namespace
}  // namespace kapro
