#pragma once
// What the standalone-invoice prints read of the standalone-invoice list form TF_Nota_Avulsa
// ("Nota Fiscal de Saída Manual"): its print dialog and the rural property the invoices are
// delivered to. The form implements it and is handed to an export as Owner (the host's list
// stand-in does so until the form is built); an export called without it (Owner nil) prints
// with the layouts that do not ask the dialog, and the others say the form is not open.
namespace kapro::prints::avulsa {

class FormNotaAvulsa {
 public:
  virtual ~FormNotaAvulsa() = default;
  // PrintDialog1.Execute: true prints, false prints nothing.
  virtual bool ExecutaPrintDialog() = 0;
  // id_propriedade: a KAPRO_COOP.PROPRIEDADE_RURAL whose address replaces the customer's on the
  // forms that read it; 0 leaves the customer's.
  virtual double IdPropriedade() const = 0;
};

}  // namespace kapro::prints::avulsa
