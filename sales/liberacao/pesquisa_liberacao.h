#pragma once
// The searches of the price release forms: the order forms' fifth-generation dialog with word
// search and no initial order.
#include "sales/tela_pedido.h"

namespace kapro::liberacao {

// The dialog's operators.
constexpr int kIniciado = 1, kContendo = 3;

// The value of column `resultado` of the chosen row, or Null.
using tela_pedido::Pesquisa;

}  // namespace kapro::liberacao
