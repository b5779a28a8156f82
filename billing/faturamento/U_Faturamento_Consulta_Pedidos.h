#pragma once
// "Pedidos": the orders of the load list about to be billed (and of the load lists whose master
// it is), shown when the configuration bills by order list; "&Faturar" bills the load list
// through the billing form.
#include <functional>

#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Faturamento_Consulta_Pedidos : public TF_Single_Form {
 public:
  TF_Faturamento_Consulta_Pedidos(db::Connection& conn, std::function<void()> faturar,
                                  QWidget* owner = nullptr);
  ~TF_Faturamento_Consulta_Pedidos() override;
  data::Query Q_Pedidos;
  data::DataSource DS_Pedidos{&Q_Pedidos};
  ui::DBGrid* cxGridPedidos;
  ui::SpeedButton* B_Faturar;
  void B_FaturarClick();

 private:
  std::function<void()> faturar_;
};

}  // namespace kapro
