#pragma once
// "Detalhes CT-e Vale Pedagio": one toll voucher of the load list, on the detail form's list.
#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Faturamento_Detalhe_RomaneioValePedagio : public TF_DetailGrid5 {
 public:
  TF_Faturamento_Detalhe_RomaneioValePedagio(data::DataSource& vales, QWidget* owner = nullptr);
  ~TF_Faturamento_Detalhe_RomaneioValePedagio() override { DestroyControls(); }
  ui::DBEdit *edtCnpjFornecedor, *edtNumeroComprovante, *edtCnpjResponsavelPagamento,
      *edtValorValePedagio, *lcbTipo, *lcbCombinacaoVeicular;
};

}  // namespace kapro
