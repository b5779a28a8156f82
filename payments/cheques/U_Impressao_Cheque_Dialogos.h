#pragma once
// The cheque form's dialogs: adding cheques of the account to the print list, changing a
// listed cheque's payee, and asking the first copy number.
#include "framework/forms/C_Filter.h"
#include "framework/forms/C_Form.h"
#include "payments/frame/C_Detail_Grid.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Impressao_Cheque_Zamtro;

// "Adicionar Cheques": the account's unnumbered cheques, or its numbered cheques of a period,
// that are not in the list; OK puts the current one into the list and the dialog stays open.
class TF_Impressao_Cheque_Adiciona_Zamtro : public TF_Single_Form {
 public:
  explicit TF_Impressao_Cheque_Adiciona_Zamtro(TF_Impressao_Cheque_Zamtro& cheques);
  ~TF_Impressao_Cheque_Adiciona_Zamtro() override { DestroyControls(); }

  ui::RadioGroup* RadiveRadioGroup1;
  ui::Edit* RadiveDateTimeEdit1;
  ui::Edit* RadiveDateTimeEdit2;
  ui::SpeedButton* b_executa;
  ui::DBGrid* DBGrid1;
  ui::SpeedButton* b_cancela;
  data::Query Q_Nao_Impresso;
  data::Query Q_Impresso;
  data::DataSource DataSource1;

  void FormCreate() override;
  void RadiveRadioGroup1Click();
  void b_executaClick();
  // OK: adds the grid's current cheque.
  void B_SairClick() override;

 private:
  void Erro(const std::string& texto, QWidget* foco);
  TF_Impressao_Cheque_Zamtro& cheques_;
};

// "Modificar Cheque": the payee of the list's current cheque.
class TF_Impressao_Cheque_Modifica_Zamtro : public TF_Detail_Grid {
 public:
  explicit TF_Impressao_Cheque_Modifica_Zamtro(TF_Impressao_Cheque_Zamtro& cheques);
  ~TF_Impressao_Cheque_Modifica_Zamtro() override { DestroyControls(); }

  ui::DBEdit* DBEdit1;  // DOCUMENTO
  ui::DBEdit* DBEdit2;  // NOMINAL
  ui::DBEdit* DBEdit3;  // VALOR
};

// "Informe o número da cópia cheque...": OK ends with OK; Cancel keeps the typed number as the
// cheque form's first copy number and ends with Cancel.
class TF_Impressao_Cheque_Zamtro_Numero : public TFilter {
 public:
  explicit TF_Impressao_Cheque_Zamtro_Numero(TF_Impressao_Cheque_Zamtro& cheques);
  ~TF_Impressao_Cheque_Zamtro_Numero() override { DestroyControls(); }

  ui::Edit* RadiveSpinEdit1;

  void B_OKClick() override;
  void B_CancelaClick() override;

 private:
  TF_Impressao_Cheque_Zamtro& cheques_;
};

}  // namespace kapro
