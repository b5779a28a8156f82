#include <gtest/gtest.h>

#include <QApplication>

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"
#include "framework/core/datetime.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/base_cobranca.h"

namespace kapro {
namespace {

// Remittance 20 (Sicoob, account 10, 20/12/2026) starts empty. Pending instructions:
// 101 abatement of 1001 (19/12), 102 due-date change of 1002 (18/12), 103 write-off of the
// Banco do Brasil title 2001, 104 registration of 1003, whose local company is 2.
class Adiciona : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "adiciona_test";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    for (const char* sql : {
             "UPDATE KAPRO_FIN.ESPECIE_TITULO SET REMESSA_BANCARIA = 1",
             "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_INDICE = 1, CODIGO_EMPRESA_LOCAL = 1",
             "UPDATE KAPRO_FIN.TITULO_RECEBER SET CODIGO_EMPRESA_LOCAL = 2 "
             "WHERE SEQUENCIAL_TITULO_RECEBER = 1003",
             "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
             "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) "
             "VALUES (20, 1, 756, 10, TO_DATE('20/12/2026', 'DD/MM/YYYY'), 30)",
         }) {
      base.Conn->ExecSQL(sql);
    }
    Pendente(101, 4, 1001, "19/12/2026");
    Pendente(102, 6, 1002, "18/12/2026");
    Pendente(103, 2, 2001, "19/12/2026");
    Pendente(104, 1, 1003, "19/12/2026");
  }
  void Pendente(int seq, int instrucao, int titulo, const std::string& data) {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
        "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA) "
        "VALUES (:S, :I, :T, TO_DATE(:D, 'DD/MM/YYYY'))",
        {Variant(seq), Variant(instrucao), Variant(titulo), Variant(data)});
  }
  // A later abatement change on title 1001, itself never sent.
  void AbatimentoPosterior() {
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, "
        "GERA_REMESSA, ATUALIZA_TITULO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO) "
        "VALUES (7, 'Alteração de Abatimento', 0, 1, 'A', 'A')");
    Pendente(105, 7, 1001, "20/12/2026");
  }
  // The instructions now in the remittance, by key.
  std::vector<int> Na(double remessa) {
    auto st = base.Conn->Prepare(
        "SELECT SEQUENCIAL_INSTRUCAO_RECEBER FROM KAPRO_FIN.INSTRUCAO_TITULO "
        "WHERE SEQUENCIAL_REMESSA = :R ORDER BY 1");
    st->SetParam("R", Variant(remessa));
    st->Execute();
    std::vector<int> r;
    while (st->Next()) r.push_back(static_cast<int>(st->AsFloat(0)));
    return r;
  }

  teste::BaseCobranca base;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
};

// The insert command of the detail form opens the dialog, which fills the bank and company
// keys; OK takes the pending instructions of the bank and company, and the grid reloads.
TEST_F(Adiciona, DetailInsertCommandAddsAllPendingOfTheBankAndCompany) {
  AbatimentoPosterior();
  TF_ArquivoRemessaDetalhe detalhe(*base.Conn, 20);
  ASSERT_TRUE(detalhe.b_Adiciona->isEnabled());
  ui::ModalRunner runner;
  std::string legenda;
  runner.Then([&](QWidget* w) {
    legenda = w->windowTitle().toStdString();
    auto* dialogo = dynamic_cast<TF_ArquivoRemessaDetalheAdiciona*>(w);
    ASSERT_NE(dialogo, nullptr);
    EXPECT_TRUE(dialogo->cxRadioButton1->isChecked());
    EXPECT_FALSE(dialogo->Edit2->isEnabled());
    dialogo->B_OK->Click();
  });
  detalhe.b_Adiciona->Click();
  EXPECT_EQ(legenda, "Adicionar Instruções na Remessa");
  EXPECT_EQ(runner.Unscripted(), 0);
  // 101 is superseded by the later abatement change; 103 and 104 belong elsewhere.
  EXPECT_EQ(Na(20), std::vector<int>{102});
  EXPECT_EQ(Na(1), std::vector<int>{1});
  EXPECT_EQ(detalhe.Q_InstrucaoTitulo.RecordCount(), 1);
  EXPECT_EQ(
      base.Conn->SelectValue("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1").AsFloat(),
      756);
  EXPECT_EQ(
      base.Conn->SelectValue("SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2").AsFloat(), 1);
}

