#include "servicos/consultas_locais.h"

#include <httplib.h>

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "core/exceptions.h"
#include "platform/net/servidor_local.h"

namespace kapro {

namespace {

std::string SoDigitos(const std::string& s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

std::string Texto(const pugi::xml_node& raiz) {
  std::ostringstream s;
  raiz.print(s, "", pugi::format_raw);
  return s.str();
}

void Filho(pugi::xml_node pai, const char* nome, const std::string& valor) {
  pai.append_child(nome).text() = valor.c_str();
}

const char* Local(const char* nome) {
  const char* dois = std::strchr(nome, ':');
  return dois ? dois + 1 : nome;
}

// The operation element inside the SOAP body.
pugi::xml_node Operacao(const pugi::xml_document& doc) {
  for (pugi::xml_node env : doc.children())
    for (pugi::xml_node corpo : env.children())
      if (std::strcmp(Local(corpo.name()), "Body") == 0) return corpo.first_child();
  return {};
}

std::string Argumento(pugi::xml_node op, const char* nome) {
  for (pugi::xml_node a : op.children())
    if (std::strcmp(Local(a.name()), nome) == 0) return a.text().get();
  return {};
}

bool Contem(const std::string& texto, const std::string& procurado) {
  return procurado.empty() || texto.find(procurado) != std::string::npos;
}

}  // namespace

ConsultasLocais::ConsultasLocais(int porta) : servidor_(std::make_unique<httplib::Server>()) {
  servidor_->Get("/ManagerAPIWeb/nfe/conscad", [this](const httplib::Request& req,
                                                      httplib::Response& res) {
    {
      std::lock_guard<std::mutex> trava(mutex_);
      ++pedidos_[req.path];
    }
    res.set_content(RespostaCadastro(req.get_param_value("CNPJConsCad"), req.get_param_value("UF")),
                    "application/xml");
  });
  servidor_->Post("/WS/ConsultaCepWS.dll/soap/IJXQCep", [this](const httplib::Request& req,
                                                               httplib::Response& res) {
    {
      std::lock_guard<std::mutex> trava(mutex_);
      ++pedidos_[req.path];
    }
    try {
      res.set_content(RespostaCep(req.body), "text/xml; charset=utf-8");
    } catch (const std::exception& e) {
      res.status = 500;
      res.set_content(std::string("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas."
                                  "xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><SOAP-ENV:"
                                  "Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>") +
                          e.what() +
                          "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>",
                      "text/xml; charset=utf-8");
    }
  });
  porta_ = net::IniciaServidorLocal(*servidor_, porta, linha_);
}

ConsultasLocais::~ConsultasLocais() {
  net::ParaServidorLocal(*servidor_, linha_);
}

void ConsultasLocais::Registra(Contribuinte c) {
  std::lock_guard<std::mutex> trava(mutex_);
  c.Cnpj = SoDigitos(c.Cnpj);
  contribuintes_[{c.Cnpj, c.UF}] = std::move(c);
}

void ConsultasLocais::RegistraCep(CepStruct e) {
  std::lock_guard<std::mutex> trava(mutex_);
  e.cep = SoDigitos(e.cep);
  ceps_.push_back(std::move(e));
}

int ConsultasLocais::Pedidos(const std::string& caminho) const {
  std::lock_guard<std::mutex> trava(mutex_);
  auto it = pedidos_.find(caminho);
  return it == pedidos_.end() ? 0 : it->second;
}

void ConsultasLocais::CarregaDoBanco(db::Connection& conn) {
  {
    auto q = conn.Prepare(
        "SELECT CGC, UF, INSCRICAO_ESTADUAL, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, CIDADE, CEP "
        "FROM KAPRO_FIN.CLIENTE WHERE CGC IS NOT NULL AND UF IS NOT NULL");
    q->Execute();
    while (q->Next()) {
      if (SoDigitos(q->AsString(0)).size() != 14) continue;
      Contribuinte c;
      c.Cnpj = q->AsString(0);
      c.UF = q->AsString(1);
      c.IE = SoDigitos(q->AsString(2));
      c.Nome = q->AsString(3);
      c.Logradouro = q->AsString(4);
      c.Numero = q->AsString(5);
      c.Bairro = q->AsString(6);
      c.Municipio = q->AsString(7);
      c.Cep = SoDigitos(q->AsString(8));
      Registra(std::move(c));
    }
  }
  auto q = conn.Prepare(
      "SELECT C.CEP, C.LOGRADOURO, C.BAIRRO, D.DESCRICAO, D.UF, D.CODIGO_MUNICIPIO_IBGE "
      "FROM KAPRO_FIN.CEP C JOIN KAPRO_FIN.CIDADE D ON D.ID_CIDADE = C.CODIGO_CIDADE");
  q->Execute();
  while (q->Next())
    RegistraCep({q->AsString(5), q->AsString(0), q->AsString(1), q->AsString(4), q->AsString(3),
                 q->AsString(2)});
}

std::string ConsultasLocais::RespostaCadastro(const std::string& cnpj,
                                              const std::string& uf) const {
  pugi::xml_document doc;
  auto ret = doc.append_child("retConsCad");
  ret.append_attribute("versao") = "2.00";
  auto inf = ret.append_child("infCons");
  Filho(inf, "verAplic", "LOCAL");
  std::lock_guard<std::mutex> trava(mutex_);
  auto it = contribuintes_.find({SoDigitos(cnpj), uf});
  if (it == contribuintes_.end()) {
    Filho(inf, "cStat", "259");
    Filho(inf, "xMotivo", "Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF");
    Filho(inf, "UF", uf);
    return Texto(doc);
  }
  const Contribuinte& c = it->second;
  Filho(inf, "cStat", "111");
  Filho(inf, "xMotivo", "Consulta cadastro com uma ocorrencia");
  Filho(inf, "UF", uf);
  Filho(inf, "CNPJ", c.Cnpj);
  auto cad = inf.append_child("infCad");
  Filho(cad, "IE", c.IE);
  Filho(cad, "CNPJ", c.Cnpj);
  Filho(cad, "UF", c.UF);
  Filho(cad, "cSit", c.Situacao);
  Filho(cad, "xNome", c.Nome);
  if (!c.Fantasia.empty()) Filho(cad, "xFant", c.Fantasia);
  Filho(cad, "xRegApur", "NORMAL - REGIME PERIODICO DE APURACAO");
  auto ender = cad.append_child("ender");
  Filho(ender, "xLgr", c.Logradouro);
  Filho(ender, "nro", c.Numero);
  Filho(ender, "xBairro", c.Bairro);
  if (!c.CodigoMunicipio.empty()) Filho(ender, "cMun", c.CodigoMunicipio);
  Filho(ender, "xMun", c.Municipio);
  Filho(ender, "CEP", c.Cep);
  return Texto(doc);
}

std::string ConsultasLocais::RespostaCep(const std::string& corpo) const {
  pugi::xml_document pedido;
  if (!pedido.load_string(corpo.c_str())) throw Exception("pedido invalido");
  const pugi::xml_node op = Operacao(pedido);
  const std::string nome = Local(op.name());
  if (Argumento(op, "pHashAut").size() != 32) throw Exception("token invalido");
  std::vector<CepStruct> achados;
  {
    std::lock_guard<std::mutex> trava(mutex_);
    if (nome == "ConsultaCep") {
      const std::string cep = Argumento(op, "cep");
      for (const CepStruct& e : ceps_)
        if (e.cep == cep) achados.push_back(e);
    } else if (nome == "ConsultaEndereco") {
      const int limite = std::max(0, std::atoi(Argumento(op, "limit").c_str()));
      for (const CepStruct& e : ceps_)
        if (static_cast<int>(achados.size()) < limite &&
            Contem(e.endereco, Argumento(op, "endereco")) &&
            Contem(e.bairro, Argumento(op, "bairro")) &&
            Contem(e.nome_munic, Argumento(op, "nome_munic")) && Contem(e.uf, Argumento(op, "uf")))
          achados.push_back(e);
    } else {
      throw Exception("operacao desconhecida: " + nome);
    }
  }
  pugi::xml_document doc;
  auto env = doc.append_child("SOAP-ENV:Envelope");
  env.append_attribute("xmlns:SOAP-ENV") = "http://schemas.xmlsoap.org/soap/envelope/";
  env.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  env.append_attribute("xmlns:SOAP-ENC") = "http://schemas.xmlsoap.org/soap/encoding/";
  auto resposta =
      env.append_child("SOAP-ENV:Body").append_child(("NS1:" + nome + "Response").c_str());
  resposta.append_attribute("xmlns:NS1") = IJXQCep::kNamespace;
  resposta.append_attribute("xmlns:NS2") = "urn:U_JXQ";
  auto lista = resposta.append_child("return");
  lista.append_attribute("xsi:type") = "SOAP-ENC:Array";
  lista.append_attribute("SOAP-ENC:arrayType") =
      ("NS2:CepStruct[" + std::to_string(achados.size()) + "]").c_str();
  for (const CepStruct& e : achados) {
    auto item = lista.append_child("item");
    item.append_attribute("xsi:type") = "NS2:CepStruct";
    Filho(item, "cod_munic", e.cod_munic);
    Filho(item, "cep", e.cep);
    Filho(item, "endereco", e.endereco);
    Filho(item, "uf", e.uf);
    Filho(item, "nome_munic", e.nome_munic);
    Filho(item, "bairro", e.bairro);
  }
  return Texto(doc);
}

}  // namespace kapro
