/*
 * Builds and runs the window that edits one item of an invoice. The constructor creates the tabbed
 * editors, binds them to the invoice form's item row and attaches the handlers that search for
 * codes, look up their descriptions and recompute taxes. FormShow then loads what depends on the
 * row, settling the item's kind before the steps that read it. Several pages edit the same
 * columns, and ConfiguraAbasImpostos chooses which of them the user sees. Saving, starting a new
 * item and closing first pass the exported quantity check.
 */
#include "standalone/U_Nota_Avulsa.h"

#include <QRadioButton>
#include <array>
#include <cmath>
#include <span>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_fiscais.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/regras_avisos.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/tab_order.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "standalone/U_Nota_Avulsa_Exportacao.h"
#include "standalone/calculo_nota_avulsa.h"
#include "standalone/exportacao_nota_avulsa.h"
#include "standalone/fechamento_nota_avulsa.h"
#include "standalone/icms_nota_avulsa.h"
#include "standalone/numeracao_nota_avulsa.h"
#include "standalone/pis_cofins_nota_avulsa.h"
#include "standalone/tela_nota_avulsa.h"
#include "standalone/tributacao_nota_avulsa.h"

namespace kapro::avulsa {

using namespace tela;

namespace {

// "Base ICMS calculada com Pauta": the base from the guideline price (1) or not (3).
ui::DBRadioGroup* RadioPauta(const std::string& nome, QWidget* pai, data::DataSource* ds,
                             const std::string& campo) {
  auto* r = new ui::DBRadioGroup(nome, "Base ICMS calculada com Pauta", pai);
  // Captions and stored values pair up by position: "Sim" writes "1" to campo and "Não" writes
  // "3". Reordering one list alone would store the opposite choice.
  r->SetItems({"Sim", "Não"});
  r->Values = {"1", "3"};
  r->SetDataSource(ds);
  r->SetDataField(campo);
  return r;
}

}  // namespace

// Item form

TF_Nota_Avulsa_Detalhe_Item::TF_Nota_Avulsa_Detalhe_Item(db::Connection& conn,
                                                         TF_Nota_Avulsa_Detalhe& nota,
                                                         QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), nota_(nota) {
  setObjectName("F_Nota_Avulsa_Detalhe_Item");
  SetCaption("Detalhes Serviços");
  resize(800, 420);
  // The data source belongs to the invoice form, held by reference, so that form must outlive this
  // one. Editors bound to the same column edit one value: edtCst, DBEdit47 and edtRubro all work
  // on CODIGO_SITUACAO_TRIBUTARIA.
  data::DataSource* ds = &nota_.DS_Item_Servico;
  PageControl1 = new ui::PageControl("PageControl1", Client());
  ui::TabSheet* produto = PageControl1->AddPage("tsProduto", "Produto/Serviço");
  RadiveDBRadioGroup1 = new ui::DBRadioGroup("RadiveDBRadioGroup1", "Tipo", produto);
  RadiveDBRadioGroup1->SetItems({"Produto", "Serviço"});
  // These letters are what the TIPO column stores, and FormShow compares TIPO with "P" and "S"
  // literally, so they cannot change here alone.
  RadiveDBRadioGroup1->Values = {"P", "S"};
  RadiveDBRadioGroup1->SetDataSource(ds);
  RadiveDBRadioGroup1->SetDataField("TIPO");
  RadiveDBRadioGroup1->OnClick = [this] { RunAction([this] { RadiveDBRadioGroup1Click(); }); };
  edtProduto = Edita("edtProduto", produto, ds, "CODIGO_PRODUTO");
  edtProduto->OnExit = [this] { RunAction([this] { edtProdutoExit(); }); };
  lblProduto = new ui::Label("lblProduto", "Produto", produto);
  b_produto = new ui::SpeedButton("b_produto", "", produto);
  ui::SetGlyph(b_produto, ui::Glyph::Search);
  b_produto->OnClick = [this] { RunAction([this] { b_produtoClick(); }); };
  // F3 presses the button instead of starting the search itself, so keyboard and mouse both go
  // through b_produtoClick.
  edtProduto->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) RunAction([this] { b_produto->Click(); });
  };
  edtDescricao = Edita("edtDescricao", produto, ds, "DESCRICAO");
  edtUnidade = Edita("edtUnidade", produto, ds, "CODIGO_UNIDADE_MEDIDA");
  // The unit comes from the product or the service only.
  edtUnidade->setEnabled(false);
  edtNomeUnidade = Edita("edtNomeUnidade", produto, ds, "UNIDADE_MEDIDA");
  edtPauta = Edita("edtPauta", produto, ds, "VALOR_UNITARIO_PAUTA");
  edtAlmoxarifado = Edita("edtAlmoxarifado", produto, ds, "CODIGO_ALMOXARIFADO");
  edtNomeAlmoxarifado = Edita("edtNomeAlmoxarifado", produto, ds, "DESCRICAO_ALMOXARIFADO");
  for (ui::DBEdit* e : {edtNomeUnidade, edtPauta, edtNomeAlmoxarifado}) e->SetReadOnly(true);
  btnAlmoxarifadoEstoque = new ui::SpeedButton("btnAlmoxarifadoEstoque", "", produto);
  ui::SetGlyph(btnAlmoxarifadoEstoque, ui::Glyph::Search);
  btnAlmoxarifadoEstoque->OnClick = [this] {
    RunAction([this] { btnAlmoxarifadoEstoqueClick(); });
  };
  edtAlmoxarifado->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) RunAction([this] { btnAlmoxarifadoEstoque->Click(); });
  };
  edtAlmoxarifado->OnExit = [this] { RunAction([this] { edtAlmoxarifadoExit(); }); };
  edtQuantidade = Edita("edtQuantidade", produto, ds, "QUANTIDADE");
  edtPeso = Edita("edtPeso", produto, ds, "PESO");
  edtUnitario = Edita("edtUnitario", produto, ds, "VALOR_UNITARIO");
  edtTotal = Edita("edtTotal", produto, ds, "VALOR_TOTAL");
  edtDescontoPerc = Edita("edtDescontoPerc", produto, ds, "DESCONTO_PERCENTUAL");
  edtDescontoValor = Edita("edtDescontoValor", produto, ds, "DESCONTO_VALOR");
  edtCfop = Edita("edtCfop", produto, ds, "CODIGO_NATUREZA_OPERACAO");
  b_NaturezaOperacao = new ui::SpeedButton("b_NaturezaOperacao", "", produto);
  ui::SetGlyph(b_NaturezaOperacao, ui::Glyph::Search);
  ui::Lay(
      produto,
      ui::Column(
          {RadiveDBRadioGroup1,
           ui::Row({ui::Fields({{lblProduto, {ui::Chars(edtProduto, 8), b_produto}},
                                {"lblDescricao", "Descrição", {ui::Chars(edtDescricao, 40)}},
                                {"lblUnidade",
                                 "Unidade",
                                 {ui::Chars(edtUnidade, 5), ui::Chars(edtNomeUnidade, 20)}},
                                {"lblCfop", "CFOP", {ui::Chars(edtCfop, 7), b_NaturezaOperacao}},
                                {"lblPauta", "Valor Unitário Pauta", {ui::Chars(edtPauta, 12)}},
                                {"lblAlmoxarifado",
                                 "Almoxarifado",
                                 {ui::Chars(edtAlmoxarifado, 6), btnAlmoxarifadoEstoque,
                                  ui::Chars(edtNomeAlmoxarifado, 30)}}}),
                    ui::Fields(
                        {{"lblQuantidade", "Quantidade", {ui::Chars(edtQuantidade, 12)}},
                         {"lblPeso", "Peso", {ui::Chars(edtPeso, 12)}},
                         {"lblUnitario", "Valor Unitário", {ui::Chars(edtUnitario, 12)}},
                         {"lblTotalItem", "Valor Total", {ui::Chars(edtTotal, 12)}},
                         {"lblDescPerc", "Desconto %", {ui::Chars(edtDescontoPerc, 8)}},
                         {"lblDescValor", "Desconto Valor", {ui::Chars(edtDescontoValor, 12)}}})}),
           ui::Stretch()}));
  // Tab goes down the first column, the CFOP below the unit, then down the second.
  ui::TabOrder({edtProduto, edtDescricao, edtUnidade, edtNomeUnidade, edtCfop, edtPauta,
                edtAlmoxarifado, edtNomeAlmoxarifado, edtQuantidade, edtPeso, edtUnitario, edtTotal,
                edtDescontoPerc, edtDescontoValor});
  // This page is kept in a local pointer only. ConfiguraAbasImpostos finds it again with findChild
  // by the name "tsICMS", so renaming it here without renaming it there would leave that lookup
  // with null.
  ui::TabSheet* icms = PageControl1->AddPage("tsICMS", "ICMS");
  edtCst = Edita("edtCst", icms, ds, "CODIGO_SITUACAO_TRIBUTARIA");
  b_situacao = new ui::SpeedButton("b_situacao", "", icms);
  ui::SetGlyph(b_situacao, ui::Glyph::Search);
  DBEdit6 = Edita("DBEdit6", icms, ds, "ICMS");
  DBEdit10 = Edita("DBEdit10", icms, ds, "REDUCAO_BASE_ICMS");
  DBEdit19 = Edita("DBEdit19", icms, ds, "BASE_CALCULO_ICMS");
  DBEdit20 = Edita("DBEdit20", icms, ds, "VALOR_ICMS_NFE");
  DBEdit20->SetReadOnly(true);
  // The box has no data source yet. It is bound further down, in the loop that ties the ICMS, PIS
  // and COFINS boxes to their manual-base columns.
  chkLiberadaBaseICMS = new ui::DBCheckBox("chkLiberadaBaseICMS", "Liberada", icms);
  DBText14 = new ui::Label("DBText14", "", icms);
  DBEdit4icmsdiferido = Edita("DBEdit4icmsdiferido", icms, ds, "ICMS_DIFERIDO");
  pnlDesoneracao = new ui::Panel("pnlDesoneracao", icms);
  DBEditaliqdeson = Edita("DBEditaliqdeson", pnlDesoneracao, ds, "ALIQUOTA_DESONERACAO");
  DBEditvldeson = Edita("DBEditvldeson", pnlDesoneracao, ds, "VALOR_DESONERACAO");
  ui::Lay(pnlDesoneracao,
          ui::Fields({{"Label80DESON", "Alíquota Desoneração", {ui::Chars(DBEditaliqdeson, 8)}},
                      {"Label81vlwd", "Valor Desoneração", {ui::Chars(DBEditvldeson, 12)}}}));
  // The single-phase fields sit in a panel of their own so that the whole block can be hidden at
  // once. It starts hidden with its six editors disabled, and FormShow calls
  // ConfiguraTributacaoMonofasica with the item's case.
  Pn_TributacaoMonofasica = new ui::Panel("Pn_TributacaoMonofasica", icms);
  auto* grupoMonofasico =
      new ui::GroupBox("gbTributacaoMonofasica", "Tributação Monofásica", Pn_TributacaoMonofasica);
  auto* grupoRetencao =
      new ui::GroupBox("gbMonoRetencao", "ICMS sujeito a Retenção", grupoMonofasico);
  auto* grupoRetido =
      new ui::GroupBox("gbMonoRetido", "ICMS Retido Anteriormente", grupoMonofasico);
  BEdt_qBCMonoReten = Edita("BEdt_qBCMonoReten", grupoRetencao, ds, "QBCMONORETEN");
  BEdt_adRemICMSReten = Edita("BEdt_adRemICMSReten", grupoRetencao, ds, "ADREMICMSRETEN");
  Edt_vICMSMonoReten = Edita("Edt_vICMSMonoReten", grupoRetencao, ds, "VICMSMONORETEN");
  Edt_qBCMonoRet = Edita("Edt_qBCMonoRet", grupoRetido, ds, "QBCMONORET");
  Edt_adRemICMSRet = Edita("Edt_adRemICMSRet", grupoRetido, ds, "ADREMICMSRET");
  Edt_vICMSMonoRet = Edita("Edt_vICMSMonoRet", grupoRetido, ds, "VICMSMONORET");
  for (ui::DBEdit* e : {BEdt_qBCMonoReten, BEdt_adRemICMSReten, Edt_vICMSMonoReten, Edt_qBCMonoRet,
                        Edt_adRemICMSRet, Edt_vICMSMonoRet})
    e->setEnabled(false);
  // One exit method serves both ad rem rates: true stands for the withholding group
  // (ADREMICMSRETEN), false for the previously withheld one (ADREMICMSRET). FormShow keeps a
  // starting value for each.
  BEdt_adRemICMSReten->OnExit = [this] { RunAction([this] { AdRemExit(true); }); };
  Edt_adRemICMSRet->OnExit = [this] { RunAction([this] { AdRemExit(false); }); };
  // Each group: the quantity base, the ad rem rate and the value, labels named by the suffix.
  auto layMonofasico = [](QWidget* grupo, const std::string& sufixo, ui::DBEdit* quantidade,
                          ui::DBEdit* adRem, ui::DBEdit* valor) {
    ui::Lay(grupo, ui::Fields({{"lblqBCMono" + sufixo, "Quantidade", {ui::Chars(quantidade, 12)}},
                               {"lbladRemICMS" + sufixo, "Valor ad rem", {ui::Chars(adRem, 10)}},
                               {"lblvICMSMono" + sufixo, "Valor ICMS", {ui::Chars(valor, 12)}}}));
  };
  layMonofasico(grupoRetencao, "Reten", BEdt_qBCMonoReten, BEdt_adRemICMSReten, Edt_vICMSMonoReten);
  layMonofasico(grupoRetido, "Ret", Edt_qBCMonoRet, Edt_adRemICMSRet, Edt_vICMSMonoRet);
  ui::Lay(grupoMonofasico, ui::Row({grupoRetencao, grupoRetido, ui::Stretch()}));
  ui::Lay(Pn_TributacaoMonofasica, ui::Column({grupoMonofasico}));
  Pn_TributacaoMonofasica->setVisible(false);
  // The next four labels are created without a caption and handed to the layout as they are.
  // RotulosIcms() runs once they exist and again from FormShow, when the row can be read.
  Label11 = new ui::Label("Label11", "", icms);
  Label12 = new ui::Label("Label12", "", icms);
  Label90 = new ui::Label("Label90", "", icms);
  Label84 = new ui::Label("Label84", "", icms);
  RotulosIcms();
  ui::Lay(icms,
          ui::Column(
              {ui::Fields({{"lblCst",
                            "Situação Tributária ICMS",
                            {ui::Chars(edtCst, 5), b_situacao, ui::Grow(DBText14)}},
                           {Label11, {ui::Chars(DBEdit6, 8), Label12}},
                           {"lblReducao", "Redução", {ui::Chars(DBEdit10, 8)}},
                           {Label90, {ui::Chars(DBEdit19, 12), chkLiberadaBaseICMS}},
                           {Label84, {ui::Chars(DBEdit20, 12)}},
                           {"lblDiferido", "ICMS Diferido", {ui::Chars(DBEdit4icmsdiferido, 8)}}}),
               pnlDesoneracao, Pn_TributacaoMonofasica, ui::Stretch()}));
  tbICMSST = PageControl1->AddPage("tbICMSST", "ICMS ST");
  auto* grupoCredito = new ui::GroupBox("gbAproveitamento", "Aproveitamento de Crédito", tbICMSST);
  auto* grupoSemCredito =
      new ui::GroupBox("gbSemAproveitamento", "Sem Aproveitamento de Crédito", tbICMSST);
  cxBaseICMS = RadioPauta("cxBaseICMS", grupoCredito, ds, "MODALIDADE_ICMS_ST");
  // The two groups write separate columns, those of the second ending in _RETIDO. By their
  // columns, edtAliquotaP and edtAliquotaS hold rates, while edtAliquotaR and edtAliquotaRS hold
  // base reductions in spite of their names.
  edtBaseC = Edita("edtBaseC", grupoCredito, ds, "BASE_CALCULO_ICMS_ST");
  edtAliquotaP = Edita("edtAliquotaP", grupoCredito, ds, "ALIQUOTA_ICMS_ST");
  edtAliquotaR = Edita("edtAliquotaR", grupoCredito, ds, "REDUCAO_BASE_ICMS_ST");
  edtValor = Edita("edtValor", grupoCredito, ds, "VALOR_ICMS_ST");
  edtBaseCS = Edita("edtBaseCS", grupoSemCredito, ds, "BASE_CALCULO_ICMS_ST_RETIDO");
  edtAliquotaRS = Edita("edtAliquotaRS", grupoSemCredito, ds, "ALIQUOTA_RED_ICMS_ST_RETIDO");
  edtAliquotaS = Edita("edtAliquotaS", grupoSemCredito, ds, "ALIQUOTA_ICMS_ST_RETIDO");
  edtValorS = Edita("edtValorS", grupoSemCredito, ds, "VALOR_ICMS_ST_RETIDO");
  Q_ICMSST.SetConnection(&conn_);
  // The first branch puts a row with a null code in the list, so the user can take a chosen format
  // back and leave FORMATO_ICMS_ST_RETIDO null. UNION ALL joins the real formats to it without
  // removing duplicates.
  Q_ICMSST.SQL.SetText(
      "SELECT /*PRG# 4489*/ NULL CODIGO, '' DESCRICAO FROM DUAL UNION ALL SELECT CODIGO, "
      "DESCRICAO FROM KAPRO_FIS.VW_FORMATO_ICMS_ST_RETIDO");
  cxFormato = new ui::DBLookupComboBox("cxFormato", grupoSemCredito);
  cxFormato->SetDataSource(ds);
  cxFormato->SetDataField("FORMATO_ICMS_ST_RETIDO");
  cxFormato->SetList(&DS_ICMSST, "CODIGO", "DESCRICAO");
  ui::Lay(grupoCredito,
          ui::Column(
              {cxBaseICMS, ui::Fields({{"lblBaseSt", "Base Cálculo", {ui::Chars(edtBaseC, 12)}},
                                       {"lblAliquotaSt", "Alíquota", {ui::Chars(edtAliquotaP, 8)}},
                                       {"lblReducaoSt", "Redução", {ui::Chars(edtAliquotaR, 8)}},
                                       {"lblValorSt", "Valor", {ui::Chars(edtValor, 12)}}})}));
  ui::Lay(grupoSemCredito,
          ui::Fields({{"lblFormatoStRetido", "Formato", {ui::Chars(cxFormato, 44)}},
                      {"lblBaseStRetido", "Base Cálculo", {ui::Chars(edtBaseCS, 12)}},
                      {"lblReducaoStRetido", "Redução", {ui::Chars(edtAliquotaRS, 8)}},
                      {"lblAliquotaStRetido", "Alíquota", {ui::Chars(edtAliquotaS, 8)}},
                      {"lblValorStRetido", "Valor", {ui::Chars(edtValorS, 12)}}}));
  ui::Lay(tbICMSST,
          ui::Column({ui::Row({grupoCredito, grupoSemCredito, ui::Stretch()}), ui::Stretch()}));
  TabDIFAL = PageControl1->AddPage("TabDIFAL", "DIFAL");
  // The button has to exist before CriaCamposDifal, which places it in the layout and attaches its
  // click. The suffix "1" keeps these control names apart from the second set, built with "2" on
  // the complement page.
  btnCalculoDifal1 = new ui::Button("btnCalculoDifal1", "Calcular", TabDIFAL);
  CriaCamposDifal(TabDIFAL, btnCalculoDifal1, "1");
  // Like the ICMS page, this one is found again by its name: ConfiguraAbasImpostos searches for
  // "tsOutros".
  ui::TabSheet* outros = PageControl1->AddPage("tsOutros", "IPI / PIS / COFINS / ISS");
  DBEdit1 = Edita("DBEdit1", outros, ds, "IPI");
  DBEdit13 = Edita("DBEdit13", outros, ds, "IPI_VALOR");
  DBEdit44 = Edita("DBEdit44", outros, ds, "ALIQUOTA_PERCENTUAL_PIS");
  DBEdit45 = Edita("DBEdit45", outros, ds, "ALIQUOTA_PERCENTUAL_COFINS");
  // "Outros Impostos": the INSS, IRRF and ISS rates the invoice's totals withhold.
  auto* outrosImpostos = new ui::GroupBox("TabSheet3", "Outros Impostos", outros);
  DBEdit5 = Edita("DBEdit5", outrosImpostos, ds, "INSS");
  DBEdit4 = Edita("DBEdit4", outrosImpostos, ds, "IRRF");
  edtIss = Edita("edtIss", outrosImpostos, ds, "ISS");
  ui::Lay(outrosImpostos, ui::Fields({{"lblInssGoods", "INSS", {ui::Chars(DBEdit5, 8)}},
                                      {"lblIrrfGoods", "IRRF", {ui::Chars(DBEdit4, 8)}},
                                      {"lblIss", "ISS", {ui::Chars(edtIss, 8)}}}));
  DBEdit18 = Edita("DBEdit18", outros, ds, "SITUACAO_TRIBUTARIA_IPI");
  DBEdt_BaseCalculoPIS = Edita("DBEdt_BaseCalculoPIS", outros, ds, "BASE_CALCULO_PIS");
  DBEdt_BaseCalculoCOFINS = Edita("DBEdt_BaseCalculoCOFINS", outros, ds, "BASE_CALCULO_COFINS");
  DBEdt_ValorPIS = Edita("DBEdt_ValorPIS", outros, ds, "VALOR_PIS_NFE");
  DBEdt_ValorCOFINS = Edita("DBEdt_ValorCOFINS", outros, ds, "VALOR_COFINS_NFE");
  // The PIS and COFINS values are results, shown here but closed to typing. Their bases stay
  // separate editors, with a box beside each to release them.
  DBEdt_ValorPIS->SetReadOnly(true);
  DBEdt_ValorPIS->setEnabled(false);
  DBEdt_ValorCOFINS->setEnabled(false);
  chkLiberadaBasePIS = new ui::DBCheckBox("chkLiberadaBasePIS", "Liberada", outros);
  chkLiberadaBaseCofins = new ui::DBCheckBox("chkLiberadaBaseCofins", "Liberada", outros);
  for (auto [c, campo] : {std::pair{chkLiberadaBaseICMS, "BASE_ICMS_MANUAL"},
                          std::pair{chkLiberadaBasePIS, "BASE_PIS_MANUAL"},
                          std::pair{chkLiberadaBaseCofins, "BASE_COFINS_MANUAL"}}) {
    // The box edits a column of the item, so the choice of a manual base is part of the row and
    // comes back when the item is opened again. A click then calls LiberaBases, whichever of the
    // three boxes it was.
    c->SetDataSource(ds);
    c->SetDataField(campo);
    QObject::connect(c, &QCheckBox::clicked, this, [this] { LiberaBases(); });
  }
  // This is a second connection on the ICMS box. Qt runs slots in the order they were connected,
  // so LiberaBases has finished before RecalculaMonofasico starts. Moving this line above the loop
  // would reverse that.
  QObject::connect(chkLiberadaBaseICMS, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { RecalculaMonofasico(); }); });
  DBEdit43 = Edita("DBEdit43", outros, ds, "SITUACAO_TRIBUTARIA_PIS");
  SpeedButton4 = new ui::SpeedButton("SpeedButton4", "", outros);
  SpeedButton7 = new ui::SpeedButton("SpeedButton7", "", outros);
  for (ui::SpeedButton* b : {SpeedButton4, SpeedButton7}) ui::SetGlyph(b, ui::Glyph::Search);
  lblSituacaoIpi = new ui::Label("lblSituacaoIpi", "", outros);
  lblSituacaoPis = new ui::Label("lblSituacaoPis", "", outros);
  ui::Lay(outros,
          ui::Column(
              {ui::Fields({{"lblSitIpi",
                            "Situação Tributária IPI",
                            {ui::Chars(DBEdit18, 5), SpeedButton4, ui::Grow(lblSituacaoIpi)}},
                           {"lblSitPis",
                            "Situação Tributária PIS/COFINS",
                            {ui::Chars(DBEdit43, 5), SpeedButton7, ui::Grow(lblSituacaoPis)}},
                           {"lblIpi", "Alíquota IPI", {ui::Chars(DBEdit1, 8)}},
                           {"lblIpiValor", "Valor IPI", {ui::Chars(DBEdit13, 12)}},
                           {"lblPis", "Alíquota PIS", {ui::Chars(DBEdit44, 8)}},
                           {"lblCofins", "Alíquota COFINS", {ui::Chars(DBEdit45, 8)}},
                           {"lblBasePis",
                            "Base Cálculo PIS",
                            {ui::Chars(DBEdt_BaseCalculoPIS, 12), chkLiberadaBasePIS}},
                           {"lblValorPis", "Valor PIS", {ui::Chars(DBEdt_ValorPIS, 12)}},
                           {"lblBaseCofins",
                            "Base Cálculo COFINS",
                            {ui::Chars(DBEdt_BaseCalculoCOFINS, 12), chkLiberadaBaseCofins}},
                           {"lblValorCofins", "Valor COFINS", {ui::Chars(DBEdt_ValorCOFINS, 12)}}}),
               ui::Row({outrosImpostos, ui::Stretch()}), ui::Stretch()}));
  tsPatrimonio = PageControl1->AddPage("tsPatrimonio", "Patrimônio");
  pcPatrimonio = new ui::PageControl("pcPatrimonio", tsPatrimonio);
  tbBens = pcPatrimonio->AddPage("tbBens", "Bens");
  tsBaixa = pcPatrimonio->AddPage("tsBaixa", "Baixa");
  tsLocalizacao = pcPatrimonio->AddPage("tsLocalizacao", "Localização");
  // The list of assets linked to the item has its own query, apart from the item's row. It joins
  // the link table to the asset table, so the code and description shown come from KAPRO_FIS.BEM
  // while the link holds just the two keys and its own id.
  Q_Bens.SetConnection(&conn_);
  // The bind name misleads: :ID_ITEM_NOTA_SERVICO_BEM is compared with
  // SEQUENCIAL_ITEM_NOTA_SERVICO, so it must receive the item's sequence number and not the id of
  // a link row.
  Q_Bens.SQL.SetText(
      "SELECT /*PRG# 4489*/ L.ID_ITEM_NOTA_SERVICO_BEM, L.SEQUENCIAL_ITEM_NOTA_SERVICO, L.ID_BEM, "
      "B.DESCRICAO, B.CODIGO_BEM FROM KAPRO_MAT.ITEM_NOTA_SERVICO_BEM L INNER JOIN KAPRO_FIS.BEM B "
      "ON B.ID_BEM = L.ID_BEM WHERE L.SEQUENCIAL_ITEM_NOTA_SERVICO = :ID_ITEM_NOTA_SERVICO_BEM "
      "ORDER BY B.CODIGO_BEM");
  // With cached updates, assets added or removed stay in memory until they are applied, and then
  // go out through the three statements of UPD_Bens. Those touch the link table alone; the joined
  // asset columns are never written.
  Q_Bens.SetCachedUpdates(true);
  Q_Bens.SetUpdateObject(&UPD_Bens);
  UPD_Bens.InsertSQL.SetText(
      "INSERT INTO /*PRG# 4489*/ KAPRO_MAT.ITEM_NOTA_SERVICO_BEM (ID_ITEM_NOTA_SERVICO_BEM, "
      "SEQUENCIAL_ITEM_NOTA_SERVICO, ID_BEM) VALUES (:ID_ITEM_NOTA_SERVICO_BEM, "
      ":SEQUENCIAL_ITEM_NOTA_SERVICO, :ID_BEM)");
  // The :OLD_ bind carries the key as it was read, so the row is still found if the key was
  // changed in memory. The delete below relies on the same bind.
  UPD_Bens.ModifySQL.SetText(
      "UPDATE /*PRG# 4489*/ KAPRO_MAT.ITEM_NOTA_SERVICO_BEM SET SEQUENCIAL_ITEM_NOTA_SERVICO = "
      ":SEQUENCIAL_ITEM_NOTA_SERVICO, ID_BEM = :ID_BEM WHERE ID_ITEM_NOTA_SERVICO_BEM = "
      ":OLD_ID_ITEM_NOTA_SERVICO_BEM");
  UPD_Bens.DeleteSQL.SetText(
      "DELETE FROM /*PRG# 4489*/ KAPRO_MAT.ITEM_NOTA_SERVICO_BEM WHERE ID_ITEM_NOTA_SERVICO_BEM = "
      ":OLD_ID_ITEM_NOTA_SERVICO_BEM");
  // The key is taken from the sequence as soon as the row is inserted, so a cached row already has
  // its id before it reaches the database. A row that is then given up leaves a gap in the
  // numbering, which does no harm to a key.
  Q_Bens.AfterInsert = [this](data::DataSet& b) {
    b.FieldByName("ID_ITEM_NOTA_SERVICO_BEM")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_ITEM_NOTA_SERVICO_BEM"));
  };
  grdAdiantamentoDBTableView1 = new ui::DBGrid("grdAdiantamentoDBTableView1", tbBens);
  // The grid only displays. Assets are added and removed with the two buttons beside it, whose
  // clicks are attached near the end of the constructor.
  grdAdiantamentoDBTableView1->SetReadOnly(true);
  grdAdiantamentoDBTableView1->SetDataSource(&DS_Bens);
  grdAdiantamentoDBTableView1->SetColumns(
      {Col("CODIGO_BEM", "Código", 90), Col("DESCRICAO", "Descrição", 380)});
  B_AdicionaAdiantamento =
      new ui::SpeedButton("B_AdicionaAdiantamento", "Inclui", tbBens, "Inclui Adiantamento");
  B_ExcluiAdiantamento =
      new ui::SpeedButton("B_ExcluiAdiantamento", "Exclui", tbBens, "Exclui Adiantamento");
  ui::Lay(tbBens,
          ui::Row({ui::Grow(grdAdiantamentoDBTableView1),
                   ui::Column({B_AdicionaAdiantamento, B_ExcluiAdiantamento, ui::Stretch()})}));
  auto lupa = [](const char* nome, QWidget* pai) {
    auto* b = new ui::SpeedButton(nome, "", pai);
    ui::SetGlyph(b, ui::Glyph::Search);
    return b;
  };
  DBEdit26 = Edita("DBEdit26", tsBaixa, ds, "ID_TIPO_BAIXA_BEM");
  SpeedButton1 = lupa("SpeedButton1", tsBaixa);
  lblTipoBaixa = new ui::Label("lblTipoBaixa", "", tsBaixa);
  memoObservacaoBaixa = new ui::DBMemo("memoObservacaoBaixa", tsBaixa);
  memoObservacaoBaixa->SetDataSource(ds);
  memoObservacaoBaixa->SetDataField("OBSERVACAO_BAIXA_BEM");
  ui::Lay(
      tsBaixa,
      ui::Column(
          {ui::Fields(
               {{"lblTipo", "Tipo", {ui::Chars(DBEdit26, 8), SpeedButton1, ui::Grow(lblTipoBaixa)}},
                {"lblObsBaixa", "Observações", {ui::Grow(memoObservacaoBaixa)}}}),
           ui::Stretch()}));
  DBEdit8 = Edita("DBEdit8", tsLocalizacao, ds, "RESPONSAVEL_BEM");
  SpeedButton6 = lupa("SpeedButton6", tsLocalizacao);
  DBEdit28 = Edita("DBEdit28", tsLocalizacao, ds, "ID_LOCAL_BEM");
  SpeedButton3 = lupa("SpeedButton3", tsLocalizacao);
  lblLocal = new ui::Label("lblLocal", "", tsLocalizacao);
  DBEdit27 = Edita("DBEdit27", tsLocalizacao, ds, "CODIGO_OBJETO_CUSTO_BEM");
  SpeedButton5 = lupa("SpeedButton5", tsLocalizacao);
  lblObjetoCusto = new ui::Label("lblObjetoCusto", "", tsLocalizacao);
  memoObservacaoLocal = new ui::DBMemo("memoObservacaoLocal", tsLocalizacao);
  memoObservacaoLocal->SetDataSource(ds);
  memoObservacaoLocal->SetDataField("OBSERVACAO_LOCAL_BEM");
  ui::Lay(
      tsLocalizacao,
      ui::Column(
          {ui::Fields({{"lblResponsavel", "Responsável", {ui::Chars(DBEdit8, 30), SpeedButton6}},
                       {"lblObjeto",
                        "Objeto Custo",
                        {ui::Chars(DBEdit27, 8), SpeedButton5, ui::Grow(lblObjetoCusto)}},
                       {"lblLocalBem",
                        "Local",
                        {ui::Chars(DBEdit28, 8), SpeedButton3, ui::Grow(lblLocal)}},
                       {"lblObsLocal", "Observações", {ui::Grow(memoObservacaoLocal)}}}),
           ui::Stretch()}));
  ui::Lay(tsPatrimonio, ui::Column({ui::Grow(pcPatrimonio)}));
  // Pages appear in the order they are added, so these two calls also fix where their tabs stand.
  // They must run before the form is shown, because FormShow writes to labels that
  // CriaAbaComplemento creates, such as lblSituacaoIcms2.
  CriaAbaExportacao();
  CriaAbaComplemento();
  // Ties an editor to its search button: a click runs pesquisa, F3 presses the button if it is
  // enabled, and leaving the field runs saida. Both functions are captured by value, since the
  // handlers run long after the constructor has returned. An empty saida leaves OnExit untouched,
  // which is how DBEdit8 gets a search without an exit.
  auto liga = [this](ui::DBEdit* e, ui::SpeedButton* b, std::function<void()> pesquisa,
                     std::function<void()> saida) {
    b->OnClick = [this, pesquisa] { RunAction(pesquisa); };
    e->OnKeyDown = [this, b](int& key, int) {
      if (key == Qt::Key_F3 && b->isEnabled()) RunAction([b] { b->Click(); });
    };
    if (saida) e->OnExit = [this, saida] { RunAction(saida); };
  };
  // DBEdit26Exit is given twice, as the callback of the search and as the exit of the field, so a
  // code picked from the list and a code typed by hand are handled by the same method. The other
  // calls of liga follow this pattern, except the one for DBEdit8.
  liga(
      DBEdit26, SpeedButton1,
      [this] {
        Pesquisa("ID_TIPO_BAIXA_BEM", DBEdit26, SqlTiposBaixa(operacao_controle_patrimonial),
                 [this] { DBEdit26Exit(); });
      },
      [this] { DBEdit26Exit(); });
  liga(
      DBEdit27, SpeedButton5,
      [this] {
        Pesquisa("CODIGO_OBJETO_CUSTO_BEM", DBEdit27,
                 "SELECT /*PRG# 4489*/ O.DESCRICAO \"Objeto Custo\", O.CODIGO_OBJETO_CUSTO "
                 "\"Código\" FROM KAPRO_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1",
                 [this] { DBEdit27Exit(); });
      },
      [this] { DBEdit27Exit(); });
  // The statement is built at the moment of the click, from the cost object then in the row.
  // Building it once in the constructor would freeze the list of locations on whatever cost object
  // was there first.
  liga(
      DBEdit28, SpeedButton3,
      [this] {
        Pesquisa("ID_LOCAL_BEM", DBEdit28, SqlLocais(Numero(*MainTable, "CODIGO_OBJETO_CUSTO_BEM")),
                 [this] { DBEdit28Exit(); });
      },
      [this] { DBEdit28Exit(); });
  liga(DBEdit8, SpeedButton6,
       [this] {
         Pesquisa("RESPONSAVEL_BEM", DBEdit8,
                  "SELECT /*PRG# 4489*/ F.CODIGO_FUNCIONARIO \"Código\", F.NOME \"Nome\" FROM "
                  "KAPRO_RH.FUNCIONARIO F",
                  {});
       },
       {});
  B_AdicionaAdiantamento->OnClick = [this] {
    RunAction([this] { B_AdicionaAdiantamentoClick(); });
  };
  B_ExcluiAdiantamento->OnClick = [this] { RunAction([this] { B_ExcluiAdiantamentoClick(); }); };

  ui::Lay(Client(), ui::Column({ui::Grow(PageControl1)}));
  // These fields share one reaction, a full Recalcula(). OnExit holds a single handler, so giving
  // one of these editors another one later would replace this and stop the recalculation.
  for (ui::DBEdit* e :
       {edtUnidade, DBEdit6, DBEdit1, DBEdit13, DBEdit44, DBEdit45, edtAliquotaP, edtAliquotaR,
        DBEdit4icmsdiferido, DBEdit19, DBEdt_BaseCalculoPIS, DBEdt_BaseCalculoCOFINS})
    e->OnExit = [this] { RunAction([this] { Recalcula(); }); };
  // Quantity and weight need more than Recalcula(): the ISS and the exemption value are computed
  // again after it. The last step is limited to a row being edited, because the user can also
  // leave a field while just looking at an item.
  for (ui::DBEdit* e : {edtQuantidade, edtPeso})
    e->OnExit = [this] {
      RunAction([this] {
        Recalcula();
        CalculaISS();
        if (Editando(*MainTable)) CalculaValorDesoneracao();
      });
    };
  // The flag tells which side the user typed: false here for the unit price, true for the total,
  // whose exit is attached further down.
  edtUnitario->OnExit = [this] { RunAction([this] { ValorEditado(false); }); };
  // The ISS rate of a service e-invoice recomputes its ISS alone.
  edtIss->OnExit = [this] {
    RunAction([this] {
      if (nota_servico_eletronica == 1)
        CalculaISS();
      else
        Recalcula();
    });
  };
  // The item's tax codes and the tables that hold them; the CFOP's and the PIS/COFINS
  // situation's exits refuse an unknown code in their own words, the save as well.
  DeclaraCodigo(conn_, nota_.Q_Item_Servico, "CODIGO_SITUACAO_TRIBUTARIA",
                "Situação Tributária ICMS", "KAPRO_FIS.SITUACAO_TRIBUTARIA",
                "CODIGO_SITUACAO_TRIBUTARIA");
  // The arguments run from the item's column and the name shown to the user to the table and its
  // key column. The two columns need not share a name: here SITUACAO_TRIBUTARIA_IPI is checked
  // against CODIGO_SITUACAO_IPI.
  DeclaraCodigo(conn_, nota_.Q_Item_Servico, "SITUACAO_TRIBUTARIA_IPI", "Situação Tributária IPI",
                "KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI", "CODIGO_SITUACAO_IPI");
  DeclaraCodigoNaGravacao(conn_, nota_.Q_Item_Servico, "SITUACAO_TRIBUTARIA_PIS",
                          "Situação Tributária PIS/COFINS",
                          "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "CODIGO_SITUACAO_PIS_COFINS");
  DeclaraCodigoNaGravacao(conn_, nota_.Q_Item_Servico, "CODIGO_NATUREZA_OPERACAO", "CFOP",
                          "KAPRO_MAT.NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO");
  // The unit the product gives and the asset's write-off kind, cost object and location.
  for (const auto& c :
       {std::array<const char*, 4>{"CODIGO_UNIDADE_MEDIDA", "Unidade", "KAPRO_MAT.UNIDADE_MEDIDA",
                                   "CODIGO_UNIDADE_MEDIDA"},
        {"ID_TIPO_BAIXA_BEM", "Tipo Baixa", "KAPRO_FIS.TIPO_BAIXA_BEM", "ID_TIPO_BAIXA_BEM"},
        {"CODIGO_OBJETO_CUSTO_BEM", "Objeto Custo", "KAPRO_GER.OBJETO_CUSTO",
         "CODIGO_OBJETO_CUSTO"},
        {"ID_LOCAL_BEM", "Local", "KAPRO_FIS.LOCAL", "ID_LOCAL"}})
    DeclaraCodigo(conn_, nota_.Q_Item_Servico, c[0], c[1], c[2], c[3]);
  // The values entered with are those the form opened with or the last exit left.
  DBEdit10->OnExit = [this] { RunAction([this] { DBEdit10Exit(); }); };
  DBEditaliqdeson->OnExit = [this] { RunAction([this] { DBEditaliqdesonExit(); }); };
  // The exit methods do not carry the names of these editors. DBEdit25Exit serves edtCst here and
  // DBEdit47 on the complement page, and DBEdit15Exit serves edtCfop and DBEdit46, so a change in
  // either method reaches two pages.
  liga(
      edtCst, b_situacao,
      [this] {
        Pesquisa("CODIGO_SITUACAO_TRIBUTARIA", edtCst,
                 "SELECT /*PRG# 4489*/ Descricao \"Descrição\", Codigo_Situacao_Tributaria "
                 "\"Situação Tributária\" FROM KAPRO_FIS.Situacao_Tributaria",
                 [this] { DBEdit25Exit(); });
      },
      [this] { DBEdit25Exit(); });
  // The list of CFOPs depends on the company's state and the invoice's state. Both are read when
  // the button is clicked, so a change of recipient made after this form was created is taken into
  // account.
  liga(
      edtCfop, b_NaturezaOperacao,
      [this] {
        Pesquisa(
            "CODIGO_NATUREZA_OPERACAO", edtCfop,
            SqlNaturezasSaida(TipoNaturezaEsperado(nota_.Lista().UfEmpresaLista(), nota_.UfNota())),
            [this] { DBEdit15Exit(); });
      },
      [this] { DBEdit15Exit(); });
  liga(
      DBEdit18, SpeedButton4,
      [this] {
        Pesquisa("SITUACAO_TRIBUTARIA_IPI", DBEdit18,
                 "SELECT /*PRG #7424*/ DESCRICAO \"Descrição\", CODIGO_SITUACAO_IPI \"Situação "
                 "Tributária\" FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE OPERACAO = 'S' ORDER "
                 "BY CODIGO_SITUACAO_IPI",
                 [this] { DBEdit18Exit(); });
      },
      [this] { DBEdit18Exit(); });
  // This page has a single situation field, labelled for PIS and COFINS but bound to
  // SITUACAO_TRIBUTARIA_PIS. The COFINS situation has an editor of its own, DBEdit40, on the
  // complement page.
  liga(
      DBEdit43, SpeedButton7,
      [this] {
        Pesquisa("SITUACAO_TRIBUTARIA_PIS", DBEdit43,
                 "SELECT /*PRG #4489*/ DESCRICAO \"Descrição\", CODIGO_SITUACAO_PIS_COFINS "
                 "\"Código\" FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE OPERACAO = 'S' "
                 "ORDER BY CODIGO_SITUACAO_PIS_COFINS",
                 [this] { DBEdit43Exit(); });
      },
      [this] { DBEdit43Exit(); });
  edtTotal->OnExit = [this] { RunAction([this] { ValorEditado(true); }); };
  // As with price and total, one method serves both fields: true means the percentage was typed,
  // false the amount.
  edtDescontoPerc->OnExit = [this] { RunAction([this] { DescontoEditado(true); }); };
  edtDescontoValor->OnExit = [this] { RunAction([this] { DescontoEditado(false); }); };
  // The handlers above read MainTable when they run, not when they are attached, so setting it
  // last is enough for them. FormShow and the exit methods use it without a null check, so it must
  // be set before the form is shown.
  MainTable = &nota_.Q_Item_Servico;
}

