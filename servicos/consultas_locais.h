#pragma once
// Local stand-ins of the two outside consults, for the tests and for trying the forms by hand
// (erp-host consultas-servidor): the e-document server's registry consult ("conscad"), which
// answers the registrations it holds as enabled or not and any other CNPJ as unknown (259),
// and the postal-code SOAP service, which answers the addresses it holds.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "servicos/U_CEP.h"

namespace httplib {
class Server;
}

namespace kapro {

class ConsultasLocais {
 public:
  struct Contribuinte {
    std::string Cnpj, UF, IE, Nome, Fantasia, Situacao = "1";
    std::string Logradouro, Numero, Bairro, CodigoMunicipio, Municipio, Cep;
  };

  // Listens on 127.0.0.1:porta (0: a free port) until destroyed.
  explicit ConsultasLocais(int porta = 0);
  ~ConsultasLocais();
  ConsultasLocais(const ConsultasLocais&) = delete;
  ConsultasLocais& operator=(const ConsultasLocais&) = delete;

  int Porta() const { return porta_; }
  void Registra(Contribuinte c);
  void RegistraCep(CepStruct e);
  // The customers of a database with a CNPJ as enabled registrations, and its postal codes
  // with their cities.
  void CarregaDoBanco(db::Connection& conn);
  // Requests answered so far, by path.
  int Pedidos(const std::string& caminho) const;

 private:
  std::string RespostaCadastro(const std::string& cnpj, const std::string& uf) const;
  std::string RespostaCep(const std::string& corpo) const;

  std::unique_ptr<httplib::Server> servidor_;
  std::thread linha_;
  int porta_ = 0;
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, Contribuinte> contribuintes_;
  std::vector<CepStruct> ceps_;
  mutable std::map<std::string, int> pedidos_;
};

}  // namespace kapro
