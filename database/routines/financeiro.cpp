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

}  // namespace

void RegisterFinanceiro(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", Funcao(1, PossuiFilhos));
  conn.RegisterRoutine("KAPRO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO",
                       Funcao(2, VencimentoProrrogado));
}

}  // namespace kapro::database::routines
