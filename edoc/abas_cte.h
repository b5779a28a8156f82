#pragma once
// The CT-e and trip tabs of the native manager: the stand-alone CT-e listing (key 15) and the
// trips' CT-e (key 14) in their grids, the manager opened on either tab (its mode list, status
// and environment), and the shared buttons (Envia, Resolve, Cancela, Inutiliza, Atualiza) sent
// to the CT-e operations while one of these tabs is showing.
#include <memory>

#include "edoc/gerenciador_cte.h"
#include "platform/data/data_source.h"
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

  TGerenciadorCTe cte;
  ui::TabSheet *TabSheetCTe, *TabSheetViagem;
  ui::DBGrid *cxGridDBTCTeAvulso, *cxGridDBTViagem;
  data::DataSource DS_Cte, DS_Viagem;

 private:
  bool Prepara(ui::TabSheet* aba, data::Query& listagem, const char* vazia);
  TF_eDoc_Nativo& tela_;
};

// Keeps the form registration of the CT-e manager ("TF_eDoc_CTe") in a library that links it.
void LigaFormsCTe();

}  // namespace kapro
