#pragma once
// "Detalhes Nota Entrada": one inbound invoice, edited in place on the list's Q_Nota_Entrada:
// header, item lines, taxes, freight apportionment, cost distribution and payable titles,
// attachments, the conference of its divergences and its transport data; closing and
// reopening, the divergence write-off and the access-key check at the tax authority.
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QPointer>

#include "framework/forms/C_DetailGrid2.h"
#include "framework/forms/C_Global_Form.h"
#include "inbound/consulta_chave_sefaz.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Frete_Novo.h"
#include "platform/data/data_source.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"

namespace kapro::pagar {
struct ContaEmpenho;
}  // namespace kapro::pagar

namespace kapro {

class TF_Nota_Entrada_Novo;
class TF_Nota_Entrada_Detalhe_Novo;
class TF_Titulo_Pagar;
class TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo;
class TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo;
class TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo;
class TF_Nota_Entrada_Detalhe_Tributacao_Novo;

// One line of the cost distribution (three fields).
class TF_Nota_Entrada_Detalhe_Linha : public TF_DetailGrid2 {
 public:
  struct Campo {
    const char* Coluna;
    const char* Legenda;
    int Largura;
  };
  TF_Nota_Entrada_Detalhe_Linha(const char* nome, const char* legenda, data::DataSource& ds,
                                std::initializer_list<Campo> campos, QWidget* owner);
};

// "Detalhes Divergências": the open divergences outside the console after a close left some.
class TF_Consulta_Divergencia_Detalhe_Novo : public TF_Global_Form {
 public:
  TF_Consulta_Divergencia_Detalhe_Novo(db::Connection& conn, QWidget* owner);
  ~TF_Consulta_Divergencia_Detalhe_Novo() override { DestroyControls(); }
  data::Query Q_Compra;
  data::DataSource DS_Compra{&Q_Compra};
  ui::DBGrid* DBGrid1;
  // Reopens the list for the invoice; true when it has rows.
  bool Abre(double nota);
};

// "Detalhes Ordem Compra": one purchase order linked to the invoice by its document number.
class TF_Nota_Entrada_Detalhe_Ordem_Novo : public TF_DetailGrid2 {
 public:
  TF_Nota_Entrada_Detalhe_Ordem_Novo(db::Connection& conn, TF_Nota_Entrada_Detalhe_Novo& detalhe,
                                     QWidget* owner);
  ~TF_Nota_Entrada_Detalhe_Ordem_Novo() override { DestroyControls(); }
  ui::DBEdit* DBEdit1;
  ui::SpeedButton* b_pesquisa;
  // The chosen order's "Data", "Processo Compra" and "Valor".
  ui::Label *Edit1, *Edit2, *Edit4;
  void FormShow() override;
  void B_GravaClick() override;
  void B_NovoClick() override;
  void b_pesquisaClick();
  void DBEdit1Exit();
  // The link saved, then the order's pending items as item lines and the header's totals.
  void GeraItemEntrada();

 private:
  void LimpaRotulos();
  db::Connection& conn_;
  TF_Nota_Entrada_Detalhe_Novo& detalhe_;
};

// "Notas de Entrada vinculadas ao Item da Ordem de Compra": the order item of the current line
// and the invoices that delivered its order.
class TF_Nota_Entrada_Detalhe_OC_Novo : public TF_Global_Form {
 public:
  TF_Nota_Entrada_Detalhe_OC_Novo(db::Connection& conn, data::DataSource& itens, QWidget* owner);
  ~TF_Nota_Entrada_Detalhe_OC_Novo() override { DestroyControls(); }
  ui::Label* DBText3;
  ui::DBGrid* view_Notas;
  data::Query Q_Notas;
  data::DataSource DS_Notas{&Q_Notas};
};

class TF_Nota_Entrada_Detalhe_Novo : public TF_DetailGrid2 {
 public:
  TF_Nota_Entrada_Detalhe_Novo(db::Connection& conn, TF_Nota_Entrada_Novo& lista, QWidget* owner);
  ~TF_Nota_Entrada_Detalhe_Novo() override;

