// The export table and start-up of Bancora.
#include "collection/remittance/U_ArquivoRemessa.h"
#include "collection/returns/U_ArquivoRetorno.h"
#include "collection/returns/importador_retorno.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"
#include "database/loader.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/app/U_Global_Library.h"
#include "framework/app/library_frame.h"
#include "libs/bancora/host_remessa.h"
#include "libs/bancora/host_retorno.h"
#include "platform/ui/guard.h"

// The second argument, when not null, is the host's open session (as DBSync's handle).
KAPRO_EXPORT void DBSyncXE(void* /*unused*/, void* handle, const char* connectionText) {
  // The host's first argument is dropped here, yet it has to stay in the signature: callers pass
  // three values, and removing it would shift handle and connectionText one place. Both remaining
  // values go on as received, so a null handle is told apart from an open session inside
  // ExportDBSyncXE, not at this level.
  kapro::ExportDBSyncXE(handle, connectionText);
}
// The company code travels as a double, the type the invoice structures also use for
// codigo_empresa. Whole numbers up to 2 to the 53rd stay exact in it, so a code such as 12 arrives
// as exactly 12. A caller must pass a real double; an integer argument through a wrongly declared
// pointer would not be converted.
KAPRO_EXPORT void SetEmpresa(double codigo_empresa) {
  // No range or existence check happens at this level: 0, a negative code or an unknown one is
  // forwarded just like a good one.
  kapro::ExportSetEmpresa(codigo_empresa);
}
// Takes nothing and returns nothing, so the host gets no result from the closing. The exported
// name is LibExit while the function behind it is ExportBancoraExit; hosts depend on the first
// name only.
KAPRO_EXPORT void LibExit() {
  kapro::ExportBancoraExit();
}
// Shows the remittance list. The first parameter is ignored but holds its place in the call, and
// modal decides both how the list is shown and who frees it. Nothing is returned, so a host cannot
// learn from the call itself what the user did in the list.
KAPRO_EXPORT void Ex_F_ArquivoRemessa(void* /*unused*/, bool modal) {
  // The lambda captures modal by reference, so it must run before this export returns. Creating
  // the form and showing it both sit inside the same Guard call, which keeps the two steps under
  // one protection; moving the creation out would leave the constructor outside it.
  kapro::ui::Guard([&] {
    // The connection is read from Global_Library at the moment of the call and not kept here, so
    // each new list gets the connection held at that time. Global_Library is dereferenced without
    // a test and must already exist. The form is created with plain new, and no smart pointer
    // frees it: its release depends on the close action set below or on ExibeTela.
    auto* form = new kapro::TF_ArquivoRemessa(kapro::Global_Library->DBXConnection);
    // A modeless list is freed when it closes, as ExibeTela frees a modal one.
    if (!modal)
      form->OnClose = [](kapro::ui::CloseAction& a) { a = kapro::ui::CloseAction::caFree; };
    // Comes last because OnClose has to be in place before the form can close. With modal true the
    // handler stays unset and ExibeTela does the freeing; with modal false the handler answers
    // caFree. Setting caFree in both cases would give a modal form two owners that free it.
    kapro::ExibeTela(form, modal);
  });
}
// The pattern of all the remittance exports: the host hands over the address of its pointer to a
// TInterfaceRemessa, and the export adds nothing but the choice of writer. The double indirection
// is passed on as it is, so every access to the interface happens behind ChamaRotinaExportada.
KAPRO_EXPORT void ex_gera_remessa_cobranca_cnab240(kapro::TInterfaceRemessa** form) {
  // The writer is named without parentheses, so it is not run on this line: ChamaRotinaExportada
  // receives the routine itself and the host's pointer. Work wanted around every writer therefore
  // belongs in that one function, not in the dozens of exports that call it.
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaCNAB240);
}

