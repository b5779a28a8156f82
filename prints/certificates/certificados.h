#pragma once
// The sanitary certificates and transit guides of the standalone invoices, one routine per
// client form. Each prints into the print-parameter form's open job and leaves it open for the
// form to close.
#include "prints/certificates/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

namespace kapro::prints::certificados {

// The Dunaxe firm and its plants: the product lines of the body area, filler rows and the
// observation below them, and the closing block of every page with that page's totals.
void ImprimeCertificadoDunaxe(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoDunaxeLenfar(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoDunaxeMorvel(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoDunaxeQuindo(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoVinsor(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
// The full-page forms: Polvane's (the model), PolvaneNorte's, Sulmaro's, Corvela's and Gelvaro's.
void ImprimeCertificadoPolvane(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoSulmaro(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoPolvaneNorte(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoCorvela(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoGelvaro(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);

// The compact forms: Senvoro's (the model), Kelmar's, Daltor's, Ruvon's, Yrcano's and Ferlux's.
void ImprimeCertificadoSenvoro(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoKelmar(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoDaltor(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoRuvon(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoYrcano(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeCertificadoFerlux(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);

void ImprimeGuiaDunaxe(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeGuiaDunaxeLenfar(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeGuiaDunaxeQuindo(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
// The compact forms' guides: Kelmar's, Senvoro's, Daltor's (edible and inedible), Ruvon's and
// Yrcano's.
void ImprimeGuiaKelmar(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeGuiaSenvoro(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeGuiaDaltor(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeGuiaRuvon(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeGuiaYrcano(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
// The three-line guides: the Ventrel plants' (Merapo's, and Ventrel's by the billing method) and
// Astrel's.
void ImprimeGuiaVentrelMerapo(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeGuiaVentrel(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeGuiaAstrel(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
// The Polvane plant's guide: its rows by product code, Sulmaro's observation block.
void ImprimeGuiaPolvane(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
// The guides of the Cambrel and Quindo plants, on the Dunaxe guides' procedure.
void ImprimeGuiaCambrel(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);
void ImprimeGuiaQuindo(TF_Rel_Nota_Avulsa_Certificado_Inspecao& form);

}  // namespace kapro::prints::certificados