  ui::SpeedButton *b_conferir_nota, *btnProtocolo;
  ui::Panel *Panel1, *Panel3;
  ui::PageControl* PageControl1;
  ui::TabSheet *TabSheetItens, *TabSheetImpostos, *TabSheetFrete, *TabSheetCusto, *tabAnexos,
      *TabSheetConferencia, *tbsTransporte;
  // The energy page: connection type and voltage group of an energy or utility invoice.
  ui::TabSheet* tbsEnergia;
  ui::DBLookupComboBox *cmbTipoLigacao, *cmbGrupoTensao;
  data::Query Q_TipoLigacao, Q_GrupoTensao;
  data::DataSource DS_TipoLigacao{&Q_TipoLigacao}, DS_GrupoTensao{&Q_GrupoTensao};
  // The freight modalities of the transport page's "Modalidade Frete" (TIPO_FRETE).
  data::Query Q_ModalidadeFrete;
  data::DataSource DS_ModalidadeFrete{&Q_ModalidadeFrete};
  ui::DBLookupComboBox* DBLookupComboBox2;
  void configuraAbaEnergia();
  // The supplier by CNPJ; suppliers sharing it are picked from a list.
  ui::DBEdit* DBEdtCNPJPessoa;
  void DBEdtCNPJPessoaExit();
  ui::DBEdit *DBEdit1, *DBEdit_Cliente = nullptr, *DBEdit31 = nullptr, *DBEdit5, *DBEdit28,
                       *DBEdit4, *DBEdit_ChaveAcessoNFe, *DBEdit8;
  ui::Label* LblResultadoSefaz;
  ui::SpeedButton *SBConsultaSEFAZ, *SBSinconizaSEFAZ;
  ui::Button *b_add_item, *b_modifica_item, *b_exclui_item, *b_gera_tributacao;
  ui::Button *b_add_frete, *b_exclui_frete, *b_rateia_frete;
  ui::Button *b_AdicionaCusto, *b_ModificaCusto, *b_ExcluiCusto;
  ui::Button *b_add_vencimento, *b_modifica_vencimento, *b_exclui_vencimento;
  // The payable buttons' own panel, disabled while the financial distribution leaves an amount
  // and for an invoice of origin R; each button keeps its own state as the other rules set it.
  ui::Panel* pnBotoesTitulos;
  ui::GroupBox* GrCusto;
  ui::Label *L_ValorNota, *L_Distribuido, *L_Distribuir;
  ui::DBGrid *grd_Itens, *grd_Tributacao, *grd_Frete, *grd_Custo, *grd_Titulo_Pagar, *grd_Anexos;
  // "Conferência": the invoice's divergences ("Divergências Nota"), and with the purchasing
  // console those handed to it and those it resolved; the write-off and the workflow request.
  ui::PageControl* pgcConferencia;
  ui::TabSheet *tbsDivergenciaNota, *tbsDivergenciaCompra, *tbsDivergenciaResolvida;
  ui::DBGrid *grd_Conferencia, *cxGridDBTableView1, *view_ItensOcorrencias;
  ui::Button *b_baixar, *b_reabrir, *b_EnviarAnalise;
  ui::Panel *Panel36, *pnlWorkflow;
  ui::MenuItem *FecharNota1, *BaixarDivergncias1, *ReabrirDivergncias1, *Protocolo1;
  data::Query Q_DivergenciaCompra, Q_ItensOcorencias, qryWorkflow;
  data::DataSource DS_DivergenciaCompra{&Q_DivergenciaCompra},
      DS_ItensOcorencias{&Q_ItensOcorencias}, dsWorkflow{&qryWorkflow};
  void TabSheetConferenciaShow();
  void pgcConferenciaChange();
  void b_reabrirClick();
  void b_EnviarAnaliseClick();

