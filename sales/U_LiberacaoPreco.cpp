#include "sales/U_LiberacaoPreco.h"

#include <QString>

#include "core/format.h"
#include "platform/ui/layout.h"

namespace kapro {

TF_LiberacaoPreco::TF_LiberacaoPreco(QWidget* owner) : TCF_Dialog_Form7(owner) {
  setObjectName("F_LiberacaoPreco");
  SetCaption("Liberação de Preço");
  lblPedido = new ui::Label("lblPedido", "", Client());
  lblPedido->setWordWrap(true);
  ui::Lay(Client(), ui::Column({lblPedido, ui::Stretch()}));
  resize(520, 220);
}

void TF_LiberacaoPreco::Abre() {
  if (!vLiberacaoTelaPedido) return;
  const TLiberacaoTelaPedido& r = *vLiberacaoTelaPedido;
  const std::string texto =
      (IdLiberacao > 0 ? "Alteração da liberação " + FormatFloat("0", IdLiberacao)
                       : std::string("Nova liberação")) +
      " (as liberações de preço ainda não estão disponíveis nesta versão).\nCliente " +
      FormatFloat("0", r.CODIGO_CLIENTE) + ", representante " +
      FormatFloat("0", r.CODIGO_REPRESENTANTE) + ", tabela " + r.NUMERO_TABELA + ", produto " +
      r.CODIGO_PRODUTO + ", preço liberado " + FormatFloat("###,##0.0000", r.PRECO_LIBERADO) +
      ", peso mínimo " + FormatFloat("###,##0.000", r.PESO_MINIMO_LIBERACAO) + ".";
  lblPedido->setText(QString::fromStdString(texto));
  ShowModal();
}

}  // namespace kapro
