// The export table and start-up of Finarel.
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/app/library_frame.h"
#include "libs/finarel/host_pagamento.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"
#include "payments/returns/retorno_pagamento.h"
#include "platform/ui/guard.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"

KAPRO_EXPORT void DBSync(void* /*Reserved1*/, void* Handle, void* /*Reserved2*/) {
  kapro::ExportDBSync(Handle);
}
KAPRO_EXPORT void LibExit() {
  kapro::ExportLibExit();
}
KAPRO_EXPORT void ex_gera_pagamento_eletronico_cnab240(kapro::EnvioPagamento** Envio,
                                                       kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoCNAB240);
}

KAPRO_EXPORT void ex_processar_retorno_safra(kapro::ProcessarRetornoForm** form) {
  kapro::ChamaLeitorRetorno(kapro::DataModule_Library->Database1, form,
                            kapro::ProcessarRetornoSafra);
}
KAPRO_EXPORT void ex_processar_retorno_bradesco(kapro::ProcessarRetornoForm** form) {
  kapro::ChamaLeitorRetorno(kapro::DataModule_Library->Database1, form,
                            kapro::ProcessarRetornoBradesco);
}
KAPRO_EXPORT void ex_processar_retorno_bradescocnab240(kapro::ProcessarRetornoForm** form) {
  kapro::ChamaLeitorRetorno(kapro::DataModule_Library->Database1, form,
                            kapro::ProcessarRetornoBradescoCNAB240);
}
KAPRO_EXPORT void ex_processar_retorno_cnab240(kapro::ProcessarRetornoForm** form) {
  kapro::ChamaLeitorRetorno(kapro::DataModule_Library->Database1, form,
                            kapro::ProcessarRetornoCNAB240);
}
KAPRO_EXPORT void ex_processar_retorno_brasil(kapro::ProcessarRetornoForm** form) {
  kapro::ChamaLeitorRetorno(kapro::DataModule_Library->Database1, form,
                            kapro::ProcessarRetornoBrasil);
}
KAPRO_EXPORT void ex_processar_retorno_hsbc(kapro::ProcessarRetornoForm** form) {
  kapro::ChamaLeitorRetorno(kapro::DataModule_Library->Database1, form,
                            kapro::ProcessarRetornoHSBC);
}
KAPRO_EXPORT void ex_processar_retorno_itau(kapro::ProcessarRetornoForm** form) {
  kapro::ChamaLeitorRetorno(kapro::DataModule_Library->Database1, form,
                            kapro::ProcessarRetornoItau);
}
KAPRO_EXPORT void ex_processar_retorno_real(kapro::ProcessarRetornoForm** form) {
  kapro::ChamaLeitorRetorno(kapro::DataModule_Library->Database1, form,
                            kapro::ProcessarRetornoREAL);
}
KAPRO_EXPORT void ex_processar_retorno_unibanco(kapro::ProcessarRetornoForm** form) {
  kapro::ChamaLeitorRetorno(kapro::DataModule_Library->Database1, form,
                            kapro::ProcessarRetornoUnibanco);
}
KAPRO_EXPORT void ex_processar_retorno_santander(kapro::ProcessarRetornoForm** form) {
  kapro::ChamaLeitorRetorno(kapro::DataModule_Library->Database1, form,
                            kapro::ProcessarRetornoSantander);
}
KAPRO_EXPORT void ex_titulo_receber(void* /*unused*/, bool modal) {
  kapro::ui::Guard([&] {
    auto* form = new kapro::TF_Titulo_Receber_Novo(kapro::DataModule_Library->Database1);
    if (!modal)
      form->OnClose = [](kapro::ui::CloseAction& a) { a = kapro::ui::CloseAction::caFree; };
    kapro::ExibeTela(form, modal);
  });
}

namespace {

const kapro::ExportEntry kExports[] = {
    {"DBSync", reinterpret_cast<void*>(&DBSync)},
    {"LibExit", reinterpret_cast<void*>(&LibExit)},
    {"ex_gera_pagamento_eletronico_cnab240",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_cnab240)},
    {"Ex_Host_EnviaPagamento", reinterpret_cast<void*>(&Ex_Host_EnviaPagamento)},
    {"Ex_Host_RetornoPagamento", reinterpret_cast<void*>(&Ex_Host_RetornoPagamento)},
    {"ex_processar_retorno_safra", reinterpret_cast<void*>(&ex_processar_retorno_safra)},
    {"ex_processar_retorno_bradesco", reinterpret_cast<void*>(&ex_processar_retorno_bradesco)},
    {"ex_processar_retorno_bradescocnab240",
     reinterpret_cast<void*>(&ex_processar_retorno_bradescocnab240)},
    {"ex_processar_retorno_cnab240", reinterpret_cast<void*>(&ex_processar_retorno_cnab240)},
    {"ex_processar_retorno_brasil", reinterpret_cast<void*>(&ex_processar_retorno_brasil)},
    {"ex_processar_retorno_hsbc", reinterpret_cast<void*>(&ex_processar_retorno_hsbc)},
    {"ex_processar_retorno_itau", reinterpret_cast<void*>(&ex_processar_retorno_itau)},
    {"ex_processar_retorno_real", reinterpret_cast<void*>(&ex_processar_retorno_real)},
    {"ex_processar_retorno_unibanco", reinterpret_cast<void*>(&ex_processar_retorno_unibanco)},
    {"ex_processar_retorno_santander", reinterpret_cast<void*>(&ex_processar_retorno_santander)},
    {"ex_titulo_receber", reinterpret_cast<void*>(&ex_titulo_receber)},
};

__attribute__((constructor)) void Start() {
  kapro::StartLibrary(kExports);
}

}  // namespace