  data::Query Q_Item_Entrada, Q_Grid_Tributacao, Q_Frete_Nota, Q_DistribuicaoCusto, Q_Titulo_Pagar,
      Q_NotaEntradaAnexos, Q_Compra;
  data::Query Q_Ordem_Compra_Entregue, Q_BO;
  // The receivables compensated on the invoice (shown when the company compensates).
  ui::PageControl* pgcTitulos;
  ui::TabSheet *tbsTituloPagar, *tbsTituloReceber;
  ui::GroupBox* GrTitulo;
  ui::DBGrid* view_TitulosCompensados;
  data::Query Q_Titulo_Compensacao;
  data::DataSource DS_Titulo_Compensacao{&Q_Titulo_Compensacao};
  // "S" when the due date of the title being added came from payment terms.
  std::string InsereDataVencimentoTitulo;
  // The user confirmed receivables in the compensation dialog during the current add.
  bool InseriuCompensacao = false;
  data::DataSource DS_Ordem_Compra_Entregue{&Q_Ordem_Compra_Entregue}, DS_BO{&Q_BO};
  ui::GroupBox *GroupBox1, *GroupBox6;
  // The expense-contract parcel and the commission closings the invoice pays.
  ui::GroupBox *grbContratoDespesas, *PnlContaCorrente, *Pnl_FechamentoComissaEntidade;
  ui::DBEdit *edtContrato, *edtParcela, *edtDataVencimento, *DBContaCorrente, *DBE_ComissaoEntidade;
  ui::SpeedButton *btnContrato, *btnParcela, *SbtContaCorrente, *b_comissaoentidade;
  int contrato_despesa = 0;
  bool valida_comissao = false, valida_comissao_compra = false,
       valida_fechamento_frete_compra = false;
  void btnContratoClick();
  void edtContratoExit();
  void btnParcelaClick();
  void edtParcelaExit();
  void edtDataVencimentoExit();
  void SbtContaCorrenteClick();
  void DBContaCorrenteExit();
  void b_comissaoentidadeClick();
  void DBE_ComissaoEntidadeExit();
  ui::DBGrid *view_OC, *grd_BO;
  // The purchase orders the invoice delivers: link (b_add_ordem), unlink, and the order history
  // of the current item line (b_Historico_OC, on the items page).
  ui::SpeedButton *b_add_ordem, *b_exclui_ordem, *b_Historico_OC;
  data::UpdateSQL Upd_Ordem_Compra_Entregue;
  TF_Nota_Entrada_Detalhe_Ordem_Novo* F_Nota_Entrada_Detalhe_Ordem_Novo;
  data::Query Q_ItensOrdemCompra;
  data::DataSource DS_ItensOrdemCompra{&Q_ItensOrdemCompra};
  // "Ordem Compra Animais" (category EXIGE_ORDEM_COMPRA_ANIMAIS) and "Ordem Abastecimento"
  // (EXIGE_ORDEM_ABASTECIMENTO).
  ui::GroupBox *groupOrdemCompraAnimais, *gbOrdemAbastecimento;
  ui::DBGrid *view_OrdCompAnimais, *view_OrdemAbastecimento;
  ui::SpeedButton *btnAdicionaOc, *btnExcluiOc, *btnAdicionaOrdemAbastecimento,
      *btnExcluiOrdemAbastecimento;
  data::Query qryOrdCompAnimais, Q_OrdemAbastecimento;
  data::UpdateSQL Upd_OrdCompAnimais;
  data::DataSource dsOrdCompAnimais{&qryOrdCompAnimais},
      DS_OrdemAbastecimento{&Q_OrdemAbastecimento};
  // The configuration GERAR_ITEM_ENTRADA: a linked order's items become item lines.
  int GERAR_ITEM_ENTRADA = 0;
  // Cleared while the first cattle order is linked to a header not yet stored.
  bool valida_ordem_compra_animais = false;
  // The category's SOLICITAR_BOLETIM_OCORRENCIA and EXIGE_ORDEM_ABASTECIMENTO as the last
  // category exit read them.
  double FsolicitarBoletimOcorrencia = 0;
  int solicita_boletim_ocorrencia = 0, exige_ordem_abastecimento = 0;
  bool validar_emissao_compra();
  void b_add_ordemClick();
  void b_exclui_ordemClick();
  void b_Historico_OCClick();
  void AtualizaBotaoHistoricoOC();
  // The header's products, services, IPI, discounts and expenses from the linked orders.
  void atualizaDados();
  void btnAdicionaOcClick();
  void btnExcluiOcClick();
  void btnAdicionaOrdemAbastecimentoClick();
  void btnExcluiOrdemAbastecimentoClick();
  // Entering "Valor Produtos": locked while occurrence reports are bound.
  void DBEdit_ProdutosEnter();
  // The report buttons work on a header in edit whose category asks for reports.
  void HabilitaBoletins();
  ui::DBRadioGroup* cxDB_RegraFinanceira;
  // The occurrence reports of a return: bind (SpeedButton8) and unbind (SpeedButton9).
  ui::SpeedButton *SpeedButton8, *SpeedButton9;
  // "Recepção Produto": the physical reception the invoice names (search SpeedButton7).
  ui::GroupBox* PnRecepcao;
  ui::DBEdit* DBEdit16;
  ui::SpeedButton* SpeedButton7;
  data::UpdateSQL Upd_Item_Entrada, Upd_Frete_Nota, Upd_DistribuicaoCusto;
  data::DataSource DS_Item_Entrada{&Q_Item_Entrada}, DS_Grid_Tributacao{&Q_Grid_Tributacao},
      DS_Frete_Nota{&Q_Frete_Nota}, DS_DistribuicaoCusto{&Q_DistribuicaoCusto},
      DS_Titulo_Pagar{&Q_Titulo_Pagar}, DS_NotaEntradaAnexos{&Q_NotaEntradaAnexos},
      DS_Compra{&Q_Compra};