TF_Nota_Avulsa_Detalhe_Item::~TF_Nota_Avulsa_Detalhe_Item() {
  // The reference forms' controls follow this form's data sources: gone before them.
  delete F_Nota_Avulsa_Detalhe_item_exportacao;
  delete F_NotaAvulsaDetalheItemExportacaoRemessa;
  // C++ destroys this class's members before its base classes, and Qt deletes child widgets in the
  // base QWidget destructor. Left to that order, the grid and the lookup box would outlive DS_Bens
  // and DS_ICMSST, the sources they are bound to. Destroying the controls here, in the destructor
  // body, avoids it.
  DestroyControls();
}

// Runs each time the form is shown. It resets working state, remembers the values the row starts
// with, and then sets up the pages and labels for that row. The base class goes first.
void TF_Nota_Avulsa_Detalhe_Item::FormShow() {
  TF_DetailGrid2::FormShow();
  // The form keeps its members between showings, so this is cleared here and
  // V_SomaIpiBaseCalculoIcms further down; otherwise the figure of the item shown before would
  // carry over.
  v_base_cheia = 0;
  CarregaDeducoesBasePisCofins();
  data::DataSet& q = *MainTable;
  // The old_ members hold the values the form opened with. The exit methods need them to tell a
  // real edit from the user merely passing through a field.
  old_quantidade = Numero(q, "QUANTIDADE");
  old_peso = Numero(q, "PESO");
  old_unitario = Numero(q, "VALOR_UNITARIO");
  old_produto = Texto(q, "CODIGO_PRODUTO");
  ConfiguraPatrimonio();
  // A service e-invoice's item is a service, its kind not to be changed.
  if (nota_servico_eletronica == 1 && Editando(q) && Texto(q, "TIPO") != "S")
    q.FieldByName("TIPO").SetAsString("S");
  // The kind is locked when nota_servico_eletronica is 1. A row being edited was already set to
  // "S" just above; a row that is only being viewed keeps the kind it has.
  RadiveDBRadioGroup1->setEnabled(nota_servico_eletronica != 1);
  // This reads TIPO again and so has to come after the correction above. For a service e-invoice
  // whose new item still said "P", calling it earlier would set the code field up for a product.
  LigaCodigo(Texto(q, "TIPO") == "S");
  ConfiguraCamposDesoneracao();
  V_SomaIpiBaseCalculoIcms = 0;
  // A negative stored rate counts as zero for the starting values: -1 is kept as 0, while 1.5
  // stays 1.5.
  old_adRemICMSReten = std::max(0.0, Numero(q, "ADREMICMSRETEN"));
  old_adRemICMSRet = std::max(0.0, Numero(q, "ADREMICMSRET"));
  // The && stops at the first false, so ProdutoMonofasico() is not called for a service; the setup
  // then receives false.
  ConfiguraTributacaoMonofasica(Texto(q, "TIPO") == "P" && ProdutoMonofasico());
  verifica_situacao();
  // These are plain labels, not bound to the data, so they do not follow the row by themselves.
  // They are filled here on opening, and the exit methods must fill them again when a code
  // changes.
  lblSituacaoIpi->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_IPI")));
  lblSituacaoPis->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_PIS")));
  old_aliquota_desoneracao = Numero(q, "ALIQUOTA_DESONERACAO");
  old_reducao_base_icms = Numero(q, "REDUCAO_BASE_ICMS");
  CarregaBeneficioIcmsDesonerado();
  V_PossuiResolucaoSefaz_33 = static_cast<int>(Numero(q, "POSSUI_RESOLUCAO_ICMS_SEFAZ"));
  // The ICMS situation and the CFOP are remembered as well, and belong with the other starting
  // values: they must be read before the user can change the row.
  situacaoTributariaICMSAnterior = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  old_cfop = Texto(q, "CODIGO_NATUREZA_OPERACAO");
  DBText14->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_TRIBUTARIA")));
  // The complement page has its own copies of the description labels. The ICMS description goes to
  // two of them, because the IVA page shows the same column under the name Rubro.
  for (auto [rotulo, campo] : {std::pair{lblSituacaoIcms2, "DESCRICAO_SITUACAO_TRIBUTARIA"},
                               std::pair{lblRubro, "DESCRICAO_SITUACAO_TRIBUTARIA"},
                               std::pair{lblSituacaoIpi2, "DESCRICAO_SITUACAO_IPI"},
                               std::pair{lblSituacaoPis2, "DESCRICAO_SITUACAO_PIS"},
                               std::pair{lblSituacaoCofins2, "DESCRICAO_SITUACAO_COFINS"}})
    rotulo->setText(QString::fromStdString(Texto(q, campo)));
  RotulosIcms();
  ConfiguraAbaDifal();
  ConfiguraAbaExportacao();
}

