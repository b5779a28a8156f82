// The trip-monitoring frame and the PathFind load release against a recording fake of the
// partner: the requests as the partner receives them, the token cache, the state checks of each
// button, the integration log rows and the form over a load list.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "core/format.h"
#include "database/loader.h"
#include "framework/db/clausula_in.h"
#include "freight/U_IntegracaoMonitoramentoViagens.h"
#include "freight/monitoramento_viagens.h"
#include "freight/parceiros_locais.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/collection/servico_falso.h"
#include "tests/database/create_test_database.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::frete {
namespace {

namespace fs = std::filesystem;
using teste::ServicoFalso;

const TDateTime kAgora = EncodeDateTime({2026, 3, 10}, {9, 30, 0, 0});

class Monitoramento : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> contador{0};
    pasta_ = fs::temp_directory_path() /
             ("kapro-frete-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    const std::string arquivo =
        db::testing::LoaderTarget((pasta_ / "frete.db").string(), servidor_);
    database::testing::CreateTestDatabase(arquivo);
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = database::OpenDatabase(params);
    conn_->SetClock([this] { return agora_; });
    database::testing::ParametrosVendas(*conn_, 1, "LAYOUT_INTEGRACAO, ID_API_CARGA_PATHFIND",
                                        "'P', '7'");
    Exec(
        "INSERT INTO KAPRO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO_EQUIPAMENTO, PLACA) "
        "VALUES (3, 'Truck baú', 'ABC1D23')");
    Exec(
        "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (41, 'João "
        "Motorista')");
    Exec(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO, "
        "CODIGO_VEICULO, CODIGO_MOTORISTA) VALUES (500, 1, 'ABC 1D23', 3, 41)");
    // Two orders on route R-10 (points P1, P2), a third on route R-20 (point P9).
    Pedido(901, "R-10", "P2");
    Pedido(902, "R-10", "P1");
    Pedido(903, "R-20", "P9");
    Exec(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, DOMINIO, USUARIO, "
        "SENHA) VALUES (7, 'PathFind', :U, ' OPX ', 'carga', 'uuid-secreto')",
        {Variant(fake_.Endereco())});
    Recurso(1, "Authenticate", "/auth");
    Recurso(2, "confirmarCarregamento", "/carregamento");
    Recurso(3, "consultarliberacaoViagem", "/rotas/:idRoute/liberar");
    Recurso(4, "liberarViagem", "/rotas/:idRoute/liberar");
    Recurso(5, "consultaliberacaoViagem", "/rotas/:idRoute/status");
    Recurso(6, "reverterliberacaoViagem", "/rotas/:idRoute/reverter");
  }
  void Login() { fake_.Responde("POST", "/auth", {200, R"({"token":"tok-123","expira":7200})"}); }
  void TearDown() override {
    conn_.reset();
    servidor_.reset();
    std::error_code erro;
    fs::remove_all(pasta_, erro);
  }
  void Exec(const std::string& sql, const std::vector<Variant>& p = {}) { conn_->ExecSQL(sql, p); }
  Variant Valor(const std::string& sql, const std::vector<Variant>& p = {}) {
    return conn_->SelectValue(sql, p);
  }
  void Pedido(int seq, const char* rota, const char* poi) {
    Exec(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, DATA_EMISSAO, SEQUENCIAL_ROMANEIO, ROTA_MONITORAMENTO_ID, "
        "ROTA_MONITORAMENTO_POI) VALUES (:S, :N, 1, 1, :D, 500, :R, :P)",
        {Variant(seq), Variant(seq - 900), Variant(kAgora), Variant(rota), Variant(poi)});
  }
  void Recurso(int id, const char* nome, const char* caminho) {
    Exec(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
        "NOME_RECURSO, STORED_PROCEDURE) VALUES (:I, 7, :N, :C)",
        {Variant(id), Variant(nome), Variant(caminho)});
  }
  void Status(const char* s) {
    Exec("UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = :S WHERE SEQUENCIAL_ROMANEIO = 500",
         {s ? Variant(s) : Variant::Null()});
  }
  std::string StatusAtual() {
    return Valor("SELECT STATUS_MONITORAMENTO FROM KAPRO_VEN.ROMANEIO").AsString();
  }
  // A fresh token, so the steps go straight to the partner.
  void TokenValido() {
    Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = 'tok-cache'");
    Exec(
        "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :P WHERE "
        "ID_INTEGRACAO_RECURSO = 1",
        {Variant(FormatDateTime("dd/mm/yyyy hh:nn:ss", agora_))});
  }
  std::unique_ptr<IntegracaoMonitoramento> Integracao() {
    auto i = std::make_unique<IntegracaoMonitoramento>(*conn_);
    i->vCodigoEmpresa = 1;
    i->vSequencialRomaneio = 500;
    i->OnLog = [this](const std::string& t, CorLog c) { linhas_.push_back({t, c}); };
    i->FormShow();
    return i;
  }
  std::vector<std::string> Linhas(CorLog cor) const {
    std::vector<std::string> r;
    for (const auto& [t, c] : linhas_)
      if (c == cor) r.push_back(t);
    return r;
  }
  // identifier | situation | request | answer | resource id, one text per log row.
  std::vector<std::string> Log() {
    std::vector<std::string> r;
    auto q = conn_->Prepare(
        "SELECT IDENTIFICADOR, SITUACAO, JSON_ENVIO, JSON_RETORNO, ID_INTEGRACAO_RECURSO, CHAVE, "
        "RESOLVE_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG");
    q->Execute();
    while (q->Next()) {
      std::string linha;
      for (int i = 0; i < 7; ++i) linha += (i ? " | " : "") + q->Value(i).AsString();
      r.push_back(linha);
    }
    return r;
  }

  fs::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
  TDateTime agora_ = kAgora;
  ServicoFalso fake_;
  std::vector<std::pair<std::string, CorLog>> linhas_;
};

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
  EXPECT_EQ(pedidos[0].Corpo,
            R"({"operationCode":"OPX","userCode":"carga","uuid":"uuid-secreto"})");
  EXPECT_EQ(pedidos[1].Caminho, "/carregamento");
  // One object: the first route of the route/point rows and the points of both routes.
  EXPECT_EQ(pedidos[1].Corpo, R"([{"idRoute":"R-10","pois":["P1","P2","P9"]}])");
  EXPECT_EQ(pedidos[1].Cabecalho("Authorization"), "Bearer tok-123");
  EXPECT_EQ(pedidos[1].Cabecalho("Content-Type"), "application/json");
  EXPECT_EQ(pedidos[2].Metodo, "POST");
  EXPECT_EQ(pedidos[2].Caminho, "/rotas/R-10/liberar");
  EXPECT_EQ(pedidos[2].Corpo, "{}");

  EXPECT_EQ(StatusAtual(), "2");
  EXPECT_TRUE(i->vViagemFaturada);
  EXPECT_EQ(Valor("SELECT TOKEN FROM KAPRO_MAT.INTEGRACAO_API").AsString(), "tok-123");
  EXPECT_TRUE(Linhas(CorLog::Vermelho).empty());
  EXPECT_EQ(Linhas(CorLog::Verde), std::vector<std::string>{"Carregamento de Pedidos confirmado"});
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
  EXPECT_EQ(Valor("SELECT PONTEIRO_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
                  "ID_INTEGRACAO_RECURSO = 2")
                .AsString(),
            "10/03/2026 09:30:00");
}

TEST_F(Monitoramento, OTokenGuardadoValeDuasHorasDoUltimoRegistro) {
  Login();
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
    Status("0");
    Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = 'tok-cache'");
    Exec(
        "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :P WHERE "
        "ID_INTEGRACAO_RECURSO = 1",
        {c.ponteiro ? Variant(c.ponteiro) : Variant::Null()});
    const size_t antes = fake_.Pedidos().size();
    Integracao()->Envia();
    const auto pedidos = fake_.Pedidos();
    ASSERT_EQ(pedidos.size(), antes + (c.pedeToken ? 3 : 2));
    EXPECT_EQ(pedidos[antes].Caminho == "/auth", c.pedeToken);
    EXPECT_EQ(pedidos.back().Cabecalho("Authorization"),
              c.pedeToken ? "Bearer tok-123" : "Bearer tok-cache");
    EXPECT_EQ(StatusAtual(), "2");
  }
}

TEST_F(Monitoramento, UmaRespostaSemTokenEncerraAOperacao) {
  fake_.Responde("POST", "/auth", {401, R"({"erro":"credenciais"})"});
  auto i = Integracao();
  i->Envia();
  EXPECT_EQ(fake_.Pedidos().size(), 1u);
  EXPECT_EQ(Linhas(CorLog::Vermelho).front(), R"(Erro ao executar {"erro":"credenciais"})");
  // The token row of the failure (999), then the button's failure row with the last status.
  const auto log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0],
            "Atualização Token Falha INCLUSÃO | Integração Pendente (Falha) | "
            R"({"operationCode":"OPX","userCode":"carga","uuid":"********"} | )"
            R"({"erro":"credenciais"} | 1 | 500 | 1)");
  EXPECT_EQ(i->vRecurso, "Authenticate");
  EXPECT_EQ(i->vJsonRetorno, "Acesso não Autorizado, verifique as Credenciais no Cadastro de API");
  EXPECT_EQ(StatusAtual(), "");
}

TEST_F(Monitoramento, OsBotoesRecusamOEstadoErrado) {
  TokenValido();
  struct Caso {
    const char* status;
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
    linhas_.clear();
    Status(c.status);
    auto i = Integracao();
    ((*i).*c.botao)();
    EXPECT_EQ(Linhas(CorLog::Vermelho).at(0), c.linha);
    EXPECT_EQ(i->vStatusCode, 999);
  }
  EXPECT_TRUE(fake_.Pedidos().empty());
  // Every refusal is logged, also where no resource carries the check's name.
  const auto log = Log();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[1],
            "Viagem não liberada INCLUSÃO | Integração Pendente (Falha) |  | Operation "
            "aborted |  | 500 | 1");
  // "Envia" shows the silent stop as an empty line.
  EXPECT_EQ(log[2], "500 INCLUSÃO | Integração Pendente (Falha) |  |  |  | 500 | 1");
}

