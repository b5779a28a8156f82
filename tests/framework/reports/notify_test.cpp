/*
 * Checks the notification helpers and the form that sends notifications, from loading the
 * recipients to the rows it leaves in the database. The fixture provides a process, two entities
 * with their addresses and tags, and small files to attach. A test calls gerenciarNotificacoes to
 * fill qryDestinatario, edits rows and texts, queues the answer to the confirmation and clicks
 * btnEnviar. The outcome is read from the recorded messages and the notification tables.
 */
#include "framework/reports/U_Notify.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "database/loader.h"
#include "framework/forms/estilos_grade.h"
#include "framework/forms/search_dialog.h"
#include "platform/db/connection.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/create_test_database.h"
#include "tests/framework/reports/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

TEST(NotifyRoutines, ValidaEmail) {
  for (const char* bad :
       {"a@b.com", "joao@@empresa.com.br", "joao.@empresa.com.br", "joao@.empresa.com",
        "joão@empresa.com.br", "joao@empresacombr", ".joao@empresa.com", "joao silva@empresa.com"})
    EXPECT_FALSE(ValidaEmail(bad)) << bad;
  EXPECT_TRUE(ValidaEmail("joao@empresa.com.br"));
}

TEST(NotifyRoutines, FileSizesAndMessageVariables) {
  // 1536 / 1024 = 1.5, written with a decimal comma. The next value is three and a half times
  // 1048576, and sizes below 1024 stay in whole bytes.
  EXPECT_EQ(FormataTamanhoArquivo(1536), "1,5 Kb");
  EXPECT_EQ(FormataTamanhoArquivo(3 * 1048576 + 524288), "3,5 Mb");
  EXPECT_EQ(FormataTamanhoArquivo(512), "512 bytes");
  // A missing file gives -1, which cannot be mistaken for the 0 of an empty one.
  EXPECT_EQ(TamanhoArquivoBytes("/nao/existe"), -1);
  // Names match without regard to case on either side, and each occurrence is replaced: "<NOME>"
  // fills both "<nome>" and "<Nome>".
  EXPECT_EQ(SubstituiVariavelMensagem({{"<NOME>", "Ana"}, {"<valor>", "10,00"}},
                                      "Prezada <nome>, valor <VALOR>; <Nome>."),
            "Prezada Ana, valor 10,00; Ana.");
}

class NotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    // The process id keeps simultaneous runs of the same test in separate folders.
    dir = fs::temp_directory_path() /
          ("kapro-notify-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(getpid()));
    fs::remove_all(dir);
    // The subfolder holds a second a.pdf, used to show that attachments clash by name and not by
    // path.
    fs::create_directories(dir / "outra");
    const std::string target = db::testing::LoaderTarget((dir / "base.db").string(), database_);
    database::testing::CreateTestDatabase(target);
    db::ConnectParams params;
    params.Database = target;
    conn = database::OpenDatabase(params);
    conn->Session().User = "ANA";
    conn->ExecSQL(
        "INSERT INTO KAPRO.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, "
        "REMETENTE_DEFAULT) VALUES (1, 'Financeiro', 'financeiro@kapro.com.br')");
    conn->ExecSQL("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (10, 'Cliente A')");
    conn->ExecSQL("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (20, 'Cliente B')");
    int id = 100;  // clear of the sequence
    // Process 1 uses the FI addresses, so entity 10 is loaded with a1 and a2 joined by a semicolon
    // and without vendas. Entity 20 has none, which the validation test relies on.
    for (auto [entidade, tipo, email] :
         {std::tuple{10, "FI", "a1@cliente.com.br"}, std::tuple{10, "CO", "vendas@cliente.com.br"},
          std::tuple{10, "FI", "a2@cliente.com.br"}})
      conn->ExecSQL(
          "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, "
          "EMAIL) VALUES (:1, :2, :3, :4)",
          {Variant(++id), Variant(entidade), Variant(tipo), Variant(email)});
    a.idEntidade = 10;
    // The empty tag is a placeholder: on sending, its place in the message is taken by the
    // attachment names, "a.pdf; b.pdf".
    a.adicionarTag("<LISTA_ANEXO>", "");
    a.adicionarTag("<NOME>", "Cliente A");
    b.idEntidade = 20;
    b.adicionarTag("<NOME>", "Cliente B");
    // The list holds pointers to the fixture's own members, so they must stay in place as long as
    // a form uses it.
    entidades = {&a, &b};
    // Each file contains its own relative name, which lets the stored attachment be compared with
    // that name.
    for (const char* f : {"a.pdf", "b.pdf", "outra/a.pdf"}) std::ofstream(dir / f) << f;
  }
  void TearDown() override {
    // The connection closes before the folder is removed, since base.db may lie inside it.
    conn.reset();
    database_.reset();
    fs::remove_all(dir);
  }

  TAnexo Anexo(const std::string& relativo) {
    TAnexo anexo;
    // The folder is dropped from the name: "outra/a.pdf" becomes "a.pdf", while the full path
    // still leads to the other file.
    anexo.nomeArquivo = fs::path(relativo).filename().string();
    anexo.caminhoArquivo = (dir / relativo).string();
    return anexo;
  }

  fs::path dir;
  std::unique_ptr<db::testing::TestDatabase> database_;  // on a server: its database
  std::unique_ptr<db::Connection> conn;
  TEntidade a, b;
  TListaEntidades entidades;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scopedDialogs{dialogs};
};

