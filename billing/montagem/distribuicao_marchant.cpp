/*
 * Splits an order among final customers by composing SQL: small helpers return fragments that the
 * public functions nest into full queries or run on a connection. The fragments rely on fixed
 * aliases, G for a grouped product and T for the outer rows, so renaming one means changing the
 * helpers too. Customer lists and customer checks come from the same builder, which keeps what a
 * list offers and what a check accepts alike. Remaining amounts are computed from the stored items
 * when a query runs, so edits still held in cached updates do not count until they are written.
 */
#include "billing/montagem/distribuicao_marchant.h"

#include "core/format.h"

namespace kapro::montagem {

namespace {

// Null and empty read as 0, so a SUM over no rows or a missing code can be compared and printed
// like a number.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// The result is joined into the statement text in place of a bound parameter; a null code becomes
// 0.
std::string Inteiro(const Variant& v) {
  return FormatFloat("0", Num(v));
}

// The columns the product groups of both distributions are keyed by.
const std::string kChaveProduto =
    "I.SEQUENCIAL_PRODUTO, I.CODIGO_PRODUTO, I.DESCRICAO, I.UNID_MEDIDA, I.PESO";

// What the order's distributions already hold of the product, of column `coluna`.
std::string Distribuido(const char* coluna) {
  // Must stand in a SELECT whose row source is named G, and counts the distributions of every
  // customer of the order. NVL turns the null of a product with no item yet into 0; without it the
  // subtraction would give null and the nonzero filter would drop the row.
  return std::string("NVL((SELECT SUM(DMI.") + coluna +
         ") FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM DMI JOIN KAPRO_VEN.DISTRIBUICAO_MARCHANT DMC "
         "ON DMC.ID_DISTRIBUICAO_MARCHANT = DMI.ID_DISTRIBUICAO_MARCHANT WHERE "
         "DMC.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND DMI.SEQUENCIAL_PRODUTO = "
         "G.SEQUENCIAL_PRODUTO), 0)";
}

// An average whose divisor counts as 1 while its integer part is 0.
std::string Media(const char* peso, const char* quantidade) {
  // A weight of 12 over a quantity of 4 gives 3, and over 2.5 gives 4.8, but over 0.4 gives 12,
  // because TRUNC(0.4) is 0 and the divisor becomes 1. This also avoids a division by zero. Both
  // columns are read from the alias T.
  return std::string("(T.") + peso + " * 1.0) / CASE WHEN TRUNC(T." + quantidade +
         ") = 0 THEN 1 ELSE T." + quantidade + " END";
}

// The latest block entry of the customer in column `cliente` is not a block.
std::string NaoBloqueado(const std::string& cliente) {
  // The latest date is found first and the highest id breaks a tie within that date, so a higher
  // id with an older date does not count. A customer with no history yields a blank type and
  // passes as not blocked.
  return "NVL((SELECT H.TIPO FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE "
         "H.ID_HISTORICO_BLOQUEIO_CLIENTE = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_CLIENTE) FROM "
         "KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H2 WHERE H2.CODIGO_CLIENTE = " +
         cliente +
         " AND H2.DATA = (SELECT MAX(H3.DATA) FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE H3 WHERE "
         "H3.CODIGO_CLIENTE = " +
         cliente + "))), ' ') <> 'B'";
}

// The customers of the representatives `representantes` (a list or a sub-query) that are not
// blocked, by trade name.
std::string Clientes(const std::string& representantes, const std::string& filtro) {
  // DISTINCT keeps a customer reached through several representatives to one row. The code
  // returned is the entity's, while representatives and block history are matched by the client
  // code. A non-empty filter is appended to the WHERE, so it must begin with AND.
  return "SELECT /*PRG#8768*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", "
         "E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\", C.RAZAO_SOCIAL FROM KAPRO_VEN.ENTIDADE E "
         "JOIN KAPRO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE JOIN "
         "KAPRO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE WHERE "
         "CR.CODIGO_REPRESENTANTE IN (" +
         representantes + ") AND " + NaoBloqueado("C.CODIGO_CLIENTE") + filtro +
         " ORDER BY E.FANTASIA";
}

// Goes into the IN of Clientes, so a customer with several representatives brings in the customers
// of each of them.
std::string RepresentantesDoCliente(const Variant& cliente) {
  return "SELECT CR2.CODIGO_REPRESENTANTE FROM KAPRO_FIN.CLIENTE_REPRESENTANTE CR2 WHERE "
         "CR2.CODIGO_CLIENTE = " +
         Inteiro(cliente);
}

// True when `codigo` is one of those customers.
bool ClienteAceito(db::Connection& conn, const std::string& representantes, const Variant& codigo) {
  // Narrows the list query to one code and takes a returned value as acceptance, so list and check
  // cannot drift apart. A null code is looked up as 0.
  return !conn.SelectValue("SELECT X.\"Código\" FROM (" +
                               Clientes(representantes, " AND E.CODIGO_ENTIDADE = :CODIGO") + ") X",
                           {codigo.IsNullOrEmpty() ? Variant(0.0) : codigo})
              .IsNullOrEmpty();
}

// All three keys must match, so an id that belongs to another order or customer returns no row.
const char* const kSqlDistribuicao =
    "SELECT /*PRG#8768*/ D.ID_DISTRIBUICAO_MARCHANT, D.CODIGO_CLIENTE, D.SEQUENCIAL_PEDIDO, "
    "D.SEQUENCIAL_CONDICAO_PAGAMENTO, D.ID_ESPECIE_COBRANCA FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT D "
    "WHERE D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND D.CODIGO_CLIENTE = :CODIGO_CLIENTE AND "
    "D.ID_DISTRIBUICAO_MARCHANT = :ID_DISTRIBUICAO_MARCHANT";

// The LEFT JOIN keeps an item whose product row is missing. The product columns serve display
// only; the update statements below do not write them.
const char* const kSqlItens =
    "SELECT /*PRG#8768*/ DMI.ID_DISTRIBUICAO_MARCHANT_ITEM, DMI.ID_DISTRIBUICAO_MARCHANT, "
    "DMI.SEQUENCIAL_PRODUTO, DMI.QUANTIDADE, DMI.VALOR_UNITARIO, DMI.PESO_MARCHANT, "
    "PRD.CODIGO_PRODUTO, PRD.NOME DESCRICAO, PRD.CODIGO_UNIDADE_MEDIDA FROM "
    "KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM DMI LEFT JOIN KAPRO_VEN.PRODUTO PRD ON "
    "PRD.SEQUENCIAL_PRODUTO = DMI.SEQUENCIAL_PRODUTO WHERE DMI.ID_DISTRIBUICAO_MARCHANT = "
    ":ID_DISTRIBUICAO_MARCHANT ORDER BY DMI.ID_DISTRIBUICAO_MARCHANT_ITEM";

}  // namespace

// The outer joins keep orders without a representative or payment condition. The name falls back
// to the representative's company name when there is no trade name.
const char* const kSqlPedidosRomaneio =
    "SELECT /*PRG#8768*/ PE.NUMERO_PEDIDO, PE.SEQUENCIAL_PEDIDO, PE.CODIGO_CLIENTE, "
    "PE.CODIGO_REPRESENTANTE, PE.CODIGO_REPRESENTANTE || ' - ' || NVL(ER.FANTASIA, "
    "RP.RAZAO_SOCIAL) NOME_FANTASIA_REPRESENTANTE, PE.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO "
    "FROM KAPRO_VEN.PEDIDO PE LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP ON "
    "CP.CODIGO_CONDICAO_PAGAMENTO = PE.CODIGO_CONDICAO_PAGAMENTO LEFT JOIN "
    "KAPRO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = PE.CODIGO_REPRESENTANTE LEFT JOIN "
    "KAPRO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = RP.ID_ENTIDADE WHERE PE.SEQUENCIAL_ROMANEIO = "
    ":SEQUENCIAL_ROMANEIO ORDER BY PE.SEQUENCIAL_PEDIDO";

// Only sets statements and links; opening the queries and giving their parameters is left to the
// caller. The update objects are linked by address, so they must live as long as the queries use
// them.
void ConfiguraDistribuicao(data::Query& distribuicao, data::UpdateSQL& updDistribuicao,
                           data::Query& itens, data::UpdateSQL& updItens) {
  distribuicao.SQL.SetText(kSqlDistribuicao);
  distribuicao.SetCachedUpdates(true);
  updDistribuicao.InsertSQL.SetText(
      "INSERT INTO KAPRO_VEN.DISTRIBUICAO_MARCHANT (ID_DISTRIBUICAO_MARCHANT, CODIGO_CLIENTE, "
      "SEQUENCIAL_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA) VALUES "
      "(:ID_DISTRIBUICAO_MARCHANT, :CODIGO_CLIENTE, :SEQUENCIAL_PEDIDO, "
      ":SEQUENCIAL_CONDICAO_PAGAMENTO, :ID_ESPECIE_COBRANCA)");
  // The id appears in the WHERE but not in the SET, so an edit cannot change the key its items
  // refer to.
  updDistribuicao.ModifySQL.SetText(
      "UPDATE KAPRO_VEN.DISTRIBUICAO_MARCHANT SET CODIGO_CLIENTE = :CODIGO_CLIENTE, "
      "SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO = "
      ":SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA WHERE "
      "ID_DISTRIBUICAO_MARCHANT = :OLD_ID_DISTRIBUICAO_MARCHANT");
  updDistribuicao.DeleteSQL.SetText(
      "DELETE FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT WHERE ID_DISTRIBUICAO_MARCHANT = "
      ":OLD_ID_DISTRIBUICAO_MARCHANT");
  distribuicao.SetUpdateObject(&updDistribuicao);
  itens.SQL.SetText(kSqlItens);
  itens.SetCachedUpdates(true);
  updItens.InsertSQL.SetText(
      "INSERT INTO KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM (ID_DISTRIBUICAO_MARCHANT_ITEM, "
      "ID_DISTRIBUICAO_MARCHANT, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, PESO_MARCHANT) "
      "VALUES (:ID_DISTRIBUICAO_MARCHANT_ITEM, :ID_DISTRIBUICAO_MARCHANT, :SEQUENCIAL_PRODUTO, "
      ":QUANTIDADE, :VALOR_UNITARIO, :PESO_MARCHANT)");
  // The distribution id is left out of the SET, so editing an item cannot move it to another
  // distribution.
  updItens.ModifySQL.SetText(
      "UPDATE KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM SET SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO, "
      "QUANTIDADE = :QUANTIDADE, VALOR_UNITARIO = :VALOR_UNITARIO, PESO_MARCHANT = "
      ":PESO_MARCHANT WHERE ID_DISTRIBUICAO_MARCHANT_ITEM = :OLD_ID_DISTRIBUICAO_MARCHANT_ITEM");
  updItens.DeleteSQL.SetText(
      "DELETE FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM WHERE ID_DISTRIBUICAO_MARCHANT_ITEM = "
      ":OLD_ID_DISTRIBUICAO_MARCHANT_ITEM AND ID_DISTRIBUICAO_MARCHANT = "
      ":OLD_ID_DISTRIBUICAO_MARCHANT");
  itens.SetUpdateObject(&updItens);
}

// Builds the text from the inside out: order items (I), product groups (G), remaining amounts (T),
// then the averages. Each level exists because the next one uses its computed columns by name.
std::string SqlProdutosDistribuir(BaseDistribuicao base, bool umProduto) {
  const bool faturar = base == BaseDistribuicao::Faturar;
  // One row per order item with the weight of its shipped boxes.
  const std::string itens =
      std::string(
          "SELECT PRD.SEQUENCIAL_PRODUTO, PRD.CODIGO_PRODUTO, PRD.NOME DESCRICAO, "
          "PRD.CODIGO_UNIDADE_MEDIDA UNID_MEDIDA, PRD.PESO_BRUTO PESO, NVL(IPD.") +
      (faturar ? "QUANTIDADE_FATURAR" : "QUANTIDADE") +
      ", 0) QUANTIDADE, IPD.VALOR_UNITARIO, NVL((SELECT SUM(LT.PESO) FROM "
      "KAPRO_VEN.ITEM_PEDIDO_LOTE LT WHERE LT.SEQUENCIAL_ITEM_PEDIDO = IPD.SEQUENCIAL_ITEM AND "
      "((NVL(PRD.ROMANEIO_COMPOSICAO, 0) = 1 AND LT.SEQUENCIAL_PRODUTO IN (SELECT "
      "CMP.SEQUENCIAL_PRODUTO_FILHO FROM KAPRO_VEN.COMPOSICAO CMP WHERE CMP.SEQUENCIAL_PRODUTO = "
      "PRD.SEQUENCIAL_PRODUTO)) OR (NVL(PRD.ROMANEIO_COMPOSICAO, 0) = 0 AND "
      "LT.SEQUENCIAL_PRODUTO = PRD.SEQUENCIAL_PRODUTO))), 0) PESO_DISTRIBUICAO FROM "
      "KAPRO_VEN.ITEM_PEDIDO IPD JOIN KAPRO_VEN.PRODUTO PRD ON PRD.CODIGO_PRODUTO = "
      "IPD.CODIGO_PRODUTO WHERE IPD.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";
  // When billing, the shipped weight is part of the key: two items of a product weighing 10 and 12
  // stay two rows. By ordered quantity they become one row of 22.
  const std::string grupos =
      "SELECT " + kChaveProduto +
      ", SUM(I.QUANTIDADE) QUANTIDADE_DISTRIBUICAO, MAX(I.VALOR_UNITARIO) VALOR_UNITARIO, " +
      (faturar ? "I.PESO_DISTRIBUICAO" : "SUM(I.PESO_DISTRIBUICAO) PESO_DISTRIBUICAO") + " FROM (" +
      itens + ") I GROUP BY " + kChaveProduto + (faturar ? ", I.PESO_DISTRIBUICAO" : "");
  // With 10 units weighing 50 in the order and 4 units weighing 18 distributed, 6 units and a
  // weight of 32 remain. The averages above this level are then 50 / 10 = 5 shipped and 32 / 6,
  // about 5.33, to distribute.
  const std::string restos =
      "SELECT G.SEQUENCIAL_PRODUTO, G.CODIGO_PRODUTO, G.DESCRICAO, G.UNID_MEDIDA, G.PESO, "
      "G.VALOR_UNITARIO, G.PESO_DISTRIBUICAO, G.QUANTIDADE_DISTRIBUICAO, "
      "G.QUANTIDADE_DISTRIBUICAO - " +
      Distribuido("QUANTIDADE") + " QUANTIDADE, G.PESO_DISTRIBUICAO - " +
      Distribuido("PESO_MARCHANT") + " PESO_A_DISTRIBUIR FROM (" + grupos + ") G";
  // The filter drops only an exact 0, so a product distributed beyond its quantity still appears,
  // with a negative QUANTIDADE.
  return "SELECT /*PRG#" + std::string(faturar ? "8768" : "8769") +
         "*/ T.SEQUENCIAL_PRODUTO, T.CODIGO_PRODUTO, T.DESCRICAO, T.UNID_MEDIDA, T.PESO, "
         "T.VALOR_UNITARIO, T.PESO_DISTRIBUICAO, T.QUANTIDADE_DISTRIBUICAO, T.QUANTIDADE, "
         "T.PESO_A_DISTRIBUIR, T.PESO PESO_MEDIO_PRODUTO, " +
         Media("PESO_DISTRIBUICAO", "QUANTIDADE_DISTRIBUICAO") + " PESO_MEDIO_EMBARCADO, " +
         Media("PESO_A_DISTRIBUIR", "QUANTIDADE") + " PESO_MEDIO_DISTRIBUIR FROM (" + restos +
         ") T WHERE T.QUANTIDADE <> 0" +
         (umProduto ? " AND T.CODIGO_PRODUTO = :CODIGO_PRODUTO" : "") +
         " ORDER BY T.CODIGO_PRODUTO";
}

// Takes no weights from the boxes, unlike SqlProdutosDistribuir, and replaces a composition by its
// direct components; a component that is itself a composition is not opened further.
std::string SqlProdutosQuantidade(BaseDistribuicao base, bool umProduto) {
  const std::string quantidade =
      base == BaseDistribuicao::Faturar ? "IPD.QUANTIDADE_FATURAR" : "IPD.QUANTIDADE";
  // The first branch leaves out products that have components, or they would count both as
  // themselves and as their parts. UNION ALL is needed because two equal item rows must both be
  // summed. The second branch must keep the column order of the first, which names the columns;
  // its price is that of the composition's item.
  const std::string itens =
      "SELECT PRD.SEQUENCIAL_PRODUTO, PRD.CODIGO_PRODUTO, PRD.NOME DESCRICAO, "
      "PRD.CODIGO_UNIDADE_MEDIDA UNID_MEDIDA, PRD.PESO_BRUTO PESO, NVL(" +
      quantidade +
      ", 0) QUANTIDADE, IPD.VALOR_UNITARIO FROM KAPRO_VEN.ITEM_PEDIDO IPD JOIN KAPRO_VEN.PRODUTO "
      "PRD ON PRD.CODIGO_PRODUTO = IPD.CODIGO_PRODUTO WHERE IPD.SEQUENCIAL_PEDIDO = "
      ":SEQUENCIAL_PEDIDO AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.COMPOSICAO CMP WHERE "
      "CMP.SEQUENCIAL_PRODUTO = PRD.SEQUENCIAL_PRODUTO) UNION ALL SELECT FIL.SEQUENCIAL_PRODUTO, "
      "FIL.CODIGO_PRODUTO, FIL.NOME, FIL.CODIGO_UNIDADE_MEDIDA, FIL.PESO_BRUTO, NVL(" +
      quantidade +
      ", 0) * CMP.QUANTIDADE, IPD.VALOR_UNITARIO FROM KAPRO_VEN.ITEM_PEDIDO IPD JOIN "
      "KAPRO_VEN.PRODUTO PRD ON PRD.CODIGO_PRODUTO = IPD.CODIGO_PRODUTO JOIN KAPRO_VEN.COMPOSICAO "
      "CMP ON CMP.SEQUENCIAL_PRODUTO = PRD.SEQUENCIAL_PRODUTO JOIN KAPRO_VEN.PRODUTO FIL ON "
      "FIL.SEQUENCIAL_PRODUTO = CMP.SEQUENCIAL_PRODUTO_FILHO WHERE IPD.SEQUENCIAL_PEDIDO = "
      ":SEQUENCIAL_PEDIDO";
  // An item of 3 compositions holding 2 of a component each gives 6; with 5 more ordered directly
  // the group holds 11, and after 4 distributed 7 remain.
  return "SELECT /*PRG#8768*/ T.SEQUENCIAL_PRODUTO, T.CODIGO_PRODUTO, T.DESCRICAO, "
         "T.UNID_MEDIDA, T.PESO, T.VALOR_UNITARIO, T.QUANTIDADE FROM (SELECT G.SEQUENCIAL_PRODUTO, "
         "G.CODIGO_PRODUTO, G.DESCRICAO, G.UNID_MEDIDA, G.PESO, G.VALOR_UNITARIO, G.QUANTIDADE - " +
         Distribuido("QUANTIDADE") + " QUANTIDADE FROM (SELECT " + kChaveProduto +
         ", SUM(I.QUANTIDADE) QUANTIDADE, MAX(I.VALOR_UNITARIO) VALOR_UNITARIO FROM (" + itens +
         ") I GROUP BY " + kChaveProduto + ") G) T WHERE T.QUANTIDADE <> 0" +
         (umProduto ? " AND T.CODIGO_PRODUTO = :CODIGO_PRODUTO" : "") +
         " ORDER BY T.CODIGO_PRODUTO";
}

double PesoProposto(PesoMedio medio, double quantidade, double medioProduto, double medioEmbarcado,
                    double medioDistribuir) {
  switch (medio) {
    case PesoMedio::Produto:
      return quantidade * medioProduto;
    case PesoMedio::Embarcado:
      return quantidade * medioEmbarcado;
    case PesoMedio::Distribuido:
      // Mirrors the divisor rule of Media: with 0.5 units and a weight of 8 left, the average is
      // already the whole 8, so multiplying by 0.5 would propose only 4.
      return (quantidade < 1 ? 1.0 : quantidade) * medioDistribuir;
  }
  // Reached only by a value outside the three averages, such as one cast from an integer; no
  // weight is proposed then.
  return 0;
}

bool PropoePeso(db::Connection& conn, const Variant& pedido, const Variant& sequencialProduto) {
  const Variant soma = conn.SelectValue(
      "SELECT /*PRG#8769*/ SUM(DMI.PESO_MARCHANT) FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM DMI "
      "JOIN KAPRO_VEN.DISTRIBUICAO_MARCHANT DMC ON DMC.ID_DISTRIBUICAO_MARCHANT = "
      "DMI.ID_DISTRIBUICAO_MARCHANT WHERE DMC.SEQUENCIAL_PEDIDO = :P AND DMI.SEQUENCIAL_PRODUTO "
      "= :S",
      {pedido, sequencialProduto});
  // With no item of the product in the order the SUM is null, which Num reads as 0, so the answer
  // is false.
  return Num(soma) > 0;
}

// The code is written into the text, so there is no parameter to bind. An unblocked order customer
// can appear too, since it shares its representatives with itself.
std::string SqlClientesDistribuicao(const Variant& clientePedido) {
  return Clientes(RepresentantesDoCliente(clientePedido), "");
}

// Same list, but for one given representative instead of those found through a customer.
std::string SqlClientesAgente(const Variant& representante) {
  return Clientes(Inteiro(representante), "");
}

bool ClienteDoAgente(db::Connection& conn, const Variant& representante, const Variant& codigo) {
  return ClienteAceito(conn, Inteiro(representante), codigo);
}

std::string RecusaCliente(db::Connection& conn, const Variant& clientePedido,
                          const Variant& codigo) {
  // Being absent from the list is answered with this text whatever the cause: a block, an unknown
  // code or no shared representative.
  if (!ClienteAceito(conn, RepresentantesDoCliente(clientePedido), codigo))
    return "Cliente bloqueado!";
  if (Num(codigo) <= 0) return "Cliente inexistente!";
  return "";
}

// The conditions hang on the customer's situation, not on the customer, so customers in the same
// situation get the same list. It is sorted by its first column, the code.
std::string SqlCondicoesCliente(const Variant& cliente) {
  return "SELECT /*PRG#8768*/ DISTINCT CP.CODIGO_CONDICAO_PAGAMENTO \"Código\", CP.DESCRICAO "
         "\"Descrição\", CP.SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAPRO_FIN.CLIENTE C JOIN "
         "KAPRO_FIN.CONDICAO_SITUACAO S ON S.SEQUENCIAL_SITUACAO_CLIENTE = "
         "C.SEQUENCIAL_SITUACAO_CLIENTE JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP ON "
         "CP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO WHERE "
         "C.CODIGO_CLIENTE = " +
         Inteiro(cliente) + " ORDER BY 1";
}

// A null or unknown id matches no row and gives false, while a species with a null type counts as
// not CO.
bool EspecieConfigurada(db::Connection& conn, const Variant& especie) {
  const Variant ok = conn.SelectValue(
      "SELECT /*PRG#8768*/ COUNT(*) FROM KAPRO_FIN.ESPECIE_COBRANCA EC WHERE "
      "EC.ID_ESPECIE_COBRANCA = :E AND (NVL(EC.TIPO, ' ') <> 'CO' OR EXISTS (SELECT 1 FROM "
      "KAPRO_FIN.CONTA_CORRENTE_ESPECIE CCE WHERE CCE.ID_ESPECIE_COBRANCA = "
      "EC.ID_ESPECIE_COBRANCA))",
      {especie});
  return Num(ok) > 0;
}

// Counts items only, so an id with no header row also answers true.
bool DistribuicaoSemItens(db::Connection& conn, const Variant& distribuicao) {
  return Num(conn.SelectValue("SELECT /*PRG#8768*/ COUNT(*) FROM "
                              "KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM WHERE "
                              "ID_DISTRIBUICAO_MARCHANT = :D",
                              {distribuicao})) == 0;
}

void DesfazDistribuicao(db::Connection& conn, const Variant& distribuicao) {
  db::Transaction t(conn);
  // Items go before their header so that none is left pointing at a removed distribution, and the
  // commit is reached only after both deletes.
  conn.ExecSQL(
      "DELETE FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM WHERE ID_DISTRIBUICAO_MARCHANT = :D",
      {distribuicao});
  conn.ExecSQL("DELETE FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT WHERE ID_DISTRIBUICAO_MARCHANT = :D",
               {distribuicao});
  t.Commit();
}

bool ExcluiDistribuicoesVazias(db::Connection& conn, const Variant& pedido,
                               const std::function<void()>& antes) {
  // The count and the delete share this text, so both use one definition of empty. The delete
  // evaluates it again after the callback, so a distribution that gained an item meanwhile is
  // kept.
  const std::string vazias =
      "SELECT DMC.ID_DISTRIBUICAO_MARCHANT FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT DMC WHERE "
      "DMC.SEQUENCIAL_PEDIDO = :P AND NOT EXISTS (SELECT 1 FROM "
      "KAPRO_VEN.DISTRIBUICAO_MARCHANT_ITEM DMI WHERE DMI.ID_DISTRIBUICAO_MARCHANT = "
      "DMC.ID_DISTRIBUICAO_MARCHANT)";
  if (Num(conn.SelectValue("SELECT COUNT(*) FROM (" + vazias + ") X", {pedido})) == 0) return false;
  // Runs before the transaction opens. The test is needed because calling an empty std::function
  // throws.
  if (antes) antes();
  db::Transaction t(conn);
  conn.ExecSQL("DELETE FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT WHERE ID_DISTRIBUICAO_MARCHANT IN (" +
                   vazias + ")",
               {pedido});
  t.Commit();
  return true;
}

}  // namespace kapro::montagem
