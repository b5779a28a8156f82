// The order item form's routines: KAPRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO, the average weight per
// unit of a product's boxes in stock (when the company sells from reserved stock),
// PKG_PEDIDO.COMISSAO, the commission proposed for an item, the sales quota left of a product
// and the commercial stock of the second version.
#include "database/routines/routines.h"

namespace kapro::database::routines {
namespace {

// PESO_MEDIO(product, company, date, warehouse): the mean QUANTIDADE of the product's boxes
// neither shipped nor cancelled, in the warehouse when one is given (0 or null: any warehouse
// of the company); null without such a box. The date is not used: the stock kept is today's.
Variant PesoMedio(db::RoutineCall& c) {
  const bool almoxarifado = !c.Arg(3).IsNullOrEmpty() && c.Arg(3).AsFloat() != 0;
  return c.Conn.SelectValue(
      std::string("SELECT AVG(L.QUANTIDADE) FROM KAPRO_PCP.LOTE_ENTRADA L LEFT JOIN "
                  "KAPRO_PCP.PALLET PA ON PA.ID_PALLET = L.ID_PALLET LEFT JOIN "
                  "KAPRO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = "
                  "NVL(PA.ID_ENDERECO_ALMOXARIFADO, L.ID_ENDERECO_ALMOXARIFADO) LEFT JOIN "
                  "KAPRO_MAT.ALMOXARIFADO AL ON AL.CODIGO_ALMOXARIFADO = EA.CODIGO_ALMOXARIFADO "
                  "WHERE L.SEQUENCIAL_PRODUTO = :P AND NVL(L.EXPEDIDO, 0) = 0 AND "
                  "NVL(L.CANCELADO, 0) = 0 AND NVL(L.QUANTIDADE, 0) > 0 AND (AL.CODIGO_EMPRESA "
                  "= :E OR AL.CODIGO_EMPRESA IS NULL)") +
          (almoxarifado ? " AND EA.CODIGO_ALMOXARIFADO = :A" : ""),
      almoxarifado ? std::vector<Variant>{c.Arg(0), c.Arg(1), c.Arg(3)}
                   : std::vector<Variant>{c.Arg(0), c.Arg(1)});
}

// PKG_PEDIDO.COMISSAO(order, product, table): the commission of the product on the table (the
// order's own table when none is given); null when the table names none.
Variant Comissao(db::RoutineCall& c) {
  return c.Conn.SelectValue(
      "SELECT MAX(I.COMISSAO) FROM KAPRO_VEN.ITEM_PRECO I WHERE I.SEQUENCIAL_PRODUTO = :PR AND "
      "I.SEQUENCIAL_TABELA_PRECO = NVL(:T, (SELECT P.SEQUENCIAL_TABELA_PRECO FROM "
      "KAPRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :P))",
      {c.Arg(1), c.Arg(2), c.Arg(0)});
}

// PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(company, product, region, sector, date,
// campaign): the volumes left of the quotas in force on the date for the region (a quota of no
// sector serves every sector) and the campaign (none: ordinary sales): each quota less the
// volumes the region's orders issued in its period took of the product under the same campaign
// (cancelled orders take nothing; a weighed item takes its kilos over the product's net weight).
Variant EstoqueDisponivelCota(db::RoutineCall& c) {
  const Variant v = c.Conn.SelectValue(
      "SELECT SUM(Q.QUANTIDADE - NVL((SELECT SUM(CASE WHEN IP.TIPO_UNIDADE = 'U' THEN "
      "IP.QUANTIDADE ELSE IP.QUANTIDADE / NVL(NULLIF(PR.PESO_LIQUIDO, 0), 1) END) FROM "
      "KAPRO_VEN.ITEM_PEDIDO IP JOIN KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = "
      "IP.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = IP.CODIGO_PRODUTO "
      "WHERE PE.CODIGO_EMPRESA = Q.CODIGO_EMPRESA AND "
      "PE.SEQUENCIAL_REGIAO_VENDA = Q.SEQUENCIAL_REGIAO_VENDA AND NVL(PE.SITUACAO, ' ') <> 'C' "
      "AND TRUNC(PE.DATA_EMISSAO) BETWEEN TRUNC(Q.DATA_INICIAL) AND TRUNC(Q.DATA_FINAL) AND "
      "PR.SEQUENCIAL_PRODUTO = Q.SEQUENCIAL_PRODUTO AND NVL(IP.ID_CAMPANHA_FIFO, 0) = "
      "NVL(Q.ID_CAMPANHA_FIFO, 0)), 0)) FROM KAPRO_VEN.COTA_ESTOQUE_VENDA Q WHERE "
      "Q.CODIGO_EMPRESA = :E AND Q.SEQUENCIAL_PRODUTO = :P AND Q.SEQUENCIAL_REGIAO_VENDA = :R "
      "AND (Q.SEQUENCIAL_SETOR_VENDA IS NULL OR Q.SEQUENCIAL_SETOR_VENDA = :S) AND "
      "NVL(Q.ID_CAMPANHA_FIFO, 0) = NVL(:C, 0) AND TRUNC(:D) BETWEEN TRUNC(Q.DATA_INICIAL) AND "
      "TRUNC(Q.DATA_FINAL)",
      {c.Arg(0), c.Arg(1), c.Arg(2), c.Arg(3), c.Arg(5), c.Arg(4)});
  return v.IsNullOrEmpty() ? Variant(0.0) : v;
}

// PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL(warehouse, material, date, shipping date):
// the products of the material with their boxes free for sale: neither shipped, cancelled nor
// reserved (by box or by pallet), produced by the shipping date, in a chamber open to sales of
// the warehouse (0 or null: any warehouse); their count and their summed QUANTIDADE (kilos).
db::RowSet PplSaldoComercialDisponivel(db::RoutineCall& c) {
  const bool almoxarifado = !c.Arg(0).IsNullOrEmpty() && c.Arg(0).AsFloat() != 0;
  auto st = c.Conn.Prepare(
      std::string(
          "SELECT PR.SEQUENCIAL_PRODUTO, COUNT(L.ID_LOTE_ENTRADA), NVL(SUM(L.QUANTIDADE), 0) FROM "
          "KAPRO_VEN.PRODUTO PR JOIN KAPRO_PCP.LOTE_ENTRADA L ON L.SEQUENCIAL_PRODUTO = "
          "PR.SEQUENCIAL_PRODUTO LEFT JOIN KAPRO_PCP.PALLET PA ON PA.ID_PALLET = L.ID_PALLET "
          "JOIN KAPRO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = "
          "NVL(PA.ID_ENDERECO_ALMOXARIFADO, L.ID_ENDERECO_ALMOXARIFADO) JOIN KAPRO_MAT.CAMARA CA "
          "ON CA.ID_CAMARA = EA.ID_CAMARA WHERE PR.CODIGO_MATERIAL = :M AND NVL(L.EXPEDIDO, 0) = "
          "0 AND NVL(L.CANCELADO, 0) = 0 AND NVL(CA.NAO_DISPONIVEL_VENDA, 0) = 0 AND "
          "TRUNC(NVL(L.DATA_IMPRESSA, NVL(L.DATA_ETIQUETA, L.DATA_PRODUCAO))) <= TRUNC(:D) AND "
          "NOT EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_RESERVA_CAIXA RC WHERE RC.ID_LOTE_ENTRADA = "
          "L.ID_LOTE_ENTRADA AND RC.DATA_CANCELAMENTO IS NULL) AND NOT EXISTS (SELECT 1 FROM "
          "KAPRO_VEN.ITEM_RESERVA_PALLET RP WHERE RP.ID_PALLET = L.ID_PALLET AND "
          "RP.DATA_CANCELAMENTO IS NULL)") +
      (almoxarifado ? " AND EA.CODIGO_ALMOXARIFADO = :A" : "") +
      " GROUP BY PR.SEQUENCIAL_PRODUTO ORDER BY PR.SEQUENCIAL_PRODUTO");
  st->SetParam("M", c.Arg(1));
  st->SetParam("D", c.Arg(3).IsNullOrEmpty() ? c.Arg(2) : c.Arg(3));
  if (almoxarifado) st->SetParam("A", c.Arg(0));
  st->Execute();
  db::RowSet r;
  while (st->Next()) r.Rows.push_back({st->Value(0), st->Value(1), st->Value(2)});
  return r;
}

}  // namespace

void RegisterItemPedido(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO",
                       SoLeitura(Funcao(4, PesoMedio, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.COMISSAO",
                       SoLeitura(Funcao(3, Comissao, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA",
                       SoLeitura(Funcao(6, EstoqueDisponivelCota, db::FieldType::Float)));
  conn.RegisterTableFunction("KAPRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL",
                             {{{"SEQUENCIAL_PRODUTO", db::FieldType::Float},
                               {"QUANTIDADE_DISPONIVEL", db::FieldType::Float},
                               {"PESO_DISPONIVEL", db::FieldType::Float}},
                              4,
                              PplSaldoComercialDisponivel});
}

}  // namespace kapro::database::routines
