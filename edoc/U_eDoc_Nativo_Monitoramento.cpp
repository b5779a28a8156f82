// The end of the native manager's load-list send: the trip integration for layout "T" only.
#include "edoc/U_eDoc_Nativo.h"

namespace kapro {

void TF_eDoc_Nativo::validarIntegracaoMonitoramento() {
  if (layoutMonitoramentoViagem() == "T") enviarIntegracaoMonitoramentoViagem();
}

}  // namespace kapro
