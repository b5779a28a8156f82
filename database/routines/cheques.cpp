#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

db::RoutineSpec UmArgumento(db::RoutineBody body) {
  db::RoutineSpec spec;
  spec.Body = std::move(body);
  spec.MinArgs = 1;
  spec.MaxArgs = 1;
  return spec;
}

}  // namespace

void RegisterCheques(db::Connection& conn) {
  // Who a payable title pays: the supplier's name, else the client's; Null for no title.
  conn.RegisterRoutine(
      "KAPRO_FIN.DESCRICAO_TITULO", UmArgumento([](db::RoutineCall& call) {
        return call.Conn.SelectValue(
            "SELECT NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) FROM KAPRO_FIN.TITULO_PAGAR T "
            "LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR "
            "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
            "WHERE T.SEQUENCIAL_TITULO_PAGAR = :TITULO",
            {call.Arg(0)});
      }));
  // The titles a bank movement pays, as "kind-number" separated by ", " in the order they
  // were paid; Null when it pays none.
  conn.RegisterRoutine(
      "KAPRO_FIN.F_TITULOS_PAGOS_CHEQUE", UmArgumento([](db::RoutineCall& call) {
        auto st = call.Conn.Prepare(
            "SELECT NVL(T.CODIGO_ESPECIE, '-') || '-' || T.NUMERO_TITULO "
            "FROM KAPRO_FIN.PAGAMENTO_TITULO P INNER JOIN KAPRO_FIN.TITULO_PAGAR T "
            "ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR "
            "WHERE P.SEQUENCIAL_MOVIMENTO_BANCARIO = :MOVIMENTO AND P.SEQUENCIAL_TITULO_PAGAR > 0 "
            "ORDER BY P.SEQUENCIAL_PAGAMENTO_TITULO");
        st->SetParam("MOVIMENTO", call.Arg(0));
        st->Execute();
        std::string lista;
        while (st->Next()) lista += (lista.empty() ? "" : ", ") + st->AsString(0);
        return lista.empty() ? Variant::Null() : Variant(lista);
      }));
}

}  // namespace kapro::database::routines
