// The bank-instruction form for many titles, driven as a user would: standalone (one title,
// several selected titles, removal bringing a title back, confirmation) and in goods-return
// mode (the complement from the return's totals, the rows linked to the return, the close
// check and its "No").
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <tuple>

#include "core/pasta_privada.h"
#include "framework/app/form_registry.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/instructions/U_Instrucao_Titulo.h"
#include "receivables/settlement/U_DevolucaoMercadoria.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/receivables/base_liquidacao.h"

namespace kapro::teste {
namespace {

// Drives the bank-instruction form by calling its event handlers directly, against a test database
// and with scripted dialogs. The flow runs from choosing an instruction, through marking or
// positioning on titles and answering the detail dialog, to pending lines in Q_Instrucao, which
// the confirmation writes to INSTRUCAO_TITULO. The helpers share the form's Q_Titulo cursor, so a
// call that lists titles moves the row the next click would act on. A dialog step must be queued
// before the click that opens the dialog. The derived fixture adds a goods return, whose totals
// supply the complement and the amount checked on closing.
class TelaInstrucao : public ::testing::Test {
 protected:
  // Qt widgets can't be built before the application object exists, so it is ensured once ahead of
  // the first form.
  static void SetUpTestSuite() { EnsureQtApp(); }
  TelaInstrucao() {
    // Fixes the clock the form sees at 14:24 of the settlement day (0.6 of a day), whatever the
    // machine's date.
    ambiente.now = TDateTime(kHojeLiquidacao.Value + 0.6);
    // Instruction 4 takes a numeric complement, which is what brings in the check against negative
    // amounts; 9 has no complement type.
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
        "GERA_REMESSA, TIPO_COMPLEMENTO, COMPLEMENTO) VALUES (4, 'Concessão de Abatimento', 1, "
        "'N', 1)");
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
        "GERA_REMESSA, TIPO_COMPLEMENTO, COMPLEMENTO) VALUES (9, 'Pedido de Baixa', 1, NULL, 0)");
  }
  // The instruction form goes before the goods-return form, and both while the connection, the
  // dialogs and the environment they were built under still exist.
  ~TelaInstrucao() override {
    form.reset();
    retorno.reset();
  }
  // FormShow is called by hand, so the form's opening logic runs without a window being shown or
  // an event loop being entered.
  void Abre() {
    form = std::make_unique<TF_Instrucao_Titulo>(*base.Conn);
    form->FormShow();
  }
  // Setting the text moves no focus, so the exit handler that looks the instruction up has to be
  // called explicitly. A refused code shows up as a message in `dialogs`, not as a result here.
  void Instrucao(const char* codigo) {
    form->Edit_Instrucao->SetText(codigo);
    form->Edit_InstrucaoExit();
  }
  // Marks the title rows whose keys are given.
  void Marca(std::initializer_list<double> chaves) {
    // Row numbers are gathered first and selected afterwards, because the scan moves the dataset
    // cursor. A row's number in the grid is its position in Q_Titulo. A key that isn't listed is
    // passed over without an error.
    std::vector<int> linhas;
    int linha = 0;
    for (form->Q_Titulo.First(); !form->Q_Titulo.Eof(); form->Q_Titulo.Next(), ++linha)
      for (double c : chaves)
        if (form->Q_Titulo.FieldByName("Chave").AsFloat() == c) linhas.push_back(linha);
    form->Q_Titulo.First();
    // Marks from an earlier call are cleared, so the selection holds just the keys given; the Rows
    // flag extends the mark from column 0 to the whole row.
    QItemSelectionModel* s = form->DBGrid1->selectionModel();
    s->clear();
    for (int l : linhas)
      s->select(form->DBGrid1->model()->index(l, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Leaves the cursor on the title that b_adicionaClick is to take when no rows are marked. If the
  // key isn't listed, the cursor ends past the last row and nothing is reported.
  void Posiciona(double chave) {
    for (form->Q_Titulo.First(); !form->Q_Titulo.Eof(); form->Q_Titulo.Next())
      if (form->Q_Titulo.FieldByName("Chave").AsFloat() == chave) return;
  }
  // The listed titles of this fixture (the base holds others), in key order.
  std::vector<double> Titulos() {
    // Keys up to 6000 belong to the base's other titles and are left out. The scan leaves Q_Titulo
    // at its end, so position again before adding; the sort means that these checks say nothing
    // about the grid's own order.
    std::vector<double> r;
    for (form->Q_Titulo.First(); !form->Q_Titulo.Eof(); form->Q_Titulo.Next())
      if (form->Q_Titulo.FieldByName("Chave").AsFloat() > 6000)
        r.push_back(form->Q_Titulo.FieldByName("Chave").AsFloat());
    std::sort(r.begin(), r.end());
    return r;
  }
  // Answers the detail dialog with `complemento` typed, OK.
  ui::ModalRunner::Step Detalhe(std::string complemento) {
    // The text is captured by value because the step runs later, inside the click that opens the
    // dialog, when this call's parameter is gone. The dialog too is looked up at that moment, not
    // when the step is made.
    return [this, complemento](QWidget*) {
      TF_Instrucao_Titulo_Detalhe* d = Dialogo();
      form->Q_Instrucao.FieldByName("COMPLEMENTO").SetAsString(complemento);
      d->B_OK->Click();
    };
  }
  TF_Instrucao_Titulo_Detalhe* Dialogo() { return form->F_Instrucao_Titulo_Detalhe; }
  // The instruction rows as "title:instruction:complement", by title.
  std::string Instrucoes() {
    // Reads the whole table, so rows a test inserted itself appear as well, and an empty table
    // gives an empty string. A complement may hold a comma of its own: "6102:4:12,5,6103:4:3" is
    // two rows, 12,5 on title 6102 and 3 on 6103.
    auto s = base.Conn->Prepare(
        "SELECT SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, COMPLEMENTO FROM "
        "KAPRO_FIN.INSTRUCAO_TITULO ORDER BY SEQUENCIAL_TITULO_RECEBER, "
        "CODIGO_INSTRUCAO_COBRANCA");
    s->Execute();
    std::string r;
    while (s->Next())
      r += (r.empty() ? "" : ",") + s->AsString(0) + ":" + s->AsString(1) + ":" + s->AsString(2);
    s->Close();
    return r;
  }

  BaseLiquidacao base;
  ui::RecordingDialogs dialogs;
  // Declared after `dialogs`, which it refers to, so that on destruction the redirection ends
  // before the recorder goes. The same order holds for the environment pair below.
  ui::ScopedDialogs scoped{dialogs};
  ui::FixedEnvironment ambiente;
  ui::ScopedEnvironment ambienteAtivo{ambiente};
  std::unique_ptr<TF_DevolucaoMercadoria> retorno;
  std::unique_ptr<TF_Instrucao_Titulo> form;
};

// Follows the pending lines from the first title to the confirmation, with the title list and the
// total in Label6 checked along the way.
TEST_F(TelaInstrucao, UmTituloDepoisVariosRemoveEConfirma) {
  Abre();
  EXPECT_EQ(Titulos(), (std::vector<double>{6101, 6102, 6103, 6104, 6105}));
  // With no pending line there is nothing to confirm, so the button starts disabled; it must be so
  // again after the confirmation has emptied the lines.
  EXPECT_FALSE(form->b_confirmar->isEnabled());
  Instrucao("4");
  EXPECT_EQ(form->Lb_Instrucao->text().toStdString(), "Concessão de Abatimento");
  {
    // The runner must exist and hold its step before the click, since the click doesn't return
    // until the dialog is closed.
    ui::ModalRunner runner;
    runner.Then(Detalhe("12,5"));
    Posiciona(6102);
    form->b_adicionaClick();
    EXPECT_TRUE(runner.Done());
  }
  // The title with a pending line leaves the list.
  EXPECT_EQ(Titulos(), (std::vector<double>{6101, 6103, 6104, 6105}));
  {
    ui::ModalRunner runner;
    runner.Then(Detalhe("3"));
    // Two titles are marked but one step is queued: a single dialog answers for the whole
    // selection, and its complement goes to each marked title.
    Marca({6103, 6105});
    form->b_adicionaClick();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(Titulos(), (std::vector<double>{6101, 6104}));
  EXPECT_EQ(form->Q_Instrucao.RecordCount(), 3);
  // The total adds the open values of the instructed titles, not their complements: 50 for 6102,
  // 300 for 6103 and 80 for 6105 make 430,00. Taking 6105 out below leaves 350,00.
  EXPECT_EQ(form->Label6->text().toStdString(), "430,00");
  // Removing the current line (the last added) brings its title back.
  form->Q_Instrucao.Last();
  form->b_removeClick();
  EXPECT_EQ(Titulos(), (std::vector<double>{6101, 6104, 6105}));
  EXPECT_EQ(form->Label6->text().toStdString(), "350,00");
  // A cancelled dialog adds nothing.
  {
    ui::ModalRunner runner;
    runner.Then([this](QWidget*) {
      // The dialog shown whole at its size; its picture kept in the user's scratch folder.
      EXPECT_EQ(ui::CutControls(Dialogo()), std::vector<std::string>{});
      Dialogo()->grab().save(QString::fromStdString(
          (std::filesystem::path(PastaTemporariaPrivada()) / "kapro_instrucao_titulo_detalhe.png")
              .string()));
      Dialogo()->B_Cancela->Click();
    });
    Marca({6101, 6104});
    form->b_adicionaClick();
  }
  EXPECT_EQ(form->Q_Instrucao.RecordCount(), 2);
  // Confirming stores the two remaining lines, empties the pending set and clears the instruction
  // code. The total label is expected to keep its last figure, 350,00.
  form->b_confirmarClick();
  EXPECT_EQ(Instrucoes(), "6102:4:12,5,6103:4:3");
  EXPECT_EQ(form->Q_Instrucao.RecordCount(), 0);
  EXPECT_EQ(form->Label6->text().toStdString(), "350,00");
  EXPECT_FALSE(form->b_confirmar->isEnabled());
  EXPECT_EQ(form->Edit_Instrucao->Text(), "");
  EXPECT_EQ(dialogs.Messages().back().text, "Operação confirmada !");
}

// A species change to another bank's registered collection: the species' rates shown, and the
// manual title then carries the species' fine (a percentage, as CALCULO_MULTA is not
// "METODO_C") and its daily interest as an amount (50,00 x 0,5 % = 0,25 a day).
TEST_F(TelaInstrucao, TrocaDeEspecieLevaMultaEMoraDaEspecie) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
      "GERA_REMESSA, TIPO_COMPLEMENTO, COMPLEMENTO, CAMPO_MODIFICACAO) VALUES (31, "
      "'Alteração de Espécie', 1, 'C', 1, 'I')");
  // The two rates are percentages: 2 is shown as "2,00" and 0.5 as "0,50". They reach the title
  // differently, the fine as the rate itself and the daily interest converted to money.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, "
      "CODIGO_BANCO, PERCENTUAL_MULTA, PERCENTUAL_MORA_DIARIA) VALUES (6191, 'Sicoob "
      "Registrada', 'CO', 756, 2, 0.5)");
  Abre();
  Instrucao("31");
  form->Edit_Especie->SetText("6191");
  form->Edit_EspecieExit();
  EXPECT_EQ(form->lblMultaValor->text().toStdString(), "2,00");
  EXPECT_EQ(form->lblMoraDiariaValor->text().toStdString(), "0,50");
  // The local company is set before the account is selected, and both before the title is added.
  // Account number 12345 is stored on the instruction as its key, 10.
  form->EdtEmpresaLocal->SetText("1");
  form->SelecionaEmpresaLocal(false);
  form->EdtContaCorrente->SetText("12345");
  // A fatal check, since the stored account tested further down depends on this selection having
  // worked.
  ASSERT_TRUE(form->SelecionaContaCorrente(false));
  Posiciona(6102);
  // No dialog step is queued: the complement comes from the species chosen on the form, which is
  // why the stored row reads 6191 where a typed amount would otherwise stand.
  form->b_adicionaClick();
  form->b_confirmarClick();
  EXPECT_EQ(Instrucoes(), "6102:31:6191");
  EXPECT_EQ(base.Texto("SELECT SEQ_CONTA_CORRENTE FROM KAPRO_FIN.INSTRUCAO_TITULO"), "10");
  // A column name can't be a bound parameter, so it is joined into the SQL from this fixed pair of
  // names. The name is also printed on failure, to tell which of the two amounts was off.
  for (auto [coluna, esperado] : {std::pair{"MULTA", 2.0}, std::pair{"MORA_DIARIA", 0.25}})
    EXPECT_NEAR(base.Conn
                    ->SelectValue(std::string("SELECT ") + coluna +
                                  " FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                                  "SEQUENCIAL_TITULO_RECEBER = 6102")
                    .AsFloat(),
                esperado, 1e-9)
        << coluna;
}

// Covers the refusals in the order a user meets them: an unknown code, a code reserved for another
// user, then a complement the dialog won't accept.
TEST_F(TelaInstrucao, RecusasDaInstrucaoEDoComplemento) {
  Abre();
  Instrucao("77");
  EXPECT_EQ(dialogs.Messages().back().text, "Instrução cobrança inválida !");
  // One row for another user is enough to shut this session out of instruction 9. Without such a
  // row the same code is accepted, as the search-and-add test shows.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA_USUARIO (CODIGO_INSTRUCAO_COBRANCA, USERNAME) "
      "VALUES (9, 'OUTRO')");
  Instrucao("9");
  EXPECT_NE(dialogs.Messages().back().text.find(
                "não tem permissão na instrução de cobrança: \"Pedido de Baixa\""),
            std::string::npos);
  // The refused instruction must not stay in force: the click adds no line, and no dialog step is
  // waiting for it.
  form->b_adicionaClick();
  EXPECT_EQ(form->Q_Instrucao.RecordCount(), 0);
  // A negative numeric complement keeps the dialog open until a valid one is typed.
  Instrucao("4");
  {
    ui::ModalRunner runner;
    // Both attempts happen in one step because the dialog stays open between them.
    // ModalResult::None after the first OK is the proof that -1 didn't close it; the second OK,
    // with 1, ends the modal loop.
    runner.Then([this](QWidget*) {
      TF_Instrucao_Titulo_Detalhe& d = *Dialogo();
      form->Q_Instrucao.FieldByName("COMPLEMENTO").SetAsString("-1");
      d.B_OK->Click();
      EXPECT_EQ(d.GetModalResult(), ui::ModalResult::None);
      form->Q_Instrucao.FieldByName("COMPLEMENTO").SetAsString("1");
      d.B_OK->Click();
    });
    form->b_adicionaClick();
  }
  // The whole message log is searched, so the check doesn't depend on the refusal being the latest
  // message.
  EXPECT_NE(std::find_if(dialogs.Messages().begin(), dialogs.Messages().end(),
                         [](const ui::MessageRequest& m) {
                           return m.text == "Não são permitidos valores negativos!";
                         }),
            dialogs.Messages().end());
  EXPECT_EQ(form->Q_Instrucao.RecordCount(), 1);
}

// Closed folders: 6101 and 6105 travelled on closed load list 7201, 6102 on the open list
// 7202, 6104 on the closed one but already instructed to the bank; 6105 is a promissory note.
TEST_F(TelaInstrucao, PastasFechadasEEspecie) {
  // Title 6103 is deliberately given neither this collection species nor an order on a load list,
  // so it must not turn up among the closed folders.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES "
      "(6190, 'Cobrança Registrada', 'CO')");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.ESPECIE_TITULO SET REMESSA_BANCARIA = 1 WHERE CODIGO_ESPECIE IN ('DM', "
      "'NPR')");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET ID_ESPECIE_COBRANCA = 6190 WHERE "
      "SEQUENCIAL_TITULO_RECEBER IN (6101, 6102, 6104, 6105)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_ESPECIE = 'NPR' WHERE "
      "SEQUENCIAL_TITULO_RECEBER = 6105");
  // DATA_BAIXA is what closes a load list: 7201 has one, 7202 is inserted without it.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, DATA_BAIXA) VALUES (7201, "
      "TO_DATE('05/03/2025', 'DD/MM/YYYY'))");
  base.Conn->ExecSQL("INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (7202)");
  // Builds the path from title to order to load list that the closed-folder search depends on. For
  // 6101 it is order 7301 on list 7201.
  for (auto [titulo, pedido, romaneio] :
       {std::tuple{6101, 7301, 7201}, std::tuple{6102, 7302, 7202}, std::tuple{6104, 7304, 7201},
        std::tuple{6105, 7305, 7201}}) {
    // The values are given in the order in which the names first appear, and a repeated name takes
    // one value: here :T fills both the link's own key and the title, so two values serve three
    // places.
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) VALUES (:T, :T, :P)",
        {Variant(titulo), Variant(pedido)});
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_ROMANEIO (SEQUENCIAL_ITEM_ROMANEIO, SEQUENCIAL_ROMANEIO, "
        "SEQUENCIAL_PEDIDO) VALUES (:P, :R, :P)",
        {Variant(pedido), Variant(romaneio)});
  }
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) VALUES (7401, 9, "
      "6104, TO_DATE('06/03/2025', 'DD/MM/YYYY'), '.')");
  Abre();
  form->Word_Search->SetText("");
  // Ticked in this order to show that the second box clears the first; the other way round would
  // leave CheckBox2 off and no folder filter would apply.
  form->CheckBox1->setChecked(true);
  form->CheckBox2->setChecked(true);
  EXPECT_FALSE(form->CheckBox1->isChecked());
  EXPECT_FALSE(form->edEspecie->isEnabled());
  form->B_PesquisaClick();
  // 6102 falls out for its open list, 6103 for having none, and 6104 for its stored instruction
  // 7401.
  EXPECT_EQ(Titulos(), (std::vector<double>{6101, 6105}));
  form->cbEspecie->setChecked(true);
  EXPECT_TRUE(form->edEspecie->isEnabled());
  form->edEspecie->SetText("NPR");
  // The exit handler is called by hand to resolve the code and show its name; the list itself
  // changes with the next search.
  form->edEspecieExit();
  EXPECT_EQ(form->lbEspecie->text().toStdString(), "Nota Promissória");
  form->B_PesquisaClick();
  EXPECT_EQ(Titulos(), (std::vector<double>{6105}));
  // Unticking the folders drops the species too: the designed list again.
  form->CheckBox2->setChecked(false);
  EXPECT_FALSE(form->cbEspecie->isChecked());
  form->B_PesquisaClick();
  // 6104 is listed again in spite of its stored instruction: that exclusion belongs to the
  // closed-folder search, not to the ordinary list.
  EXPECT_EQ(Titulos(), (std::vector<double>{6101, 6102, 6103, 6104, 6105}));
}

