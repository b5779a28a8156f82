/*
 * Builds and runs the dialog in which one inbound invoice item is entered, with its values, taxes,
 * cost distribution lines, lots, asset data and import data. The constructor creates the controls
 * and wires their events; FormShow then loads what belongs to the current item and sets which tabs
 * and edits are open. When an edit is left, its handler compares the field with the value kept by
 * GuardaValores, drops manual releases the change makes stale, recomputes through the entrada
 * functions and takes a new snapshot. Distribution lines and lots hang on a saved item, so the
 * buttons that add them call GravaItem first, which saves the item and leaves it in edit again.
 * The last part registers a way to open the dialog directly on an invoice's first item.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include <QEvent>
#include <QGridLayout>
#include <QRadioButton>
#include <string>
#include <tuple>
#include <vector>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "inbound/bem_item_entrada.h"
#include "inbound/diferencial_aliquota_item.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/fiscal/calculo_item_entrada.h"
#include "inbound/forms/U_MsgRegraNaoLocalizada.h"
#include "inbound/forms/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/ao_entrar.h"
#include "inbound/forms/campo_dados.h"
#include "inbound/forms/campos_item_entrada.h"
#include "inbound/forms/formularios_entrada.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/forms/lista_nota_entrada.h"
#include "inbound/importacao_item_entrada.h"
#include "inbound/item_entrada.h"
#include "inbound/lancamento_item_entrada.h"
#include "inbound/lote_item_entrada.h"
#include "inbound/situacao_tributaria_item.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/tab_order.h"

namespace kapro {

namespace {

using entrada::tela::Aba;
using entrada::tela::EmEdicao;

// The column decides which field the box shows and writes, while the object name is what findChild
// uses later to attach handlers and to enable the box. Both have to stay in step with the tables
// and lookups further down.
ui::DBCheckBox* Caixa(QWidget* host, data::DataSource& ds, const char* nome, const char* legenda,
                      const char* coluna) {
  auto* c = new ui::DBCheckBox(nome, legenda, host);
  c->SetDataSource(&ds);
  c->SetDataField(coluna);
  return c;
}

// A box the user only reads: whether the base came from the official price list.
ui::DBCheckBox* CaixaPauta(QWidget* host, data::DataSource& ds, const char* nome,
                           const char* legenda, const char* coluna) {
  // The box must stay bound so that it shows the item's flag, yet must not change it. Ignoring the
  // mouse stops clicks and refusing focus stops the space bar; disabling it instead would also
  // grey the caption.
  ui::DBCheckBox* c = Caixa(host, ds, nome, legenda, coluna);
  c->setAttribute(Qt::WA_TransparentForMouseEvents);
  c->setFocusPolicy(Qt::NoFocus);
  return c;
}

// Release box -> the value edit it unlocks.
struct Liberacao {
  // Object name of the check box, as given to Caixa in the constructor.
  const char* Caixa;
  // Item column that stores the release: 1 means the user may type the value, while 0 or null
  // means it is computed.
  const char* Coluna;
  // Object name of the edit, made of "DB_" and the column it shows.
  const char* Edit;
};
// The constructor uses this table to attach the click handlers and AplicaLiberacoes uses it to
// open or lock the edits. Both skip an entry whose control is not found, so a misspelt name raises
// no error: the box simply stops unlocking its edit. For example, ticking chkLiberadoIPI sets
// LIBERADO_VALOR_IPI_NFE to 1, and DB_VALOR_IPI_NFE becomes writable.
const Liberacao kLiberacoes[] = {
    {"chkLiberadaBaseICMS", "TRIBUTACAO_ALTERADA_MANUAL", "DB_BASE_CALCULO_ICMS"},
    {"chkLiberadoICMS", "LIBERADO_VALOR_ICMS_NFE", "DB_VALOR_ICMS_NFE"},
    {"chkLiberadaValorDesoneracao", "LIBERA_VALOR_DESONERACAO", "DB_VALOR_DESONERACAO"},
    {"chkLiberadoIPI", "LIBERADO_VALOR_IPI_NFE", "DB_VALOR_IPI_NFE"},
    {"chkLiberadoPIS", "LIBERADO_VALOR_PIS_NFE", "DB_VALOR_PIS_NFE"},
    {"chkLiberadoCOFINS", "LIBERADO_VALOR_COFINS_NFE", "DB_VALOR_COFINS_NFE"},
    {"chkLiberadoISS", "LIBERADO_VALOR_ISS", "DB_VALOR_ISS"},
    {"CKLIBERABASEDIF", "LIBERA_BASE_DIF_ALIQUOTA", "DB_BASE_DIFERENCIAL_ALIQUOTA"},
    {"CkB_Libera_qBCMonoReten", "LIBERA_QBCMONORETEN", "DB_QBCMONORETEN"},
    {"CkB_LiberavICMSMonoReten", "LIBERA_VICMSMONORETEN", "DB_VICMSMONORETEN"},
    {"CkB_LiberaqBCMonoRet", "LIBERA_QBCMONORET", "DB_QBCMONORET"},
    {"CkB_LiberavICMSMonoRet", "LIBERA_VICMSMONORET", "DB_VICMSMONORET"},
    {"chkLiberaRetencaoPrincipal", "LIBERA_RETENCAO_PRINCIPAL", "DB_PREV_RETENCAO_PRINCIPAL"},
    {"chkLiberaRetencaoAdicional", "LIBERA_RETENCAO_ADICIONAL", "DB_PREV_RETENCAO_ADICIONAL"}};

// Money and rates with two decimals, quantities with four, unit prices with six.
void Formata(data::DataSet& item) {
  // The list may name columns the opened dataset does not have, so a missing field is skipped
  // along with text and date fields, for which a numeric mask makes no sense.
  for (const char* c : entrada::kColunasItemEntrada) {
    data::Field* f = item.FindField(c);
    const std::string nome = c;
    if (f == nullptr || f->DataType() == data::FieldType::String ||
        f->DataType() == data::FieldType::Memo || f->DataType() == data::FieldType::Date ||
        f->DataType() == data::FieldType::DateTime)
      continue;
    // Codes, keys and flags keep their plain numbers.
    bool codigo = false;
    // These are prefixes, tested with rfind(p, 0) == 0. "LIBERA" therefore also covers
    // LIBERADO_VALOR_IPI_NFE, while "PREV_POSSUI" covers PREV_POSSUI_CONTRIBUICAO and still lets
    // PREV_ALIQUOTA get its decimals. A new code or flag column with another prefix would be shown
    // as an amount, such as 5.00 instead of 5.
    for (const char* p : {"CODIGO_", "ID_", "CREDITA_", "LIBERA", "TIPO_", "MOTREDADREM",
                          "FORMATO_", "PREV_POSSUI", "NAO_", "TRIBUTACAO_", "APLICACAO_"})
      codigo = codigo || nome.rfind(p, 0) == 0;
    if (codigo) continue;
    // The first match wins: QUANTIDADE_CONVERSAO and QBCMONORET get four decimals,
    // VALOR_UNITARIO_ITEM six, and what is left, such as VALOR_FRETE, two.
    f->DisplayFormat = nome.rfind("QUANTIDADE", 0) == 0 || nome.rfind("QBC", 0) == 0 ? ",0.0000"
                       : nome == "VALOR_UNITARIO_ITEM"                               ? ",0.000000"
                                                                                     : ",0.00";
  }
  // These columns are formatted by name after the loop, so that this choice is the one that
  // stands. VALOR_UNITARIO shows why the order matters: the loop gives six decimals to
  // VALOR_UNITARIO_ITEM alone and would treat VALOR_UNITARIO as a plain amount with two.
  for (const char* c :
       {"VALOR_TOTAL", "VALOR_FRETE", "VALOR_IPI", "VALOR_DESCONTO_ITEM", "BASE_CALCULO_ICMS",
        "REDUCAO_ICMS", "ICMS_DIFERIDO", "DIFERENCIAL_ALIQUOTA", "ALIQUOTA_ICMS_INTERNO"})
    if (data::Field* f = item.FindField(c)) f->DisplayFormat = ",0.00";
  if (data::Field* f = item.FindField("QUANTIDADE_UND")) f->DisplayFormat = ",0.0000";
  if (data::Field* f = item.FindField("VALOR_UNITARIO")) f->DisplayFormat = ",0.000000";
  item.DisplayFormatsChanged();  // the controls already show the item
}

}  // namespace

// The item source must already have its dataset when the form is built, because the code
// declarations near the end dereference it. The handlers fetch the dataset again through ds_ on
// each run, so they work on whichever item is current at that moment. Nothing is loaded here: the
// queries get their text and events, and FormShow opens them.
TF_Nota_Entrada_Detalhe_Item_Novo::TF_Nota_Entrada_Detalhe_Item_Novo(db::Connection& conn,
                                                                     data::DataSource& item,
                                                                     data::DataSet& nota,
                                                                     QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_LoteValidade(&conn),
      Q_SeriePlaca(&conn),
      Q_Localizacao_Bem(&conn),
      Q_CiapBem(&conn),
      Q_Adicao(&conn),
      Q_Objeto_Custo_Empenho(&conn),
      conn_(conn),
      ds_(item),
      nota_(nota) {
  setObjectName("F_Nota_Entrada_Detalhe_Item_Novo");
  SetCaption("Detalhes Item Entrada");
  resize(1020, 790);
  // Shorthand that binds an edit to the item's source. It is also handed to CriaAbaPatrimonio and
  // CriaAbaImportacao, so the edits those pages make through it are bound to the same item as the
  // ones here.
  auto edit = [&](QWidget* host, const char* nome, const char* coluna, bool leitura = false) {
    return entrada::tela::CampoDados(host, ds_, nome, coluna, leitura);
  };
  auto* pnlCodigo = new ui::GroupBox("pnlCodigo", "", Client());
  DBEdit1 = edit(pnlCodigo, "DBEdit1", "CODIGO_MATERIAL");
  b_fornecedor = entrada::tela::BotaoPesquisa(pnlCodigo, "b_fornecedor", DBEdit1);
  b_fornecedor->OnClick = [this] { RunAction([this] { b_fornecedorClick(); }); };
  Edit1 = new ui::Edit("Edit1", pnlCodigo);
  Edit1->OnExit = [this] { RunAction([this] { Edit1Exit(); }); };
  FirstTabField = DBEdit1;
  auto* nome = edit(pnlCodigo, "DBEdit2", "NOME_MATERIAL", true);
  auto* ncm = edit(pnlCodigo, "DBEditNCM", "CODIGO_NCM", true);
  auto* almox = edit(pnlCodigo, "DBEdit11", "CODIGO_ALMOXARIFADO");
  auto* nomeAlmox = edit(pnlCodigo, "DBEditAlmox", "NOME_ALMOXARIFADO", true);
  auto* cfop = edit(pnlCodigo, "DBEdit18", "CODIGO_NATUREZA_OPERACAO");
  auto* nomeCfop = edit(pnlCodigo, "DBEditNatureza", "DESCRICAO_NATUREZA_OPERACAO", true);
  auto* aplicacao = cbTipoAplicacao =
      Caixa(pnlCodigo, ds_, "cbTipoAplicacao", "Aplicação Direta", "APLICACAO_DIRETA");
  // The signal is clicked, not toggled: Qt emits clicked for the user's action and not when code
  // changes the checked state. Showing another item therefore does not run the handler. The other
  // boxes with handlers are connected in the same way.
  QObject::connect(aplicacao, &QAbstractButton::clicked, this,
                   [this] { RunAction([this] { cbTipoAplicacaoClick(); }); });
  b_almoxarifado = entrada::tela::BotaoPesquisa(pnlCodigo, "b_almoxarifado", almox);
  b_almoxarifado->OnClick = [this] { RunAction([this] { b_almoxarifadoClick(); }); };
  edtNotaRemessa = edit(pnlCodigo, "edtNotaRemessa", "NOTA_REMESSA");
  edtNotaRemessa->OnExit = [this] { RunAction([this] { edtNotaRemessaExit(); }); };
  btnNotaRemessa = entrada::tela::BotaoPesquisa(pnlCodigo, "btnNotaRemessa", edtNotaRemessa);
  btnNotaRemessa->OnClick = [this] { RunAction([this] { btnNotaRemessaClick(); }); };
  ui::Lay(pnlCodigo,
          ui::Fields({{"lblMaterial",
                       "Material",
                       {ui::Chars(DBEdit1, 8), b_fornecedor, ui::Grow(nome),
                        ui::Caption("lblEdit1", "Código Fabricante"), ui::Chars(Edit1, 14)}},
                      {"lblAlmox",
                       "Almoxarifado",
                       {ui::Chars(almox, 6), b_almoxarifado, ui::Grow(nomeAlmox), aplicacao}},
                      {"lblCfop",
                       "CFOP",
                       {ui::Chars(cfop, 6), ui::Grow(nomeCfop), ui::Caption("lblNCM", "NCM"),
                        ui::Chars(ncm, 10), ui::Caption("lblNotaRemessa", "Nota Remessa"),
                        ui::Chars(edtNotaRemessa, 9), btnNotaRemessa}}}));

  auto* pnlValores = new ui::GroupBox("pnlValores", "", Client());
  DBEdit13 = edit(pnlValores, "DBEdit13", "QUANTIDADE_CONVERSAO");
  auto* unidade = edit(pnlValores, "DBLookupComboBox1", "CODIGO_UNIDADE_MEDIDA");
  // The stock quantity follows the purchase quantity by the unit's conversion factor.
  auto* estoque = edit(pnlValores, "DBTxtQdtEstoque", "QUANTIDADE_UND", true);
  DBEdit3 = edit(pnlValores, "DBEdit3", "VALOR_UNITARIO_ITEM");
  DBEdit12 = edit(pnlValores, "DBEdit12", "PERCENTUAL_DESCONTO_ITEM");
  DBEdit17 = edit(pnlValores, "DBEdit17", "VALOR_DESCONTO_ITEM");
  DBEdit14 = edit(pnlValores, "DBEdit14", "VALOR_MERCADORIA");
  DBEdit15 = edit(pnlValores, "DBEdit15", "VALOR_IPI");
  DBEdit46 = edit(pnlValores, "DBEdit46", "VALOR_FRETE");
  auto* total = edit(pnlValores, "DBEditTotal", "VALOR_TOTAL", true);
  auto* custo = edit(pnlValores, "DBEdit10", "VALOR_UNITARIO", true);
  auto c = [](ui::DBEdit* w) { return ui::Chars(w, 12); };
  ui::Lay(pnlValores,
          ui::Row({ui::Fields({{"lblQtd", "Qtde Compra", {c(DBEdit13), ui::Chars(unidade, 4)}},
                               {"lblQtdEst", "Qtde Estoque", {c(estoque)}},
                               {"lblCusto", "Custo Médio Unit.", {c(custo)}}}),
                   ui::Fields({{"lblUnit", "Valor Unitário", {c(DBEdit3)}},
                               {"lblDescPerc", "% Desconto", {c(DBEdit12)}},
                               {"lblDesc", "Valor Desconto", {c(DBEdit17)}}}),
                   ui::Fields({{"lblMerc", "Valor Produtos", {c(DBEdit14)}},
                               {"lblIpiValor", "Valor IPI", {c(DBEdit15)}},
                               {"lblFrete", "Valor Frete", {c(DBEdit46)}}}),
                   ui::Fields({{"lblTotal", "Valor Total", {c(total)}}}), ui::Stretch()}));
  // Tab follows the screen: the code rows left to right, then the values column by column.
  ui::TabOrder({DBEdit1,  nome,     Edit1,    almox,    nomeAlmox, aplicacao, cfop,
                nomeCfop, ncm,      DBEdit13, unidade,  estoque,   custo,     DBEdit3,
                DBEdit12, DBEdit17, DBEdit14, DBEdit15, DBEdit46,  total});

  auto* estoqueGrupo = new ui::GroupBox("GroupBoxEstoque", "Estoque", Client());
  ui::Lay(estoqueGrupo,
          ui::Row({Caixa(estoqueGrupo, ds_, "cbIcms", "ICMS (-)", "CREDITA_ICMS"),
                   Caixa(estoqueGrupo, ds_, "cbIpi", "IPI (-)", "CREDITA_IPI"),
                   Caixa(estoqueGrupo, ds_, "cbPis", "PIS (-)", "CREDITA_PIS"),
                   Caixa(estoqueGrupo, ds_, "cbCofins", "COFINS (-)", "CREDITA_COFINS"),
                   Caixa(estoqueGrupo, ds_, "CBICMSST", "ICMS ST (+)", "CREDITA_ICMS_ST"),
                   Caixa(estoqueGrupo, ds_, "cbxDifAliquota", "DIF (+)",
                         "CREDITA_DIFERENCIAL_ALIQUOTA"),
                   ui::Stretch()}));

  auto* tributacao = new ui::GroupBox("GroupBox1", "Tributação", Client());
  PageControl4 = new ui::PageControl("PageControl4", tributacao);
  tbICMS = PageControl4->AddPage("tbICMS", "ICMS");
  tbMonofasico = PageControl4->AddPage("tbMonofasico", "Tributação Monofásica");
  tbICMSST = PageControl4->AddPage("tbICMSST", "ICMS ST");
  tbIPI = PageControl4->AddPage("tbIPI", "IPI");
  tbPisCofins = PageControl4->AddPage("tbPisCofins", "PIS/COFINS");
  tbISS = PageControl4->AddPage("tbISS", "ISS");
  tbIVA = PageControl4->AddPage("tbIVA", "IVA");
  tbDifal = PageControl4->AddPage("tbDifal", "DIFAL");
  tbPrevidencia = PageControl4->AddPage("tbPrevidencia", "Previdência");
  btnVisualizaRegrasImpostos =
      new ui::SpeedButton("btnVisualizaRegrasImpostos", "Visualizar Regras de Impostos", tributacao,
                          "Visualizar Regras de Impostos");
  btnVisualizaRegrasImpostos->OnClick = [this] {
    RunAction([this] { btnVisualizaRegrasImpostosClick(); });
  };
  F_Nota_Entrada_Detalhe_Item_RegrasImposto =
      std::make_unique<TF_Nota_Entrada_Detalhe_Item_RegrasImposto>(conn_);
  ui::Lay(tributacao, ui::Column({ui::Row({ui::Stretch(), btnVisualizaRegrasImpostos}),
                                  ui::Grow(PageControl4)}));

  // Collects the edits of the tax tabs so that one loop near the end can give them the same exit,
  // RecalculaImpostos with the edit's own column. The Previdência edits are kept in a list of
  // their own because they lead to a different calculation.
  std::vector<ui::DBEdit*> impostos;
  auto junta = [&](std::vector<ui::DBEdit*> v) {
    impostos.insert(impostos.end(), v.begin(), v.end());
  };
  auto* extrasIcms = new QWidget(tbICMS);
  auto* caixasIcms = new QWidget(extrasIcms);
  ui::Lay(extrasIcms, ui::Row({caixasIcms, CriaObsLivros(extrasIcms)}));
  ui::Lay(caixasIcms, ui::Column({ui::Row({Caixa(caixasIcms, ds_, "chkLiberadaBaseICMS",
                                                 "Liberar Base", "TRIBUTACAO_ALTERADA_MANUAL"),
                                           Caixa(caixasIcms, ds_, "chkLiberadoICMS", "Liberar ICMS",
                                                 "LIBERADO_VALOR_ICMS_NFE")}),
                                  ui::Row({Caixa(caixasIcms, ds_, "chkLiberadaValorDesoneracao",
                                                 "Liberar Desoneração", "LIBERA_VALOR_DESONERACAO"),
                                           Caixa(caixasIcms, ds_, "cbNaoConsideraDesconto",
                                                 "Não Considerar Desconto nos Impostos",
                                                 "NAO_CONSIDERA_DESCONTO")}),
                                  CaixaPauta(caixasIcms, ds_, "dbChkModalidadeICMS",
                                             "Base ICMS Calculada com Pauta", "MODALIDADE_ICMS")}));
  junta(Aba(tbICMS, ds_,
            {{"CODIGO_SITUACAO_TRIBUTARIA", "Situação Tributária"},
             {"ICMS", "Alíquota"},
             {"REDUCAO_ICMS", "Aliquota Redução"},
             {"BASE_CALCULO_ICMS", "Base Cálculo"},
             {"VALOR_ICMS_NFE", "Valor Imposto"},
             {"ICMS_DIFERIDO", "ICMS Diferido"},
             {"ALIQUOTA_DESONERACAO", "Alíq. Desoneração"},
             {"VALOR_DESONERACAO", "Valor Desoneração"},
             {"VALOR_ICMS_DESTACADO_NFE", "ICMS Destacado Nota"}},
            3, extrasIcms));
  auto* caixasMonofasico = new QWidget(tbMonofasico);
  ui::Lay(caixasMonofasico, ui::Row({Caixa(caixasMonofasico, ds_, "CkB_Libera_qBCMonoReten",
                                           "Liberar Qtde Base Retenção", "LIBERA_QBCMONORETEN"),
                                     Caixa(caixasMonofasico, ds_, "CkB_LiberavICMSMonoReten",
                                           "Liberar ICMS Retenção", "LIBERA_VICMSMONORETEN"),
                                     Caixa(caixasMonofasico, ds_, "CkB_LiberaqBCMonoRet",
                                           "Liberar Qtde Base Retido", "LIBERA_QBCMONORET"),
                                     Caixa(caixasMonofasico, ds_, "CkB_LiberavICMSMonoRet",
                                           "Liberar ICMS Retido", "LIBERA_VICMSMONORET"),
                                     ui::Stretch()}));
  junta(Aba(tbMonofasico, ds_,
            {{"QBCMONORETEN", "Qtde Base Retenção"},
             {"ADREMICMSRETEN", "Ad Rem Retenção"},
             {"VICMSMONORETEN", "ICMS Retenção"},
             {"QBCMONORET", "Qtde Base Retido"},
             {"ADREMICMSRET", "Ad Rem Retido"},
             {"VICMSMONORET", "ICMS Retido"},
             {"VICMSMONOOP", "ICMS Operação"},
             {"VICMSMONODIF", "ICMS Diferido"},
             {"PERCENTUAL_INDICE_MISTURA", "% Índice Mistura"},
             {"PERCENTUAL_DESTINO", "% Destino"},
             {"MOTREDADREM", "Motivo Redução"}},
            3, caixasMonofasico));
  junta(Aba(tbICMSST, ds_,
            {{"ALIQUOTA_ICMS_ST", "% MVA"},
             {"ALIQUOTA_REDUCAO_ICMS_ST", "% Redução ST"},
             {"BASE_CALCULO_ICMS_ST", "Base ST"},
             {"VALOR_ICMS_ST", "Valor ST"},
             {"FORMATO_ICMS_ST_RETIDO", "Formato Retido"},
             {"BASE_CALCULO_ICMS_ST_RETIDO", "Base ST Retido"},
             {"ALIQUOTA_ICMS_ST_RETIDO", "% ST Retido"},
             {"ALIQUOTA_RED_ICMS_ST_RETIDO", "% Red. ST Retido"},
             {"VALOR_ICMS_ST_RETIDO", "Valor ST Retido"}},
            3,
            CaixaPauta(tbICMSST, ds_, "dbChkModalidadeICMSST", "Base ICMS ST Calculada com Pauta",
                       "MODALIDADE_ICMS_ST")));
  auto* caixaIpi = Caixa(tbIPI, ds_, "chkLiberadoIPI", "Liberar IPI", "LIBERADO_VALOR_IPI_NFE");
  junta(Aba(tbIPI, ds_,
            {{"SITUACAO_TRIBUTARIA_IPI", "Situação Tributária"},
             {"IPI", "Alíquota IPI"},
             {"BASE_CALCULO_IPI", "Base Cálculo"},
             {"VALOR_IPI_NFE", "Valor IPI"}},
            3, caixaIpi));
  auto* caixasPis = new QWidget(tbPisCofins);
  ui::Lay(caixasPis,
          ui::Row({Caixa(caixasPis, ds_, "chkLiberadoPIS", "Liberar PIS", "LIBERADO_VALOR_PIS_NFE"),
                   Caixa(caixasPis, ds_, "chkLiberadoCOFINS", "Liberar COFINS",
                         "LIBERADO_VALOR_COFINS_NFE"),
                   ui::Stretch()}));
  junta(Aba(tbPisCofins, ds_,
            {{"SITUACAO_TRIBUTARIA_PIS", "Situação Tributária"},
             {"CODIGO_BASE_CREDITO", "Base Crédito"},
             {"CODIGO_TIPO_CREDITO", "Tipo Crédito"},
             {"ALIQUOTA_PERCENTUAL_PIS", "% PIS"},
             {"BASE_CALCULO_PIS", "Base PIS"},
             {"VALOR_PIS_NFE", "Valor PIS"},
             {"ALIQUOTA_PERCENTUAL_COFINS", "% COFINS"},
             {"BASE_CALCULO_COFINS", "Base COFINS"},
             {"VALOR_COFINS_NFE", "Valor COFINS"}},
            3, caixasPis));
  auto* caixaIss = Caixa(tbISS, ds_, "chkLiberadoISS", "Liberar ISS", "LIBERADO_VALOR_ISS");
  junta(
      Aba(tbISS, ds_,
          {{"BASE_CALCULO_ISS", "Base ISS"}, {"ALIQUOTA_ISS", "% ISS"}, {"VALOR_ISS", "Valor ISS"}},
          3, caixaIss));
  // This tab shows four columns that the ICMS tab shows too: the situation, the base, the rate and
  // the tax value. The exit handler receives the column name and not the tab, so RecalculaImpostos
  // tells the two layouts apart with EmpresaIva().
  junta(Aba(tbIVA, ds_,
            {{"CODIGO_SITUACAO_TRIBUTARIA", "Rubro"},
             {"IVA_INCISO", "Inciso"},
             {"IVA_CAIXA", "Casilla"},
             {"BASE_CALCULO_ICMS", "Base IVA"},
             {"ICMS", "% IVA"},
             {"VALOR_ICMS_NFE", "Imposto IVA"}}));
  auto* comandosDifal = new QWidget(tbDifal);
  btnCalculoDifal = new ui::Button("btnCalculoDifal", "Calcular", comandosDifal);
  btnCalculoDifal->OnClick = [this] { RunAction([this] { btnCalculoDifalClick(); }); };
  auto* liberaBaseDif = Caixa(comandosDifal, ds_, "CKLIBERABASEDIF", "Liberar Base Diferencial",
                              "LIBERA_BASE_DIF_ALIQUOTA");
  liberaBaseDif->setToolTip("Alterar o valor da base de cálculo diferencial aliquota");
  ui::Lay(comandosDifal, ui::Row({btnCalculoDifal, liberaBaseDif, ui::Stretch()}));
  junta(Aba(tbDifal, ds_,
            {{"DIFAL_BASE_ICMS_DESTINO", "Base ICMS Destino"},
             {"DIFAL_ALIQUOTA_ICMS_DESTINO", "% UF Término"},
             {"DIFAL_ALIQUOTA_INTERESTADUAL", "% Interestadual"},
             {"DIFAL_ALIQUOTA_REDUCAO_DESTINO", "% Redução Destino"},
             {"DIFAL_PERCENTUAL_PARTILHA", "% Partilha"},
             {"DIFAL_PERCENTUAL_POBREZA", "% FCP"},
             {"DIFAL_VALOR_ICMS_DESTINO", "ICMS UF Destino"},
             {"DIFAL_VALOR_ICMS_INICIO", "ICMS UF Início"},
             {"DIFAL_VALOR_COMBATE_POBREZA", "Valor FCP"},
             {"DIFERENCIAL_ALIQUOTA", "% Diferencial"},
             {"ALIQUOTA_ICMS_INTERNO", "% ICMS Interno"},
             {"ALIQUOTA_ESTADO_ORIGEM", "% UF Origem"},
             {"BASE_DIFERENCIAL_ALIQUOTA", "Base Diferencial"},
             {"VALOR_DIFERENCIAL_ALIQUOTA", "Valor Diferencial"},
             {"FORMA_CALCULO_DIFAL", "Forma Cálculo"}},
            4, comandosDifal));
  auto* caixasPrev = new QWidget(tbPrevidencia);
  lblPrevProcessoPrincipal =
      new ui::Button("lblPrevProcessoPrincipal", "Detalhes Principal", caixasPrev);
  lblPrevProcessoAdicional =
      new ui::Button("lblPrevProcessoAdicional", "Detalhes Adicional", caixasPrev);
  lblPrevProcessoPrincipal->setToolTip("Não Retidos por Processos (-)");
  lblPrevProcessoAdicional->setToolTip("Não Retido por Processo (-)");
  lblPrevProcessoPrincipal->OnClick = [this] {
    // The first argument tells the two process lists apart, 0 for the principal retention and 1
    // for the additional one, and the column is the item's total that belongs to that list.
    RunAction([this] { AbreProcessosPrevidencia(0, "PREV_VALOR_PROCESSO_PRINCIPAL"); });
  };
  lblPrevProcessoAdicional->OnClick = [this] {
    RunAction([this] { AbreProcessosPrevidencia(1, "PREV_VALOR_PROCESSO_ADICIONAL"); });
  };
  auto* contribuicao = Caixa(caixasPrev, ds_, "chkPossuiContribuicao", "Possui Contribuição",
                             "PREV_POSSUI_CONTRIBUICAO");
  // A closed invoice keeps its contribution as it is.
  QObject::connect(contribuicao, &QAbstractButton::clicked, this, [this] {
    RunAction([this] {
      data::DataSet& item = *ds_.GetDataSet();
      if (!EmEdicao(item)) return;
      if (nota_.FieldByName("SITUACAO").AsString() == "F") {
        // By now the click has already reached the field, so flipping it once more restores what
        // was there. With a stored 1, the click leaves 0, this reads 0 and writes 1. Abort then
        // ends the action before PossuiContribuicaoClick can act on a change that did not take
        // place.
        item.FieldByName("PREV_POSSUI_CONTRIBUICAO")
            .SetAsFloat(item.FieldByName("PREV_POSSUI_CONTRIBUICAO").AsFloat() == 1 ? 0 : 1);
        Abort();
      }
      PossuiContribuicaoClick();
    });
  });
  ui::Lay(caixasPrev, ui::Row({contribuicao,
                               Caixa(caixasPrev, ds_, "chkLiberaRetencaoPrincipal",
                                     "Liberar Principal", "LIBERA_RETENCAO_PRINCIPAL"),
                               Caixa(caixasPrev, ds_, "chkLiberaRetencaoAdicional",
                                     "Liberar Adicional", "LIBERA_RETENCAO_ADICIONAL"),
                               ui::Stretch(), lblPrevProcessoPrincipal, lblPrevProcessoAdicional}));
  const std::vector<ui::DBEdit*> previdencia =
      (Aba(tbPrevidencia, ds_,
           {{"CODIGO_TIPO_SERVICO", "Tipo Serviço"},
            {"CODIGO_TIPO_IMPOSTO", "Tipo Imposto"},
            {"PREV_BASE_CALCULO", "Base Retenção"},
            {"PREV_ALIQUOTA", "% Retenção"},
            {"PREV_RETENCAO_SUBCONTRATADO", "Ret. Subcontratados (-)"},
            {"PREV_RETENCAO_PRINCIPAL", "Retenção Apurada (+)"},
            {"PREV_BASE_15_ANOS", "Base 15 Anos"},
            {"PREV_BASE_20_ANOS", "Base 20 Anos"},
            {"PREV_BASE_25_ANOS", "Base 25 Anos"},
            {"PREV_ALIQUOTA_15_ANOS", "% 15 Anos"},
            {"PREV_ALIQUOTA_20_ANOS", "% 20 Anos"},
            {"PREV_ALIQUOTA_25_ANOS", "% 25 Anos"},
            {"PREV_RETENCAO_ADICIONAL", "Retenção Adicional (+)"},
            {"PREV_VALOR_PROCESSO_PRINCIPAL", "Processos Principal (-)"},
            {"PREV_VALOR_PROCESSO_ADICIONAL", "Processos Adicional (-)"},
            {"PREV_TOTAL_PRINCIPAL", "Total Principal"},
            {"PREV_TOTAL_ADICIONAL", "Total Adicional"},
            {"PREV_TOTAL_GERAL", "Total Geral"}},
           4, caixasPrev));
  // Three kinds of edit are sorted out here. Totals and process values are results, so they are
  // locked and get no exit handler; the tax type has an exit of its own; the others recompute the
  // whole tab. The two retention values also pass through here, but whether they can be typed is
  // decided later by AplicaLiberacoes, from their release boxes.
  for (ui::DBEdit* e : previdencia) {
    const std::string campo = e->Link.FieldName();
    if (campo.rfind("PREV_TOTAL", 0) == 0 || campo.rfind("PREV_VALOR_PROCESSO", 0) == 0) {
      e->SetReadOnly(true);
      continue;
    }
    if (campo == "CODIGO_TIPO_IMPOSTO") {
      e->OnExit = [this, e] { RunAction([this, e] { TipoImpostoExit(*e); }); };
      continue;
    }
    e->OnExit = [this] { RunAction([this] { CalculaPrevidencia(); }); };
  }

  PageControl1 = new ui::PageControl("PageControl1", Client());
  TabSheet2 = PageControl1->AddPage("TabSheet2", "Distribuição Financeira");
  cxGridDistribuicao = new ui::DBGrid("cxGridDistribuicao", TabSheet2);
  cxGridDistribuicao->SetReadOnly(true);
  cxGridDistribuicao->SetDataSource(&DS_Objeto_Custo_Empenho);
  {
    auto col = [](const char* campo, const char* legenda, int largura) {
      ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
      c.Width = largura;
      return c;
    };
    // Positions count in this list: index 5 must stay the value column, which gets the format and
    // the footer sum just below, and index 2 must stay the commitment column, whose caption
    // AbreDistribuicao replaces. Insert new columns at the end, or adjust both places.
    std::vector<ui::GridColumn> colunas = {col("CODIGO_OBJETO_CUSTO", "Objeto Custo", 96),
                                           col("DESCRICAO_OBJETO_CUSTO", "Descrição", 160),
                                           col("CODIGO_EMPENHO", "Empenho", 80),
                                           col("DESCRICAO_EMPENHO", "Descrição", 160),
                                           col("CODIGO_BEM", "Bem", 60),
                                           col("VALOR", "Valor", 90),
                                           col("QUANTIDADE_COMBUSTIVEL", "Qtde. Comb", 80),
                                           col("KM_ATUAL", "Km Atual", 70),
                                           col("NUM_OS_SERVICO", "OS", 70),
                                           col("QUANTIDADE_OS_MANUTENCAO", "Qtde. OS", 70)};
    colunas[5].DisplayFormat = ",0.00";
    colunas[5].Footer = ui::Summary::Sum;
    colunas[5].FooterFormat = ",0.00";
    cxGridDistribuicao->SetColumns(std::move(colunas));
  }
  b_add_obj_custo_empenho = new ui::Button("b_add_obj_custo_empenho", "Adiciona", TabSheet2);
  b_modify_obj_custo_empenho = new ui::Button("b_modify_obj_custo_empenho", "Modifica", TabSheet2);
  b_exc_obj_custo_empenho = new ui::Button("b_exc_obj_custo_empenho", "Exclui   ", TabSheet2);
  btnDespesa = new ui::Button("btnDespesa", "Despesa", TabSheet2);
  b_add_obj_custo_empenho->setToolTip("Adiciona um novo registro");
  b_modify_obj_custo_empenho->setToolTip("Edita o registro corrente");
  b_exc_obj_custo_empenho->setToolTip("Exclui o registro corrente");
  btnDespesa->setToolTip("Incluir despesas de viagem");
  Panel5 = new ui::Panel("Panel5", TabSheet2);
  Edit2 = new ui::Edit("Edit2", Panel5);
  SpeedButton1 = new ui::SpeedButton("SpeedButton1", "...", Panel5);
  SpeedButton2 = new ui::SpeedButton("SpeedButton2", "Aplicar", Panel5);
  Label29 = new ui::Label("Label29", "", Panel5);
  Label29->setStyleSheet("font-weight: bold; color: navy;");
  ui::Lay(Panel5, ui::Row({ui::Caption("lblTabela", "Tabela"), ui::Chars(Edit2, 8), SpeedButton1,
                           SpeedButton2, ui::Grow(Label29)}));
  ui::Lay(
      TabSheet2,
      ui::Column(
          {Panel5,
           ui::Grow(ui::Row({ui::Grow(cxGridDistribuicao),
                             ui::Column({b_add_obj_custo_empenho, b_modify_obj_custo_empenho,
                                         b_exc_obj_custo_empenho, btnDespesa, ui::Stretch()})}))}));
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };
  SpeedButton2->OnClick = [this] { RunAction([this] { SpeedButton2Click(); }); };
  QObject::connect(Edit2, &QLineEdit::editingFinished, this,
                   [this] { RunAction([this] { Edit2Exit(); }); });
  b_add_obj_custo_empenho->OnClick = [this] {
    RunAction([this] { b_add_obj_custo_empenhoClick(); });
  };
  b_modify_obj_custo_empenho->OnClick = [this] {
    RunAction([this] { b_modify_obj_custo_empenhoClick(); });
  };
  b_exc_obj_custo_empenho->OnClick = [this] {
    RunAction([this] { b_exc_obj_custo_empenhoClick(); });
  };
  btnDespesa->OnClick = [this] { RunAction([this] { btnDespesaClick(); }); };
  // A double click goes through the button rather than straight to its method, so it runs the same
  // wrapped action as a press of "Modifica".
  cxGridDistribuicao->OnDblClick = [this] { b_modify_obj_custo_empenho->Click(); };
  Q_Objeto_Custo_Empenho.SQL.SetText(entrada::kSqlObjetoCustoEmpenho);
  // Changes to the lines are held in the query's cache and written with the commands that
  // ComandosTabela builds for the table, its key and the listed columns. A column that has to be
  // saved must therefore be in kColunasObjetoCustoEmpenho.
  Q_Objeto_Custo_Empenho.SetCachedUpdates(true);
  Q_Objeto_Custo_Empenho.SetUpdateObject(&UPD_Objeto_Custo_Empenho);
  entrada::ComandosTabela(UPD_Objeto_Custo_Empenho, "KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
                          "ID_OBJETO_CUSTO_ITEM_ENTRADA", entrada::kColunasObjetoCustoEmpenho);
  // AbreDistribuicao closes and opens this query again for an item, so the field settings are made
  // after each opening rather than once. ProviderFlags 0 marks the columns that are there to be
  // shown and are not written back with the line.
  Q_Objeto_Custo_Empenho.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"DESCRICAO_EMPENHO", "DESCRICAO_OBJETO_CUSTO", "CODIGO_BEM",
                          "DESCRICAO_BEM", "NUM_OS_SERVICO"})
      q.FieldByName(c).ProviderFlags = 0;
    q.FieldByName("VALOR").DisplayFormat = ",0.00";
    q.FieldByName("QUANTIDADE_COMBUSTIVEL").DisplayFormat = "##,###,##0.00";
    q.FieldByName("KM_ATUAL").DisplayFormat = "##,###,##0";
    q.FieldByName("QUANTIDADE_OS_MANUTENCAO").DisplayFormat = "###,###,##0.00";
  };
  // Prepares a new line before the user sees it. The key comes from the sequence straight away, so
  // a cancelled insert leaves a gap in the numbers. The value proposed is what is still
  // undistributed: with an item of 1000.00 and lines adding up to 600.00, the new line starts at
  // 400.00. Material, warehouse and invoice are copied from the item because AbreDistribuicao
  // selects the lines by those three.
  Q_Objeto_Custo_Empenho.AfterInsert = [this](data::DataSet& q) {
    data::DataSet& item = *ds_.GetDataSet();
    q.FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA"));
    q.FieldByName("VALOR").SetAsFloat(entrada::TotalCusto(conn_, item).ADistribuir);
    for (const char* c : {"CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "SEQUENCIAL_NOTA_ENTRADA"})
      q.FieldByName(c).SetValue(item.FieldByName(c).AsVariant());
  };
  // Last check before a line enters the cache; an empty text means it is accepted. The check
  // depends on Grupos, which AbreDistribuicao fills in the line dialog, so that method must have
  // run for the current item. The dialog is created further down, which is fine because this body
  // runs only when a line is posted.
  Q_Objeto_Custo_Empenho.BeforePost = [this](data::DataSet& q) {
    const std::string recusa = entrada::ChecaLinhaDistribuicao(
        conn_, *ds_.GetDataSet(), q, F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->Grupos);
    if (!recusa.empty()) {
      // The written-off asset and the account refusals are errors, the others warnings.
      const bool erro = recusa.rfind("OPERAÇÃO", 0) == 0 ||
                        recusa.rfind("Objeto de Custo não permitido", 0) == 0 ||
                        recusa.rfind("Conta Contábil inválida", 0) == 0;
      ExibeMensagem(recusa, erro ? TtipoMensagem::erro : TtipoMensagem::alerta);
      Abort();
    }
  };
  // A line may have been made from a trip expense. It has to be released before the delete, while
  // the row is still current and its key can be read.
  Q_Objeto_Custo_Empenho.BeforeDelete = [this](data::DataSet& q) {
    entrada::LiberaDespesaDaLinha(conn_, q.FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA").AsFloat());
  };
  // Created without an owner, so this form's destructor deletes it. It is kept for the form's
  // whole life and serves one line after another, which is why its fields are set again before it
  // opens. The function passed in computes the distributed and remaining values when called, not
  // when the dialog is built.
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo =
      new TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(
          conn_, DS_Objeto_Custo_Empenho, [this] {
            const entrada::SaldoDistribuicao s = entrada::TotalCusto(conn_, *ds_.GetDataSet());
            return std::pair{s.Distribuido, s.ADistribuir};
          });
  TabLoteValidade = PageControl1->AddPage("TabLoteValidade", "Lote Validade");
  {
    DBGrid2 = new ui::DBGrid("DBGrid2", TabLoteValidade);
    DBGrid2->SetDataSource(&DS_LoteValidade);
    std::vector<ui::GridColumn> colunas;
    // The last member of each tuple says whether the user may type in that column. What identifies
    // the lot and its product is fixed once the row exists. FormShow narrows this further for some
    // invoices, leaving just the validity date open.
    for (auto [campo, legenda, largura, editavel] :
         {std::tuple{"ID_LOTE_VALIDADE", "Nº Lote", 70, false},
          {"CODIGO_PRODUTO", "Código", 70, false},
          {"DESCRICAO", "Produto", 230, false},
          {"DESCRICAO_UNIDADE_MEDIDA", "Unidade", 80, false},
          {"QUANTIDADE", "Qtde", 80, true},
          {"DATA_VALIDADE", "Validade", 90, true},
          {"NUMERO_LOTE_FABRICA", "N° Lote Fábrica", 110, true},
          {"DOCUMENTO", "At./Cert.", 90, true},
          {"REFERENCIA", "Pureza", 70, true},
          {"REFERENCIA2", "Germinação", 80, true}}) {
      ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
      c.Width = largura;
      c.Editable = editavel;
      colunas.push_back(c);
    }
    DBGrid2->SetColumns(std::move(colunas));
    lblTotalLote = new ui::Label("lblTotalLote", "", TabLoteValidade);
    b_AdicionaLote = new ui::Button("b_AdicionaLote", "Adiciona", TabLoteValidade);
    auto* modifica = new ui::Button("b_ModificaLote", "Modifica", TabLoteValidade);
    b_ExcluiLote = new ui::Button("b_ExcluiLote", "Exclui   ", TabLoteValidade);
    b_AdicionaLote->OnClick = [this] { RunAction([this] { b_AdicionaLoteClick(); }); };
    modifica->OnClick = [this] { RunAction([this] { b_ModificaLoteClick(); }); };
    b_ExcluiLote->OnClick = [this] { RunAction([this] { b_ExcluiLoteClick(); }); };
    ui::Lay(
        TabLoteValidade,
        ui::Column(
            {ui::Row({ui::Caption("lblTotalDoLote", "Total do Lote"), lblTotalLote, ui::Stretch()}),
             ui::Row({ui::Grow(DBGrid2),
                      ui::Column({b_AdicionaLote, modifica, b_ExcluiLote, ui::Stretch()})})}));
    Q_LoteValidade.SQL.SetText(entrada::kSqlLoteValidade);
    Q_LoteValidade.SetCachedUpdates(true);
    Q_LoteValidade.SetUpdateObject(&Upd_LoteValidade);
    Q_LoteValidade.AfterOpen = [](data::DataSet& q) {
      for (const char* c : {"CODIGO_PRODUTO", "DESCRICAO", "DESCRICAO_UNIDADE_MEDIDA"})
        q.FieldByName(c).ProviderFlags = 0;
      q.FieldByName("QUANTIDADE").DisplayFormat = "###,###,##0.000";
    };
    Q_LoteValidade.BeforePost = [this](data::DataSet& q) {
      // The second argument is false while a lot is being added. That matters for
      // b_AdicionaLoteClick, which posts its new row with quantity 0 before the user has had a
      // chance to fill it in. A refusal text stops the post and leaves the row in edit.
      const entrada::RecusaLote r = entrada::ChecaLote(q, !ClickAdiciona, conn_.SysDate());
      if (!r.Mensagem.empty()) {
        ExibeMensagem(r.Mensagem, TtipoMensagem::erro);
        Abort();
      }
    };
    // The row is written first because TotalLote takes the connection and the item's key, and so
    // has to find the new quantity in the database. The total is then shown and compared with the
    // stock quantity: lots of 60 and 50 on an item of 100 give 110, which brings the message and
    // ends the action. The row has been applied by then, and FormClose puts the item's lots to
    // FechaLotes as well.
    Q_LoteValidade.AfterPost = [this](data::DataSet& q) {
      q.ApplyUpdates();
      q.CommitUpdates();
      data::DataSet& item = *ds_.GetDataSet();
      const double total =
          entrada::TotalLote(conn_, item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat());
      lblTotalLote->setText(QString::fromStdString(FormatFloat("###,###,##0.000", total)));
      if (entrada::ComparaTotalLote(total, item.FieldByName("QUANTIDADE_UND").AsFloat()) > 0) {
        ExibeMensagem("Quantidade do Lote não pode ser maior que a Quantidade da Nota !",
                      TtipoMensagem::erro);
        Abort();
      }
    };
    // A deletion is written at once, like a post, so that the total AbreLotes computes afterwards
    // no longer counts the lot.
    Q_LoteValidade.AfterDelete = [](data::DataSet& q) {
      q.ApplyUpdates();
      q.CommitUpdates();
    };
  }
  tbPatrimonio = PageControl1->AddPage("tbPatrimonio", "Patrimônio");
  {
    auto* ciap = new ui::GroupBox("grpCiap", "CIAP", tbPatrimonio);
    cbGerarCIAP = Caixa(ciap, ds_, "cbGerarCIAP", "Gerar CIAP", "GERAR_CIAP_BEM");
    auto* credito = edit(ciap, "DBValorCredito", "VALOR_BASE_CIAP_BEM");
    auto* parcelas = edit(ciap, "cbNumeroParcela", "NUMERO_PARCELA_CIAP_BEM");
    auto* original = edit(ciap, "dbeValorOriginalCiap", "VALOR_ORIGINAL_CIAP_BEM");
    edtValorParcela = new ui::Edit("edtValorParcela", ciap);
    bGerarParcelas = new ui::Button("bGerarParcelas", "Gerar Parcelas", ciap);
    ui::Lay(
        ciap,
        ui::Column(
            {cbGerarCIAP,
             ui::Row(
                 {ui::Fields({{"lblValorCredito", "Valor ICMS Unitário", {ui::Chars(credito, 12)}},
                              {"lblNumeroParcela", "Número Parcela(s)", {ui::Chars(parcelas, 4)}}}),
                  ui::Fields(
                      {{"lblValorParcela", "Valor Parcela", {ui::Chars(edtValorParcela, 12)}},
                       {"lblValorOriginal", "Valor Original CIAP", {ui::Chars(original, 12)}}})}),
             bGerarParcelas, ui::Stretch()}));
    auto* grade = new ui::DBGrid("cxgCiap", tbPatrimonio);
    grade->SetReadOnly(true);
    grade->SetDataSource(&DS_CiapBem);
    std::vector<ui::GridColumn> colunas;
    for (auto [campo, legenda, largura] : {std::tuple{"NUMERO_PARCELA", "Parcela", 60},
                                           {"ANO", "Ano", 60},
                                           {"MES", "Mês", 50},
                                           {"VALOR", "Valor", 110}}) {
      ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
      c.Width = largura;
      colunas.push_back(c);
    }
    // back() stands for the value column, so that one must stay last in the list above.
    colunas.back().DisplayFormat = "R$ ,0.000;-R$ ,0.000";
    colunas.back().Footer = ui::Summary::Sum;
    colunas.back().FooterFormat = "R$ ,0.000;-R$ ,0.000";
    grade->SetColumns(std::move(colunas));
    CriaAbaPatrimonio(edit, ciap, grade);
    QObject::connect(cbGerarCIAP, &QAbstractButton::clicked, this,
                     [this] { RunAction([this] { cbGerarCIAPClick(); }); });
    credito->OnExit = [this] { RunAction([this] { DBValorCreditoExit(); }); };
    parcelas->OnExit = [this] { RunAction([this] { cbNumeroParcelaExit(); }); };
    bGerarParcelas->OnClick = [this] { RunAction([this] { bGerarParcelasClick(); }); };
    // The instalments are stored with their number and value; year and month are worked out from
    // the acquisition date plus the number less one. For an asset acquired in November, instalment
    // 1 falls in November and instalment 3 in January of the following year. TOTAL_PARCELAS is a
    // window sum, so it repeats the same total on each row without grouping the instalments away.
    Q_CiapBem.SQL.SetText(
        "SELECT /*PRG #1757*/ I.ID_ITEM_ENTRADA_BEM_CIAP, I.NUMERO_PARCELA, "
        "TO_CHAR(ADD_MONTHS(:DATA_AQUISICAO, I.NUMERO_PARCELA - 1), 'YYYY') ANO, "
        "TO_CHAR(ADD_MONTHS(:DATA_AQUISICAO, I.NUMERO_PARCELA - 1), 'MM') MES, I.VALOR, "
        "SUM(I.VALOR) OVER () TOTAL_PARCELAS FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP I WHERE "
        "I.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA ORDER BY I.NUMERO_PARCELA");
  }
  tbImportacao = PageControl1->AddPage("tbImportacao", "Importação");
  CriaAbaImportacao(edit);

  // The growth factors give the tax tabs three parts of the spare height and the lower pages one.
  // The three panels above keep their own height.
  ui::Lay(Client(), ui::Column({pnlCodigo, pnlValores, estoqueGrupo, ui::Grow(tributacao, 3),
                                ui::Grow(PageControl1, 1)}));
  // The tallest pages scroll within their tabs, so the form fits a 768-pixel screen.
  for (QWidget* pagina : {static_cast<QWidget*>(tbMonofasico), static_cast<QWidget*>(tbDifal),
                          static_cast<QWidget*>(tbPrevidencia), static_cast<QWidget*>(tbImportacao),
                          static_cast<QWidget*>(tbPatrimonio)})
    ui::ScrollPage(pagina);

  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  almox->OnExit = [this] { RunAction([this] { DBEdit11Exit(); }); };
  // These seven edits share one exit. It compares the new value with the snapshot, drops the
  // releases a change makes stale, derives the value that depends on the edit, recomputes and
  // takes a new snapshot. The order matters: releases are cleared before the computation, since a
  // released tax value is one the computation is meant to leave alone.
  for (ui::DBEdit* e : {DBEdit13, DBEdit3, DBEdit12, DBEdit17, DBEdit14, DBEdit15, DBEdit46})
    e->OnExit = [this, e] {
      RunAction([this, e] {
        data::DataSet& item = *ds_.GetDataSet();
        const std::string campo = e->Link.FieldName();
        const data::Field* f = item.FindField(campo);
        // A missing or null field counts as 0, the same rule GuardaValores uses, so going from
        // empty to 0 is not taken for a change.
        const double novo = f == nullptr || f->IsNull() ? 0 : f->AsFloat();
        const auto antigo = valoresAntigos_.find(campo);
        if (EmEdicao(item) && antigo != valoresAntigos_.end() && antigo->second != novo) {
          // The hook is optional and concerns the discount value alone. It receives the item's key
          // and the new value, and is called only after a real change, not on each exit.
          if (e == DBEdit17 && configurarCampoDesconto)
            configurarCampoDesconto(item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat(), novo);
          entrada::LimpaLiberacoes(item, campo);
          AplicaLiberacoes();
        }
        // A read-only quantity cannot have been altered by the user, so the stock quantity is left
        // as it is.
        if (e == DBEdit13 && EmEdicao(item) && !DBEdit13->isReadOnly())
          entrada::QuantidadeEstoque(conn_, item);
        // Here the usual direction is reversed: the user typed the merchandise value, so the unit
        // price follows from it. The call to RecalculaTudo below then gets false for this edit,
        // which keeps the typed value from being derived again from the price.
        if (e == DBEdit14 && EmEdicao(item)) entrada::UnitarioDaMercadoria(conn_, item, nota_);
        RecalculaTudo(e == DBEdit13 || e == DBEdit3 || e == DBEdit12 || e == DBEdit17);
        // Taken last, so that the computed values become the new reference. Leaving the same edit
        // again without typing then finds no difference and clears no release.
        GuardaValores();
      });
    };
  // The CFOP is noted when the user enters the edit, and DBEdit18Exit compares it with the field
  // on the way out. FormShow notes it too, for an exit that runs before the edit has been entered.
  cfop->installEventFilter(new AoEntrar(cfop, [this] { GuardaCfop(); }));
  cfop->OnExit = [this] { RunAction([this] { DBEdit18Exit(); }); };
  // The item's code fields and the tables that hold their codes: the material's, the CFOP's and
  // the IPI and PIS/COFINS situations' exits refuse an unknown code in their own words, the save
  // too (the item's own checks refuse a warehouse the material lacks).
  data::DataSet& dados = *ds_.GetDataSet();
  DeclaraCodigoNaGravacao(conn_, dados, "CODIGO_MATERIAL", "Material", "KAPRO_MAT.MATERIAL",
                          "CODIGO_MATERIAL", ChaveCodigo::Campo, {"NOME_MATERIAL"});
  DeclaraCodigoNaGravacao(conn_, dados, "CODIGO_NATUREZA_OPERACAO", "CFOP",
                          "KAPRO_MAT.NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO");
  DeclaraCodigoNaGravacao(conn_, dados, "SITUACAO_TRIBUTARIA_IPI", "Situação Tributária IPI",
                          "KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI", "CODIGO_SITUACAO_IPI");
  DeclaraCodigoNaGravacao(conn_, dados, "SITUACAO_TRIBUTARIA_PIS", "Situação Tributária PIS/COFINS",
                          "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "CODIGO_SITUACAO_PIS_COFINS");
  // Each row holds the item's column, the name used for the user, the table with the valid codes
  // and that table's key column. The key's name often differs from the item's, as with
  // ID_CATEGORIA_BEM and ID_CATEGORIA.
  const char* const codigos[][4] = {
      {"CODIGO_SITUACAO_TRIBUTARIA", "Situação Tributária ICMS", "KAPRO_FIS.SITUACAO_TRIBUTARIA",
       "CODIGO_SITUACAO_TRIBUTARIA"},
      {"CODIGO_FORNECEDOR_EXPORTADOR", "Exportador", "KAPRO_MAT.FORNECEDOR", "CODIGO_FORNECEDOR"},
      {"ID_CATEGORIA_BEM", "Categoria do Bem", "KAPRO_FIS.CATEGORIA", "ID_CATEGORIA"},
      {"CODIGO_MARCA_BEM", "Marca", "KAPRO_FIS.MARCA_BEM", "CODIGO_MARCA_BEM"},
      {"CODIGO_MODELO_BEM", "Modelo", "KAPRO_FIS.MODELO_BEM", "CODIGO_MODELO_BEM"},
      {"CODIGO_OBJETO_CUSTO_BEM", "Objeto Custo", "KAPRO_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO"},
      {"ID_LOCAL_BEM", "Local", "KAPRO_FIS.LOCAL", "ID_LOCAL"},
  };
  for (const auto& c : codigos) DeclaraCodigo(conn_, dados, c[0], c[1], c[2], c[3]);
  for (ui::DBEdit* e : impostos)
    e->OnExit = [this, e] { RunAction([this, e] { RecalculaImpostos(e->Link.FieldName()); }); };
  // The situation and credit codes of the IPI, PIS/COFINS and IVA tabs have their searches.
  for (auto [aba, campo] : {std::pair{tbIPI, "SITUACAO_TRIBUTARIA_IPI"},
                            {tbPisCofins, "SITUACAO_TRIBUTARIA_PIS"},
                            {tbPisCofins, "CODIGO_BASE_CREDITO"},
                            {tbPisCofins, "CODIGO_TIPO_CREDITO"},
                            {tbIVA, "CODIGO_SITUACAO_TRIBUTARIA"}})
    if (auto* e = aba->findChild<ui::DBEdit*>(QString("DB_") + campo)) {
      auto* junto = new QWidget(e->parentWidget());
      // The swap has to come before the edit moves to its new parent, because replaceWidget looks
      // for the edit in the layout that still holds it. Qt hands the old layout item back to the
      // caller, who must delete it. Afterwards the edit and its search button share the place the
      // edit had alone.
      delete e->parentWidget()->layout()->replaceWidget(e, junto);  // the edit's old item
      e->setParent(junto);
      auto* b = entrada::tela::BotaoPesquisa(junto, (std::string("b_") + campo).c_str(), e);
      ui::Lay(junto, ui::Row({ui::Grow(e), b}));
      b->OnClick = [this, campo] { RunAction([this, campo] { PesquisaCodigoImposto(campo); }); };
    }
  // Leaving the discount in or out of the bases clears the six releases and computes again.
  if (auto* caixa = findChild<ui::DBCheckBox*>("cbNaoConsideraDesconto"))
    QObject::connect(caixa, &QAbstractButton::clicked, this, [this] {
      RunAction([this] {
        data::DataSet& item = *ds_.GetDataSet();
        // Besides the edit state, executaVerificaSituacao must be on; it is the form's switch for
        // automatic recalculation, and FormShow turns it on.
        if (!EmEdicao(item) || !executaVerificaSituacao) return;
        entrada::LimpaLiberacoes(item, "NAO_CONSIDERA_DESCONTO");
        AplicaLiberacoes();
        entrada::VerificaSituacao(conn_, item, nota_, entrada::FlagsSituacao::TodosImpostos(item));
      });
    });
  // A cost credit ticked or not gives the item's average cost again.
  for (const char* nome : {"cbIcms", "cbIpi", "cbPis", "cbCofins", "CBICMSST", "cbxDifAliquota"})
    if (auto* caixa = findChild<ui::DBCheckBox*>(nome))
      QObject::connect(caixa, &QAbstractButton::clicked, this, [this] {
        RunAction([this] {
          data::DataSet& item = *ds_.GetDataSet();
          // Ticking a credit leaves the tax amounts as they are and changes only what counts
          // towards the cost, so the taxes are not computed again here.
          if (EmEdicao(item)) entrada::RecalculaCusto(conn_, item, nota_);
        });
      });
  for (const Liberacao& l : kLiberacoes)
    if (auto* caixa = findChild<ui::DBCheckBox*>(l.Caixa))
      QObject::connect(caixa, &QAbstractButton::clicked, this, [this, coluna = l.Coluna] {
        RunAction([this, coluna] {
          // ClicaLiberacao updates the item's release columns first, because AplicaLiberacoes
          // reads them to open or lock the edits. Both calculations follow, since a box in the
          // table may release a tax value or a Previdência retention. RecalculaImpostos is called
          // without a column and so computes with the flags for all taxes.
          data::DataSet& item = *ds_.GetDataSet();
          if (EmEdicao(item)) entrada::ClicaLiberacao(item, coluna);
          AplicaLiberacoes();
          RecalculaImpostos();
          CalculaPrevidencia();
        });
      });
}

