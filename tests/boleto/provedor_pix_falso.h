#pragma once
// A PIX provider on 127.0.0.1 for the tests: a token service and the charge paths, every request
// recorded, each answer as the test tells it.
#include <httplib.h>

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "boleto/pix/bkPix.h"

namespace kapro::teste {

struct Pedido {
  std::string metodo, caminho, corpo, autorizacao;
};

// The provider on 127.0.0.1: a token service and the charge paths, every request recorded.
class ProvedorFalso {
 public:
  // Answer of a request that is not the token's: status and body.
  std::function<std::pair<int, std::string>(const Pedido&)> Responder = [](const Pedido& p) {
    if (p.metodo == "PUT") {
      return std::pair{
          201, nlohmann::json{{"status", "ATIVA"},
                              {"loc", {{"id", 7}, {"location", "pix.exemplo.com/qr/v2/abc"}}},
                              {"pixCopiaECola", "  COPIA-E-COLA  "}}
                   .dump()};
    }
    return std::pair{404, std::string("{}")};
  };
  int statusToken = 200;

  ProvedorFalso() {
    auto registra = [this](const httplib::Request& req, httplib::Response& res) {
      Pedido p{req.method, req.path, req.body, req.get_header_value("Authorization")};
      {
        const std::lock_guard lock(mutex_);
        pedidos_.push_back(p);
      }
      if (req.path == "/oauth/token") {
        res.status = statusToken;
        res.set_content(nlohmann::json{{"access_token", "tok-123"}, {"expires_in", 300}}.dump(),
                        "application/json");
        return;
      }
      const auto [status, corpo] = Responder(p);
      res.status = status;
      res.set_content(corpo, "application/json");
    };
    servidor_.Post("/oauth/token", registra);
    servidor_.Get(R"(/api/cob/(\w+))", registra);
    servidor_.Put(R"(/api/cob/(\w+))", registra);
    servidor_.Put(R"(/api/cobv/(\w+))", registra);
    servidor_.Patch(R"(/api/cobv/(\w+))", registra);
    porta_ = servidor_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { servidor_.listen_after_bind(); });
    while (!servidor_.is_running()) std::this_thread::yield();
  }
  ~ProvedorFalso() {
    servidor_.stop();
    thread_.join();
  }
  EnderecosPix Enderecos() const {
    const std::string base = "http://127.0.0.1:" + std::to_string(porta_);
    return {{base + "/api", base + "/oauth/token"}, {}, {}};
  }
  std::vector<Pedido> Pedidos() {
    const std::lock_guard lock(mutex_);
    return pedidos_;
  }
  // The requests other than the token's.
  std::vector<Pedido> Cobrancas() {
    std::vector<Pedido> r;
    for (const Pedido& p : Pedidos()) {
      if (p.caminho != "/oauth/token") r.push_back(p);
    }
    return r;
  }

 private:
  httplib::Server servidor_;
  int porta_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Pedido> pedidos_;
};

}  // namespace kapro::teste
