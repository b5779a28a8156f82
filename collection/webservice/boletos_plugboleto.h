#pragma once
// The boleto web service from the receivables side: registering titles as boletos (the
// integration id is kept on each title), fetching their PDF documents one by one (stored
// against the title) or as one batch document (saved in a private folder), and discarding a
// failed boleto. Every exchange about a title is recorded in the service's history, secrets
// masked. The callers (the title's boleto dialogs, the e-document managers) pass the titles
// they chose and get log lines, messages and errors back.
#include <string>
#include <vector>

#include "collection/webservice/U_PlugBoleto.h"
#include "collection/webservice/mapa_plugboleto.h"

namespace kapro {

// One line of a caller's log panel: red, or dark green (red 0, green 128, blue 0).
enum class CorLogPlugBoleto { Vermelho, VerdeEscuro };
struct LinhaLogPlugBoleto {
  std::string Texto;
  CorLogPlugBoleto Cor;
};
using LogPlugBoleto = std::vector<LinhaLogPlugBoleto>;

// One exchange about a title, as the history records it.
struct tLogBoleto {
  double sequencial_titulo_receber = 0;
  std::string json_envio;
  std::string json_retorno;
  std::string resultado;  // "Sucesso", "Erro" or empty
  std::string mensagem;
};

// Registers at the service every title whose ID_INTEGRACAO_PLUGBOLETO is blank, one request
// per title, and stores the id the service gives (with the account's TIPO_REMESSA). With a log
// the refusals and the registrations become its lines; without one (a dialog) a refusal of
// the request is shown as a warning and the service's refusals raise one error at the end.
// A failure to reach or read the service ends the run with that error.
void IncluiBoletosPlugBoleto(ContextoPlugBoleto& contexto, const std::vector<LinhaTitulo>& titulos,
                             const ObservacaoBoleto& observacao, LogPlugBoleto* log);

// TIPO_REMESSA of the collection account; empty when it has no row.
std::string TipoRemessaConta(db::Connection& conn, double sequencialConta);
void AtualizaIntegracaoTitulo(db::Connection& conn, const std::string& idIntegracao,
                              double sequencialTitulo, const std::string& tipoRemessa);
// Records the exchange (secrets masked); a failure to record is ignored.
void GravaLogPlugBoleto(db::Connection& conn, const tLogBoleto& registro);
// A JSON text with the values of its password, token, secret, key and authorization members
// replaced by "****"; any other text unchanged.
std::string MascaraSegredos(const std::string& texto);

// A boleto document downloaded from the service, to store against its title.
struct TDadosBoleto {
  double sequencialTitulo = 0;
  double valorBoleto = 0;
  std::string nomeArquivo;
  std::string arquivoBoleto;  // the PDF's bytes
};
// Stores the document: ORIGEM "M" for module "FINANCEIRO", "A" for "GESTAO_VENDAS". A
// database error reaches the caller.
void GravaBoletoTitulo(db::Connection& conn, const TDadosBoleto& dados, const std::string& modulo,
                       const std::string& justificativa);
bool TituloSemBoletoGravado(db::Connection& conn, double sequencialTitulo);
// Whether a boleto in that situation (upper case) is asked for its document: every situation
// but "REJEITADO" (a rejected boleto has none); a failed one ("FALHA") is asked so that the
// service's failure answer discards it.
bool SituacaoImprimivel(const std::string& situacao);

// Downloads and stores the document of every registered title. `modulo` "FINANCEIRO" or
// "GESTAO_VENDAS"; `origem` "TITULOS_RECEBER" (always stored) or "E-DOC" (stored only for a
// title without a stored boleto). The first error ends the run and reaches the caller, after
// its history row is written.
void ImprimeBoletosPlugBoleto(ContextoPlugBoleto& contexto, const std::vector<LinhaTitulo>& titulos,
                              const std::string& modulo, const std::string& origem,
                              const std::string& justificativa);

// One document for all registered titles, saved under a new name in the private folder
// `pasta`/kapro-boletos-<user id> (the system's temporary folder when `pasta` is empty) and
// handed to the context's Entrega with `acao` ("Print", "Open"). Returns the file's path;
// empty when the service refused (a warning was shown for 400, 401, 403 and 404).
std::string ImprimeLoteBoletosPlugBoleto(ContextoPlugBoleto& contexto,
                                         const std::vector<LinhaTitulo>& titulos,
                                         const std::string& acao, LogPlugBoleto* log,
                                         const std::string& pasta);

// Discards the boleto at the service; a refusal reaches the caller.
void DescartaBoletoPlugBoleto(ContextoPlugBoleto& contexto, const std::string& idIntegracao);

}  // namespace kapro