TF_Nota_Entrada_Detalhe_Item_Novo::~TF_Nota_Entrada_Detalhe_Item_Novo() {
  // Both dialogs go in the body, while this form's members still exist: the line dialog keeps a
  // reference to DS_Objeto_Custo_Empenho and a function that captured this form. The controls are
  // destroyed next, before the data sources and queries they are bound to.
  delete F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo;
  delete F_NotaEntradaDetalheItemAdicao_Novo;
  DestroyControls();
}

// Runs each time the dialog opens and brings it in line with the current item. The snapshots come
// first, then the queries of the lower pages with their tab visibility, then the choice of tax
// tabs, and the locks at the end. Several steps depend on that order, so a new one should go
// beside those that touch the same controls.
void TF_Nota_Entrada_Detalhe_Item_Novo::FormShow() {
  TF_DetailGrid2::FormShow();
  executaVerificaSituacao = true;
  // The situation the item had on opening is kept for the whole session. RecalculaImpostos uses it
  // to judge whether a new situation may change the item's kind, whereas situacaoAntiga_ moves
  // along with each accepted change.
  situacaoGravada_ = ds_.GetDataSet()->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString();
  // An invoice bound to occurrence reports keeps its items' quantity, price and value.
  const std::string boletim = entrada::BoletimPrendeValores(conn_, nota_);
  for (ui::DBEdit* e : {DBEdit13, DBEdit3, DBEdit14}) {
    // An empty text means that no report binds the invoice, so the edits open and their hint is
    // cleared. Otherwise the same text locks them and serves as the explanation in the hint.
    e->setEnabled(boletim.empty());
    e->setToolTip(QString::fromStdString(boletim));
  }
  Formata(*ds_.GetDataSet());
  // GuardaValores ends by calling BaseDepreciacao(), so what was kept for the item shown before
  // has to be discarded first.
  valoresBaseDepreciacao_.reset();
  GuardaValores();
  GuardaCfop();
  MostraNotaRemessa();
  HabilitaAlmoxarifado();
  HabilitaDescontos();
  EstadoObsLivros(ds_.GetDataSet()->FieldByName("IMPRIME_OBS_LIVROS").AsFloat() == 1);
  verificaAplicacaoDireta();
  AbreDistribuicao();
  // A returned invoice's lots keep everything but their validity.
  entrada::ComandosLote(Upd_LoteValidade, nota_);
  const bool soValidade = entrada::LotesSoValidade(nota_);
  b_AdicionaLote->setEnabled(!soValidade);
  b_ExcluiLote->setEnabled(!soValidade);
  if (soValidade) {
    std::vector<ui::GridColumn> colunas = DBGrid2->Model()->Columns();
    // The columns are copied, changed and set again as a whole. Comparing by field name keeps this
    // independent of the column order chosen in the constructor.
    for (ui::GridColumn& c : colunas) c.Editable = c.FieldName == "DATA_VALIDADE";
    DBGrid2->SetColumns(std::move(colunas));
  }
  AbreLotes();
  AbreCiap();
  ConfiguraPatrimonio();
  AbreImportacao();
  PageControl4->setTabVisible(PageControl4->indexOf(tbDifal),
                              entrada::CfopComDifal(*ds_.GetDataSet()));
  MostraMonofasico(fiscal::SituacaoMonofasica(
      ds_.GetDataSet()->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString()));
  // A negative number means that no page was asked for, and one past the end is ignored, so the
  // tab already in front stays there.
  if (PaginaInferior >= 0 && PaginaInferior < PageControl1->count())
    PageControl1->setCurrentIndex(PaginaInferior);
  // The IVA layout takes the place of the Brazilian tax tabs and credit boxes.
  const bool iva = EmpresaIva();
  for (ui::TabSheet* aba : {tbICMS, tbICMSST, tbIPI, tbPisCofins, tbISS})
    PageControl4->setTabVisible(PageControl4->indexOf(aba), !iva);
  PageControl4->setTabVisible(PageControl4->indexOf(tbIVA), iva);
  if (auto* estoque = findChild<QWidget*>("GroupBoxEstoque")) estoque->setVisible(!iva);
  PageControl4->SetActivePage(iva ? tbIVA : tbICMS);
  // Checked after the layout has been decided, because an index can be in range and still belong
  // to a hidden tab: with the IVA layout, asking for 0 names the hidden ICMS tab and leaves IVA in
  // front.
  if (PaginaImposto >= 0 && PaginaImposto < PageControl4->count() &&
      PageControl4->isTabVisible(PaginaImposto))
    PageControl4->setCurrentIndex(PaginaImposto);
  AplicaLiberacoes();
  HabilitaCamposDesoneracao();
  HabilitaIcmsDestacado();
  PossuiContribuicaoClick();
  const bool regras = entrada::ImpostoEntradaAutomatico(conn_, nota_);
  btnVisualizaRegrasImpostos->setVisible(regras);
  // The rule and situation locks come after AplicaLiberacoes and the other steps that set edits
  // writable. Run earlier, a lock on a released edit would be undone, since AplicaLiberacoes sets
  // the read-only state from the release box alone.
  TravaCamposRegra(regras);
  TravaPelaSituacao();
}

