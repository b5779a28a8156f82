#pragma once
// The contract shared by the detail forms of the second and fifth generation: the opener hands
// over its data set and asks for a new record, a change, a deletion or a look; the form saves
// through the data set's cached updates inside one database transaction, asks before
// discarding changes, and turns read-only for users without the right to change records.
#include <functional>
#include <string>
#include <vector>

#include "framework/forms/C_Global_Form.h"
#include "framework/forms/traducao.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"

namespace kapro {

struct TSavedObject {
  QObject* SavedObject = nullptr;
  std::string SavedClass;
  bool Enabled = false;
  bool ReadOnly = false;
  std::function<void()> OnShow;  // entry 0 only
};

class DetailFormBase : public TF_Global_Form {
 public:
  enum class Generation { Second, Fifth };
  DetailFormBase(QWidget* owner, Generation generation);

  ui::SpeedButton* B_Novo;
  ui::SpeedButton* B_Grava;
  ui::SpeedButton* B_Sair;
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem* Novo1;
  ui::MenuItem* Grava1;
  ui::MenuItem* Sair1;
  ui::PopupMenu* PopupMenu2;  // for a descendant's sub-grid
  ui::MenuItem* Adiciona1;
  ui::MenuItem* Modifica1;
  ui::MenuItem* Exclui1;

  std::string LogKapro;
  // The controls read-only mode changed; entry 0 keeps the form's show handler.
  std::vector<TSavedObject> SavedObjects;
  int SavedObjectsCount = 0;
  bool SaveObjectsNow = false;
  data::Query* MainTable = nullptr;
  QWidget* FirstTabField = nullptr;
  bool NO_Insert = false, NO_Update = false, NO_Delete = false;
  // Runs inside the save (false) or delete (true) transaction before the commit.
  std::function<void(bool)> OnCommit;
  std::function<void()> OnCancel;

  void NovoRegistro(data::Query& MTable);
  void AlteraRegistro(data::Query& MTable);
  void ConsultaRegistro(data::Query& MTable);

  virtual void Novo();
  void Altera();
  void Cancela();
  virtual void Grava();
  void ExecutaOnExit();

  virtual void FormCreate();
  virtual void FormShow();
  virtual void FormActivate();
  virtual void FormClose(ui::CloseAction& action);
  virtual void FormKeyPress(QWidget* sender, QChar& key);
  virtual void B_NovoClick();
  virtual void B_GravaClick();

  static const char* const IDS_0;  // "Deseja excluir registro?"
  static const char* const IDS_1;  // "Dados alterados. Deseja gravar o registro?"

 protected:
  // Asks IDS_0 (or takes `answer`) and deletes the current record of MTable on Yes.
  void Exclui(data::Query& MTable, bool ask, ui::ModalResult answer);
  // A message in the active language for the fifth generation, in Portuguese for the second.
  std::string Mensagem(const TextoTraduzido& texto) const;
  Generation generation_;

 private:
  void LeRestricoes(data::Query& MTable);
  void Restaura();
  void CancelaPendente();
  // Runs the change in a transaction of MainTable's database; rolls back and runs `undo` on
  // any error.
  void Transacao(const std::function<void()>& change, bool deleting,
                 const std::function<void()>& undo);
};

}  // namespace kapro
