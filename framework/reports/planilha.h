#pragma once
// Spreadsheet files: a sheet of typed cells written as XLSX, the rows of a data set or of a
// grid as such cells, and the grid export of U_KAPRO with its file chooser.
#include <string>
#include <vector>

#include "core/variant.h"

namespace kapro {
namespace data {
class DataSet;
}
namespace ui {
class DBGrid;
}

// Cells take their type from the value: Integer, Double and Currency become numbers (Currency
// with two decimals), Date a date ("dd/mm/yyyy", with the time when it has one), Boolean a
// boolean, String a text; Null and Empty leave the cell blank. Row 1 holds the headers.
struct Planilha {
  std::string nome = "Planilha1";
  std::vector<std::string> cabecalhos;
  std::vector<std::vector<Variant>> linhas;
};

// Raises kapro::Exception naming the file when it cannot be written.
void GravaXlsx(const Planilha& planilha, const std::string& arquivo);

// The visible rows of the data set from the first, every field: floating-point, currency and
// decimal fields as numbers, integer fields as integers, dates and times as date-times, any
// other field as its display text. The headers are the fields' display names.
Planilha PlanilhaDoDataSet(data::DataSet& dataset, const std::string& nome);

// The rows of the grid as it shows them (its order), its visible columns with their captions.
Planilha PlanilhaDoGrid(ui::DBGrid& grid);

// The save dialog of a grid export: the chosen name, or "" when cancelled or when the user
// declines to replace an existing file.
std::string EscolheArquivoExportacao();

// Asks the file and exports the grid; ".xls" and ".xlsx" (any case) are accepted, and both
// are written in the XLSX format; any other extension raises "Extensão de arquivo não
// suportada!".
void ExportaGridExcel(ui::DBGrid& grid);

}  // namespace kapro
