// The order forms that no export of Vendrix opens (the order list that opens them is still to
// come) join the library here, so the host's "abrir" finds them.
#include "sales/U_DigitacaoPedidoDetalhe.h"

namespace {
[[maybe_unused]] const bool kFormsPedido = (kapro::VinculaFormsPedido(), true);
}  // namespace