// SpeedButton2Click searches, adds what it finds to the titles found before and instructs the
// first match in one go, so each successful search needs a dialog step queued.
TEST_F(TelaInstrucao, PesquisarEIncluirJuntaOsAchadosEInstruiOPrimeiro) {
  Abre();
  Instrucao("9");
  form->Word_Search->SetText("OUTRO");
  {
    ui::ModalRunner runner;
    // The dialog opens for instruction 9 as well, although its COMPLEMENTO flag is 0, so a text is
    // still typed.
    runner.Then(Detalhe("."));
    form->SpeedButton2Click();
    EXPECT_TRUE(runner.Done());
  }
  // 6105 was found, instructed, and so left the list of the titles found.
  ASSERT_EQ(form->Q_Instrucao.RecordCount(), 1);
  EXPECT_EQ(form->Q_Instrucao.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat(), 6105);
  EXPECT_EQ(Titulos(), std::vector<double>{});
  form->Word_Search->SetText("BOI GORDO");
  {
    ui::ModalRunner runner;
    runner.Then(Detalhe("."));
    form->SpeedButton2Click();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(form->Q_Instrucao.RecordCount(), 2);
  form->Q_Instrucao.Last();
  // Which of the four matches comes first isn't fixed by this test, so the key is read from the
  // new line and the expected remainder worked out from it.
  const double instruido = form->Q_Instrucao.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
  std::vector<double> restantes{6101, 6102, 6103, 6104};
  restantes.erase(std::find(restantes.begin(), restantes.end(), instruido));
  // 6105, found by the first search, is still missing here because its line is pending.
  EXPECT_EQ(Titulos(), restantes);
  // No match: nothing added, the titles found before stay listed.
  form->Word_Search->SetText("NINGUEM");
  // No step is queued, as a search without matches must not open the dialog.
  form->SpeedButton2Click();
  EXPECT_EQ(form->Q_Instrucao.RecordCount(), 2);
  EXPECT_EQ(Titulos(), restantes);
  // Removing a pending line brings its title back among those found.
  form->Q_Instrucao.Last();
  // The cursor is on the line added by the second search, so that title returns. 6105's line stays
  // pending, which keeps it out of the list below.
  form->b_removeClick();
  EXPECT_EQ(Titulos(), (std::vector<double>{6101, 6102, 6103, 6104}));
}

// Checks the order of the rows and also the SQL text, since a sort that wrapped the previous sort
// would give the right order while the statement grew with each click.
TEST_F(TelaInstrucao, OrdenaPorColunaSemAninhar) {
  Abre();
  form->Word_Search->SetText("");
  form->B_PesquisaClick();
  // Keeps the dataset's own order, unlike Titulos(), which sorts and would hide the effect under
  // test.
  const auto chaves = [this] {
    std::vector<double> r;
    for (form->Q_Titulo.First(); !form->Q_Titulo.Eof(); form->Q_Titulo.Next())
      if (form->Q_Titulo.FieldByName("Chave").AsFloat() > 6000)
        r.push_back(form->Q_Titulo.FieldByName("Chave").AsFloat());
    return r;
  };
  // Counts how often a fragment occurs in the current SQL; the search resumes one character after
  // each hit, so the count ends when no further hit is found.
  const auto contagem = [this](const std::string& trecho) {
    const std::string sql = form->Q_Titulo.SQL.Text();
    int n = 0;
    for (size_t p = sql.find(trecho); p != std::string::npos; p = sql.find(trecho, p + 1)) ++n;
    return n;
  };
  // The unsorted statement may already contain this fragment, so later counts are compared with
  // this starting figure and not with a fixed number.
  const int aninhado = contagem("SELECT * FROM (");
  // By value the order is 50 for 6102, 80 for 6105, 100 for 6101, 300 for 6103, then 6104 as the
  // largest.
  form->OrdenaPorColuna("Valor");
  EXPECT_EQ(chaves(), (std::vector<double>{6102, 6105, 6101, 6103, 6104}));
  form->OrdenaPorColuna("Numero");
  EXPECT_EQ(chaves(), (std::vector<double>{6101, 6102, 6103, 6104, 6105}));
  // Two sorts have run, yet one wrapper and one ORDER BY marker are expected: the second sort
  // replaces the first instead of enclosing it.
  EXPECT_EQ(contagem("SELECT * FROM ("), aninhado + 1);
  EXPECT_EQ(contagem("/* Clausula ORDER BY T */"), 1);
  // The next rebuild starts again from the search, without the sort.
  form->Montar_SQL_Titulo();
  EXPECT_EQ(contagem("/* Clausula ORDER BY T */"), 0);
}

// The host's opener of the goods-return mode: the returned order's titles, the return's
// instruction chosen, the search locked.
TEST_F(TelaInstrucao, ModoDevolucaoAbertoSozinho) {
  // Ties both titles to order 7001, the order passed to the opener below.
  for (int titulo : {6101, 6104})
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
        "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) VALUES (:T, :T, 7001)",
        {Variant(titulo)});
  bool visto = false;
  ui::ModalRunner runner;
  // The opener builds its own form, so the fixture's `form` stays null and the step works on the
  // widget it is handed. No goods-return form exists here either, unlike in the derived fixture.
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Instrucao_Titulo*>(w);
    // A failed ASSERT leaves just this step, not the test; `visto` then stays false and is caught
    // after the call.
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->devolucao);
    EXPECT_EQ(f->Edit_Instrucao->Text(), "4");
    EXPECT_EQ(f->Lb_Instrucao->text().toStdString(), "Concessão de Abatimento");
    EXPECT_FALSE(f->B_Pesquisa->isEnabled());
    // Keys aren't filtered by 6000 here: the list must hold the order's titles and no others from
    // the base.
    std::vector<double> chaves;
    for (f->Q_Titulo.First(); !f->Q_Titulo.Eof(); f->Q_Titulo.Next())
      chaves.push_back(f->Q_Titulo.FieldByName("Chave").AsFloat());
    std::sort(chaves.begin(), chaves.end());
    EXPECT_EQ(chaves, (std::vector<double>{6101, 6104}));
    visto = true;
    // The opener doesn't return until the form is closed. Nothing was instructed, so the table
    // must still be empty afterwards.
    f->close();
  });
  std::string erro;
  EXPECT_EQ(AbreFormRegistrado(*base.Conn, "TF_Instrucao_Titulo_Devolucao",
                               {"SEQUENCIAL_PEDIDO=7001", "CODIGO_INSTRUCAO_COBRANCA=4"},
                               [&](const std::string& m) { erro = m; }),
            ResultadoAbertura::Aberto)
      << erro;
  EXPECT_TRUE(visto);
  EXPECT_EQ(Instrucoes(), "");
}

