// The export table and start-up of Vendrix.
#include "database/loader.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/library_frame.h"
#include "libs/vendrix/host_boleto.h"
#include "libs/vendrix/host_faturamento.h"
#include "libs/vendrix/host_importacao.h"

// Only Handle is used. The two reserved arguments keep their places in the signature, so a caller
// must still pass three.
KAPRO_EXPORT void DBSync(void* /*Reserved1*/, void* Handle, void* /*Reserved2*/) {
  kapro::ExportDBSync(Handle);
}
KAPRO_EXPORT void LibExit() {
  kapro::ExportLibExit();
}

// The session is read from the data module at each call, so DataModule_Library must exist before
// the host calls this.
KAPRO_EXPORT int Ex_Host_Abrir(const char* classe, const char* const* argumentos, int quantos,
                               kapro::LinhaHost linha, void* contexto) {
  return kapro::ExportHostAbrir(kapro::DataModule_Library->Database1, classe, argumentos, quantos,
                                linha, contexto);
}
KAPRO_EXPORT void Ex_Host_Lista(kapro::LinhaHost linha, void* contexto) {
  kapro::ExportHostLista(linha, contexto);
}

namespace {

// The last three routines are declared in the host_*.h headers. Naming them here ties them to the
// library under the names the host looks up.
const kapro::ExportEntry kExports[] = {
    {"DBSync", reinterpret_cast<void*>(&DBSync)},
    {"LibExit", reinterpret_cast<void*>(&LibExit)},
    {"Ex_Host_Abrir", reinterpret_cast<void*>(&Ex_Host_Abrir)},
    {"Ex_Host_Lista", reinterpret_cast<void*>(&Ex_Host_Lista)},
    {"Ex_Host_Boleto", reinterpret_cast<void*>(&Ex_Host_Boleto)},
    {"Ex_Host_Faturar", reinterpret_cast<void*>(&Ex_Host_Faturar)},
    {"Ex_Host_ImportaXml", reinterpret_cast<void*>(&Ex_Host_ImportaXml)},
};

// Runs when the library is loaded, before the host can call an export. OpenDatabase is handed over
// as a function, not called on this line.
__attribute__((constructor)) void Start() {
  kapro::StartLibrary(kExports, kapro::database::OpenDatabase);
}

}  // namespace
