#pragma once
// "Detalhes Item": one item of an outgoing invoice (the invoice detail form's item data set) with
// its weighings, the boxes or pieces that make up its quantity. The item value follows the
// quantity (the weight for a weight item of a meat-packing company), the price and the item's
// discount; the weighings must add up to the quantity before the next item or the close.
#include <string>

#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro::faturamento {

class TF_Faturamento_Nota_Saida_Item : public TF_DetailGrid2 {
 public:
  // `itens` the item data set's source; `nota` the invoice row whose net weight the weighings
  // keep (the billed-invoice list's invoice data set).
  TF_Faturamento_Nota_Saida_Item(db::Connection& conn, data::DataSource& itens, data::DataSet& nota,
                                 QWidget* owner = nullptr);
  ~TF_Faturamento_Nota_Saida_Item() override;

  ui::DBEdit *DBEdit1, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit2;
  ui::SpeedButton* b_produto;
  ui::DBText *DBText2, *DBText1, *DBText3;
  ui::DBRadioGroup* RadiveDBRadioGroup1;
  ui::Label *Label5, *Label7;
  ui::GroupBox* GroupBox1;
  ui::DBGrid* DBGrid1;
  ui::SpeedButton *B_Adiciona, *B_Modifica, *B_Exclui;

  data::Query Q_Item_Lote;
  data::UpdateSQL Upd_Item_Lote;
  data::DataSource DS_Item_Lote{&Q_Item_Lote};

  void FormShow() override;
  void FormClose(ui::CloseAction& action) override;
  void B_NovoClick() override;
  void b_produtoClick();
  void DBEdit1Exit();
  void Valor_Total();
  // Refuses (aborts) when the item's weighings do not add up to its quantity.
  void Verifica_Pesagens();
  void B_AdicionaClick();
  void B_ModificaClick();
  void B_ExcluiClick();

 private:
  data::DataSet& Item() const { return *MainTable; }
  void AbrePesagens();
  // The invoice's net weight moved by `diferenca`.
  void AjustaPesoNota(double diferenca);
  void PostaPesagem();
  bool Frig();
  std::string Metodo();

  db::Connection& conn_;
  data::DataSource& itens_;
  data::DataSet& nota_;
};

// The item value: quantity (or, for a FRIG company, what billing reckons the item on:
// QuantidadeValorItem) times the price less the discount, rounded to cents half to even.
double ValorItemNotaSaida(bool frig, const std::string& tipoUnidade, double quantidade, double peso,
                          double preco, double desconto);

}  // namespace kapro::faturamento
