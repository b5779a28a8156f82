#pragma once
// The conference copy of an NF-e text run: per NF-e record under list key 2 (KAPRO_NFE), the
// issuer with its logo, the document, the recipient, the duplicates, the totals and the items, A4
// portrait.
#include <functional>
#include <string>

#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/print/band_report.h"
#include "platform/print/row_source.h"

namespace kapro {

class ConferenciaNFe : public print::BandReport {
 public:
  // `logotipo` gives the company logo's picture bytes; it is read once, before the first
  // layout, and a failure leaves the header without logo.
  ConferenciaNFe(db::Connection& conn, std::function<std::string()> logotipo);
  ~ConferenciaNFe() override;

  // The records the copy prints, opened again for every layout.
  data::Query Q_Conferencia, Q_ConferenciaItens, Q_ConferenciaFaturas;

 private:
  void MontaCabecalho();
  void MontaItens();

  std::function<std::string()> logotipo_;
  int logotipoTag_ = 0;
  print::DataSetRows notas_, itens_;
};

}  // namespace kapro
