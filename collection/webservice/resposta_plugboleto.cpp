/*
 * Parses the service's answers and reads their members as text; Le turns an unparsable answer into
 * an Exception, and Dados builds on it to hand out _dados.
 */
#include "collection/webservice/resposta_plugboleto.h"

#include "core/exceptions.h"

namespace kapro::plugboleto {

std::string Texto(const json& valor) {
  if (valor.is_string()) return valor.get<std::string>();
  if (valor.is_null()) return "null";
  return valor.dump();
}

// The static null outlives the call, so the returned reference stays valid even when the member is
// missing.
const json& Membro(const json& objeto, const char* nome) {
  static const json nulo;
  return objeto.is_object() && objeto.contains(nome) ? objeto.at(nome) : nulo;
}

json Le(const std::string& resposta) {
  json lido = json::parse(resposta, nullptr, false);
  if (lido.is_discarded())
    throw Exception("A resposta do serviço de boletos não pôde ser lida: " +
                    resposta.substr(0, 200));
  return lido;
}

json Dados(const std::string& resposta) {
  const json lido = Le(resposta);
  if (!lido.is_object() || !lido.contains("_dados"))
    throw Exception("Atenção boleto não processado! Objeto _dados não encontrado");
  return lido.at("_dados");
}

}  // namespace kapro::plugboleto