// Takes the snapshot against which the exits decide whether the user changed something. It has to
// be taken on opening and after a recalculation; without the second, a value computed by the form
// would later pass for the user's own change and clear releases.
void TF_Nota_Entrada_Detalhe_Item_Novo::GuardaValores() {
  data::DataSet& item = *ds_.GetDataSet();
  for (const char* c : {"QUANTIDADE_CONVERSAO",
                        "VALOR_UNITARIO_ITEM",
                        "PERCENTUAL_DESCONTO_ITEM",
                        "VALOR_DESCONTO_ITEM",
                        "VALOR_MERCADORIA",
                        "VALOR_IPI",
                        "VALOR_FRETE",
                        "ALIQUOTA_DESONERACAO",
                        "REDUCAO_ICMS",
                        "ICMS",
                        "BASE_CALCULO_ICMS",
                        "ICMS_DIFERIDO",
                        "VALOR_ICMS_NFE",
                        "IPI",
                        "BASE_CALCULO_IPI",
                        "BASE_CALCULO_PIS",
                        "BASE_CALCULO_COFINS",
                        "ALIQUOTA_PERCENTUAL_PIS",
                        "ALIQUOTA_PERCENTUAL_COFINS",
                        "BASE_CALCULO_ISS",
                        "ALIQUOTA_ISS",
                        "PERCENTUAL_DESTINO",
                        "ALIQUOTA_ICMS_INTERNO",
                        "ALIQUOTA_ESTADO_ORIGEM"}) {
    // A column missing from the list above has no entry in the map, and the exits then treat it as
    // unchanged. Add a column here if RecalculaImpostos or the value edits have to react to its
    // change. Null and missing fields are kept as 0.
    const data::Field* f = item.FindField(c);
    valoresAntigos_[c] = f == nullptr || f->IsNull() ? 0 : f->AsFloat();
  }
  // The three situations are codes held as text, so they stay outside the numeric map and are
  // compared as strings.
  situacaoAntiga_ = item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString();
  situacaoPisAntiga_ = item.FieldByName("SITUACAO_TRIBUTARIA_PIS").AsString();
  situacaoIpiAntiga_ = item.FieldByName("SITUACAO_TRIBUTARIA_IPI").AsString();
  BaseDepreciacao();
}

