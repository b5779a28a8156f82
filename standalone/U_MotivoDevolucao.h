#pragma once
// The goods-return wizard's two small forms: "Motivo Devolução", the reasons customers return
// goods for (active or inactive ones) with their detail, and "Exportação dos Produtos Expedidos -
// Manual", the shipped quantity and weight typed per item of an order the return entered.
#include "framework/forms/C_DetailGrid2.h"
#include "framework/forms/C_Form.h"
#include "framework/reports/C_EntryGrid.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro::avulsa {

class TF_MotivoDevolucao;

// "Motivo Devolução Detalhe": one reason, edited in place on the list's query.
class TF_MotivoDevolucaoDetalhe : public TF_DetailGrid2 {
 public:
  TF_MotivoDevolucaoDetalhe(db::Connection& conn, TF_MotivoDevolucao& lista, QWidget* owner);
  ~TF_MotivoDevolucaoDetalhe() override;

  ui::DBEdit *DBEditCodigo, *DBEditDescricao;
  ui::DBCheckBox *ckQuebraPeso, *ckConfirmarMotivo, *ckAtivo;
  ui::DBLookupComboBox* cbSetor;
  data::Query Q_Setor;
  data::DataSource DS_Setor{&Q_Setor};

  void FormShow() override;
  void FormClose(ui::CloseAction& action) override;

 private:
  TF_MotivoDevolucao& lista_;
};

class TF_MotivoDevolucao : public TF_EntryGrid2 {
 public:
  explicit TF_MotivoDevolucao(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_MotivoDevolucao() override;

  ui::RadioGroup* rdgAtivos;  // 0 "Ativo" (ATIVO 1), 1 "Inativo" (ATIVO 0)
  data::Query Q_MotivoDevolucao;
  data::UpdateSQL Upd_MotivoDevolucao;
  data::DataSource DS_MotivoDevolucao{&Q_MotivoDevolucao};
  ui::DBGrid* DBGrid1;
  TF_MotivoDevolucaoDetalhe* F_MotivoDevolucaoDetalhe = nullptr;

  void FormShow() override;
  // Reopens the list on the chosen filter and gives the grid the focus.
  void AbreMotivos();
  void B_NovoClick();
  void B_AlteraClick() override;
  void B_ExcluiClick() override;

 private:
  db::Connection& conn_;
};

// "Exportação dos Produtos Expedidos - Manual": the items of one of the orders listed under key 0
// of the list table, their shipped quantity and weight typed and written at once.
class TF_DevolucaoExportacaoProdutosManual : public TF_Single_Form {
 public:
  explicit TF_DevolucaoExportacaoProdutosManual(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_DevolucaoExportacaoProdutosManual() override;

  ui::Edit* EditPedido;
  ui::SpeedButton* b_pedido;
  ui::Label* Label4;
  data::Query Q_Item_Pedido;
  data::UpdateSQL Upd_Item_Pedido;
  data::DataSource DS_Item_Pedido{&Q_Item_Pedido};
  ui::DBGrid* DBGrid1;

  void FormShow() override;
  void EditPedidoExit();
  void b_pedidoClick();
  // Posts a pending item edit (it is written at once).
  void GravaPendente();

 private:
  db::Connection& conn_;
};

}  // namespace kapro::avulsa
