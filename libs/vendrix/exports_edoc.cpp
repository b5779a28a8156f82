// The e-document managers are opened by billing and by the host's "abrir", never by an export:
// naming them here keeps them in the library.
#include "edoc/formularios_edoc.h"

namespace {

const bool kFormsEdoc = (kapro::LigaFormsEdoc(), true);

}  // namespace