TEST_F(Monitoramento, PedidosSemRotaOuSemPontoSaoRecusados) {
  TokenValido();
  Exec("UPDATE KAPRO_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = NULL WHERE SEQUENCIAL_PEDIDO = 902");
  Integracao()->Envia();
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0),
            "Atenção, pedido 902 não possui id de monitoramento informado ");
  linhas_.clear();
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
  fake_.Responde("POST", "/rotas/R-10/liberar", {200, R"({"msg":"ok"})"});
  auto i = Integracao();
  i->Envia();
  EXPECT_EQ(StatusAtual(), "1");
  EXPECT_FALSE(i->vViagemFaturada);
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0),
            R"(Atenção! Falha na Liberação da Viagem - {"msg":"ok"})");
  EXPECT_EQ(i->vJsonEnvio, "Apenas url: " + fake_.Endereco() + "/rotas/R-10/liberar");
  EXPECT_EQ(Log().back(),
            "Liberação de Viagem Pendente INCLUSÃO | Integração Concluida | Apenas url: " +
                fake_.Endereco() + "/rotas/R-10/liberar |  | 4 | 500 | 0");
}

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
  fake_.Responde("GET", "/rotas/R-10/status", {200, R"({"status":"DONE"})"});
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
  fake_.Responde("POST", "/rotas/R-10/reverter", {200, R"({"status":"REVERTED"})"});
  Integracao()->Cancela();
  EXPECT_EQ(StatusAtual(), "3");
  EXPECT_EQ(Linhas(CorLog::Vermelho).back(), R"(statuscode: 409 error: {"status":"LOCKED"})");
  Integracao()->Cancela();
  EXPECT_EQ(StatusAtual(), "0");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Liberação de Viagem Cancelada");
}

TEST_F(Monitoramento, FalhasDoServicoFicamPendentes) {
  TokenValido();
  // A 500 answer and a partner that cannot be reached.
  fake_.Responde("POST", "/carregamento", {500, "indisponivel"});
  auto i = Integracao();
  i->Envia();
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0),
            "Atenção! Falha na Confirmação do Carregamento de Pedidos - indisponivel, verique no "
            "console de integração");
  EXPECT_EQ(i->vStatusCode, 500);
  EXPECT_EQ(Log().back(),
            "Confirmação de Careregamento Pendente INCLUSÃO | Integração Pendente "
            R"((Servidor) | [{"idRoute":"R-10","pois":["P1","P2","P9"]}] |  | 2 | 500 | 1)");
  Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET URL = 'http://127.0.0.1:1'");
  auto j = Integracao();
  j->Envia();
  EXPECT_EQ(j->vStatusCode, 999);
  EXPECT_EQ(StatusAtual(), "");
}

// The host's PathFind stand-in at the demo's resource paths carries a load list through the
// release, its end and its reversal.
TEST_F(Monitoramento, OParceiroLocalLiberaTerminaEReverteAViagem) {
  net::ServidorRoteiro parceiro;
  ASSERT_TRUE(RoteiroParceiroLocal("pathfind", parceiro));
  EXPECT_FALSE(RoteiroParceiroLocal("outro", parceiro));
  Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET URL = :U", {Variant(parceiro.Endereco())});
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
  std::vector<std::string> pedidos;
  for (const auto& p : parceiro.Pedidos()) pedidos.push_back(p.Metodo + " " + p.Caminho);
  EXPECT_EQ(pedidos, (std::vector<std::string>{
                         "POST /api/authenticate", "POST /api/loading/confirm",
                         "POST /api/routes/R-10/release", "GET /api/routes/R-10/release/status",
                         "POST /api/routes/R-10/release/revert"}));
}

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

TEST_F(Monitoramento, OLogCortaARespostaEGuardaOPonteiro) {
  auto i = Integracao();
  const std::string longa = std::string(1999, 'x') + "ção";
  i->GravaLogIntegracao("obterRotas", 2, "", longa, "pedido", "K", 200, 7);
  EXPECT_EQ(Valor("SELECT JSON_RETORNO FROM KAPRO_MAT.INTEGRACAO_LOG").AsString(),
            std::string(1999, 'x') + "ç");
  EXPECT_EQ(Valor("SELECT IDENTIFICADOR FROM KAPRO_MAT.INTEGRACAO_LOG").AsString(), "CONSULTA");
  Exec(
      "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
      "NOME_RECURSO) VALUES (8, 7, 'obterRotas')");
  i->GravaLogIntegracao("obterRotas", 0, "", "{}", "", "K", 200, 7);
  EXPECT_TRUE(Valor("SELECT PONTEIRO_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
                    "ID_INTEGRACAO_RECURSO = 8")
                  .IsNull());
  i->GravaLogIntegracao("OBTERROTAS", 0, "", "{}", "", "K", 404, 7);
  EXPECT_EQ(Valor("SELECT PONTEIRO_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
                  "ID_INTEGRACAO_RECURSO = 8")
                .AsString(),
            "10/03/2026 09:30:00");
}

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
  for (const Caso& c : casos) EXPECT_EQ(getCamposJsonString(c.json, c.nome), c.valor) << c.json;
}

TEST_F(Monitoramento, ATelaMostraORomaneioEPerguntaAntesDeCancelar) {
  EnsureQtApp();
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  TF_IntegracaoMonitoramentoViagens tela(*conn_);
  tela.vCodigoEmpresa = 1;
  tela.vSequencialRomaneio = 500;
  tela.FormShow();
  EXPECT_EQ(tela.Caption(), "Integração Monioramento de Viagem - PathFind");
  EXPECT_EQ(tela.lblRomaneio->text().toStdString(), "500");
  EXPECT_EQ(tela.lblCodigoMotorista->text().toStdString(), "41");
  EXPECT_EQ(tela.lblNomeMotorista->text().toStdString(), "João Motorista");
  EXPECT_EQ(tela.lblPlaca->text().toStdString(), "ABC1D23");
  Status("3");
  dialogos.Answer(ui::ModalResult::No);
  tela.btnCancelaClick();
  EXPECT_TRUE(fake_.Pedidos().empty());
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(tela.memoRetorno->toPlainText().isEmpty());
  TokenValido();
  fake_.Responde("POST", "/rotas/R-10/reverter", {200, R"({"status":"REVERTED"})"});
  dialogos.Answer(ui::ModalResult::Yes);
  tela.btnCancelaClick();
  EXPECT_EQ(StatusAtual(), "0");
  EXPECT_EQ(
      tela.memoRetorno->toPlainText().toStdString(),
      "Executando Autenticação\nCancelando Liberação de Viagem\nLiberação de Viagem Cancelada");
}

// An ApisulLog company: the SMP service is a recording fake whose address is the setting.
class Smp : public Monitoramento {
 protected:
  void SetUp() override {
    Monitoramento::SetUp();
    setenv("KAPRO_APISUL_SMP_URL", (fake_.Endereco() + "/SMP.svc").c_str(), 1);
    Exec(
        "UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'A', ID_API_APISUL = '8', "
        "CNPJ_EMBARCADOR_APISULLOG = '11222333000181'");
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
    Exec(
        "UPDATE KAPRO_FRO.EQUIPAMENTO SET CODIGO_TIPO = 5, RASTREADOR = 'RS-77', "
        "ID_FABRICANTE = 12, ID_TIPO_COMUNICACAO = 3");
    Exec(
        "INSERT INTO KAPRO_VEN.TIPO_OPERACAO_TRANSP (ID_TIPO_OPERACAO_TRANSP, DESCRICAO, "
        "CODIGO_INTEGRACAO_APISULLOG) VALUES (2, 'DISTRIBUICAO', 15)");
    Exec(
        "UPDATE KAPRO_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = 11, DATA_SAIDA = :D, "
        "HORARIO_SAIDA = '07:45', OBSERVACOES = 'Carga resfriada', ID_TIPO_OPERACAO_TRANSP = 2, "
        "PLACA_CARRETA = 'TRL-0001', PLACA_CARRETA2 = 'TRL 0002'",
        {Variant(EncodeDate(2026, 3, 11))});
    Exec("UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = 77");
    Exec(
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_ENTIDADE) VALUES (77, "
        "'João Motorista', '12345678901', 'F')");
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, CEP, UF, "
        "CIDADE) VALUES (1, 'MERCADO DO PORTO LTDA', 'RUA UM', '1', '01000-000', 'SP', 'SAO "
        "PAULO')");
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, CEP, UF, "
        "CIDADE) VALUES (2, 'AÇOUGUE SÃO JOÃO DAS CARNES NOBRES', 'AVENIDA PRESIDENTE JUSCELINO "
        "KUBITSCHEK DE OLIVEIRA', '1500', '12.245-000', 'SP', 'SAO JOSE DOS CAMPOS')");
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CIDADE) VALUES (3, "
        "'IMPORTADORA DE MONTEVIDEU', 'EX', 'MONTEVIDEU')");
    Exec(
        "INSERT INTO KAPRO_VEN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, "
        "NUMERO, CIDADE, UF, CEP) VALUES (61, 1, 'RUA DAS DOCAS', '45', 'SANTOS', 'SP', "
        "'11010-100')");
    // Customer 1 (two orders, one loading order, its delivery place), customer 2 through the
    // order's shipping customer, customer 3 abroad.
    Exec(
        "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 1, SEQUENCIAL_LOCAL_ENTREGA = 61 WHERE "
        "SEQUENCIAL_PEDIDO IN (901, 902)");
    Exec(
        "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 2, CODIGO_CLIENTE_REMESSA = 2 WHERE "
        "SEQUENCIAL_PEDIDO = 903");
    Pedido(904, "R-30", "P0");
    Exec(
        "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 3, CODIGO_CLIENTE = 3 WHERE "
        "SEQUENCIAL_PEDIDO = 904");
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, VALOR_TOTAL, "
        "SEQUENCIAL_PEDIDO) VALUES (1, '1', 100.50, 901)");
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, VALOR_TOTAL, "
        "SEQUENCIAL_PEDIDO) VALUES (2, '2', 200.25, 902)");
  }
  void TearDown() override {
    unsetenv("KAPRO_APISUL_SMP_URL");
    Monitoramento::TearDown();
  }
  static std::string Resposta(const std::string& operacao, const std::string& corpo) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" +
           operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao +
           "Result xmlns:b=\"http://schemas.datacontract.org/2004/07/"
           "ApisulLog.Integracao.Modelo.Retorno\">" +
           corpo + "</" + operacao + "Result></" + operacao + "Response></s:Body></s:Envelope>";
  }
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
  EXPECT_EQ(pedidos[0].Corpo, kInsereSMP);
  EXPECT_EQ(pedidos[0].Cabecalho("SOAPAction"), "\"http://tempuri.org/ISMP/InsereSMP\"");
  EXPECT_EQ(Referencia(), "88123/2026");
  EXPECT_EQ(StatusAtual(), "7");
  EXPECT_TRUE(i->vViagemFaturada);
  EXPECT_EQ(Linhas(CorLog::Verde),
            (std::vector<std::string>{"Código: 1 - SMP gerada", "SMP Inserido"}));
  EXPECT_EQ(Linhas(CorLog::Azul), std::vector<std::string>{"Código: 7 - Motorista sem foto"});
  // The log keeps the request with its token masked and the progress so far.
  const std::string envio = Valor("SELECT JSON_ENVIO FROM KAPRO_MAT.INTEGRACAO_LOG").AsString();
  EXPECT_EQ(envio.find("424242"), std::string::npos);
  EXPECT_NE(envio.find("<t:token>********</t:token>"), std::string::npos);
  EXPECT_TRUE(Log().back().starts_with("InsereSMP INCLUSÃO | Integração Concluida | <s:Envelope"));
  // A second send sees the SMP and asks nothing.
  linhas_.clear();
  Integracao()->Envia();
  EXPECT_EQ(fake_.Pedidos().size(), 1u);
  EXPECT_EQ(Linhas(CorLog::Verde), std::vector<std::string>{"Romaneio já possui SMP"});
}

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
    EXPECT_EQ(Referencia(), "");
    EXPECT_FALSE(i->vViagemFaturada);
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
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0).substr(0, 6), "Erro: ");
}

