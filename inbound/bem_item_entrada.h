#pragma once
// The fixed assets an inbound item buys (page "Patrimônio"), without widgets: the first asset
// code, the generation of a new item's assets and the update of an edited item's first asset,
// the depreciation base, rate and life, the category, brand, model, cost object, location and
// aggregate look-ups, the existing asset of operation R, and the item's units spread over the
// cost objects of its location rows.
#include <string>

#include "inbound/item_entrada.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The look-up columns the item query carries for the page (not written back).
extern const char* const kColunasDescricaoBem[7];

// The next free asset code over every company: 1 when there is none.
double ProximoCodigoBem(db::Connection& conn);
// The item's first code (CODIGO_BEM_INICIAL) belongs to an asset of another item of `empresa`:
// the refusal's message, empty when the code is free or not typed.
std::string ChecaCodigoBemInicial(db::Connection& conn, const data::DataSet& item, double empresa);

// GerarBem (new item, before it is posted): with asset control under operation A or T and any
// asset data typed (or CIAP asked for), the item's unit rows are made, its former assets
// removed and one asset per unit included from its first code on (the next free code when the
// range is taken by another item's asset or no code was typed); the item takes the first code.
void GeraBem(db::Connection& conn, data::DataSet& item, const ControlePatrimonial& c);

// The item's save (its before-post): a new item's assets generated; an edited one's generated
// again when they no longer match its first code or units (the item was stored before its
// asset data was typed, or its code or quantity changed), else its first asset updated.
void GravaBensItem(db::Connection& conn, data::DataSet& item, const ControlePatrimonial& c,
                   double empresa);

// A deleted item's assets, unit rows and location rows removed.
void ExcluiBensItem(db::Connection& conn, double sequencialItemEntrada);

// buscaIdBem: the asset of the company with the code, 0 when there is none.
double BuscaIdBem(db::Connection& conn, double codigo, double empresa);
// atualizaDadosBemPatrimonio (edited item): the item's asset data into its first asset.
void AtualizaDadosBem(db::Connection& conn, const data::DataSet& item, double empresa);

// Base_Depreciacao_Bem: a stored base stays while the values it depends on are unchanged;
// otherwise it is the unit cost less the CIAP credit. Nothing without asset control.
void BaseDepreciacaoBem(data::DataSet& item, const ControlePatrimonial& c, bool valoresAlterados);
// The rate's exit: the useful life in years (100 / rate, 0 for no rate).
void VidaUtilDaTaxa(data::DataSet& item);

struct CategoriaBem {
  bool Depreciar = false;  // the "Depreciação" page shows
  bool TaxaFixa = false;   // the category gives the rate: rate and life are not typed
};
// The category's exit: its description and depreciation switch into the item and, with a
// rate of its own, the rate and the life.
CategoriaBem AplicaCategoriaBem(db::Connection& conn, data::DataSet& item);
// The exits of brand, model, cost object and location: their keys and descriptions.
void DescricoesBem(db::Connection& conn, data::DataSet& item, const std::string& campo);
// Operation R: the existing asset's data copied into the item; false when there is none.
bool CopiaBemExistente(db::Connection& conn, data::DataSet& item);
// The aggregate's exit: its description and key, cleared for an emptied code.
void AplicaAgregado(db::Connection& conn, data::DataSet& item);

// gravaItemPatrimonio's check: the CIAP credit must stay below the line's unit value.
std::string ChecaCiapUnitario(const data::DataSet& item);

// The location rows' quantities above the item's purchase quantity: the refusal's message.
std::string ChecaSomaLocalizacao(double soma, const data::DataSet& item);
// The question at close when the location rows do not add up to the purchase quantity; empty
// when they do.
std::string PerguntaSomaLocalizacao(double soma, const data::DataSet& item);
double SomaLocalizacao(db::Connection& conn, double sequencialItemEntrada);
// The item's assets given the cost objects of its location rows in turn, each row taking its
// quantity of the next assets (at least one) while they last.
void DistribuiObjetosCusto(db::Connection& conn, double sequencialItemEntrada);

}  // namespace kapro::entrada
