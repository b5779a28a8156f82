#pragma once
// "Nota Fiscal de Saída Manual": the standalone invoices (KAPRO_MAT.NOTA_SAIDA with ORIGEM 'M')
// of a company and period in the situations ticked, with the detail form that edits the current
// row ("Detalhes da Nota Fiscal de Saída Manual": header, items, taxes, divergences; closing,
// reopening and cancelling), the cancellation dialog and the release for a new print. The list is
// the global F_Nota_Avulsa the receivable titles and the standalone-invoice prints read.
#include <functional>
#include <string>
#include <vector>

#include "framework/app/form_registry.h"
#include "framework/forms/C_DetailGrid2.h"
#include "framework/forms/C_Filter.h"
#include "framework/reports/C_EntryGrid.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"
#include "prints/standalone/nota_avulsa.h"
#include "receivables/titles/notas_titulo.h"
#include "standalone/U_Nota_Avulsa_Referencias.h"
#include "standalone/icms_nota_avulsa.h"
#include "standalone/verificacao_item_nota_avulsa.h"

namespace kapro::avulsa {

class TF_Nota_Avulsa;

// "Cancelamento de Nota Fiscal de Saída Avulsa".
class TF_Nota_Avulsa_Cancela : public TFilter {
 public:
  TF_Nota_Avulsa_Cancela(db::Connection& conn, TF_Nota_Avulsa& lista, QWidget* owner);
  ~TF_Nota_Avulsa_Cancela() override { DestroyControls(); }
  ui::Edit* Edit1;  // "Motivo do Cancelamento", 40 characters
  void B_OKClick() override;

 private:
  db::Connection& conn_;
  TF_Nota_Avulsa& lista_;
};

class TF_Nota_Avulsa_Detalhe;
class TF_Nota_Avulsa_Detalhe_item_exportacao;
class TF_NotaAvulsaDetalheItemExportacaoRemessa;

// "Detalhes Serviços": one product or service of the invoice, its values and taxes
// recomputed by the item engine on leaving each value or rate.
class TF_Nota_Avulsa_Detalhe_Item : public TF_DetailGrid2 {
 public:
  TF_Nota_Avulsa_Detalhe_Item(db::Connection& conn, TF_Nota_Avulsa_Detalhe& nota, QWidget* owner);
  ~TF_Nota_Avulsa_Detalhe_Item() override;

  // "VALOR" or "PERC": the discount edit left last.
  std::string campoDesconto;
  double valorTotalProdutosNota = 0, v_base_cheia = 0;
  int v_lancar_item_valor_total = 0, v_nota_complementar = 0;
  // 1: the invoice's category is an ICMS transfer (NOTA_TRANSFERENCIA_ICMS).
  int NFE_transferencia_icms = 0;
  double old_quantidade = 0, old_peso = 0, old_unitario = 0;

  ui::PageControl* PageControl1;
  ui::DBRadioGroup* RadiveDBRadioGroup1;
  ui::DBEdit *edtProduto, *edtDescricao, *edtUnidade, *edtQuantidade, *edtPeso, *edtUnitario,
      *edtTotal, *edtDescontoPerc, *edtDescontoValor, *edtCfop, *edtCst, *DBEdit6, *DBEdit10,
      *DBEdit19, *DBEdit20, *DBEdit1, *DBEdit13, *DBEdit44, *DBEdit45, *edtIss, *DBEdit5, *DBEdit4;

  void FormShow() override;
  // The product code as the form last took it in.
  std::string old_produto;
  ui::Label* lblProduto;
  ui::SpeedButton* b_produto;
  // The unit's name, the guideline unit value and the warehouse's name, shown read-only.
  ui::DBEdit *edtNomeUnidade, *edtPauta, *edtAlmoxarifado, *edtNomeAlmoxarifado;
  ui::SpeedButton* btnAlmoxarifadoEstoque;
  // "Produto" or "Serviço": the code edit follows the product or the material code and the
  // item starts over without code, unit, situation, CFOP nor values.
  void RadiveDBRadioGroup1Click();
  // The products by description, or the services (materials of kind "S") by name.
  void b_produtoClick();
  // The product (or the service) exists and may be billed; a product gives the item its sale
  // key. False after the message, or at once when the item has no code at all.
  bool ValidaProdutoServico();
  // The warehouses of the list's company that stock the item's material.
  void btnAlmoxarifadoEstoqueClick();
  // The warehouse's name, or the code refused when it does not stock the material.
  void edtAlmoxarifadoExit();
  // The code left: a service's name, unit and NCM on every exit; a product code changed gives
  // its description and unit, NCM, class, material and warehouse, IPI and guideline value, and
  // for an item being inserted the ICMS rules of its group treatment for the customer and the
  // invoice category (situation, rate, reduction, deferral, IPI situation). Refused for a
  // code that does not validate, and for a product or service without unit or treatment.
  void edtProdutoExit();
  // The largest CFOP of the treatments for the invoice's own region and category (of the
  // product's group only with PorProduto); 0 when none.
  double BuscaNaturezaOperacaoGrupoICMS(bool PorProduto, double SequencialNotaSaida);
  // The referenced e-invoice's item of the product (its first item when none is): an item
  // being inserted takes its CFOP and tax rules, then the situations are named and checked on
  // the tax page in use. Nothing without a referenced e-invoice with items.
  void CopiaImpostosNotaReferenciada(const std::string& CodigoProduto);
  // Under METODO_B (not on a complement invoice) the PIS/COFINS situation, rates, revenue
  // nature and remark of the item's classification rule, the situations then named. A product
  // without classification, or a rule without situation, is refused after its message with the
  // six PIS/COFINS fields cleared and the code (and the CFOP) to be looked up again.
  void parametros_pis_cofins_metodo_b();

