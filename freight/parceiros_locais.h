#pragma once
// The trip-monitoring partners' local stand-ins (erp-host parceiro-servidor): a scripted local
// server with fixed answers at the demo's resource paths, so the monitoring form's steps run
// through when tried by hand, and the answers that fail them.
#include <string>
#include <vector>

#include "platform/net/servidor_roteiro.h"

namespace kapro::frete {

// The partners that have a stand-in ("pathfind", "trafegus", "multicte", "ravex", "apisul").
std::vector<std::string> ParceirosLocais();
// Scripts `servidor` as `parceiro`, with its cases "recusa" (the partner's refusal),
// "malformada" (a body its client cannot read) and "falha" (the connection drops before the
// answer); false for a partner without a stand-in.
bool RoteiroParceiroLocal(const std::string& parceiro, net::ServidorRoteiro& servidor);

}  // namespace kapro::frete
