// The inbound invoice forms are opened by the host's "abrir" and by the inbox, never by an
// export: naming them here keeps them in the library.
#include "inbound/forms/formularios_entrada.h"

namespace {

const bool kFormsEntrada = (kapro::LigaFormsEntrada(), true);

}  // namespace
