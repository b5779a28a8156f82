#pragma once
// Document templates (KAPRO.MODELO_DOCUMENTO and its queries and parameters) as data sets,
// data sources and pipelines named after each query, and the report of a report-kind template.
// A template's SQL is the feature itself, typed by whoever keeps the templates: it runs only
// when the database confirms it reads (one SELECT or WITH query), and raises otherwise.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/print/row_source.h"
#include "servicos/modelo_relatorio.h"
#include "servicos/modelo_texto.h"

namespace kapro::servicos {

// The screen the objects are built for: the template printing screen ("RBqry_" data sets, SQL
// parameters typed and defaulted from the template, every query on its own) or the CT-e
// documents screen ("RBspd_", a detail following its master's current row).
enum class TelaModelo { Impressao, CTe };

// What the parameter controls hold: by control name (a date control's value is a date, any
// other its text), and the lines of each list control under its ORDEM.
struct ValoresModelo {
  std::map<std::string, Variant> controles;
  std::map<int, std::vector<std::string>> listas;
};

class MotorModelos {
 public:
  MotorModelos(db::Connection& conn, TelaModelo tela);
  ~MotorModelos();
  MotorModelos(const MotorModelos&) = delete;
  MotorModelos& operator=(const MotorModelos&) = delete;

  // Builds the objects of template `id`'s data queries; pipelines only for kind 'R'.
  void CriaQuerys(char tipo, double id);
  // Binds the controls' values to the data sets (closed first) and writes the list values.
  void PreencheParametros(char tipo, double id, const ValoresModelo& valores);
  // Removes the objects of template `id`'s data queries; names not present are skipped.
  void LiberaQuerys(double id);

  data::Query* DataSet(const std::string& nome) const;  // by object name; nullptr if none
  // The records of template `id`'s top-level data queries whose data sets are built (each
  // opened when closed), query after query: every column in order, its name in capitals and
  // its text; nullopt when the template has no top-level data query.
  std::optional<std::vector<CamposTexto>> Registros(double id);
  bool Existe(const std::string& nome) const;  // data set, source or pipeline
  size_t Objetos() const { return queries_.size() + fontes_.size() + pipelines_.size(); }

  // The report of template `id`: objects released and built again for kind 'R', its layout
  // loaded from the template row, the values bound (template printing screen). The report
  // lives until the next call or the engine's destruction.
  RelatorioModelo& CriaRelatorio(double id, const ValoresModelo& valores = {});
  // Preview in the shared preview form; print through the print dialog. The template's
  // objects are released afterwards.
  void VisualizaRelatorio(double id, const ValoresModelo& valores = {});
  void ImprimeRelatorio(double id, const ValoresModelo& valores = {});

 private:
  struct Consulta {
    std::string nome, sql, master;
  };
  std::vector<Consulta> Consultas(double id) const;
  std::string Prefixo() const;

  db::Connection& conn_;
  TelaModelo tela_;
  std::map<std::string, std::unique_ptr<data::Query>> queries_;
  std::map<std::string, std::unique_ptr<data::DataSource>> fontes_;
  std::map<std::string, std::unique_ptr<print::DataSetRows>> pipelines_;
  std::unique_ptr<RelatorioModelo> relatorio_;
};

}  // namespace kapro::servicos
