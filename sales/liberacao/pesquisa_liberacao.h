#pragma once
// The searches of the price release forms: the fifth-generation dialog with word search and no
// initial order.
#include <QWidget>
#include <string>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::liberacao {

// The dialog's operators.
constexpr int kIniciado = 1, kContendo = 3;

// The value of column `resultado` of the chosen row, or Null.
Variant Pesquisa(db::Connection& conn, QWidget* dono, const std::string& sql, int resultado,
                 int coluna, int operador);

}  // namespace kapro::liberacao
