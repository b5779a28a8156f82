// The web-service remittance wizard: one remittance per kind of instruction the service knows,
// removing instructions, step two, and cancelling the run.
#include <gtest/gtest.h>

#include <QApplication>

#include "collection/remittance/U_RemessaPlugBoleto.h"
#include "collection/remittance/selecao_instrucoes.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/base_cobranca.h"

namespace kapro {
namespace {

// Each test gets its own database and a list object whose callbacks write straight into that
// database. The callbacks capture `this`, so a wizard form has to die before the fixture does; the
// tests keep theirs as a local of the test body.
class Assistente : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "assistente_test";
    static char* argv[] = {nome, nullptr};
    // QApplication keeps referring to argc and argv for as long as it lives, which is why both are
    // static. The instance() check lets the suite share an application that already exists, since
    // Qt allows one per process.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  Assistente() {
    base.Conn->Session().User = "DEMO";
    Exec(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE = "
        "10");
    // The service knows three kinds; only write-offs (code 2) are pending, on two titles.
    Exec(
        "UPDATE KAPRO_FIN.INSTRUCAO_COBRANCA SET OCORRENCIA_PLUGBOLETO = 99 WHERE "
        "CODIGO_INSTRUCAO_COBRANCA = 1");
    Exec(
        "UPDATE KAPRO_FIN.INSTRUCAO_COBRANCA SET OCORRENCIA_PLUGBOLETO = 98 WHERE "
        "CODIGO_INSTRUCAO_COBRANCA = 2");
    Exec(
        "UPDATE KAPRO_FIN.INSTRUCAO_COBRANCA SET OCORRENCIA_PLUGBOLETO = 0 WHERE "
        "CODIGO_INSTRUCAO_COBRANCA = 6");
    // Clears the pending rows the fixture script may bring, so the two inserted below are the only
    // ones. The exact counts in the tests (2 taken, 1 detached, 3 pending after a cancel) depend
    // on this.
    Exec("DELETE FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA IS NULL");
    Exec("UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_INDICE = 1, CODIGO_EMPRESA_LOCAL = 1");
    Exec("UPDATE KAPRO_FIN.ESPECIE_TITULO SET REMESSA_BANCARIA = 1");
    // Keys are the title plus 5000, so the pending write-offs are 6002 and 6003; the refusal
    // message checked in the first test quotes 6002.
    for (int titulo : {1002, 1003})
      Exec(
          "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
          "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (:I, 2, :T, SYSDATE)",
          {Variant(titulo + 5000), Variant(titulo)});
    lista.Banco = 756;
    lista.Empresa = 1;
    lista.Conta = 10;
    lista.DescricaoConta = "12345 - Sicoob Cobrança";
    // Stands in for the list creating a remittance. Keys come from how many were created so far:
    // 500, then 501, with numbers 100 and 101 (key minus 400). `criadas` keeps keys whose
    // remittance the wizard deletes later, so it tells how many were requested, while Remessas()
    // tells how many survive.
    lista.NovaRemessa = [this] {
      const double chave = 500 + static_cast<double>(criadas.size());
      Exec(
          "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
          "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) VALUES (:S, 1, 756, 10, SYSDATE, :N)",
          {Variant(chave), Variant(chave - 400)});
      criadas.push_back(chave);
      return chave;
    };
    lista.Atualiza = [this] { ++atualizacoes; };
  }
  void Exec(const std::string& sql, const std::vector<Variant>& params = {}) {
    base.Conn->ExecSQL(sql, params);
  }
  int64_t Contagem(const std::string& sql) { return base.Conn->SelectValue(sql).AsInteger(); }
  // Counts from key 500 up, where the keys of NovaRemessa begin. Remittances that a test inserts
  // itself as 600 or 650 would be counted too, so those tests don't call this.
  int64_t Remessas() {
    return Contagem("SELECT COUNT(*) FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA >= 500");
  }

