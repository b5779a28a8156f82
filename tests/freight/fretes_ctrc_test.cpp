// The road freight bill list over the demo's bills of company 1 (1201 pending with insurance,
// 1202 printed with a cargo manifest of two invoices, 1203 cancelled): the filter, the commands
// by situation, the save checks, printing with the generated titles and the built-in page, the
// preview, a print routine that is not exported, cancelling and returning to pending, the CT-e
// release both ways, and the manifest check report.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/forms/search_dialog.h"
#include "freight/U_Fretes_CTRC.h"
#include "freight/U_Fretes_CTRC_Detalhe.h"
#include "freight/U_Fretes_CTRC_Titulo.h"
#include "freight/U_GerarFrete.h"
#include "freight/U_ManifestoCarga.h"
#include "freight/impressao_frete_ctrc.h"
#include "platform/data/mem_table.h"
#include "platform/print/plain_text.h"
#include "platform/print/testing/golden.h"
#include "platform/print/testing/recording_services.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/demo_na_empresa.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/codigo_recusado.h"
#include "tests/framework/forms/digita_campo.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::frete {
namespace {

// Taken from the source folder given at build time, so the golden files are found whatever folder
// the tests run from.
const std::filesystem::path kGolden =
    std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/freight/golden";
// The one issue date given to the demo's bills; the list's filter, the default return date and the
// printed manifest are checked against it.
const TDateTime kDia = EncodeDate(2026, 12, 18);

// Each test gets the demo database, a text printer that only records, dialogs with queued answers
// and an open bill list showing bills 1201 to 1203. Tests act on the list or its dialogs and then
// mostly check the database, not the form.
class FretesCTRC : public database::testing::DemoNaEmpresa {
 protected:
  // The base set-up comes first because it provides the connection. Parameters, printer and
  // dialogs are in place before the list is created and shown, as the list works from them.
  void SetUp() override {
    DemoNaEmpresa::SetUp();
    // No WHERE on purpose: all the demo's bills move to the same day, so one date filter finds
    // them whenever the tests run.
    conn_->ExecSQL("UPDATE KAPRO_PEC.FRETE_CTRC SET DATA_EMISSAO = :D", {Variant(kDia)});
    // The desk of a company that prints its bills (the demo's company issues their CT-e).
    database::testing::ParametrosVendas(*conn_, 1, "UTILIZA_CTE", "0");
    impressora_ = std::make_shared<print::RecordingTextPrinterServices>();
    print::SetDefaultTextPrinterServices(impressora_);
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
    lista_ = std::make_unique<TF_Fretes_CTRC>(*conn_);
    lista_->FormShow();
    // The filter starts on the bills' own day. Printed and cancelled bills are ticked here as
    // well, and nothing changes in the list until FiltrarTipo runs the query again.
    lista_->DataInicial->SetText("18/12/2026");
    lista_->cbImpressos->setChecked(true);
    lista_->cbCancelados->setChecked(true);
    lista_->FiltrarTipo();
  }
  // Undone in the reverse order: the list goes while its connection and dialogs still exist, then
  // the recording printer is withdrawn, and the base closes last.
  void TearDown() override {
    lista_.reset();
    dialogos_.reset();
    print::SetDefaultTextPrinterServices(nullptr);
    DemoNaEmpresa::TearDown();
  }
  // The freight supplier and the freight titles switch that printing needs.
  void ConfiguraFrete(bool titulos = true) {
    // Columns and values are paired by position: supplier 9801, no CT-e, and the species CT, which
    // needs its own quotes because the values are written as SQL.
    database::testing::ParametrosVendas(
        *conn_, 1, "FORNECEDOR_FRETE, UTILIZA_CTE, ESPECIE_NOTA_FRETE", "9801, 0, 'CT'");
    // The titles switch is in another table, so a test can have the supplier configured and still
    // ask for no titles by passing false.
    conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET GERAR_TITULO_FRETE_CTRC = :G",
                   {Variant(titulos ? 1 : 0)});
  }
  // Selects the bills numbered `numeros`, in that order, standing on the first.
  // The selected bill's detail adds a transported invoice (declining to save the bill first);
  // `nota` gets the invoice's dialog.
  ui::ModalRunner& IncluiNota(ui::ModalRunner& runner,
                              const std::function<void(QWidget*, TF_Frete_CTRC_Nota&)>& nota) {
    // Two steps for two nested windows: while the detail's IncluiNota is running, the invoice
    // dialog opens and the second step handles it. The first step then goes on to decline the save
    // and close the detail.
    return runner
        .Then([this](QWidget* w) {
          auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
          ASSERT_NE(d, nullptr);
          d->IncluiNota();
          // Queued after the invoice dialog has closed, so a question asked by that dialog cannot
          // use up this answer.
          dialogs_.Answer(ui::ModalResult::No);
          ui::CloseWindow(w);
        })
        .Then([nota](QWidget* w) {
          // The callback was captured by value because this step runs long after IncluiNota has
          // returned, when a temporary passed by the caller would be gone.
          auto* n = dynamic_cast<TF_Frete_CTRC_Nota*>(w);
          ASSERT_NE(n, nullptr);
          nota(w, *n);
        });
  }
  // Needs at least one number, as the first one becomes the current row. An assertion that fails
  // here leaves only this helper; the calling test goes on.
  void Seleciona(std::vector<int> numeros) {
    std::vector<int> posicoes;
    for (int numero : numeros) {
      ASSERT_TRUE(lista_->Q_Fretes.Locate("NUMERO_CTRC", {Variant(numero)})) << numero;
      // RecNo counts from 1 while the grid model's positions count from 0.
      posicoes.push_back(lista_->Q_Fretes.RecNo() - 1);
    }
    // The search loop left the cursor on the last bill, so the first is located again before the
    // rows are marked; commands that use the current row then act on that one.
    ASSERT_TRUE(lista_->Q_Fretes.Locate("NUMERO_CTRC", {Variant(numeros.front())}));
    lista_->DBGrid1->clearSelection();
    for (int posicao : posicoes)
      lista_->DBGrid1->selectionModel()->select(
          lista_->DBGrid1->Model()->index(lista_->DBGrid1->Model()->RowOfPosition(posicao), 0),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Stops a silent mismatch: a bill hidden by the filter or a row not marked would make the
    // command under test act on fewer bills.
    ASSERT_EQ(lista_->Selecao().size(), numeros.size());
  }
  // Read with its own query and not from the list's data set, so a change that was made on the
  // form but never stored does not pass.
  std::string Situacao(int numero) {
    return conn_
        ->SelectValue("SELECT SITUACAO FROM KAPRO_PEC.FRETE_CTRC WHERE NUMERO_CTRC = :N",
                      {Variant(numero)})
        .AsString();
  }
  // A column name cannot be a bound parameter, so it is joined into the text; the bill number is
  // bound.
  Variant Coluna(int numero, const std::string& coluna) {
    return conn_->SelectValue(
        "SELECT " + coluna + " FROM KAPRO_PEC.FRETE_CTRC WHERE NUMERO_CTRC = :N",
        {Variant(numero)});
  }
  // Bill `numero`'s detail, opened by the list's change button, walked by `corpo` and hidden.
  void NoDetalhe(int numero, const std::function<void(TF_Fretes_CTRC_Detalhe&)>& corpo) {
    // Hiding the window ends its modal run without the closing question, so callers need no queued
    // answer for it. What `corpo` leaves unsaved stays out of the database.
    Seleciona({numero});
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
      ASSERT_NE(d, nullptr);
      corpo(*d);
      w->hide();
    });
    lista_->B_AlteraClick();
    EXPECT_TRUE(runner.Done());
  }
  // Gathers the texts in the order they were shown, so front is the first message of the test and
  // back the latest.
  std::vector<std::string> Textos() {
    std::vector<std::string> t;
    for (const auto& m : dialogs_.Messages()) t.push_back(m.text);
    return t;
  }
  // The title dialog answered with a cost object and a collection species.
  void TituloConfirmado() {
    // Stands in for the title dialog: returning true means confirmed, and incluiPagar asks for the
    // payable title too. The due date of 15 January 2027 is looked for later in the stored
    // receivable title.
    lista_->PedeDadosTitulo = [](TF_Fretes_CTRC& l, bool& incluiPagar) {
      l.objeto_custo = "11";
      l.especie_cobranca_receber = "1";
      l.vencimento_receber = EncodeDate(2027, 1, 15);
      incluiPagar = true;
      return true;
    };
  }

  // Shared with the print module, which holds it as the default service until TearDown puts a null
  // one in its place.
  std::shared_ptr<print::RecordingTextPrinterServices> impressora_;
  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
  std::unique_ptr<TF_Fretes_CTRC> lista_;
};

// Tries four of the tick combinations, from all three ticked to none. With none ticked the list
// must be empty, not unfiltered.
TEST_F(FretesCTRC, OsQuadrosDeSituacaoFiltramALista) {
  struct Caso {
    bool p, i, c;
    std::vector<double> numeros;
  };
  for (const Caso& caso :
       {Caso{true, true, true, {1201, 1202, 1203}}, Caso{true, false, false, {1201}},
        Caso{false, true, true, {1202, 1203}}, Caso{false, false, false, {}}}) {
    lista_->cbPendentes->setChecked(caso.p);
    lista_->cbImpressos->setChecked(caso.i);
    lista_->cbCancelados->setChecked(caso.c);
    lista_->FiltrarTipo();
    std::vector<double> lidos;
    // Reads the whole result in list order, so the comparison covers the sort by bill number as
    // well as which bills pass.
    for (lista_->Q_Fretes.First(); !lista_->Q_Fretes.Eof(); lista_->Q_Fretes.Next())
      lidos.push_back(lista_->Q_Fretes.FieldByName("NUMERO_CTRC").AsFloat());
    EXPECT_EQ(lidos, caso.numeros) << caso.p << caso.i << caso.c;
  }
  lista_->DataInicial->SetText("19/12/2026");
  lista_->DataFinal->SetText("31/12/2026");
  lista_->FiltrarTipo();
  EXPECT_TRUE(lista_->Q_Fretes.IsEmpty());
}

// A pending bill can be deleted or printed but not cancelled; a printed one is the opposite and
// also opens the manifest and the return to pending.
TEST_F(FretesCTRC, OsComandosSeguemASituacaoEOAmbienteDoCTe) {
  Seleciona({1201});
  EXPECT_TRUE(lista_->B_Exclui->isEnabled());
  EXPECT_TRUE(lista_->B_Print->isEnabled());
  EXPECT_FALSE(lista_->B_Cancelar->isEnabled());
  Seleciona({1202});
  EXPECT_FALSE(lista_->B_Exclui->isEnabled());
  EXPECT_FALSE(lista_->B_Print->isEnabled());
  EXPECT_TRUE(lista_->B_Cancelar->isEnabled());
  EXPECT_TRUE(lista_->B_Manifesto->isEnabled());
  EXPECT_TRUE(lista_->B_Liberar->isEnabled());
  // CT-e in production: preview, cancel, return and manifests stay off.
  database::testing::ParametrosVendas(*conn_, 1, "UTILIZA_CTE, IDENTIFICACAO_AMBIENTE_CTE", "1, 1");
  // The list keeps the parameters it read earlier, so they are read again first; AtualizaBotoes
  // then applies them to bill 1202, which is still selected.
  lista_->AbreParametros();
  lista_->AtualizaBotoes();
  // All but the preview and the manifest print were just seen enabled for this same bill, so it is
  // the CT-e setting that turns them off.
  for (ui::SpeedButton* b : {lista_->B_Visualiza, lista_->B_Cancelar, lista_->B_Liberar,
                             lista_->B_Manifesto, lista_->B_ImprimeManifesto})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  // Releasing for issue is the command that remains when the bills go out as CT-e.
  EXPECT_TRUE(lista_->B_LiberaEmissao->isEnabled());
}

