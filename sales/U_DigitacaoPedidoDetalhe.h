#pragma once
// "Detalhe Pedido": one sales order typed, priced, checked against the customer's credit,
// closed and reopened. The order list opens it on the order it stands on (or on a new one) and
// stays alive meanwhile: its company's sales parameters, its filter kind and its origin rule
// the form; the items are posted through the posting rules and written at once.
#include <QColor>
#include <QTabWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"
#include "sales/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/U_LiberacaoPreco.h"
#include "sales/pedido_regras.h"

namespace kapro {

namespace lista {
class TF_DigitacaoPedido;
}
namespace pedido {
struct Tabela;
}

class TF_DigitacaoPedidoDetalhe : public TF_DetailGrid5 {
 public:
  TF_DigitacaoPedidoDetalhe(db::Connection& conn, lista::TF_DigitacaoPedido& lista,
                            QWidget* owner = nullptr);
  ~TF_DigitacaoPedidoDetalhe() override;

  // The order record the form edits, with its update statement and the checks of its save.
  data::Query Q_Pedido;
  data::UpdateSQL UPD_Pedido;
  data::DataSource DS_Pedido{&Q_Pedido};
  // Reads the order of that key (0: none, for a new order) with its situation texts.
  void AbrePedido(double sequencialPedido);
  // Opens the order of that key for a change, or a new order for a null key, and shows the
  // form modally on it.
  void Abre(const Variant& pedido);
  // The order's price table negotiates a quantity per order (mix of products) or per item.
  bool vExibirQtdeNegociadaMixProduto = false, vQtdeNegociadaPorItem = false;
  std::string vCalculoFaturamento;  // configuration CALCULO_FATURAMENTO
  // A sales parameter of the list's company (0 without the company's row).
  double Parametro(const char* campo);

