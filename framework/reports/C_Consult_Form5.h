#pragma once
// The base of read-only query screens: the single form with search, details, print and chart
// buttons after the exit button. Only the search button has a handler here: it clears the
// active control so that the exit handler of the edit being typed in runs first.
#include "framework/forms/C_Form.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Consult_Form5 : public TF_Single_Form5 {
 public:
  explicit TF_Consult_Form5(QWidget* owner = nullptr);

  ui::SpeedButton *B_Localiza, *b_detalhe, *b_imprime, *b_grafico;

  virtual void B_LocalizaClick() { SetActiveControl(nullptr); }
  // Orders the grid's query by the column as the detail forms do (OrdenaPorColuna).
  void CliqueTitulo(ui::DBGrid& grid, int coluna);
};

}  // namespace kapro
