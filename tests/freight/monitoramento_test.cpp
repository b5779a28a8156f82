// The trip-monitoring frame and the PathFind load release against a recording fake of the
// partner: the requests as the partner receives them, the token cache, the state checks of each
// button, the integration log rows, the form over a load list, the SMP requests, the router's
// rounds and the demo's monitoring companies.
#include <gtest/gtest.h>

#include "tests/freight/monitoramento_fixture.h"

namespace kapro::frete {
namespace monitoramento_teste {
namespace {

// The three requests build on each other. The token answered at /auth becomes the Bearer header of
// the confirmation, and the release goes out after the loading is confirmed. Reordering the calls
// in the frame breaks the indexed checks below.
TEST_F(Monitoramento, EnviaConfirmaOCarregamentoELiberaAViagem) {
  Login();
  fake_.Responde("POST", "/carregamento", {200, R"({"ok":true})"});
  fake_.Responde("POST", "/rotas/R-10/liberar", {202, R"({"status":"PENDING"})"});
  auto i = Integracao();
  EXPECT_EQ(i->Legenda, "Integração Monioramento de Viagem - PathFind");
  EXPECT_EQ(i->vIdApi, 7);
  i->Envia();

  const auto pedidos = fake_.Pedidos();
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(pedidos[0].Caminho, "/auth");
  // The partner gets the uuid in clear, while the log row expected further down shows asterisks.
  // Masking must therefore touch the logged copy and not the body that is sent.
  EXPECT_EQ(pedidos[0].Corpo,
            R"({"operationCode":"OPX","userCode":"carga","uuid":"uuid-secreto"})");
  EXPECT_EQ(pedidos[1].Caminho, "/carregamento");
  // One object: the first route of the route/point rows and the points of both routes.
  EXPECT_EQ(pedidos[1].Corpo, R"([{"idRoute":"R-10","pois":["P1","P2","P9"]}])");
  // The token comes from the /auth answer of this same run, so a fresh token has to be usable at
  // once and not just after being read back by a later frame.
  EXPECT_EQ(pedidos[1].Cabecalho("Authorization"), "Bearer tok-123");
  EXPECT_EQ(pedidos[1].Cabecalho("Content-Type"), "application/json");
  EXPECT_EQ(pedidos[2].Metodo, "POST");
  EXPECT_EQ(pedidos[2].Caminho, "/rotas/R-10/liberar");
  // The release has no payload of its own: the route travels in the path, where R-10 is the first
  // route among the orders, and the body is an empty JSON object.
  EXPECT_EQ(pedidos[2].Corpo, "{}");

  // "2" is the state after the partner accepts the release with a 202. The trip is not yet final,
  // since a later query moves it to "3".
  EXPECT_EQ(StatusAtual(), "2");
  EXPECT_TRUE(i->vViagemFaturada);
  // The token is also stored in the API row, from which later sends reuse it while it is valid.
  EXPECT_EQ(Valor("SELECT TOKEN FROM KAPRO_MAT.INTEGRACAO_API").AsString(), "tok-123");
  EXPECT_TRUE(Linhas(CorLog::Vermelho).empty());
  // The accepted release adds no green line of its own. The confirmation is the sole success
  // message of a full send.
  EXPECT_EQ(Linhas(CorLog::Verde), std::vector<std::string>{"Carregamento de Pedidos confirmado"});
  // The release row logs the address in place of the body, because "{}" would not tell which route
  // was released.
  const std::string url = fake_.Endereco() + "/rotas/R-10/liberar";
  // The password and the token never reach the log.
  EXPECT_EQ(Log(),
            (std::vector<std::string>{
                "Atualização Token INCLUSÃO | Integração Concluida | "
                R"({"operationCode":"OPX","userCode":"carga","uuid":"********"} | )"
                R"({"token":"********","expira":7200} | 1 | 500 | 0)",
                "Confirmação de Careregamento Concluído INCLUSÃO | Integração Concluida | "
                R"([{"idRoute":"R-10","pois":["P1","P2","P9"]}] | {"ok":true} | 2 | 500 | 0)",
                "Liberação de Viagem Concluído INCLUSÃO | Integração Concluida | " + url +
                    R"( | {"status":"PENDING"} | 3 | 500 | 0)"}));
  // The pointer takes the fixture's fixed clock, 10/03/2026 09:30:00. For resource 1 the same
  // column is what the age of the token is measured from.
  EXPECT_EQ(Valor("SELECT PONTEIRO_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
                  "ID_INTEGRACAO_RECURSO = 2")
                .AsString(),
            "10/03/2026 09:30:00");
}

// The age of a token is the clock minus the pointer of resource 1. At 09:30:00, a pointer of
// 07:30:00 gives exactly 120 minutes and the token still serves; 07:29:59 gives one second more
// and forces a new login, as does a null pointer.
TEST_F(Monitoramento, OTokenGuardadoValeDuasHorasDoUltimoRegistro) {
  Login();
  // These answers are scripted once but used by all three passes. The test relies on the fake
  // repeating an answer while no newer one is queued for the path.
  fake_.Responde("POST", "/carregamento", {200, "{}"});
  fake_.Responde("POST", "/rotas/R-10/liberar", {202, "{}"});
  struct Caso {
    const char* ponteiro;
    bool pedeToken;
  } casos[] = {{"10/03/2026 07:30:00", false},  // exactly 120 minutes ago
               {"10/03/2026 07:29:59", true},
               {nullptr, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ponteiro ? c.ponteiro : "null");
    // The pass before leaves the status at "2", which makes a send stop with a refusal, so it is
    // put back first.
    Status("0");
    // A login in an earlier pass overwrites the stored token with tok-123. Writing tok-cache again
    // keeps the two distinguishable, so the header shows which one was used.
    Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = 'tok-cache'");
    Exec(
        "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :P WHERE "
        "ID_INTEGRACAO_RECURSO = 1",
        {c.ponteiro ? Variant(c.ponteiro) : Variant::Null()});
    // The fake keeps its requests over all passes, so positions are counted from here and not from
    // zero.
    const size_t antes = fake_.Pedidos().size();
    Integracao()->Envia();
    const auto pedidos = fake_.Pedidos();
    // With a valid token there are two requests, confirmation and release; an expired or undated
    // one puts the login in front and makes three.
    ASSERT_EQ(pedidos.size(), antes + (c.pedeToken ? 3 : 2));
    // Comparing two booleans checks both directions: the login must come first when it is needed
    // and must be absent when it is not.
    EXPECT_EQ(pedidos[antes].Caminho == "/auth", c.pedeToken);
    EXPECT_EQ(pedidos.back().Cabecalho("Authorization"),
              c.pedeToken ? "Bearer tok-123" : "Bearer tok-cache");
    EXPECT_EQ(StatusAtual(), "2");
  }
}

// A refused login ends the send after one request. Nothing about the load is confirmed or
// released, so the status stays as it was.
TEST_F(Monitoramento, UmaRespostaSemTokenEncerraAOperacao) {
  fake_.Responde("POST", "/auth", {401, R"({"erro":"credenciais"})"});
  auto i = Integracao();
  i->Envia();
  EXPECT_EQ(fake_.Pedidos().size(), 1u);
  EXPECT_EQ(Linhas(CorLog::Vermelho).front(), R"(Erro ao executar {"erro":"credenciais"})");
  // The token row of the failure (999), then the button's failure row with the last status.
  const auto log = Log();
  ASSERT_EQ(log.size(), 2u);
  // The columns after the answer are the resource, the load list and a pending flag. In the rows
  // expected in these tests the flag is 1 for a pending situation and 0 for a concluded one.
  EXPECT_EQ(log[0],
            "Atualização Token Falha INCLUSÃO | Integração Pendente (Falha) | "
            R"({"operationCode":"OPX","userCode":"carga","uuid":"********"} | )"
            R"({"erro":"credenciais"} | 1 | 500 | 1)");
  // The frame's own fields hold a message meant for the user, while the partner's raw answer is
  // kept in the token row and in the red line.
  EXPECT_EQ(i->vRecurso, "Authenticate");
  EXPECT_EQ(i->vJsonRetorno, "Acesso não Autorizado, verifique as Credenciais no Cadastro de API");
  EXPECT_EQ(StatusAtual(), "");
}

// A valid token is stored first, so a button that went past its state check would reach the fake.
// The empty request list at the end thus proves that each refusal happens before any traffic.
TEST_F(Monitoramento, OsBotoesRecusamOEstadoErrado) {
  TokenValido();
  struct Caso {
    const char* status;
    // A pointer to member lets one table pair a starting state with the button pressed, so a new
    // refusal needs just one more row.
    void (IntegracaoMonitoramento::*botao)();
    const char* linha;
  } casos[] = {
      {"0", &IntegracaoMonitoramento::Resolve,
       "Atenção, viagem não enviada, utilize o botão Envia"},
      {nullptr, &IntegracaoMonitoramento::Cancela, "Atenção viagem não liberada!"},
      {"2", &IntegracaoMonitoramento::Envia, "Viagem em Liberação, utilize a opção Resolve"},
      {"3", &IntegracaoMonitoramento::Envia, "Viagem Liberada"},
      {"3", &IntegracaoMonitoramento::Resolve, "Viagem Liberada"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    // The expected text is read at index 0, so lines from the case before must be gone.
    linhas_.clear();
    Status(c.status);
    auto i = Integracao();
    ((*i).*c.botao)();
    EXPECT_EQ(Linhas(CorLog::Vermelho).at(0), c.linha);
    // No request is made in these cases, so 999 cannot be an HTTP status. It is the frame's own
    // code for a failure.
    EXPECT_EQ(i->vStatusCode, 999);
  }
  EXPECT_TRUE(fake_.Pedidos().empty());
  // Every refusal is logged, also where no resource carries the check's name.
  const auto log = Log();
  // Five cases give five rows in table order, so log[1] belongs to the cancel without a status and
  // log[2] to the send in state "2".
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[1],
            "Viagem não liberada INCLUSÃO | Integração Pendente (Falha) |  | Operation "
            "aborted |  | 500 | 1");
  // "Envia" shows the silent stop as an empty line.
  EXPECT_EQ(log[2], "500 INCLUSÃO | Integração Pendente (Falha) |  |  |  | 500 | 1");
}

// Both checks run over the orders before any request and name the first order that fails. The two
// halves of the test tell a missing route from a missing point.
TEST_F(Monitoramento, PedidosSemRotaOuSemPontoSaoRecusados) {
  TokenValido();
  // Only 902 loses its route while 901 keeps one, so the message proves that the check looks
  // beyond the first order.
  Exec("UPDATE KAPRO_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = NULL WHERE SEQUENCIAL_PEDIDO = 902");
  Integracao()->Envia();
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0),
            "Atenção, pedido 902 não possui id de monitoramento informado ");
  linhas_.clear();
  // Without a WHERE clause all orders get a route and lose their point. The route check then
  // passes and the point check stops at 901.
  Exec("UPDATE KAPRO_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = 'R-10', ROTA_MONITORAMENTO_POI = NULL");
  auto i = Integracao();
  i->Envia();
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0),
            "Atenção, pedido 901 não possui poi de monitoramento informado ");
  EXPECT_EQ(i->vIdentificador, "Pedido sem poi de monitoramento");
  EXPECT_TRUE(fake_.Pedidos().empty());
}

