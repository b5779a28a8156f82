// KAPRO_NFE.PKG_NOTA_FISCAL.GERAR_NFE: an outgoing invoice's NF-e made again from the invoice
// (after its referenced documents changed).
#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// GERAR_NFE(invoice, kind, function): the invoice's NF-e goes back to "D" (typed) without the
// text last sent, so the e-document manager builds it again from the invoice, its items and
// its referenced documents; one in process ("P", the authority may hold it) stays in process. An
// NF-e the authority already answered (authorised, denied, cancelled or closed) is refused; an
// invoice without NF-e has nothing to make again. Only the kinds whose items are written again
// are made again: the outgoing invoices ('F' billed, 'A' typed, 'DE' a return of cattle), the
// supply purchases the company issues as inbound invoices ('ES'), its cattle purchases ('FE' with
// species and described items, 'FEA' species only, 'FEM' described only) and its customers'
// returns ('DS').
Variant GerarNfe(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const std::string origem = Texto(call.Arg(1));
  const bool saida = origem == "F" || origem == "A" || origem == "DE";
  if (!saida && origem != "ES" && origem != "FE" && origem != "FEA" && origem != "FEM" &&
      origem != "DS")
    db::RaiseApplicationError(-20001, "A NF-e de origem " + origem + " não é gerada novamente.");
  const char* sql =
      saida ? "SELECT N.NOTA_SAIDA, NF.ID_NOTA_FISCAL, NF.SITUACAO FROM KAPRO_MAT.NOTA_SAIDA N "
              "LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE "
              "N.SEQUENCIAL_NOTA_SAIDA = :N"
            : "SELECT N.NOTA_ENTRADA, NF.ID_NOTA_FISCAL, NF.SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA "
              "N LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE "
              "N.SEQUENCIAL_NOTA_ENTRADA = :N";
  auto st = conn.Prepare(sql);
  st->SetParam("N", call.Arg(0));
  st->Execute();
  if (!st->Next()) {
    st->Close();
    db::RaiseApplicationError(-20001, std::string(saida ? "Nota de saída " : "Nota de entrada ") +
                                          Texto(call.Arg(0)) + " não encontrada.");
  }
  const std::string nota = Texto(st->Value(0));
  const Variant nfe = st->Value(1);
  const std::string situacao = Texto(st->Value(2));
  st->Close();
  if (nfe.IsNullOrEmpty()) return Variant();
  if (situacao == "A" || situacao == "G" || situacao == "C" || situacao == "E")
    db::RaiseApplicationError(-20001, "A NF-e da nota " + nota +
                                          " já foi respondida pela SEFAZ e não pode ser gerada "
                                          "novamente.");
  conn.ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = CASE WHEN SITUACAO = 'P' THEN 'P' ELSE 'D' "
      "END, ARQUIVO_TX2 = NULL WHERE ID_NOTA_FISCAL = :ID",
      {nfe});
  return Variant();
}

}  // namespace

void RegisterGeracaoNfe(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_NFE.PKG_NOTA_FISCAL.GERAR_NFE", {GerarNfe, 3, 3, {}});
}

}  // namespace kapro::database::routines
