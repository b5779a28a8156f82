#pragma once
// "Detalhe do Romaneio": the orders of a load list and of the load lists it is master of, and,
// when billing is by order, "&Voltar para Expedição" to send a shipped order back to shipping.
#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Faturamento_Detalhe : public TF_Single_Form {
 public:
  explicit TF_Faturamento_Detalhe(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Faturamento_Detalhe() override;

  data::Query Q_Pedido;
  data::DataSource DS_Pedido{&Q_Pedido};
  ui::DBGrid* DBGrid2;
  ui::SpeedButton* b_volta_expedicao;

  void FormShow() override;
  // Enabled for an order neither cancelled nor still in shipping.
  void Q_PedidoAfterScroll();
  void b_volta_expedicaoClick();

 private:
  db::Connection& conn_;
  std::string v_forma_faturamento;
};

// Links the summary's registration for the host's "abrir" (the detail form's file calls it).
void LigaFormResumoRomaneio();

}  // namespace kapro