TEST_F(Smp, BuscaECancelamentoLiberamORomaneio) {
  Exec(
      "UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '7', ID_INTEGRACAO_APISUL = "
      "'88123/2026'");
  fake_.Responde("POST", "/SMP.svc",
                 {200, Resposta("BuscaSMP",
                                "<b:TransacaoOk>true</b:TransacaoOk><b:SMP><a:Status "
                                "xmlns:a=\"x\">Em andamento</a:Status></b:SMP>")});
  Integracao()->Resolve();
  EXPECT_EQ(fake_.Pedidos().back().Corpo,
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:t=\"http://tempuri.org/\" xmlns:a=\"http://schemas.datacontract.org/2004/07/"
            "ApisulLog.Integracao.Modelo.Chamada\"><s:Header/><s:Body><t:BuscaSMP>"
            "<t:token>424242</t:token><t:buscaSMPModeloIntegracao><a:AnoSMP>2026</a:AnoSMP>"
            "<a:NumeroSMP>88123</a:NumeroSMP></t:buscaSMPModeloIntegracao></t:BuscaSMP></s:Body>"
            "</s:Envelope>");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Em andamento");
  EXPECT_EQ(Referencia(), "88123/2026");
  fake_.Responde("POST", "/SMP.svc",
                 {200, Resposta("BuscaSMP",
                                "<b:TransacaoOk>true</b:TransacaoOk><b:SMP><b:Status>Recusada"
                                "</b:Status></b:SMP>")});
  Integracao()->Resolve();
  EXPECT_EQ(Referencia(), "");
  EXPECT_EQ(StatusAtual(), "0");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Update concluído");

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
  Integracao()->Resolve();
  Integracao()->Cancela();
  EXPECT_EQ(fake_.Pedidos().size(), enviados);
  EXPECT_EQ(Linhas(CorLog::Azul).back(), "Romaneio não possui SMP, necessita ser enviado");
}

TEST_F(Smp, UmaBuscaQueFalhaParaAOperacao) {
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_INTEGRACAO_APISUL = '88123/2026'");
  Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET TOKEN = '1'");
  setenv("KAPRO_APISUL_SMP_URL", "http://127.0.0.1:1/SMP.svc", 1);
  Integracao()->Resolve();
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0).substr(0, 6), "Erro: ");
  // The silent stop shows in black on "Resolve".
  EXPECT_EQ(Linhas(CorLog::Preto).back(), "Operation aborted");
  EXPECT_EQ(Log().size(), 2u);
}

// The route planner of the company's monitoring API: routes become load lists.
class Roteirizador : public Monitoramento {
 protected:
  void SetUp() override {
    Monitoramento::SetUp();
    TokenValido();
    Recurso(30, "obterRotas", "/obter-rotas?");
    Recurso(31, "obterItensRota", "/itens/:id_rota");
    Recurso(32, "cancelarRota", "/roteiro/:roteiro_integracao_ravex/cancelar");
    Recurso(33, "cancelarPedido", "/roteiro/:roteiro_integracao_ravex/pedidos");
    Exec(
        "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = '09/03/2026 18:00:00' "
        "WHERE ID_INTEGRACAO_RECURSO = 30");
    // 911 free, 912 of another company, 913 refused, 914 free.
    const struct {
      int seq, numero, empresa;
      const char* situacao;
    } pedidos[] = {{911, 11, 1, "A"}, {912, 12, 2, "A"}, {913, 13, 1, "R"}, {914, 14, 1, "A"}};
    for (const auto& p : pedidos)
      Exec(
          "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
          "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO) VALUES (:S, :N, :E, 1, :D, :SIT)",
          {Variant(p.seq), Variant(p.numero), Variant(p.empresa), Variant(kAgora),
           Variant(p.situacao)});
  }
  static std::string Rota(const char* id, const char* placa, int metros) {
    return std::string(R"({"id":")") + id + R"(","distanciaAjustadaemMetros":)" +
           std::to_string(metros) + R"(,"veiculo":{"id":77,"Placa":")" + placa + R"("}})";
  }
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
  EXPECT_EQ(pedidos[0].Consulta,
            "pDataFinal=2026-03-11T00:00:00.000Z&pDataInicial=2026-03-09T18:00:00.000Z");
  EXPECT_EQ(pedidos[1].Caminho, "/itens/RT-1");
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
  EXPECT_EQ(Valor("SELECT PONTEIRO_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
                  "ID_INTEGRACAO_RECURSO = 30")
                .AsString(),
            "09/03/2026 18:00:00");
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
  fake_.Responde("GET", "/itens/RT-3", {200, Itens({{12, "1"}, {1, "2"}, {14, "3"}})});
  Integracao()->ProcessaRetorno();
  EXPECT_EQ(Linhas(CorLog::Vermelho),
            (std::vector<std::string>{"Pedido não é da empresa corrente",
                                      "Pedido já está vinculado a um romaneio"}));
  // The other items are still linked; the second route is not asked for.
  EXPECT_EQ(Numero("SELECT SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                   "914"),
            100000);
  EXPECT_EQ(fake_.Pedidos().size(), 2u);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.INTEGRACAO_LOG WHERE IDENTIFICADOR = "
                   "'Atualização de Ítens Rotas Pendente INCLUSÃO'"),
            2);
}

TEST_F(Roteirizador, SemRotasAJanelaAvanca) {
  fake_.Responde("GET", "/obter-rotas", {200, R"({"success":true,"data":[]})"});
  Integracao()->ProcessaRetorno();
  EXPECT_EQ(Linhas(CorLog::Destaque).at(0), "Nenhuma Roteirização Disponível...");
  EXPECT_EQ(Valor("SELECT PONTEIRO_INTEGRACAO FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
                  "ID_INTEGRACAO_RECURSO = 30")
                .AsString(),
            "10/03/2026 09:30:00");
  EXPECT_EQ(Log(), std::vector<std::string>{"Roteirização id:  concluída... INCLUSÃO | "
                                            "Integração Concluida | {} | "
                                            R"({"success":true,"data":[]} | 30 |  | 0)"});
}

TEST_F(Roteirizador, CancelarRotaCancelaAsRotasEOsPedidos) {
  fake_.Responde("PUT", "/roteiro/55/cancelar",
                 {200, R"({"success":true,"data":"Rota 55 cancelada"})"});
  fake_.Responde("PUT", "/roteiro/55/pedidos", {200, R"({"success":"false","data":"bloqueado"})"});
  fake_.Responde("PUT", "/roteiro/55/pedidos",
                 {200, R"({"success":true,"data":"Pedidos cancelados"})"});
  auto i = Integracao();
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
  EXPECT_TRUE(log[log.size() - 2].starts_with("Pedidos cancelados INCLUSÃO"));
  EXPECT_TRUE(log.back().starts_with("Rota 55 cancelada INCLUSÃO"));
  EXPECT_EQ(fake_.Pedidos().back().Metodo, "PUT");
}

// Trafegus: the activation and the cancellation of the load list's trip.
class Trafegus : public Monitoramento {
 protected:
  void SetUp() override {
    Monitoramento::SetUp();
    setenv("KAPRO_TRAFEGUS_APP", "app-77", 1);
    Exec(
        "UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'T', ID_API_CARGA_TRAFEGUS = '9', "
        "CODIGO_PGR_PADRAO = '15'");
    Exec(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA) "
        "VALUES (9, 'Trafegus', :U, 'embarcador', 'senha-t')",
        {Variant(fake_.Endereco())});
    Exec(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
        "NOME_RECURSO, STORED_PROCEDURE) VALUES (30, 9, 'Authenticate', '/'), "
        "(31, 9, 'AtualizarViagem', '/viagem/:id_viagem/status'), "
        "(32, 9, 'CancelarViagem', '/viagem/:id_viagem/status')");
    Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_TRAFEGUS = '8812'");
  }
  void TearDown() override {
    unsetenv("KAPRO_TRAFEGUS_APP");
    Monitoramento::TearDown();
  }
  // identifier | request | status text | return message of the last log row.
  std::string UltimoLog() {
    auto q = conn_->Prepare(
        "SELECT IDENTIFICADOR, JSON_ENVIO, SITUACAO, MENSAGEM_RETORNO, ID_INTEGRACAO_RECURSO FROM "
        "KAPRO_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG DESC");
    q->Execute();
    if (!q->Next()) return {};
    std::string linha;
    for (int i = 0; i < 5; ++i) linha += (i ? " | " : "") + q->Value(i).AsString();
    return linha;
  }
};

TEST_F(Trafegus, ResolveEfetivaAViagemAgendada) {
  Status("1");
  fake_.Responde("PUT", "/viagem/8812/status", {201, R"({"status":"ok"})"});
  auto i = Integracao();
  EXPECT_EQ(i->Legenda, "Integração Monioramento de Viagem - Trafegus");
  i->Resolve();
  EXPECT_EQ(StatusAtual(), "2");
  ASSERT_EQ(fake_.Pedidos().size(), 1u);
  const auto pedido = fake_.Pedidos().front();
  EXPECT_EQ(pedido.Metodo, "PUT");
  EXPECT_EQ(pedido.Corpo, R"( {"status_viagem": {"id_novo_status": 1}})");
  EXPECT_EQ(pedido.Cabecalho("X-App-Trafegus"), "app-77");
  EXPECT_EQ(pedido.Cabecalho("Authorization"), "Basic ZW1iYXJjYWRvcjpzZW5oYS10");
  EXPECT_EQ(pedido.Cabecalho("Content-Type"), "application/json");
  EXPECT_EQ(Linhas(CorLog::Verde), (std::vector<std::string>{"Viagem Efetivada com sucesso!"}));
  EXPECT_EQ(UltimoLog(), "Efetivando viagem INCLUSÃO | " +
                             std::string(R"( {"status_viagem": {"id_novo_status": 1}})") +
                             " | Integração Concluida | Sucesso | 31");
}

