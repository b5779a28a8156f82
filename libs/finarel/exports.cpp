// The export table and start-up of Finarel.
#include "framework/app/library_frame.h"
#include "libs/finarel/host_pagamento.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"

KAPRO_EXPORT void DBSync(void* /*Reserved1*/, void* Handle, void* /*Reserved2*/) {
  kapro::ExportDBSync(Handle);
}
KAPRO_EXPORT void LibExit() {
  kapro::ExportLibExit();
}
KAPRO_EXPORT void ex_gera_pagamento_eletronico_cnab240(kapro::EnvioPagamento** Envio,
                                                       kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoCNAB240);
}

namespace {

const kapro::ExportEntry kExports[] = {
    {"DBSync", reinterpret_cast<void*>(&DBSync)},
    {"LibExit", reinterpret_cast<void*>(&LibExit)},
    {"ex_gera_pagamento_eletronico_cnab240",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_cnab240)},
    {"Ex_Host_EnviaPagamento", reinterpret_cast<void*>(&Ex_Host_EnviaPagamento)},
};

__attribute__((constructor)) void Start() {
  kapro::StartLibrary(kExports);
}

}  // namespace
