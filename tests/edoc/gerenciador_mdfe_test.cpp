// The server-mode manager's MDF-e tab against the local e-document server: the closed manifests
// listed; a manifest sent and authorised, a driver added, closed; another authorised and
// cancelled with a justification that holds "&"; a batch of three; the contingency send; the
// resolve that only consults; the refusals before a send; and the tab's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/pasta_privada.h"
#include "core/textfile.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/texto_edoc.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "tests/collection/servico_falso.h"
#include "tests/edoc/base_edoc.h"
#include "tests/edoc/mdfe_fixture.h"

namespace kapro::teste {
namespace {

using edoc::ServidorEdocLocal;

// The manifest most tests act on; the server's records and the fields of its requests are looked
// up by this key.
const std::string kChave = kChaveMDFe7101;

// Googletest builds this fixture anew for each test, so a test starts with its own server object,
// database helper and dialog recorder. The tests drive TF_eDoc directly and then check three
// places: the row in the database, the requests that reached the server and the log of the screen.
class GerenciadorMDFe : public ::testing::Test {
 protected:
  // The Qt application must exist before a test builds TF_eDoc, a widget, and the address has to
  // point at the local server before the screen asks it for anything.
  void SetUp() override {
    EnsureQtApp();
    base.ApontaServidor(servidor.Porta());
    InsereMDFe(*base.Conn);
    // A manifest not closed for sending: never listed.
    base.Conn->ExecSQL(
        "INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, NUMERO_MDFE, SERIE, SITUACAO_MDFE, "
        "SITUACAO_FECHAMENTO, CHAVE_ACESSO) VALUES (7104, 1, 48, '1', 'D', 'A', "
        "'51251211222333000181580010000000481000071044')");
    // Key 16 of the list table holds the ids the tab may show. It is emptied first so that
    // leftovers don't add rows, then filled with 7101 and 7104. As 7104 has SITUACAO_FECHAMENTO
    // 'A' and not 'F', a count of one row proves that the listing filters by that column and
    // doesn't merely follow the list.
    LimpaClausulaIn(*base.Conn, 16);
    for (int id : {7101, 7104}) InsereClausulaIn(*base.Conn, 16, Variant(id));
    // Committed so that a rollback during the test can't take the set-up away.
    base.Conn->Commit();
  }

  // Two more closed manifests in typing, listed with 7101.
  void InsereOutros() {
    // The keys must differ between the rows: the server's scripts and the search for a manifest
    // inside a sent batch both go by the key.
    for (const auto& [id, numero, chave] :
         {std::tuple{7102, 46, "51251211222333000181580010000000461000071025"},
          std::tuple{7103, 47, "51251211222333000181580010000000471000071030"}}) {
      base.Conn->ExecSQL(
          "INSERT INTO KAPRO_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, NUMERO_MDFE, SERIE, "
          "SITUACAO_MDFE, SITUACAO_FECHAMENTO, FORMA_EMISSAO, CHAVE_ACESSO, EMITENTE_CNPJ, "
          "EMITENTE_UF, EMITENTE_UF_CODIGO_IBGE, EMITENTE_MUNICIPIO_CODIGO, DATA_EMISSAO) VALUES "
          "(:I, 1, :N, '1', 'D', 'F', 1, :C, '11222333000181', 'MT', 51, 5103403, "
          "TO_DATE('18/12/2025', 'DD/MM/YYYY'))",
          {Variant(id), Variant(numero), Variant(chave)});
      // Added to key 16 without emptying it, so the list then holds 7101 to 7104, of which three
      // are closed and get listed. Call this before PreparaMDFe, which loads the rows.
      InsereClausulaIn(*base.Conn, 16, Variant(id));
    }
    base.Conn->Commit();
  }

  // Reads the stored row and not the screen's dataset, so a test sees what was really written. The
  // column name is joined into the SQL text, so pass literals. The tests expect an empty string
  // for a column that was never filled.
  std::string Campo(int id, const std::string& coluna) {
    return base.Valor("SELECT " + coluna +
                      " FROM KAPRO_FIS.MDFE WHERE ID_MDFE = " + std::to_string(id));
  }
  std::vector<std::string> Log(const TF_eDoc& tela) const {
    std::vector<std::string> linhas;
    for (const auto& l : tela.Log()) linhas.push_back(l.Texto);
    return linhas;
  }
  // Both the whole text and the colour must match: the right words in the wrong colour count as
  // missing, which is how a success line is told from a refusal.
  bool TemLog(const TF_eDoc& tela, const std::string& linha, int cor) const {
    const auto& log = tela.Log();
    return std::any_of(log.begin(), log.end(),
                       [&](const auto& l) { return l.Texto == linha && l.Cor == cor; });
  }
  // Returns the first request with this path, or null when there is none. The pointer looks into
  // the member `pedidos`, which is why the list is copied there and not into a local. The next
  // call replaces that copy, so finish with one result before asking for another.
  const ServidorEdocLocal::Pedido* Pedido(const std::string& caminho) const {
    pedidos = servidor.Pedidos();
    const auto p = std::find_if(pedidos.begin(), pedidos.end(),
                                [&](const auto& x) { return x.Caminho == caminho; });
    return p == pedidos.end() ? nullptr : &*p;
  }
  // Marks only the manifest `id` in the grid.
  void Marca(TF_eDoc& tela, std::initializer_list<int> ids) {
    // Writes SEL on all the listed rows, 1 for ids in the list and 0 for the others, so marks from
    // an earlier step don't survive. The cursor is left past the last row.
    data::Query& q = tela.Q_MDFe;
    for (q.First(); !q.Eof(); q.Next()) {
      const int id = q.FieldByName("ID_MDFE").AsInteger();
      q.Edit();
      q.FieldByName("SEL").SetValue(
          Variant(std::find(ids.begin(), ids.end(), id) != ids.end() ? 1 : 0));
      q.Post();
    }
  }
  // Sends 7101 and expects it authorised.
  void Autoriza(TF_eDoc& tela) {
    // A failed ASSERT returns from this helper alone, not from the test that called it, so the
    // caller's later checks still run and may fail as well.
    ASSERT_TRUE(tela.PreparaMDFe());
    Marca(tela, {7101});
    tela.btnEnviaClick();
    ASSERT_EQ(Campo(7101, "SITUACAO_MDFE"), "A") << ::testing::PrintToString(Log(tela));
  }

