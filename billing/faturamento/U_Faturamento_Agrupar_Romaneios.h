#pragma once
// "Agrupar Romaneios": the load lists chosen for grouping (list key 14) shown once more and
// merged into the one with the smallest number: their orders follow the target's own in the
// order of their old load list and loading order, numbered per situation and company, and
// their invoices move with them. The merge cannot be undone.
#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"
#include "platform/ui/grid.h"

namespace kapro {

// Merges the load lists of list key 14 into the smallest of them, in one transaction (the
// caller's when one is open); returns the target, 0 when the list is empty.
double AgrupaRomaneios(db::Connection& conn);

// The grouping set of the load lists of list key 14 (the columns the dialog shows).
extern const char* const kSqlGrupoRomaneios;

class TF_Faturamento_Agrupar_Romaneios : public TF_DetailGrid5 {
 public:
  TF_Faturamento_Agrupar_Romaneios(db::Connection& conn, data::DataSet& grupo,
                                   QWidget* owner = nullptr);
  ~TF_Faturamento_Agrupar_Romaneios() override;
  data::DataSource DS_AgruparRomaneios;
  ui::DBGrid* cxGridAgrupar;
  // "&Agrupar".
  void B_GravaClick() override;

 private:
  db::Connection& conn_;
  data::DataSet& grupo_;
};

}  // namespace kapro