  // Valor_Total, or Valor_Unitario when the category enters the item total.
  void Recalcula();
  // The unit value (or the `total`) left: the other recomputed with the ISS and the relief.
  void ValorEditado(bool total);
  // A discount left: nothing for a negative one; a zero clears the other discount field, and
  // the pair is derived from the one typed last.
  void DescontoEditado(bool percentual);
  void Valor_Total();
  void Valor_Unitario();

  // "Patrimônio": the assets of the item ("Bens"), their write-off ("Baixa") and their new
  // location ("Localização"), shown when the order category controls assets on invoices that
  // are not service e-invoices; the operation ("B", "T" or other) picks the tabs.
  int v_controle_patrimonial = 0, nota_servico_eletronica = 0;
  // True during the save that gives the item its key before an asset is linked to it.
  bool ligandoBem = false;
  std::string operacao_controle_patrimonial;
  ui::TabSheet *tsPatrimonio, *tbBens, *tsBaixa, *tsLocalizacao;
  ui::PageControl* pcPatrimonio;
  data::Query Q_Bens;
  data::UpdateSQL UPD_Bens;
  data::DataSource DS_Bens{&Q_Bens};
  ui::DBGrid* grdAdiantamentoDBTableView1;
  ui::SpeedButton *B_AdicionaAdiantamento, *B_ExcluiAdiantamento, *SpeedButton1, *SpeedButton3,
      *SpeedButton5, *SpeedButton6;
  ui::DBEdit *DBEdit26, *DBEdit27, *DBEdit28, *DBEdit8;
  ui::DBMemo *memoObservacaoBaixa, *memoObservacaoLocal;
  ui::Label *lblTipoBaixa, *lblObjetoCusto, *lblLocal;
  // The item saved first, then an asset not written off and not yet linked chosen and linked
  // at once; refused when the links already reach the item's quantity.
  void B_AdicionaAdiantamentoClick();
  // The current link removed at once after the question.
  void B_ExcluiAdiantamentoClick();
  void DBEdit26Exit();
  void DBEdit27Exit();
  void DBEdit28Exit();
  // The save checks of the item's assets (active cost object, a transfer's write-off type).
  void ValidaPatrimonio();
  int QuantidadeBens();
  // The tax page that shows, and the edit of a refused field on it (the save's checks).
  avulsa::PaginaImpostos PaginasDeImpostos() const;
  QWidget* EditDoCampo(avulsa::CampoRecusado campo) const;

