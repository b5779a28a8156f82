// The trip-monitoring frame's Trafegus trips: scheduling, effecting and cancelling, the
// registries found or included, and the trip inserted with its document.
#include <gtest/gtest.h>

#include "tests/freight/monitoramento_fixture.h"

namespace kapro::frete {
namespace monitoramento_teste {
namespace {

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

// A scheduled trip refuses "Envia" only: "Envia Carga" and "Envia Pedidos" are their own buttons
// and pass the load list's state.
TEST_F(Trafegus, UmaViagemAgendadaRecusaSoOEnvio) {
  Status("1");
  const std::string recusa = "Atenção Viagem Agendada, utilize a opção resolve!";
  auto i = Integracao();
  i->Envia();
  EXPECT_EQ(Linhas(CorLog::Vermelho).at(0), recusa);
  for (void (IntegracaoMonitoramento::*botao)() :
       {&IntegracaoMonitoramento::EnviaCarga, &IntegracaoMonitoramento::EnviaPedidos}) {
    linhas_.clear();
    auto outra = Integracao();
    ((*outra).*botao)();
    for (CorLog cor : {CorLog::Vermelho, CorLog::Preto}) {
      const auto linhas = Linhas(cor);
      EXPECT_EQ(std::find(linhas.begin(), linhas.end(), recusa), linhas.end());
    }
    ASSERT_FALSE(linhas_.empty());
    EXPECT_EQ(linhas_.front().first, "Executando Autenticação");
  }
  // "Envia Carga" stopped by its own step tells the silent stop as an empty red line.
  linhas_.clear();
  Integracao()->EnviaCarga();
  EXPECT_EQ(Linhas(CorLog::Vermelho).back(), "");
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

}  // namespace
}  // namespace monitoramento_teste
}  // namespace kapro::frete
