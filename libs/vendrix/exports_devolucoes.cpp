// The return-invoice print exports of Vendrix. The host calls them with the return list form as
// Owner and its text printer as RDprint, after listing the returns under key 0 of
// KAPRO.CLAUSULA_IN.
#include "framework/app/U_Datamodule_Library.h"
#include "libs/shared/exports_tipos.h"
#include "platform/ui/guard.h"
#include "prints/returns/layouts.h"

namespace {

// A return-invoice print, run as the host's return list form calls it.
void Devolucao(kapro::prints::devolucao::Rotina rotina, kapro::TF_Devolucao_Nota_Saida* Owner,
               kapro::print::TRDprint* RDprint) {
  // The pointers are followed inside the lambda, so that work and the layout both run under the
  // guard. This differs from the certificate exports, which let errors travel on to the form.
  // Neither pointer is tested for null, so the caller must pass a live list form and printer. The
  // connection is looked up at each call, not when the library loads, so the data module has to
  // exist by then. The exports return nothing, so a caller gets no result telling it whether the
  // print succeeded.
  kapro::ui::Guard([&] { rotina(kapro::DataModule_Library->Database1, *Owner, *RDprint); });
}

}  // namespace

using kapro::TF_Devolucao_Nota_Saida;
using kapro::print::TRDprint;
namespace devolucao = kapro::prints::devolucao;

