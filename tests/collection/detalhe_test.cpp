#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "collection/remittance/U_ArquivoRemessa.h"
#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "framework/app/exports.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/rotina_cnab240.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

const ExportEntry kExportadas[] = {
    {"ex_gera_remessa_cobranca_cnab240", reinterpret_cast<void*>(&teste::RotinaCnab240)},
};

class Detalhe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "detalhe_test";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    RegisterExports(kExportadas);
  }
  Variant Coluna(double seq, const std::string& coluna) {
    return base.Conn->SelectValue(
        "SELECT " + coluna + " FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
        {Variant(seq)});
  }
  int Instrucoes(double seq) {
    return static_cast<int>(
        base.Conn
            ->SelectValue(
                "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :S",
                {Variant(seq)})
            .AsInteger());
  }

  teste::BaseCobranca base;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
};

TEST_F(Detalhe, GeneratesThroughTheExportedWriterAndUndoes) {
  TF_ArquivoRemessaDetalhe form(*base.Conn, 2);
  form.Pasta = base.Saida;
  EXPECT_EQ(form.Q_InstrucaoTitulo.RecordCount(), 3);
  EXPECT_TRUE(form.b_Enviar->isEnabled());
  EXPECT_FALSE(form.b_cancela->isEnabled());

  form.b_Enviar->Click();
  ASSERT_TRUE(form.UltimaGeracao.Gerada) << dialogos.Messages().back().text;
  EXPECT_EQ(fs::path(form.nome_arquivo).parent_path(), base.Saida);
  EXPECT_TRUE(fs::exists(form.nome_arquivo));
  EXPECT_EQ(Coluna(2, "NOME_ARQUIVO").AsString(), form.nome_arquivo);
  EXPECT_FALSE(form.b_Enviar->isEnabled());
  EXPECT_FALSE(form.b_remove->isEnabled());
  EXPECT_EQ(form.Q_InstrucaoTitulo.FieldByName("SITUACAO").AsString(), "Enviado");

  // Removing is refused once generated, whatever the buttons show.
  form.b_remove->Click();
  EXPECT_EQ(Instrucoes(2), 3);

  // Undo needs the employee's permission, checked when it runs.
  base.Conn->Session().User = "DEMO";
  dialogos.Answer(ui::ModalResult::Ok);
  form.b_cancelaClick();
  EXPECT_FALSE(Coluna(2, "DATA_ENVIO").IsNull());
  base.Conn->ExecSQL(
      "UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_DESFAZER_REMESSA_BANC = 1 WHERE USERNAME = 'DEMO'");
  dialogos.Answer(ui::ModalResult::Yes);
  form.b_cancelaClick();
  EXPECT_TRUE(Coluna(2, "DATA_ENVIO").IsNull());
  EXPECT_TRUE(form.b_Enviar->isEnabled());
}

TEST_F(Detalhe, WithoutTheChangeRightOrAWriterTheRemittanceStaysOpen) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET REMESSA_COBRANCA_ELETRONICA = 'ex_nao_exportada' "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = 10");
  TF_ArquivoRemessaDetalhe form(*base.Conn, 1);
  form.Pasta = base.Saida;
  base.Conn->Session().NoUpdate = true;
  form.b_Enviar->Click();
  EXPECT_EQ(dialogos.Messages().back().text, "Usuário sem permissão para esta operação.");
  base.Conn->Session().NoUpdate = false;
  form.b_Enviar->Click();
  EXPECT_FALSE(form.UltimaGeracao.Gerada);
  EXPECT_EQ(dialogos.Messages().back().text, "Não foi possível gerar o arquivo de remessa!");
  EXPECT_TRUE(Coluna(1, "DATA_ENVIO").IsNull());
  EXPECT_TRUE(fs::is_empty(base.Saida));
  EXPECT_TRUE(form.b_Enviar->isEnabled());
}

TEST_F(Detalhe, RemovesOnlyTheMarkedWholeTitles) {
  TF_ArquivoRemessaDetalhe form(*base.Conn, 2);
  form.SelecionarTodos();
  form.AlternaMarcaAtual();  // the first row leaves the marking
  EXPECT_EQ(form.Marcadas.size(), 2u);
  form.InverterSelecao();
  EXPECT_EQ(form.Marcadas.size(), 1u);

  dialogos.Answer(ui::ModalResult::No);
  form.b_Exclui->Click();
  EXPECT_EQ(Instrucoes(2), 3);

  dialogos.Answer(ui::ModalResult::Yes);
  form.b_Exclui->Click();
  EXPECT_EQ(Instrucoes(2), 2);
  EXPECT_EQ(form.Q_InstrucaoTitulo.RecordCount(), 2);
  EXPECT_TRUE(form.Marcadas.empty());

  base.Conn->Session().NoDelete = true;
  form.SelecionarTodos();
  dialogos.Answer(ui::ModalResult::Yes);
  form.b_Exclui->Click();
  EXPECT_EQ(Instrucoes(2), 2);
  EXPECT_EQ(dialogos.Messages().back().text, "Usuário sem permissão para esta operação.");
}

