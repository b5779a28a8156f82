// KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO: billing taken back, and the refusals that keep
// an invoice whose NF-e, titles or MDF-e already left the desk.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

constexpr int kErro = -20001;

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

}  // namespace

std::optional<TituloMovimentado> TituloMovimentadoDasNotas(
    db::Connection& conn, const std::string& notas,
    const std::vector<std::pair<std::string, Variant>>& params) {
  // The instruction typed on the title and not yet sent, the first by its key.
  const char* const kDigitada =
      "(SELECT MIN(I.SEQUENCIAL_INSTRUCAO_RECEBER) FROM KAPRO_FIN.INSTRUCAO_TITULO I WHERE "
      "I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND I.SEQUENCIAL_REMESSA IS "
      "NULL)";
  auto q = conn.Prepare(
      std::string(
          "SELECT NS.NOTA_SAIDA, T.NUMERO_TITULO, T.DATA_BAIXA, "
          "(SELECT COUNT(*) FROM KAPRO_FIN.RECEBIMENTO_TITULO RE WHERE "
          "RE.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) + "
          "CASE WHEN NVL(T.VALOR_RECEBIDO, 0) <> 0 THEN 1 ELSE 0 END, "
          "(SELECT MIN(I.SEQUENCIAL_REMESSA) FROM KAPRO_FIN.INSTRUCAO_TITULO I WHERE "
          "I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND I.SEQUENCIAL_REMESSA IS "
          "NOT NULL), (SELECT I.CODIGO_INSTRUCAO_COBRANCA || ' - ' || C.DESCRICAO FROM "
          "KAPRO_FIN.INSTRUCAO_TITULO I LEFT JOIN KAPRO_FIN.INSTRUCAO_COBRANCA C ON "
          "C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA WHERE "
          "I.SEQUENCIAL_INSTRUCAO_RECEBER = ") +
      kDigitada +
      ") FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON "
      "R.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_FIN.TITULO_RECEBER T ON "
      "T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER WHERE "
      "NS.SEQUENCIAL_NOTA_SAIDA IN " +
      notas +
      " AND (T.DATA_BAIXA IS NOT NULL OR NVL(T.VALOR_RECEBIDO, 0) <> 0 OR EXISTS (SELECT 1 FROM "
      "KAPRO_FIN.RECEBIMENTO_TITULO RE WHERE RE.SEQUENCIAL_TITULO_RECEBER = "
      "T.SEQUENCIAL_TITULO_RECEBER) OR EXISTS (SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO I WHERE "
      "I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)) "
      "ORDER BY NS.SEQUENCIAL_NOTA_SAIDA, T.SEQUENCIAL_TITULO_RECEBER");
  for (const auto& [nome, valor] : params) q->SetParam(nome, valor);
  q->Execute();
  if (!q->Next()) return std::nullopt;
  TituloMovimentado t;
  t.Nota = Texto(q->Value(0));
  t.Titulo = Texto(q->Value(1));
  t.Baixado = !q->Value(2).IsNullOrEmpty();
  if (t.Baixado)
    t.Motivo = "já foi baixado";
  else if (!q->Value(3).IsNullOrEmpty() && q->Value(3).AsFloat() > 0)
    t.Motivo = "possui recebimento parcial";
  else if (!q->Value(4).IsNullOrEmpty())
    t.Motivo = "está registrado no banco (instrução enviada na remessa " + Texto(q->Value(4)) + ")";
  else
    t.Motivo =
        "possui a instrução " + Texto(q->Value(5)) + " digitada e ainda não enviada ao banco";
  return t;
}

