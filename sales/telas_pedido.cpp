#include "sales/telas_pedido.h"

#include "platform/ui/layout.h"

namespace kapro {

TF_TelaPedidoSubstituta::TF_TelaPedidoSubstituta(const std::string& nome, const std::string& titulo,
                                                 const std::string& tela,
                                                 const std::vector<std::string>& linhas,
                                                 QWidget* owner)
    : TCF_Dialog_Form7(owner) {
  setObjectName(QString::fromStdString(nome));
  SetCaption(titulo);
  std::string texto = "A tela de " + tela + " ainda não está disponível neste sistema.";
  for (const std::string& l : linhas) texto += "\n" + l;
  lblAviso = new ui::Label("lblAviso", texto, Client());
  lblAviso->setWordWrap(true);
  ui::Lay(Client(), ui::Column({lblAviso, ui::Stretch()}));
  resize(520, 220);
}

TF_DigitacaoPedidoDetalhesRedeLojas::TF_DigitacaoPedidoDetalhesRedeLojas(
    const std::vector<std::string>& linhas, QWidget* owner)
    : TF_TelaPedidoSubstituta("F_DigitacaoPedidoDetalhesRedeLojas",
                              "Adicionar Clientes Distribuição", "seleção das lojas da rede",
                              linhas, owner) {}

}  // namespace kapro