TEST_F(FretesCTRC, AGravacaoRecusaOQueFaltaESoGravaUmFreteCompleto) {
  struct Caso {
    const char* campo;
    Variant valor;
    const char* mensagem;
  };
  // Each case spoils one field of a complete bill, so the message can come from that field alone.
  // Both forms of a missing code occur: null for the cargo nature, zero for the entity and the
  // city. The last code is filled in but is not a known operation.
  const Caso casos[] = {
      {"NUMERO_CTRC", Variant::Null(), "É necessário Informar o número CTRC!"},
      {"ID_ENTIDADE_REMETENTE", Variant(0), "O campo Entidade do Remetente não foi informado!"},
      {"ID_NATUREZA_CARGA", Variant::Null(), "O campo Natureza Carga não foi informado!"},
      {"ID_CIDADE_ENTREGA", Variant(0), "O campo Local de Entrega não foi informado!"},
      {"CODIGO_NATUREZA_OPERACAO", Variant(9999), "Natureza de Operação inexistente !"},
  };
  for (const Caso& caso : casos) {
    // Every round starts from rows read afresh, so a field spoiled by the case before cannot cause
    // the refusal.
    lista_->FiltrarTipo();
    Seleciona({1201});
    data::DataSet& q = lista_->Q_Fretes;
    q.Edit();
    q.FieldByName(caso.campo).SetValue(caso.valor);
    // The check runs as the row is posted: it shows its message and then raises EAbort, so the row
    // is still in edit mode afterwards.
    EXPECT_THROW(q.Post(), EAbort) << caso.campo;
    ASSERT_FALSE(dialogs_.Messages().empty());
    EXPECT_EQ(dialogs_.Messages().back().text, caso.mensagem);
    // Two levels to undo: Cancel drops the open edit and CancelUpdates drops changes that were
    // posted but not yet sent to the database.
    q.Cancel();
    q.CancelUpdates();
  }
  lista_->FiltrarTipo();
  Seleciona({1201});
  data::DataSet& q = lista_->Q_Fretes;
  q.Edit();
  q.FieldByName("OBSERVACAO").SetAsString("entregar à tarde");
  // An empty return date is filled in on saving; the value expected below is the issue day, kDia.
  q.FieldByName("DATA_RETORNO").SetValue(Variant::Null());
  // Post keeps the row in the data set, ApplyUpdates sends it to the database, and CommitUpdates
  // then clears the list of pending changes. Without the second call the queries below would find
  // the old values.
  q.Post();
  q.ApplyUpdates();
  q.CommitUpdates();
  // Notes are stored in capitals, accented letters included: "à" becomes "À".
  EXPECT_EQ(Coluna(1201, "OBSERVACAO").AsString(), "ENTREGAR À TARDE");
  // A saved change also leaves its trace, the altered mark and the user's name, while the
  // situation stays pending.
  EXPECT_EQ(Coluna(1201, "ALTERADO").AsInteger(), 1);
  EXPECT_EQ(Coluna(1201, "USUARIO_ALTERACAO").AsString(), "DEMO");
  EXPECT_EQ(Coluna(1201, "DATA_RETORNO").AsDateTime().Value, kDia.Value);
  EXPECT_EQ(Coluna(1201, "SITUACAO").AsString(), "P");
}

TEST_F(FretesCTRC, ImprimirGeraOsTitulosMarcaImpressoEImprimeAPagina) {
  // With freight titles and a sender that is the company, the payable side alone.
  ConfiguraFrete();
  TituloConfirmado();
  // Bill 1201 is pending; the click takes it through titles, the printed mark and the page in one
  // go, and each result is checked in turn.
  Seleciona({1201});
  lista_->B_ImprimeClick();
  EXPECT_EQ(Situacao(1201), "I");
  // The title's key is kept here because it is needed after the cancelling, to show that the title
  // row itself has gone and not just the link from the bill.
  const Variant pagar = Coluna(1201, "SEQUENCIAL_TITULO_PAGAR");
  ASSERT_FALSE(pagar.IsNullOrEmpty());
  EXPECT_TRUE(Coluna(1201, "SEQUENCIAL_TITULO_RECEBER").IsNullOrEmpty());
  // The payable title is for the bill's full value and goes to supplier 9801, the one
  // ConfiguraFrete set.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT VALOR_TITULO FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                              "SEQUENCIAL_TITULO_PAGAR = :T AND CODIGO_FORNECEDOR = 9801",
                              {pagar})
                .AsFloat(),
            717.64);
  // One document for the one bill selected; its text is compared whole with the stored page, so a
  // moved column fails as well as a wrong value.
  ASSERT_EQ(impressora_->printed.size(), 1u);
  EXPECT_TRUE(
      print::MatchesGolden(impressora_->printed[0].Text(), kGolden / "frete_ctrc_1201.txt"));

  // Cancelled, the titles go; back to pending from there.
  lista_->FiltrarTipo();
  // The list has been read again, so the bill must be selected anew before the next command.
  Seleciona({1201});
  // The answer waits in the queue for the confirmation that the cancel command asks.
  dialogs_.Answer(ui::ModalResult::Yes);
  lista_->B_CancelarClick();
  EXPECT_EQ(Situacao(1201), "C");
  EXPECT_EQ(conn_
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                              "SEQUENCIAL_TITULO_PAGAR = :T",
                              {pagar})
                .AsInteger(),
            0);
  // Returning to pending starts from a cancelled bill here, and from the database's point of view
  // it ends as a changed one, with the altered mark set.
  Seleciona({1201});
  dialogs_.Answer(ui::ModalResult::Yes);
  lista_->B_LiberarClick();
  EXPECT_EQ(Situacao(1201), "P");
  EXPECT_EQ(Coluna(1201, "ALTERADO").AsInteger(), 1);
}

// Three refusals in a row on the same bill, each at a later point: the supplier missing, the title
// dialog cancelled, and the title data incomplete. The bill must come out of all of them pending
// and without titles.
TEST_F(FretesCTRC, ImprimirRecusaSemFornecedorOuSemDadosDoTitulo) {
  // No freight supplier: refused at the first bill, nothing generated.
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET GERAR_TITULO_FRETE_CTRC = 0");
  // The titles switch is off at this point, so the supplier's absence alone stops the printing.
  Seleciona({1201});
  lista_->B_ImprimeClick();
  EXPECT_EQ(Situacao(1201), "P");
  EXPECT_TRUE(impressora_->printed.empty());
  ASSERT_FALSE(dialogs_.Messages().empty());
  EXPECT_EQ(dialogs_.Messages().back().text,
            "Fornecedor Nota/Título não Configurado!\nConfigure em Parâmetros Venda -> Aba Frete "
            "-> Entrada - CTRC");
  // Titles asked, the dialog cancelled, then confirmed without a collection species.
  ConfiguraFrete();
  // Returning false is the cancelled dialog; the bill is then neither printed nor given a title.
  lista_->PedeDadosTitulo = [](TF_Fretes_CTRC&, bool&) { return false; };
  Seleciona({1201});
  lista_->B_ImprimeClick();
  EXPECT_EQ(dialogs_.Messages().back().text, "Processo Cancelado!\nO frete não será impresso.");
  // Confirmed, but with the cost object alone: the collection species is still blank, and the
  // receivable side cannot do without it.
  lista_->PedeDadosTitulo = [](TF_Fretes_CTRC& l, bool&) {
    l.objeto_custo = "11";
    return true;
  };
  // Selected again before each attempt, so the command does not depend on the selection the
  // refused one left.
  Seleciona({1201});
  lista_->B_ImprimeClick();
  EXPECT_EQ(dialogs_.Messages().back().text,
            "Dados para o Titulo a Receber não informados!\nO frete não será impresso.");
  EXPECT_EQ(Situacao(1201), "P");
  // Checked once at the end for all three attempts: a title made by any of them and not undone
  // would show here.
  EXPECT_TRUE(Coluna(1201, "SEQUENCIAL_TITULO_PAGAR").IsNullOrEmpty());
  EXPECT_TRUE(impressora_->printed.empty());
}

// PedeDadosTitulo is left as it is, so the real dialog opens. The cost objects 9801 and 9802 have
// different names, which tells a value taken from the cargo nature from one taken from the
// parameters.
TEST_F(FretesCTRC, ODialogoDoTituloPropoeDosParametrosEDaNaturezaEDevolveOsDados) {
  ConfiguraFrete();
  conn_->ExecSQL(
      "INSERT INTO KAPRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (9801, "
      "'LOGISTICA'), (9802, 'EXPEDICAO')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO) VALUES (9801, "
      "'BOLETO FRETE')");
  conn_->ExecSQL(
      "UPDATE KAPRO_VEN.PARAMETROS SET OBJETO_CUSTO_RECEBER_FRETE = 9802, "
      "ESPECIE_COBRANCA_FRETE = 9801");
  // The cargo nature fixes the payable cost object.
  conn_->ExecSQL("UPDATE KAPRO_PEC.NATUREZA_CARGA SET OBJETO_CUSTO_PAGAR = 9801");
  // The step is queued first because B_ImprimeClick does not come back until the dialog has
  // closed.
  ui::ModalRunner runner;
  bool visto = false;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Fretes_CTRC_Titulo*>(w);
    ASSERT_NE(d, nullptr);
    visto = true;
    // The payable cost object comes from the cargo nature, so both the field and its search button
    // are locked; the receivable one is a proposal from the parameters and stays open.
    EXPECT_EQ(d->ObjetoPagar.Edit->Text(), "9801");
    EXPECT_FALSE(d->ObjetoPagar.Edit->isEnabled());
    EXPECT_FALSE(d->ObjetoPagar.Busca->isEnabled());
    EXPECT_EQ(d->ObjetoPagar.Descricao->text().toStdString(), "LOGISTICA");
    EXPECT_EQ(d->ObjetoReceber.Descricao->text().toStdString(), "EXPEDICAO");
    EXPECT_EQ(d->Especie.Descricao->text().toStdString(), "BOLETO FRETE");
    EXPECT_TRUE(d->ObjetoReceber.Edit->isEnabled());
    EXPECT_FALSE(d->gbPagar->isHidden());
    EXPECT_FALSE(d->gbReceber->isHidden());
    EXPECT_EQ(d->lblContaReceber->text().toStdString(), "Empenho");
    // A due date in the past is refused as the field is left. The good date that follows is typed
    // without leaving the field, so the confirmation has to pick it up.
    d->edtVencimentoReceber->SetText("10/01/2020");
    d->VencimentoExit(d->edtVencimentoReceber);
    d->edtVencimentoReceber->SetText("15/01/2027");
    d->memoObservacaoPagar->SetText("FRETE DE DEZEMBRO");
    d->B_OK->Click();
  });
  Seleciona({1201});
  lista_->B_ImprimeClick();
  // Without this, a dialog that never opened would show up only as puzzling differences in the
  // values below.
  ASSERT_TRUE(visto);
  EXPECT_EQ(Textos().front(), "Data Inválida para o Vencimento");
  // The list's objeto_custo comes back with the payable object, 9801, not the receivable 9802.
  EXPECT_EQ(lista_->objeto_custo, "9801");
  EXPECT_EQ(lista_->especie_cobranca_receber, "9801");
  EXPECT_EQ(lista_->vencimento_receber.Value, EncodeDate(2027, 1, 15).Value);
  EXPECT_EQ(Situacao(1201), "I");
  // The key stored on the bill must lead to a title that exists; a count of 0 would mean a
  // dangling link.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR WHERE "
                              "SEQUENCIAL_TITULO_PAGAR = :T",
                              {Coluna(1201, "SEQUENCIAL_TITULO_PAGAR")})
                .AsInteger(),
            1);
}

// Both halves have everything that printing needs, supplier, titles switch and title data, so it
// is the command itself that must leave the bill untouched.
TEST_F(FretesCTRC, VisualizarNaoGeraNadaEUmaRotinaNaoExportadaNaoMudaOFrete) {
  ConfiguraFrete();
  TituloConfirmado();
  Seleciona({1201});
  lista_->B_VisualizaClick();
  EXPECT_EQ(Situacao(1201), "P");
  EXPECT_TRUE(Coluna(1201, "SEQUENCIAL_TITULO_PAGAR").IsNullOrEmpty());
  ASSERT_EQ(impressora_->previewed.size(), 1u);
  // The preview's print button is inactive: printing from there would go round the titles and the
  // printed mark.
  EXPECT_EQ(impressora_->previewed[0].botaoImprimir, print::TBotaoPreview::Inativo);

  // The configured routine name carries spaces on both sides and names a routine that is not
  // exported. The command has to report that and leave the bill pending with no title.
  conn_->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET IMPRIME_CTRC = ' ex_imprime_ctrc_cliente '");
  lista_->B_ImprimeClick();
  EXPECT_EQ(dialogs_.Messages().back().text,
            "Não foi possível executar a impressão do(s) Conhecimento(s) de Transportes "
            "Rodoviário de Cargas!");
  EXPECT_EQ(Situacao(1201), "P");
  EXPECT_TRUE(Coluna(1201, "SEQUENCIAL_TITULO_PAGAR").IsNullOrEmpty());
}

