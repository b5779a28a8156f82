// The freight forms that the billing desk and the e-document managers do not open yet join the
// library here, so the host's "abrir" finds them.
#include "freight/U_Fretes_CTRC.h"
#include "freight/U_GerarFrete.h"
#include "freight/U_IntegracaoMonitoramentoViagens.h"
#include "freight/U_ManifestoCarga.h"
#include "freight/U_MultiCTe.h"

namespace {
[[maybe_unused]] const bool kFormsFrete =
    (kapro::frete::VinculaFormsFrete(), kapro::frete::VinculaFretesCTRC(),
     kapro::frete::VinculaGerarFrete(), kapro::frete::VinculaManifestoCarga(),
     kapro::frete::VinculaMultiCTe(), true);
}  // namespace
