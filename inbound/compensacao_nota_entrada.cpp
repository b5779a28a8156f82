/*
 * Offers a client's open receivables for compensation on an inbound invoice and records the chosen
 * ones. InsereCompensacao stores the choice in the list table under kClausulaCompensacao and adds
 * rows without a payable title. VinculaCompensacaoTitulo fills in that title later, reading the
 * same list, so the list must still hold the choice when it runs. The two queries serve the
 * screens before and after that choice.
 */
#include "inbound/compensacao_nota_entrada.h"

#include "core/exceptions.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"

namespace kapro::entrada {

// The IN over the compensation rows lists a receivable once, even if it has one row for each of
// several payable titles. EXISTS does the same for the amounts: a receipt enters VALOR_COMPENSADO
// once however many transactions match it. A receivable with no settled compensation shows 0.
const char* const kSqlTitulosCompensados =
    "SELECT R.SEQUENCIAL_TITULO_RECEBER, R.NUMERO_TITULO, R.DATA_EMISSAO, R.DATA_VENCIMENTO, "
    "R.VALOR, R.MORA_DIARIA, R.MULTA, I.CIFRA, "
    "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(R.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO, "
    "NVL((SELECT SUM(F.VALOR_LIQUIDO) FROM KAPRO_FIN.RECEBIMENTO_FATURA F WHERE "
    "F.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER AND EXISTS (SELECT 1 FROM "
    "KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO C JOIN KAPRO_FIN.TRANSACAO_TITULO_RECEBER TT ON "
    "TT.ID_TRANSACAO_LIQUIDACAO = C.ID_TRANSACAO_LIQUIDACAO AND TT.SEQUENCIAL_TITULO_RECEBER = "
    "C.SEQUENCIAL_TITULO_RECEBER JOIN KAPRO_FIN.TRANSACAO_RECEBER_PAGAR TP ON "
    "TP.ID_TRANSACAO_LIQUIDACAO = C.ID_TRANSACAO_LIQUIDACAO WHERE C.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA AND C.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER AND "
    "TP.SEQUENCIAL_RECEBIMENTO_FATURA = F.SEQUENCIAL_RECEBIMENTO_FATURA)), 0) VALOR_COMPENSADO "
    "FROM KAPRO_FIN.TITULO_RECEBER R LEFT JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = "
    "R.CODIGO_INDICE WHERE R.SEQUENCIAL_TITULO_RECEBER IN (SELECT X.SEQUENCIAL_TITULO_RECEBER "
    "FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO X WHERE X.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA) ORDER BY R.DATA_VENCIMENTO";

// Null works like 0 for currency and company, switching that filter off. The NOT EXISTS looks at
// this invoice alone, so a receivable compensated on another invoice is still offered while it has
// an open value. FAVORECIDO falls back to the description in EMPENHO when there is no client name.
const char* const kSqlCandidatosCompensacao =
    "SELECT 0 SELECIONADO, R.CODIGO_ESPECIE, R.SEQUENCIAL_TITULO_RECEBER, R.NUMERO_TITULO, "
    "R.DATA_EMISSAO, R.DATA_VENCIMENTO, SUBSTR(NVL(C.RAZAO_SOCIAL, E.DESCRICAO), 1, 40) "
    "FAVORECIDO, KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(R.SEQUENCIAL_TITULO_RECEBER) "
    "VALOR_ABERTO, R.CODIGO_EMPRESA, R.CODIGO_EMPRESA_LOCAL, I.CIFRA FROM "
    "KAPRO_FIN.TITULO_RECEBER R LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
    "R.CODIGO_CLIENTE LEFT JOIN KAPRO_GER.EMPENHO E ON E.CODIGO_EMPENHO = R.CODIGO_EMPENHO LEFT "
    "JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = R.CODIGO_INDICE WHERE R.DATA_BAIXA IS NULL AND "
    "R.CODIGO_CLIENTE = :CODIGO_CLIENTE AND (NVL(:MOEDA, 0) = 0 OR R.CODIGO_INDICE = :MOEDA) AND "
    "(NVL(:CODIGO_EMPRESA, 0) = 0 OR R.CODIGO_EMPRESA = :CODIGO_EMPRESA) AND NOT EXISTS (SELECT 1 "
    "FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO X WHERE X.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA AND X.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER) AND "
    "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(R.SEQUENCIAL_TITULO_RECEBER) > 0 ORDER BY "
    "R.DATA_VENCIMENTO";

// A company without a parameter row counts as not using compensation, as does any value other than
// 1.
bool UtilizaCompensacao(db::Connection& conn) {
  const Variant v = conn.SelectValue(
      "SELECT NVL(UTILIZA_COMPENSACAO_FINANCEIRA, 0) FROM KAPRO_FIN.PARAMETROS WHERE "
      "CODIGO_EMPRESA = :E",
      {EmpresaAtual(conn)});
  return !v.IsNullOrEmpty() && v.AsFloat() == 1;
}

// SUM over no rows gives NULL, which becomes 0 here. Titles open for 100, 0 and 50 give 150.
double ReceberEmAberto(db::Connection& conn, double cliente) {
  const Variant v = conn.SelectValue(
      "SELECT SUM(KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(SEQUENCIAL_TITULO_RECEBER)) FROM "
      "KAPRO_FIN.TITULO_RECEBER WHERE CODIGO_CLIENTE = :C AND DATA_BAIXA IS NULL AND "
      "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(SEQUENCIAL_TITULO_RECEBER) > 0",
      {Variant(cliente)});
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

void InsereCompensacao(db::Connection& conn, double nota, const std::vector<double>& receber) {
  // Refused before the transaction starts, so an empty choice leaves the previous list untouched.
  if (receber.empty()) throw ERecusaNota("Não há Títulos selecionados!", TipoRecusa::Advertencia);
  db::Transaction t(conn);
  // Clears what an earlier choice left under the key; otherwise those receivables would be
  // compensated again. The new list is not cleared at the end, because VinculaCompensacaoTitulo
  // needs it.
  LimpaClausulaIn(conn, kClausulaCompensacao);
  for (double r : receber) InsereClausulaIn(conn, kClausulaCompensacao, Variant(r));
  // Reading the ids back sorts them by due date, then by id: 30 due on the 5th with 20 and 10 due
  // on the 1st gives 10, 20, 30. The IN also returns an id once if it was chosen twice.
  auto st = conn.Prepare(
      "SELECT R.SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.TITULO_RECEBER R WHERE "
      "R.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = :K) "
      "ORDER BY R.DATA_VENCIMENTO, R.SEQUENCIAL_TITULO_RECEBER");
  st->SetParam("K", Variant(kClausulaCompensacao));
  st->Execute();
  std::vector<double> ordem;
  while (st->Next()) ordem.push_back(st->AsFloat(0));
  st->Close();
  for (double r : ordem)
    conn.ExecSQL(
        "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO (ID_NOTA_ENTRADA_COMPENSACAO, "
        "SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_TITULO_PAGAR) VALUES (:I, "
        ":N, :R, NULL)",
        {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_NOTA_ENTRADA_COMPENSACAO")), Variant(nota),
         Variant(r)});
  t.Commit();
}

// Pass `inseriu` as true only right after InsereCompensacao for the same invoice, since that
// branch trusts the list to hold this invoice's choice.
void VinculaCompensacaoTitulo(db::Connection& conn, double nota, double titulo, bool inseriu) {
  db::Transaction t(conn);
  if (inseriu) {
    conn.ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO SET SEQUENCIAL_TITULO_PAGAR = :T WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = :N AND SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM "
        "KAPRO.CLAUSULA_IN WHERE CHAVE = :K)",
        {Variant(titulo), Variant(nota), Variant(kClausulaCompensacao)});
  } else if (conn.SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO WHERE "
                              "SEQUENCIAL_NOTA_ENTRADA = :N AND SEQUENCIAL_TITULO_PAGAR = :T",
                              {Variant(nota), Variant(titulo)})
                 .AsFloat() == 0) {
    // Grouping gives each receivable once, whatever number of titles it is tied to. With
    // receivables 10 and 20 tied to title 5, a call for title 6 adds 10 and 20 for title 6; a
    // second call then counts 2 rows and adds nothing.
    auto st = conn.Prepare(
        "SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = :N GROUP BY SEQUENCIAL_TITULO_RECEBER ORDER BY 1");
    st->SetParam("N", Variant(nota));
    st->Execute();
    std::vector<double> receber;
    while (st->Next()) receber.push_back(st->AsFloat(0));
    // The ids are read to the end before the first insert, as the inserts go into the table being
    // read.
    st->Close();
    for (double r : receber)
      conn.ExecSQL(
          "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_COMPENSACAO (ID_NOTA_ENTRADA_COMPENSACAO, "
          "SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_TITULO_PAGAR) VALUES "
          "(:I, :N, :R, :T)",
          {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_NOTA_ENTRADA_COMPENSACAO")), Variant(nota),
           Variant(r), Variant(titulo)});
  }
  t.Commit();
}

}  // namespace kapro::entrada
