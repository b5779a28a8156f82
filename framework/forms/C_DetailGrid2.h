#pragma once
// Detail form base of the second generation.
#include "framework/forms/detail_form.h"

namespace kapro {

class TF_DetailGrid2 : public DetailFormBase {
 public:
  explicit TF_DetailGrid2(QWidget* owner = nullptr) : DetailFormBase(owner, Generation::Second) {}
  // Always asks "Deseja excluir registro?".
  void ExcluiRegistro(data::Query& MTable) { Exclui(MTable, true, ui::ModalResult::None); }
};

}  // namespace kapro
