// The standalone-invoice print exports of Vendrix. The host calls them with the standalone-invoice
// list form as Owner (nil when the list form is not open) and its text printer as RDprint, after
// listing the invoices under key 0 of KAPRO.CLAUSULA_IN.
#include "framework/app/U_Datamodule_Library.h"
#include "libs/shared/exports_tipos.h"
#include "platform/ui/guard.h"
#include "prints/outgoing/layouts.h"
#include "prints/standalone/layouts.h"

namespace {

using kapro::print::TRDprint;
using kapro::prints::avulsa::FormNotaAvulsa;
namespace avulsa = kapro::prints::avulsa;

// Shared body of the exports below: each hands over its layout routine, and the guard and the
// database session are added here. Owner travels on as a pointer, so a nil form reaches the
// routine unchanged; RDprint is dereferenced, so the caller must supply a printer. The session is
// looked up inside the lambda, at print time, so that step runs under Guard together with the
// layout.
void Avulsa(avulsa::Rotina rotina, FormNotaAvulsa* Owner, TRDprint* RDprint) {
  kapro::ui::Guard([&] { rotina(kapro::DataModule_Library->Database1, Owner, *RDprint); });
}

}  // namespace

// From here down to dabrel, the exports differ in their name and in the routine they pass. Their
// two parameters have to stay as they are, since the table below stores the functions as untyped
// pointers and the compiler can't compare a caller's idea of the signature with the real one.
KAPRO_EXPORT void ex_impressao_nota_avulsa_dunaxe(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaDunaxe, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_dunaxe_sarpio(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaDunaxeSarpio, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_dunaxe_quelba(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaDunaxeQuelba, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_dunaxe_continuo(FormNotaAvulsa* Owner,
                                                           TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaDunaxeContinuo, Owner, RDprint);
}
// The published name keeps dunaxe here, while the outgoing-invoice counterpart is
// ex_impressao_nota_saida_lenfar without it, so one name can't be derived from the other by
// swapping avulsa for saida.
KAPRO_EXPORT void ex_impressao_nota_avulsa_dunaxe_lenfar(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaDunaxeLenfar, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_dunaxe_morvel(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaDunaxeMorvel, Owner, RDprint);
}
// This name and a few others are in mixed case, without underscores between the words. The
// spelling is part of the published name, so bringing it into line with the rest would change what
// the host has to ask for.
KAPRO_EXPORT void ex_ImpressaoNotaAvulsaTirolha(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaTirolha, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_zentra(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaZentra, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_nuvaro(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaNuvaro, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_polvane(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaPolvane, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_polvanenorte(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaPolvaneNorte, Owner, RDprint);
}
KAPRO_EXPORT void ex_ImpressaoNotaAvulsaCambrelGotrino(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaCambrelGotrino, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_sulmaro(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaSulmaro, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_hestral(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaHestral, Owner, RDprint);
}
KAPRO_EXPORT void ex_ImpressaoNotaAvulsaHestralNovo(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaHestralNovo, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_filcor(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaFilcor, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_corvela(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaCorvela, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_corvelacp(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaCorvelaCP, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_olmadi(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaOlmadi, Owner, RDprint);
}
KAPRO_EXPORT void ex_ImpressaoNotaAvulsaPessel(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaPessel, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_ombrel(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaOmbrel, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_brasquel(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaBrasquel, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_ferlux(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaFerlux, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_calvento(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaCalvento, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_gelvaro(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaGelvaro, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_pranol(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaPranol, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_avulsa_dabrel(FormNotaAvulsa* Owner, TRDprint* RDprint) {
  Avulsa(avulsa::ImprimeNotaAvulsaDabrel, Owner, RDprint);
}

// The standalone-invoice form (Owner) is not read: the layout takes its invoices from list key 3.
KAPRO_EXPORT void ex_impressao_nota_saida_avulsa_servico_Cambrels(
    kapro::prints::avulsa::FormNotaAvulsa* /*Owner*/, kapro::print::TRDprint* RDprint) {
  // This export can't go through Avulsa: its routine comes from the outgoing-invoice layouts and
  // takes no Owner, so it doesn't fit avulsa::Rotina. The guard and the session are therefore
  // repeated here, and a change to how Avulsa runs its routines has to be made here as well. Owner
  // stays in the signature so that the function is called like the others in the table.
  kapro::ui::Guard([&] {
    kapro::prints::saida::ImprimeNotaSaidaAvulsaServicoCambrels(
        kapro::DataModule_Library->Database1, *RDprint);
  });
}

namespace {

// Names are published from these strings, and nothing checks that a string agrees with the
// function beside it: a row pairing the polvane name with the polvanenorte function would compile
// and print the wrong layout. A new layout needs both an export above and a row here; without the
// row, neither registration below sees it. Each function listed must take the form and then the
// printer, because the cast to void* drops its type.
const kapro::ExportEntry kExports[] = {
    {"ex_impressao_nota_avulsa_dunaxe", reinterpret_cast<void*>(&ex_impressao_nota_avulsa_dunaxe)},
    {"ex_impressao_nota_avulsa_dunaxe_sarpio",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_dunaxe_sarpio)},
    {"ex_impressao_nota_avulsa_dunaxe_quelba",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_dunaxe_quelba)},
    {"ex_impressao_nota_avulsa_dunaxe_continuo",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_dunaxe_continuo)},
    {"ex_impressao_nota_avulsa_dunaxe_lenfar",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_dunaxe_lenfar)},
    {"ex_impressao_nota_avulsa_dunaxe_morvel",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_dunaxe_morvel)},
    {"ex_ImpressaoNotaAvulsaTirolha", reinterpret_cast<void*>(&ex_ImpressaoNotaAvulsaTirolha)},
    {"ex_impressao_nota_avulsa_zentra", reinterpret_cast<void*>(&ex_impressao_nota_avulsa_zentra)},
    {"ex_impressao_nota_avulsa_nuvaro", reinterpret_cast<void*>(&ex_impressao_nota_avulsa_nuvaro)},
    {"ex_impressao_nota_avulsa_polvane",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_polvane)},
    {"ex_impressao_nota_avulsa_polvanenorte",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_polvanenorte)},
    {"ex_ImpressaoNotaAvulsaCambrelGotrino",
     reinterpret_cast<void*>(&ex_ImpressaoNotaAvulsaCambrelGotrino)},
    {"ex_impressao_nota_avulsa_sulmaro",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_sulmaro)},
    {"ex_impressao_nota_avulsa_hestral",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_hestral)},
    {"ex_ImpressaoNotaAvulsaHestralNovo",
     reinterpret_cast<void*>(&ex_ImpressaoNotaAvulsaHestralNovo)},
    {"ex_impressao_nota_avulsa_filcor", reinterpret_cast<void*>(&ex_impressao_nota_avulsa_filcor)},
    {"ex_impressao_nota_avulsa_corvela",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_corvela)},
    {"ex_impressao_nota_avulsa_corvelacp",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_corvelacp)},
    {"ex_impressao_nota_avulsa_olmadi", reinterpret_cast<void*>(&ex_impressao_nota_avulsa_olmadi)},
    {"ex_ImpressaoNotaAvulsaPessel", reinterpret_cast<void*>(&ex_ImpressaoNotaAvulsaPessel)},
    {"ex_impressao_nota_avulsa_ombrel", reinterpret_cast<void*>(&ex_impressao_nota_avulsa_ombrel)},
    {"ex_impressao_nota_avulsa_brasquel",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_brasquel)},
    {"ex_impressao_nota_avulsa_ferlux", reinterpret_cast<void*>(&ex_impressao_nota_avulsa_ferlux)},
    {"ex_impressao_nota_avulsa_calvento",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_calvento)},
    {"ex_impressao_nota_avulsa_gelvaro",
     reinterpret_cast<void*>(&ex_impressao_nota_avulsa_gelvaro)},
    {"ex_impressao_nota_avulsa_pranol", reinterpret_cast<void*>(&ex_impressao_nota_avulsa_pranol)},
    {"ex_impressao_nota_avulsa_dabrel", reinterpret_cast<void*>(&ex_impressao_nota_avulsa_dabrel)},
    {"ex_impressao_nota_saida_avulsa_servico_Cambrels",
     reinterpret_cast<void*>(&ex_impressao_nota_saida_avulsa_servico_Cambrels)},
};

// Runs by itself when the library is loaded; no code here calls it. The table has static storage,
// so it stays in place after this function returns.
__attribute__((constructor)) void Registra() {
  kapro::RegisterExports(kExports);
  // The same table is registered again under the NotaAvulsa kind, so the two registrations can't
  // drift apart. The kind covers the whole array: the Cambrels service export counts as a
  // standalone-invoice print too, although its layout belongs to the outgoing ones.
  kapro::RegistraTipoImpressao(kapro::TipoImpressao::NotaAvulsa, kExports);
}

}  // namespace
