#pragma once
// Stand-in of the shipped-products transfer form of the load lists (its own issue builds it):
// it shows the origin and destination orders it was handed and says the transfer is not
// available yet, so no transfer ever finishes and there is nothing to undo.
#include "framework/forms/C_Global_Form7.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_ExportacaoProdutosExpedidos : public TCF_Global_Form7 {
 public:
  explicit TF_ExportacaoProdutosExpedidos(QWidget* owner = nullptr);
  ~TF_ExportacaoProdutosExpedidos() override;

  bool vFinalizadaTransferencia = false;
  double PedidoOrigem = 0, PedidoDestino = 0;
  ui::Label* lblAviso;

  // Shows the form modally for the move of the origin order's shipped boxes to the destination.
  void SetarPedidoOrigemDestino(double AOrigem, double ADestino);
  // True: nothing was moved, so nothing is left to move back.
  bool DesfazerTransferenciaPedidoOrigemDestino(double AOrigem, double ADestino);
};

}  // namespace kapro