  // The cancellation dialog answered with `justificativa` and confirmed.
  static void Justifica(ui::ModalRunner& runner, const std::string& justificativa) {
    // Call it before the click that opens the dialog: the click doesn't return until the dialog is
    // closed, so the answer has to be waiting. The text is captured by value because the lambda
    // runs after this function has returned, and the runner must live until the click is over.
    runner.SetFallback([justificativa](QWidget* w) {
      auto* d = dynamic_cast<TF_eDocCancelamento*>(w);
      ASSERT_NE(d, nullptr);
      d->MemoJustificativaCancelamento->SetText(justificativa);
      d->B_OKClick();
    });
  }

  ServidorEdocLocal servidor;
  BaseEdoc base;
  // Declared before `scoped`, which refers to it; members are destroyed in reverse order, so the
  // redirection ends while the recorder still exists.
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  mutable std::vector<ServidorEdocLocal::Pedido> pedidos;
};

// Sent, authorised (XML stored), a driver added with this manifest's own protocol, closed in
// the issuer's state and municipality.
TEST_F(GerenciadorMDFe, SentDriverAddedAndClosed) {
  TF_eDoc tela(*base.Conn);
  ASSERT_TRUE(tela.PreparaMDFe());
  EXPECT_TRUE(tela.mdfeVisivel());
  // One row although two ids are in the list: 7104 isn't closed.
  EXPECT_EQ(tela.Q_MDFe.RecordCount(), 1);
  EXPECT_EQ(tela.Q_MDFe.FieldByName("DESCRICAO_SITUACAO").AsString(), "Digitação");
  EXPECT_EQ(tela.Q_MDFe.FieldByName("TOTAL_QUANTIDADE_DOC").AsInteger(), 4);
  EXPECT_EQ(tela.LblDanfeDacte->text().toStdString(), "DAMDFE");
  // No call to Marca is needed, since the rows come out of PreparaMDFe already marked for the
  // send.
  tela.btnEnviaClick();
  EXPECT_EQ(Campo(7101, "SITUACAO_MDFE"), "A");
  EXPECT_FALSE(Campo(7101, "NUMERO_PROTOCOLO").empty());
  EXPECT_NE(Campo(7101, "ARQUIVO_MDFE").find("<mdfeProc"), std::string::npos);
  EXPECT_EQ(Campo(7101, "USUARIO_TRANSMISSAO"), UsuarioBanco(*base.Conn));
  const ServidorEdocLocal::Pedido* envio = Pedido("/ManagerAPIWeb/mdfe/envia");
  ASSERT_NE(envio, nullptr);
  // Only the start of the batch is compared, because the lot number follows directly after
  // "idLote=".
  EXPECT_TRUE(envio->Campo("arquivo").starts_with("Formato=tx2\r\nincluirenviMDFe\r\nidLote="));
  EXPECT_NE(servidor.Tx2Mdfe(kChave).find("UFPer_24=GO"), std::string::npos);
  EXPECT_TRUE(TemLog(tela, "MDFe: 45 : Resultado: 100  Autorizado o uso do MDF-e", kCorVerde))
      << ::testing::PrintToString(Log(tela));

  base.Conn->ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET CODIGO_FUNCAO_MOTORISTA = 12");
  // The CPF is stored here with its punctuation, 987.654.321-00, and expected below as 98765432100
  // both at the server and in MDFE_MOTORISTA, so the digits have to be extracted on the way. The
  // employee gets function 12, the code just configured for drivers.
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE) VALUES "
      "(7110, 'PAULO MOTORISTA', '987.654.321-00', 'F')");
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE, CODIGO_FUNCAO) "
      "VALUES (7110, 'PAULO MOTORISTA', 7110, 12)");
  base.Conn->Commit();
  tela.inserirCondutorMDFe(tela.selecionarMDFe(), Variant(7110));
  EXPECT_EQ(servidor.CondutoresMdfe(kChave),
            std::vector<std::string>{"PAULO MOTORISTA 98765432100"});
  const ServidorEdocLocal::Pedido* condutor = Pedido("/ManagerAPIWeb/mdfe/inccond");
  ASSERT_NE(condutor, nullptr);
  EXPECT_EQ(condutor->Campo("NumProtocolo"), Campo(7101, "NUMERO_PROTOCOLO"));
  EXPECT_EQ(condutor->Campo("Documento"), "ICO");
  EXPECT_EQ(base.Valor("SELECT NOME || ' ' || CPF || ' ' || ID_ENTIDADE FROM "
                       "KAPRO_FIS.MDFE_MOTORISTA WHERE ID_MDFE = 7101 AND ID_ENTIDADE = 7110"),
            "PAULO MOTORISTA 98765432100 7110");
  // The next batch carries the added driver.
  edoc::TMDFe mdfe;
  // Only the id is filled in; the generator reads the rest from the database, so the new driver
  // shows up only if the event was stored. The count takes whole lines equal to "incluircondutor",
  // and two means the added driver joined the one already on the manifest.
  mdfe.id_mdfe = 7101;
  edoc::gerarTX2MDFe(*base.Conn, mdfe, 1, {});
  EXPECT_EQ(std::count(mdfe.MDFe.begin(), mdfe.MDFe.end(), "incluircondutor"), 2);

  // Answers are queued before the click, because the question is asked while the click is still
  // running.
  dialogs.Answer(ui::ModalResult::Yes);
  tela.btnEncerraClick();
  EXPECT_EQ(Campo(7101, "SITUACAO_MDFE"), "E") << ::testing::PrintToString(Log(tela));
  EXPECT_FALSE(Campo(7101, "NUMERO_PROTOCOLO_ENCERRAMENTO").empty());
  EXPECT_FALSE(Campo(7101, "DATA_ENCERRAMENTO").empty());
  const ServidorEdocLocal::Pedido* encerra = Pedido("/ManagerAPIWeb/mdfe/encerra");
  ASSERT_NE(encerra, nullptr);
  EXPECT_EQ(encerra->Campo("CodUfEncerramento"), "51");
  EXPECT_EQ(encerra->Campo("CodMunicipioEncerramento"), "5103403");
  EXPECT_EQ(encerra->Campo("SequenciaEvento"), "1");
  // The time itself changes from run to run, so only the offset is checked: Mato Grosso, the state
  // with code 51, is four hours behind UTC.
  EXPECT_TRUE(encerra->Campo("DHEvento").ends_with("-04:00")) << encerra->Campo("DHEvento");

  // A closed manifest passes the selection check and is refused by the event.
  dialogs.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  Justifica(runner, "Manifesto emitido com erro de placa");
  // Emptied so that the null expected below speaks of this click alone. The question has its Yes
  // and the dialog its justification, which leaves the manifest's situation as the reason for
  // stopping.
  servidor.LimpaPedidos();
  tela.btnCancelaClick();
  EXPECT_EQ(Campo(7101, "SITUACAO_MDFE"), "E");
  EXPECT_EQ(dialogs.Messages().back().text,
            "Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!");
  EXPECT_EQ(Pedido("/ManagerAPIWeb/mdfe/cancela"), nullptr);
}

