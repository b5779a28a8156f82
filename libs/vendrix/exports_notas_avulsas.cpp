// The standalone-invoice print exports of Vendrix. The host calls them with the standalone-invoice
// list form as Owner (nil when the list form is not open) and its text printer as RDprint, after
// listing the invoices under key 0 of KAPRO.CLAUSULA_IN.
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/exports.h"
#include "platform/ui/guard.h"
#include "prints/standalone/layouts.h"

namespace {

using kapro::print::TRDprint;
using kapro::prints::avulsa::FormNotaAvulsa;
namespace avulsa = kapro::prints::avulsa;

void Avulsa(avulsa::Rotina rotina, FormNotaAvulsa* Owner, TRDprint* RDprint) {
  kapro::ui::Guard([&] { rotina(kapro::DataModule_Library->Database1, Owner, *RDprint); });
}

}  // namespace

KAPRO_EXPORT void ex_impressao_nota_avulsa_dunaxe(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaDunaxe, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_dunaxe_sarpio(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaDunaxeSarpio, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_dunaxe_quelba(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaDunaxeQuelba, Owner, RDprint);
}

namespace {

const kapro::ExportEntry kExports[] = {
    {"ex_impressao_nota_avulsa_dunaxe", reinterpret_cast<void*>(&ex_impressao_nota_avulsa_dunaxe)},
    {"ex_impressao_nota_avulsa_dunaxe_sarpio",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_dunaxe_sarpio)},
    {"ex_impressao_nota_avulsa_dunaxe_quelba",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_dunaxe_quelba)},
};

__attribute__((constructor)) void Registra() {
  kapro::RegisterExports(kExports);
}

}  // namespace
