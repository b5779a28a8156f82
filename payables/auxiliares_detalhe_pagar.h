#pragma once
// Small pieces the files of the payable title detail form share: numbers of empty fields as 0,
// read-only grids by column, and the refusal of a title rule.
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "core/variant.h"
#include "payables/titulos_pagar.h"
#include "platform/data/data_source.h"
#include "platform/data/field.h"
#include "platform/ui/grid.h"

namespace kapro {

// Shows the refusal's message and abandons the operation.
[[noreturn]] void RecusaTitulo(const pagar::Recusa& r);

namespace detalhe_pagar {

// The search over the companies permitted to the user ("Código Empresa", "Razão Social").
extern const char* const kSqlEmpresas;

inline double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}
inline double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

inline ui::GridColumn Col(const char* campo, const char* legenda, int largura = 0,
                          const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

inline ui::DBGrid* Grade(const std::string& nome, QWidget* pai, data::DataSource* ds,
                         std::vector<ui::GridColumn> colunas) {
  auto* g = new ui::DBGrid(nome, pai);
  g->SetReadOnly(true);
  g->SetDataSource(ds);
  g->SetColumns(std::move(colunas));
  return g;
}

}  // namespace detalhe_pagar
}  // namespace kapro