  // The ICMS family: the situation with its deferral and the relief of the company's fiscal
  // benefit, the base reduction, the DIFAL tab of an interstate or foreign CFOP, the CFOP
  // checked against the states.
  ui::Label* DBText14;
  ui::SpeedButton *b_situacao, *b_NaturezaOperacao;
  // The rate, base and value captions: an ad rem value and the monophasic base for a
  // monophasic situation.
  ui::Label *Label11, *Label12, *Label90, *Label84;
  void RotulosIcms();
  // 1: the IPI value enters the ICMS base, by the product's rule for the invoice's category and
  // customer (taken on every exit of the product code).
  int V_SomaIpiBaseCalculoIcms = 0;
  // The ICMS and FECP deductions from the PIS and COFINS bases: the company's, and those of the
  // ICMS treatment of the item's product for the customer's region and the invoice's category,
  // which hold instead when that treatment has an exception of its own. Read when the form is
  // shown.
  struct DeducoesPisCofins {
    int IcmsPis = 0, IcmsCofins = 0, FecpPis = 0, FecpCofins = 0;
  };
  DeducoesPisCofins v_empresa_deduz, v_grupo_icms_deduz;
  int v_grupo_icms_possui_excecao_base_pis_cofins = 0;
  // "Tributação Monofásica" of a fuel product on the ICMS tab: the retention's quantity base,
  // ad rem rate and value, and the same retained before; the values are computed.
  ui::Panel* Pn_TributacaoMonofasica;
  ui::DBEdit *BEdt_qBCMonoReten, *BEdt_adRemICMSReten, *Edt_vICMSMonoReten, *Edt_qBCMonoRet,
      *Edt_adRemICMSRet, *Edt_vICMSMonoRet;
  double old_adRemICMSReten = 0, old_adRemICMSRet = 0;
  // The ICMS group's monophasic rates of the product, as last loaded.
  ParametrosMonofasico V_ParametrosMonofasico;
  // The panel shown for a monophasic product, the captions by the CST and, while shown, the
  // edits the CST's suffix opens.
  void ConfiguraTributacaoMonofasica(bool ProdutoMonofasico);
  void HabilitaCamposMonofasico(const std::string& SufixoCST);
  // The product's monophasic rates of its ICMS group for the customer's region and the CST,
  // then the item's monophasic columns set by the CST.
  void CarregaParametrosMonofasico();
  // The monophasic base and values over the quantity in the product's taxable unit; only for a
  // monophasic CST of an item with a product.
  void CalculaTributacaoMonofasica();
  // The item's product is registered and monophasic (ProdutoTributacaoMonofasica "P").
  bool ProdutoMonofasico();
  // An ad rem edit left: the values recomputed when the rate changed.
  void AdRemExit(bool retencao);
  // The product's panel after its code was left: off for a service; for a product shown when
  // it is monophasic, its values then recomputed.
  void MonofasicoDoProduto();
  // CalculaTributacaoMonofasica for a product of a monophasic CST while the panel is shown.
  void RecalculaMonofasico();
  ui::Panel* pnlDesoneracao;
  ui::DBEdit *DBEdit4icmsdiferido, *DBEditaliqdeson, *DBEditvldeson;
  // "ICMS ST": typed by hand, open for a situation with substitution.
  ui::TabSheet* tbICMSST;
  ui::DBEdit *edtBaseC, *edtAliquotaP, *edtAliquotaR, *edtValor, *edtBaseCS, *edtAliquotaRS,
      *edtAliquotaS, *edtValorS;
  // "Base ICMS calculada com Pauta" of the ST (cxBaseICMS, cxDBRadioGroup1) and of the
  // complement ICMS (cxDBRadioGroup2): 1 "Sim", 3 "Não".
  ui::DBRadioGroup *cxBaseICMS, *cxDBRadioGroup1, *cxDBRadioGroup2;
  // "Formato" of the ICMS retained before: empty or one of the formats (Q_ICMSST).
  ui::DBLookupComboBox* cxFormato;
  data::Query Q_ICMSST;
  data::DataSource DS_ICMSST{&Q_ICMSST};
  // "DIFAL" on the goods pages (TabDIFAL) and on the complement page (TabSheetDifal), each with
  // its "Calcular".
  ui::TabSheet *TabDIFAL, *TabSheetDifal;
  ui::Button *btnCalculoDifal1, *btnCalculoDifal2;
  std::string situacaoTributariaICMSAnterior, old_cfop, v_operacao;
  std::string V_CodigoSituacaoTributaria, V_CodigoAjusteIcmsDesonerado;
  int V_Diferimento = 0, V_CodigoTipoTributacao = 0, V_CodigoTipoReducao = 0,
      V_PossuiResolucaoSefaz_33 = 0, V_exige_beneficio_fiscal_icms = 0;
  double V_AliquotaBeneficioFiscal = 0, V_ReducaoBeneficioFiscal = 0, vicmsDiferidoGrupoICMS = 0,
         V_aliquota_ICMS = 0, old_reducao_base_icms = 0, old_aliquota_desoneracao = 0;
  // IPI and PIS/COFINS situations: searched, their names looked up, the rate edits opened or
  // closed and the values cleared by their kinds (verifica_situacao).
  ui::DBEdit *DBEdit18, *DBEdit43;
  ui::SpeedButton *SpeedButton4, *SpeedButton7;
  ui::Label *lblSituacaoIpi, *lblSituacaoPis;
  void DBEdit18Exit();
  void DBEdit43Exit();
  void verifica_situacao();
  // The base-release boxes: a checked one keeps the typed base out of the recalculation.
  ui::DBCheckBox *chkLiberadaBaseICMS, *chkLiberadaBasePIS, *chkLiberadaBaseCofins;
  ui::DBEdit *DBEdt_BaseCalculoPIS, *DBEdt_BaseCalculoCOFINS, *DBEdt_ValorPIS, *DBEdt_ValorCOFINS;
  // Each base edit enabled exactly when its box is checked and enabled.
  void LiberaBases();
  // A service e-invoice's ISS: its base the item total, its value the rate of it.
  void CalculaISS();
  void DBEdit25Exit();
  void DBEdit10Exit();
  void DBEditaliqdesonExit();
  void DBEdit15Exit();
  // The relief: the rate over the total, or the resolution-33 computation where it applies.
  void CalculaValorDesoneracao();
  void CalculaDesoneracaoResolucao();
  // "Calcular": at once while the DIFAL values are empty, after the question otherwise.
  void btnCalculoDifal1Click();
  void CalculaDifalConsumidorFinal();
  void ConfiguraAbaDifal();

