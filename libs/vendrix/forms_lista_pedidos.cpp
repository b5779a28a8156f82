// The order list's dialogs and load-list forms (the order list that opens them is still to come)
// join the library here, so the host's "abrir" finds them.
#include "sales/cartao/U_HistoricoTransacaoPagamento.h"
#include "sales/lista/U_Adiciona_Pedido_Romaneio.h"
#include "sales/lista/U_DigitacaoPedido.h"
#include "sales/lista/U_DigitacaoPedidoCancelamento.h"
#include "sales/lista/U_DigitacaoPedidoConsultaSaldo.h"
#include "sales/lista/U_DigitacaoPedidoMover.h"

namespace {
[[maybe_unused]] const bool kFormsListaPedidos =
    (kapro::VinculaFormsCancelamentoPedido(), kapro::VinculaFormsMoverPedido(),
     kapro::VinculaFormsRomaneioPedidos(), kapro::lista::VinculaFormsListaPedido(),
     kapro::VinculaFormsConsultaSaldo(), kapro::VinculaFormsHistoricoTransacao(), true);
}  // namespace
