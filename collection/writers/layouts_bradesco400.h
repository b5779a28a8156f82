#pragma once
// The records of the Bradesco CNAB 400 collection remittance, the model that most writers of
// 400 positions vary, and the layouts of every such writer for the layout check.
#include <vector>

#include "collection/writers/remessa400.h"
#include "core/registro_fixo.h"

namespace kapro {

extern const LayoutFixo kHeaderBradesco400;
extern const LayoutFixo kDetalheBradesco400;
extern const LayoutFixo kTrailerBradesco400;
// The detail followed by the access key of the title's invoice (CNAB 444).
const LayoutFixo& DetalheBradesco444();
// The factoring detail: the payer's whole address in 40 positions, no city and state.
const LayoutFixo& DetalheFactoring400();
// The guarantor detail: the factoring detail with the guarantor's tax number and name always
// filled, and its CNAB 444 form.
const LayoutFixo& DetalheSacador400();
const LayoutFixo& DetalheSacador444();
// The title's invoice after its detail (type 4): number, total, issue date, access key.
extern const LayoutFixo kNotaFiscal400;
// The detail most other banks vary: the company's kind, tax number and identification, the
// nosso número in 12, the payer's name in 30 and district in 12, the guarantor in 30, the
// protest days, and the title's bank at 140-142.
extern const LayoutFixo kDetalheOutrosBancos400;
// The company's kind, tax number and address (type 5), after the detail of a title whose
// boleto names a guarantor.
extern const LayoutFixo kEmpresa400;
// The invoice record with room for three invoices, the last two empty.
const LayoutFixo& NotaFiscalTresBlocos400();
// The guarantor's postal address after a title (type 7).
extern const LayoutFixo kRegistro7Bradesco400;

// The layouts each family of writers adds to the model's.
std::vector<const LayoutFixo*> LayoutsVariantesBradesco();
std::vector<const LayoutFixo*> LayoutsRural();
std::vector<const LayoutFixo*> LayoutsKobold();
std::vector<const LayoutFixo*> LayoutsRegistro7();
std::vector<const LayoutFixo*> LayoutsSafra();
std::vector<const LayoutFixo*> LayoutsNordeste();
std::vector<const LayoutFixo*> LayoutsSofisa();
std::vector<const LayoutFixo*> LayoutsDaycoval();
std::vector<const LayoutFixo*> LayoutsFibra();
std::vector<const LayoutFixo*> LayoutsVoiter();
std::vector<const LayoutFixo*> LayoutsIndustrial();
std::vector<const LayoutFixo*> LayoutsBanestes();
std::vector<const LayoutFixo*> LayoutsRendimento();
std::vector<const LayoutFixo*> LayoutsFaturizacao();
std::vector<const LayoutFixo*> LayoutsProsper();
std::vector<const LayoutFixo*> LayoutsVotorantim();
std::vector<const LayoutFixo*> LayoutsBic();
std::vector<const LayoutFixo*> LayoutsIndusval();
std::vector<const LayoutFixo*> LayoutsPaulista();

// Every layout of the writers of 400 positions, for the layout check.
std::vector<const LayoutFixo*> LayoutsRemessa400();

}  // namespace kapro