// Builds one set of DIFAL editors on the given page. It is called twice, for the goods pages and
// for the complement page, and both sets are bound to the same columns, so a value entered in one
// is the value of the other.
void TF_Nota_Avulsa_Detalhe_Item::CriaCamposDifal(ui::TabSheet* pagina, ui::Button* botao,
                                                  const std::string& sufixo) {
  data::DataSource* ds = &nota_.DS_Item_Servico;
  // The order of this table is a contract: the layout below picks the editors by position, e[0]
  // for the base up to e[7] for the poverty fund value, and e[8] is the hidden interstate rate. A
  // row inserted in the middle would put fields under the wrong captions.
  static const std::pair<const char*, const char*> kCampos[] = {
      {"BaseCalcUFTermino", "BASE_CALCULO_ICMS_UF_DESTINO"},
      {"AliqUFTermino", "ALIQ_ICMS_INTERNA_UF_DESTINO"},
      {"AliqRedUFTermino", "ALIQ_INT_REDUCAO_DEST_DIFAL"},
      {"PercPartilha", "PERCENTUAL_ICMS_INTER_PART"},
      {"PercPobreza", "PERCENTUAL_COMBATE_POBREZA"},
      {"ValorIcmsInicio", "VALOR_ICMS_INTER_UF_REM"},
      {"ValorIcmsTermino", "VALOR_ICMS_INTER_UF_DESTINO"},
      {"ValorPobreza", "VALOR_COMBATE_POBREZA"},
      {"AliqInterEstadual", "ALIQUOTA_ICMS_INTER"}};
  // The suffix completes each name: with "2", the PercPartilha row becomes edtPercPartilha2 and
  // its label lblPartilha2. Two sets without suffixes would share object names.
  std::vector<ui::DBEdit*> e;
  for (const auto& [nome, coluna] : kCampos)
    e.push_back(Edita(("edt" + std::string(nome) + sufixo).c_str(), pagina, ds, coluna));
  // The interstate rate is kept by the calculation, never typed.
  e[8]->setEnabled(false);
  // The editor for the interstate rate is left out of the layout below, so it is hidden as well;
  // otherwise it would be drawn loose in a corner of the page.
  e[8]->hide();
  auto rotulo = [&sufixo](const char* nome) { return "lbl" + std::string(nome) + sufixo; };
  ui::Lay(
      pagina,
      ui::Column(
          {ui::Row({ui::Fields(
                        {{rotulo("BaseUFTermino"), "Base Calc. UF Término", {ui::Chars(e[0], 12)}},
                         {rotulo("AliqUFTermino"), "Alíquota UF Término", {ui::Chars(e[1], 8)}},
                         {rotulo("AliqRedUFTermino"),
                          "Alíquota Redução UF Término",
                          {ui::Chars(e[2], 8)}},
                         {rotulo("Partilha"), "Percentual Partilha", {ui::Chars(e[3], 8)}},
                         {rotulo("Pobreza"), "Percentual Combate Pobreza", {ui::Chars(e[4], 8)}}}),
                    ui::Fields(
                        {{rotulo("IcmsInicio"), "Valor ICMS Início", {ui::Chars(e[5], 12)}},
                         {rotulo("IcmsTermino"), "Valor ICMS Término", {ui::Chars(e[6], 12)}},
                         {rotulo("ValorPobreza"), "Valor Combate Pobreza", {ui::Chars(e[7], 12)}}}),
                    ui::Stretch()}),
           ui::Row({botao, ui::Stretch()}), ui::Stretch()}));
  // Both buttons run btnCalculoDifal1Click, whichever page they are on. That works because the two
  // sets of editors share their columns.
  botao->OnClick = [this] { RunAction([this] { btnCalculoDifal1Click(); }); };
}