// The list loads the remittances of the account typed for the chosen company, newest first.
TEST_F(Detalhe, ListShowsTheRemittancesOfTheTypedAccount) {
  TF_ArquivoRemessa lista(*base.Conn);
  lista.FormShow();
  lista.DBKLP_Empresa->SetItemIndex(0);
  ASSERT_EQ(lista.EmpresaSelecionada(), 1);

  lista.EDT_ContaCorrente->setText("12345");  // accounts 10 and 40
  lista.EDT_ContaCorrenteExit();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Existe mais de uma conta com esse número, por favor, use a pesquisa.");
  EXPECT_EQ(lista.Sequencial_CT_Corrente, 0);

  lista.EDT_ContaCorrente->setText("999");
  lista.EDT_ContaCorrenteExit();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Conta não encontrada ou não pertence a esta empresa, ou não está homologada! Por "
            "favor, verifique!");
  EXPECT_EQ(lista.LBL_NomeBanco->text(), "-");

  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET ATIVA = 'N' WHERE SEQUENCIAL_CONTA_CORRENTE = 40");
  lista.EDT_ContaCorrente->setText(" 12345 ");
  lista.EDT_ContaCorrenteExit();
  EXPECT_EQ(lista.Sequencial_CT_Corrente, 10);
  EXPECT_EQ(lista.Codigo_Banco, 756);
  EXPECT_EQ(lista.LBL_NomeBanco->text(), "Sicoob Cobrança");
  std::vector<double> chaves;
  for (lista.Main_CDS.First(); !lista.Main_CDS.Eof(); lista.Main_CDS.Next())
    chaves.push_back(lista.Main_CDS.FieldByName("SEQUENCIAL_REMESSA").AsFloat());
  EXPECT_EQ(chaves, (std::vector<double>{6, 5, 3, 2, 1}));
  ASSERT_TRUE(lista.Main_CDS.Locate("SEQUENCIAL_REMESSA", {Variant(2)}));
  EXPECT_EQ(lista.Main_CDS.FieldByName("TITULOS").AsInteger(), 3);
  EXPECT_EQ(lista.Main_CDS.FieldByName("DESC_TIPO_REMESSA").AsString(), "Quorvane (Manual)");
  EXPECT_TRUE(lista.B_Altera->isEnabled());
}

// A new remittance takes the number after the account's most recent one and opens in the
// detail form; without an account or without the insert right nothing is created.
TEST_F(Detalhe, NewRemittanceIsNumberedAfterTheMostRecentAndOpensTheDetail) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET ATIVA = 'N' WHERE SEQUENCIAL_CONTA_CORRENTE = 40");
  for (int i = 0; i < 10; ++i)  // past the fixture's keys
    base.Conn->SelectValue("SELECT KAPRO_FIN.SQ_REMESSA.NEXTVAL FROM DUAL");
  const auto remessas = [this] {
    return base.Conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.REMESSA").AsInteger();
  };
  const int64_t antes = remessas();
  TF_ArquivoRemessa lista(*base.Conn);
  lista.FormShow();
  lista.DBKLP_Empresa->SetItemIndex(0);
  lista.B_NovoClick();
  EXPECT_EQ(dialogos.Messages().back().text,
            "É Obrigatório informar a conta corrente para gerar uma nova remessa.");
  lista.EDT_ContaCorrente->setText("12345");
  lista.EDT_ContaCorrenteExit();
  base.Conn->Session().NoInsert = true;
  lista.B_NovoClick();
  EXPECT_EQ(remessas(), antes);
  base.Conn->Session().NoInsert = false;

  ui::ModalRunner runner;
  std::string legenda;
  runner.Then([&](QWidget* w) {
    legenda = w->windowTitle().toStdString();
    ui::CloseWindow(w);
  });
  lista.B_NovoClick();
  EXPECT_EQ(legenda, "Arquivo de Remessa Detalhe");
  EXPECT_EQ(remessas(), antes + 1);
  EXPECT_EQ(lista.Numero_Remessa, 12);  // remittances 10 and 11 share the latest date
  EXPECT_EQ(lista.Main_CDS.FieldByName("NUMERO_REMESSA").AsFloat(), 12);
  EXPECT_EQ(lista.Main_CDS.FieldByName("TITULOS").AsInteger(), 0);
}

}  // namespace
}  // namespace kapro
