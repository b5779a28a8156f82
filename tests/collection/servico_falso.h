#pragma once
// A local stand-in for an outside HTTP service: listens on 127.0.0.1 on a free port, records
// every request and answers each from a script of answers per method and path (the first
// scripted path that starts the request's path, answers taken in order, the last one kept
// until a new answer is scripted for that path).
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kapro::teste {

class ServicoFalso {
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
  };

  ServicoFalso();
  ~ServicoFalso();
  ServicoFalso(const ServicoFalso&) = delete;
  ServicoFalso& operator=(const ServicoFalso&) = delete;

  // "http://127.0.0.1:PORT"
  std::string Endereco() const;
  ServicoFalso& Responde(const std::string& metodo, const std::string& caminho, Resposta resposta);
  std::vector<Pedido> Pedidos() const;

 private:
  void Atende(const httplib::Request& req, httplib::Response& res);

  httplib::Server servidor_;
  std::thread linha_;
  int porta_ = 0;
  mutable std::mutex mutex_;
  std::vector<Pedido> pedidos_;
  struct Rota {
    std::string Chave;
    std::vector<Resposta> Respostas;
    bool UltimaUsada = false;
  };
  std::vector<Rota> roteiro_;
};

}  // namespace kapro::teste
