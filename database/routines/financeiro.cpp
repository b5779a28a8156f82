#include <cmath>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

// 1 when the accounting account has child accounts, else 0.
Variant PossuiFilhos(db::RoutineCall& call) {
  if (call.Arg(0).IsNullOrEmpty()) return Variant(0.0);
  const Variant filho = call.Conn.SelectValue(
      "SELECT 1 FROM KAPRO_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_PAI = :CONTA", {call.Arg(0)});
  return Variant(filho.IsNullOrEmpty() ? 0.0 : 1.0);
}

// The day a title of the local company (argument 0) due on argument 1 falls due: the first day
// from that date on that is not a holiday of the company or of every company.
Variant VencimentoProrrogado(db::RoutineCall& call) {
  if (call.Arg(1).IsNullOrEmpty()) return Variant::Null();
  auto st = call.Conn.Prepare(
      "SELECT 1 FROM KAPRO_FIN.FERIADO WHERE DATA = :DATA "
      "AND (CODIGO_EMPRESA IS NULL OR CODIGO_EMPRESA = :EMPRESA)");
  st->SetParam("EMPRESA", call.Arg(0));
  TDateTime dia(std::floor(call.Arg(1).AsDateTime().Value));
  // A year of holidays in a row would be a broken calendar: the date then stays.
  for (int i = 0; i < 366; ++i) {
    st->SetParam("DATA", Variant(dia));
    st->Execute();
    const bool feriado = st->Next();
    st->Close();
    if (!feriado) return Variant(dia);
    dia = TDateTime(dia.Value + 1);
  }
  return Variant(TDateTime(std::floor(call.Arg(1).AsDateTime().Value)));
}

// The value of a title whose profit or loss is kept in another index (argument 0) at a date
// (argument 1): its profit/loss value, fixed at the quotation of that index on the due date,
// carried to the date by the same index. Without a quotation on the due date the value stays as
// it was fixed; a title without a profit/loss index has none.
Variant ValorTituloLucroPerda(db::RoutineCall& call) {
  auto st = call.Conn.Prepare(
      "SELECT T.VALOR_LUCRO_PERDA, KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE_LUCRO_PERDA, "
      "T.DATA_VENCIMENTO), KAPRO_FIN.VALOR_INDICE(T.CODIGO_INDICE_LUCRO_PERDA, :DIA) "
      "FROM KAPRO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :TITULO "
      "AND T.CODIGO_INDICE_LUCRO_PERDA IS NOT NULL");
  st->SetParam("TITULO", call.Arg(0));
  st->SetParam("DIA", call.Arg(1));
  st->Execute();
  if (!st->Next() || st->IsNull(0)) return Variant::Null();
  const double valor = st->AsFloat(0);
  const double vencimento = st->AsFloat(1);
  if (vencimento == 0 || call.Arg(1).IsNullOrEmpty()) return Variant(valor);
  return Variant(valor * st->AsFloat(2) / vencimento);
}

}  // namespace

void RegisterFinanceiro(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS",
                       Funcao(1, PossuiFilhos, db::FieldType::Float));
  conn.RegisterRoutine("KAPRO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO",
                       Funcao(2, VencimentoProrrogado, db::FieldType::Date));
  conn.RegisterRoutine("KAPRO_FIN.VALOR_TITULO_LUCRO_PERDA",
                       Funcao(2, ValorTituloLucroPerda, db::FieldType::Float));
}

}  // namespace kapro::database::routines
