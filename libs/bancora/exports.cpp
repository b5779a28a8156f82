// The export table and start-up of Bancora.
#include "framework/app/library_frame.h"

KAPRO_EXPORT void DBSyncXE(void* /*unused*/, void* /*unused*/, const char* connectionText) {
  kapro::ExportDBSyncXE(connectionText);
}
KAPRO_EXPORT void SetEmpresa(double codigo_empresa) {
  kapro::ExportSetEmpresa(codigo_empresa);
}
KAPRO_EXPORT void LibExit() {
  kapro::ExportBancoraExit();
}

namespace {

const kapro::ExportEntry kExports[] = {
    {"DBSyncXE", reinterpret_cast<void*>(&DBSyncXE)},
    {"SetEmpresa", reinterpret_cast<void*>(&SetEmpresa)},
    {"LibExit", reinterpret_cast<void*>(&LibExit)},
};

__attribute__((constructor)) void Start() {
  kapro::StartBancora(kExports);
}

}  // namespace