// The justification travels encoded: its "&" and "=" are not fields of the event.
TEST_F(GerenciadorMDFe, AuthorisedManifestCancelled) {
  TF_eDoc tela(*base.Conn);
  Autoriza(tela);
  // Sent raw in a form body, this text would be cut at the "&": the justification would end at
  // "Carga devolvida " and a stray field " refeita: valor" would appear with the value "errado".
  // The full text is therefore expected in the database and in the server's decoded field.
  const std::string justificativa = "Carga devolvida & refeita: valor=errado";
  dialogs.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  Justifica(runner, justificativa);
  tela.btnCancelaClick();
  EXPECT_EQ(Campo(7101, "SITUACAO_MDFE"), "C") << ::testing::PrintToString(Log(tela));
  EXPECT_EQ(Campo(7101, "JUSTIFICATIVA_CANCELAMENTO"), justificativa);
  EXPECT_FALSE(Campo(7101, "NUMERO_PROTOCOLO_CANCELAMENTO").empty());
  // The server's own record is checked too, so the test doesn't rest on the local row alone.
  EXPECT_EQ(servidor.SituacaoMdfe(kChave), "CANCELADA");
  const ServidorEdocLocal::Pedido* cancela = Pedido("/ManagerAPIWeb/mdfe/cancela");
  ASSERT_NE(cancela, nullptr);
  EXPECT_EQ(cancela->Campo("Justificativa"), justificativa);
  EXPECT_TRUE(TemLog(tela, "Evento registrado e vinculado a MDF-e", kCorVerde));
}

// A refused cancellation leaves the manifest, still authorised at the authority, authorised with
// the server's text and the refusal in its log.
TEST_F(GerenciadorMDFe, RefusedCancellationLeavesTheManifestAuthorised) {
  // The script must be in place before the send. It turns down the cancellation only, so Autoriza
  // still gets its authorisation.
  ServidorEdocLocal::Roteiro r;
  r.CancelamentoAceito = false;
  servidor.Roteiriza(kChave, r);
  TF_eDoc tela(*base.Conn);
  Autoriza(tela);
  dialogs.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  Justifica(runner, "Manifesto emitido com erro de placa");
  tela.btnCancelaClick();
  EXPECT_EQ(Campo(7101, "SITUACAO_MDFE"), "A");
  // A protocol stored here would make a refused cancellation look like an accepted one.
  EXPECT_EQ(Campo(7101, "NUMERO_PROTOCOLO_CANCELAMENTO"), "");
  EXPECT_TRUE(TemLog(tela, "Rejeição: Duplicidade de evento", kCorVermelho))
      << ::testing::PrintToString(Log(tela));
  EXPECT_TRUE(
      TemLog(tela, "Cancelamento recusado pela SEFAZ: a MDFe continua Autorizada.", kCorVermelho));
}

