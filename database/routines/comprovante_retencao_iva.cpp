// KAPRO_FIS.PKG_COMPROVANTE_RETENCAO_IVA: what a value-added-tax withholding receipt prints of
// the payable titles it covers.
#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

// RETORNA_TITULOS_COMPROVANTE(receipt): the numbers of its titles in the order they were
// created, ", " between them; Null for a receipt without titles.
Variant RetornaTitulosComprovante(db::RoutineCall& call) {
  auto q = call.Conn.Prepare(
      "SELECT T.NUMERO_TITULO FROM KAPRO_FIS.COMPROVANTE_RETENCAO_IVA_TITULO C JOIN "
      "KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR WHERE "
      "C.ID_RELACIONAMENTO_RETENCAO_IVA = :ID ORDER BY T.SEQUENCIAL_TITULO_PAGAR");
  q->SetParam("ID", call.Arg(0));
  q->Execute();
  std::string titulos;
  while (q->Next()) titulos += (titulos.empty() ? "" : ", ") + q->AsString(0);
  return titulos.empty() ? Variant::Null() : Variant(titulos);
}

}  // namespace

void RegisterComprovanteRetencaoIva(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_FIS.PKG_COMPROVANTE_RETENCAO_IVA.RETORNA_TITULOS_COMPROVANTE",
                       SoLeitura(Funcao(1, RetornaTitulosComprovante, db::FieldType::String)));
}

}  // namespace kapro::database::routines