// Builds the complement page with its inner tax pages, and after it the ISS page for service
// e-invoices. Almost every editor here is a second view of a column that the goods pages also
// edit, so the handlers largely reuse the same exit methods.
void TF_Nota_Avulsa_Detalhe_Item::CriaAbaComplemento() {
  data::DataSource* ds = &nota_.DS_Item_Servico;
  TabSheetComplemento = PageControl1->AddPage("TabSheetComplemento", "Impostos");
  DBEdit46 = Edita("DBEdit46", TabSheetComplemento, ds, "CODIGO_NATUREZA_OPERACAO");
  DBEdit46->OnExit = [this] { RunAction([this] { DBEdit15Exit(); }); };
  pcImpostosComplemento = new ui::PageControl("pcImpostosComplemento", TabSheetComplemento);
  // Creates a code editor with its search button and F3 key; the caller still has to attach the
  // click and the exit. The button comes back through botao, a reference to the caller's pointer,
  // so that a member such as SpeedButton9 is filled directly.
  auto situacao = [this](const char* nome, QWidget* pai, const char* campo, ui::SpeedButton*& botao,
                         const char* nomeBotao) {
    ui::DBEdit* e = Edita(nome, pai, &nota_.DS_Item_Servico, campo);
    botao = new ui::SpeedButton(nomeBotao, "", pai);
    ui::SetGlyph(botao, ui::Glyph::Search);
    // Capturing botao by value copies the pointer it refers to at this moment, so the button must
    // be assigned before this line. It also keeps the key working for b_situacao2, a local
    // variable that is gone when the user presses F3.
    e->OnKeyDown = [this, botao](int& key, int) {
      if (key == Qt::Key_F3 && botao->isEnabled()) RunAction([botao] { botao->Click(); });
    };
    return e;
  };
  auto nome = [](const char* n, QWidget* pai) { return new ui::Label(n, "", pai); };

  tsICMSComplemento = pcImpostosComplemento->AddPage("tsICMSComplemento", "ICMS");
  // A local pointer is enough: the button is a child of the page, which owns it, and nothing
  // outside this method refers to it.
  ui::SpeedButton* b_situacao2 = nullptr;
  DBEdit47 = situacao("DBEdit47", tsICMSComplemento, "CODIGO_SITUACAO_TRIBUTARIA", b_situacao2,
                      "b_situacao2");
  lblSituacaoIcms2 = nome("lblSituacaoIcms2", tsICMSComplemento);
  DBEdit49 = Edita("DBEdit49", tsICMSComplemento, ds, "ICMS");
  DBEdit50 = Edita("DBEdit50", tsICMSComplemento, ds, "REDUCAO_BASE_ICMS");
  DBEdit51 = Edita("DBEdit51", tsICMSComplemento, ds, "BASE_CALCULO_ICMS");
  DBEdit52 = Edita("DBEdit52", tsICMSComplemento, ds, "VALOR_ICMS_NFE");
  cxDBRadioGroup2 = RadioPauta("cxDBRadioGroup2", tsICMSComplemento, ds, "MODALIDADE_ICMS");
  edtAliquotaDesoneracao =
      Edita("edtAliquotaDesoneracao", tsICMSComplemento, ds, "ALIQUOTA_DESONERACAO");
  edtValorDesoneracao = Edita("edtValorDesoneracao", tsICMSComplemento, ds, "VALOR_DESONERACAO");
  ui::Lay(
      tsICMSComplemento,
      ui::Column({ui::Fields({{"lblCst2",
                               "Situação Tributária ICMS",
                               {ui::Chars(DBEdit47, 5), b_situacao2, ui::Grow(lblSituacaoIcms2)}},
                              {"lblAliquota2", "Aliq.", {ui::Chars(DBEdit49, 8)}},
                              {"lblReducao2", "Aliq. Redução", {ui::Chars(DBEdit50, 8)}},
                              {"lblBase2", "Base Cálculo", {ui::Chars(DBEdit51, 12)}},
                              {"lblValor2", "Valor Imposto", {ui::Chars(DBEdit52, 12)}},
                              {"lblAliquotaDesoneracao",
                               "Alíquota Desoneração",
                               {ui::Chars(edtAliquotaDesoneracao, 8)}},
                              {"lblValorDesoneracao",
                               "Valor Desoneração",
                               {ui::Chars(edtValorDesoneracao, 12)}}}),
                  ui::Row({cxDBRadioGroup2, ui::Stretch()}), ui::Stretch()}));
  DBEdit47->OnExit = [this] { RunAction([this] { DBEdit25Exit(); }); };
  b_situacao2->OnClick = [this] {
    RunAction([this] {
      Pesquisa("CODIGO_SITUACAO_TRIBUTARIA", DBEdit47,
               "SELECT /*PRG# 4489*/ Descricao \"Descrição\", Codigo_Situacao_Tributaria "
               "\"Situação Tributária\" FROM KAPRO_FIS.Situacao_Tributaria",
               [this] { DBEdit25Exit(); });
    });
  };

  tsICMS_ST = pcImpostosComplemento->AddPage("tsICMS_ST", "ICMS ST");
  cxDBRadioGroup1 = RadioPauta("cxDBRadioGroup1", tsICMS_ST, ds, "MODALIDADE_ICMS_ST");
  DBEdit22 = Edita("DBEdit22", tsICMS_ST, ds, "BASE_CALCULO_ICMS_ST");
  DBEdit41 = Edita("DBEdit41", tsICMS_ST, ds, "ALIQUOTA_ICMS_ST");
  // DBEdit42, the ST base reduction, also matters on saving: B_GravaClick refuses a value of zero
  // or less there while this editor is enabled and the complement page is in front.
  DBEdit42 = Edita("DBEdit42", tsICMS_ST, ds, "REDUCAO_BASE_ICMS_ST");
  DBEdit23 = Edita("DBEdit23", tsICMS_ST, ds, "VALOR_ICMS_ST");
  ui::Lay(tsICMS_ST,
          ui::Column({ui::Row({cxDBRadioGroup1, ui::Stretch()}),
                      ui::Fields({{"lblBaseSt2", "Base Cálculo", {ui::Chars(DBEdit22, 12)}},
                                  {"lblAliquotaSt2", "Alíquota", {ui::Chars(DBEdit41, 8)}},
                                  {"lblReducaoSt2", "Redução", {ui::Chars(DBEdit42, 8)}},
                                  {"lblValorSt2", "Valor", {ui::Chars(DBEdit23, 12)}}}),
                      ui::Stretch()}));

  tsIPI = pcImpostosComplemento->AddPage("tsIPI", "IPI");
  DBEdit48 = situacao("DBEdit48", tsIPI, "SITUACAO_TRIBUTARIA_IPI", SpeedButton9, "SpeedButton9");
  lblSituacaoIpi2 = nome("lblSituacaoIpi2", tsIPI);
  DBEdit37 = Edita("DBEdit37", tsIPI, ds, "BASE_CALCULO_IPI");
  DBEdit38 = Edita("DBEdit38", tsIPI, ds, "IPI");
  DBEdit39 = Edita("DBEdit39", tsIPI, ds, "IPI_VALOR");
  ui::Lay(
      tsIPI,
      ui::Column({ui::Fields({{"lblSitIpi2",
                               "Situação Tributária IPI",
                               {ui::Chars(DBEdit48, 5), SpeedButton9, ui::Grow(lblSituacaoIpi2)}},
                              {"lblBaseIpi2", "Base Cálculo", {ui::Chars(DBEdit37, 12)}},
                              {"lblAliquotaIpi2", "Alíquota", {ui::Chars(DBEdit38, 8)}},
                              {"lblValorIpi2", "Valor", {ui::Chars(DBEdit39, 12)}}}),
                  ui::Stretch()}));
  // The IPI situation has its own exit on this page, DBEdit48Exit, because this page has a
  // description label that DBEdit18Exit alone would leave unchanged.
  DBEdit48->OnExit = [this] { RunAction([this] { DBEdit48Exit(); }); };
  SpeedButton9->OnClick = [this] {
    RunAction([this] {
      Pesquisa("SITUACAO_TRIBUTARIA_IPI", DBEdit48,
               "SELECT /*PRG #7424*/ DESCRICAO \"Descrição\", CODIGO_SITUACAO_IPI \"Situação "
               "Tributária\" FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE OPERACAO = 'S' ORDER "
               "BY CODIGO_SITUACAO_IPI",
               [this] { DBEdit48Exit(); });
    });
  };

  // PIS and COFINS: a situation, a base released by its box, a rate and the value they give.
  const std::string sqlPisCofins =
      "SELECT /*PRG# 4489*/ DESCRICAO \"Descrição\", CODIGO_SITUACAO_PIS_COFINS \"Situação "
      "Tributária\" FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE OPERACAO = 'S'";
  // One row describes one page: the page and its title, the item's columns, and the suffix for the
  // names of labels. The pis flag decides which members and which exit methods the page uses.
  struct Contribuicao {
    bool pis;
    const char *pagina, *titulo, *situacao, *base, *aliquota, *valor, *manual, *sufixo;
  };
  for (const Contribuicao& c :
       {Contribuicao{true, "tsPIS", "PIS", "SITUACAO_TRIBUTARIA_PIS", "BASE_CALCULO_PIS",
                     "ALIQUOTA_PERCENTUAL_PIS", "VALOR_PIS_NFE", "BASE_PIS_MANUAL", "Pis"},
        Contribuicao{false, "tsCOFINS", "COFINS", "SITUACAO_TRIBUTARIA_COFINS",
                     "BASE_CALCULO_COFINS", "ALIQUOTA_PERCENTUAL_COFINS", "VALOR_COFINS_NFE",
                     "BASE_COFINS_MANUAL", "Cofins"}}) {
    ui::TabSheet* pagina = pcImpostosComplemento->AddPage(c.pagina, c.titulo);
    (c.pis ? tsPIS : tsCOFINS) = pagina;
    const std::string s = c.sufixo;
    // This is a reference to the member itself, so the helper stores the new button in
    // b_situacao_pis or b_situacao_cofins. A plain pointer copy would leave the member unset.
    ui::SpeedButton*& botao = c.pis ? b_situacao_pis : b_situacao_cofins;
    ui::DBEdit* edSituacao = situacao(c.pis ? "DBEdit29" : "DBEdit40", pagina, c.situacao, botao,
                                      c.pis ? "b_situacao_pis" : "b_situacao_cofins");
    ui::Label* rotulo = nome(("lblSituacao" + s + "2").c_str(), pagina);
    ui::DBEdit* edBase = Edita(c.pis ? "DBEdit31" : "DBEdit34", pagina, ds, c.base);
    ui::DBEdit* edAliquota = Edita(c.pis ? "DBEdit32" : "DBEdit35", pagina, ds, c.aliquota);
    ui::DBEdit* edValor = Edita(c.pis ? "DBEdit33" : "DBEdit36", pagina, ds, c.valor);
    auto* liberada = new ui::DBCheckBox(c.pis ? "chkLiberadaBasePIS2" : "chkLiberadaBaseCofins2",
                                        "Liberada", pagina);
    // The box is bound to the same column as the one on the goods page, for example
    // BASE_PIS_MANUAL, so releasing a base on one page releases it on the other.
    liberada->SetDataSource(ds);
    liberada->SetDataField(c.manual);
    QObject::connect(liberada, &QCheckBox::clicked, this, [this] { LiberaBases(); });
    ui::Lay(
        pagina,
        ui::Column(
            {ui::Fields({{"lblSit" + s + "2",
                          "Situação Tributária " + std::string(c.titulo),
                          {ui::Chars(edSituacao, 5), botao, ui::Grow(rotulo)}},
                         {"lblBase" + s + "2", "Base Cálculo", {ui::Chars(edBase, 12), liberada}},
                         {"lblAliquota" + s + "2", "Alíquota", {ui::Chars(edAliquota, 8)}},
                         {"lblValor" + s + "2", "Valor", {ui::Chars(edValor, 12)}}}),
             ui::Stretch()}));
    // The handlers outlive the loop, while c refers to a row of a temporary list that ends with
    // it. The flag is therefore copied and captured by value; capturing c by reference would leave
    // the handlers reading a destroyed row.
    const bool pis = c.pis;
    for (ui::DBEdit* e : {edBase, edAliquota})
      e->OnExit = [this, pis] { RunAction([this, pis] { ImpostoComplementoExit(pis); }); };
    edSituacao->OnExit = [this, pis] {
      RunAction([this, pis] {
        if (pis)
          DBEdit29Exit();
        else
          DBEdit40Exit();
      });
    };
    // Copying the pointer is enough here, because it points to a string literal, which lives as
    // long as the program.
    const char* campo = c.situacao;
    botao->OnClick = [this, campo, edSituacao, sqlPisCofins, pis] {
      RunAction([this, campo, edSituacao, sqlPisCofins, pis] {
        Pesquisa(campo, edSituacao, sqlPisCofins, [this, pis] {
          if (pis)
            DBEdit29Exit();
          else
            DBEdit40Exit();
        });
      });
    };
    // The editors were created in local variables shared by both passes of the loop. Here they go
    // to the members of their own tax, which the lines after the loop and FormShow dereference.
    if (pis) {
      DBEdit29 = edSituacao, DBEdit31 = edBase, DBEdit32 = edAliquota, DBEdit33 = edValor;
      chkLiberadaBasePIS2 = liberada, lblSituacaoPis2 = rotulo;
    } else {
      DBEdit40 = edSituacao, DBEdit34 = edBase, DBEdit35 = edAliquota, DBEdit36 = edValor;
      chkLiberadaBaseCofins2 = liberada, lblSituacaoCofins2 = rotulo;
    }
  }
  // These hold computed bases and values and are closed to typing. The PIS and COFINS bases,
  // DBEdit31 and DBEdit34, are left out because their boxes can release them.
  for (ui::DBEdit* e : {DBEdit51, DBEdit52, DBEdit37, DBEdit39, DBEdit33, DBEdit36})
    e->setEnabled(false);

  tsOutrosComplemento = pcImpostosComplemento->AddPage("tsOutrosComplemento", "OUTROS");
  DBEdit12 = Edita("DBEdit12", tsOutrosComplemento, ds, "INSS");
  DBEdit17 = Edita("DBEdit17", tsOutrosComplemento, ds, "IRRF");
  DBEdit24 = Edita("DBEdit24", tsOutrosComplemento, ds, "ISS");
  ui::Lay(tsOutrosComplemento,
          ui::Column({ui::Fields({{"lblInss", "INSS", {ui::Chars(DBEdit12, 8)}},
                                  {"lblIrrf", "IRRF", {ui::Chars(DBEdit17, 8)}},
                                  {"lblIss2", "ISS", {ui::Chars(DBEdit24, 8)}}}),
                      ui::Stretch()}));

  // The IVA page has a single column of its own, IVA_INCISO. The rest reuses the ICMS columns:
  // Rubro is the ICMS situation code, Alíquota is ICMS, and the base and the value are the ICMS
  // ones. Code that changes those columns for ICMS therefore changes what this page shows.
  tsIVA = pcImpostosComplemento->AddPage("tsIVA", "IVA");
  edtRubro = situacao("edtRubro", tsIVA, "CODIGO_SITUACAO_TRIBUTARIA", btnRubro, "btnRubro");
  lblRubro = nome("lblRubro", tsIVA);
  edtInciso = Edita("edtInciso", tsIVA, ds, "IVA_INCISO");
  edtBaseCalculo = Edita("edtBaseCalculo", tsIVA, ds, "BASE_CALCULO_ICMS");
  edtAliquota = Edita("edtAliquota", tsIVA, ds, "ICMS");
  edtValorImposto = Edita("edtValorImposto", tsIVA, ds, "VALOR_ICMS_NFE");
  for (ui::DBEdit* e : {edtBaseCalculo, edtValorImposto}) e->setEnabled(false);
  ui::Lay(
      tsIVA,
      ui::Column(
          {ui::Fields(
               {{"lblRubroIva", "Rubro", {ui::Chars(edtRubro, 5), btnRubro, ui::Grow(lblRubro)}},
                {"lblInciso", "Inciso", {ui::Chars(edtInciso, 10)}},
                {"lblBaseIva", "Base Cálculo", {ui::Chars(edtBaseCalculo, 12)}},
                {"lblAliquotaIva", "Alíquota", {ui::Chars(edtAliquota, 8)}},
                {"lblValorIva", "Valor Imposto", {ui::Chars(edtValorImposto, 12)}}}),
           ui::Stretch()}));
  // Rubro edits the same column as the ICMS situation but has its own exit, with its own message
  // and its own label.
  edtRubro->OnExit = [this] { RunAction([this] { edtRubroExit(); }); };
  btnRubro->OnClick = [this] {
    RunAction([this] {
      Pesquisa("CODIGO_SITUACAO_TRIBUTARIA", edtRubro,
               "SELECT /*PRG# 4489*/ Descricao \"Descrição\", Codigo_Situacao_Tributaria "
               "\"Situação Tributária\" FROM KAPRO_FIS.Situacao_Tributaria",
               [this] { edtRubroExit(); });
    });
  };
  // Leaving one of these rates or reductions recomputes the item as on the goods pages. This list
  // has to stay after the IVA page is built, since it includes edtAliquota.
  for (ui::DBEdit* e : {DBEdit49, DBEdit50, DBEdit38, DBEdit41, DBEdit42, edtAliquota})
    e->OnExit = [this] { RunAction([this] { Recalcula(); }); };
  ui::Lay(TabSheetComplemento,
          ui::Column({ui::Fields({{"lblCfop2", "CFOP", {ui::Chars(DBEdit46, 7)}}}),
                      ui::Grow(pcImpostosComplemento)}));

  TabSheetDifal = pcImpostosComplemento->AddPage("TabSheetDifal", "DIFAL");
  btnCalculoDifal2 = new ui::Button("btnCalculoDifal2", "Calcular", TabSheetDifal);
  CriaCamposDifal(TabSheetDifal, btnCalculoDifal2, "2");

  TabSheetNFSE = PageControl1->AddPage("TabSheetNFSE", "Impostos");
  auto* grupoIss = new ui::GroupBox("gbISS", "ISS", TabSheetNFSE);
  DBEdiBaseISS = Edita("DBEdiBaseISS", grupoIss, ds, "BASE_CALCULO_ISS");
  // The two names are nearly alike: DBEditBaseISS edits the ISS rate, while DBEdiBaseISS above
  // shows the base.
  DBEditBaseISS = Edita("DBEditBaseISS", grupoIss, ds, "ISS");
  DBEdiVALORiss = Edita("DBEdiVALORiss", grupoIss, ds, "VALOR_ISS");
  // With the base and the value closed, the rate is the one ISS figure to be typed on this page.
  // Leaving it runs CalculaISS() and not the full Recalcula().
  for (ui::DBEdit* e : {DBEdiBaseISS, DBEdiVALORiss}) e->setEnabled(false);
  ui::Lay(grupoIss, ui::Fields({{"lblBaseIss", "Base Cálculo", {ui::Chars(DBEdiBaseISS, 12)}},
                                {"lblAliquotaIss", "Alíquota", {ui::Chars(DBEditBaseISS, 8)}},
                                {"lblValorIss", "Valor", {ui::Chars(DBEdiVALORiss, 12)}}}));
  ui::Lay(TabSheetNFSE, ui::Column({ui::Row({grupoIss, ui::Stretch()}), ui::Stretch()}));
  DBEditBaseISS->OnExit = [this] { RunAction([this] { CalculaISS(); }); };
}

