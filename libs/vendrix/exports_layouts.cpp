// The inbound invoice list's print routine that imprime_nota_entrada of KAPRO.CONFIG_KAPRO may
// name: the invoice's NF-e on the paper-form layout of its inbound category, through the print
// dialog with the user's printer offered first; and the template printing and invoice layout
// screens, kept for the host's "abrir".
#include "edoc/U_LayoutNotaFiscal.h"
#include "edoc/impressao_formulario.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/exports.h"
#include "inbound/forms/U_Nota_Entrada_Impressao.h"
#include "servicos/U_ImprimeDocumento.h"

namespace {

KAPRO_EXPORT void ex_impressao_nota_entrada_layout(kapro::TF_Nota_Entrada_Novo* /*lista*/,
                                                   kapro::print::TRDprint* /*rdprint*/,
                                                   double nota) {
  kapro::db::Connection& conn = kapro::DataModule_Library->Database1;
  kapro::edoc::ImprimeNotaEntradaFormulario(conn, nota, kapro::edoc::ImpressoraUsuario(conn));
}

const kapro::ExportEntry kExports[] = {
    {"ex_impressao_nota_entrada_layout",
     reinterpret_cast<void*>(
         static_cast<kapro::RotinaImprimeNotaEntrada>(&ex_impressao_nota_entrada_layout))},
};

__attribute__((constructor)) void RegistraExportacoesLayouts() {
  kapro::RegisterExports(kExports);
  kapro::LigaImprimeDocumento();
  kapro::LigaLayoutNotaFiscal();
}

}  // namespace