// Three manifests, three answer lines, three consults; the one denied is stored as such.
TEST_F(GerenciadorMDFe, BatchOfThree) {
  // The script covers the key of 7102 alone; 7101 and 7103 get the server's default answer. That
  // gives A, G, A and shows that one denial doesn't spill over to the rest of the batch.
  InsereOutros();
  servidor.Roteiriza("51251211222333000181580010000000461000071025",
                     {ServidorEdocLocal::Desfecho::Denega, 0});
  TF_eDoc tela(*base.Conn);
  ASSERT_TRUE(tela.PreparaMDFe());
  EXPECT_EQ(tela.Q_MDFe.RecordCount(), 3);
  tela.btnEnviaClick();
  EXPECT_EQ(Campo(7101, "SITUACAO_MDFE"), "A");
  EXPECT_EQ(Campo(7102, "SITUACAO_MDFE"), "G");
  EXPECT_EQ(Campo(7103, "SITUACAO_MDFE"), "A");
  // Kept in a local so that both iterators come from one container. Only consults with "nlote" in
  // the query are counted, which leaves out consults of another kind.
  const auto todos = servidor.Pedidos();
  EXPECT_EQ(std::count_if(todos.begin(), todos.end(),
                          [](const auto& p) {
                            return p.Caminho == "/ManagerAPIWeb/mdfe/consulta" &&
                                   edoc::Contem(p.Consulta, "nlote");
                          }),
            3);
  const auto log = Log(tela);
  // The manifests are numbered 45, 46 and 47, so the prefix "MDFe: 4" catches the result line of
  // each one.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.starts_with("MDFe: 4"); }),
            3)
      << ::testing::PrintToString(log);
  // The rows processed are marked again.
  tela.Q_MDFe.First();
  EXPECT_EQ(tela.Q_MDFe.FieldByName("SEL").AsInteger(), 1);
}

// A manifest another desk authorises after this desk's checks keeps that desk's answer and stays
// out of this desk's batch.
TEST_F(GerenciadorMDFe, AManifestAnsweredMeanwhileIsLeftOutOfTheBatch) {
  InsereOutros();
  TF_eDoc tela(*base.Conn);
  ASSERT_TRUE(tela.PreparaMDFe());
  // Textchanged fires many times and the awaited phrase stays in the text once written, so this
  // flag limits the update to one run. It is raised before the SQL so that a further change of
  // text can't start it again.
  bool feito = false;
  // Sender and receiver live in the same thread, so Qt calls the lambda at once, in the middle of
  // btnEnviaClick. The other desk's answer for 7103 therefore lands right after manifest 46 joined
  // the batch and before 47 is taken up, a moment that can't be reached from outside the click.
  QObject::connect(tela.RichProgresso, &QTextEdit::textChanged, tela.RichProgresso, [&] {
    if (feito || !tela.RichProgresso->toPlainText().contains("MDFe 46 adicionado ao lote.")) return;
    feito = true;
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'A', NUMERO_PROTOCOLO = '951259999999999' "
        "WHERE ID_MDFE = 7103");
    base.Conn->Commit();
  });
  tela.btnEnviaClick();
  // Without this check, a change in the progress text would leave the update undone and the
  // expectations below would fail for an unclear reason.
  ASSERT_TRUE(feito);
  EXPECT_EQ(Campo(7103, "SITUACAO_MDFE"), "A");
  EXPECT_EQ(Campo(7103, "NUMERO_PROTOCOLO"), "951259999999999");
  EXPECT_EQ(Campo(7102, "SITUACAO_MDFE"), "A");
  const auto* envio = Pedido("/ManagerAPIWeb/mdfe/envia");
  ASSERT_NE(envio, nullptr);
  // The batch did go out, with 7102 in it, but must not hold the key of 7103.
  EXPECT_EQ(envio->Campo("arquivo").find("51251211222333000181580010000000471000071030"),
            std::string::npos);
  EXPECT_TRUE(TemLog(tela,
                     "Atenção! O MDF-e 47 já está autorizado e não pode ser enviado novamente.",
                     kCorVermelho))
      << ::testing::PrintToString(Log(tela));
}

// Sent in contingency and registered: still in processing, code 999, the contingency text.
TEST_F(GerenciadorMDFe, ContingencySendStaysInProcessing) {
  // The key made again for emission type 2.
  servidor.Roteiriza("51251211222333000181580010000000452000071018",
                     {ServidorEdocLocal::Desfecho::Contingencia, 0});
  TF_eDoc tela(*base.Conn);
  ASSERT_TRUE(tela.PreparaMDFe());
  // The server is put in contingency; the send's status query sets the form from it.
  tela.alterarModoMDFe("CONTINGENCIA");
  // A reason has to be selected: a send in contingency without one is refused, as
  // RefusalsBeforeTheServer shows.
  tela.ComboBoxMotivoContingencia->SetItems({"Falha de comunicação com a SEFAZ"});
  tela.ComboBoxMotivoContingencia->setCurrentIndex(0);
  tela.btnEnviaClick();
  // The green line only says that the server registered the manifest. Without an authorisation the
  // row stays 'P', where the resolve can pick it up later.
  EXPECT_EQ(Campo(7101, "SITUACAO_MDFE"), "P") << ::testing::PrintToString(Log(tela));
  EXPECT_EQ(Campo(7101, "FORMA_EMISSAO"), "2");
  EXPECT_TRUE(TemLog(tela, "MDFe: 45 : Resultado: MDFe emitido em Contingência", kCorVerde))
      << ::testing::PrintToString(Log(tela));
}

