#pragma once
// An outside JSON API on 127.0.0.1 for the tests: every request recorded (method, path with "?"
// when it had a query, body, authorization, query parameters), each answered as the test says.
#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kapro::teste {

struct Requisicao {
  std::string metodo, caminho, corpo, autorizacao, parametros;
};

// The API: every request recorded, answered with the status and body the test sets.
class ApiFalsa {
 public:
  int status = 201;
  std::string corpo = R"({"id":"abc","access_token":"segredo-da-resposta"})";
  // The answer of a request; without it `status` and `corpo`.
  std::function<std::pair<int, std::string>(const Requisicao&)> Responde;
  ApiFalsa() {
    const auto registra = [this](const httplib::Request& req, httplib::Response& res) {
      Requisicao r{req.method, req.path + (req.params.empty() ? "" : "?"), req.body,
                   req.get_header_value("Authorization"), ""};
      for (const auto& [nome, valor] : req.params) r.parametros += nome + "=" + valor;
      std::pair<int, std::string> resposta{status, corpo};
      {
        const std::lock_guard lock(mutex_);
        requisicoes_.push_back(r);
        if (Responde) resposta = Responde(r);
      }
      res.status = resposta.first;
      res.set_content(resposta.second, "application/json");
    };
    for (const char* padrao : {R"(/.*)"}) {
      servidor_.Post(padrao, registra);
      servidor_.Get(padrao, registra);
      servidor_.Put(padrao, registra);
      servidor_.Delete(padrao, registra);
      servidor_.Patch(padrao, registra);
    }
    porta_ = servidor_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { servidor_.listen_after_bind(); });
    while (!servidor_.is_running()) std::this_thread::yield();
  }
  ~ApiFalsa() {
    servidor_.stop();
    thread_.join();
  }
  std::string Endereco() const { return "http://127.0.0.1:" + std::to_string(porta_); }
  std::vector<Requisicao> Requisicoes() {
    const std::lock_guard lock(mutex_);
    return requisicoes_;
  }

 private:
  httplib::Server servidor_;
  std::thread thread_;
  int porta_ = 0;
  std::mutex mutex_;
  std::vector<Requisicao> requisicoes_;
};

}  // namespace kapro::teste
