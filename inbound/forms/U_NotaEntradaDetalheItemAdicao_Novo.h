#pragma once
// "Adição": one addition of an inbound item's import declaration (number, manufacturer by its
// supplier code, discount), edited on the item form's Q_Adicao and saved at once.
#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_NotaEntradaDetalheItemAdicao_Novo : public TF_DetailGrid5 {
 public:
  TF_NotaEntradaDetalheItemAdicao_Novo(db::Connection& conn, data::DataSource& adicao,
                                       QWidget* owner = nullptr);
  ~TF_NotaEntradaDetalheItemAdicao_Novo() override { DestroyControls(); }

  ui::DBEdit *DBEdtNumeroAdicao, *DBEdtCodFabricante, *DBEdtDesconto;
  ui::SpeedButton* B_CodFabricante;
  ui::DBText* DBTxtFabricante;

  // The active suppliers' search; the chosen code runs the code's exit.
  void B_CodFabricanteClick();
  void DBEdtCodFabricanteExit();

 private:
  db::Connection& conn_;
  data::DataSource& adicao_;
};

}  // namespace kapro
