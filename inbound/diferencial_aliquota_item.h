#pragma once
// The difference of rates of an inbound item: its calculation form (single or double base),
// the rate difference, and the base and value the database's functions give.
#include <string>

#include "core/datetime.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// What the DIFAL form of an item depends on.
struct TArgumentosDifal {
  std::string Cst, UfOrigem, UfDestino;
  double Fornecedor = 0, Material = 0, Categoria = 0, Natureza = 0, Enquadramento = 0,
         Classificacao = 0, Cfop = 0;
  TDateTime DataEntrada;
};
// The DIFAL form ("U" single base, "D" double): the most specific entry-tax ICMS rule of the
// states, category, day, establishment, classification, CFOP and situation while automatic
// entry taxes are on, else the material's classification when it has an exception, else the
// supplier's (which may be empty); "U" when none of them applies.
std::string FormaCalculoDifal(db::Connection& conn, const TArgumentosDifal& a);

// The item's form as the invoice gives it: the stored one where the category asks for an
// occurrence report, else FormaCalculoDifal of the item and the header.
std::string FormaDifalDoItem(db::Connection& conn, const data::DataSet& item,
                             const data::DataSet& nota);

// CalculaDifal: the base of the difference of rates (a released base stays as typed), then its
// value, from the database's functions.
struct Difal {
  double Base = 0, Valor = 0;
};
Difal CalculaDifal(db::Connection& conn, const std::string& forma, double mercadoria,
                   double diferencial, double origem, double interna, bool liberaBase,
                   double baseDiferencial);

// atualizaDiferencialAliquota: while the item is edited on an invoice not cancelled, closed,
// awaiting analysis or denied, DIFERENCIAL_ALIQUOTA := |ALIQUOTA_ICMS_INTERNO -
// ALIQUOTA_ESTADO_ORIGEM|.
void AtualizaDiferencialAliquota(data::DataSet& item, const data::DataSet& nota);
// recalculaDiferencialAliquota: as above, and with material, classification, CFOP and situation
// given, the item's form chosen again (kept for an invoice that asks for an occurrence report)
// and, for merchandise above 0 of an item not monophasic, BASE_DIFERENCIAL_ALIQUOTA and
// VALOR_DIFERENCIAL_ALIQUOTA over its ICMS base.
void RecalculaDiferencialAliquota(db::Connection& conn, data::DataSet& item,
                                  const data::DataSet& nota);

}  // namespace kapro::entrada