TEST(TruncarInstrucao, ArredondaPelaTerceiraCasa) {
  const std::pair<double, double> casos[] = {
      {10.0, 10.0}, {10.234, 10.23}, {10.235, 10.24}, {10.2449, 10.24}, {0.999, 1.0}};
  for (auto [valor, esperado] : casos)
    EXPECT_NEAR(TF_Instrucao_Titulo::Truncar(valor), esperado, 1e-9) << valor;
}

// Return mode: the returned order 7001 holds titles 6101 and 6104.
class TelaInstrucaoDevolucao : public TelaInstrucao {
 protected:
  // Runs after the base constructor, so instructions 4 and 9 already exist when the parameters
  // name them. The goods-return form is filled in completely before the instruction form is shown.
  TelaInstrucaoDevolucao() {
    for (auto [rel, titulo] : {std::pair{7101, 6101}, std::pair{7102, 6104}})
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
          "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) VALUES (:R, :T, 7001)",
          {Variant(rel), Variant(titulo)});
    // Both whole and partial returns use instruction 4; a partial return whose species has no
    // electronic collection uses 9.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.PARAMETROS SET CODIGO_INSTRUCAO_INTEGRAL = 4, "
        "CODIGO_INSTRUCAO_PARCIAL = 4, INSTRUCAO_PARCIAL_DEPOSITO = 9 WHERE CODIGO_EMPRESA = 1");
    retorno = std::make_unique<TF_DevolucaoMercadoria>(*base.Conn);
    retorno->Edit_Pedido->SetText("7001");
    retorno->id_devolucao_pedido = 88;
    retorno->RadiveRadioGroup1->SetItemIndex(0);
    retorno->RadiveRadioGroup2->SetItemIndex(1);
    retorno->Q_Parametros.codigo_instrucao_integral = 4;
    // Two separate figures: the closing check compares with TOTAL_DESCONTO, while the proposed
    // complement comes from TOTAL_DESCONTO_2 plus TOTAL_VALOR_ICMS_ST. Here both are 150, the
    // second as 140 + 10; tests that change one must think of the other.
    retorno->Q_WorkItemPedido.TOTAL_DESCONTO = 150;
    retorno->Q_WorkItemPedido.TOTAL_DESCONTO_2 = 140;
    retorno->Q_WorkItemPedido.TOTAL_VALOR_ICMS_ST = 10;
    form = std::make_unique<TF_Instrucao_Titulo>(*base.Conn);
    form->devolucao = true;
    // The return form supplies the title query; its parameter can be set only once the text is in
    // place, and the query is opened after that.
    form->Q_Titulo.SQL.SetText(retorno->Q_InstrucaoTitulo);
    form->Q_Titulo.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(7001);
    form->Q_Titulo.Open();
    // Code and description are set directly, without the exit handler, so the test can tell that
    // FormShow leaves them as they were.
    form->Edit_Instrucao->SetText("4");
    form->Lb_Instrucao->setText("Concessão de Abatimento");
    form->FormShow();
  }
};

