#pragma once
// Reading the boleto web service's JSON answers: every value read as text (a JSON null reads
// as "null"), members looked up without failing, and the object "_dados" every answer carries.
#include <nlohmann/json.hpp>
#include <string>

namespace kapro::plugboleto {

using json = nlohmann::json;

std::string Texto(const json& valor);
// The member, or a null value when the object has none.
const json& Membro(const json& objeto, const char* nome);
inline std::string TextoDe(const json& objeto, const char* nome) {
  return Texto(Membro(objeto, nome));
}
// The parsed answer; an answer that is not JSON raises a message quoting its start.
json Le(const std::string& resposta);
// The answer's object "_dados"; without it raises "Atenção boleto não processado! Objeto _dados
// não encontrado".
json Dados(const std::string& resposta);

}  // namespace kapro::plugboleto