  // A service e-invoice's "Impostos": the ISS base and value over its rate.
  ui::TabSheet* TabSheetNFSE;
  ui::DBEdit *DBEdiBaseISS, *DBEditBaseISS, *DBEdiVALORiss;
  // The complement invoice's "Impostos" (the taxes typed by hand, PIS and COFINS following
  // their typed base and rate), and for a company of the IVA country its IVA tab alone.
  ui::TabSheet *TabSheetComplemento, *tsICMSComplemento, *tsICMS_ST, *tsIPI, *tsPIS, *tsCOFINS,
      *tsOutrosComplemento, *tsIVA;
  ui::PageControl* pcImpostosComplemento;
  ui::DBEdit *DBEdit46, *DBEdit47, *DBEdit49, *DBEdit50, *DBEdit51, *DBEdit52, *DBEdit22, *DBEdit41,
      *DBEdit42, *DBEdit23, *DBEdit48, *DBEdit37, *DBEdit38, *DBEdit39, *DBEdit29, *DBEdit31,
      *DBEdit32, *DBEdit33, *DBEdit40, *DBEdit34, *DBEdit35, *DBEdit36, *DBEdit12, *DBEdit17,
      *DBEdit24, *edtRubro, *edtInciso, *edtBaseCalculo, *edtAliquota, *edtValorImposto,
      *edtAliquotaDesoneracao, *edtValorDesoneracao;
  ui::DBCheckBox *chkLiberadaBasePIS2, *chkLiberadaBaseCofins2;
  ui::SpeedButton *SpeedButton9, *b_situacao_pis, *b_situacao_cofins, *btnRubro;
  ui::Label *lblSituacaoIcms2, *lblSituacaoIpi2, *lblSituacaoPis2, *lblSituacaoCofins2, *lblRubro;
  // The tax pages by the country: the IVA tab alone (`SomenteIVA`) or the Brazilian pages.
  void ConfiguraAbasImpostos(bool SomenteIVA);
  void DBEdit48Exit();
  void DBEdit29Exit();
  void DBEdit40Exit();
  // The "Rubro": blank clears its name, an unknown one is refused.
  void edtRubroExit();
  // A complement PIS (or COFINS) base or rate left: the value is the rate of the base.
  void ImpostoComplementoExit(bool pis);

  // "Exportação": the drawback number and the item's export references (inbound invoices of an
  // indirect export, remittances of a lot formation), each typed in its own form over the
  // page's lists.
  ui::TabSheet *TabSheetExport, *tbNotaEntrada, *tbNotaSaidaRef;
  ui::PageControl* pgExportacao;
  ui::DBEdit* DBEditdrAWN;
  data::Query Q_ItemExportacao, Q_ItemExportacaoSaida;
  data::UpdateSQL Upd_ItemExportacao, upt_ItemExportacaoSaida;
  data::DataSource DS_ItemExportacao{&Q_ItemExportacao},
      ds_ItemExportacaoSaida{&Q_ItemExportacaoSaida};
  ui::CxGrid *grdNotaEntrada, *grdNotaSaida;
  ui::SpeedButton *btnincluiNEEXP, *btnAlteraItemExp, *btnexcluiItemExp, *btnAddNFRemessaLote,
      *btnAlterarSaidaRef, *btnExcluirRemessaLote;
  TF_Nota_Avulsa_Detalhe_item_exportacao* F_Nota_Avulsa_Detalhe_item_exportacao;
  TF_NotaAvulsaDetalheItemExportacaoRemessa* F_NotaAvulsaDetalheItemExportacaoRemessa;
  // The page shown by the company and the invoice category, its reference tabs and lists by
  // the kinds the category allows.
  void ConfiguraAbaExportacao();
  // The inbound (`entrada`) or remittance list reopened for the item.
  void AbreExportacao(bool entrada);
  // A button of the page: "Inclui" (0), "Altera" (1) or "Exclui" (2) on the inbound or
  // remittance list, the item saved first and put back into edit, the list reopened after.
  void BotaoExportacao(bool entrada, int comando);
  // Once the reference tabs are in use, the stored references must add up to the item's
  // quantity (its weight for "KG"): refused otherwise.
  void ValidaQuantidadeExportada();
  void B_GravaClick() override;
  void B_NovoClick() override;
  void FormClose(ui::CloseAction& action) override;

