// The standalone-invoice exports: ex_nota_avulsa opens "Nota Fiscal de Saída Manual";
// cria_assistente_devolucao makes the goods-return wizard of a receivable title detail.
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/app/exports.h"
#include "platform/ui/guard.h"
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

// The receivable title detail makes its goods-return wizard through this entry.
KAPRO_EXPORT QWidget* cria_assistente_devolucao(kapro::db::Connection* conn, QWidget* owner) {
  return kapro::avulsa::CriaAssistenteDevolucao(conn, owner);
}

const kapro::ExportEntry kExports[] = {
    {"ex_nota_avulsa", reinterpret_cast<void*>(&ex_nota_avulsa)},
    {"cria_assistente_devolucao", reinterpret_cast<void*>(&cria_assistente_devolucao)},
};

__attribute__((constructor)) void RegistraExportacoesNotaAvulsa() {
  kapro::RegisterExports(kExports);
  kapro::avulsa::LigaFormsDevolucao();
  kapro::avulsa::LigaFormsAprovacao();
}

}  // namespace
