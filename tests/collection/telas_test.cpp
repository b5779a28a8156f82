/*
 * Opens the remittance forms on a test database and checks that none of their controls is cut.
 * Each test fills a form through its fields, its handlers or table rows and then passes it to
 * Confere, which measures it and saves its picture. The suite's setup must run first, since Qt
 * needs a QApplication before any widget is built.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "collection/remittance/U_ArquivoRemessa.h"
#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"
#include "collection/remittance/U_ArquivoRemessaDetalheArquivo.h"
#include "platform/ui/layout.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/base_cobranca.h"

namespace kapro {
namespace {

// The remittance forms at the size they open with, filled with a remittance's data: every
// caption, field and button shows whole. A picture of each goes to the temporary folder.
class Telas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QApplication keeps references to argc and argv for as long as it lives, so they are static.
    // Only one may exist in a process, hence the check.
    static int argc = 1;
    static char nome[] = "telas_test";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  // The form is shown first because Qt settles its layout on showing. The name goes into the
  // picture's file name, so two calls with one name overwrite each other.
  void Confere(QWidget* tela, const std::string& nome) {
    if (!tela->isVisible()) tela->show();
    EXPECT_EQ(ui::CutControls(tela), std::vector<std::string>{}) << nome;
    const auto arquivo = std::filesystem::temp_directory_path() / ("kapro_" + nome + ".png");
    EXPECT_TRUE(tela->grab().save(QString::fromStdString(arquivo.string())));
  }

  teste::BaseCobranca base;
  ui::RecordingDialogs dialogos;
  // Declared after dialogos: members are built in order and destroyed in reverse, so the recorder
  // exists before the scope takes it and outlives it.
  ui::ScopedDialogs escopo{dialogos};
};

TEST_F(Telas, ListShowsTheChosenAccountWhole) {
  base.Conn->Session().User = "DEMO";
  base.Conn->Session().Company = 1;
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 1)");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET ATIVA = 'N' WHERE SEQUENCIAL_CONTA_CORRENTE = 40");
  TF_ArquivoRemessa lista(*base.Conn);
  lista.FormShow();
  lista.EDT_ContaCorrente->setText("12345");
  // Setting the text moves no focus, so the test raises the search flag and calls the exit handler
  // itself.
  lista.V_PesquisarConta = true;
  lista.EDT_ContaCorrenteExit();
  // A "-" here means the account was not found, and the check would then measure a form without
  // its data.
  ASSERT_NE(lista.LBL_DescAgencia->text(), "-");
  lista.pXML->show();
  Confere(&lista, "arquivo_remessa");
}

TEST_F(Telas, DetailShowsTheHeaderTheSituationAndBothPagesWhole) {
  // A full path and a message give the header real texts to fit.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.REMESSA SET NOME_ARQUIVO = '/home/financeiro/remessas/CB1612A.REM', "
      "MENSAGEM = 'Arquivo gerado' WHERE SEQUENCIAL_REMESSA = 2");
  TF_ArquivoRemessaDetalhe detalhe(*base.Conn, 2);
  detalhe.LBL_AvisoRemessa->show();
  Confere(&detalhe, "arquivo_remessa_detalhe");
  // Controls of the page behind are not visible, so the second page is brought forward and checked
  // on its own.
  detalhe.PageControl1->SetActivePage(detalhe.TS_Resumo);
  Confere(&detalhe, "arquivo_remessa_detalhe_resumo");
}

TEST_F(Telas, DialogsShowEveryChoiceWhole) {
  TF_ArquivoRemessaDetalheAdiciona adiciona(*base.Conn, 2);
  adiciona.Show();
  // A long description put in by hand tests the label's width without needing a title that has it.
  adiciona.Label1->setText("DUPLICATA MERCANTIL POR INDICAÇÃO");
  Confere(&adiciona, "arquivo_remessa_adiciona");

  TF_ArquivoRemessaDetalheArquivo arquivo;
  // This dialog gets no connection; its folder and file name are set as fields before it is shown.
  arquivo.fDiretorioArquivo = "/home/financeiro/remessas/sicoob/";
  arquivo.fNomeArquivo = "CB1612A.REM";
  arquivo.Show();
  Confere(&arquivo, "arquivo_remessa_nome");
}

}  // namespace
}  // namespace kapro