TEST_F(FretesCTRC, LiberacaoParaEmissaoEParaAlteracao) {
  // Freight paid by a recipient outside the group: the receivable side alone.
  ConfiguraFrete(false);
  // QUEMPAGA 1 puts the freight on the recipient. Together with this parameter, which asks for
  // receivables from third parties, it turns the titles to the receivable side.
  conn_->ExecSQL("UPDATE KAPRO_VEN.PARAMETROS SET GERAR_RECEBER_FRETE_TERCEIRO = 1");
  conn_->ExecSQL("UPDATE KAPRO_PEC.FRETE_CTRC SET QUEMPAGA = 1");
  // The bills were changed behind the list's back, so it is read again before being used.
  lista_->FiltrarTipo();
  TituloConfirmado();
  // 1202 carries no transported invoice.
  Seleciona({1202});
  // The release is refused before anything is stored: the bill keeps LIBERADO at 0.
  lista_->B_LiberaEmissaoClick();
  EXPECT_EQ(dialogs_.Messages().back().text,
            "Não é possível liberar o CTRC para emissão, pois não há notas transportadas "
            "cadastradas!");
  EXPECT_EQ(Coluna(1202, "LIBERADO").AsInteger(), 0);
  // Invoice row for bill id 9802, which is number 1202, so that it passes the check that has just
  // refused it.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.FRETE_CTRC_NOTA (ID_FRETE_CTRC_NOTA, ID_FRETE_CTRC, MODELO_NF, "
      "NUMERO_DOCUMENTO) VALUES (9899, 9802, '55', 98012)");
  // Both bills are generated and each is marked released, the situation kept.
  Seleciona({1201, 1202});
  // One click for two bills of different situations, 1201 pending and 1202 printed; each gets its
  // own receivable title.
  lista_->B_LiberaEmissaoClick();
  for (int n : {1201, 1202}) {
    EXPECT_EQ(Coluna(n, "LIBERADO").AsInteger(), 1) << n;
    EXPECT_EQ(Coluna(n, "SITUACAO_CTE").AsString(), "D") << n;
    // The query returns the customer only if the title also has the due date given by
    // TituloConfirmado, so one comparison covers the link, the date and the customer.
    EXPECT_EQ(conn_
                  ->SelectValue(
                      "SELECT CODIGO_CLIENTE FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                      "SEQUENCIAL_TITULO_RECEBER = :T AND DATA_VENCIMENTO = :V",
                      {Coluna(n, "SEQUENCIAL_TITULO_RECEBER"), Variant(EncodeDate(2027, 1, 15))})
                  .AsFloat(),
              9802)
        << n;
    EXPECT_TRUE(Coluna(n, "SEQUENCIAL_TITULO_PAGAR").IsNullOrEmpty()) << n;
  }
  // A release changes LIBERADO and SITUACAO_CTE but not the bill's own situation: 1201 stays P and
  // 1202 stays I.
  EXPECT_EQ(Situacao(1201), "P");
  EXPECT_EQ(Situacao(1202), "I");
  // Back for alteration: 1201 goes, 1202's authorised CT-e stops the command.
  conn_->ExecSQL("UPDATE KAPRO_PEC.FRETE_CTRC SET SITUACAO_CTE = 'A' WHERE NUMERO_CTRC = 1202");
  Seleciona({1201, 1202});
  // The same button releases and takes back. Its caption tells which it will do for the selected
  // bills, so it is checked before the click.
  ASSERT_EQ(lista_->B_LiberaEmissao->text().toStdString(), "Libera&r p/ Alteração");
  dialogs_.Answer(ui::ModalResult::Yes);
  // The bills are handled in turn: 1201 has been taken back, its title link cleared, by the time
  // 1202 is refused. The refusal of the second does not undo the first.
  lista_->B_LiberaEmissaoClick();
  EXPECT_EQ(dialogs_.Messages().back().text,
            "Não é possível Alterar o CTRC, pois o CTRC já está autorizado!");
  EXPECT_EQ(Coluna(1201, "LIBERADO").AsInteger(), 0);
  EXPECT_TRUE(Coluna(1201, "SEQUENCIAL_TITULO_RECEBER").IsNullOrEmpty());
  EXPECT_EQ(Coluna(1202, "LIBERADO").AsInteger(), 1);
}

// Runs the command twice on one pending bill: the answer No must keep the row and the answer Yes
// must remove it.
TEST_F(FretesCTRC, ExcluirApagaOsPendentesSelecionados) {
  lista_->cbImpressos->setChecked(false);
  lista_->cbCancelados->setChecked(false);
  lista_->FiltrarTipo();
  Seleciona({1201});
  dialogs_.Answer(ui::ModalResult::No);
  lista_->B_ExcluiClick();
  // The key column is read to tell whether the row exists; once the bill is deleted the query has
  // no row and the value is null.
  EXPECT_FALSE(Coluna(1201, "ID_FRETE_CTRC").IsNullOrEmpty());
  dialogs_.Answer(ui::ModalResult::Yes);
  lista_->B_ExcluiClick();
  EXPECT_TRUE(Coluna(1201, "ID_FRETE_CTRC").IsNullOrEmpty());
}

// The same report is taken two ways: called directly, to compare its text, and through the button,
// which also changes the manifest's situation.
TEST_F(FretesCTRC, RelatorioDoManifestoListaOsItensEMarcaOsManifestosImpressos) {
  Seleciona({1202});
  // The parameter takes the bill's id, 9802, and not its number, 1202.
  lista_->Q_Relatorio.ParamByName("ID_FRETE_CTRC").SetAsFloat(9802);
  lista_->Q_Relatorio.Open();
  lista_->RDprint2.Abrir();
  // City and date are passed in, so the text does not change with the day the test is run.
  ImprimeManifestoCarga(lista_->RDprint2, lista_->Q_Relatorio, "CAMPINAS", kDia);
  EXPECT_TRUE(print::MatchesGolden(print::RenderPlainText(lista_->RDprint2.Documento()),
                                   kGolden / "manifesto_ctrc_1202.txt"));
  // The open document and query are put away before the button is used, as its click runs the same
  // report from the start.
  lista_->RDprint2.Descarta(0);
  lista_->Q_Relatorio.Close();

  lista_->B_ImprimeManifestoClick();
  ASSERT_EQ(impressora_->previewed.size(), 1u);
  // Showing the manifest in the preview is enough to mark it as printed.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SITUACAO FROM KAPRO_PEC.MANIFESTO_CARGA WHERE "
                              "ID_MANIFESTO_CARGA = 9801")
                .AsString(),
            "I");
}

// Two live invoices of one load list become two bills that share the weight and the price per
// tonne; a cancelled third must not count.
TEST_F(FretesCTRC, AGeracaoCriaUmFretePorNotaDoRomaneioComOPesoRepartido) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
      "DATA, FRETE, PLACA_VEICULO, UF_PLACA, MARCA_VEICULO, SEQUENCIAL_TRANSPORTADORA) VALUES "
      "(9890, 9890, 1, TRUNC(SYSDATE), 'E', 'ABC1D23', 'SP', 'SCANIA', 9801)");
  conn_->ExecSQL("UPDATE KAPRO_VEN.TRANSPORTADORA SET ACEITA_OBS_SUBCONTRATO = 1");
  struct Nota {
    int seq;
    const char* situacao;
    double peso;
  };
  // The weights 600 and 400 add up to the 1000 the form shows. The cancelled invoice has 999, a
  // figure that would be plain to see in the total if it were counted.
  for (const Nota& n : {Nota{9890, "N", 600}, Nota{9891, "N", 400}, Nota{9892, "C", 999}}) {
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, SITUACAO, CODIGO_CLIENTE, VALOR_TOTAL, SEQUENCIAL_ROMANEIO) VALUES "
        "(:S, 1, :N, '1', TRUNC(SYSDATE), :SIT, 9802, 1000, 9890)",
        {Variant(n.seq), Variant(std::to_string(n.seq)), Variant(n.situacao)});
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (:S, :S2, 1, 10, :P)",
        {Variant(n.seq), Variant(n.seq), Variant(n.peso)});
  }
  // The form is told of all three invoices, the cancelled one included, so leaving it out is the
  // form's own work. The second number of each pair is 0, as these invoices have no order.
  ContextoGerarFrete c{1, 9890, "E", {{9890, 0}, {9891, 0}, {9892, 0}}};
  TF_GerarFrete g(*conn_, c);
  g.FormShow();
  EXPECT_EQ(g.edtPesoNotas->Text(), "1000,000");
  EXPECT_EQ(g.rgQuemPaga->ItemIndex(), 0);
  EXPECT_EQ(g.edtEntidade->Text(), "4002");  // the demo's first entity of the company
  EXPECT_FALSE(g.edtEntidade->isEnabled());
  // At 80.00 a tonne the 600 kg bill comes to 0.6 x 80 = 48 and the 400 kg bill to 0.4 x 80 = 32.
  g.edtValorTonelada->SetText("80,00");
  g.edtNaturezaCarga->SetText("9801");
  g.edtTransportadora->SetText("9801");
  // Setting the text does not fire the exit, so it is called by hand; the note built below names
  // the carrier it looks up.
  g.edtTransportadoraExit();
  g.memoObservacao->SetText("CARGA PALETIZADA. ");
  // The subcontracting text is added after what was already typed. The carrier's name comes from
  // its record, and the make, plate and state from the load list.
  g.ObservacaoTransporteClick();
  EXPECT_EQ(g.memoObservacao->Text(),
            "CARGA PALETIZADA. TRANSPORTE SUBCONTRATADO COM TRANSPORTES RODOSUL LTDA, "
            "PROPRIETARIA DO VEICULO MARCA SCANIA, PLACA ABC1D23, UF SP");
  // Generating ends by opening the bill list as a modal window, so a step must be waiting to close
  // it.
  ui::ModalRunner runner;
  bool lista = false;
  runner.Then([&](QWidget* w) {
    lista = dynamic_cast<TF_Fretes_CTRC*>(w) != nullptr;
    ui::CloseWindow(w);
  });
  g.B_GerarFreteClick();
  EXPECT_TRUE(lista);
  // Ordered by invoice, so the two lines can be compared in a fixed order; a bill for the
  // cancelled 9892 would come out as a third line.
  auto st = conn_->Prepare(
      "SELECT SEQUENCIAL_NOTA_SAIDA, NUMERO_CTRC, SITUACAO, PESO_FRETE, VALOR_TOTAL, QUEMPAGA, "
      "ID_ENTIDADE_REMETENTE, ID_ENTIDADE_DESTINATARIO, TRANSPORTADORA, PLACA FROM "
      "KAPRO_PEC.FRETE_CTRC WHERE SEQUENCIAL_NOTA_SAIDA IN (9890, 9891, 9892) ORDER BY 1");
  st->Execute();
  std::vector<std::string> linhas;
  while (st->Next()) {
    std::string l;
    for (int i = 0; i < 10; ++i) l += (i ? "|" : "") + st->Value(i).AsString();
    linhas.push_back(l);
  }
  // The new bills take the numbers after 1203 and are pending. The payer is 0, the sender the
  // company's entity 4002, and the recipient the invoices' customer.
  EXPECT_EQ(linhas, (std::vector<std::string>{"9890|1204|P|600|48|0|4002|9802|9801|ABC1D23",
                                              "9891|1205|P|400|32|0|4002|9802|9801|ABC1D23"}));
  // Generating again finds no invoice without a live bill.
  ui::ModalRunner outro;
  EXPECT_THROW(g.B_GerarFreteClick(), EDatabaseError);
}

