#pragma once
// A local stand-in for an outside HTTP service that answers from a script: it records every
// request and answers each from the answers scripted per method and path (the first scripted
// path that starts the request's path, answers taken in order, the last one kept until a new
// answer is scripted for that path). A request may ask for one of the answers scripted as cases
// (refusal, malformed answer, transport failure) by its X-Kapro-Caso header, or the server may
// give one case to every request. The tests' fakes and the host's partner stand-ins.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace kapro::net {

class ServidorRoteiro {
 public:
  struct Pedido {
    std::string Metodo, Caminho, Consulta, Corpo;
    std::string Alvo;  // the request line's target as sent (path and query, encoded)
    std::multimap<std::string, std::string> Cabecalhos;
    std::string Cabecalho(const std::string& nome) const;
  };
  struct Resposta {
    int Status = 200;
    std::string Corpo;
    std::chrono::milliseconds Atraso{0};
    bool Corta = false;  // the connection closes before the answer's body: a transport failure
  };

  // Port 0: any free port; a port in use raises.
  explicit ServidorRoteiro(int porta = 0);
  ~ServidorRoteiro();
  ServidorRoteiro(const ServidorRoteiro&) = delete;
  ServidorRoteiro& operator=(const ServidorRoteiro&) = delete;

  // "http://127.0.0.1:PORT"
  std::string Endereco() const;
  ServidorRoteiro& Responde(const std::string& metodo, const std::string& caminho,
                            Resposta resposta);
  // As Responde, for one SOAP operation of the path: the request's action (its SOAPAction
  // header, else the action of its Content-Type) ends with "/" + `operacao`.
  ServidorRoteiro& RespondeOperacao(const std::string& metodo, const std::string& caminho,
                                    const std::string& operacao, Resposta resposta);
  std::vector<Pedido> Pedidos() const;

  // The answer of case `caso` ("recusa", "malformada", "falha", ...) to every request that asks
  // for it, whatever its path.
  ServidorRoteiro& RespondeCaso(const std::string& caso, Resposta resposta);
  // The case every request without an X-Kapro-Caso header gets; empty: the scripted answers.
  void CasoPadrao(const std::string& caso);
  // Called after each answer with the request, the case it got (empty for a scripted answer)
  // and the status answered.
  void AoAtender(std::function<void(const Pedido&, const std::string& caso, int status)> f);

 private:
  void Atende(const httplib::Request& req, httplib::Response& res);

  std::unique_ptr<httplib::Server> servidor_;
  std::thread linha_;
  int porta_ = 0;
  mutable std::mutex mutex_;
  std::vector<Pedido> pedidos_;
  struct Rota {
    std::string Chave, Operacao;
    std::vector<Resposta> Respostas;
    bool UltimaUsada = false;
  };
  std::vector<Rota> roteiro_;
  std::map<std::string, Resposta> casos_;
  std::string casoPadrao_;
  std::function<void(const Pedido&, const std::string&, int)> aoAtender_;
};

}  // namespace kapro::net