 private:
  void ConfiguraCamposDesoneracao();
  void CarregaBeneficioIcmsDesonerado();
  void CarregaDeducoesBasePisCofins();
  // The ICMS taxation of the situation: the reduction enabled by its kind, a situation not
  // taxed clearing rate, value and reduction (an ICMS transfer keeps them).
  void VerificaSituacaoIcms();
  // The product's treatment in its ICMS group for the customer's region and the category.
  Variant ValorGrupoIcms(const std::string& coluna);
  void ServicoExit();
  // The code edit and its caption for a product or a service.
  void LigaCodigo(bool servico);
  // The product's NCM, class, material and warehouse, its IPI and its guideline value.
  void DadosDoProduto(bool inserindo);
  void ConfiguraPatrimonio();
  void AbreBens();
  void CriaAbaExportacao();
  void CriaAbaComplemento();
  // The page's tab is shown on PageControl1.
  bool PaginaVisivel(QWidget* pagina) const;
  // The DIFAL edits and the "Calcular" button `botao` on `pagina`, their names ending in
  // `sufixo`.
  void CriaCamposDifal(ui::TabSheet* pagina, ui::Button* botao, const std::string& sufixo);
  // The reference tabs of the page are shown.
  bool referenciasExportacao_ = false;
  void Pesquisa(const char* campo, ui::DBEdit* edit, const std::string& sql,
                const std::function<void()>& saida);
  db::Connection& conn_;
  TF_Nota_Avulsa_Detalhe& nota_;
};

// The searches of the item's assets: write-off types (only classification "T" for a transfer),
// the company's assets not written off and not linked to the item, the locations of a cost
// object and those without one.
std::string SqlTiposBaixa(const std::string& operacao);
std::string SqlBensDisponiveis(double item);
std::string SqlLocais(double objetoCusto);
extern const char* const kMaisBensQueItens;
// The refusal of an item under asset control whose linked assets are not its quantity.
std::string BensDiferentesDosItens(int bens, double quantidade);

// "Tributação Nota Avulsa": one tax line of the invoice, typed by hand.
class TF_Nota_Avulsa_Detalhe_Tributacao : public TF_DetailGrid2 {
 public:
  TF_Nota_Avulsa_Detalhe_Tributacao(db::Connection& conn, TF_Nota_Avulsa_Detalhe& nota,
                                    QWidget* owner);
  ~TF_Nota_Avulsa_Detalhe_Tributacao() override { DestroyControls(); }

  ui::DBEdit *DBEdit1, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit2, *DBEdit6, *DBEdit7;
  ui::SpeedButton *b_nop, *b_imposto;
  ui::DBText *lblNatureza, *lblImposto;
  ui::Label* lblBase;
  ui::DBRadioGroup* RadiveDBRadioGroup2;

  void FormShow() override;
  // The outgoing CFOPs of the kind the states ask.
  void b_nopClick();
  // The outgoing tax types of the company's country that are not generated.
  void b_impostoClick();
  // Leaving the CFOP: an outgoing CFOP of the kind the states ask, its name shown.
  void DBEdit1Exit();
  void DBEdit3Exit();
  // Leaving the kind of taxation and the rate.
  void RadiveDBRadioGroup2Exit();
  void DBEdit5Exit();
  void HabilitaDesabilita();

 private:
  db::Connection& conn_;
  TF_Nota_Avulsa_Detalhe& nota_;
};

// "Detalhes da Nota Fiscal de Saída Manual": the list's current row edited through the list's data
// source.
class TF_Nota_Avulsa_Detalhe : public TF_DetailGrid2 {
 public:
  TF_Nota_Avulsa_Detalhe(db::Connection& conn, TF_Nota_Avulsa& lista, QWidget* owner);
  ~TF_Nota_Avulsa_Detalhe() override;

  int NOTA_SERVICO_ELETRONICA = 0, NFE_PRODUTOR_RURAL = 0, vCategoria = 0,
      vObrigatorioTituloReceber = 0;
  Variant categoriaAoEntrar;

