#pragma once
// "Gerar Parcelas Contas Receber": further titles copied from the title of the detail form,
// each with the next installment number and its own due date.
#include <string>

#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Titulo_Receber_Novo_Detalhe;

class TF_GerarParcelasContasReceber : public TF_Single_Form {
 public:
  TF_GerarParcelasContasReceber(TF_Titulo_Receber_Novo_Detalhe& detalhe, data::DataSource& titulo);
  ~TF_GerarParcelasContasReceber() override;

  ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
  ui::Edit* Edit1;  // how many titles
  ui::Edit* Edit2;  // days between due dates
  ui::RadioGroup* RadiveRadioGroup1;
  ui::DBText* DBText1;
  ui::SpeedButton* B_OK;

  // Key of the last title created (0 before the first and after a failed one) and its number.
  double v_new_sequencial = 0;
  std::string v_numero_titulo;

  void FormShow() override;
  void RadiveRadioGroup1Click();
  void Edit1Exit();
  // Creates the titles; the form stays open.
  void B_OKClick();

 private:
  TF_Titulo_Receber_Novo_Detalhe& detalhe_;
};

}  // namespace kapro
