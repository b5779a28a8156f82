// A stand-in of the boleto web service for trying accounts of kind "PM"/"PA" by hand: it
// accepts every batch, answers a registration with a small bank file naming the ids it
// received and a write-off or alteration with a protocol whose consult returns a file.
// Usage: servico_boleto_falso [PORT] (default 8089); stop it with Ctrl+C.
#include <httplib.h>

#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>

#include "core/digest.h"

namespace {

using nlohmann::json;

void Resultado(httplib::Response& res, const std::string& nome, const std::string& arquivo) {
  const json item = {{"arquivo", nome},
                     {"remessa", kapro::CodificaBase64Bytes(arquivo)},
                     {"situacao", "GERADA"},
                     {"mensagem", "Remessa gerada pelo serviço de demonstração"}};
  res.set_content(
      json{{"_dados", {{"_sucesso", json::array({item})}, {"_falha", json::array()}}}}.dump(),
      "application/json");
}

}  // namespace

int main(int argc, char** argv) {
  const int porta = argc > 1 ? std::atoi(argv[1]) : 8089;
  httplib::Server servidor;
  servidor.Post("/api/v1/remessas/lote", [](const httplib::Request& req, httplib::Response& res) {
    std::string arquivo = "REMESSA DE DEMONSTRACAO";
    for (const json& id : json::parse(req.body, nullptr, false))
      if (id.is_string()) arquivo += "\r\n" + id.get<std::string>();
    Resultado(res, "CB_DEMONSTRACAO.REM", arquivo);
  });
  const auto protocolo = [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"_dados":{"protocolo":"DEMO-1"}})", "application/json");
  };
  servidor.Post("/api/v1/boletos/baixa/lote", protocolo);
  servidor.Post("/api/v1/boletos/altera/lote", protocolo);
  servidor.Get(R"(/api/v1/boletos/(baixa|altera)/lote/.*)",
               [](const httplib::Request& req, httplib::Response& res) {
                 Resultado(res, "CB_LOTE.REM", "LOTE " + req.path);
               });
  std::cout << "servindo em http://127.0.0.1:" << porta << std::endl;
  return servidor.listen("127.0.0.1", porta) ? 0 : 1;
}
