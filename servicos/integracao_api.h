#pragma once
// What every connector of the outside JSON APIs configured in KAPRO_MAT.INTEGRACAO_API and
// INTEGRACAO_RECURSO shares: the operation letters, the class of an HTTP status as the log keeps
// it, the error object of a local failure and the masking of secrets in the logged texts.
#include <string>

namespace kapro::integracao {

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

// {"errorCode": "404", "status": "Erro", "message": mensagem}.
std::string RetornaJsonErro(const std::string& mensagem);

}  // namespace kapro::integracao
