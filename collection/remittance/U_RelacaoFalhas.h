#pragma once
// "Relação de Falhas - Remessa": the rejections the boleto web service returned for one
// remittance.
#include "framework/forms/C_Single_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_RelacaoFalhas : public TCF_Single_Form7 {
 public:
  explicit TF_RelacaoFalhas(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_RelacaoFalhas() override;

  // Opens the rejections of the remittance and shows the form modally.
  void MostraErros(int ASQRemessa);

  data::Query SDS_RelacaoFalhas;
  data::DataSource DS_RelacaoFalhas{&SDS_RelacaoFalhas};
  ui::DBGrid* cxGrid_RelacaoFalhas;
};

}  // namespace kapro
