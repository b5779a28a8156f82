// The CT-e manager is opened by the freight screens and by the host's "abrir", never by an
// export: naming it here keeps it in the library.
#include "edoc/abas_cte.h"

namespace {

const bool kFormsCTe = (kapro::LigaFormsCTe(), true);

}  // namespace
