// KAPRO_VEN.PKG_DEVOLUCAO_PEDIDO of the goods-return wizard: the return record, the update of the
// returned order's items and the undoing of both when the return is given up; the invoice
// numbers of an order the return detail shows.
#include <string>
#include <vector>

#include "database/routines/routines.h"

namespace kapro::database::routines {
namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

Variant NuloSeZero(const Variant& v) {
  return v.IsNullOrEmpty() || v.AsFloat() == 0 ? Variant::Null() : v;
}

// INCLUI_DEVOLUCAO(pedido, nota, motivo, tipo, pedido_abatimento, OUT id): records the return of
// the order's invoice with its reason and kind; a pedido_abatimento of 0 counts as none.
Variant IncluiDevolucao(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  if (call.Arg(0).IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "Pedido devolvido não informado.");
  const std::string tipo = Texto(call.Arg(3));
  if (tipo.size() != 1 || std::string("DBQRO").find(tipo) == std::string::npos)
    db::RaiseApplicationError(-20001, "Tipo de devolução inválido: " + tipo + ".");
  const Variant id = conn.SelectValue("SELECT KAPRO_VEN.SQ_DEVOLUCAO_PEDIDO.NEXTVAL FROM DUAL");
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.DEVOLUCAO_PEDIDO (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO, DATA, "
      "SEQUENCIAL_NOTA_SAIDA, CODIGO_MOTIVO_DEVOLUCAO, TIPO_DEVOLUCAO, "
      "SEQUENCIAL_PEDIDO_ABATIMENTO, USUARIO) VALUES (:ID, :PEDIDO, SYSDATE, :NOTA, :MOTIVO, "
      ":TIPO, :ABATIMENTO, USER)",
      {id, call.Arg(0), NuloSeZero(call.Arg(1)), call.Arg(2), Variant(tipo),
       NuloSeZero(call.Arg(4))});
  call.Args.resize(6);
  call.Args[5] = id;
  return Variant();
}

// ATUALIZA_PEDIDO(id, pedido, motivo, produto, tipo, desconto, quantidade, pedido_abatimento):
// the returned quantity, discount, reason and kind on the order's items of the product, their
// values before kept under the return.
Variant AtualizaPedido(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant id = call.Arg(0), pedido = call.Arg(1), produto = call.Arg(3);
  if (conn.SelectValue("SELECT 1 FROM KAPRO_VEN.DEVOLUCAO_PEDIDO WHERE ID_DEVOLUCAO_PEDIDO = :ID",
                       {id})
          .IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "Devolução " + Texto(id) + " não cadastrada.");
  const std::vector<Variant> chave{pedido, produto};
  const char* const kItens =
      " FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND SEQUENCIAL_PRODUTO = :P";
  if (conn.SelectValue(std::string("SELECT COUNT(*)") + kItens, chave).AsInteger() == 0)
    db::RaiseApplicationError(
        -20001, "O produto " + Texto(produto) + " não pertence ao pedido " + Texto(pedido) + ".");
  conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.DEVOLUCAO_PEDIDO_ITEM (ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_ITEM, "
      "QUANTIDADE_DEVOLVIDA, DESCONTO, QUANTIDADE_DEVOLVIDA_ANTERIOR, DESCONTO_ANTERIOR, "
      "CODIGO_MOTIVO_ANTERIOR, TIPO_DEVOLUCAO_ANTERIOR) SELECT :ID, SEQUENCIAL_ITEM, :QTD, :DESC, "
      "QUANTIDADE_DEVOLVIDA, DESCONTO, CODIGO_MOTIVO_DEVOLUCAO, TIPO_DEVOLUCAO" +
          std::string(kItens),
      {id, call.Arg(6), call.Arg(5), pedido, produto});
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_DEVOLVIDA = NVL(QUANTIDADE_DEVOLVIDA, 0) + "
      "NVL(:QTD, 0), DESCONTO = NVL(:DESC, 0), CODIGO_MOTIVO_DEVOLUCAO = :MOTIVO, "
      "TIPO_DEVOLUCAO = :TIPO WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND SEQUENCIAL_PRODUTO = :P",
      {call.Arg(6), call.Arg(5), call.Arg(2), call.Arg(4), pedido, produto});
  return Variant();
}

// EXCLUI_DEVOLUCAO(id): puts the items back as they were before the return and removes the
// return with its links to instructions, payable titles and re-billing orders.
Variant ExcluiDevolucao(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const std::vector<Variant> id{call.Arg(0)};
  auto q = conn.Prepare(
      "SELECT SEQUENCIAL_ITEM, QUANTIDADE_DEVOLVIDA_ANTERIOR, DESCONTO_ANTERIOR, "
      "CODIGO_MOTIVO_ANTERIOR, TIPO_DEVOLUCAO_ANTERIOR FROM KAPRO_VEN.DEVOLUCAO_PEDIDO_ITEM "
      "WHERE ID_DEVOLUCAO_PEDIDO = :ID");
  q->SetParam("ID", call.Arg(0));
  q->Execute();
  std::vector<std::vector<Variant>> anteriores;
  while (q->Next())
    anteriores.push_back({q->Value(1), q->Value(2), q->Value(3), q->Value(4), q->Value(0)});
  q->Close();
  for (const std::vector<Variant>& a : anteriores)
    conn.ExecSQL(
        "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_DEVOLVIDA = :Q, DESCONTO = :D, "
        "CODIGO_MOTIVO_DEVOLUCAO = :M, TIPO_DEVOLUCAO = :T WHERE SEQUENCIAL_ITEM = :I",
        a);
  for (const char* tabela : {"KAPRO_VEN.DEVOLUCAO_PEDIDO_ITEM", "KAPRO_VEN.DEVOLUCAO_PEDIDO_PAGAR",
                             "KAPRO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO",
                             "KAPRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO", "KAPRO_VEN.DEVOLUCAO_PEDIDO"})
    conn.ExecSQL(std::string("DELETE FROM ") + tabela + " WHERE ID_DEVOLUCAO_PEDIDO = :ID", id);
  return Variant();
}

// KAPRO_VEN.NOTAS_PEDIDO(pedido): the numbers of the order's outgoing invoices, in order,
// separated by ", "; empty without any.
Variant NotasPedido(db::RoutineCall& call) {
  auto q = call.Conn.Prepare(
      "SELECT NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :P "
      "ORDER BY SEQUENCIAL_NOTA_SAIDA");
  q->SetParam("P", call.Arg(0));
  q->Execute();
  std::string notas;
  while (q->Next()) notas += (notas.empty() ? "" : ", ") + Texto(q->Value(0));
  return Variant(notas);
}

}  // namespace

void RegisterDevolucaoPedido(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_VEN.PKG_DEVOLUCAO_PEDIDO.INCLUI_DEVOLUCAO",
                       {IncluiDevolucao,
                        6,
                        6,
                        {db::ParamMode::In, db::ParamMode::In, db::ParamMode::In, db::ParamMode::In,
                         db::ParamMode::In, db::ParamMode::Out}});
  conn.RegisterRoutine("KAPRO_VEN.PKG_DEVOLUCAO_PEDIDO.ATUALIZA_PEDIDO",
                       {AtualizaPedido, 8, 8, {}});
  conn.RegisterRoutine("KAPRO_VEN.PKG_DEVOLUCAO_PEDIDO.EXCLUI_DEVOLUCAO",
                       {ExcluiDevolucao, 1, 1, {}});
  conn.RegisterRoutine("KAPRO_VEN.NOTAS_PEDIDO", SoLeitura(Funcao(1, NotasPedido)));
}

}  // namespace kapro::database::routines
