#pragma once
// "Histórico de Manifestação do Destinatário": the recipient's events recorded for one access
// key, newest first, with the tax authority's answer to the current one; "&Sincronizar" reads
// them again.
#include <string>

#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_HistoricoManifesto : public TF_DetailGrid5 {
 public:
  explicit TF_HistoricoManifesto(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_HistoricoManifesto() override;

  std::string chave, sEspecie, empresa;
  // KAPRO_NFE.HISTORICO_MANIFESTO of :chave with DESCR_EVENTO, newest DATA_EVENTO first.
  data::Query Q_Historico;
  data::DataSource DS_Historico{&Q_Historico};
  ui::DBGrid* cxGridHistorico;
  ui::Panel* pnlRetorno;
  ui::DBMemo* DBMemoRetorno;

  // "&Sincronizar": the history of the same key read again.
  void B_GravaClick() override;
};

}  // namespace kapro