// The CFOP has a snapshot of its own because it is taken when the edit is entered, not after the
// recalculations. An empty CFOP is kept as 0.
void TF_Nota_Entrada_Detalhe_Item_Novo::GuardaCfop() {
  const data::Field* f = ds_.GetDataSet()->FindField("CODIGO_NATUREZA_OPERACAO");
  cfopAntigo_ = f == nullptr || f->IsNull() ? 0 : f->AsFloat();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AplicaLiberacoes() {
  data::DataSet* item = ds_.GetDataSet();
  // The method is called from many places, so it accepts a form without an open item and does
  // nothing then.
  if (item == nullptr || !item->Active()) return;
  for (const Liberacao& l : kLiberacoes) {
    auto* e = findChild<ui::DBEdit*>(l.Edit);
    const data::Field* f = item->FindField(l.Coluna);
    if (e == nullptr || f == nullptr) continue;
    // Null counts as not released, so a new item starts with its computed values locked.
    const bool liberado = !f->IsNull() && f->AsFloat() == 1;
    // Locked edits are read-only rather than disabled, which still lets the user select and copy
    // the value. The yellow background marks the ones that may be typed over.
    e->SetReadOnly(!liberado);
    e->setStyleSheet(liberado ? "background-color: rgb(255, 255, 174); color: black;"
                              : "color: grey;");
  }
}

// Accepts the typed or searched material and fills in what the item takes from it. An unknown code
// stops before anything but the old name is touched. After that come the lot page, the warehouse
// of a new item, the direct application check and, where taxes come from rules, the rules
// themselves. The closing recalculation needs the classification, fuel code and blend index set on
// the way, so it must stay last.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit1Exit() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item) || DBEdit1->Text().empty()) return;
  db::Connection& conn = conn_;
  // The left join keeps a material that has no fiscal classification; its NCM columns simply come
  // back null. The two product subqueries use MAX, so several products for one material still give
  // a single value. A material without a product gets a null fuel code and a blend index of 0. The
  // values are read below by position, so a column added in the middle shifts them.
  auto st = conn.Prepare(
      "SELECT M.DESCRICAO, M.UNIDADE, M.SITUACAO, M.ID_CLASSIFICACAO_FISCAL, CF.CODIGO_NCM, "
      "KAPRO.SO_NUMERO(CF.CODIGO_NCM), M.DESTACA_IPI_BASE_CALCULO_ICMS, (SELECT "
      "MAX(PR.CODIGO_PRODUTO_ANP) FROM KAPRO_VEN.PRODUTO PR WHERE PR.CODIGO_MATERIAL = "
      "M.CODIGO_MATERIAL), (SELECT NVL(MAX(PR.INDICE_MISTURA), 0) FROM KAPRO_VEN.PRODUTO PR "
      "WHERE PR.CODIGO_MATERIAL = M.CODIGO_MATERIAL), M.UTILIZA_LOTE_VALIDADE FROM "
      "KAPRO_MAT.MATERIAL M LEFT JOIN "
      "KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = "
      "M.ID_CLASSIFICACAO_FISCAL WHERE M.CODIGO_MATERIAL = :M");
  st->SetParam(0, item.FieldByName("CODIGO_MATERIAL").AsVariant());
  st->Execute();
  if (!st->Next()) {
    item.FieldByName("NOME_MATERIAL").Clear();  // the name of the material it replaced
    ExibeMensagem("Código Informado não é um material cadastrado!", TtipoMensagem::erro);
    DBEdit1->setFocus();
    Abort();
  }
  // A blocked material brings a notice and nothing more; the exit goes on and the item takes it.
  if (st->Value(2).AsString() == "B")
    ExibeMensagem("Código informado pertence a um material Bloqueado, verifique!",
                  TtipoMensagem::informacao);
  item.FieldByName("NOME_MATERIAL").SetValue(st->Value(0));
  item.FieldByName("UNIDADE_ENTRADA").SetValue(st->Value(1));
  item.FieldByName("ID_CLASSIFICACAO_FISCAL").SetValue(st->Value(3));
  item.FieldByName("CODIGO_NCM").SetValue(st->Value(4));
  item.FieldByName("NCM").SetValue(st->Value(5));
  item.FieldByName("DESTACA_IPI_BASE_CALCULO_ICMS").SetValue(st->Value(6));
  // The product's fuel code and blend index, which the monophasic ICMS reads.
  item.FieldByName("CODIGO_PRODUTO_ANP").SetValue(st->Value(7));
  item.FieldByName("PERCENTUAL_INDICE_MISTURA").SetValue(st->Value(8));
  // Outside a transfer the item follows the material's lots, and so does the lot page.
  if (nota_.FieldByName("TRANSFERENCIA").AsFloat() == 0) {
    item.FieldByName("UTILIZA_LOTE_VALIDADE").SetValue(st->Value(9));
    PageControl1->setTabVisible(PageControl1->indexOf(TabLoteValidade),
                                entrada::UsaLoteValidade(item, nota_));
  }
  // A unit already on the item is respected, since the purchase may be in another unit than the
  // material's own.
  if (item.FieldByName("CODIGO_UNIDADE_MEDIDA").IsNull())
    item.FieldByName("CODIGO_UNIDADE_MEDIDA").SetValue(st->Value(1));
  st->Close();
  // A new item takes the material's warehouse.
  if (item.State() == data::DataSetState::Insert &&
      item.FieldByName("CODIGO_MATERIAL").AsFloat() > 0) {
    const Variant almoxarifado =
        entrada::AlmoxarifadoPadrao(conn_, item.FieldByName("CODIGO_MATERIAL").AsVariant(),
                                    nota_.FieldByName("CODIGO_EMPRESA").AsVariant());
    // Two different answers are told apart. Null means that the material has no warehouse, and the
    // code is refused. An empty value that is not null lets the item go on with its warehouse
    // untouched. A real code is set and then passes through DBEdit11Exit, which checks it and
    // fills in the name.
    if (almoxarifado.IsNull()) {
      ExibeMensagem("Este material não possui almoxarifado !", TtipoMensagem::erro);
      DBEdit1->setFocus();
      Abort();
    }
    if (!almoxarifado.IsNullOrEmpty()) {
      item.FieldByName("CODIGO_ALMOXARIFADO").SetValue(almoxarifado);
      DBEdit11Exit();
    }
  }
  verificaAplicacaoDireta();
  if (entrada::ImpostoEntradaAutomatico(conn_, nota_)) {
    TravaCamposRegra(true);
    // Where the tax rules apply, they have to give an answer before the item can be computed. An
    // error text, or a rule missing for ICMS, IPI or PIS/COFINS, clears the taxes the rules would
    // have set, returns the focus to the material and leaves without recalculating. This way the
    // item does not keep the taxes of the material it had before.
    const entrada::FaltaRegras falta = entrada::AplicaRegrasImpostoEntrada(conn_, item, nota_);
    if (!falta.Erro.empty()) {
      ExibeMensagem(falta.Erro, TtipoMensagem::erro);
      entrada::LimpaImpostosRegra(item);
      DBEdit1->setFocus();
      return;
    }
    if (falta.Alguma()) {
      TF_MsgRegraNaoLocalizada aviso(nota_, item, this);
      aviso.ChamaTela(falta.Icms, falta.Ipi, falta.PisCofins);
      entrada::LimpaImpostosRegra(item);
      DBEdit1->setFocus();
      return;
    }
    AbreCamposDaRegra();
  }
  // A change of material alters taxes and cost but not quantity or price, so the merchandise value
  // is left alone.
  RecalculaTudo(false);
}

