/*
 * Turns a grid's columns into a printed listing, with one heading and one detail field for each
 * column kept, set from left to right at their screen widths. Each call with a data set rebuilds
 * both bands and the list of omitted columns. Rows are read from the grid's own data set, which
 * must live until printing ends.
 */
#include "framework/reports/U_Listagem5.h"

#include "platform/data/dataset.h"
#include "platform/ui/grid.h"

namespace kapro {

namespace {

// Converts at 96 pixels to the inch: 120 pixels become 31.75 mm.
constexpr double kMmPorPixel = 25.4 / 96;
constexpr double kEspaco = 1.5;  // between two columns, millimetres

bool Numerico(data::FieldType tipo) {
  switch (tipo) {
    case data::FieldType::SmallInt:
    case data::FieldType::Integer:
    case data::FieldType::LargeInt:
    case data::FieldType::Float:
    case data::FieldType::Currency:
    case data::FieldType::BCD:
    case data::FieldType::FMTBcd:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TF_Listagem5::CriaRelatorio(ui::DBGrid& grid, bool somenteVisiveis) {
  ui::DataSetModel& modelo = *grid.Model();
  data::DataSet* dataset = modelo.DataSet();
  // Without a data set the call ends here and leaves the bands of an earlier call as they were.
  if (!dataset) return;
  linhas_ = std::make_unique<print::DataSetRows>(*dataset);
  SetRows(linhas_.get());
  columnHeader.name = "ColumnHeaderBand1";
  columnHeader.height = 6;
  columnHeader.items.clear();
  detail.name = "DetailBand1";
  detail.height = 5;
  detail.items.clear();
  omitidas_.clear();

  const print::ReportFont negrito{"DejaVu Sans", 8, true};
  const print::ReportFont texto{"DejaVu Sans", 8};
  double esquerda = 0;
  for (int c = 0; c < modelo.columnCount(); ++c) {
    // The model can have more columns than Columns() describes; column c is then taken as field c
    // of the data set.
    const ui::GridColumn* coluna =
        c < static_cast<int>(modelo.Columns().size()) ? &modelo.Columns()[c] : nullptr;
    if (somenteVisiveis && grid.isColumnHidden(c)) continue;
    const std::string nome = coluna ? coluna->FieldName : dataset->Fields(c).FieldName();
    data::Field* campo = dataset->FindField(nome);
    if (!campo) continue;
    const double largura = grid.columnWidth(c) * kMmPorPixel;
    // The first column that does not fit turns the page to landscape, and the next test measures
    // again with the new band width. One that still does not fit is left out without moving
    // esquerda, so a narrower column after it may yet be placed.
    if (esquerda + largura > BandWidth() && !Landscape()) Paisagem();
    if (esquerda + largura > BandWidth()) {
      omitidas_.push_back(nome);
      continue;
    }
    const print::Align alinhamento =
        Numerico(campo->DataType()) ? print::Align::Right : print::Align::Left;
    columnHeader.items.push_back(print::ReportItem::Label(
        "Label" + nome,
        modelo.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
        QRectF(esquerda, 1, largura, 4.5), negrito, alinhamento));
    detail.items.push_back(print::ReportItem::Field(
        "Text" + nome, nome, QRectF(esquerda, 0.5, largura, 4.5), texto, alinhamento));
    esquerda += largura + kEspaco;
  }
}

}  // namespace kapro
