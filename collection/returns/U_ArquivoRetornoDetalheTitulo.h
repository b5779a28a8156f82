#pragma once
// "Detalhes do Título": one receivable title of a return row, with its customer.
#include "framework/forms/C_Single_Form.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_ArquivoRetornoDetalheTitulo : public TCF_Single_Form7 {
 public:
  explicit TF_ArquivoRetornoDetalheTitulo(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_ArquivoRetornoDetalheTitulo() override;

  // The title shown.
  double chave_titulo = 0;
  data::Query cdsTitulo;
  ui::Label* LBL_NumeroTitulo;
  ui::Label* LBL_VencimentoOriginal;
  ui::Label* LBL_Vencimento;
  ui::Label* LBL_Valor;
  ui::Label* LBL_RazaoSocial;
  ui::Label* LBL_NomeFantasia;

  void FormShow();
};

}  // namespace kapro
