#pragma once
// "Comentários": the editor of one collection follow-up comment of a title, over the comment
// query of the title detail's "Comentários" tab.
#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Acompanhamento_Titulo_Receber : public TF_DetailGrid5 {
 public:
  TF_Acompanhamento_Titulo_Receber(data::DataSource& comentario, QWidget* owner = nullptr);
  ~TF_Acompanhamento_Titulo_Receber() override;

  ui::DBMemo* DBMemoComentario;
  ui::CheckBox* cbProxAcompanhamento;
  ui::DBEdit* DBEDATA_PROX_OCORRENCIA;

  void FormShow() override;
  // The next follow-up date can be typed while the box is ticked; unticking keeps the date.
  void cbProxAcompanhamentoClick();
};

}  // namespace kapro