TEST_F(Monitoramento, UmaLiberacaoSemOStatusEsperadoDeixaOCarregamentoConfirmado) {
  TokenValido();
  fake_.Responde("POST", "/carregamento", {200, "{}"});
  // Other tests release a trip with a 202 and a bare "{}" body. Here the answer is a 200, so it is
  // not taken as a release even though the partner says "ok".
  fake_.Responde("POST", "/rotas/R-10/liberar", {200, R"({"msg":"ok"})"});
  auto i = Integracao();
  i->Envia();
  // State "1" records that the loading is confirmed but the trip is not released. From there
  // Resolve sends just the release, without confirming the loading again.
  EXPECT_EQ(StatusAtual(), "1");
  EXPECT_FALSE(i->vViagemFaturada);
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0),
            R"(Atenção! Falha na Liberação da Viagem - {"msg":"ok"})");
  EXPECT_EQ(i->vJsonEnvio, "Apenas url: " + fake_.Endereco() + "/rotas/R-10/liberar");
  // A release that was not accepted is logged under resource 4, an accepted one under resource 3.
  // The pending outcome is told by the identifier; the situation still reads as concluded, with
  // flag 0.
  EXPECT_EQ(Log().back(),
            "Liberação de Viagem Pendente INCLUSÃO | Integração Concluida | Apenas url: " +
                fake_.Endereco() + "/rotas/R-10/liberar |  | 4 | 500 | 0");
}

// The test walks one load list through its states: "1" to "2" by the release, "2" to "3" by the
// query, and "3" to "0" by the reversal. Each press uses a new frame, so the state must come from
// the database and not from memory.
TEST_F(Monitoramento, ResolveECancelaSeguemOEstadoDoRomaneio) {
  TokenValido();
  // '1': one press releases and does not also query.
  Status("1");
  fake_.Responde("POST", "/rotas/R-10/liberar", {202, "{}"});
  Integracao()->Resolve();
  EXPECT_EQ(StatusAtual(), "2");
  EXPECT_EQ(fake_.Pedidos().size(), 1u);
  // '2': the query decides by the answer's status.
  fake_.Responde("GET", "/rotas/R-10/status", {200, R"({"status":"RUNNING"})"});
  // Answers queued for one path are served in order: the first query sees RUNNING and keeps "2",
  // the second sees DONE and moves to "3".
  fake_.Responde("GET", "/rotas/R-10/status", {200, R"({"status":"DONE"})"});
  // The count is taken before the press, because a query that finds the trip still running must
  // add no log row.
  const size_t linhasLog = Log().size();
  Integracao()->Resolve();
  EXPECT_EQ(StatusAtual(), "2");
  EXPECT_EQ(Linhas(CorLog::Destaque).back(), "Processo de Liberação Viagem pendente no Pathfind");
  EXPECT_EQ(Log().size(), linhasLog);
  Integracao()->Resolve();
  EXPECT_EQ(StatusAtual(), "3");
  EXPECT_EQ(fake_.Pedidos().back().Metodo, "GET");
  // '3': the reversal; another status only shows it.
  fake_.Responde("POST", "/rotas/R-10/reverter", {409, R"({"status":"LOCKED"})"});
  // The refusal with 409 is served first and the success second, so the same button is tried twice
  // from state "3".
  fake_.Responde("POST", "/rotas/R-10/reverter", {200, R"({"status":"REVERTED"})"});
  Integracao()->Cancela();
  // Keeping "3" after the refusal is what allows the second press to try the reversal again.
  EXPECT_EQ(StatusAtual(), "3");
  EXPECT_EQ(Linhas(CorLog::Vermelho).back(), R"(statuscode: 409 error: {"status":"LOCKED"})");
  Integracao()->Cancela();
  // "0" reopens the load list: a send is accepted from this state, while "2" and "3" refuse it.
  EXPECT_EQ(StatusAtual(), "0");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Liberação de Viagem Cancelada");
}

TEST_F(Monitoramento, FalhasDoServicoFicamPendentes) {
  TokenValido();
  // A 500 answer and a partner that cannot be reached.
  fake_.Responde("POST", "/carregamento", {500, "indisponivel"});
  auto i = Integracao();
  i->Envia();
  // The partner's plain text goes into the message on screen, but the return column of the log row
  // below stays empty.
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0),
            "Atenção! Falha na Confirmação do Carregamento de Pedidos - indisponivel, verique no "
            "console de integração");
  EXPECT_EQ(i->vStatusCode, 500);
  EXPECT_EQ(Log().back(),
            "Confirmação de Careregamento Pendente INCLUSÃO | Integração Pendente "
            R"((Servidor) | [{"idRoute":"R-10","pois":["P1","P2","P9"]}] |  | 2 | 500 | 1)");
  // Nothing is expected to listen on port 1, so the connection itself fails. There is then no HTTP
  // status to report and the frame ends with 999, unlike the 500 above.
  Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET URL = 'http://127.0.0.1:1'");
  auto j = Integracao();
  j->Envia();
  EXPECT_EQ(j->vStatusCode, 999);
  // Neither failure stores a status, so the load list can be sent again.
  EXPECT_EQ(StatusAtual(), "");
}