  ui::Panel* pnlCabecalho;  // the header above the tabs
  ui::PageControl* PageControl1;
  ui::TabSheet *tsNota, *tsItens, *tsTributacao, *tsDivergencias, *tsTitulos;
  ui::DBEdit *edtNumero, *edtEspecie, *edtSerie, *edtCategoria, *edtCliente, *edtEmissao, *edtSaida,
      *txtValorProdutos, *edtDespesas, *edtFrete, *edtIpi, *edtDesconto, *edtTotal,
      *edtCodigoCondicao;
  ui::DBText *lblCategoria, *lblCliente;
  ui::DBMemo *memoObservacoes, *memoObservacoesAdicionais;
  // The access key, locked with the number; the freight rate; the ICMS ST, computed only.
  ui::DBEdit *edtChaveAcesso, *edtAliquotaFrete, *edtIcmsSt;
  ui::Label* lblDesconto;
  ui::SpeedButton *B_Fechar, *B_Cancela;
  ui::Button* B_Reprocessar;
  data::Query Q_Item_Servico, Q_Tributacao, Q_Divergencias;
  data::UpdateSQL Upd_Item_Servico, Upd_Tributacao;
  data::Query Q_Titulo_Receber;
  data::DataSource DS_Titulo_Receber{&Q_Titulo_Receber};
  ui::DBGrid* GridTitulos;
  ui::Button *b_add_titulo, *b_modifica_titulo, *b_exclui_titulo;
  // The fiscal seal (shown when the company's parameters use one) and the complement number
  // after "a" (shown when the configuration asks).
  ui::DBEdit *edtSeloFiscal, *edtComplemento;
  ui::DBCheckBox* ckNotaManual;  // "Nota Impressa Manualmente", shown under "METODO_A"
  ui::Label *lblSeloFiscal, *lblComplemento;
  // Series, species and number at show and after each save of a tab change.
  std::string serie_inicial, especie_inicial;
  Variant nota_inicial;
  // Leaving the species or the series of a company with controlled numbering: the first number
  // back with the first series and species, else the next free number of the new ones.
  void NumeraNotaSaida();
  // Another tab chosen: refused without a customer, the header saved, the tab's own lists.
  void PageControl1Change();
  // The invoice's titles reopened; the customer can only change while it has none.
  void AbreTitulos();
  // Choosing the tab "Títulos": the titles, generated first when allowed and there are none.
  void tsTitulosShow();
  // "A&diciona" (0) and "M&odifica" (1) through the receivables form, "E&xclui   " (2) here.
  void ComandoTitulo(int comando);
  // Warns when the titles do not add up to the invoice total.
  void Total_Titulo();
  // A refused item row: its message, its edit focused on the item form, the post aborted.
  void RecusaItemSe(const std::optional<avulsa::RecusaItem>& recusa);
  ui::Button *b_add_trib, *b_modifica_trib, *b_exclui_trib;
  TF_Nota_Avulsa_Detalhe_Tributacao* F_Nota_Avulsa_Detalhe_Tributacao;
  // "Adi&ciona" (0), "Modi&fica" (1) and "Exclu&i   " (2) of the tax lines.
  void ComandoTributacao(int comando);
  // The checks before a tax line is stored.
  void Q_TributacaoBeforePost();
  ui::Button *b_add_item, *b_modifica_item, *b_exclui_item;
  TF_Nota_Avulsa_Detalhe_Item* F_Nota_Avulsa_Detalhe_Item;
  // "&Adiciona" (0), "&Modifica" (1) and "&Exclui" (2) of the items; the header is saved
  // first, the item saved by the item form, then the taxes and totals follow.
  void b_add_itemClick(int comando);
  data::DataSource DS_Item_Servico{&Q_Item_Servico}, DS_Tributacao{&Q_Tributacao},
      DS_Divergencias{&Q_Divergencias};
  ui::DBGrid *GridItens, *GridTributacao, *GridDivergencias;