// Automatic composition: the listed orders' gross weight by their boxes (weighed tare, else the
// units' packaging and production tare) or by their weight and invoiced units, bone-in products
// without tare; an order of the load list that was not selected counts for nothing.
TEST_F(FretesCTRC, AComposicaoAutomaticaPesaOsPedidosPelasCaixasEPelasTaras) {
  // This parameter turns the form to its automatic panel, where the weight is worked out from the
  // orders and not typed.
  database::testing::ParametrosVendas(*conn_, 1, "CALCULA_FRETE_AUTOMATICO", "1");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
      "DATA, FRETE, SEQUENCIAL_TRANSPORTADORA) VALUES (9890, 9890, 1, TRUNC(SYSDATE), 'C', 9801)");
  // The packaging's own 0.5 is one of the three parts of a unit's tare.
  conn_->ExecSQL("INSERT INTO KAPRO_VEN.EMBALAGEM (CODIGO_EMBALAGEM, PESO) VALUES (9881, 0.5)");
  // One unit's tare: 0.1 x 10 + 0.5 + 0.2 = 1.7.
  for (const auto& [codigo, tipo] : {std::pair{9881, "CSO"}, std::pair{9882, "CCO"}})
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, TIPO_CLASSIFICACAO, "
        "EMBALAGEM_INDIVIDUAL, QUANTIDADE_EMBALAGEM, CODIGO_EMBALAGEM, TARA_PRODUCAO) VALUES "
        "(:C, 'PRODUTO', :T, 0.1, 10, 9881, 0.2)",
        {Variant(codigo), Variant(tipo)});
  // The freight of the two chosen orders, 50 + 30, matches the 80,00 expected below. Order 9895
  // and its 9 are on the load list but are not passed to the form.
  for (const auto& [pedido, frete] : {std::pair{9893, 50}, std::pair{9894, 30}, std::pair{9895, 9}})
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, DATA_EMISSAO, SEQUENCIAL_ROMANEIO, VALOR_FRETE) VALUES (:P, :P2, 1, 9802, "
        "TRUNC(SYSDATE), 9890, :F)",
        {Variant(pedido), Variant(pedido), Variant(frete)});
  struct Item {
    int seq, pedido, produto;
    double peso, faturar;
  };
  // Order 9893 has no weight on its items and is weighed by its boxes. Order 9894 has no boxes and
  // goes by weight and units: 100 + 4 x 1.7 = 106.8, and 50 for the bone-in item, whose 3 units
  // add no tare.
  for (const Item& i : {Item{98931, 9893, 9881, 0, 0}, Item{98932, 9893, 9882, 0, 0},
                        Item{98941, 9894, 9881, 100, 4}, Item{98942, 9894, 9882, 50, 3},
                        Item{98951, 9895, 9881, 1000, 1}})
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, QUANTIDADE_PESO, QUANTIDADE_FATURAR) VALUES "
        "(:S, :P, :C, 1, 'P', 1, :Q, :F)",
        {Variant(i.seq), Variant(i.pedido), Variant(i.produto), Variant(i.peso),
         Variant(i.faturar)});
  // Boxes: 20 with a weighed tare of 1.25, 18 weighed without tare, 10 not weighed, and a
  // bone-in box of 30 whose weighed tare does not count.
  struct Caixa {
    int id, item;
    double peso;
    std::optional<double> tara;
  };
  // The results are 20 + 1.25 = 21.25, 18 + 1.7 = 19.7, 10 + 1.7 = 11.7, and 30 for the bone-in
  // box. A weighed tare of 0 is treated like a missing one.
  for (const Caixa& c : {Caixa{98811, 98931, 20, 1.25}, Caixa{98812, 98931, 18, 0},
                         Caixa{98813, 98931, 10, std::nullopt}, Caixa{98814, 98932, 30, 5}}) {
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
        "PESO) VALUES (:I, :S, :P)",
        {Variant(c.id), Variant(c.item), Variant(c.peso)});
    // A box that was not weighed has no entry row at all, which is a different path from an entry
    // with a tare of 0.
    if (c.tara)
      conn_->ExecSQL(
          "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, TARA_TOTAL) "
          "VALUES (:I, :I2, :T)",
          {Variant(c.id), Variant(c.id), Variant(*c.tara)});
  }
  // The invoiced quantities 7 and 5 give the 12,000 items the form shows.
  for (const auto& [nota, quantidade] : {std::pair{9893, 7}, std::pair{9894, 5}}) {
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, SITUACAO, CODIGO_CLIENTE, VALOR_TOTAL, SEQUENCIAL_ROMANEIO, "
        "SEQUENCIAL_PEDIDO) VALUES (:S, 1, :N, '1', TRUNC(SYSDATE), 'N', 9802, 1000, 9890, :P)",
        {Variant(nota), Variant(std::to_string(nota)), Variant(nota)});
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (:S, :S2, 1, :Q, 1)",
        {Variant(nota), Variant(nota), Variant(quantidade)});
  }
  // Only the first two orders are handed over; item 98951 of the third, with 1000, would swamp the
  // total if it were counted.
  TF_GerarFrete g(*conn_, ContextoGerarFrete{1, 9890, "C", {{9893, 9893}, {9894, 9894}}});
  g.FormShow();
  // 21.25 + 19.7 + 11.7 + 30 + (100 + 1.7 x 4) + 50
  EXPECT_EQ(g.edtPesoNotas->Text(), "239,450");
  // The weight to charge starts out equal to the weight worked out.
  EXPECT_EQ(g.edtConsiderarPeso->Text(), "239,450");
  EXPECT_EQ(g.edtQtdeItens->Text(), "12,000");
  EXPECT_EQ(g.edtValorTonelada->Text(), "80,00");
  // Proposed from the load list's carrier, without anything being typed.
  EXPECT_EQ(g.edtTransportadora->Text(), "9801");
  EXPECT_EQ(g.lblTransportadora->text().toStdString(), "TRANSPORTES RODOSUL LTDA");
  // Freight type C proposes payer 1; the type E of the manual case proposes 0.
  EXPECT_EQ(g.rgQuemPaga->ItemIndex(), 1);
  EXPECT_TRUE(g.gbManual->isHidden());
  EXPECT_FALSE(g.gbAutomatico->isHidden());
  EXPECT_EQ(
      conn_->SelectValue("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0").AsInteger(), 0);
}

TEST_F(FretesCTRC, UmManifestoDoFreteTomaAsNotasUmaVezESaiComOsItensAoSerExcluido) {
  // Counts in the database, so items that exist only in the open form are not included.
  auto itens = [this](double manifesto) {
    return conn_
        ->SelectValue(
            "SELECT COUNT(*) FROM KAPRO_PEC.ITEM_MANIFESTO_CARGA WHERE "
            "ID_MANIFESTO_CARGA = :M",
            {Variant(manifesto)})
        .AsInteger();
  };
  Seleciona({1202});
  ui::ModalRunner runner;
  double id = 0;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_ManifestoCargaDetalhe*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DBEditNumero->Text(), "302");
    EXPECT_EQ(d->DBEditFrete->Text(), "1202");
    EXPECT_EQ(d->DBEditData->Text(), DateToStr(DateOf(Now())));
    // Clicked twice on purpose: the second click must not bring the bill's two invoices in again.
    d->b_NotasClick();
    d->b_NotasClick();
    EXPECT_EQ(d->Q_ManifestoCargaItem.RecordCount(), 2);
    // The key is kept before saving, because the later checks look the manifest up after this
    // window has closed.
    id = d->MainTable->FieldByName("ID_MANIFESTO_CARGA").AsFloat();
    d->B_GravaClick();
  });
  lista_->B_ManifestoClick();
  ASSERT_TRUE(runner.Done());
  // One string covers three columns: generated, tied to bill id 9802, and issued by the user DEMO.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT SITUACAO || '/' || ID_FRETE_CTRC || '/' || USUARIO_EMISSAO "
                              "FROM KAPRO_PEC.MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :M",
                              {Variant(id)})
                .AsString(),
            "G/9802/DEMO");
  EXPECT_EQ(itens(id), 2);

  // Printed, the manifest takes over nothing; back to generated, it is deleted with its items.
  TF_ManifestoCarga manifestos(*conn_);
  manifestos.FormShow();
  manifestos.cbImpressos->setChecked(true);
  // The items are removed and the manifest marked printed by SQL. Starting from zero items, one
  // taken over by mistake would be noticed.
  conn_->ExecSQL("DELETE FROM KAPRO_PEC.ITEM_MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :M",
                 {Variant(id)});
  conn_->ExecSQL(
      "UPDATE KAPRO_PEC.MANIFESTO_CARGA SET SITUACAO = 'I' WHERE ID_MANIFESTO_CARGA = :M",
      {Variant(id)});
  // The list is read again to see the situation just written; the disabled change button depends
  // on it.
  manifestos.Atualizar();
  ASSERT_TRUE(manifestos.Q_ManifestoCarga.Locate("ID_MANIFESTO_CARGA", {Variant(id)}));
  EXPECT_FALSE(manifestos.B_Altera->isEnabled());
  ui::ModalRunner impresso;
  impresso.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_ManifestoCargaDetalhe*>(w);
    ASSERT_NE(d, nullptr);
    d->b_NotasClick();
    EXPECT_EQ(d->Q_ManifestoCargaItem.RecordCount(), 0);
    ui::CloseWindow(w);
  });
  // The change button is off for a printed manifest, so the detail is opened directly to try its
  // invoice button.
  manifestos.F_ManifestoCargaDetalhe->AlteraRegistro(manifestos.Q_ManifestoCarga);
  EXPECT_EQ(itens(id), 0);
  // One item is put back so that deleting the manifest has something to take with it.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.ITEM_MANIFESTO_CARGA (ID_ITEM_MANIFESTO_CARGA, SEQUENCIAL_NOTA_SAIDA, "
      "VALOR_NOTA, ID_MANIFESTO_CARGA) VALUES (9890, 9801, 1, :M)",
      {Variant(id)});
  dialogs_.Answer(ui::ModalResult::Yes);
  // A printed manifest goes back to generated first. The list is then searched again for the same
  // manifest, so that the delete acts on it.
  manifestos.B_LiberarClick();
  ASSERT_TRUE(manifestos.Q_ManifestoCarga.Locate("ID_MANIFESTO_CARGA", {Variant(id)}));
  dialogs_.Answer(ui::ModalResult::Yes);
  manifestos.B_ExcluiClick();
  // No row gives null, so this says the manifest is gone; the item count after it says that
  // nothing was orphaned.
  EXPECT_TRUE(
      conn_
          ->SelectValue("SELECT 1 FROM KAPRO_PEC.MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :M",
                        {Variant(id)})
          .IsNullOrEmpty());
  EXPECT_EQ(itens(id), 0);
}

