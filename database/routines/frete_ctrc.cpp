// KAPRO_PEC.PKG_FRETE_CTRC of the road freight bill list: the financial documents of a bill
// (its payable title to the freight supplier and its receivable title from the payer), their
// undoing and the cancellation of a bill.
#include <string>

#include "database/routines/routines.h"

namespace kapro::database::routines {
namespace {

bool Zero(const Variant& v) {
  return v.IsNullOrEmpty() || v.AsFloat() == 0;
}

// The bill's row, refused when it does not exist.
void ExigeFrete(db::Connection& conn, const Variant& id) {
  if (conn.SelectValue("SELECT 1 FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", {id})
          .IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "Frete CTRC " + id.AsString() + " não cadastrado.");
}

// Deletes the titles GERA_NOTA made for the bill; a settled title refuses the whole undo.
void DesfazTitulos(db::Connection& conn, const Variant& id) {
  const Variant pagar = conn.SelectValue(
      "SELECT SEQUENCIAL_TITULO_PAGAR FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", {id});
  const Variant receber = conn.SelectValue(
      "SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", {id});
  if (!pagar.IsNullOrEmpty() && !conn.SelectValue("SELECT DATA_BAIXA FROM KAPRO_FIN.TITULO_PAGAR "
                                                  "WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                                                  {pagar})
                                     .IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "O título a pagar do frete já foi baixado.");
  if (!receber.IsNullOrEmpty() &&
      !conn.SelectValue("SELECT DATA_BAIXA FROM KAPRO_FIN.TITULO_RECEBER "
                        "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                        {receber})
           .IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "O título a receber do frete já foi baixado.");
  if (!pagar.IsNullOrEmpty())
    conn.ExecSQL("DELETE FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T", {pagar});
  if (!receber.IsNullOrEmpty())
    conn.ExecSQL("DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                 {receber});
  conn.ExecSQL(
      "UPDATE KAPRO_PEC.FRETE_CTRC SET SEQUENCIAL_TITULO_PAGAR = NULL, "
      "SEQUENCIAL_TITULO_RECEBER = NULL WHERE ID_FRETE_CTRC = :ID",
      {id});
}

// GERA_NOTA(id, objeto_custo_pagar, observacao, vencimento_pagar, objeto_custo_receber,
// especie_cobranca_receber, vencimento_receber, observacao_receber, empenho_receber,
// empenho_pagar). The payable side (an account or a cost object other than 0) gives a payable
// title of the bill's total to the company's freight supplier; the receivable side (a
// collection species) a receivable title of the total from the payer (the sender when QUEMPAGA
// is 0, else the recipient), which must be a customer. A bill already generated keeps its
// titles, so printing a bill released for emission generates nothing twice.
Variant GeraNota(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant id = call.Arg(0);
  ExigeFrete(conn, id);
  auto frete = conn.Prepare(
      "SELECT F.CODIGO_EMPRESA, F.NUMERO_CTRC, F.VALOR_TOTAL, F.QUEMPAGA, "
      "F.ID_ENTIDADE_REMETENTE, F.ID_ENTIDADE_DESTINATARIO, F.SEQUENCIAL_TITULO_PAGAR, "
      "F.SEQUENCIAL_TITULO_RECEBER, P.FORNECEDOR_FRETE, P.ESPECIE_NOTA_FRETE "
      "FROM KAPRO_PEC.FRETE_CTRC F LEFT JOIN KAPRO_VEN.PARAMETROS P "
      "ON P.CODIGO_EMPRESA = F.CODIGO_EMPRESA WHERE F.ID_FRETE_CTRC = :ID");
  frete->SetParam("ID", id);
  frete->Execute();
  frete->Next();
  const Variant empresa = frete->Value(0), total = frete->Value(2);
  const std::string numero = "CTRC" + frete->Value(1).AsString();
  const bool pagar = !Zero(call.Arg(9)) || call.Arg(1).IsNullOrEmpty() || !Zero(call.Arg(1));
  const bool receber = !Zero(call.Arg(5));
  if (pagar && frete->Value(6).IsNullOrEmpty()) {
    if (Zero(frete->Value(8)))
      db::RaiseApplicationError(-20001, "Fornecedor do título de frete não configurado.");
    const Variant titulo = conn.SelectValue("SELECT KAPRO_FIN.SQ_TITULO_PAGAR.NEXTVAL FROM DUAL");
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
        "CODIGO_FORNECEDOR, NUMERO_TITULO, TIPO_DOCUMENTO, DATA_EMISSAO, DATA_VENCIMENTO, "
        "VALOR_TITULO) VALUES (:T, :E, :F, :N, 'CT', TRUNC(SYSDATE), TRUNC(:V), :VALOR)",
        {titulo, empresa, frete->Value(8), Variant(numero), call.Arg(3), total});
    conn.ExecSQL(
        "UPDATE KAPRO_PEC.FRETE_CTRC SET SEQUENCIAL_TITULO_PAGAR = :T WHERE ID_FRETE_CTRC = :ID",
        {titulo, id});
  }
  if (receber && frete->Value(7).IsNullOrEmpty()) {
    const Variant pagador = Zero(frete->Value(3)) ? frete->Value(4) : frete->Value(5);
    const Variant cliente = conn.SelectValue(
        "SELECT MIN(CODIGO_CLIENTE) FROM KAPRO_FIN.CLIENTE WHERE ID_ENTIDADE = :E", {pagador});
    if (cliente.IsNullOrEmpty())
      db::RaiseApplicationError(-20001, "O pagador do frete não está cadastrado como cliente.");
    const Variant especie = frete->Value(9).IsNullOrEmpty() ? Variant("CT") : frete->Value(9);
    const Variant titulo = conn.SelectValue("SELECT KAPRO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL");
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, DATA_EMISSAO, "
        "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, OBSERVACAO) VALUES (:T, :E, :C, :N, "
        ":ESP, :COB, TRUNC(SYSDATE), TRUNC(:V), TRUNC(:V2), :VALOR, :OBS)",
        {titulo, empresa, cliente, Variant(numero), especie, call.Arg(5), call.Arg(6), call.Arg(6),
         Variant(total.IsNullOrEmpty() ? Variant(0) : total), call.Arg(7)});
    conn.ExecSQL(
        "UPDATE KAPRO_PEC.FRETE_CTRC SET SEQUENCIAL_TITULO_RECEBER = :T WHERE ID_FRETE_CTRC = :ID",
        {titulo, id});
  }
  return Variant();
}

// DESFAZER_NOTA(id): deletes what GERA_NOTA made, unless a title was settled.
Variant DesfazerNota(db::RoutineCall& call) {
  ExigeFrete(call.Conn, call.Arg(0));
  DesfazTitulos(call.Conn, call.Arg(0));
  return Variant();
}

// CANCELA_FRETE(id): a printed bill becomes 'C' with the cancelling user, its titles undone.
Variant CancelaFrete(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant id = call.Arg(0);
  ExigeFrete(conn, id);
  const Variant situacao =
      conn.SelectValue("SELECT SITUACAO FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", {id});
  if (situacao.AsString() != "I")
    db::RaiseApplicationError(-20001, "Somente um frete impresso pode ser cancelado.");
  DesfazTitulos(conn, id);
  conn.ExecSQL(
      "UPDATE KAPRO_PEC.FRETE_CTRC SET SITUACAO = 'C', USUARIO_CANCELAMENTO = USER "
      "WHERE ID_FRETE_CTRC = :ID",
      {id});
  return Variant();
}

}  // namespace

void RegisterFreteCtrc(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_PEC.PKG_FRETE_CTRC.GERA_NOTA", {GeraNota, 10, 10, {}});
  conn.RegisterRoutine("KAPRO_PEC.PKG_FRETE_CTRC.DESFAZER_NOTA", {DesfazerNota, 1, 1, {}});
  conn.RegisterRoutine("KAPRO_PEC.PKG_FRETE_CTRC.CANCELA_FRETE", {CancelaFrete, 1, 1, {}});
}

}  // namespace kapro::database::routines