TEST_F(TelaInstrucaoDevolucao, ComplementoDosTotaisVinculoEConferencia) {
  EXPECT_EQ(Titulos(), (std::vector<double>{6101, 6104}));
  EXPECT_EQ(form->Lb_Instrucao->text().toStdString(), "Concessão de Abatimento");
  // Whole return: 6101's open value (100,00) is below 140 + 10, 6104's is not.
  std::string visto;
  {
    ui::ModalRunner runner;
    // The proposed complement is read inside the step, while the dialog is open, and accepted
    // unchanged.
    runner.Then([this, &visto](QWidget*) {
      TF_Instrucao_Titulo_Detalhe& d = *Dialogo();
      visto = d.DBEdit1->Text();
      d.B_OK->Click();
    });
    Posiciona(6101);
    form->b_adicionaClick();
  }
  EXPECT_EQ(visto, "100");
  // An instructed title stays listed until the confirmation.
  EXPECT_EQ(Titulos(), (std::vector<double>{6101, 6104}));
  {
    ui::ModalRunner runner;
    runner.Then([this, &visto](QWidget*) {
      TF_Instrucao_Titulo_Detalhe& d = *Dialogo();
      visto = d.DBEdit1->Text();
      d.B_OK->Click();
    });
    Posiciona(6104);
    form->b_adicionaClick();
  }
  // 6104's open value covers the return, so the proposal is the full 140 + 10. It is formatted as
  // "150,00", whereas the title's own value above came as "100".
  EXPECT_EQ(visto, "150,00");
  form->b_confirmarClick();
  EXPECT_EQ(Instrucoes(), "6101:4:100,6104:4:150,00");
  // The join counts links that point to an instruction really stored, so a link with a wrong key
  // would not make up the 2.
  EXPECT_EQ(base.Texto("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO D INNER JOIN "
                       "KAPRO_FIN.INSTRUCAO_TITULO I ON I.SEQUENCIAL_INSTRUCAO_RECEBER = "
                       "D.SEQUENCIAL_INSTRUCAO_RECEBER WHERE D.ID_DEVOLUCAO_PEDIDO = 88"),
            "2");
  // The confirmed titles leave the list; the instruction stays chosen.
  EXPECT_EQ(Titulos(), std::vector<double>{});
  // Unlike the standalone mode, which clears the code after confirming, the return keeps its
  // instruction for further titles.
  EXPECT_EQ(form->Edit_Instrucao->Text(), "4");
  // 250 instructed against a return of 150: "No" removes this session's rows and keeps the
  // form open; an instruction of an earlier session or already sent stays.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "SEQUENCIAL_REMESSA, CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, "
      "COMPLEMENTO) VALUES (99, 5, 9, 6104, TRUNC(SYSDATE), '.')");
  // The answer must be set before PodeFechar asks. The check adds 100 and 150 and finds 250
  // against 150.
  dialogs.Answer(ui::ModalResult::No);
  EXPECT_FALSE(form->PodeFechar());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Valor da Instrução (R$ 250,00) não confere com o Valor Total da Devolução (R$ "
            "150,00). Deseja Continuar!");
  EXPECT_EQ(Instrucoes(), "6104:9:.");
  // Nothing instructed now against 150: "Yes" closes.
  dialogs.Answer(ui::ModalResult::Yes);
  EXPECT_TRUE(form->PodeFechar());
}

