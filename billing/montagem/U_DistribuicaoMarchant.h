#pragma once
// "Distribuição": the quantities of a marchant agent's order split among the agent's own
// clients, one distribution per client (payment condition) with its items (product, quantity,
// unit price); a composition is distributed by its components. "Detalhes Distribuição" edits
// one item.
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

class TF_DistribuicaoMarchant;

class TF_DistribuicaoMarchantDetalhe : public TF_DetailGrid2 {
 public:
  explicit TF_DistribuicaoMarchantDetalhe(TF_DistribuicaoMarchant& dono);
  ~TF_DistribuicaoMarchantDetalhe() override;

  ui::DBEdit *DBEdit1, *DBEdit2, *DBEdit3;
  ui::SpeedButton* b_produto;
  // What is left of one product of the order (by ordered quantities).
  data::Query Q_Produto;

  void FormShow() override;
  void DBEdit1Exit();
  void DBEdit2Exit();
  void b_produtoClick();

 private:
  void AbreProduto(const Variant& codigo);
  // The quantity is held to what is available plus the item's own earlier quantity.
  void LimitaQuantidade();
  TF_DistribuicaoMarchant& dono_;
  // The product the item had when the dialog was shown.
  Variant produtoLembrado_;
};

class TF_DistribuicaoMarchant : public TF_Single_Form {
 public:
  TF_DistribuicaoMarchant(db::Connection& conn, double romaneio, QWidget* owner = nullptr);
  ~TF_DistribuicaoMarchant() override;

  double quantidade = 0, sequencial_condicao = 0, sequencial_distribuicao = 0;

  data::Query Q_Pedido, Q_Produto, Q_Distribuicao, Q_ItemDistribuicao;
  data::UpdateSQL Upd_Distribuicao, Upd_ItemDistribuicao;
  data::DataSource DS_Pedido{&Q_Pedido}, DS_Produto{&Q_Produto}, DS_Distribuicao{&Q_Distribuicao},
      DS_ItemDistribuicao{&Q_ItemDistribuicao};

  ui::Edit *Edit_Cliente, *Edit_Condicao, *Edit_Distribuicao;
  ui::Label *Label_Cliente, *Label_Condicao, *Label_Distribuicao;
  ui::SpeedButton *b_cliente, *b_Condicao, *b_distribuicao, *b_executa, *b_desfaz;
  ui::Button *b_adiciona, *b_modifica, *b_exclui;
  ui::DBGrid *DBGrid1, *DBGrid2;
  TF_DistribuicaoMarchantDetalhe* Detalhe;

  void FormShow() override;
  void B_SairClick() override;
  void Grava();
  void Cancela();
  void Atualiza();
  void b_executaClick();
  void Edit_ClienteExit();
  void Edit_CondicaoExit();
  void Edit_DistribuicaoExit();
  void b_adicionaClick();
  void b_modificaClick();
  void b_excluiClick();
  void b_desfazClick();
  void b_clienteClick();
  void b_CondicaoClick();
  void b_distribuicaoClick();
  // The client's first distribution of the order into the header fields; false without one.
  bool CarregaDistribuicaoCliente(double cliente);
  void ValidaItensDistribuicao(bool TodasDoPedido, double distribuicao);

  db::Connection& Conexao() const { return conn_; }
  Variant Pedido() const;

 private:
  void AbreDistribuicao(double distribuicao);
  void AbreItensDistribuicao(double distribuicao);
  double PreencheDistribuicao();
  // A client must be typed; else the warning and a silent stop.
  double ClienteInformado();
  Variant PesquisaCampo(ui::Edit* campo, const std::string& sql);
  db::Connection& conn_;
  double romaneio_;
};

}  // namespace kapro
