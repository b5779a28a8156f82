/*
 * Moves a manifest's situation letter in KAPRO_FIS.MDFE on a send, and gathers the addresses its
 * mail goes to. The two ways into processing share one UPDATE, which the send narrows to a
 * manifest still in typing. The letter is read back from the table each time it is needed, so the
 * refusals speak of what the database holds at that moment and not of what a screen loaded
 * earlier.
 */
#include "edoc/situacao_mdfe.h"

#include "edoc/envio_nfe.h"
#include "edoc/grava_edoc.h"
#include "edoc/texto_edoc.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro::edoc {

namespace {

// A null or empty letter comes back as an empty string, so callers compare plain text.
std::string Situacao(db::Connection& conn, int64_t id) {
  const Variant v = conn.SelectValue("SELECT SITUACAO_MDFE FROM KAPRO_FIS.MDFE WHERE ID_MDFE = :ID",
                                     {Variant(id)});
  return v.IsNullOrEmpty() ? std::string() : Trim(v.AsString());
}

Variant NumeroMDFe(db::Connection& conn, int64_t id) {
  return conn.SelectValue("SELECT NUMERO_MDFE FROM KAPRO_FIS.MDFE WHERE ID_MDFE = :ID",
                          {Variant(id)});
}

// The rows it wrote.
int64_t EmProcessamento(db::Connection& conn, int64_t id, const char* condicao) {
  // The condition is appended after the WHERE, so it has to start with " AND " or be empty. The
  // transmitting user is written in the same statement as the letter.
  return Grava(conn,
               std::string("UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'P', USUARIO_TRANSMISSAO = "
                           ":U WHERE ID_MDFE = :ID") +
                   condicao,
               {Variant(Trim(UsuarioBanco(conn))), Variant(id)},
               "Problemas ao setar a MDFe em processamento\r");
}

}  // namespace

void setarSituacaoMDFeProcessamento(db::Connection& conn, int64_t id) {
  EmProcessamento(conn, id, "");
}

std::string setarSituacaoMDFeEnvio(db::Connection& conn, int64_t id) {
  // The test for D is part of the UPDATE, so of two desks sending the same manifest one writes a
  // row and the other gets 0. With 0 rows the number and the letter are read afresh to word the
  // refusal.
  if (EmProcessamento(conn, id, " AND SITUACAO_MDFE = 'D'") > 0) return {};
  return RecusaEnvio({"MDF-e", false}, NumeroMDFe(conn, id), Situacao(conn, id));
}

// A manifest sent without passing through processing takes the storing desk's user.
void setarSituacaoMDFeAutorizado(db::Connection& conn, const TRetornoManager& r) {
  // An empty date is bound as null, which TO_DATE turns into a null date instead of an error.
  Grava(conn,
        "UPDATE KAPRO_FIS.MDFE SET SITUACAO_MDFE = 'A', DATA_AUTORIZACAO = TO_DATE(:D, "
        "'DD/MM/YYYY HH24:MI:SS'), NUMERO_PROTOCOLO = :P, USUARIO_TRANSMISSAO = "
        "NVL(USUARIO_TRANSMISSAO, :U) WHERE ID_MDFE = :ID",
        {r.dataAutorizacao.empty() ? Variant::Null() : Variant(r.dataAutorizacao),
         Variant(r.protocolo), Variant(Trim(UsuarioBanco(conn))),
         Variant(static_cast<int64_t>(r.id_documento))},
        "Problemas ao setar a MDFe para Autorizada\r");
}

bool respondidoMDFe(db::Connection& conn, int64_t id) {
  return Respondida(Situacao(conn, id));
}

void recusaReenvioMDFe(db::Connection& conn, int64_t id) {
  RecusaReenvio({"MDF-e", false}, NumeroMDFe(conn, id), Situacao(conn, id));
}

std::vector<std::string> emailsMDFe(db::Connection& conn, double idMdfe) {
  data::Query q(&conn);
  // UNION drops an entity that appears in several roles, and DISTINCT an address shared by several
  // entities. The third branch takes the documents that are neither CT-e nor invoice, whose
  // recipient is on the document row itself.
  q.SQL.SetText(
      "SELECT DISTINCT EE.EMAIL FROM KAPRO_VEN.ENTIDADE_EMAIL EE WHERE EE.TIPO_MAIL = 'FA' AND "
      "EE.EMAIL IS NOT NULL AND EE.ID_ENTIDADE IN (SELECT C.DESTINATARIO_ID_ENTIDADE FROM "
      "KAPRO_FIS.MDFE_DOCUMENTO D JOIN KAPRO_FIS.CTE C ON C.ID_CTE = D.ID_CTE WHERE D.ID_MDFE = "
      ":ID_MDFE UNION SELECT N.ID_ENTIDADE_DEST FROM KAPRO_FIS.MDFE_DOCUMENTO D JOIN "
      "KAPRO_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL WHERE D.ID_MDFE = "
      ":ID_MDFE UNION SELECT D.DESTINATARIO_ID_ENTIDADE FROM KAPRO_FIS.MDFE_DOCUMENTO D WHERE "
      "D.ID_MDFE = :ID_MDFE AND D.ID_CTE IS NULL AND D.ID_NOTA_FISCAL IS NULL UNION SELECT "
      "M.EMITENTE_ID_ENTIDADE FROM KAPRO_FIS.MDFE M WHERE M.ID_MDFE = :ID_MDFE) ORDER BY "
      "EE.EMAIL");
  q.ParamByName("ID_MDFE").SetAsFloat(idMdfe);
  q.Open();
  std::vector<std::string> emails;
  for (q.First(); !q.Eof(); q.Next()) emails.push_back(q.FieldByName("EMAIL").AsString());
  return emails;
}

}  // namespace kapro::edoc
