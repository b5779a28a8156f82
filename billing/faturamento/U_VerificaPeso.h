#pragma once
// "Verificação de Pesos": the truck's weighing beside the goods shipped on the load lists of
// that weighing, shown from the billing form's own data sets before it bills. A user holding
// the release right confirms his password and justifies the divergence; only then does the
// dialog end with OK and billing go on.
#include "billing/faturamento/U_Faturamento.h"
#include "framework/forms/C_Form.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_VerificaPeso : public TF_Single_Form5 {
 public:
  TF_VerificaPeso(db::Connection& conn, TF_Faturamento& faturamento, QWidget* owner = nullptr);
  ~TF_VerificaPeso() override;

  // Weighing minus the weight shipped by the load lists of the weighing.
  double diferencaPeso = 0;

  ui::SpeedButton* btnLiberarDivergencia;
  ui::GroupBox *gbRomaneio, *gbPesagem, *gbMesmaPesagem, *gbDiferenca, *gbDiferencaLocais;
  // The figures by the names of the fields they show (ROMANEIO, PESO_LIQUIDO_ROMANEIO, ...);
  // the same-weighing group's as MP_ + field.
  std::map<std::string, ui::Label*> Valores;
  ui::Label* lbl_dif_peso_bruto;

  void FormShow() override;
  void FormClose(ui::CloseAction& action);
  void btnLiberarDivergenciaClick();

 private:
  void Mostra();
  db::Connection& conn_;
  TF_Faturamento& faturamento_;
};

}  // namespace kapro
