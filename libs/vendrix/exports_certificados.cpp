// The sanitary-certificate and transit-guide exports of Vendrix: each prints the invoice of the
// print-parameter form it is given into the form's open job.
#include "core/exceptions.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/exports.h"
#include "framework/app/rotinas_configuradas.h"
#include "platform/ui/guard.h"
#include "prints/certificates/certificados.h"

namespace {

using kapro::TF_Rel_Nota_Avulsa_Certificado_Inspecao;
using Layout = void (*)(TF_Rel_Nota_Avulsa_Certificado_Inspecao&);

// Errors reach the form's print handler as they would from the routine itself.
void Certificado(Layout layout, TF_Rel_Nota_Avulsa_Certificado_Inspecao** form) {
  // The form arrives as a pointer to a pointer, and both levels are followed without a test, so
  // the caller must pass the address of a variable that already holds a live form. There is no
  // ui::Guard around the call, unlike in Ex_Host_Certificado: an exception from the layout passes
  // through the export to whoever called it. Wrapping it here would hide a failed print from the
  // form's handler.
  layout(**form);
}

}  // namespace

namespace certificados = kapro::prints::certificados;

// The pattern for all the certificate and guide exports below: the exported name picks one layout
// and Certificado runs it on the form. The name is also a string in kExports and in kRotinas, so
// renaming or adding a routine means changing the function and both tables together. The compiler
// checks the function symbol in kExports but none of the strings.
KAPRO_EXPORT void ex_impressao_certificado_sanitario_dunaxe(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoDunaxe, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
// A layout of its own, not an option of the plain Dunaxe one. The suffix in the export name
// selects it, and the form carries no sign of which variant was chosen here.
KAPRO_EXPORT void ex_impressao_certificado_sanitario_dunaxe_lenfar(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoDunaxeLenfar, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_certificado_sanitario_dunaxe_morvel(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoDunaxeMorvel, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
// This name is in mixed case while its neighbours use underscores. Names are looked up as text, so
// the spelling has to stay exactly as it is in both tables.
KAPRO_EXPORT void ex_ImpressaoCertificadoSanitarioDunaxeQuindo(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoDunaxeQuindo, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_certificado_sanitario_vinsor(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoVinsor, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}

KAPRO_EXPORT void ex_impressao_certificado_sanitario_polvane(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoPolvane, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
// Polvane and PolvaneNorte are separate routines whose names share a beginning, so a lookup has to
// compare the whole name and not a prefix.
KAPRO_EXPORT void ex_impressao_certificado_sanitario_polvanenorte(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoPolvaneNorte, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_certificado_sanitario_corvela(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoCorvela, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_certificado_sanitario_gelvaro(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoGelvaro, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_certificado_sanitario_sulmaro(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoSulmaro, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_certificado_sanitario_senvoro(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoSenvoro, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_certificado_sanitario_kelmar(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoKelmar, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
// The export name and the layout name do not follow from each other mechanically: "avulso_daltor"
// runs ImprimeCertificadoDaltor, and "ruvon_alimentos" below runs ImprimeCertificadoRuvon. Take
// the pairing from the code when adding entries.
KAPRO_EXPORT void ex_impressao_certificado_sanitario_avulso_daltor(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoDaltor, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_certificado_sanitario_ruvon_alimentos(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoRuvon, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_certificado_sanitario_yrcano(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoYrcano, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_certificado_sanitario_ferlux(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeCertificadoFerlux, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
// From here on the routines are transit guides. They take the same form type and go through the
// same helper as the certificates, so nothing in the signature tells the two apart. Only the
// TipoRotina given in kRotinas does, and Ex_Host_Certificado depends on it to choose the mode it
// prints in.
KAPRO_EXPORT void ex_impressao_guia_transito_dunaxe(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaDunaxe, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_guia_transito_dunaxe_lenfar(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaDunaxeLenfar, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
// Prints the Dunaxe Quindo guide, which is not the same as ex_impressao_guia_transito_quindo
// below. That one runs ImprimeGuiaQuindo.
KAPRO_EXPORT void ex_ImpressaoGuiaTransitoDunaxeQuindo(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaDunaxeQuindo, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}

// The guides do not mirror the certificates one for one. Cambrel, Ventrel and Astrel have a guide
// here but no certificate, while Vinsor, Corvela and Ferlux have a certificate but no guide. Do
// not derive one name from the other.
KAPRO_EXPORT void ex_impressao_guia_transito_cambrel(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaCambrel, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_guia_transito_quindo(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaQuindo, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}

KAPRO_EXPORT void ex_impressao_guia_transito_polvane(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaPolvane, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}

KAPRO_EXPORT void ex_ImpressaoGuiaTransitoKelmar(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaKelmar, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_guia_transito_senvoro(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaSenvoro, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_guia_transito_avulso_daltor(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaDaltor, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_guia_transito_ruvon_alimentos(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaRuvon, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_guia_transito_yrcano(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaYrcano, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
// This and ex_impressaoGuiaTransitoVentrel below are two routines with two layouts. Their names
// differ in style as well as in the suffix, so both must be kept as written.
KAPRO_EXPORT void ex_impressao_guia_transito_ventrel_merapo(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaVentrelMerapo, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressaoGuiaTransitoVentrel(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaVentrel, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}
KAPRO_EXPORT void ex_impressao_guia_transito_astrel(
    TF_Rel_Nota_Avulsa_Certificado_Inspecao** F_Rel_Nota_Avulsa_Certificado_Inspecao) {
  Certificado(certificados::ImprimeGuiaAstrel, F_Rel_Nota_Avulsa_Certificado_Inspecao);
}

// The host's duty of printing certificates or transit guides without a display (erp-host
// imprimir --certificados): each invoice through the print-parameter form on its company's
// parameters, on the host's printer. 2 when `rotina` is neither a certificate nor a guide of
// this library; else the number of invoices that printed nothing (their messages were shown).
KAPRO_EXPORT int Ex_Host_Certificado(const char* rotina, const double* notas, int quantidade,
                                     kapro::print::TRDprint* RDprint) {
  using kapro::TipoRotina;
  // The answer is kept because it is used twice: here to accept the routine, and later to choose
  // the mode passed to Imprime. It is worked out once, as the routine is the same for the whole
  // batch.
  const bool guia = kapro::RotinaDoTipo(TipoRotina::GuiaTransito, rotina);
  // The certificate lookup runs only when the name is not a guide. For
  // "ex_impressao_guia_transito_astrel" the first test is true and the second is skipped; for
  // "ex_impressao_certificado_sanitario_vinsor" the first is false and the second true. Both go on
  // to the loop. A name of neither kind leaves here, before any form is built or anything is sent
  // to the printer.
  if (!guia && !kapro::RotinaDoTipo(TipoRotina::CertificadoSanitario, rotina)) return 2;
  int falhas = 0;
  // With a quantidade of zero or less the loop does not run, notas is not read and the result is
  // 0. Otherwise notas must hold at least quantidade keys.
  for (int k = 0; k < quantidade; ++k) {
    // Declared inside the loop so that each invoice starts as not printed. Declared outside, one
    // success would hide the failures after it.
    bool impresso = false;
    // The guard is inside the loop, one for each invoice, so a failure ends only that invoice and
    // the batch goes on with the next. A single guard around the loop would stop at the first
    // error and lose the count.
    kapro::ui::Guard([&] {
      kapro::db::Connection& conn = kapro::DataModule_Library->Database1;
      // A new form is built for each invoice and destroyed when the lambda ends, also when an
      // exception leaves it, so no form state passes from one invoice to the next. The printer is
      // different: the same RDprint serves every form and belongs to the caller, so it must be
      // non-null and outlive the call. The key arrives as a double and NotaDaChave turns it,
      // through the same connection, into what the constructor takes.
      TF_Rel_Nota_Avulsa_Certificado_Inspecao form(conn, kapro::NotaDaChave(conn, notas[k]),
                                                   *RDprint);
      // Called by hand because this path runs without a display. It has to come before Imprime,
      // which prints from the form as FormShow leaves it.
      form.FormShow();
      // The first argument is 0 for a guide and 1 for a certificate, so it must agree with the
      // kind found above. The routine itself is passed on by name, not as a function pointer.
      form.Imprime(guia ? 0 : 1, false, rotina);
      // Reached only if the constructor, FormShow and Imprime all returned normally. An exception
      // from any of them skips this line and leaves the flag false, which is how the failure is
      // seen outside the guard.
      impresso = true;
    });
    // With three invoices where the second one throws, the flags end as true, false, true, and
    // falhas goes from 0 to 1 and stays there. The function then returns 1, and the third invoice
    // has still been printed.
    if (!impresso) ++falhas;
  }
  return falhas;
}

namespace {

// Each entry pairs the public name with the address of its function. The cast to void* drops the
// signature, so the compiler cannot check a call made through the table. Ex_Host_Certificado takes
// four arguments and returns an int, while the print routines take one form pointer to pointer and
// return nothing: a caller must know which it has before casting back.
const kapro::ExportEntry kExports[] = {
    {"Ex_Host_Certificado", reinterpret_cast<void*>(&Ex_Host_Certificado)},
    {"ex_impressao_certificado_sanitario_dunaxe",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_dunaxe)},
    {"ex_impressao_certificado_sanitario_dunaxe_lenfar",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_dunaxe_lenfar)},
    {"ex_impressao_certificado_sanitario_dunaxe_morvel",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_dunaxe_morvel)},
    {"ex_ImpressaoCertificadoSanitarioDunaxeQuindo",
     reinterpret_cast<void*>(&ex_ImpressaoCertificadoSanitarioDunaxeQuindo)},
    {"ex_impressao_certificado_sanitario_vinsor",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_vinsor)},
    {"ex_impressao_certificado_sanitario_polvane",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_polvane)},
    {"ex_impressao_certificado_sanitario_polvanenorte",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_polvanenorte)},
    {"ex_impressao_certificado_sanitario_corvela",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_corvela)},
    {"ex_impressao_certificado_sanitario_gelvaro",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_gelvaro)},
    {"ex_impressao_certificado_sanitario_sulmaro",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_sulmaro)},
    {"ex_impressao_certificado_sanitario_senvoro",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_senvoro)},
    {"ex_impressao_certificado_sanitario_kelmar",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_kelmar)},
    {"ex_impressao_certificado_sanitario_avulso_daltor",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_avulso_daltor)},
    {"ex_impressao_certificado_sanitario_ruvon_alimentos",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_ruvon_alimentos)},
    {"ex_impressao_certificado_sanitario_yrcano",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_yrcano)},
    {"ex_impressao_certificado_sanitario_ferlux",
     reinterpret_cast<void*>(&ex_impressao_certificado_sanitario_ferlux)},
    {"ex_impressao_guia_transito_dunaxe",
     reinterpret_cast<void*>(&ex_impressao_guia_transito_dunaxe)},
    {"ex_impressao_guia_transito_dunaxe_lenfar",
     reinterpret_cast<void*>(&ex_impressao_guia_transito_dunaxe_lenfar)},
    {"ex_ImpressaoGuiaTransitoDunaxeQuindo",
     reinterpret_cast<void*>(&ex_ImpressaoGuiaTransitoDunaxeQuindo)},
    {"ex_impressao_guia_transito_cambrel",
     reinterpret_cast<void*>(&ex_impressao_guia_transito_cambrel)},
    {"ex_impressao_guia_transito_quindo",
     reinterpret_cast<void*>(&ex_impressao_guia_transito_quindo)},
    {"ex_impressao_guia_transito_polvane",
     reinterpret_cast<void*>(&ex_impressao_guia_transito_polvane)},
    {"ex_ImpressaoGuiaTransitoKelmar", reinterpret_cast<void*>(&ex_ImpressaoGuiaTransitoKelmar)},
    {"ex_impressao_guia_transito_senvoro",
     reinterpret_cast<void*>(&ex_impressao_guia_transito_senvoro)},
    {"ex_impressao_guia_transito_avulso_daltor",
     reinterpret_cast<void*>(&ex_impressao_guia_transito_avulso_daltor)},
    {"ex_impressao_guia_transito_ruvon_alimentos",
     reinterpret_cast<void*>(&ex_impressao_guia_transito_ruvon_alimentos)},
    {"ex_impressao_guia_transito_yrcano",
     reinterpret_cast<void*>(&ex_impressao_guia_transito_yrcano)},
    {"ex_impressao_guia_transito_ventrel_merapo",
     reinterpret_cast<void*>(&ex_impressao_guia_transito_ventrel_merapo)},
    {"ex_impressaoGuiaTransitoVentrel", reinterpret_cast<void*>(&ex_impressaoGuiaTransitoVentrel)},
    {"ex_impressao_guia_transito_astrel",
     reinterpret_cast<void*>(&ex_impressao_guia_transito_astrel)},
};

// Only the export table is registered. Unlike the return and duplicata tables, this one joins no
// TipoImpressao, so it gives Ex_Host_TipoImpressao nothing to find and the host prints these
// routines through Ex_Host_Certificado instead.
__attribute__((constructor)) void RegistraCertificados() {
  kapro::RegisterExports(kExports);
}

// States whether each routine is a certificate or a guide, using the two TipoRotina values that
// Ex_Host_Certificado asks about. It lists the same print routines as kExports, 16 certificates
// and 14 guides, but not Ex_Host_Certificado, which is not a layout. A routine put under the wrong
// kind would still be accepted there, but Imprime would get the wrong mode: a guide listed as a
// certificate would be printed with 1 instead of 0.
const kapro::RegistraRotinaConfigurada kRotinas[] = {
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_dunaxe"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_dunaxe_lenfar"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_dunaxe_morvel"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_ImpressaoCertificadoSanitarioDunaxeQuindo"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_vinsor"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_polvane"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_polvanenorte"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_corvela"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_gelvaro"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_sulmaro"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_senvoro"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_kelmar"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_avulso_daltor"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_ruvon_alimentos"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_yrcano"},
    {kapro::TipoRotina::CertificadoSanitario, "ex_impressao_certificado_sanitario_ferlux"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressao_guia_transito_dunaxe"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressao_guia_transito_dunaxe_lenfar"},
    {kapro::TipoRotina::GuiaTransito, "ex_ImpressaoGuiaTransitoDunaxeQuindo"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressao_guia_transito_cambrel"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressao_guia_transito_quindo"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressao_guia_transito_polvane"},
    {kapro::TipoRotina::GuiaTransito, "ex_ImpressaoGuiaTransitoKelmar"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressao_guia_transito_senvoro"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressao_guia_transito_avulso_daltor"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressao_guia_transito_ruvon_alimentos"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressao_guia_transito_yrcano"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressao_guia_transito_ventrel_merapo"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressaoGuiaTransitoVentrel"},
    {kapro::TipoRotina::GuiaTransito, "ex_impressao_guia_transito_astrel"},
};

}  // namespace
