// The billing desk's export: executa_faturamento opens "Faturamento de Saída".
#include "billing/faturamento/U_Faturamento.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/app/exports.h"
#include "platform/ui/guard.h"

KAPRO_EXPORT void executa_faturamento(void* /*unused*/, bool modal) {
  kapro::ui::Guard([&] {
    auto* form = kapro::ui::CreateForm<kapro::TF_Faturamento>(kapro::DataModule_Library->Database1);
    // A modeless form is still open after this call ends and nothing here keeps hold of it, so
    // caFree makes it destroy itself on closing; a modal form gets no such handler here.
    if (!modal)
      form->OnClose = [](kapro::ui::CloseAction& a) { a = kapro::ui::CloseAction::caFree; };
    kapro::ExibeTela(form, modal);
  });
}

namespace {

const kapro::ExportEntry kExports[] = {
    {"executa_faturamento", reinterpret_cast<void*>(&executa_faturamento)},
};

// Runs when the library is loaded, so the name is registered before the host can ask for it.
__attribute__((constructor)) void RegistraExportacoesFaturamento() {
  kapro::RegisterExports(kExports);
}

}  // namespace
