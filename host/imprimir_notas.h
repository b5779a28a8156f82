#pragma once
// erp-host imprimir ... --notas ID... [--numero-inicial N]: the billed-invoice form's print
// commands without its window.
#include <optional>
#include <ostream>
#include <vector>

#include "platform/db/connection.h"
#include "prints/outgoing/notas_faturadas.h"

namespace kapro::host {

// The billed-invoice form's fields, statements and text printers.
using NotasFaturadas = prints::saida::NotasFaturadas;

// The form's print command up to the call: the invoices listed (cancelled and denied ones left
// out; FRIG and SOAP companies under key 0, the others in `clausula_in`), the form number
// asked when `controla_formulario` is above 0 (`numeroInicial`), and the session's company
// allowed to print on forms (no NF-e, or NF-e in the test environment). False, with the reason
// on `err`, when the layout must not be called.
bool PreparaNotas(db::Connection& conn, NotasFaturadas& form, const std::vector<double>& notas,
                  std::optional<double> numeroInicial, std::ostream& err);

// The form's duplicata command up to the call: the invoices listed under keys 0 and 1 of
// KAPRO.CLAUSULA_IN, the form's duplicata select as it sets it when shown, the special conditions
// to be asked. False, with the reason on `err`, when an invoice does not exist.
bool PreparaDuplicatas(db::Connection& conn, NotasFaturadas& form, const std::vector<double>& notas,
                       std::ostream& err);

}  // namespace kapro::host
