/*
 * Displays a modal notice naming the two orders it was given; no product is moved.
 * SetarPedidoOrigemDestino must fill the label before ShowModal, which holds the call until the
 * form closes. The undo call just records the pair and reports success.
 */
#include "edoc/U_ExportacaoProdutosExpedidos.h"

#include <QString>

#include "core/format.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_ExportacaoProdutosExpedidos::TF_ExportacaoProdutosExpedidos(QWidget* owner)
    : TCF_Global_Form7(owner) {
  setObjectName("F_ExportacaoProdutosExpedidos");
  SetCaption("Transferência de Produtos Expedidos");
  auto* sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fecha a tela");
  sair->OnClick = [this] { Close(); };
  lblAviso = new ui::Label("lblAviso", "", Client());
  lblAviso->setWordWrap(true);
  ui::Lay(Client(), ui::Column({lblAviso, ui::Stretch()}));
  resize(460, 160);
}

TF_ExportacaoProdutosExpedidos::~TF_ExportacaoProdutosExpedidos() {
  DestroyControls();
}

void TF_ExportacaoProdutosExpedidos::SetarPedidoOrigemDestino(double AOrigem, double ADestino) {
  PedidoOrigem = AOrigem;
  PedidoDestino = ADestino;
  // Cleared on each call and set nowhere here, so a caller that reads it after the form closes
  // finds false.
  vFinalizadaTransferencia = false;
  // Format "0" prints the double without decimals: 1234.0 appears as 1234.
  lblAviso->setText(QString::fromStdString(
      "Pedido Origem: " + FormatFloat("0", AOrigem) +
      "   Pedido Destino: " + FormatFloat("0", ADestino) +
      "\nA transferência dos produtos expedidos entre pedidos ainda não está disponível neste "
      "sistema."));
  ShowModal();
}

bool TF_ExportacaoProdutosExpedidos::DesfazerTransferenciaPedidoOrigemDestino(double AOrigem,
                                                                              double ADestino) {
  PedidoOrigem = AOrigem;
  PedidoDestino = ADestino;
  return true;
}

}  // namespace kapro
