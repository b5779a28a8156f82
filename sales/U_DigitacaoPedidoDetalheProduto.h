#pragma once
// "Detalhe Itens": one item of a sales order typed, changed or deleted in the order form's own
// item data set: product and price table, shipping mode and measure, quantity, price and total,
// the commercial stock, a FIFO campaign, the customer's codes; the shipping criteria with the
// box and pallet reservations, the billing criteria, a free text and the export references.
// The order form calls four of its checks while it saves the item.
#include <memory>
#include <string>

#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "sales/itens/item_pedido_regras.h"

namespace kapro {

class TF_DigitacaoPedidoDetalhe;
class TF_DigitacaoPedidoDetalheProdutoExportacao;

class TF_DigitacaoPedidoDetalheProduto : public TF_DetailGrid5 {
 public:
  explicit TF_DigitacaoPedidoDetalheProduto(TF_DigitacaoPedidoDetalhe& pedido);
  ~TF_DigitacaoPedidoDetalheProduto() override;

  // Form state.
  double sequencial_produto = 0;
  double vSequencialTabelaPreco = 0;
  bool vMultiTabelaAppPedido = false;
  double Codigo_Almoxarifado = 0;
  std::string Old_produto, New_produto;
  double Old_quantidade = 0, New_quantidade = 0;
  double quantidade_pedido = 0;
  int situacao_alteracao = 0, peso_anterior = 0;
  bool AlteraPreco = true;
  bool Gravou = false;
  // An item was saved by "&Novo": the blank item after it is not one to save.
  bool GravouPeloNovo = false;
  double xPeso = 0, MediaPeso = 0;
  int MediaQuantidade = 0;
  double Quantidade = 0;
  double v_preco_tabela = 0;
  std::string vUnidadeMedida = "UN";
  int vVisualizaCriterioFat = 0;
  double OldComissao = 0;

  ui::PageControl* PageControl1;
  ui::TabSheet *TabGeral, *TabCriterioExpedicao, *TabCriterioFaturamento, *TabObservacao,
      *TabExportacao;
  // "Geral".
  ui::DBEdit* Codigo_Produto;
  ui::SpeedButton* B_Produto;
  ui::DBText* lblNomeProduto;
  ui::DBRadioGroup* rgModoEmbarque;
  ui::DBRadioGroup* dbRgTipoUnidadeMedida;
  ui::DBRadioGroup* rgTipoVenda;
  ui::DBEdit* DBEdit2;  // quantity
  ui::Panel* pnlRefaturamento;
  ui::DBEdit* edtQtdeExpedido;
  ui::Label *lbDescMedia, *lbMedia;
  ui::DBEdit* DBEdit3;  // unit price
  ui::Label* lb_descricao_preco;
  ui::DBEdit* DBEditDesconto;
  ui::DBText* DBTextTotal;
  ui::Panel* pnlComissao;
  ui::DBEdit* DBEdit1;  // commission
  ui::Panel* pnlItemPedidoQtdeAuxiliar;
  ui::DBEdit* DBEdit10;
  ui::Panel* PnlItemPedidoCampanhaFIFO;
  ui::DBEdit* edtI_CamanhaFIFO;
  ui::SpeedButton* B_Campanha;
  ui::Panel* pnlProdutoCliente;
  ui::DBEdit *edtCodigoProdutoCliente, *edtItemPedidoCliente;
  ui::Panel* pnlTabelaPreco;
  ui::ComboBox* cmbTabelaPreco;
  ui::GroupBox* gbEstoqueVirtual;
  ui::Label *lblDisponivelCaixa, *lblDisponivelPeso;
  ui::SpeedButton* btnAtualizaEstoque;
  // "Estoque Vendas (Cota)", for categories that sell against the sales quotas.
  ui::GroupBox* gbEstoqueDisponibilidade;
  ui::Label *lblCotaCaixa, *lblCotaPeso;
  ui::SpeedButton* btnAtualizaCota;
  // "Critério Expedição".
  ui::DBCheckBox* chkPermiteCarregarProducaoDia;
  ui::Panel* pnlDesativarContrato;
  ui::DBCheckBox* chkDesativarContrato;
  ui::DBEdit* edtOrdemVenda;
  ui::SpeedButton* B_OrdemVenda;
  ui::Panel* pnlDestinoAbate;
  ui::DBEdit* edtDestinoAbate;
  ui::SpeedButton* B_DestinoAbate;
  ui::RadioButton *rbDataProducao, *rbDataValidade;
  ui::DBGrid* DBGrid1;
  ui::SpeedButton *btnIncluiCriterio, *btnAlteraCriterio, *btnExcluiCriterio;
  ui::GroupBox* gbReservas;
  ui::DBGrid *grdReservaPallet, *grdReservaCaixa;
  ui::SpeedButton *btnIncluiPallet, *btnExcluiPallet, *btnIncluiCaixa, *btnExcluiCaixa;
  ui::Label *lblTotalItem, *lblFaltam;
  // "Critério Faturamento".
  ui::DBEdit *edtProdutoFaturamento, *DBEdit6, *edtQuantidadeFaturamento,
      *edtValorUnitarioFaturamento;
  ui::SpeedButton *B_ProdutoFaturamento, *B_UnidadeFaturamento;
  // "Observação" and "Exportação".
  ui::DBMemo* DBMemoObservacao;
  ui::DBEdit* edtDrawnback;
  ui::GroupBox* gbExportacaoIndireta;
  ui::DBGrid* grdExportacao;
  ui::SpeedButton *btnIncluiExportacao, *btnAlteraExportacao, *btnExcluiExportacao;
  // The item's quantity as the references count it: "Quilos" or "Unidade" and the figure.
  ui::Label *lblUnidadeExportacao, *lblQuantidadeExportacao;
  // The export-reference dialog, made with the form.
  std::unique_ptr<TF_DigitacaoPedidoDetalheProdutoExportacao>
      F_DigitacaoPedidoDetalheProdutoExportacao;

