#pragma once
// "Detalhes Histórico do Equipamento": one history note of an asset the inbound invoice's item
// lines charge, edited on the detail form's Q_HistoricoEquip.
#include <functional>

#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo : public TF_DetailGrid2 {
 public:
  // `nota` gives the invoice the note belongs to.
  TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(db::Connection& conn,
                                                     data::DataSource& historico,
                                                     std::function<double()> nota,
                                                     QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo() override { DestroyControls(); }

  ui::DBEdit* DBEdit4;
  ui::SpeedButton* b_equipamento;
  ui::DBText* DBText5;
  ui::DBMemo* DBMemo1;

  // The search of the assets the invoice charges; the choice runs the code's exit.
  void b_equipamentoClick();
  void DBEdit4Exit();

 private:
  db::Connection& conn_;
  data::DataSource& historico_;
  std::function<double()> nota_;
};

}  // namespace kapro