// A manifest left in processing that the server already authorised: the resolve only consults.
TEST_F(GerenciadorMDFe, ResolveOfAnAuthorisedManifestOnlyConsults) {
  TF_eDoc tela(*base.Conn);
  Autoriza(tela);
  // Puts the row back by hand while the server keeps its authorisation, as when an answer was
  // given but not stored.
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'P' WHERE ID_MDFE = 7101");
  base.Conn->Commit();
  // The open dataset still holds the row as it was read; closing and opening it brings in the 'P'
  // that the resolve requires.
  tela.Q_MDFe.Close();
  tela.Q_MDFe.Open();
  servidor.LimpaPedidos();
  tela.btnResolveClick();
  EXPECT_EQ(Campo(7101, "SITUACAO_MDFE"), "A") << ::testing::PrintToString(Log(tela));
  EXPECT_EQ(Pedido("/ManagerAPIWeb/mdfe/resolve"), nullptr);
  EXPECT_NE(Pedido("/ManagerAPIWeb/mdfe/consulta"), nullptr);
}

// What refuses a send or a resolve, and nothing reaches the server.
TEST_F(GerenciadorMDFe, RefusalsBeforeTheServer) {
  // One refusal: the SQL that prepares it, the button ('E' sends, any other letter resolves),
  // whether the mode is switched to contingency, and the exact warning expected.
  struct Caso {
    const char* nome;
    std::vector<std::string> sql;
    char comando;
    bool contingencia;
    std::string aviso;
  };
  // The last case needs a chain of rows: manifest 7101 points at load list 7101, the outgoing note
  // 7111 belongs to that list, and its invoice 7111 is still 'D'. The manifest itself is in order;
  // it is the invoice behind it that stops the send.
  const std::vector<Caso> casos = {
      {"resolve of a manifest in typing",
       {},
       'R',
       false,
       "Atenção! Somente é permitido resolver MDFe em Processamento!\rUtilize o botão enviar "
       "caso tenha MDFe em Digitação."},
      {"send of a manifest in processing",
       {"UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'P' WHERE ID_MDFE = 7101"},
       'E',
       false,
       "Atenção! Somente é permitido enviar MDFe em Digitação!\rUtilize o botão resolver caso "
       "tenha MDFe em Processamento."},
      {"contingency without a reason",
       {},
       'E',
       true,
       "Atenção! Informe o motivo da Contingência para prosseguir! "},
      {"an invoice of the load list in typing",
       {"INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
        "SITUACAO, FORMA_EMISSAO) VALUES (7111, 1, 9001, 'D', 1)",
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, ID_NOTA_FISCAL, "
        "SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (7111, 9001, 7111, 7101, 1)",
        "UPDATE KAPRO_FIS.MDFE SET SEQUENCIAL_ROMANEIO = 7101 WHERE ID_MDFE = 7101"},
       'E',
       false,
       "Atenção! Não foi possível transmitir MDFe: Documento 45\rPossui nota(s) em que a "
       "situação não está Autorizada, Cancelada ou Contingência."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Run and committed before the screen is built, so the listing already shows the prepared
    // situation.
    for (const std::string& sql : c.sql) base.Conn->ExecSQL(sql);
    base.Conn->Commit();
    TF_eDoc tela(*base.Conn);
    ASSERT_TRUE(tela.PreparaMDFe());
    if (c.contingencia) tela.comboModo->SetItemIndex(1);
    // Comes after PreparaMDFe, since opening the tab already sends requests; from here on the list
    // must stay empty.
    servidor.LimpaPedidos();
    // The recorder is shared by all the cases and keeps its messages, so the old count is the
    // index of the first message of this case.
    const size_t antes = dialogs.Messages().size();
    if (c.comando == 'E')
      tela.btnEnviaClick();
    else
      tela.btnResolveClick();
    // Must stop the test, because the next line indexes the list at `antes`.
    ASSERT_GT(dialogs.Messages().size(), antes);
    EXPECT_EQ(dialogs.Messages()[antes].text, c.aviso);
    EXPECT_TRUE(servidor.Pedidos().empty());
    // Undoes what a case changed in 7101, so the next one starts in typing and without a load
    // list. Rows inserted by a case stay, but with the load list cleared the manifest no longer
    // leads to them.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'D', SEQUENCIAL_ROMANEIO = NULL WHERE ID_MDFE "
        "= 7101");
    base.Conn->Commit();
  }
}

// The e-mail goes to each billing address of the documents' recipients and of the issuer, one
// request each; the XML export writes the key's file.
TEST_F(GerenciadorMDFe, EmailPerAddressAndXmlExport) {
  // Four addresses are stored, three of type 'FA' and one of type 'CO'. Entity 7101 has one of
  // each, so its 'CO' address must be left out. Entity 7120 is reached through a document of the
  // manifest and 7121 through its issuer.
  for (const char* sql : {
           "UPDATE KAPRO_NFE.NOTA_FISCAL SET ID_ENTIDADE_DEST = 7101 WHERE ID_NOTA_FISCAL = 7101",
           "UPDATE KAPRO_FIS.MDFE_DOCUMENTO SET DESTINATARIO_ID_ENTIDADE = 7120 WHERE "
           "ID_MDFE_DOCUMENTO = 71013",
           "UPDATE KAPRO_FIS.MDFE SET EMITENTE_ID_ENTIDADE = 7121 WHERE ID_MDFE = 7101",
           "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (7120, 'MERCADO RIO')",
           "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (7121, 'FRIGORIFICO KAPRO')",
           "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL VALUES (7101, 7101, 'FA', 'nf@atacado.com.br')",
           "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL VALUES (7102, 7101, 'CO', 'compras@atacado.com')",
           "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL VALUES (7103, 7120, 'FA', "
           "'fiscal@mercado.com.br')",
           "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL VALUES (7104, 7121, 'FA', 'mdfe@kapro.com.br')",
       })
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  TF_eDoc tela(*base.Conn);
  Autoriza(tela);
  servidor.LimpaPedidos();
  dialogs.Answer(ui::ModalResult::Yes);
  tela.btnReenviaEmailClick();
  std::vector<std::string> para;
  for (const auto& p : servidor.Pedidos())
    if (p.Caminho == "/ManagerAPIWeb/mdfe/email") {
      para.push_back(p.Campo("EmailDestinatario"));
      EXPECT_EQ(p.Campo("Assunto"), "Envio de Manifesto Eletrônico de Documentos Fiscais");
      EXPECT_EQ(p.Campo("ChaveNota"), kChave);
      // Recipients must not be gathered as copies in one message, where each would see the others.
      EXPECT_FALSE(edoc::Contem(edoc::DecodificaForm(p.Corpo), "EmailCC"));
    }
  // The order is compared too: alphabetical by address, not by entity id, which would put entity
  // 7101 first.
  EXPECT_EQ(para, (std::vector<std::string>{"fiscal@mercado.com.br", "mdfe@kapro.com.br",
                                            "nf@atacado.com.br"}));
  EXPECT_TRUE(TemLog(tela,
                     "E-mail enviado para mdfe@kapro.com.br! MDFe: 45 ! Destinatário "
                     ":mdfe@kapro.com.br",
                     kCorVerde))
      << ::testing::PrintToString(Log(tela));

  const std::string pasta = base.Pasta.string();
  // Two answers are queued for one click, the confirmation and then the folder to write to.
  dialogs.Answer(ui::ModalResult::Yes).AnswerFile(pasta);
  tela.btnExportaXmlClick();
  const std::string xml = ReadFileBytes(std::filesystem::path(pasta) / (kChave + ".xml"));
  EXPECT_NE(xml.find("<mdfeProc"), std::string::npos) << ::testing::PrintToString(Log(tela));
}