// Several exports carry bradesco in their names, and each is bound to its own writer. No argument
// selects the variant: the host chooses it by the export it calls, so a new variant needs a new
// export and a new row in kExports, not a flag here.
KAPRO_EXPORT void ex_gera_remessa_cobranca_bradesco(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBradesco);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_sifra_bradesco(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSifraBradesco);
}
// The same suffix is used by an importer below, ex_importa_retorno_cobranca_ouribank. The two
// sides share only the naming: this one binds a writer function at compile time, while the
// importer hands its own name on as text.
KAPRO_EXPORT void ex_gera_remessa_cobranca_ouribank(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaOuribank);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_athena(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaAthena);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_rural(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaRural);
}
// A separate writer from the plain bradesco export. No importer below carries the
// bradesco_factoring suffix, so nothing on the return side should be expected to match this name.
KAPRO_EXPORT void ex_gera_remessa_cobranca_bradesco_factoring(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBradescoFactoring);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_sulinvest(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSulInvest);
}
// This name is also the beginning of the registro7 export further down. They are two entries with
// two writers, so a search or a lookup has to compare the whole name and not a prefix.
KAPRO_EXPORT void ex_gera_remessa_cobranca_bradesco_sacador(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBradescoSacador);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_vale_cred(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaValeCred);
}
// The sifra prefix occurs on two remittance exports, this one and sifra_bradesco. Of the two, just
// sifra_opiniao has an importer with the same suffix.
KAPRO_EXPORT void ex_gera_remessa_cobranca_sifra_opiniao(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSifraOpiniao);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_kobold(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaKobold);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_trend_bank(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaTrendBank);
}
// A remittance name without a counterpart of the same suffix among the importers. When adding or
// renaming here, there is no matching line in the IMPORTADOR_RETORNO list to keep in step.
KAPRO_EXPORT void ex_gera_remessa_cobranca_zfac(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaZFAC);
}
// The longest of the bradesco names. It extends ex_gera_remessa_cobranca_bradesco_sacador but
// shares no code with it in this unit: changes to one binding leave the other as it was.
KAPRO_EXPORT void ex_gera_remessa_cobranca_bradesco_sacador_registro7(
    kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBradescoSacadorRegistro7);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_qi_quata(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaQIQuata);
}
// The version is part of the export name, and the export without a suffix stays beside it with its
// own writer. A host moves to the second version by calling this name; redirecting the first one
// instead would change the output of every host that still calls it. The importers have one
// qi_quata entry and none for v2.
KAPRO_EXPORT void ex_gera_remessa_cobranca_qi_quata_v2(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaQIQuataV2);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_bradesco_generica(kapro::TInterfaceRemessa** form) {
  // The writer is spelled Gernerica and the export generica. The first must match the declaration
  // in the writer's header, the second is what hosts and the table use; changing the export's
  // spelling would break callers, while the writer's name is invisible to them.
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBradescoGernerica);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_uy3(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaUY3);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_finaxis(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaFinaxis);
}
// BMP is in capitals in an otherwise lower-case name. Case counts in the identifier and in the
// table's text, so ex_gera_remessa_cobranca_bmp would be a different name that no row answers to.
// The importer for BMP uses the same capitals.
KAPRO_EXPORT void ex_gera_remessa_cobranca_BMP(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBMP);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_bocombbm(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBocomBBM);
}
// Easily confused with the bocombbm export just above: this one leads to BocomCorrespBradesco, the
// other to BocomBBM. The importers have an entry for bocombbm and none for bocombradesco.
KAPRO_EXPORT void ex_gera_remessa_cobranca_bocombradesco(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBocomCorrespBradesco);
}

// First of four exports for the same base name: plain, v1, v2 and v3, each with its own writer.
// The plain name is not an alias of the newest version. On the return side only safra and safrav1
// exist.
KAPRO_EXPORT void ex_gera_remessa_cobranca_safra(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSafra);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_safrav1(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSafrav1);
}
// Differs from its neighbours by one digit in two places, the export name and the writer. When
// copying such a block both must change, since an export v2 bound to Safrav1 would compile without
// a word.
KAPRO_EXPORT void ex_gera_remessa_cobranca_safrav2(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSafrav2);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_safrav3(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSafrav3);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_banconordeste(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBancoNordeste);
}

