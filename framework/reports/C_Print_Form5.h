#pragma once
// The print parameter dialog of the fifth generation: preview, print, export and e-mail
// buttons (the preview and print handlers guarded against a second click while one runs),
// the preview form, and the exports of a query or a report to a spreadsheet or a PDF file.
#include <functional>
#include <string>

#include "framework/forms/C_Global_Form5.h"
#include "framework/reports/C_Print_Form.h"
#include "platform/ui/menu.h"

namespace kapro {
namespace data {
class DataSet;
}
namespace print {
class BandReport;
}

class TF_Print_Form5 : public TF_Global_Form5 {
 public:
  explicit TF_Print_Form5(QWidget* owner = nullptr);

  ui::SpeedButton *B_Visualiza, *B_Imprime, *B_Exportar, *B_Envia, *B_Sair;
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem *Visualiza1, *Imprime1, *Sair1;

  data::DataSet* MainTable = nullptr;
  print::BandReport* ppRelatorio = nullptr;
  int QuantidadeColunas = 0;
  int forma_exportar = 0;
  std::string caminho;

  // Keeps the handlers the descendant bound to B_Visualiza and B_Imprime and binds the
  // double-click guard in their place.
  virtual void FormCreate();
  void B_SairClick() override { Close(); }
  // The printer dialog of the dialog service.
  void B_ConfiguraClick();

  // Shows the report in the preview form.
  void Preview(print::BandReport& report);
  // A text column as text cells (codes keep their leading zeros); any other value through the
  // spreadsheet program's rules: a number when its text reads as one, else a date, else text.
  void exportar_excel(data::DataSet& Q_Registro, const std::string& caminho,
                      int NumeroTotalColunas);
  // Typed by the field: numbers, integers and dates keep their types, other fields their
  // display texts; sheet "Relatório"; offers to open the file.
  void exportar_excel2(data::DataSet& Q_Registro, const std::string& caminho);
  void exportar_pdf(print::BandReport& ppRelatorio, const std::string& caminho);
  void exportar_relatorio(data::DataSet& Q_Registro, print::BandReport& ppRelatorio,
                          int NumeroTotalColunas);

  bool BotaoClicado() const { return guarda_.BotaoClicado(); }

 private:
  GuardaCliques guarda_;
};

// Asks before an export overwrites a file; false when the user declines.
bool ConfirmaSobrescrita(const std::string& caminho);

}  // namespace kapro
