/*
 * Sends each CT-e of a data set to the insurer through ExecutaAverbacao, logs the answer and
 * writes it to CTE_SEGURO and the manifest endorsement rows. AverbaSeguroCTes makes two passes of
 * ProcessaAverbacoes: the caller's rows, then Q_CTePendente, which selecionarCTeAverbacaoPendente
 * refills through the list table. ProcessaAverbacoes decides from the answer's type what to log
 * and whether GravaRetornoAverbacao runs. What that method leaves as 'P' is what a later pending
 * selection looks for.
 */
#include "edoc/averbacao_cte.h"

#include "core/exceptions.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"

namespace kapro {

namespace {

// Colours carry red in the lowest byte, so 255 is red and 0x8000 a half-bright green.
constexpr int kVerde = 0x8000;
constexpr int kVermelho = 255;

// Whole days are compared, so the hour plays no part: issued on the 10th with NUMERO_DIA_ENVIO 2,
// a CT-e still qualifies late on the 12th and no longer on the 13th. A null limit counts as 0,
// which leaves only CT-e issued today.
const char* const kSqlPendentes =
    "SELECT DISTINCT C.ID_CTE FROM KAPRO_FIS.CTE C JOIN KAPRO_FIS.CTE_SEGURO CS ON CS.ID_CTE = "
    "C.ID_CTE JOIN KAPRO_FIS.SEGURADORA S ON S.ID_SEGURADORA = CS.ID_SEGURADORA WHERE "
    "C.SITUACAO = 'C' AND CS.RESPONSAVEL_SEGURO = 4 AND CS.SITUACAO_AVERBACAO = 'P' AND "
    "CS.XML_RETORNO_AVERBACAO IS NOT NULL AND S.BO_ENVIAR_AVERBACAO_PENDENTE = 1 AND "
    "ABS(TRUNC(SYSDATE) - TRUNC(C.DATA_EMISSAO)) <= NVL(S.NUMERO_DIA_ENVIO, 0)";

// The answer's moment as DD/MM/YYYY HH24:MI:SS; empty without a date (the server's time is
// taken). The insurer writes its date as YYYY-MM-DD.
std::string Momento(const TXMLAverbacao& r) {
  std::string data = r.DataAverbacao;
  // A blank date discards the hour too; MomentoVariant turns the empty text into null.
  if (data.find_first_not_of(' ') == std::string::npos) return {};
  // "2024-03-05" becomes "05/03/2024". Text of another shape passes unchanged, so it must already
  // suit the TO_DATE mask of the updates.
  if (data.size() == 10 && data[4] == '-' && data[7] == '-')
    data = data.substr(8, 2) + "/" + data.substr(5, 2) + "/" + data.substr(0, 4);
  return data + " " + (r.HoraAverbacao.empty() ? std::string("00:00:00") : r.HoraAverbacao);
}

// The null matters: TO_DATE of null is null, and the NVL around it in both updates then takes
// SYSDATE.
Variant MomentoVariant(const TXMLAverbacao& r) {
  const std::string m = Momento(r);
  return m.empty() ? Variant::Null() : Variant(m);
}

}  // namespace

TAverbacaoCTe::TAverbacaoCTe(db::Connection& conn, Log log, std::string endereco)
    : Q_CTePendente(&conn), conn_(conn), log_(std::move(log)), endereco_(std::move(endereco)) {
  // The text is set once. Later runs only change the rows under key 18 and reopen the query.
  Q_CTePendente.SQL.SetText(
      "SELECT C.ID_CTE, C.SITUACAO, C.NUMERO_DOCUMENTO FROM KAPRO_FIS.CTE C WHERE C.ID_CTE IN "
      "(SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 18) ORDER BY C.NUMERO_DOCUMENTO");
}

void TAverbacaoCTe::AverbaSeguroCTes(data::DataSet& ctes, const std::function<void()>& remarcar) {
  try {
    ProcessaAverbacoes(ctes);
    // The selection runs after the first pass has ended, so it sees the states that pass has just
    // written.
    ProcessaAverbacoes(selecionarCTeAverbacaoPendente());
    remarcar();
  } catch (const std::exception& e) {
    try {
      remarcar();
    } catch (const std::exception&) {
      // The failure that ended the run is the one the user reads.
    }
    log_(e.what(), kVermelho);
  }
}

// Returns the member query itself, already open; the next call closes and refills it, so the
// reference must not be kept as a snapshot.
data::Query& TAverbacaoCTe::selecionarCTeAverbacaoPendente() {
  LimpaClausulaIn(conn_, kChavePendentes);
  data::Query pendentes(&conn_);
  pendentes.SQL.SetText(kSqlPendentes);
  pendentes.Open();
  for (; !pendentes.Eof(); pendentes.Next())
    InsereClausulaIn(conn_, kChavePendentes, pendentes.FieldByName("ID_CTE").Value());
  // An open query would keep its old rows; closing first makes Open read the new list.
  Q_CTePendente.Close();
  Q_CTePendente.Open();
  return Q_CTePendente;
}

void TAverbacaoCTe::ProcessaAverbacoes(data::DataSet& ctes) {
  for (ctes.First(); !ctes.Eof(); ctes.Next()) {
    const bool cancelamento = ctes.FieldByName("SITUACAO").AsString() == "C";
    const std::string rotulo = cancelamento ? "Cancelamento Averbação" : "Averbado";
    const double id = ctes.FieldByName("ID_CTE").AsFloat();
    // Declared inside the loop so that no field of one CT-e's answer carries over to the next.
    TXMLAverbacao r;
    // The second argument selects the request: 1 for a cancellation, 0 for an endorsement.
    ExecutaAverbacao(conn_, cancelamento ? 1 : 0, r, id, endereco_);
    switch (r.tipoRetorno) {
      case TTipoRetorno::trAverbado:
      case TTipoRetorno::trTeste:
        log_("", kVerde);
        log_("Averbação Seguro. CTe " + r.NumDoc + " " +
                 (r.tipoRetorno == TTipoRetorno::trAverbado ? rotulo : std::string("Averbado")) +
                 " com Sucesso! Protocolo Averbação: " + r.ProtocoloAverbacao,
             kVerde);
        GravaRetornoAverbacao(r, cancelamento, id);
        break;
      case TTipoRetorno::trErroAverbacao:
        log_("", kVermelho);
        log_("Averbação Seguro. CTe " +
                 (r.CodigoErro == "001" ? r.NumDoc
                                        : ctes.FieldByName("NUMERO_DOCUMENTO").AsString()) +
                 ". Erro: " + r.CodigoErro + " | " + r.DescCompletaErro,
             kVermelho);
        // Error "001" is logged but not stored, so the insurance row keeps its state; other errors
        // set it to 'P'.
        if (r.CodigoErro != "001") GravaRetornoAverbacao(r, cancelamento, id);
        break;
      // Neither case is an error: nothing is logged and the rows stay untouched.
      case TTipoRetorno::trNaoUtilizaWebService:
      case TTipoRetorno::trNaoPossuiSeguradora:
        break;
    }
  }
}

void TAverbacaoCTe::GravaRetornoAverbacao(const TXMLAverbacao& r, bool cancelamento, double idCte) {
  const bool aceita =
      r.tipoRetorno == TTipoRetorno::trAverbado || r.tipoRetorno == TTipoRetorno::trTeste;
  const Variant id(idCte);
  // A refusal changes the state alone. XML_RETORNO_AVERBACAO stays as it was, and kSqlPendentes
  // requires it, so a refused cancellation of a CT-e endorsed earlier can be retried.
  if (!aceita) {
    conn_.ExecSQL("UPDATE KAPRO_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'P' WHERE ID_CTE = :ID",
                  {id});
    return;
  }
  const Variant protocolo(r.ProtocoloAverbacao);
  if (!cancelamento) {
    conn_.ExecSQL(
        "UPDATE KAPRO_FIS.CTE_SEGURO SET ORIGEM_AVERBACAO = 'A', XML_RETORNO_AVERBACAO = :XML, "
        "NUMERO_AVERBACAO = :NUMERO, USUARIO_AVERBACAO = USER, DATA_AVERBACAO = "
        "NVL(TO_DATE(:MOMENTO, 'DD/MM/YYYY HH24:MI:SS'), SYSDATE), SITUACAO_AVERBACAO = 'A' "
        "WHERE ID_CTE = :ID",
        {Variant(r.XML), protocolo, MomentoVariant(r), id});
    // The orders of the CT-e's trips take the number only where their insurer is one of the CT-e's
    // own.
    conn_.ExecSQL(
        "UPDATE KAPRO_FIS.CTE_VIAGEM_PEDIDO_SEGURO SET NUMERO_AVERBACAO = :NUMERO WHERE "
        "ID_CTE_VIAGEM_PEDIDO IN (SELECT VP.ID_CTE_VIAGEM_PEDIDO FROM "
        "KAPRO_FIS.CTE_VIAGEM_PEDIDO VP JOIN KAPRO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = "
        "VP.ID_CTE_VIAGEM WHERE V.ID_CTE = :ID) AND ID_SEGURADORA IN (SELECT ID_SEGURADORA FROM "
        "KAPRO_FIS.CTE_SEGURO WHERE ID_CTE = :ID)",
        {protocolo, id});
    // NOT EXISTS skips insurance rows that already hold this number, so storing the same answer
    // again adds no duplicate. MIN gives null when no row is left, hence the test below.
    const Variant seguro = conn_.SelectValue(
        "SELECT MIN(MS.ID_MDFE_SEGURO) FROM KAPRO_FIS.MDFE_SEGURO MS JOIN "
        "KAPRO_FIS.MDFE_DOCUMENTO MD ON MD.ID_MDFE = MS.ID_MDFE WHERE MD.ID_CTE = :ID AND NOT "
        "EXISTS (SELECT 1 FROM KAPRO_FIS.MDFE_SEGURO_AVERBACAO A WHERE A.ID_MDFE_SEGURO = "
        "MS.ID_MDFE_SEGURO AND A.NUMERO_AVERBACAO = :NUMERO)",
        {id, protocolo});
    if (!seguro.IsNullOrEmpty()) {
      db::Transaction tx(conn_);
      conn_.ExecSQL(
          "INSERT INTO KAPRO_FIS.MDFE_SEGURO_AVERBACAO (ID_MDFE_SEGURO_AVERBACAO, "
          "ID_MDFE_SEGURO, NUMERO_AVERBACAO) VALUES (:ID, :SEGURO, :NUMERO)",
          {Variant(ProximoSequencial(conn_, "KAPRO_FIS.SQ_MDFE_SEGURO_AVERBACAO")), seguro,
           protocolo});
      tx.Commit();
    }
    return;
  }
  // The cancellation's XML has its own column, so the endorsement's XML survives. State 'C' takes
  // the CT-e out of the pending selection.
  conn_.ExecSQL(
      "UPDATE KAPRO_FIS.CTE_SEGURO SET XML_RETORNO_CANCELAMENTO = :XML, NUMERO_AVERBACAO = "
      ":NUMERO, USUARIO_CANCELAMENTO = USER, DATA_CANCELAMENTO = NVL(TO_DATE(:MOMENTO, "
      "'DD/MM/YYYY HH24:MI:SS'), SYSDATE), SITUACAO_AVERBACAO = 'C' WHERE ID_CTE = :ID",
      {Variant(r.XML), protocolo, MomentoVariant(r), id});
  // Undoes the insert of the endorsement branch: the row is found by CT-e and number, so it goes
  // only if the cancellation's answer carries the number stored there.
  const Variant averbacao = conn_.SelectValue(
      "SELECT MIN(A.ID_MDFE_SEGURO_AVERBACAO) FROM KAPRO_FIS.MDFE_SEGURO_AVERBACAO A JOIN "
      "KAPRO_FIS.MDFE_SEGURO MS ON MS.ID_MDFE_SEGURO = A.ID_MDFE_SEGURO JOIN "
      "KAPRO_FIS.MDFE_DOCUMENTO MD ON MD.ID_MDFE = MS.ID_MDFE WHERE MD.ID_CTE = :ID AND "
      "A.NUMERO_AVERBACAO = :NUMERO",
      {id, protocolo});
  if (!averbacao.IsNullOrEmpty()) {
    db::Transaction tx(conn_);
    conn_.ExecSQL(
        "DELETE FROM KAPRO_FIS.MDFE_SEGURO_AVERBACAO WHERE ID_MDFE_SEGURO_AVERBACAO = :ID",
        {averbacao});
    tx.Commit();
  }
}

}  // namespace kapro
