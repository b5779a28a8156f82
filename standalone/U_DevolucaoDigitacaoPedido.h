#pragma once
// "Digitação Pedido": the order a goods return enters for re-billing or a bonus. The order is the
// goods-return wizard's Q_Pedido (its defaults and save checks are the wizard's); here the user
// types its company, region or sales team, representative, customer, section, category, price
// table, payment condition and charge kind, and the returned products become its items, each
// checked against the price table. Closing removes an order left without items or with
// zero-valued ones, and after a save makes the load list of the orders entered.
#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "standalone/pedido_devolucao.h"

namespace kapro::avulsa {

class TF_DevolucaoMercadoriaAssistente;

// The colour of the price-table edit of an order that has items (button face).
inline const QColor kCorTabelaComItens{240, 240, 240};

class TF_DevolucaoDigitacaoPedido : public TF_DetailGrid2 {
 public:
  TF_DevolucaoDigitacaoPedido(db::Connection& conn, TF_DevolucaoMercadoriaAssistente& assistente,
                              QWidget* owner = nullptr);
  ~TF_DevolucaoDigitacaoPedido() override;

  // Header (bound to the wizard's DS_Pedido).
  ui::DBEdit *edtEmpresa, *edtRegiao, *edtEquipe, *edtRepresentante, *edtCliente, *edtSecao,
      *edtCategoria, *edtTabela, *edtCondicao, *edtEspecie, *edtDataEntrega;
  ui::SpeedButton *b_empresa, *b_regiao, *b_equipe, *b_representante, *b_cliente, *b_secao,
      *b_categoria, *b_tabela, *b_condicao, *b_especie;
  ui::DBText *txtRazaoSocial, *txtRegiao, *txtEquipe, *txtRepresentante, *txtCliente, *txtSecao,
      *txtCategoria, *txtTabela, *txtCondicao, *txtEspecie, *txtNumeroPedido, *txtEmissao;
  ui::Panel *pnlRegiao, *pnlEquipe, *pnlSecao;
  ui::CheckBox* ckDataEntrega;
  ui::PageControl* PageControl1;
  ui::TabSheet *tsObservacoes, *tsDescontos;
  ui::DBMemo *memObservacao, *memObservacaoNota;
  ui::Memo* memObservacaoRomaneio;  // "Obs. Romaneio": the load list's remarks
  ui::DBEdit *edtDescontoPromocional, *edtDescontoEspecial, *edtDescontoFinanceiro;
  ui::Label *lblDescontoPromocional, *lblDescontoEspecial, *lblDescontoFinanceiro;
  // "Situação do Cliente ": credit, debt, pending orders and balance; "Peso Total Pedido".
  ui::GroupBox* gbSituacao;
  ui::Label *lblLimiteCredito, *lblLimiteDebito, *lblLimitePedido, *lblPedidosPendentes, *lblSaldo,
      *lblSituacaoCliente, *lblPeso;
  // Items.
  ui::SpeedButton *b_adiciona, *b_Composicao, *SpeedButton4, *b_devolucao;
  ui::DBGrid* DBGrid1;
  data::Query Q_Item_Pedido;
  data::UpdateSQL Upd_Item_Pedido;
  data::DataSource DS_Item_Pedido{&Q_Item_Pedido};

  ParametrosPedido parametros;
  PermissaoPedido permissao;
  int vFiltroCategoriaVenda = 0;
  std::string vFiltro_digitacao_pedido;
  bool tabela_preco_descentralizada = false;
  int LimiteItensPedido = 0;
  int especie_pagamento_cliente = 0;
  bool vRepresentanteDigitando = false;
  double vCodigoRepresentanteConectado = 0;
  std::string vTipoRepresentante;
  bool efetivado = false;
  bool Historico_Pedido = false;
  bool sair = false;
  int sequencial_linha = 0;

  // Shows the order with every control disabled but the exit (the approval's "&Pedido").
  void Consulta(bool somenteLeitura);

  void FormShow() override;
  void FormClose(ui::CloseAction& action) override;
  void B_GravaClick() override;
  void B_NovoClick() override;

  // Exit checks of the header's codes; a refusal shows its message and aborts.
  void EmpresaExit();
  void RegiaoExit();
  void RepresentanteExit();
  void ClienteExit();
  void CategoriaExit();
  void TabelaExit();
  void CondicaoExit();
  void EspecieExit();
  void SecaoExit();
  void EquipeExit();
  // The discounts tab by what the representative may grant and the customer may get.
  void Visualiza_Descontos();
  // Reopens the customer's credit box and the weight.
  void AbreSituacaoCliente();

  // "&Adiciona Itens": the order saved and linked to the return, the returned products its items.
  void b_adicionaClick();
  // "&Composição": the current item replaced by its product's components.
  void b_ComposicaoClick();
  // Deletes the current item at once.
  void SpeedButton4Click();
  // The checks of an item being posted (unit, item count, price table, table value).
  void Q_Item_PedidoBeforePost();

 private:
  void Pesquisa(ui::DBEdit* edit, const std::string& sql, int resultado,
                const std::function<void()>& saida);
  void LigaCampo(ui::DBEdit* edit, ui::SpeedButton* botao, const std::function<void()>& pesquisa,
                 const std::function<void()>& saida, bool sempre);
  void AbreItens();
  // The item grid's columns, the billing ones shown when the company bills by criteria.
  void ColunasItens(bool faturamento);
  data::Query& Pedido() const;
  // The return's company (the order's when no goods-return form is open) and its kind.
  Variant EmpresaDevolucao() const;
  bool Refaturamento() const;
  bool somente_leitura_ = false;
  Variant Campo(const char* nome) const;
  void Grava(const char* nome, const Variant& valor);
  bool Alterado() const;
  db::Connection& conn_;
  TF_DevolucaoMercadoriaAssistente& assistente_;
};

extern TF_DevolucaoDigitacaoPedido* F_DevolucaoDigitacaoPedido;

}  // namespace kapro::avulsa
