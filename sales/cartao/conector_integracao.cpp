/*
 * Sends one JSON request to a configured outside API and records the exchange. RequestJson reads
 * the API's row afresh, builds address and authorization from it, sends, and turns the outcome
 * into "OK" or an error text. Failures inside it travel as a Falha to one handler, so the success
 * path and the failure path each write their own log row through GravaLogIntegracao. No state is
 * kept between calls besides the connection, and the lookups of resource name and path are
 * separate calls that RequestJson does not make itself.
 */
#include "sales/cartao/conector_integracao.h"

#include <QByteArray>
#include <QDateTime>

#include "core/format.h"
#include "framework/db/helpers.h"
#include "platform/net/http.h"

namespace kapro::cartao {

namespace {

// Text of blanks alone gives "", and otherwise the length is last - first + 1: for " ab " the
// first kept position is 1, the last 2, so 2 characters are taken.
std::string Trim(const std::string& s) {
  const size_t i = s.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return "";
  return s.substr(i, s.find_last_not_of(" \t\r\n") - i + 1);
}

// The API's row: address (without a trailing "/") and credentials, trimmed.
struct DadosAPI {
  bool Existe = false;
  std::string Url, Usuario, Senha, Token;
};

// Existe stays false both for an unknown id and for a row whose URL is null. The id is compared as
// text, so an id that is not a number matches no row instead of raising a conversion error.
DadosAPI LeAPI(db::Connection& conn, const std::string& id) {
  DadosAPI d;
  auto st = conn.Prepare(
      "SELECT URL, USUARIO, SENHA, TOKEN FROM KAPRO_MAT.INTEGRACAO_API WHERE "
      "TO_CHAR(ID_INTEGRACAO_API) = :id_integracao_api");
  st->SetParam("id_integracao_api", Variant(id));
  st->Execute();
  if (!st->Next() || st->IsNull(0)) return d;
  d.Existe = true;
  // Trimming comes before the slashes are cut, because a trailing blank would hide them. "a/b// "
  // ends as "a/b", and an address of slashes alone ends empty, which RequestJson refuses.
  d.Url = Trim(st->AsString(0));
  while (!d.Url.empty() && d.Url.back() == '/') d.Url.pop_back();
  d.Usuario = st->IsNull(1) ? "" : Trim(st->AsString(1));
  d.Senha = st->IsNull(2) ? "" : Trim(st->AsString(2));
  d.Token = st->IsNull(3) ? "" : Trim(st->AsString(3));
  return d;
}

// A failed request: the message becomes the result.
struct Falha {
  std::string Mensagem;
};

std::string Agora() {
  // The trailing Z is literal text and is true only because the time is taken in UTC.
  return QDateTime::currentDateTimeUtc().toString("yyyy-MM-ddTHH:mm:ss.zzzZ").toStdString();
}

}  // namespace

bool TQuorvaneCheckoutConn::RecursoHabilitado(const std::string& AIdAPI,
                                              const std::string& ANomeRecurso) {
  return !conn_
              .SelectValue(
                  "select 1 from KAPRO_MAT.INTEGRACAO_RECURSO ir inner join "
                  "KAPRO_MAT.INTEGRACAO_API ia on ia.id_integracao_api = ir.id_integracao_api "
                  "where upper(ir.nome_recurso) = upper(:NomeRecurso) and "
                  "TO_CHAR(ia.id_integracao_api) = :IDIntegracaoAPI and ia.url is not null",
                  {Variant(ANomeRecurso), Variant(AIdAPI)})
              .IsNull();
}

// Three outcomes: no row gives the name back, a row with a null path gives "", and otherwise the
// stored path is returned.
std::string TQuorvaneCheckoutConn::RetornaNomeServico(const std::string& AIdAPI,
                                                      const std::string& ANomeRecurso) {
  auto st = conn_.Prepare(
      "select ir.stored_procedure Servico from KAPRO_MAT.INTEGRACAO_RECURSO ir inner join "
      "KAPRO_MAT.INTEGRACAO_API ia on ia.id_integracao_api = ir.id_integracao_api where "
      "upper(ir.nome_recurso) = upper(:NomeRecurso) and ia.id_integracao_api = "
      ":IDIntegracaoAPI");
  st->SetParam("NomeRecurso", Variant(ANomeRecurso));
  st->SetParam("IDIntegracaoAPI", Variant(static_cast<double>(StrToInt(AIdAPI))));
  st->Execute();
  if (!st->Next()) return ANomeRecurso;
  return st->IsNull(0) ? std::string() : st->AsString(0);
}

std::string TQuorvaneCheckoutConn::RetornaJsonErro(const std::string& mensagem) {
  return integracao::RetornaJsonErro(mensagem);
}

std::string TQuorvaneCheckoutConn::RetornaJsonExpirado() {
  // The time is taken once so that the three createdDate values are identical.
  const std::string agora = Agora();
  // ordered_json keeps the keys in the order they are assigned. The objects are built from the
  // inside out because each assignment copies the inner object as it stands at that moment.
  nlohmann::ordered_json pagamento;
  pagamento["$id"] = "3";
  pagamento["price"] = "0";
  pagamento["numberOfPayments"] = "1";
  pagamento["createdDate"] = agora;
  pagamento["status"] = "EXPIRED";
  nlohmann::ordered_json pedido;
  pedido["$id"] = "2";
  pedido["orderNumber"] = "";
  pedido["createdDate"] = agora;
  pedido["payment"] = pagamento;
  nlohmann::ordered_json j;
  j["$id"] = "1";
  j["productId"] = "";
  j["createdDate"] = agora;
  j["orders"] = nlohmann::ordered_json::array({pedido});
  return j.dump();
}

std::string TQuorvaneCheckoutConn::RequestJson(
    const std::string& AIdAPI, const std::string& AOperacao, const std::string& AServico,
    const std::string& ARecurso, const std::string& Aid_integracao, const nlohmann::json& AJson,
    const std::string& AParametro, int& AStatusCode, std::string& AJsonRetorno,
    const std::string& AMetodoLog, TAutenticacao AAutenticacao, bool AVerificaVigencia,
    bool ADataVigente) {
  AJsonRetorno.clear();
  // The body is serialised before the try because the failure handler logs it too.
  const std::string corpo = AJson.dump();
  try {
    // Only a Falha becomes an answer. Another exception, such as a database error while this row
    // is read, passes to the caller without a log row.
    const DadosAPI api = LeAPI(conn_, AIdAPI);
    if (!api.Existe || api.Url.empty()) {
      AStatusCode = 500;
      AJsonRetorno = RetornaJsonErro("URL API não informado.");
      throw Falha{"URL API não informado."};
    }
    net::HttpRequest r;
    r.Method = RetornaMetodo(AOperacao);
    // Service "links" with parameter "42" gives address + "/links/42"; with no parameter nothing
    // follows the service, not even a slash.
    r.Url = net::WithScheme(api.Url) + "/" +
            (AParametro.empty() ? AServico : AServico + "/" + AParametro);
    r.Headers.emplace_back("Content-Type", "application/json");
    // The credentials come from the row read above, so a token stored anew in INTEGRACAO_API is
    // used from the next request on.
    r.Headers.emplace_back(
        "Authorization",
        AAutenticacao == TAutenticacao::BASIC
            ? "Basic " +
                  QByteArray::fromStdString(api.Usuario + ":" + api.Senha).toBase64().toStdString()
            : "Bearer " + api.Token);
    r.Body = corpo;
    net::HttpResponse resposta;
    try {
      resposta = net::Send(r);
    } catch (const net::ENetError&) {
      // No status arrived, so AStatusCode still holds what the caller passed in, and the log row
      // is classed by that value. Callers should set it before the call.
      throw Falha{"Erro ao executar "};
    }
    AJsonRetorno = resposta.Body;
    AStatusCode = static_cast<int>(resposta.Status);
    // Redirects count as failures too: 299 passes, 301 does not. On failure AJsonRetorno keeps the
    // raw body while the returned text is the error object.
    if (resposta.Status > 299) {
      // All four conditions are needed. A 404 with a body, or one for an order whose validity has
      // not passed, remains an error. In the expired case the method answers "OK" while
      // AStatusCode stays 404.
      if (AVerificaVigencia && resposta.Body.empty() && resposta.Status == 404 && !ADataVigente) {
        AJsonRetorno = RetornaJsonExpirado();
      } else {
        throw Falha{"Erro ao executar " + resposta.Body};
      }
    }
    // The log gets the body as received, so an expired answer made up above is logged as the empty
    // body it replaced.
    GravaLogIntegracao(AIdAPI, ARecurso, AMetodoLog, AStatusCode, Aid_integracao, corpo,
                       resposta.Body);
    return "OK";
  } catch (const Falha& f) {
    const std::string erro = RetornaJsonErro(f.Mensagem);
    GravaLogIntegracao(AIdAPI, ARecurso, AMetodoLog, AStatusCode, Aid_integracao, corpo, erro);
    return erro;
  }
}

void TQuorvaneCheckoutConn::GravaLogIntegracao(const std::string& AIdAPI,
                                               const std::string& ANomeRecurso,
                                               const std::string& AMetodoLog, int AStatusCode,
                                               const std::string& AChave, const std::string& AEnvio,
                                               const std::string& ARetorno) {
  if (ANomeRecurso.empty()) return;
  try {
    const Variant recurso = conn_.SelectValue(
        "SELECT MIN(ir.id_integracao_recurso) FROM KAPRO_MAT.INTEGRACAO_RECURSO ir WHERE "
        "upper(ir.nome_recurso) = upper(:NomeRecurso) AND TO_CHAR(ir.id_integracao_api) = "
        ":IDIntegracaoAPI",
        {Variant(ANomeRecurso), Variant(AIdAPI)});
    // MIN picks one resource when the name occurs more than once for the API; with no match it
    // yields null, and nothing is logged.
    if (recurso.IsNullOrEmpty()) return;
    const ClasseStatus classe = ClassificaStatus(AStatusCode);
    const double id = ProximoSequencial(conn_, "KAPRO_MAT.SQ_INTEGRACAO_LOG");
    const std::string retorno = MascaraSegredos(ARetorno);
    conn_.ExecSQL(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, "
        "TIMESTAMP_LOG, IDENTIFICADOR, CHAVE, SITUACAO, RESOLVE_INTEGRACAO, DATA_CRIACAO_LOG) "
        "VALUES (:ID, :RECURSO, SYSDATE, :IDENT, :CHAVE, :SITUACAO, :RESOLVE, SYSDATE)",
        {Variant(id), recurso, Variant(IdentificadorLog(AMetodoLog)), Variant(AChave),
         Variant(classe.Situacao), Variant(static_cast<double>(classe.Resolve))});
    // The JSON texts go in by a second statement that finds the row by the id drawn above, so the
    // insert has to come first. The message column takes the first 2000 characters of the masked
    // answer.
    conn_.ExecSQL(
        "update kapro_mat.integracao_log set json_envio = :ENVIO, json_retorno = :RETORNO, "
        "mensagem_retorno = SUBSTR(:MENSAGEM, 1, 2000) where id_integracao_log = :ID",
        {Variant(MascaraSegredos(AEnvio)), Variant(retorno), Variant(retorno), Variant(id)});
    conn_.ExecSQL(
        "UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :PONTEIRO, "
        "ULTIMA_MENSAGEM = :MENSAGEM WHERE ID_INTEGRACAO_RECURSO = :RECURSO",
        {Variant(FormatDateTime("dd/mm/yyyy hh:nn:ss", Now())), Variant(classe.Mensagem), recurso});
  } catch (const std::exception&) {
    // Logging never changes the result of a request.
  }
}

}  // namespace kapro::cartao
