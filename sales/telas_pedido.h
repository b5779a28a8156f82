#pragma once
// Stand-in of the store-chain selection dialog the order form opens: it says the
// screen is still to come and shows what the order form handed over.
#include <string>
#include <vector>

#include "framework/forms/C_Dialog_Form7.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_TelaPedidoSubstituta : public TCF_Dialog_Form7 {
 public:
  // `linhas`: what the caller handed over, one "caption: value" a line.
  TF_TelaPedidoSubstituta(const std::string& nome, const std::string& titulo,
                          const std::string& tela, const std::vector<std::string>& linhas,
                          QWidget* owner);
  ~TF_TelaPedidoSubstituta() override { DestroyControls(); }
  ui::Label* lblAviso;
};

// The stores of the chain an order is distributed over.
class TF_DigitacaoPedidoDetalhesRedeLojas : public TF_TelaPedidoSubstituta {
 public:
  TF_DigitacaoPedidoDetalhesRedeLojas(const std::vector<std::string>& linhas, QWidget* owner);
};

}  // namespace kapro