// Heads a group of five whose numbering has a gap: there is a plain version and a v2 without the
// sacador suffix, while v3 and v4 are found only with it. So sofisav3 and sofisav4 on their own
// are not valid export names.
KAPRO_EXPORT void ex_gera_remessa_cobranca_sofisa(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSofisa);
}
// The importer that corresponds in name is written with an underscore,
// ex_importa_retorno_cobranca_sofisa_v2, while this one has none. A host that builds one name from
// the other by swapping the prefix would ask for a name that is not in the table.
KAPRO_EXPORT void ex_gera_remessa_cobranca_sofisav2(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSofisaV2);
}
// The sacador variant of v2 has its own writer next to the one of plain v2. A correction wanted in
// both has to reach both writers, unless they share code further down.
KAPRO_EXPORT void ex_gera_remessa_cobranca_sofisav2_sacador(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSofisaV2sacador);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_sofisav3_sacador(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSofisaV3sacador);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_sofisav4_sacador(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSofisaV4sacador);
}

// Four exports share this base name: plain, v1, 102018 and v2. The importers know only the plain
// one and 102018, again under the same suffixes.
KAPRO_EXPORT void ex_gera_remessa_cobranca_daycoval(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaDaycoval);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_daycovalv1(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaDaycovalv1);
}
// The writer's name has a v before the digits, Daycovalv102018, and the export has an underscore
// there. Neither can be derived from the other by rule, so this line is the place where the link
// between them is recorded.
KAPRO_EXPORT void ex_gera_remessa_cobranca_daycoval_102018(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaDaycovalv102018);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_daycovalv2(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaDaycovalV2);
}

// The numbering of this group jumps from the plain name to v3, v4 and v5; there is no v1 or v2 to
// call.
KAPRO_EXPORT void ex_gera_remessa_cobranca_fibra(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaFibra);
}
// Here the version follows an underscore, fibra_v3, while the importers spell it fibrav3 and
// fibrav4. The difference is part of the published names on both sides and has to be kept when
// either list is edited.
KAPRO_EXPORT void ex_gera_remessa_cobranca_fibra_v3(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaFibraV3);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_fibra_v4(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaFibraV4);
}
// The highest version of the group on the remittance side. The importers stop at fibrav4, so this
// suffix has no return entry of its own.
KAPRO_EXPORT void ex_gera_remessa_cobranca_fibra_v5(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaFibraV5);
}

KAPRO_EXPORT void ex_gera_remessa_cobranca_voiter(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaVoiter);
}

KAPRO_EXPORT void ex_gera_remessa_cobranca_pine(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaPine);
}

// Three remittance exports, plain, v2 and v3, stand against a single importer, industrial_brasil.
// The versions therefore separate the writers only.
KAPRO_EXPORT void ex_gera_remessa_cobranca_industrial_brasil(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaIndustrialBrasil);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_industrial_brasilv2(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaIndustrialBrasilV2);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_industrial_brasilv3(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaIndustrialBrasilV3);
}

KAPRO_EXPORT void ex_gera_remessa_cobranca_banestes(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBanestes);
}

// As with the other versioned pairs, the plain export keeps its own writer and is not forwarded to
// AbcBrasilV2. The one importer of this group has the plain suffix.
KAPRO_EXPORT void ex_gera_remessa_cobranca_abc_brasil(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaAbcBrasil);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_abc_brasilv2(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaAbcBrasilV2);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_correspondente_autbank(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaCorrespondenteAutBank);
}

KAPRO_EXPORT void ex_gera_remessa_cobranca_rendimento(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaRendimento);
}
// Stands between the two rendimento exports but has its own writer, so its place in the list
// should not be read as a link to them. No importer carries the intercap suffix.
KAPRO_EXPORT void ex_gera_remessa_cobranca_intercap(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaINTERCAP);
}
// Written with an underscore before v2, unlike abc_brasilv2 or caixav2. The separator varies from
// group to group, which is why names should be copied from the table and not composed.
KAPRO_EXPORT void ex_gera_remessa_cobranca_rendimento_v2(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaRendimentoV2);
}

