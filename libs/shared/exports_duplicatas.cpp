// The duplicata prints Vendrix and Finarel export alike: each runs its layout for the
// billed-invoice form it is given, on the library's database session.
#include "framework/app/U_Datamodule_Library.h"
#include "libs/shared/exports_tipos.h"
#include "platform/ui/guard.h"
#include "prints/duplicatas/duplicatas.h"

using kapro::TF_Nota_Faturada;

KAPRO_EXPORT void ex_impressao_duplicata_sulmaro(TF_Nota_Faturada* F_Nota_Faturada) {
  kapro::ui::Guard([&] {
    kapro::prints::duplicatas::ImprimeDuplicataSulmaro(kapro::DataModule_Library->Database1,
                                                       *F_Nota_Faturada);
  });
}

KAPRO_EXPORT void ex_impressao_duplicata_hestral(TF_Nota_Faturada* F_Nota_Faturada) {
  kapro::ui::Guard([&] {
    kapro::prints::duplicatas::ImprimeDuplicataHestral(kapro::DataModule_Library->Database1,
                                                       *F_Nota_Faturada);
  });
}

namespace {

const kapro::ExportEntry kExports[] = {
    {"ex_impressao_duplicata_sulmaro", reinterpret_cast<void*>(&ex_impressao_duplicata_sulmaro)},
    {"ex_impressao_duplicata_hestral", reinterpret_cast<void*>(&ex_impressao_duplicata_hestral)},
};

__attribute__((constructor)) void RegistraDuplicatas() {
  kapro::RegisterExports(kExports);
  kapro::RegistraTipoImpressao(kapro::TipoImpressao::Duplicata, kExports);
}

}  // namespace