// The position on screen is translated into a dataset row first, since the grid may be sorted or
// filtered. A search without a "Situação" column gives a negative index and leaves the colour as
// it was.
void TF_Nota_Entrada_Detalhe_Item_Novo::CorGridPesquisa(const ui::DataSetModel& modelo, int posicao,
                                                        QColor& texto) {
  const int linha = modelo.RowOfPosition(posicao);
  const int coluna = modelo.ColumnIndex("Situação");
  if (linha >= 0 && coluna >= 0 && modelo.Text(linha, coluna) == "Bloqueado")
    texto = QColor(255, 0, 0);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_fornecedorClick() {
  DBEdit1->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  ui::DataSetModel* modelo = pesquisa.DBGrid1->Model();
  // The model belongs to the search dialog on the stack, and the lambda is held by that same
  // model, so the captured pointer is good for as long as it can be called.
  modelo->OnCellColor = [modelo](int posicao, int, QColor& texto, QColor&) {
    CorGridPesquisa(*modelo, posicao, texto);
  };
  PesquisaArgs a;
  a.SQL = entrada::SqlPesquisaMaterial(conn_, nota_);
  // Tells the search which column of SqlPesquisaMaterial to return, so the number has to follow
  // changes to that statement's select list.
  a.ResultField = 2;
  const Variant codigo = pesquisa.Open(a);
  data::DataSet& item = *ds_.GetDataSet();
  // An empty answer means the user chose nothing. A locked material may still be looked up, but
  // the result is dropped.
  if (codigo.IsNullOrEmpty() || item.FieldByName("CODIGO_MATERIAL").ReadOnly ||
      DBEdit1->isReadOnly())
    return;
  if (!EmEdicao(item)) item.Edit();
  item.FieldByName("CODIGO_MATERIAL").SetValue(codigo);
  // Setting the field from code does not count as leaving the edit, so the exit is called by hand
  // to check the material and fill in its data.
  DBEdit1Exit();
}

// Finds the material by the code the supplier uses for it. An empty box or an item that is not in
// edit does nothing, so passing through with Tab is harmless. An unknown code sends the focus to
// the material edit and leaves the item unchanged.
void TF_Nota_Entrada_Detalhe_Item_Novo::Edit1Exit() {
  data::DataSet& item = *ds_.GetDataSet();
  const std::string codigo = Edit1->Text();
  if (codigo.empty() || !EmEdicao(item)) return;
  const std::optional<entrada::MaterialFornecedor> m =
      entrada::MaterialPorCodigoFornecedor(conn_, nota_, codigo);
  if (!m) {
    ExibeMensagem("Código Material Fornecedor não Cadastrado !", TtipoMensagem::erro);
    DBEdit1->setFocus();
    return;
  }
  // On a locked material the code and name stay, while the units below are still taken from the
  // supplier's record.
  if (!item.FieldByName("CODIGO_MATERIAL").ReadOnly && !DBEdit1->isReadOnly()) {
    item.FieldByName("CODIGO_MATERIAL").SetValue(m->Codigo);
    item.FieldByName("NOME_MATERIAL").SetValue(m->Nome);
  }
  item.FieldByName("UNIDADE_ENTRADA").SetValue(m->Unidade);
  if (item.FieldByName("CODIGO_UNIDADE_MEDIDA").IsNull())
    item.FieldByName("CODIGO_UNIDADE_MEDIDA").SetValue(m->Unidade);
  // A new item takes the material's own warehouse.
  if (item.State() == data::DataSetState::Insert &&
      item.FieldByName("CODIGO_MATERIAL").AsFloat() > 0 && !m->Almoxarifado.IsNullOrEmpty()) {
    item.FieldByName("CODIGO_ALMOXARIFADO").SetValue(m->Almoxarifado);
    DBEdit11Exit();
  }
  DBEdit13->setFocus();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit18Exit() {
  data::DataSet& item = *ds_.GetDataSet();
  // A destructor does the work here so that the DIFAL tab follows the CFOP on each way out: the
  // early return, the two Abort calls and the normal end.
  struct Difal {
    TF_Nota_Entrada_Detalhe_Item_Novo* f;
    ~Difal() {
      f->PageControl4->setTabVisible(f->PageControl4->indexOf(f->tbDifal),
                                     entrada::CfopComDifal(*f->ds_.GetDataSet()));
    }
  } difal{this};
  if (!EmEdicao(item)) return;
  auto* edit = findChild<ui::DBEdit*>("DBEdit18");
  // The field, not the edit's text: a line's defaults set the CFOP before the form shows.
  if (item.FieldByName("CODIGO_NATUREZA_OPERACAO").IsNull()) {
    // An empty CFOP ends the exit without a message and without computing taxes.
    item.FieldByName("CODIGO_NATUREZA_OPERACAO").SetValue(Variant::Null());
    Abort();
  }
  // The last argument tells the check whether the code differs from the one noted on entry, so it
  // can treat a newly typed CFOP differently from one the item already had.
  const std::string recusa = entrada::ValidaCfopItem(
      conn_, item, nota_, item.FieldByName("CODIGO_NATUREZA_OPERACAO").AsFloat() != cfopAntigo_);
  if (!recusa.empty()) {
    ExibeMensagem(recusa, TtipoMensagem::erro);
    edit->setFocus();
    Abort();
  }
  RecalculaImpostos();
}

// Checks the warehouse against the invoice's company and the item's material and shows its name.
// Code 0 or null is not checked and just empties the name. The material's exits call it as well,
// after proposing a warehouse; a refusal then aborts the whole material exit, not just this step.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit11Exit() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item)) return;
  const data::Field& codigo = item.FieldByName("CODIGO_ALMOXARIFADO");
  std::string nome;
  if (codigo.AsFloat() > 0) {
    const entrada::Almoxarifado a = entrada::ValidaAlmoxarifado(
        conn_, codigo.AsVariant(), nota_.FieldByName("CODIGO_EMPRESA").AsVariant(),
        item.FieldByName("CODIGO_MATERIAL").AsVariant());
    if (!a.Recusa.empty()) {
      item.FieldByName("NOME_ALMOXARIFADO").Clear();  // the name of the warehouse it replaced
      ExibeMensagem(a.Recusa, TtipoMensagem::erro);
      if (auto* e = findChild<ui::DBEdit*>("DBEdit11")) e->setFocus();
      Abort();
    }
    nome = a.Nome;
  }
  item.FieldByName("NOME_ALMOXARIFADO").SetAsString(nome);
}

// Computes the item again from the top. With mercadoria true the merchandise value is derived
// anew, as after a change of quantity, price or discount; with false it is kept and only the cost
// is refreshed. Nothing happens when the item is not in edit or automatic calculation is off.
void TF_Nota_Entrada_Detalhe_Item_Novo::RecalculaTudo(bool mercadoria) {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item) || !executaVerificaSituacao) return;
  std::string recusa;
  if (mercadoria)
    recusa = entrada::RecalculaValores(conn_, item, nota_);
  else
    entrada::RecalculaCusto(conn_, item, nota_);
  if (!recusa.empty()) {
    // The refusal is a warning: the user is taken to the discount edit, but the taxes and the cost
    // are still computed, so the item's figures stay in line with one another.
    ExibeMensagem(recusa, TtipoMensagem::alerta);
    DBEdit17->setFocus();
  }
  entrada::VerificaSituacao(conn_, item, nota_, entrada::FlagsSituacao::TodosImpostos(item));
  // The cost is worked out once more because it depends on taxes that the line above may have
  // changed: credited ICMS, IPI, PIS and COFINS reduce it, while ICMS ST and the rate difference
  // add to it.
  entrada::RecalculaCusto(conn_, item, nota_);
  entrada::AtualizaIcmsDestacado(conn_, item, nota_);
}

