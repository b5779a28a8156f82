#pragma once
// A data-aware edit that can accept digits only and can check a CPF or CNPJ when left.
#include <string>
#include <string_view>

#include "core/Rotinas.h"
#include "platform/ui/db_controls.h"

namespace kapro {

enum class TTipo { Normal, Cpf, Cnpj };

class TkqDBEdit : public ui::DBEdit {
 public:
  TkqDBEdit(const std::string& name, QWidget* parent);

  struct TQuorvane {
    TTipo Types = TTipo::Normal;
    bool Number = false;
    bool Validate = false;
  } QuorvaneOptions;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace kapro
