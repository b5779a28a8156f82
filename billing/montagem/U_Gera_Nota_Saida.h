#pragma once
// "Gera Nota Fiscal": invoices of one load list built by hand (a marchant's load distributed
// among other customers, or an ordinary one): a header for a customer and category, then items
// product by product from what the load list still has to invoice. "Detalhes do Produto" adds
// one item.
#include <functional>
#include <string>

#include "billing/montagem/gera_nota_saida.h"
#include "framework/forms/C_Filter.h"
#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Gera_Nota_Saida;

class TF_Gera_Nota_Saida_Produto : public TFilter {
 public:
  explicit TF_Gera_Nota_Saida_Produto(TF_Gera_Nota_Saida& dono);
  ~TF_Gera_Nota_Saida_Produto() override { DestroyControls(); }

  ui::Edit *DBEdit1, *DBEdit2, *DBEdit3;
  ui::Label* DBText1;
  ui::SpeedButton* b_cliente;
  // The item the product code proposed (none until then).
  montagem::ItemNota item;
  bool proposto = false;

  // The product's quantity, price and discount, once: a changed code looks nothing up again.
  void DBEdit1Exit();
  void b_clienteClick();
  // Saves the item; a refusal keeps the dialog open.
  void B_OKClick() override;

 private:
  TF_Gera_Nota_Saida& dono_;
};

class TF_Gera_Nota_Saida : public TF_Single_Form {
 public:
  // `dataFaturamento`: the billing date of the billing form ("dd/mm/yyyy").
  TF_Gera_Nota_Saida(db::Connection& conn, double romaneio, double empresaAtual,
                     const std::string& dataFaturamento, QWidget* owner = nullptr);
  ~TF_Gera_Nota_Saida() override;

  // "&Detalhes": the billed invoices of the load list (the billing form's).
  std::function<void()> MostraNotasFaturadas;

  ui::Edit *Edit2, *Edit3, *RadiveDateTimeEdit2, *RadiveDateTimeEdit1;
  ui::Label *Label4, *Label7, *Label8, *DBText1, *DBText2, *DBText3, *DBText4;
  ui::CheckBox* CheckBox1;
  ui::SpeedButton *b_cliente, *b_categoria;
  ui::Button *b_executa, *SpeedButton1, *SpeedButton2, *SpeedButton3, *b_Detalhe;
  ui::DBGrid *DBGrid1, *DBGrid2;
  data::Query Q_Item_Pedido, Q_Item_Saida;
  data::DataSource DS_Item_Pedido{&Q_Item_Pedido}, DS_Item_Saida{&Q_Item_Saida};
  montagem::GeracaoNotas geracao;

  void FormShow() override;
  // "Deseja Sair?", then the empty invoices deleted; too few invoices keep the form open.
  void B_SairClick() override;
  void Edit2Exit();
  void Edit3Exit();
  void b_clienteClick();
  void b_categoriaClick();
  void b_executaClick();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void b_DetalheClick();
  // The load list's items still to invoice (on the same product) and the invoice's items.
  void AtivaQuery();

  db::Connection& Conexao() const { return conn_; }
  double Cliente() const;
  double Categoria() const;

 private:
  void Estado(bool preenchendo);
  db::Connection& conn_;
  double empresaAtual_;
  std::string dataFaturamento_;
};

}  // namespace kapro