// The checks of the other commands on a manifest in the wrong situation, and the trip listing
// that finds the manifests of a load list's master load list.
TEST_F(GerenciadorMDFe, CommandChecksAndTripListing) {
  TF_eDoc tela(*base.Conn);
  ASSERT_TRUE(tela.PreparaMDFe());
  // The refusals below reach no server; opening asked it for the certificate.
  servidor.LimpaPedidos();
  // Pointers to the button handlers let one loop press them all. The same screen serves the three
  // cases because a refused command leaves the manifest as it was.
  const struct {
    void (TF_eDoc::*botao)();
    const char* aviso;
  } casos[] = {
      {&TF_eDoc::btnReenviaEmailClick,
       "Para a(s) mdfe(s) 45 selecionada(s) não é permitido envio de email! Somente é permitido "
       "enviar e-mail de MDFes Autorizadas ou Canceladas! "},
      {&TF_eDoc::btnExportaXmlClick,
       "O(s) MDFe(s) 45 selecionado(s) não podem ser exportados! Somente é permitido exportar "
       "XML de MDFes Autorizados ou Cancelados! "},
      {&TF_eDoc::btnCancelaClick,
       "Não é permitido o cancelamento da(s) MDFe(s) 45 pois somente é permitido o cancelamento "
       "de MDFe Autorizadas! "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.aviso);
    const size_t antes = dialogs.Messages().size();
    (tela.*c.botao)();
    // Exactly one new message: the refusal comes alone, with no other notice before or after it.
    ASSERT_EQ(dialogs.Messages().size(), antes + 1);
    EXPECT_EQ(dialogs.Messages().back().text, c.aviso);
  }
  // Changed behind the open screen and without a refresh, so the refusal that follows shows that
  // the button goes by the stored situation and not by the row listed earlier.
  base.Conn->ExecSQL("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'A' WHERE ID_MDFE = 7101");
  base.Conn->Commit();
  tela.btnObservacaoMDFeClick();
  EXPECT_EQ(dialogs.Messages().back().text,
            "Somente é permitido alterar observações de MDFe em digitaçao!");
  EXPECT_TRUE(servidor.Pedidos().empty());

  // Load list 7102 has 7101 as its master, and both manifests hang on 7101. Asking for 7102 must
  // climb to the master to find anything; 7104 is found on the same list but stays out because it
  // isn't closed.
  for (const char* sql :
       {"INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (7101)",
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_MESTRE) VALUES "
        "(7102, 7101)",
        "UPDATE KAPRO_FIS.MDFE SET SEQUENCIAL_ROMANEIO = 7101 WHERE ID_MDFE IN (7101, 7104)"})
    base.Conn->ExecSQL(sql);
  base.Conn->Commit();
  tela.verificaMDFeViagem(7102, 0);
  ASSERT_EQ(tela.Q_MDFe.RecordCount(), 1);
  EXPECT_EQ(tela.Q_MDFe.FieldByName("ID_MDFE").AsInteger(), 7101);
  // Unlike the rows of PreparaMDFe, those of the trip listing come unmarked.
  EXPECT_EQ(tela.Q_MDFe.FieldByName("SEL").AsInteger(), 0);
  EXPECT_FALSE(tela.documentoEmMDFeAtivo(0, 9999));
  EXPECT_TRUE(tela.documentoEmMDFeAtivo(0, 7101));
}

// The manager opens showing the service's environment and situation, without "Atualiza".
TEST_F(GerenciadorMDFe, OpensWithTheServicesEnvironmentAndSituation) {
  TF_eDoc tela(*base.Conn);
  std::string ambiente, sefaz;
  ui::ModalRunner modal;
  // The form is modal, so gerenciarMDFe returns only after it closes. The labels have to be read
  // in this callback, while it is open, and closing the window is what lets the test go on.
  modal.Then([&](QWidget* w) {
    ambiente = tela.lblAmbiente->text().toStdString();
    sefaz = tela.lblSefaz->text().toStdString();
    ui::CloseWindow(w);
  });
  tela.gerenciarMDFe();
  // Proves that the callback ran; otherwise the two strings would just be empty.
  EXPECT_TRUE(modal.Done());
  EXPECT_EQ(ambiente, "Homologação");
  EXPECT_EQ(sefaz, "Serviço em Operação");
}

