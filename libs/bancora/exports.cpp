// The export table and start-up of Bancora.
#include "collection/remittance/U_ArquivoRemessa.h"
#include "collection/returns/U_ArquivoRetorno.h"
#include "collection/returns/importador_retorno.h"
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/app/U_Global_Library.h"
#include "framework/app/library_frame.h"
#include "libs/bancora/host_remessa.h"
#include "libs/bancora/host_retorno.h"
#include "platform/ui/guard.h"

KAPRO_EXPORT void DBSyncXE(void* /*unused*/, void* /*unused*/, const char* connectionText) {
  kapro::ExportDBSyncXE(connectionText);
}
KAPRO_EXPORT void SetEmpresa(double codigo_empresa) {
  kapro::ExportSetEmpresa(codigo_empresa);
}
KAPRO_EXPORT void LibExit() {
  kapro::ExportBancoraExit();
}
KAPRO_EXPORT void Ex_F_ArquivoRemessa(void* /*unused*/, bool modal) {
  kapro::ui::Guard([&] {
    auto* form = new kapro::TF_ArquivoRemessa(kapro::Global_Library->DBXConnection);
    // A modeless list is freed when it closes, as ExibeTela frees a modal one.
    if (!modal)
      form->OnClose = [](kapro::ui::CloseAction& a) { a = kapro::ui::CloseAction::caFree; };
    kapro::ExibeTela(form, modal);
  });
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_cnab240(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaCNAB240);
}

// The return road: the return list and the bank return importers.

KAPRO_EXPORT void Ex_F_ArquivoRetorno(void* /*unused*/, bool modal) {
  kapro::ui::Guard([&] {
    auto* form = new kapro::TF_ArquivoRetorno(kapro::Global_Library->DBXConnection);
    if (!modal)
      form->OnClose = [](kapro::ui::CloseAction& a) { a = kapro::ui::CloseAction::caFree; };
    kapro::ExibeTela(form, modal);
  });
}

#define IMPORTADOR_RETORNO(nome)                                                            \
  KAPRO_EXPORT void nome(kapro::TInterfaceRetorno** form) {                                 \
    kapro::ChamaImportador(                                                                 \
        form, [](kapro::TInterfaceRetorno& f) { kapro::ImportaRetornoPorNome(f, #nome); }); \
  }
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_cnab240)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_sicoob)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_bradesco)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_bradesco_generica)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_athena)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_bocombbm)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_qi_quata)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_uy3)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_finaxis)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_ouribank)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_brasil)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_itau_jan00)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_itau_novoCNAB400)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_sulinvest)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_vale_cred)
IMPORTADOR_RETORNO(ex_importa_retorno_RedFactoring)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_ubspactual)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_BMP)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_sifra_opiniao)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_factoring_na)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_hsbc)
#undef IMPORTADOR_RETORNO

namespace {

const kapro::ExportEntry kExports[] = {
    {"DBSyncXE", reinterpret_cast<void*>(&DBSyncXE)},
    {"SetEmpresa", reinterpret_cast<void*>(&SetEmpresa)},
    {"LibExit", reinterpret_cast<void*>(&LibExit)},
    {"Ex_F_ArquivoRemessa", reinterpret_cast<void*>(&Ex_F_ArquivoRemessa)},
    {"ex_gera_remessa_cobranca_cnab240",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_cnab240)},
    {"Ex_Host_GeraRemessa", reinterpret_cast<void*>(&Ex_Host_GeraRemessa)},
    {"Ex_F_ArquivoRetorno", reinterpret_cast<void*>(&Ex_F_ArquivoRetorno)},
    {"ex_importa_retorno_cobranca_cnab240",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_cnab240)},
    {"ex_importa_retorno_cobranca_sicoob",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_sicoob)},
    {"ex_importa_retorno_cobranca_bradesco",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_bradesco)},
    {"ex_importa_retorno_cobranca_bradesco_generica",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_bradesco_generica)},
    {"ex_importa_retorno_cobranca_athena",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_athena)},
    {"ex_importa_retorno_cobranca_bocombbm",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_bocombbm)},
    {"ex_importa_retorno_cobranca_qi_quata",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_qi_quata)},
    {"ex_importa_retorno_cobranca_uy3", reinterpret_cast<void*>(&ex_importa_retorno_cobranca_uy3)},
    {"ex_importa_retorno_cobranca_finaxis",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_finaxis)},
    {"ex_importa_retorno_cobranca_ouribank",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_ouribank)},
    {"ex_importa_retorno_cobranca_brasil",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_brasil)},
    {"Ex_Host_ImportaRetorno", reinterpret_cast<void*>(&Ex_Host_ImportaRetorno)},
    {"ex_importa_retorno_cobranca_itau_jan00",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_itau_jan00)},
    {"ex_importa_retorno_cobranca_itau_novoCNAB400",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_itau_novoCNAB400)},
    {"ex_importa_retorno_cobranca_sulinvest",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_sulinvest)},
    {"ex_importa_retorno_cobranca_vale_cred",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_vale_cred)},
    {"ex_importa_retorno_RedFactoring", reinterpret_cast<void*>(&ex_importa_retorno_RedFactoring)},
    {"ex_importa_retorno_cobranca_ubspactual",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_ubspactual)},
    {"ex_importa_retorno_cobranca_BMP", reinterpret_cast<void*>(&ex_importa_retorno_cobranca_BMP)},
    {"ex_importa_retorno_cobranca_sifra_opiniao",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_sifra_opiniao)},
    {"ex_importa_retorno_cobranca_factoring_na",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_factoring_na)},
    {"ex_importa_retorno_cobranca_hsbc",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_hsbc)},
};

__attribute__((constructor)) void Start() {
  kapro::StartBancora(kExports);
}

}  // namespace