  QTabWidget* PageControl1;
  std::map<std::string, ui::DBEdit*> Edits;  // header and tab edits by control name
  ui::Label* txtSituacaoPedido;
  ui::SpeedButton* B_FecharPedido;
  ui::CheckBox* CheckBox1;  // "Data Entrega"
  ui::GroupBox* gbSituacaoCliente;
  std::map<std::string, ui::Label*> Credito;  // dbLimiteCreditoC, dbSaldoC, ...
  ui::Button* B_SolicitaCredito;
  // The logo of the outside supplier that analyses the customer's credit.
  ui::Panel* pnlLogoAnaliseCredito;
  ui::Label* imgFoto;
  // Snapshot mode (UTILIZA_LIMITE_CREDITO_RPL 1, fixed at show): the snapshot's remark and its
  // refresh on demand.
  bool vUtilizaLimiteCreditoRpl = false;
  ui::Label* dbObsAtualizacaoLimiteCredito;
  ui::Button* btnAtualizaLimiteCredito;
  void btnAtualizaLimiteCreditoClick();
  ui::GroupBox* gbQtdeNegociadaMixProduto;
  ui::DBText* DBText9;  // remainder of the mix
  ui::Button* btnCalcular;
  ui::DBGrid* cxGridItensDBTV;
  ui::Button* B_Adiciona;
  ui::Button* B_Altera;
  ui::Button* B_Exclui;
  ui::Label* lblPeso;
  ui::Label* pnlMensagemGrid;  // an item priced below its minimum
  // The minimum price of each item for the quantity in force (shown in "Preço Mínimo").
  void AtualizaPrecoMinimoGrid();
  ui::DBCheckBox* chkCobrarFrete;
  // The delivery place: the customer's own address or one of its places.
  ui::CheckBox* check_enderecoprincipal;
  ui::CheckBox* check_outro;
  ui::SpeedButton* B_Local_Entrega;
  // The customer's address (DBText25 ... DBText29) and the place's texts (lb_..._local_entrega).
  std::map<std::string, ui::Label*> LocalEntrega;
  void check_enderecoprincipalClick();
  void check_outroClick();
  void B_Local_EntregaClick();
  // The place's district, city, postal code and state beside the chosen place.
  void DBLookupComboBox2Exit();
  // The invoice number and series reserved for the order: shown for companies of country 5860
  // when the order's category reserves numbers (a stored order).
  ui::Panel* pnlNumeroReservado;
  void ExibeNumeroReservado();
  // Opened from the load list's order editing (the billing screen): no new order from here.
  bool FEdicaoDoRomaneio = false;
  // The returned invoice of an order that replaces missing products.
  ui::Panel* pnlNotaDevolucao;
  ui::SpeedButton* b_nota_dev;
  void b_nota_devClick();
  void DBNotaDevolucaoExit();
  ui::SpeedButton* b_porto;
  void b_portoClick();
  ui::SpeedButton* SpeedButton4;  // the remittance customer's search
  void SpeedButton4Click();
  ui::Panel* tabRemessaContaOrdemPanelSituacaoSEFAZ;
  // The remittance customer's tax-registry block shown on its tab.
  void ConsultaClienteNotaRemessaSituacaoSEFAZ();
  // A child order's purchase order number is written at once while its invoice is not an
  // authorised NF-e.
  void DBEdit12Exit();
  bool PedidoClienteEditavel();
  QWidget* Tab_Exp;
  QWidget* tabRemessaContaOrdem;
  // Observations of the order: shipping, order, invoice body and billing.
  ui::DBMemo* DBMemo1;
  ui::DBMemo* DBMemo2;
  ui::DBMemo* DBMemo3;
  ui::DBMemo* DBMemo5;
  ui::DBMemo* DBMemo6;  // the remittance invoice's remark
  ui::GroupBox* gbObservacaoCorpoNota;
  ui::GroupBox* gbObservacaoFaturamento;
  ui::CheckBox* ckbDistribuicaoRede;
  QWidget* tabDistribuicaoRede;
  QWidget* tabComissao;
  ui::DBGrid* cxGridComissao;
  ui::Label* lblTotalComissao;
  data::Query Q_ItemComissao;
  data::DataSource DS_ItemComissao{&Q_ItemComissao};
  // The redelivery reports of the order, newest first.
  QTabWidget* PgC_LocalEntrega;
  QWidget* TbS_HistoricoReentrega;
  data::Query Q_HistoricoReentrega;
  data::DataSource DS_HistoricoReentrega{&Q_HistoricoReentrega};
  bool v_gerado_automatico_ordem_transferencia = false;
  // The item grid's pop-up menu: add, change (no command of its own) and delete; the cut and
  // occurrence-report entries stay hidden.
  ui::PopupMenu* PopupMenu5;
  ui::MenuItem* Adiciona2;
  ui::MenuItem* Modifica2;
  ui::MenuItem* Exclui2;
  ui::MenuItem* ListadeCortesdeProdutos1;
  ui::MenuItem* CortarProduto1;
  ui::MenuItem* IncluirProdutodoBoletimOcorrncia1;
  ui::MenuItem* IncluirProdutoComposio1;
  // Price release of the current item, for users with the right to release sale prices.
  ui::Button* btnLiberarPrecoVenda;
  bool vPERMITE_LIBERAR_PRECO_VENDA = false;
  TF_LiberacaoPreco* F_LiberacaoPreco;  // owned by the form
  void btnLiberarPrecoVendaClick();
  ui::SpeedButton* B_Cliente;
  ui::SpeedButton* B_Categoria;
  // The header's search buttons by name (b_representante, B_Cliente, b_secao, B_Categoria,
  // B_TabelaPreco, B_CondicaoPagamento, B_EspeciePagamento, b_EquipeVenda).
  std::map<std::string, ui::SpeedButton*> Botoes;
  ui::Panel* Panel_EquipeVenda;
  void b_representanteClick();
  // The session user as representative: his own new orders, and whether he may type others'.
  void RepresentanteDigitando();
  bool vRepresentanteDigitando = false;
  std::string vTipoRepresentante;
  void b_EquipeVendaClick();
  // The sales team typed: its key and description when it is one of the user's, else none.
  void dbEquipeVendaExit();
  void b_secaoClick();
  void B_TabelaPrecoClick();
  void B_CondicaoPagamentoClick();
  void B_EspeciePagamentoClick();
  // The customer's tax-registry situation for the order and its enabling by hand.
  ui::GroupBox* gbConsultaSefaz;
  ui::Label* txtSituacaoConsultaSefaz;
  ui::Button* btnHabilitaPedido;

