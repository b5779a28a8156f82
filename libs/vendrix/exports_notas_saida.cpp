// The outgoing-invoice print exports of Vendrix: each runs its layout for the billed-invoice
// form it is given, on the library's database session.
#include "framework/app/U_Datamodule_Library.h"
#include "libs/shared/exports_tipos.h"
#include "platform/ui/guard.h"
#include "prints/outgoing/layouts.h"

namespace {

// Runs one outgoing layout under Guard. Unlike the standalone helper, it dereferences the form it
// is given, so F_Nota_Faturada must point to a live form and nil isn't accepted. There is no
// printer argument: the routine receives just the session and the form. DataModule_Library is read
// at print time and not at load, so the exports can be registered before the data module exists.
void NotaSaida(kapro::prints::saida::Rotina rotina, kapro::TF_Nota_Faturada* F_Nota_Faturada) {
  kapro::ui::Guard([&] { rotina(kapro::DataModule_Library->Database1, *F_Nota_Faturada); });
}

}  // namespace

using kapro::TF_Nota_Faturada;
namespace saida = kapro::prints::saida;

// The exports that follow repeat this shape with another routine. Their single form parameter sets
// them apart from the standalone prints, which take a form and a printer, so a function of one
// kind must not be put in the other kind's table.
KAPRO_EXPORT void ex_ImpressaoNotaSaidaTirolha(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaTirolha, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_polvane(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaPolvane, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_polvanenorte(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaPolvaneNorte, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_nuvaro(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaNuvaro, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_dunaxe(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaDunaxe, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_dunaxe_sarpio(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaDunaxeSarpio, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_dunaxe_quelba(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaDunaxeQuelba, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_dunaxe_continuo(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaDunaxeContinuo, F_Nota_Faturada);
}

// The published name leaves out dunaxe, although the routine is ImprimeNotaSaidaDunaxeLenfar and
// the neighbouring names keep it. The table below has no row for
// ex_impressao_nota_saida_dunaxe_lenfar.
KAPRO_EXPORT void ex_impressao_nota_saida_lenfar(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaDunaxeLenfar, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_dunaxe_morvel(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaDunaxeMorvel, F_Nota_Faturada);
}

// HestralNovo is a routine of its own beside the Hestral one below, and both are published; the
// name asked for decides which one runs. The two names also differ in style, mixed case here and
// lower case with underscores there, so neither can be built from the other by adding or dropping
// a suffix.
KAPRO_EXPORT void ex_ImpressaoNotaSaidaHestralNovo(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaHestralNovo, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_hestral(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaHestral, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_corvela(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaCorvela, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_corvelacp(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaCorvelaCP, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_olmadi(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaOlmadi, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_ImpressaoNotaSaidaPessel(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaPessel, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_ombrel(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaOmbrel, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_gelvaro(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaGelvaro, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_pranol(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaPranol, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_brasquel(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaBrasquel, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_calvento(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaCalvento, F_Nota_Faturada);
}

// The standalone-invoice exports have no valdemor function, so this one has no counterpart to keep
// in step.
KAPRO_EXPORT void ex_impressao_nota_saida_valdemor(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaValdemor, F_Nota_Faturada);
}

KAPRO_EXPORT void ex_impressao_nota_saida_ferlux(TF_Nota_Faturada* F_Nota_Faturada) {
  NotaSaida(saida::ImprimeNotaSaidaFerlux, F_Nota_Faturada);
}

namespace {

// The rows don't follow the order of the definitions above (nuvaro and dunaxe, for example, come
// near the end), so look for a missing export by name and not by position. An export without a row
// here is left out of both registrations. The cast to void* removes the function's type, so a row
// whose function takes anything other than the one form pointer would still compile and then be
// called wrongly.
const kapro::ExportEntry kExports[] = {
    {"ex_ImpressaoNotaSaidaTirolha", reinterpret_cast<void*>(&ex_ImpressaoNotaSaidaTirolha)},
    {"ex_impressao_nota_saida_polvane", reinterpret_cast<void*>(&ex_impressao_nota_saida_polvane)},
    {"ex_impressao_nota_saida_polvanenorte",
     reinterpret_cast<void*>(&ex_impressao_nota_saida_polvanenorte)},
    {"ex_ImpressaoNotaSaidaHestralNovo",
     reinterpret_cast<void*>(&ex_ImpressaoNotaSaidaHestralNovo)},
    {"ex_impressao_nota_saida_hestral", reinterpret_cast<void*>(&ex_impressao_nota_saida_hestral)},
    {"ex_impressao_nota_saida_corvela", reinterpret_cast<void*>(&ex_impressao_nota_saida_corvela)},
    {"ex_impressao_nota_saida_olmadi", reinterpret_cast<void*>(&ex_impressao_nota_saida_olmadi)},
    {"ex_ImpressaoNotaSaidaPessel", reinterpret_cast<void*>(&ex_ImpressaoNotaSaidaPessel)},
    {"ex_impressao_nota_saida_corvelacp",
     reinterpret_cast<void*>(&ex_impressao_nota_saida_corvelacp)},
    {"ex_impressao_nota_saida_ombrel", reinterpret_cast<void*>(&ex_impressao_nota_saida_ombrel)},
    {"ex_impressao_nota_saida_gelvaro", reinterpret_cast<void*>(&ex_impressao_nota_saida_gelvaro)},
    {"ex_impressao_nota_saida_pranol", reinterpret_cast<void*>(&ex_impressao_nota_saida_pranol)},
    {"ex_impressao_nota_saida_brasquel",
     reinterpret_cast<void*>(&ex_impressao_nota_saida_brasquel)},
    {"ex_impressao_nota_saida_calvento",
     reinterpret_cast<void*>(&ex_impressao_nota_saida_calvento)},
    {"ex_impressao_nota_saida_valdemor",
     reinterpret_cast<void*>(&ex_impressao_nota_saida_valdemor)},
    {"ex_impressao_nota_saida_ferlux", reinterpret_cast<void*>(&ex_impressao_nota_saida_ferlux)},
    {"ex_impressao_nota_saida_nuvaro", reinterpret_cast<void*>(&ex_impressao_nota_saida_nuvaro)},
    {"ex_impressao_nota_saida_dunaxe", reinterpret_cast<void*>(&ex_impressao_nota_saida_dunaxe)},
    {"ex_impressao_nota_saida_dunaxe_sarpio",
     reinterpret_cast<void*>(&ex_impressao_nota_saida_dunaxe_sarpio)},
    {"ex_impressao_nota_saida_dunaxe_quelba",
     reinterpret_cast<void*>(&ex_impressao_nota_saida_dunaxe_quelba)},
    {"ex_impressao_nota_saida_dunaxe_continuo",
     reinterpret_cast<void*>(&ex_impressao_nota_saida_dunaxe_continuo)},
    {"ex_impressao_nota_saida_lenfar", reinterpret_cast<void*>(&ex_impressao_nota_saida_lenfar)},
    {"ex_impressao_nota_saida_dunaxe_morvel",
     reinterpret_cast<void*>(&ex_impressao_nota_saida_dunaxe_morvel)},
};

// Executes while the library is being loaded, when the host can't yet have asked for a print, so
// nothing here may rely on a connected data module.
__attribute__((constructor)) void RegistraNotasSaida() {
  kapro::RegisterExports(kExports);
  // Files the whole table under NotaSaida, as the standalone exports do under NotaAvulsa. The rows
  // share one signature, so a print added above must take a billed-invoice form.
  kapro::RegistraTipoImpressao(kapro::TipoImpressao::NotaSaida, kExports);
}

}  // namespace
