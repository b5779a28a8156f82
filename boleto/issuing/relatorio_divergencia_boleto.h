#pragma once
// The printed homologation divergences of boletos: one line per item of the account's boleto
// set-up that differs from the key recorded while the account was in homologation, with the
// old and the new value, under the company, bank, agency, account and collection species.
#include <vector>

#include "framework/forms/C_Filter.h"
#include "platform/data/query.h"
#include "platform/print/band_report.h"
#include "platform/print/row_source.h"

namespace kapro {

class TF_Rel_DivergenciaHomologacao : public TFilter {
 public:
  explicit TF_Rel_DivergenciaHomologacao(db::Connection& conn, QWidget* owner = nullptr);

  data::Query Q_DivergenciaHomologacaoBoleto;
  print::BandReport ppR_DivergenciaHomologacao;

  // Opens the divergences of the titles (every title's when empty; the rows of a check are kept
  // under its title), previews the report and closes the query again, also when the preview
  // raised.
  void Pr_ImprimeDivergenciaHomologacao(const std::vector<double>& Titulos = {});

 private:
  db::Connection& conn_;
  print::DataSetRows linhas_;
  int logotipoTag_ = 0;
};

}  // namespace kapro
