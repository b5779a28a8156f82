#pragma once
// "Detalhes Romaneio": the detail form of one load list of the billing desk. Edits the load
// list's header (carrier, vehicle, crew, sector, seal, weighing, hooks and pallets), its items
// (quantities, weights, items missing) with the customer's credit, the weights import, the
// warehouse's return file, closing and reopening, and, in freight-closing mode, the freight
// page (price table, distance, weights and charges) with the freight closing, the per-order
// freight, and the transport page (toll vouchers and freight payment).
#include <string>

#include "billing/montagem/U_FaturamentoRemessaFormacaoLote.h"
#include "billing/montagem/U_RemessaContaOrdem.h"
#include "billing/romaneio/regras_romaneio.h"
#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Faturamento_Detalhe_Romaneio : public TF_DetailGrid2 {
 public:
  explicit TF_Faturamento_Detalhe_Romaneio(QWidget* owner = nullptr);
  ~TF_Faturamento_Detalhe_Romaneio() override;

  // The billing desk's opening: the load list of the list's current row, on the list's
  // database; `frete` opens it in freight-closing mode.
  ui::ModalResult AlteraRegistro(data::DataSet& romaneio, bool frete);
  // Opens the load list on `conn` and shows the form modally.
  ui::ModalResult Abre(db::Connection& conn, double romaneio, bool frete);

  // The billing desk's state the form reads and writes: its "Pendentes" box, and its flags.
  bool pendentes = true;
  bool frete = false, grava_romaneio = false, GravandoFreteRomaneio = false;
  // The folder of the weights files (setting KAPRO_PASTA_PESOS / PastaPesos of [Expedicao]);
  // by default "pesos" in the user's private scratch folder, created private (a link or a
  // folder open to others there raises Exception).
  std::string PastaPesos() const;
  // The page brought to the front at show (-1: as the show sequence leaves it): 0 "Pedidos Sem
  // Leitor", 1 "Fretes por Pedido", 2 "Expedição Armazém", 3 to 5 the "Transporte" pages
  // ("Produto Predominante", "Vale Pedágio", "Pagamento Frete"), 9 the "Frete" page.
  int PaginaInicial = -1;

  // Header.
  ui::PageControl* pgc_dados_gerais;
  ui::TabSheet *TBS_dados_gerais, *TBS_frete;
  ui::Panel *Panel1, *Panel2, *pnlPlacaVeiculo;
  ui::DBEdit *DBEdit2, *edtPedidoCTe, *DBEdit7, *DBEditPlaca, *DBEditCarreta, *DBEditCarreta2,
      *DBEdit8, *DBEdit9, *DBE_Entregador2, *DBEdit15, *DBEdit6, *cxDBTimeEdit1, *DBEdit13,
      *DBEditGanchos, *DBEdit5;
  ui::DBText *DBTextTransportadora, *DBTextVeiculo, *DBTextMotorista, *DBTextEntregador,
      *DBTextEntregador2, *DBTextSetor;
  ui::DBLookupComboBox *dblkModalidadeFrete, *cmbUF, *cmbTipoOperacao;
  ui::SpeedButton *b_transportadora, *btnPesquisaPedidoCTe, *b_veiculo, *b_motorista, *b_entregador,
      *b_entregador2, *b_setor_entrega, *btn_pesagem;
  ui::Label *lblPedidoCTe, *lblTipoOperacao;
  // Customer credit ("Situação do Cliente ").
  ui::GroupBox* GroupBox4;
  ui::Label *lblLimiteCredito, *lblTolerancia, *lblDebito, *lblPendentes, *lblSaldo, *Label20,
      *lblLimite, *lblLimiteRede;
  // Lower pages.
  ui::PageControl* PageControl1;
  ui::TabSheet *TabPedidoSemLeitor, *TabPedidoSemLeitorHestral, *TabSheet2, *TabFreteAutomatico,
      *TabSheet3, *TabExpedicaoArmazem, *tbsTransporte;
  // "Remessa por Conta e Ordem": the acquirers' sale-invoice keys, for load lists with orders
  // that need one (the page is made once the database is known).
  ui::TabSheet* tabRemessaContaOrdem;
  TF_RemessaContaOrdem* RemessaContaOrdem = nullptr;
  ui::TabSheet* tabRemessaFormacaoLote;
  TF_RemessaFormacaoLote* RemessaFormacaoLote = nullptr;
  // Items shipped without label reader, typed by units (business line 'OUTR').
  ui::DBGrid* grdItensHestral;
  ui::DBText *lblTotalPedidoUnd, *lblTotalExpedidoUnd, *lblTotalPedidoPeso, *lblTotalExpedidoPeso;
  // National sanitary certificates.
  ui::DBGrid* DBGrid2;
  ui::Button *btn_Adiciona, *btn_excluir;
  ui::Label* lblCarregamento;
  ui::DBEdit* DBECarregamento;
  ui::DBGrid* grdItens;
  ui::CheckBox* CheckBox1;
  ui::Button* btnObterPeso;
  ui::Label* lblValorTotal;
  ui::DBGrid* cxGrid1DBTableView1;  // per-order freight, manual
  ui::DBGrid* cxGridDBTableView1;   // per-order freight, automatic
  // Warehouse page.
  ui::DBText *DBTextArmazem, *DBTextNumeroNota, *DBTextDataNota;
  ui::DBEdit* DBEditNotaRetorno;
  ui::Button *B_importar, *B_Detalhes;
  ui::PageControl* PageControl2;
  ui::TabSheet *TabPedidoArmazenagem, *TabInconsistencias;
  ui::DBGrid *cxGridDBTableView2, *grdInconsistencias;
  // Transport page.
  ui::PageControl* pgcTransporte;
  ui::TabSheet *tbsProdutoPredominante, *tbsValePedagio, *tbsPagamentoFrete;
  ui::DBEdit *DBETipoCarga, *DBEProdPredominante, *DBE_CEPInicial, *DBE_CEPFinal;
  ui::SpeedButton *B_ProdPredominante, *B_CEPInicial, *B_CEPFinal;
  ui::Label *LBL_NCM, *LBL_GTIN;
  ui::DBGrid *grdValePedagio, *CXG_PagamentoFrete;
  ui::Button *btnInserirValePedagio, *btnAlterarValePedagio, *btnExcluirValePedagio;
  ui::Button *B_AddPagFrete, *B_ModPagFrete, *B_ExcluiPagFrete;
  // Freight page.
  ui::DBText *DBTTabela, *DBT_descricao, *DBText26, *DBTFrota, *DBTCapacidade;
  ui::Label *lblBonusKm, *lblBonusPeso, *lblTotalFreteTabela, *lblPesoAcima;
  // The factor label, the km-range line (distance and price per km) and the bonus panel.
  ui::Label* L_PorKm;
  ui::DBText *DBTDistanciaFaixa, *DBTValorKm;
  ui::Panel *pnFaixaKm, *pnBonusKm;
  ui::Label *lblPesoBruto, *lblPesoLiquido, *lblPesoBalancao, *lblDistancia, *lblTotalFrete;
  ui::DBEdit *edtValorFrete, *edtValorDescarga, *edtDespesaAdicional, *edtValorPedagio,
      *edtValorSeguro;
  ui::DBCheckBox* DBCheckBox2;
  ui::DBText* DBTValorEntrega;  // the per-delivery charge of the carrier's settings
  ui::Label* LbValorFrete;
  // Tool bar.
  ui::SpeedButton *b_ImportaPesos, *b_CalcularFrete, *b_AlterarFrete, *b_FecharFrete, *btnEncerrar,
      *btnControlePallet;

  data::Query Q_Romaneio, Q_Item_Pedido, Q_Inconsistencias, Q_PedidoFrete, Q_TabelaPreco,
      Q_CteValePedagio, Q_PagamentoFrete, Q_Modalidade, Q_UF, Q_Parametros,
      Q_TIpoOperacaoTransportadora, Q_Certificado, Q_ItensSemLeitorHestral, Q_TotalItensHestral,
      Q_FretePedidoAutomatico, Q_ValoresTelaAutomatico;
  data::UpdateSQL Upd_Romaneio, Upd_Item_Pedido, Upd_PedidoFrete, UPD_CteValePedagio,
      UPD_PagamentoFrete, UpdateSQLCertificado, UPD_FretePedidoAutomatico;
  data::DataSource DS_Romaneio{&Q_Romaneio}, DS_Item_Pedido{&Q_Item_Pedido},
      DS_Inconsistencias{&Q_Inconsistencias}, DS_PedidoFrete{&Q_PedidoFrete},
      DS_TabelaPreco{&Q_TabelaPreco}, DS_CteValePedagio{&Q_CteValePedagio},
      DS_PagamentoFrete{&Q_PagamentoFrete}, DS_Modalidade{&Q_Modalidade}, DS_UF{&Q_UF},
      DS_TipoOperacao{&Q_TIpoOperacaoTransportadora}, DS_Certificado{&Q_Certificado},
      DS_ItensSemLeitorHestral{&Q_ItensSemLeitorHestral},
      DS_TotalItensHestral{&Q_TotalItensHestral},
      DS_FretePedidoAutomatico{&Q_FretePedidoAutomatico},
      DS_ValoresTelaAutomatico{&Q_ValoresTelaAutomatico};

  // Handlers.
  void FormShow() override;
  void B_GravaClick() override;
  void btnEncerrarClick();
  void b_ImportaPesosClick();
  void CheckBox1Click();
  // The current item's net weight from the load list's weighing, and its gross weight again.
  void btnObterPesoClick();
  void B_importarClick();
  // The boxes of the load list, in the box viewer.
  void B_DetalhesClick();
  void b_FecharFreteClick();
  // Automatic freight: the carrier's calculation for the load list.
  void b_CalcularFreteClick();
  // Automatic freight changed by hand: a user with the freight permission confirms, then the
  // freight-change dialog.
  void b_AlterarFreteClick();
  void DBEdit2Exit();
  void DBEdit7Exit();
  // Header lookups: the searches (F3 in their edits) and the exits that fill the names.
  void b_transportadoraClick();
  void b_veiculoClick();
  void b_motoristaClick();
  void b_entregadorClick();
  void b_entregador2Click();
  void b_setor_entregaClick();
  void btnPesquisaPedidoCTeClick();
  void btn_pesagemClick();
  void DBEdit8Exit();
  void DBEdit9Exit();
  void DBE_Entregador2Exit();
  void DBEdit15Exit();
  void cmbUFExit();
  void edtPedidoCTeExit();
  // The predominant product and the postal codes of the transport page.
  void B_ProdPredominanteClick();
  void B_CEPInicialClick();
  void B_CEPFinalClick();
  void DBEProdPredominanteExit();
  void DBE_CEPInicialExit();
  void DBE_CEPFinalExit();
  // The transport page's defaults: cargo type, predominant product and postal codes.
  void PreencheDadosTransporte();
  // Leaving the freight price: in manual mode the interstate orders' ICMS retention again.
  void DBEdit101Exit();
  void btnControlePalletClick();
  // Certificates: a row appended, the current one removed; leaving the edited column posts a
  // numbered row and appends the next one.
  void btn_AdicionaClick();
  void btn_excluirClick();
  void DBGrid2ColExit();
  // The per-unit grid again, on the same item.
  void RecarregaItensSemLeitorHestral();
  // The pallet form's callback: the load list's pallets.
  void prc_atualizaQtde(QObject* sender, int qtde);
  // Toll vouchers: add, change and remove through the voucher dialog.
  void btnInserirValePedagioClick();
  void btnAlterarValePedagioClick();
  void btnExcluirValePedagioClick();
  // Freight payments: add, change and remove through the payment dialog.
  void B_AddPagFreteClick();
  void B_ModPagFreteClick();
  void B_ExcluiPagFreteClick();
  // The closed or open state from the seal.
  void AplicaEstadoEncerramento(const std::string& lacre);
  // The credit panel for the current item.
  void AtualizaCreditoCliente();
  void AtualizaValoresFrete();
  // Automatic freight: the carrier's settings again and, while the freight is open and was
  // not changed by hand, the table price and the charges into the load list.
  void AtualizaValoresTela();
  // The per-order grid again (in manual mode recalculated in the database) and its columns.
  void AtualizaFretePedidos();
  // A container freight of the load list's orders other than the load list's own: the user may
  // take the container's. With `recalcularTotal` the per-order grid again.
  void validarFreteContainer(bool recalcularTotal);
  // The freight page brought to the front: the load list saved, the screen values, the
  // buttons and the price table again.
  void pgc_dados_geraisChange();
  // The freight buttons, the freight page and the header by the freight rules.
  void HabilitaBotoesFrete();
  void AtualizaEstadoImportacao();
  // The operation-type combo, shown with the multi-CT-e integration or layout 'A'.
  void ConfiguraTipoOperacaoTransportadora();

 private:
  void Q_Item_PedidoBeforePost();
  void CalculaPesoBrutoItem();
  void AjustaColunasItens();
  void AtualizaTotalItens();
  double Romaneio();
  double ParametroNumero(const char* coluna);
  // The load list's gross and net weights.
  std::pair<double, double> PesosRomaneio();
  // Per row of the automatic grid: the customer's freight editable where the order charges it
  // and the freight is open.
  void AjustaLinhaFreteAutomatico();
  // After an order of the manual grid is written: its expenses into the load list, and the
  // freight recalculated when they or the apportionment changed.
  void Q_PedidoFreteAfterPost();
  void ReabrePedidoFrete();
  // The retention on freight of the manual grid, shown and typed only where it applies: a base
  // or rate typed gives the retained value; a CFOP of no operation is cleared with its error.
  void PreparaRetencaoFrete(data::DataSet& q);
  void MostraRetencaoFrete();
  // The price table for the load list's distance.
  void ReabreTabelaPreco();
  // The price-table panel by its first row (the freight buttons' rules, or with
  // `mudancaPagina` the freight page's), and the capacity of the vehicle or of its fleet.
  void AplicaPainelTabela(bool mudancaPagina);
  // The load list's km-range tariff when it is priced by one, else Null.
  Variant TarifaFaixaKm();
  // The per-order columns by the modality and whether some order is charged the freight.
  static void AjustaColunasFretePedido(ui::DBGrid* grade, bool modalidade0, bool cobra);
  bool Fechado() const;
  // The multi-CT-e integration or layout 'A' of the company's parameters.
  bool ExigeTipoOperacao();
  void GravaRomaneio();
  void ReabreItens();
  Variant Pesquisa(const std::string& sql, int resultado, int coluna, int operador);
  void PesquisaCabecalho(QWidget* edit, const std::string& sql, int operador, const char* campo,
                         void (TF_Faturamento_Detalhe_Romaneio::*saida)());
  // The employee's name into `campoNome`; an inactive entity refuses with `inativo`.
  void SaidaCep(ui::DBEdit* edit, const char* campo);
  void SaidaFuncionario(const char* campoCodigo, const char* campoNome, const char* inativo);

  db::Connection* conn_ = nullptr;
  int vCodigoModalidadeFrete = 0;
  double vCodigoVeiculoOld = 0;
  // The charges the carrier's calculation lets the freight change edit.
  bool vPermiteAlterarPedagio = false, vPermiteAlterarSeguro = false,
       vPermiteAlterarDescarga = false, vPermiteAlterarDespAdic = false;
  bool v_pedido_exportacao = false;
  bool vUtilizaLimiteCreditoRpl = false;
  bool vReterICMSFrete = false;
  // The order's apportionment before a post of the manual grid.
  Variant oldRateioFreteManual;
  // The automatic grid's freight columns locked by the freight rules.
  bool colunasFreteSomenteLeitura_ = false;
  romaneio::PainelTabelaFrete painelTabela_;
  double valorItemAntes_ = 0;
};

}  // namespace kapro