// The pattern for every export below: the name fixes the layout, and Devolucao supplies the
// session and the guard. All share one signature, Owner first and RDprint second, which lets the
// host call any of them in the same way once it knows the kind.
KAPRO_EXPORT void ex_impressao_nota_devolucao_corvela(TF_Devolucao_Nota_Saida* Owner,
                                                      TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoCorvela, Owner, RDprint);
}
// Not a spelling variant of the export above: it runs the separate CorvelaCP layout. Both names
// stay available side by side.
KAPRO_EXPORT void ex_impressao_nota_devolucao_corvelacp(TF_Devolucao_Nota_Saida* Owner,
                                                        TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoCorvelaCP, Owner, RDprint);
}
// The first of six Dunaxe routines. Each suffix leads to its own layout function, and a name that
// is not in the table does not fall back to this plain one.
KAPRO_EXPORT void ex_impressao_nota_devolucao_dunaxe(TF_Devolucao_Nota_Saida* Owner,
                                                     TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoDunaxe, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_dunaxe_continuo(TF_Devolucao_Nota_Saida* Owner,
                                                              TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoDunaxeContinuo, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_dunaxe_sarpio(TF_Devolucao_Nota_Saida* Owner,
                                                            TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoDunaxeSarpio, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_dunaxe_lenfar(TF_Devolucao_Nota_Saida* Owner,
                                                            TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoDunaxeLenfar, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_dunaxe_quelba(TF_Devolucao_Nota_Saida* Owner,
                                                            TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoDunaxeQuelba, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_dunaxe_morvel(TF_Devolucao_Nota_Saida* Owner,
                                                            TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoDunaxeMorvel, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_olmadi(TF_Devolucao_Nota_Saida* Owner,
                                                     TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoOlmadi, Owner, RDprint);
}
// This and the Tirolha export below are in mixed case, unlike most of their neighbours. The lookup
// in Ex_Host_TipoImpressao is case-sensitive, so changing the style of the name would make it
// answer Nenhum.
KAPRO_EXPORT void ex_ImpressaoNotaDevolucaoPessel(TF_Devolucao_Nota_Saida* Owner,
                                                  TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoPessel, Owner, RDprint);
}
KAPRO_EXPORT void ex_ImpressaoNotaDevolucaoTirolha(TF_Devolucao_Nota_Saida* Owner,
                                                   TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoTirolha, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_nuvaro(TF_Devolucao_Nota_Saida* Owner,
                                                     TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoNuvaro, Owner, RDprint);
}
// There is a PolvaneNorte return print here but no plain Polvane one, although the certificate
// exports have both. The set of names differs from one document to another.
KAPRO_EXPORT void ex_impressao_nota_devolucao_polvanenorte(TF_Devolucao_Nota_Saida* Owner,
                                                           TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoPolvaneNorte, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_ferlux(TF_Devolucao_Nota_Saida* Owner,
                                                     TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoFerlux, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_brasquel(TF_Devolucao_Nota_Saida* Owner,
                                                       TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoBrasquel, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_hestral(TF_Devolucao_Nota_Saida* Owner,
                                                      TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoHestral, Owner, RDprint);
}
// Exported next to the Hestral routine above and not in its place. Each name keeps its own layout,
// so a caller using the older name is unaffected by changes to this one.
KAPRO_EXPORT void ex_ImpressaoNotaDevolucaoHestralNovo(TF_Devolucao_Nota_Saida* Owner,
                                                       TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoHestralNovo, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_gelvaro(TF_Devolucao_Nota_Saida* Owner,
                                                      TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoGelvaro, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_pranol(TF_Devolucao_Nota_Saida* Owner,
                                                     TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoPranol, Owner, RDprint);
}
KAPRO_EXPORT void ex_impressao_nota_devolucao_calvento(TF_Devolucao_Nota_Saida* Owner,
                                                       TRDprint* RDprint) {
  Devolucao(devolucao::ImprimeNotaDevolucaoCalvento, Owner, RDprint);
}
namespace {

// The string in each entry is what the host searches for, and the address is what it calls. The
// compiler does not compare the two, so a new line copied from another needs both halves changed.
// Everything listed here must have the Owner and RDprint signature, because the whole table is
// registered below under a single kind. A routine with other arguments belongs in a different
// table.
const kapro::ExportEntry kExports[] = {
    {"ex_impressao_nota_devolucao_corvela",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_corvela)},
    {"ex_impressao_nota_devolucao_corvelacp",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_corvelacp)},
    {"ex_impressao_nota_devolucao_dunaxe",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_dunaxe)},
    {"ex_impressao_nota_devolucao_dunaxe_continuo",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_dunaxe_continuo)},
    {"ex_impressao_nota_devolucao_dunaxe_sarpio",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_dunaxe_sarpio)},
    {"ex_impressao_nota_devolucao_dunaxe_lenfar",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_dunaxe_lenfar)},
    {"ex_impressao_nota_devolucao_dunaxe_quelba",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_dunaxe_quelba)},
    {"ex_impressao_nota_devolucao_dunaxe_morvel",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_dunaxe_morvel)},
    {"ex_impressao_nota_devolucao_olmadi",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_olmadi)},
    {"ex_ImpressaoNotaDevolucaoPessel", reinterpret_cast<void*>(&ex_ImpressaoNotaDevolucaoPessel)},
    {"ex_ImpressaoNotaDevolucaoTirolha",
     reinterpret_cast<void*>(&ex_ImpressaoNotaDevolucaoTirolha)},
    {"ex_impressao_nota_devolucao_nuvaro",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_nuvaro)},
    {"ex_impressao_nota_devolucao_polvanenorte",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_polvanenorte)},
    {"ex_impressao_nota_devolucao_ferlux",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_ferlux)},
    {"ex_impressao_nota_devolucao_brasquel",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_brasquel)},
    {"ex_impressao_nota_devolucao_hestral",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_hestral)},
    {"ex_ImpressaoNotaDevolucaoHestralNovo",
     reinterpret_cast<void*>(&ex_ImpressaoNotaDevolucaoHestralNovo)},
    {"ex_impressao_nota_devolucao_gelvaro",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_gelvaro)},
    {"ex_impressao_nota_devolucao_pranol",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_pranol)},
    {"ex_impressao_nota_devolucao_calvento",
     reinterpret_cast<void*>(&ex_impressao_nota_devolucao_calvento)},
};

// Runs when the library is loaded, so the names and their kind are in place before the host can
// ask for them.
__attribute__((constructor)) void RegistraDevolucoes() {
  kapro::RegisterExports(kExports);
  // Gives every entry the same kind. Ex_Host_TipoImpressao("ex_impressao_nota_devolucao_olmadi")
  // finds the name in this table and returns 1, the value of Devolucao. The registry keeps a view
  // of kExports and not a copy, which works because the array has static storage.
  kapro::RegistraTipoImpressao(kapro::TipoImpressao::Devolucao, kExports);
}

}  // namespace