// The recipients' grid wears the library's "Default" style sheet ("Windows Standard"): Verdana
// of 11 pixels, even rows #F1F0ED, odd rows white, the selection white on #0A246A.
TEST_F(NotifyTest, RecipientGridTakesTheDefaultStyleSheet) {
  EXPECT_EQ(FolhaDefault().Legenda, "Windows Standard");
  EXPECT_EQ(FolhaDefault2().CabecalhoBanda, 12);
  EXPECT_EQ(EstiloRepositorio(7).Fundo, QColor(0xDE, 0xDE, 0xBC));
  // An invalid QColor means that the style sets no text colour of its own.
  EXPECT_FALSE(EstiloRepositorio(7).Texto.isValid());
  EXPECT_EQ(EstiloRepositorio(17).Texto, QColor(0xD4, 0xD0, 0xC8));
  EXPECT_EQ(EstiloRepositorio(22).AlturaFonte, 13);
  EXPECT_TRUE(EstiloRepositorio(14).Fonte.empty());
  TF_Notify form(*conn);
  const ui::DBGrid& g = *form.grdDestinatario;
  EXPECT_EQ(g.font().family().toStdString(), "Verdana");
  EXPECT_EQ(g.font().pixelSize(), 11);
  EXPECT_TRUE(g.alternatingRowColors());
  // Qt counts rows from zero and paints 0, 2, 4 with Base and 1, 3, 5 with AlternateBase, so the
  // even colour belongs in Base.
  EXPECT_EQ(g.palette().color(QPalette::Base), QColor(0xF1, 0xF0, 0xED));
  EXPECT_EQ(g.palette().color(QPalette::AlternateBase), QColor(Qt::white));
  EXPECT_EQ(g.palette().color(QPalette::Highlight), QColor(0x0A, 0x24, 0x6A));
  EXPECT_EQ(g.palette().color(QPalette::HighlightedText), QColor(Qt::white));
}

