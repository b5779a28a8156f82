#pragma once
// The commands of erp-host.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "host/session.h"
#include "servicos/retornos_sefaz.h"

namespace kapro::host {

// The text of erp-host --help.
std::string Usage();

// Runs one command line (without the program name). Messages go to `err`, results to `out`.
// 0 on success, 1 when the command failed, 2 for a wrong command line, library, export or
// database path.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A wrong command line, library, export or database path (exit 2).
struct UsageError : Exception {
  using Exception::Exception;
};

struct CallOptions {
  std::string database, library, exportName;
  bool modal = false, offscreen = false;
  std::optional<std::string> screenshot;
  SessionOptions session;
  std::vector<std::string> args;
};

// Refuses a database file that does not exist (a server's connection text is taken as it is).
void RequireDatabase(const std::string& path);

// The options of a duty of `library` run without a display on `database` for the session's user
// (DEMO when none was given).
void SemTela(CallOptions& o, const std::string& database, const char* library);

class HostLibrary;
// Hands `library` the host's session as the client does: the connection text to DBSyncXE,
// with the session when it holds the role, or the session, logged on (role enabled with the
// role password, the company selected) with its "*BDE*" rows written, to DBSync. A role
// password the database refuses stops DBSync.
void EntregaSessao(const HostLibrary& library, db::Connection& session,
                   const SessionOptions& options);
// What runs once the library holds the session; built before the session is handed over.
using Corpo = std::function<int()>;
// Loads the library of `o`, lets `prepara` check it and build the work, hands the library the
// session, runs the work, and releases the library with LibExit whatever happens.
int NaBiblioteca(const CallOptions& o, const std::function<Corpo(const HostLibrary&)>& prepara);
// The same for work that also runs statements on the session the library shares.
int NaBiblioteca(const CallOptions& o,
                 const std::function<Corpo(const HostLibrary&, db::Connection&)>& prepara);

// erp-host pagamento and retorno-pagamento (host/pagamento.cpp).
int Pagamento(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RetornoPagamento(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The SEQUENCIAL_TITULO_RECEBER keys after the database in a command's arguments; refuses a key
// that is not a number and a database that is not a file (host/boleto.cpp).
std::vector<double> TitulosReceber(const std::vector<std::string>& positional);
// Where the lines of a boleto entry of a library go: results to `out`, warnings and the message
// of a failure to `err`.
struct SaidaBoletos {
  std::ostream& out;
  std::ostream& err;
};
// The line sink of the boleto entries: `tipo` 0 a result line, 1 a warning, 2 the failure.
using LinhaBoletoFn = void (*)(int tipo, const char* linha, void* saida);
void LinhaDeBoleto(int tipo, const char* linha, void* saida);

// erp-host boleto (host/boleto.cpp).
int Boleto(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// erp-host instrucao (host/instrucao.cpp).
int Instrucao(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// erp-host emitir-boletos (host/emitir_boletos.cpp).
int EmitirBoletos(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// erp-host imprimir (host/imprimir.cpp).
int Imprimir(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// erp-host edoc-servidor (host/edoc_servidor.cpp).
int EdocServidor(const std::vector<std::string>& args, std::ostream& out);

// erp-host nfe (host/nfe.cpp).
int Nfe(const std::vector<std::string>& args, std::ostream& out);

// erp-host cte and mdfe (host/cte.cpp, host/mdfe.cpp): what a kind of document adds to the
// shared run (build, XML, schemas, send).
struct ModeloDocumento {
  std::string Rota;        // the server's route: "cte", "mdfe"
  std::string SqlEmpresa;  // the document's company, by :ID
  std::function<std::pair<std::string, std::string>(db::Connection&, int64_t)> Texto;  // and key
  std::function<std::string(const std::string&)> Xml;
  std::function<std::vector<std::string>(const std::string&)> Valida;  // empty: no schemas
  std::string Esquemas;  // the schemas' folder, named when they are not there
  std::function<void(db::Connection&, const TRetornoManager&)> Autorizado;  // stores it
  // Raises for a document the authority answered, before any request.
  std::function<void(db::Connection&, int64_t)> RecusaReenvio;
};
int ExecutaDocumentos(const std::string& comando, const std::vector<std::string>& args,
                      const ModeloDocumento& modelo, std::ostream& out);
int Cte(const std::vector<std::string>& args, std::ostream& out);
int Mdfe(const std::vector<std::string>& args, std::ostream& out);

// erp-host consultas-servidor (host/consultas_servidor.cpp).
int ConsultasServidor(const std::vector<std::string>& args, std::ostream& out);

// erp-host viagem-servidor (host/viagem_servidor.cpp).
int ViagemServidor(const std::vector<std::string>& args, std::ostream& out);

// erp-host parceiro-servidor (host/parceiro_servidor.cpp).
int ParceiroServidor(const std::vector<std::string>& args, std::ostream& out);

// erp-host faturar (host/faturar.cpp).
int Faturar(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// erp-host importar-xml (host/importar_xml.cpp).
int ImportarXml(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// erp-host retorno (host/retorno.cpp).
int Retorno(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kapro::host
