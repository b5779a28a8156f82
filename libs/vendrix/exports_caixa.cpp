// The inbox's import form is opened by the inbox and the host's "abrir", never by an export:
// naming it here keeps it in the library.
#include "inbound/caixa/forms/formularios_caixa.h"

namespace {

const bool kFormsCaixa = (kapro::LigaFormsCaixaEntrada(), true);

}  // namespace