TEST_F(Trafegus, UmaEfetivacaoRecusadaFicaAgendada) {
  Status("1");
  // Another status than 201 (a 200 included) leaves the trip scheduled, with the answer in red.
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_TRAFEGUS = NULL");
  fake_.Responde("PUT", "/viagem/0/status", {200, R"({"error":["viagem sem rota"]})"});
  auto i = Integracao();
  i->Resolve();
  EXPECT_EQ(StatusAtual(), "1");
  EXPECT_EQ(Linhas(CorLog::Vermelho),
            (std::vector<std::string>{R"({"error":["viagem sem rota"]})"}));
  EXPECT_EQ(i->vMsgRetorno, "Falha");
  EXPECT_EQ(UltimoLog(), "Efetivando viagem INCLUSÃO | " +
                             std::string(R"( {"status_viagem": {"id_novo_status": 1}})") +
                             " | Integração Concluida | Falha | 31");
  // A JSON answer that is not an object, and a 500, end in the failure line and the frame's row
  // with the answer's status.
  fake_.Responde("PUT", "/viagem/0/status", {201, R"(["ok"])"});
  fake_.Responde("PUT", "/viagem/0/status", {503, "fora do ar"});
  for (const auto& [resposta, situacao] :
       {std::pair{R"(["ok"])", "Concluida"}, std::pair{"fora do ar", "Pendente (Servidor)"}}) {
    auto j = Integracao();
    j->Resolve();
    EXPECT_EQ(StatusAtual(), "1");
    EXPECT_EQ(Linhas(CorLog::Vermelho).back(),
              std::string("Atenção! Falha na efetivação da viagem - ") + resposta);
    EXPECT_EQ(UltimoLog(), "Efetivando viagem Pendente INCLUSÃO | " +
                               std::string(R"( {"status_viagem": {"id_novo_status": 1}})") +
                               " | Integração " + situacao + " | Falha | 31");
  }
}

TEST_F(Trafegus, CancelaUmaViagemAgendadaOuEfetivada) {
  for (const char* estado : {"1", "2"}) {
    Status(estado);
    fake_.Responde("PUT", "/viagem/8812/status", {201, "{}"});
    Integracao()->Cancela();
    EXPECT_EQ(StatusAtual(), "3");
    EXPECT_EQ(fake_.Pedidos().back().Corpo, R"( {"status_viagem": {"id_novo_status": 2}})");
    EXPECT_EQ(UltimoLog(), "Cancelamento viagem INCLUSÃO | " +
                               std::string(R"( {"status_viagem": {"id_novo_status": 2}})") +
                               " | Integração Concluida |  | 32");
  }
  // Cancelled already: refused before any request; pending: nothing to cancel.
  const size_t pedidos = fake_.Pedidos().size();
  Integracao()->Cancela();
  EXPECT_EQ(Linhas(CorLog::Vermelho).back(), "Atenção, Viagem Cancelada");
  Status("0");
  Integracao()->Cancela();
  EXPECT_EQ(fake_.Pedidos().size(), pedidos);
  // Another status: the answer in red, no log row, the state kept.
  Status("2");
  const size_t linhasLog = Log().size();
  fake_.Responde("PUT", "/viagem/8812/status", {409, R"({"error":"em transito"})"});
  Integracao()->Cancela();
  EXPECT_EQ(StatusAtual(), "2");
  EXPECT_EQ(Linhas(CorLog::Vermelho).back(), R"({"error":"em transito"})");
  EXPECT_EQ(Log().size(), linhasLog);
  // No answer at all: the failure line; the operation stops without a row of its own.
  Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET URL = 'http://127.0.0.1:1'");
  auto i = Integracao();
  i->Cancela();
  EXPECT_EQ(StatusAtual(), "2");
  EXPECT_EQ(i->vStatusCode, 0);
  EXPECT_EQ(Linhas(CorLog::Vermelho).back(),
            "Atenção! Falha no cancelamento da viagem - , verique no console de integração");
}

// Trafegus master data of the send: vehicle, driver, deliveryman and carrier searched by their
// keys, created when unknown, their codes stored.
class TrafegusCadastros : public Trafegus {
 protected:
  void SetUp() override {
    Trafegus::SetUp();
    const char* const recursos[][2] = {
        {"BuscarVeiculo", "/veiculo/"},      {"EnviarVeiculo", "/veiculo"},
        {"BuscarMotorista", "/motorista/"},  {"EnviarMotorista", "/motorista"},
        {"BuscarAjudante", "/ajudante/"},    {"EnviarAjudante", "/ajudante"},
        {"BuscarTransportador", "/transp/"}, {"EnviarTransportador", "/transp"}};
    int id = 40;
    for (const auto& [nome, caminho] : recursos)
      Exec(
          "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
          "NOME_RECURSO, STORED_PROCEDURE) VALUES (:I, 9, :N, :C)",
          {Variant(++id), Variant(nome), Variant(caminho)});
    Exec("UPDATE KAPRO_FRO.EQUIPAMENTO SET TIPO_RODADO = '01'");
    Exec("UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = 7001 WHERE CODIGO_FUNCIONARIO = 41");
    Exec(
        "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (42, "
        "'Pedro Ajudante', 7002)");
    Exec(
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ) VALUES (7001, 'JOAO', "
        "'12345678901'), (7002, 'PEDRO', '98765432100')");
    Exec(
        "INSERT INTO KAPRO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC) "
        "VALUES (61, 'TRANSPORTES RODOSUL LTDA', '77888999000120')");
    Exec("UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_ENTREGADOR = 42, SEQUENCIAL_TRANSPORTADORA = 61");
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SERIE, DATA_EMISSAO, SITUACAO, CODIGO_CLIENTE, VALOR_TOTAL, SEQUENCIAL_ROMANEIO) VALUES "
        "(5001, 1, '5001', '1', :D, 'N', 1, 100, 500)",
        {Variant(kAgora)});
  }
  std::vector<std::string> Pedidos() const {
    std::vector<std::string> r;
    for (const auto& p : fake_.Pedidos()) r.push_back(p.Metodo + " " + p.Caminho);
    return r;
  }
  std::string Codigo(const char* sql) { return Valor(sql).AsString(); }
};

TEST_F(TrafegusCadastros, EncontraOuIncluiCadaCadastroEGuardaOsCodigos) {
  fake_.Responde("GET", "/veiculo/ABC1D23", {200, R"({"veiculo":[{"codigo":"V-9"}]})"});
  fake_.Responde("GET", "/motorista/12345678901", {200, R"({"mensagem":["nao encontrado"]})"});
  fake_.Responde("POST", "/motorista", {201, R"({"codigo_motorista":"M-5"})"});
  fake_.Responde("GET", "/ajudante/98765432100", {200, R"({"codigo":"A-2"})"});
  fake_.Responde("GET", "/transp/77888999000120", {200, "{}"});
  fake_.Responde("POST", "/transp", {201, R"({"codigo_transportador":"T-1"})"});
  auto i = Integracao();
  i->Envia();
  EXPECT_EQ(Pedidos(),
            (std::vector<std::string>{"GET /veiculo/ABC1D23", "GET /motorista/12345678901",
                                      "POST /motorista", "GET /ajudante/98765432100",
                                      "GET /transp/77888999000120", "POST /transp"}));
  const auto pedidos = fake_.Pedidos();
  EXPECT_EQ(pedidos[0].Cabecalho("X-App-Trafegus"), "app-77");
  EXPECT_EQ(pedidos[2].Corpo,
            R"({"motorista":[{"cpf_motorista":"12345678901","nome":"João Motorista"}]})");
  EXPECT_EQ(pedidos[5].Corpo, R"({"transportador":[{"documento_transportador":"77888999000120",)"
                              R"("tipo_pessoa":"pjur","nome":"TRANSPORTES RODOSUL LTDA",)"
                              R"("razao_social":"TRANSPORTES RODOSUL LTDA"}]})");
  EXPECT_EQ(Codigo("SELECT ID_INTEGRACAO_TRAFEGUS FROM KAPRO_FRO.EQUIPAMENTO"), "V-9");
  EXPECT_EQ(Codigo("SELECT ID_MOTORISTA_TRAFEGUS FROM KAPRO_RH.FUNCIONARIO WHERE "
                   "CODIGO_FUNCIONARIO = 41"),
            "M-5");
  EXPECT_EQ(Codigo("SELECT ID_MOTORISTA_TRAFEGUS FROM KAPRO_RH.FUNCIONARIO WHERE "
                   "CODIGO_FUNCIONARIO = 42"),
            "A-2");
  EXPECT_EQ(Linhas(CorLog::Verde),
            (std::vector<std::string>{"Veículo encontrado, iniciando atualização do veículo",
                                      "Motorista enviado com sucesso!",
                                      "Transportador não encontrado, iniciando inclusão do "
                                      "transportador",
                                      "Transportador enviado com sucesso!"}));
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[0].substr(0, log[0].find(" | ")), "BuscarVeiculo Placa: ABC1D23 CONSULTA");
  EXPECT_EQ(log[1].substr(0, log[1].find(" | ")), "EnviarMotorista Romaneio: 500 INCLUSÃO");
  EXPECT_EQ(log[2].substr(0, log[2].find(" | ")), "BuscarAjudante Romaneio:500 CONSULTA");
  EXPECT_EQ(log[3].substr(0, log[3].find(" | ")), "EnviarTransportador Romaneio: 500 INCLUSÃO");
  // Without its resource the trip is not inserted: the send stops there.
  EXPECT_FALSE(i->vViagemFaturada);
}

TEST_F(TrafegusCadastros, UmVeiculoRecusadoOuUmaBuscaQueFalhaParamOEnvio) {
  // Without a deliveryman the step is skipped; an unknown wheel type goes as an empty type; a
  // refused vehicle stops the send before the driver, without a row of its own.
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET CODIGO_ENTREGADOR = NULL");
  Exec("UPDATE KAPRO_FRO.EQUIPAMENTO SET TIPO_RODADO = '09'");
  fake_.Responde("GET", "/veiculo/ABC1D23", {200, "{}"});
  fake_.Responde("POST", "/veiculo", {200, R"({"error":["placa invalida"]})"});
  auto i = Integracao();
  i->Envia();
  EXPECT_EQ(Pedidos(), (std::vector<std::string>{"GET /veiculo/ABC1D23", "POST /veiculo"}));
  EXPECT_EQ(fake_.Pedidos().back().Corpo, R"({"veiculo":[{"placa":"ABC1D23","tipo_veiculo":""}]})");
  EXPECT_TRUE(i->vErro);
  EXPECT_EQ(i->vMsgRetorno, "Falha");
  EXPECT_EQ(Linhas(CorLog::Vermelho), (std::vector<std::string>{R"(Falha! ["placa invalida"])"}));
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(Valor("SELECT ID_INTEGRACAO_TRAFEGUS FROM KAPRO_FRO.EQUIPAMENTO").IsNull());
  // A search the partner answers 404: the failure line and the frame's pending row.
  fake_.Responde("GET", "/veiculo/ABC1D23", {404, "nao achei"});
  auto j = Integracao();
  j->Envia();
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(1), "Atenção! Falha na Busca de Veículo - nao achei");
  EXPECT_EQ(Linhas(CorLog::Vermelho).back(),
            "Falha de Comunicação, verifique a URL no Cadastro de API");
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, log[0].find(" | ")), "BuscarVeiculo Placa: ABC1D23 INCLUSÃO");
}

