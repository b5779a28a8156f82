#pragma once
// Detail form base of the fifth generation.
#include "framework/forms/detail_form.h"

namespace kapro {

class TF_DetailGrid5 : public DetailFormBase {
 public:
  explicit TF_DetailGrid5(QWidget* owner = nullptr) : DetailFormBase(owner, Generation::Fifth) {}
  // Asks when Pergunta, else takes Retorno as the answer; only Yes (6) deletes.
  void ExcluiRegistro(data::Query& MTable, bool Pergunta, int Retorno) {
    Exclui(MTable, Pergunta, static_cast<ui::ModalResult>(Retorno));
  }
  // Orders the grid's query by the clicked column through its ORDER BY marker.
  void CliqueTitulo(ui::DBGrid& grid, int column);
};

}  // namespace kapro
