/*
 * Answers HTTP requests on the local machine from a script set by the caller, and records each
 * request that reaches its handler. Atende first looks for a named case, from a request header or
 * the default, then for the first matching route, and otherwise answers 404. The script, the
 * record and the callback are shared between the caller's threads and the server's, so they are
 * used under one mutex; delays and the callback run outside it.
 */
#include "platform/net/servidor_roteiro.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

#include "platform/net/servidor_local.h"

namespace kapro::net {

std::string ServidorRoteiro::Pedido::Cabecalho(const std::string& nome) const {
  // Header names are compared without regard to case, and the four-iterator form of equal also
  // rejects names of different length.
  const auto igual = [](const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) ==
             std::tolower(static_cast<unsigned char>(y));
    });
  };
  for (const auto& [chave, valor] : Cabecalhos)
    if (igual(chave, nome)) return valor;
  return {};
}

namespace {

// The last segment of a request's SOAP action, quotes dropped; empty without one.
std::string OperacaoSoap(const ServidorRoteiro::Pedido& p) {
  std::string acao = p.Cabecalho("SOAPAction");
  // SOAP 1.1 sends the action in a header of its own, SOAP 1.2 as a parameter of Content-Type.
  // From action="urn:a/Consulta"; charset=utf-8 the steps below leave Consulta; 7 is the length of
  // "action=".
  if (acao.empty()) {
    const std::string tipo = p.Cabecalho("Content-Type");
    const size_t i = tipo.find("action=");
    if (i != std::string::npos) acao = tipo.substr(i + 7);
    const size_t fim = acao.find(';');
    if (fim != std::string::npos) acao.resize(fim);
  }
  acao.erase(std::remove(acao.begin(), acao.end(), '"'), acao.end());
  const size_t barra = acao.rfind('/');
  return barra == std::string::npos ? acao : acao.substr(barra + 1);
}

}  // namespace

ServidorRoteiro::ServidorRoteiro(int porta) : servidor_(std::make_unique<httplib::Server>()) {
  // The handler captures this, so the object must stay at its address while the server runs.
  const auto atende = [this](const httplib::Request& req, httplib::Response& res) {
    Atende(req, res);
  };
  servidor_->Get(".*", atende);
  servidor_->Post(".*", atende);
  servidor_->Put(".*", atende);
  servidor_->Delete(".*", atende);
  // Comes after the routes are set, since the server may get requests as soon as this starts it.
  porta_ = IniciaServidorLocal(*servidor_, porta, linha_);
}

// Waits for the server's thread before the members that Atende uses are destroyed.
ServidorRoteiro::~ServidorRoteiro() {
  ParaServidorLocal(*servidor_, linha_);
}

std::string ServidorRoteiro::Endereco() const {
  return "http://127.0.0.1:" + std::to_string(porta_);
}

ServidorRoteiro& ServidorRoteiro::Responde(const std::string& metodo, const std::string& caminho,
                                           Resposta resposta) {
  return RespondeOperacao(metodo, caminho, "", std::move(resposta));
}

ServidorRoteiro& ServidorRoteiro::RespondeOperacao(const std::string& metodo,
                                                   const std::string& caminho,
                                                   const std::string& operacao, Resposta resposta) {
  const std::lock_guard trava(mutex_);
  const std::string chave = metodo + " " + caminho;
  for (Rota& r : roteiro_)
    if (r.Chave == chave && r.Operacao == operacao) {
      // Replies to one route queue up, and the last one repeats. After A and B are queued, three
      // requests get A, B, B; a reply C added then replaces B, but added before B was served it
      // would wait behind it.
      if (r.UltimaUsada) r.Respostas.clear();
      r.UltimaUsada = false;
      r.Respostas.push_back(std::move(resposta));
      return *this;
    }
  // Routes are tried in the order they were added and match by prefix, so "GET /a" added first
  // also takes "GET /a/b". Add the longer path, or the one with an operation, before the general
  // one.
  roteiro_.push_back({chave, operacao, {std::move(resposta)}});
  return *this;
}

// Returns a copy, which later requests do not change.
std::vector<ServidorRoteiro::Pedido> ServidorRoteiro::Pedidos() const {
  const std::lock_guard trava(mutex_);
  return pedidos_;
}

// A case holds one reply that is never used up; setting it again replaces it.
ServidorRoteiro& ServidorRoteiro::RespondeCaso(const std::string& caso, Resposta resposta) {
  const std::lock_guard trava(mutex_);
  casos_[caso] = std::move(resposta);
  return *this;
}

void ServidorRoteiro::CasoPadrao(const std::string& caso) {
  const std::lock_guard trava(mutex_);
  casoPadrao_ = caso;
}

// The function runs on a server thread, after the reply is filled in; an empty one turns the calls
// off.
void ServidorRoteiro::AoAtender(
    std::function<void(const Pedido&, const std::string& caso, int status)> f) {
  const std::lock_guard trava(mutex_);
  aoAtender_ = std::move(f);
}

void ServidorRoteiro::Atende(const httplib::Request& req, httplib::Response& res) {
  Resposta resposta{404, R"({"mensagem":"recurso desconhecido"})"};
  Pedido p{req.method, req.path, {}, req.body, req.target, {}};
  std::string caso;
  std::function<void(const Pedido&, const std::string&, int)> aoAtender;
  {
    const std::lock_guard trava(mutex_);
    for (const auto& [nome, valor] : req.params) {
      if (!p.Consulta.empty()) p.Consulta += "&";
      p.Consulta += nome + "=" + valor;
    }
    // The headers must be in place before OperacaoSoap and the case lookup, which both read them
    // through Cabecalho.
    for (const auto& [nome, valor] : req.headers) p.Cabecalhos.emplace(nome, valor);
    const std::string operacao = OperacaoSoap(p);
    // Recorded before a reply is chosen, so requests that end in 404 or a cut connection are
    // listed too.
    pedidos_.push_back(p);
    caso = p.Cabecalho("X-Kapro-Caso");
    if (caso.empty()) caso = casoPadrao_;
    const auto doCaso = casos_.find(caso);
    if (doCaso != casos_.end()) {
      resposta = doCaso->second;
    } else {
      // A name without a scripted case falls back to the routes, and the callback then gets an
      // empty case.
      caso.clear();
      const std::string chave = req.method + " " + req.path;
      for (Rota& r : roteiro_)
        if (chave.starts_with(r.Chave) && (r.Operacao.empty() || r.Operacao == operacao)) {
          resposta = r.Respostas.front();
          if (r.Respostas.size() > 1)
            r.Respostas.erase(r.Respostas.begin());
          else
            r.UltimaUsada = true;
          break;
        }
    }
    // Copied under the lock and called after it is released, so the function may itself call
    // Pedidos or Responde without a deadlock.
    aoAtender = aoAtender_;
  }
  // Sleeping without the lock lets other requests be answered during the delay.
  if (resposta.Atraso.count() > 0) std::this_thread::sleep_for(resposta.Atraso);
  res.status = resposta.Status;
  if (resposta.Corta)
    // The headers go, the body never does: the client sees the connection drop.
    res.set_content_provider(resposta.Corpo.size() + 1, "application/json",
                             [](size_t, size_t, httplib::DataSink&) { return false; });
  else
    res.set_content(resposta.Corpo, "application/json");
  if (aoAtender) aoAtender(p, caso, resposta.Status);
}

}  // namespace kapro::net
