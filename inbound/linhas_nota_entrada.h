#pragma once
// The item lines of the inbound invoice form, without widgets: the defaults of a new line, the
// header totals taken from the stored lines, the regeneration of the invoice's automatic tax
// lines, the line discounts summed into the header, and what a deleted line takes with it.
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// AfterInsert of a line, after its keys: the category's credits, the zeros and fixed values,
// the IPI situation of a foreign company, an import's declaration kind, and the CFOP and ICMS
// situation of the invoice's last line. `cfopCopiado` is set when the CFOP came from that line
// (its exit handler then runs).
void PreencheNovaLinha(db::Connection& conn, data::DataSet& item, const data::DataSet& nota,
                       bool& cfopCopiado);

// The display formats of the lines, set every time they are opened.
void FormataLinhas(data::DataSet& itens);

// What the line's update statements store besides its fields: the listed amounts, quantities and
// flags as 0 when empty (the monophasic reason as 9), and the NF-e ICMS and IPI rates as the
// line's ICMS and IPI rates.
void PreparaGravacaoLinha(data::DataSet& item);

// AfterEdit: a line of a foreign company (outside the IVA layout) without an IPI situation
// takes "003".
void IpiPadraoEmpresaEstrangeira(db::Connection& conn, data::DataSet& item,
                                 const data::DataSet& nota);

// configurarCampoDesconto: the stored lines' item discounts of the invoice (all but the line
// `semItem` when it is not 0) plus `descontoItem`.
double SomaDescontosItens(db::Connection& conn, double nota, double semItem, double descontoItem);

// AtualizaValorNota, steps 1 and 2: the lines' ICMS ST, freight, import tax and retained
// monophasic base and ICMS summed into the header row (in edit), 0 without lines.
void TotaisDosItens(db::Connection& conn, data::DataSet& nota);

// The invoice's automatic tax lines (a null origin counts as one) deleted and generated again
// from its lines.
void RegeneraTributacao(db::Connection& conn, double nota);

// The questions before a line is deleted: lot labels already printed for it, and a physical
// reception adjustment of its material on the invoice.
bool PossuiEtiquetaImpressa(db::Connection& conn, double sequencialItemEntrada);
bool PossuiAjusteRecepcao(db::Connection& conn, double material, double nota);

// The line's import additions, assets, asset locations and CIAP instalments.
void ExcluiDependentesLinha(db::Connection& conn, double sequencialItemEntrada);

// ExcluiTitulosDifal: when the company's materials parameters generate DIFAL titles, the
// invoice's titles of its ICMS difference tax lines are removed.
void ExcluiTitulosDifal(db::Connection& conn, double empresa, double nota);

// existemItensCompostosEstoque: the invoice's lines broken down into components in stock, both
// the line's and the component's material products and the component of an EFD item type.
bool ExistemItensCompostosEstoque(db::Connection& conn, double nota);

}  // namespace kapro::entrada
