// The price release list joins the library here, so the host's "abrir" finds it.
#include "sales/U_LiberacaoPreco.h"

namespace {
[[maybe_unused]] const bool kFormsLiberacao = (kapro::VinculaFormsLiberacaoPreco(), true);
}  // namespace
