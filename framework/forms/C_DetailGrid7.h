#pragma once
// Record detail base of the seventh generation. B_Grava has no action of its own: the derived
// form (or a data control) binds it.
#include "framework/forms/C_Global_Form7.h"
#include "platform/ui/menu.h"

namespace kapro {

class TCF_DetailGrid7 : public TCF_Global_Form7 {
 public:
  explicit TCF_DetailGrid7(QWidget* owner = nullptr);

  ui::SpeedButton* B_Novo;
  ui::SpeedButton* B_Grava;
  ui::SpeedButton* B_Sair;
  ui::PopupMenu* Detail_PopupMenu;
  ui::MenuItem* Novo1;
  ui::MenuItem* Grava1;
  ui::MenuItem* Sair1;
  ui::PopupMenu* Child_PopupMenu;

  // Runs the form's show handler again, so the derived form re-initialises for a new record.
  virtual void B_NovoClick() {
    if (OnShow) OnShow();
  }
  virtual void B_SairClick() { Close(); }
  void B_Novo2Click() { B_Novo->Click(); }
  void B_Grava2Click() { B_Grava->Click(); }
};

}  // namespace kapro
