#pragma once
// The criteria filter: rows of connector, field, operator and values turned into a WHERE
// clause of the query, every typed value bound as a parameter of the field's type. Invalid
// criteria never reach the query: they are tested first on a query that returns no rows.
#include <string>
#include <vector>

#include "framework/forms/C_Global_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/data/query.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_FiltroGlobal2 : public TF_Global_Form {
 public:
  explicit TF_FiltroGlobal2(QWidget* owner = nullptr);
  ~TF_FiltroGlobal2() override { DestroyControls(); }

  ui::SpeedButton* B_OK;
  ui::SpeedButton* B_Cancela;
  ui::DBGrid* DBCtrlGrid1;
  ui::DBComboBox* DBComboBox1;  // CAMPO
  ui::DBComboBox* DBComboBox2;  // OPERADOR
  ui::DBEdit* DBEdit1;          // VALOR1
  ui::DBEdit* DBEdit2;          // VALOR2
  ui::DBComboBox* DBComboBox3;  // CONECTOR
  ui::SpeedButton* DBNavigator1Insert;
  ui::SpeedButton* DBNavigator1Delete;
  // The criteria rows (conector 2, campo 30, operador 15, valor1 40, valor2 40).
  data::MemTable Q_Criterio;
  data::DataSource DS_Criterio{&Q_Criterio};
  bool OK = false;

  // Rewrites and reopens MTable when the user confirms valid criteria.
  void Filtro(data::Query& MTable);

 private:
  struct Built {
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, Variant>> values;  // parameter name, bound value
    bool valid = true;
  };
  Built Constroi(data::Query& MTable, const std::vector<std::string>& base);
  bool TestaCriterio(data::Query& MTable, const Built& built);
  void AjustaValores();
  std::string CampoDefault;
};

}  // namespace kapro
