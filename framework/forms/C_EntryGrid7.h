#pragma once
// Base of the seventh-generation list forms: tool bar and pop-up menu with shortcuts, the main
// query chain (query -> client data set -> data source), the rights check and the button
// states.
#include <functional>

#include "framework/forms/C_Global_Form7.h"
#include "platform/data/client_dataset.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/menu.h"

namespace kapro {

class TCF_EntryGrid7 : public TCF_Global_Form7 {
 public:
  explicit TCF_EntryGrid7(db::Connection* connection, QWidget* owner = nullptr);
  ~TCF_EntryGrid7() override { DestroyControls(); }

  ui::SpeedButton *B_Novo, *B_Altera, *btnIgnorado, *B_Exclui, *B_Localiza, *B_Print, *B_Sair;
  ui::PopupMenu* Main_PopupMenu;
  ui::MenuItem *Novo1, *Altera1, *Exclui1, *Localizar, *LimparFiltro, *Imprime1, *Sair1;
  data::Query Main_QRY;
  data::ClientDataSet Main_CDS;
  data::DataSource Main_DTS{&Main_CDS};
  bool NO_Insert = false, NO_Update = false, NO_Delete = false;
  // The grid's print preview, defined by the descendant.
  std::function<void()> PrintGrid;

  virtual void FormCreate();
  virtual void FormShow();
  virtual void B_SairClick() { Close(); }
  virtual void B_PrintClick() {
    if (PrintGrid) PrintGrid();
  }
  // Reloads the list from the main query.
  void OpenDataSet();
  void AtualizaBotoes();
};

}  // namespace kapro
