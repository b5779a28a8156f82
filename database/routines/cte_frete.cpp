// KAPRO_FIS.PKG_CTE of the trips and freight letters: the reversal of a CT-e's billing and the
// inbound invoice that pays a freight letter's subcontracted carrier.
#include <vector>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The CT-e's receivable titles and their links go, the bill opens again for typing; a title
// with an amount received or settled refuses the whole call.
void DesfazFaturamento(db::Connection& conn, const Variant& id) {
  if (conn.SelectValue("SELECT 1 FROM KAPRO_FIS.CTE WHERE ID_CTE = :ID", {id}).IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "CT-e " + Texto(id) + " não encontrado.");
  ExcluiTitulosCte(conn, id, "não pode ter o faturamento desfeito");
  conn.ExecSQL("UPDATE KAPRO_FIS.CTE SET FECHADO = 0 WHERE ID_CTE = :ID", {id});
}

// DESFATURAR_CTE(trip, CT-e): the CT-e must be a bill of the trip.
Variant DesfaturarCte(db::RoutineCall& call) {
  const Variant viagem = call.Arg(0), id = call.Arg(1);
  if (call.Conn
          .SelectValue(
              "SELECT 1 FROM KAPRO_FIS.CTE_VIAGEM WHERE ID_CTE_VIAGEM = :V AND ID_CTE = :ID",
              {viagem, id})
          .IsNullOrEmpty())
    db::RaiseApplicationError(
        -20001, "O CT-e " + Texto(id) + " não pertence à viagem " + Texto(viagem) + ".");
  DesfazFaturamento(call.Conn, id);
  return Variant();
}

// DESFATURAR_CTE_ROMANEIO(0, CT-e): a bill reached through a load list's invoices.
Variant DesfaturarCteRomaneio(db::RoutineCall& call) {
  DesfazFaturamento(call.Conn, call.Arg(1));
  return Variant();
}

// GERAR_NOTA_ENTRADA_CARTA_FRETE(CT-e): an open inbound invoice of the CT-e's company for each
// of its freight letters that has none, from the supplier with the subcontracted carrier's
// CPF/CNPJ, numbered and dated as the letter is issued, of the subcontracting total.
Variant GerarNotaEntradaCartaFrete(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant id = call.Arg(0);
  auto cartas = conn.Prepare(
      "SELECT CF.SEQUENCIAL_CARTA_FRETE, CF.SERIE, CF.NUMERO, C.CODIGO_EMPRESA, "
      "NVL(S.TOTAL_SUBCONTRATACAO, 0), E.NOME, E.CPF_CNPJ, (SELECT MIN(F.CODIGO_FORNECEDOR) FROM "
      "KAPRO_MAT.FORNECEDOR F WHERE F.CGC = E.CPF_CNPJ) FROM KAPRO_FIS.CTE_CARTA_FRETE CF JOIN "
      "KAPRO_FIS.CTE C ON C.ID_CTE = CF.ID_CTE JOIN KAPRO_FIS.CTE_SUBCONTRATACAO S ON S.ID_CTE = "
      "C.ID_CTE JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = S.ID_ENTIDADE_SUBCONTRATADO WHERE "
      "CF.ID_CTE = :ID AND NOT EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA NE WHERE "
      "NE.SEQUENCIAL_CARTA_FRETE = CF.SEQUENCIAL_CARTA_FRETE) ORDER BY CF.SEQUENCIAL_CARTA_FRETE");
  cartas->SetParam("ID", id);
  cartas->Execute();
  std::vector<std::vector<Variant>> linhas;
  while (cartas->Next()) {
    std::vector<Variant> linha;
    for (int i = 0; i < 8; ++i) linha.push_back(cartas->Value(i));
    linhas.push_back(std::move(linha));
  }
  cartas->Close();
  for (const std::vector<Variant>& l : linhas) {
    if (l[7].IsNullOrEmpty())
      db::RaiseApplicationError(-20001, "O subcontratado " + Texto(l[5]) + " (" + Texto(l[6]) +
                                            ") não está cadastrado como fornecedor.");
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
        "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, VALOR_TOTAL, "
        "VALOR_SERVICO, SITUACAO, SEQUENCIAL_CARTA_FRETE, DATA_CRIACAO) VALUES "
        "(KAPRO_MAT.SQ_NOTA_ENTRADA.NEXTVAL, :E, :F, :N, :S, TRUNC(SYSDATE), TRUNC(SYSDATE), :T, "
        ":T, 'A', :CF, SYSDATE)",
        {l[3], l[7], Variant(Texto(l[2])), Variant(Texto(l[1])), l[4], l[0]});
  }
  return Variant();
}

}  // namespace

void RegisterCteFrete(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_FIS.PKG_CTE.DESFATURAR_CTE", {DesfaturarCte, 2, 2, {}});
  conn.RegisterRoutine("KAPRO_FIS.PKG_CTE.DESFATURAR_CTE_ROMANEIO",
                       {DesfaturarCteRomaneio, 2, 2, {}});
  conn.RegisterRoutine("KAPRO_FIS.PKG_CTE.GERAR_NOTA_ENTRADA_CARTA_FRETE",
                       {GerarNotaEntradaCartaFrete, 1, 1, {}});
}

}  // namespace kapro::database::routines
