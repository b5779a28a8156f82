#pragma once
// "Detalhes Imposto": one other-tax line of the inbound invoice (a withholding or any tax type
// but ICMS, IPI, PIS, COFINS and ISS), edited on the detail form's Q_Outra_Tributacao.
#include <functional>

#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo : public TF_DetailGrid2 {
 public:
  // `nota` is the invoice's header row.
  TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(db::Connection& conn, data::DataSource& linhas,
                                                data::DataSet& nota, QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo() override { DestroyControls(); }

  ui::DBEdit *DBEdit4, *DBEdit5, *DBEdit1, *DBEdit2, *DBEdit3;
  ui::DBText *DBTextNome, *DBTextRetencao;
  ui::Panel* PanelCodigoRetencao;
  ui::DBCheckBox* chkLiberadoImposto;
  // The base and rate as they were when the dialog opened or the field was last left.
  double baseCalculo_Old = 0, baseCalculo_New = 0, aliquota_Old = 0, aliquota_New = 0;

  void FormShow() override;
  // The tax type: its name, a fixed rate, and the retention panel of a type the withholding
  // return declares; a type not allowed on the category is refused.
  void DBEdit4Exit();
  // The retention code permitted for the type.
  void DBEdit5Exit();
  // A new base or rate unchecks "Alterar o valor do imposto" and computes the value.
  void DBEdit1Exit();
  void DBEdit2Exit();
  void chkLiberadoImpostoClick();

 private:
  // The value the rate gives over the base, unless typed.
  void CalculaValor(double& antigo, double& novo, const char* campo);
  data::DataSet& Linha();
  db::Connection& conn_;
  data::DataSource& linhas_;
  data::DataSet& nota_;
};

}  // namespace kapro
