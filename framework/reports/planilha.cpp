/*
 * Turns a data set or a grid into a Planilha in memory and writes that to disk as an XLSX file.
 * Both sources produce one cell per header in every row, with null for a missing value, so a
 * cell's index is also its column in the sheet. GravaXlsx relies on the type of each Variant to
 * choose the cell format. The grid export chains the steps: choose the file, check the extension,
 * read the grid, write, and then report success.
 */
#include "framework/reports/planilha.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "platform/data/dataset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

namespace kapro {

namespace {

// Upper limit for a column's width in characters, so one long text does not stretch the sheet: a
// 200-byte text still gives 60.
constexpr double kLarguraMaxima = 60;

std::string Extensao(const std::string& arquivo) {
  // Upper-cased so that the caller compares one spelling: "dados.xlsx" gives ".XLSX", and a name
  // without an extension gives an empty string.
  return MaiusculasAscii(std::filesystem::path(arquivo).extension().string());
}

// Owns the libxlsxwriter workbook for the length of one export. Formats and sheets belong to the
// workbook and are freed when it closes, so none of their pointers may be used after Fecha.
class Livro {
 public:
  explicit Livro(const std::string& arquivo) : arquivo_(arquivo) {
    workbook_ = workbook_new(arquivo.c_str());
    if (!workbook_) throw Exception("Não foi possível gravar o arquivo " + arquivo);
  }
  ~Livro() {
    // Reached with a workbook only when an exception left GravaXlsx before Fecha; the result is
    // ignored because a destructor should not throw.
    if (workbook_) workbook_close(workbook_);
  }
  Livro(const Livro&) = delete;
  Livro& operator=(const Livro&) = delete;

  lxw_workbook* operator->() const { return workbook_; }
  lxw_workbook* get() const { return workbook_; }

  lxw_format* Formato(const char* numero, bool negrito = false) {
    lxw_format* format = workbook_add_format(workbook_);
    if (numero) format_set_num_format(format, numero);
    if (negrito) format_set_bold(format);
    return format;
  }

  // libxlsxwriter assembles the file on closing, so disk errors show up here and the normal path
  // must call this instead of leaving it to the destructor.
  void Fecha() {
    lxw_error erro = workbook_close(workbook_);
    // workbook_close frees the workbook even when it fails; clearing the pointer before the throw
    // keeps the destructor from closing it twice.
    workbook_ = nullptr;
    if (erro != LXW_NO_ERROR)
      throw Exception("Não foi possível gravar o arquivo " + arquivo_ + ": " + lxw_strerror(erro));
  }

 private:
  std::string arquivo_;
  lxw_workbook* workbook_ = nullptr;
};

}  // namespace

void GravaXlsx(const Planilha& planilha, const std::string& arquivo) {
  Livro livro(arquivo);
  lxw_worksheet* folha = workbook_add_worksheet(livro.get(), planilha.nome.c_str());
  // The library returns null for a name Excel does not accept, such as one longer than 31
  // characters.
  if (!folha) throw Exception("Nome de planilha inválido: " + planilha.nome);
  lxw_format* cabecalho = livro.Formato(nullptr, true);
  lxw_format* data = livro.Formato("dd/mm/yyyy");
  lxw_format* dataHora = livro.Formato("dd/mm/yyyy hh:mm:ss");
  lxw_format* moeda = livro.Formato("#,##0.00");
  // Every column starts at 8 and only grows. A 4-byte header asks for 7 and stays at 8; a 20-byte
  // text below it asks for 22. Lengths are in bytes, so an accented letter in UTF-8 counts as two.
  std::vector<double> larguras(planilha.cabecalhos.size(), 8);
  auto alarga = [&](size_t coluna, double largura) {
    if (coluna < larguras.size())
      larguras[coluna] = std::min(kLarguraMaxima, std::max(larguras[coluna], largura));
  };

  for (size_t c = 0; c < planilha.cabecalhos.size(); ++c) {
    worksheet_write_string(folha, 0, static_cast<lxw_col_t>(c), planilha.cabecalhos[c].c_str(),
                           cabecalho);
    alarga(c, planilha.cabecalhos[c].size() + 3);
  }
  // Row 0 holds the headers. The counter advances for every data row, so a row of nulls remains as
  // a blank line.
  lxw_row_t linha = 1;
  for (const std::vector<Variant>& valores : planilha.linhas) {
    for (size_t c = 0; c < valores.size(); ++c) {
      const Variant& v = valores[c];
      const auto coluna = static_cast<lxw_col_t>(c);
      switch (v.Type()) {
        case VarType::Empty:
        case VarType::Null:
          // Leaves the switch and moves on to the next cell, skipping the width step below.
          continue;
        case VarType::Integer:
        case VarType::Double:
          worksheet_write_number(folha, linha, coluna, v.AsFloat(), nullptr);
          break;
        case VarType::Currency:
          worksheet_write_number(folha, linha, coluna, v.AsFloat(), moeda);
          break;
        case VarType::Date: {
          const double serial = v.AsDateTime().Value;
          // The whole part of the serial is the day and the fraction the time: 45292.0 is shown as
          // a date alone, 45292.5 with 12:00:00. A date-time at exactly midnight therefore appears
          // without its time.
          const bool comHora = serial != std::floor(serial);
          worksheet_write_number(folha, linha, coluna, serial, comHora ? dataHora : data);
          alarga(c, comHora ? 20 : 12);
          // The width was already set from the displayed format, so the general rule based on the
          // value's text is skipped.
          continue;
        }
        case VarType::Boolean:
          worksheet_write_boolean(folha, linha, coluna, v.AsBoolean(), nullptr);
          break;
        case VarType::String:
          worksheet_write_string(folha, linha, coluna, v.AsString().c_str(), nullptr);
          break;
      }
      alarga(c, v.AsString().size() + 2);
    }
    ++linha;
  }
  for (size_t c = 0; c < larguras.size(); ++c)
    worksheet_set_column(folha, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), larguras[c],
                         nullptr);
  livro.Fecha();
}

