#pragma once
// The CT-e and trip tabs of the native manager: the stand-alone CT-e listing (key 15) and the
// trips' CT-e (key 14) in their grids, the manager opened on either tab (its mode list, status
// and environment), and the shared buttons (Envia, Resolve, Cancela, Inutiliza, Atualiza) sent
// to the CT-e operations while one of these tabs is showing.
#include <memory>

#include "edoc/gerenciador_cte.h"
#include "platform/data/data_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TAbasCTe {
 public:
  explicit TAbasCTe(TF_eDoc_Nativo& tela);
  ~TAbasCTe();
  TAbasCTe(const TAbasCTe&) = delete;
  TAbasCTe& operator=(const TAbasCTe&) = delete;

  // The CT-e side is active: its tab visible, or the trip tab visible and showing.
  bool abaCTeAtiva() const;
  // The listing of the tab in use.
  data::Query& documentoAtivo();

  // The form set up on the CT-e tab alone (or the trip tab): false, after the warning, when
  // the listing is empty.
  bool PreparaCTe();
  bool PreparaViagem();
  // Prepared and shown modally.
  void gerenciarCTe();
  void gerenciarViagem();

  // The load-list tab's scroll: a load list not seen before has its trip CT-e linked, the trip
  // tab shown when it has any.
  void Q_RomaneioAfterScroll();
  // The tab change: the trip tab relists the linked load list's CT-e and takes the CT-e mode
  // list and buttons; the load-list tab the NF-e ones.
  void configurarAbaAtiva();
  int v_sequencial_romaneio_selecionado = 0;

  // A mark changed in the trip or the stand-alone grid: the selection rebuilt from that grid and
  // the document buttons set for the selection's last CT-e (abas_cte_selecao.cpp).
  void cxGridDBTViagemSelPropertiesEditValueChanged();
  void cxGridDBTCTeAvulsoSelPropertiesEditValueChanged();
  void marcaAlterada(data::Query& grade);
  // "Averbar Seguro": the insurer's endorsement of the selected CT-e, refused without document
  // control; a failure is logged.
  void btnAverbarSeguroClick();
  // The category's flag of a CT-e issued outside the system (0 without one).
  double documentoEmitidoForaSistema(double idCte);
  ui::Button *btnAverbarSeguro, *btnAverbarSeguroManual;

  TGerenciadorCTe cte;
  ui::TabSheet *TabSheetCTe, *TabSheetViagem;
  ui::DBGrid *cxGridDBTCTeAvulso, *cxGridDBTViagem;
  data::DataSource DS_Cte, DS_Viagem;

 private:
  // The marks of both grids and the endorsement buttons wired.
  void LigaSelecaoCTe();
  bool Prepara(ui::TabSheet* aba, data::Query& listagem, const char* vazia);
  // The mode list of the component in use and the reason box when its mode asks for one.
  void ModosCTe();
  TF_eDoc_Nativo& tela_;
};

// Keeps the form registration of the CT-e manager ("TF_eDoc_CTe") in a library that links it.
void LigaFormsCTe();

}  // namespace kapro
