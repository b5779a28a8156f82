#pragma once
// "Documentos Inconsistentes": the outgoing invoices of a billing date in an inconsistent state,
// by the criteria blocks the billing form keeps in its query; "Exibir Notas" brings their load
// lists into the billing form's panels (list key 99).
#include "billing/faturamento/U_Faturamento.h"
#include "framework/reports/C_Consult_Form5.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_DocumentosInconsistentes : public TF_Consult_Form5 {
 public:
  TF_DocumentosInconsistentes(db::Connection& conn, TF_Faturamento& faturamento,
                              QWidget* owner = nullptr);
  ~TF_DocumentosInconsistentes() override;
  data::Query Q_DocumentosInconsistentes;
  data::DataSource DS_DocumentosInconsistentes{&Q_DocumentosInconsistentes};
  ui::DBGrid* cxGridDocumentos;
  // "Exibir Notas".
  void B_LocalizaClick() override;

 private:
  db::Connection& conn_;
  TF_Faturamento& faturamento_;
};

}  // namespace kapro
