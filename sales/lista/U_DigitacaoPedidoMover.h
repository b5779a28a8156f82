#pragma once
// "Mover Pedido": moves the closed order on which the order list stands to another company of
// the group (the database cancels it here and copies it there), or undoes such a move.
#include <string>
#include <vector>

#include "framework/forms/C_Form.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_DigitacaoPedidoMover : public TF_Single_Form5 {
 public:
  // `pedido`: the order list's current row; `razaoSocialEmpresa`: the list company's name.
  TF_DigitacaoPedidoMover(db::Connection& conn, data::DataSet& pedido,
                          std::string razaoSocialEmpresa, QWidget* owner = nullptr);
  ~TF_DigitacaoPedidoMover() override;

  bool vDesfazer = false;  // set by the caller to undo a move
  ui::Label *txtEmpresa, *txtPedido, *txtAgente, *txtCliente, *txtCategoria, *txtTotalPedido;
  data::Query Q_Empresa;
  ui::ComboBox* ComboEmpresa;
  ui::SpeedButton* B_Confirmar;

  void FormShow() override;
  void B_ConfirmarClick();
  // The company chosen in the combo (0 when none).
  double EmpresaEscolhida() const;

 private:
  void PreencheDadosPedido();
  void Desfaz();
  db::Connection& conn_;
  data::DataSet& pedido_;
  std::string razaoSocial_;
  std::vector<double> empresas_;
};

void VinculaFormsMoverPedido();

}  // namespace kapro
