#pragma once
// The billed-invoice form as the outgoing-invoice and duplicata prints see it: the form's
// design-time statements, its five text printers and RDPrintDup on one printer's services
// (RDprint's cancel raises the silent abort), and the grid's current invoice. The billed-invoice
// list hands one to the configured routines; erp-host imprimir builds one of its own.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/print/text_printer.h"
#include "prints/outgoing/chamador.h"

namespace kapro::prints::saida {

// The design text of Q_Imprime_Nota (`sql_impressao`).
extern const char* const kSqlImprimeNota;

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

}  // namespace kapro::prints::saida
