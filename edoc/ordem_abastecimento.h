#pragma once
// The fuel orders of the trips of a CT-e selection, one voucher per order, for both e-document
// managers.
#include "edoc/documentos_edoc.h"

namespace kapro::edoc {

// Q_CTE_Viagem_Abastecimento / ppRViagemAbastecimento: the fuel orders neither cancelled nor
// settled by an inbound invoice of the trips of the CT-e under list key 5 (manual CT-e left
// out), by order number, on a 210 x 148.5 mm page; a dividing line follows the 1st, 3rd, ...
class OrdemAbastecimento : public DocumentoAuxiliar {
 public:
  explicit OrdemAbastecimento(db::Connection& conn);
  // The ids of `selecao` (its ID_CTE column) go under key 5, then the vouchers on the screen
  // or, without the print dialog, on the printer. Without orders the user is warned and false
  // returned.
  bool Imprime(data::Query& selecao, bool imprimir);

 private:
  db::Connection& conn_;
};

}  // namespace kapro::edoc
