// The standalone-invoice export: ex_nota_avulsa opens "Nota Fiscal de Saída Manual". The
// library also hands the receivable title detail its goods-return wizard.
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/app/exports.h"
#include "platform/ui/guard.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "standalone/U_AprovacaoTituloPagarDetalhe.h"
#include "standalone/U_DevolucaoMercadoriaAssistente.h"
#include "standalone/U_Nota_Avulsa.h"

KAPRO_EXPORT void ex_nota_avulsa(void* /*unused*/, bool modal) {
  kapro::ui::Guard([&] {
    auto* form =
        kapro::ui::CreateForm<kapro::avulsa::TF_Nota_Avulsa>(kapro::DataModule_Library->Database1);
    if (!modal)
      form->OnClose = [](kapro::ui::CloseAction& a) { a = kapro::ui::CloseAction::caFree; };
    kapro::ExibeTela(form, modal);
  });
}

namespace {

const kapro::ExportEntry kExports[] = {
    {"ex_nota_avulsa", reinterpret_cast<void*>(&ex_nota_avulsa)},
};

__attribute__((constructor)) void RegistraExportacoesNotaAvulsa() {
  kapro::RegisterExports(kExports);
  kapro::DefineAssistenteDevolucao(&kapro::avulsa::CriaAssistenteDevolucao);
  kapro::avulsa::LigaFormsDevolucao();
  kapro::avulsa::LigaFormsAprovacao();
}

}  // namespace
