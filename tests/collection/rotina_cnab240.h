#pragma once
// The CNAB 240 writer as the library exports it, for tests that run the generation without
// loading the library.
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"

namespace kapro::teste {

inline void RotinaCnab240(TInterfaceRemessa** form) {
  ChamaRotinaExportada(form, GeraRemessaCobrancaCNAB240);
}

}  // namespace kapro::teste
