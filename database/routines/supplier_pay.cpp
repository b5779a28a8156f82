/*
 * Registers the four Supplier Pay procedures, which share one path: look up the invoice and its
 * order's transaction code, hand the request to the installed exchange, then log the answer. The
 * exchange sits in one process-wide slot behind a mutex, so it can be replaced while calls run.
 * Failures found on the way are raised as application error -20001.
 */
#include "database/routines/supplier_pay.h"

#include <mutex>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

std::mutex& Trava() {
  static std::mutex trava;
  return trava;
}

// Read or change this slot only while Trava() is held. It starts empty, which Chama refuses.
TrocaSupplierPay& Troca() {
  static TrocaSupplierPay troca;
  return troca;
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// One call of the financing for the invoice of the first argument: the invoice and its order's
// transaction checked, the exchange made, the answer recorded. Returns the invoice's id.
Variant Chama(db::RoutineCall& c, const std::string& operacao) {
  const Variant id = c.Arg(0);
  // The inner join reports an invoice without a NOTA_SAIDA row as not found, while the left join
  // keeps one without an order, which then fails on its empty transaction code.
  auto st = c.Conn.Prepare(
      "SELECT N.ESPECIE || ' ' || N.NUMERO_DOCUMENTO, P.SUPPLIER_CODIGO_TRANSACAO, "
      "N.VALOR_TOTAL FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_MAT.NOTA_SAIDA S ON "
      "S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL LEFT JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
      "S.SEQUENCIAL_PEDIDO WHERE N.ID_NOTA_FISCAL = :ID");
  st->SetParam(st->FindParam("ID"), id);
  st->Execute();
  if (id.IsNullOrEmpty() || !st->Next())
    db::RaiseApplicationError(-20001, "Nota fiscal " + Texto(id) + " não encontrada.");
  PedidoSupplierPay pedido;
  pedido.Operacao = operacao;
  pedido.IdNotaFiscal = id.AsFloat();
  pedido.Documento = st->AsString(0);
  pedido.CodigoTransacao = Texto(st->Value(1));
  pedido.Valor = st->Value(2).IsNullOrEmpty() ? 0 : st->Value(2).AsFloat();
  st.reset();
  if (pedido.CodigoTransacao.empty())
    db::RaiseApplicationError(
        -20001, "O pedido da nota " + pedido.Documento + " não possui transação Supplier Pay.");
  TrocaSupplierPay troca;
  {
    // The function is copied under the lock and called outside it, so a slow exchange blocks
    // neither other calls nor DefineTrocaSupplierPay.
    std::lock_guard<std::mutex> guarda(Trava());
    troca = Troca();
  }
  if (!troca)
    db::RaiseApplicationError(-20001,
                              "A integração Supplier Pay não está configurada neste sistema.");
  std::string resposta;
  try {
    resposta = troca(pedido);
  } catch (const std::exception& e) {
    // A refusal keeps its own text and never reaches the insert, so only answered calls are
    // logged.
    db::RaiseApplicationError(-20001, e.what());
  }
  c.Conn.ExecSQL(
      "INSERT INTO KAPRO_VEN.SUPPLIER_PAY_LOG (ID_SUPPLIER_PAY_LOG, ID_NOTA_FISCAL, OPERACAO, "
      "CODIGO_TRANSACAO, DATA, RESPOSTA) VALUES (KAPRO_VEN.SQ_SUPPLIER_PAY_LOG.NEXTVAL, :ID, :OP, "
      ":T, SYSDATE, :R)",
      {id, Variant(operacao), Variant(pedido.CodigoTransacao),
       resposta.empty() ? Variant::Null() : Variant(resposta)});
  return id;
}

}  // namespace

TrocaSupplierPay DefineTrocaSupplierPay(TrocaSupplierPay troca) {
  std::lock_guard<std::mutex> guarda(Trava());
  // After the swap the parameter holds the previous exchange; passing an empty function uninstalls
  // the current one.
  std::swap(Troca(), troca);
  return troca;
}

void RegisterSupplierPay(db::Connection& conn) {
  for (const char* operacao : {"REVALIDARPREAUTORIZACAO", "ENVIARFATURAMENTO", "SOLICITARBOLETOS"})
    conn.RegisterRoutine(std::string("KAPRO_VEN.PKG_SUPPLIER_PAY.") + operacao,
                         Funcao(1, [op = std::string(operacao)](db::RoutineCall& c) {
                           Chama(c, op);
                           return Variant::Null();
                         }));
  // The cancellation also dates the invoice's cancellation at the financing.
  conn.RegisterRoutine("KAPRO_VEN.PKG_SUPPLIER_PAY.CANCELARFATURAMENTO",
                       Funcao(1, [](db::RoutineCall& c) {
                         // Chama comes first, so a refused cancellation leaves the invoice's date
                         // as it was.
                         const Variant id = Chama(c, "CANCELARFATURAMENTO");
                         c.Conn.ExecSQL(
                             "UPDATE KAPRO_NFE.NOTA_FISCAL SET SUPPLIER_PAY_DATA_CANCELADA = "
                             "SYSDATE WHERE ID_NOTA_FISCAL = :ID",
                             {id});
                         return Variant::Null();
                       }));
}

}  // namespace kapro::database::routines
