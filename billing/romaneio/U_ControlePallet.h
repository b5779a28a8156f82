#pragma once
// "Controle Pallet's": the pallets of each order of a load list whose company counts pallets;
// the save writes the orders' counts and the load list's total.
#include <functional>

#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_ControlePallet : public TF_Single_Form5 {
 public:
  explicit TF_ControlePallet(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_ControlePallet() override;

  ui::SpeedButton* SpeedButton1;  // "&Grava"
  ui::DBGrid* grdPedidos;
  data::Query q_pedidos;
  data::UpdateSQL upd_pedidos;  // writes nothing: the save writes the counts
  data::DataSource ds_pedidos{&q_pedidos};
  // The opener's callback with the load list's new total (the detail form's prc_atualizaQtde).
  std::function<void(QObject* sender, int qtde)> vAtualizaQtde;

  // The orders of the load list.
  void Abre(double romaneio);
  // A typed count of the current row: none for an order of bone-in products only, and a
  // count not above zero is told about (and kept).
  void grdPedidosQtdePalletPropertiesValidate();
  // Writes the counts above zero and the load list's total in one transaction, then closes.
  void SpeedButton1Click();

 private:
  db::Connection& conn_;
};

}  // namespace kapro
