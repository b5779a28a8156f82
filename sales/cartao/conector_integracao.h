#pragma once
// The connector of the outside JSON APIs configured in KAPRO_MAT.INTEGRACAO_API (address and
// credentials) and INTEGRACAO_RECURSO (the operations switched on, with their paths): one
// request at a time on the shared HTTP client, each logged in INTEGRACAO_LOG with the JSON sent
// and received, its secrets masked, and the class of its HTTP status.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/db/connection.h"

namespace kapro::cartao {

enum class TAutenticacao { BASIC, OAUTH2 };

// The text with the values of password, token and secret fields (any letter case, nested or
// not) and of "Authorization" replaced by "********"; a text that is no JSON has such
// "key": "value" pairs masked as they stand.
std::string MascaraSegredos(const std::string& texto);

// The HTTP method of an operation letter ("I" POST, "U" PUT, "G" GET, "D" DELETE, any other
// PATCH) and the word the log keeps for it.
std::string RetornaMetodo(const std::string& operacao);
std::string IdentificadorLog(const std::string& operacao);

// The class of an HTTP status: the log's SITUACAO, the resource's last message and whether the
// exchange still needs resolving.
struct ClasseStatus {
  std::string Situacao, Mensagem;
  int Resolve = 1;
};
ClasseStatus ClassificaStatus(int status);

class TQuorvaneCheckoutConn {
 public:
  // Statements run on `conn` one by one, outside any transaction of the caller's.
  explicit TQuorvaneCheckoutConn(db::Connection& conn) : conn_(conn) {}

  // A resource of that name (any letter case) exists for the API, and the API has an address.
  bool RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso);
  // The resource's service path; the name itself when the API has no such resource.
  std::string RetornaNomeServico(const std::string& AIdAPI, const std::string& ANomeRecurso);
  // Sends one request to the API's address + AServico [+ "/" + AParametro] and logs it under
  // the resource ARecurso (empty: not logged) with the key Aid_integracao. "OK" on success,
  // else the text of an error object; AStatusCode the HTTP status (500 without an address,
  // unchanged without an answer), AJsonRetorno the answer. With AVerificaVigencia and not
  // ADataVigente, a 404 with an empty body is the expired answer.
  std::string RequestJson(const std::string& AIdAPI, const std::string& AOperacao,
                          const std::string& AServico, const std::string& ARecurso,
                          const std::string& Aid_integracao, const nlohmann::json& AJson,
                          const std::string& AParametro, int& AStatusCode,
                          std::string& AJsonRetorno, const std::string& AMetodoLog,
                          TAutenticacao AAutenticacao, bool AVerificaVigencia, bool ADataVigente);
  // {"errorCode": "404", "status": "Erro", "message": mensagem}.
  static std::string RetornaJsonErro(const std::string& mensagem);
  // An expired payment, as the payment-link client reads it.
  static std::string RetornaJsonExpirado();
  // One log row of the exchange (secrets masked) and the resource's pointer and last message;
  // nothing without the resource, and a failure never reaches the caller.
  void GravaLogIntegracao(const std::string& AIdAPI, const std::string& ANomeRecurso,
                          const std::string& AMetodoLog, int AStatusCode, const std::string& AChave,
                          const std::string& AEnvio, const std::string& ARetorno);

 private:
  db::Connection& conn_;
};

}  // namespace kapro::cartao