  teste::BaseCobranca base;
  ui::RecordingDialogs dialogos;
  // Declared after `dialogos`, so it is built later and destroyed earlier; the recorder outlives
  // the scope that refers to it.
  ui::ScopedDialogs escopo{dialogos};
  ListaRemessasPlugBoleto lista;
  std::vector<double> criadas;
  int atualizacoes = 0;
};

// One form goes through the whole run, and each stage starts from what the previous one left:
// remittance 501 holds both write-offs, loses one, and appears in step two with the other.
TEST_F(Assistente, AddCreatesOneRemittancePerKindAndKeepsOnlyThoseThatTookInstructions) {
  TF_RemessaPlugBoleto form(*base.Conn, lista);
  form.FormShow();
  EXPECT_EQ(form.LBL_Conta->text(), "12345 - Sicoob Cobrança");
  form.B_AdicionaClick();
  EXPECT_EQ(criadas, (std::vector<double>{500, 501, 502}));
  EXPECT_EQ(Remessas(), 1);  // the first and third took nothing and are gone
  EXPECT_EQ(
      Contagem("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = 501"),
      2);
  EXPECT_EQ(form.CDS_InstrucaoTitulo.RecordCount(), 2);
  // Key 99 has three rows while the wizard is open, as many as the kinds it tried. The last
  // assertion of the test expects none left under 77 or 99.
  EXPECT_EQ(Contagem("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 99"), 3);

  // Removing a marked instruction detaches it; a sent remittance refuses.
  form.CDS_InstrucaoTitulo.First();
  form.CDS_InstrucaoTitulo.Edit();
  // The mark is a field of the open dataset, so a row is ticked by Edit, SetValue and Post, with
  // no click on the grid.
  form.CDS_InstrucaoTitulo.FieldByName("SELECIONA").SetValue(Variant(1));
  form.CDS_InstrucaoTitulo.Post();
  Exec("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = SYSDATE WHERE SEQUENCIAL_REMESSA = 501");
  // The answer is queued before the click because the question is asked inside B_RemoveClick.
  // Confirming is not enough: the stamp set just above still makes the removal refuse.
  dialogos.Answer(ui::ModalResult::Yes);
  form.B_RemoveClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Não é permitida a exclusão da instrução 6002 pois já foi gerado o arquivo!");
  EXPECT_EQ(form.CDS_InstrucaoTitulo.RecordCount(), 2);
  Exec("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL WHERE SEQUENCIAL_REMESSA = 501");
  // Two inversions cancel out: the mark moves to the other row and back. With one row of two
  // marked, the removal must take exactly one.
  form.B_InverterSelecaoClick();
  form.B_InverterSelecaoClick();
  dialogos.Answer(ui::ModalResult::Yes);
  form.B_RemoveClick();
  EXPECT_EQ(form.CDS_InstrucaoTitulo.RecordCount(), 1);
  // Removal detaches the instruction from its remittance and keeps the row, which counts as
  // pending again.
  EXPECT_EQ(
      Contagem("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA IS NULL"),
      1);

  // Step two lists the run's remittance; concluding ends the wizard and keeps it.
  ui::ModalRunner runner;
  std::vector<std::string> linhas;
  // Scripted before B_ProximoClick, which opens step two as a modal window and returns only when
  // that closes. The handler reads the rows first and concludes last, because concluding ends the
  // window.
  runner.Then([&](QWidget* w) {
    auto* detalhe = dynamic_cast<TF_RemessaPlugBoleto_Detalhe*>(w);
    ASSERT_NE(detalhe, nullptr);
    for (detalhe->Q_Geradas.First(); !detalhe->Q_Geradas.Eof(); detalhe->Q_Geradas.Next())
      linhas.push_back(detalhe->Q_Geradas.FieldByName("NUMERO_REMESSA").AsString() + " " +
                       detalhe->Q_Geradas.FieldByName("DESC_INSTRUCAO").AsString() + " " +
                       detalhe->Q_Geradas.FieldByName("TITULOS").AsString());
    detalhe->B_ConcluirClick();
  });
  form.B_ProximoClick();
  // Number 101 is key 501 minus 400, and the final 1 is the title left after the removal above.
  EXPECT_EQ(linhas, std::vector<std::string>{"101 Pedido de Baixa 1"});
  EXPECT_TRUE(form.ConcluiuWizard);
  EXPECT_EQ(Remessas(), 1);
  EXPECT_EQ(Contagem("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (77, 99)"), 0);
}

