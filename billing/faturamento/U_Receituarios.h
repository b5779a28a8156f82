#pragma once
// "Receituarios": the agronomic prescriptions of the invoices the billed-invoice list put under
// key 1 of KAPRO.CLAUSULA_IN, to choose and print on the prescription form; and the
// prescriptions' print on the dot-matrix printer.
#include <string>

#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/print/text_printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"

namespace kapro::faturamento {

// The prescription rows of the invoices under key 1 (`chave` 1, by invoice) or of the
// prescriptions under key 0 (`chave` 0, by prescription), by invoice and prescription number.
std::string SqlReceituarios(int chave);

// Prints the prescriptions `receitas` holds (the rows of SqlReceituarios) on the pre-printed
// form: one page each, 66 lines of 166 columns at 12 cpi. A cancelled set-up prints nothing.
void ImprimeReceituarios(data::DataSet& receitas, print::TRDprint& RDReceituario);

class TF_Receituarios : public TF_Single_Form {
 public:
  // `imprime` prints the prescriptions stored under key 0 (the list's Imprime_Receituario).
  TF_Receituarios(db::Connection& conn, std::function<void()> imprime, QWidget* owner = nullptr);
  ~TF_Receituarios() override;

  data::Query Q_ReceituarioB;
  data::DataSource DS_ReceituarioB{&Q_ReceituarioB};
  ui::DBGrid* DBGrid1;
  ui::SpeedButton *btSelecionaTodos, *b_imprimir;
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem *SelecionarTodos1, *Imprimir1;

  void btSelecionaTodosClick();
  void b_imprimirClick();

 private:
  db::Connection& conn_;
  std::function<void()> imprime_;
};

}  // namespace kapro::faturamento