// Chooses the visible tax pages from three inputs. SomenteIVA shows the complement page with its
// IVA page and overrides the other two. Otherwise v_nota_complementar equal to 1 shows the
// complement page, and a nonzero nota_servico_eletronica shows the ISS page. The goods pages need
// all three off: with v_nota_complementar at 1 and the others at zero, they are hidden and the
// complement page takes their place.
void TF_Nota_Avulsa_Detalhe_Item::ConfiguraAbasImpostos(bool SomenteIVA) {
  const ui::TabSheet* brasileiras[] = {tsICMSComplemento, tsICMS_ST,          tsIPI, tsPIS,
                                       tsCOFINS,          tsOutrosComplemento};
  for (const ui::TabSheet* t : brasileiras)
    pcImpostosComplemento->setTabVisible(pcImpostosComplemento->indexOf(t), !SomenteIVA);
  pcImpostosComplemento->setTabVisible(pcImpostosComplemento->indexOf(tsIVA), SomenteIVA);
  // The active page is chosen after the visibilities are set, so that the inner pages open on one
  // that is visible in the current mode.
  pcImpostosComplemento->SetActivePage(SomenteIVA ? tsIVA : tsICMSComplemento);
  // The goods invoice's own tax pages give way to the complement page.
  for (QWidget* t :
       {PageControl1->findChild<QWidget*>("tsICMS"), static_cast<QWidget*>(tbICMSST),
        static_cast<QWidget*>(TabDIFAL), PageControl1->findChild<QWidget*>("tsOutros")})
    PageControl1->setTabVisible(PageControl1->indexOf(t), !SomenteIVA && v_nota_complementar == 0 &&
                                                              nota_servico_eletronica == 0);
  // Hiding a tab does not remove its page: the editors stay alive and bound to the row, and
  // handlers may go on using them whichever pages are visible.
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetComplemento),
                              SomenteIVA || v_nota_complementar == 1);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetNFSE),
                              !SomenteIVA && nota_servico_eletronica != 0);
  // This only hides the asset page. When SomenteIVA is false the page keeps the visibility it
  // already had.
  if (SomenteIVA) PageControl1->setTabVisible(PageControl1->indexOf(tsPatrimonio), false);
}