// Follows one new bill from its proposed values to the stored row. Field values are set in the
// data set and the matching exit is then called by hand, as leaving the field would do.
TEST_F(FretesCTRC, UmFreteNovoNumeradoCalculadoEGravadoPeloDetalhe) {
  database::testing::ParametrosVendas(
      *conn_, 1, "IDENTIFICACAO_AMBIENTE_CTE, CONTROLA_CTRC_EMPRESA, ICMS_PAGO_TOMADOR", "2, 1, 1");
  // Two prices for the recipient's city at the same rate of 80, but with different types and
  // tolls, so a change of price shows in the type and the toll while the rate stays.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.PRECO_FRETE (SEQUENCIAL_PRECO_FRETE, CODIGO_EMPRESA, CIDADE, "
      "TIPO_FRETE, FRETE, VALOR_PEDAGIO) VALUES (9801, 1, 'RIBEIRAO PRETO', 1, 80, 7.3)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.PRECO_FRETE (SEQUENCIAL_PRECO_FRETE, CODIGO_EMPRESA, CIDADE, "
      "TIPO_FRETE, FRETE, VALOR_PEDAGIO) VALUES (9802, 1, 'RIBEIRAO PRETO', 2, 80, 12.5)");
  // The operation for a bill from SP to SP; the cargo nature's exit will pick it by the two
  // states.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.NATUREZA_OPERACAO_FRETE (ID_NATUREZA_OPERACAO_FRETE, UF_REMETENTE, "
      "UF_DESTINATARIO, CODIGO_NATUREZA_OPERACAO) VALUES (1, 'SP', 'SP', 5353)");
  // The list read its parameters when it was opened, so the ones changed above need another
  // reading.
  lista_->AbreParametros();
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
    ASSERT_NE(d, nullptr);
    data::DataSet& q = lista_->Q_Fretes;
    // The number proposed is the one after 1203. It is not reserved yet, which matters when the
    // bill is saved.
    EXPECT_EQ(q.FieldByName("NUMERO_CTRC").AsString(), "1204");
    EXPECT_EQ(q.FieldByName("SERIE").AsString(), "U");
    EXPECT_EQ(q.FieldByName("QUEMPAGA").AsString(), "0");
    // Type 3 stands until a price is chosen; prices 9801 and 9802 then set it to 1 and 2.
    EXPECT_EQ(q.FieldByName("TIPO_PRECO").AsString(), "3");
    EXPECT_EQ(q.FieldByName("SITUACAO_CTE").AsString(), "D");
    q.FieldByName("ID_ENTIDADE_REMETENTE").SetAsFloat(9801);
    d->RemetenteExit();
    q.FieldByName("ID_ENTIDADE_DESTINATARIO").SetAsFloat(9802);
    d->DestinatarioExit(false);
    EXPECT_EQ(q.FieldByName("CIDADE_DESTINATARIO").AsString(), "RIBEIRAO PRETO");
    q.FieldByName("ID_NATUREZA_CARGA").SetAsFloat(9801);
    d->NaturezaExit();
    // Needs both entities filled in first, because their states select the operation.
    EXPECT_EQ(q.FieldByName("CODIGO_NATUREZA_OPERACAO").AsFloat(), 5353);
    // 2500 kg at 80.00 a tonne, a toll and the ICMS the service taker pays.
    q.FieldByName("PESO_FRETE").SetAsFloat(2500);
    // The first price of the opened form leaves the toll; another price chosen brings its own,
    // the same price again leaves the typed one.
    d->PrecoFreteEnter();
    q.FieldByName("ID_PRECO_FRETE").SetAsFloat(9801);
    d->PrecoFreteExit();
    EXPECT_TRUE(q.FieldByName("VALOR_PEDAGIO").IsNull() ||
                q.FieldByName("VALOR_PEDAGIO").AsFloat() == 0);
    // 2500 kg is 2.5 tonnes, and 2.5 x 80 = 200.
    EXPECT_EQ(q.FieldByName("VALOR_SUBTOTAL").AsFloat(), 200);
    EXPECT_EQ(q.FieldByName("TIPO_PRECO").AsString(), "1");
    // Entering comes before the change because the exit has to know whether the price is another
    // one than before.
    d->PrecoFreteEnter();
    q.FieldByName("ID_PRECO_FRETE").SetAsFloat(9802);
    d->PrecoFreteExit();
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_PEDAGIO").AsFloat(), 12.5);
    EXPECT_EQ(q.FieldByName("TIPO_PRECO").AsString(), "2");
    // The clerk's own toll: going through the price field without changing it must not bring the
    // 12.5 back.
    q.FieldByName("VALOR_PEDAGIO").SetAsFloat(10);
    d->PrecoFreteEnter();
    d->PrecoFreteExit();
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_PEDAGIO").AsFloat(), 10);
    q.FieldByName("VALOR_PEDAGIO").SetAsFloat(12.5);
    q.FieldByName("ALIQUOTA").SetAsFloat(12);
    // The total is worked out before the tax rate is left, to give the tax its base, and again
    // after it, to take the tax in. The base is 200 + 12.5 = 212.5, the tax 12% of it, 25.5, and
    // the total 238.
    d->Calcula_Total();
    d->AliquotaExit();
    d->Calcula_Total();
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_ICMS").AsFloat(), 25.5);
    EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_TOTAL").AsFloat(), 238);
    q.FieldByName("ID_ENTIDADE_CONSIGNATARIO").SetAsFloat(9803);
    d->ConsignatarioExit();
    EXPECT_EQ(q.FieldByName("CIDADE_CONSIGNATARIO").AsString(), "SAO PAULO");
    EXPECT_EQ(q.FieldByName("CPF_CNPJ_CONSIGNATARIO").AsString(), "61222333000150");
    d->DBEditUFPlaca->SetText("XX");
    // An unknown state raises EAbort after its message, which keeps the clerk on the field.
    EXPECT_THROW(d->UFPlacaExit(), EAbort);
    EXPECT_EQ(Textos().back(),
              "Unidade de Federação não localizada! Verifique se foi informada corretamente.");
    // A valid state replaces the refused one, or the bill could not be saved below.
    q.FieldByName("UF_PLACA_V").SetAsString("SP");
    // A new bill's plate is typed into its mask, the space kept.
    d->DBEditPlaca->setCursorPosition(0);
    // Typed key by key from the start of the field, as only typing goes through the mask; seven
    // characters come out as eight with the space.
    QTest::keyClicks(d->DBEditPlaca, "ABC1D23");
    EXPECT_EQ(q.FieldByName("PLACA").AsString(), "ABC 1D23");
    q.FieldByName("ID_CIDADE_COLETA").SetAsFloat(1);
    q.FieldByName("ID_CIDADE_ENTREGA").SetAsFloat(2);
    // Another desk stores number 1204 meanwhile: this bill is stored as 1205.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_PEC.FRETE_CTRC (ID_FRETE_CTRC, NUMERO_CTRC, CODIGO_EMPRESA, SITUACAO) "
        "VALUES (9899, 1204, 1, 'P')");
    // Number 1204 is taken by now, so the save has to take the next free one instead of failing or
    // storing a second 1204.
    d->B_GravaClick();
  });
  lista_->B_NovoClick();
  ASSERT_TRUE(runner.Done());
  EXPECT_EQ(Situacao(1205), "P");
  EXPECT_DOUBLE_EQ(Coluna(1205, "VALOR_TOTAL").AsFloat(), 238);
  EXPECT_EQ(Coluna(1205, "LIBERADO").AsInteger(), 0);
  EXPECT_EQ(Coluna(1205, "CODIGO_EMPRESA").AsInteger(), 1);
  // Both states are joined in one comparison: the consignee's, taken from the entity, and the
  // plate's, set on the form.
  EXPECT_EQ(Coluna(1205, "UF_CONSIGNATARIO").AsString() + Coluna(1205, "UF_PLACA").AsString(),
            "SPSP");
  EXPECT_EQ(Coluna(1205, "PLACA").AsString(), "ABC 1D23");
}

// The special transport conditions by how the own invoice's products are kept: frozen wins
// over chilled; a third party's invoice or products kept otherwise add an empty line.
TEST_F(FretesCTRC, AsCondicoesDeTransporteVemDaConservacaoDosProdutosDaNotaPropria) {
  // The frozen type is stored with a trailing space, so the match has to ignore it.
  for (const auto& [id, descricao] :
       {std::pair{1, "CONGELADO "}, std::pair{2, "RESFRIADO"}, std::pair{3, "AMBIENTE"}})
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.TIPO_CONSERVACAO (ID_TIPO_CONSERVACAO, DESCRICAO) VALUES (:I, :D)",
        {Variant(id), Variant(descricao)});
  // Products 9871, 9872 and 9873 are kept frozen, chilled and at room temperature, in that order.
  for (int conservacao : {1, 2, 3})
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, SEQUENCIAL_PRODUTO, "
        "ID_TIPO_CONSERVACAO) VALUES (:C, 'PRODUTO', :S, :T)",
        {Variant(9870 + conservacao), Variant(9870 + conservacao), Variant(conservacao)});
  struct Nota {
    int seq;
    std::vector<int> produtos;
  };
  // A running number gives each invoice item a key of its own across all three invoices.
  int item = 98700;
  // The first invoice lists the chilled product before the frozen one, so frozen must win by rule
  // and not by order. The second mixes room temperature with chilled, and the third has room
  // temperature alone. Their numbers are ten times the key: 98710, 98720 and 98730.
  for (const Nota& n : {Nota{9871, {9872, 9871}}, Nota{9872, {9873, 9872}}, Nota{9873, {9873}}}) {
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, SITUACAO, CODIGO_CLIENTE, VALOR_TOTAL) VALUES (:S, 1, :N, '1', "
        "TRUNC(SYSDATE), 'N', 9802, 100)",
        {Variant(n.seq), Variant(std::to_string(n.seq * 10))});
    for (int produto : n.produtos)
      conn_->ExecSQL(
          "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, "
          "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (:I, :S, :P, 1, 1)",
          {Variant(++item), Variant(n.seq), Variant(produto)});
  }
  struct Caso {
    int nota, propria;
    std::string linha;
  };
  Seleciona({1201});
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
    ASSERT_NE(d, nullptr);
    data::DataSet& q = lista_->Q_Fretes;
    // The last case repeats the frozen invoice's number but as a third party's, so the products
    // must not be looked at.
    for (const Caso& c :
         {Caso{98710, 1, "MANTER CONGELADO DE -25C A -15C "},
          Caso{98720, 1, "MANTER RESFRIADO DE 0C A 5C "}, Caso{98730, 1, ""}, Caso{98710, 0, ""}}) {
      q.FieldByName("NOTA_SAIDA_TRANSPORTADA").SetAsFloat(c.nota);
      q.FieldByName("NOTA_PROPRIA").SetAsFloat(c.propria);
      // Put back each time because the conditions are added to the note; without it the lines of
      // earlier cases would pile up.
      q.FieldByName("OBSERVACAO").SetAsString("CARGA");
      d->CondicoesTransporte();
      EXPECT_EQ(q.FieldByName("OBSERVACAO").AsString(), "CARGA\n" + c.linha) << c.nota;
    }
    ui::CloseWindow(w);
  });
  // Declines the save that is offered as the changed bill is closed.
  dialogs_.Answer(ui::ModalResult::No);
  lista_->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

// The recipient's rural property fills the delivery address, unticking "Pr. Rural" clears it,
// and the entity search lists only the entities of a type the user is set up for.
TEST_F(FretesCTRC, APropriedadeRuralEAPesquisaDeEntidadesDoDetalhe) {
  // The property holds just a postal code, so the city and state have to come through the code's
  // row to this city.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (9871, "
      "'ARARAQUARA', 'SP')");
  conn_->ExecSQL("INSERT INTO KAPRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('14800000', 9871)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, NOME, "
      "DESCRICAO, CEP, INSCRICAO_PRODUTOR) VALUES (9871, 9802, 'SITIO', 'FAZENDA BOA VISTA', "
      "'14800000', 'P-123')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.SETUP_ENTIDADE (ID_SETUP_ENTIDADE, USERNAME) VALUES (1, 'DEMO')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM_SETUP_ENTIDADE (ID_ITEM_SETUP_ENTIDADE, ID_SETUP_ENTIDADE, "
      "ID_TIPO_ENTIDADE) VALUES (1, 1, 71)");
  // Entity 9803 has the user's type 71 and also 72; entity 9801 has 72 alone. The search must
  // therefore show one row, 9803, and not repeat it for its second type.
  for (const auto& [id, entidade, tipo] :
       {std::tuple{1, 9803, 71}, std::tuple{2, 9803, 72}, std::tuple{3, 9801, 72}})
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.RELACIONAMENTO_ENTIDADE (ID_RELACIONAMENTO_ENTIDADE, ID_ENTIDADE, "
        "ID_TIPO_ENTIDADE) VALUES (:I, :E, :T)",
        {Variant(id), Variant(entidade), Variant(tipo)});
  Seleciona({1201});
  ui::ModalRunner runner;
  runner
      .Then([&](QWidget* w) {
        auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
        ASSERT_NE(d, nullptr);
        data::DataSet& q = lista_->Q_Fretes;
        EXPECT_TRUE(d->DBEditPropriedadeDestinatario->isHidden());
        q.FieldByName("PROPRIEDADE_RURAL_DESTINATARIO").SetAsFloat(1);
        // The tick was set in the data set, so the click handler is called to bring the property
        // field into view.
        d->RuralClick();
        EXPECT_FALSE(d->DBEditPropriedadeDestinatario->isHidden());
        q.FieldByName("ID_PROPRIEDADE_DESTINATARIO").SetAsFloat(9871);
        d->PropriedadeDestinatarioExit(false);
        // Address, city and state are read from the bill, and the producer's registration from the
        // label beside it.
        EXPECT_EQ(q.FieldByName("ENDERECO_DESTINATARIO").AsString() + "|" +
                      q.FieldByName("CIDADE_DESTINATARIO").AsString() + "|" +
                      q.FieldByName("UF_DESTINATARIO").AsString() + "|" +
                      d->lblInscricaoDestinatario->text().toStdString(),
                  "FAZENDA BOA VISTA|ARARAQUARA|SP|P-123");
        q.FieldByName("PROPRIEDADE_RURAL_DESTINATARIO").SetAsFloat(0);
        d->RuralClick();
        // Unticking must clear the stored code as well as hide the field; otherwise a property no
        // longer seen would be saved with the bill.
        EXPECT_TRUE(q.FieldByName("ID_PROPRIEDADE_DESTINATARIO").IsNull());
        EXPECT_TRUE(d->DBEditPropriedadeDestinatario->isHidden());
        // This call waits while the search window is open and the second step chooses in it, so
        // the code can be checked on the next line.
        d->PesquisaCampo(d->DBEditConsignatario);
        EXPECT_EQ(q.FieldByName("ID_ENTIDADE_CONSIGNATARIO").AsFloat(), 9803);
        EXPECT_EQ(q.FieldByName("NOME_CONSIGNATARIO").AsString(),
                  "DISTRIBUIDORA DE CARNES PAULISTA LTDA");
        ui::CloseWindow(w);
      })
      .Then([&](QWidget* w) {
        // A cast to a reference throws when the window is of another type, so a wrong window
        // cannot be taken for an empty search.
        auto& pesquisa = dynamic_cast<SearchDialogBase&>(*w);
        EXPECT_EQ(pesquisa.Query.RecordCount(), 1);
        EXPECT_EQ(pesquisa.Query.FieldByName("Entidade").AsFloat(), 9803);
        pesquisa.B_OK->Click();
      });
  dialogs_.Answer(ui::ModalResult::No);
  lista_->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

