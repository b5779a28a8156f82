#pragma once
// Stand-ins of the forms the order form opens that belong to the cuts and store-chain work: the
// customer's cut list and the store-chain selection dialog. Each says the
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

// "Lista de Cortes de Produtos" of the order's customer.
class TF_DigitacaoPedidoListaCortesProdutos : public TF_TelaPedidoSubstituta {
 public:
  TF_DigitacaoPedidoListaCortesProdutos(const std::vector<std::string>& linhas, QWidget* owner);
};

// The stores of the chain an order is distributed over.
class TF_DigitacaoPedidoDetalhesRedeLojas : public TF_TelaPedidoSubstituta {
 public:
  TF_DigitacaoPedidoDetalhesRedeLojas(const std::vector<std::string>& linhas, QWidget* owner);
};

}  // namespace kapro
