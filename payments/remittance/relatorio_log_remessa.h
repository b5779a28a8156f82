#pragma once
// The printed problems of a cancelled payment run: one line per row of the run's problem log
// with the title's number and the supplier's name.
#include "framework/reports/U_Relatorio_Default5.h"
#include "payments/remittance/contrato_pagamento.h"
#include "platform/data/query.h"
#include "platform/print/row_source.h"

namespace kapro {

class TF_Relatorio_Log_Remessa_Pagfor : public TF_Relatorio_Default {
 public:
  explicit TF_Relatorio_Log_Remessa_Pagfor(db::Connection& base);

  data::Query Q_Relatorio;  // parameter SEQUENCIAL_PAGAMENTO

  // Company, run and payment date in the header and the run's problems as the rows.
  void DefinePagamento(const RegistroConsulta& pagamento);

 private:
  print::DataSetRows linhas_;
};

// The report of a cancelled run in the preview (the password form's RelatorioLog of a host
// with a display); a failing preview still ends with the report freed.
void MostraRelatorioLogRemessa(db::Connection& base, const RegistroConsulta& pagamento);

}  // namespace kapro
