#pragma once
// The payment protocol of an inbound invoice ("Protocolo de Pagamento"): one band per payable
// title of the invoice (its own and those it consumes, advances aside), to be signed at
// reception, conference and authorisation.
#include <string>

#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/print/band_report.h"
#include "platform/print/row_source.h"

namespace kapro::entrada {

// Q_Protocolo (parameter SEQUENCIAL_NOTA_ENTRADA): one row per title, by due date.
std::string SqlProtocolo();

class RelatorioProtocolo : public print::BandReport {
 public:
  // `protocolo` is Q_Protocolo, open.
  explicit RelatorioProtocolo(data::DataSet& protocolo);

 private:
  data::DataSet& protocolo_;
  print::DataSetRows linhas_;
};

}  // namespace kapro::entrada