// A return of R$ 1.150,00 on title 6104 (open value 2.000,00) and 100,00 on 6101: a row that
// fails rolls the whole confirmation back; the complement is stored as the closing check reads
// it, so the check passes at 1.250,00; a "No" deletes this form's instructions only.
TEST_F(TelaInstrucaoDevolucao, ConfirmacaoInteiraEComplementoDeMilhar) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET VALOR = 2000 WHERE SEQUENCIAL_TITULO_RECEBER = 6104");
  // The dataset still holds the old value of 6104, so it is reopened to read the 2.000,00.
  form->Q_Titulo.Close();
  form->Q_Titulo.Open();
  // Gives 6104 a proposal of 1140 + 10 = 1.150,00, while 6101 is limited to its open 100,00.
  // Together they make the 1.250,00 set as the return's total.
  retorno->Q_WorkItemPedido.TOTAL_DESCONTO_2 = 1140;
  retorno->Q_WorkItemPedido.TOTAL_DESCONTO = 1250;
  // An unsent instruction of an earlier session on 6104.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) "
      "VALUES (97, 9, 6104, TRUNC(SYSDATE) - 10, 'antiga')");
  const auto adiciona = [&] {
    for (double titulo : {6101.0, 6104.0}) {
      // A fresh runner for each title, because each addition opens its own dialog.
      ui::ModalRunner runner;
      runner.Then([this](QWidget*) { Dialogo()->B_OK->Click(); });
      Posiciona(titulo);
      form->b_adicionaClick();
    }
  };
  adiciona();
  // The second row's key is taken: the first row goes back with it.
  const double proxima =
      base.Conn->SelectValue("SELECT KAPRO_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL FROM DUAL").AsFloat();
  // Reading NEXTVAL has used up one number, so the two rows will ask for the next two: if it gave
  // 40, they get 41 and 42, and 42 is the one occupied here.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) "
      "VALUES (:K, 9, 6101, TRUNC(SYSDATE), 'ocupa')",
      {Variant(proxima + 2)});
  EXPECT_ANY_THROW(form->b_confirmarClick());
  // Just the two rows inserted by the test remain, and no link to return 88: instructions and
  // links belong to the same transaction.
  EXPECT_EQ(Instrucoes(), "6101:9:ocupa,6104:9:antiga");
  EXPECT_EQ(base.Texto("SELECT COUNT(*) FROM KAPRO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO "
                       "WHERE ID_DEVOLUCAO_PEDIDO = 88"),
            "0");
  base.Conn->ExecSQL("DELETE FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE COMPLEMENTO = 'ocupa'");
  // The pending lines survive the failed attempt, so confirming again is enough, without adding
  // the titles anew.
  form->b_confirmarClick();
  // The complement is stored as "1150,00", without a thousands point, though messages print
  // 1.250,00 with one.
  EXPECT_EQ(Instrucoes(), "6101:4:100,6104:4:1150,00,6104:9:antiga");
  const size_t antes = dialogs.Messages().size();
  EXPECT_TRUE(form->PodeFechar());
  EXPECT_EQ(dialogs.Messages().size(), antes);
  // Lowering the total makes the check fail, 1.250,00 against 1.000,00. The row 'antiga' is on
  // 6104 too, so its survival shows that deletion isn't done by title.
  retorno->Q_WorkItemPedido.TOTAL_DESCONTO = 1000;
  dialogs.Answer(ui::ModalResult::No);
  EXPECT_FALSE(form->PodeFechar());
  EXPECT_EQ(dialogs.Messages().back().text,
            "Valor da Instrução (R$ 1.250,00) não confere com o Valor Total da Devolução (R$ "
            "1.000,00). Deseja Continuar!");
  EXPECT_EQ(Instrucoes(), "6104:9:antiga");
}