  // "Nota Referenciada" of a complementary or adjustment invoice.
  ui::Panel* pnlNotaReferenciada;
  ui::DBEdit *edtNumeroReferenciada, *edtEspecieReferenciada, *edtSerieReferenciada,
      *edtDataReferenciada;
  ui::DBRadioGroup* rgFinalidade;
  ui::SpeedButton* b_pesquisa_referenciada;
  // Leaving the referenced number: the invoice of that number, species and series.
  void edtNumeroReferenciadaExit();
  // The company's e-invoices of the customer's CNPJ, of the typed series when there is one.
  void PesquisaNotaReferenciada();
  // Header lookups: each search writes the code chosen and runs the edit's exit.
  ui::DBText* lblCondicao;
  ui::SpeedButton *b_cliente, *b_condicao, *b_categoria;
  // The categories open to standalone invoices of the invoice's company.
  void PesquisaCategoria();
  // The category is chosen only while the invoice has no item.
  void HabilitaCategoria();
  ui::TabSheet* tsTransportador;
  ui::DBEdit *edtTransportadora, *edtEspecieVolumes, *edtPesagem, *edtPlaca, *edtUfPlaca,
      *edtQuantidadeVolumes, *edtPesoLiquido, *edtPesoBruto;
  ui::DBText* lblTransportadora;
  ui::SpeedButton *b_transportadora, *b_pesagem;
  // The weighing number when the weighing was last read (or the form shown).
  double pesagemAnterior = 0;
  ui::DBEdit* edtPropriedade;
  ui::DBText* lblPropriedade;
  ui::SpeedButton* b_propriedade;
  // The rural property enabled by the customer's relationships (its kind by the billing method
  // and the company's line of business), or hidden for a line without properties.
  void HabilitaPropriedade();
  // The customer's properties.
  void PesquisaPropriedade();
  void edtPropriedadeExit();
  void PesquisaCliente();
  // The customer's name and state; an inactive or unknown customer is refused.
  void edtClienteExit();
  void PesquisaCondicao();
  void edtCodigoCondicaoExit();
  void PesquisaTransportadora();
  // The carrier's name; an inactive carrier (other than 0) is refused.
  void edtTransportadoraExit();
  void PesquisaPesagem();
  // A changed weighing: its weights, plate and plate state; unknown or cancelled refused.
  void edtPesagemExit();
  ui::DBEdit *edtMoeda, *edtEspecieCobranca, *edtPedido, *edtPorto;
  ui::DBText *lblMoeda, *lblEspecieCobranca, *lblEmissaoPedido, *lblPorto;
  ui::SpeedButton *b_moeda, *b_especie_cobranca, *b_pedido, *b_porto;
  // "Porto Embarque", shown for an export category.
  ui::Panel* pnlPorto;
  void PesquisaMoeda();
  void edtMoedaExit();
  void PesquisaEspecieCobranca();
  void edtEspecieCobrancaExit();
  // The company's orders with a load list that are not billed, cancelled or refused.
  void PesquisaPedido();
  // The order of that number: its key, load list and date; unknown ones keep the number typed.
  void edtPedidoExit();
  // "Código Atividade" of an electronic service invoice.
  ui::Panel* pnlAtividade;
  ui::DBEdit* edtAtividade;
  ui::DBText* lblAtividade;
  ui::SpeedButton* b_atividade;
  void PesquisaAtividade();
  // The activity's description; an unknown code is refused.
  void edtAtividadeExit();
  void PesquisaPorto();
  void edtPortoExit();
  // "Cupom Fiscal Referenciado": the ECF equipment and the coupon the invoice is issued for.
  ui::Panel* pnlCupom;
  ui::DBEdit *edtCodigoPdv, *edtNumeroCupom, *edtDataCupom;
  ui::DBText* lblNomePdv;
  ui::SpeedButton *b_pesquisa_pdv, *b_pesquisa_cupom;
  void PesquisaPdv();
  // Leaving the ECF code: the company's equipment of that code, refused when unknown.
  void edtCodigoPdvExit();
  // The coupons of the equipment from the typed day on; the one chosen fills the reference.
  void PesquisaCupom();
  // Leaving the coupon number: the one coupon of that number fills the reference.
  void edtNumeroCupomExit();
  // Tabs "Documentos Referenciados" and "Container".
  ui::TabSheet *tsDocumentos, *tsContainer;
  data::Query Q_NotaSaidaDocumentos, Q_Container;
  data::UpdateSQL Upd_Container;
  data::DataSource DS_NotaSaidaDocumentos{&Q_NotaSaidaDocumentos}, DS_Container{&Q_Container};
  ui::DBGrid *GridDocumentos, *GridContainer;
  ui::Button *b_add_documento, *b_exclui_documento, *b_add_container, *b_altera_container,
      *b_exclui_container;
  TF_Nota_Avulsa_Detalhe_Container* F_Nota_Avulsa_Detalhe_Container;
  TF_Nota_Avulsa_Detalhe_Desconto* F_Nota_Avulsa_Detalhe_Desconto;
  // "Modalidade Frete": the NF-e freight modalities (0 to 4 and 9 before layout 4), stored as
  // TIPO_FRETE 'C' (0), 'F' (1) or the modality's digits.
  data::Query Q_ModalidadeFrete;
  data::DataSource DS_ModalidadeFrete{&Q_ModalidadeFrete};
  ui::DBLookupComboBox* cbModalidadeFrete;
  void AbreModalidadesFrete();
  // "A&diciona" (0) through the referenced-documents dialog and "E&xclui   " (1) here.
  void ComandoDocumento(int comando);
  // "Inclui Item" (0), "Altera Item" (1) and "Exclui Item" (2) through the container dialog.
  void ComandoContainer(int comando);
  void Q_ContainerBeforePost();
  void AbreReferencias();
  // The reference panel and the tabs the invoice's category asks for.
  void ConfiguraTelaCategoria();
  bool InformaOrdemServicoTerceiro(const Variant& categoria);