KAPRO_EXPORT void ex_gera_remessa_cobranca_factoring_na(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaFactoringNA);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_creditpartners(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaCreditPartners);
}

KAPRO_EXPORT void ex_gera_remessa_cobranca_prosper(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaProsper);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_cruzeirodosul(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaCruzeiroDoSul);
}

KAPRO_EXPORT void ex_gera_remessa_cobranca_votorantim(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaVotorantim);
}

KAPRO_EXPORT void ex_gera_remessa_cobranca_bic(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBic);
}

KAPRO_EXPORT void ex_gera_remessa_cobranca_indusval(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaIndusval);
}

KAPRO_EXPORT void ex_gera_remessa_cobranca_paulista(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaPaulista);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_sicoob(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSicoob);
}
// The word brasil also ends the industrial_brasil and abc_brasil names, so a text search for it
// finds exports of unrelated writers. This one is bound to GeraRemessaCobrancaBrasil alone.
KAPRO_EXPORT void ex_gera_remessa_cobranca_brasil(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBrasil);
}
// A second writer beside the plain brasil export, chosen by name like the versions elsewhere. The
// importers have only the plain suffix.
KAPRO_EXPORT void ex_gera_remessa_cobranca_brasil_cbr641_7pos(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBrasil_CBR641_7POS);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_fidcs_exodus(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaFIDCSEXODUS);
}
// The itau base name has five remittance exports: jan00, jan00Ondrel, jan00_qrcodepix, novoCNAB400
// and, near the end of the list, the plain one. Two of them, jan00 and novoCNAB400, have importers
// with the same suffix.
KAPRO_EXPORT void ex_gera_remessa_cobranca_itau_jan00(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaItauVersaoJan00);
}
// Ondrel follows jan00 directly, with a capital and no underscore, while the next variant uses
// _qrcodepix. The table row repeats this exact spelling.
KAPRO_EXPORT void ex_gera_remessa_cobranca_itau_jan00Ondrel(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaItauVersaoJan00Ondrel);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_itau_jan00_qrcodepix(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaItauVersaoJan00QRCodePix);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_itau_novoCNAB400(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaItauNovoCNAB400);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_ubspactual(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaUbsPactual);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_santander(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSantander);
}
// The capital V and the underscore inside V2_0 belong to the name, which sets it apart from the
// lower-case v2 used by most groups. The importers have only the plain santander suffix.
KAPRO_EXPORT void ex_gera_remessa_cobranca_santanderV2_0(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSantanderV2_0);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_banespa(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaBanespa);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_caixa(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaCaixa);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_caixav2(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaCaixaV2);
}
// Third version of its group. The importers cover caixa and caixav2, so a host looking for a
// return entry by the v3 suffix finds none.
KAPRO_EXPORT void ex_gera_remessa_cobranca_caixav3(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaCaixaV3);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_sicredi(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSicredi);
}
// The version numbers of the two directions do not line up: remittance has the plain name and
// sicrediv1, the importers have the plain name and sicredi_v2. A suffix found on one side cannot
// be carried over to the other.
KAPRO_EXPORT void ex_gera_remessa_cobranca_sicrediv1(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaSicrediv1);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_hsbc(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaHSBC);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_citibank(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaCitiBank);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_unibanco(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaUnibanco);
}
// The plain name, separate from the four longer itau exports above and bound to its own writer.
// There is no importer named simply itau.
KAPRO_EXPORT void ex_gera_remessa_cobranca_itau(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaItau);
}
KAPRO_EXPORT void ex_gera_remessa_cobranca_real(kapro::TInterfaceRemessa** form) {
  kapro::ChamaRotinaExportada(form, kapro::GeraRemessaCobrancaReal);
}

// The return road: the return list and the bank return importers.