// The wizard's own rules beside the add-titles dialog's, on the two pending write-offs (titles
// 1002 and 1003, of a portfolio that prints boletos): a bank number "." is no number, and a code
// the bank's instruction table lacks is not sent; the dialog takes both.
TEST_F(Assistente, TheWizardSelectsByItsOwnRules) {
  // Gives the selection statement a remittance to attach rows to, as it is run here directly,
  // without the wizard.
  Exec(
      "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
      "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) VALUES (600, 1, 756, 10, SYSDATE, 200)");
  // Runs the selection under the given rules and returns how many instructions moved into
  // remittance 600. The count is read on the same connection before the transaction ends, so it
  // sees the uncommitted rows.
  const auto movidas = [&](const RegrasSelecao& regras) {
    db::Transaction tx(*base.Conn);
    auto st =
        base.Conn->Prepare(SqlSelecaoInstrucoes(ModoSelecao::Todas, false, false, true, regras));
    st->SetParam("SEQUENCIAL_REMESSA", Variant(600));
    st->SetParam("CODIGO_BANCO", Variant(756));
    st->SetParam("CODIGO_EMPRESA", Variant(1));
    st->SetParam("SQ_CONTA_CORRENTE", Variant(10));
    st->SetParam("DATA_REMESSA", Variant(base.Conn->SysDate()));
    st->SetParam("INSTRUCAO_COBRANCA_PB", Variant(2));
    st->Execute();
    const int64_t n =
        Contagem("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = 600");
    return n;  // rolled back: each call starts from the two pending rows
  };
  // Baseline: with untouched data both rule sets take the two rows, so each later difference comes
  // from the one change made before it. An ASSERT, because the comparisons below mean nothing
  // without it.
  ASSERT_EQ(movidas(kRegrasServicoWeb), 2);
  ASSERT_EQ(movidas({}), 2);
  Exec(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '.' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1002");
  EXPECT_EQ(movidas(kRegrasServicoWeb), 1);
  EXPECT_EQ(movidas({}), 2);
  // Puts a real bank number back, so that the next zero can only come from the missing instruction
  // row.
  Exec(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '16' "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1002");
  Exec(
      "DELETE FROM KAPRO_FIN.INSTRUCAO_BANCO WHERE CODIGO_BANCO = 756 AND "
      "CODIGO_INSTRUCAO_COBRANCA = 2");
  // Both pending rows carry code 2 of bank 756, so deleting that one table row drops the web rules
  // from 2 to 0 at once.
  EXPECT_EQ(movidas(kRegrasServicoWeb), 0);
  EXPECT_EQ(movidas({}), 2);
}

// Single title: the accounts of its pending instructions are counted with those of the list's
// current remittance; one of another account refuses the title before anything is created.
TEST_F(Assistente, ASingleTitleOfAnotherAccountThanTheCurrentRemittanceIsRefused) {
  // Sets up the conflict: remittance 650 belongs to account 7001 and already holds instruction
  // 7010 of title 1003, moved to that account. Instruction 7011 of title 1002 is left pending.
  Exec(
      "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
      "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) VALUES (650, 1, 756, 7001, SYSDATE, 250)");
  Exec(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = 7001 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1003");
  Exec(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (7010, 650, 1, 1003, "
      "SYSDATE)");
  Exec(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (7011, 1, 1002, "
      "SYSDATE)");
  // Points the wizard at the remittance whose accounts join the comparison; set before the form is
  // built.
  lista.RemessaAtual = 650;
  TF_RemessaPlugBoleto form(*base.Conn, lista);
  form.FormShow();
  form.RB_TituloAvuslo->setChecked(true);
  form.EDT_Avulso->SetText("12346/01");
  form.B_AdicionaClick();
  ASSERT_FALSE(dialogos.Messages().empty());
  EXPECT_EQ(dialogos.Messages().back().text,
            "A conta da instrução a ser inserida é diferente das que já foram inseridas !");
  // NovaRemessa was never called, so the refusal leaves no empty remittance to clean up.
  EXPECT_TRUE(criadas.empty());
}

TEST_F(Assistente, CancelUndoesEveryRemittanceOfTheRun) {
  TF_RemessaPlugBoleto form(*base.Conn, lista);
  form.FormShow();
  form.B_AdicionaClick();
  // The first pass already took both write-offs, so the second needs something new to pick up.
  // This entry (code 1) gives it one instruction, and one more remittance survives: 2 in all.
  Exec(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) VALUES (7000, 1, 1003, "
      "SYSDATE)");
  form.B_AdicionaClick();
  EXPECT_EQ(Remessas(), 2);
  form.B_SairClick();
  EXPECT_EQ(Remessas(), 0);
  // The three are 6002, 6003 and the 7000 added between the passes: cancelling returns the
  // instructions of both passes to pending.
  EXPECT_EQ(
      Contagem("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA IS NULL"),
      3);
  EXPECT_EQ(Contagem("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE IN (77, 99)"), 0);
}

TEST_F(Assistente, InputsAreCheckedBeforeAnythingIsCreated) {
  TF_RemessaPlugBoleto form(*base.Conn, lista);
  form.FormShow();
  struct Caso {
    std::function<void()> prepara;
    const char* mensagem;
  };
  // The cases run in order on one form and leave their settings behind, so each one selects its
  // own radio button before it blanks or fills a field.
  const std::vector<Caso> casos = {
      {[&] {
         form.RB_GeradasEm->setChecked(true);
         form.CXD_DataFinal->clear();
       },
       "É necessário informar a data Inicial e Final."},
      {[&] {
         form.RB_GeradasEm->setChecked(true);
         form.CXD_DataInicial->SetText("10/12/2026");
         form.CXD_DataFinal->SetText("09/12/2026");
       },
       "A Data Inicial não pode ser maior que a final."},
      {[&] { form.RB_TituloAvuslo->setChecked(true); },
       "É necessário informar o título Avulso para continuar."},
      {[&] { form.RB_Bordero->setChecked(true); },
       "É necessário informar o título Bordero para continuar."},
      {[&] {
         form.RB_Todas->setChecked(true);
         form.CHK_Especie->setChecked(true);
       },
       "É necessário informar a Espécie para continuar."},
  };
  for (const Caso& caso : casos) {
    caso.prepara();
    form.B_AdicionaClick();
    EXPECT_EQ(dialogos.Messages().back().text, caso.mensagem);
  }
  form.RB_Todas->setChecked(true);
  form.CHK_Especie->setChecked(true);
  // A species that is filled in gets past the empty check above and is then refused by the lookup,
  // still before any remittance is created.
  form.EDT_Especie->SetText("XX");
  form.B_AdicionaClick();
  EXPECT_EQ(dialogos.Messages().back().text, "Espécie inexistente !");
  EXPECT_TRUE(criadas.empty());
  // Lifts the species filter. With nothing added in this run, going to step two is refused as
  // well.
  form.CHK_Especie->setChecked(false);
  form.B_ProximoClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Não existem títulos para gerar essa remessa. Por Favor, Verifique.");
}

}  // namespace
}  // namespace kapro