TEST_F(NotifyTest, SendingWritesOneNotificationPerSelectedEntityWithItsAttachments) {
  TF_Notify form(*conn);
  // The 1, the table name and the 5 come back below as ID_PROCESSO_NOTIFICACAO, TABELA and
  // CODIGO_EMPRESA; CHAVE takes the entity's id, 10.
  form.gerenciarNotificacoes(1, "TITULO_RECEBER", &entidades, 5, true);
  EXPECT_EQ(form.cmbRemetente->Text(), "financeiro@kapro.com.br");
  ASSERT_EQ(form.qryDestinatario.RecordCount(), 2);
  form.qryDestinatario.First();
  EXPECT_EQ(form.qryDestinatario.FieldByName("EMAIL").AsString(),
            "a1@cliente.com.br;a2@cliente.com.br");
  EXPECT_EQ(form.qryDestinatario.FieldByName("RAZAO_SOCIAL").AsString(), "Cliente A");

  EXPECT_TRUE(form.adicionarAnexo(Anexo("a.pdf"), 0));
  EXPECT_TRUE(form.adicionarAnexo(Anexo("b.pdf"), 0));
  // Refused because a.pdf is already attached, although this one lies in another folder and has
  // other content.
  EXPECT_FALSE(form.adicionarAnexo(Anexo("outra/a.pdf"), 0));
  EXPECT_EQ(dialogs.Messages().back().text,
            "ATENÇÃO: O Arquivo \" a.pdf\" já foi anexado. Por favor verifique.");

  // Only the first entity stays selected; its address is typed in upper case.
  form.MarcaTodos(-2, -2);  // invert: none selected
  form.qryDestinatario.First();
  form.qryDestinatario.Edit();
  form.qryDestinatario.FieldByName("SELECIONADO").SetAsInteger(1);
  // NOVO is not yet stored for the entity. The notification keeps it as typed, while the address
  // table gets it in lower case.
  form.qryDestinatario.FieldByName("EMAIL").SetAsString("a1@cliente.com.br;NOVO@cliente.com.br");
  form.qryDestinatario.Post();
  form.edtAssunto->SetText("Boletos de <nome>");
  form.meMensagens->SetText("Segue: <LISTA_ANEXO>");
  // Without showing the form, the later check that it is no longer visible would pass even if
  // sending did not close it.
  form.show();
  // The answer is queued before the click, because the confirmation is asked while the click is
  // being handled.
  dialogs.Answer(ui::ModalResult::Yes);
  form.btnEnviar->Click();
  EXPECT_EQ(dialogs.Messages().back().text, "Notificações Geradas com Sucesso!");
  EXPECT_FALSE(form.isVisible());

  auto row = conn->Prepare(
      "SELECT ID_NOTIFICACAO, TIPO, ENVIADO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, TABELA, "
      "CHAVE, CODIGO_EMPRESA, ID_PROCESSO_NOTIFICACAO FROM KAPRO.NOTIFICACAO");
  row->Execute();
  ASSERT_TRUE(row->Next());
  EXPECT_EQ(row->AsString(1), "E");
  EXPECT_EQ(row->AsInteger(2), 0);
  EXPECT_EQ(row->AsString(3), "financeiro@kapro.com.br");
  EXPECT_EQ(row->AsString(4), "a1@cliente.com.br;NOVO@cliente.com.br");
  EXPECT_EQ(row->AsString(5), "Boletos de Cliente A");
  EXPECT_EQ(row->AsString(6), "Segue: a.pdf; b.pdf");
  EXPECT_EQ(row->AsString(7), "TITULO_RECEBER");
  EXPECT_EQ(row->AsInteger(8), 10);
  EXPECT_EQ(row->AsInteger(9), 5);
  EXPECT_EQ(row->AsInteger(10), 1);
  // Read before the next call to Next(), which moves off this row.
  const int64_t id = row->AsInteger(0);
  EXPECT_FALSE(row->Next()) << "one notification for the one selected entity";

  auto anexos = conn->Prepare(
      "SELECT NOME_ARQUIVO, ANEXO FROM KAPRO.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO = :ID "
      "ORDER BY ID_NOTIFICACAO_ANEXO");
  anexos->SetParam("ID", Variant(static_cast<long long>(id)));
  anexos->Execute();
  for (const char* nome : {"a.pdf", "b.pdf"}) {
    ASSERT_TRUE(anexos->Next());
    EXPECT_EQ(anexos->AsString(0), nome);
    EXPECT_EQ(anexos->AsBlob(1), nome);
  }
  // The new address was kept for the entity, in lower case, with the process's type.
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.ENTIDADE_EMAIL WHERE "
                              "ID_ENTIDADE = 10 AND TIPO_MAIL = 'FI' AND EMAIL = "
                              "'novo@cliente.com.br'"),
            Variant(1));
}

TEST_F(NotifyTest, AnAttachmentThatCannotBeReadUndoesItsNotificationAndIsReported) {
  TF_Notify form(*conn);
  form.gerenciarNotificacoes(1, "TITULO_RECEBER", &entidades, 5, true);
  ASSERT_TRUE(form.adicionarAnexo(Anexo("a.pdf"), 0));
  ASSERT_TRUE(form.adicionarAnexo(Anexo("b.pdf"), 0));
  // Both files were attached while they existed, so the failure comes during sending, after the
  // form has accepted them.
  fs::remove(dir / "b.pdf");  // gone before the sending
  form.MarcaTodos(-2, -2);
  form.qryDestinatario.First();
  form.qryDestinatario.Edit();
  form.qryDestinatario.FieldByName("SELECIONADO").SetAsInteger(1);
  form.qryDestinatario.Post();
  form.edtAssunto->SetText("Boletos");
  form.meMensagens->SetText("Segue");
  dialogs.Answer(ui::ModalResult::Yes);
  form.btnEnviar->Click();
  const auto messages = dialogs.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text.rfind("Erro ao gerar Anexo Notificação. Erro: ", 0), 0u)
      << messages.back().text;
  // No earlier message may claim success either, so the whole list is searched and not just the
  // last entry.
  for (const auto& m : messages) EXPECT_NE(m.text, "Notificações Geradas com Sucesso!");
  // Nothing may remain, not even the notification itself or the readable a.pdf.
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO"), Variant(0));
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO_ANEXO"), Variant(0));
  // A transaction left open would draw later work on this connection into the failed sending.
  EXPECT_FALSE(conn->InTransaction());
}

