// The payables forms are opened by other forms and by the host's "abrir", never by an export:
// naming them here keeps them in the library.
#include "payables/formularios_pagar.h"

namespace {

const bool kFormsPagar = (kapro::LigaFormsPagar(), true);

}  // namespace