// F3 in the empty cargo nature opens its lookup over the field: the field's required-field box
// waits until the clerk leaves the field inside the bill, not over the lookup.
TEST_F(FretesCTRC, APesquisaAbertaSobreUmCampoObrigatorioVazioNaoTrazOAviso) {
  const std::string aviso = "A Natureza da Carga é de preenchimento Obrigatório!";
  Seleciona({1201});
  ui::ModalRunner runner;
  std::vector<std::string> naPesquisa;
  runner
      .Then([&](QWidget* w) {
        auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
        ASSERT_NE(d, nullptr);
        lista_->Q_Fretes.FieldByName("ID_NATUREZA_CARGA").Clear();
        // The field may be on a page that is not showing, and a hidden widget cannot take the
        // focus, so its parents are shown up to the window.
        for (QWidget* c = d->DBEditNatureza; c != w; c = c->parentWidget()) c->show();
        d->DBEditNatureza->setFocus();
        QApplication::processEvents();
        // The lookup opens inside this key press; by the next line the second step has closed it
        // again.
        QTest::keyClick(d->DBEditNatureza, Qt::Key_F3);
        w->activateWindow();
        // Focus checks are reliable only once the window is active again after the lookup.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_TRUE(d->DBEditNatureza->hasFocus());
        // Moving on inside the bill asks for it.
        QTest::keyClick(d->DBEditNatureza, Qt::Key_Tab);
        QApplication::processEvents();
        // The warning was held back, not lost: leaving the empty field towards another field of
        // the bill brings it up.
        EXPECT_EQ(Textos().back(), aviso);
        dialogs_.Answer(ui::ModalResult::No);
        ui::CloseWindow(w);
      })
      .Then([&](QWidget* w) {
        ASSERT_NE(dynamic_cast<SearchDialogBase*>(w), nullptr);
        // The messages are copied while the lookup is open, because the warning that comes later
        // is expected and would hide a premature one.
        naPesquisa = Textos();
        ui::CloseWindow(w);
      });
  lista_->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(std::count(naPesquisa.begin(), naPesquisa.end(), aviso), 0);
}

// The trip is searched by its button only (F3 leaves it alone) and the chosen code is stored.
TEST_F(FretesCTRC, AViagemDaTransportadoraVemDoBotao) {
  // The only trip, with no date and no driver; it must still be listed.
  conn_->ExecSQL(
      "INSERT INTO KAPRO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, "
      "DATA, PLACA_VEICULO, CODIGO_MOTORISTA) VALUES (9871, 1, NULL, 'FRG9D71', NULL)");
  Seleciona({1201});
  ui::ModalRunner runner;
  runner
      .Then([&](QWidget* w) {
        auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
        ASSERT_NE(d, nullptr);
        // No key handler is attached to the field, so F3 has nothing to call.
        EXPECT_FALSE(d->DBEditViagem->OnKeyDown);
        // The search opens within this click and the second step confirms its one row; the code is
        // in the bill when the click returns.
        d->b_Viagem->Click();
        EXPECT_EQ(lista_->Q_Fretes.FieldByName("ID_VIAGEM_TRANSPORTADORA").AsFloat(), 9871);
        ui::CloseWindow(w);
      })
      .Then([&](QWidget* w) {
        auto& pesquisa = dynamic_cast<SearchDialogBase&>(*w);
        EXPECT_EQ(pesquisa.Query.RecordCount(), 1);
        EXPECT_EQ(pesquisa.Query.FieldByName("Placa Veículo").AsString(), "FRG9D71");
        pesquisa.B_OK->Click();
      });
  dialogs_.Answer(ui::ModalResult::No);
  lista_->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

// A bill with a fleet vehicle takes its make, plates and state and locks them; a code the fleet
// does not know leaves them open for typing.
TEST_F(FretesCTRC, OVeiculoDaFrotaPreencheEBloqueiaMarcaEPlacas) {
  // The make's name has 20 characters, and the bill takes the first 15 of them, "SCANIA R450 HIG".
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FRO.MARCA (CODIGO_MARCA, DESCRICAO) VALUES (9871, 'SCANIA R450 "
      "HIGHLINE')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO_EQUIPAMENTO, PLACA, "
      "CODIGO_MARCA, UF_PLACA, PLACA_CARRETA) VALUES (9871, 'CAVALO MECANICO', 'QWE1R23', 9871, "
      "'PR', 'ASD4F56')");
  Seleciona({1201});
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
    ASSERT_NE(d, nullptr);
    data::DataSet& q = lista_->Q_Fretes;
    EXPECT_FALSE(d->DBEditPlaca->isEnabled());           // the demo bill's vehicle is of the fleet
    EXPECT_TRUE(d->DBEditPlaca->inputMask().isEmpty());  // a stored bill's plate has no mask
    // The unknown code comes first, so the fields go from locked to open and then to locked again,
    // and both changes are seen.
    q.FieldByName("CODIGO_VEICULO").SetAsFloat(9999);
    d->VeiculoExit();
    EXPECT_EQ(Textos().back(), "O veículo informado não existe cadastrado no módulo patrimonial!");
    EXPECT_TRUE(d->DBEditPlaca->isEnabled());
    q.FieldByName("CODIGO_VEICULO").SetAsFloat(9871);
    d->VeiculoExit();
    EXPECT_EQ(q.FieldByName("DESCRICAO_VEICULO").AsString(), "CAVALO MECANICO");
    EXPECT_EQ(q.FieldByName("MARCA_VEICULO").AsString() + "|" + q.FieldByName("PLACA").AsString() +
                  "|" + q.FieldByName("UF_PLACA_V").AsString() + "|" +
                  q.FieldByName("PLACA_CARRETA").AsString(),
              "SCANIA R450 HIG|QWE1R23|PR|ASD4F56");
    for (ui::DBEdit* e : {d->DBEditMarca, d->DBEditPlaca, d->DBEditUFPlaca, d->DBEditPlacaCarreta})
      EXPECT_FALSE(e->isEnabled());
    // The fleet record brings no city for the plate, so that field stays open for the clerk.
    EXPECT_TRUE(d->DBEditCidadePlaca->isEnabled());
    ui::CloseWindow(w);
  });
  // Answers are used in the order queued: Ok for the message about the unknown vehicle, No for the
  // save offered at closing.
  dialogs_.Answer(ui::ModalResult::Ok).Answer(ui::ModalResult::No);
  lista_->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

// Two attempts on a bill that already carries an NF-e: a paper invoice, refused, and another NF-e,
// accepted. The detail's row count after each tells which one stayed.
TEST_F(FretesCTRC, AsNotasTransportadasDeUmFreteTemUmaEspecieSo) {
  Seleciona({1201});
  ui::ModalRunner runner;
  auto dialogo = [](QWidget* w) { return dynamic_cast<TF_Frete_CTRC_Nota*>(w); };
  runner
      .Then([&](QWidget* w) {
        auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->Q_FreteCTRCNota.RecordCount(), 1);  // the demo's own NF-e
        // Each call opens the invoice dialog and returns when it closes, so the steps below run in
        // between: the first leaves the count at 1, the second raises it to 2.
        d->IncluiNota();
        EXPECT_EQ(d->Q_FreteCTRCNota.RecordCount(), 1);
        d->IncluiNota();
        EXPECT_EQ(d->Q_FreteCTRCNota.RecordCount(), 2);
        ui::CloseWindow(w);
      })
      // A paper invoice is refused beside the NF-e; the species change cleared the number.
      .Then([&](QWidget* w) {
        TF_Frete_CTRC_Nota* n = dialogo(w);
        ASSERT_NE(n, nullptr);
        data::DataSet& q = *n->MainTable;
        // A number is filled in before the species changes, so there is something for the change
        // to clear.
        q.FieldByName("NUMERO_DOCUMENTO").SetAsFloat(123);
        q.FieldByName("MODELO_NF").SetAsString("1A");
        n->Paineis(true);
        EXPECT_TRUE(q.FieldByName("NUMERO_DOCUMENTO").IsNull());
        EXPECT_TRUE(n->pnlNFe->isHidden());
        // The refusal raises EAbort and the dialog stays open, so the step has to close it and
        // give the row up.
        EXPECT_THROW(n->B_GravaClick(), EAbort);
        ui::CloseWindow(w);
      })
      // A third party's NF-e by its key joins.
      .Then([&](QWidget* w) {
        TF_Frete_CTRC_Nota* n = dialogo(w);
        ASSERT_NE(n, nullptr);
        data::DataSet& q = *n->MainTable;
        q.FieldByName("NOTA_FISCAL_PROPRIA").SetAsFloat(0);
        n->Paineis(false);
        EXPECT_TRUE(n->pnlPropria->isHidden());
        // An NF-e access key has 44 digits, so this one has the right length.
        q.FieldByName("CHAVE_ACESSO_NFE").SetAsString(std::string(44, '3'));
        q.FieldByName("NUMERO_DOCUMENTO").SetAsFloat(4455);
        n->B_GravaClick();
      });
  // The species refusal, then the refused row given up when its dialog closes.
  dialogs_.Answer(ui::ModalResult::Ok).Answer(ui::ModalResult::No).Answer(ui::ModalResult::No);
  lista_->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
  const std::vector<std::string> t = Textos();
  ASSERT_FALSE(t.empty());
  // The refusal is the first message of the test; it names the species already on the bill.
  EXPECT_EQ(t.front(),
            "Não é possível inserir a nota com a espécie informada, pois já existe(m) nota(s) "
            "cadastras com a espécie NFe!\rSomente é possível inserir notas com a mesma espécie.");
  // Two rows in the database, the demo's NF-e and the third party's, and no paper invoice among
  // them.
  EXPECT_EQ(
      conn_
          ->SelectValue("SELECT COUNT(*) FROM KAPRO_PEC.FRETE_CTRC_NOTA WHERE ID_FRETE_CTRC = "
                        "9801 AND MODELO_NF = '55'")
          .AsInteger(),
      2);
}

// The own NF-e search lists the authorised and contingency NF-e with their outgoing invoice;
// the chosen one stores its outgoing invoice and number and shows its key.
TEST_F(FretesCTRC, APesquisaDaNFePropriaGuardaANotaDeSaida) {
  // One case for each outcome: authorised, contingency and a third situation that the search must
  // leave out.
  struct NFe {
    int id;
    const char* situacao;
    int forma;
  };
  // Figures are derived from the id so that each is recognisable: 9862 has the document number
  // 5862 and the key 35269862.
  for (const NFe& n : {NFe{9861, "A", 1}, NFe{9862, "E", 2}, NFe{9863, "C", 1}}) {
    conn_->ExecSQL(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, CHAVE_ACESSO, "
        "NUMERO_DOCUMENTO, SERIE, SITUACAO, FORMA_EMISSAO) VALUES (:I, 1, :C, :N, '1', :S, :F)",
        {Variant(n.id), Variant("3526" + std::to_string(n.id)), Variant(n.id - 4000),
         Variant(n.situacao), Variant(n.forma)});
    // Each NF-e gets an outgoing invoice under the same id, so the one left out is missing for its
    // situation and not for want of an invoice.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, SITUACAO, CODIGO_CLIENTE, VALOR_TOTAL, ID_NOTA_FISCAL) VALUES (:S, "
        "1, :N, '1', TRUNC(SYSDATE), 'N', 9802, 100, :I)",
        {Variant(n.id), Variant(std::to_string(n.id - 4000)), Variant(n.id)});
  }
  Seleciona({1201});
  ui::ModalRunner runner;
  IncluiNota(runner, [](QWidget* w, TF_Frete_CTRC_Nota& n) {
    // Opens the search as a third nested window, handled by the last step. The chosen row is
    // already in the data set when this returns.
    n.NotaSaidaClick();
    data::DataSet& q = *n.MainTable;
    EXPECT_EQ(q.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsFloat(), 9862);
    EXPECT_EQ(q.FieldByName("NUMERO_DOCUMENTO").AsFloat(), 5862);
    EXPECT_EQ(n.lblChave->text().toStdString(), "35269862");
    ui::CloseWindow(w);
  }).Then([&](QWidget* w) {
    auto& pesquisa = dynamic_cast<SearchDialogBase&>(*w);
    std::vector<double> listadas;
    for (pesquisa.Query.First(); !pesquisa.Query.Eof(); pesquisa.Query.Next())
      listadas.push_back(pesquisa.Query.FieldByName("Sequencial").AsFloat());
    EXPECT_NE(std::find(listadas.begin(), listadas.end(), 9861), listadas.end());
    EXPECT_EQ(std::find(listadas.begin(), listadas.end(), 9863), listadas.end());
    // The contingency NF-e is the one chosen, which also proves that it was listed.
    ASSERT_TRUE(pesquisa.Query.Locate("Sequencial", {Variant(9862)}));
    pesquisa.B_OK->Click();
  });
  // One answer for the invoice dialog and one for the bill's detail, both closed without saving.
  dialogs_.Answer(ui::ModalResult::No).Answer(ui::ModalResult::No);
  lista_->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

