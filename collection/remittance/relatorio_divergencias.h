#pragma once
// The printed divergences of the remittance homologation check: every item of a homologated
// parametrization that changed, with its old and new value, under the account and collection
// species it belongs to.
#include "framework/forms/C_Filter.h"
#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/data/query.h"
#include "platform/print/row_source.h"

namespace kapro {

class TF_Rel_DivergenciaHomologacaoRemessa : public TFilter {
 public:
  explicit TF_Rel_DivergenciaHomologacaoRemessa(db::Connection& conn, QWidget* owner = nullptr);

  data::Query Q_DivergenciaHomologacaoBoleto;
  TF_Relatorio_Default5 ppReport;

  // Opens the divergences of the remittance's titles, previews the report and closes the query
  // again.
  void Pr_ImprimeDivergenciaHomologacao(double sequencialRemessa);

 private:
  db::Connection& conn_;
  print::DataSetRows linhas_;
};

}  // namespace kapro
