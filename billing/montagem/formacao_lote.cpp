/*
 * Supplies the queries, row checks and saving step that tie export order items to quantities of
 * batch-formation invoices. Shared SQL fragments are joined into longer constants when the program
 * loads, in order of declaration, so a fragment held in a std::string must stay above the
 * constants that use it. The item query proposes a balance and a quantity for each row,
 * ConfereItem judges one such row, and GravaVinculos stores a whole list without calling that
 * check itself.
 */
#include "billing/montagem/formacao_lote.h"

#include "framework/db/helpers.h"

namespace kapro::billing::formacao_lote {

namespace {

// A tie counts while its order is not cancelled and has no goods-return report.
const std::string kPedidoValido =
    " AND XP.SITUACAO <> 'C' AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV BO "
    "WHERE BO.SEQUENCIAL_PEDIDO = XP.SEQUENCIAL_PEDIDO)";

// Start of each sum over ties that needs the order's state: it supplies X for the tie and XP for
// its order, the alias kPedidoValido tests. The trailing space separates it from the text that
// follows.
const std::string kVinculos =
    "FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO X INNER JOIN KAPRO_VEN.ITEM_PEDIDO XI ON "
    "XI.SEQUENCIAL_ITEM = X.SEQUENCIAL_ITEM INNER JOIN KAPRO_VEN.PEDIDO XP ON "
    "XP.SEQUENCIAL_PEDIDO = XI.SEQUENCIAL_PEDIDO ";

// The exported quantity of the NF-e NF.
const std::string kExportadaNFe =
    "NVL((SELECT SUM(X.QUANTIDADE_EXPORTADA) " + kVinculos +
    "INNER JOIN KAPRO_MAT.NOTA_SAIDA XS ON XS.SEQUENCIAL_NOTA_SAIDA = X.SEQUENCIAL_NOTA_SAIDA "
    "WHERE XS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL" +
    kPedidoValido + "), 0)";

// An NF-e item INF of a batch-formation remittance nature.
const char* const kItemLote =
    "EXISTS (SELECT 1 FROM KAPRO_MAT.NATUREZA_OPERACAO NO WHERE NVL(NO.REMESSA_FORMACAO_LOTE, 0) "
    "= 1 AND TRUNC(NO.CODIGO_NATUREZA_OPERACAO) = TRUNC(TO_NUMBER(INF.CFOP)))";

// Expects an invoice item named INF around it and adds :SEQUENCIAL_PEDIDO to the parameters of
// each query that includes it.
const char* const kMateriaisPedido =
    "INF.CODIGO_MATERIAL IN (SELECT PM.CODIGO_MATERIAL FROM KAPRO_VEN.ITEM_PEDIDO IM INNER JOIN "
    "KAPRO_VEN.PRODUTO PM ON PM.CODIGO_PRODUTO = IM.CODIGO_PRODUTO WHERE IM.SEQUENCIAL_PEDIDO = "
    ":SEQUENCIAL_PEDIDO)";

// One branch of the items: the order's items with the batch items of the same material.
std::string Itens(const std::string& saldo, const std::string& exportada,
                  const std::string& condicao) {
  // The first two arguments are SQL expressions for the balance and the proposed quantity, and the
  // last selects the invoice; they may use NF, INF, NS, IP and PR. Both branches must return the
  // same columns for the UNION. An order item comes once for each matching invoice item of its
  // material.
  return "SELECT NF.ID_NOTA_FISCAL, NF.NUMERO_DOCUMENTO, NF.NOME_DEST, NS.SEQUENCIAL_NOTA_SAIDA, "
         "IP.SEQUENCIAL_ITEM SEQUENCIAL_ITEM_PEDIDO, IP.SEQUENCIAL_PEDIDO, PR.CODIGO_MATERIAL, "
         "IP.CODIGO_PRODUTO, PR.NOME DESCRICAO_PRODUTO, INF.UNIDADE UNIDADE_MEDIDA, " +
         saldo + " SALDO_REMESSA, " + exportada +
         " QTDE_EXPORTADA, :NUMERO_RE NUMERO_RE FROM KAPRO_VEN.ITEM_PEDIDO IP INNER JOIN "
         "KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = IP.CODIGO_PRODUTO INNER JOIN "
         "KAPRO_NFE.ITEM_NOTA INF ON INF.CODIGO_MATERIAL = PR.CODIGO_MATERIAL INNER JOIN "
         "KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = INF.ID_NOTA_FISCAL INNER JOIN "
         "KAPRO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL WHERE "
         "IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND NF.SITUACAO = 'A' AND " +
         std::string(kItemLote) + " AND " + kMateriaisPedido + " AND " + condicao;
}

// The NF-e item's quantity less the ties of its outgoing invoice (and material, of other order
// items, when `porItem`).
std::string Saldo(bool porItem) {
  // With 100 on the invoice item, 30 tied to other order items and 20 to this one, the per-item
  // form gives 70: the item's own tie is left out because saving replaces it. If those are all the
  // invoice's ties, the other form subtracts them too and gives 50, looking at neither material
  // nor order state.
  return "INF.QUANTIDADE - NVL((SELECT SUM(X.QUANTIDADE_EXPORTADA) " + kVinculos +
         "WHERE X.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA" +
         (porItem ? " AND X.CODIGO_MATERIAL = PR.CODIGO_MATERIAL AND X.SEQUENCIAL_ITEM <> "
                    "IP.SEQUENCIAL_ITEM" +
                        kPedidoValido
                  : std::string()) +
         "), 0)";
}

double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// An empty text also counts as blank, since the search then finds nothing.
bool EmBranco(const std::string& texto) {
  return texto.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// The inner level computes the columns and the outer one builds the group texts from them.
// QUANTIDADE_ENVIADA leaves out the row's own tie: 100 sent with 30 tied to other items shows 70,
// whatever this row takes. The order by order and invoice number keeps the rows of a group
// together.
const std::string kSqlItemPedidoExportacao =
    "SELECT /*PRG#4407*/ L.*, L.NUMERO_PEDIDO || ' - ' || L.CLIENTE_PEDIDO QUEBRA_1_PEDIDO, "
    "'Formação Lote ' || ' - ' || L.NOTA_SAIDA || ' - Série: ' || L.SERIE || ' - Emissão: ' || "
    "L.DATA_EMISSAO_TEXTO || ' -  Cliente:' || L.CLIENTE_NFE GRUPO_2_NOTA FROM (SELECT "
    "P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, CP.RAZAO_SOCIAL CLIENTE_PEDIDO, NS.NOTA_SAIDA, "
    "NS.SERIE, NS.DATA_EMISSAO, TO_CHAR(NS.DATA_EMISSAO, 'DD/MM/YYYY') DATA_EMISSAO_TEXTO, "
    "CN.RAZAO_SOCIAL CLIENTE_NFE, IP.CODIGO_PRODUTO, PR.NOME DESCRICAO_PRODUTO, "
    "E.QUANTIDADE_EXPORTADA, E.ID_ITEM_PEDIDO_EXPORTACAO, (SELECT SUM(INF.QUANTIDADE) FROM "
    "KAPRO_NFE.ITEM_NOTA INF WHERE INF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL AND INF.CODIGO_MATERIAL "
    "= E.CODIGO_MATERIAL) - NVL((SELECT SUM(X.QUANTIDADE_EXPORTADA) FROM "
    "KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO X WHERE X.SEQUENCIAL_NOTA_SAIDA = E.SEQUENCIAL_NOTA_SAIDA "
    "AND X.CODIGO_MATERIAL = E.CODIGO_MATERIAL AND X.SEQUENCIAL_ITEM <> E.SEQUENCIAL_ITEM), 0) "
    "QUANTIDADE_ENVIADA FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO E INNER JOIN KAPRO_VEN.ITEM_PEDIDO "
    "IP ON IP.SEQUENCIAL_ITEM = E.SEQUENCIAL_ITEM INNER JOIN KAPRO_VEN.PEDIDO P ON "
    "P.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO INNER JOIN KAPRO_FIN.CLIENTE CP ON "
    "CP.CODIGO_CLIENTE = P.CODIGO_CLIENTE INNER JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = "
    "IP.CODIGO_PRODUTO INNER JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = "
    "E.SEQUENCIAL_NOTA_SAIDA LEFT JOIN KAPRO_FIN.CLIENTE CN ON CN.CODIGO_CLIENTE = "
    "NS.CODIGO_CLIENTE WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) L ORDER BY "
    "L.NUMERO_PEDIDO, L.NOTA_SAIDA, L.CODIGO_PRODUTO";

// A category with no value in the flag reads as 0 and its orders are left out.
const char* const kSqlPesquisaPedido =
    "SELECT /*PRG#4407*/ P.SEQUENCIAL_PEDIDO \"Pedido\", C.NOME_FANTAZIA \"Nome Fantasia\" FROM "
    "KAPRO_VEN.PEDIDO P INNER JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
    "INNER JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "P.SEQUENCIAL_CATEGORIA_PEDIDO WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND "
    "NVL(CP.VENDA_EXPORTACAO_LOTE, 0) = 1";

// The conditions act on single invoice items before the sum, so the quantity shown adds only the
// items that passed. Unit is part of the grouping because amounts in different units cannot be
// added.
const std::string kSqlPesquisaNFe =
    "SELECT /*PRG#4407*/ NF.ID_NOTA_FISCAL \"Chave\", NF.DATA_EMISSAO \"Data Emissão\", "
    "NF.ESPECIE \"Espécie\", NF.SERIE \"Série\", NF.NUMERO_DOCUMENTO \"Documento\", NF.NOME_DEST "
    "\"Cliente\", SUM(INF.QUANTIDADE) \"Qtde Enviada\", INF.UNIDADE \"Unidade Medida\" FROM "
    "KAPRO_NFE.NOTA_FISCAL NF INNER JOIN KAPRO_NFE.ITEM_NOTA INF ON INF.ID_NOTA_FISCAL = "
    "NF.ID_NOTA_FISCAL WHERE NF.SITUACAO = 'A' AND " +
    std::string(kItemLote) + " AND " + kMateriaisPedido +
    " AND INF.QUANTIDADE >= " + kExportadaNFe +
    " GROUP BY NF.ID_NOTA_FISCAL, NF.DATA_EMISSAO, NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO, "
    "NF.NOME_DEST, INF.UNIDADE ORDER BY NF.DATA_EMISSAO DESC";

// An invoice chosen by id proposes its balance as the exported quantity, one typed by number the
// order item's quantity. A null parameter matches nothing, so the other branch alone supplies the
// rows. UNION merges only rows equal in every column.
const std::string kSqlItens =
    "SELECT /*PRG#4407*/ * FROM (" +
    Itens(Saldo(true), Saldo(true),
          "NF.ID_NOTA_FISCAL = :ID_NOTA_FISCAL AND INF.QUANTIDADE >= " + kExportadaNFe) +
    " UNION " +
    Itens(Saldo(false), "IP.QUANTIDADE",
          "NF.NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO AND INF.QUANTIDADE >= " + kExportadaNFe) +
    ") ITENS ORDER BY CODIGO_PRODUTO, ID_NOTA_FISCAL";

// MAX gives 1 as soon as one order has the flag; a list without orders gives null, read as 0,
// hence false.
bool PossuiVendaExportacaoLote(db::Connection& conn, double romaneio) {
  return Num(conn.SelectValue(
             "SELECT /*PRG#4407*/ MAX(NVL(CP.VENDA_EXPORTACAO_LOTE, 0)) FROM KAPRO_VEN.PEDIDO P "
             "INNER JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
             "P.SEQUENCIAL_CATEGORIA_PEDIDO WHERE P.SEQUENCIAL_ROMANEIO = :R",
             {Variant(romaneio)})) == 1;
}

Variant NomePedido(db::Connection& conn, double romaneio, double pedido) {
  auto st = conn.Prepare(
      "SELECT /*PRG#4407*/ C.NOME_FANTAZIA FROM KAPRO_VEN.PEDIDO P INNER JOIN KAPRO_FIN.CLIENTE "
      "C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE INNER JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON "
      "CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO WHERE "
      "P.SEQUENCIAL_ROMANEIO = :R AND P.SEQUENCIAL_PEDIDO = :P AND CP.VENDA_EXPORTACAO_LOTE = 1");
  st->SetParam("R", Variant(romaneio));
  st->SetParam("P", Variant(pedido));
  st->Execute();
  // No row means the order is not a batch-export order of this list, reported as Null. A found
  // order without a trade name returns an empty text instead, so the caller can tell the two
  // apart.
  if (!st->Next()) return Variant::Null();
  const Variant nome = st->Value(0);
  return nome.IsNull() ? Variant(std::string()) : nome;
}

std::string ConfereItem(double exportada, double saldo, const std::string& re) {
  // Taking exactly the balance is accepted: 70 of 70 passes, 70.5 does not. This test comes first,
  // so a row failing both gets the quantity message.
  if (exportada > saldo)
    return "Atenção! A Qtde Exportada deve ser menor ou igual a Qtde Lote. Por favor verifique! ";
  if (EmBranco(re)) return "Atenção! É obrigatório informar o Número RE. Por favor verifique! ";
  return {};
}

std::string ReDaConsulta(const std::string& re) {
  // The filler is still blank to EmBranco, so ConfereItem refuses the row until a real number is
  // entered.
  return EmBranco(re) ? std::string(30, ' ') : re;
}

void GravaVinculos(db::Connection& conn, const std::vector<Vinculo>& vinculos) {
  // Joins a transaction the caller already opened, so the commit or rollback below also settles
  // the caller's earlier work.
  if (!conn.InTransaction()) conn.StartTransaction();
  try {
    for (const Vinculo& v : vinculos) {
      // Deleting first lets the same list be saved again without doubling ties; where there was
      // none it removes nothing. If a key occurs twice in the list, the later entry stays.
      conn.ExecSQL(
          "DELETE FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_NOTA_SAIDA = :N AND "
          "CODIGO_MATERIAL = :M AND SEQUENCIAL_ITEM = :I",
          {Variant(v.NotaSaida), Variant(v.Material), Variant(v.ItemPedido)});
      // Each save draws a new id from the sequence, so a tie's id does not survive being saved
      // again.
      conn.ExecSQL(
          "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, "
          "SEQUENCIAL_ITEM, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE, "
          "SEQUENCIAL_NOTA_SAIDA) VALUES (:ID, :I, :M, :Q, :RE, :N)",
          {Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_ITEM_PEDIDO_EXPEDIR")),
           Variant(v.ItemPedido), Variant(v.Material), Variant(v.Quantidade), Variant(v.NumeroRe),
           Variant(v.NotaSaida)});
    }
    // Kept inside the try so that a failing commit is also rolled back.
    conn.Commit();
  } catch (...) {
    if (conn.InTransaction()) conn.Rollback();
    // Passes the original error on, so the caller learns that nothing was stored.
    throw;
  }
}

}  // namespace kapro::billing::formacao_lote
