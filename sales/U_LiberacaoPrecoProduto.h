#pragma once
// "Planilha de Liberação": releases prices for many products of one customer at once, over a
// period of days; every row saved is written to the releases at once. "Produtos Padrão": the
// products the sheet always lists.
#include "framework/forms/C_Single_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "sales/liberacao/planilha_liberacao.h"

namespace kapro {

class TF_LiberacaoPrecoProduto : public TCF_Single_Form7 {
 public:
  explicit TF_LiberacaoPrecoProduto(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_LiberacaoPrecoProduto() override;

  ui::ComboBox* dblEmpresa;
  ui::Edit *NumEdit1, *NumEdit2, *NumEdit3, *NumEdit4, *RadiveDateTimeEdit1, *RadiveDateTimeEdit2;
  ui::Label *Label2, *Label5, *Label6, *Label9, *Panel1;
  ui::SpeedButton *SpeedButton2, *SpeedButton8, *SpeedButton3, *SpeedButton4, *b_execute;
  ui::SpeedButton *B_Adiciona, *B_Exclui, *b_produtos;
  ui::CheckBox* CheckBox1;
  ui::DBGrid* DTVProduto;
  data::MemTable Q_Produtos;
  data::DataSource DS_Produtos{&Q_Produtos};

  double v_codigo_representante = 0, v_codigo_cliente = 0, v_sequencial_tabela_preco = 0,
         v_sequencial_condicao_pagamento = 0, v_codigo_empresa = 0, v_variacao_unidade_vendida = 0;

  void FormShow();
  void Atualiza();
  void NumEdit1Exit();
  void NumEdit2Exit();
  void NumEdit3Exit();
  void NumEdit4Exit();
  void CheckBox1Click();
  void B_AdicionaClick();
  void B_ExcluiClick();
  void b_produtosClick();
  void SpeedButton2Click();
  void SpeedButton8Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void ColunaCodigoClick();
  // The company of the box (0: "<Todas>").
  double Empresa() const;
  bool Pronta() const;

 private:
  void CarregaProduto();
  void QuantidadeAlterada();
  void GravaLinhaAtual();
  void HabilitaBotoes();
  void HabilitaQuantidade();
  // The sheet's choice for reading (the box's company) or writing (the connection's).
  liberacao::Planilha Escolha(double empresa) const;
  db::Connection& conn_;
  std::vector<double> empresas_;
  bool parametroQuantidade_ = false;
  bool carregando_ = false;
};

class TF_LiberacaoPrecoProdutoPadrao : public TCF_Single_Form7 {
 public:
  explicit TF_LiberacaoPrecoProdutoPadrao(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_LiberacaoPrecoProdutoPadrao() override;

  ui::SpeedButton *B_Adiciona, *B_Exclui;
  ui::DBGrid* DBGrid1;
  data::MemTable Q_ProdutosPadrao;
  data::DataSource DS_ProdutosPadrao{&Q_ProdutosPadrao};

  void FormShow();
  void B_AdicionaClick();
  void B_ExcluiClick();

 private:
  db::Connection& conn_;
};

}  // namespace kapro
