// KAPRO_MAT: the material routines the cancellation checks call, and the stock available for
// production the order cuts read.
#include "database/routines/routines.h"

namespace kapro::database::routines {
namespace {

const char* const kSqlComposta = R"(SELECT COUNT(*) FROM KAPRO_VEN.PRODUTO PR
WHERE PR.CODIGO_MATERIAL = :MATERIAL
  AND EXISTS (SELECT 1 FROM KAPRO_VEN.COMPOSICAO C
              WHERE C.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO))";

// COMPOSICAO_VIRTUAL(material): 1 when a product of the material is made of components
// (KAPRO_VEN.COMPOSICAO), else 0; 0 for no material.
Variant ComposicaoVirtual(db::RoutineCall& call) {
  if (call.Arg(0).IsNullOrEmpty()) return Variant(0);
  const Variant produtos = call.Conn.SelectValue(kSqlComposta, {call.Arg(0)});
  return Variant(!produtos.IsNullOrEmpty() && produtos.AsInteger() > 0 ? 1 : 0);
}

// PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(company, warehouse, material, date): the products of
// the material with their stock available for production in the company (the warehouse and
// the date are not used: the balance kept is the current one of the whole company).
db::RowSet PplSaldoDisponivel(db::RoutineCall& call) {
  auto st = call.Conn.Prepare(
      "SELECT SEQUENCIAL_PRODUTO, NVL(QTDE_DISPONIVEL_PRODUCAO, 0), "
      "NVL(PESO_DISPONIVEL_PRODUCAO, 0) FROM KAPRO_MAT.SALDO_ESTOQUE_PRODUCAO WHERE "
      "CODIGO_EMPRESA = :E AND CODIGO_MATERIAL = :M ORDER BY SEQUENCIAL_PRODUTO");
  st->SetParam("E", call.Arg(0));
  st->SetParam("M", call.Arg(2));
  st->Execute();
  db::RowSet r;
  while (st->Next()) r.Rows.push_back({st->Value(0), st->Value(1), st->Value(2)});
  return r;
}

}  // namespace

void RegisterMaterial(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_MAT.COMPOSICAO_VIRTUAL",
                       SoLeitura(Funcao(1, ComposicaoVirtual, db::FieldType::Integer)));
  conn.RegisterTableFunction("KAPRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL",
                             {{{"SEQUENCIAL_PRODUTO", db::FieldType::Float},
                               {"QTDE_DISPONIVEL_PRODUCAO", db::FieldType::Float},
                               {"PESO_DISPONIVEL_PRODUCAO", db::FieldType::Float}},
                              4,
                              PplSaldoDisponivel});
}

}  // namespace kapro::database::routines
