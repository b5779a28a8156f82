/*
 * Runs a local HTTP server on a thread of its own, answering from a script and recording what it
 * receives. Tests add answers with Responde and read the requests with Pedidos while the server's
 * threads run Atende, so mutex_ guards both the script and the record.
 */
#include "tests/collection/servico_falso.h"

#include <algorithm>
#include <cctype>

namespace kapro::teste {

// Header names are compared without regard to case, as HTTP requires. A missing header gives the
// same empty text as one sent empty.
std::string ServicoFalso::Pedido::Cabecalho(const std::string& nome) const {
  const auto igual = [](const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // std::tolower is undefined for negative values, which a plain char may hold.
      return std::tolower(static_cast<unsigned char>(x)) ==
             std::tolower(static_cast<unsigned char>(y));
    });
  };
  for (const auto& [chave, valor] : Cabecalhos)
    if (igual(chave, nome)) return valor;
  return {};
}

ServicoFalso::ServicoFalso() {
  const auto atende = [this](const httplib::Request& req, httplib::Response& res) {
    Atende(req, res);
  };
  servidor_.Get(".*", atende);
  servidor_.Post(".*", atende);
  servidor_.Put(".*", atende);
  servidor_.Delete(".*", atende);
  // Binding before the thread starts makes the port known to Endereco as soon as the constructor
  // ends; the wait below holds it until the server is running.
  porta_ = servidor_.bind_to_any_port("127.0.0.1");
  linha_ = std::thread([this] { servidor_.listen_after_bind(); });
  while (!servidor_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ServicoFalso::~ServicoFalso() {
  // The thread leaves its listen loop only once stopped, so joining first would wait forever.
  servidor_.stop();
  linha_.join();
}

std::string ServicoFalso::Endereco() const {
  return "http://127.0.0.1:" + std::to_string(porta_);
}

ServicoFalso& ServicoFalso::Responde(const std::string& metodo, const std::string& caminho,
                                     Resposta resposta) {
  const std::lock_guard trava(mutex_);
  const std::string chave = metodo + " " + caminho;
  for (Rota& r : roteiro_)
    if (r.Chave == chave) {
      // Answers queue until the last one has been served; after that a new one replaces it. With A
      // and B queued and both served, adding C leaves only C.
      if (r.UltimaUsada) r.Respostas.clear();
      r.UltimaUsada = false;
      r.Respostas.push_back(std::move(resposta));
      return *this;
    }
  roteiro_.push_back({chave, {std::move(resposta)}});
  return *this;
}

std::vector<ServicoFalso::Pedido> ServicoFalso::Pedidos() const {
  const std::lock_guard trava(mutex_);
  return pedidos_;
}

void ServicoFalso::Atende(const httplib::Request& req, httplib::Response& res) {
  Resposta resposta{404, R"({"mensagem":"recurso desconhecido"})"};
  {
    const std::lock_guard trava(mutex_);
    // Recorded before the script is searched, so requests answered with 404 show in Pedidos too.
    Pedido p{req.method, req.path, {}, req.body, req.target, {}};
    for (const auto& [nome, valor] : req.params) {
      if (!p.Consulta.empty()) p.Consulta += "&";
      p.Consulta += nome + "=" + valor;
    }
    for (const auto& [nome, valor] : req.headers) p.Cabecalhos.emplace(nome, valor);
    pedidos_.push_back(std::move(p));
    const std::string chave = req.method + " " + req.path;
    // The first route whose key begins the request's wins: "GET /a" also answers "GET /a/1", so
    // the longer path must be registered earlier.
    for (Rota& r : roteiro_)
      if (chave.starts_with(r.Chave)) {
        resposta = r.Respostas.front();
        // The last answer stays and repeats, which also keeps front() valid.
        if (r.Respostas.size() > 1)
          r.Respostas.erase(r.Respostas.begin());
        else
          r.UltimaUsada = true;
        break;
      }
  }
  // Slept outside the lock, so a delayed answer does not hold up other requests or the test.
  if (resposta.Atraso.count() > 0) std::this_thread::sleep_for(resposta.Atraso);
  res.status = resposta.Status;
  res.set_content(resposta.Corpo, "application/json");
}

}  // namespace kapro::teste
