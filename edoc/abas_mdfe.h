#pragma once
// The MDF-e tab of the native manager on the manager's own page: the manifests handed over
// (key 16) or those of the trip and load list in its grid, the manager opened on it (the
// Normal/Contingência modes, status, environment), and the commands that go through the MDF-e
// component while the tab is showing (send, resolve, cancel, close, export, e-mail, preview);
// marks, observations, status, mode and the driver are the manager's commands.
#include <functional>

#include "edoc/gerenciador_mdfe.h"
#include "platform/ui/grid.h"

namespace kapro {

class TAbasMDFe {
 public:
  explicit TAbasMDFe(TF_eDoc_Nativo& tela);
  ~TAbasMDFe();
  TAbasMDFe(const TAbasMDFe&) = delete;
  TAbasMDFe& operator=(const TAbasMDFe&) = delete;

  // The tab is visible and showing.
  bool abaMDFeAtiva() const;
  // The form set up on the MDF-e tab alone: false, after the warning, when nothing is listed.
  bool PreparaMDFe();
  // Prepared and shown modally.
  void gerenciarMDFe();
  // The tab shown beside the trip or load-list tab when they carry manifests.
  void mostrarAbaViagem(bool visivel);
  // The tab change: on the MDF-e tab its modes and buttons.
  void configurarAbaAtiva();

  TGerenciadorMDFe mdfe;
  // The manager's page, grid and buttons.
  ui::TabSheet* TabSheetMDFe;
  ui::DBGrid* cxGridDBTVMDFe;
  ui::Button *btnEncerra, *btnInserirCondutor;

 private:
  // The buttons, modes, status and environment of the tab.
  void ConfiguraBotoes();
  TF_eDoc_Nativo& tela_;
  std::function<void(data::DataSet&)> romaneioAntes_, viagemAntes_;
};

}  // namespace kapro