// A status answer that names an expired certificate shows it on the failure panel, with the
// document operations waiting, and reads no status from it.
TEST_F(GerenciadorMDFe, StatusNamingAnExpiredCertificate) {
  TF_eDoc tela(*base.Conn);
  ASSERT_TRUE(tela.PreparaMDFe());
  teste::ServicoFalso falso;
  // The HTTP status is 200, so the failure can be recognised only from the text of the body.
  falso.Responde("GET", "/ManagerAPIWeb/mdfe/status",
                 {200, "[Status]\r\nErro: Certificado vencido em 30/11/2025 23:59:59 - renove"});
  // The tab was opened against the normal server, and only now is the address switched to the
  // scripted one. The port is what follows the last colon: an address ending in ":8080" gives
  // 8080. The manager is configured again afterwards so that the screen takes up the change.
  base.ApontaServidor(std::stoi(falso.Endereco().substr(falso.Endereco().rfind(':') + 1)));
  tela.configurarManager("11222333000181");
  // A marker no status answer would produce: if it is still there at the end, nothing was read
  // into the label.
  tela.lblAmbiente->setText("antes");
  EXPECT_NO_THROW(tela.consultarStatusServicoMDFe());
  // The form is never shown in this test, so isVisible would be false for any child; isHidden
  // tells whether the panel itself was hidden.
  EXPECT_FALSE(tela.pnlFalhaComunicacao->isHidden());
  EXPECT_NE(tela.memoFalhaComunicacao->toPlainText().toStdString().find(
                "Atenção! Certificado vencido em 30/11/2025"),
            std::string::npos);
  EXPECT_FALSE(tela.btnEnvia->isEnabled());
  EXPECT_EQ(tela.lblAmbiente->text().toStdString(), "antes");
}

// Nothing listed: the warning and no form.
TEST_F(GerenciadorMDFe, NothingToManage) {
  // Leaves in key 16 only the manifest that isn't closed, so the list has an id but the listing
  // has no row. No modal runner is set, since no form may open.
  LimpaClausulaIn(*base.Conn, 16);
  InsereClausulaIn(*base.Conn, 16, Variant(7104));
  base.Conn->Commit();
  TF_eDoc tela(*base.Conn);
  tela.gerenciarMDFe();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Nenhum documento eletrônico (Próprio) a ser gerenciado");
}

// The tab over three manifests, its picture kept as kapro_F_eDoc_MDFe.png.
TEST_F(GerenciadorMDFe, TabPicture) {
  InsereOutros();
  TF_eDoc tela(*base.Conn);
  ASSERT_TRUE(tela.PreparaMDFe());
  tela.show();
  // Measured after show, once the layout has given the controls their final sizes. An empty list
  // means no control is cut off.
  EXPECT_EQ(ui::CutControls(&tela), std::vector<std::string>{});
  const auto arquivo = std::filesystem::path(PastaTemporariaPrivada()) / "kapro_F_eDoc_MDFe.png";
  EXPECT_TRUE(tela.grab().save(QString::fromStdString(arquivo.string())));
  tela.close();
}

// The tab asks the server for the MDF-e certificate as it opens and shows its expiry.
TEST_F(GerenciadorMDFe, CertificateOfTheMDFeAsTheTabOpens) {
  // Set before PreparaMDFe, which asks for the date while it opens the tab. It lies far ahead so
  // that no expiry warning appears among the messages.
  servidor.DefineVencimentoCertificado("31/12/2099");
  TF_eDoc tela(*base.Conn);
  ASSERT_TRUE(tela.PreparaMDFe());
  const auto modos = servidor.Pedidos();
  EXPECT_TRUE(std::any_of(modos.begin(), modos.end(), [](const auto& p) {
    return p.Caminho == "/ManagerAPIWeb/mdfe/modo" &&
           p.Consulta.starts_with("GETVENCIMENTOCERTIFICADO") &&
           p.Campo("CNPJ") == "11222333000181";
  }));
  EXPECT_EQ(tela.lblInfoDataCertificado->text().toStdString(), "31/12/2099");
  EXPECT_TRUE(dialogs.Messages().empty());
}

