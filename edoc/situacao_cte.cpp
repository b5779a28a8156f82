/*
 * Moves a CT-e through its situations in the database ('D' typing, 'P' processing, 'A' authorised,
 * 'G' denied, 'C' cancelled) and prepares the texts and warnings shown around those moves. A send
 * claims the document by turning 'D' into 'P'; the answer then comes back as a TRetornoManager,
 * which atualizarSituacaoCTe hands to the setter of its situation. Authorisation and cancellation
 * also carry the new situation to the freight bill. The checks before an operation work on the ids
 * stored in KAPRO.CLAUSULA_IN under key 1, so marcarSelecaoCTe has to fill them before
 * validarOperacaoCTe runs.
 */
#include "edoc/situacao_cte.h"

#include "core/exceptions.h"
#include "edoc/U_eDoc.h"
#include "edoc/dialogos_edoc.h"
#include "edoc/envio_nfe.h"
#include "edoc/grava_edoc.h"
#include "edoc/texto_edoc.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"

namespace kapro::edoc {

namespace {

// Ties the text of an emission mode to the number stored in FORMA_EMISSAO and to the operation
// mode, so both lookups below read one table.
struct ItemModo {
  const char* Item;
  int Codigo;
  TModoOperacaoCTe Modo;
};

// The numbers are stored values, not positions: 1 is also what setarSituacaoCTeDigitacao writes,
// and 5 is what setarFormaEmissaoCTe tests to keep a contingency's date and reason.
constexpr ItemModo kModos[] = {
    {"Normal", 1, TModoOperacaoCTe::moNormal}, {"FS-DA", 5, TModoOperacaoCTe::moFSDA},
    {"SVC-RS", 7, TModoOperacaoCTe::moSVCRS},  {"SVC-SP", 8, TModoOperacaoCTe::moSVCSP},
    {"EPEC", 2, TModoOperacaoCTe::moEPEC},     {"NFF", 3, TModoOperacaoCTe::moNFF},
};

// Every query that uses this condition must give KAPRO_FIS.CTE the alias C. The key 1 is the one
// marcarSelecaoCTe inserts under, so the two change together.
const char* const kSelecao = "C.ID_CTE IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1)";

}  // namespace

// The match is exact, case included: "EPEC" gives code 2, while "epec" falls through to a default
// TFormaEmissao.
TFormaEmissao formaEmissaoCTe(const std::string& item) {
  for (const ItemModo& m : kModos)
    if (item == m.Item) return {m.Codigo, m.Item, {}};
  return {};
}

// Unlike formaEmissaoCTe, this ignores case by raising both sides, and an unknown description is
// told apart by nullopt.
std::optional<TModoOperacaoCTe> modoOperacaoCTe(const std::string& descricao) {
  const std::string d = Maiusculas(descricao);
  for (const ItemModo& m : kModos)
    if (d == Maiusculas(m.Item)) return m.Modo;
  return std::nullopt;
}

bool pedeMotivoContingenciaCTe(TModoOperacaoCTe modo) {
  return modo != TModoOperacaoCTe::moNormal;
}

std::string mensagemModoCTe(const std::string& descricao) {
  // An unknown description gives nullopt, which is not equal to moNormal, so it gets the
  // contingency text with the description as received.
  if (modoOperacaoCTe(descricao) == TModoOperacaoCTe::moNormal)
    return "Modo de Emissão alterado com sucesso para Normal";
  return "Modo de Emissão alterado com sucesso para Contingência " + descricao +
         "\rInforme o Motivo da Contingência.";
}

namespace {

// A null situation comes back as an empty string and a stored one is trimmed, so callers compare
// plain letters.
std::string SituacaoCTe(db::Connection& conn, int64_t id) {
  const Variant v =
      conn.SelectValue("SELECT SITUACAO FROM KAPRO_FIS.CTE WHERE ID_CTE = :ID", {Variant(id)});
  return v.IsNullOrEmpty() ? std::string() : Trim(v.AsString());
}

Variant NumeroCTe(db::Connection& conn, int64_t id) {
  return conn.SelectValue("SELECT NUMERO_DOCUMENTO FROM KAPRO_FIS.CTE WHERE ID_CTE = :ID",
                          {Variant(id)});
}

// The rows it wrote.
int64_t EmProcessamento(db::Connection& conn, int64_t id, const char* condicao) {
  // The condition is glued straight after ":ID", so it must be empty or begin with a space and
  // AND. The count returned lets a caller see whether its condition held.
  return Grava(conn,
               std::string("UPDATE KAPRO_FIS.CTE SET SITUACAO = 'P', USUARIO_TRANSMISSAO = :U "
                           "WHERE ID_CTE = :ID") +
                   condicao,
               {Variant(Trim(UsuarioBanco(conn))), Variant(id)},
               "Problemas ao setar a CTe em processamento\r");
}

}  // namespace

// Sets 'P' whatever the current situation is; a send goes through setarSituacaoCTeEnvio instead,
// which demands 'D'.
void setarSituacaoCTeProcessamento(db::Connection& conn, int64_t id) {
  EmProcessamento(conn, id, "");
}

std::string setarSituacaoCTeEnvio(db::Connection& conn, int64_t id) {
  // Testing 'D' and writing 'P' in one statement lets only one send take the document: a second
  // one finds 'P', changes zero rows and gets the refusal text. An empty result means the send may
  // go on.
  if (EmProcessamento(conn, id, " AND SITUACAO = 'D'") > 0) return {};
  return RecusaEnvio({"CT-e", false}, NumeroCTe(conn, id), SituacaoCTe(conn, id));
}

// Going back to typing also puts the emission form back to 1, the "Normal" of kModos.
void setarSituacaoCTeDigitacao(db::Connection& conn, int64_t id) {
  Grava(conn, "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'D', FORMA_EMISSAO = 1 WHERE ID_CTE = :ID",
        {Variant(id)}, "Problemas ao setar a CTe em digitação\r");
}

namespace {

// The freight bill a CT-e was made of follows its situation ('A' authorised, 'C' cancelled):
// an authorised bill can no longer be released for alteration.
void AcompanhaFrete(db::Connection& conn, int64_t id, const char* situacao) {
  // A CT-e with no freight bill makes the subquery null, which equals no id, so no row changes.
  conn.ExecSQL(
      "UPDATE KAPRO_PEC.FRETE_CTRC SET SITUACAO_CTE = :S WHERE ID_FRETE_CTRC = (SELECT "
      "C.ID_FRETE_CTRC FROM KAPRO_FIS.CTE C WHERE C.ID_CTE = :ID)",
      {Variant(situacao), Variant(id)});
}

}  // namespace

// A CT-e sent without passing through processing takes the storing desk's user.
void setarSituacaoCTeAutorizado(db::Connection& conn, const TRetornoManager& r) {
  if (r.situacao != "A") return;
  // The date must come as DD/MM/YYYY HH24:MI:SS, and an empty one is stored as null. NVL keeps the
  // user recorded when the document went into processing.
  Grava(conn,
        "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'A', DATA_AUTORIZACAO = TO_DATE(:D, 'DD/MM/YYYY "
        "HH24:MI:SS'), NUMERO_PROTOCOLO = :P, USUARIO_TRANSMISSAO = NVL(USUARIO_TRANSMISSAO, "
        ":U) WHERE ID_CTE = :ID",
        {r.dataAutorizacao.empty() ? Variant::Null() : Variant(r.dataAutorizacao),
         Variant(r.protocolo), Variant(Trim(UsuarioBanco(conn))),
         Variant(static_cast<int64_t>(r.id_documento))},
        "Problemas ao setar a CTe para Autorizada\r");
  AcompanhaFrete(conn, static_cast<int64_t>(r.id_documento), "A");
}

namespace {

// The type becomes part of the block's text while id and date are bound; the callers pass the
// literals "G" for a denial and "C" for a cancellation.
void CancelarCTeBanco(db::Connection& conn, int64_t id, const Variant& data, const char* tipo,
                      const std::string& prefixo) {
  Grava(conn, std::string("BEGIN KAPRO_FIS.PKG_CTE.CANCELAR_CTE(:ID, :D, '") + tipo + "'); END;",
        {Variant(id), data}, prefixo);
}

}  // namespace

// Its failure is the database's message alone.
void setarSituacaoCTeDenegado(db::Connection& conn, int64_t id) {
  const std::string prefixo;
  // Only the update runs inside EmModoReplicacao; the package's cancellation, with type 'G' and
  // the server's date, comes after it.
  EmModoReplicacao(conn, [&] {
    Grava(conn, "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'G' WHERE ID_CTE = :ID", {Variant(id)},
          prefixo);
  });
  CancelarCTeBanco(conn, id, Variant(DataServidor(conn)), "G", prefixo);
}

// The type "R" also runs the package's cancellation, while "N" only records the situation, for a
// caller that has already run it. A null xmlCancelamento leaves the stored XML column as it is,
// and an empty date is written as null.
void setarSituacaoCTeCancelado(db::Connection& conn, int64_t id, const std::string& tipo,
                               const std::vector<std::string>* xmlCancelamento,
                               const std::string& dataCancelamento) {
  const std::string prefixo = "Problemas ao setar a CTe Cancelado\r";
  const Variant data = dataCancelamento.empty() ? Variant::Null() : Variant(dataCancelamento);
  EmModoReplicacao(conn, [&] {
    if (xmlCancelamento)
      Grava(conn,
            "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'C', XML_CANCELAMENTO = :X, DATA_CANCELAMENTO = "
            "TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS') WHERE ID_CTE = :ID",
            {Variant(TextoTx2(*xmlCancelamento)), data, Variant(id)}, prefixo);
    else
      Grava(conn,
            "UPDATE KAPRO_FIS.CTE SET SITUACAO = 'C', DATA_CANCELAMENTO = TO_DATE(:D, "
            "'DD/MM/YYYY HH24:MI:SS') WHERE ID_CTE = :ID",
            {data, Variant(id)}, prefixo);
  });
  // The package receives the server's current date, not dataCancelamento, which goes only to the
  // column.
  if (tipo == "R") CancelarCTeBanco(conn, id, Variant(DataServidor(conn)), "C", prefixo);
  AcompanhaFrete(conn, id, "C");
}

bool respondidoCTe(db::Connection& conn, int64_t id) {
  return Respondida(SituacaoCTe(conn, id));
}

void recusaReenvioCTe(db::Connection& conn, int64_t id) {
  RecusaReenvio({"CT-e", false}, NumeroCTe(conn, id), SituacaoCTe(conn, id));
}

// Applies an answer to the document it names. A 'D' without permiteDigitacao, or a letter not
// listed here, changes nothing.
void atualizarSituacaoCTe(db::Connection& conn, const TRetornoManager& r, bool permiteDigitacao) {
  const auto id = static_cast<int64_t>(r.id_documento);
  // A late 'P' or 'D' must not pull back a document that already has its answer; the other
  // situations skip this query and are applied directly.
  if ((r.situacao == "P" || r.situacao == "D") && respondidoCTe(conn, id)) return;
  if (r.situacao == "A")
    setarSituacaoCTeAutorizado(conn, r);
  else if (r.situacao == "G")
    setarSituacaoCTeDenegado(conn, id);
  else if (r.situacao == "C")
    setarSituacaoCTeCancelado(conn, id, "R", &r.XML, r.dataCancelamento);
  else if (r.situacao == "P")
    setarSituacaoCTeProcessamento(conn, id);
  else if (r.situacao == "D" && permiteDigitacao)
    setarSituacaoCTeDigitacao(conn, id);
}

// The given reason wins, then the one stored with the CT-e, then a fixed text, so the result is
// never blank when nothing was typed or stored.
std::string justificativaCancelamentoCTe(db::Connection& conn, int64_t id,
                                         const std::string& justificativa) {
  if (!Trim(justificativa).empty()) return justificativa;
  const Variant guardada = conn.SelectValue(
      "SELECT JUSTIFICATIVA_CANCELAMENTO FROM KAPRO_FIS.CTE WHERE ID_CTE = :ID", {Variant(id)});
  return guardada.IsNullOrEmpty() ? "Erro na Digitação da Nota Fiscal" : guardada.AsString();
}

// Differs from CancelarCTeBanco by its first letter: this one sets the package user first, takes
// the caller's date and rethrows a failure as Exception with the message unchanged.
void cancelarCTeBanco(db::Connection& conn, int64_t id, const std::string& data) {
  try {
    conn.ExecSQL("BEGIN KAPRO.PKG_KAPRO.SET_USUARIO(USER); END;");
    conn.ExecSQL("BEGIN KAPRO_FIS.PKG_CTE.CANCELAR_CTE(:ID, :D, 'C'); END;",
                 {Variant(id), Variant(data)});
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
}

void cancelarCTeEmitidoForaSistema(db::Connection& conn, int64_t id, const std::string& data) {
  db::Transaction t(conn);
  cancelarCTeBanco(conn, id, data);
  t.Commit();
  // Type "N" because cancelarCTeBanco has just run the package; "R" would run it a second time.
  // The null pointer leaves XML_CANCELAMENTO untouched.
  setarSituacaoCTeCancelado(conn, id, "N", nullptr, data);
}

// Records the cancellation's protocol, reason, user and date together with 'C'. It does not call
// the package's cancellation.
void registrarCancelamentoCTe(db::Connection& conn, int64_t id, const std::string& protocolo,
                              const std::string& justificativa,
                              const std::string& dataCancelamento) {
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.CTE SET NUMERO_PROTOCOLO_CANCELAMENTO = :P, JUSTIFICATIVA_CANCELAMENTO = "
      ":J, USUARIO_CANCELAMENTO = :U, DATA_CANCELAMENTO = TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS'), "
      "SITUACAO = 'C' WHERE ID_CTE = :ID",
      {Variant(protocolo), Variant(justificativa), Variant(Trim(UsuarioBanco(conn))),
       dataCancelamento.empty() ? Variant::Null() : Variant(dataCancelamento), Variant(id)});
  AcompanhaFrete(conn, id, "C");
}

void salvarXmlCTe(db::Connection& conn, const std::vector<std::string>& xml, int64_t id) {
  const std::string texto = TextoTx2(xml);
  // Blank text returns before the update, so an empty XML never overwrites the stored one.
  if (Trim(texto).empty()) return;
  try {
    conn.ExecSQL("UPDATE KAPRO_FIS.CTE SET ARQUIVO_CTE = :X WHERE ID_CTE = :ID",
                 {Variant(texto), Variant(id)});
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao setar o XML no CTe!\r") + e.what());
  }
}

void setarFormaEmissaoCTe(db::Connection& conn, TCTe& cte, const TFormaEmissao& forma,
                          const std::string& motivo) {
  cte.descricaoFormaEmissao = forma.descricao;
  // Only FS-DA keeps a contingency date and reason. Any other form writes null to both, which
  // clears what an earlier contingency left.
  const bool fsda = forma.codigo == 5;
  Grava(conn,
        "UPDATE KAPRO_FIS.CTE SET FORMA_EMISSAO = :F, CONTINGENCIA_DATA = :D, "
        "CONTINGENCIA_JUSTIFICATIVA = :J WHERE ID_CTE = :ID",
        {Variant(forma.codigo), fsda ? Variant(DataServidor(conn)) : Variant::Null(),
         fsda && !motivo.empty() ? Variant(motivo) : Variant::Null(), Variant(cte.id_cte)},
        "Problemas ao setar a forma de Emissão do CTe! ");
}

// A cancellation, or an FS-DA still in processing, shows its description alone in green. The
// others carry the return code too: number 12, code 100 and description "Autorizado" give "CTe: 12
// : Resultado: 100  Autorizado", green for 'A', red for 'P', 'D' and 'G', black otherwise.
LinhaLogCTe resultadoCTe(const TRetornoManager& r) {
  const std::string inicio = "CTe: " + r.numero_documento + " : Resultado: ";
  if (r.situacao == "C" || (r.situacao == "P" && r.descricaoFormaEmissao == "FS-DA"))
    return {inicio + r.descricaoRetorno, kCorVerde};
  const std::string texto = inicio + Trim(r.codigoRetorno) + "  " + r.descricaoRetorno;
  if (r.situacao == "P" || r.situacao == "D" || r.situacao == "G") return {texto, kCorVermelho};
  return {texto, r.situacao == "A" ? kCorVerde : kCorPreto};
}

// Collects every warning instead of stopping at the first; an empty list means the operation may
// proceed. 'E' is a send, and any other letter is treated as resolving documents in processing.
std::vector<std::string> validarOperacaoCTe(db::Connection& conn, char operacao,
                                            const TFormaEmissao& forma, const std::string& motivo,
                                            bool conferirNotas) {
  const bool envio = operacao == 'E';
  std::vector<std::string> avisos;
  const auto conta = [&conn](const std::string& sql) { return conn.SelectValue(sql).AsInteger(); };
  if (conta(std::string("SELECT COUNT(*) FROM KAPRO_FIS.CTE C WHERE ") + kSelecao) == 0)
    avisos.push_back("Atenção! Selecione um CTe para prosseguir! ");
  // NVL turns a null situation into a blank, so the row counts as wrong; a bare comparison with
  // null would let it pass unnoticed.
  if (conta(std::string("SELECT COUNT(*) FROM KAPRO_FIS.CTE C WHERE ") + kSelecao +
            " AND (NVL(C.FECHADO, 0) = 0 OR NVL(C.SITUACAO, ' ') <> '" + (envio ? "D" : "P") +
            "')") > 0)
    avisos.push_back(envio ? "Atenção! Somente é permitido enviar CTe fechado e em "
                             "Digitação!\rUtilize o botão resolver caso tenha CTe em Processamento."
                           : "Atenção! Somente é permitido resolver CTe em Processamento!\rUtilize "
                             "o botão enviar caso tenha CTe em Digitação.");
  // Only a send looks at the invoices behind the trips. Two pending ones on CT-e 10 are listed as
  // "CTe 10 - NFe 55,CTe 10 - NFe 56".
  if (conferirNotas && envio) {
    data::Query q(&conn);
    q.SQL.SetText(
        std::string("SELECT C.NUMERO_DOCUMENTO CTE, N.NUMERO_DOCUMENTO NFE FROM KAPRO_FIS.CTE C "
                    "JOIN KAPRO_FIS.CTE_VIAGEM V ON V.ID_CTE = C.ID_CTE JOIN "
                    "KAPRO_FIS.CTE_VIAGEM_PEDIDO VP ON VP.ID_CTE_VIAGEM = V.ID_CTE_VIAGEM JOIN "
                    "KAPRO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA "
                    "JOIN KAPRO_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL WHERE ") +
        kSelecao +
        " AND NVL(N.SITUACAO, ' ') <> 'A' ORDER BY C.NUMERO_DOCUMENTO, N.NUMERO_DOCUMENTO");
    q.Open();
    std::string lista;
    for (q.First(); !q.Eof(); q.Next())
      lista += (lista.empty() ? "" : ",") + ("CTe " + q.FieldByName("CTE").AsString() + " - NFe " +
                                             q.FieldByName("NFE").AsString());
    if (!lista.empty())
      avisos.push_back(
          "Atenção! O(s) CTe(s) possuem NFe(s) que ainda não foram Autorizadas!\rVerifique: \r" +
          lista);
  }
  if (envio && forma.descricao == "FS-DA" && Trim(motivo).empty())
    avisos.push_back("Atenção! Informe o motivo da Contingência para prosseguir! ");
  return avisos;
}

// Stores the ids of the rows whose SEL is "1" under key 1. The walk moves the grid's cursor, so
// the current row is noted first and restored at the end; a closed grid is left alone.
void marcarSelecaoCTe(db::Connection& conn, data::DataSet& grade) {
  if (!grade.Active()) return;
  const int posicao = grade.RecNo();
  for (grade.First(); !grade.Eof(); grade.Next())
    if (Texto(grade.FieldByName("SEL")) == "1")
      InsereClausulaIn(conn, 1, Variant(grade.FieldByName("ID_CTE").AsFloat()));
  if (posicao > 0) grade.SetRecNo(posicao);
}

}  // namespace kapro::edoc
