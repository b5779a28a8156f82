#pragma once
// The inbound item's distribution dialogs: one line ("Detalhes da Distribuição Financeira")
// and the supplier's trip expenses turned into lines ("Distribuição Financiera de Despesa").
#include <functional>
#include <string>

#include "framework/forms/C_DetailGrid2.h"
#include "framework/forms/C_Global_Form.h"
#include "inbound/distribuicao_item_entrada.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

namespace pagar {
struct ContaEmpenho;
}

class TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo : public TF_DetailGrid2 {
 public:
  // `linhas` is the item form's line source; `saldo` gives the distributed and remaining values.
  TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(
      db::Connection& conn, data::DataSource& linhas,
      std::function<std::pair<double, double>()> saldo, QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo() override { DestroyControls(); }

  void FormShow() override;
  // "Novo" once the item is wholly distributed (as last refreshed) is refused.
  void B_NovoClick() override;
  // Refreshes "Distribuído R$ " and "A Distribuir R$ ".
  void Atualiza_Valores();
  // The commitment, cost object and asset by their codes, with their descriptions.
  void DBEdit2Exit();
  // The searches of the account (by the mode: direct application, unified chart, classic) and
  // of the cost object (the ones the exits accept).
  void b_empenhoClick();
  void b_objeto_custoClick();
  // verifica_conta_contabil (unified chart of accounts): the line's account of the invoice's
  // company decides its cost object: the only one linked is taken and closed, an account
  // without cost centres (or no account) clears and closes it, any other opens it. Gives the
  // account's facts.
  pagar::ContaEmpenho verifica_conta_contabil(data::DataSet& linha, const Variant& empresa);
  void DBEdit1Exit();
  void DBEdit4Exit();

  ui::DBEdit *DBEdit3, *DBEdit2, *DBEdit1, *DBEdit4;
  ui::SpeedButton *b_empenho, *b_objeto_custo;
  ui::DBEdit *edtQuantidadeComb, *edtKMAtual, *DBEditQTOS, *DBEditNROS, *DBEdit5, *DBEdit6;
  ui::GroupBox *gpbFrotas, *grpManutencaoIndustrial, *gpOrdemServicoFrotas;
  ui::Label *DBText3, *DBText4;
  // The groups the line shows (set by the item form before each opening), whose checks the
  // line takes; OrdemServicoFrotas: the category asks for a fleet order.
  entrada::GruposDistribuicao Grupos;
  bool OrdemServicoFrotas = false;
  // The item's QUANTIDADE_CONVERSAO, proposed as a new line's order quantity.
  double QuantidadeItem = 0;
  // The item's box "Aplicação Direta": the account must be one of the material's group.
  bool AplicacaoDireta = false;
  // The invoice's company, whose chart the accounts belong to.
  Variant Empresa;

 private:
  // The classic accounts' condition on an expense item P of group GE for the company.
  static std::string CondicaoClassica(const std::string& empresa);
  // The condition on a cost object O that the line's exit and search take.
  std::string CondicaoObjetos(const data::DataSet& linha, const pagar::ContaEmpenho& conta) const;

  db::Connection& conn_;
  data::DataSource& ds_;
  std::function<std::pair<double, double>()> saldo_;
  std::pair<double, double> saldoMostrado_;  // distributed and left, as last shown
  QWidget* linhaBem_ = nullptr;
};

class TF_Nota_Entrada_Detalhe_Item_Despesa_Novo : public TF_Global_Form {
 public:
  TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Item_Despesa_Novo() override { DestroyControls(); }

  // Lists the supplier's pending expenses for the company.
  void Abre(double empresa, double fornecedor);
  // One line per ticked expense for `item`, then the dialog closes.
  void btnGravarClick(const data::DataSet& item);
  void AtualizaTotal();

  // The search: the column whose caption ComboCampo shows, compared by the operator of
  // ComboBox2 with edPesquisa ("Valor Inválido!" for a numeric column and a text that is no
  // number). A search that changes the query reloads it, which clears every tick.
  void btnLocalizarClick();
  // The comparison of `operador` for a value bound as :PESQUISA; `valor` takes the "%" the
  // operator adds.
  static std::string Predicado(const std::string& operador, std::string& valor);
  // Reloads the expenses with the extra condition (bound to `valor`), or without any when empty.
  void AplicaFiltro(const std::string& Condicao, const Variant& valor = Variant());

  data::Query Q_ViagemDespesa;
  data::DataSource ds_ViagemDespesa{&Q_ViagemDespesa};
  ui::DBGrid* grdClientes;
  ui::Label* lblTotal;
  ui::SpeedButton *btnGravar, *btnLocalizar;
  ui::ComboBox *ComboCampo, *ComboBox2;
  ui::Edit* edPesquisa;

 private:
  db::Connection& conn_;
  double empresa_ = 0, fornecedor_ = 0;
  std::string ultimaBusca_;  // the statement and value the rows were read with
  // Rows are being ticked or read in a loop: the total waits for its end.
  bool emLote_ = false;
};

}  // namespace kapro