// Decides what leaving a tax edit sets off, by its column. The branches are tried in order and the
// first match returns, so a new branch must stand before a more general one that would also take
// its column. A column no branch claims, and an empty one from the release boxes, reaches the
// general ICMS path at the end. Branches that compute something finish with GuardaValores, so the
// next exit compares with the new figures.
void TF_Nota_Entrada_Detalhe_Item_Novo::RecalculaImpostos(const std::string& campo) {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item) || !executaVerificaSituacao) return;
  const bool desoneracao = campo == "ALIQUOTA_DESONERACAO";
  bool mudou = false;
  // A column without a snapshot counts as unchanged. Code columns are such a case, and their
  // branches compare them as text.
  if (const auto antigo = valoresAntigos_.find(campo); antigo != valoresAntigos_.end()) {
    const data::Field* f = item.FindField(campo);
    mudou = antigo->second != (f == nullptr || f->IsNull() ? 0 : f->AsFloat());
  }
  // An empty result means that the column does not belong to this group, and the search for a
  // branch goes on. Otherwise the flags limit the computation to the taxes the column affects.
  if (const auto tributo = entrada::FlagsCampoTributo(item, campo, mudou)) {
    AplicaLiberacoes();
    entrada::VerificaSituacao(conn_, item, nota_, *tributo);
    if (entrada::CampoTributoRecalculaCusto(campo)) entrada::RecalculaCusto(conn_, item, nota_);
    GuardaValores();
    return;
  }
  if (campo == "SITUACAO_TRIBUTARIA_PIS") {
    SituacaoPisCofinsExit();
    return;
  }
  if (campo == "SITUACAO_TRIBUTARIA_IPI") {
    SituacaoIpiExit();
    return;
  }
  // A PIS/COFINS credit base or type the item's CFOP does not allow keeps the focus; the credit
  // codes compute nothing.
  if (campo == "CODIGO_BASE_CREDITO" || campo == "CODIGO_TIPO_CREDITO") {
    const Variant codigo = item.FieldByName(campo).Value();
    // An empty credit code is accepted without asking the database; the check concerns a typed
    // code that the CFOP does not admit.
    if (!codigo.IsNullOrEmpty()) {
      const Variant cfop = item.FieldByName("CODIGO_NATUREZA_OPERACAO").Value();
      const entrada::CreditoPermitido c = campo == "CODIGO_BASE_CREDITO"
                                              ? entrada::ValidaBaseCreditoCFOP(conn_, cfop, codigo)
                                              : entrada::ValidaTipoCreditoCFOP(conn_, cfop, codigo);
      if (!c.Recusa.empty()) {
        ExibeMensagem(c.Recusa, TtipoMensagem::erro);
        if (auto* e = findChild<ui::DBEdit*>(QString::fromStdString("DB_" + campo));
            e != nullptr && e->isEnabled())
          e->setFocus();
        Abort();
      }
    }
    GuardaValores();
    return;
  }
  // The internal and origin rates (when changed) and the base give the difference of rates again.
  const bool base = campo == "BASE_DIFERENCIAL_ALIQUOTA";
  if (base || campo == "ALIQUOTA_ICMS_INTERNO" || campo == "ALIQUOTA_ESTADO_ORIGEM") {
    // The base is not among the columns GuardaValores keeps, so mudou stays false for it and its
    // exit has to compute in any case. The two rates are in the snapshot and compute only after a
    // real change: 18 left as 18 does nothing, 18 changed to 12 gives the difference again.
    if (mudou || base) {
      entrada::AtualizaDiferencialAliquota(item, nota_);
      entrada::RecalculaDiferencialAliquota(conn_, item, nota_);
      entrada::RecalculaCusto(conn_, item, nota_);
    }
    GuardaValores();
    return;
  }
  // In the IVA layout these three columns mean the IVA rate, base and tax. This test has to come
  // before the general path, which would treat them as ICMS.
  if ((campo == "ICMS" || campo == "BASE_CALCULO_ICMS" || campo == "VALOR_ICMS_NFE") &&
      EmpresaIva()) {
    IvaExit(campo, mudou);
    return;
  }
  // The retained ST: a new format recomputes with every flag clear; either value then gives the
  // item its ST and its total and cost.
  if (campo == "FORMATO_ICMS_ST_RETIDO" || campo == "VALOR_ICMS_ST" ||
      campo == "VALOR_ICMS_ST_RETIDO") {
    if (campo == "FORMATO_ICMS_ST_RETIDO")
      entrada::VerificaSituacao(conn_, item, nota_, entrada::FlagsSituacao());
    // Follows the recalculation, since a new format can alter the retained values that are copied
    // here. The cost comes after the copy because ICMS ST is part of it.
    entrada::CopiaIcmsStRetido(item);
    entrada::RecalculaCusto(conn_, item, nota_);
    GuardaValores();
    return;
  }
  if (campo == "CODIGO_SITUACAO_TRIBUTARIA") {
    // Situations are text and so are missing from the numeric snapshot; mudou is worked out again
    // here and is used by several steps further down.
    const std::string nova = item.FieldByName(campo).AsString();
    mudou = nova != situacaoAntiga_;
    if (mudou) {
      const std::string recusa = entrada::RecusaAlteracaoMonofasica(
          situacaoGravada_, nova, item.State() == data::DataSetState::Insert);
      if (!recusa.empty()) {
        // The item keeps its kind: the situation goes back to the last one it took.
        item.FieldByName(campo).SetAsString(situacaoAntiga_);
        ExibeMensagem(recusa, TtipoMensagem::informacao);
        if (auto* e = findChild<ui::DBEdit*>("DB_CODIGO_SITUACAO_TRIBUTARIA")) e->setFocus();
        return;
      }
      if (entrada::TransferenciaIcms(conn_, nota_, nova) &&
          !entrada::ImpostoEntradaAutomatico(conn_, nota_))
        vHabilitaCheck = true;
      TrocaObsLivros(nova);
      // The ad rem data is loaded before the releases are redrawn and the tab is shown, so the
      // monophasic page already has the new situation's figures when it appears.
      if (fiscal::SituacaoMonofasica(nova))
        entrada::CarregaTributacaoMonofasica(conn_, item, nota_);
      entrada::TrocaSituacaoIcms(item);
      AplicaLiberacoes();
      MostraMonofasico(fiscal::SituacaoMonofasica(nova));
    }
    HabilitaCamposDesoneracao();
  }
  // The ad rem rates follow a monophasic item's reduction and destination share.
  if (mudou && (campo == "REDUCAO_ICMS" || campo == "PERCENTUAL_DESTINO") &&
      fiscal::SituacaoMonofasica(item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString()))
    entrada::CarregaTributacaoMonofasica(conn_, item, nota_);
  if (desoneracao && mudou) {
    // A new rate makes a hand-typed exemption value stale, so its release is dropped. This also
    // affects the flag set further down: with the rate changed from 10 to 12 on a released value,
    // the release becomes 0 and the value is computed. With the rate left at 10, the release stays
    // 1 and the typed value stands.
    item.FieldByName("LIBERA_VALOR_DESONERACAO").SetAsFloat(0);
    AplicaLiberacoes();
  }
  // A new ICMS situation decides again what the item's cost credits.
  if (campo == "CODIGO_SITUACAO_TRIBUTARIA" && mudou)
    entrada::AtualizaComposicaoCusto(conn_, item, nota_);
  // Starts with the flags for all taxes and narrows them when the column is an ICMS one with flags
  // of its own. The exemption flag is set after that choice, or replacing f would lose it.
  entrada::FlagsSituacao f = entrada::FlagsSituacao::TodosImpostos(item);
  if (const auto icms = entrada::FlagsCampoIcms(item, campo, mudou)) {
    f = *icms;
    AplicaLiberacoes();
  }
  f.ValorDesoneracao = desoneracao && item.FieldByName("LIBERA_VALOR_DESONERACAO").AsFloat() != 1;
  // Taxes, then cost, then the highlighted ICMS: each step reads what the one before it wrote to
  // the item.
  entrada::VerificaSituacao(conn_, item, nota_, f);
  entrada::RecalculaCusto(conn_, item, nota_);
  entrada::AtualizaIcmsDestacado(conn_, item, nota_);
  // A changed column gives the exemption value again, except for the rate, base, deferral and
  // value of the ICMS. Changing REDUCAO_ICMS from 0 to 20 does it; changing ICMS from 18 to 12
  // does not.
  if (mudou && campo != "ICMS" && campo != "BASE_CALCULO_ICMS" && campo != "ICMS_DIFERIDO" &&
      campo != "VALOR_ICMS_NFE")
    entrada::CalculaValorDesoneracao(conn_, item, nota_);
  if (campo == "ICMS") HabilitaCamposDesoneracao();
  if (campo == "CODIGO_SITUACAO_TRIBUTARIA") HabilitaIcmsDestacado();
  GuardaValores();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaIcmsDestacado() {
  auto* e = findChild<ui::DBEdit*>("DB_VALOR_ICMS_DESTACADO_NFE");
  if (e == nullptr) return;
  // Three answers are possible: true opens the edit, false locks it, and an empty result leaves it
  // in its present state. The colour is set in each case from that final state.
  if (const std::optional<bool> digitavel = entrada::IcmsDestacadoDigitavel(
          *ds_.GetDataSet(), nota_.FieldByName("SITUACAO").AsString())) {
    e->setEnabled(*digitavel);
    e->SetReadOnly(!*digitavel);
  }
  ui::SetColor(e, e->isEnabled() ? QColor(Qt::white) : ui::MenuColor());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaCamposDesoneracao() {
  const std::optional<bool> aliquota =
      entrada::HabilitaDesoneracao(conn_, *ds_.GetDataSet(), nota_);
  // No answer means that the item gives no reason to change these controls, so they stay as they
  // are.
  if (!aliquota) return;
  if (auto* e = findChild<ui::DBEdit*>("DB_ALIQUOTA_DESONERACAO")) {
    e->setEnabled(*aliquota);
    ui::SetColor(e, *aliquota ? QColor(Qt::white) : ui::MenuColor());
  }
  if (auto* caixa = findChild<ui::DBCheckBox*>("chkLiberadaValorDesoneracao"))
    caixa->setEnabled(*aliquota);
  // Enabling an edit does not make it writable; whether the exemption value can be typed still
  // depends on its release box, so the read-only states are set again.
  AplicaLiberacoes();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::btnCalculoDifalClick() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item)) return;
  // A true result means that the destination state's rate is missing. The user is warned, and the
  // PIS and COFINS step still runs on the figures the item has.
  if (entrada::CalculaPartilhaDifalItem(conn_, item, nota_))
    ExibeMensagem("A Alíquota UF Término não foi informada.\nPor Favor Verifique!",
                  TtipoMensagem::alerta);
  entrada::PisCofinsAposDifal(conn_, item, nota_);
}

