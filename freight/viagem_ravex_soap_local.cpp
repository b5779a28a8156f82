/*
 * Answers posted SOAP envelopes in-process and keeps a record of each request. The constructor
 * routes POSTs on one path to Atende, which reads the operation from the envelope and picks the
 * case to play. Without a case, Responde gives the usual answer; otherwise Atende writes the
 * refusal, the broken envelope or the dropped connection itself. The request list, the trip ids,
 * the default case and the callback are shared between the server's handlers and the calling code,
 * so they are touched under mutex_.
 */
#include "freight/viagem_ravex_soap_local.h"

#include <httplib.h>

#include <sstream>

#include "freight/xml_soap.h"
#include "platform/net/servidor_local.h"

namespace kapro::frete::ravex_soap {
namespace {

constexpr const char* kCaminho = "/SiviraFullWebService.asmx";

// The operation's name forms the element names: "CancelarViagem" gives CancelarViagemResponse
// holding CancelarViagemResult, with Id, Mensagem and Identificador inside.
std::string Resposta(const std::string& operacao, long long id, const std::string& mensagem,
                     const std::string& identificador) {
  pugi::xml_document doc;
  pugi::xml_node declaracao = doc.append_child(pugi::node_declaration);
  declaracao.append_attribute("version") = "1.0";
  declaracao.append_attribute("encoding") = "utf-8";
  pugi::xml_node env = doc.append_child("soap:Envelope");
  env.append_attribute("xmlns:soap") = "http://schemas.xmlsoap.org/soap/envelope/";
  pugi::xml_node resposta =
      env.append_child("soap:Body").append_child((operacao + "Response").c_str());
  resposta.append_attribute("xmlns") = "http://tempuri.org/";
  pugi::xml_node r = resposta.append_child((operacao + "Result").c_str());
  r.append_child("Id").text().set(id);
  r.append_child("Mensagem").text().set(mensagem.c_str());
  r.append_child("Identificador").text().set(identificador.c_str());
  std::ostringstream saida;
  doc.save(saida, "", pugi::format_raw, pugi::encoding_utf8);
  return saida.str();
}

}  // namespace

// The route is in place before the server starts. porta_ keeps the port that IniciaServidorLocal
// returns, which Url needs when porta is 0. The handler holds this, so the object must stay where
// it was built.
ServicoViagemLocal::ServicoViagemLocal(int porta) : servidor_(std::make_unique<httplib::Server>()) {
  servidor_->Post(
      kCaminho, [this](const httplib::Request& req, httplib::Response& res) { Atende(req, res); });
  porta_ = net::IniciaServidorLocal(*servidor_, porta, linha_);
}

ServicoViagemLocal::~ServicoViagemLocal() {
  net::ParaServidorLocal(*servidor_, linha_);
}

std::string ServicoViagemLocal::Url() const {
  return "http://127.0.0.1:" + std::to_string(porta_) + kCaminho;
}

// Returns a copy made under the lock, so the caller can walk it while new requests arrive.
std::vector<ServicoViagemLocal::Pedido> ServicoViagemLocal::Pedidos() const {
  const std::lock_guard trava(mutex_);
  return pedidos_;
}

void ServicoViagemLocal::CasoPadrao(const std::string& caso) {
  const std::lock_guard trava(mutex_);
  casoPadrao_ = caso;
}

void ServicoViagemLocal::AoAtender(
    std::function<void(const std::string&, size_t, const std::string&, int)> f) {
  const std::lock_guard trava(mutex_);
  aoAtender_ = std::move(f);
}

void ServicoViagemLocal::Atende(const httplib::Request& req, httplib::Response& res) {
  pugi::xml_document doc;
  // A body that does not parse gives an empty node; pugixml lets calls on it return empty nodes
  // too, so nome ends up empty and Responde answers 400.
  const pugi::xml_node corpo =
      doc.load_string(req.body.c_str()) ? soap::Busca(doc, "Body") : pugi::xml_node();
  const pugi::xml_node operacao = corpo.first_child();
  const std::string nome = operacao ? soap::Local(operacao.name()) : "";
  std::function<void(const std::string&, size_t, const std::string&, int)> aoAtender;
  // The request's own header wins over the default case; an unknown name in either counts as no
  // case.
  std::string caso = req.get_header_value("X-Kapro-Caso");
  {
    const std::lock_guard trava(mutex_);
    if (caso.empty()) caso = casoPadrao_;
    if (caso != "recusa" && caso != "malformada" && caso != "falha") caso.clear();
    if (caso.empty())
      Responde(nome, operacao, req.body, res);
    else
      pedidos_.push_back({nome, "", req.body});
    // The callback is copied so that it runs after the lock is released: one that calls Pedidos
    // would otherwise deadlock on mutex_.
    aoAtender = aoAtender_;
  }
  if (caso == "recusa") {
    res.set_content(Resposta(nome.empty() ? "Operacao" : nome, 0, "Viagem recusada", ""),
                    "text/xml");
  } else if (caso == "malformada") {
    res.set_content("<soap:Envelope><soap:Body>", "text/xml");
  } else if (caso == "falha") {
    // Announces one byte and then fails to supply it, which makes httplib give up the connection.
    res.set_content_provider(1, "text/xml",
                             [](size_t, size_t, httplib::DataSink&) { return false; });
  }
  // The status is still unset here unless Responde chose one, so an unset value is reported as
  // 200.
  if (aoAtender) aoAtender(nome, req.body.size(), caso, res.status <= 0 ? 200 : res.status);
}

void ServicoViagemLocal::Responde(const std::string& nome, const pugi::xml_node& operacao,
                                  const std::string& corpo, httplib::Response& res) {
  if (nome == "ImportarViagem") {
    const std::string identificador =
        soap::Filho(soap::Filho(operacao, "Viagem"), "Identificador").text().get();
    pedidos_.push_back({nome, identificador, corpo});
    const long long id = proxima_++;
    viagens_.insert(id);
    res.set_content(Resposta(nome, id, "Viagem importada", identificador), "text/xml");
  } else if (nome == "CancelarViagem") {
    const std::string identificador = soap::Filho(operacao, "Identificador").text().get();
    pedidos_.push_back({nome, identificador, corpo});
    const long long id = soap::Filho(operacao, "IdViagem").text().as_llong();
    // erase returns how many ids it removed: cancelling trip 1001 a first time answers Id 1, a
    // second time Id 0.
    if (viagens_.erase(id))
      res.set_content(Resposta(nome, 1, "Viagem cancelada", identificador), "text/xml");
    else
      res.set_content(Resposta(nome, 0, "Viagem não encontrada", identificador), "text/xml");
  } else {
    pedidos_.push_back({nome, "", corpo});
    res.status = 400;
    res.set_content("Operação desconhecida", "text/plain");
  }
}

}  // namespace kapro::frete::ravex_soap
