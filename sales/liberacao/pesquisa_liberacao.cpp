/*
 * Fills the search dialog's arguments from the caller's SQL, result column, starting column and
 * operator, and hands back what Open returns.
 */
#include "sales/liberacao/pesquisa_liberacao.h"

#include "framework/forms/search_dialog.h"

namespace kapro::liberacao {

Variant Pesquisa(db::Connection& conn, QWidget* dono, const std::string& sql, int resultado,
                 int coluna, int operador) {
  TF_PesquisaGlobal5 pesquisa(&conn, dono);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  a.DefaultField = coluna;
  a.DefaultOperator = operador;
  return pesquisa.Open(a);
}

}  // namespace kapro::liberacao
