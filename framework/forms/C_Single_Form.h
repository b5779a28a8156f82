#pragma once
// The seventh-generation single form: a close button and a pop-up menu whose search and
// clear-filter items act on the form's filter panel when it has one.
#include "framework/forms/C_Global_Form7.h"
#include "framework/forms/kqFiltro.h"
#include "platform/ui/menu.h"

namespace kapro {

class TCF_Single_Form7 : public TCF_Global_Form7 {
 public:
  explicit TCF_Single_Form7(QWidget* owner = nullptr);

  ui::SpeedButton* B_Sair;
  ui::PopupMenu* Main_PopupMenu;
  ui::MenuItem* Localizar;
  ui::MenuItem* LimparFiltro;
  ui::MenuItem* Sair1;

  // Binds the menu to the form's first filter panel; false when there is none.
  bool LocalizaFiltro();
  virtual void FormCreate();
  virtual void B_SairClick() { Close(); }
};

// The first filter panel among the form's components, or null.
TkqFiltro* PrimeiroFiltro(QObject* form);

}  // namespace kapro