  data::Query Q_Item_Pedido;
  data::UpdateSQL UpdQ_Item_Pedido;
  data::DataSource DSQ_Item_Pedido{&Q_Item_Pedido};
  // The store-chain distribution: one row per item, a quantity column per store of the chain.
  data::Query Q_ItemDistribuicaoRede;
  data::UpdateSQL UPD_ItemDistribuicaoRede;
  data::DataSource DS_ItemDistribuicaoRede{&Q_ItemDistribuicaoRede};
  ui::DBGrid* cxGridDistribuicaoRede;
  ui::Button* btnDestinos;
  void btnDestinosClick();
  // Completes the items' distribution rows and builds a quantity column per store.
  void MontaGradeDistribuicaoRede();
  // The current row's distributed total with `novoValor` in slot `coluna`.
  double calculaTotalDistribuido(const Variant& novoValor, int coluna);
  // The order is a store order generated by a distributed order.
  bool PedidoFilhoDistribuicao();
  // Product cuts of the order's items (when the company cuts orders).
  ui::Button* btnListaCortesProdutos;
  ui::Button* btnCortarProdutoPedido;
  void btnListaCortesProdutosClick();
  void btnCortarProdutoPedidoClick();
  // An item with picked batches cannot be cut.
  bool ValidaItemSemExpedicao(const Variant& item);
  void ExecutaCorte(const std::function<void()>& corte);

  // Form state (see the order's lifecycle).
  bool sair = false, GravandoPedido = false, FechandoPedido = false, permiteFechar = true;
  bool exibeMensagem = true;
  bool vExecutouAtualizacaoLimiteCredCliente = false;
  int especie_pagamento_cliente = 0;
  int limite_itens_pedido = 0;
  // Readiness of a new order's header fields: once all hold, leaving a header field opens
  // item entry.
  bool Agente_OK = false, Cliente_OK = false, Secao_OK = false, Categoria_OK = false,
       TabelaPreco_OK = false, CondicaoPagamento_OK = false, EspeciePagamento_OK = false,
       NotaDevolucao_Ok = true, DataEntrega_OK = true, QuantidadePrevista_OK = true;
  // The exit running was the clerk's move to another field of the form (Tab, Enter, a click).
  bool focoEscolhido = false;
  double vcodClienteAntigo = 0, vcodClienteNovo = 0;
  ui::Label* Label20;  // "Limite p/ Pedido" or "Limite p/ Dia"
  pedido::LinhaCredito CreditoCliente;

  // The order list and the connection, for the item form.
  lista::TF_DigitacaoPedido& Lista() { return lista_; }
  db::Connection& Conexao() { return conn_; }