Planilha PlanilhaDoDataSet(data::DataSet& dataset, const std::string& nome) {
  Planilha planilha;
  planilha.nome = nome;
  // A closed data set is opened and stays open. The loop moves its cursor, which is left at the
  // end; a caller that cares about the current record must restore it.
  if (!dataset.Active()) dataset.Open();
  for (int i = 0; i < dataset.FieldCount(); ++i)
    planilha.cabecalhos.push_back(dataset.Fields(i).DisplayName());
  for (dataset.First(); !dataset.Eof(); dataset.Next()) {
    std::vector<Variant> valores;
    for (int i = 0; i < dataset.FieldCount(); ++i) {
      const data::Field& campo = dataset.Fields(i);
      if (campo.IsNull()) {
        // A null still takes its place in the row; without it the following values would slide one
        // column to the left.
        valores.push_back(Variant::Null());
        continue;
      }
      switch (campo.DataType()) {
        case data::FieldType::Float:
        case data::FieldType::Currency:
        case data::FieldType::BCD:
        case data::FieldType::FMTBcd:
          valores.emplace_back(campo.AsFloat());
          break;
        case data::FieldType::SmallInt:
        case data::FieldType::Integer:
        case data::FieldType::LargeInt:
          valores.emplace_back(static_cast<long long>(campo.AsInteger()));
          break;
        case data::FieldType::Date:
        case data::FieldType::Time:
        case data::FieldType::DateTime:
          valores.emplace_back(campo.AsDateTime());
          break;
        default:
          valores.emplace_back(campo.DisplayText());
          break;
      }
    }
    planilha.linhas.push_back(std::move(valores));
  }
  return planilha;
}

Planilha PlanilhaDoGrid(ui::DBGrid& grid) {
  Planilha planilha;
  ui::DataSetModel& modelo = *grid.Model();
  // Model indexes of the columns to export. With column 1 of three hidden this holds 0 and 2, and
  // the sheet gets two adjacent columns. Headers and rows both follow this list, which keeps them
  // aligned.
  std::vector<int> colunas;
  for (int c = 0; c < modelo.columnCount(); ++c) {
    if (grid.isColumnHidden(c)) continue;
    colunas.push_back(c);
    planilha.cabecalhos.push_back(
        modelo.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  }
  for (int r = 0; r < modelo.rowCount(); ++r) {
    std::vector<Variant> valores;
    for (int c : colunas) valores.push_back(modelo.Value(r, c));
    planilha.linhas.push_back(std::move(valores));
  }
  return planilha;
}

std::string EscolheArquivoExportacao() {
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Save;
  pedido.title = "Exportar dados do grid";
  pedido.filter = "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS";
  pedido.defaultExt = "xlsx";
  std::optional<std::string> escolhido = ui::Dialogs().ChooseFile(pedido);
  if (!escolhido) return {};
  std::error_code erro;
  // The error_code form does not throw: a path that cannot be examined counts as not existing, and
  // no question is asked.
  if (std::filesystem::exists(*escolhido, erro) &&
      ui::MessageDlg("Arquivo já existe. Deseja substituí-lo?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::No)
    return {};
  return *escolhido;
}

void ExportaGridExcel(ui::DBGrid& grid) {
  const std::string arquivo = EscolheArquivoExportacao();
  if (arquivo.empty()) return;
  const std::string ext = Extensao(arquivo);
  // Checked before the grid is read and the workbook created, so a refused name leaves no file
  // behind.
  if (ext != ".XLS" && ext != ".XLSX") throw Exception("Extensão de arquivo não suportada!");
  GravaXlsx(PlanilhaDoGrid(grid), arquivo);
  ui::MessageDlg("Exportação do grid concluída.", ui::MsgDlgType::Information,
                 {ui::ModalResult::Ok});
}

}  // namespace kapro
