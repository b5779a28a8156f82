#pragma once
// The trip of a load list sent to the Ravex SOAP trip service (companies of trip-monitoring
// layout 'R') and cancelled there: the trip read from the load list (and the load lists that
// carry its cargo in transshipment), the SOAP exchange, the trip files (an XML copy of the
// request and of the answer in the shape of a SOAP envelope) and the results stored on the
// load list.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/datetime.h"
#include "platform/db/connection.h"

namespace kapro::frete::ravex_soap {

// One object of the service's data contract: its type name and its fields in declaration order.
// A field without value (an unset date-time, decimal or text) is written as an empty element.
struct Objeto;
struct Campo {
  struct Vazio {};
  using Valor =
      std::variant<Vazio, std::string, long long, bool, double, TDateTime, std::vector<Objeto>>;
  std::string Nome;
  Valor Conteudo;
};
struct Objeto {
  std::string Tipo;
  std::vector<Campo> Campos;
  Objeto& Texto(const char* nome, const std::string& valor);
  Objeto& Inteiro(const char* nome, long long valor);
  Objeto& Logico(const char* nome, bool valor);
  Objeto& Decimal(const char* nome, double valor);
  Objeto& DataHora(const char* nome, std::optional<TDateTime> valor);
  Objeto& Lista(const char* nome, std::vector<Objeto> itens);
  Objeto& SemValor(const char* nome);
  // The field of that name (raises when there is none).
  Campo& operator[](const std::string& nome);

 private:
  Objeto& Acrescenta(const char* nome, Campo::Valor valor);
};

// The company's parameters of the service (KAPRO_VEN.PARAMETROS).
struct Parametros {
  bool UtilizaMonitoramento = false;
  std::string Layout, Url, Usuario, Senha, CodigoCancelamento;
};
Parametros LeParametros(db::Connection& conn, double codigoEmpresa);

// CarregaViagemRavex: the `Viagem` of a load list; without its header row (company, postal code,
// city, sales region or parameters missing) the trip has its fields but none set.
Objeto CarregaViagem(db::Connection& conn, double sequencialRomaneio);

// GeraXMLViagem: the trip file of a request (`resposta` false: the service element named after
// the service, with the login and an empty password) or of an answer (the service element and
// the object named after the service + "Response").
std::string GeraXMLViagem(const std::string& servico, const std::string& url,
                          const std::string& login, const Objeto& objeto, bool resposta);

// The service's answer (Retorno2).
struct Retorno {
  long long Id = 0;
  std::string Mensagem, Identificador;
};

// Results of the two operations, as the e-document managers read them.
struct Resultado {
  std::string XmlEnvio, XmlRetorno, Mensagem;
  long long CodigoRetorno = -1;  // the answer's Id; -1 when nothing was sent
};

// EnviaViagemRavex: sends the trip of the load list; with `gravaLog` both trip files and the
// outcome are stored on the load list. Failures come back in Mensagem; only a failure reading
// the company's parameters raises.
Resultado EnviaViagemRavex(db::Connection& conn, double codigoEmpresa, double sequencialRomaneio,
                           bool gravaLog);

// CancelaViagemRavex: cancels the trip `protocolo` of the load list; an accepted cancellation
// with `gravaLog` marks the load list cancelled.
Resultado CancelaViagemRavex(db::Connection& conn, long long protocolo,
                             const std::string& sequencialRomaneio, const std::string& cnpj,
                             double codigoEmpresa, bool gravaLog);

// AdicionaLinhaLog as the e-document managers give it: one line of their progress log in a
// colour (0 black, else bold).
using LinhaLog = std::function<void(const std::string& texto, unsigned cor)>;
constexpr unsigned kVermelho = 255, kVerde = 32768;

// The managers' trip step after a batch of NF-e (the invoices' ID_NOTA_FISCAL under key 1 of
// KAPRO.CLAUSULA_IN), when the company monitors trips: each load list of the batch (a
// transshipment one replaced by its master) whose carrier uses the service, without pending
// invoices and still pending is sent; a load list that fails is logged and the next follows.
void EnviaViagensLoteRavex(db::Connection& conn, double codigoEmpresa, const LinhaLog& log);
// After NF-e were cancelled: each such load list already sent whose invoices are no longer
// issued has its trip cancelled.
void CancelaViagensLoteRavex(db::Connection& conn, double codigoEmpresa, const LinhaLog& log);

}  // namespace kapro::frete::ravex_soap