// The DAMDFE printed by the server on the user's printer, the manifest in typing named in the
// summary; the preview fetches the server's PDF of the authorised one, merges and opens it here.
TEST_F(GerenciadorMDFe, DamdfePrintedOnTheUsersPrinterAndPreviewed) {
  InsereOutros();
  base.Conn->ExecSQL(
      "UPDATE KAPRO_NFE.PARAMETROS SET IMPRESSORAS_EDOC = 'FATURAMENTO;EXPEDICAO 02'");
  // The preference is found in steps: the database user matches an employee by USERNAME whatever
  // the case, the employee leads to entity 9390, and that entity holds the preferred printer. The
  // printer is also one of the two names in the list separated by ';'.
  base.Conn->ExecSQL(
      "UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = 9390 WHERE UPPER(USERNAME) = UPPER(:U)",
      {Variant(UsuarioBanco(*base.Conn))});
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO.USUARIO_PREFERENCIAS (ID_USUARIO_PREFERENCIAS, UTILIZA_IMPRESSAO_EDOC, "
      "IMPRESSORA, ID_ENTIDADE) VALUES (82001, 1, 'EXPEDICAO 02', 9390)");
  base.Conn->Commit();
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // folder.
  const auto pasta =
      std::filesystem::temp_directory_path() / ("damdfe_" + std::to_string(::getpid()));
  std::filesystem::create_directories(pasta);
  ui::FixedEnvironment ambiente;
  ambiente.tempFolder = pasta.string() + "/";
  // Replaces the environment before the screen is built, so the files of the preview land in this
  // folder and can be checked and removed.
  ui::ScopedEnvironment escopoAmbiente(ambiente);
  TF_eDoc tela(*base.Conn);
  Autoriza(tela);
  tela.carregarPreferenciasImpressao();
  servidor.LimpaPedidos();
  Marca(tela, {7101, 7102});
  tela.btnImprime->OnClick();
  const auto impressoes = servidor.Impressoes();
  // Two manifests are marked but one is printed: 7102 is still in typing and is named in the
  // summary instead.
  ASSERT_EQ(impressoes.size(), 1u);
  EXPECT_EQ(impressoes[0].Documento, "mdfe");
  EXPECT_EQ(impressoes[0].Chave, kChave);
  EXPECT_EQ(impressoes[0].Impressora, "EXPEDICAO 02");
  EXPECT_FALSE(impressoes[0].Pdf);
  const ServidorEdocLocal::Pedido* impressao = Pedido("/ManagerAPIWeb/mdfe/imprime");
  ASSERT_NE(impressao, nullptr);
  EXPECT_EQ(impressao->Campo("ModoImpressao"), "Impressora");
  EXPECT_EQ(impressao->Campo("quantidade"), "1");
  EXPECT_EQ(impressao->Campo("Url"), "0");
  const std::string aviso =
      "Os Documentos 46 não serão impressos pois não se encontram Autorizados, Cancelados ou "
      "Denegados!";
  EXPECT_EQ(dialogs.Messages().back().text,
            aviso + "\rOS outros Documentos Selecionados foram impressos!");
  // The three outcomes of the summary: some left out gives the warning plus the note on the
  // others, none left out gives the plain success text, and nothing printable gives the warning
  // alone.
  Marca(tela, {7101});
  tela.btnImprime->OnClick();
  EXPECT_EQ(dialogs.Messages().back().text, "Documentos impressos na impressora padrão!");
  Marca(tela, {7102});
  tela.btnImprime->OnClick();
  EXPECT_EQ(dialogs.Messages().back().text, aviso);
  // One print from the first click, one from the second and none from the third.
  EXPECT_EQ(servidor.Impressoes().size(), 2u);

  servidor.LimpaPedidos();
  Marca(tela, {7101, 7102});
  tela.btnPreview->OnClick();
  const auto pdfs = servidor.Impressoes();
  // LimpaPedidos empties the requests but not the record of prints, so the two earlier ones still
  // count and the PDF is the third.
  ASSERT_EQ(pdfs.size(), 3u);
  EXPECT_TRUE(pdfs.back().Pdf);
  // The request list was emptied before the preview, so this finds the preview's request and not
  // the earlier print. It differs by asking for a URL with Url=1 where the print sent 0.
  impressao = Pedido("/ManagerAPIWeb/mdfe/imprime");
  ASSERT_NE(impressao, nullptr);
  EXPECT_EQ(impressao->Consulta, "ChaveNota=" + kChave + "&Url=1");
  EXPECT_NE(Pedido("/pdf/" + kChave + ".pdf"), nullptr);
  EXPECT_TRUE(std::filesystem::exists(pasta / (kChave + ".pdf")));
  ASSERT_EQ(dialogs.opened.size(), 1u);
  // The document opened is the merged one, named with "MDFe", and not the file fetched under the
  // manifest's key.
  EXPECT_TRUE(std::filesystem::path(dialogs.opened[0]).filename().string().starts_with("MDFe"));
  EXPECT_TRUE(ReadFileBytes(dialogs.opened[0]).starts_with("%PDF-"));
  EXPECT_EQ(dialogs.Messages().back().text,
            aviso + "\rOS outros Documentos Selecionados foram impressos!");
  EXPECT_TRUE(tela.btnPreview->isEnabled());
  std::filesystem::remove_all(pasta);
}

// "Documentos" on the MDF-e tab opens the CT-e documents screen over the CT-e selection (none
// here), and the manifests of key 16 are listed again afterwards.
TEST_F(GerenciadorMDFe, DocumentosOpensTheCTeDocumentsScreen) {
  TF_eDoc tela(*base.Conn);
  ASSERT_TRUE(tela.PreparaMDFe());
  std::vector<std::string> janelas;
  std::string chave16;
  ui::ModalRunner modal;
  modal.SetFallback([&](QWidget* janela) {
    janelas.push_back(janela->windowTitle().toStdString());
    // Counted while the other window is open, because key 16 is filled again once it closes. The
    // text starts out empty, so the "0" expected below also proves that the callback ran.
    chave16 = base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 16");
    ui::CloseWindow(janela);
  });
  tela.btnDocumentosClick();
  EXPECT_EQ(janelas, std::vector<std::string>{"Impressão de Documentos"});
  EXPECT_EQ(chave16, "0");
  // Both ids must come back, including 7104, which the tab doesn't list: the selection is restored
  // as it stood, not rebuilt from the visible rows.
  EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 16 AND NUMERO IN "
                       "(7101, 7104)"),
            "2");
  tela.abrirListagemMDFe();
  EXPECT_EQ(tela.Q_MDFe.RecordCount(), 1);
  EXPECT_TRUE(tela.btnEnvia->isEnabled());
}

}  // namespace
}  // namespace kapro::teste
