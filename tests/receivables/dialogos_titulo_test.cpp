// The side dialogs of a title: the collection follow-up comment and the instruction's
// observation.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <memory>
#include <string>

#include "platform/data/mem_table.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/titles/U_Acompanhamento_Titulo_Receber.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Observacao_Instrucao.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/receivables/base_receber.h"

namespace kapro {
namespace {

// Two modal dialogs are driven through their widgets, with a ModalRunner in the place of the user:
// a step is queued first, and it runs once the call that opens the dialog has it on screen. The
// first test saves through a cached-update query and reads the table back. The second shows a
// read-only memo over an in-memory row. Message dialogs go to a recorder, so an answer has to be
// queued before the click that may ask for it.
const TDateTime kHoje = EncodeDate(2025, 3, 10);

class DialogosTitulo : public ::testing::Test {
 protected:
  // Runs before the first fixture object is built, so the application exists before a test creates
  // a widget.
  static void SetUpTestSuite() { EnsureQtApp(); }
  teste::BaseReceber base{kHoje};
  ui::RecordingDialogs dialogs;
  // Declared after the recorder it refers to: members are destroyed in reverse order, so this ends
  // first.
  ui::ScopedDialogs scoped{dialogs};
};

TEST_F(DialogosTitulo, FollowUpDateFollowsItsBoxAndIsSaved) {
  db::Connection& conn = *base.Conn;
  conn.ExecSQL(
      "CREATE TABLE KAPRO_FIN.ACOMPANHAMENTO_TESTE (ID NUMBER(10) PRIMARY KEY, "
      "COMENTARIO VARCHAR2(4000), DATA_PROX_OCORRENCIA DATE)");
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.ACOMPANHAMENTO_TESTE VALUES (1, 'Ligar na sexta', "
      "TO_DATE('14/03/2025', 'DD/MM/YYYY'))");
  data::Query q(&conn);
  data::UpdateSQL upd;
  q.SQL.SetText("SELECT ID, COMENTARIO, DATA_PROX_OCORRENCIA FROM KAPRO_FIN.ACOMPANHAMENTO_TESTE");
  // Edits wait in the query until they are applied through upd, so the row read back from the
  // table proves that the dialog's save wrote it and did not just change the data set.
  q.SetCachedUpdates(true);
  q.SetUpdateObject(&upd);
  upd.InsertSQL.SetText(
      "INSERT INTO KAPRO_FIN.ACOMPANHAMENTO_TESTE VALUES (:ID, :COMENTARIO, "
      ":DATA_PROX_OCORRENCIA)");
  upd.ModifySQL.SetText(
      "UPDATE KAPRO_FIN.ACOMPANHAMENTO_TESTE SET COMENTARIO = :COMENTARIO, "
      "DATA_PROX_OCORRENCIA = :DATA_PROX_OCORRENCIA WHERE ID = :OLD_ID");
  q.Open();
  data::DataSource ds(&q);
  std::unique_ptr<TF_Acompanhamento_Titulo_Receber> dono(
      ui::CreateForm<TF_Acompanhamento_Titulo_Receber>(ds));
  // One form serves both openings below, so the box and the date's state must be set afresh each
  // time.
  TF_Acompanhamento_Titulo_Receber& f = *dono;

  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    EXPECT_TRUE(f.cbProxAcompanhamento->isChecked());
    EXPECT_TRUE(f.DBEDATA_PROX_OCORRENCIA->isEnabled());
    EXPECT_EQ(f.DBRichEdit1->Text(), "Ligar na sexta");
    f.cbProxAcompanhamento->click();  // unticking keeps the date
    EXPECT_FALSE(f.DBEDATA_PROX_OCORRENCIA->isEnabled());
    q.FieldByName("COMENTARIO").SetAsString("Cliente prometeu pagar");
    f.B_Grava->Click();
    EXPECT_FALSE(w->isVisible());
  });
  f.AlteraRegistro(q);
  // A step that did not run would leave its expectations unchecked, and the test would pass for
  // nothing.
  ASSERT_TRUE(runner.Done());
  EXPECT_EQ(conn.SelectValue("SELECT COMENTARIO || '|' || TO_CHAR(DATA_PROX_OCORRENCIA, "
                             "'DD/MM/YYYY') FROM KAPRO_FIN.ACOMPANHAMENTO_TESTE WHERE ID = 1")
                .AsString(),
            "Cliente prometeu pagar|14/03/2025");

  // A new comment has neither box nor date until the box is ticked.
  q.AfterInsert = [](data::DataSet& d) { d.FieldByName("ID").SetAsFloat(2); };
  ui::ModalRunner novo;
  novo.Then([&](QWidget* w) {
    EXPECT_FALSE(f.cbProxAcompanhamento->isChecked());
    EXPECT_FALSE(f.DBEDATA_PROX_OCORRENCIA->isEnabled());
    f.cbProxAcompanhamento->click();
    EXPECT_TRUE(f.DBEDATA_PROX_OCORRENCIA->isEnabled());
    // Queued before the click, for the question that leaving an unsaved comment may ask.
    dialogs.Answer(ui::ModalResult::No);
    f.B_Sair->Click();
    EXPECT_FALSE(w->isVisible());
  });
  f.NovoRegistro(q);
  EXPECT_TRUE(novo.Done());
}

TEST_F(DialogosTitulo, InstructionObservationScrollsOnlyPast500Characters) {
  data::MemTable instrucao;
  instrucao.AddFieldDef("OBSERVACAO", data::FieldType::String, 1024);
  instrucao.CreateDataSet();
  data::DataSource ds(&instrucao);
  // 500 is the last length without a scroll bar and 501 the first with one; both fit the field's
  // 1024.
  for (const int tamanho : {500, 501}) {
    SCOPED_TRACE(tamanho);
    instrucao.Append();
    instrucao.FieldByName("OBSERVACAO").SetAsString(std::string(static_cast<size_t>(tamanho), 'x'));
    instrucao.Post();
    TF_Titulo_Receber_Novo_Observacao_Instrucao f(ds);
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      EXPECT_TRUE(f.DBMemo1->ReadOnly());
      EXPECT_FALSE(f.B_Cancela->isVisible());
      EXPECT_EQ(f.B_OK->text().toStdString(), "&Sair");
      EXPECT_EQ(f.DBMemo1->verticalScrollBarPolicy(),
                tamanho > 500 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      f.B_OK->click();
      EXPECT_FALSE(w->isVisible());
    });
    f.ShowModal();
    EXPECT_TRUE(runner.Done());
  }
}

}  // namespace
}  // namespace kapro