// The host's PathFind stand-in at the demo's resource paths carries a load list through the
// release, its end and its reversal.
TEST_F(Monitoramento, OParceiroLocalLiberaTerminaEReverteAViagem) {
  net::ServidorRoteiro parceiro;
  ASSERT_TRUE(RoteiroParceiroLocal("pathfind", parceiro));
  // An unknown partner name returns false. The same server object is passed in, and the PathFind
  // routes loaded before must still answer in the rest of the test.
  EXPECT_FALSE(RoteiroParceiroLocal("outro", parceiro));
  Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET URL = :U", {Variant(parceiro.Endereco())});
  // Resources 3 and 4 share one path because they stand for the same request, logged as accepted
  // or as pending. The :idRoute part is replaced by the route of the load, giving
  // /api/routes/R-10/release.
  for (const auto& [id, caminho] : {std::pair{1, "/api/authenticate"},
                                    {2, "/api/loading/confirm"},
                                    {3, "/api/routes/:idRoute/release"},
                                    {4, "/api/routes/:idRoute/release"},
                                    {5, "/api/routes/:idRoute/release/status"},
                                    {6, "/api/routes/:idRoute/release/revert"}})
    Exec(
        "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET STORED_PROCEDURE = :C WHERE "
        "ID_INTEGRACAO_RECURSO = :I",
        {Variant(caminho), Variant(id)});
  Integracao()->Envia();
  EXPECT_EQ(StatusAtual(), "2");
  Integracao()->Resolve();
  EXPECT_EQ(StatusAtual(), "3");
  Integracao()->Cancela();
  EXPECT_EQ(StatusAtual(), "0");
  EXPECT_TRUE(Linhas(CorLog::Vermelho).empty());
  // Method and path are joined so that one comparison covers the order and the verb. The status
  // query is the single GET among the five requests.
  std::vector<std::string> pedidos;
  for (const auto& p : parceiro.Pedidos()) pedidos.push_back(p.Metodo + " " + p.Caminho);
  EXPECT_EQ(pedidos, (std::vector<std::string>{
                         "POST /api/authenticate", "POST /api/loading/confirm",
                         "POST /api/routes/R-10/release", "GET /api/routes/R-10/release/status",
                         "POST /api/routes/R-10/release/revert"}));
}

// A layout letter without a partner leaves the title without a suffix and the API id at 0. The
// send then fails on the missing login resource, and the last, empty red line is the silent stop
// reaching the screen.
TEST_F(Monitoramento, UmaLetraSemParceiroParaNaAutenticacao) {
  Exec("UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'Z'");
  auto i = Integracao();
  EXPECT_EQ(i->Legenda, "Integração Monioramento de Viagem");
  EXPECT_EQ(i->vIdApi, 0);
  i->Envia();
  EXPECT_EQ(Linhas(CorLog::Vermelho),
            (std::vector<std::string>{
                "Atenção, recurso login não parametrizado no Console de Integração",
                "Atenção, recurso Authenticate não parametrizado na API 0, verifique no console de "
                "Integração.",
                ""}));
}

// The text has 1999 letters x and then "ção", 2002 characters in all, and what is stored ends
// after "ç", at 2000. In UTF-8 "ç" takes two bytes, so the cut counts characters; a cut at 2000
// bytes would split that letter.
TEST_F(Monitoramento, OLogCortaARespostaEGuardaOPonteiro) {
  auto i = Integracao();
  const std::string longa = std::string(1999, 'x') + "ção";
  i->GravaLogIntegracao("obterRotas", 2, "", longa, "pedido", "K", 200, 7);
  EXPECT_EQ(Valor("SELECT JSON_RETORNO FROM KAPRO_MAT.INTEGRACAO_LOG").AsString(),
            std::string(1999, 'x') + "ç");
  // This call passes 2 as its second argument and gets the bare word CONSULTA as identifier. The
  // calls of the buttons end their identifiers in INCLUSÃO.
  EXPECT_EQ(Valor("SELECT IDENTIFICADOR FROM KAPRO_MAT.INTEGRACAO_LOG").AsString(), "CONSULTA");
  // The resource is added only now, so the call above ran with a name that had no row, and its log
  // row was written all the same.
  Exec(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
      "NOME_RECURSO) VALUES (8, 7, 'obterRotas')");
  // A logged success under the exact name obterRotas leaves the pointer alone. That pointer is the
  // start of the window for the next round, and the round itself moves it once its routes are
  // done.
  i->GravaLogIntegracao("obterRotas", 0, "", "{}", "", "K", 200, 7);
  EXPECT_TRUE(Valor("SELECT PONTEIRO_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
                    "ID_INTEGRACAO_RECURSO = 8")
                  .IsNull());
  // The upper-case name still finds resource 8, so the lookup ignores case, and this call does
  // move the pointer to the clock.
  i->GravaLogIntegracao("OBTERROTAS", 0, "", "{}", "", "K", 404, 7);
  EXPECT_EQ(Valor("SELECT PONTEIRO_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
                  "ID_INTEGRACAO_RECURSO = 8")
                .AsString(),
            "10/03/2026 09:30:00");
}

// The search goes into nested objects as it meets them, so the inner "Status" wins over the later
// outer "status". Names are compared without case and without outer blanks. A list of objects is
// entered, giving 12 and not 13, but a list of plain values met first gives an empty text, as do a
// top-level list and text that is not JSON.
TEST(CamposJson, PrimeiroMembroDoNome) {
  struct Caso {
    const char* json;
    const char* nome;
    const char* valor;
  } casos[] = {
      {R"({"a":{"b":{"Status":"DONE"}},"status":"x"})", "status", "DONE"},
      {R"({"itens":[{"id":12},{"id":13}],"id":1})", " ID ", "12"},
      {R"({" token ":true})", "token", "true"},
      {R"({"nome":"São João"})", "nome", "São João"},
      {R"({"lista":[1,2],"id":3})", "id", ""},
      {"[1]", "id", ""},
      {"não é json", "id", ""},
  };
  // The JSON is added to the message because the loop has no trace, and a failure would otherwise
  // not tell which row it came from.
  for (const Caso& c : casos) EXPECT_EQ(getCamposJsonString(c.json, c.nome), c.valor) << c.json;
}

TEST_F(Monitoramento, ATelaMostraORomaneioEPerguntaAntesDeCancelar) {
  // Qt needs its application object before any widget is built, so this comes before the form.
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  // For this scope the form's questions go to the recorder, which replies with the queued answers.
  // Without it the cancel would wait for a person.
  ui::ScopedDialogs escopo(dialogos);
  TF_IntegracaoMonitoramentoViagens tela(*conn_);
  tela.vCodigoEmpresa = 1;
  tela.vSequencialRomaneio = 500;
  // The company and load list must be set before this call, which uses them to fill the labels.
  tela.FormShow();
  EXPECT_EQ(tela.Caption(), "Integração Monioramento de Viagem - PathFind");
  EXPECT_EQ(tela.lblRomaneio->text().toStdString(), "500");
  EXPECT_EQ(tela.lblCodigoMotorista->text().toStdString(), "41");
  EXPECT_EQ(tela.lblNomeMotorista->text().toStdString(), "João Motorista");
  EXPECT_EQ(tela.lblPlaca->text().toStdString(), "ABC1D23");
  // The state changes after the form is shown, so the cancel has to work from the stored status
  // and not from what was loaded on opening.
  Status("3");
  dialogos.Answer(ui::ModalResult::No);
  tela.btnCancelaClick();
  // Answering No must leave no trace: no request, no log row and no line in the memo.
  EXPECT_TRUE(fake_.Pedidos().empty());
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(tela.memoRetorno->toPlainText().isEmpty());
  TokenValido();
  fake_.Responde("POST", "/rotas/R-10/reverter", {200, R"({"status":"REVERTED"})"});
  dialogos.Answer(ui::ModalResult::Yes);
  tela.btnCancelaClick();
  EXPECT_EQ(StatusAtual(), "0");
  // The memo announces the authentication even though the stored token is valid and no login is
  // scripted.
  EXPECT_EQ(
      tela.memoRetorno->toPlainText().toStdString(),
      "Executando Autenticação\nCancelando Liberação de Viagem\nLiberação de Viagem Cancelada");
}