  void FormShow() override;
  // The charge kind of a stored order must be the customer's, or the representative's when
  // the customer has none of its own.
  void FormActivate() override;
  void FormClose(ui::CloseAction& action) override;
  // Checks the order, offers to close it when it is on no load list, saves and leaves.
  void B_GravaClick() override;
  // Leaving the form (the close query checks what an open order still lacks).
  void B_SairClick() override;
  // The delivery date is typed while "Data Entrega" is ticked; unticked it is cleared.
  void HabilitaDataEntrega();
  void RadiveDBDateTimeEdit1Exit();
  ui::Panel* pnlSituacaoPagamento;        // the card payment's situation
  ui::SpeedButton* btnSituacaoPagamento;  // its transaction history
  void btnSituacaoPagamentoClick();
  // Before a card order of a species served by the payment-link service is closed: the order
  // saved (and edited again) and its payment link requested; a failure raises "Erro ao comunicar
  // com a Cielo " and the service's text, and the order is not closed.
  void GeraSuperLinkCartao();
  // The customer that requires its purchase order number on the invoice must have it typed.
  void ValidaPedidoCliente();
  // An open order already on a load list is closed on saving or leaving.
  void ValidaFecharAutomatico();
  // Orders generated by a transfer order are only looked at.
  void VerificaOrdemTransferencia();
  void BloqueiaPedidoTransferencia();
  void PageControl1Change();
  // The observations of a child order of a distributed order stay editable.
  void HabilitaObservacoesDistribuicao();
  void ckbDistribuicaoRedeClick();
  void AbreComissoes();
  // The export tab (category EXP or foreign customer) and the remittance tab (category that
  // issues a remittance invoice); a hidden tab clears what it holds.
  void ConfiguraAbasCategoria();
  // The first freight mode offered to a new order, with its charged-freight setting.
  void ModalidadeFretePadrao();
  // Freight is charged to the customer only in modes 0 and 3.
  void dblkModalidadeFreteCloseUp();
  // The freight value is typed only while the freight is charged.
  void cxDBCheckBox1PropertiesChange();
  void DBEdit14Exit();
  // The remittance customer must be one of the order's representative.
  void DBEdit15Exit();
  // Reads the delivery places of the order's customer (with the place's texts or without)
  // and shows the customer's address and the chosen place.
  void AbreLocalEntrega(bool comTextos);
  // A redelivered order shows its redelivery reports when it has any.
  void AbreHistoricoReentrega();
  // Whether the category's orders consult the customer's tax registry (the company consulting
  // for orders at all).
  bool ativaConsultaSEFAZ(const Variant& categoriaPedido);
  void B_ClienteClick();
  void B_CategoriaClick();
  // Enables an order whose customer the consult could not confirm, with a reason.
  void btnHabilitaPedidoClick();
  bool alterarPedido();
  void atualizaSituacao();
  void HabilitaEdicaoPedido();
  // The order has an NF-e still being typed (situation "D").
  bool NotaEmDigitacao();
  void AtualizaBotaoFechar();
  // The price table the customer brings or the user types: its sequence, quantity rule and
  // unit variation, and the negotiated-quantity box that rule shows.
  void PoeTabela(const pedido::Tabela& t);
  void AtualizaCreditoCliente();
  void AbreItens();
  void B_FecharPedidoClick();
  void FecharPedido();
  void ReabrirPedido();
  // Minimum order value of the charge kind; a refusal stops the action.
  void ValidaPedidoMinimo();
  void edtQuantidadePrevistaExit();
  // Reprices every item to its minimum for the quantity the order reached (one transaction).
  void btnCalcularClick();
  // The item count (factor quantity) of the order's items that are not cancelled, to the unit
  // (ties to even).
  double TotalQuantidadeItens();
  // RESTANTE_MIX_PRODUTO := the forecast less the items' quantity, never below 0; the order is
  // being edited or inserted.
  void AtualizaRestanteMix();
  void B_SolicitaCreditoClick();
  // Header exits: representative, customer, category, payment condition, charge kind.
  void DBEdit1Exit();
  void DBEdit4Exit();
  void DBEdit3Exit();
  void DBEdit6Exit();
  void DBEdit11Exit();
  // Price table and commercial section typed on the header.
  void DBEdit5Exit();
  void DBEdit9Exit();
  // The dollar index of the order's table (companies of country 5860; 0 otherwise).
  void ValidaIndiceDolar();
  // Whether the order's values are in the foreign currency of its table's dollar index.
  bool ValoresEmMoedaEstrangeira();
  // The discounts tab as the representative and the customer allow it.
  void Visualiza_Descontos();
  QWidget* TabSheet1;
  ui::Label* Label34;  // the Suframa notice
  double vIndiceDolar = 0;
  // The payment condition is typed only while the order has no saved item.
  void HabilitaCondicaoPagamento();
  void B_AdicionaClick();
  void B_AlteraClick();
  void B_ExcluiClick();
  // The posting rules of an item (BeforePost of Q_Item_Pedido).
  void Q_Item_PedidoBeforePost();
  // What the platform's grouping carries of the item changed (its billing columns, product,
  // quantity, or its price with the billing criterion in use).
  bool MudouParaAgrupamento() const;
  // The refusal of changing an item of `pedido` under the grouping; null when none.
  const char* RecusaAgrupamento(const Variant& pedido);
  // An existing item is being changed (the change command), not a new one added.
  bool modifica_item = false;
  // After an item shipped by weight ("L") is posted, when the company cuts orders: a quantity
  // above the stock available for sale in the item dialog (plus the item's quantity before a
  // change) is announced as going to the order cuts.
  void AvisaEstoqueInsuficiente();
  bool UltrapassouLimiteCredito(double valorPendente, bool atualizaItem);
  bool UltrapassouLimitePedido(double valorPendente);
  // The credit gate: the refusal of the credit, per-order or per-day limit, or null.
  const char* RecusaCredito(double valorPendente, bool atualizaItem);
  bool UltrapassouLimiteDia(double valorPendente);

