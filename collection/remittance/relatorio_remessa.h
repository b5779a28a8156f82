#pragma once
// The printed instruction list of one remittance ("Remessa Bancária"): the rows of Q_Relatorio
// and the A4 report laid out over them.
#include <functional>
#include <string>

#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/data/query.h"
#include "platform/print/row_source.h"

namespace kapro {

// One row per instruction of the remittance (parameter SEQUENCIAL_REMESSA), by title number
// and instruction code.
extern const char* const kSqlRelatorioRemessa;

// Binds the remittance and opens the query.
void AbreRelatorioRemessa(data::Query& Q_Relatorio, double sequencialRemessa);

class TRelatorioRemessa : public TF_Relatorio_Default5 {
 public:
  // `linhas` holds the columns of kSqlRelatorioRemessa; `logotipo` gives the company logo.
  explicit TRelatorioRemessa(data::DataSet& linhas, std::function<std::string()> logotipo = {});

 private:
  print::DataSetRows linhas_;
};

}  // namespace kapro
