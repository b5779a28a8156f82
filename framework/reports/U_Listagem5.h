#pragma once
// A listing of any grid, built at run time: one column head (bold) and one detail text per
// grid column, placed left to right with the column's width. A grid wider than the portrait
// page turns the page to landscape once; a column that still does not fit is left out and the
// later ones are still tried.
#include <memory>
#include <string>
#include <vector>

#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/print/row_source.h"

namespace kapro {
namespace ui {
class DBGrid;
}

class TF_Listagem5 : public TF_Relatorio_Default5 {
 public:
  using TF_Relatorio_Default5::TF_Relatorio_Default5;

  // Fills ColumnHeaderBand1 and DetailBand1 from the grid's columns (all of them, or only the
  // visible ones), numbers right-justified. Does nothing when the grid has no data set.
  void CriaRelatorio(ui::DBGrid& grid, bool somenteVisiveis = false);

  // Names of the grid columns that were left out for want of width.
  const std::vector<std::string>& ColunasOmitidas() const { return omitidas_; }

 private:
  std::unique_ptr<print::DataSetRows> linhas_;
  std::vector<std::string> omitidas_;
};

// The listing of the second generation: its layout, and only the grid's visible columns.
class TF_Listagem : public TF_Listagem5 {
 public:
  explicit TF_Listagem(std::function<std::string()> logotipo = {})
      : TF_Listagem5(std::move(logotipo)) {
    LayoutSegundaGeracao(*this);
  }
  void CriaRelatorio(ui::DBGrid& grid) { TF_Listagem5::CriaRelatorio(grid, true); }
};

}  // namespace kapro