  data::Query Q_Disponibilidade, Q_Estoque_venda, Q_CriterioExpedicao, Q_ReservaPallet,
      Q_ReservaCaixa, Q_ItemPedidoExportacao, Q_TabelaPreco;
  data::UpdateSQL UPD_CriterioExpedicao, UPD_ItemPedidoExportacao;
  data::DataSource DS_CriterioExpedicao{&Q_CriterioExpedicao}, DS_ReservaPallet{&Q_ReservaPallet},
      DS_ReservaCaixa{&Q_ReservaCaixa}, DS_ItemPedidoExportacao{&Q_ItemPedidoExportacao};

  // The order form's checks while it saves the item.
  void VerificaExpedicao();
  bool ValidaPermissaoUsuario(double Value);
  bool validaTabelaPrecoItem();
  void FocaEditAposMensagem();
  void Valor_Total();
  void Estoque_Vendas(const Variant& Codigo_Produto);
  double RetornaSequencialProduto(double ACod);
  void AtualizaDadosReserva();
  void validaQuantidadeExpIndireta();
  void CalculaValorFaturamento();
  TF_DigitacaoPedidoDetalhe& Dono() { return pedido_; }

  // Handlers.
  void FormShow() override;
  void FormClose(ui::CloseAction& action) override;
  void B_NovoClick() override;
  void B_GravaClick() override;
  void B_SairClick() override;
  void Codigo_ProdutoExit();
  void B_ProdutoClick();
  void DBEdit2Enter();
  void DBEdit2Exit();
  void DBEdit3Exit();
  void DBEdit1Exit();
  void dbRgTipoUnidadeMedidaClick();
  void dbRgTipoUnidadeMedidaExit();
  void rgModoEmbarqueClick();
  void edtI_CamanhaFIFOExit();
  void B_CampanhaClick();
  void btnAtualizaEstoqueClick();
  // Opens the sales quota of the item's product (its campaign's), when the quota box shows.
  void AbreCota();
  void btnAtualizaCotaClick();
  void edtProdutoFaturamentoExit();
  void DBEdit6Exit();
  void B_UnidadeFaturamentoClick();
  void B_ProdutoFaturamentoClick();
  void edtDestinoAbateExit();
  void edtOrdemVendaExit();
  void chkDesativarContratoClick();
  void B_OrdemVendaClick();
  void B_DestinoAbateClick();
  // The shipping criteria: added, changed (also by a double click) and deleted through their
  // dialog; the item is saved first.
  void btnIncluiCriterioClick();
  void btnAlteraCriterioClick();
  void btnExcluiCriterioClick();
  void AtualizaCriteriosExpedicao();
  // Locks the FIFO/FEFO choice to the current criterion's kind while the item has criteria.
  void AjustaCriterioFIFO();
  void AjustaColunasCriterio();
  void btnIncluiPalletClick();
  void btnIncluiCaixaClick();
  void btnExcluiPalletClick();
  void btnExcluiCaixaClick();
  void ConfiguraExportacao();
  // References added, changed and deleted through the export dialog; the item is saved first.
  void btnIncluiExportacaoClick();
  void btnAlteraExportacaoClick();
  void btnExcluiExportacaoClick();
  // The figure of the export tab, on a change of tab.
  void AtualizaQuantidadeExportacao();

  // Price and weight (set `lb_descricao_preco` and the average captions).
  double BuscaPrecoProduto(const std::string& CodigoProduto);
  void AtualizaPesoMedio();

 private:
  Variant Pedido(const char* campo);
  Variant Item(const char* campo);
  void PoeItem(const char* campo, const Variant& valor);
  bool Inserindo();
  bool Unidade();
  double Parametro(const char* campo);
  void AplicaPermissaoAlteracao();
  void AjustaFormaExpedicao();
  bool PermiteAlterarFormaExpedicao();
  void AvancaAposPreco(bool Avanca);
  void ComissaoDoProduto();
  // Units of the stored item (0 for a weighed one), times its components for a composed one.
  double QuantidadeUnidadesItem();
  void SalvaItemParaCriterio();
  // There is a current shipping criterion; one included automatically refuses `acao`.
  bool CriterioManual(const char* acao);
  void Q_CriterioExpedicaoBeforePost();
  void Q_ItemPedidoExportacaoBeforePost();
  void AtualizaReferencias();
  // The current export reference, found again after the item is saved and the references are
  // reread; false when there is none.
  bool ReferenciaAposGravar();
  double QuilosItem();
  bool Refaturamento();
  Variant Pesquisa(const std::string& sql, int resultado, int coluna, int operador,
                   bool barra = true, const std::string& titulo = {});
  TF_DigitacaoPedidoDetalhe& pedido_;
  db::Connection& conn_;
  data::DataSource* ds_;
  bool exportacaoIndireta_ = false;
  bool usaCota_ = false;       // the order's category sells against the sales quotas
  bool simplificada_ = false;  // EXPEDICAO_MANUAL_SIMPLIFICADA
  bool visualizaComissao_ = false;
  Variant modoComissao_;
};
extern TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto;

}  // namespace kapro
