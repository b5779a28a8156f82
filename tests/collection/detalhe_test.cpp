/*
 * Drives the remittance detail window and its file-name dialog against a real test database,
 * checking what is shown, what is written to disk and what is stored. Clicks run the form's own
 * handlers, while recorded dialogs supply the answers and a modal runner plays the user in windows
 * that block. Answers and handlers therefore have to be queued before the click that needs them.
 * Most checks compare the form with the database or the folder, so a button that merely looks
 * right does not pass.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/U_ArquivoRemessaDetalheArquivo.h"
#include "collection/remittance/U_RelacaoFalhas.h"
#include "core/pasta_privada.h"
#include "core/textfile.h"
#include "framework/app/exports.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/rotina_cnab240.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// The generator finds the account's routine by exported name, so a test that generates through the
// form needs the name listed here. One test points the account at a name left out of this table.
const ExportEntry kExportadas[] = {
    {"ex_gera_remessa_cobranca_cnab240", reinterpret_cast<void*>(&teste::RotinaCnab240)},
};

TF_ArquivoRemessaDetalheArquivo* DialogoNome(QWidget* w) {
  auto* dialogo = dynamic_cast<TF_ArquivoRemessaDetalheArquivo*>(w);
  // EXPECT rather than ASSERT, because ASSERT macros return without a value and cannot be used in
  // a function that returns one. The object name in the message tells which window opened instead.
  EXPECT_NE(dialogo, nullptr) << w->objectName().toStdString();
  return dialogo;
}

// The fixture holds the database, the recorded dialogs and what the file-name dialog last showed.
// `escopo` comes after `dialogos` so that it is destroyed first.
class Detalhe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "detalhe_test";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    RegisterExports(kExportadas);
  }
  // A column name cannot be a bound parameter, so it is joined into the text; callers pass
  // literals. The key is bound.
  Variant Coluna(double seq, const std::string& coluna) {
    return base.Conn->SelectValue(
        "SELECT " + coluna + " FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
        {Variant(seq)});
  }
  // Counts in the database, not in the form's dataset, so a removal that only changed the screen
  // would be noticed.
  int Instrucoes(double seq) {
    return static_cast<int>(
        base.Conn
            ->SelectValue(
                "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :S",
                {Variant(seq)})
            .AsInteger());
  }
  // The file-name dialog answers with `nome` typed (nullopt: cancelled); `mostrado` keeps the
  // folder and the name it showed.
  void Responde(ui::ModalRunner& runner, std::optional<std::string> nome) {
    // `nome` is captured by value because the handler runs later, when Responde has already
    // returned.
    runner.Then([this, nome](QWidget* w) {
      TF_ArquivoRemessaDetalheArquivo* d = DialogoNome(w);
      // Taken before anything is typed; afterwards the edit would hold the test's name and not the
      // proposed one.
      mostrado = {d->lblDiretorio->text().toStdString(), d->edtArquivo->text().toStdString()};
      if (!nome) return d->B_Cancela->Click();
      d->edtArquivo->setText(QString::fromStdString(*nome));
      d->B_OK->Click();
    });
  }

  teste::BaseCobranca base;
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo{dialogos};
  std::pair<std::string, std::string> mostrado;
};

// The summary adds numeric complements as amounts typed with the decimal comma and groups.
TEST_F(Detalhe, SummaryReadsRebatesTypedWithGroups) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) VALUES "
      "(20, 3, 4, 1002, SYSDATE, '1.234,50')");
  TF_ArquivoRemessaDetalhe detalhe(*base.Conn, 3);
  // ASSERT, as the value read next belongs to whatever row is current; without a match it would be
  // the wrong one. In the complement the dot groups and the comma separates decimals: '1.234,50'
  // is 1234.5.
  ASSERT_TRUE(detalhe.Q_Resumo.Locate("CODIGO_INSTRUCAO_COBRANCA", {Variant(4)}));
  EXPECT_DOUBLE_EQ(detalhe.Q_Resumo.FieldByName("VALOR").AsFloat(), 1234.5);
}

// Empty names are refused and the dialog stays; blanks pass; names that would leave the
// folder are refused; cancelling keeps the name given.
TEST_F(Detalhe, FileNameDialogChecksTheNameTyped) {
  struct Caso {
    const char* digitado;
    const char* recusa;  // null: accepted
  };
  // The three unsafe names leave the folder in different ways: up a level, into a subfolder, and
  // by a drive prefix. Three blanks are not the empty name and pass.
  const Caso casos[] = {
      {"", "Nome de Arquivo não pode ser vazio! Por favor Verifique."},
      {"../fora.REM", kNomeArquivoInseguro},
      {"sub/CB.REM", kNomeArquivoInseguro},
      {"C:CB.REM", kNomeArquivoInseguro},
      {"   ", nullptr},
      {"CB0712.REM", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    TF_ArquivoRemessaDetalheArquivo dialogo;
    dialogo.fDiretorioArquivo = base.Saida.string();
    dialogo.fNomeArquivo = "CB1512.REM";
    ui::ModalRunner runner;
    ui::ModalResult aoConfirmar = ui::ModalResult::None;
    runner.Then([&](QWidget* w) {
      TF_ArquivoRemessaDetalheArquivo* d = DialogoNome(w);
      EXPECT_EQ(d->lblDiretorio->text().toStdString(), base.Saida.string());
      EXPECT_EQ(d->edtArquivo->text(), "CB1512.REM");
      d->edtArquivo->setText(c.digitado);
      // `dialogos` is shared by all the cases, so the refusal is measured as one message more than
      // before the click.
      const size_t antes = dialogos.Messages().size();
      d->B_OK->Click();
      // Read right after OK, since the Cancel below replaces it. None here means the dialog
      // refused and stayed open.
      aoConfirmar = d->GetModalResult();
      if (c.recusa != nullptr) {
        ASSERT_EQ(dialogos.Messages().size(), antes + 1);
        EXPECT_EQ(dialogos.Messages().back().text, c.recusa);
        // A refused name leaves the dialog open, and ShowModal would not return unless the handler
        // closed it.
        d->B_Cancela->Click();
      }
    });
    const ui::ModalResult r = dialogo.ShowModal();
    EXPECT_EQ(aoConfirmar, c.recusa ? ui::ModalResult::None : ui::ModalResult::Ok);
    EXPECT_EQ(r, c.recusa ? ui::ModalResult::Cancel : ui::ModalResult::Ok);
    // The field takes the typed text only when it is accepted; after a refusal and Cancel it still
    // holds CB1512.REM.
    EXPECT_EQ(dialogo.fNomeArquivo, c.recusa ? "CB1512.REM" : c.digitado);
  }
}

// Follows remittance 2 through its whole life on one form: cancelled, generated, undone, and
// offered again. Every stage relies on the stamp left by the one before.
TEST_F(Detalhe, GeneratesTheNameTheUserConfirmsAndUndoes) {
  TF_ArquivoRemessaDetalhe form(*base.Conn, 2);
  form.Pasta = base.Saida;
  EXPECT_EQ(form.Q_InstrucaoTitulo.RecordCount(), 3);
  EXPECT_TRUE(form.b_Enviar->isEnabled());
  EXPECT_FALSE(form.b_cancela->isEnabled());
  EXPECT_FALSE(form.b_cancela->isVisibleTo(&form));  // the user may not undo
  // Shown for real, so that the later isVisible() check proves the window closed itself and wasn't
  // simply never opened.
  form.show();

  // Cancelled: nothing written, nothing stamped.
  ui::ModalRunner runner;
  Responde(runner, std::nullopt);
  form.b_Enviar->Click();
  EXPECT_TRUE(form.UltimaGeracao.Cancelada);
  EXPECT_EQ(mostrado.first, base.Saida.string());
  // The proposal is only required to be non-empty here; the rule that builds it has its own test
  // further down.
  const std::string proposto = mostrado.second;
  EXPECT_FALSE(proposto.empty());
  EXPECT_TRUE(fs::is_empty(base.Saida));
  EXPECT_TRUE(Coluna(2, "DATA_ENVIO").IsNull());
  EXPECT_TRUE(form.b_Enviar->isEnabled());

  // The name typed is the file written.
  Responde(runner, "MINHA.REM");
  form.b_Enviar->Click();
  ASSERT_TRUE(form.UltimaGeracao.Gerada) << dialogos.Messages().back().text;
  EXPECT_FALSE(form.isVisible());  // closed once generated
  EXPECT_EQ(form.nome_arquivo, (base.Saida / "MINHA.REM").string());
  EXPECT_TRUE(fs::exists(form.nome_arquivo));
  // The remittance stores the full path, not just the name typed.
  EXPECT_EQ(Coluna(2, "NOME_ARQUIVO").AsString(), form.nome_arquivo);
  EXPECT_FALSE(form.b_Enviar->isEnabled());
  EXPECT_FALSE(form.b_remove->isEnabled());
  EXPECT_EQ(form.DBT_Arquivo->text().toStdString(), form.nome_arquivo);
  EXPECT_EQ(form.Q_InstrucaoTitulo.FieldByName("SITUACAO").AsString(), "Enviado");
  // Generation also marks the titles themselves: all three of the remittance must carry 'SM'.
  EXPECT_EQ(base.Conn
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER "
                              "WHERE TIPO_REMESSA = 'SM' AND SEQUENCIAL_TITULO_RECEBER IN "
                              "(1001, 1002, 1003)")
                .AsInteger(),
            3);

  // Removing is refused once generated, whatever the buttons show.
  form.b_remove->Click();
  EXPECT_EQ(Instrucoes(2), 3);

  // Undo needs the employee's permission, checked when it runs.
  base.Conn->Session().User = "DEMO";
  dialogos.Answer(ui::ModalResult::Ok);
  // The handler is called directly because this user's button is hidden. That proves the
  // permission is checked in the handler too: DATA_ENVIO stays set.
  form.b_cancelaClick();
  EXPECT_FALSE(Coluna(2, "DATA_ENVIO").IsNull());
  base.Conn->ExecSQL(
      "UPDATE KAPRO_RH.FUNCIONARIO SET PERMITE_DESFAZER_REMESSA_BANC = 1 WHERE USERNAME = 'DEMO'");
  dialogos.Answer(ui::ModalResult::Yes);
  // The permission is read again at each call, so the grant takes effect on the open form. Undoing
  // clears the stamp and turns the buttons round: sending and removing come back, undo goes.
  form.b_cancelaClick();
  EXPECT_EQ(dialogos.Messages().back().text, "Deseja desfazer essa remessa ?");
  EXPECT_TRUE(Coluna(2, "DATA_ENVIO").IsNull());
  EXPECT_TRUE(form.b_Enviar->isEnabled());
  EXPECT_TRUE(form.b_Exclui->isEnabled());
  EXPECT_FALSE(form.b_cancela->isEnabled());

  // Generated again: the stored name is proposed.
  Responde(runner, std::nullopt);
  form.b_Enviar->Click();
  // What is stored is a path, but only its last part is proposed.
  EXPECT_EQ(mostrado.second, "MINHA.REM");
  EXPECT_TRUE(runner.Done());
}

// The proposed name follows the account's rule: prefix and extension as templates of the day,
// the month and the count of the day's remittances (two digits, cut), or the identifiers.
TEST_F(Detalhe, ProposesTheNameOfTheAccountsRule) {
  // Clears the bank's own prefix and extension, leaving the account's values as the only rule in
  // play.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.BANCO SET PREFIXO_REMESSA = NULL, EXTENSAO_REMESSA = NULL "
      "WHERE CODIGO_BANCO = 756");
  // Stores a rule on the account, opens a new form and returns the name its dialog proposes. The
  // dialog is always cancelled, so the remittance stays unsent and can be asked again under
  // another rule.
  const auto proposto = [&](double remessa, const char* prefixo, const char* extensao,
                            int ignoraPrefixo, int ignoraExtensao) {
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIN.CONTA_CORRENTE SET PREFIXO_REMESSA = :P, EXTENSAO_REMESSA = :E, "
        "PREFIXO_REMESSA_SEM_PONTO = NULL, IGNORAR_PREFIXO_REMESSA = :IP, "
        "IGNORAR_EXTENSAO_REMESSA = :IE WHERE SEQUENCIAL_CONTA_CORRENTE = 10",
        {Variant(prefixo), Variant(extensao), Variant(ignoraPrefixo), Variant(ignoraExtensao)});
    TF_ArquivoRemessaDetalhe form(*base.Conn, remessa);
    form.Pasta = base.Saida;
    ui::ModalRunner runner;
    Responde(runner, std::nullopt);
    form.b_Enviar->Click();
    EXPECT_TRUE(runner.Done());
    return mostrado.second;
  };
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.REMESSA SET DATA = TO_DATE('05/03/2026', 'DD/MM/YYYY') "
      "WHERE SEQUENCIAL_REMESSA = 1");
  // Dated 5 March, so <DIA><MES> gives 0503.
  EXPECT_EQ(proposto(1, "REM<DIA><MES>", "TXT", 1, 0), "REM0503.TXT");
  // With both templates empty the name is made of digits alone, still opening with day and month.
  EXPECT_EQ(proposto(1, "", "", 0, 0), "05030007.050007");

  // Remittances 5 and 6 share their day; two more make remittance 5 the fourth.
  const auto maisRemessas = [&](int de, int ate) {
    // Adds remittances on 18/12/2026 for the same account, with keys from 1000 up so they don't
    // clash with existing ones.
    for (int i = de; i <= ate; ++i)
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_FIN.REMESSA (SEQUENCIAL_REMESSA, CODIGO_EMPRESA, CODIGO_BANCO, "
          "SEQUENCIAL_CONTA_CORRENTE, DATA, NUMERO_REMESSA) "
          "VALUES (:S, 1, 756, 10, TO_DATE('18/12/2026', 'DD/MM/YYYY'), :S)",
          {Variant(1000 + i)});
  };
  maisRemessas(1, 2);
  // Two of the fixture plus two added make 4, padded to "04".
  EXPECT_EQ(proposto(5, "CB<numerador>", "REM", 1, 1), "CB04.REM");
  maisRemessas(3, 121);
  // 2 + 121 remittances make 123, cut to its first two digits, "12"; the extension is the month,
  // also 12. The tag is accepted in small and capital letters alike.
  EXPECT_EQ(proposto(5, "CB<NUMERADOR>", "<MES>", 1, 1), "CB12.12");
}

// A missing account folder is refused after the dialog; without a folder the save dialog
// chooses the file and its folder becomes the account's and the company's.
TEST_F(Detalhe, FolderOfTheAccountOrTheSaveDialog) {
  TF_ArquivoRemessaDetalhe form(*base.Conn, 1);
  // The folder is set but doesn't exist. The user still gets the name dialog, and the refusal
  // follows the answer.
  form.Pasta = base.Pasta / "nao-existe";
  ui::ModalRunner runner;
  Responde(runner, "CB.REM");
  form.b_Enviar->Click();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Diretório Inválido! Por favor Verifique no Cadastro de Conta Corrente");
  EXPECT_TRUE(Coluna(1, "DATA_ENVIO").IsNull());

  // A name that would leave the folder is refused even when a caller lets it through.
  OpcoesGeracao opcoes;
  opcoes.Pasta = base.Saida;
  // Accepts on the user's behalf and replaces the name, going round the dialog's own check. The
  // generator has to refuse it by itself.
  opcoes.EscolheNome = [](const std::string&, std::string& nome) {
    nome = "../fora.REM";
    return true;
  };
  EXPECT_EQ(GeraArquivoRemessa(*base.Conn, 1, opcoes).Mensagens.back(), kNomeArquivoInseguro);

  // An empty folder means none is configured, so the save dialog takes the place of the name
  // dialog. Cancelling it ends in the same message as an invalid folder.
  form.Pasta.clear();
  dialogos.AnswerFile(std::nullopt);
  form.b_Enviar->Click();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Diretório Inválido! Por favor Verifique no Cadastro de Conta Corrente");
  // All() keeps file requests and messages in one sequence. The message is last, so the request is
  // the entry before it.
  const ui::FileRequest& pedido = dialogos.All()[dialogos.All().size() - 2].file;
  EXPECT_EQ(pedido.kind, ui::FileRequest::Kind::Save);
  EXPECT_EQ(pedido.initialDir, "");  // the company has no folder yet
  EXPECT_EQ(pedido.fileName, "CB15120007.REM");

  const fs::path escolhido = base.Saida / "ESCOLHIDO.REM";
  // Picking a file answers both questions at once: the file is written there, and its parent
  // folder is stored for the account and the company, as the two queries below confirm.
  dialogos.AnswerFile(escolhido.string());
  form.b_Enviar->Click();
  ASSERT_TRUE(form.UltimaGeracao.Gerada) << dialogos.Messages().back().text;
  EXPECT_TRUE(fs::exists(escolhido));
  EXPECT_EQ(Coluna(1, "NOME_ARQUIVO").AsString(), escolhido.string());
  EXPECT_EQ(base.Conn
                ->SelectValue("SELECT DIRETORIO_REMESSA_CONTA FROM KAPRO_FIN.CONTA_CORRENTE "
                              "WHERE SEQUENCIAL_CONTA_CORRENTE = 10")
                .AsString(),
            base.Saida.string());
  EXPECT_EQ(base.Conn
                ->SelectValue("SELECT DIRETORIO_REMESSA FROM KAPRO_FIN.PARAMETROS "
                              "WHERE CODIGO_EMPRESA = 1")
                .AsString(),
            base.Saida.string());
}

TEST_F(Detalhe, WithoutTheChangeRightOrAWriterTheRemittanceStaysOpen) {
  // Names a routine that is missing from kExportadas, so the generator finds no writer for this
  // account.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET REMESSA_COBRANCA_ELETRONICA = 'ex_nao_exportada' "
      "WHERE SEQUENCIAL_CONTA_CORRENTE = 10");
  TF_ArquivoRemessaDetalhe form(*base.Conn, 1);
  form.Pasta = base.Saida;
  // Set after the form was opened, so the right has to be checked at the click. No modal handler
  // is scripted yet: the refusal must come before the name dialog.
  base.Conn->Session().NoUpdate = true;
  form.b_Enviar->Click();
  EXPECT_EQ(dialogos.Messages().back().text, "Usuário sem permissão para esta operação.");
  base.Conn->Session().NoUpdate = false;
  ui::ModalRunner runner;
  Responde(runner, "CB.REM");
  form.b_Enviar->Click();
  EXPECT_FALSE(form.UltimaGeracao.Gerada);
  EXPECT_EQ(dialogos.Messages().back().text, "Não foi possível gerar o arquivo de remessa!");
  // Failing after the name was confirmed must leave nothing behind: no stamp, no file, and the
  // button enabled for another try.
  EXPECT_TRUE(Coluna(1, "DATA_ENVIO").IsNull());
  EXPECT_TRUE(fs::is_empty(base.Saida));
  EXPECT_TRUE(form.b_Enviar->isEnabled());
  EXPECT_FALSE(form.LBL_AvisoRemessa->isVisibleTo(&form));
}

// An instruction the bank does not translate: its row turns red, nothing is written.
TEST_F(Detalhe, UntranslatedInstructionsAreDrawnRed) {
  TF_ArquivoRemessaDetalhe form(*base.Conn, 6);
  form.Pasta = base.Saida;
  // No name dialog is scripted, since the missing translation stops the run before one is needed.
  form.b_Enviar->Click();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção Existem Instruções de De/Para não parametrizadas no Cadastro de Instrução "
            "de Cobrança para o Banco 756. Por favor verifique!\n9-Protestar");
  EXPECT_EQ(form.Q_InstrucaoTitulo.FieldByName("SITUACAO").AsString(), "Advertência");
  ui::DataSetModel* modelo = form.cxGrid1DBTableView1->Model();
  // Asks the model for the foreground brush, the value the grid paints with, and finds the column
  // by name so that moving columns does not matter.
  const auto cor = [](ui::DataSetModel* m, int linha) {
    const QModelIndex celula = m->index(linha, m->ColumnIndex("colNumero"));
    return m->data(celula, Qt::ForegroundRole).value<QBrush>().color();
  };
  EXPECT_EQ(cor(modelo, 0), QColor(Qt::red));
  EXPECT_TRUE(fs::is_empty(base.Saida));

  // Two titles of a species not homologated for the account: listed once, both rows red.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_RECEBER SET HOMOLOGACAO = 0 "
      "WHERE SEQUENCIAL_TITULO_RECEBER IN (1001, 1002)");
  // A second form, opened after the update, on a remittance whose instructions are translated, so
  // the species check is the one that refuses.
  TF_ArquivoRemessaDetalhe outra(*base.Conn, 2);
  outra.Pasta = base.Saida;
  outra.b_Enviar->Click();
  EXPECT_EQ(dialogos.Messages().back().text,
            "Não foi possível Gerar a Remessa porque ela contém títulos da Espécie de Cobrança \n"
            "1 - Boleto Sicoob,\nnão homologada para esta Conta Corrente! Por favor, exclua os "
            "títulos destacados em vermelho ou verifique\nos Parametros de Cobrança!");
  ui::DataSetModel* linhas = outra.cxGrid1DBTableView1->Model();
  // The first two rows are the titles changed above; the third stays black, so only the offending
  // rows are coloured, not the whole remittance.
  EXPECT_EQ(cor(linhas, 0), QColor(Qt::red));
  EXPECT_EQ(cor(linhas, 1), QColor(Qt::red));
  EXPECT_EQ(cor(linhas, 2), QColor(Qt::black));
  EXPECT_TRUE(fs::is_empty(base.Saida));
}

// Accounts of the boleto web service: the button sends, and says the service is not there yet.
// Web-service accounts send no file of their own: the remittance's kind of instruction must be
// one the service knows, and the service's settings must be there; otherwise nothing is sent.
TEST_F(Detalhe, WebServiceAccountsNeedAKnownInstructionAndTheServiceSettings) {
  // A value set in the environment the tests run in would get past the last check, so it is
  // removed first.
  unsetenv("KAPRO_PLUGBOLETO_PRODUCAO");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PA' WHERE SEQUENCIAL_CONTA_CORRENTE = "
      "10");
  TF_ArquivoRemessaDetalhe form(*base.Conn, 1);
  form.Pasta = base.Saida;
  EXPECT_EQ(form.b_Enviar->text(), "Enviar Arquivo");
  EXPECT_EQ(form.DBT_TipoRemessa->text(), "PlugBoleto (Automático)");
  // Nothing is scripted on this runner; it is there to count windows that open unexpectedly.
  ui::ModalRunner runner;
  form.b_Enviar->Click();
  EXPECT_EQ(runner.Unscripted(), 0);  // no file-name dialog
  EXPECT_EQ(dialogos.Messages().back().text,
            "Esse Tipo de Instrução não esta Cadastrada! Verifique");
  // Gives every kind of instruction a code, which satisfies the first check and lets the second,
  // on the service's settings, be reached.
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.INSTRUCAO_COBRANCA SET OCORRENCIA_PLUGBOLETO = 99");
  form.b_Enviar->Click();
  // Compares only the beginning, as the message may go on; the whole text is printed if it
  // differs.
  EXPECT_TRUE(dialogos.Messages().back().text.starts_with(
      "O serviço de boletos não está configurado: informe se é de produção (1) ou homologação "
      "(0)"))
      << dialogos.Messages().back().text;
  EXPECT_TRUE(fs::is_empty(base.Saida));
  EXPECT_TRUE(Coluna(1, "DATA_ENVIO").IsNull());
}

// Captions, the situation box, the layout, the summary by instruction and its sums.
TEST_F(Detalhe, ShowsTheRemittanceItsLayoutAndTheSummary) {
  // Adds a second instruction to title 1002, so the summary has two codes and one title counted
  // under both. Its complement '12,5' comes back in the summary as 12,50.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_REMESSA, "
      "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, COMPLEMENTO) "
      "VALUES (60, 2, 4, 1002, SYSDATE, '12,5')");
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET LAYOUT_REMESSA = 0 WHERE SEQUENCIAL_CONTA_CORRENTE = "
      "10");
  // A remittance made at 01:52 shows its day alone from the first opening.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.REMESSA SET DATA = TO_DATE('16/12/2026 01:52:00', 'DD/MM/YYYY "
      "HH24:MI:SS') WHERE SEQUENCIAL_REMESSA = 2");
  // Opened once all the rows are in place, because the checks read the form straight after its
  // construction, with no refresh.
  TF_ArquivoRemessaDetalhe form(*base.Conn, 2);
  EXPECT_EQ(form.windowTitle(), "Arquivo de Remessa Detalhe");
  EXPECT_EQ(form.b_Enviar->text(), "Ge&rar Arquivo");
  EXPECT_EQ(form.cxDBDateEditDATA->Text(), "16/12/2026");
  EXPECT_EQ(form.DBEditNUMERO_REMESSA->Text(), "8");
  EXPECT_EQ(form.DBEditNUMERO_CONTA->Text(), "12345");
  EXPECT_TRUE(form.DBEditNUMERO_CONTA->ReadOnly());
  EXPECT_EQ(form.DBT_TipoRemessa->text(), "Quorvane (Manual)");
  EXPECT_EQ(form.rgLayout->ItemIndex(), 0);
  EXPECT_FALSE(form.rgLayout->isEnabled());
  EXPECT_EQ(form.PageControl1->ActivePage(), form.TS_Remessa);

  const auto* instrucoes = form.cxGrid1DBTableView1->Model();
  std::vector<std::string> legendas;
  // The model also carries hidden columns, so only the visible ones are gathered, in model order.
  for (int c = 0; c < instrucoes->columnCount(); ++c)
    if (instrucoes->Columns()[static_cast<size_t>(c)].Visible)
      legendas.push_back(
          instrucoes->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  EXPECT_EQ(legendas,
            (std::vector<std::string>{"Excluir", "No. Título", "Espécie", "Sacado", "Emissão",
                                      "Vencimento", "Situação", "Valor Título", "Instrução",
                                      "Número Título Banco", "Nosso Nº Corresp.", "Conta Corrente",
                                      "Borderô", "Código", "Espécie de Cobrança"}));
  // The trailing blanks belong to the value; a trimmed text would not match.
  EXPECT_EQ(form.Q_InstrucaoTitulo.FieldByName("SITUACAO").AsString(), "Não Envio  ");
  EXPECT_EQ(instrucoes->Text(0, instrucoes->ColumnIndex("colVencimento")), "31/12/2026");

  // One row per instruction code by description: distinct titles, and the complement as the
  // amount of an instruction whose complement is a number.
  const auto* resumo = form.cxGrid2DBTableView1->Model();
  std::vector<std::vector<std::string>> linhas;
  for (int r = 0; r < resumo->rowCount(); ++r)
    linhas.push_back(
        {resumo->Text(r, 0), resumo->Text(r, 1), resumo->Text(r, 2), resumo->Text(r, 3)});
  // Rows are ordered by description, not by code, which puts code 4 ahead of code 1. Amounts are
  // compared as displayed, with a dot for groups and a comma for decimals.
  EXPECT_EQ(linhas,
            (std::vector<std::vector<std::string>>{{"4", "Concessão de Abatimento", "1", "12,50"},
                                                   {"1", "Entrada de Títulos", "3", "1.850,49"}}));
}

// "Excluir" marks rows; only whole titles leave; the marking buttons work on every row.
TEST_F(Detalhe, RemovesOnlyTheMarkedWholeTitles) {
  TF_ArquivoRemessaDetalhe form(*base.Conn, 2);
  form.B_SelecionarTodos->Click();
  EXPECT_EQ(form.InstrucoesMarcadas().size(), 3u);
  ui::DataSetModel* modelo = form.cxGrid1DBTableView1->Model();
  // Sets the check state through the model, the way a click on the check box does.
  ASSERT_TRUE(modelo->setData(modelo->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(form.InstrucoesMarcadas().size(), 2u);
  form.B_InverterSelecao->Click();
  // Rows 2 and 3 were marked, so inverting leaves just the first row, whose instruction key is 2.
  EXPECT_EQ(form.InstrucoesMarcadas(), std::vector<double>{2});
  form.B_DesmarcarTodos->Click();
  EXPECT_TRUE(form.InstrucoesMarcadas().empty());
  // Inverting from no marks sets all, then clearing removes all, so both buttons are shown to
  // reach every row. The line after marks just the first row for the removal below.
  form.B_InverterSelecao->Click();
  form.B_DesmarcarTodos->Click();
  ASSERT_TRUE(modelo->setData(modelo->index(0, 0), Qt::Checked, Qt::CheckStateRole));

  // Answering No keeps the rows and the mark, so the same click with Yes then removes exactly one:
  // 3 becomes 2.
  dialogos.Answer(ui::ModalResult::No);
  form.b_Exclui->Click();
  EXPECT_EQ(Instrucoes(2), 3);

  dialogos.Answer(ui::ModalResult::Yes);
  form.b_Exclui->Click();
  EXPECT_EQ(dialogos.Messages().back().text, "Deseja remover o(s) registro(s) selecionado(s) ?");
  EXPECT_EQ(Instrucoes(2), 2);
  EXPECT_EQ(form.Q_InstrucaoTitulo.RecordCount(), 2);
  EXPECT_TRUE(form.InstrucoesMarcadas().empty());

  // Taken away while the form is open: even a confirmed removal is refused, and the count stays at
  // 2.
  base.Conn->Session().NoDelete = true;
  form.B_SelecionarTodos->Click();
  dialogos.Answer(ui::ModalResult::Yes);
  form.b_Exclui->Click();
  EXPECT_EQ(Instrucoes(2), 2);
  EXPECT_EQ(dialogos.Messages().back().text, "Usuário sem permissão para esta operação.");
  base.Conn->Session().NoDelete = false;

  dialogos.Answer(ui::ModalResult::Yes);
  // This button takes the whole remittance without looking at marks. With no rows left both
  // removal buttons go off, while adding stays available.
  form.b_remove->Click();
  EXPECT_EQ(dialogos.Messages().back().text, "Deseja remover todos os títulos dessa remessa ?");
  EXPECT_EQ(Instrucoes(2), 0);
  EXPECT_FALSE(form.b_Exclui->isEnabled());
  EXPECT_FALSE(form.b_remove->isEnabled());
  EXPECT_TRUE(form.b_Adiciona->isEnabled());
}

// The file name opens the file, or says that it is missing.
TEST_F(Detalhe, ClickingTheFileNameViewsTheFile) {
  TF_ArquivoRemessaDetalhe form(*base.Conn, 1);
  // No file name is stored yet, so the message can't quote one; the last case below, with a stored
  // name, does.
  form.DBT_ArquivoClick();
  EXPECT_EQ(dialogos.Messages().back().text, "Arquivo Inexistente ou não localizado.");
  const fs::path arquivo = base.Saida / "CB.REM";
  std::ofstream(arquivo) << "x";
  base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET NOME_ARQUIVO = :N WHERE SEQUENCIAL_REMESSA = 1",
                     {Variant(arquivo.string())});
  // The name was stored after the form opened, so the click must read it anew instead of relying
  // on what was loaded.
  form.DBT_ArquivoClick();
  // The recorder notes the path that would be opened, and no viewer is started.
  EXPECT_EQ(dialogos.opened, std::vector<std::string>{arquivo.string()});
  fs::remove(arquivo);
  form.DBT_ArquivoClick();
  EXPECT_EQ(dialogos.Messages().back().text, arquivo.string() + " não localizado.");
}

// An automatic web-service remittance shows what it sent from a file of its own in the user's
// private scratch folder, never from a fixed name in a shared folder.
TEST_F(Detalhe, AnAutomaticRemittanceShowsItsDocumentFromAPrivateFile) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PA' WHERE SEQUENCIAL_CONTA_CORRENTE = "
      "(SELECT SEQUENCIAL_CONTA_CORRENTE FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = 1)");
  // Such a remittance keeps its document in the ARQUIVO column, so there is no file on disk until
  // the click writes one.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.REMESSA SET ARQUIVO = '[\"ID-1001\"]' WHERE SEQUENCIAL_REMESSA = 1");
  TF_ArquivoRemessaDetalhe form(*base.Conn, 1);
  form.DBT_ArquivoClick();
  // Clicked twice on purpose: each view gets a new file name, so a second one can't overwrite a
  // document still open.
  form.DBT_ArquivoClick();
  ASSERT_EQ(dialogos.opened.size(), 2u);
  EXPECT_NE(dialogos.opened[0], dialogos.opened[1]);
  for (const std::string& aberto : dialogos.opened) {
    // Compares the containing folders, since the file names differ from click to click.
    EXPECT_EQ(fs::path(aberto).parent_path(), fs::path(PastaTemporariaPrivada()).parent_path());
    EXPECT_EQ(ReadFileBytes(aberto), "[\"ID-1001\"]");
    // These files lie outside the fixture's own folder, so its clean-up wouldn't reach them.
    fs::remove(aberto);
  }
}

// The web service's rejections of a remittance: the message box counts them in red, and a
// click lists them in "Relação de Falhas - Remessa"; without any it shows the service's message.
TEST_F(Detalhe, TheServicesRejectionsAreCountedAndListed) {
  base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.REMESSA SET MENSAGEM = 'Remessa Encaminhada ao Banco' "
      "WHERE SEQUENCIAL_REMESSA = 1");
  TF_ArquivoRemessaDetalhe form(*base.Conn, 1);
  // Called by hand because the form is never shown; the message box is filled here. It is called
  // again after the inserts to bring the count up to date.
  form.FormShow();
  EXPECT_EQ(form.LBL_Mensagem->text().toStdString(), "Remessa Encaminhada ao Banco");
  for (const auto& [id, erro] : {std::pair{1, "Título 1001: CEP do pagador inválido"},
                                 std::pair{2, "Título 1002: vencimento anterior à emissão"}})
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.ERROS_REMESSA_PLUGBOLETO (ID_ERROS_REMESSA_PLUGBOLETO, "
        "SEQUENCIAL_REMESSA, ERRO) VALUES (:I, 1, :E)",
        {Variant(id), Variant(erro)});
  // A rejection of remittance 2, there to prove the filter: the box must say 2, not 3.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.ERROS_REMESSA_PLUGBOLETO (ID_ERROS_REMESSA_PLUGBOLETO, "
      "SEQUENCIAL_REMESSA, ERRO) VALUES (3, 2, 'de outra remessa')");
  form.FormShow();
  EXPECT_EQ(form.LBL_Mensagem->text().toStdString(), "Existem 2 falha(s)");
  EXPECT_NE(form.LBL_Mensagem->styleSheet().indexOf("red"), -1);
  std::vector<std::string> listadas;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    // Casting to a reference throws if another window opens, so the handler never works on the
    // wrong one.
    auto& falhas = dynamic_cast<TF_RelacaoFalhas&>(*w);
    EXPECT_EQ(falhas.Caption(), "Relação de Falhas - Remessa");
    for (falhas.SDS_RelacaoFalhas.First(); !falhas.SDS_RelacaoFalhas.Eof();
         falhas.SDS_RelacaoFalhas.Next())
      listadas.push_back(falhas.SDS_RelacaoFalhas.FieldByName("ERRO").AsString());
    // The list is modal; without this the click that opened it would not return.
    w->close();
  });
  // The message box is a label with no Click() of its own, so a mouse release is built and sent.
  // sendEvent delivers it at once, and the list has been opened, read and closed by the time it
  // returns.
  QMouseEvent clique(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.LBL_Mensagem, &clique);
  EXPECT_TRUE(runner.Done());
  // Sorted so that the check covers which rejections are listed and not their order.
  std::sort(listadas.begin(), listadas.end());
  EXPECT_EQ(listadas, (std::vector<std::string>{"Título 1001: CEP do pagador inválido",
                                                "Título 1002: vencimento anterior à emissão"}));
}

}  // namespace
}  // namespace kapro