// DBEdit18Exit does the work of the exit; the label is filled after it, so that it shows the
// description the row holds once that has run.
void TF_Nota_Avulsa_Detalhe_Item::DBEdit48Exit() {
  DBEdit18Exit();
  lblSituacaoIpi2->setText(QString::fromStdString(Texto(*MainTable, "DESCRICAO_SITUACAO_IPI")));
}

// Looks up the description of the PIS situation when its field on the complement page is left.
// Outside editing it returns at once, since writing the description needs a row open for change.
void TF_Nota_Avulsa_Detalhe_Item::DBEdit29Exit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  // The filter operacao = 'S' is the same one used by the search list of this field, so a code
  // picked from the list is looked for among the same rows.
  q.FieldByName("DESCRICAO_SITUACAO_PIS")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIS.Situacao_Tributaria_pis_cofins", "Descricao",
                                "Codigo_Situacao_pis_cofins", "operacao = 'S' ",
                                Variant(Texto(q, "SITUACAO_TRIBUTARIA_PIS"))));
  lblSituacaoPis2->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_PIS")));
  verifica_situacao();
}

// The COFINS counterpart of DBEdit29Exit. Both read the same table, which serves the two taxes,
// but each keeps its own code, description and label in the row and on the page.
void TF_Nota_Avulsa_Detalhe_Item::DBEdit40Exit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  q.FieldByName("DESCRICAO_SITUACAO_COFINS")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIS.Situacao_Tributaria_pis_cofins", "Descricao",
                                "Codigo_Situacao_pis_cofins", "operacao = 'S' ",
                                Variant(Texto(q, "SITUACAO_TRIBUTARIA_COFINS"))));
  lblSituacaoCofins2->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_COFINS")));
  verifica_situacao();
}

