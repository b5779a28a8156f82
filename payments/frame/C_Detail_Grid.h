#pragma once
// The first-generation detail dialog: inserts, alters or shows the current record of a data
// set the caller owns and has positioned. A descendant adds edit controls bound to that data
// set and names the control that takes the focus; the caller creates it, calls one of the
// three openings (each shows the dialog modally) and frees it afterwards.
#include <string>

#include "framework/forms/C_Global_Form.h"
#include "platform/data/dataset.h"

namespace kapro {

class TF_Detail_Grid : public TF_Global_Form {
 public:
  explicit TF_Detail_Grid(QWidget* owner = nullptr);

  ui::SpeedButton* B_OK;
  ui::SpeedButton* B_Cancela;
  data::DataSet* MainTable = nullptr;
  QWidget* ObjectField = nullptr;
  std::string ObjectFieldClass;
  bool press_ok = false;
  char operation = ' ';  // 'N' new, 'A' alter, 'C' consult
  QWidget* FirstTabField = nullptr;

  void NovoRegistro(data::DataSet& CurrentTable) { Abre('N', CurrentTable); }
  void AlteraRegistro(data::DataSet& CurrentTable) { Abre('A', CurrentTable); }
  void ConsultaRegistro(data::DataSet& CurrentTable) { Abre('C', CurrentTable); }

  virtual void FormActivate();
  virtual void B_OKClick();
  virtual void B_CancelaClick();
  virtual void FormClose(ui::CloseAction& action);
  virtual void FormKeyPress(QWidget* sender, QChar& key);

  static const char* const kAtivacaoInvalida;

 private:
  void Abre(char modo, data::DataSet& tabela);
  // Posts the record and reads the data set again on the same record.
  void GravaEAtualiza();
};

// Reads a data set again from its source and returns to the record it was on.
void AtualizaDataSet(data::DataSet& tabela);

}  // namespace kapro
