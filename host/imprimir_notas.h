#pragma once
// erp-host imprimir ... --notas ID... [--numero-inicial N]: the billed-invoice form as the
// outgoing-invoice prints' caller, until the billing form itself calls them.
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/db/connection.h"
#include "platform/print/text_printer.h"
#include "prints/outgoing/chamador.h"

namespace kapro::host {

// The billed-invoice form's fields and statements, its five text printers on one printer's
// services (RDprint's cancel raises the silent abort), the grid on the first invoice asked for.
class NotasFaturadas : public TF_Nota_Faturada {
 public:
  NotasFaturadas(db::Connection& conn, std::shared_ptr<print::TextPrinterServices> servicos,
                 double atual);
  std::string Sql(Comando comando) const override;
  double NotaAtual() const override { return atual_; }
  std::string TipoFreteAtual() const override;
  double VerificaMarchant() const override;
  double VerificaDistribuicao() const override;
  bool ExecutaPrintDialog() override { return confirmaDialogo; }
  print::TRDprint& Componente(int numero) override;
  print::TRDprint& RDPrintDup() override;

  bool confirmaDialogo = true;  // the answer of PrintDialog1

 private:
  db::Connection& conn_;
  double atual_;
  std::vector<std::unique_ptr<print::TRDprint>> componentes_;
};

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