// Checks the Rubro code when the field is left or a code is picked. A blank code is accepted and
// clears the description; an unknown one is refused and the focus returns to the field; a known
// one stores its description and goes on to verifica_situacao().
void TF_Nota_Avulsa_Detalhe_Item::edtRubroExit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  // Moves the typed text into the row first, because the code is read from the row below. Without
  // it the check could run on the previous code.
  edtRubro->UpdateRecord();
  // A code made of spaces counts as blank. The method ends here without a lookup, so clearing the
  // field shows no warning.
  if (RetiraEspacos(Texto(q, "CODIGO_SITUACAO_TRIBUTARIA")).empty()) {
    q.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetValue(Variant());
    lblRubro->clear();
    return;
  }
  const Variant descricao = BuscaValorCampo(conn_, "KAPRO_FIS.Situacao_Tributaria", "Descricao",
                                            "Codigo_Situacao_Tributaria", "",
                                            Variant(Texto(q, "CODIGO_SITUACAO_TRIBUTARIA")));
  // The description doubles as proof that the code exists: a null or empty result means it is not
  // registered. The old description is cleared as well, so that it does not stand beside a code it
  // does not belong to.
  if (descricao.IsNullOrEmpty()) {
    ui::MessageDlg("Rubro inválido ou não cadastrado!", MsgDlgType::Warning, {ModalResult::Ok});
    q.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetValue(Variant());
    lblRubro->clear();
    // The focus moves only if the field can take it, as the IVA page may be hidden while this
    // method runs. Abort() then ends the action, so the lines below are not reached with a refused
    // code.
    if (edtRubro->isVisible() && edtRubro->isEnabled()) edtRubro->setFocus();
    Abort();
  }
  q.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetValue(descricao);
  lblRubro->setText(QString::fromStdString(Texto(descricao)));
  // Runs last, when the row already holds the accepted code together with its description.
  verifica_situacao();
}

