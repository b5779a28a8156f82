// The export table and start-up of Bancora.
#include "collection/remittance/U_ArquivoRemessa.h"
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/app/U_Global_Library.h"
#include "framework/app/library_frame.h"
#include "libs/bancora/host_remessa.h"
#include "platform/ui/guard.h"

KAPRO_EXPORT void DBSyncXE(void* /*unused*/, void* /*unused*/, const char* connectionText) {
  kapro::ExportDBSyncXE(connectionText);
}
KAPRO_EXPORT void SetEmpresa(double codigo_empresa) {
  kapro::ExportSetEmpresa(codigo_empresa);
}
KAPRO_EXPORT void LibExit() {
  kapro::ExportBancoraExit();
}
KAPRO_EXPORT void Ex_F_ArquivoRemessa(void* /*unused*/, bool modal) {
  kapro::ui::Guard([&] {
    auto* form = new kapro::TF_ArquivoRemessa(kapro::Global_Library->DBXConnection);
    // A modeless list is freed when it closes, as ExibeTela frees a modal one.
    if (!modal)
      form->OnClose = [](kapro::ui::CloseAction& a) { a = kapro::ui::CloseAction::caFree; };
    kapro::ExibeTela(form, modal);
  });
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_cnab240(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaCNAB240);
}

namespace {

const kapro::ExportEntry kExports[] = {
    {"DBSyncXE", reinterpret_cast<void*>(&DBSyncXE)},
    {"SetEmpresa", reinterpret_cast<void*>(&SetEmpresa)},
    {"LibExit", reinterpret_cast<void*>(&LibExit)},
    {"Ex_F_ArquivoRemessa", reinterpret_cast<void*>(&Ex_F_ArquivoRemessa)},
    {"ex_gera_remessa_cobranca_cnab240",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_cnab240)},
    {"Ex_Host_GeraRemessa", reinterpret_cast<void*>(&Ex_Host_GeraRemessa)},
};

__attribute__((constructor)) void Start() {
  kapro::StartBancora(kExports);
}

}  // namespace
