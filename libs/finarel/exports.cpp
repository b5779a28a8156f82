// The export table and start-up of Finarel.
#include "database/loader.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/app/U_Library.h"
#include "framework/app/library_frame.h"
#include "libs/finarel/host_boleto.h"
#include "libs/finarel/host_instrucao.h"
#include "libs/finarel/host_pagamento.h"
#include "payments/cheques/U_Impressao_Cheque_Zamtro.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradesco.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCitiBank.h"
#include "payments/remittance/U_GeraPagamentoEletronicoHSBC.h"
#include "payments/remittance/U_GeraPagamentoEletronicoItau.h"
#include "payments/remittance/U_GeraPagamentoEletronicoReal.h"
#include "payments/remittance/U_GeraPagamentoEletronicoSafra.h"
#include "payments/remittance/U_GeraPagamentoEletronicoSantander.h"
#include "payments/remittance/U_GeraPagamentoEletronicoUnibanco.h"
#include "payments/returns/retorno_pagamento.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"

// The last of the three arguments is ignored along with the first: only Handle reaches
// kapro::ExportDBSync. The two unused parameters keep their places because a caller that finds
// this entry by name passes arguments by position, so dropping one would make Handle read the
// wrong value.
KAPRO_EXPORT void DBSync(void* /*Reserved1*/, void* Handle, void* /*Reserved2*/) {
  kapro::ExportDBSync(Handle);
}
// Takes no arguments and hands straight on to kapro::ExportLibExit; like DBSync it is an entry of
// kExports, so its name there is what a lookup by name has to match.
KAPRO_EXPORT void LibExit() {
  kapro::ExportLibExit();
}
// The remittance writers below share this shape: the export only picks the writer function, and
// ChamaEscritorPagamento runs it on the caller's two objects. Envio is the address of the caller's
// own pointer, as Ex_Host_EnviaPagamento shows by passing &formulario, while Senha is a plain
// pointer. That host looks the export up by the name stored in the account's
// REMESSA_PAGAMENTO_ELETRONICO and calls it as an EscritorPagamento, so every writer must keep
// this exact signature. After the call it reads Falha and then ArquivoGerado from Senha.
KAPRO_EXPORT void ex_gera_pagamento_eletronico_cnab240(kapro::EnvioPagamento** Envio,
                                                       kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoCNAB240);
}
// A different writer from the general CNAB240 one above. The account's stored export name decides
// which runs; nothing here looks at the bank or falls back from one to the other.
KAPRO_EXPORT void ex_gera_pagamento_eletronico_bradescocnab240(kapro::EnvioPagamento** Envio,
                                                               kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoBradescoCNAB240);
}
KAPRO_EXPORT void ex_gera_pagamento_eletronico_brasil(kapro::EnvioPagamento** Envio,
                                                      kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoBrasil);
}
KAPRO_EXPORT void ex_gera_pagamento_eletronico_bradesco(kapro::EnvioPagamento** Envio,
                                                        kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoBradesco);
}
// Runs its own writer, GeraPagamentoEletronicoBradescoV2, and not the function of the export above
// with an option. Both names stay in kExports side by side, so an account moves from one to the
// other only when its stored name changes.
KAPRO_EXPORT void ex_gera_pagamento_eletronico_bradesco_v2(kapro::EnvioPagamento** Envio,
                                                           kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoBradescoV2);
}
KAPRO_EXPORT void ex_gera_pagamento_eletronico_real(kapro::EnvioPagamento** Envio,
                                                    kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoReal);
}
KAPRO_EXPORT void ex_gera_pagamento_eletronico_hsbc(kapro::EnvioPagamento** Envio,
                                                    kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoHSBC);
}
KAPRO_EXPORT void ex_gera_pagamento_eletronico_safra(kapro::EnvioPagamento** Envio,
                                                     kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoSafra);
}
KAPRO_EXPORT void ex_gera_pagamento_eletronico_citibank(kapro::EnvioPagamento** Envio,
                                                        kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoCitiBank);
}
KAPRO_EXPORT void ex_gera_pagamento_eletronico_unibanco(kapro::EnvioPagamento** Envio,
                                                        kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoUnibanco);
}
KAPRO_EXPORT void ex_gera_pagamento_eletronico_itau(kapro::EnvioPagamento** Envio,
                                                    kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoItau);
}
KAPRO_EXPORT void ex_gera_pagamento_eletronico_santander(kapro::EnvioPagamento** Envio,
                                                         kapro::SenhaPagamento* Senha) {
  kapro::ChamaEscritorPagamento(Envio, Senha, kapro::GeraPagamentoEletronicoSantander);
}