// An ApisulLog company: the SMP service is a recording fake whose address is the setting.
class Smp : public Monitoramento {
 protected:
  // The base runs first because the address below comes from its fake and the inserts need its
  // database. The values are chosen so that a field taken from the wrong table, or sent without
  // its conversion, changes the expected envelope.
  void SetUp() override {
    Monitoramento::SetUp();
    setenv("KAPRO_APISUL_SMP_URL", (fake_.Endereco() + "/SMP.svc").c_str(), 1);
    // ID_API_APISUL is a text that must match the numeric id 8 of the API row added next, which is
    // how the layout 'A' finds its login data.
    Exec(
        "UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'A', ID_API_APISUL = '8', "
        "CNPJ_EMBARCADOR_APISULLOG = '11222333000181'");
    // The blanks around the token are deliberate: the request has to carry 424242 without them.
    Exec(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, USUARIO, SENHA, TOKEN) "
        "VALUES (8, 'ApisulLog', 'smp', 'senha-smp', ' 424242 ')");
    Exec(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
        "NOME_RECURSO) VALUES (20, 8, 'SMP')");
    Exec(
        "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, ENDERECO, NUMERO, "
        "CIDADE, UF, CEP) VALUES (1, 'FRIGORIFICO DEMONSTRACAO LTDA', '11222333000181', "
        "'RODOVIA DOS FRIGORIFICOS', 'KM 10', 'CAMPINAS', 'SP', '13000-000')");
    Exec(
        "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC) "
        "VALUES (11, 'TRANSPORTES RAPIDOS', '44555666000343')");
    Exec("INSERT INTO KAPRO_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO) VALUES (5, 'CAVALO TRUCADO')");
    // The type leads to the text CAVALO TRUCADO for the vehicle, and the tracker data fills the
    // tracker block. That block is expected under the main plate and not under the two trailers.
    Exec(
        "UPDATE KAPRO_FRO.EQUIPAMENTO SET CODIGO_TIPO = 5, RASTREADOR = 'RS-77', "
        "ID_FABRICANTE = 12, ID_TIPO_COMUNICACAO = 3");
    Exec(
        "INSERT INTO KAPRO_VEN.TIPO_OPERACAO_TRANSP (ID_TIPO_OPERACAO_TRANSP, DESCRICAO, "
        "CODIGO_INTEGRACAO_APISULLOG) VALUES (2, 'DISTRIBUICAO', 15)");
    // Date and time are separate columns and are joined into 2026-03-11T07:45:00. The trailer
    // plates carry a hyphen and a blank, and both must be sent without them, as TRL0001 and
    // TRL0002.
    Exec(
        "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 11, DATA_SAIDA = :D, "
        "HORARIO_SAIDA = '07:45', OBSERVACOES = 'Carga resfriada', ID_TIPO_OPERACAO_TRANSP = 2, "
        "PLACA_CARRETA = 'TRL-0001', PLACA_CARRETA2 = 'TRL 0002'",
        {Variant(EncodeDate(2026, 3, 11))});
    // The driver's document is reached through this link: the employee points to entity 77, whose
    // CPF goes into the request.
    Exec("UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = 77");
    Exec(
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE) VALUES (77, "
        "'João Motorista', '12345678901', 'F')");
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, CEP, UF, "
        "CIDADE) VALUES (1, 'MERCADO DO PORTO LTDA', 'RUA UM', '1', '01000-000', 'SP', 'SAO "
        "PAULO')");
    // This customer exercises the text rules. Accents are dropped, the postal code shrinks to
    // 12245000, and the street is cut to 45 characters so that together with ",1500" the address
    // has exactly 50.
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, CEP, UF, "
        "CIDADE) VALUES (2, 'AÇOUGUE SÃO JOÃO DAS CARNES NOBRES', 'AVENIDA PRESIDENTE JUSCELINO "
        "KUBITSCHEK DE OLIVEIRA', '1500', '12.245-000', 'SP', 'SAO JOSE DOS CAMPOS')");
    // The UF 'EX' marks a customer abroad. The expected request has no point for this one,
    // although its order belongs to the load.
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CIDADE) VALUES (3, "
        "'IMPORTADORA DE MONTEVIDEU', 'EX', 'MONTEVIDEU')");
    // The delivery place overrides the customer's own address, so the point must show RUA DAS
    // DOCAS,45 in SANTOS and not RUA UM.
    Exec(
        "INSERT INTO KAPRO_VEN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, "
        "NUMERO, CIDADE, UF, CEP) VALUES (61, 1, 'RUA DAS DOCAS', '45', 'SANTOS', 'SP', "
        "'11010-100')");
    // Customer 1 (two orders, one loading order, its delivery place), customer 2 through the
    // order's shipping customer, customer 3 abroad.
    Exec(
        "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 1, SEQUENCIAL_LOCAL_ENTREGA = 61 WHERE "
        "SEQUENCIAL_PEDIDO IN (901, 902)");
    // The shipping customer takes precedence over the order's customer. This order has no invoice,
    // so its cargo value is sent as 0.00.
    Exec(
        "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 2, CODIGO_CLIENTE_REMESSA = 2 WHERE "
        "SEQUENCIAL_PEDIDO = 903");
    Pedido(904, "R-30", "P0");
    Exec(
        "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 3, CODIGO_CLIENTE = 3 WHERE "
        "SEQUENCIAL_PEDIDO = 904");
    // The invoices of orders 901 and 902 add up in the one point of customer 1: 100.50 + 200.25 =
    // 300.75.
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, VALOR_TOTAL, "
        "SEQUENCIAL_PEDIDO) VALUES (1, '1', 100.50, 901)");
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, VALOR_TOTAL, "
        "SEQUENCIAL_PEDIDO) VALUES (2, '2', 200.25, 902)");
  }
  void TearDown() override {
    // The variable belongs to the whole process, so a later test would otherwise send to the
    // address of a fake that is gone.
    unsetenv("KAPRO_APISUL_SMP_URL");
    Monitoramento::TearDown();
  }
  // Wraps a result in the envelope of the named operation, so "InsereSMP" yields InsereSMPResponse
  // and InsereSMPResult. The body passed in must use the prefix b, which is declared on the result
  // element.
  static std::string Resposta(const std::string& operacao, const std::string& corpo) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" +
           operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao +
           "Result xmlns:b=\"http://schemas.datacontract.org/2004/07/"
           "ApisulLog.Integracao.Modelo.Retorno\">" +
           corpo + "</" + operacao + "Result></" + operacao + "Response></s:Body></s:Envelope>";
  }
  // Reads a null reference as an empty text, so tests can compare with "" when the load list has
  // no SMP.
  std::string Referencia() {
    const Variant v = Valor("SELECT ID_INTEGRACAO_APISUL FROM KAPRO_VEN.ROMANEIO");
    return v.IsNull() ? "" : v.AsString();
  }
};

