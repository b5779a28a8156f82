#pragma once
// The webhooks connector (one JSON document posted to a configured API, every exchange logged
// in KAPRO_MAT.INTEGRACAO_LOG, a pending row superseded by the next exchange of its document)
// and the reclassification post built on it.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/db/connection.h"

namespace kapro::webhooks {

class TConexao {
 public:
  // The configuration is read on `conn` and the log written on `log`, each row at once: on a
  // connection of its own, the log outlives a rollback of the caller's transaction.
  TConexao(db::Connection& conn, db::Connection& log) : conn_(conn), log_(log) {}
  explicit TConexao(db::Connection& conn) : TConexao(conn, conn) {}

  // Some resource of that name (any letter case) belongs to an API whose name contains ANomeApi
  // (any letter case) and which has an address.
  bool RecursoHabilitado(const std::string& ANomeApi, const std::string& ANomeRecurso);
  // The first such resource's service path; the resource's name when there is none.
  std::string RetornaNomeServico(const std::string& ANomeApi, const std::string& ANomeRecurso);
  // "delete" for "D...", "insert" for "I...", "update" otherwise.
  static std::string RetornaOperacao(const std::string& AOperacao);
  // {"documento", "operacao", "id_integracao" as a number}.
  static nlohmann::ordered_json RetornaHeadJson(const std::string& ADocumento,
                                                const std::string& AOperacao,
                                                const std::string& Aid_integracao);
  // Sends AJson to the API's address + "/" + AServico by AOperacao's letter ("I" POST, "U" PUT,
  // "D" DELETE; any other sends nothing) and logs the exchange under AMetodoLog's word with the
  // key Aid_integracao. With AJsonRetorno "N" a successful answer gives its "status" ("OK"),
  // otherwise the answer's text. An answer outside the status-and-message form, a status other
  // than "OK" with "N" and a network failure raise Exception; an HTTP error status is answered.
  std::string RequestJson(const std::string& ANomeApi, const std::string& AOperacao,
                          const std::string& AServico, const std::string& Aid_integracao,
                          const nlohmann::ordered_json& AJson, int& AStatusCode,
                          const std::string& AMetodoLog, const std::string& AJsonRetorno);

 private:
  // The name of the API's first resource whose path is AServico (any letter case); AServico
  // itself when there is none.
  std::string RetornaNomeRecurso(const std::string& ANomeApi, const std::string& AServico);
  void GravaLogIntegracao(const std::string& AServico, const std::string& AMetodoLog,
                          const std::string& AMensagem, const std::string& ANomeApi,
                          const std::string& ARetorno, const std::string& AEnvio,
                          const std::string& AChave, int AStatus);

  db::Connection& conn_;
  db::Connection& log_;
};

// Posts the reclassification of a document of kind ATipoReclassificacao ("FAT": a load list;
// "NF": an inbound invoice; "OP": a converting production table; "EP": a deboning production
// table; any other kind has nothing to post) to the resource "Reclassificacao" of
// the API "QuorvaneWebhooks": "OK" when posted or when there is nothing to post, else the failure's
// text. Nothing escapes. The document is read on `conn`, the exchange logged on `log`.
std::string Post_Reclassificacao(db::Connection& conn, db::Connection& log,
                                 const std::string& AId_Reclassificacao,
                                 const std::string& AOperacao,
                                 const std::string& ATipoReclassificacao,
                                 const std::string& AJsonRetorno);
// The same with the log on `conn`.
std::string Post_Reclassificacao(db::Connection& conn, const std::string& AId_Reclassificacao,
                                 const std::string& AOperacao,
                                 const std::string& ATipoReclassificacao,
                                 const std::string& AJsonRetorno);

}  // namespace kapro::webhooks