// Computes the PIS or COFINS value on the complement page from the base and the rate in the row.
// One method serves both taxes; pis picks the set of columns, so the two branches must name
// matching columns.
void TF_Nota_Avulsa_Detalhe_Item::ImpostoComplementoExit(bool pis) {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  const char* base = pis ? "BASE_CALCULO_PIS" : "BASE_CALCULO_COFINS";
  const char* aliquota = pis ? "ALIQUOTA_PERCENTUAL_PIS" : "ALIQUOTA_PERCENTUAL_COFINS";
  // An empty base or rate is written back as 0, so the row keeps a number and not a null. With the
  // PIS base left empty, BASE_CALCULO_PIS becomes 0 before the value is computed.
  for (const char* c : {base, aliquota})
    if (q.FieldByName(c).IsNull()) q.FieldByName(c).SetAsFloat(0);
  // The rate goes first and the base second. Both are numbers, so the compiler would not notice if
  // they were swapped.
  q.FieldByName(pis ? "VALOR_PIS_NFE" : "VALOR_COFINS_NFE")
      .SetAsFloat(ImpostoComplemento(Numero(q, aliquota), Numero(q, base)));
}

// Adds two checks before the save of the base class. The first concerns the ST reduction and
// applies when DBEdit42 is enabled and the complement page is the active one: a reduction of 0 is
// refused, one of 10 passes.
void TF_Nota_Avulsa_Detalhe_Item::B_GravaClick() {
  if (DBEdit42->isEnabled() && PageControl1->ActivePage() == TabSheetComplemento &&
      Numero(*MainTable, "REDUCAO_BASE_ICMS_ST") <= 0) {
    Recusa(
        "Os Valores do ICMS ST Devem ser Preenchidos Para a Situação Tributária ICMS "
        "Selecionada.",
        MsgDlgType::Information);
  }
  // The check has to come before the base class acts, while the item on the screen is still the
  // current one and can be corrected.
  ValidaQuantidadeExportada();
  TF_DetailGrid2::B_GravaClick();
}

// Starting a new item leaves the current one, so the exported quantity is checked here too, before
// the base class moves on.
void TF_Nota_Avulsa_Detalhe_Item::B_NovoClick() {
  ValidaQuantidadeExportada();
  TF_DetailGrid2::B_NovoClick();
}

// Closing is the third way to leave the item and makes the same check. It comes before the base
// class handles the close, while the form and its row are still in use.
void TF_Nota_Avulsa_Detalhe_Item::FormClose(ui::CloseAction& action) {
  ValidaQuantidadeExportada();
  TF_DetailGrid2::FormClose(action);
}

}  // namespace kapro::avulsa
