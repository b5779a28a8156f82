#pragma once
// A local SOAP trip service for trying the e-document managers' trip steps by hand (erp-host
// viagem-servidor) and for the tests: ImportarViagem gives each trip a new id from 1001 on,
// CancelarViagem accepts a trip it gave and refuses any other; every request is recorded. The
// case "recusa" (an answer without a trip), "malformada" (an envelope that never closes) or
// "falha" (the connection drops before the answer) goes to every request (CasoPadrao) or to the
// one whose X-Kapro-Caso header asks for it.
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace pugi {
class xml_node;
}  // namespace pugi

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace kapro::frete::ravex_soap {

class ServicoViagemLocal {
 public:
  struct Pedido {
    std::string Operacao, Identificador, Corpo;
  };
  // Port 0: any free port.
  explicit ServicoViagemLocal(int porta = 0);
  ~ServicoViagemLocal();
  ServicoViagemLocal(const ServicoViagemLocal&) = delete;
  ServicoViagemLocal& operator=(const ServicoViagemLocal&) = delete;

  int Porta() const { return porta_; }
  // The service's address (the company's WEB_SERVICE_URL).
  std::string Url() const;
  std::vector<Pedido> Pedidos() const;
  void CasoPadrao(const std::string& caso);
  // Called after each answer with the request's operation, its body size, the case it got and
  // the status answered.
  void AoAtender(std::function<void(const std::string& operacao, size_t bytes,
                                    const std::string& caso, int status)>
                     f);

 private:
  void Atende(const httplib::Request& req, httplib::Response& res);
  // The usual answer to the operation, under the lock.
  void Responde(const std::string& nome, const pugi::xml_node& operacao, const std::string& corpo,
                httplib::Response& res);

  std::unique_ptr<httplib::Server> servidor_;
  std::thread linha_;
  int porta_ = 0;
  mutable std::mutex mutex_;
  long long proxima_ = 1001;
  std::set<long long> viagens_;
  std::vector<Pedido> pedidos_;
  std::string casoPadrao_;
  std::function<void(const std::string&, size_t, const std::string&, int)> aoAtender_;
};

}  // namespace kapro::frete::ravex_soap