// Opening the bills of load list 9801 must show the pending 1201 and the printed 1202 together,
// with no tick made by the test.
TEST_F(FretesCTRC, EditarCTRCListaOsFretesDoRomaneioEmTodasAsSituacoes) {
  ui::ModalRunner runner;
  std::vector<double> numeros;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Fretes_CTRC*>(w);
    ASSERT_NE(f, nullptr);
    for (f->Q_Fretes.First(); !f->Q_Fretes.Eof(); f->Q_Fretes.Next())
      numeros.push_back(f->Q_Fretes.FieldByName("NUMERO_CTRC").AsFloat());
    // The start date has gone back to the bills' issue day, so the date filter does not hide them.
    EXPECT_EQ(f->DataInicial->Text(), "18/12/2026");
    ui::CloseWindow(w);
  });
  AbreFretesDoRomaneio(*conn_, 9801, nullptr);
  EXPECT_EQ(numeros, (std::vector<double>{1201, 1202}));
}

TEST(ManifestoCarga, TrintaETresItensPorPaginaERodapeEmCada) {
  data::MemTable q;
  // All columns are text except the value, which is picked out by its name.
  for (const char* c :
       {"NUMERO_CTRC", "SERIE_CONHECIMENTO", "NOTA_SAIDA", "SERIE_NOTA", "VALOR_TOTAL", "PLACA",
        "NUMERO_MANIFESTO", "CLIENTE", "EMPRESA", "OBSERVACAO", "CIDADE_EMPRESA"})
    q.AddFieldDef(
        c, std::string(c) == "VALOR_TOTAL" ? data::FieldType::Float : data::FieldType::String, 60);
  q.CreateDataSet();
  // One row more than a page holds. The last also belongs to another manifest, so the second page
  // must carry its own heading number.
  for (int i = 1; i <= 34; ++i) {
    q.Append();
    q.FieldByName("NOTA_SAIDA").SetAsString(std::to_string(1000 + i));
    q.FieldByName("NUMERO_MANIFESTO").SetAsString(i <= 33 ? "7" : "8");
    q.FieldByName("VALOR_TOTAL").SetAsFloat(i);
    q.Post();
  }
  auto servicos = std::make_shared<print::RecordingTextPrinterServices>();
  print::TextPrinter rd(servicos);
  // The page's size is set before Abrir starts the document.
  GeometriaManifestoCarga(rd);
  rd.CortaColunas = false;
  rd.Abrir();
  ImprimeManifestoCarga(rd, q, "CAMPINAS", kDia);
  const print::TextDocument& d = rd.Documento();
  ASSERT_EQ(d.pages.size(), 2u);
  // Reads a run of cells from one line; a cell never printed holds 0 and is read as a space, so
  // the result can be compared with plain text.
  auto celulas = [](const print::TextPage& p, int linha, int coluna, int n) {
    std::string s;
    for (int c = coluna; c < coluna + n; ++c)
      s += static_cast<char>(p.At(linha, c).ch ? p.At(linha, c).ch : ' ');
    return s;
  };
  EXPECT_EQ(celulas(d.pages[0], 41, 25, 4), "1033");
  EXPECT_EQ(celulas(d.pages[0], 45, 114, 8), "CAMPINAS");
  EXPECT_EQ(celulas(d.pages[1], 9, 25, 4), "1034");
  // Manifest "8" is printed with six digits, padded with zeros.
  EXPECT_EQ(celulas(d.pages[1], 4, 151, 6), "000008");
  EXPECT_EQ(celulas(d.pages[1], 45, 114, 8), "CAMPINAS");
}

TEST(BlocoObservacao, JuntaOsSegurosSemQuebrasETrazOResponsavel) {
  data::MemTable q;
  for (const char* c : {"OBSERVACAO", "NUMERO_RNTRC", "SEGURADORA", "NUMERO_APOLICE", "AVERBACAO"})
    q.AddFieldDef(c, data::FieldType::String, 400);
  q.AddFieldDef("RESPONSAVEL_SEGURO", data::FieldType::Float);
  q.CreateDataSet();
  q.Append();
  // Outer spaces are dropped, and the carriage return and the line feed each become a space, which
  // is why two spaces stand between the words.
  q.FieldByName("OBSERVACAO").SetAsString("  CARGA\r\nFRÁGIL ");
  // A policy number of nothing but spaces counts as empty and prints no caption.
  q.FieldByName("NUMERO_APOLICE").SetAsString("   ");
  // The party responsible for the insurance is filled in from the start but appears only once an
  // insurer is given; code 5 then reads "TOMADOR DO SERVICO".
  q.FieldByName("RESPONSAVEL_SEGURO").SetAsFloat(5);
  q.Post();
  EXPECT_EQ(BlocoObservacaoCTRC(q), "CARGA  FRÁGIL");
  q.Edit();
  q.FieldByName("SEGURADORA").SetAsString("SEGURA");
  q.Post();
  EXPECT_EQ(BlocoObservacaoCTRC(q),
            "CARGA  FRÁGIL  SEGURADORA SEGURA RESPONSAVEL SEGURO TOMADOR DO SERVICO");
}

}  // namespace
}  // namespace kapro::frete

namespace kapro::frete {
namespace {

// The clerk's road: "Altera", the toll typed over the stored one, Tab, "Grava": the bill is
// stored and the detail closes as "Sair" → "Sim" does; the figures open as the desk shows money.
TEST_F(FretesCTRC, GravaDoDetalheGuardaEFechaComoSairSim) {
  Seleciona({1201});
  ui::ModalRunner runner;
  // Starts as open, so the check after the list returns fails if the step never ran.
  bool aberto = true;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DBEditPedagio->text().toStdString(), "42,60");
    EXPECT_EQ(d->DBEditDespesas->text().toStdString(), "15,00");
    d->DBEditPedagio->setFocus();
    d->DBEditPedagio->selectAll();
    // The stored toll is selected first, so the typed figure replaces it and is not added to it.
    QTest::keyClicks(d->DBEditPedagio, "50,00");
    // Leaving the field hands the typed text to the data set before the save button is used.
    QTest::keyClick(d->DBEditPedagio, Qt::Key_Tab);
    d->B_Grava->Click();
    // Taken right after the save, before the step closes the window itself, so it tells whether
    // saving alone closed it.
    aberto = d->isVisible();
    // A desk left open after "Grava" is left by "Sair".
    if (aberto) d->B_Sair->Click();
  });
  lista_->B_AlteraClick();
  EXPECT_FALSE(aberto);
  // No message may show the data set's own technical wording to the clerk.
  for (const std::string& t : Textos()) EXPECT_EQ(t.find("Dataset"), std::string::npos) << t;
  EXPECT_DOUBLE_EQ(Coluna(1201, "VALOR_PEDAGIO").AsFloat(), 50);
}

// Every code field of bill 1201's detail: a code its table does not hold is refused, the field
// named, as it is left and again at the save, and nothing is stored.
TEST_F(FretesCTRC, OsCodigosQueATabelaNaoTemSaoRecusadosAoSairEAoGravar) {
  Seleciona({1201});
  using D = TF_Fretes_CTRC_Detalhe;
  // Each row ties a field of the form to its column and to the message expected, whose first words
  // are the caption the clerk sees beside that field.
  const teste::CodigoSemCadastro<D> casos[] = {
      {&D::DBEditRemetente, "ID_ENTIDADE_REMETENTE", "Remetente: código 99999 não cadastrado!"},
      {&D::DBEditDestinatario, "ID_ENTIDADE_DESTINATARIO",
       "Destinatário: código 99999 não cadastrado!"},
      {&D::DBEditConsignatario, "ID_ENTIDADE_CONSIGNATARIO",
       "Consignatário: código 99999 não cadastrado!"},
      {&D::DBEditTransportadora, "TRANSPORTADORA", "Transportadora: código 99999 não cadastrado!"},
      {&D::DBEditMotorista, "CODIGO_MOTORISTA", "Motorista: código 99999 não cadastrado!"},
      {&D::DBEditPrecoFrete, "ID_PRECO_FRETE", "Preço Frete: código 99999 não cadastrado!"},
      {&D::DBEditSituacaoTributaria, "SITUACAO_TRIBUTACAO_ICMS",
       "Sit. Trib. ICMS: código 99999 não cadastrado!"},
      {&D::DBEditCidadePlaca, "ID_CIDADE_PLACA", "Cidade: código 99999 não cadastrado!"},
      {&D::DBEditColeta, "ID_CIDADE_COLETA", "Local de Coleta: código 99999 não cadastrado!"},
      {&D::DBEditEntrega, "ID_CIDADE_ENTREGA", "Local da Entrega: código 99999 não cadastrado!"},
      {&D::DBEditNatureza, "ID_NATUREZA_CARGA", "Natureza da Carga: código 99999 não cadastrado!"},
      {&D::DBEditCFOP, "CODIGO_NATUREZA_OPERACAO", "CFOP: código 99999 não cadastrado!"},
  };
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<D*>(w);
    ASSERT_NE(d, nullptr);
    data::DataSet& q = lista_->Q_Fretes;
    // The three functions tell the helper how to save, how to read the stored value and how to put
    // a field back, so that one refused code does not get in the way of the next.
    teste::RecusaCodigosSemCadastro(
        w, *d, casos, dialogs_, [d] { d->Grava(); },
        [this](const char* coluna) { return Coluna(1201, coluna).AsString(); },
        [&](const char* coluna) { q.FieldByName(coluna).SetValue(Coluna(1201, coluna)); });
    // The vehicle's exit tells of it in its own words; the save refuses it, the field named.
    const Variant veiculo = Coluna(1201, "CODIGO_VEICULO");
    // The vehicle is tried apart from the table because its two messages differ: one on leaving
    // the field, another at the save.
    teste::DigitaESai(w, d->DBEditVeiculo, "99999");
    EXPECT_EQ(Textos().back(), "O veículo informado não existe cadastrado no módulo patrimonial!");
    EXPECT_THROW(d->Grava(), EAbort);
    EXPECT_EQ(Textos().back(), "Cód. Veículo: código 99999 não cadastrado!");
    // Compared with the value read before typing, so the refused save must have left the stored
    // vehicle as it was.
    EXPECT_EQ(Coluna(1201, "CODIGO_VEICULO").AsString(), veiculo.AsString());
    w->hide();
  });
  lista_->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