TEST_F(NotifyTest, ValidationStopsTheSending) {
  TF_Notify form(*conn);
  form.gerenciarNotificacoes(1, "TITULO_RECEBER", &entidades, 5, false);
  form.show();
  // Leaves nobody selected; the call with -1 and 1 further down selects both entities.
  form.MarcaTodos(1, 0);
  dialogs.Answer(ui::ModalResult::Yes);
  form.btnEnviar->Click();
  EXPECT_EQ(dialogs.Messages().back().text,
            "ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique.");
  // With nobody selected the form stays open, unlike the failed validation at the end of this
  // test.
  EXPECT_TRUE(form.isVisible());

  form.MarcaTodos(-1, 1);
  form.meMensagens->SetText("Mensagem");
  // Entities are checked in list order. The empty subject stops at entity 10; once it is filled
  // in, entity 10 passes and entity 20 is stopped for having no address.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "É Necessário Informar o Assunto para a Entidade: 10 - Cliente A!"},
      {"Assunto", "É Necessário informar o Email para a Entidade: 20 - Cliente B!"},
  };
  for (const auto& [assunto, mensagem] : cases) {
    form.edtAssunto->SetText(assunto);
    dialogs.Answer(ui::ModalResult::Yes);
    form.btnEnviar->Click();
    EXPECT_EQ(dialogs.Messages().back().text, mensagem);
  }
  form.qryDestinatario.Last();
  form.qryDestinatario.Edit();
  // An address is now present, but its domain has no dot, so the format check refuses it.
  form.qryDestinatario.FieldByName("EMAIL").SetAsString("b@cliente");
  form.qryDestinatario.Post();
  dialogs.Answer(ui::ModalResult::Yes);
  form.btnEnviar->Click();
  EXPECT_EQ(dialogs.Messages().back().text, "Email Inválido para a Entidade: 20 - Cliente B!");
  EXPECT_FALSE(form.isVisible()) << "a failed validation still closes the form";
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO.NOTIFICACAO"), Variant(0));
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

// Picks the first row of the search dialog that opens next.
void PickFirstRow(ui::ModalRunner& runner) {
  // This queues the handler and returns; it runs when the caller's click opens the dialog, so the
  // runner must live until then.
  runner.Then([](QWidget* window) {
    auto* search = dynamic_cast<SearchDialogBase*>(window);
    ASSERT_NE(search, nullptr);
    search->Query.First();
    search->B_OK->Click();
  });
}

TEST_F(NotifyTest, SearchesAddAnotherAddressAndAStoredText) {
  conn->ExecSQL(
      "INSERT INTO KAPRO.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, ASSUNTO, MENSAGEM) "
      "VALUES (7, 1, 'Aviso de vencimento', 'Seu boleto vence amanhã.')");
  TF_Notify form(*conn);
  form.gerenciarNotificacoes(1, "TITULO_RECEBER", &entidades, 5, false);
  // The address search works for the current recipient, here entity 10.
  form.qryDestinatario.First();
  {
    ui::ModalRunner runner;
    PickFirstRow(runner);
    form.btnEmailDestinatario->Click();
    EXPECT_TRUE(runner.Done());
  }
  // The address picked is vendas, which loading had left out for its type; it is added behind the
  // existing ones.
  EXPECT_EQ(form.qryDestinatario.FieldByName("EMAIL").AsString(),
            "a1@cliente.com.br;a2@cliente.com.br;vendas@cliente.com.br");
  // Text is entered beforehand to show that the stored message is appended on a new line and does
  // not replace it.
  form.meMensagens->SetText("Prezado cliente,");
  {
    ui::ModalRunner runner;
    PickFirstRow(runner);
    form.btnLocalizarAssunto->Click();
  }
  EXPECT_EQ(form.edtAssunto->Text(), "Aviso de vencimento");
  EXPECT_EQ(form.meMensagens->Text(), "Prezado cliente,\nSeu boleto vence amanhã.");
}

}  // namespace
}  // namespace kapro
