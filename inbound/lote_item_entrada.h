#pragma once
// The lots and validity of an inbound item whose material uses lots: the item's own lots and
// those transferred to it, the checks of a lot row, their total in the stock unit, and the rule
// that ties them to the item's quantity when the item form closes.
#include <string>

#include "core/datetime.h"
#include "platform/data/dataset.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// Q_LoteValidade (parameter SEQUENCIAL_ITEM_ENTRADA): the item's lots without a transfer row,
// and the lots transferred to it with the transferred quantity; with the product's code,
// name and unit.
extern const char* const kSqlLoteValidade;
// One row, QUANTIDADE: the lots' quantities converted into the material's stock unit.
extern const char* const kSqlTotalLote;

// The page is shown for a material with lots ('S') on an invoice that is not a transfer and
// not cancelled, denied or awaiting analysis.
bool UsaLoteValidade(const data::DataSet& item, const data::DataSet& nota);

struct RecusaLote {
  std::string Mensagem;
  int Coluna = -1;  // the grid column to select
};
// The checks of a lot row before it is posted (`conferir`: not a row just added); `agora` is
// the server's date and time. Empty message: the row passes.
RecusaLote ChecaLote(const data::DataSet& lote, bool conferir, TDateTime agora);

double TotalLote(db::Connection& conn, double sequencialItemEntrada);
// The lots' total against the item's stock quantity, to the thousandth (the lots' precision,
// so that a sum read back as 0.30000000000000004 equals 0.3): below, equal to or above 0.
int ComparaTotalLote(double total, double quantidade);

// "Adiciona"'s search (parameters MATERIAL and WordSearch; product code first): every product of
// the material while at most one comes in the material's unit by the piece, else only those in
// another unit.
std::string SqlProdutosLote(db::Connection& conn, const Variant& material);

// A returned invoice's lots (ORIGEM 'R'): only their validity may change.
bool LotesSoValidade(const data::DataSet& nota);
// Upd_LoteValidade: insert and delete by the lot's key; the modify writes every column, or only
// the validity of a returned invoice's lots.
void ComandosLote(data::UpdateSQL& upd, const data::DataSet& nota);

// When the item form closes: the total must equal the item's stock quantity (the refusal's
// message otherwise); then the item's lots of quantity 0 are deleted.
std::string FechaLotes(db::Connection& conn, const data::DataSet& item);

}  // namespace kapro::entrada
