// KAPRO_MAT: the material routines the cancellation checks call.
#include "database/routines/routines.h"

namespace kapro::database::routines {

void RegisterMaterial(db::Connection& conn) {
  // COMPOSICAO_VIRTUAL(material): 1 when a product of the material is made of components
  // (KAPRO_VEN.COMPOSICAO), else 0; 0 for no material.
  conn.RegisterRoutine(
      "KAPRO_MAT.COMPOSICAO_VIRTUAL", SoLeitura(Funcao(
                                          1,
                                          [](db::RoutineCall& call) {
                                            if (call.Arg(0).IsNullOrEmpty()) return Variant(0);
                                            return call.Conn.SelectValue(
                                                "SELECT COUNT(*) FROM KAPRO_VEN.PRODUTO PR "
                                                "WHERE PR.CODIGO_MATERIAL = :MATERIAL AND "
                                                "EXISTS (SELECT 1 FROM KAPRO_VEN.COMPOSICAO C "
                                                "WHERE C.SEQUENCIAL_PRODUTO = "
                                                "PR.SEQUENCIAL_PRODUTO) LIMIT 1",
                                                {call.Arg(0)});
                                          },
                                          db::FieldType::Integer)));
}

}  // namespace kapro::database::routines
