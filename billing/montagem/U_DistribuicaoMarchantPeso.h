#pragma once
// "Distribuição": the goods of a marchant's order split by weight among its final customers,
// one distribution per customer (payment condition and collection species) with its items
// (product, quantity, weight, unit price); the item weight is proposed from the product's, the
// shipped or the still-to-distribute average. "Detalhes Distribuição" edits one item.
#include "framework/forms/C_DetailGrid2.h"
#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_DistribuicaoMarchantPeso;

class TF_DistribuicaoMarchantDetalhePeso : public TF_DetailGrid2 {
 public:
  explicit TF_DistribuicaoMarchantDetalhePeso(TF_DistribuicaoMarchantPeso& dono);
  ~TF_DistribuicaoMarchantDetalhePeso() override;

  ui::DBEdit *edtProduto, *edtQuantidade, *edtPeso, *edtValorUnitario;
  ui::SpeedButton* btnProduto;
  // What is left of one product of the order (by ordered quantities).
  data::Query Q_Produto;

  void FormShow() override;
  // The product must still have something to distribute; an empty code drops the item.
  void edtProdutoExit();
  // The quantity is held to what is available; then the weight is proposed.
  void edtQuantidadeExit();
  void btnProdutoClick();

 private:
  void AbreProduto(const Variant& codigo);
  TF_DistribuicaoMarchantPeso& dono_;
};

class TF_DistribuicaoMarchantPeso : public TF_Single_Form {
 public:
  TF_DistribuicaoMarchantPeso(db::Connection& conn, double romaneio, QWidget* owner = nullptr);
  ~TF_DistribuicaoMarchantPeso() override;

  // The quantity of the item being changed (0 for a new one), the payment condition last
  // checked and the distribution being edited.
  double quantidade = 0, sequencial_condicao = 0, sequencial_distribuicao = 0;

  data::Query Q_Pedido, Q_Produto, Q_Distribuicao, Q_ItemDistribuicao;
  data::UpdateSQL Upd_Distribuicao, Upd_ItemDistribuicao;
  data::DataSource DS_Pedido{&Q_Pedido}, DS_Produto{&Q_Produto}, DS_Distribuicao{&Q_Distribuicao},
      DS_ItemDistribuicao{&Q_ItemDistribuicao};

  ui::Edit *Edit_Cliente, *Edit_Condicao, *Edit_Distribuicao, *Edit_Especie;
  ui::Label *lblCliente, *lblCondicao, *lblDistribuicao, *lblEspecie;
  ui::SpeedButton *btnCliente, *btnCondicao, *btnDistribuicao, *btnEspecie, *btnAtualiza,
      *btnDesfazer;
  ui::Button *btnAdiciona, *btnModifica, *btnExclui;
  ui::RadioGroup* rgPeso;
  ui::DBGrid *grdProdutos, *grdItens;
  TF_DistribuicaoMarchantDetalhePeso* Detalhe;

  void FormShow() override;
  void FormKeyDown(int key);
  void B_SairClick() override;
  // Saves the distribution header (a new one while the distribution field is hidden or 0).
  void Grava();
  void Cancela();
  // The products still to distribute, again.
  void Atualiza();
  // Products, distribution and items again (F9).
  void btnAtualizaClick();
  void Edit_ClienteExit();
  void Edit_CondicaoExit();
  void Edit_EspecieExit();
  void Edit_DistribuicaoExit();
  void btnAdicionaClick();
  void btnModificaClick();
  void btnExcluiClick();
  void btnDesfazerClick();
  void btnClienteClick();
  void btnCondicaoClick();
  void btnEspecieClick();
  void btnDistribuicaoClick();
  // Mode 0: the distribution of the distribution field must hold items; mode 1: the order's
  // distributions without items are deleted.
  void validaItensDistribuicao(int modo);

  db::Connection& Conexao() const { return conn_; }
  Variant Pedido() const;

 private:
  void AbreDistribuicao();
  void AbreItens(double distribuicao);
  Variant PesquisaCampo(ui::Edit* campo, const std::string& sql);
  db::Connection& conn_;
  double romaneio_;
};

}  // namespace kapro