  TF_Nota_Entrada_Detalhe_Item_Novo* F_Nota_Entrada_Detalhe_Item_Novo;
  TF_DetailGrid2* F_Nota_Entrada_Detalhe_Custo_Novo;
  TF_Nota_Entrada_Frete_Novo* F_Nota_Entrada_Frete_Novo;
  TF_Consulta_Divergencia_Detalhe_Novo* F_Consulta_Divergencia_Detalhe_Novo;

  // "Histórico do Bem": notes on the assets the item lines charge (category
  // INFORMAR_EQUIPAMENTO_ITEM).
  ui::TabSheet* TabSheetEquipamento;
  ui::DBGrid* view_HistoricoEquip;
  ui::Button *b_AdicionaHistorico, *b_ModificaHist, *b_ExcluiHistorico;
  data::Query Q_HistoricoEquip;
  data::UpdateSQL Upd_HistoricoEquip;
  data::DataSource DS_HistoricoEquip{&Q_HistoricoEquip};
  TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo*
      F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo;
  // "Invoices" (category UTILIZA_INVOICE): the expenses apportioned to export invoices.
  ui::TabSheet* TabInvoice;
  ui::DBGrid* view_NotaEntradaInvoice;
  ui::Button *SpeedButton4, *SpeedButton6, *b_NumeroInvoice;
  data::Query Q_NotaEntradaInvoice;
  data::UpdateSQL Upd_NotaEntradaInvoice;
  data::DataSource DS_NotaEntradaInvoice{&Q_NotaEntradaInvoice};
  double valor_total_invoice = 0;
  // " Outros Impostos " of the taxes page: the withholdings and other tax types, added,
  // changed and deleted in "Detalhes Imposto" (lines the generation made stay as they are).
  ui::GroupBox *GrIcmsIpi, *GrOutrosImpostos;
  // The nature of operation the ICMS/IPI lines are shown for, its search and its name.
  ui::Edit* Edit1;
  ui::SpeedButton* SpeedButton1;
  ui::Label* Label32;
  // Both tax grids again for the nature, "Processar" by it, the first line's nature checked.
  void CarregaTributacao();
  // The nature typed or taken: it must exist and, off freight invoices, fit the parties' states.
  void Edit1Exit();
  void SpeedButton1Click();
  // "Processar" with a nature, while the invoice may change.
  void HabilitaProcessar();
  ui::Button *b_add_tributacao, *b_modifica_tributacao, *b_del_tributacao, *b_exclui_tributacao;
  // A typed ICMS or IPI line of the nature in Edit1, in "Nota Entrada Tributação Detalhe ".
  ui::Button* b_adiciona_tributacao;
  data::UpdateSQL UpdateSQL1;
  TF_Nota_Entrada_Detalhe_Tributacao_Novo* F_Nota_Entrada_Detalhe_Tributacao_Novo = nullptr;
  void b_adiciona_tributacaoClick();
  void PreparaTributacao();
  ui::DBGrid* view_OutrosImpostos;
  data::Query Q_Outra_Tributacao;
  data::UpdateSQL Upd_Outra_Tributacao;
  data::DataSource DS_Outra_Tributacao{&Q_Outra_Tributacao};
  TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo* F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo =
      nullptr;
  void b_add_tributacaoClick();
  void b_modifica_tributacaoClick();
  void b_del_tributacaoClick();
  void AbreOutrosImpostos();
  // Entering the taxes page: an invoice without tax lines gets them generated, then both grids
  // are read again.
  void EntraImpostos();
  // Deletes the current line of the taxes grid, then enters the page again (an invoice left
  // without lines gets them generated again).
  void b_exclui_tributacaoClick();
  // "Modifica" for typed lines, "Exclui" for typed lines of an invoice still open.
  void HabilitaOutrosImpostos();
  void PreparaOutrosImpostos();
  // "Protocolo": the payment protocol of the invoice's titles in the preview.
  void btnProtocoloClick();
  void SpeedButton4Click();
  void SpeedButton6Click();
  void cxGrid1DBTableView1NUMERO_INVOICEPropertiesButtonClick();
  // The footer's sum, checked against the invoice's total.
  void SomaInvoices();
  // "Documentos Relacionados" (category RELACIONAR_DOCUMENTOS): the documents the invoice
  // refers to, of the kind chosen once for it.
  ui::TabSheet* tsDocumentosRelacionados;
  ui::DBGrid* view_DocRelacionados;
  ui::Button *b_addDocumentosRelacionados, *B_modificaRef, *b_delDocumentosRelacionados;
  ui::DBLookupComboBox* dbcomboTipo;
  ui::DBCheckBox* checkRateioManual;
  data::Query q_DocumentosRelacionados, Q_TipoDocRelacionados;
  data::UpdateSQL UPD_DocumentosRelacionados;
  data::DataSource ds_DocumentosRelacionados{&q_DocumentosRelacionados},
      DS_TipoDocRelacionados{&Q_TipoDocRelacionados};
  // The dialog of the row being added or changed (null otherwise).
  TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo* F_Documento = nullptr;
  bool vNF_Frete = false;
  // The category is a rural producer's own NF-e (its series 920 to 969 are checked on saving).
  int vNFE_Produtor_Rural = 0;
  void b_addDocumentosRelacionadosClick();
  void B_modificaRefClick();
  void b_delDocumentosRelacionadosClick();
  void dbcomboTipoCloseUp();
  // The kind and the manual apportionment are chosen while the invoice relates nothing.
  void EstadoDocumentosRelacionados();
  void AbreDocumentosRelacionados();
  // The related-document dialog on a new row or the current one; the list is reopened.
  void DialogoDocumentoRelacionado(bool novo);
  void b_AdicionaHistoricoClick();
  void b_ModificaHistClick();
  void b_ExcluiHistoricoClick();