// Loads the item's distribution lines and tells the line dialog what this invoice's category asks
// for. It has to run before a line is added or changed, because the post check and the dialog both
// rely on the groups set here. It also decides whether the distribution page is visible.
void TF_Nota_Entrada_Detalhe_Item_Novo::AbreDistribuicao() {
  data::DataSet& item = *ds_.GetDataSet();
  Q_Objeto_Custo_Empenho.Close();
  Q_Objeto_Custo_Empenho.ParamByName("MATERIAL")
      .SetValue(item.FieldByName("CODIGO_MATERIAL").AsVariant());
  Q_Objeto_Custo_Empenho.ParamByName("ALMOXARIFADO")
      .SetValue(item.FieldByName("CODIGO_ALMOXARIFADO").AsVariant());
  Q_Objeto_Custo_Empenho.ParamByName("SEQUENCIAL_NOTA_ENTRADA")
      .SetValue(nota_.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsVariant());
  Q_Objeto_Custo_Empenho.Open();
  const entrada::CategoriaDistribuicao categoria = entrada::LeCategoriaDistribuicao(
      conn_, nota_.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsVariant());
  entrada::GruposDistribuicao& grupos =
      F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->Grupos;
  grupos.Bem = categoria.InformarEquipamento;
  // The fuel fields need both an asset and a fuel material. The category is tested first, so the
  // material's family is not looked up when no asset is asked for.
  grupos.Frotas =
      categoria.InformarEquipamento &&
      entrada::MaterialFamiliaCombustivel(conn_, item.FieldByName("CODIGO_MATERIAL").AsFloat(),
                                          nota_.FieldByName("CODIGO_EMPRESA").AsFloat());
  // One category flag asks for a service order and the type says which: "M" brings the industrial
  // maintenance group and "F" the fleet order. When the flag is off, neither appears, whatever the
  // type holds.
  grupos.ManutencaoIndustrial = categoria.ExigeOrdemServico && categoria.TipoOrdemServico == "M";
  grupos.NotaFechada = nota_.FieldByName("SITUACAO").AsString() == "F";
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->OrdemServicoFrotas =
      categoria.ExigeOrdemServico && categoria.TipoOrdemServico == "F";
  // Under the unified chart of accounts a commitment is an account.
  const Variant unificado = LeConfiguracao(conn_, "plano_contas_unificado");
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->Empresa =
      nota_.FieldByName("CODIGO_EMPRESA").AsVariant();
  // The dialog is reused from item to item, so the check is removed first and set again only under
  // the unified chart. Whether it is set then serves as the flag for showing Panel5.
  grupos.Conta = nullptr;
  if (!unificado.IsNullOrEmpty() && unificado.AsFloat() == 1)
    grupos.Conta = [this](data::DataSet& linha) { return ChecaContaDaLinha(linha); };
  std::vector<ui::GridColumn> colunas = cxGridDistribuicao->Model()->Columns();
  // Index 2 is the CODIGO_EMPENHO column in the list built by the constructor.
  colunas[2].Caption =
      !unificado.IsNullOrEmpty() && unificado.AsFloat() == 1 ? "Conta Contábil" : "Empenho";
  cxGridDistribuicao->SetColumns(std::move(colunas));
  Panel5->setVisible(grupos.Conta != nullptr);
  for (const char* c : {"QUANTIDADE_COMBUSTIVEL", "KM_ATUAL"})
    cxGridDistribuicao->setColumnHidden(cxGridDistribuicao->Model()->ColumnIndex(c),
                                        !grupos.Frotas);
  for (const char* c : {"NUM_OS_SERVICO", "QUANTIDADE_OS_MANUTENCAO"})
    cxGridDistribuicao->setColumnHidden(cxGridDistribuicao->Model()->ColumnIndex(c),
                                        !categoria.ExigeOrdemServico);
  // The page shows when the category distributes each item or when this one is marked as direct
  // application. The lines are loaded even while it is hidden.
  const bool visivel =
      categoria.DistribuiTodos || item.FieldByName("APLICACAO_DIRETA").AsFloat() == 1;
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), visivel);
}

