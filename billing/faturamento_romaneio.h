#pragma once
// Billing one load list through the database, as the billing desk runs it: the invoices of the
// load list and of the load lists whose master it is, what the desk writes around them (the
// weighing difference, the titles' numbers, the marchant invoices) and the automatic MDF-e, all
// in one transaction; the boleto and digitable-line step and the desk's notices run after the
// commit and their failures leave the billing committed.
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
  // Inside the transaction: before the billing call, and after it (before the MDF-e).
  std::function<void()> AntesDoFaturamento, DepoisDoFaturamento;
  // Boletos and digitable lines right after the commit; empty when not configured.
  std::function<void(double romaneio)> GeraBoletos;
  // After the commit and the boletos (the reclassification webhook).
  std::function<void(double romaneio)> DepoisDoCommit;
};

struct ResultadoFaturamento {
  bool Faturado = false;
  // The boleto step's failure after a committed billing ("" when it ran or did not run).
  std::string ErroBoletos;
  // The failure of DepoisDoCommit ("" when it ran or did not run).
  std::string ErroDepoisDoCommit;
};

// Renumbers the receivable titles of the load list's invoices (and of its children's) after
// their invoice: the invoice number followed by the old number from its "-", prefixed
// "ICMS Antecipado / " for a title worth its anticipated ICMS-ST; only invoices not yet printed
// ("I"), of companies in production, of categories with fiscal value and without an NF-e text
// file. `marchant`: the receivable titles of the order of the first such invoice of the load
// list itself, and the payable titles of that invoice (KAPRO_FIN.RELACIONAMENTO_TITULO_PAGAR):
// the old number's letters without "-", the invoice number and the old number from its "-" (a
// number without one: "-" and its place among the invoice's payable titles, by key).
void AtualizaNumeroTitulos(db::Connection& conn, double romaneio, bool marchant);

// Bills the load list. A database error rolls everything back and propagates.
ResultadoFaturamento FaturaRomaneio(db::Connection& conn, double romaneio,
                                    const OpcoesFaturamento& opcoes);

}  // namespace kapro::billing
