#pragma once
// "Manifestação do Destinatário": the keys to manifest, the event and its justification. OK
// ("Envia") closes with OK; the caller sends.
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace kapro {

class TF_Notas_Destinadas_Mde : public ui::Form {
 public:
  // `cte`: only the CT-e events, fixed by the caller.
  TF_Notas_Destinadas_Mde(const std::vector<std::string>& chaves, bool cte, QWidget* owner);

  ui::Memo *Memo1, *Memo2;
  ui::Edit *cxDataEvento, *edFuso;
  ui::ComboBox* ComboBox1;
  ui::Button *btnEnvia, *btnCancela;
};

}  // namespace kapro