// Reads the item's lots again and shows their total. It clears ClickAdiciona, so a caller in the
// middle of adding a lot has to set it again afterwards.
void TF_Nota_Entrada_Detalhe_Item_Novo::AbreLotes() {
  data::DataSet& item = *ds_.GetDataSet();
  const bool usa = entrada::UsaLoteValidade(item, nota_);
  PageControl1->setTabVisible(PageControl1->indexOf(TabLoteValidade), usa);
  ClickAdiciona = false;
  Q_LoteValidade.Close();
  Q_LoteValidade.ParamByName("SEQUENCIAL_ITEM_ENTRADA")
      .SetValue(item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  Q_LoteValidade.Open();
  // The database proposes lots for an item without any.
  if (usa && Q_LoteValidade.IsEmpty() && item.State() != data::DataSetState::Insert) {
    conn_.ExecSQL("BEGIN KAPRO_MAT.PKG_LOTE_VALIDADE.GERA_LOTE_VALIDADE(:I, :M); END;",
                  {item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant(),
                   item.FieldByName("CODIGO_MATERIAL").AsVariant()});
    Q_LoteValidade.Close();
    Q_LoteValidade.Open();
  }
  lblTotalLote->setText(QString::fromStdString(FormatFloat(
      "###,###,##0.000",
      entrada::TotalLote(conn_, item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat()))));
}

// Adds a lot in two stages. The item is saved, the user picks a product, and a row with quantity 0
// is written so that it exists in the grid; the user then types quantity, validity and the rest
// there.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_AdicionaLoteClick() {
  ClickAdiciona = true;
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item)) return;
  // The lot row carries the item's key, so the item has to be in the database before it.
  GravaItem();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      entrada::SqlProdutosLote(conn_, item.FieldByName("CODIGO_MATERIAL").AsVariant()));
  pesquisa.Query.ParamByName("MATERIAL").SetValue(item.FieldByName("CODIGO_MATERIAL").AsVariant());
  // Selects the returned column of SqlProdutosLote, here the product's sequential, which goes into
  // SEQUENCIAL_PRODUTO; it must follow that statement's select list.
  pesquisa.ResultField = 4;
  pesquisa.WordSearch = true;
  const Variant produto = pesquisa.Open();
  if (produto.IsNullOrEmpty()) return;
  Q_LoteValidade.Append();
  Q_LoteValidade.FieldByName("ID_LOTE_VALIDADE")
      .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_LOTE_VALIDADE"));
  Q_LoteValidade.FieldByName("SEQUENCIAL_ITEM_ENTRADA")
      .SetValue(item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  Q_LoteValidade.FieldByName("SEQUENCIAL_PRODUTO").SetValue(produto);
  Q_LoteValidade.FieldByName("QUANTIDADE").SetAsFloat(0);
  // This post already passes through the check and the immediate write set up in the constructor.
  // With ClickAdiciona true, ChecaLote is told that the row is new.
  Q_LoteValidade.Post();
  AbreLotes();
  // AbreLotes has just cleared the mark. It is set again so that the post that follows the user's
  // typing still counts as the addition.
  ClickAdiciona = true;
  Q_LoteValidade.Last();
  DBGrid2->setFocus();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_ModificaLoteClick() {
  // From here on the post check treats the row as a change to an existing lot and no longer as a
  // new one.
  ClickAdiciona = false;
  if (!Q_LoteValidade.IsEmpty()) Q_LoteValidade.Edit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_ExcluiLoteClick() {
  if (Q_LoteValidade.IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  Q_LoteValidade.Delete();
  // The deletion has been written by the query's AfterDelete; reading again refreshes the grid and
  // the total.
  AbreLotes();
}

// Lets the dialog close only when the lots and the asset data are in order. Setting caNone keeps
// it open for the user to correct them, and the base class gets its turn only after both checks
// have passed.
void TF_Nota_Entrada_Detalhe_Item_Novo::FormClose(ui::CloseAction& action) {
  data::DataSet& item = *ds_.GetDataSet();
  // The close box of a locked invoice's item saves nothing either.
  if (!B_Grava->isEnabled() && MainTable != nullptr) {
    MainTable->CancelUpdates();
    MainTable->Cancel();
  }
  if (item.Active() && entrada::UsaLoteValidade(item, nota_)) {
    // A lot still being typed is posted first, so that its quantity is in the database when
    // FechaLotes looks at the item.
    if (EmEdicao(Q_LoteValidade)) Q_LoteValidade.Post();
    const std::string recusa = entrada::FechaLotes(conn_, item);
    if (!recusa.empty()) {
      ExibeMensagem(recusa, TtipoMensagem::erro);
      // The item goes back to edit so that the user can correct the quantity in the dialog that
      // stays open.
      if (!EmEdicao(item)) item.Edit();
      action = ui::CloseAction::caNone;
      return;
    }
  }
  if (item.Active() && !FechaPatrimonio()) {
    action = ui::CloseAction::caNone;
    return;
  }
  TF_DetailGrid2::FormClose(action);
}

// Saves the item and leaves it in edit, which is what its callers count on when they go on to
// write to it or open a line. Because a destructor restores the edit state, this also holds when
// Grava leaves through an exception, for example after a refused check.
void TF_Nota_Entrada_Detalhe_Item_Novo::GravaItem() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item)) item.Edit();
  struct Edita {
    data::DataSet& item;
    ~Edita() {
      if (!EmEdicao(item)) item.Edit();
    }
  } edita{item};
  Grava();
}

// Called after a line has been added or deleted, so removing the last line opens the material
// again.
void TF_Nota_Entrada_Detalhe_Item_Novo::HabilitaMaterial() {
  // The lines hang on the item's material: it changes only while the item has none.
  const bool livre = Q_Objeto_Custo_Empenho.IsEmpty();
  DBEdit1->setEnabled(livre);
  b_fornecedor->setEnabled(livre);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_add_obj_custo_empenhoClick() {
  // A warehouse the company or the material does not take leaves the item undistributed.
  data::DataSet& item = *ds_.GetDataSet();
  if (item.FieldByName("CODIGO_ALMOXARIFADO").AsFloat() > 0) {
    const entrada::Almoxarifado a =
        entrada::ValidaAlmoxarifado(conn_, item.FieldByName("CODIGO_ALMOXARIFADO").AsVariant(),
                                    nota_.FieldByName("CODIGO_EMPRESA").AsVariant(),
                                    item.FieldByName("CODIGO_MATERIAL").AsVariant());
    if (!a.Recusa.empty()) {
      // Direct application is switched off along with the refusal, since an item without a valid
      // warehouse cannot be distributed. The item may not be in edit at this point, hence the test
      // before the field is written.
      ExibeMensagem(a.Recusa, TtipoMensagem::erro);
      if (DBEdit1->isEnabled()) DBEdit1->setFocus();
      if (!EmEdicao(item)) item.Edit();
      item.FieldByName("APLICACAO_DIRETA").SetAsFloat(0);
      Abort();
    }
  }
  // Saved before the balance is read, so that TotalCusto and the new line work from the values on
  // the screen.
  GravaItem();
  const entrada::SaldoDistribuicao s = entrada::TotalCusto(conn_, *ds_.GetDataSet());
  // Both parts are needed. An item of 500.00 with lines of 500.00 leaves 0 and is refused, but an
  // item that has no value yet also leaves 0, with nothing distributed, and may still receive a
  // line.
  if (s.ADistribuir == 0 && s.Distribuido > 0) {
    ExibeMensagem("Não há mais Saldo a ser Distribuído!!!", TtipoMensagem::alerta);
    return;
  }
  // Set just before opening because the dialog outlives the item and would otherwise propose the
  // quantity seen last.
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->QuantidadeItem =
      ds_.GetDataSet()->FieldByName("QUANTIDADE_CONVERSAO").AsFloat();
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->AplicacaoDireta =
      ds_.GetDataSet()->FieldByName("APLICACAO_DIRETA").AsFloat() == 1;
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->NovoRegistro(Q_Objeto_Custo_Empenho);
  HabilitaMaterial();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_modify_obj_custo_empenhoClick() {
  if (Q_Objeto_Custo_Empenho.IsEmpty()) return;
  GravaItem();
  // The quantity is not set here as it is for a new line, since it serves as a proposal for new
  // lines and an existing one has its own.
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->AplicacaoDireta =
      ds_.GetDataSet()->FieldByName("APLICACAO_DIRETA").AsFloat() == 1;
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->AlteraRegistro(Q_Objeto_Custo_Empenho);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_exc_obj_custo_empenhoClick() {
  if (Q_Objeto_Custo_Empenho.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->ExcluiRegistro(Q_Objeto_Custo_Empenho);
  HabilitaMaterial();
}

// Turns the supplier's pending trip expenses into distribution lines. The item is saved first
// because the new lines refer to it. The dialog lives on the stack and runs modally, so capturing
// its address in the button's handler holds for as long as the button can be pressed.
void TF_Nota_Entrada_Detalhe_Item_Novo::btnDespesaClick() {
  GravaItem();
  TF_Nota_Entrada_Detalhe_Item_Despesa_Novo despesa(conn_, this);
  despesa.btnGravar->OnClick = [this, &despesa] {
    despesa.RunAction([this, &despesa] { despesa.btnGravarClick(*ds_.GetDataSet()); });
  };
  // The lines are written by the other dialog, so the grid has to be read again. A destructor does
  // it on each way out, including an exception while the expenses are being listed.
  struct Reabre {
    TF_Nota_Entrada_Detalhe_Item_Novo* f;
    ~Reabre() { f->AbreDistribuicao(); }
  } reabre{this};
  despesa.Abre(nota_.FieldByName("CODIGO_EMPRESA").AsFloat(),
               nota_.FieldByName("CODIGO_FORNECEDOR").AsFloat());
  despesa.ShowModal();
}

namespace {

// The invoice's first item in change, with the tax tab ABA (0 ICMS ... 8 "Previdência") and
// the lower page PAGINA (0 "Distribuição Financeira", 1 "Lote Validade", 2 "Patrimônio", 3
// "Importação") in front.
const RegistraForm kItem(
    "TF_Nota_Entrada_Detalhe_Item_Novo", {"SEQUENCIAL_NOTA_ENTRADA", "ABA", "PAGINA"},
    [](db::Connection& conn, const ArgumentosForm& a) {
      // Opens the item the way the user would reach it: the list form is built and positioned on
      // the invoice, and its detail form supplies the item dialog. The item query is then opened
      // again with the invoice's key, so the first row belongs to that invoice.
      const double chave = ArgumentoNumero(a, "SEQUENCIAL_NOTA_ENTRADA");
      TF_Nota_Entrada_Novo lista(conn);
      AbreNotaNaLista(lista, chave);
      TF_Nota_Entrada_Detalhe_Novo& detalhe = *lista.F_Nota_Entrada_Detalhe_Novo;
      detalhe.Q_Item_Entrada.Close();
      detalhe.Q_Item_Entrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(chave);
      detalhe.Q_Item_Entrada.Open();
      // Without a row there is nothing to change, so the caller gets an error that names the
      // invoice.
      if (detalhe.Q_Item_Entrada.IsEmpty())
        throw Exception("a nota de entrada " + FormatFloat("0", chave) + " não tem item");
      // Both pages are set before AlteraRegistro because FormShow reads them while the dialog
      // opens. A number that is out of range leaves the default page in front.
      detalhe.F_Nota_Entrada_Detalhe_Item_Novo->PaginaImposto =
          static_cast<int>(ArgumentoNumero(a, "ABA"));
      detalhe.F_Nota_Entrada_Detalhe_Item_Novo->PaginaInferior =
          static_cast<int>(ArgumentoNumero(a, "PAGINA"));
      detalhe.F_Nota_Entrada_Detalhe_Item_Novo->AlteraRegistro(detalhe.Q_Item_Entrada);
    });

}  // namespace

// The empty body is enough. kItem has internal linkage and cannot be named from elsewhere, so a
// linker may leave this object file out of a static library build. A call to this function from
// another unit pulls the file in, and the form's registration with it.
void LigaFormItemEntrada() {}

}  // namespace kapro