// The return readers below share this shape: ChamaLeitorRetorno gets the library's session, the
// caller's form and the reader to run. The session is fetched through DataModule_Library on each
// call and not kept, so the data module must exist by then. Ex_Host_RetornoPagamento does not pass
// through these exports: it takes its reader from LeitorDoBanco, calls it directly and records a
// failure in form.Falha itself.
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
// Shares the form type and the session with the bank readers, so only the function passed as the
// last argument sets it apart. A new reader needs the same three pieces: the function, an export
// like this one and a row in kExports.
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
// The first argument is ignored but holds its place, so that modal stays the second one for
// callers that reach the export through an untyped pointer. The form is opened inside Guard, on
// the session and the F_PesquisaGlobal current at the time of the call.
KAPRO_EXPORT void ex_impressao_cheque_zamtro(void* /*unused*/, bool modal) {
  kapro::ui::Guard([&] {
    kapro::AbreImpressaoCheque(kapro::DataModule_Library->Database1, kapro::F_PesquisaGlobal,
                               modal);
  });
}
// Has the same two-argument shape as the cheque export, with the first one ignored. Building the
// form happens inside Guard too, so a failure in its constructor is met in the same place as one
// while showing it.
KAPRO_EXPORT void ex_titulo_receber(void* /*unused*/, bool modal) {
  kapro::ui::Guard([&] {
    auto* form = new kapro::TF_Titulo_Receber_Novo(kapro::DataModule_Library->Database1);
    // A form that is not modal outlives this call, and no pointer to it is kept here, so it has to
    // free itself when the user closes it. The handler is set before ExibeTela because the form
    // may be closed at any moment once shown. A modal form gets no such handler.
    if (!modal)
      form->OnClose = [](kapro::ui::CloseAction& a) { a = kapro::ui::CloseAction::caFree; };
    kapro::ExibeTela(form, modal);
  });
}
// Adds the library's session to the caller's arguments and returns the result of ExportHostAbrir
// unchanged. No Guard is placed around it here, unlike the form exports above. The argumentos
// array carries its length apart, in quantos.
KAPRO_EXPORT int Ex_Host_Abrir(const char* classe, const char* const* argumentos, int quantos,
                               kapro::LinhaHost linha, void* contexto) {
  return kapro::ExportHostAbrir(kapro::DataModule_Library->Database1, classe, argumentos, quantos,
                                linha, contexto);
}
// Needs no session, so unlike Ex_Host_Abrir it does not touch DataModule_Library. It returns
// nothing: whatever it has to tell goes through linha, with contexto handed along.
KAPRO_EXPORT void Ex_Host_Lista(kapro::LinhaHost linha, void* contexto) {
  kapro::ExportHostLista(linha, contexto);
}

namespace {

// Each row ties a name to a function whose type is lost in the cast to void*. The compiler
// therefore checks neither that the text matches the function nor that a caller casts back to the
// right signature; both have to be kept by hand. Renaming a writer's row also breaks the accounts
// whose REMESSA_PAGAMENTO_ELETRONICO holds the old name, since FindExportAs would no longer find
// it. The Ex_Host rows for payments, boletos and instructions point to functions defined in their
// own host files.
const kapro::ExportEntry kExports[] = {
    {"DBSync", reinterpret_cast<void*>(&DBSync)},
    {"LibExit", reinterpret_cast<void*>(&LibExit)},
    {"ex_gera_pagamento_eletronico_cnab240",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_cnab240)},
    {"ex_gera_pagamento_eletronico_bradescocnab240",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_bradescocnab240)},
    {"ex_gera_pagamento_eletronico_brasil",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_brasil)},
    {"ex_gera_pagamento_eletronico_bradesco",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_bradesco)},
    {"ex_gera_pagamento_eletronico_bradesco_v2",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_bradesco_v2)},
    {"ex_gera_pagamento_eletronico_real",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_real)},
    {"ex_gera_pagamento_eletronico_hsbc",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_hsbc)},
    {"ex_gera_pagamento_eletronico_safra",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_safra)},
    {"ex_gera_pagamento_eletronico_citibank",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_citibank)},
    {"ex_gera_pagamento_eletronico_unibanco",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_unibanco)},
    {"ex_gera_pagamento_eletronico_itau",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_itau)},
    {"ex_gera_pagamento_eletronico_santander",
     reinterpret_cast<void*>(&ex_gera_pagamento_eletronico_santander)},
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
    {"ex_impressao_cheque_zamtro", reinterpret_cast<void*>(&ex_impressao_cheque_zamtro)},
    {"ex_titulo_receber", reinterpret_cast<void*>(&ex_titulo_receber)},
    {"Ex_Host_EmitirBoletos", reinterpret_cast<void*>(&Ex_Host_EmitirBoletos)},
    {"Ex_Host_InstrucaoTitulo", reinterpret_cast<void*>(&Ex_Host_InstrucaoTitulo)},
    {"Ex_Host_Abrir", reinterpret_cast<void*>(&Ex_Host_Abrir)},
    {"Ex_Host_Lista", reinterpret_cast<void*>(&Ex_Host_Lista)},
};

// Runs by itself when the library is loaded, before anyone can call an export. It hands over the
// table and the function OpenDatabase itself, not its result, so no database is opened by this
// line.
__attribute__((constructor)) void Start() {
  kapro::StartLibrary(kExports, kapro::database::OpenDatabase);
}

}  // namespace