// Trafegus trip: the document of a load list with two customers (one at two loading orders), a
// delivery place of its own, an abroad order left out, authorised and cancelled CT-e.
class TrafegusViagem : public TrafegusCadastros {
 protected:
  void SetUp() override {
    TrafegusCadastros::SetUp();
    // A fixed offset of three hours west of UTC for the forecasts.
    const char* tz = getenv("TZ");
    tzAntigo_ = tz ? tz : "";
    setenv("TZ", "<-03>3", 1);
    tzset();
    Exec(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
        "NOME_RECURSO, STORED_PROCEDURE) VALUES (50, 9, 'InserirViagem', '/viagem')");
    Exec(
        "UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_TRAFEGUS = NULL, POLYLINE_ROTEIRIZADOR = 'a~b@c'");
    Exec(
        "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CGC, "
        "ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF) VALUES (1, 'Frigorífico Sul S.A.', "
        "'FRIGOSUL', '11222333000181', 'Rua das Indústrias', '100', 'Distrito', '85800-000', "
        "'Cascavel', 'PR')");
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, "
        "ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, LATITUDE, LONGITUDE) VALUES "
        "(9, 'Frigorífico Sul S.A.', 'FRIGOSUL', '11222333000181', NULL, NULL, NULL, NULL, NULL, "
        "'PR', '-24.9555', '-53.4552'), "
        "(1, 'Açougue São João Ltda', 'AÇOUGUE SÃO JOÃO DO BAIRRO ALTO LTDA', "
        "'12.345.678/0001-90', ' AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA ', ' 1500 ', "
        "'CENTRO', '85.801-000', 'Cascavel', 'PR', '-24.95551234', '-53.46'), "
        "(2, 'Mercado Oeste', 'MERCADO OESTE', '98765432000110', 'RUA PRINCIPAL', '9', 'SEDE', "
        "'89800000', 'Chapecó', 'SC', '-27.1', '-52.6'), "
        "(3, 'Importadora', 'IMPORTADORA', NULL, 'CALLE 1', '1', NULL, NULL, 'Asunción', 'EX', "
        "NULL, NULL)");
    Exec(
        "INSERT INTO KAPRO_VEN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, "
        "NUMERO, BAIRRO, CIDADE, CEP, UF, LATITUDE, LONGITUDE) VALUES (70, 2, 'RUA DAS GRAÇAS', "
        "NULL, 'SÃO CRISTÓVÃO', 'Chapecó', '89.801-111', 'SC', '-27.2', '-52.7')");
    Exec(
        "INSERT INTO KAPRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES "
        "(1, 'Cascavel', 'PR', 4104808), (2, 'Chapecó', 'SC', 4204202)");
    // 901 and 902 are customer 1's, at loading orders 1 and 3; 903 goes to customer 2's place
    // by remittance; 904 is abroad.
    Exec("UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 1 WHERE SEQUENCIAL_PEDIDO = 901");
    Exec("UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 3 WHERE SEQUENCIAL_PEDIDO = 902");
    Exec(
        "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 2, CODIGO_CLIENTE_REMESSA = 2, "
        "SEQUENCIAL_LOCAL_ENTREGA = 70 WHERE SEQUENCIAL_PEDIDO = 903");
    Pedido(904, "R-20", "P8");
    Exec(
        "UPDATE KAPRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 4, CODIGO_CLIENTE = 3 WHERE "
        "SEQUENCIAL_PEDIDO = 904");
    Exec(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET UF = 'PR', ID_NOTA_FISCAL = 801, SEQUENCIAL_PEDIDO = 901 "
        "WHERE SEQUENCIAL_NOTA_SAIDA = 5001");
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "CODIGO_CLIENTE, VALOR_TOTAL, SEQUENCIAL_ROMANEIO, UF, ID_NOTA_FISCAL, SEQUENCIAL_PEDIDO) "
        "VALUES (5002, 1, '5002', 2, 250.55, 500, 'SC', 802, 903), "
        "(5003, 1, '5003', 1, 49.7, 500, 'PR', 803, 902)");
    Exec(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, NUMERO_DOCUMENTO, VALOR_TOTAL) VALUES "
        "(801, 3101, 100), (802, 3102, 250.55), (803, 3103, 49.7)");
    // CT-e 61 (authorised) carries customer 1's two invoices; 62 (cancelled) customer 2's.
    Exec(
        "INSERT INTO KAPRO_FIS.CTE (ID_CTE, NUMERO_DOCUMENTO, SITUACAO, "
        "VALOR_PRESTACAO_SERVICO_TOTAL) VALUES (61, 77, 'A', 180.5), (62, 78, 'C', 90)");
    Exec("INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE) VALUES (1, 61), (2, 62)");
    Exec(
        "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, "
        "SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA) VALUES (1, 1, 901, 5001), (2, 1, 902, 5003), "
        "(3, 2, 903, 5002)");
    // The master data are all known to the partner.
    fake_.Responde("GET", "/veiculo/ABC1D23", {200, R"({"codigo":"V-9"})"});
    fake_.Responde("GET", "/motorista/12345678901", {200, R"({"codigo":"M-5"})"});
    fake_.Responde("GET", "/ajudante/98765432100", {200, R"({"codigo":"A-2"})"});
    fake_.Responde("GET", "/transp/77888999000120", {200, R"({"codigo":"T-1"})"});
  }
  void TearDown() override {
    if (tzAntigo_.empty())
      unsetenv("TZ");
    else
      setenv("TZ", tzAntigo_.c_str(), 1);
    tzset();
    TrafegusCadastros::TearDown();
  }
  std::string tzAntigo_;
};

// Customer 1's authorised CT-e, once per invoice it carries.
const char* const kConhecimentoCliente1 = R"({
              "vlco_numero": "77",
              "vlco_valor": "180,5",
              "notas_fiscais": [
                {
                  "vnfi_numero": "3101",
                  "vnfi_pedido": "901",
                  "vnfi_valor": "100"
                },
                {
                  "vnfi_numero": "3103",
                  "vnfi_pedido": "902",
                  "vnfi_valor": "49,7"
                }
              ]
            })";

std::string LocalCliente1() {
  return std::string(R"({
          "vloc_descricao": "ACOUGUE SAO JOAO DO BAIRRO ALT",
          "logradouro": "AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OL,1500",
          "complemento": "",
          "cep": "85801000",
          "numero": " 1500 ",
          "bairro": "CENTRO",
          "cida_descricao_ibge": "4104808",
          "sigla_estado": "PR",
          "pais": "",
          "refe_latitude": "-24.955512",
          "refe_longitude": "-53.46",
          "conhecimentos": [
            )") +
         kConhecimentoCliente1 + ",\n            " + kConhecimentoCliente1 + R"(
          ]
        })";
}

TEST_F(TrafegusViagem, InsereEEfetivaAViagemComSeuDocumento) {
  fake_.Responde("POST", "/viagem", {200, R"({"viagem":{"cod_viagem":4455}})"});
  fake_.Responde("PUT", "/viagem/4455/status", {201, "{}"});
  auto i = Integracao();
  i->Envia();
  EXPECT_EQ(Pedidos(),
            (std::vector<std::string>{"GET /veiculo/ABC1D23", "GET /motorista/12345678901",
                                      "GET /ajudante/98765432100", "GET /transp/77888999000120",
                                      "POST /viagem", "PUT /viagem/4455/status"}));
  const std::string esperado = R"({
  "viagem": [
    {
      "viag_codigo_externo": "500",
      "viag_ttra_codigo": "2",
      "viag_pgpg_codigo": "15",
      "documento_transportador": "77888999000120",
      "viag_valor_carga": "400.25",
      "veiculos": [
        {
          "placa": "ABC1D23"
        }
      ],
      "motoristas": [
        {
          "cpf_moto": "12345678901"
        }
      ],
      "viag_previsao_inicio": "2026-03-10T09:40:00.000-03:00",
      "viag_previsao_fim": "2026-03-11T09:30:00.000-03:00",
      "coordenadas": "a~b@c",
      "origem": {
        "vloc_descricao": "FRIGOSUL",
        "logradouro": "Rua das Indústrias",
        "complemento": "",
        "cep": "85800-000",
        "numero": "100",
        "bairro": "Distrito",
        "cida_descricao_ibge": "Cascavel",
        "sigla_estado": "PR",
        "pais": "",
        "refe_latitude": "-24.9555",
        "refe_longitude": "-53.4552"
      },
      "locais": [
        )" + LocalCliente1() + R"(,
        {
          "vloc_descricao": "MERCADO OESTE",
          "logradouro": "RUA DAS GRACAS,",
          "complemento": "",
          "cep": "89801111",
          "numero": "",
          "bairro": "SÃO CRISTÓVÃO",
          "cida_descricao_ibge": "4204202",
          "sigla_estado": "SC",
          "pais": "",
          "refe_latitude": "-27.2",
          "refe_longitude": "-52.7"
        },
        )" + LocalCliente1() + R"(
      ],
      "destino": {
        "vloc_descricao": "ACOUGUE SAO JOAO DO BAIRRO ALT",
        "logradouro": " AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA ",
        "complemento": "",
        "cep": "85801000",
        "numero": " 1500 ",
        "bairro": "CENTRO",
        "cida_descricao_ibge": "4104808",
        "sigla_estado": "PR",
        "pais": "",
        "refe_latitude": "-24.955512",
        "refe_longitude": "-53.46",
        "conhecimentos": [
          {
            "vlco_numero": "77",
            "vlco_valor": "180,5",
            "notas_fiscais": [
              {
                "vnfi_numero": "3101",
                "vnfi_pedido": "901",
                "vnfi_valor": "100"
              },
              {
                "vnfi_numero": "3103",
                "vnfi_pedido": "902",
                "vnfi_valor": "49,7"
              }
            ]
          }
        ]
      }
    }
  ]
})";
  EXPECT_EQ(fake_.Pedidos().at(4).Corpo, esperado);
  EXPECT_EQ(fake_.Pedidos().at(4).Cabecalho("Content-Type"), "application/json");
  EXPECT_EQ(StatusAtual(), "2");
  EXPECT_EQ(Codigo("SELECT ID_VIAGEM_TRAFEGUS FROM KAPRO_VEN.ROMANEIO"), "4455");
  EXPECT_TRUE(i->vViagemFaturada);
  EXPECT_FALSE(i->vErro);
  EXPECT_EQ(Linhas(CorLog::Verde).at(Linhas(CorLog::Verde).size() - 2),
            "Viagem enviado com sucesso!");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Viagem Efetivada com sucesso!");
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2].substr(0, log[log.size() - 2].find(" | ")),
            "InserirViagem Romaneio: 500 INCLUSÃO");
  EXPECT_EQ(UltimoLog().substr(0, UltimoLog().find(" | ")), "Efetivando viagem INCLUSÃO");
}

