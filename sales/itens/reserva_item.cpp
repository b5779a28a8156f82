/*
 * Lists the free boxes and pallets of a product and writes, totals or deletes the reservations
 * made from them. Both lists are built on the same SELECT, so a pallet is offered only through
 * boxes that pass the box rules. That SELECT leaves out boxes and pallets with a reservation row,
 * so each insert here shortens the next list and each delete can lengthen it. The two reserving
 * functions read the item's reserved total inside their own transaction and then count down in
 * memory.
 */
#include "sales/itens/reserva_item.h"

#include <cmath>

#include "core/format.h"

namespace kapro::item {

namespace {

// The free boxes of a product: a main product's boxes neither shipped nor cancelled, rested
// for the product's incubation hours, on a pallet that may be sold from, in a chamber open to
// sales that is not the picking chamber of the warehouse's company, on a pallet without an
// open occurrence or reservation, the box itself not reserved.
const char* const kCaixas =
    "SELECT 0 SELECIONADO, L.ID_LOTE_ENTRADA, L.NUMERO_CAIXA, PR.CODIGO_PRODUTO, PR.NOME "
    "DESCRICAO, NVL(L.DATA_IMPRESSA, NVL(L.DATA_ETIQUETA, L.DATA_PRODUCAO)) DATA_PRODUCAO, "
    "L.DATA_VALIDADE, CA.CODIGO_CAMARA, CA.ID_CAMARA, CA.DESCRICAO CAMARA, EA.DESCRICAO "
    "ENDERECO, L.ID_PALLET, EA.ID_ENDERECO_ALMOXARIFADO, L.QUANTIDADE, PR.FORMA_MOVIMENTACAO "
    "FROM KAPRO_PCP.LOTE_ENTRADA L "
    "JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO "
    "JOIN KAPRO_PCP.PALLET PA ON PA.ID_PALLET = L.ID_PALLET "
    "JOIN KAPRO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = "
    "NVL(PA.ID_ENDERECO_ALMOXARIFADO, L.ID_ENDERECO_ALMOXARIFADO) "
    "JOIN KAPRO_MAT.CAMARA CA ON CA.ID_CAMARA = EA.ID_CAMARA "
    "LEFT JOIN KAPRO_MAT.ALMOXARIFADO AL ON AL.CODIGO_ALMOXARIFADO = EA.CODIGO_ALMOXARIFADO "
    "LEFT JOIN KAPRO_VEN.PARAMETROS PV ON PV.CODIGO_EMPRESA = AL.CODIGO_EMPRESA "
    "WHERE L.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND NVL(PR.PRINCIPAL, 1) = 1 "
    "AND NVL(L.EXPEDIDO, 0) = 0 AND NVL(L.CANCELADO, 0) = 0 "
    "AND NVL(L.DATA_IMPRESSA, NVL(L.DATA_ETIQUETA, L.DATA_PRODUCAO)) <= SYSDATE - "
    "NVL(PR.TEMPO_INCUBACAO, 0) / 24 "
    "AND PA.SITUACAO IN ('C', 'I') AND NVL(CA.NAO_DISPONIVEL_VENDA, 0) = 0 "
    "AND (PV.ID_CAMARA_SEPARACAO IS NULL OR CA.ID_CAMARA <> PV.ID_CAMARA_SEPARACAO) "
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.LOTE_SEPARACAO_OCORRENCIA O WHERE O.ID_PALLET = "
    "L.ID_PALLET AND O.DATA_ESTORNO IS NULL) "
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_RESERVA_PALLET RP WHERE RP.ID_PALLET = "
    "L.ID_PALLET) "
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_RESERVA_CAIXA RC WHERE RC.ID_LOTE_ENTRADA = "
    "L.ID_LOTE_ENTRADA)";

double Inteiro(double v) {
  return std::nearbyint(v);
}

std::string Usuario(db::Connection& conn) {
  return conn.SelectValue("SELECT USER FROM DUAL").AsString();
}

}  // namespace

// The shared SELECT ends inside its WHERE, so a further AND can be appended directly. ORDER BY 6
// is the position of DATA_PRODUCAO, so adding or moving a column before it changes the sort. The
// bind :PESQUISA exists only when filtro is true.
std::string SqlCaixasCandidatas(bool filtro) {
  return std::string(kCaixas) + (filtro ? " AND L.NUMERO_CAIXA LIKE '%' || :PESQUISA || '%'" : "") +
         " ORDER BY 6, EA.DESCRICAO, L.ID_LOTE_ENTRADA";
}

// The filter goes inside the subquery because the alias L is not visible outside it. A product
// moved as 'L' adds up the box quantities, another counts boxes: three boxes of 10 give 30 or 3.
// ORDER BY 7 is the least production date.
std::string SqlPalletsCandidatos(bool filtro) {
  return "SELECT C.ID_PALLET, 0 SELECIONADO, C.CODIGO_PRODUTO, C.DESCRICAO, C.CAMARA, "
         "C.ENDERECO, MIN(C.DATA_PRODUCAO) MENOR_DATA_PRODUCAO, MIN(C.DATA_VALIDADE) "
         "MENOR_DATA_VALIDADE, SUM(CASE WHEN C.FORMA_MOVIMENTACAO = 'L' THEN NVL(C.QUANTIDADE, "
         "0) ELSE 1 END) DISPONIVEL FROM (" +
         std::string(kCaixas) +
         (filtro ? " AND TO_CHAR(L.ID_PALLET) LIKE '%' || :PESQUISA || '%'" : "") +
         ") C GROUP BY C.CODIGO_PRODUTO, C.DESCRICAO, C.ID_CAMARA, C.CAMARA, "
         "C.ID_ENDERECO_ALMOXARIFADO, C.ENDERECO, C.ID_PALLET ORDER BY 7, C.ID_PALLET";
}

// A pallet adds its reserved quantity and a box adds 1, so 6 on a pallet and 2 boxes give 8.
// Without reservations both halves are 0.
double TotalReserva(db::Connection& conn, const Variant& item) {
  const Variant v = conn.SelectValue(
      "SELECT NVL((SELECT SUM(NVL(QUANTIDADE_RESERVADA, 0)) FROM KAPRO_VEN.ITEM_RESERVA_PALLET "
      "WHERE SEQUENCIAL_ITEM_PEDIDO = :I), 0) + (SELECT COUNT(*) FROM "
      "KAPRO_VEN.ITEM_RESERVA_CAIXA WHERE SEQUENCIAL_ITEM_PEDIDO = :I) TOTAL_RESERVA FROM DUAL",
      {item});
  return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

// What is missing shows as "0" once it falls below 1, so quantity 10 with 12 reserved gives "0",
// not -2.
Saldo SaldoReserva(double quantidadeItem, double totalReserva) {
  const double faltam = Inteiro(quantidadeItem) - totalReserva;
  return {faltam < 1 ? "0" : FormatFloat("00", faltam), FormatFloat("00", Inteiro(quantidadeItem))};
}

std::optional<std::string> ReservaCaixas(db::Connection& conn, const Variant& item,
                                         const std::vector<Variant>& caixas, double quantidadeItem,
                                         bool porPeso) {
  db::Transaction tx(conn);
  double total = TotalReserva(conn, item);
  const std::string usuario = Usuario(conn);
  for (const Variant& caixa : caixas) {
    // With quantity 10 and 8 already reserved, two of three chosen boxes are inserted and the
    // third is left out without a message. A weight item does not stop here.
    if (!porPeso && Inteiro(quantidadeItem) - total < 1) break;
    conn.ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_RESERVA_CAIXA (ID_ITEM_RESERVA_CAIXA, SEQUENCIAL_ITEM_PEDIDO, "
        "ID_LOTE_ENTRADA, DATA_RESERVA, USUARIO_RESERVA) VALUES "
        "(KAPRO_VEN.SQ_ITEM_RESERVA_CAIXA.NEXTVAL, :I, :L, SYSDATE, :U)",
        {item, caixa, Variant(usuario)});
    total += 1;
  }
  tx.Commit();
  // The warning comes after the commit, so the reservations stand when a text is returned.
  if (porPeso && total > Inteiro(quantidadeItem))
    return "Caixas reservadas (" + FormatFloat("0", total) + ") além da quantidade do item (" +
           FormatFloat("0", Inteiro(quantidadeItem)) + ").";
  return std::nullopt;
}

int ReservaPallets(db::Connection& conn, const Variant& item,
                   const std::vector<std::pair<Variant, double>>& pallets, double quantidadeItem) {
  db::Transaction tx(conn);
  double resta = Inteiro(quantidadeItem) - Inteiro(TotalReserva(conn, item));
  const std::string usuario = Usuario(conn);
  int reservados = 0;
  for (const auto& [pallet, quantidade] : pallets) {
    if (resta < 1) break;
    // Only the last pallet can be taken in part: for 10 missing and pallets of 6 and 8, the rows
    // store 6 and 4.
    conn.ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_RESERVA_PALLET (ID_ITEM_RESERVA_PALLET, "
        "SEQUENCIAL_ITEM_PEDIDO, ID_PALLET, DATA_RESERVA, USUARIO_RESERVA, QUANTIDADE_RESERVADA) "
        "VALUES (KAPRO_VEN.SQ_ITEM_RESERVA_PALLET.NEXTVAL, :I, :P, SYSDATE, :U, :Q)",
        {item, pallet, Variant(usuario), Variant(quantidade <= resta ? quantidade : resta)});
    ++reservados;
    // The whole pallet is subtracted, so the rest may go negative (4 - 8 = -4), which ends the
    // loop.
    resta -= Inteiro(quantidade);
  }
  tx.Commit();
  return reservados;
}

// The key is that of the reservation row, not of the pallet.
void ExcluiReservaPallet(db::Connection& conn, const Variant& reserva) {
  conn.ExecSQL("DELETE FROM KAPRO_VEN.ITEM_RESERVA_PALLET WHERE ID_ITEM_RESERVA_PALLET = :R",
               {reserva});
}

void ExcluiReservaCaixa(db::Connection& conn, const Variant& reserva) {
  conn.ExecSQL("DELETE FROM KAPRO_VEN.ITEM_RESERVA_CAIXA WHERE ID_ITEM_RESERVA_CAIXA = :R",
               {reserva});
}

}  // namespace kapro::item
