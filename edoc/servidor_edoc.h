#pragma once
// The client of the e-document server: the company's address, group, user and password (the
// server's Cookie), its answer delimiter, and one request at a time through the shared HTTP
// client. The password travels only in the Cookie header: no text of an error names it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "edoc/U_ControleTipoDocumento.h"

namespace kapro::edoc {

struct ConfiguracaoServidor {
  std::string Host, Porta, Grupo, Usuario, Senha, Delimitador, Cnpj;
  long ConnectTimeoutMs = 10000;
  long TimeoutMs = 60000;
};

// The timeouts of the installation (KAPRO_EDOC_TIMEOUT, or TimeoutSegundos of [eDoc] in
// kapro.ini), in milliseconds; 60 s when not set.
long TimeoutServidorEdoc();

class ClienteEdoc {
 public:
  using Campos = std::vector<std::pair<std::string, std::string>>;

  void Configura(const ConfiguracaoServidor& c);
  bool Configurado() const { return !base_.empty(); }
  // The server's base address: the host with its own scheme, or "http://" + host, + ":" + port.
  const std::string& ServerURL() const { return base_; }
  const std::string& Delimitador() const { return config_.Delimitador; }
  const std::string& Cnpj() const { return config_.Cnpj; }

  // GET of `caminho` (path and query, already encoded); the answer's text.
  std::string Get(const std::string& caminho) const;
  // POST of form fields, each value form-encoded.
  std::string Post(const std::string& caminho, const Campos& campos) const;
  // POST of an already encoded body.
  std::string PostCorpo(const std::string& caminho, const std::string& corpo) const;

 private:
  std::string Envia(const std::string& metodo, const std::string& caminho,
                    const std::string& corpo) const;
  ConfiguracaoServidor config_;
  std::string base_;
};

// The body of a request whose NAME=VALUE lines travel URL-encoded as a whole (the e-mail
// requests); empty values are left out.
std::string CorpoLinhas(const ClienteEdoc::Campos& campos);

// Raises when the answer is the server's exception: the class and the message after the
// answer's first field, separated by one blank.
void validaException(const std::string& retorno, const std::string& delimitador);
bool validaExceptionSemRetornarExcecao(const std::string& retorno);

enum class AbaEdoc { NFe, CTe, MDFe, NFSe };

// The first twelve fields every consult row of the server starts with (protocol, access key
// and its last digit, return code and text, situation, e-mail sent and its recipients,
// cancellation and authorisation dates, number, series, cancellation protocol) into r.
void leCamposRetorno(const std::vector<std::string>& campos, TRetornoManager& r);

// One consult row of the server into r. `descricao` gives a situation letter's description.
void lerRetornoManager(const std::string& linha, const std::string& delimitador, double id,
                       AbaEdoc aba, TRetornoManager& r,
                       const std::function<std::string(const std::string&)>& descricao);

// Whether the row reports the document registered in the contingency `forma` ("FS-DA",
// "CONTINGENCIA", "DPEC", "EPEC").
bool registradaEmContingencia(const std::string& linha, const std::string& forma);
// The contingency rules applied to a record read from its row (or consulted).
void aplicaRegrasContingencia(TRetornoManager& r, const std::string& linha,
                              const std::string& forma);

}  // namespace kapro::edoc