  void FormShow() override;
  // After the base close question: the title offer for an invoice with a payment condition and
  // a collection species but no title.
  void FormClose(ui::CloseAction& action) override;
  // Leaving the category: a new number for a new invoice or another category.
  void edtCategoriaExit();
  // The header's totals from the stored items (Calcula_Valores).
  void Calcula_Valores();
  void GerarTributacaoNota(int reprocesso);
  // The invoice's discounts shared out over its items by the database.
  void RateiaDesconto();
  // "Fec&har" / "&Reabrir" and "Cance&la".
  void B_FecharClick();
  void B_CancelaClick();
  bool NFeTrasmitidaForaSistema();
  // Locks the screen for a closed, issued, cancelled or denied invoice.
  void AtivaDesativaTela(bool ativa);
  // The header as the company's parameters and the configuration ask: number, species and series
  // locked under controlled numbering or a production e-document environment, the order shown
  // or hidden, the printed-by-hand box, the deferral text of a new invoice under "METODO_E".
  void ConfiguraCabecalho();
  void AbreDetalhes();
  TF_Nota_Avulsa& Lista() { return lista_; }
  // The invoice's stored state (Q_UF), else its recipient's.
  std::string UfNota();

 private:
  double Nota() const;
  void GravaCabecalho();
  void CriaPainelReferencia();
  void CriaAbaTransportador();
  void CriaCamposCabecalho();
  Variant Pesquisa1(const std::string& sql, int resultado, bool palavra);
  Variant Pesquisa2(const std::string& sql, int resultado);
  void Escolhido(const char* campo, const Variant& valor, void (TF_Nota_Avulsa_Detalhe::*saida)());
  void CriaAbasReferencias();
  // The five referenced fields from the company's invoice of that e-document.
  bool PreencheReferencia(const Variant& idNotaFiscal);
  void ValoresCupom(const Variant& numero, const Variant& idNota);
  db::Connection& conn_;
  TF_Nota_Avulsa& lista_;
};

class TF_Nota_Avulsa : public TNotaAvulsaTitulos,
                       public TF_EntryGrid2,
                       public prints::avulsa::FormNotaAvulsa {
 public:
  explicit TF_Nota_Avulsa(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Nota_Avulsa() override;

  int utiliza_nfe = 0, tipo_ambiente = 0, tipo_emissor = 0;
  double Incide_ISS = 0, id_propriedade = 0;
  std::string sql_q_nota_saida;
  // The number type the numbering keeps between calls.
  std::string tipoNumeroNfe;
  // The last suggestion of the numbering by category (empty when none), and whether the category
  // makes a document without fiscal validity.
  Variant numeroSugerido;
  bool sugestaoSemValidacao = false;

  ui::ComboBox* combo_empresas;
  ui::Edit *DataInicial, *DataFinal;
  ui::CheckBox *CkbAbertas, *CkbDivergentes, *CkbEmEmissao, *CkbEmitidas, *CkbCanceladas,
      *CkbDenegadas;
  ui::SpeedButton *B_Localiza, *b_eDoc, *b_cancela, *SpeedButton1;
  ui::DBGrid* DBGrid1;
  data::Query Q_Empresa;
  data::UpdateSQL Upd_Nota_Saida;
  data::DataSource DS_Nota_Saida{&Q_Nota_Saida}, DS_Empresa{&Q_Empresa};
  TF_Nota_Avulsa_Detalhe* F_Nota_Avulsa_Detalhe;

  // The company chosen in the box (0 when none).
  double EmpresaLista() const;
  std::string UfEmpresaLista() const;

  void FormShow() override;
  void B_PrintClick() override {}
  void B_NovoClick();
  void B_AlteraClick() override;
  void B_ExcluiClick() override;
  void B_LocalizaClick();
  void b_eDocClick();
  void b_cancelaClick();
  void SpeedButton1Click();
  void AtualizaLista();
  // The numbering by category: a suggestion when the category is chosen; with `reserva`, at the
  // save inside its transaction, the number the invoice keeps (NumeraAoGravar).
  void ValidarCategoria_ComValidacao(bool reserva = false);
  void ValidarCategoria_SemValidacao(bool reserva = false);

  // A new invoice that keeps the category's suggestion is numbered again inside the save's
  // transaction: the number is drawn there, so two desks never store the same one.
  void NumeraAoGravar();
  void Q_Nota_SaidaBeforeOpen();
  void Q_Nota_SaidaAfterScroll();
  void Q_Nota_SaidaAfterInsert();
  void Q_Nota_SaidaBeforePost();
  void Q_Nota_SaidaBeforeDelete();

  // prints::avulsa::FormNotaAvulsa
  bool ExecutaPrintDialog() override;
  double IdPropriedade() const override { return id_propriedade; }

 private:
  std::vector<double> empresas_;
  std::vector<std::string> ufs_;
  db::Connection& conn_;
};

// Shows the list at the invoice of `argumentos`' SEQUENCIAL_NOTA_SAIDA, as the host's openers
// hand it over: the period is widened to the invoice's issue date when it misses it.
void ListaNaNota(db::Connection& conn, TF_Nota_Avulsa& lista, const ArgumentosForm& argumentos);

}  // namespace kapro::avulsa
