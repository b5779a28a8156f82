#pragma once
// "Acompanhamento de Cobrança": one collection follow-up comment of a title, with the date of
// the next follow-up when one is planned. Saved by the detail base's own transaction.
#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Acompanhamento_Titulo_Receber : public TF_DetailGrid5 {
 public:
  // `comentario`: the comment rows (fields COMENTARIO and DATA_PROX_OCORRENCIA).
  explicit TF_Acompanhamento_Titulo_Receber(data::DataSource& comentario, QWidget* owner = nullptr);
  ~TF_Acompanhamento_Titulo_Receber() override;

  ui::DBMemo* DBRichEdit1;
  ui::CheckBox* cbProxAcompanhamento;
  ui::DBEdit* DBEDATA_PROX_OCORRENCIA;

  // The box is ticked exactly when the comment has a next date; the date follows the box.
  void FormShow() override;
  // Ticking enables the date, unticking disables it (a date already typed stays).
  void cbProxAcompanhamentoClick();

 private:
  data::DataSource& comentario_;
};

}  // namespace kapro