// The host's Trafegus stand-in under the demo's API path finds the master data and takes the
// trip.
TEST_F(TrafegusViagem, OParceiroLocalRecebeEEfetivaAViagem) {
  net::ServidorRoteiro parceiro;
  ASSERT_TRUE(RoteiroParceiroLocal("trafegus", parceiro));
  Exec("UPDATE KAPRO_MAT.INTEGRACAO_API SET URL = :U",
       {Variant(parceiro.Endereco() + "/ws_rest/public/api")});
  Exec(
      "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET STORED_PROCEDURE = '/transportador/' WHERE "
      "NOME_RECURSO = 'BuscarTransportador'");
  Integracao()->Envia();
  EXPECT_TRUE(Linhas(CorLog::Vermelho).empty());
  EXPECT_EQ(StatusAtual(), "2");
  EXPECT_EQ(Codigo("SELECT ID_VIAGEM_TRAFEGUS FROM KAPRO_VEN.ROMANEIO"), "7001");
  EXPECT_EQ(parceiro.Pedidos().back().Caminho, "/ws_rest/public/api/viagem/7001/status");
}

TEST_F(TrafegusViagem, UmaViagemRecusadaOuQueFalhaNaoEAgendada) {
  // A refusal: its "mensagem" (else "error") in red, no activation, the row with 999.
  for (const auto& [resposta, linha] :
       {std::pair{R"({"mensagem":["placa sem rastreador"]})", R"(["placa sem rastreador"])"},
        std::pair{R"({"error":{"codigo":3}})", R"({"codigo":3})"}, std::pair{"sem json", ""}}) {
    fake_.Responde("POST", "/viagem", {200, resposta});
    auto i = Integracao();
    i->Envia();
    EXPECT_EQ(Pedidos().back(), "POST /viagem");
    EXPECT_EQ(Linhas(CorLog::Vermelho).back(), linha);
    EXPECT_TRUE(i->vErro);
    EXPECT_FALSE(i->vViagemFaturada);
    EXPECT_EQ(i->vMsgRetorno, "Falha");
    EXPECT_EQ(StatusAtual(), "");
    EXPECT_EQ(UltimoLog().substr(0, UltimoLog().find(" | ")),
              "InserirViagem Romaneio: 500 INCLUSÃO");
    EXPECT_NE(UltimoLog().find("Integração Pendente"), std::string::npos) << UltimoLog();
  }
  // A server failure: the failure line (the client raised before any refusal was read) and
  // the frame's pending row, its context naming "enviarViagem".
  fake_.Responde("POST", "/viagem", {502, R"({"mensagem":["gateway"]})"});
  auto i = Integracao();
  i->Envia();
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(Linhas(CorLog::Vermelho).size() - 2),
            "Atenção! Falha no Envio de Viagem - ");
  EXPECT_EQ(StatusAtual(), "");
  EXPECT_EQ(i->vRecurso, "enviarViagem");
  EXPECT_EQ(i->vStatusCode, 502);
  EXPECT_EQ(UltimoLog().substr(0, UltimoLog().find(" | ")), "InserirViagem Romaneio: 500 INCLUSÃO");
  EXPECT_NE(UltimoLog().find("Integração Pendente (Servidor)"), std::string::npos) << UltimoLog();
  // A load list without outgoing invoices sends a trip without members.
  Exec("DELETE FROM KAPRO_MAT.NOTA_SAIDA");
  EXPECT_EQ(Integracao()->DocumentoViagemTrafegus(), "{\n  \"viagem\": [\n    {}\n  ]\n}");
}

