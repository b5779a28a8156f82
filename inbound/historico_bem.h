#pragma once
// The history notes an inbound invoice records for the fixed assets its item lines charge
// through their cost distribution ("Histórico do Bem"): the list, the assets the invoice
// charges and the checks of a note. No widgets.
#include <optional>
#include <string>

#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The invoice's notes with their assets (tag "/*PRG #1754*/", parameter
// SEQUENCIAL_NOTA_ENTRADA); OBSERVACAO is the note padded to 50 characters for the grid.
extern const char* const kSqlHistoricoEquip;
// The search of the assets the invoice charges, by description (parameter WordSearch, then
// SEQUENCIAL_NOTA_ENTRADA): "Código", "Descrição", "Código Identificador".
extern const char* const kSqlPesquisaBem;

// An asset of the invoice's item cost distribution.
struct BemDaNota {
  Variant Codigo, Id, Descricao;
};
// The asset with code `codigo` among those the invoice charges, or none.
std::optional<BemDaNota> BemLancadoNaNota(db::Connection& conn, double nota, const Variant& codigo);

// Leaving the asset code (DBEdit4Exit): the asset's code, key and description into the note;
// an asset the invoice does not charge (an empty code too) raises ERecusaNota.
void SaidaBem(db::Connection& conn, double nota, data::DataSet& historico);

// Q_HistoricoEquipBeforePost: the note's asset must be charged by the invoice; OBSERVACAO
// takes the first 40 characters of the note so that the grid shows it at once.
void VerificaHistoricoBem(db::Connection& conn, double nota, data::DataSet& historico);

}  // namespace kapro::entrada
