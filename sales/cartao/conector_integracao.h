#pragma once
// The connector of the outside JSON APIs configured in KAPRO_MAT.INTEGRACAO_API (address and
// credentials) and INTEGRACAO_RECURSO (the operations switched on, with their paths): one
// request at a time on the shared HTTP client, each logged in INTEGRACAO_LOG with the JSON sent
// and received, its secrets masked, and the class of its HTTP status.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/db/connection.h"
#include "servicos/integracao_api.h"

namespace kapro::cartao {

enum class TAutenticacao { BASIC, OAUTH2 };

// The masking, the operation letters and the status classes every integration connector shares.
using integracao::ClasseStatus;
using integracao::ClassificaStatus;
using integracao::IdentificadorLog;
using integracao::MascaraSegredos;
using integracao::RetornaMetodo;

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
