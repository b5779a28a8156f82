// The outside credit financing of the invoices of customers analysed by credit form 2: the
// pre-authorisations revalidated before a send, the billing and the boletos reported after it,
// the billing cancelled with the invoice. Each step is a call of KAPRO_VEN.PKG_SUPPLIER_PAY.
#include "edoc/U_eDoc.h"
#include "framework/db/helpers.h"

namespace kapro {

namespace {

// The invoices of list key 1 whose customer is financed and whose order exists; with `filtrar`
// only those the financing may hear of: authorised, or issued in FS-DA contingency and already
// in processing where the customer's credit type reports those at once.
void AbreSupplierPayClientes(data::Query& q, int filtrar) {
  q.SQL.SetText(
      "SELECT N.ID_NOTA_FISCAL, N.ESPECIE || ' ' || N.NUMERO_DOCUMENTO DOCUMENTO FROM "
      "KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = "
      "N.ID_NOTA_FISCAL JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO "
      "JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE LEFT JOIN "
      "KAPRO_FIN.TIPO_ANALISE_CREDITO T ON T.ID_TIPO_ANALISE_CREDITO = C.FORMA_ANALISE_CREDITO "
      "WHERE N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) AND "
      "NVL(C.FORMA_ANALISE_CREDITO, 0) = 2 AND (:FILTRAR = 0 OR (NVL(N.FORMA_EMISSAO, 1) <> 5 "
      "AND N.SITUACAO = 'A') OR (N.FORMA_EMISSAO = 5 AND (N.SITUACAO = 'A' OR "
      "(NVL(T.SUPPLIER_ENVIO_NFE_FSDA, 0) = 1 AND N.SITUACAO = 'P')))) ORDER BY "
      "N.NUMERO_DOCUMENTO, N.ID_NOTA_FISCAL");
  q.ParamByName("FILTRAR").SetValue(Variant(filtrar));
  q.Open();
}

void ChamaSupplierPay(db::Connection& conn, const char* procedimento, const Variant& nota) {
  conn.ExecSQL(
      std::string("BEGIN KAPRO_VEN.PKG_SUPPLIER_PAY.") + procedimento + "(:p_id_nota_fiscal); END;",
      {nota});
}

}  // namespace

void TF_eDoc::RevalidaPreAutorizacoesSupplier() {
  data::Query q(&conn_);
  AbreSupplierPayClientes(q, 0);
  for (q.First(); !q.Eof(); q.Next()) {
    exibirLog(
        "Supplier Pay - Validando Pré-Autorizações..." + q.FieldByName("DOCUMENTO").AsString(),
        kCorPreto);
    try {
      ChamaSupplierPay(conn_, "REVALIDARPREAUTORIZACAO", q.FieldByName("ID_NOTA_FISCAL").Value());
    } catch (const std::exception& e) {
      throw Exception(TraduzMensagemErro(conn_, e.what()));
    }
    exibirLog("", kCorVerde);
    exibirLog("Supplier Pay - Pré-Autorizações - Ok", kCorVerde);
  }
}

void TF_eDoc::EnviaFaturamentoSupplier() {
  data::Query q(&conn_);
  AbreSupplierPayClientes(q, 1);
  for (q.First(); !q.Eof(); q.Next()) {
    const Variant nota = q.FieldByName("ID_NOTA_FISCAL").Value();
    exibirLog("Supplier Pay - Enviando Faturamento ..." + q.FieldByName("DOCUMENTO").AsString(),
              kCorPreto);
    try {
      ChamaSupplierPay(conn_, "ENVIARFATURAMENTO", nota);
      exibirLog("Supplier Pay - Faturamento OK", kCorVerde);
    } catch (const std::exception& e) {
      // Left in processing, so the user resolves it again.
      setarSituacaoNFeProcessamento(static_cast<int64_t>(nota.AsFloat()));
      exibirLog(TraduzMensagemErro(conn_, e.what()), kCorVermelho);
    }
  }
}

void TF_eDoc::SolicitaBoletosSupplier() {
  data::Query q(&conn_);
  AbreSupplierPayClientes(q, 1);
  for (q.First(); !q.Eof(); q.Next()) {
    exibirLog("Supplier Pay - Solicitando Boletos ..." + q.FieldByName("DOCUMENTO").AsString(),
              kCorPreto);
    try {
      ChamaSupplierPay(conn_, "SOLICITARBOLETOS", q.FieldByName("ID_NOTA_FISCAL").Value());
      exibirLog("Supplier Pay - Boletos Ok", kCorVerde);
    } catch (const std::exception& e) {
      exibirLog(TraduzMensagemErro(conn_, e.what()), kCorVermelho);
    }
  }
}

void TF_eDoc::CancelaFaturamentoSupplier(double idNota) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT N.ID_NOTA_FISCAL FROM KAPRO_NFE.NOTA_FISCAL N JOIN KAPRO_MAT.NOTA_SAIDA S ON "
      "S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
      "S.SEQUENCIAL_PEDIDO JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
      "WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL AND NVL(C.FORMA_ANALISE_CREDITO, 0) = 2 AND "
      "P.SUPPLIER_CODIGO_TRANSACAO IS NOT NULL AND N.DATA_CANCELAMENTO IS NOT NULL AND "
      "N.SUPPLIER_PAY_DATA_CANCELADA IS NULL");
  q.ParamByName("ID_NOTA_FISCAL").SetValue(Variant(idNota));
  q.Open();
  if (q.IsEmpty()) return;
  exibirLog("Supplier Pay - Solicitando Cancelamento ...", kCorPreto);
  // Its own transaction, or the caller's when one is open.
  const bool propria = !conn_.InTransaction();
  try {
    if (propria) conn_.StartTransaction();
    ChamaSupplierPay(conn_, "CANCELARFATURAMENTO", Variant(idNota));
    if (propria) conn_.Commit();
    q.Close();
  } catch (const std::exception& e) {
    if (propria && conn_.InTransaction()) conn_.Rollback();
    const std::string mensagem = TraduzMensagemErro(conn_, e.what());
    setarSituacaoNFeProcessamento(static_cast<int64_t>(idNota));
    throw Exception(mensagem);
  }
  exibirLog("Supplier Pay - Cancelamento Ok", kCorVerde);
}

void TF_eDoc::SupplierPayAposResolver(data::Query& notas) {
  EnviaFaturamentoSupplier();
  SolicitaBoletosSupplier();
  for (notas.First(); !notas.Eof(); notas.Next())
    CancelaFaturamentoSupplier(notas.FieldByName("ID_NOTA_FISCAL").AsFloat());
}

}  // namespace kapro