KAPRO_EXPORT void Ex_F_ArquivoRetorno(void* /*unused*/, bool modal) {
  // Follows the same steps as the remittance list and differs in the form class it creates. These
  // two exports are the only ones here that do work of their own instead of forwarding a single
  // call, and both do it inside Guard.
  kapro::ui::Guard([&] {
    auto* form = new kapro::TF_ArquivoRetorno(kapro::Global_Library->DBXConnection);
    // The handler captures nothing, so it can safely run long after this export has returned,
    // which is the normal case for a modeless form. With modal false, closing sets the action to
    // caFree and the form goes away; with modal true the test skips it and the freeing is left to
    // ExibeTela.
    if (!modal)
      form->OnClose = [](kapro::ui::CloseAction& a) { a = kapro::ui::CloseAction::caFree; };
    // Has to follow the assignment of OnClose: a modeless form closed without that handler would
    // have nobody here to ask for its release. After this call form is not touched again, because
    // a modal one is already freed by then.
    kapro::ExibeTela(form, modal);
  });
}

// Defines one importer export from its name alone. The name is used twice: as the function, and
// through #nome as the text handed to ImportaRetornoPorNome. For example,
// ex_importa_retorno_cobranca_sicoob becomes a function of that name that asks for the importer
// "ex_importa_retorno_cobranca_sicoob". Renaming an export thus also changes the key looked up,
// and both must move together. The lambda captures nothing, since the text is a literal compiled
// into it, and it takes a reference, so going from the host's double pointer to the interface is
// the work of ChamaImportador.
#define IMPORTADOR_RETORNO(nome)                                                            \
  KAPRO_EXPORT void nome(kapro::TInterfaceRetorno** form) {                                 \
    kapro::ChamaImportador(                                                                 \
        form, [](kapro::TInterfaceRetorno& f) { kapro::ImportaRetornoPorNome(f, #nome); }); \
  }
// Each line expands to a complete function, which is why no semicolon follows. The order of the
// lines has no effect, as the importer is found by text. A line here is only half of the job: the
// macro does not add the row in kExports, which has to be written by hand with the same spelling,
// and the text must be one that ImportaRetornoPorNome knows. Most names share the prefix
// ex_importa_retorno_cobranca_, but ex_importa_retorno_RedFactoring leaves out cobranca.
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
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_safra)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_safrav1)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_pine)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_unibanco)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_kobold)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_voiter)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_citibank)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_prosper)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_bic)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_fidcs_exodus)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_caixa)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_caixav2)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_sofisa)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_sofisa_v2)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_paulista)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_industrial_brasil)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_rendimento)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_banestes)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_abc_brasil)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_correspondente_autbank)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_indusval)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_rural)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_daycoval)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_daycoval_102018)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_banespa)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_santander)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_cruzeirodosul)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_sicredi)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_sicredi_v2)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_fibra)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_fibrav3)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_fibrav4)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_votorantim)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_banconordeste)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_trend_bank)
IMPORTADOR_RETORNO(ex_importa_retorno_cobranca_creditpartners)
#undef IMPORTADOR_RETORNO
KAPRO_EXPORT int Ex_Host_Abrir(const char* classe, const char* const* argumentos, int quantos,
                               kapro::LinhaHost linha, void* contexto) {
  // Adds the library's own connection to what the host sent, so the host never has to pass one;
  // Global_Library must exist by then. The array argumentos has no length of its own, so quantos
  // must state it exactly: two strings go with 2. The result of ExportHostAbrir is returned
  // unchanged, and linha and contexto are forwarded as a pair without being looked at here.
  return kapro::ExportHostAbrir(kapro::Global_Library->DBXConnection, classe, argumentos, quantos,
                                linha, contexto);
}
// Takes the same callback and context pair as Ex_Host_Abrir but no connection, class or arguments.
// It returns nothing, so whatever the host is to receive has to come through linha.
KAPRO_EXPORT void Ex_Host_Lista(kapro::LinhaHost linha, void* contexto) {
  kapro::ExportHostLista(linha, contexto);
}

