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

// CODIGO_PAIS_EMPRESA of the configuration; Null without a configuration row.
Variant PaisEmpresa(db::Connection& conn);

// An edit mask ("000-###-#######;0;_") laid over a text: each digit or letter place takes the
// next character, literals stand between them, places left over take the mask's blank.
std::string AplicaMascara(const std::string& mascara, const std::string& texto);

class RelatorioProtocolo : public print::BandReport {
 public:
  // `protocolo` is Q_Protocolo, open; `pais` the company's country (Paraguay, 5860, prints
  // the invoice and title numbers with its masks).
  RelatorioProtocolo(data::DataSet& protocolo, const Variant& pais);

 private:
  data::DataSet& protocolo_;
  print::DataSetRows linhas_;
  // The protocols printed on the current page before this one.
  int naPagina_ = 0;
};

}  // namespace kapro::entrada
