// KAPRO_MAT: the material routines the cancellation checks call.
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

}  // namespace

void RegisterMaterial(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_MAT.COMPOSICAO_VIRTUAL",
                       SoLeitura(Funcao(1, ComposicaoVirtual, db::FieldType::Integer)));
}

}  // namespace kapro::database::routines
