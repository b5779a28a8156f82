#pragma once
// The invoice-wide recalculation of the inbound lines after the header's products total,
// discount or accessory expenses change: each line's share of the discount and expenses and its
// ICMS again, the manual taxes and releases cleared, its financial distribution moved by the
// change, what the spread left over on the largest line and the unit costs corrected for the
// discount.
#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The header's three totals before and after the user's last change.
struct TotaisRecalculo {
  double ProdutosAntigo = 0, ProdutosNovo = 0;
  double DescontosAntigo = 0, DescontosNovo = 0;
  double DespesasAntigo = 0, DespesasNovo = 0;
};

// Step 2 of RecalculaImpostoItens: something changed and a discount or expense is or was given.
bool PrecisaRecalcular(const TotaisRecalculo& t);

// The invoice's lines as the manual flag sees them: none counted (no line has the flag), or
// whether any line's taxes were edited by hand.
struct MarcaManual {
  int Linhas = 0;
  bool AlgumaManual = false;
};
MarcaManual LeMarcaManual(db::Connection& conn, double sequencialNota);

// The header's totals as the form holds them.
struct CabecalhoRecalculo {
  double Produtos = 0, Servicos = 0, Descontos = 0, Despesas = 0;
};

// The line recalculation and AjustaDiferencaRateioNota over the stored lines, in the caller's
// transaction.
void RecalculaLinhas(db::Connection& conn, double sequencialNota, const CabecalhoRecalculo& c);

// AjustaDiferencaRateioNota: the discount and expenses the spread left over go to the largest
// line (when the lines add up to the header's products and services) and to its last
// distribution line; with a header discount every line's unit cost is corrected.
void AjustaDiferencaRateioNota(db::Connection& conn, double sequencialNota,
                               const CabecalhoRecalculo& c);

// PesoNota: the invoice's net and gross weights from its lines' products and packaging (a line
// in KG by its quantity, one counted in boxes by its boxes times the product's net weight, any
// other by its quantity; the gross adds the packaging); both Null when no line has a product.
struct PesosNota {
  Variant Bruto, Liquido;
};
PesosNota PesoNota(db::Connection& conn, double sequencialNota);

// atualizaDadosCustoMedioUnitario: when the situations of the invoice's first line leave a tax
// in the cost (IPI or ICMS taxed, ICMS with ST, PIS/COFINS taxed at a rate, or a situation not
// registered), every line's average unit cost is computed again and stored.
void AtualizaCustoMedioUnitario(db::Connection& conn, double sequencialNota);

}  // namespace kapro::entrada
