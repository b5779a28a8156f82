#pragma once
// The "Exportar" dialog: a file path and a format ("Excel" or "PDF"); "&Salvar" exports the
// query to a spreadsheet or the report to PDF (".pdf" added when the path lacks it) through a
// hidden print form.
#include <string>

#include "framework/reports/C_Consult_Form5.h"

namespace kapro {
namespace data {
class DataSet;
}
namespace print {
class BandReport;
}
class TF_Print_Form5;

class TF_RelatorioExportar : public TF_Consult_Form5 {
 public:
  explicit TF_RelatorioExportar(QWidget* owner = nullptr);
  ~TF_RelatorioExportar() override;

  ui::Label* Label1;
  ui::Edit* caminho;
  ui::SpeedButton* b_arquivo;
  ui::Label* Label2;
  ui::ComboBox* cxComboFormaExportar;

  data::DataSet* Q_Registro = nullptr;
  print::BandReport* ppRelatorio = nullptr;
  int NumeroTotalColunas = 0;

  void FormCreate() override;
  void FormShow() override;
  void b_arquivoClick();
  void B_LocalizaClick() override;

 private:
  TF_Print_Form5* F_Print_Form5 = nullptr;
};

}  // namespace kapro
