#pragma once
// "Detalhes Item Entrada": one item line of an inbound invoice, edited on the invoice form's
// item query: material, quantities, values and average cost, the entry-tax rules, and the
// taxes by tab (ICMS, monophasic ICMS, ICMS ST, IPI, PIS/COFINS, ISS, IVA, DIFAL, withholding)
// with their manual releases, and the import data.
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/forms/C_DetailGrid2.h"
#include "inbound/forms/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "inbound/item_entrada.h"
#include "platform/data/data_source.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Nota_Entrada_Detalhe_Item_Novo : public TF_DetailGrid2 {
 public:
  // `item` is the invoice form's item source, `nota` the list's header row.
  TF_Nota_Entrada_Detalhe_Item_Novo(db::Connection& conn, data::DataSource& item,
                                    data::DataSet& nota, QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Item_Novo() override;

  void FormShow() override;
  // configurarCampoDesconto of the invoice form: the item's changed discount (its sequence and
  // new value) goes into the header's discount.
  std::function<void(double, double)> configurarCampoDesconto;
  // Material entry: the material's data and, when they apply, the entry-tax rules.
  void DBEdit1Exit();
  // The supplier's product code ("Código Fabricante"): the material the supplier sells under it.
  void Edit1Exit();
  ui::Edit* Edit1;
  // The material search (F3 in the material code).
  void b_fornecedorClick();
  // The material search's rows: a blocked material in red.
  static void CorGridPesquisa(const ui::DataSetModel& modelo, int posicao, QColor& texto);
  ui::SpeedButton* b_fornecedor;
  // The warehouse's exit: one of the company's that stocks the material actively.
  void DBEdit11Exit();
  // The stock destination (destino_item_entrada.cpp): the warehouse search, the "Aplicação
  // Direta" switch and its rules, the remittance note with its search and check.
  ui::SpeedButton* b_almoxarifado;
  void b_almoxarifadoClick();
  ui::DBCheckBox* cbTipoAplicacao;
  void cbTipoAplicacaoClick();
  void verificaAplicacaoDireta();
  ui::DBEdit* edtNotaRemessa;
  ui::SpeedButton* btnNotaRemessa;
  void btnNotaRemessaClick();
  void edtNotaRemessaExit();
  // The remittance note's caption, edit and button, shown when the category returns storage
  // remittances.
  void MostraNotaRemessa();
  // The warehouse and its search: open on a new item, closed on an existing one.
  void HabilitaAlmoxarifado();
  // The item's discount edits: closed while the invoice gives its discount in the header.
  void HabilitaDescontos();
  // The CFOP's exit: its checks and name, then the taxes; the DIFAL tab follows the CFOP.
  void DBEdit18Exit();
  // The value edits' exit: values, average cost and every tax recomputed; the merchandise value
  // from the quantity, unit price and discount only when `mercadoria` (their own exits).
  void RecalculaTudo(bool mercadoria = true);
  // The tax edits' exit (the field left, empty for the other callers): the taxes recomputed
  // with the releases as they stand; a changed relief rate clears the relief's release and,
  // like a changed reduction or ICMS situation, computes the relief again.
  void RecalculaImpostos(const std::string& campo = {});
  // The withholding tax type left: its rates into the item, or its warning.
  void TipoImpostoExit(ui::DBEdit& edit);
  void btnCalculoDifalClick();
  // The withholding's base, rate and release edits: the retentions and their totals.
  void CalculaPrevidencia();
  // The "Detalhes" of the amounts not withheld by processes: the item saved, the processes of
  // the kind (0 principal, 1 additional) edited, their total into `campo`, the withholding again.
  void AbreProcessosPrevidencia(int tipo, const std::string& campo);
  // "Visualizar Regras de Impostos" (automatic entry taxes only): the rules whose ids the item
  // carries, in the view the form keeps while it lives.
  ui::SpeedButton* btnVisualizaRegrasImpostos;
  void btnVisualizaRegrasImpostosClick();
  // The searches of the IPI and PIS/COFINS situations (entry codes), of the credit base and type
  // the CFOP allows and of the IVA code: the chosen code written, then the field's exit.
  void PesquisaCodigoImposto(const std::string& campo);
  std::unique_ptr<TF_Nota_Entrada_Detalhe_Item_RegrasImposto>
      F_Nota_Entrada_Detalhe_Item_RegrasImposto;
  // "Possui Retenção da Contribuição Previdenciária" while the item is edited: the tab's edits
  // and buttons, the two release boxes and, checked, the base when it has none.
  void PossuiContribuicaoClick();
  void HabilitaCamposPrevidencia(bool habilita);
  ui::Button *lblPrevProcessoPrincipal, *lblPrevProcessoAdicional;
  // Locks or unlocks the value edit of each release box.
  void AplicaLiberacoes();

  // "Distribuição Financeira": the item's lines over commitments and cost objects.
  std::string ChecaContaDaLinha(data::DataSet& linha);
  void AbreDistribuicao();
  // After lines are added or deleted: the material's code and search follow the lines.
  void HabilitaMaterial();
  // Saves the item (the invoice form's checks included) before its lines change.
  void GravaItem();
  void b_add_obj_custo_empenhoClick();
  void b_modify_obj_custo_empenhoClick();
  void b_exc_obj_custo_empenhoClick();
  void btnDespesaClick();
  // The distribution table ("Tabela"): its search, its description and its lines added.
  void SpeedButton1Click();
  void Edit2Exit();
  void SpeedButton2Click();
  // "Lote Validade": the lots of the item's products, written as each row is posted.
  void AbreLotes();
  void b_AdicionaLoteClick();
  void b_ModificaLoteClick();
  void b_ExcluiLoteClick();
  void FormClose(ui::CloseAction& action) override;
  // "Grava": the item's total and cost again; an item with social-security withholding needs
  // its tax and service types.
  void B_GravaClick() override;
  // An item of a closed invoice, or one awaiting analysis, is only shown: its areas read only,
  // "Novo" and "Grava" off, and "Sair" drops what was typed without asking.
  void TravaPelaSituacao();
  // bloqueiaCamposImpostoRegra: while the entry-tax rules apply to the invoice, the fields they
  // fill and the cost-credit boxes are theirs; `trava` false gives them back.
  void TravaCamposRegra(bool trava);
  // After the rules were applied: a field a rule left empty is typed after all.
  void AbreCamposDaRegra();
  void B_SairClick() override;
  ui::TabSheet* TabLoteValidade;
  ui::DBGrid* DBGrid2;
  ui::Button* b_AdicionaLote;
  ui::Button* b_ExcluiLote;
  ui::Label* lblTotalLote;
  data::Query Q_LoteValidade;
  data::UpdateSQL Upd_LoteValidade;
  data::DataSource DS_LoteValidade{&Q_LoteValidade};
  bool ClickAdiciona = false;
  // "Imprime na OBS. dos Livros": the supplier's ICMS figures the books print, their box, the
  // search of their situation and its exit.
  QWidget* CriaObsLivros(QWidget* host);
  void habilitaObsLivros(bool habilita);
  // The figures' states alone, as the line opens (what it holds stays).
  void EstadoObsLivros(bool habilita);
  void b_cst_obsicmsClick();
  void DBEditCSTOBSExit();
  ui::DBCheckBox* dbCheckImprimeObsLivros;
  ui::SpeedButton* b_cst_obsicms;
  // "Patrimônio": the asset item's CIAP credit and its instalments.
  void AbreCiap();
  void cbGerarCIAPClick();
  void DBValorCreditoEnter();
  // A changed credit clears "Valor Parcela"; transfers have it recomputed for the count.
  void DBValorCreditoExit();
  // Transfers: "Valor Parcela" is the credit split over the count chosen (0 without one).
  void cbNumeroParcelaChange();
  // The count's exit: with 48 instalments "Valor Original CIAP" is the credit and read-only;
  // with another count it is typed, cleared when it still held the credit.
  void cbNumeroParcelaExit();
  void bGerarParcelasClick();
  // While "Gerar Parcelas" saves the item before generating them, the instalments are not
  // checked: they are about to be replaced.
  bool GerandoParcelasCiap = false;
  // The assets: the first code, the look-ups, the depreciation, the series and plates and
  // the units' cost objects; the page's layout follows the category's operation.
  void ConfiguraPatrimonio();
  void DBEdit34Enter();
  void DBEdit34Exit();
  void DBEdit29Exit();
  void DBEdit22Exit();
  void DBEdit31Exit();
  void DBEdit35Exit();
  void AbreSeriePlaca();
  void AbreLocalizacao();
  void b_AdicionaHistoricoClick();
  void b_ExcluiHistoricoClick();
  // The location row's cost object, among the active ones (F3 in the location grid).
  void cxGrid1DBTableView1CODIGO_OBJETO_CUSTOPropertiesButtonClick();
  // gravaItemPatrimonio: the item saved from inside the page, refused while its CIAP credit is
  // not below its unit value.
  void GravaItemPatrimonio();
  // The close rule: the location rows against the purchase quantity, the assets' cost objects.
  bool FechaPatrimonio();
  ui::TabSheet* tbPatrimonio;
  ui::PageControl *pcPatrimonio, *pcLocalizacao;
  ui::TabSheet *tsSeriePlaca, *tsDepreciacao, *tsLocalizacao, *tsObjetoCusto, *tsGeral, *tsCiap,
      *tsComplemento, *tsAgregado;
  ui::Panel *PnlPatrimonioPrincipal, *PnlPatrimonioGeral, *PnlPatrimonioDepreciacao;
  ui::DBEdit *DBEdit34, *DBEdit29, *DBEditDescricaoBem, *DBEdit22, *DBEdit25, *DBEdit24, *DBEdit31,
      *DBEdit32, *DBEdit33, *DBEdit23, *DBEdit28, *DBEdit35;
  ui::SpeedButton *SpeedButton8, *SpeedButton3, *B_Marca, *SpeedButton4, *SpeedButton7,
      *SpeedButton5, *SpeedButton6, *SpeedButton9;
  ui::DBGrid *dbgSeriePlaca, *grdLocalizacao;
  ui::Button *b_AdicionaHistorico, *b_ExcluiHistorico, *b_ObjetoCustoLocalizacao;
  data::Query Q_SeriePlaca, Q_Localizacao_Bem;
  data::UpdateSQL UPD_SeriePlaca, Upd_Localizacao_Bem;
  data::DataSource DS_SeriePlaca{&Q_SeriePlaca}, DS_Localizacao_Bem{&Q_Localizacao_Bem};
  ui::DBCheckBox* cbGerarCIAP;
  ui::Edit* edtValorParcela;
  ui::Button* bGerarParcelas;
  data::Query Q_CiapBem;
  data::DataSource DS_CiapBem{&Q_CiapBem};
  // "Importação": the import declaration, its values, the intermediary and the additions.
  void AbreImportacao();
  void DBEdit66Exit();
  void B_UF_DesembaracaoClick();
  void B_exportadorClick();
  void b_IntermediadorClick();
  void rgViaTransporteIntermediadorClick();
  void rgTipoIntermediadorClick();
  void b_AdicionaAdicaoClick();
  void b_ModificaAdicaoClick();
  void b_ExcluiAdicaoClick();
  ui::PageControl* PageControl2;
  ui::DBRadioGroup *cxDBRadioGroup2, *rgViaTransporteIntermediador, *rgTipoIntermediador;
  ui::DBEdit *DBEdtExportador, *DBIntermediador, *DBEValorAdicionalRenovacao;
  ui::SpeedButton *B_UF_Desembaracao, *B_exportador, *b_Intermediador;
  ui::Label *lbIntermediador, *lblValorAdicionalRenovacao;
  ui::DBText* DBTxtIntermediador;
  ui::DBGrid* grdAdicao;
  ui::Button *b_AdicionaAdicao, *b_ModificaAdicao, *b_ExcluiAdicao;
  data::Query Q_Adicao;
  data::UpdateSQL Upd_Adiciao;
  data::DataSource DS_Adicao{&Q_Adicao};
  TF_NotaEntradaDetalheItemAdicao_Novo* F_NotaEntradaDetalheItemAdicao_Novo;
  data::Query Q_Objeto_Custo_Empenho;
  data::UpdateSQL UPD_Objeto_Custo_Empenho;
  data::DataSource DS_Objeto_Custo_Empenho{&Q_Objeto_Custo_Empenho};
  ui::TabSheet* TabSheet2;
  ui::DBGrid* cxGridDistribuicao;
  ui::Panel* Panel5;
  ui::Edit* Edit2;
  ui::SpeedButton *SpeedButton1, *SpeedButton2;
  ui::Label* Label29;
  ui::Button *b_add_obj_custo_empenho, *b_modify_obj_custo_empenho, *b_exc_obj_custo_empenho,
      *btnDespesa;
  TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo*
      F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo;

  ui::PageControl *PageControl4, *PageControl1;
  ui::TabSheet *tbICMS, *tbMonofasico, *tbICMSST, *tbIPI, *tbPisCofins, *tbISS, *tbIVA, *tbDifal,
      *tbPrevidencia, *tbImportacao;
  ui::DBEdit *DBEdit1, *DBEdit13, *DBEdit3, *DBEdit12, *DBEdit17, *DBEdit14, *DBEdit15, *DBEdit46;
  ui::Button* btnCalculoDifal;
  // The tab of PageControl4 brought to the front at show (-1: none).
  int PaginaImposto = -1;
  // The page of PageControl1 brought to the front at show (-1: none).
  int PaginaInferior = -1;

 private:
  db::Connection& conn_;
  data::DataSource& ds_;
  data::DataSet& nota_;
  bool executaVerificaSituacao = false;
  // The value edits' values when shown or last left: a different value on leaving clears the
  // releases of the taxes it drives.
  std::map<std::string, double> valoresAntigos_;
  // The ICMS situation as the last exit left it (a new situation computes the relief again).
  std::string situacaoAntiga_;
  // The ICMS situation the item had when the form was shown (its monophasic kind).
  std::string situacaoGravada_;
  // The PIS/COFINS and IPI situations as the last exit left them.
  std::string situacaoPisAntiga_, situacaoIpiAntiga_;
  // The PIS/COFINS situation's exit: a new code clears both releases and brings its rates.
  void SituacaoPisCofinsExit();
  // The IPI situation's exit: a new code clears the IPI release; only the IPI is computed again,
  // its base only for a new code.
  void SituacaoIpiExit();
  // A situation the exit refuses (`recusa` not empty) is shown; outside the IVA layout its tab
  // and edit take the focus back and the exit stops (true).
  bool RecusaSituacao(const std::string& recusa, ui::TabSheet* aba, const char* campo);
  // A situation exit's first steps: an empty code stops; a new one clears `liberacoes`; a code
  // `valida` refuses stops. Whether the code changed, or none when the exit stops.
  std::optional<bool> EntraSituacao(const char* campo, const std::string& antiga,
                                    std::initializer_list<const char*> liberacoes,
                                    ui::TabSheet* aba,
                                    const std::function<std::string(data::DataSet&)>& valida);
  // A refusal is taking the focus back: the exit of the edit it leaves takes nothing (the two
  // would pass the focus back and forth).
  bool retomandoFoco_ = false;
  // The company keeps its taxes in the IVA layout (country 5860).
  bool EmpresaIva();
  // The IVA tab's rate, base and value exits (company of country 5860).
  void IvaExit(const std::string& campo, bool mudou);
  // vHabilitaCheck: a "090" situation of a transfer or special-regime category has opened the
  // item's typed ICMS rate (manual entries only).
  bool vHabilitaCheck = false;
  // habilitaICMSDestacado: the highlighted ICMS open or closed.
  void HabilitaIcmsDestacado();
  // The monophasic fuel tab, and the ICMS tab's captions of an ad rem rate, quantity and ICMS,
  // for an item of a monophasic situation.
  void MostraMonofasico(bool monofasico);
  // habilitaCamposDesoneracao: the relief rate and its release open or closed.
  void HabilitaCamposDesoneracao();
  // A changed ICMS situation and "Imprime na OBS. dos Livros".
  void TrocaObsLivros(const std::string& nova);
  void GuardaValores();
  // Base_Depreciacao_Bem: the depreciation base kept while the unit value, quantity, CIAP credit
  // and unit cost stay as they were at the last call (the first call of a showing only notes
  // them).
  void BaseDepreciacao();
  std::optional<std::array<double, 4>> valoresBaseDepreciacao_;
  double valorBaseCiapOld_ = 0;  // the CIAP credit on entering its edit
  void CriaAbaImportacao(
      const std::function<ui::DBEdit*(QWidget*, const char*, const char*, bool)>& edit);
  void MostraViaTransporte(bool maritima);
  void MostraIntermediador(bool mostra);
  void CriaAbaPatrimonio(
      const std::function<ui::DBEdit*(QWidget*, const char*, const char*, bool)>& edit,
      QWidget* ciap, QWidget* parcelas);
  // The search of the page's search buttons (`resultado` the 1-based column returned).
  void PesquisaBem(const std::string& sql, int resultado, const char* campo,
                   const std::function<void()>& saida);
  entrada::ControlePatrimonial patrimonio_;
  // The page's layout is being set: its page changes are not the user's.
  bool configurandoPatrimonio_ = false;
  // CODIGO_BEM_INICIAL when the form opened.
  std::string codBemOld;
};

}  // namespace kapro