namespace {

// Pairs each published name with the address of its function. The cast to void* removes the
// signature, so the compiler cannot notice a row whose text and address disagree:
// "ex_gera_remessa_cobranca_safra" beside the address of the safrav1 export would build and run
// the wrong writer. For the same reason a caller has to cast back to the exact parameter list. A
// function left out here still compiles but is not handed to StartBancora. Row order differs from
// the order of definition, and Ex_Host_GeraRemessa and Ex_Host_ImportaRetorno get their
// declarations from the included headers.
const kapro::ExportEntry kExports[] = {
    {"DBSyncXE", reinterpret_cast<void*>(&DBSyncXE)},
    {"SetEmpresa", reinterpret_cast<void*>(&SetEmpresa)},
    {"LibExit", reinterpret_cast<void*>(&LibExit)},
    {"Ex_F_ArquivoRemessa", reinterpret_cast<void*>(&Ex_F_ArquivoRemessa)},
    {"ex_gera_remessa_cobranca_cnab240",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_cnab240)},
    {"Ex_Host_GeraRemessa", reinterpret_cast<void*>(&Ex_Host_GeraRemessa)},
    {"ex_gera_remessa_cobranca_bradesco",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_bradesco)},
    {"ex_gera_remessa_cobranca_sifra_bradesco",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_sifra_bradesco)},
    {"ex_gera_remessa_cobranca_ouribank",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_ouribank)},
    {"ex_gera_remessa_cobranca_athena", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_athena)},
    {"ex_gera_remessa_cobranca_rural", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_rural)},
    {"ex_gera_remessa_cobranca_bradesco_factoring",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_bradesco_factoring)},
    {"ex_gera_remessa_cobranca_sulinvest",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_sulinvest)},
    {"ex_gera_remessa_cobranca_bradesco_sacador",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_bradesco_sacador)},
    {"ex_gera_remessa_cobranca_vale_cred",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_vale_cred)},
    {"ex_gera_remessa_cobranca_sifra_opiniao",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_sifra_opiniao)},
    {"ex_gera_remessa_cobranca_kobold", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_kobold)},
    {"ex_gera_remessa_cobranca_trend_bank",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_trend_bank)},
    {"ex_gera_remessa_cobranca_zfac", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_zfac)},
    {"ex_gera_remessa_cobranca_bradesco_sacador_registro7",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_bradesco_sacador_registro7)},
    {"ex_gera_remessa_cobranca_qi_quata",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_qi_quata)},
    {"ex_gera_remessa_cobranca_qi_quata_v2",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_qi_quata_v2)},
    {"ex_gera_remessa_cobranca_bradesco_generica",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_bradesco_generica)},
    {"ex_gera_remessa_cobranca_uy3", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_uy3)},
    {"ex_gera_remessa_cobranca_finaxis",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_finaxis)},
    {"ex_gera_remessa_cobranca_BMP", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_BMP)},
    {"ex_gera_remessa_cobranca_bocombbm",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_bocombbm)},
    {"ex_gera_remessa_cobranca_bocombradesco",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_bocombradesco)},
    {"ex_gera_remessa_cobranca_safra", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_safra)},
    {"ex_gera_remessa_cobranca_safrav1",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_safrav1)},
    {"ex_gera_remessa_cobranca_safrav2",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_safrav2)},
    {"ex_gera_remessa_cobranca_safrav3",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_safrav3)},
    {"ex_gera_remessa_cobranca_banconordeste",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_banconordeste)},
    {"ex_gera_remessa_cobranca_sofisa", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_sofisa)},
    {"ex_gera_remessa_cobranca_sofisav2",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_sofisav2)},
    {"ex_gera_remessa_cobranca_sofisav2_sacador",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_sofisav2_sacador)},
    {"ex_gera_remessa_cobranca_sofisav3_sacador",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_sofisav3_sacador)},
    {"ex_gera_remessa_cobranca_sofisav4_sacador",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_sofisav4_sacador)},
    {"ex_gera_remessa_cobranca_daycoval",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_daycoval)},
    {"ex_gera_remessa_cobranca_daycovalv1",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_daycovalv1)},
    {"ex_gera_remessa_cobranca_daycoval_102018",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_daycoval_102018)},
    {"ex_gera_remessa_cobranca_daycovalv2",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_daycovalv2)},
    {"ex_gera_remessa_cobranca_fibra", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_fibra)},
    {"ex_gera_remessa_cobranca_fibra_v3",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_fibra_v3)},
    {"ex_gera_remessa_cobranca_fibra_v4",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_fibra_v4)},
    {"ex_gera_remessa_cobranca_fibra_v5",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_fibra_v5)},
    {"ex_gera_remessa_cobranca_voiter", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_voiter)},
    {"ex_gera_remessa_cobranca_pine", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_pine)},
    {"ex_gera_remessa_cobranca_industrial_brasil",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_industrial_brasil)},
    {"ex_gera_remessa_cobranca_industrial_brasilv2",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_industrial_brasilv2)},
    {"ex_gera_remessa_cobranca_industrial_brasilv3",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_industrial_brasilv3)},
    {"ex_gera_remessa_cobranca_banestes",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_banestes)},
    {"ex_gera_remessa_cobranca_abc_brasil",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_abc_brasil)},
    {"ex_gera_remessa_cobranca_abc_brasilv2",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_abc_brasilv2)},
    {"ex_gera_remessa_cobranca_correspondente_autbank",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_correspondente_autbank)},
    {"ex_gera_remessa_cobranca_rendimento",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_rendimento)},
    {"ex_gera_remessa_cobranca_intercap",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_intercap)},
    {"ex_gera_remessa_cobranca_rendimento_v2",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_rendimento_v2)},
    {"ex_gera_remessa_cobranca_factoring_na",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_factoring_na)},
    {"ex_gera_remessa_cobranca_creditpartners",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_creditpartners)},
    {"ex_gera_remessa_cobranca_prosper",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_prosper)},
    {"ex_gera_remessa_cobranca_cruzeirodosul",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_cruzeirodosul)},
    {"ex_gera_remessa_cobranca_votorantim",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_votorantim)},
    {"ex_gera_remessa_cobranca_bic", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_bic)},
    {"ex_gera_remessa_cobranca_indusval",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_indusval)},
    {"ex_gera_remessa_cobranca_paulista",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_paulista)},
    {"ex_gera_remessa_cobranca_sicoob", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_sicoob)},
    {"ex_gera_remessa_cobranca_brasil", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_brasil)},
    {"ex_gera_remessa_cobranca_brasil_cbr641_7pos",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_brasil_cbr641_7pos)},
    {"ex_gera_remessa_cobranca_fidcs_exodus",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_fidcs_exodus)},
    {"ex_gera_remessa_cobranca_itau_jan00",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_itau_jan00)},
    {"ex_gera_remessa_cobranca_itau_jan00Ondrel",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_itau_jan00Ondrel)},
    {"ex_gera_remessa_cobranca_itau_jan00_qrcodepix",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_itau_jan00_qrcodepix)},
    {"ex_gera_remessa_cobranca_itau_novoCNAB400",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_itau_novoCNAB400)},
    {"ex_gera_remessa_cobranca_ubspactual",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_ubspactual)},
    {"ex_gera_remessa_cobranca_santander",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_santander)},
    {"ex_gera_remessa_cobranca_santanderV2_0",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_santanderV2_0)},
    {"ex_gera_remessa_cobranca_banespa",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_banespa)},
    {"ex_gera_remessa_cobranca_caixa", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_caixa)},
    {"ex_gera_remessa_cobranca_caixav2",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_caixav2)},
    {"ex_gera_remessa_cobranca_caixav3",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_caixav3)},
    {"ex_gera_remessa_cobranca_sicredi",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_sicredi)},
    {"ex_gera_remessa_cobranca_sicrediv1",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_sicrediv1)},
    {"ex_gera_remessa_cobranca_hsbc", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_hsbc)},
    {"ex_gera_remessa_cobranca_citibank",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_citibank)},
    {"ex_gera_remessa_cobranca_unibanco",
     reinterpret_cast<void*>(&ex_gera_remessa_cobranca_unibanco)},
    {"ex_gera_remessa_cobranca_itau", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_itau)},
    {"ex_gera_remessa_cobranca_real", reinterpret_cast<void*>(&ex_gera_remessa_cobranca_real)},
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
    {"Ex_Host_Abrir", reinterpret_cast<void*>(&Ex_Host_Abrir)},
    {"Ex_Host_Lista", reinterpret_cast<void*>(&Ex_Host_Lista)},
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
    {"ex_importa_retorno_cobranca_safra",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_safra)},
    {"ex_importa_retorno_cobranca_safrav1",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_safrav1)},
    {"ex_importa_retorno_cobranca_pine",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_pine)},
    {"ex_importa_retorno_cobranca_unibanco",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_unibanco)},
    {"ex_importa_retorno_cobranca_kobold",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_kobold)},
    {"ex_importa_retorno_cobranca_voiter",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_voiter)},
    {"ex_importa_retorno_cobranca_citibank",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_citibank)},
    {"ex_importa_retorno_cobranca_prosper",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_prosper)},
    {"ex_importa_retorno_cobranca_bic", reinterpret_cast<void*>(&ex_importa_retorno_cobranca_bic)},
    {"ex_importa_retorno_cobranca_fidcs_exodus",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_fidcs_exodus)},
    {"ex_importa_retorno_cobranca_caixa",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_caixa)},
    {"ex_importa_retorno_cobranca_caixav2",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_caixav2)},
    {"ex_importa_retorno_cobranca_sofisa",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_sofisa)},
    {"ex_importa_retorno_cobranca_sofisa_v2",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_sofisa_v2)},
    {"ex_importa_retorno_cobranca_paulista",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_paulista)},
    {"ex_importa_retorno_cobranca_industrial_brasil",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_industrial_brasil)},
    {"ex_importa_retorno_cobranca_rendimento",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_rendimento)},
    {"ex_importa_retorno_cobranca_banestes",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_banestes)},
    {"ex_importa_retorno_cobranca_abc_brasil",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_abc_brasil)},
    {"ex_importa_retorno_cobranca_correspondente_autbank",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_correspondente_autbank)},
    {"ex_importa_retorno_cobranca_indusval",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_indusval)},
    {"ex_importa_retorno_cobranca_rural",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_rural)},
    {"ex_importa_retorno_cobranca_daycoval",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_daycoval)},
    {"ex_importa_retorno_cobranca_daycoval_102018",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_daycoval_102018)},
    {"ex_importa_retorno_cobranca_banespa",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_banespa)},
    {"ex_importa_retorno_cobranca_santander",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_santander)},
    {"ex_importa_retorno_cobranca_cruzeirodosul",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_cruzeirodosul)},
    {"ex_importa_retorno_cobranca_sicredi",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_sicredi)},
    {"ex_importa_retorno_cobranca_sicredi_v2",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_sicredi_v2)},
    {"ex_importa_retorno_cobranca_fibra",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_fibra)},
    {"ex_importa_retorno_cobranca_fibrav3",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_fibrav3)},
    {"ex_importa_retorno_cobranca_fibrav4",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_fibrav4)},
    {"ex_importa_retorno_cobranca_votorantim",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_votorantim)},
    {"ex_importa_retorno_cobranca_banconordeste",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_banconordeste)},
    {"ex_importa_retorno_cobranca_trend_bank",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_trend_bank)},
    {"ex_importa_retorno_cobranca_creditpartners",
     reinterpret_cast<void*>(&ex_importa_retorno_cobranca_creditpartners)},
};

// The constructor attribute makes the loader run this when the library is loaded, before the host
// can call any export. So nothing in it may rely on a session from DBSyncXE or a company from
// SetEmpresa. The unnamed namespace keeps the short name Start from clashing with another one at
// link time, and no call to it appears because the attribute is what gets it run.
__attribute__((constructor)) void Start() {
  // Hands over the whole table and the function OpenDatabase itself, not an opened connection. The
  // table has no closing marker row, so code that walks it needs the array's length and must not
  // look for a null name.
  kapro::StartBancora(kExports, kapro::database::OpenDatabase);
}

}  // namespace