// The request of one trip as the service's contract lays it out, written by hand.
const char* const kInsereSMP =
    "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:t=\"http://tempuri.org/\" "
    "xmlns:a=\"http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo\">"
    "<s:Header/><s:Body><t:InsereSMP><t:token>424242</t:token><t:smp>"
    "<a:DataInicioViagem>2026-03-11T07:45:00</a:DataInicioViagem>"
    "<a:IdTipoOperacao>15</a:IdTipoOperacao>"
    "<a:CNPJEmbarcador>11222333000181</a:CNPJEmbarcador>"
    "<a:CNPJTransportadora>44555666000343</a:CNPJTransportadora>"
    "<a:Observacao>Carga resfriada</a:Observacao>"
    "<a:Veiculos>"
    "<a:VeiculoModeloIntegracao2><a:EmitenteCNPJ>44555666000343</a:EmitenteCNPJ>"
    "<a:IdTipoClassificacao>1</a:IdTipoClassificacao><a:TipoVeiculo>CAVALO TRUCADO</a:TipoVeiculo>"
    "<a:IdPerfil>1</a:IdPerfil><a:IdTipoFaturamento>2</a:IdTipoFaturamento>"
    "<a:Placa>ABC1D23</a:Placa><a:Autonomo>true</a:Autonomo>"
    "<a:Rastreadores><a:RastreadorModeloIntegracao2><a:IdFabricante>12</a:IdFabricante>"
    "<a:EmitenteCNPJ>44555666000343</a:EmitenteCNPJ><a:Numero>RS-77</a:Numero>"
    "<a:IdTipoComunicacao>3</a:IdTipoComunicacao></a:RastreadorModeloIntegracao2>"
    "</a:Rastreadores></a:VeiculoModeloIntegracao2>"
    "<a:VeiculoModeloIntegracao2><a:EmitenteCNPJ>44555666000343</a:EmitenteCNPJ>"
    "<a:IdTipoClassificacao>2</a:IdTipoClassificacao><a:TipoVeiculo>CAVALO TRUCADO</a:TipoVeiculo>"
    "<a:IdPerfil>1</a:IdPerfil><a:IdTipoFaturamento>2</a:IdTipoFaturamento>"
    "<a:Placa>TRL0001</a:Placa><a:Autonomo>true</a:Autonomo></a:VeiculoModeloIntegracao2>"
    "<a:VeiculoModeloIntegracao2><a:EmitenteCNPJ>44555666000343</a:EmitenteCNPJ>"
    "<a:IdTipoClassificacao>2</a:IdTipoClassificacao><a:TipoVeiculo>CAVALO TRUCADO</a:TipoVeiculo>"
    "<a:IdPerfil>1</a:IdPerfil><a:IdTipoFaturamento>2</a:IdTipoFaturamento>"
    "<a:Placa>TRL0002</a:Placa><a:Autonomo>true</a:Autonomo></a:VeiculoModeloIntegracao2>"
    "</a:Veiculos>"
    "<a:Motoristas><a:MotoristaModeloIntegracao2><a:Nome>João Motorista</a:Nome>"
    "<a:IdTipoMotorista>1</a:IdTipoMotorista><a:NumeroDocumento>12345678901</a:NumeroDocumento>"
    "<a:IdTipoDocumento>1</a:IdTipoDocumento></a:MotoristaModeloIntegracao2></a:Motoristas>"
    "<a:Pontos>"
    "<a:SMPPontoModeloIntegracao2><a:Identificador>1 - FRIGORIFICO DEMONSTRACAO LTDA"
    "</a:Identificador><a:Apelido>FRIGORIFICO DEMONSTRACAO LTDA</a:Apelido>"
    "<a:Endereco>RODOVIA DOS FRIGORIFICOS,KM 10</a:Endereco><a:Cidade>CAMPINAS</a:Cidade>"
    "<a:Estado>SP</a:Estado><a:Pais>BR</a:Pais><a:CEP>13000-000</a:CEP>"
    "<a:TempoPermanencia>1</a:TempoPermanencia><a:IdTipoPontoSMP>1</a:IdTipoPontoSMP>"
    "</a:SMPPontoModeloIntegracao2>"
    "<a:SMPPontoModeloIntegracao2><a:Identificador>2 - ACOUGUE SAO JOAO DAS CARNES NOBRES"
    "</a:Identificador><a:Apelido>ACOUGUE SAO JOAO DAS CARNES NOBRES</a:Apelido>"
    "<a:Endereco>AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OL,1500</a:Endereco>"
    "<a:Cidade>SAO JOSE DOS CAMPOS</a:Cidade><a:Estado>SP</a:Estado><a:Pais>BR</a:Pais>"
    "<a:CEP>12245000</a:CEP><a:TempoPermanencia>1</a:TempoPermanencia>"
    "<a:IdTipoPontoSMP>2</a:IdTipoPontoSMP><a:Cargas><a:SMPPontoCargaModeloIntegracao2>"
    "<a:Projeto>DEMAIS PERCURSOS</a:Projeto><a:TipoCarga>DIVERSOS</a:TipoCarga>"
    "<a:ValorCarga>0.00</a:ValorCarga></a:SMPPontoCargaModeloIntegracao2></a:Cargas>"
    "</a:SMPPontoModeloIntegracao2>"
    "<a:SMPPontoModeloIntegracao2><a:Identificador>1 - MERCADO DO PORTO LTDA</a:Identificador>"
    "<a:Apelido>MERCADO DO PORTO LTDA</a:Apelido><a:Endereco>RUA DAS DOCAS,45</a:Endereco>"
    "<a:Cidade>SANTOS</a:Cidade><a:Estado>SP</a:Estado><a:Pais>BR</a:Pais>"
    "<a:CEP>11010100</a:CEP><a:TempoPermanencia>1</a:TempoPermanencia>"
    "<a:IdTipoPontoSMP>2</a:IdTipoPontoSMP><a:Cargas><a:SMPPontoCargaModeloIntegracao2>"
    "<a:Projeto>DEMAIS PERCURSOS</a:Projeto><a:TipoCarga>DIVERSOS</a:TipoCarga>"
    "<a:ValorCarga>300.75</a:ValorCarga></a:SMPPontoCargaModeloIntegracao2></a:Cargas>"
    "</a:SMPPontoModeloIntegracao2>"
    "</a:Pontos></t:smp></t:InsereSMP></s:Body></s:Envelope>";

TEST_F(Smp, EnviaPedeASMPDaViagemEGuardaONumero) {
  // The answer mixes a warning and a success message, to show that a warning does not stop the
  // trip from being stored.
  fake_.Responde("POST", "/SMP.svc",
                 {200, Resposta("InsereSMP",
                                "<b:TransacaoOk>true</b:TransacaoOk><b:MensagensAviso>"
                                "<b:RetornoMensagem2><b:Codigo>7</b:Codigo><b:Mensagem>Motorista "
                                "sem foto</b:Mensagem></b:RetornoMensagem2></b:MensagensAviso>"
                                "<b:MensagensSucesso><b:RetornoMensagem2><b:Codigo>1</b:Codigo>"
                                "<b:Mensagem>SMP gerada</b:Mensagem></b:RetornoMensagem2>"
                                "</b:MensagensSucesso><b:NumeroSMP>88123</b:NumeroSMP>"
                                "<b:AnoSMP>2026</b:AnoSMP>")});
  auto i = Integracao();
  EXPECT_EQ(i->Legenda, "Integração Monioramento de Viagem - ApisulLog");
  i->Envia();
  const auto pedidos = fake_.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  // The whole envelope is compared, so the order of elements counts as well. The points start with
  // the company and then follow the loading order downwards, 2 before 1: what is loaded last is
  // delivered first.
  EXPECT_EQ(pedidos[0].Corpo, kInsereSMP);
  EXPECT_EQ(pedidos[0].Cabecalho("SOAPAction"), "\"http://tempuri.org/ISMP/InsereSMP\"");
  // The stored reference joins number and year with a slash. The later query and cancel take both
  // parts from this text.
  EXPECT_EQ(Referencia(), "88123/2026");
  EXPECT_EQ(StatusAtual(), "7");
  EXPECT_TRUE(i->vViagemFaturada);
  EXPECT_EQ(Linhas(CorLog::Verde),
            (std::vector<std::string>{"Código: 1 - SMP gerada", "SMP Inserido"}));
  // Warnings go to the blue lines and successes to the green ones, each with its code in front.
  EXPECT_EQ(Linhas(CorLog::Azul), std::vector<std::string>{"Código: 7 - Motorista sem foto"});
  // The log keeps the request with its token masked and the progress so far.
  const std::string envio = Valor("SELECT JSON_ENVIO FROM KAPRO_MAT.INTEGRACAO_LOG").AsString();
  // Searching for the bare digits proves the token is nowhere in the logged text, and the next
  // check proves that the element is still there with its mask.
  EXPECT_EQ(envio.find("424242"), std::string::npos);
  EXPECT_NE(envio.find("<t:token>********</t:token>"), std::string::npos);
  EXPECT_TRUE(Log().back().starts_with("InsereSMP INCLUSÃO | Integração Concluida | <s:Envelope"));
  // A second send sees the SMP and asks nothing.
  linhas_.clear();
  Integracao()->Envia();
  EXPECT_EQ(fake_.Pedidos().size(), 1u);
  EXPECT_EQ(Linhas(CorLog::Verde), std::vector<std::string>{"Romaneio já possui SMP"});
}

