#pragma once
// Billing one load list through the database, as the billing desk runs it: the invoices of the
// load list and of the load lists whose master it is, the automatic MDF-e, all in one
// transaction; the boleto and digitable-line step runs after the commit and its failure leaves
// the billing committed.
#include <functional>
#include <string>

#include "core/datetime.h"
#include "platform/db/connection.h"

namespace kapro::billing {

struct OpcoesFaturamento {
  // "FRIG" and "SOAP" bill the load list and its children, each with the billing date; other
  // branches make one call with the load list alone.
  std::string RamoAtividade;
  TDateTime DataFaturamento;
  // The company's own carrier issues the MDF-e automatically.
  bool MdfeAutomatico = false;
  // Boletos and digitable lines right after the commit; empty when not configured.
  std::function<void(double romaneio)> GeraBoletos;
};

struct ResultadoFaturamento {
  bool Faturado = false;
  // The boleto step's failure after a committed billing ("" when it ran or did not run).
  std::string ErroBoletos;
};

// Bills the load list. A database error rolls everything back and propagates.
ResultadoFaturamento FaturaRomaneio(db::Connection& conn, double romaneio,
                                    const OpcoesFaturamento& opcoes);

}  // namespace kapro::billing
