/*
 * Re-sorts a grid by rewriting the tail of its query's SQL and opening it again; grids not fed by
 * a data::Query are left alone.
 */
#include "framework/forms/C_DetailGrid5.h"

#include <QApplication>

#include "core/exceptions.h"

namespace kapro {

namespace {
// Doubles inner quotes. A quoted name is case-sensitive in SQL, so FieldName must match the
// column's case.
std::string Quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}
}  // namespace

void TF_DetailGrid5::CliqueTitulo(ui::DBGrid& grid, int column) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor restores the cursor on the early return and on exceptions too.
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  auto* query = dynamic_cast<data::Query*>(grid.Model()->DataSet());
  if (query == nullptr) return;
  const std::string field = grid.Model()->Columns().at(column).FieldName;
  int marker = -1;
  for (int i = 0; i < query->SQL.Count(); ++i) {
    if (query->SQL[i].find("/* Clausula ORDER BY */") != std::string::npos) marker = i;
  }
  if (marker > 0) {
    while (query->SQL.Count() > marker) query->SQL.Delete(marker);
  } else {
    query->SQL.Add("/* Clausula WHERE */");
  }
  query->SQL.Add("/* Clausula ORDER BY */");
  query->SQL.Add("ORDER BY " + Quoted(field));
  query->Open();
}

}  // namespace kapro
