// The integration connector against an API on 127.0.0.1: the configured address and
// credentials, the operation's method and path, the log row of every exchange with its class
// and its secrets masked.
#include <nlohmann/json.hpp>

#include "sales/cartao/conector_integracao.h"
#include "tests/sales/api_falsa.h"
#include "tests/sales/base_digitacao.h"

namespace kapro {
namespace {

using teste::ApiFalsa;
using teste::Requisicao;

// Sends requests through TQuorvaneCheckoutConn and checks each exchange at both ends: what the
// fake API received and what the integration log and resource rows hold. API 71 has an address,
// credentials and a resource with a path; API 72 has a resource but no address. A test sets
// api.status and api.corpo, calls Pede, and then reads the newest log row with UltimoLog. The
// masking of secrets is also checked alone, without a database.
class ConectorIntegracaoTest : public teste::BaseDigitacao {
 protected:
  ConectorIntegracaoTest() {
    // The blanks around user and token and the "/" after the address are there on purpose: the
    // headers and path expected below have none of them.
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, "
        "TOKEN) VALUES (71, 'CHECKOUT', :URL, ' loja ', 'chave-7', ' tok-9 ')",
        {Variant(api.Endereco() + "/")});
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME) VALUES (72, 'SEM URL')");
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
        "NOME_RECURSO, STORED_PROCEDURE) VALUES (711, 71, 'LinkPagamento', 'api/v1/links')");
    // This resource has no STORED_PROCEDURE, so its service name comes back empty.
    conn->ExecSQL(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
        "NOME_RECURSO) VALUES (721, 72, 'LinkPagamento')");
  }
  // Fixes the path api/v1/links and the key 39001, which ends up as CHAVE in the log. The path is
  // passed apart from recurso, so an empty recurso still sends the request but leaves no log row.
  std::string Pede(const std::string& api_, const std::string& operacao, const std::string& recurso,
                   const nlohmann::json& corpo, const std::string& parametro, int& status,
                   std::string& retorno, cartao::TAutenticacao autenticacao,
                   bool verificaVigencia = false) {
    return conector.RequestJson(api_, operacao, "api/v1/links", recurso, "39001", corpo, parametro,
                                status, retorno, operacao, autenticacao, verificaVigencia, false);
  }
  // The last log row: "SITUACAO|RESOLVE|IDENTIFICADOR|CHAVE".
  std::string UltimoLog() {
    // The newest row is the one with the highest id.
    const Variant v = Valor(
        "SELECT SITUACAO || '|' || RESOLVE_INTEGRACAO || '|' || IDENTIFICADOR || '|' || CHAVE "
        "FROM KAPRO_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_LOG = (SELECT MAX(ID_INTEGRACAO_LOG) "
        "FROM KAPRO_MAT.INTEGRACAO_LOG)");
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }
  int Logs() {
    return static_cast<int>(Valor("SELECT COUNT(*) FROM KAPRO_MAT.INTEGRACAO_LOG").AsFloat());
  }

  // Members are built before the constructor's body runs, so the address is known when row 71 is
  // inserted.
  ApiFalsa api;
  cartao::TQuorvaneCheckoutConn conector{*conn};
};

// A resource is on only when it is registered and its API has an address: 72 fails for the
// address, Estorno for the registration. Names match in any letter case.
TEST_F(ConectorIntegracaoTest, AResourceIsOnWhereItsApiHasAnAddress) {
  EXPECT_TRUE(conector.RecursoHabilitado("71", "LINKPAGAMENTO"));
  EXPECT_FALSE(conector.RecursoHabilitado("72", "LinkPagamento"));
  EXPECT_FALSE(conector.RecursoHabilitado("71", "Estorno"));
  EXPECT_EQ(conector.RetornaNomeServico("71", "linkpagamento"), "api/v1/links");
  // An unregistered name comes back as it was asked, whereas a registered one without a path gives
  // "".
  EXPECT_EQ(conector.RetornaNomeServico("71", "Estorno"), "Estorno");
  EXPECT_EQ(conector.RetornaNomeServico("72", "LinkPagamento"), "");
}

TEST_F(ConectorIntegracaoTest, ARequestGoesToItsPathWithItsCredentialsAndIsLoggedMasked) {
  int status = 0;
  std::string retorno;
  EXPECT_EQ(Pede("71", "I", "LinkPagamento", {{"pedido", 39001}, {"password", "p@ss"}}, "", status,
                 retorno, cartao::TAutenticacao::BASIC),
            "OK");
  EXPECT_EQ(status, 201);
  // The caller gets the answer unmasked, token included; only the log copy is masked.
  EXPECT_EQ(retorno, api.corpo);
  // The trailing "/" of the address dropped; basic credentials trimmed.
  ASSERT_EQ(api.Requisicoes().size(), 1u);
  const Requisicao r = api.Requisicoes()[0];
  EXPECT_EQ(r.metodo, "POST");
  EXPECT_EQ(r.caminho, "/api/v1/links");
  EXPECT_EQ(r.autorizacao, "Basic bG9qYTpjaGF2ZS03");  // loja:chave-7
  // The real password goes out to the API. The masking touches only what is logged.
  EXPECT_EQ(nlohmann::json::parse(r.corpo)["password"], "p@ss");
  EXPECT_EQ(UltimoLog(), "Integração Concluida|0|INCLUSÃO|39001");
  // The JSON library keeps object keys sorted, which is why password stands before pedido although
  // it was given second.
  EXPECT_EQ(
      Valor("SELECT JSON_ENVIO || ' ' || JSON_RETORNO FROM KAPRO_MAT.INTEGRACAO_LOG").AsString(),
      R"({"password":"********","pedido":39001} {"access_token":"********","id":"abc"})");
  // Besides the log row, the resource's own row keeps the last outcome.
  EXPECT_EQ(Valor("SELECT ULTIMA_MENSAGEM FROM KAPRO_MAT.INTEGRACAO_RECURSO WHERE "
                  "ID_INTEGRACAO_RECURSO = 711")
                .AsString(),
            "Integração OK");

  // Bearer token, a path parameter with its query, and the other methods.
  const struct {
    const char* operacao;
    const char* metodo;
  } metodos[] = {{"G", "GET"}, {"U", "PUT"}, {"D", "DELETE"}, {"X", "PATCH"}};
  for (const auto& m : metodos) {
    // The parameter is appended to the path after a "/". The empty resource name keeps these four
    // calls out of the log, so the count at the end is still 1.
    EXPECT_EQ(Pede("71", m.operacao, "", nlohmann::json::object(), "abc/pagamentos?pagina=1",
                   status, retorno, cartao::TAutenticacao::OAUTH2),
              "OK");
    const Requisicao u = api.Requisicoes().back();
    EXPECT_EQ(u.metodo, m.metodo);
    // The fake cuts the address after the "?", so the query itself is not part of caminho.
    EXPECT_EQ(u.caminho, "/api/v1/links/abc/pagamentos?");
    EXPECT_EQ(u.autorizacao, "Bearer tok-9");
  }
  // Without a resource name nothing more is logged.
  EXPECT_EQ(Logs(), 1);
}

