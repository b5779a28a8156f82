/*
 * Drives a standalone invoice through its states by writing SITUACAO and running the database
 * packages that do the heavy work; the C++ side fixes the order of the calls and the transaction
 * around them. Closing validates first, counts the divergences and only then records the state and
 * the e-document. Cancelling from the list asks the receiving company first, then cancels the
 * invoice, returns its assets and writes off its titles. No state is kept between calls: what a
 * step needs is read from the database again.
 */
#include "standalone/fechamento_nota_avulsa.h"

#include <optional>
#include <vector>

#include "core/Rotinas.h"
#include "framework/app/link_banco.h"

namespace kapro::avulsa {

namespace {

// Null and empty read as 0, so an unfilled flag counts as off and an unfilled FRETE as no freight
// in the comparisons below.
double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

struct NotaFechamento {
  Variant Categoria, Serie, Empresa, Numero, Frete;
  bool Existe = false;
};

// A missing row gives a default NotaFechamento with Existe false. A found one is filled by
// position, so the SELECT columns must keep the order of the struct's fields.
NotaFechamento LeNota(db::Connection& conn, const Variant& nota) {
  auto q = conn.Prepare(
      "SELECT SEQUENCIAL_CATEGORIA_PEDIDO, SERIE, CODIGO_EMPRESA, NOTA_SAIDA, FRETE "
      "FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA");
  q->SetParam("NOTA", nota);
  q->Execute();
  NotaFechamento n;
  if (!q->Next()) return n;
  n = {q->Value(0), q->Value(1), q->Value(2), q->Value(3), q->Value(4), true};
  return n;
}

// Under a category with asset control, each asset an item of the invoice took goes back to where
// the item found it.
void DevolveBens(db::Connection& conn, const Variant& nota) {
  const Variant controle = conn.SelectValue(
      "SELECT C.CONTROLE_PATRIMONIAL FROM KAPRO_MAT.NOTA_SAIDA N JOIN KAPRO_VEN.CATEGORIA_PEDIDO C "
      "ON C.SEQUENCIAL_CATEGORIA_PEDIDO = N.SEQUENCIAL_CATEGORIA_PEDIDO "
      "WHERE N.SEQUENCIAL_NOTA_SAIDA = :NOTA",
      {nota});
  // Only the exact value 1 turns the control on; a Null flag becomes 0 and no asset is moved.
  if (Numero(controle) != 1) return;
  auto itens = conn.Prepare(
      "SELECT ID_BEM, OBJETO_CUSTO_BEM_ANTERIOR, ID_LOCAL_BEM_ANTERIOR, RESPONSAVEL_BEM_ANTERIOR, "
      "SITUACAO_ANTERIOR, OBSERVACAO_LOCAL_BEM_ANTERIOR FROM KAPRO_MAT.ITEM_NOTA_SERVICO "
      "WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND ID_BEM IS NOT NULL "
      "ORDER BY SEQUENCIAL_ITEM_NOTA_SERVICO");
  itens->SetParam("NOTA", nota);
  itens->Execute();
  // The rows are gathered first, so the query has been read to its end when ATUALIZA_BEM starts
  // changing data. The indexes follow the SELECT: b[0] is the asset, b[1] to b[5] its previous
  // values in column order.
  std::vector<std::vector<Variant>> bens;
  while (itens->Next())
    bens.push_back({itens->Value(0), itens->Value(1), itens->Value(2), itens->Value(3),
                    itens->Value(4), itens->Value(5)});
  for (const auto& b : bens)
    conn.ExecSQL(
        "BEGIN KAPRO_MAT.PKG_ITEM_NOTA_SERVICO.ATUALIZA_BEM(:NOTA, :BEM, NULL, '', :OBJETO, "
        ":LOCAL, :RESPONSAVEL, NULL, '', :SITUACAO, :OBSERVACAO); END;",
        {nota, b[0], b[1], b[2], b[3], b[4], b[5]});
}

}  // namespace

bool NFeTrasmitidaForaSistema(db::Connection& conn, const Variant& categoria) {
  // Without a category the answer is no, and the database is not asked.
  if (categoria.IsNullOrEmpty()) return false;
  return Numero(
             conn.SelectValue("SELECT NFE_TRANSMITIDA_FORA_SISTEMA FROM KAPRO_VEN.CATEGORIA_PEDIDO "
                              "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA",
                              {categoria})) == 1;
}

ResultadoFechamento FechaNotaAvulsa(db::Connection& conn, const Variant& nota) {
  db::Transaction tx(conn);
  // Read before the validation, so the category, series, number and freight used further down are
  // the values stored before VALIDAR_NOTA_AVULSA ran.
  const NotaFechamento n = LeNota(conn, nota);
  conn.ExecSQL("BEGIN KAPRO_MAT.PKG_NOTA_SAIDA.VALIDAR_NOTA_AVULSA(:SEQUENCIAL_NOTA); END;",
               {nota});
  ResultadoFechamento r;
  // Counted after the validation and in the same transaction, so the rows it has just written are
  // seen although nothing is committed yet.
  r.Divergencias = static_cast<int>(Numero(conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA",
      {nota})));
  if (r.Divergencias == 0) {
    const bool fora = NFeTrasmitidaForaSistema(conn, n.Categoria);
    r.Situacao = fora ? "I" : "G";
    conn.ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = :SITUACAO WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA",
        {Variant(r.Situacao), nota});
    // SITUACAO is stored before this call, and the UPDATE to 'A' comes after it, so that an
    // e-document row the call writes is there to be matched.
    conn.ExecSQL("BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.GRAVA_NFE_NOTA_SAIDA(:NOTA); END;", {nota});
    if (fora)  // AutorizaNFeForaSistema
      conn.ExecSQL(
          "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE SEQUENCIAL_NOTA = :NOTA AND "
          "SERIE = :SERIE AND CODIGO_EMPRESA = :EMPRESA AND NUMERO_DOCUMENTO = :NUMERO AND "
          "TIPO_DOCUMENTO = 1",
          {nota, n.Serie, n.Empresa, n.Numero});
  }
  if (Numero(n.Frete) > 0)
    conn.ExecSQL("BEGIN KAPRO_MAT.PKG_ITEM_NOTA_SERVICO.RATEIO_VALOR_FRETE(:SEQUENCIAL_NOTA); END;",
                 {nota});
  // Committed with divergences too: the rows counted above stay stored, while this function leaves
  // SITUACAO untouched.
  tx.Commit();
  return r;
}

