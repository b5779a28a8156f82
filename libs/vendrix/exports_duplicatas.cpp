// The duplicata prints of Vendrix alone: each runs its layout for the billed-invoice form it is
// given, on the library's database session.
#include "framework/app/U_Datamodule_Library.h"
#include "libs/shared/exports_tipos.h"
#include "platform/ui/guard.h"
#include "prints/duplicatas/duplicatas.h"

namespace {

// Takes the form as a single pointer, not a pointer to a pointer as the certificates do, and no
// printer. The form must not be null.
void Duplicata(void (*layout)(kapro::db::Connection&, kapro::TF_Nota_Faturada&),
               kapro::TF_Nota_Faturada* F_Nota_Faturada) {
  // The layout runs under the guard, and the connection is read at the time of the call.
  kapro::ui::Guard([&] { layout(kapro::DataModule_Library->Database1, *F_Nota_Faturada); });
}

}  // namespace

using kapro::TF_Nota_Faturada;
namespace duplicatas = kapro::prints::duplicatas;

// The export name fixes the layout; the two exports below follow the same pattern.
KAPRO_EXPORT void ex_impressao_duplicata_ferlux(TF_Nota_Faturada* F_Nota_Faturada) {
  Duplicata(duplicatas::ImprimeDuplicataFerlux, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_duplicata_valdemor(TF_Nota_Faturada* F_Nota_Faturada) {
  Duplicata(duplicatas::ImprimeDuplicataValdemor, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_duplicata_calvento(TF_Nota_Faturada* F_Nota_Faturada) {
  Duplicata(duplicatas::ImprimeDuplicataCalvento, F_Nota_Faturada);
}

namespace {

// Each entry must take only the billed-invoice form, since one kind covers the whole table.
const kapro::ExportEntry kExports[] = {
    {"ex_impressao_duplicata_calvento", reinterpret_cast<void*>(&ex_impressao_duplicata_calvento)},
    {"ex_impressao_duplicata_ferlux", reinterpret_cast<void*>(&ex_impressao_duplicata_ferlux)},
    {"ex_impressao_duplicata_valdemor", reinterpret_cast<void*>(&ex_impressao_duplicata_valdemor)},
};

__attribute__((constructor)) void RegistraDuplicatasVendrix() {
  kapro::RegisterExports(kExports);
  // A second table may join a kind already in use: the shared duplicatas register under Duplicata
  // too. A lookup of any name here returns 4.
  kapro::RegistraTipoImpressao(kapro::TipoImpressao::Duplicata, kExports);
}

}  // namespace
