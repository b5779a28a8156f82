#include "servicos/integracao_api.h"
#include "core/kapro_util.h"

#include <nlohmann/json.hpp>

#include <regex>

namespace kapro::integracao {

namespace {

constexpr const char* kMascara = "********";

bool ChaveSecreta(const std::string& chave) {
  const std::string c = MaiusculasAscii(chave);
  for (const char* parte : {"PASSWORD", "SENHA", "TOKEN", "SECRET", "AUTHORIZATION"})
    if (c.find(parte) != std::string::npos) return true;
  return false;
}

void Mascara(nlohmann::json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (ChaveSecreta(it.key()) && !it.value().is_object() && !it.value().is_array())
        it.value() = kMascara;
      else
        Mascara(it.value());
  } else if (j.is_array()) {
    for (nlohmann::json& e : j) Mascara(e);
  }
}

}  // namespace

std::string MascaraSegredos(const std::string& texto) {
  if (texto.empty()) return texto;
  try {
    nlohmann::json j = nlohmann::json::parse(texto);
    Mascara(j);
    return j.dump();
  } catch (const nlohmann::json::exception&) {
    static const std::regex par(
        R"re(("[^"]*(?:[Pp][Aa][Ss][Ss][Ww][Oo][Rr][Dd]|[Ss][Ee][Nn][Hh][Aa]|[Tt][Oo][Kk][Ee][Nn]|[Ss][Ee][Cc][Rr][Ee][Tt]|[Aa][Uu][Tt][Hh][Oo][Rr][Ii][Zz][Aa][Tt][Ii][Oo][Nn])[^"]*"\s*:\s*")[^"]*")re");
    return std::regex_replace(texto, par, std::string("$1") + kMascara + "\"");
  }
}

namespace {

struct Operacao {
  char Letra;
  const char* Metodo;
  const char* Log;
};
// The operation letters; any other is a PATCH.
const Operacao kOperacoes[] = {{'I', "POST", "INCLUSÃO"},
                               {'U', "PUT", "ALTERAÇÃO"},
                               {'G', "GET", "CONSULTA"},
                               {'D', "DELETE", "EXCLUSÃO"}};
const Operacao kPatch = {' ', "PATCH", "PATCH"};

const Operacao& DaLetra(const std::string& operacao) {
  for (const Operacao& o : kOperacoes)
    if (!operacao.empty() && operacao[0] == o.Letra) return o;
  return kPatch;
}

}  // namespace

std::string RetornaMetodo(const std::string& operacao) {
  return DaLetra(operacao).Metodo;
}

std::string IdentificadorLog(const std::string& operacao) {
  return DaLetra(operacao).Log;
}

ClasseStatus ClassificaStatus(int status) {
  if (status >= 200 && status <= 299) return {"Integração Concluida", "Integração OK", 0};
  if (status >= 300 && status <= 414)
    return {"Integração Pendente (Cliente)", "Integração com pendências", 1};
  if (status >= 500 && status <= 511)
    return {"Integração Pendente (Servidor)", "Integração com pendências", 1};
  if (status == 10061)
    return {"Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1};
  return {"ERRO DESCONHECIDO", "Integração com pendências", 1};
}

std::string RetornaJsonErro(const std::string& mensagem) {
  nlohmann::ordered_json j;
  j["errorCode"] = "404";
  j["status"] = "Erro";
  j["message"] = mensagem;
  return j.dump();
}

}  // namespace kapro::integracao
