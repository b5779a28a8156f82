// The boleto prints on pre-printed forms, exported by Vendrix and by Finarel alike: each runs
// its layout over the caller's boleto data set and text printer on the library's database
// session.
#include "framework/app/U_Datamodule_Library.h"
#include "libs/shared/exports_tipos.h"
#include "platform/ui/guard.h"
#include "prints/boletos/boletos.h"

namespace {

using kapro::data::DataSet;
using kapro::print::TRDprint;
using Layout = void (*)(kapro::db::Connection&, DataSet&, TRDprint&);

// Each print export comes through here with its own layout. The caller's pointers are followed
// twice, so both the outer and the inner one must point to something real. The session is taken at
// the time of the call.
void Boletos(Layout layout, DataSet** boletos, TRDprint** RDprint) {
  kapro::ui::Guard([&] { layout(kapro::DataModule_Library->Database1, **boletos, **RDprint); });
}

}  // namespace

namespace boletos = kapro::prints::boletos;

KAPRO_EXPORT void ex_imprime_boletos_nota_saida_banco_do_brasil(DataSet** boletos,
                                                                TRDprint** RDprint) {
  Boletos(boletos::ImprimeBoletosBancoDoBrasil, boletos, RDprint);
}

KAPRO_EXPORT void ex_imprime_boletos_nota_saida_bradesco(DataSet** boletos, TRDprint** RDprint) {
  Boletos(boletos::ImprimeBoletosBradesco, boletos, RDprint);
}

KAPRO_EXPORT void ex_imprime_boletos_nota_saida_credinosp(DataSet** boletos, TRDprint** RDprint) {
  Boletos(boletos::ImprimeBoletosCredinosp, boletos, RDprint);
}

KAPRO_EXPORT void ex_imprime_boletos_nota_saida_real(DataSet** boletos, TRDprint** RDprint) {
  Boletos(boletos::ImprimeBoletosReal, boletos, RDprint);
}

// Named apart from the others but run in the same way, on the same two arguments.
KAPRO_EXPORT void ex_impressao_boleto_ferlux(DataSet** boletos, TRDprint** RDprint) {
  Boletos(boletos::ImprimeBoletoFerlux, boletos, RDprint);
}

namespace {

// Lives in an unnamed namespace, so it does not clash with the kExports of Finarel's own
// exports.cpp.
const kapro::ExportEntry kExports[] = {
    {"ex_imprime_boletos_nota_saida_banco_do_brasil",
     reinterpret_cast<void*>(&ex_imprime_boletos_nota_saida_banco_do_brasil)},
    {"ex_imprime_boletos_nota_saida_bradesco",
     reinterpret_cast<void*>(&ex_imprime_boletos_nota_saida_bradesco)},
    {"ex_imprime_boletos_nota_saida_credinosp",
     reinterpret_cast<void*>(&ex_imprime_boletos_nota_saida_credinosp)},
    {"ex_imprime_boletos_nota_saida_real",
     reinterpret_cast<void*>(&ex_imprime_boletos_nota_saida_real)},
    {"ex_impressao_boleto_ferlux", reinterpret_cast<void*>(&ex_impressao_boleto_ferlux)},
};

// Runs at load. The same table is registered twice: as exports, and under TipoImpressao::Boleto,
// so a new layout needs only its row. No priority is given, so nothing here may count on Finarel's
// Start having run first.
__attribute__((constructor)) void RegistraBoletos() {
  kapro::RegisterExports(kExports);
  kapro::RegistraTipoImpressao(kapro::TipoImpressao::Boleto, kExports);
}

}  // namespace
