// The settlement forms are opened by the goods-return wizard and by the host's "abrir", never by
// an export: naming them here keeps them in the library.
#include "receivables/settlement/U_DevolucaoMercadoria.h"

namespace {

const bool kFormsLiquidacao = (kapro::LigaFormsLiquidacao(), true);

}  // namespace