// DESFAZER_FATURAMENTO(load list[, order]): the exact inverse of FATURAMENTO for the invoices
// billing made (origin "A") of the whole load list or of one of its orders: titles, their links,
// items, NF-e rows and invoices are deleted, the orders return to "A", the series' counter goes
// back over the undone numbers at its top and the load list's unsent MDF-e keeps only the
// invoices left. Refused, with nothing changed, while an NF-e of them has left "D" or a title of
// them is settled, partly received, registered at the bank or has an instruction typed.
Variant DesfazerFaturamento(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const bool doPedido = !call.Arg(1).IsNullOrEmpty();
  std::vector<Variant> params{call.Arg(0)};
  if (doPedido) params.push_back(call.Arg(1));
  // The undone invoices, as a condition on KAPRO_MAT.NOTA_SAIDA.
  const std::string desfeitas = std::string("SEQUENCIAL_ROMANEIO = :R AND ORIGEM = 'A'") +
                                (doPedido ? " AND SEQUENCIAL_PEDIDO = :P" : "");
  const std::string notas =
      "(SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE " + desfeitas + ")";
  const Variant enviada = conn.SelectValue(
      "SELECT MIN(NS.NOTA_SAIDA) FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_NFE.NOTA_FISCAL NF "
      "ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL WHERE NVL(NF.SITUACAO, 'D') <> 'D' AND "
      "NS.SEQUENCIAL_NOTA_SAIDA IN " +
          notas,
      params);
  if (!enviada.IsNullOrEmpty())
    db::RaiseApplicationError(kErro, "A Nota Fiscal " + Texto(enviada) +
                                         " do Romaneio já foi enviada. Faturamento não desfeito.");
  std::vector<std::pair<std::string, Variant>> nomeados{{"R", params[0]}};
  if (doPedido) nomeados.emplace_back("P", params[1]);
  if (const auto t = TituloMovimentadoDasNotas(conn, notas, nomeados))
    db::RaiseApplicationError(kErro, "O título " + t->Titulo + " da Nota Fiscal " + t->Nota + " " +
                                         t->Motivo + ". Faturamento não desfeito.");
  conn.ExecSQL(
      "UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'A', DATA_FATURAMENTO = NULL "
      "WHERE SITUACAO = 'F' AND SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM "
      "KAPRO_MAT.NOTA_SAIDA WHERE " +
          desfeitas + ")",
      params);
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER "
      "IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM "
      "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA IN " +
          notas + ")",
      params);
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA IN " + notas,
      params);
  conn.ExecSQL("DELETE FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA IN " + notas,
               params);
  conn.ExecSQL("DELETE FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO WHERE SEQUENCIAL_NOTA_SAIDA IN " + notas,
               params);
  conn.ExecSQL("DELETE FROM KAPRO_FIS.TRIBUTACAO_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA IN " + notas,
               params);
  conn.ExecSQL(
      "DELETE FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL IN (SELECT ID_NOTA_FISCAL FROM "
      "KAPRO_MAT.NOTA_SAIDA WHERE " +
          desfeitas + ")",
      params);
  conn.ExecSQL(
      "DELETE FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL IN (SELECT ID_NOTA_FISCAL FROM "
      "KAPRO_MAT.NOTA_SAIDA WHERE " +
          desfeitas + ")",
      params);
  // The counter steps back over the undone numbers at its top.
  std::map<std::string, std::pair<SerieNota, std::vector<long long>>> series;
  auto s = conn.Prepare(
      "SELECT CODIGO_EMPRESA, SERIE, TO_NUMBER(KAPRO.SO_NUMERO(NOTA_SAIDA)) FROM "
      "KAPRO_MAT.NOTA_SAIDA WHERE KAPRO.SO_NUMERO(NOTA_SAIDA) IS NOT NULL AND " +
      desfeitas);
  s->SetParam("R", params[0]);
  if (doPedido) s->SetParam("P", params[1]);
  s->Execute();
  while (s->Next()) {
    auto& serie = series[Texto(s->Value(0)) + "/" + Texto(s->Value(1))];
    serie.first = {s->Value(0), "NS", Texto(s->Value(1)), {}};
    serie.second.push_back(s->Value(2).AsInteger());
  }
  s->Close();
  conn.ExecSQL("DELETE FROM KAPRO_MAT.NOTA_SAIDA WHERE " + desfeitas, params);
  for (const auto& [chave, serie] : series) DevolveNumerosNota(conn, serie.first, serie.second);
  DesfazMdfeRomaneio(conn, call.Arg(0));
  return Variant();
}

}  // namespace kapro::database::routines
