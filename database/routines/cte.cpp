// KAPRO_FIS.PKG_CTE: the database side of a CT-e that the authority cancelled or denied, and the
// texts of its situation and emission form.
#include <span>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// CANCELAR_CTE(id, data, tipo): tipo 'C' a cancellation on `data` (a date, or its text
// "dd/mm/yyyy hh24:mi:ss"; a date the CT-e already holds is kept), 'G' a denial. The CT-e's
// receivable titles go with it; a title with an amount received or settled refuses the whole call.
// The situation letter is the manager's, once the authority confirms.
Variant CancelarCte(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant id = call.Arg(0);
  const std::string tipo = Texto(call.Arg(2));
  if (tipo != "C" && tipo != "G")
    db::RaiseApplicationError(-20001, "Tipo de cancelamento de CT-e inválido: \"" + tipo + "\".");
  if (conn.SelectValue("SELECT 1 FROM KAPRO_FIS.CTE WHERE ID_CTE = :ID", {id}).IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "CT-e " + Texto(id) + " não encontrado.");
  ExcluiTitulosCte(conn, id, "não pode ser cancelado");
  if (tipo == "C") {
    const Variant data = call.Arg(1);
    const bool texto = data.Type() == VarType::String;
    conn.ExecSQL(
        std::string("UPDATE KAPRO_FIS.CTE SET DATA_CANCELAMENTO = NVL(DATA_CANCELAMENTO, ") +
            (texto ? "TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS')" : ":D") +
            "), USUARIO_CANCELAMENTO = :U WHERE ID_CTE = :ID",
        {data, Variant(conn.Session().User), id});
  }
  return Variant();
}

// DESCRICAO_SITUACAO(letter): the situation of a CT-e.
Variant DescricaoSituacao(db::RoutineCall& call) {
  static const std::pair<const char*, const char*> kTextos[] = {
      {"D", "Digitação"}, {"P", "Processamento"}, {"A", "Autorizado"},
      {"G", "Denegado"},  {"C", "Cancelado"},     {"R", "Rejeitado"}};
  const std::string s = Texto(call.Arg(0));
  for (const auto& [letra, texto] : kTextos)
    if (s == letra) return Variant(texto);
  return s.empty() ? Variant::Null() : Variant(s);
}

}  // namespace

void ExcluiTitulosCte(db::Connection& conn, const Variant& id, const std::string& recusa) {
  if (conn.SelectValue(
              "SELECT COUNT(*) FROM KAPRO_FIS.CTE_TITULO_RECEBER C JOIN KAPRO_FIN.TITULO_RECEBER T "
              "ON T.SEQUENCIAL_TITULO_RECEBER = C.SEQUENCIAL_TITULO_RECEBER WHERE C.ID_CTE = :ID "
              "AND (NVL(T.VALOR_RECEBIDO, 0) > 0 OR T.DATA_BAIXA IS NOT NULL)",
              {id})
          .AsInteger() > 0)
    db::RaiseApplicationError(
        -20001, "O CT-e " + Texto(id) + " possui título a receber baixado e " + recusa + ".");
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT "
      "SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIS.CTE_TITULO_RECEBER WHERE ID_CTE = :ID)",
      {id});
  conn.ExecSQL("DELETE FROM KAPRO_FIS.CTE_TITULO_RECEBER WHERE ID_CTE = :ID", {id});
}

void RegisterCte(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_FIS.PKG_CTE.CANCELAR_CTE", {CancelarCte, 3, 3, {}});
  conn.RegisterRoutine("KAPRO_FIS.PKG_CTE.DESCRICAO_SITUACAO",
                       SoLeitura(Funcao(1, DescricaoSituacao)));
}

}  // namespace kapro::database::routines
