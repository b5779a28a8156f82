/*
 * Plays whole sessions of the detail forms against a test database: a form is built over the
 * fixture's data source, the user's keys and clicks run inside it, and then the rows, the
 * transaction and the dialogs are checked. NovoRegistro and AlteraRegistro show the form modally
 * and come back once it is closed, so the script has to be queued before them. Answers to dialogs
 * are queued beforehand too, in the order in which the questions will come. ExcluiRegistro and
 * CliqueTitulo are called directly, without a script.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/exceptions.h"
#include "framework/forms/C_DetailGrid2.h"
#include "framework/forms/C_DetailGrid5.h"
#include "framework/forms/traducao.h"
#include "platform/data/data_source.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/forms/test_db.h"

namespace kapro {
namespace {

using ui::ModalResult;

// A customer detail form as a business form would derive it.
template <class Base>
class DetalheCliente : public Base {
 public:
  // Base is a template parameter, so its members are reached through this->; an unqualified
  // Client() or OnShow would not be looked up in the base class.
  explicit DetalheCliente(data::DataSource* source) {
    edCodigo = new ui::DBEdit("DBEdit1", this->Client());
    edNome = new ui::DBEdit("DBEdit2", this->Client());
    grid = new ui::DBGrid("DBGrid1", this->Client());
    for (ui::DBEdit* e : {edCodigo, edNome}) e->SetDataSource(source);
    edCodigo->SetDataField("CODIGO");
    edNome->SetDataField("NOME");
    grid->SetDataSource(source);
    // The handler set here calls FormShow itself, so the base's show step still runs, and then
    // counts the showing. The tests read the count to tell a repeated show from a single one.
    this->OnShow = [this] {
      this->FormShow();
      ++shows;
    };
  }
  ui::DBEdit* edCodigo;
  ui::DBEdit* edNome;
  ui::DBGrid* grid;
  int shows = 0;
};

// The members depend on one another in the order they are declared: the query uses the connection,
// the source points at the query, and the scope refers to the recording dialogs. Destruction runs
// backwards, so nothing outlives what it points to. A form made in a test body is gone before
// these members are.
class DetailForm : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }
  TestDb db;
  Clientes clientes{db.conn.get()};
  data::DataSource source{&clientes.query};
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
};

// Plays the user inside a modal form; a form the script leaves open is a failure (and is
// hidden so the test goes on).
void Script(ui::ModalRunner& runner, std::function<void()> script) {
  // The script is captured by value because the parameter ends with this call, while the runner
  // plays it later. What the script itself captures by reference must still exist when the form is
  // shown.
  runner.Then([script](QWidget* w) {
    script();
    if (w->isVisible()) {
      ADD_FAILURE() << w->objectName().toStdString() << " left open";
      w->hide();
    }
  });
}

// The keys go in after the text already there: " Y" typed on "Alfa Carnes" gives "Alfa Carnes Y".
void Type(QWidget* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClicks(edit, text);
}

TEST_F(DetailForm, NewRecordIsSavedInOneTransactionAndNewStartsAnother) {
  auto* form = ui::CreateForm<DetalheCliente<TF_DetailGrid5>>(&source);
  // The raw pointer keeps the derived type for reaching the edits and buttons; the unique_ptr owns
  // the form and deletes it through QWidget's virtual destructor.
  std::unique_ptr<QWidget> owner(form);
  ui::ModalRunner runner;
  Script(runner, [&] {
    EXPECT_EQ(clientes.query.State(), data::DataSetState::Insert);
    Type(form->edCodigo, "10");
    Type(form->edNome, "Delta");
    form->B_Novo->Click();  // saves and inserts the next one; the show handler runs again
    EXPECT_EQ(form->shows, 2);
    EXPECT_EQ(clientes.query.State(), data::DataSetState::Insert);
    Type(form->edCodigo, "11");
    Type(form->edNome, "Epsilon");
    form->B_Grava->Click();
  });
  // Returns after B_Grava has closed the form, so the counts below see both records: 10, saved by
  // B_Novo, and 11, saved by B_Grava.
  form->NovoRegistro(clientes.query);
  EXPECT_EQ(db.Count("CODIGO IN (10, 11)"), 2);
  // The caller opened no transaction here, so none may be left open, and no change may be left
  // waiting in the query.
  EXPECT_FALSE(db.conn->InTransaction());
  EXPECT_FALSE(clientes.query.UpdatesPending());
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(DetailForm, ClosingAChangedRecordAsksYesNoCancel) {
  auto* form = ui::CreateForm<DetalheCliente<TF_DetailGrid5>>(&source);
  std::unique_ptr<QWidget> owner(form);
  // Cancel keeps the form open; No drops the change.
  dialogs.Answer(ModalResult::Cancel).Answer(ModalResult::No);
  {
    ui::ModalRunner runner;
    Script(runner, [&] {
      // The first click on B_Sair uses up the Cancel answer and the second the No, which is why
      // exactly two questions are counted afterwards.
      Type(form->edNome, " X");
      form->B_Sair->Click();
      EXPECT_TRUE(form->isVisible());
      form->B_Sair->Click();
    });
    form->AlteraRegistro(clientes.query);
  }
  EXPECT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Dados alterados. Deseja gravar o registro?");
  EXPECT_EQ(db.Count("NOME = 'Alfa Carnes'"), 1);
  // The dropped change must leave the query's record as well as the table, since the same form
  // edits that record again below.
  EXPECT_EQ(clientes.query.FieldByName("NOME").AsString(), "Alfa Carnes");

  // Yes saves.
  dialogs.Answer(ModalResult::Yes);
  ui::ModalRunner runner;
  Script(runner, [&] {
    Type(form->edNome, " Y");
    QTest::keyClick(form->edNome, Qt::Key_Escape);  // Sair1 clicks B_Sair
  });
  form->AlteraRegistro(clientes.query);
  // The name is "Alfa Carnes Y" and not "Alfa Carnes X Y", so nothing of the dropped edit came
  // back with the second one.
  EXPECT_EQ(db.Count("NOME = 'Alfa Carnes Y'"), 1);
}

TEST_F(DetailForm, FailedSaveRollsBackTheCallersTransactionAndStaysInEdit) {
  auto* form = ui::CreateForm<DetalheCliente<TF_DetailGrid5>>(&source);
  std::unique_ptr<QWidget> owner(form);
  // Runs as part of the save. The first insert succeeds and the second repeats CODIGO 1, which the
  // table already holds, so the failure comes when there is already work to undo.
  form->OnCommit = [&](bool) {
    db.conn->ExecSQL("INSERT INTO KAPRO.CLIENTE_TESTE (CODIGO, NOME) VALUES (99, 'Log')");
    db.conn->ExecSQL("INSERT INTO KAPRO.CLIENTE_TESTE (CODIGO, NOME) VALUES (1, 'Duplicado')");
  };
  // The caller's transaction is open, with a change of its own in it, before the form is shown.
  // That change lets the last count tell whether the whole transaction was undone or just the
  // form's part.
  db.conn->StartTransaction();
  db.conn->ExecSQL("UPDATE KAPRO.CLIENTE_TESTE SET UF = 'XX' WHERE CODIGO = 5");
  dialogs.Answer(ModalResult::Ok).Answer(ModalResult::No);  // the error box, then the question
  ui::ModalRunner runner;
  Script(runner, [&] {
    Type(form->edNome, " Z");
    form->B_Grava->Click();
    // The error went to the handler; the form is open, editing, with the typed value.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(clientes.query.State(), data::DataSetState::Edit);
    EXPECT_EQ(form->edNome->Text(), "Alfa Carnes Z");
    // The record still counts as changed after the failed save, so leaving asks, and the queued No
    // drops it.
    form->B_Sair->Click();
  });
  form->AlteraRegistro(clientes.query);
  // Stops the test here if there is no message, since the next check reads the first one.
  ASSERT_GE(dialogs.Messages().size(), 1u);
  // SQLite's text of the duplicate key ("UNIQUE constraint failed") or the server's.
  EXPECT_NE(
      QString::fromStdString(dialogs.Messages()[0].text).indexOf("unique", 0, Qt::CaseInsensitive),
      -1);
  EXPECT_FALSE(db.conn->InTransaction());
  // One count covers the three writes: the caller's UF on record 5, the log row 99 and the name
  // typed in the form. Zero means that none of them survived.
  EXPECT_EQ(db.Count("UF = 'XX' OR CODIGO = 99 OR NOME LIKE '%Z'"), 0);
}

TEST_F(DetailForm, SaveJoinsTheCallersTransactionAndLeavesItsCommitToTheCaller) {
  auto* form = ui::CreateForm<DetalheCliente<TF_DetailGrid5>>(&source);
  std::unique_ptr<QWidget> owner(form);
  db.conn->StartTransaction();
  db.conn->ExecSQL("UPDATE KAPRO.CLIENTE_TESTE SET UF = 'XX' WHERE CODIGO = 5");
  ui::ModalRunner runner;
  Script(runner, [&] {
    Type(form->edNome, " Z");
    form->B_Grava->Click();
  });
  form->AlteraRegistro(clientes.query);
  EXPECT_TRUE(dialogs.Messages().empty());
  // The save must not end a transaction it did not start. An ASSERT is used because the rollback
  // below needs it to be open.
  ASSERT_TRUE(db.conn->InTransaction());
  EXPECT_EQ(db.Count("NOME = 'Alfa Carnes Z'"), 1);
  // The caller's action is one: its rollback takes the form's save with it.
  db.conn->Rollback();
  EXPECT_EQ(db.Count("UF = 'XX' OR NOME LIKE '%Z'"), 0);
}

TEST_F(DetailForm, ReadOnlyShowingAndItsRestore) {
  auto* form = ui::CreateForm<DetalheCliente<TF_DetailGrid5>>(&source);
  std::unique_ptr<QWidget> owner(form);
  form->Adiciona1->setEnabled(false);  // disabled before: stays so after the restore
  // The right is set before the form is shown; the showing that follows closes the buttons, the
  // menu items and the grid, but leaves the ways out enabled.
  db.conn->Session().NoUpdate = true;
  {
    ui::ModalRunner runner;
    Script(runner, [&] {
      EXPECT_FALSE(form->B_Novo->isEnabled());
      EXPECT_FALSE(form->B_Grava->isEnabled());
      EXPECT_TRUE(form->B_Sair->isEnabled());
      EXPECT_FALSE(form->Grava1->isEnabled());
      EXPECT_TRUE(form->Sair1->isEnabled());
      EXPECT_TRUE(form->grid->ReadOnly());
      // Keys sent to the edit must change nothing, so B_Sair has no question to ask. No answer is
      // queued for one.
      Type(form->edNome, " W");
      form->B_Sair->Click();  // asks nothing
    });
    form->AlteraRegistro(clientes.query);
  }
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(clientes.query.FieldByName("NOME").AsString(), "Alfa Carnes");
  EXPECT_EQ(form->shows, 1);

  // The same form is shown again with the right restored. What the read-only showing disabled must
  // be enabled again, except Adiciona1, which was off before it.
  db.conn->Session().NoUpdate = false;
  ui::ModalRunner runner;
  Script(runner, [&] {
    EXPECT_TRUE(form->B_Novo->isEnabled());
    EXPECT_TRUE(form->Grava1->isEnabled());
    EXPECT_FALSE(form->Adiciona1->isEnabled());
    EXPECT_FALSE(form->grid->ReadOnly());
    form->B_Sair->Click();
  });
  form->NovoRegistro(clientes.query);
  EXPECT_EQ(form->shows, 2);
  // Leaving an insert in which nothing was typed gives it up, and the data set is back in Browse.
  EXPECT_EQ(clientes.query.State(), data::DataSetState::Browse);
}

TEST_F(DetailForm, DeleteAsksOrTakesTheGivenAnswer) {
  auto* form2 = ui::CreateForm<DetalheCliente<TF_DetailGrid2>>(&source);
  std::unique_ptr<QWidget> owner2(form2);
  // The first deletion is answered No and keeps the five rows; the second is answered Yes and
  // removes the current record, CODIGO 1.
  dialogs.Answer(ModalResult::No).Answer(ModalResult::Yes);
  form2->ExcluiRegistro(clientes.query);
  EXPECT_EQ(db.Count(), 5);
  form2->ExcluiRegistro(clientes.query);
  EXPECT_EQ(db.Count("CODIGO = 1"), 0);
  EXPECT_EQ(dialogs.Messages().at(0).text, "Deseja excluir registro?");

  auto* form5 = ui::CreateForm<DetalheCliente<TF_DetailGrid5>>(&source);
  std::unique_ptr<QWidget> owner5(form5);
  // With false the form asks nothing and takes the last argument as the answer: 7 leaves the four
  // rows, as No does, and 6 deletes one, as Yes does. The message count stays at the two questions
  // of the other form.
  form5->ExcluiRegistro(clientes.query, false, 7);
  EXPECT_EQ(db.Count(), 4);
  form5->ExcluiRegistro(clientes.query, false, 6);
  EXPECT_EQ(db.Count(), 3);
  EXPECT_EQ(dialogs.Messages().size(), 2u);
}

// The fifth generation asks in the session's language (a language it does not hold asks in
// Portuguese); the second always in Portuguese.
TEST_F(DetailForm, DeleteQuestionInTheActiveLanguage) {
  auto* form2 = ui::CreateForm<DetalheCliente<TF_DetailGrid2>>(&source);
  std::unique_ptr<QWidget> owner2(form2);
  auto* form5 = ui::CreateForm<DetalheCliente<TF_DetailGrid5>>(&source);
  std::unique_ptr<QWidget> owner5(form5);
  // Language 7 stands for one that has no text of its own, so its expected question is the
  // Portuguese one.
  const struct {
    int idioma;
    const char* pergunta5;
  } casos[] = {{1, "Deseja excluir registro?"},
               {2, "Desea borrar el registro?"},
               {3, "Do you delete record?"},
               {7, "Deseja excluir registro?"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.idioma);
    DefineIdiomaAtivo(c.idioma);
    dialogs.Answer(ModalResult::No).Answer(ModalResult::No);
    form5->ExcluiRegistro(clientes.query, true, 0);
    form2->ExcluiRegistro(clientes.query);
    const auto m = dialogs.Messages();
    ASSERT_GE(m.size(), 2u);
    // The recorded messages pile up over the loop, so they are read from the end: in the third
    // pass there are six, with the fifth form's question at index 4 and the second form's at 5.
    EXPECT_EQ(m[m.size() - 2].text, c.pergunta5);
    EXPECT_EQ(m.back().text, "Deseja excluir registro?");
  }
  // The language is set by a free function and not held by the fixture, so it is put back to 1 for
  // the tests that follow.
  DefineIdiomaAtivo(1);
  EXPECT_EQ(db.Count(), 5);
}

TEST_F(DetailForm, ExitHandlerOfTheEditRunsBeforeTheSaveAndCanStopIt) {
  auto* form = ui::CreateForm<DetalheCliente<TF_DetailGrid5>>(&source);
  std::unique_ptr<QWidget> owner(form);
  int exits = 0;
  form->edNome->OnExit = [&] {
    ++exits;
    // Reads the field and not the edit, so the typed text must have reached the field by the time
    // the handler runs.
    if (clientes.query.FieldByName("NOME").AsString().find('!') != std::string::npos) {
      throw Exception("Nome inválido");
    }
  };
  dialogs.Answer(ModalResult::Ok).Answer(ModalResult::No);
  ui::ModalRunner runner;
  Script(runner, [&] {
    Type(form->edNome, "!");
    form->B_Grava->Click();  // the exit handler refuses: nothing saved, the form stays
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(exits, 1);
    // The refusal leaves the focus on the edit, ready for the correction typed next.
    EXPECT_EQ(form->focusWidget(), form->edNome);
    form->edNome->selectAll();
    QTest::keyClicks(form->edNome, "Alfa");  // corrected: closing may now ask and drop it
    form->B_Sair->Click();
  });
  form->AlteraRegistro(clientes.query);
  EXPECT_EQ(dialogs.Messages().at(0).text, "Nome inválido");
  EXPECT_EQ(db.Count("NOME LIKE '%!'"), 0);
}

TEST_F(DetailForm, TitleClickRewritesOnlyTheOrderPart) {
  auto* form = ui::CreateForm<DetalheCliente<TF_DetailGrid5>>(&source);
  std::unique_ptr<QWidget> owner(form);
  clientes.query.SQL.SetText("SELECT CODIGO, NOME, UF FROM KAPRO.CLIENTE_TESTE");
  clientes.query.Open();
  // The handler takes a column number, so the field name is translated by the grid's model first.
  form->CliqueTitulo(*form->grid, form->grid->Model()->ColumnIndex("NOME"));
  EXPECT_EQ(clientes.query.SQL.Lines(),
            (std::vector<std::string>{"SELECT CODIGO, NOME, UF FROM KAPRO.CLIENTE_TESTE",
                                      "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                      "ORDER BY \"NOME\""}));
  // The query was run again in the new order: "ABC Frigorifico" comes before "Alfa Carnes".
  EXPECT_EQ(clientes.query.FieldByName("NOME").AsString(), "ABC Frigorifico");
  form->CliqueTitulo(*form->grid, form->grid->Model()->ColumnIndex("UF"));
  // The text stays at four lines because the second click replaces the order line and does not add
  // another.
  EXPECT_EQ(clientes.query.SQL.Count(), 4);
  EXPECT_EQ(clientes.query.SQL[3], "ORDER BY \"UF\"");
}

}  // namespace
}  // namespace kapro
