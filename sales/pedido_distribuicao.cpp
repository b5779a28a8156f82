/*
 * Keeps one distribution row per order item, each holding the same stores in the same numbered
 * slots, and builds the SQL a grid uses to show and save quantities. New rows all pass through one
 * insert helper, which fills the slots from another row or leaves them empty. Reading the slots
 * back takes the highest value per slot over the order's rows, so freshly inserted empty rows do
 * not hide a store. Both the synchronising and the dialog path therefore insert missing rows first
 * and write the stores afterwards. Only the dialog path opens transactions here; the other writes
 * run in whatever transaction the connection is in.
 */
#include "sales/pedido_distribuicao.h"

#include <algorithm>

#include "core/encoding.h"
#include "core/format.h"

namespace kapro::pedido {

namespace {

// Null and empty both become 0, so a missing key is bound as the number 0 instead of null.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Builds a numbered column name without zero padding: slot 7 gives CODIGO_CLIENTE_7. Column names
// cannot be bound as parameters, so they are put into the text, with numbers from 1 to
// kLojasDistribuicao.
std::string Slot(const char* coluna, int n) {
  return std::string(coluna) + std::to_string(n);
}

// Used both inside IN (...) and as the start of a longer query that appends AND conditions, so it
// must keep its WHERE and have no ORDER BY. Each user has to supply :P.
const char* const kItensDoPedido =
    "SELECT SEQUENCIAL_ITEM FROM KAPRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P";

// `lojas` must be empty, which leaves every slot null, or hold at least kLojasDistribuicao values,
// since it is indexed without a check. Index 0 is slot 1. Quantities are not part of the insert.
void InsereLinha(db::Connection& conn, const Variant& item, const std::vector<Variant>& lojas) {
  std::string colunas, valores;
  std::vector<Variant> params{item};
  for (int n = 1; n <= kLojasDistribuicao; ++n) {
    colunas += ", " + Slot("CODIGO_CLIENTE_", n);
    valores += ", :C" + std::to_string(n);
    params.push_back(lojas.empty() ? Variant::Null() : lojas[n - 1]);
  }
  conn.ExecSQL(
      "INSERT INTO /*PRG#270*/ KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, "
      "SEQUENCIAL_ITEM_PEDIDO" +
          colunas + ") VALUES (KAPRO_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, :I" + valores + ")",
      params);
}

}  // namespace

void LinhaDistribuicaoDoItem(db::Connection& conn, const Variant& item, const Variant& pedido) {
  // Sets the key to itself, which changes no data but makes the affected row count tell whether
  // the item has a row. In Oracle it also locks that row until the transaction ends.
  auto existe = conn.Prepare(
      "UPDATE /*PRG#270*/ KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET SEQUENCIAL_ITEM_PEDIDO = "
      "SEQUENCIAL_ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :I");
  existe->SetParam("I", item);
  existe->Execute();
  if (existe->RowsAffected() > 0) return;
  // The stores of one row of the order's other items.
  std::string colunas;
  for (int n = 1; n <= kLojasDistribuicao; ++n)
    colunas += std::string(n > 1 ? ", " : "") + "D." + Slot("CODIGO_CLIENTE_", n);
  // All rows of an order are meant to carry the same stores, so the first one by id is enough as a
  // model. The item itself is excluded.
  auto st = conn.Prepare("SELECT /*PRG#270*/ " + colunas +
                         " FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE D INNER JOIN "
                         "KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM = D.SEQUENCIAL_ITEM_PEDIDO "
                         "WHERE I.SEQUENCIAL_PEDIDO = :P AND D.SEQUENCIAL_ITEM_PEDIDO <> :I "
                         "ORDER BY D.ID_PEDIDO_DISTRIBUICAO_REDE");
  st->SetParam("P", pedido);
  st->SetParam("I", item);
  st->Execute();
  std::vector<Variant> lojas;
  // Without another row `lojas` stays empty, and the insert below then writes null in every slot.
  if (st->Next())
    for (int n = 0; n < kLojasDistribuicao; ++n) lojas.push_back(st->Value(n));
  st->Close();
  InsereLinha(conn, item, lojas);
}

// Works in two passes: rows for the items that lack one, then the stores over all rows. The second
// pass is what fills the rows that the first left empty.
void SincronizaDistribuicaoRede(db::Connection& conn, const Variant& pedido) {
  auto sem = conn.Prepare(std::string(kItensDoPedido) +
                          " AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE D "
                          "WHERE D.SEQUENCIAL_ITEM_PEDIDO = SEQUENCIAL_ITEM) ORDER BY "
                          "SEQUENCIAL_ITEM");
  sem->SetParam("P", pedido);
  sem->Execute();
  // The keys are read to the end and the query closed before the inserts start, because the
  // inserts change the very table the query tests.
  std::vector<Variant> itens;
  while (sem->Next()) itens.push_back(sem->Value(0));
  sem->Close();
  for (const Variant& item : itens) InsereLinha(conn, item, {});
  const std::string situacao = [&] {
    const Variant s = conn.SelectValue(
        "SELECT SITUACAO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {pedido});
    return s.IsNullOrEmpty() ? std::string() : s.AsString();
  }();
  // A cancelled order still gets its missing rows above, but their slots stay empty.
  if (situacao == "C") return;
  // The slot list is computed once before the first update. Rows that disagree are levelled to the
  // highest code: 12 and 30 in slot 4 become 30 on every row.
  for (const LojaDistribuicao& l : LojasDistribuicao(conn, pedido))
    conn.ExecSQL("UPDATE /*PRG#270*/ KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET " +
                     Slot("CODIGO_CLIENTE_", l.Coluna) + " = :C WHERE SEQUENCIAL_ITEM_PEDIDO IN (" +
                     kItensDoPedido + ")",
                 {Variant(l.Cliente), pedido});
}

std::vector<LojaDistribuicao> LojasDistribuicao(db::Connection& conn, const Variant& pedido) {
  std::string colunas;
  for (int n = 1; n <= kLojasDistribuicao; ++n)
    colunas += std::string(n > 1 ? ", " : "") + "MAX(D." + Slot("CODIGO_CLIENTE_", n) + ")";
  // An aggregate without GROUP BY returns one row even when the order has no distribution; all its
  // columns are then null and the result is an empty list. MAX skips nulls, so one filled row is
  // enough to report a slot.
  auto st = conn.Prepare("SELECT /*PRG#270*/ " + colunas +
                         " FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE D WHERE "
                         "D.SEQUENCIAL_ITEM_PEDIDO IN (" +
                         kItensDoPedido + ")");
  st->SetParam("P", pedido);
  st->Execute();
  std::vector<LojaDistribuicao> lojas;
  // Result columns count from 0 and slots from 1, so column 0 becomes slot 1. Empty slots are
  // skipped, which means a position in the list is not a slot number; use Coluna.
  if (st->Next())
    for (int n = 0; n < kLojasDistribuicao; ++n)
      if (!st->IsNull(n)) lojas.push_back({n + 1, st->AsFloat(n), ""});
  st->Close();
  for (LojaDistribuicao& l : lojas) {
    // The company name stands in for a missing trade name, and an unknown customer leaves the text
    // empty.
    const Variant nome = conn.SelectValue(
        "SELECT NVL(NOME_FANTAZIA, RAZAO_SOCIAL) FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
        {Variant(l.Cliente)});
    l.Fantasia = nome.IsNullOrEmpty() ? std::string() : nome.AsString();
  }
  return lojas;
}

std::string TituloLoja(const LojaDistribuicao& loja) {
  // The name is cut in code points, not bytes, so an accented letter is never split. Store 120
  // named Supermercado Central shows 120 above Supermercad.
  return FormatFloat("0", loja.Cliente) + "\n" + U32ToUtf8(Utf8ToU32(loja.Fantasia).substr(0, 11));
}

std::string SqlItensDistribuicao() {
  std::string colunas, total;
  for (int n = 1; n <= kLojasDistribuicao; ++n) {
    colunas += "D." + Slot("CODIGO_CLIENTE_", n) + ", D." + Slot("QUANTIDADE_", n) + ", ";
    // Each quantity is wrapped in NVL because a single null term would make the whole sum null.
    total += std::string(n > 1 ? " + " : "") + "NVL(D." + Slot("QUANTIDADE_", n) + ", 0)";
  }
  // Weight and units are converted through the average stock weight, or else the product's net
  // weight. Before shipping, 10 units at 2.5 give PESO_ITEM 25 and QUANTIDADE_ITEM 10; an item of
  // 25 kg at 2.5 gives the same pair. An item of 2 kg would give 0.8 units and is shown as 1, as
  // is one without a known weight. Once EXPEDIDO is 1 the shipped figures are used, falling back
  // to the ordered quantity when they are null or 0.
  return "SELECT /*PRG#270*/ I.SEQUENCIAL_ITEM SEQUENCIAL_ITEM_PEDIDO, "
         "D.ID_PEDIDO_DISTRIBUICAO_REDE, " +
         colunas + "(" + total +
         ") TOTAL_DISTRIBUIDO, I.CODIGO_PRODUTO, PR.NOME DESCRICAO, "
         "CASE WHEN I.EXPEDIDO = 1 THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) = 0 THEN I.QUANTIDADE "
         "ELSE I.QUANTIDADE_PESO END WHEN I.TIPO_UNIDADE = 'U' THEN I.QUANTIDADE * "
         "NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)) ELSE NVL(I.QUANTIDADE, 0) END "
         "PESO_ITEM, "
         "CASE WHEN I.EXPEDIDO = 1 THEN CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) = 0 THEN "
         "I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END WHEN I.TIPO_UNIDADE = 'U' THEN "
         "NVL(I.QUANTIDADE, 1) WHEN NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)) > 0 AND "
         "I.QUANTIDADE / NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)) >= 1 THEN "
         "I.QUANTIDADE / NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)) ELSE 1 END "
         "QUANTIDADE_ITEM, I.QUANTIDADE, "
         "CASE I.TIPO_UNIDADE WHEN 'U' THEN 'UN' ELSE 'KG' END TIPO_UNIDADE_MEDIDA "
         "FROM KAPRO_VEN.ITEM_PEDIDO I LEFT JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = "
         "I.CODIGO_PRODUTO LEFT JOIN KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE D ON "
         "D.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM WHERE I.SEQUENCIAL_PEDIDO = "
         ":SEQUENCIAL_PEDIDO ORDER BY I.SEQUENCIAL_ITEM";
}

// Parameter names equal the column names, with the OLD_ prefix on the key. A grid row without a
// distribution row has a null key, which matches nothing, so the rows must exist before quantities
// are saved.
std::string SqlAlteraDistribuicao() {
  std::string sql = "UPDATE /*PRG#270*/ KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET ";
  for (int n = 1; n <= kLojasDistribuicao; ++n)
    sql +=
        std::string(n > 1 ? ", " : "") + Slot("QUANTIDADE_", n) + " = :" + Slot("QUANTIDADE_", n);
  return sql + " WHERE ID_PEDIDO_DISTRIBUICAO_REDE = :OLD_ID_PEDIDO_DISTRIBUICAO_REDE";
}

const char* const kDistribuicaoExcedida =
    "Operação não permitida! A quantidade total distribuída não pode ultrapassar a quantidade do "
    "pedido. Por favor verifique.";

std::optional<std::string> ProdutoEmExpedicao(db::Connection& conn, const Variant& item) {
  // COUNT over the outer-joined column counts only real batches, so an item without any gives 0
  // and not 1.
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ PR.CODIGO_PRODUTO || ' - ' || PR.NOME DESCRICAO, "
      "COUNT(L.SEQUENCIAL_ITEM_PEDIDO) "
      "TEM_ITEM_LOTE FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PRODUTO PR ON "
      "PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO LEFT JOIN KAPRO_VEN.ITEM_PEDIDO_LOTE L ON "
      "L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM WHERE I.SEQUENCIAL_ITEM = :I "
      "GROUP BY PR.CODIGO_PRODUTO || ' - ' || PR.NOME, I.EXPEDIDO");
  st->SetParam("I", Variant(Num(item)));
  st->Execute();
  // An unknown item yields no row because of the GROUP BY, and is treated like one without
  // batches.
  if (!st->Next() || st->AsFloat(1) <= 0) return std::nullopt;
  return st->AsString(0);
}

std::vector<LojaRede> LojasDaRede(db::Connection& conn, const Variant& pedido) {
  // The latest block entry is the one with the newest date, and the highest id among entries of
  // that date.
  auto st = conn.Prepare(
      "SELECT /*PRG#270*/ CL.CODIGO_CLIENTE, CL.CGC, CL.NOME_FANTAZIA, CL.RAZAO_SOCIAL, "
      "(SELECT H.TIPO FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE "
      "H.ID_HISTORICO_BLOQUEIO_CLIENTE = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_CLIENTE) FROM "
      "KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2 WHERE H2.CODIGO_CLIENTE = CL.CODIGO_CLIENTE AND "
      "H2.DATA = (SELECT MAX(H3.DATA) FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H3 WHERE "
      "H3.CODIGO_CLIENTE = CL.CODIGO_CLIENTE))) FROM KAPRO_VEN.PEDIDO P INNER JOIN "
      "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
      "P.CODIGO_CLIENTE INNER JOIN KAPRO_FIN.CLIENTE CL ON CL.CGC_MATRIZ = NVL(C.CGC_MATRIZ, "
      "C.CGC) WHERE P.SEQUENCIAL_PEDIDO = :P");
  st->SetParam("P", pedido);
  st->Execute();
  std::vector<LojaRede> r;
  while (st->Next()) {
    LojaRede l;
    l.Cliente = st->Value(0).AsFloat();
    l.Cgc = st->AsString(1);
    l.Fantasia = st->AsString(2);
    l.RazaoSocial = st->AsString(3);
    l.Situacao = st->IsNull(4) ? "D" : st->AsString(4);
    r.push_back(std::move(l));
  }
  st->Close();
  // The test for 0 keeps the first slot found: a store in slots 3 and 7 is reported in 3.
  for (const LojaDistribuicao& d : LojasDistribuicao(conn, pedido))
    for (LojaRede& l : r)
      if (l.Coluna == 0 && l.Cliente == d.Cliente) l.Coluna = d.Coluna;
  std::stable_sort(r.begin(), r.end(), [](const LojaRede& a, const LojaRede& b) {
    // 9999 lies above every slot number, so stores without a slot sort last.
    const int ca = a.Coluna > 0 ? a.Coluna : 9999, cb = b.Coluna > 0 ? b.Coluna : 9999;
    if (ca != cb) return ca < cb;
    if (a.RazaoSocial != b.RazaoSocial) return a.RazaoSocial < b.RazaoSocial;
    return a.Cliente < b.Cliente;
  });
  return r;
}

void GravaLojasRede(db::Connection& conn, const Variant& pedido, bool nenhuma,
                    const std::vector<double>& desmarcadas, const std::vector<double>& marcadas) {
  const std::string linhas =
      std::string(" WHERE SEQUENCIAL_ITEM_PEDIDO IN (") + kItensDoPedido + ")";
  // Takes precedence over both lists. The rows are deleted whole, so their quantities go with
  // them.
  if (nenhuma) {
    db::Transaction t(conn);
    conn.ExecSQL("DELETE /*PRG#270*/ FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE" + linhas, {pedido});
    t.Commit();
    return;
  }
  {
    // The rows must exist before any store is written, since the updates below only change
    // existing rows. The block ends this transaction before `grava` opens its own.
    db::Transaction t(conn);
    auto sem = conn.Prepare(std::string(kItensDoPedido) +
                            " AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE D "
                            "WHERE D.SEQUENCIAL_ITEM_PEDIDO = SEQUENCIAL_ITEM) ORDER BY "
                            "SEQUENCIAL_ITEM");
    sem->SetParam("P", pedido);
    sem->Execute();
    std::vector<Variant> itens;
    while (sem->Next()) itens.push_back(sem->Value(0));
    sem->Close();
    for (const Variant& item : itens) InsereLinha(conn, item, {});
    t.Commit();
  }
  const auto grava = [&](int coluna, const Variant& loja) {
    db::Transaction t(conn);
    conn.ExecSQL("UPDATE /*PRG#270*/ KAPRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET " +
                     Slot("CODIGO_CLIENTE_", coluna) + " = :C" + linhas,
                 {loja, pedido});
    t.Commit();
  };
  // Cleared stores go first so that their slots are free for the new ones. A store held in several
  // slots leaves all of them.
  for (double loja : desmarcadas)
    for (const LojaDistribuicao& d : LojasDistribuicao(conn, pedido))
      if (d.Cliente == loja) grava(d.Coluna, Variant::Null());
  for (double loja : marcadas) {
    // One element larger than the slot count so that slot numbers index it directly. It is rebuilt
    // for each store because the previous one has just taken a slot: with 1 and 3 occupied, two
    // new stores get 2 and 4.
    std::vector<bool> ocupada(kLojasDistribuicao + 1, false);
    for (const LojaDistribuicao& d : LojasDistribuicao(conn, pedido)) ocupada[d.Coluna] = true;
    int livre = 0;
    for (int n = 1; n <= kLojasDistribuicao && livre == 0; ++n)
      if (!ocupada[n]) livre = n;
    // With every slot occupied `livre` stays 0 and the store is not written.
    if (livre > 0) grava(livre, Variant(loja));
  }
}

}  // namespace kapro::pedido