// A refused code clears the names the form shows of the code it replaced, in the data set and in
// the labels beside the field; nothing of it is stored.
TEST_F(FretesCTRC, UmCodigoRecusadoLimpaOsNomesMostradosDoAnterior) {
  using D = TF_Fretes_CTRC_Detalhe;
  data::DataSet& q = lista_->Q_Fretes;
  NoDetalhe(1201, [&](D& d) {
    // Gives back a function and not a text, because the same label is read twice: before the
    // refused code and after it.
    const auto rotulo = [&d](ui::Label* D::*l) {
      return [&d, l] { return (d.*l)->text().toStdString(); };
    };
    const auto campo = [&q](const char* c) {
      return [&q, c] { return q.FieldByName(c).AsString(); };
    };
    // The names shown are in labels for some codes and in fields of the data set for others; both
    // are reached through the same kind of function. The sender has two rows, one for its name and
    // one for its state.
    const struct {
      ui::DBEdit* D::*edit;
      const char* coluna;
      std::function<std::string()> mostrado;
    } casos[] = {
        {&D::DBEditRemetente, "ID_ENTIDADE_REMETENTE", rotulo(&D::lblNomeRemetente)},
        {&D::DBEditRemetente, "ID_ENTIDADE_REMETENTE", rotulo(&D::lblUFRemetente)},
        {&D::DBEditDestinatario, "ID_ENTIDADE_DESTINATARIO", rotulo(&D::lblNomeDestinatario)},
        {&D::DBEditConsignatario, "ID_ENTIDADE_CONSIGNATARIO", campo("NOME_CONSIGNATARIO")},
        {&D::DBEditTransportadora, "TRANSPORTADORA", campo("RAZAO_SOCIAL_TRANSPORTADORA")},
        {&D::DBEditMotorista, "CODIGO_MOTORISTA", campo("NOME_MOTORISTA")},
        {&D::DBEditCidadePlaca, "ID_CIDADE_PLACA", rotulo(&D::lblCidadePlaca)},
        {&D::DBEditColeta, "ID_CIDADE_COLETA", rotulo(&D::lblColeta)},
        {&D::DBEditEntrega, "ID_CIDADE_ENTREGA", rotulo(&D::lblEntrega)},
        {&D::DBEditNatureza, "ID_NATUREZA_CARGA", rotulo(&D::lblNatureza)},
    };
    for (const auto& c : casos) {
      SCOPED_TRACE(c.coluna);
      // The good code is taken from the database, both to compare after the refusal and to put
      // back for the next case.
      const Variant antes = Coluna(1201, c.coluna);
      // A name that was blank from the start would let the check after the refusal pass without
      // proving anything.
      EXPECT_FALSE(c.mostrado().empty());  // the demo bill's code names something
      teste::DigitaESai(&d, d.*c.edit, "99999");
      EXPECT_EQ(c.mostrado(), "");
      EXPECT_EQ(Coluna(1201, c.coluna).AsString(), antes.AsString());
      // Needed before the next case, above all for the sender: its second row would otherwise
      // start from labels already cleared.
      q.FieldByName(c.coluna).SetValue(antes);
      (d.*c.edit)->OnExit();  // the code restored shows its names again
    }
  });
}

// The transported invoices' buttons sit side by side in their group above the grid, not
// stacked over the page's first caption.
TEST_F(FretesCTRC, OsBotoesDasNotasFicamNaLinhaDoGrupo) {
  NoDetalhe(1201, [&](TF_Fretes_CTRC_Detalhe& d) {
    auto* pagina = d.findChild<QWidget*>("TS_Notas");
    auto* grupo = d.findChild<QWidget*>("gbNotas");
    ASSERT_NE(pagina, nullptr);
    ASSERT_NE(grupo, nullptr);
    // The page has to be the current one and the events handled, or the buttons would not yet have
    // their final places.
    d.PageControl1->setCurrentWidget(pagina);
    QApplication::processEvents();
    // Everything is converted to the page's coordinates, because the group and the buttons may
    // have different parents.
    const QRect noGrupo(grupo->mapTo(pagina, QPoint(0, 0)), grupo->size());
    std::vector<QRect> areas;
    for (ui::SpeedButton* b : {d.b_IncluiNota, d.b_AlteraNota, d.b_ExcluiNota}) {
      SCOPED_TRACE(b->objectName().toStdString());
      ASSERT_TRUE(b->isVisibleTo(&d));
      const QRect area(b->mapTo(pagina, QPoint(0, 0)), b->size());
      EXPECT_TRUE(noGrupo.contains(area));
      // Each button is compared with those before it, which covers every pair once.
      for (const QRect& outra : areas) EXPECT_FALSE(area.intersects(outra));
      areas.push_back(area);
    }
  });
}

// The demo's truck typed on a bill brings its make, plate and state, as the demo's bill of it
// stores them.
TEST_F(FretesCTRC, OCaminhaoDaDemonstracaoTrazMarcaPlacaEUF) {
  data::DataSet& q = lista_->Q_Fretes;
  NoDetalhe(1201, [&](TF_Fretes_CTRC_Detalhe& d) {
    // Another truck is typed first, so the bill's own truck typed next has to replace real values
    // and not merely keep them.
    teste::DigitaESai(&d, d.DBEditVeiculo, "83001");
    EXPECT_EQ(q.FieldByName("PLACA").AsString(), "ABC1D23");
    teste::DigitaESai(&d, d.DBEditVeiculo, "9701");
    EXPECT_EQ(q.FieldByName("MARCA_VEICULO").AsString() + "|" + q.FieldByName("PLACA").AsString() +
                  "|" + q.FieldByName("UF_PLACA_V").AsString(),
              "VOLVO|FRG9D71|SP");
  });
}

// A vehicle code the fleet lacks clears the name, make, plates and state of the vehicle it
// replaced; the refused save stores nothing of it.
TEST_F(FretesCTRC, OVeiculoRecusadoLimpaMarcaPlacasEUFSemGravar) {
  data::DataSet& q = lista_->Q_Fretes;
  NoDetalhe(1201, [&](TF_Fretes_CTRC_Detalhe& d) {
    // The bill starts with a make, so finding it null afterwards shows that it was cleared.
    EXPECT_EQ(q.FieldByName("MARCA_VEICULO").AsString(), "VOLVO");
    teste::DigitaESai(&d, d.DBEditVeiculo, "99999");
    EXPECT_EQ(Textos().back(), "O veículo informado não existe cadastrado no módulo patrimonial!");
    // The five fields the fleet record fills; they must be null, as any rest of the old vehicle
    // would describe one that is no longer named.
    for (const char* campo :
         {"DESCRICAO_VEICULO", "MARCA_VEICULO", "PLACA", "UF_PLACA_V", "PLACA_CARRETA"}) {
      SCOPED_TRACE(campo);
      EXPECT_TRUE(q.FieldByName(campo).IsNull());
    }
    EXPECT_THROW(d.Grava(), EAbort);
    // The form has lost the vehicle's data, but the stored bill still has its code, make, plate
    // and state.
    EXPECT_EQ(Coluna(1201, "CODIGO_VEICULO").AsInteger(), 9701);
    EXPECT_EQ(Coluna(1201, "MARCA_VEICULO").AsString() + "|" + Coluna(1201, "PLACA").AsString() +
                  "|" + Coluna(1201, "UF_PLACA").AsString(),
              "VOLVO|FRG9D71|SP");
    // A vehicle of the fleet without a make brings its plate and state all the same.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO_EQUIPAMENTO, PLACA, "
        "UF_PLACA) VALUES (9799, 'CARRETA SEM MARCA', 'TST1A23', 'MT')");
    // Follows straight after a refused code, so the plate and state can only come from the new
    // vehicle's record.
    teste::DigitaESai(&d, d.DBEditVeiculo, "9799");
    EXPECT_EQ(q.FieldByName("DESCRICAO_VEICULO").AsString(), "CARRETA SEM MARCA");
    EXPECT_EQ(q.FieldByName("PLACA").AsString() + "|" + q.FieldByName("UF_PLACA_V").AsString(),
              "TST1A23|MT");
    // The edit is checked as well as the field, since the clerk sees the edit.
    EXPECT_EQ(d.DBEditPlaca->Text(), "TST1A23");
  });
}

// Tab follows the screen on the vehicle's two rows: the plate's city, the driver and the trip
// after the trailer's plate, then the freight's values.
TEST_F(FretesCTRC, ATabulacaoSegueATela) {
  Seleciona({1201});
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
    ASSERT_NE(d, nullptr);
    // The order in which the fields are read on the screen; the test compares each field's next
    // stop with the one after it here.
    const std::vector<ui::DBEdit*> ordem = {
        d->DBEditTransportadora, d->DBEditVeiculo,      d->DBEditMarca,       d->DBEditPlaca,
        d->DBEditUFPlaca,        d->DBEditPlacaCarreta, d->DBEditCidadePlaca, d->DBEditMotorista,
        d->DBEditViagem,         d->DBEditPesoFrete,    d->DBEditPrecoFrete,  d->DBEditSubtotal};
    // Stops one short of the end because the last field has no successor in the list: twelve
    // fields make eleven pairs.
    for (size_t i = 0; i + 1 < ordem.size(); ++i) {
      EXPECT_EQ(teste::ProximaEdicao(ordem[i]), ordem[i + 1])
          << "after " << ordem[i]->objectName().toStdString();
    }
    w->hide();
  });
  dialogs_.Answer(ui::ModalResult::Ok).Answer(ui::ModalResult::No);
  lista_->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
}

// The bill's transported invoice and the load manifest: an unknown CFOP or freight bill refused
// on leaving and at the save, the field named, and no row of either stored.
TEST_F(FretesCTRC, OCFOPDaNotaEOFreteDoManifestoSemCadastroSaoRecusados) {
  // The rows are counted before and after, so a row stored by a refused save is found whatever its
  // key.
  const auto linhas = [this](const char* tabela) {
    return conn_->SelectValue(std::string("SELECT COUNT(*) FROM KAPRO_PEC.") + tabela).AsInteger();
  };
  const int notas = linhas("FRETE_CTRC_NOTA");
  const int manifestos = linhas("MANIFESTO_CARGA");
  Seleciona({1201});
  ui::ModalRunner runner;
  IncluiNota(runner, [&](QWidget* w, TF_Frete_CTRC_Nota& n) {
    teste::RecusadoAoSairEAoGravar(w, n.edtCFOP, "9999", "CFOP: código 9999 não cadastrado!",
                                   dialogs_, [&n] { n.Grava(); });
    // The new row is given up before the window closes, so that closing does not try to save it.
    n.MainTable->Cancel();
    ui::CloseWindow(w);
  });
  lista_->B_AlteraClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(linhas("FRETE_CTRC_NOTA"), notas);

  Seleciona({1202});
  ui::ModalRunner manifesto;
  manifesto.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_ManifestoCargaDetalhe*>(w);
    ASSERT_NE(d, nullptr);
    // Goes through both moments of refusal, leaving the field and saving, with the same message
    // expected.
    teste::RecusadoAoSairEAoGravar(w, d->DBEditFrete, "99999",
                                   "Frete CTRC: código 99999 não cadastrado!", dialogs_,
                                   [d] { d->Grava(); });
    d->MainTable->Cancel();
    w->hide();
  });
  lista_->B_ManifestoClick();
  EXPECT_TRUE(manifesto.Done());
  EXPECT_EQ(linhas("MANIFESTO_CARGA"), manifestos);
}

// The title dialog's codes typed and confirmed without leaving them: an unknown cost object,
// species or account refused, the field named, the dialog kept open and nothing printed.
TEST_F(FretesCTRC, ODialogoDoTituloRecusaCodigosSemCadastro) {
  ConfiguraFrete();
  const std::string situacao = Situacao(1201);
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* d = dynamic_cast<TF_Fretes_CTRC_Titulo*>(w);
    ASSERT_NE(d, nullptr);
    // Each row points to one of the dialog's code groups, so the same steps serve the cost object,
    // the species and the account.
    const struct {
      TF_Fretes_CTRC_Titulo::Codigo TF_Fretes_CTRC_Titulo::*campo;
      const char* mensagem;
    } casos[] = {
        {&TF_Fretes_CTRC_Titulo::ObjetoReceber, "Objeto de Custo: código 99999 não cadastrado!"},
        {&TF_Fretes_CTRC_Titulo::Especie, "Espécie Cobrança: código 99999 não cadastrado!"},
        {&TF_Fretes_CTRC_Titulo::ContaReceber, "Empenho: código 99999 não cadastrado!"},
    };
    for (const auto& c : casos) {
      SCOPED_TRACE(c.mensagem);
      ui::Edit* edit = (d->*c.campo).Edit;
      // The proposed code is kept and put back at the end of the round; with two wrong codes at
      // once the message could name the other field.
      const std::string antes = edit->Text();
      // A group may be locked by its proposal, so the edit is enabled before the wrong code is put
      // in.
      edit->setEnabled(true);
      edit->SetText("99999");
      // OK is called without leaving the field, so the confirmation has to check the code by
      // itself. EAbort keeps the dialog open for the correction.
      EXPECT_THROW(d->B_OKClick(), EAbort);
      EXPECT_EQ(Textos().back(), c.mensagem);
      EXPECT_TRUE(w->isVisible());
      edit->SetText(antes);
    }
    // Closed without being confirmed, so the print command must stop there and leave the bill's
    // situation as it was.
    ui::CloseWindow(w);
  });
  Seleciona({1201});
  lista_->B_ImprimeClick();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(Situacao(1201), situacao);
}

}  // namespace
}  // namespace kapro::frete