// The outcome depends on the content and not just on the HTTP status. A well-formed refusal counts
// as a client failure, while a SOAP fault or text that is not XML counts as a server failure, even
// when it arrives with 200.
TEST_F(Smp, RecusasEFalhasDoEnvio) {
  struct Caso {
    ServicoFalso::Resposta resposta;
    std::string linha;
    const char* situacao;
  } casos[] = {
      {{200, Resposta("InsereSMP",
                      "<b:TransacaoOk>false</b:TransacaoOk><b:MensagensErro><b:RetornoMensagem2>"
                      "<b:Codigo>31</b:Codigo><b:Mensagem>Placa sem cadastro</b:Mensagem>"
                      "</b:RetornoMensagem2></b:MensagensErro>")},
       "Código: 31 - Mensagem: Placa sem cadastro",
       "Integração Pendente (Cliente)"},
      // Accepted without success messages: no reference, so it is reported as a failure.
      {{200, Resposta("InsereSMP", "<b:TransacaoOk>true</b:TransacaoOk>")},
       "SMP aceita sem número de referência, verifique no sistema de gerenciamento de risco",
       "Integração Pendente (Cliente)"},
      {{500,
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
        "<faultcode>s:Client</faultcode><faultstring>Token expirado</faultstring></s:Fault>"
        "</s:Body></s:Envelope>"},
       "Erro: Token expirado",
       "Integração Pendente (Servidor)"},
      {{200, "isto não é xml"},
       "Erro: Resposta inválida do serviço SMP (HTTP 200)",
       "Integração Pendente (Servidor)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    linhas_.clear();
    fake_.Responde("POST", "/SMP.svc", c.resposta);
    auto i = Integracao();
    i->Envia();
    EXPECT_EQ(Linhas(CorLog::Vermelho).at(0), c.linha);
    // Without a stored reference the next pass may send again. A leftover one would end it with
    // the message that the load already has an SMP.
    EXPECT_EQ(Referencia(), "");
    EXPECT_FALSE(i->vViagemFaturada);
    // The log grows with each pass, so the newest row is sorted to the front before its situation
    // is read.
    EXPECT_EQ(Valor("SELECT SITUACAO FROM KAPRO_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG "
                    "DESC")
                  .AsString(),
              c.situacao);
  }
  // A token that is not a whole number fails before anything is sent.
  const size_t enviados = fake_.Pedidos().size();
  Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = 'abc' WHERE ID_INTEGRACAO_API = 8");
  linhas_.clear();
  Integracao()->Envia();
  EXPECT_EQ(fake_.Pedidos().size(), enviados);
  // Only the prefix is compared, because the rest is the text of the underlying conversion error.
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0).substr(0, 6), "Erro: ");
}

TEST_F(Smp, BuscaECancelamentoLiberamORomaneio) {
  // Puts the load list in the state a successful send leaves behind, so the query can be tested
  // without sending first.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '7', ID_INTEGRACAO_APISUL = "
      "'88123/2026'");
  // The status carries a different prefix and namespace here than in the next answer. Both must be
  // read, so the element is found by its local name.
  fake_.Responde("POST", "/SMP.svc",
                 {200, Resposta("BuscaSMP",
                                "<b:TransacaoOk>true</b:TransacaoOk><b:SMP><a:Status "
                                "xmlns:a=\"x\">Em andamento</a:Status></b:SMP>")});
  Integracao()->Resolve();
  // The stored 88123/2026 is split at the slash into number and year. The year goes first in the
  // request, the reverse of the stored order.
  EXPECT_EQ(fake_.Pedidos().back().Corpo,
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:t=\"http://tempuri.org/\" xmlns:a=\"http://schemas.datacontract.org/2004/07/"
            "ApisulLog.Integracao.Modelo.Chamada\"><s:Header/><s:Body><t:BuscaSMP>"
            "<t:token>424242</t:token><t:buscaSMPModeloIntegracao><a:AnoSMP>2026</a:AnoSMP>"
            "<a:NumeroSMP>88123</a:NumeroSMP></t:buscaSMPModeloIntegracao></t:BuscaSMP></s:Body>"
            "</s:Envelope>");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Em andamento");
  // A trip under way keeps its reference; the query just shows the status.
  EXPECT_EQ(Referencia(), "88123/2026");
  fake_.Responde("POST", "/SMP.svc",
                 {200, Resposta("BuscaSMP",
                                "<b:TransacaoOk>true</b:TransacaoOk><b:SMP><b:Status>Recusada"
                                "</b:Status></b:SMP>")});
  Integracao()->Resolve();
  // A refused SMP clears the reference and sets the status to "0", which leaves the load list free
  // for a new send.
  EXPECT_EQ(Referencia(), "");
  EXPECT_EQ(StatusAtual(), "0");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Update concluído");

  // A second number is used so that the cancel request can be told from the earlier query: 88124
  // must come from the row as it is now.
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '7', ID_INTEGRACAO_APISUL = "
      "'88124/2026'");
  fake_.Responde("POST", "/SMP.svc",
                 {200, Resposta("CancelaSMP",
                                "<b:TransacaoOk>true</b:TransacaoOk><b:SMPCancelada>true"
                                "</b:SMPCancelada>")});
  Integracao()->Cancela();
  EXPECT_NE(fake_.Pedidos().back().Corpo.find("<a:NumeroSMP>88124</a:NumeroSMP>"),
            std::string::npos);
  EXPECT_EQ(Referencia(), "");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Cancelamento SMP Concluído");
  EXPECT_TRUE(Log().back().starts_with("CancelamentoSMP INCLUSÃO | Integração Concluida"));
  // Without an SMP neither asks the service.
  const size_t enviados = fake_.Pedidos().size();
  // After the cancel the reference is null, so both buttons must stop on their own check and the
  // request count must stay the same.
  Integracao()->Resolve();
  Integracao()->Cancela();
  EXPECT_EQ(fake_.Pedidos().size(), enviados);
  EXPECT_EQ(Linhas(CorLog::Azul).back(), "Romaneio não possui SMP, necessita ser enviado");
}

TEST_F(Smp, UmaBuscaQueFalhaParaAOperacao) {
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_INTEGRACAO_APISUL = '88123/2026'");
  // A valid whole number gets past the token check, so the failure seen is that of the unreachable
  // address and not of the token.
  Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = '1'");
  setenv("KAPRO_APISUL_SMP_URL", "http://127.0.0.1:1/SMP.svc", 1);
  Integracao()->Resolve();
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0).substr(0, 6), "Erro: ");
  // The silent stop shows in black on "Resolve".
  EXPECT_EQ(Linhas(CorLog::Preto).back(), "Operation aborted");
  // The failed query and the stop of the button each write a row.
  EXPECT_EQ(Log().size(), 2u);
}