// Only SITUACAO is written here; closing the invoice again goes through FechaNotaAvulsa and
// validates it anew.
void ReabreNotaAvulsa(db::Connection& conn, const Variant& nota) {
  db::Transaction tx(conn);
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = NULL WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA",
      {nota});
  tx.Commit();
}

// Opens no transaction itself; CancelaNotaForaSistema wraps it in one. The values are listed in
// the order the parameter names appear in the block, so a parameter added there needs its value at
// the same place in the list.
void CancelarNfeSistema(db::Connection& conn, const Variant& idNotaFiscal,
                        TDateTime dataCancelamento) {
  conn.ExecSQL(
      "BEGIN KAPRO.PKG_KAPRO.SET_USUARIO(USER); KAPRO_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE("
      ":id_nota_fiscal, :reimprime_nota, :justificativa, :data_cancelamento, "
      ":motivo_cancelamento, :id_recepcao_fisica, :sequencia_pedido_destino); END;",
      {idNotaFiscal, Variant(0), Variant("Erro na Digitação da Nota Fiscal"),
       Variant(dataCancelamento), Variant::Null(), Variant::Null(), Variant::Null()});
}

bool CancelaNotaForaSistema(db::Connection& conn, const Variant& nota) {
  auto q = conn.Prepare(
      "SELECT ID_NOTA_FISCAL, SYSDATE FROM KAPRO_MAT.NOTA_SAIDA "
      "WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA");
  q->SetParam("NOTA", nota);
  q->Execute();
  if (!q->Next()) return false;
  const Variant id = q->Value(0);
  // The moment of cancellation is the database server's SYSDATE, not the clock of this machine.
  const TDateTime agora = q->Value(1).AsDateTime();
  db::Transaction tx(conn);
  CancelarNfeSistema(conn, id, agora);
  tx.Commit();
  return true;
}

bool CancelamentoPeloDialogo(db::Connection& conn, const Variant& nota, int utilizaNfe,
                             int tipoAmbiente, int tipoEmissor) {
  const double papel = Numero(conn.SelectValue(
      "SELECT KAPRO_MAT.PKG_NOTA_SAIDA.IMPRIME_NOTA_AVULSA_PAPEL(:NOTA) FROM DUAL", {nota}));
  // All four conditions must hold to send the user away from the dialog: 1, 1, 1 with papel 0
  // gives false, while the same invoice with papel 1, or with tipoAmbiente 2, gives true.
  return !(utilizaNfe == 1 && tipoAmbiente == 1 && tipoEmissor == 1 && papel == 0);
}