  // Pending reclassification webhook: "I" closed, "D" reopened; "S" to send.
  std::string Tipo_Operacao = "N", EnviaWebHooks = "N";
  bool encontrouDivergencia = false;
  // The freight-platform import writes invoices without a user (ImportandoMultiCTe).
  bool ImportandoMultiCTe = false;
  std::string V_Ressarcimento_Automatico = "N";
  entrada::EstadoChave ChaveSefaz;
  std::string v_ChaveAcessoNfe;
  // The key is checked at the tax authority (model 55, CONSULTA_CHAVE_ACESSO_SEFAZ).
  bool PainelConsultaChave = false;
  // The outside services of the access-key check and of the closing's consult; tests set fakes.
  entrada::ServicosChave ServicosSefaz;
  entrada::FabricaComponente Componentes = entrada::ComponentesDaInstalacao();

  void FormShow() override;
  void B_GravaClick() override;
  void B_NovoClick() override;
  void FormClose(ui::CloseAction& action) override;
  void Grava() override;
  // A request waiting for the workflow's approval refuses every change.
  void RecusaSeBloqueado();
  double Nota();
  // Whole-form enabling by the situation.
  void ativaDesativaTela(bool status);
  // False holds the invoice for analysis: save, closing and the protocol, every tab but the
  // items and the conference's order divergences, and every group box are disabled.
  void habilitaEdicaoNota(bool Habilita);
  // Reopens the detail data sets of the current invoice.
  void AbreDetalhes();
  void PageControl1Change();
  // VALOR_TOTAL from the header's terms.
  void Valor_Total();
  // The lines' ICMS ST, freight, import tax and retained monophasic ICMS into the header, which
  // is stored and left in edit.
  void AtualizaValorNota();
  // The items page (itens_nota_entrada.cpp): the search, the tick boxes, and the events of a
  // line: its defaults, what its post writes and what its deletion takes with it.
  ui::ComboBox* cbCampoPesq;
  ui::Edit* edtPesq;
  ui::Button *b_MarcarTodos, *b_DesmarcarTodos;
  void edtPesqChange();
  void cbCampoPesqClick();
  // "Selecionar Todos" (1) and "Desmarcar Todos" (0).
  void MarcaItens(int valor);
  // The header's discount from the stored lines' item discounts (all but `sequencialItem` when
  // not 0) plus `descontoItem`, written when `gravar` is "S"; the header's discount edit is
  // enabled only while no line carries one.
  void configurarCampoDesconto(double sequencialItem, double descontoItem,
                               const std::string& gravar);
  void LigaEventosItens();
  // Entering "I&tens": an invoice without lines whose orders make them gets them, and the
  // search starts again.
  void EntraItens();
  // "Anexos" (anexos_nota_entrada.cpp): the invoice's own attachments added, changed and
  // deleted in "Detalhes Anexos"; its titles' attachments are only opened.
  ui::Button *B_AdicionaAnexos, *B_ModificaAnexos, *B_ExcluiAnexos;
  void LigaAnexos();
  void AbreAnexos();
  void HabilitaAnexos();
  void B_AdicionaAnexosClick();
  void B_ModificaAnexosClick();
  void B_ExcluiAnexosClick();
  // The number, document, supplier, currency, species, series and dates are locked once the
  // invoice has an item or a payable title.
  void habilitaDesabilitaCampos();
  void Q_Item_EntradaAfterPost(data::DataSet& q);
  void Q_Item_EntradaBeforeDelete(data::DataSet& q);
  void SpeedButton8Click();
  void SpeedButton9Click();
  // The report's client and value into the header (Adiciona), or its value out.
  void PreencherDados(bool Adiciona, double BO);
  void SpeedButton7Click();
  void DBEdit16Exit();
  void DBEdit_ClienteExit();
  // The entry date decides whether the return's financial rule is shown.
  void DBDateEdit1Exit();
  // After a report was bound: value, total and weights again, the financial rule, the lines.
  void AposBoletins();
  // The financial rule is free unless a bound report's order was paid by card ("Reembolso").
  void RegraFinanceiraDevolucao();
  // The exits of "Valor Produtos", "Descontos" and "Despesas Acessórias": the new value, the
  // total, and the lines recalculated when it changed.
  void DBEdit_ProdutosExit();
  void DBEdit8Exit();
  void DBEdit_DespesasExit();
  // The lines' discount and expense shares and ICMS again after a change of those totals (a
  // line's taxes edited by hand are lost only when the user agrees).
  void RecalculaImpostoItens();
  double new_total_produtos = 0, old_total_produtos = 0, new_descontos = 0, old_descontos = 0,
         new_despesas_acessorias = 0, old_despesas_acessorias = 0;
  // The category exit: its name and flags into the header, and the pages it shows.
  void DBEdit28Exit();
  int v_credito_icms_ativo_permanente = 0;
  // An import under the CAT 108/2013 rule keeps its total (Valor_Total leaves it).
  bool v_nf_importacao_cat108 = false;
  void b_conferir_notaClick();
  void b_baixarClick();
  void b_gera_tributacaoClick();
  void b_add_itemClick();
  void b_modifica_itemClick();
  void b_exclui_itemClick();
  void b_add_freteClick();
  void b_exclui_freteClick();
  void b_rateia_freteClick();
  // "Contábil": the header's commitment (the account under the unified chart) and cost object,
  // shown when UTILIZA_OBJETO_CUSTO_ENTRADA is 1; the chart read at each show.
  ui::TabSheet* tbsContabil;
  ui::DBEdit *DBEdit23, *DBEdit24;
  ui::SpeedButton *b_empenho, *b_objeto_custo;
  ui::Label* L_Empenho;
  int plano_contas_unificado = 0;
  void MontaContabil();
  // The distribution grid's columns; the commitment's caption follows the chart.
  static std::vector<ui::GridColumn> ColunasCusto(bool unificado);
  void MostraContabil();
  // The account of the commitment for the header's company: its only cost object goes to the
  // header and locks it, an account without cost centres clears and locks it, any other frees
  // it; a closed, cancelled or denied invoice is left as stored, locked.
  pagar::ContaEmpenho verifica_conta_contabil(double codigo_empenho);
  void b_empenhoClick();
  void DBEdit23Exit();
  void b_objeto_custoClick();
  void DBEdit24Exit();
  // "Tabela" (pnDistribuicaoFinanceiraTopo, inside `grupo`): a sharing table's lines for what is
  // left to distribute; shown for a freight category chosen on a new invoice.
  ui::Panel* MontaTabelaRateio(QWidget* grupo);
  ui::Panel* pnDistribuicaoFinanceiraTopo;
  ui::Edit* Edit2;
  ui::SpeedButton *SpeedButton2, *SpeedButton3;
  ui::Label* Label39;
  Variant TabelaRateio() const;
  void SpeedButton2Click();
  void Edit2Exit();
  void SpeedButton3Click();
  // "Data de Entrada menor que a Data do Sistema de Custo!!!": an invoice entered before the
  // cost system's start date takes no distribution line.
  void RecusaAntesDoSistemaCusto();
  // Q_Total_Custo: the value, distributed and left labels, GrCusto's visibility and the payable
  // buttons' gating.
  void AtualizaTotalCusto();
  void b_AdicionaCustoClick();
  void b_ModificaCustoClick();
  void b_ExcluiCustoClick();
  // PERMITE_EXCLUIR_DISTRIB_FIN of the user (`operacao` 1 change, 2 delete) and, under payment
  // approval, ALTERAR_DISTRIBUICAO for the approved or seen titles: the current one, or from it
  // to the last (`todosTitulos`). A refusal is shown and aborts.
  void PermissaoDistribuicao(int operacao, bool todosTitulos);
  void b_add_vencimentoClick();
  void b_modifica_vencimentoClick();
  void b_exclui_vencimentoClick();
  // The title buttons by the category: none where it forbids titles (OBRIGATORIO_TITULO_PAGAR
  // 2); an expense contract's titles come from the contract, so they are only changed.
  void controlaBotoesTitulosPagar();
  // The compensation offer of an add: the question, then the dialog on the candidates.
  void OfereceCompensacao();
  // Shows the compensated receivables when the company compensates a non-return invoice.
  void MostraCompensacao();
  void DBEdit_ChaveAcessoNFeExit();
  void SBConsultaSEFAZClick();
  void SBSinconizaSEFAZClick();
  // retornaSituacaoNfe of the list's save.
  std::string retornaSituacaoNfe(double nota);
  // Sends the webhook after the save committed; a failure keeps it pending and says so.
  void EnviaWebHookPendente();
  // The write-off data or the workflow request; a request waiting for approval locks the form.
  void verificaWorkflow();
  bool Bloqueado = false;  // a workflow request waits for approval
  // What the lock changed (each control's enabled state and background), given back when the
  // lock is lifted.
  struct EstadoAntesBloqueio {
    QPointer<QWidget> Controle;
    bool Habilitado;
    QColor Cor;
  };
  std::vector<EstadoAntesBloqueio> estadoAntesBloqueio_;
  // Gives the controls back their state from before the lock (the lock itself stays marked).
  void DevolveEstadoAntesBloqueio();
  // The category prints no return note of its own: a bound report is marked as invoiced.
  bool v_atualiza_boletim = false;
  bool vSelecao = false;
  std::string numero_antigo, Usuario, Log_Kapro;
  // The supplier code when the supplier was last loaded.
  std::string vCGCFornecedorold;
  // The document model, its search and the invoice of origin of a complement.
  ui::DBEdit *DBEdtModeloDocumento, *dbNFOrigem;
  ui::SpeedButton *B_ModeloDocumento, *b_NF_Origem;
  std::string v_codigo_modelo_documento_old, v_codigo_cliente_old, v_codigo_fornecedor_old,
      v_sequencial_categoria_entrada_old;
  // The transport page locked or freed, and its defaults, by the model and the category.
  void configuraTransporte();
  // The transport modality typed: its data, and the plate fields shown by its plate use.
  void DBEdit17Exit();
  // The plate's label and edits shown or hidden.
  void exibePlacaVeiculo(bool exibe);
  // The transport page's searches: the choice into the edit, then its exit.
  void b_transportadoraClick();
  void b_modalidadeClick();
  void btnCidadeClick(bool origem);
  void B_ModeloDocumentoClick();
  void DBEdtModeloDocumentoExit();
  void b_NF_OrigemClick();
  // The CT-e carrier of the transport page follows the invoice's client or supplier.
  void atualizaTransportadoraCTe();
  // The page the opener brings to the front after the show (-1: "I&tens").
  int PaginaInicial = -1;
  // Puts the header in edit, stores it and puts it in edit again.
  void GravaEAltera();

 private:
  // The constructor's pieces: the controls, then the datasets and their events.
  void MontaTela();
  void MontaConferencia();
  // The workflow's refusal of obligatory divergences, then the request with a justification
  // when the invoice has warnings.
  void verificaAdvertencia();
  void verificaAdvertenciaObrigatoria();
  // The justification typed in its dialog; empty when cancelled.
  std::optional<std::string> PedeJustificativa();
  void Bloqueia();
  void Desbloqueia();
  void LigaConsultas();
  // The search dialog of the fifth generation over `sql`; Null when cancelled.
  Variant Pesquisa5(const std::string& sql, int resultado, int campo);
  // The title typed in the payables forms for `valor`; the key of the one added, or 0.
  double AdicionaTituloManual(double valor);
  // INSERE_TITULO_AUTOMATICO_NF: the new title is stored first and the clerk completes it; left
  // without saving, it is removed again.
  void GravaTituloAntes(TF_Titulo_Pagar& titulos);
  void MostraResultadoSefaz(const entrada::ResultadoChave& r);
  db::Connection& conn_;
  TF_Nota_Entrada_Novo& lista_;
};

}  // namespace kapro