// The route planner of the company's monitoring API: routes become load lists.
class Roteirizador : public Monitoramento {
 protected:
  void SetUp() override {
    Monitoramento::SetUp();
    // With a valid token stored, no login appears among the requests, and the counts below cover
    // just routes and items.
    TokenValido();
    Recurso(30, "obterRotas", "/obter-rotas?");
    Recurso(31, "obterItensRota", "/itens/:id_rota");
    Recurso(32, "cancelarRota", "/roteiro/:roteiro_integracao_ravex/cancelar");
    Recurso(33, "cancelarPedido", "/roteiro/:roteiro_integracao_ravex/pedidos");
    // This pointer is the start of the search window. It lies on the day before the fixed clock,
    // which makes the start and end of the window easy to tell apart.
    Exec(
        "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = '09/03/2026 18:00:00' "
        "WHERE ID_INTEGRACAO_RECURSO = 30");
    // 911 free, 912 of another company, 913 refused, 914 free.
    const struct {
      int seq, numero, empresa;
      const char* situacao;
    } pedidos[] = {{911, 11, 1, "A"}, {912, 12, 2, "A"}, {913, 13, 1, "R"}, {914, 14, 1, "A"}};
    // The orders differ in just what the round checks, company and situation, so a refusal can be
    // traced to one cause.
    for (const auto& p : pedidos)
      Exec(
          "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO) VALUES (:S, :N, :E, 1, :D, :SIT)",
          {Variant(p.seq), Variant(p.numero), Variant(p.empresa), Variant(kAgora),
           Variant(p.situacao)});
  }
  // The id 77 inside the vehicle differs from the vehicle code 3 expected later, so the vehicle
  // has to be found by its plate and not by the partner's id.
  static std::string Rota(const char* id, const char* placa, int metros) {
    return std::string(R"({"id":")") + id + R"(","distanciaAjustadaemMetros":)" +
           std::to_string(metros) + R"(,"veiculo":{"id":77,"Placa":")" + placa + R"("}})";
  }
  // The item id is the order number times ten, 110 for order 11, so mixing up the two fields would
  // not go unnoticed. The loading order is passed as raw text, which lets a test put a JSON null
  // there.
  static std::string Itens(std::initializer_list<std::pair<int, const char*>> itens) {
    std::string data;
    for (const auto& [numero, ordem] : itens)
      data += std::string(data.empty() ? "" : ",") + R"({"id":)" + std::to_string(numero * 10) +
              R"(,"pedido":{"numero":)" + std::to_string(numero) + R"(,"ordemCarregamento":)" +
              ordem + "}}";
    return R"({"success":true,"data":[)" + data + "]}";
  }
  double Numero(const std::string& sql) {
    const Variant v = Valor(sql);
    // A null becomes -1, so it cannot be confused with a stored 0 or with a count of zero.
    return v.IsNull() ? -1 : v.AsFloat();
  }
};

TEST_F(Roteirizador, CadaRotaViraUmRomaneioComSeusPedidos) {
  // The first route links 911 (its loading order carried to the next item) and leaves the
  // refused 913; the second has a plate nobody registered.
  fake_.Responde("GET", "/obter-rotas",
                 {200, R"({"success":true,"data":[)" + Rota("RT-1", "ABC-1D23", 12345) + "," +
                           Rota("RT-2", "ZZZ-9999", 5000) + "]}"});
  fake_.Responde("GET", "/itens/RT-1", {200, Itens({{11, "4"}, {13, "null"}})});
  auto i = Integracao();
  i->ProcessaRetorno();
  const auto pedidos = fake_.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  // The window starts at the stored pointer, 09/03 at 18:00, and ends at midnight after the day of
  // the clock, so the whole of 10/03 is covered.
  EXPECT_EQ(pedidos[0].Consulta,
            "pDataFinal=2026-03-11T00:00:00.000Z&pDataInicial=2026-03-09T18:00:00.000Z");
  EXPECT_EQ(pedidos[1].Caminho, "/itens/RT-1");
  // The partner writes the plate as ABC-1D23 and the vehicle is registered as ABC1D23, so the
  // hyphen must not stop the match.
  EXPECT_EQ(Numero("SELECT CODIGO_VEICULO FROM KAPRO_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = "
                   "'RT-1'"),
            3);
  // The final mileage is whole kilometres; the route's own distance keeps its metres.
  EXPECT_EQ(Numero("SELECT KM_FINAL FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 100000"),
            12);
  EXPECT_EQ(Numero("SELECT KM_TOTAL_VIAGEM_ROTEIRIZACAO FROM KAPRO_VEN.ROMANEIO WHERE "
                   "SEQUENCIAL_ROMANEIO = 100000"),
            12.345);
  EXPECT_EQ(Numero("SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                   "911"),
            100000);
  EXPECT_EQ(Numero("SELECT ORDEM_CARREGAMENTO FROM KAPRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), 4);
  EXPECT_TRUE(
      Valor("SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 913")
          .IsNull());
  EXPECT_EQ(Linhas(CorLog::Verde).at(0), "Roteirização id: RT-1 concluída...");
  // The second route's inconsistency stays, its load list does not, the window keeps its start.
  EXPECT_EQ(Numero("SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS "
                   "WHERE PLACA = 'ZZZ-9999'"),
            100001);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 100001"),
            0);
  // With the start of the window kept, the next round asks for the same period and can pick up
  // RT-2 once its vehicle is registered.
  EXPECT_EQ(Valor("SELECT PONTEIRO_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
                  "ID_INTEGRACAO_RECURSO = 30")
                .AsString(),
            "09/03/2026 18:00:00");
  // The lines keep the order of the work: the refused order of the first route, then the unknown
  // vehicle of the second, then the summary of the round.
  EXPECT_EQ(Linhas(CorLog::Vermelho),
            (std::vector<std::string>{
                "O Pedido 13 está cancelado e não será vinculado ao Romaneio 100000",
                "Atenção! Veículo não cadastrado, verifique no console de integração",
                "Atenção! Falha na Atualização de Rotas"}));
}

TEST_F(Roteirizador, UmItemRecusadoEncerraARodadaDepoisDaRota) {
  fake_.Responde("GET", "/obter-rotas",
                 {200, R"({"success":true,"data":[)" + Rota("RT-3", "ABC1D23", 1000) + "," +
                           Rota("RT-4", "ABC1D23", 1000) + "]}"});
  // Order 12 belongs to another company, order 1 is already on a load list and order 14 is free.
  // The free one comes last to show that earlier refusals do not end the loop over the items.
  fake_.Responde("GET", "/itens/RT-3", {200, Itens({{12, "1"}, {1, "2"}, {14, "3"}})});
  Integracao()->ProcessaRetorno();
  EXPECT_EQ(Linhas(CorLog::Vermelho),
            (std::vector<std::string>{"Pedido não é da empresa corrente",
                                      "Pedido já está vinculado a um romaneio"}));
  // The other items are still linked; the second route is not asked for.
  EXPECT_EQ(Numero("SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                   "914"),
            100000);
  // The two requests are the route list and the items of RT-3. A cancelled order, as in the test
  // before, lets the round go on, but these refusals stop it before RT-4.
  EXPECT_EQ(fake_.Pedidos().size(), 2u);
  // One pending row is written for each refused item, here for orders 12 and 1.
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.INTEGRACAO_LOG WHERE IDENTIFICADOR = "
                   "'Atualização de Ítens Rotas Pendente INCLUSÃO'"),
            2);
}

// An empty but successful list counts as a finished round, so the pointer moves to the clock and
// the next round starts from there.
TEST_F(Roteirizador, SemRotasAJanelaAvanca) {
  fake_.Responde("GET", "/obter-rotas", {200, R"({"success":true,"data":[]})"});
  Integracao()->ProcessaRetorno();
  EXPECT_EQ(Linhas(CorLog::Destaque).at(0), "Nenhuma Roteirização Disponível...");
  EXPECT_EQ(Valor("SELECT PONTEIRO_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
                  "ID_INTEGRACAO_RECURSO = 30")
                .AsString(),
            "10/03/2026 09:30:00");
  // No route was handled, so the identifier has a gap where the id would be and the load list
  // column is empty.
  EXPECT_EQ(Log(), std::vector<std::string>{"Roteirização id:  concluída... INCLUSÃO | "
                                            "Integração Concluida | {} | "
                                            R"({"success":true,"data":[]} | 30 |  | 0)"});
}

TEST_F(Roteirizador, CancelarRotaCancelaAsRotasEOsPedidos) {
  fake_.Responde("PUT", "/roteiro/55/cancelar",
                 {200, R"({"success":true,"data":"Rota 55 cancelada"})"});
  // The partner may send success as the text "false" instead of a boolean. The status is still
  // 200, so the failure has to be read from the body.
  fake_.Responde("PUT", "/roteiro/55/pedidos", {200, R"({"success":"false","data":"bloqueado"})"});
  fake_.Responde("PUT", "/roteiro/55/pedidos",
                 {200, R"({"success":true,"data":"Pedidos cancelados"})"});
  auto i = Integracao();
  // This id fills the placeholder in both paths, giving /roteiro/55/cancelar and
  // /roteiro/55/pedidos. It must be set before the call.
  i->vidRetornoRoteirizador = 55;
  i->CancelaRotas();
  EXPECT_EQ(
      Linhas(CorLog::Vermelho).at(0),
      R"(Atenção! Falha no Cancelamento da Roteirização - {"success":"false","data":"bloqueado"}, verifique no console de integração)");
  linhas_.clear();
  i->CancelaRotas();
  EXPECT_TRUE(Linhas(CorLog::Vermelho).empty());
  EXPECT_EQ(Linhas(CorLog::Verde),
            std::vector<std::string>{"Roteirização Cancelada com sucesso..."});
  const auto log = Log();
  ASSERT_GE(log.size(), 2u);
  // The row of the orders is written before that of the route, and each takes its identifier from
  // the "data" text of the answer.
  EXPECT_TRUE(log[log.size() - 2].starts_with("Pedidos cancelados INCLUSÃO"));
  EXPECT_TRUE(log.back().starts_with("Rota 55 cancelada INCLUSÃO"));
  EXPECT_EQ(fake_.Pedidos().back().Metodo, "PUT");
}

// The demo's monitoring companies against the host's stand-ins: the Ravex branch sends its
// billed trip and cancels it, the SMP branch asks for its trip's SMP, follows and cancels it.
class MonitoramentoDemo : public teste::BaseFrete {
 protected:
  void SetUp() override {
    database::CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    // These tests run on the seeded demo database instead of the hand-made rows of the other
    // fixtures, so the company and load list numbers used below are those of the demo.
    AbreBanco("kapro-frete-demo-", "demo.db", opcoes);
  }
  void TearDown() override {
    unsetenv("KAPRO_APISUL_SMP_URL");
    BaseFrete::TearDown();
  }
  std::unique_ptr<IntegracaoMonitoramento> Integracao(double empresa, double romaneio) {
    auto i = std::make_unique<IntegracaoMonitoramento>(*conn_);
    // The keys and the log callback are set before FormShow, so the form loads the right load list
    // and red lines raised while opening are caught too.
    i->vCodigoEmpresa = empresa;
    i->vSequencialRomaneio = romaneio;
    i->OnLog = [this](const std::string& t, CorLog c) {
      if (c == CorLog::Vermelho) vermelhas_.push_back(t);
    };
    i->FormShow();
    return i;
  }
  // A column name cannot be a bound parameter, so it is joined into the SQL; the callers pass
  // fixed names. A null reads as "null", which keeps it apart from an empty text.
  std::string Romaneio(const char* coluna, int romaneio) {
    const Variant v = conn_->SelectValue(
        std::string("SELECT ") + coluna + " FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
        {Variant(romaneio)});
    return v.IsNull() ? "null" : v.AsString();
  }

  // Shared by the frames a test creates and not cleared between them, so an emptiness check after
  // the cancel also covers the send before it.
  std::vector<std::string> vermelhas_;
};

TEST_F(MonitoramentoDemo, AViagemFaturadaDaFilialRavex) {
  net::ServidorRoteiro parceiro;
  ASSERT_TRUE(RoteiroParceiroLocal("ravex", parceiro));
  // The demo holds more than one API, so the address is changed for this row alone.
  conn_->ExecSQL("UPDATE KAPRO_MAT.INTEGRACAO_API SET URL = :U WHERE ID_INTEGRACAO_API = 9793",
                 {Variant(parceiro.Endereco())});
  auto i = Integracao(93, 9793);
  EXPECT_EQ(i->Legenda, "Integração Monioramento de Viagem - Ravex");
  i->Envia();
  // The streamed text is evaluated only when the check fails, and then the list has at least one
  // line, so front() is valid there.
  EXPECT_TRUE(vermelhas_.empty()) << vermelhas_.front();
  EXPECT_EQ(Romaneio("ID_VIAGEM_MONITORAMENTO", 9793), "VG-1001");
  // Two invoice items share the one id returned by the partner, so the id has to be written to
  // both.
  EXPECT_EQ(conn_
                ->SelectValue("SELECT COUNT(*) FROM KAPRO_NFE.ITEM_NOTA WHERE "
                              "ID_INTEGRACAO_MONITORAMENTO = 'IT-4001'")
                .AsInteger(),
            2);
  Integracao(93, 9793)->Cancela();
  EXPECT_TRUE(vermelhas_.empty()) << vermelhas_.front();
  EXPECT_EQ(Romaneio("ID_VIAGEM_MONITORAMENTO", 9793), "null");
}

// The stand-in's failing answers, each by the setting and by a request's header: the send stops
// with a red line, no trip is stored, and every request is recorded with the case it got.
TEST_F(MonitoramentoDemo, OsCasosDeFalhaDoParceiroLocalRavex) {
  for (const char* caso : {"recusa", "malformada", "falha"}) {
    SCOPED_TRACE(caso);
    net::ServidorRoteiro parceiro;
    ASSERT_TRUE(RoteiroParceiroLocal("ravex", parceiro));
    std::vector<std::string> registro;
    // Guards the record in case the server answers requests on more than one thread.
    std::mutex trava;
    parceiro.AoAtender([&](const net::ServidorRoteiro::Pedido& p, const std::string& c, int) {
      const std::lock_guard t(trava);
      registro.push_back(p.Metodo + " " + p.Caminho + " " + c);
    });
    // Sets the case for every request without a header of its own, so the very first one, for the
    // token, already fails.
    parceiro.CasoPadrao(caso);
    conn_->ExecSQL("UPDATE KAPRO_MAT.INTEGRACAO_API SET URL = :U WHERE ID_INTEGRACAO_API = 9793",
                   {Variant(parceiro.Endereco())});
    vermelhas_.clear();
    Integracao(93, 9793)->Envia();
    EXPECT_FALSE(vermelhas_.empty());
    EXPECT_EQ(Romaneio("ID_VIAGEM_MONITORAMENTO", 9793), "null");
    ASSERT_FALSE(registro.empty());
    EXPECT_EQ(registro.front(), std::string("POST /token ") + caso);
    // Comparing the sizes shows that the callback runs once per request received, also when the
    // answer is malformed or cut off.
    EXPECT_EQ(registro.size(), parceiro.Pedidos().size());
    // The callback holds references to the record and the lock. Both are declared after the server
    // and so are destroyed before it, which is why the callback is removed while they still exist.
    parceiro.AoAtender({});
  }
  // A header asks one request alone for its case; the others get the usual answers.
  net::ServidorRoteiro parceiro;
  ASSERT_TRUE(RoteiroParceiroLocal("ravex", parceiro));
  httplib::Client cliente(parceiro.Endereco());
  const auto recusada =
      cliente.Post("/token", {{"X-Kapro-Caso", "recusa"}}, "{}", "application/json");
  ASSERT_TRUE(recusada);
  EXPECT_EQ(recusada->status, 400);
  EXPECT_EQ(recusada->body, R"({"success":false,"message":"viagem recusada"})");
  const auto cortada =
      cliente.Post("/token", {{"X-Kapro-Caso", "falha"}}, "{}", "application/json");
  // A cut connection may give no result at all or a result with an empty body, and either is
  // accepted.
  EXPECT_FALSE(cortada && cortada->body.size() > 0);
  // The same path without the header gets the usual token again, so the cases above did not stick
  // to the server.
  const auto normal = cliente.Post("/token", "{}", "application/json");
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->body, R"({"access_token":"tok-local"})");
}

TEST_F(MonitoramentoDemo, ASmpDaFilialApisul) {
  net::ServidorRoteiro parceiro;
  ASSERT_TRUE(RoteiroParceiroLocal("apisul", parceiro));
  setenv("KAPRO_APISUL_SMP_URL", (parceiro.Endereco() + "/SMP.svc").c_str(), 1);
  Integracao(94, 9794)->Envia();
  EXPECT_TRUE(vermelhas_.empty()) << vermelhas_.front();
  EXPECT_EQ(Romaneio("ID_INTEGRACAO_APISUL", 9794), "5001/2026");
  EXPECT_EQ(Romaneio("STATUS_MONITORAMENTO", 9794), "7");
  Integracao(94, 9794)->Resolve();
  EXPECT_EQ(Romaneio("ID_INTEGRACAO_APISUL", 9794), "5001/2026");
  Integracao(94, 9794)->Cancela();
  EXPECT_TRUE(vermelhas_.empty()) << vermelhas_.front();
  EXPECT_EQ(Romaneio("ID_INTEGRACAO_APISUL", 9794), "null");
  // All three operations are posted to the same path, so the SOAPAction header is what tells them
  // apart. The quotes are part of the header's value.
  std::vector<std::string> operacoes;
  for (const auto& p : parceiro.Pedidos()) operacoes.push_back(p.Cabecalho("SOAPAction"));
  EXPECT_EQ(operacoes, (std::vector<std::string>{"\"http://tempuri.org/ISMP/InsereSMP\"",
                                                 "\"http://tempuri.org/ISMP/BuscaSMP\"",
                                                 "\"http://tempuri.org/ISMP/CancelaSMP\""}));
}

}  // namespace
}  // namespace monitoramento_teste
}  // namespace kapro::frete