// Ravex: the billed trip, its deliveries, invoices and items, and the trip's cancellation.
class Ravex : public Monitoramento {
 protected:
  void SetUp() override {
    Monitoramento::SetUp();
    Exec("DELETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO <> 901");
    Exec(
        "UPDATE KAPRO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'X', ID_API_RAVEX = '9', "
        "ID_EMBARCADOR_RAVEX = 'EMB-1', ID_EMPRESA_RAVEX = 'UN-2'");
    Exec(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA) "
        "VALUES (9, 'Ravex', :U, 'ravex-user', 'ravex-senha')",
        {Variant(fake_.Endereco())});
    const char* const recursos[][2] = {
        {"Authenticate", "/token"},
        {"localizarViagemFaturadaIdentificador", "/viagens/identificador/"},
        {"enviarViagemFaturada", "/faturadas"},
        {"localizarEntrega",
         "/viagens/:id_viagem_monitoramento/pontos/:id_integracao_ravex_pedido"},
        {"enviarEntregas", "/viagens/:id_viagem_monitoramento/entregas"},
        {"enviarNotasFiscais",
         "/viagens/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas"},
        {"enviarItensNotasFiscais",
         "/viagens/:id_viagem_monitoramento/notas/:id_integracao_monitoramento_nota/itens"},
        {"cancelarViagemFaturada", "/viagens/:id_viagem_monitoramento/cancelar"}};
    RecursosRavex(40, recursos);
    Exec(
        "INSERT INTO KAPRO_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, NOME, ID_INTEGRACAO_RAVEX) "
        "VALUES (5, 'Transportes Sul', 'T-5')");
    Exec("UPDATE KAPRO_FRO.EQUIPAMENTO SET CODIGO_PROPRIETARIO = 5, ID_INTEGRACAO_RAVEX = 'V-3'");
    Exec("UPDATE KAPRO_VEN.ROMANEIO SET KM_FINAL = 320");
    Exec(
        "INSERT INTO KAPRO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) VALUES (2, "
        "'Varejo')");
    Exec(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, BAIRRO, UF, CIDADE, "
        "SEQUENCIAL_TIPO_CLIENTE, ID_INTEGRACAO_RAVEX, LATITUDE, LONGITUDE) VALUES (1, "
        "'Mercado Central', 'Centro', 'MT', 'Cuiabá', 2, 'PR-1', '-15,6', '-56,1')");
    Exec(
        "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
        "SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, PESO_BRUTO, PESO_LIQUIDO, VALOR_TOTAL, "
        "QUANTIDADE_VOLUMES, ID_NOTA_FISCAL) VALUES (7001, 1, '1212', 901, 500, 1234.5, 1200, "
        "5000.75, 40, 8001)");
    Exec(
        "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO_DOCUMENTO, "
        "SERIE, SITUACAO, PESO_BRUTO, PESO_LIQUIDO, VALOR_TOTAL, QUANTIDADE_VOLUMES) VALUES "
        "(8001, 1, 1212, '1', 'A', 1234.5, 1200, 5000.75, 40)");
    Exec(
        "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, PESO_BRUTO, ID_INTEGRACAO_RAVEX) "
        "VALUES (200, 'Picanha', 10.5, 'P-200')");
    Exec(
        "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
        "CODIGO_PRODUTO, DESCRICAO, UNIDADE, VALOR_UNITARIO, QUANTIDADE, QUANTIDADE_VOLUMES) "
        "VALUES (81, 8001, 1, '200', 'Picanha', 'KG', 55.9, 20.5, 2), (82, 8001, 2, '200', "
        "'Picanha', 'CX', 120, 3, 3)");
    Exec(
        "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SITUACAO, "
        "DATA_EMISSAO, VALOR_TOTAL_CARGA) VALUES (9001, 1, 55, 'A', :D, 5000.75)",
        {Variant(EncodeDateTime({2026, 3, 9}, {14, 5, 0, 0}))});
    Exec("INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE) VALUES (1, 9001)");
    Exec(
        "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, "
        "SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA) VALUES (1, 1, 901, 7001)");
    fake_.Responde("POST", "/token", {200, R"({"access_token":"tok-r"})"});
    fake_.Responde("GET", "/viagens/identificador/500", {200, R"({"success":false})"});
  }
  // Resources of the Ravex API (9), numbered from `primeiro`.
  template <size_t N>
  void RecursosRavex(int primeiro, const char* const (&recursos)[N][2]) {
    for (const auto& [nome, caminho] : recursos)
      Exec(
          "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
          "NOME_RECURSO, STORED_PROCEDURE) VALUES (:I, 9, :N, :C)",
          {Variant(primeiro++), Variant(nome), Variant(caminho)});
  }
  // Method, path and body (none for a GET) of each request after the login.
  std::vector<std::string> Enviados() const {
    std::vector<std::string> r;
    for (const auto& p : fake_.Pedidos())
      if (p.Caminho != "/token")
        r.push_back(p.Metodo + " " + p.Caminho + (p.Metodo == "GET" ? "" : " " + p.Corpo));
    return r;
  }
  std::string Id(const char* tabela, const char* chave, int valor) {
    const Variant v =
        Valor(std::string("SELECT ") +
                  (std::string(tabela) == "KAPRO_VEN.ROMANEIO" ? "ID_VIAGEM_MONITORAMENTO"
                   : std::string(tabela) == "KAPRO_VEN.PEDIDO" ? "ID_ENTREGA_MONITORAMENTO"
                                                               : "ID_INTEGRACAO_MONITORAMENTO") +
                  " FROM " + tabela + " WHERE " + chave + " = :K",
              {Variant(valor)});
    return v.IsNull() ? "null" : v.AsString();
  }
  std::string Ids() {
    return Id("KAPRO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 500) + " " +
           Id("KAPRO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 901) + " " +
           Id("KAPRO_NFE.NOTA_FISCAL", "ID_NOTA_FISCAL", 8001) + " " +
           Id("KAPRO_NFE.ITEM_NOTA", "ID_ITEM_NOTA", 81) + " " +
           Id("KAPRO_NFE.ITEM_NOTA", "ID_ITEM_NOTA", 82);
  }
};

TEST_F(Ravex, EnviaAViagemSuasEntregasNotasEItens) {
  fake_.Responde("POST", "/faturadas", {200, R"({"success":true,"data":"VG-77"})"});
  fake_.Responde("GET", "/viagens/VG-77/pontos/PR-1", {200, R"({"success":false})"});
  fake_.Responde("POST", "/viagens/VG-77/entregas/EN-9/notas",
                 {200, R"({"success":true,"data":"NF-5"})"});
  // After the more specific paths: the fake answers the first path that starts the request's.
  fake_.Responde("POST", "/viagens/VG-77/entregas", {200, R"({"success":true,"data":"EN-9"})"});
  fake_.Responde("POST", "/viagens/VG-77/notas/NF-5/itens",
                 {200, R"({"success":true,"data":"IT-1"})"});
  fake_.Responde("POST", "/viagens/VG-77/notas/NF-5/itens",
                 {200, R"({"success":true,"data":"IT-2"})"});
  auto i = Integracao();
  i->Envia();

  const auto enviados = Enviados();
  ASSERT_EQ(enviados.size(), 7u);
  EXPECT_EQ(enviados[0], "GET /viagens/identificador/500");
  // The server's clock, not the departure date; weights with a point, the km as its text.
  EXPECT_EQ(enviados[1],
            "POST /faturadas "
            R"({"identificador":"500","estimativaInicio":"2026-03-10T09:30:00.000Z",)"
            R"("estimativaFim":"2026-03-11T09:30:00.000Z","temperaturaMinima":"0",)"
            R"("temperaturaMaxima":"0","produto":"","observacoes":"","tipo":"DIS",)"
            R"("pesoBrutoTotal":"1234.5","pesoLiquidoTotal":"1200","valor":"5000.75",)"
            R"("numeroOrdemCarregamento":"","kmEstimado":"320","quantidadeCaixas":"40",)"
            R"("possuiOrdemEspecial":false,"divisaoEmpresarial":"0","computarIndicador":true,)"
            R"("origemId":"0","destinoId":"0","tabelaFreteId":"0","motoristaId":"0",)"
            R"("embarcadorId":"EMB-1","unidadeId":"UN-2","cooperativaId":"T-5",)"
            R"("transportadoraId":"T-5","veiculoId":"V-3","viagemPlanejadaId":"0",)"
            R"("projetoId":"0"})");
  EXPECT_EQ(enviados[2], "GET /viagens/VG-77/pontos/PR-1");
  EXPECT_EQ(enviados[3],
            "POST /viagens/VG-77/entregas "
            R"({"sequencia":"1","quantidadeEstimadaNotasFiscais":"1","latitude":"-15,6",)"
            R"("longitude":"-56,1","dataEstimadaInicioEntrega":null,)"
            R"("dataEstimadaFimEntrega":null,"pesoBruto":"1234.5","pesoLiquido":"1200",)"
            R"("cubagem":0,"tipoCliente":"Varejo","cidade":"Cuiabá/MT","bairro":"Centro",)"
            R"("pontoReferenciaId":"PR-1","agendamentoDataHora":null})");
  EXPECT_EQ(enviados[4],
            "POST /viagens/VG-77/entregas/EN-9/notas "
            R"({"sequencia":"1","numero":"1212","serie":"1","tipoOperacao":"E",)"
            R"("estimativaInicio":null,"estimativaFim":null,"pesoBruto":"1234.5",)"
            R"("pesoLiquido":"1200","cubagem":0,"valor":"5000.75","quantidadeCaixas":"40",)"
            R"("observacoes":null,"numeroOrdem":null,"ordemEspecial":false,"numeroCte":"55",)"
            R"("dataEmissaoCte":"2026-03-09T14:05:00.000Z","valorCte":"5000.75",)"
            R"("remetenteId":"EMB-1","quantidadeEstimadaItens":"40","gerenteId":0,)"
            R"("supervisorId":0,"vendedorId":0,"numeroPedido":"EN-9"})");
  // A weighed item weighs its quantity; another its quantity times the product's weight.
  EXPECT_EQ(enviados[5],
            "POST /viagens/VG-77/notas/NF-5/itens "
            R"({"sequencia":"1","referenciaItem":"200","descricaoItem":"Picanha",)"
            R"("unidade":"KG","valorUnitario":"55.9","quantidade":"2","pesoBruto":"20.5",)"
            R"("pesoLiquido":"20.5","prioridade":"1","validoAte":null,"dataFabricacao":null,)"
            R"("produtoId":"P-200"})");
  EXPECT_NE(enviados[6].find(R"("pesoBruto":"31.5")"), std::string::npos) << enviados[6];
  EXPECT_EQ(Ids(), "VG-77 EN-9 NF-5 IT-1 IT-2");
  EXPECT_TRUE(i->vViagemFaturada);
  EXPECT_TRUE(Linhas(CorLog::Vermelho).empty());
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Notas Fiscal Concluída");
  EXPECT_EQ(Linhas(CorLog::Destaque),
            (std::vector<std::string>{"Viagem Faturada não encontrada", "Entrega não encontrada"}));
}

TEST_F(Ravex, UmNovoEnvioSoMandaOQueNaoTemId) {
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = 'VG-77'");
  Exec("UPDATE KAPRO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = 'EN-9'");
  Exec("UPDATE KAPRO_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = 'NF-5'");
  Exec(
      "UPDATE KAPRO_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = 'IT-1' WHERE ID_ITEM_NOTA = "
      "81");
  fake_.Responde("GET", "/viagens/VG-77/pontos/PR-1", {200, R"({"success":true})"});
  fake_.Responde("POST", "/viagens/VG-77/notas/NF-5/itens",
                 {200, R"({"success":true,"data":"IT-2"})"});
  auto i = Integracao();
  i->Envia();

  const auto enviados = Enviados();
  ASSERT_EQ(enviados.size(), 3u);
  EXPECT_EQ(enviados[1], "GET /viagens/VG-77/pontos/PR-1");
  EXPECT_TRUE(enviados[2].starts_with("POST /viagens/VG-77/notas/NF-5/itens {\"sequencia\":\"2\""));
  EXPECT_EQ(Ids(), "VG-77 EN-9 NF-5 IT-1 IT-2");
  EXPECT_EQ(Linhas(CorLog::Destaque),
            (std::vector<std::string>{"Viagem Faturada não encontrada",
                                      "Viagem já está integrado com Ravex",
                                      "Entrega do pedido: 901 já está integrado com Ravex",
                                      "Nota Fiscal Documento: 1212 Série: 1 já está integrado com "
                                      "Ravex",
                                      "Item Nota Fiscal: 81 já está integrado com Ravex"}));
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Notas Fiscal Concluída");
}

TEST_F(Ravex, UmaEntregaRecusadaNaoMandaNotas) {
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = 'VG-77'");
  fake_.Responde("GET", "/viagens/VG-77/pontos/PR-1", {200, R"({"success":true})"});
  fake_.Responde("POST", "/viagens/VG-77/entregas",
                 {200, R"({"success":false,"message":"ponto inexistente"})"});
  auto i = Integracao();
  i->Envia();
  EXPECT_EQ(Enviados().size(), 3u);
  EXPECT_TRUE(i->vErro);
  EXPECT_FALSE(i->vViagemFaturada);
  EXPECT_EQ(Linhas(CorLog::Vermelho).front(), R"({"success":false,"message":"ponto inexistente"})");
  EXPECT_EQ(Ids(), "VG-77 null null null null");

  // A trip the partner refuses sends no delivery.
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = NULL");
  fake_.Responde("POST", "/faturadas", {400, R"({"success":false})"});
  i->Envia();
  EXPECT_EQ(Enviados().size(), 5u);
  EXPECT_TRUE(Enviados().back().starts_with("POST /faturadas ")) << Enviados().back();
}

TEST_F(Ravex, CancelarLimpaOsIdsQuandoOParceiroAceita) {
  Exec("UPDATE KAPRO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = 'VG-77'");
  Exec("UPDATE KAPRO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = 'EN-9'");
  Exec("UPDATE KAPRO_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = 'NF-5'");
  Exec("UPDATE KAPRO_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = 'IT'");
  fake_.Responde("PUT", "/viagens/VG-77/cancelar", {200, R"({"success":false,"erro":"em rota"})"});
  fake_.Responde("PUT", "/viagens/VG-77/cancelar", {200, R"({"success":true})"});
  auto i = Integracao();
  i->Cancela();
  EXPECT_EQ(Enviados().back(), R"(PUT /viagens/VG-77/cancelar {"motivoId":20020})");
  EXPECT_EQ(Linhas(CorLog::Vermelho),
            std::vector<std::string>{R"({"success":false,"erro":"em rota"})"});
  EXPECT_EQ(Ids(), "VG-77 EN-9 NF-5 IT IT");
  i->Cancela();
  EXPECT_EQ(Ids(), "null null null null null");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Viagem Faturada cancelada com sucesso");
}

// Ravex master data: the listed orders with what they need, and a vehicle with its type.
class RavexCadastros : public Ravex {
 protected:
  void SetUp() override {
    Ravex::SetUp();
    const char* const recursos[][2] = {{"enviarGrupoReferencia", "/grupos"},
                                       {"obterEstado", "/estados/:pais/:sigla"},
                                       {"obterCidade", "/cidades/:estadoId/:nome"},
                                       {"enviarPontoReferencia", "/pontos"},
                                       {"enviarProdutos", "/produtos"},
                                       {"enviarPedido", "/pedidos"},
                                       {"enviarItensPedido", "/pedidos/:id_pedido/itens"},
                                       {"enviarTipoVeiculo", "/tiposveiculo"},
                                       {"localizarTransportadora", "/transportadoras/"},
                                       {"enviarVeiculo", "/veiculos"}};
    RecursosRavex(60, recursos);
    Exec(
        "UPDATE KAPRO_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = NULL, E_MAIL = "
        "'compras@mercado.example', CGC = '12.345.678/0001-90', CEP = '78.000-100', ENDERECO = "
        "'Rua A', NUMERO = '10'");
    Exec("UPDATE KAPRO_VEN.PRODUTO SET ID_INTEGRACAO_RAVEX = NULL, UNIDADE_MEDIDA_INDEA = 'KG'");
    Exec(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (9101, 901, 200, 20.5, 'P', 55.9)");
    Exec("UPDATE KAPRO_VEN.PEDIDO SET VALOR_TOTAL = 1145.95, OBSERVACAO = 'Entregar cedo'");
    LimpaClausulaIn(*conn_, 1);
    InsereClausulaIn(*conn_, 1, Variant(901));
  }
  void RespostasPedido(bool cidadeEncontrada = true) {
    fake_.Responde("POST", "/grupos", {200, R"({"success":true,"data":"GR-2"})"});
    fake_.Responde("GET", "/estados/Brasil/MT", {200, R"({"success":true,"id":"UF-51"})"});
    fake_.Responde(
        "GET", "/cidades/UF-51/",
        {200, cidadeEncontrada ? R"({"success":true,"id":"CI-9"})" : R"({"success":false})"});
    fake_.Responde("POST", "/pontos", {200, R"({"success":true,"data":"PR-1"})"});
    fake_.Responde("POST", "/produtos", {200, R"({"success":true,"data":"P-200"})"});
    fake_.Responde("POST", "/pedidos/PD-1/itens", {200, R"({"success":true,"data":"IT-9"})"});
    fake_.Responde("POST", "/pedidos", {200, R"({"success":true,"data":"PD-1"})"});
  }
  std::string Corpo(const std::string& caminho) const {
    for (const auto& p : fake_.Pedidos())
      if (p.Caminho == caminho) return p.Corpo;
    return "(none)";
  }
};

TEST_F(RavexCadastros, EnviaPedidosComClienteProdutosEItens) {
  RespostasPedido();
  auto i = Integracao();
  i->EnviaPedidos();

  EXPECT_TRUE(Linhas(CorLog::Vermelho).empty());
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_FIN.TIPO_CLIENTE").AsString(), "GR-2");
  EXPECT_EQ(Valor("SELECT ID_UF_RAVEX || ' ' || ID_CIDADE_RAVEX || ' ' || ID_INTEGRACAO_RAVEX "
                  "FROM KAPRO_FIN.CLIENTE")
                .AsString(),
            "UF-51 CI-9 PR-1");
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_VEN.PRODUTO").AsString(), "P-200");
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_VEN.PEDIDO").AsString(), "PD-1");
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_VEN.ITEM_PEDIDO").AsString(), "IT-9");
  EXPECT_EQ(Corpo("/grupos"), R"({"nome":"Varejo"})");
  // Every point is a "F" person with the e-mail twice; the city just found goes with it.
  EXPECT_EQ(Corpo("/pontos"),
            R"({"codigo":"1","tipoPessoa":"F","cnPjCpf":"12.345.678/0001-90",)"
            R"("numeroIdentificacao":"","nome":"Mercado Central","telefone":"",)"
            R"("email":"compras@mercado.example","contato":"compras@mercado.example",)"
            R"("endereco":"Rua A, 10","complemento":"","bairro":"Centro","cep":"78000100",)"
            R"("latitude":"-15,6","longitude":"-56,1","grupoReferenciaId":"GR-2",)"
            R"("cidadeId":"CI-9"})");
  EXPECT_EQ(Corpo("/produtos"),
            R"({"codigo":"200","descricao":"Picanha","unidade":"KG","pesoLiquido":"",)"
            R"("pesoBruto":"10,5"})");
  const std::string pedido = Corpo("/pedidos");
  EXPECT_NE(pedido.find(R"("pesoBruto":"20.50","pesoLiquido":"20.50","valorPedido":"1145.95",)"
                        R"("observacoes":"Entregar cedo","unidadeId":"UN-2",)"
                        R"("pontoReferenciaId":"PR-1"})"),
            std::string::npos)
      << pedido;
  EXPECT_EQ(Corpo("/pedidos/PD-1/itens"),
            R"({"quantidade":"20,5","valorUnitario":"55.9","produtoId":"P-200"})");
  EXPECT_EQ(Valor("SELECT SITUACAO_PEDIDO || SITUACAO_INTEGRACAO || NOME_ARQUIVO FROM "
                  "KAPRO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 901")
                .AsString(),
            "FEAPI");
  EXPECT_EQ(Linhas(CorLog::Verde).back(), "Pedido 901 integrado com sucesso...");

  // Sent again, everything has its id: nothing goes out and the mark stays one row.
  const size_t antes = fake_.Pedidos().size();
  Exec("UPDATE KAPRO_VEN.PEDIDO_INTEGRACAO SET SITUACAO_INTEGRACAO = 'P'");
  i->EnviaPedidos();
  EXPECT_EQ(fake_.Pedidos().size(), antes);
  EXPECT_EQ(Valor("SELECT COUNT(*) || SITUACAO_INTEGRACAO FROM KAPRO_VEN.PEDIDO_INTEGRACAO "
                  "GROUP BY SITUACAO_INTEGRACAO")
                .AsString(),
            "1E");
  EXPECT_NE(
      std::find(linhas_.begin(), linhas_.end(),
                std::make_pair(std::string("Cidade e Estado já parametrizados..."), CorLog::Preto)),
      linhas_.end());
}

TEST_F(RavexCadastros, UmaCidadeNaoEncontradaParaNoPontoDeReferencia) {
  RespostasPedido(false);
  auto i = Integracao();
  i->EnviaPedidos();
  EXPECT_EQ(Corpo("/pontos"), "(none)");
  EXPECT_EQ(Linhas(CorLog::Destaque).back(), "Cidade não encontrada");
  EXPECT_EQ(Linhas(CorLog::Vermelho).front(),
            "cidadeId não encontrada, verifique se a cidade informada do cliente possui "
            "cadastro na plataforma Ravex e envie novamente.");
  EXPECT_TRUE(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_VEN.PEDIDO").IsNull());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO_INTEGRACAO").AsInteger(), 0);
}

TEST_F(RavexCadastros, UmGrupoRecusadoParaOEnvio) {
  fake_.Responde("POST", "/grupos", {200, R"({"success":false,"message":"nome duplicado"})"});
  RespostasPedido();
  auto i = Integracao();
  i->EnviaPedidos();
  EXPECT_EQ(Linhas(CorLog::Vermelho),
            std::vector<std::string>{R"({"success":false,"message":"nome duplicado"})"});
  EXPECT_EQ(Corpo("/pontos"), "(none)");
  EXPECT_TRUE(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_FIN.TIPO_CLIENTE").IsNull());
}

TEST_F(RavexCadastros, EnviaCargaComOTipoATransportadoraEOVeiculo) {
  Exec(
      "INSERT INTO KAPRO_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO, CAPACIDADE_M3, CAPACIDADE_KG) "
      "VALUES (4, 'Truck', 60, 14000)");
  Exec(
      "UPDATE KAPRO_FRO.EQUIPAMENTO SET CODIGO_TIPO = 4, TARA_KG = 8500.5, NUMERO_PATRIMONIO = "
      "'F-12', TIPO_RODADO = '05', ID_INTEGRACAO_RAVEX = NULL");
  Exec(
      "UPDATE KAPRO_FRO.PROPRIETARIO SET CPF_CNPJ = '12345678000190', ID_INTEGRACAO_RAVEX = "
      "NULL");
  fake_.Responde("POST", "/tiposveiculo", {200, R"({"success":true,"data":"TV-4"})"});
  fake_.Responde("GET", "/transportadoras/12345678000190", {200, R"({"success":true,"id":"T-5"})"});
  fake_.Responde("POST", "/veiculos", {200, R"({"success":true,"data":"V-3"})"});
  auto i = Integracao();
  i->vCodigoEquipamento = 3;
  i->EnviaCarga();
  EXPECT_TRUE(Linhas(CorLog::Vermelho).empty());
  EXPECT_EQ(Corpo("/tiposveiculo"),
            R"({"nome":"Transportes Sul","peso":"60","cubagem":"14000","tara":"8500,5",)"
            R"("descricao":"","ehCavalo":false})");
  EXPECT_EQ(Corpo("/veiculos"),
            R"({"transportadoraId":"T-5","tipoVeiculoId":"TV-4","frota":"F-12",)"
            R"("placa":"ABC1D23","peso":"60","cubagem":"14000","tara":"8500.5","eixos":"2",)"
            R"("spot":false,"estrangeiro":false})");
  EXPECT_TRUE(i->vExisteTransportadora);
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_FRO.EQUIPAMENTO").AsString(), "V-3");
  EXPECT_EQ(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_FRO.TIPO_FROTA").AsString(), "TV-4");

  // A carrier the partner does not know gets no vehicle.
  Exec("UPDATE KAPRO_FRO.PROPRIETARIO SET ID_INTEGRACAO_RAVEX = NULL");
  Exec("UPDATE KAPRO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = NULL");
  fake_.Responde("GET", "/transportadoras/12345678000190", {200, R"({"success":false})"});
  const size_t antes = fake_.Pedidos().size();
  i->EnviaCarga();
  EXPECT_EQ(fake_.Pedidos().size(), antes + 1);  // the carrier lookup (the token is reused)
  EXPECT_EQ(Linhas(CorLog::Destaque).back(), "Transportadora não localizada");
  EXPECT_TRUE(Valor("SELECT ID_INTEGRACAO_RAVEX FROM KAPRO_FRO.EQUIPAMENTO").IsNull());
}

// The demo's monitoring companies against the host's stand-ins: the Ravex branch sends its
// billed trip and cancels it, the SMP branch asks for its trip's SMP, follows and cancels it.
class MonitoramentoDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> contador{0};
    pasta_ = fs::temp_directory_path() /
             ("kapro-frete-demo-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    fs::create_directories(pasta_);
    const std::string arquivo = db::testing::LoaderTarget((pasta_ / "demo.db").string(), servidor_);
    database::CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    database::testing::CreateTestDatabase(arquivo, opcoes);
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = database::OpenDatabase(params);
  }
  void TearDown() override {
    unsetenv("KAPRO_APISUL_SMP_URL");
    conn_.reset();
    servidor_.reset();
    std::error_code erro;
    fs::remove_all(pasta_, erro);
  }
  std::unique_ptr<IntegracaoMonitoramento> Integracao(double empresa, double romaneio) {
    auto i = std::make_unique<IntegracaoMonitoramento>(*conn_);
    i->vCodigoEmpresa = empresa;
    i->vSequencialRomaneio = romaneio;
    i->OnLog = [this](const std::string& t, CorLog c) {
      if (c == CorLog::Vermelho) vermelhas_.push_back(t);
    };
    i->FormShow();
    return i;
  }
  std::string Romaneio(const char* coluna, int romaneio) {
    const Variant v = conn_->SelectValue(
        std::string("SELECT ") + coluna + " FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
        {Variant(romaneio)});
    return v.IsNull() ? "null" : v.AsString();
  }

  fs::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
  std::vector<std::string> vermelhas_;
};

TEST_F(MonitoramentoDemo, AViagemFaturadaDaFilialRavex) {
  net::ServidorRoteiro parceiro;
  ASSERT_TRUE(RoteiroParceiroLocal("ravex", parceiro));
  conn_->ExecSQL("UPDATE KAPRO_MAT.INTEGRACAO_API SET URL = :U WHERE ID_INTEGRACAO_API = 9793",
                 {Variant(parceiro.Endereco())});
  auto i = Integracao(93, 9793);
  EXPECT_EQ(i->Legenda, "Integração Monioramento de Viagem - Ravex");
  i->Envia();
  EXPECT_TRUE(vermelhas_.empty()) << vermelhas_.front();
  EXPECT_EQ(Romaneio("ID_VIAGEM_MONITORAMENTO", 9793), "VG-1001");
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
    std::mutex trava;
    parceiro.AoAtender([&](const net::ServidorRoteiro::Pedido& p, const std::string& c, int) {
      const std::lock_guard t(trava);
      registro.push_back(p.Metodo + " " + p.Caminho + " " + c);
    });
    parceiro.CasoPadrao(caso);
    conn_->ExecSQL("UPDATE KAPRO_MAT.INTEGRACAO_API SET URL = :U WHERE ID_INTEGRACAO_API = 9793",
                   {Variant(parceiro.Endereco())});
    vermelhas_.clear();
    Integracao(93, 9793)->Envia();
    EXPECT_FALSE(vermelhas_.empty());
    EXPECT_EQ(Romaneio("ID_VIAGEM_MONITORAMENTO", 9793), "null");
    ASSERT_FALSE(registro.empty());
    EXPECT_EQ(registro.front(), std::string("POST /token ") + caso);
    EXPECT_EQ(registro.size(), parceiro.Pedidos().size());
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
  EXPECT_FALSE(cortada && cortada->body.size() > 0);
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
  std::vector<std::string> operacoes;
  for (const auto& p : parceiro.Pedidos()) operacoes.push_back(p.Cabecalho("SOAPAction"));
  EXPECT_EQ(operacoes, (std::vector<std::string>{"\"http://tempuri.org/ISMP/InsereSMP\"",
                                                 "\"http://tempuri.org/ISMP/BuscaSMP\"",
                                                 "\"http://tempuri.org/ISMP/CancelaSMP\""}));
}

}  // namespace
}  // namespace kapro::frete
