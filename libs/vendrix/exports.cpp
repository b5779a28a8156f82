// The export table and start-up of Vendrix.
#include "framework/app/library_frame.h"

KAPRO_EXPORT void DBSync(void* /*Reserved1*/, void* Handle, void* /*Reserved2*/) {
  kapro::ExportDBSync(Handle);
}
KAPRO_EXPORT void LibExit() {
  kapro::ExportLibExit();
}

namespace {

const kapro::ExportEntry kExports[] = {
    {"DBSync", reinterpret_cast<void*>(&DBSync)},
    {"LibExit", reinterpret_cast<void*>(&LibExit)},
};

__attribute__((constructor)) void Start() {
  kapro::StartLibrary(kExports);
}

}  // namespace
