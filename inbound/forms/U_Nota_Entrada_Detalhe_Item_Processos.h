#pragma once
// "Valores não retidos por Processos Administrativos/Judiciais": the social-security amounts
// of one inbound item, principal ("P") or additional ("A"), that suspensions of registered
// processes kept from being withheld. Each row is written as soon as it is posted or deleted.
#include <string>

#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Nota_Entrada_Detalhe_Item_Processos : public TF_Single_Form5 {
 public:
  TF_Nota_Entrada_Detalhe_Item_Processos(db::Connection& conn, double pSequencialItemEntrada,
                                         std::string pTipo, double pCodigoEmpresa,
                                         QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Item_Processos() override;

  // The sum of the rows' amounts (0 without rows).
  double valorTotalDosProcessos();

  void FormShow() override;
  void b_add_obj_custo_empenhoClick();
  void b_exc_obj_custo_empenhoClick();
  // The process search of the current row; without a choice the row's changes are undone.
  void grdProcessosItemEntradaDBTableView1Column1PropertiesButtonClick();
  void B_SairClick() override;

  ui::DBGrid* grdProcessosItemEntrada;
  ui::SpeedButton* btnProcesso;
  ui::Button *b_add_obj_custo_empenho, *b_exc_obj_custo_empenho;
  data::Query qryItemProcesso;
  data::UpdateSQL updItemProcesso;
  data::DataSource dsrItemProcesso{&qryItemProcesso};

 private:
  db::Connection& conn_;
  double FSequencialItemEntrada;
  std::string FTipo;
  double FCodigoEmpresa;
  void PreencheSuspensao();
};

}  // namespace kapro