// Only instructions generated between the two days (from midnight to midnight) qualify; a
// later abatement change does not hold them back here.
TEST_F(Adiciona, DateRangeTakesTheInstructionsOfThoseDays) {
  AbatimentoPosterior();
  Pendente(106, 1, 1002, "19/12/2026");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET DATA = :D WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 106",
      {Variant(EncodeDate(2026, 12, 19) + 0.5)});
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  dialogo.cxRadioButton2->setChecked(true);
  EXPECT_TRUE(dialogo.cxDateEdit1->isEnabled());
  dialogo.cxDateEdit1->SetText("19/12/2026");
  dialogo.cxDateEdit2->SetText("19/12/2026");
  dialogo.B_OK->Click();
  // 106 was generated at noon, 102 the day before.
  EXPECT_EQ(Na(20), std::vector<int>{101});
}

// One title by number; a title of another account than the remittance's is refused, and a
// species that does not exist stops before anything changes.
TEST_F(Adiciona, SingleTitleChecksTheAccountOfTheRemittance) {
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  dialogo.CheckBox1->setChecked(true);
  dialogo.Edit1->SetText("XX");
  dialogo.B_OK->Click();
  EXPECT_EQ(dialogos.Messages().back().text, "Espécie inexistente !");
  EXPECT_TRUE(Na(20).empty());

  dialogo.cxRadioButton3->setChecked(true);
  EXPECT_FALSE(dialogo.CheckBox1->isChecked());
  EXPECT_FALSE(dialogo.CheckBox1->isEnabled());
  dialogo.Edit2->SetText("12346/01");
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), std::vector<int>{102});

  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQ_CONTA_CORRESPONDENTE = 30 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
  dialogo.Edit2->SetText("12345/01");
  dialogo.B_OK->Click();
  EXPECT_EQ(dialogos.Messages().back().text,
            "A conta da instrução a ser inserida é diferente das que já foram inseridas !");
  EXPECT_EQ(Na(20), std::vector<int>{102});
}

// A batch takes the instructions of its titles and stamps them with its number; a batch box
// left blank or not a number changes nothing.
TEST_F(Adiciona, BatchTakesTheInstructionsOfItsTitles) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 5 "
      "WHERE SEQUENCIAL_TITULO_RECEBER IN (1002, 2001)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 6 "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  dialogo.CheckBox1->setChecked(true);
  dialogo.cxRadioButton5->setChecked(true);
  EXPECT_FALSE(dialogo.CheckBox1->isChecked());
  EXPECT_TRUE(dialogo.Edit3->isEnabled());
  dialogo.Edit3->SetText("  ");
  dialogo.B_OK->Click();
  ASSERT_FALSE(dialogos.Messages().empty());
  EXPECT_EQ(dialogos.Messages().back().text, "Borderô não informado!");
  EXPECT_EQ(dialogos.Messages().back().caption, "Atenção");
  dialogo.Edit3->SetText("5a");
  EXPECT_ANY_THROW(dialogo.B_OKClick());
  EXPECT_TRUE(Na(20).empty());

  dialogo.Edit3->SetText(" 5 ");
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), std::vector<int>{102});
  EXPECT_EQ(base.Conn
                ->SelectValue("SELECT SEQUENCIAL_BORDERO FROM KAPRO_FIN.INSTRUCAO_TITULO "
                              "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 102")
                .AsFloat(),
            5);
}

// A web-service remittance that already holds instructions takes only more of the kind of the
// detail form's current instruction.
TEST_F(Adiciona, WebServiceRemittanceKeepsToOneKind) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE SEQUENCIAL_CONTA_CORRENTE = "
      "10");
  Pendente(106, 1, 1004, "19/12/2026");
  Pendente(107, 1, 1002, "19/12/2026");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = 20 "
      "WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 106");
  TF_ArquivoRemessaDetalhe detalhe(*base.Conn, 20);
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20, &detalhe);
  dialogo.FormShow();
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), (std::vector<int>{106, 107}));
}

// A kind the bank must not receive, and a title written off before the remittance date,
// stay pending unless the instruction is the company's bank write-off.
TEST_F(Adiciona, NotSentKindsAndWrittenOffTitlesStayPending) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.INSTRUCAO_BANCO SET NAO_ENVIAR = 1 WHERE CODIGO_BANCO = 756 "
      "AND CODIGO_INSTRUCAO_COBRANCA = 6");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET DATA_BAIXA = TO_DATE('19/12/2026', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_TITULO_RECEBER = 1001");
  TF_ArquivoRemessaDetalheAdiciona dialogo(*base.Conn, 20);
  dialogo.FormShow();
  dialogo.B_OK->Click();
  EXPECT_TRUE(Na(20).empty());

  base.Conn->ExecSQL("UPDATE KAPRO_FIN.PARAMETROS SET CODIGO_INSTRUCAO_BAIXA_BANCO = 4");
  dialogo.B_OK->Click();
  EXPECT_EQ(Na(20), std::vector<int>{101});
}

}  // namespace
}  // namespace kapro
