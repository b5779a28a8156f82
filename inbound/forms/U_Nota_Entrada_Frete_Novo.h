#pragma once
// "Rateio de Frete": one invoice a freight invoice's freight covers, chosen by its supplier and
// number, edited on the detail form's Q_Frete_Nota.
#include <string>

#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Nota_Entrada_Frete_Novo : public TF_DetailGrid2 {
 public:
  // `fretes` is the freight links' source, `nota` the freight invoice's header row.
  TF_Nota_Entrada_Frete_Novo(db::Connection& conn, data::DataSource& fretes, data::DataSet& nota,
                             QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Frete_Novo() override { DestroyControls(); }

  ui::DBEdit *DBEdit1, *DBEdit2;
  ui::DBText* DBText1;
  ui::SpeedButton *b_fornecedor, *b_Nota;

  void FormShow() override;
  void B_GravaClick() override;
  void B_NovoClick() override;
  void b_fornecedorClick();
  void DBEdit1Exit();
  void b_NotaClick();
  // The invoice the typed number means: one of the supplier's in the header's company; with
  // several, the user picks one; with none the link keeps its invoice.
  void ObtemSequencialNota();

 private:
  data::DataSet& Link();
  // A search over the supplier's invoices in the header's company (`numero`: of that number).
  Variant PesquisaNotas(const char* sql, int coluna, const std::string& numero);
  db::Connection& conn_;
  data::DataSource& fretes_;
  data::DataSet& nota_;
};

}  // namespace kapro