// 404 is logged as the client's failure, 503 as the server's, and 415 falls into neither class.
// RESOLVE_INTEGRACAO is 1 for all three, against 0 for the successful exchange above.
TEST_F(ConectorIntegracaoTest, EachStatusIsLoggedByItsClass) {
  const struct {
    int status;
    const char* log;
  } casos[] = {
      {404, "Integração Pendente (Cliente)|1|CONSULTA|39001"},
      {503, "Integração Pendente (Servidor)|1|CONSULTA|39001"},
      {415, "ERRO DESCONHECIDO|1|CONSULTA|39001"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.status);
    api.status = caso.status;
    api.corpo = R"({"erro":"x"})";
    int status = 0;
    std::string retorno;
    const std::string r = Pede("71", "G", "LinkPagamento", nlohmann::json::object(), "abc", status,
                               retorno, cartao::TAutenticacao::OAUTH2);
    // The object says errorCode 404 in all three cases; the real code is the one returned in
    // status. Comparing parsed values leaves the key order out of it.
    EXPECT_EQ(
        nlohmann::json::parse(r),
        nlohmann::json::parse(
            R"({"errorCode":"404","status":"Erro","message":"Erro ao executar {\"erro\":\"x\"}"})"));
    EXPECT_EQ(status, caso.status);
    EXPECT_EQ(UltimoLog(), caso.log);
  }
  // 10061 (connection refused) has a class of its own.
  EXPECT_EQ(cartao::ClassificaStatus(10061).Situacao,
            "Conexão Recusada (Servidor não está online)");
}

TEST_F(ConectorIntegracaoTest, AnExpiredLinkAndAnApiWithoutAddress) {
  // A 404 without a body, when the caller checks the link's validity, is an expired payment.
  api.status = 404;
  api.corpo = "";
  int status = 0;
  std::string retorno;
  // The last argument asks for the validity check; it makes the result "OK" even though the API
  // answered 404.
  EXPECT_EQ(Pede("71", "G", "LinkPagamento", nlohmann::json::object(), "abc", status, retorno,
                 cartao::TAutenticacao::OAUTH2, true),
            "OK");
  // The fake sent no body, so this object was built by the connector, in the shape of an order
  // with a payment.
  EXPECT_EQ(nlohmann::json::parse(retorno)["orders"][0]["payment"]["status"], "EXPIRED");
  // The log still classes the exchange by its real status, 404.
  EXPECT_EQ(UltimoLog(), "Integração Pendente (Cliente)|1|CONSULTA|39001");
  // No address: status 500, the error object, logged and nothing sent.
  const size_t enviadas = api.Requisicoes().size();
  const std::string r = Pede("72", "I", "LinkPagamento", nlohmann::json::object(), "", status,
                             retorno, cartao::TAutenticacao::BASIC);
  // The 500 is set by the connector itself, as no server was reached; status still held 404 from
  // the call before.
  EXPECT_EQ(status, 500);
  EXPECT_EQ(nlohmann::json::parse(r)["message"], "URL API não informado.");
  // On this failure the result and the output argument carry the same error object.
  EXPECT_EQ(r, retorno);
  EXPECT_EQ(api.Requisicoes().size(), enviadas);
  EXPECT_EQ(UltimoLog(), "Integração Pendente (Servidor)|1|INCLUSÃO|39001");
}

// Field names match in any letter case, inside objects and lists, and tokenType counts as a secret
// too. Other values, such as the number 5, stay as they are.
TEST(MascaraSegredos, HidesSecretValuesAtAnyDepthAndInPlainText) {
  EXPECT_EQ(
      cartao::MascaraSegredos(
          R"({"client":{"Client_Secret":"s1","id":5},"list":[{"senha":"x"}],"tokenType":"bearer"})"),
      R"({"client":{"Client_Secret":"********","id":5},"list":[{"senha":"********"}],"tokenType":"********"})");
  // This text is not JSON, yet the whole quoted value is replaced, "Bearer" included.
  EXPECT_EQ(cartao::MascaraSegredos(R"(falhou: "Authorization": "Bearer abc", "id": "1")"),
            R"(falhou: "Authorization": "********", "id": "1")");
  EXPECT_EQ(cartao::MascaraSegredos(""), "");
}

}  // namespace
}  // namespace kapro
