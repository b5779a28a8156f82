#pragma once
// The remittance list: the user picks a company and one of its bank accounts and sees that
// account's remittances; "change" (or a double click) opens the remittance in the detail
// form.
#include <string>
#include <vector>

#include "framework/forms/C_EntryGrid7.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_ArquivoRemessa : public TCF_EntryGrid7 {
 public:
  explicit TF_ArquivoRemessa(db::Connection& conn, QWidget* owner = nullptr);

  ui::ComboBox* DBKLP_Empresa;
  ui::Edit* EDT_ContaCorrente;
  ui::Label* LBL_NomeBanco;
  ui::Label* LBL_DescBanco;
  ui::Label* LBL_DescAgencia;
  ui::DBGrid* DBG_Remessa;

  double Sequencial_CT_Corrente = 0;
  double Codigo_Banco = 0;
  std::string FNomeConta;

  void FormShow() override;
  // Finds the typed account among the company's active accounts and loads its list.
  void EDT_ContaCorrenteExit();
  // Loads the list of the chosen account.
  void B_LocalizaClick();
  // Opens the current remittance in the detail form, then reloads the list.
  void B_AlteraClick();
  // Creates the chosen account's next remittance (the most recent number by date plus 1) and
  // opens it in the detail form. Refused without an account or without the insert right.
  void B_NovoClick();
  // The remittance the last B_NovoClick created; 0 when none.
  double Numero_Remessa = 0;
  void LimpaConta();
  double EmpresaSelecionada() const;

 private:
  void SelecionaConta(double sequencialConta);
  void AbreDetalhe(double sequencialRemessa);

  db::Connection& conn_;
  std::vector<double> empresas_;
};

}  // namespace kapro