TEST_F(TelaInstrucaoDevolucao, ConferenciaSemPerguntaQuandoConfere) {
  // Matches the 100,00 that 6101 will be given: its open value is still below 140 + 10, so the
  // proposal is limited to it.
  retorno->Q_WorkItemPedido.TOTAL_DESCONTO = 100;
  {
    ui::ModalRunner runner;
    runner.Then([this](QWidget*) { Dialogo()->B_OK->Click(); });
    Posiciona(6101);
    form->b_adicionaClick();
  }
  form->b_confirmarClick();
  // The message count is taken before closing, so an unwanted question would show as a higher
  // count even though its answer let the form close.
  const size_t antes = dialogs.Messages().size();
  EXPECT_TRUE(form->PodeFechar());
  EXPECT_EQ(dialogs.Messages().size(), antes);
  // A partial return switches the instruction by the species: without electronic collection
  // to the deposit instruction.
  retorno->RadiveRadioGroup2->SetItemIndex(0);
  // Species 5001 has no electronic collection yet, so the parameter INSTRUCAO_PARCIAL_DEPOSITO
  // applies and 4 gives way to 9.
  form->Edit_Especie->SetText("5001");
  form->Edit_EspecieExit();
  EXPECT_EQ(form->Edit_Instrucao->Text(), "9");
  EXPECT_EQ(form->Lb_Instrucao->text().toStdString(), "Pedido de Baixa");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.ESPECIE_COBRANCA SET COBRANCA_ELETRONICA = 1 WHERE "
      "ID_ESPECIE_COBRANCA = 5001");
  // Leaving the field again reads the species afresh; now that it is electronic,
  // CODIGO_INSTRUCAO_PARCIAL applies and the code returns to 4.
  form->Edit_EspecieExit();
  EXPECT_EQ(form->Edit_Instrucao->Text(), "4");
}

}  // namespace
}  // namespace kapro::teste
