#pragma once
// The settlement dialogs' searches: the global search dialog over a statement.
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

class QWidget;

namespace kapro {

// Shows the search over `sql` (with :WordSearch when `palavra`), the other parameters bound
// in order; column `resultado` (1-based) of the chosen row, or Null.
Variant PesquisaLiquidacao(db::Connection& conn, QWidget* owner, const std::string& sql,
                           int resultado, bool palavra,
                           const std::vector<Variant>& parametros = {});

// The amount of a field as a number (0 when empty).
double Valor(const Variant& v);

}  // namespace kapro