 private:
  Variant Pedido(const char* campo);
  // Orders are typed by sales team (the list's filter kind), else by sales region.
  bool PorEquipe() const;
  // Writes a column of the order record, in edit state.
  void Poe(const char* campo, const Variant& valor);
  bool PedidoNovo();
  // The order rebuilt around the customer that passed the customer exit's checks.
  void CarregaCliente(bool alterado);
  void CarregaClienteRegiao();
  void PoeEspecie(const Variant& especie);
  // For a new order whose header is ready, item entry; else the field before the first one
  // missing takes the focus, unless the clerk has just moved it to a field of his choice.
  void CabecalhoCompleto();
  // Runs a header field's exit as the field loses the focus.
  void SaiDoCampo(QWidget* campo, void (TF_DigitacaoPedidoDetalhe::*saida)());
  // The delivery options, the place's search and lookup as the ticked option and the order's
  // state allow.
  void OpcoesLocalEntrega();
  // The commercial section's field, shown for customers that buy by section.
  void MostraSecao(bool visivel);
  // The search dialog over a statement: the value of column `resultado` of the row chosen.
  Variant Pesquisa(const std::string& sql, int resultado, int coluna, int operador);
  // Reopens the distribution grid with a column per store of the order's slots.
  void AbreDistribuicao();
  void PostaDistribuicao();
  // The cut commands for the current item.
  void HabilitaCortes();
  void Foca(const char* controle);
  // The list's checks of the order record: how they reach this form's controls (bound once),
  // and the form's state they read (before each post).
  void LigaLista();
  void InformaLista();
  void Recusa(const pedido::Recusa& r);
  void ComandoItem(const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& comando);
  db::Connection& conn_;
  lista::TF_DigitacaoPedido& lista_;
  bool lendo_ = false;        // the order is being read: its save checks do not apply
  double valorAntes_ = 0;     // the item's value before the change being posted
  bool multiTabela_ = false;  // MULTI_TABELA_APP_PEDIDO: items show their own price table
  std::map<double, double> precoMinimo_;  // item key -> minimum price shown
  std::vector<QColor> coresItens_;        // the font of each item row (invalid: default)
};

// The billing screen's order editing: the order of that company and key changed in the order
// form over a list of its company, typing no other order; refused for a company the session may
// not use.
void EditaPedidoDoRomaneio(db::Connection& conn, double empresa, double pedido,
                           QWidget* owner = nullptr);

// Keeps the order forms' registration in a library that links this folder.
void VinculaFormsPedido();

}  // namespace kapro