namespace {

// A transfer to a company whose data lie behind a database link: the receiving company's inbound
// invoice of the same number, supplier and emission date refuses the cancellation. A receiving
// company without a link is not asked.
void VerificaEntradaTransferencia(db::Connection& conn, const Variant& nota) {
  // The LEFT JOIN keeps the transfer even when the invoice's customer is not found. The supplier
  // code is the lowest one whose ID_ENTIDADE is the customer's, and only the first row by
  // ID_TRANSFERENCIA is looked at.
  auto transferencia = conn.Prepare(
      "SELECT E.DBLINK, NS.NOTA_SAIDA, NS.DATA_EMISSAO, (SELECT MIN(F.CODIGO_FORNECEDOR) FROM "
      "KAPRO_MAT.FORNECEDOR F WHERE F.ID_ENTIDADE = C.ID_ENTIDADE) CODIGO_FORNECEDOR "
      "FROM KAPRO_MAT.TRANSFERENCIA T "
      "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA "
      "JOIN KAPRO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = T.CODIGO_ALMOXARIFADO_DESTINO "
      "JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
      "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "
      "WHERE T.SEQUENCIAL_NOTA_SAIDA = :NOTA ORDER BY T.ID_TRANSFERENCIA");
  transferencia->SetParam("NOTA", nota);
  transferencia->Execute();
  if (!transferencia->Next() || transferencia->IsNull(0) ||
      RetiraEspacos(transferencia->AsString(0)).empty())
    return;
  // The link and the three search values are taken into locals before the statement is closed and
  // the second connection opened.
  const std::string link = RetiraEspacos(transferencia->AsString(0));
  const Variant numero = transferencia->Value(1), emissao = transferencia->Value(2),
                fornecedor = transferencia->Value(3);
  transferencia->Close();
  // This function owns the connection. It is declared before `entrada`, so the statement is
  // destroyed first and its connection after it, on return and on the exception alike.
  std::unique_ptr<db::Connection> destino = AbreLink(conn, link);
  auto entrada = destino->Prepare(
      "SELECT DATA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :NOTA_ENTRADA AND "
      "CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR AND DATA_EMISSAO = :DATA_EMISSAO");
  entrada->SetParam("NOTA_ENTRADA", numero);
  entrada->SetParam("CODIGO_FORNECEDOR", fornecedor);
  entrada->SetParam("DATA_EMISSAO", emissao);
  entrada->Execute();
  if (entrada->Next())
    throw Exception(
        "Não é possível cancelar a Nota de Saída porque já existe uma Nota de Entrada de mesmo "
        "número ligada à ela! ");
}

}  // namespace

void CancelaNotaAvulsa(db::Connection& conn, const Variant& nota, const Variant& empresa,
                       const std::string& motivo) {
  // The list's transaction when one is open, else one of its own.
  std::optional<db::Transaction> tx;
  if (!conn.InTransaction()) tx.emplace(conn);
  // Asked before anything is changed: the exception leaves the function ahead of the package call,
  // the updates and the write-offs.
  VerificaEntradaTransferencia(conn, nota);
  conn.ExecSQL("BEGIN KAPRO_MAT.pkg_nota_saida.cancela_nota_saida_avulsa(:NOTA); END;", {nota});
  // Deleting from position 41 keeps the first 40 characters. The count is the whole length, which
  // is enough for any text: a reason of 55 characters loses its last 15.
  const std::string razao = DeletaTexto(motivo, 41, static_cast<int>(motivo.size()));
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_SAIDA SET OBSERVACOES_LIVROS_FISCAIS = :MOTIVO, SITUACAO = 'C' "
      "WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA",
      {razao.empty() ? Variant::Null() : Variant(razao), nota});
  DevolveBens(conn, nota);
  // IN and EXISTS take the place of joins, so a title with three instructions still gives one row
  // and is written off once. Titles of a company other than `empresa` are left out.
  auto titulos = conn.Prepare(
      "SELECT TR.SEQUENCIAL_TITULO_RECEBER, "
      "KAPRO_FIN.pkg_titulo_receber.valor_aberto(TR.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO "
      "FROM KAPRO_FIN.TITULO_RECEBER TR WHERE TR.CODIGO_EMPRESA = :EMPRESA "
      "AND TR.SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER FROM "
      "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE R.SEQUENCIAL_NOTA_SAIDA = :NOTA) "
      "AND EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO I WHERE "
      "I.SEQUENCIAL_TITULO_RECEBER = TR.SEQUENCIAL_TITULO_RECEBER) "
      "ORDER BY TR.SEQUENCIAL_TITULO_RECEBER");
  titulos->SetParam("EMPRESA", empresa);
  titulos->SetParam("NOTA", nota);
  titulos->Execute();
  // The open values are all read before the first write-off. Each is then passed twice, as the
  // updated value and as the amount written off: 250.00 open gives 250.00 for both.
  std::vector<std::pair<Variant, Variant>> abertos;
  while (titulos->Next()) abertos.emplace_back(titulos->Value(0), titulos->Value(1));
  for (const auto& [titulo, aberto] : abertos)
    conn.ExecSQL(
        "BEGIN KAPRO_NFE.pkg_nota_fiscal.gera_cancelamento_titulo(:sequencial_titulo_receber, "
        ":codigo_empresa, :valor_atualizado, :valor_baixa); END;",
        {titulo, empresa, aberto, aberto});
  // A transaction that was already open is left for its owner to commit, so this cancellation
  // stands or falls with the rest of that work.
  if (tx) tx->Commit();
}

// A single UPDATE, run in whatever transaction state the connection has at that moment.
void LiberaNovaImpressao(db::Connection& conn, const Variant& nota) {
  conn.ExecSQL("UPDATE KAPRO_MAT.NOTA_SAIDA SET SITUACAO = 'G' WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA",
               {nota});
}

}  // namespace kapro::avulsa
