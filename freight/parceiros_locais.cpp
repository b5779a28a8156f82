#include "freight/parceiros_locais.h"

namespace kapro::frete {
namespace {

// PathFind: the login, the loading confirmation, the release (a 202), its status (done) and its
// reversal. The release and its reversal share the route's path, so one answer serves both:
// the release reads the 202, the reversal the status.
void PathFind(net::ServidorRoteiro& s) {
  s.Responde("POST", "/api/authenticate", {200, R"({"token":"tok-local","expira":7200})"});
  s.Responde("POST", "/api/loading/confirm", {200, R"({"ok":true})"});
  s.Responde("GET", "/api/routes/", {200, R"({"status":"DONE"})"});
  s.Responde("POST", "/api/routes/", {202, R"({"status":"REVERTED"})"});
}

// Trafegus: the vehicle, driver, helper and carrier are known; a new trip is 7001 and any
// trip's status change is accepted.
void Trafegus(net::ServidorRoteiro& s) {
  const std::string api = "/ws_rest/public/api";
  s.Responde("GET", api + "/veiculo/", {200, R"({"codigo":"VEI-1"})"});
  s.Responde("GET", api + "/motorista/", {200, R"({"codigo":"MOT-1"})"});
  s.Responde("GET", api + "/ajudante/", {200, R"({"codigo":"AJU-1"})"});
  s.Responde("GET", api + "/transportador/", {200, R"({"codigo":"TRA-1"})"});
  s.Responde("POST", api + "/viagem", {200, R"({"viagem":{"cod_viagem":7001}})"});
  s.Responde("PUT", api + "/viagem/", {201, R"({"status":"ok"})"});
}

}  // namespace

std::vector<std::string> ParceirosLocais() {
  return {"pathfind", "trafegus"};
}

bool RoteiroParceiroLocal(const std::string& parceiro, net::ServidorRoteiro& servidor) {
  if (parceiro == "pathfind") {
    PathFind(servidor);
    return true;
  }
  if (parceiro == "trafegus") {
    Trafegus(servidor);
    return true;
  }
  return false;
}

}  // namespace kapro::frete
