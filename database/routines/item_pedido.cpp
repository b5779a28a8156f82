// The order item form's routines: KAPRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO, the average weight per
// unit of a product's boxes in stock (when the company sells from reserved stock), and
// PKG_PEDIDO.COMISSAO, the commission proposed for an item.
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

}  // namespace

void RegisterItemPedido(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO",
                       SoLeitura(Funcao(4, PesoMedio, db::FieldType::Float)));
  conn.RegisterRoutine("KAPRO_VEN.PKG_PEDIDO.COMISSAO",
                       SoLeitura(Funcao(3, Comissao, db::FieldType::Float)));
}

}  // namespace kapro::database::routines
