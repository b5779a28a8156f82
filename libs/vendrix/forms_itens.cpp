// The load list's tax-registry consult, which the order-to-load-list forms open through a
// factory, joins the library here, so the host's "abrir" finds it.
#include "sales/itens/U_ExpedicaoNovoConsultaClienteSefaz.h"

namespace {
[[maybe_unused]] const bool kFormsItens = (kapro::VinculaFormsConsultaSefaz(), true);
}  // namespace
