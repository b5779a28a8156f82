#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include <QEvent>
#include <QGridLayout>
#include <QRadioButton>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/search_dialog.h"
#include "inbound/bem_item_entrada.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/fiscal/calculo_item_entrada.h"
#include "inbound/forms/U_MsgRegraNaoLocalizada.h"
#include "inbound/forms/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Processos.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/ao_entrar.h"
#include "inbound/forms/formularios_entrada.h"
#include "inbound/importacao_item_entrada.h"
#include "inbound/item_entrada.h"
#include "inbound/lancamento_item_entrada.h"
#include "inbound/lote_item_entrada.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// A column of the asset page's grids: field, caption, width, editable.
struct ColunaPatrimonio {
  const char* Campo;
  const char* Legenda;
  int Largura;
  bool Editavel;
};

std::vector<ui::GridColumn> ColunasPatrimonio(const std::string& prefixo,
                                              std::initializer_list<ColunaPatrimonio> lista) {
  std::vector<ui::GridColumn> colunas;
  for (const ColunaPatrimonio& l : lista) {
    ui::GridColumn c = ui::GridColumn::Of(prefixo + l.Campo, l.Campo, l.Legenda);
    c.Width = l.Largura;
    c.Editable = l.Editavel;
    colunas.push_back(c);
  }
  return colunas;
}

struct Campo {
  const char* Coluna;
  const char* Legenda;
  const char* Formato = nullptr;
};

// The edits of a tab in rows of `colunas` caption-and-edit pairs; each edit is named "DB_" +
// its column.
std::vector<ui::DBEdit*> Aba(QWidget* host, data::DataSource& ds, std::vector<Campo> campos,
                             int colunas = 3, QWidget* extra = nullptr) {
  auto* grade = new QGridLayout;
  std::vector<ui::DBEdit*> edits;
  int i = 0;
  for (const Campo& c : campos) {
    auto* rotulo = new ui::Label(std::string("lbl") + c.Coluna, c.Legenda, host);
    auto* e = new ui::DBEdit(std::string("DB_") + c.Coluna, host);
    e->SetDataSource(&ds);
    e->SetDataField(c.Coluna);
    ui::Chars(e, 14);
    grade->addWidget(rotulo, i / colunas, 2 * (i % colunas));
    grade->addWidget(e, i / colunas, 2 * (i % colunas) + 1);
    edits.push_back(e);
    ++i;
  }
  const int linhas = (i + colunas - 1) / colunas;
  if (extra != nullptr) grade->addWidget(extra, linhas, 0, 1, 2 * colunas);
  grade->setRowStretch(linhas + 1, 1);
  grade->setColumnStretch(2 * colunas, 1);
  ui::SetLayout(host, grade);
  return edits;
}

ui::DBCheckBox* Caixa(QWidget* host, data::DataSource& ds, const char* nome, const char* legenda,
                      const char* coluna) {
  auto* c = new ui::DBCheckBox(nome, legenda, host);
  c->SetDataSource(&ds);
  c->SetDataField(coluna);
  return c;
}

// Release box -> the value edit it unlocks.
struct Liberacao {
  const char* Caixa;
  const char* Coluna;
  const char* Edit;
};
const Liberacao kLiberacoes[] = {
    {"chkLiberadaBaseICMS", "TRIBUTACAO_ALTERADA_MANUAL", "DB_BASE_CALCULO_ICMS"},
    {"chkLiberadoICMS", "LIBERADO_VALOR_ICMS_NFE", "DB_VALOR_ICMS_NFE"},
    {"chkLiberadaValorDesoneracao", "LIBERA_VALOR_DESONERACAO", "DB_VALOR_DESONERACAO"},
    {"chkLiberadoIPI", "LIBERADO_VALOR_IPI_NFE", "DB_VALOR_IPI_NFE"},
    {"chkLiberadoPIS", "LIBERADO_VALOR_PIS_NFE", "DB_VALOR_PIS_NFE"},
    {"chkLiberadoCOFINS", "LIBERADO_VALOR_COFINS_NFE", "DB_VALOR_COFINS_NFE"},
    {"chkLiberadoISS", "LIBERADO_VALOR_ISS", "DB_VALOR_ISS"},
    {"chkLiberaRetencaoPrincipal", "LIBERA_RETENCAO_PRINCIPAL", "DB_PREV_RETENCAO_PRINCIPAL"},
    {"chkLiberaRetencaoAdicional", "LIBERA_RETENCAO_ADICIONAL", "DB_PREV_RETENCAO_ADICIONAL"}};

// Money and rates with two decimals, quantities with four, unit prices with six.
void Formata(data::DataSet& item) {
  for (const char* c : entrada::kColunasItemEntrada) {
    data::Field* f = item.FindField(c);
    const std::string nome = c;
    if (f == nullptr || f->DataType() == data::FieldType::String ||
        f->DataType() == data::FieldType::Memo || f->DataType() == data::FieldType::Date ||
        f->DataType() == data::FieldType::DateTime)
      continue;
    // Codes, keys and flags keep their plain numbers.
    bool codigo = false;
    for (const char* p : {"CODIGO_", "ID_", "CREDITA_", "LIBERA", "TIPO_", "MOTREDADREM",
                          "FORMATO_", "PREV_POSSUI", "NAO_", "TRIBUTACAO_", "APLICACAO_"})
      codigo = codigo || nome.rfind(p, 0) == 0;
    if (codigo) continue;
    f->DisplayFormat = nome.rfind("QUANTIDADE", 0) == 0 || nome.rfind("QBC", 0) == 0 ? ",0.0000"
                       : nome == "VALOR_UNITARIO_ITEM"                               ? ",0.000000"
                                                                                     : ",0.00";
  }
  for (const char* c :
       {"VALOR_TOTAL", "VALOR_FRETE", "VALOR_IPI", "VALOR_DESCONTO_ITEM", "BASE_CALCULO_ICMS",
        "REDUCAO_ICMS", "ICMS_DIFERIDO", "DIFERENCIAL_ALIQUOTA", "ALIQUOTA_ICMS_INTERNO"})
    if (data::Field* f = item.FindField(c)) f->DisplayFormat = ",0.00";
  if (data::Field* f = item.FindField("QUANTIDADE_UND")) f->DisplayFormat = ",0.0000";
  if (data::Field* f = item.FindField("VALOR_UNITARIO")) f->DisplayFormat = ",0.000000";
}

bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

}  // namespace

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
  auto edit = [&](QWidget* host, const char* nome, const char* coluna, bool leitura = false) {
    auto* e = new ui::DBEdit(nome, host);
    e->SetDataSource(&ds_);
    e->SetDataField(coluna);
    if (leitura) e->SetReadOnly(true);
    return e;
  };
  auto* pnlCodigo = new ui::GroupBox("pnlCodigo", "", Client());
  DBEdit1 = edit(pnlCodigo, "DBEdit1", "CODIGO_MATERIAL");
  b_fornecedor = new ui::SpeedButton("b_fornecedor", "", pnlCodigo);
  ui::SetGlyph(b_fornecedor, ui::Glyph::Ellipsis);
  b_fornecedor->OnClick = [this] { RunAction([this] { b_fornecedorClick(); }); };
  DBEdit1->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_fornecedor->isEnabled()) {
      key = 0;
      b_fornecedor->Click();
    }
  };
  Edit1 = new ui::Edit("Edit1", pnlCodigo);
  Edit1->OnExit = [this] { RunAction([this] { Edit1Exit(); }); };
  FirstTabField = DBEdit1;
  auto* nome = edit(pnlCodigo, "DBEdit2", "NOME_MATERIAL", true);
  auto* ncm = edit(pnlCodigo, "DBEditNCM", "CODIGO_NCM", true);
  auto* almox = edit(pnlCodigo, "DBEdit11", "CODIGO_ALMOXARIFADO");
  auto* nomeAlmox = edit(pnlCodigo, "DBEditAlmox", "NOME_ALMOXARIFADO", true);
  auto* cfop = edit(pnlCodigo, "DBEdit18", "CODIGO_NATUREZA_OPERACAO");
  auto* nomeCfop = edit(pnlCodigo, "DBEditNatureza", "DESCRICAO_NATUREZA_OPERACAO", true);
  auto* aplicacao =
      Caixa(pnlCodigo, ds_, "cbTipoAplicacao", "Aplicação Direta", "APLICACAO_DIRETA");
  ui::Lay(pnlCodigo,
          ui::Fields(
              {{"lblMaterial",
                "Material",
                {ui::Chars(DBEdit1, 8), b_fornecedor, ui::Grow(nome),
                 ui::Caption("lblEdit1", "Código Fabricante"), ui::Chars(Edit1, 14)}},
               {"lblAlmox", "Almoxarifado", {ui::Chars(almox, 6), ui::Grow(nomeAlmox), aplicacao}},
               {"lblCfop",
                "CFOP",
                {ui::Chars(cfop, 6), ui::Grow(nomeCfop), ui::Caption("lblNCM", "NCM"),
                 ui::Chars(ncm, 10)}}}));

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
  ui::Lay(tributacao, ui::Column({ui::Grow(PageControl4)}));

  std::vector<ui::DBEdit*> impostos;
  auto junta = [&](std::vector<ui::DBEdit*> v) {
    impostos.insert(impostos.end(), v.begin(), v.end());
  };
  auto* caixasIcms = new QWidget(tbICMS);
  ui::Lay(
      caixasIcms,
      ui::Row({Caixa(caixasIcms, ds_, "chkLiberadaBaseICMS", "Liberar Base",
                     "TRIBUTACAO_ALTERADA_MANUAL"),
               Caixa(caixasIcms, ds_, "chkLiberadoICMS", "Liberar ICMS", "LIBERADO_VALOR_ICMS_NFE"),
               Caixa(caixasIcms, ds_, "chkLiberadaValorDesoneracao", "Liberar Desoneração",
                     "LIBERA_VALOR_DESONERACAO"),
               Caixa(caixasIcms, ds_, "cbNaoConsideraDesconto",
                     "Não Considerar Desconto nos Impostos", "NAO_CONSIDERA_DESCONTO"),
               ui::Stretch()}));
  junta(Aba(tbICMS, ds_,
            {{"CODIGO_SITUACAO_TRIBUTARIA", "Situação Tributária"},
             {"ICMS", "Alíquota ICMS"},
             {"REDUCAO_ICMS", "% Redução"},
             {"BASE_CALCULO_ICMS", "Base Cálculo"},
             {"VALOR_ICMS_NFE", "Valor ICMS"},
             {"ICMS_DIFERIDO", "% Diferimento"},
             {"ALIQUOTA_DESONERACAO", "% Desoneração"},
             {"VALOR_DESONERACAO", "Valor Desoneração"},
             {"VALOR_ICMS_DESTACADO_NFE", "ICMS Destacado"}},
            3, caixasIcms));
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
             {"MOTREDADREM", "Motivo Redução"}}));
  junta(Aba(tbICMSST, ds_,
            {{"ALIQUOTA_ICMS_ST", "% MVA"},
             {"ALIQUOTA_REDUCAO_ICMS_ST", "% Redução ST"},
             {"BASE_CALCULO_ICMS_ST", "Base ST"},
             {"VALOR_ICMS_ST", "Valor ST"},
             {"FORMATO_ICMS_ST_RETIDO", "Formato Retido"},
             {"BASE_CALCULO_ICMS_ST_RETIDO", "Base ST Retido"},
             {"ALIQUOTA_ICMS_ST_RETIDO", "% ST Retido"},
             {"ALIQUOTA_RED_ICMS_ST_RETIDO", "% Red. ST Retido"},
             {"VALOR_ICMS_ST_RETIDO", "Valor ST Retido"}}));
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
  junta(Aba(tbIVA, ds_,
            {{"CODIGO_SITUACAO_TRIBUTARIA", "Rubro"},
             {"IVA_INCISO", "Inciso"},
             {"IVA_CAIXA", "Casilla"},
             {"BASE_CALCULO_ICMS", "Base IVA"},
             {"ICMS", "% IVA"},
             {"VALOR_ICMS_NFE", "Imposto IVA"}}));
  btnCalculoDifal = new ui::Button("btnCalculoDifal", "Calcular", tbDifal);
  btnCalculoDifal->OnClick = [this] { RunAction([this] { btnCalculoDifalClick(); }); };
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
            3, btnCalculoDifal));
  auto* caixasPrev = new QWidget(tbPrevidencia);
  lblPrevProcessoPrincipal =
      new ui::Button("lblPrevProcessoPrincipal", "Detalhes Principal", caixasPrev);
  lblPrevProcessoAdicional =
      new ui::Button("lblPrevProcessoAdicional", "Detalhes Adicional", caixasPrev);
  lblPrevProcessoPrincipal->setToolTip("Não Retidos por Processos (-)");
  lblPrevProcessoAdicional->setToolTip("Não Retido por Processo (-)");
  lblPrevProcessoPrincipal->OnClick = [this] {
    RunAction([this] { AbreProcessosPrevidencia(0, "PREV_VALOR_PROCESSO_PRINCIPAL"); });
  };
  lblPrevProcessoAdicional->OnClick = [this] {
    RunAction([this] { AbreProcessosPrevidencia(1, "PREV_VALOR_PROCESSO_ADICIONAL"); });
  };
  ui::Lay(caixasPrev, ui::Row({Caixa(caixasPrev, ds_, "chkPossuiContribuicao",
                                     "Possui Contribuição", "PREV_POSSUI_CONTRIBUICAO"),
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
           3, caixasPrev));
  for (ui::DBEdit* e : previdencia) {
    const std::string campo = e->Link.FieldName();
    if (campo.rfind("PREV_TOTAL", 0) == 0 || campo.rfind("PREV_VALOR_PROCESSO", 0) == 0) {
      e->SetReadOnly(true);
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
    std::vector<ui::GridColumn> colunas = {col("CODIGO_OBJETO_CUSTO", "Objeto Custo", 96),
                                           col("DESCRICAO_OBJETO_CUSTO", "Descrição", 160),
                                           col("CODIGO_EMPENHO", "Empenho", 80),
                                           col("DESCRICAO_EMPENHO", "Descrição", 160),
                                           col("CODIGO_BEM", "Bem", 60),
                                           col("VALOR", "Valor", 90)};
    colunas.back().DisplayFormat = ",0.00";
    colunas.back().Footer = ui::Summary::Sum;
    colunas.back().FooterFormat = ",0.00";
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
  ui::Lay(TabSheet2, ui::Row({ui::Grow(cxGridDistribuicao),
                              ui::Column({b_add_obj_custo_empenho, b_modify_obj_custo_empenho,
                                          b_exc_obj_custo_empenho, btnDespesa, ui::Stretch()})}));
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
  cxGridDistribuicao->OnDblClick = [this] { b_modify_obj_custo_empenho->Click(); };
  Q_Objeto_Custo_Empenho.SQL.SetText(entrada::kSqlObjetoCustoEmpenho);
  Q_Objeto_Custo_Empenho.SetCachedUpdates(true);
  Q_Objeto_Custo_Empenho.SetUpdateObject(&UPD_Objeto_Custo_Empenho);
  entrada::ComandosTabela(UPD_Objeto_Custo_Empenho, "KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
                          "ID_OBJETO_CUSTO_ITEM_ENTRADA", entrada::kColunasObjetoCustoEmpenho);
  Q_Objeto_Custo_Empenho.AfterOpen = [](data::DataSet& q) {
    for (const char* c :
         {"DESCRICAO_EMPENHO", "DESCRICAO_OBJETO_CUSTO", "CODIGO_BEM", "DESCRICAO_BEM"})
      q.FieldByName(c).ProviderFlags = 0;
    q.FieldByName("VALOR").DisplayFormat = ",0.00";
  };
  Q_Objeto_Custo_Empenho.AfterInsert = [this](data::DataSet& q) {
    data::DataSet& item = *ds_.GetDataSet();
    q.FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA"));
    q.FieldByName("VALOR").SetAsFloat(entrada::TotalCusto(conn_, item).ADistribuir);
    for (const char* c : {"CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "SEQUENCIAL_NOTA_ENTRADA"})
      q.FieldByName(c).SetValue(item.FieldByName(c).AsVariant());
  };
  Q_Objeto_Custo_Empenho.BeforePost = [this](data::DataSet& q) {
    const std::string recusa = entrada::ChecaLinhaDistribuicao(
        conn_, *ds_.GetDataSet(), q,
        F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->InformarEquipamento);
    if (!recusa.empty()) {
      ExibeMensagem(recusa,
                    recusa.rfind("OPERAÇÃO", 0) == 0 ? TtipoMensagem::erro : TtipoMensagem::alerta);
      Abort();
    }
  };
  Q_Objeto_Custo_Empenho.BeforeDelete = [this](data::DataSet& q) {
    entrada::LiberaDespesaDaLinha(conn_, q.FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA").AsFloat());
  };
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
    auto* adiciona = new ui::Button("b_AdicionaLote", "Adiciona", TabLoteValidade);
    auto* modifica = new ui::Button("b_ModificaLote", "Modifica", TabLoteValidade);
    auto* exclui = new ui::Button("b_ExcluiLote", "Exclui   ", TabLoteValidade);
    adiciona->OnClick = [this] { RunAction([this] { b_AdicionaLoteClick(); }); };
    modifica->OnClick = [this] { RunAction([this] { b_ModificaLoteClick(); }); };
    exclui->OnClick = [this] { RunAction([this] { b_ExcluiLoteClick(); }); };
    ui::Lay(TabLoteValidade,
            ui::Column({ui::Row({ui::Caption("lblTotalDoLote", "Total do Lote"), lblTotalLote,
                                 ui::Stretch()}),
                        ui::Row({ui::Grow(DBGrid2),
                                 ui::Column({adiciona, modifica, exclui, ui::Stretch()})})}));
    Q_LoteValidade.SQL.SetText(entrada::kSqlLoteValidade);
    Q_LoteValidade.SetCachedUpdates(true);
    Q_LoteValidade.SetUpdateObject(&Upd_LoteValidade);
    entrada::ComandosTabela(
        Upd_LoteValidade, "KAPRO_MAT.LOTE_VALIDADE", "ID_LOTE_VALIDADE",
        {"SEQUENCIAL_ITEM_ENTRADA", "SEQUENCIAL_PRODUTO", "QUANTIDADE", "DATA_VALIDADE",
         "NUMERO_LOTE_FABRICA", "DOCUMENTO", "REFERENCIA", "REFERENCIA2"});
    Q_LoteValidade.AfterOpen = [](data::DataSet& q) {
      for (const char* c : {"CODIGO_PRODUTO", "DESCRICAO", "DESCRICAO_UNIDADE_MEDIDA"})
        q.FieldByName(c).ProviderFlags = 0;
      q.FieldByName("QUANTIDADE").DisplayFormat = "###,###,##0.000";
    };
    Q_LoteValidade.BeforePost = [this](data::DataSet& q) {
      const entrada::RecusaLote r = entrada::ChecaLote(q, !ClickAdiciona, conn_.SysDate());
      if (!r.Mensagem.empty()) {
        ExibeMensagem(r.Mensagem, TtipoMensagem::erro);
        Abort();
      }
    };
    Q_LoteValidade.AfterPost = [this](data::DataSet& q) {
      q.ApplyUpdates();
      q.CommitUpdates();
      data::DataSet& item = *ds_.GetDataSet();
      const double total =
          entrada::TotalLote(conn_, item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat());
      lblTotalLote->setText(QString::fromStdString(FormatFloat("###,###,##0.000", total)));
      if (total > item.FieldByName("QUANTIDADE_UND").AsFloat()) {
        ExibeMensagem("Quantidade do Lote não pode ser maior que a Quantidade da Nota !",
                      TtipoMensagem::erro);
        Abort();
      }
    };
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
             ui::Fields({{"lblValorCredito", "Valor ICMS Unitário", {ui::Chars(credito, 12)}},
                         {"lblNumeroParcela", "Número Parcela(s)", {ui::Chars(parcelas, 4)}},
                         {"lblValorParcela", "Valor Parcela", {ui::Chars(edtValorParcela, 12)}},
                         {"lblValorOriginal", "Valor Original CIAP", {ui::Chars(original, 12)}}}),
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
    colunas.back().DisplayFormat = "R$ ,0.000;-R$ ,0.000";
    colunas.back().Footer = ui::Summary::Sum;
    colunas.back().FooterFormat = "R$ ,0.000;-R$ ,0.000";
    grade->SetColumns(std::move(colunas));
    CriaAbaPatrimonio(edit, ciap, grade);
    QObject::connect(cbGerarCIAP, &QAbstractButton::clicked, this,
                     [this] { RunAction([this] { cbGerarCIAPClick(); }); });
    credito->OnExit = [this] { RunAction([this] { DBValorCreditoExit(); }); };
    bGerarParcelas->OnClick = [this] { RunAction([this] { bGerarParcelasClick(); }); };
    Q_CiapBem.SQL.SetText(
        "SELECT /*PRG #1757*/ I.ID_ITEM_ENTRADA_BEM_CIAP, I.NUMERO_PARCELA, "
        "TO_CHAR(ADD_MONTHS(:DATA_AQUISICAO, I.NUMERO_PARCELA - 1), 'YYYY') ANO, "
        "TO_CHAR(ADD_MONTHS(:DATA_AQUISICAO, I.NUMERO_PARCELA - 1), 'MM') MES, I.VALOR, "
        "SUM(I.VALOR) OVER () TOTAL_PARCELAS FROM KAPRO_MAT.ITEM_ENTRADA_BEM_CIAP I WHERE "
        "I.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA ORDER BY I.NUMERO_PARCELA");
  }
  tbImportacao = PageControl1->AddPage("tbImportacao", "Importação");
  CriaAbaImportacao(edit);

  ui::Lay(Client(), ui::Column({pnlCodigo, pnlValores, estoqueGrupo, ui::Grow(tributacao, 3),
                                ui::Grow(PageControl1, 1)}));

  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  almox->OnExit = [this] { RunAction([this] { DBEdit11Exit(); }); };
  for (ui::DBEdit* e : {DBEdit13, DBEdit3, DBEdit12, DBEdit17, DBEdit14, DBEdit15, DBEdit46})
    e->OnExit = [this, e] {
      RunAction([this, e] {
        data::DataSet& item = *ds_.GetDataSet();
        const std::string campo = e->Link.FieldName();
        const data::Field* f = item.FindField(campo);
        const double novo = f == nullptr || f->IsNull() ? 0 : f->AsFloat();
        const auto antigo = valoresAntigos_.find(campo);
        if (Editando(item) && antigo != valoresAntigos_.end() && antigo->second != novo) {
          entrada::LimpaLiberacoes(item, campo);
          AplicaLiberacoes();
        }
        if (e == DBEdit13 && Editando(item) && !DBEdit13->isReadOnly())
          entrada::QuantidadeEstoque(conn_, item);
        RecalculaTudo();
        GuardaValores();
      });
    };
  cfop->OnExit = [this] { RunAction([this] { DBEdit18Exit(); }); };
  for (ui::DBEdit* e : impostos) e->OnExit = [this] { RunAction([this] { RecalculaImpostos(); }); };
  for (const Liberacao& l : kLiberacoes)
    if (auto* caixa = findChild<ui::DBCheckBox*>(l.Caixa))
      QObject::connect(caixa, &QAbstractButton::clicked, this, [this] {
        RunAction([this] {
          AplicaLiberacoes();
          RecalculaImpostos();
          CalculaPrevidencia();
        });
      });
}

TF_Nota_Entrada_Detalhe_Item_Novo::~TF_Nota_Entrada_Detalhe_Item_Novo() {
  delete F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo;
  delete F_NotaEntradaDetalheItemAdicao_Novo;
  DestroyControls();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::FormShow() {
  TF_DetailGrid2::FormShow();
  executaVerificaSituacao = true;
  Formata(*ds_.GetDataSet());
  GuardaValores();
  AbreDistribuicao();
  AbreLotes();
  AbreCiap();
  ConfiguraPatrimonio();
  AbreImportacao();
  PageControl4->setTabVisible(PageControl4->indexOf(tbDifal),
                              entrada::CfopComDifal(*ds_.GetDataSet()));
  // The monophasic fuel tab belongs to items of a monophasic situation.
  PageControl4->setTabVisible(
      PageControl4->indexOf(tbMonofasico),
      fiscal::SituacaoMonofasica(
          ds_.GetDataSet()->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString()));
  if (PaginaInferior >= 0 && PaginaInferior < PageControl1->count())
    PageControl1->setCurrentIndex(PaginaInferior);
  // The IVA layout takes the place of the Brazilian tax tabs and credit boxes.
  const bool iva = LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA").AsString() == "5860";
  for (ui::TabSheet* aba : {tbICMS, tbICMSST, tbIPI, tbPisCofins, tbISS})
    PageControl4->setTabVisible(PageControl4->indexOf(aba), !iva);
  PageControl4->setTabVisible(PageControl4->indexOf(tbIVA), iva);
  if (auto* estoque = findChild<QWidget*>("GroupBoxEstoque")) estoque->setVisible(!iva);
  PageControl4->SetActivePage(iva ? tbIVA : tbICMS);
  if (PaginaImposto >= 0 && PaginaImposto < PageControl4->count() &&
      PageControl4->isTabVisible(PaginaImposto))
    PageControl4->setCurrentIndex(PaginaImposto);
  AplicaLiberacoes();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::GuardaValores() {
  data::DataSet& item = *ds_.GetDataSet();
  for (const char* c : {"QUANTIDADE_CONVERSAO", "VALOR_UNITARIO_ITEM", "PERCENTUAL_DESCONTO_ITEM",
                        "VALOR_DESCONTO_ITEM", "VALOR_MERCADORIA", "VALOR_IPI", "VALOR_FRETE"}) {
    const data::Field* f = item.FindField(c);
    valoresAntigos_[c] = f == nullptr || f->IsNull() ? 0 : f->AsFloat();
  }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AplicaLiberacoes() {
  data::DataSet* item = ds_.GetDataSet();
  if (item == nullptr || !item->Active()) return;
  for (const Liberacao& l : kLiberacoes) {
    auto* e = findChild<ui::DBEdit*>(l.Edit);
    const data::Field* f = item->FindField(l.Coluna);
    if (e == nullptr || f == nullptr) continue;
    const bool liberado = !f->IsNull() && f->AsFloat() == 1;
    e->SetReadOnly(!liberado);
    e->setStyleSheet(liberado ? "background-color: rgb(255, 255, 174); color: black;"
                              : "color: grey;");
  }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit1Exit() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item) || DBEdit1->Text().empty()) return;
  db::Connection& conn = conn_;
  auto st = conn.Prepare(
      "SELECT M.DESCRICAO, M.UNIDADE, M.SITUACAO, M.ID_CLASSIFICACAO_FISCAL, CF.CODIGO_NCM, "
      "KAPRO.SO_NUMERO(CF.CODIGO_NCM) FROM KAPRO_MAT.MATERIAL M LEFT JOIN "
      "KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = "
      "M.ID_CLASSIFICACAO_FISCAL WHERE M.CODIGO_MATERIAL = :M");
  st->SetParam(0, item.FieldByName("CODIGO_MATERIAL").AsVariant());
  st->Execute();
  if (!st->Next()) {
    ExibeMensagem("Código Informado não é um material cadastrado!", TtipoMensagem::erro);
    DBEdit1->setFocus();
    Abort();
  }
  if (st->Value(2).AsString() == "B")
    ExibeMensagem("Código informado pertence a um material Bloqueado, verifique!",
                  TtipoMensagem::informacao);
  item.FieldByName("NOME_MATERIAL").SetValue(st->Value(0));
  item.FieldByName("UNIDADE_ENTRADA").SetValue(st->Value(1));
  item.FieldByName("ID_CLASSIFICACAO_FISCAL").SetValue(st->Value(3));
  item.FieldByName("CODIGO_NCM").SetValue(st->Value(4));
  item.FieldByName("NCM").SetValue(st->Value(5));
  if (item.FieldByName("CODIGO_UNIDADE_MEDIDA").IsNull())
    item.FieldByName("CODIGO_UNIDADE_MEDIDA").SetValue(st->Value(1));
  st->Close();
  // A new item takes the material's warehouse.
  if (item.State() == data::DataSetState::Insert &&
      item.FieldByName("CODIGO_MATERIAL").AsFloat() > 0) {
    const Variant almoxarifado =
        entrada::AlmoxarifadoPadrao(conn_, item.FieldByName("CODIGO_MATERIAL").AsVariant(),
                                    nota_.FieldByName("CODIGO_EMPRESA").AsVariant());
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
  if (entrada::ImpostoEntradaAutomatico(conn_, nota_)) {
    const entrada::FaltaRegras falta = entrada::AplicaRegrasImpostoEntrada(conn_, item, nota_);
    if (falta.Alguma()) {
      TF_MsgRegraNaoLocalizada aviso(nota_, item, this);
      aviso.ChamaTela(falta.Icms, falta.Ipi, falta.PisCofins);
      entrada::LimpaImpostosRegra(item);
      DBEdit1->setFocus();
      return;
    }
  }
  RecalculaTudo();
}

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
  modelo->OnCellColor = [modelo](int posicao, int, QColor& texto, QColor&) {
    CorGridPesquisa(*modelo, posicao, texto);
  };
  PesquisaArgs a;
  a.SQL = entrada::SqlPesquisaMaterial(conn_, nota_);
  a.ResultField = 2;
  const Variant codigo = pesquisa.Open(a);
  data::DataSet& item = *ds_.GetDataSet();
  if (codigo.IsNullOrEmpty() || item.FieldByName("CODIGO_MATERIAL").ReadOnly ||
      DBEdit1->isReadOnly())
    return;
  if (!Editando(item)) item.Edit();
  item.FieldByName("CODIGO_MATERIAL").SetValue(codigo);
  DBEdit1Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::Edit1Exit() {
  data::DataSet& item = *ds_.GetDataSet();
  const std::string codigo = Edit1->Text();
  if (codigo.empty() || !Editando(item)) return;
  const std::optional<entrada::MaterialFornecedor> m =
      entrada::MaterialPorCodigoFornecedor(conn_, nota_, codigo);
  if (!m) {
    ExibeMensagem("Código Material Fornecedor não Cadastrado !", TtipoMensagem::erro);
    DBEdit1->setFocus();
    return;
  }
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
  struct Difal {
    TF_Nota_Entrada_Detalhe_Item_Novo* f;
    ~Difal() {
      f->PageControl4->setTabVisible(f->PageControl4->indexOf(f->tbDifal),
                                     entrada::CfopComDifal(*f->ds_.GetDataSet()));
    }
  } difal{this};
  if (!Editando(item)) return;
  auto* edit = findChild<ui::DBEdit*>("DBEdit18");
  if (edit->Text().empty()) {
    item.FieldByName("CODIGO_NATUREZA_OPERACAO").SetValue(Variant::Null());
    Abort();
  }
  const std::string recusa = entrada::ValidaCfopItem(conn_, item, nota_);
  if (!recusa.empty()) {
    ExibeMensagem(recusa, TtipoMensagem::erro);
    edit->setFocus();
    Abort();
  }
  RecalculaImpostos();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit11Exit() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item)) return;
  const data::Field& codigo = item.FieldByName("CODIGO_ALMOXARIFADO");
  std::string nome;
  if (codigo.AsFloat() > 0) {
    const entrada::Almoxarifado a = entrada::ValidaAlmoxarifado(
        conn_, codigo.AsVariant(), nota_.FieldByName("CODIGO_EMPRESA").AsVariant(),
        item.FieldByName("CODIGO_MATERIAL").AsVariant());
    if (!a.Recusa.empty()) {
      ExibeMensagem(a.Recusa, TtipoMensagem::erro);
      if (auto* e = findChild<ui::DBEdit*>("DBEdit11")) e->setFocus();
      Abort();
    }
    nome = a.Nome;
  }
  item.FieldByName("NOME_ALMOXARIFADO").SetAsString(nome);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::RecalculaTudo() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item) || !executaVerificaSituacao) return;
  const std::string recusa = entrada::RecalculaValores(item, nota_);
  if (!recusa.empty()) {
    ExibeMensagem(recusa, TtipoMensagem::alerta);
    DBEdit17->setFocus();
  }
  entrada::VerificaSituacao(conn_, item, nota_, entrada::FlagsSituacao::TodosImpostos(item));
  entrada::RecalculaValores(item, nota_);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::RecalculaImpostos() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item) || !executaVerificaSituacao) return;
  entrada::FlagsSituacao f = entrada::FlagsSituacao::TodosImpostos(item);
  f.ValorDesoneracao = item.FieldByName("LIBERA_VALOR_DESONERACAO").AsFloat() != 1;
  entrada::VerificaSituacao(conn_, item, nota_, f);
  entrada::RecalculaValores(item, nota_);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::CalculaPrevidencia() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item) || !executaVerificaSituacao) return;
  entrada::CalculaRetencaoPrevidencia(conn_, item);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::CriaAbaImportacao(
    const std::function<ui::DBEdit*(QWidget*, const char*, const char*, bool)>& edit) {
  PageControl2 = new ui::PageControl("PageControl2", tbImportacao);
  ui::Lay(tbImportacao, ui::Column({ui::Grow(PageControl2)}));
  const auto busca = [](QWidget* host, const char* nome, ui::DBEdit* codigo) {
    auto* b = new ui::SpeedButton(nome, "", host);
    ui::SetGlyph(b, ui::Glyph::Ellipsis);
    codigo->OnKeyDown = [b](int& key, int) {
      if (key == Qt::Key_F3 && b->isEnabled()) {
        key = 0;
        b->Click();
      }
    };
    return b;
  };
  const auto texto = [this](QWidget* host, const char* nome, const char* coluna) {
    auto* t = new ui::DBText(nome, host);
    t->SetDataSource(&ds_);
    t->SetDataField(coluna);
    return t;
  };
  const auto grupo = [this](QWidget* host, const char* nome, const char* legenda,
                            const char* coluna, const std::vector<std::string>& itens,
                            const std::vector<std::string>& valores, int colunas) {
    auto* g = new ui::DBRadioGroup(nome, legenda, host);
    g->SetItems(itens);
    g->Values = valores;
    g->SetDataSource(&ds_);
    g->SetDataField(coluna);
    if (colunas > 1) {
      const QList<QRadioButton*> botoes = g->findChildren<QRadioButton*>();
      delete g->layout();
      auto* grade = new QGridLayout(g);
      const int linhas = (static_cast<int>(botoes.size()) + colunas - 1) / colunas;
      for (int i = 0; i < botoes.size(); ++i) grade->addWidget(botoes[i], i % linhas, i / linhas);
    }
    return g;
  };

  auto* declaracao = PageControl2->AddPage("tsDeclaracao", "Declaração de Importação");
  cxDBRadioGroup2 =
      grupo(declaracao, "cxDBRadioGroup2", "Tipo DI", "TIPO_DI",
            {"Declaração de Importação", "Declaração Simplificada de Importação"}, {"0", "1"}, 1);
  auto* uf = edit(declaracao, "DBEdit66", "UF_DESEMBARACO", false);
  uf->SetCharCase(ui::CharCase::ecUpperCase);
  B_UF_Desembaracao = busca(declaracao, "B_UF_Desembaracao", uf);
  DBEdtExportador = edit(declaracao, "DBEdtExportador", "CODIGO_FORNECEDOR_EXPORTADOR", false);
  B_exportador = busca(declaracao, "B_exportador", DBEdtExportador);
  ui::Lay(
      declaracao,
      ui::Row({cxDBRadioGroup2,
               ui::Grow(ui::Fields(
                   {{"lblNumeroDi",
                     "Número DI",
                     {ui::Chars(edit(declaracao, "DBEdit62", "NUMERO_DI", false), 14)}},
                    {"lblAtoDrawback",
                     "Ato Concessório Drawback",
                     {ui::Chars(edit(declaracao, "DBEdit63", "NUMERO_ACDRAW", false), 14)}},
                    {"lblDataRegistroDi",
                     "Data Registro DI",
                     {ui::Chars(edit(declaracao, "cxDBDateEdit1", "DATA_REGISTRO_DI", false), 10)}},
                    {"lblUfDesembaraco",
                     "UF Desembaraço",
                     {ui::Chars(uf, 3), B_UF_Desembaracao,
                      ui::Grow(texto(declaracao, "DBText17", "UF_DESEMBARACO_DESCRICAO"))}},
                    {"lblLocalDesembaraco",
                     "Local Desembaraço",
                     {ui::Grow(edit(declaracao, "DBEdit67", "LOCAL_DESEMBARACO", false))}},
                    {"lblDataDesembaraco",
                     "Data Desembaraço",
                     {ui::Chars(edit(declaracao, "cxDBDateEdit2", "DATA_DESEMBARACO", false), 10)}},
                    {"lblExportador",
                     "Exportador",
                     {ui::Chars(DBEdtExportador, 8), B_exportador,
                      ui::Grow(texto(declaracao, "DBTxtEsportador",
                                     "RAZAO_FORNECEDOR_EXPORTADOR"))}}}))}));

  auto* valores = PageControl2->AddPage("tsValores", "Valores");
  Aba(valores, ds_,
      {{"BASE_CALCULO_IMPORTACAO", "Base Cálculo Imposto"},
       {"DESPESAS_ADUANEIRAS", "Despesas Aduaneiras"},
       {"VALOR_IMPOSTO_IMPORTACAO", "Valor Imposto Importação"},
       {"IOF", "Valor IOF"}},
      2);

  auto* intermediador = PageControl2->AddPage("tsIntermediador", "Intermediador");
  rgViaTransporteIntermediador =
      grupo(intermediador, "rgViaTransporteIntermediador", "Via Transporte Intermediador",
            "TPVIA_TRANSPORTE_INTERMEDIARIO",
            {"Marítima", "Fluvial", "Lacustre", "Aérea", "Postar", "Ferroviária", "Rodoviária",
             "Conduto / Rede Transmissão", "Meios Próprios", "Entrada / Saída Ficta", "Courier",
             "Em mãos", "Por reboque"},
            {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}, 2);
  rgTipoIntermediador = grupo(
      intermediador, "rgTipoIntermediador", "Tipo Intermediador", "IMPORT_TIPO_INTERMEDIADOR",
      {"Importação por conta própria", "Importação por conta e ordem", "Importação por encomenda"},
      {"1", "2", "3"}, 1);
  DBEValorAdicionalRenovacao =
      edit(intermediador, "DBEValorAdicionalRenovacao", "IMPORT_VALOR_ADICIONAL_RENOV", false);
  lblValorAdicionalRenovacao = new ui::Label(
      "lblValorAdicionalRenovacao", "Valor Adicional Renovação M. Mercante", intermediador);
  DBIntermediador = edit(intermediador, "DBIntermediador", "IMPORT_ID_ENTIDADE_INTER", false);
  b_Intermediador = busca(intermediador, "b_Intermediador", DBIntermediador);
  lbIntermediador = new ui::Label("lbIntermediador", "Intermediador", intermediador);
  DBTxtIntermediador = texto(intermediador, "DBTxtIntermediador", "NOME_INTERMEDIADOR");
  ui::Lay(
      intermediador,
      ui::Row(
          {rgViaTransporteIntermediador,
           ui::Grow(ui::Column({ui::Row({lblValorAdicionalRenovacao,
                                         ui::Chars(DBEValorAdicionalRenovacao, 12), ui::Stretch()}),
                                rgTipoIntermediador,
                                ui::Row({lbIntermediador, ui::Chars(DBIntermediador, 8),
                                         b_Intermediador, ui::Grow(DBTxtIntermediador)}),
                                ui::Stretch()}))}));

  auto* adicao = PageControl2->AddPage("tsAdicao", "Adição");
  grdAdicao = new ui::DBGrid("grdAdicao", adicao);
  grdAdicao->SetReadOnly(true);
  grdAdicao->SetDataSource(&DS_Adicao);
  {
    std::vector<ui::GridColumn> colunas;
    for (auto [campo, legenda, largura] : {std::tuple{"NUMERO_ADICAO", "Número Adição", 100},
                                           {"CODIGO_FABRICANTE", "Código Fabricante", 120},
                                           {"DESCONTO", "Desconto", 110}}) {
      ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
      c.Width = largura;
      colunas.push_back(c);
    }
    colunas.back().DisplayFormat = "###,###,##0.00";
    grdAdicao->SetColumns(std::move(colunas));
  }
  b_AdicionaAdicao = new ui::Button("b_AdicionaAdicao", "Adiciona", adicao);
  b_ModificaAdicao = new ui::Button("b_ModificaAdicao", "Modifica", adicao);
  b_ExcluiAdicao = new ui::Button("b_ExcluiAdicao", "Exclui   ", adicao);
  b_AdicionaAdicao->setToolTip("Adiciona um novo registro");
  b_ModificaAdicao->setToolTip("Edita o registro corrente");
  b_ExcluiAdicao->setToolTip("Exclui o registro corrente");
  ui::Lay(adicao, ui::Row({ui::Grow(grdAdicao), ui::Column({b_AdicionaAdicao, b_ModificaAdicao,
                                                            b_ExcluiAdicao, ui::Stretch()})}));
  auto* menu = new ui::PopupMenu("pmAdicao", this);
  menu->Add("miAdiciona", "Adiciona", QKeySequence(Qt::Key_Insert),
            [this] { b_AdicionaAdicao->Click(); });
  menu->Add("miModifica", "Modifica", QKeySequence(Qt::Key_Return),
            [this] { b_ModificaAdicao->Click(); });
  menu->Add("miExclui", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
            [this] { b_ExcluiAdicao->Click(); });
  grdAdicao->Popup = menu;

  uf->OnExit = [this] { RunAction([this] { DBEdit66Exit(); }); };
  B_UF_Desembaracao->OnClick = [this] { RunAction([this] { B_UF_DesembaracaoClick(); }); };
  DBEdtExportador->OnExit = [this] {
    RunAction([this] { entrada::SaidaExportador(conn_, *ds_.GetDataSet()); });
  };
  B_exportador->OnClick = [this] { RunAction([this] { B_exportadorClick(); }); };
  DBIntermediador->OnExit = [this] {
    RunAction([this] { entrada::SaidaIntermediador(conn_, *ds_.GetDataSet()); });
  };
  b_Intermediador->OnClick = [this] { RunAction([this] { b_IntermediadorClick(); }); };
  rgViaTransporteIntermediador->OnClick = [this] { rgViaTransporteIntermediadorClick(); };
  rgTipoIntermediador->OnClick = [this] { rgTipoIntermediadorClick(); };
  b_AdicionaAdicao->OnClick = [this] { RunAction([this] { b_AdicionaAdicaoClick(); }); };
  b_ModificaAdicao->OnClick = [this] { RunAction([this] { b_ModificaAdicaoClick(); }); };
  b_ExcluiAdicao->OnClick = [this] { RunAction([this] { b_ExcluiAdicaoClick(); }); };
  grdAdicao->OnDblClick = [this] { b_ModificaAdicao->Click(); };

  Q_Adicao.SQL.SetText(entrada::kSqlAdicao);
  Q_Adicao.SetCachedUpdates(true);
  Q_Adicao.SetUpdateObject(&Upd_Adiciao);
  entrada::ComandosTabela(
      Upd_Adiciao, "KAPRO_MAT.ITEM_ENTRADA_ADICAO", "ID_ITEM_ENTRADA_ADICAO",
      {"SEQUENCIAL_ITEM_ENTRADA", "NUMERO_ADICAO", "CODIGO_FABRICANTE", "DESCONTO"});
  Q_Adicao.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"RAZAO_SOCIAL_FABRICANTE", "CODIGO_FORNECEDOR"})
      q.FieldByName(c).ProviderFlags = 0;
    q.FieldByName("DESCONTO").DisplayFormat = "###,###,##0.00";
  };
  Q_Adicao.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_ITEM_ENTRADA_ADICAO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_ITEM_ENTRADA_ADICAO"));
    q.FieldByName("SEQUENCIAL_ITEM_ENTRADA")
        .SetValue(ds_.GetDataSet()->FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  };
  Q_Adicao.BeforePost = [this](data::DataSet& q) {
    const std::string recusa = entrada::ChecaAdicao(q);
    if (recusa.empty()) return;
    ExibeMensagem(recusa, TtipoMensagem::alerta);
    F_NotaEntradaDetalheItemAdicao_Novo->setFocus();
    Abort();
  };
  F_NotaEntradaDetalheItemAdicao_Novo = new TF_NotaEntradaDetalheItemAdicao_Novo(conn_, DS_Adicao);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreImportacao() {
  data::DataSet& item = *ds_.GetDataSet();
  const bool importacao =
      conn_
          .SelectValue(
              "SELECT /*PRG #1757*/ NVL(IMPORTACAO, 0) FROM KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
              "SEQUENCIAL_CATEGORIA_ENTRADA = :C",
              {nota_.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsVariant()})
          .AsString() == "1";
  PageControl1->setTabVisible(PageControl1->indexOf(tbImportacao), importacao);
  Q_Adicao.Close();
  Q_Adicao.ParamByName("SEQUENCIAL_ITEM_ENTRADA")
      .SetValue(item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  Q_Adicao.Open();
  MostraViaTransporte(entrada::EscolheViaTransporte(item));
  MostraIntermediador(entrada::EscolheTipoIntermediador(item));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::MostraViaTransporte(bool maritima) {
  DBEValorAdicionalRenovacao->setVisible(maritima);
  lblValorAdicionalRenovacao->setVisible(maritima);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::MostraIntermediador(bool mostra) {
  for (QWidget* w : std::initializer_list<QWidget*>{lbIntermediador, DBIntermediador,
                                                    b_Intermediador, DBTxtIntermediador})
    w->setVisible(mostra);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::rgViaTransporteIntermediadorClick() {
  MostraViaTransporte(entrada::EscolheViaTransporte(*ds_.GetDataSet()));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::rgTipoIntermediadorClick() {
  MostraIntermediador(entrada::EscolheTipoIntermediador(*ds_.GetDataSet()));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit66Exit() {
  entrada::DescricaoUfDesembaraco(conn_, *ds_.GetDataSet());
}

namespace {

// The search over `sql` (first column returned, `padrao` the column searched first).
Variant Pesquisa(db::Connection& conn, QWidget* dono, const char* sql, int padrao) {
  TF_PesquisaGlobal2 pesquisa(&conn, dono);
  PesquisaArgs a;
  a.SQL = sql;
  a.DefaultField = padrao;
  return pesquisa.Open(a);
}

}  // namespace

void TF_Nota_Entrada_Detalhe_Item_Novo::B_UF_DesembaracaoClick() {
  const Variant uf = Pesquisa(conn_, this, entrada::kSqlPesquisaUf, 1);
  if (uf.IsNullOrEmpty()) return;
  ds_.GetDataSet()->FieldByName("UF_DESEMBARACO").SetValue(uf);
  DBEdit66Exit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::B_exportadorClick() {
  const Variant codigo = Pesquisa(conn_, this, entrada::kSqlPesquisaFornecedorAtivo, 2);
  if (codigo.IsNullOrEmpty()) return;
  ds_.GetDataSet()->FieldByName("CODIGO_FORNECEDOR_EXPORTADOR").SetValue(codigo);
  entrada::SaidaExportador(conn_, *ds_.GetDataSet());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_IntermediadorClick() {
  const Variant id = Pesquisa(conn_, this, entrada::kSqlPesquisaEntidade, 2);
  if (id.IsNullOrEmpty()) return;
  ds_.GetDataSet()->FieldByName("IMPORT_ID_ENTIDADE_INTER").SetValue(id);
  entrada::SaidaIntermediador(conn_, *ds_.GetDataSet());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_AdicionaAdicaoClick() {
  if (!b_AdicionaAdicao->isEnabled()) return;
  // The addition refers to a stored item.
  if (Editando(*ds_.GetDataSet())) GravaItem();
  F_NotaEntradaDetalheItemAdicao_Novo->NovoRegistro(Q_Adicao);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_ModificaAdicaoClick() {
  if (!b_ModificaAdicao->isEnabled() || Q_Adicao.IsEmpty()) return;
  F_NotaEntradaDetalheItemAdicao_Novo->AlteraRegistro(Q_Adicao);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_ExcluiAdicaoClick() {
  if (!b_ExcluiAdicao->isEnabled() || Q_Adicao.IsEmpty()) return;
  F_NotaEntradaDetalheItemAdicao_Novo->ExcluiRegistro(Q_Adicao, true, 0);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreProcessosPrevidencia(int tipo,
                                                                 const std::string& campo) {
  data::DataSet& item = *ds_.GetDataSet();
  if (item.FieldByName("PREV_POSSUI_CONTRIBUICAO").AsFloat() != 1) return;
  GravaItem();
  TF_Nota_Entrada_Detalhe_Item_Processos processos(
      conn_, item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat(), tipo == 0 ? "P" : "A",
      nota_.FieldByName("CODIGO_EMPRESA").AsFloat());
  processos.ShowModal();
  item.FieldByName(campo).SetAsFloat(processos.valorTotalDosProcessos());
  entrada::CalculaRetencaoPrevidencia(conn_, item);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::btnCalculoDifalClick() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item)) return;
  if (entrada::CalculaPartilhaDifalItem(conn_, item))
    ExibeMensagem("A Alíquota UF Término não foi informada.\nPor Favor Verifique!",
                  TtipoMensagem::alerta);
}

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
  auto st = conn_.Prepare(
      "SELECT NVL(OBJETO_CUSTO_ITEM_NOTA_ENTRADA, 0), NVL(INFORMAR_EQUIPAMENTO_ITEM, 0) FROM "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C");
  st->SetParam(0, nota_.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsVariant());
  st->Execute();
  const bool categoria = st->Next() && st->Value(0).AsFloat() != 0;
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->InformarEquipamento =
      categoria || (st->Value(1).IsNullOrEmpty() ? false : st->Value(1).AsFloat() == 1);
  const bool visivel = categoria || item.FieldByName("APLICACAO_DIRETA").AsFloat() == 1;
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), visivel);
}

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

void TF_Nota_Entrada_Detalhe_Item_Novo::b_AdicionaLoteClick() {
  ClickAdiciona = true;
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item)) return;
  GravaItem();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT P.CODIGO_PRODUTO \"Código\", P.NOME \"Descrição\", U.DESCRICAO \"Unidade "
      "Medida\", P.SEQUENCIAL_PRODUTO FROM KAPRO_VEN.PRODUTO P LEFT JOIN "
      "KAPRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA WHERE "
      "P.CODIGO_MATERIAL = :MATERIAL AND P.SEQUENCIAL_PRODUTO IS NOT NULL AND UPPER(P.NOME) LIKE "
      ":WordSearch ORDER BY P.NOME");
  pesquisa.Query.ParamByName("MATERIAL").SetValue(item.FieldByName("CODIGO_MATERIAL").AsVariant());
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
  Q_LoteValidade.Post();
  AbreLotes();
  ClickAdiciona = true;
  Q_LoteValidade.Last();
  DBGrid2->setFocus();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_ModificaLoteClick() {
  ClickAdiciona = false;
  if (!Q_LoteValidade.IsEmpty()) Q_LoteValidade.Edit();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_ExcluiLoteClick() {
  if (Q_LoteValidade.IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  Q_LoteValidade.Delete();
  AbreLotes();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::FormClose(ui::CloseAction& action) {
  data::DataSet& item = *ds_.GetDataSet();
  if (item.Active() && entrada::UsaLoteValidade(item, nota_)) {
    if (Editando(Q_LoteValidade)) Q_LoteValidade.Post();
    const std::string recusa = entrada::FechaLotes(conn_, item);
    if (!recusa.empty()) {
      ExibeMensagem(recusa, TtipoMensagem::erro);
      if (!Editando(item)) item.Edit();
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

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreCiap() {
  const entrada::ControlePatrimonial c = entrada::LeControlePatrimonial(conn_, nota_);
  PageControl1->setTabVisible(PageControl1->indexOf(tbPatrimonio), c.Ativo);
  // Transfers choose the count and may type the instalment value.
  for (const char* nome :
       {"cbNumeroParcela", "lblNumeroParcela", "edtValorParcela", "lblValorParcela"})
    if (auto* w = findChild<QWidget*>(nome)) w->setVisible(c.Operacao == 'T');
  bGerarParcelas->setEnabled(c.Ciap());
  Q_CiapBem.Close();
  Q_CiapBem.ParamByName("SEQUENCIAL_ITEM_ENTRADA")
      .SetValue(ds_.GetDataSet()->FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  Q_CiapBem.ParamByName("DATA_AQUISICAO").SetValue(nota_.FieldByName("DATA_ENTRADA").AsVariant());
  Q_CiapBem.Open();
  if (data::Field* f = Q_CiapBem.FindField("VALOR")) f->DisplayFormat = "R$ ,0.000;-R$ ,0.000";
}

void TF_Nota_Entrada_Detalhe_Item_Novo::cbGerarCIAPClick() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item)) return;
  const entrada::ControlePatrimonial c = entrada::LeControlePatrimonial(conn_, nota_);
  if (cbGerarCIAP->isChecked()) {
    item.FieldByName("GERAR_CIAP_BEM").SetAsFloat(1);
    if (c.Operacao == 'T')
      item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetValue(Variant::Null());
    else
      item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(48);
  } else {
    for (const char* campo : {"GERAR_CIAP_BEM", "VALOR_BASE_CIAP_BEM", "VALOR_ORIGINAL_CIAP_BEM",
                              "NUMERO_PARCELA_CIAP_BEM"})
      item.FieldByName(campo).SetAsFloat(0);
    edtValorParcela->SetText("");
    GravaItemPatrimonio();
    entrada::ExcluiCiapItem(conn_, item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat());
  }
  AbreCiap();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBValorCreditoExit() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item)) return;
  data::Field& credito = item.FieldByName("VALOR_BASE_CIAP_BEM");
  data::Field& parcelas = item.FieldByName("NUMERO_PARCELA_CIAP_BEM");
  if (credito.AsFloat() != 0 && parcelas.AsFloat() == 0) parcelas.SetAsFloat(48);
  if (credito.AsFloat() == 0) parcelas.SetValue(Variant::Null());
  if (parcelas.AsFloat() == 48)
    item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").SetAsFloat(credito.AsFloat());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::bGerarParcelasClick() {
  if (!entrada::LeControlePatrimonial(conn_, nota_).Ciap()) return;
  data::DataSet& item = *ds_.GetDataSet();
  const std::string texto = edtValorParcela->Text();
  // A value typed in the visible edit (transfers) is used as typed.
  const double parcela =
      texto.empty() || !edtValorParcela->isVisible() ? 0 : Variant(texto).AsFloat();
  GravaItemPatrimonio();
  const std::string recusa = entrada::GeraParcelasCiap(conn_, item, parcela);
  if (!recusa.empty()) {
    ExibeMensagem(recusa, TtipoMensagem::erro);
    Abort();
  }
  GravaItemPatrimonio();
  AbreCiap();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::GravaItem() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item)) item.Edit();
  struct Edita {
    data::DataSet& item;
    ~Edita() {
      if (!Editando(item)) item.Edit();
    }
  } edita{item};
  Grava();
}

namespace {

const char* const kSqlPesquisaBemAtivo =
    "SELECT /*PRG #1757*/ DESCRICAO \"Descrição\", CODIGO_BEM \"Código\" FROM KAPRO_FIS.BEM "
    "WHERE DATA_BAIXA IS NULL ORDER BY DESCRICAO";
const char* const kSqlPesquisaCategoriaBem =
    "SELECT /*PRG #1757*/ ID_CATEGORIA \"Categoria\", DESCRICAO \"Descrição\" FROM "
    "KAPRO_FIS.CATEGORIA ORDER BY DESCRICAO";
const char* const kSqlPesquisaMarcaBem =
    "SELECT /*PRG #1757*/ CODIGO_MARCA_BEM \"Código\", DESCRICAO \"Marca\" FROM "
    "KAPRO_FIS.MARCA_BEM ORDER BY DESCRICAO";
const char* const kSqlPesquisaObjetoCustoAtivo =
    "SELECT /*PRG #1757*/ DESCRICAO \"Objeto Custo\", CODIGO_OBJETO_CUSTO \"Código\" FROM "
    "KAPRO_GER.OBJETO_CUSTO WHERE ATIVO = 1 ORDER BY DESCRICAO";
const char* const kSqlPesquisaFuncionario =
    "SELECT /*PRG #1757*/ CODIGO_FUNCIONARIO \"Código\", NOME \"Nome\" FROM KAPRO_RH.FUNCIONARIO "
    "ORDER BY NOME";

bool Vazio(const data::DataSet& d, const char* c) {
  const data::Field* f = d.FindField(c);
  return f == nullptr || f->IsNull() || f->AsString().empty();
}

}  // namespace

void TF_Nota_Entrada_Detalhe_Item_Novo::CriaAbaPatrimonio(
    const std::function<ui::DBEdit*(QWidget*, const char*, const char*, bool)>& edit, QWidget* ciap,
    QWidget* parcelas) {
  const auto busca = [](QWidget* host, const char* nome, ui::DBEdit* codigo) {
    auto* b = new ui::SpeedButton(nome, "", host);
    ui::SetGlyph(b, ui::Glyph::Ellipsis);
    codigo->OnKeyDown = [b](int& key, int) {
      if (key == Qt::Key_F3 && b->isEnabled()) {
        key = 0;
        b->Click();
      }
    };
    return b;
  };
  PnlPatrimonioPrincipal = new ui::Panel("PnlPatrimonioPrincipal", tbPatrimonio);
  DBEdit29 = edit(PnlPatrimonioPrincipal, "DBEdit29", "CODIGO_BEM", false);
  SpeedButton8 = busca(PnlPatrimonioPrincipal, "SpeedButton8", DBEdit29);
  DBEdit34 = edit(PnlPatrimonioPrincipal, "DBEdit34", "CODIGO_BEM_INICIAL", false);
  DBEditDescricaoBem = edit(PnlPatrimonioPrincipal, "DBEditDescricaoBem", "DESCRICAO_BEM", false);
  DBEditDescricaoBem->SetCharCase(ui::CharCase::ecUpperCase);
  ui::Lay(PnlPatrimonioPrincipal,
          ui::Row({ui::Fields({{"lblCodigoBem",
                                "Código do Bem",
                                {ui::Chars(DBEdit29, 8), SpeedButton8, ui::Chars(DBEdit34, 8)}}}),
                   ui::Grow(ui::Fields(
                       {{"lblDescricaoBem", "Descrição", {ui::Grow(DBEditDescricaoBem)}}}))}));
  PnlPatrimonioGeral = new ui::Panel("PnlPatrimonioGeral", tbPatrimonio);
  const auto texto = [this](QWidget* host, const char* nome, const char* coluna) {
    auto* t = new ui::DBText(nome, host);
    t->SetDataSource(&ds_);
    t->SetDataField(coluna);
    return t;
  };
  DBEdit22 = edit(PnlPatrimonioGeral, "DBEdit22", "ID_CATEGORIA_BEM", false);
  SpeedButton3 = busca(PnlPatrimonioGeral, "SpeedButton3", DBEdit22);
  DBEdit25 = edit(PnlPatrimonioGeral, "DBEdit25", "CODIGO_MARCA_BEM", false);
  B_Marca = busca(PnlPatrimonioGeral, "B_Marca", DBEdit25);
  DBEdit24 = edit(PnlPatrimonioGeral, "DBEdit24", "CODIGO_MODELO_BEM", false);
  SpeedButton4 = busca(PnlPatrimonioGeral, "SpeedButton4", DBEdit24);
  ui::Lay(
      PnlPatrimonioGeral,
      ui::Row(
          {ui::Fields(
               {{"lblCategoriaBem",
                 "Categoria do Bem",
                 {ui::Chars(DBEdit22, 6), SpeedButton3,
                  ui::Chars(texto(PnlPatrimonioGeral, "txtCategoria", "DESC_CATEGORIA"), 26)}}}),
           ui::Fields({{"lblMarca",
                        "Marca",
                        {ui::Chars(DBEdit25, 6), B_Marca,
                         ui::Chars(texto(PnlPatrimonioGeral, "txtMarca", "DESC_MARCA_BEM"), 20)}}}),
           ui::Fields(
               {{"lblModelo",
                 "Modelo",
                 {ui::Chars(DBEdit24, 6), SpeedButton4,
                  ui::Chars(texto(PnlPatrimonioGeral, "txtModelo", "DESC_MODELO_BEM"), 20)}}}),
           ui::Stretch()}));

  pcPatrimonio = new ui::PageControl("pcPatrimonio", tbPatrimonio);
  tsSeriePlaca = pcPatrimonio->AddPage("tsSeriePlaca", "Série e Placa (Registro)");
  dbgSeriePlaca = new ui::DBGrid("dbgSeriePlaca", tsSeriePlaca);
  dbgSeriePlaca->SetDataSource(&DS_SeriePlaca);
  dbgSeriePlaca->SetColumns(ColunasPatrimonio(
      "colSerie", {{"SEQ", "Seq", 50, false},
                   {"CODIGO_BEM", "Código Bem", 90, false},
                   {"NUMERO_SERIE", "Número de Série", 180, true},
                   {"NUMERO_PLACA_REGISTRO", "Número Placa (Registro)", 180, true}}));
  ui::Lay(tsSeriePlaca, ui::Column({ui::Grow(dbgSeriePlaca)}));

  tsDepreciacao = pcPatrimonio->AddPage("tsDepreciacao", "Depreciação");
  DBEdit31 = edit(tsDepreciacao, "DBEdit31", "TAXA_DEPRECIACAO_BEM", false);
  DBEdit32 = edit(tsDepreciacao, "DBEdit32", "VIDA_UTIL_BEM", false);
  DBEdit33 = edit(tsDepreciacao, "DBEdit33", "VALOR_DEPRECIACAO_ACUMULADA", false);
  ui::Lay(tsDepreciacao,
          ui::Column({ui::Fields({{"lblTaxaAnual",
                                   "Taxa Anual",
                                   {ui::Chars(DBEdit31, 10), ui::Caption("lblPercento", "%")}},
                                  {"lblVidaUtil",
                                   "Vida Útil",
                                   {ui::Chars(DBEdit32, 10), ui::Caption("lblAnos", "ano(s)")}},
                                  {"lblAcumulada", "Acumulada", {ui::Chars(DBEdit33, 12)}},
                                  {"lblValorBase",
                                   "Valor Base",
                                   {ui::Chars(edit(tsDepreciacao, "DBEditValorBase",
                                                   "VALOR_BASE_DEPRECIACAO_BEM", true),
                                              12)}}}),
                      ui::Stretch()}));

  tsLocalizacao = pcPatrimonio->AddPage("tsLocalizacao", "Localização");
  pcLocalizacao = new ui::PageControl("pcLocalizacao", tsLocalizacao);
  ui::Lay(tsLocalizacao, ui::Column({ui::Grow(pcLocalizacao)}));
  tsObjetoCusto = pcLocalizacao->AddPage("tsObjetoCusto", "Objeto Custo");
  grdLocalizacao = new ui::DBGrid("grdLocalizacao", tsObjetoCusto);
  grdLocalizacao->SetDataSource(&DS_Localizacao_Bem);
  {
    std::vector<ui::GridColumn> colunas =
        ColunasPatrimonio("colLocal", {{"CODIGO_OBJETO_CUSTO", "Objeto Custo", 100, true},
                                       {"DESCRICAO", "Descrição", 240, false},
                                       {"QUANTIDADE", "Quantidade", 90, true}});
    colunas.back().Footer = ui::Summary::Sum;
    colunas.back().FooterFormat = "0";
    grdLocalizacao->SetColumns(std::move(colunas));
  }
  b_AdicionaHistorico = new ui::Button("b_AdicionaHistorico", "Adiciona", tsObjetoCusto);
  b_ExcluiHistorico = new ui::Button("b_ExcluiHistorico", "Exclui   ", tsObjetoCusto);
  b_ObjetoCustoLocalizacao =
      new ui::Button("b_ObjetoCustoLocalizacao", "Objeto Custo...", tsObjetoCusto);
  b_ObjetoCustoLocalizacao->setToolTip("Pesquisa o objeto de custo da linha (F3)");
  // The grid's menu runs the buttons' handlers, which do nothing while their button is off.
  grdLocalizacao->Popup = new ui::PopupMenu("PopupMenuLocalizacao", this);
  grdLocalizacao->Popup->Add("MenuItem1", "Adiciona", QKeySequence(Qt::Key_Insert),
                             [this] { RunAction([this] { b_AdicionaHistoricoClick(); }); });
  grdLocalizacao->Popup->Add("MenuItem2", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                             [this] { RunAction([this] { b_ExcluiHistoricoClick(); }); });
  grdLocalizacao->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_ObjetoCustoLocalizacao->isEnabled()) {
      key = 0;
      b_ObjetoCustoLocalizacao->Click();
    }
  };
  ui::Lay(tsObjetoCusto, ui::Row({ui::Grow(grdLocalizacao),
                                  ui::Column({b_AdicionaHistorico, b_ExcluiHistorico,
                                              b_ObjetoCustoLocalizacao, ui::Stretch()})}));
  tsGeral = pcLocalizacao->AddPage("tsGeral", "Geral");
  DBEdit23 = edit(tsGeral, "DBEdit23", "CODIGO_OBJETO_CUSTO_BEM", false);
  SpeedButton7 = busca(tsGeral, "SpeedButton7", DBEdit23);
  DBEdit28 = edit(tsGeral, "DBEdit28", "ID_LOCAL_BEM", false);
  SpeedButton5 = busca(tsGeral, "SpeedButton5", DBEdit28);
  auto* responsavel = edit(tsGeral, "DBEditResponsavel", "RESPONSAVEL_BEM", false);
  SpeedButton6 = busca(tsGeral, "SpeedButton6", responsavel);
  auto* observacao = new ui::DBMemo("DBMemoObservacaoLocal", tsGeral);
  observacao->SetDataSource(&ds_);
  observacao->SetDataField("OBSERVACAO_LOCAL_BEM");
  ui::Lay(tsGeral,
          ui::Column(
              {ui::Fields(
                   {{"lblObjetoCustoBem",
                     "Objeto Custo",
                     {ui::Chars(DBEdit23, 8), SpeedButton7,
                      ui::Chars(texto(tsGeral, "txtObjetoCusto", "DESC_OBJETO_CUSTO"), 30)}},
                    {"lblLocal",
                     "Local",
                     {ui::Chars(DBEdit28, 8), SpeedButton5,
                      ui::Chars(texto(tsGeral, "txtLocal", "DESC_LOCAL"), 30)}},
                    {"lblResponsavel", "Responsável", {ui::Chars(responsavel, 30), SpeedButton6}}}),
               ui::Grow(ui::Fields({{"lblObservacoes", "Observações", {ui::Grow(observacao)}}}))}));

  tsCiap = pcPatrimonio->AddPage("tsCiap", "CIAP");
  ui::Lay(tsCiap, ui::Column({ui::Grow(parcelas)}));
  tsComplemento = pcPatrimonio->AddPage("tsComplemento", "Complemento");
  auto* complemento = new ui::DBMemo("DBMemoComplemento", tsComplemento);
  complemento->SetDataSource(&ds_);
  complemento->SetDataField("COMPLEMENTO_BEM");
  ui::Lay(tsComplemento, ui::Column({ui::Grow(complemento)}));
  tsAgregado = pcPatrimonio->AddPage("tsAgregado", "Agregado");
  DBEdit35 = edit(tsAgregado, "DBEdit35", "CODIGO_AGREGADO", false);
  SpeedButton9 = busca(tsAgregado, "SpeedButton9", DBEdit35);
  ui::Lay(tsAgregado,
          ui::Column(
              {ui::Fields({{"lblAgregado",
                            "Bem a ser Agregado",
                            {ui::Chars(DBEdit35, 8), SpeedButton9,
                             ui::Chars(texto(tsAgregado, "txtAgregado", "DESC_AGREGADO"), 34)}}}),
               ui::Stretch()}));
  PnlPatrimonioDepreciacao = new ui::Panel("PnlPatrimonioDepreciacao", tbPatrimonio);
  PnlPatrimonioDepreciacao->setVisible(false);
  ui::Lay(tbPatrimonio, ui::Column({PnlPatrimonioPrincipal, PnlPatrimonioGeral,
                                    ui::Row({ciap, ui::Grow(pcPatrimonio)})}));

  // Exits and searches.
  DBEdit34->installEventFilter(
      new AoEntrar(DBEdit34, [this] { RunAction([this] { DBEdit34Enter(); }); }));
  DBEdit34->OnExit = [this] { RunAction([this] { DBEdit34Exit(); }); };
  DBEdit29->OnExit = [this] { RunAction([this] { DBEdit29Exit(); }); };
  DBEdit22->OnExit = [this] { RunAction([this] { DBEdit22Exit(); }); };
  DBEdit31->OnExit = [this] { RunAction([this] { DBEdit31Exit(); }); };
  DBEdit35->OnExit = [this] { RunAction([this] { DBEdit35Exit(); }); };
  const auto descricao = [this](const char* campo) {
    return [this, campo] {
      RunAction([this, campo] { entrada::DescricoesBem(conn_, *ds_.GetDataSet(), campo); });
    };
  };
  DBEdit25->OnExit = descricao("CODIGO_MARCA_BEM");
  DBEdit24->OnExit = descricao("CODIGO_MODELO_BEM");
  DBEdit23->OnExit = descricao("CODIGO_OBJETO_CUSTO_BEM");
  DBEdit28->OnExit = descricao("ID_LOCAL_BEM");
  const auto pesquisa = [this](ui::SpeedButton* b, std::function<std::string()> sql, int resultado,
                               const char* campo, std::function<void()> saida) {
    b->OnClick = [this, sql, resultado, campo, saida] {
      RunAction([&] { PesquisaBem(sql(), resultado, campo, saida); });
    };
  };
  const auto fixa = [](const char* sql) { return [sql] { return std::string(sql); }; };
  pesquisa(SpeedButton8, fixa(kSqlPesquisaBemAtivo), 2, "CODIGO_BEM", [this] { DBEdit29Exit(); });
  pesquisa(SpeedButton3, fixa(kSqlPesquisaCategoriaBem), 1, "ID_CATEGORIA_BEM",
           [this] { DBEdit22Exit(); });
  pesquisa(B_Marca, fixa(kSqlPesquisaMarcaBem), 1, "CODIGO_MARCA_BEM",
           descricao("CODIGO_MARCA_BEM"));
  pesquisa(
      SpeedButton4,
      [this] {
        const data::Field& marca = ds_.GetDataSet()->FieldByName("ID_MARCA_BEM");
        return "SELECT /*PRG #1757*/ CODIGO_MODELO_BEM \"Código\", DESCRICAO \"Modelo\" FROM "
               "KAPRO_FIS.MODELO_BEM WHERE ID_MARCA_BEM = " +
               FormatFloat("0", marca.IsNull() ? -1 : marca.AsFloat()) + " ORDER BY DESCRICAO";
      },
      1, "CODIGO_MODELO_BEM", descricao("CODIGO_MODELO_BEM"));
  pesquisa(SpeedButton7, fixa(kSqlPesquisaObjetoCustoAtivo), 2, "CODIGO_OBJETO_CUSTO_BEM",
           descricao("CODIGO_OBJETO_CUSTO_BEM"));
  // Locations of the item's cost object (operation R) or of its location history.
  pesquisa(
      SpeedButton5,
      [this] {
        const data::DataSet& item = *ds_.GetDataSet();
        const std::string filtro =
            DBEdit23->isEnabled()
                ? "CODIGO_OBJETO_CUSTO = " +
                      FormatFloat("0", item.FieldByName("CODIGO_OBJETO_CUSTO_BEM").IsNull()
                                           ? -1
                                           : item.FieldByName("CODIGO_OBJETO_CUSTO_BEM").AsFloat())
                : "CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO FROM "
                  "KAPRO_FIS.LOCALIZACAO_BEM X WHERE X.SEQUENCIAL_ITEM_ENTRADA = " +
                      FormatFloat("0", item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat()) + ")";
        return "SELECT /*PRG #1757*/ DESCRICAO \"Local\", ID_LOCAL \"Código\" FROM "
               "KAPRO_FIS.LOCAL WHERE " +
               filtro + " OR CODIGO_OBJETO_CUSTO IS NULL ORDER BY DESCRICAO";
      },
      2, "ID_LOCAL_BEM", descricao("ID_LOCAL_BEM"));
  pesquisa(SpeedButton6, fixa(kSqlPesquisaFuncionario), 2, "RESPONSAVEL_BEM", [] {});
  pesquisa(SpeedButton9, fixa(kSqlPesquisaBemAtivo), 2, "CODIGO_AGREGADO",
           [this] { DBEdit35Exit(); });
  b_AdicionaHistorico->OnClick = [this] { RunAction([this] { b_AdicionaHistoricoClick(); }); };
  b_ExcluiHistorico->OnClick = [this] { RunAction([this] { b_ExcluiHistoricoClick(); }); };
  b_ObjetoCustoLocalizacao->OnClick = [this] {
    RunAction([this] { cxGrid1DBTableView1CODIGO_OBJETO_CUSTOPropertiesButtonClick(); });
  };
  QObject::connect(pcPatrimonio, &QTabWidget::currentChanged, this, [this](int) {
    RunAction([this] {
      if (configurandoPatrimonio_ || pcPatrimonio->currentWidget() != tsSeriePlaca) return;
      AbreSeriePlaca();
      if (Q_SeriePlaca.IsEmpty() && Editando(*ds_.GetDataSet())) {
        GravaItemPatrimonio();
        AbreSeriePlaca();
      }
    });
  });
  // Entering the page with a new item whose asset data is untouched stores the item first.
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
    RunAction([this] {
      data::DataSet& item = *ds_.GetDataSet();
      if (configurandoPatrimonio_ || PageControl1->currentWidget() != tbPatrimonio ||
          item.State() != data::DataSetState::Insert)
        return;
      for (const char* c : {"CODIGO_BEM_INICIAL", "DESCRICAO_BEM", "ID_CATEGORIA_BEM",
                            "CODIGO_MARCA_BEM", "CODIGO_MODELO_BEM"})
        if (!Vazio(item, c)) return;
      GravaItem();
    });
  });

  // Series and plates: the database makes the rows; only their numbers are typed.
  Q_SeriePlaca.SQL.SetText(
      "SELECT /*PRG #1757*/ U.ID_ITEM_ENTRADA_BEM, U.SEQUENCIAL_ITEM_ENTRADA, U.ID_BEM, "
      "ROW_NUMBER() OVER (ORDER BY U.ID_ITEM_ENTRADA_BEM) SEQ, B.CODIGO_BEM, U.NUMERO_SERIE, "
      "U.NUMERO_PLACA_REGISTRO FROM KAPRO_MAT.ITEM_ENTRADA_BEM U LEFT JOIN KAPRO_FIS.BEM B ON "
      "B.ID_BEM = U.ID_BEM WHERE U.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA ORDER BY "
      "U.ID_ITEM_ENTRADA_BEM");
  Q_SeriePlaca.SetCachedUpdates(true);
  Q_SeriePlaca.SetUpdateObject(&UPD_SeriePlaca);
  entrada::ComandosTabela(UPD_SeriePlaca, "KAPRO_MAT.ITEM_ENTRADA_BEM", "ID_ITEM_ENTRADA_BEM",
                          {"SEQUENCIAL_ITEM_ENTRADA", "NUMERO_SERIE", "NUMERO_PLACA_REGISTRO"});
  Q_SeriePlaca.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"SEQ", "CODIGO_BEM", "ID_BEM"}) q.FieldByName(c).ProviderFlags = 0;
  };
  Q_SeriePlaca.BeforeInsert = [](data::DataSet&) { Abort(); };
  Q_SeriePlaca.BeforeDelete = [](data::DataSet&) { Abort(); };
  Q_SeriePlaca.BeforePost = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_ITEM_ENTRADA")
        .SetValue(ds_.GetDataSet()->FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  };
  Q_SeriePlaca.AfterPost = [](data::DataSet& q) {
    q.ApplyUpdates();
    q.CommitUpdates();
  };

  Q_Localizacao_Bem.SQL.SetText(
      "SELECT /*PRG #1757*/ L.ID_LOCALIZACAO_BEM, L.SEQUENCIAL_ITEM_ENTRADA, "
      "L.CODIGO_OBJETO_CUSTO, OC.DESCRICAO, L.QUANTIDADE FROM KAPRO_FIS.LOCALIZACAO_BEM L JOIN "
      "KAPRO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = L.CODIGO_OBJETO_CUSTO WHERE "
      "L.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA ORDER BY L.ID_LOCALIZACAO_BEM");
  Q_Localizacao_Bem.SetCachedUpdates(true);
  Q_Localizacao_Bem.SetUpdateObject(&Upd_Localizacao_Bem);
  entrada::ComandosTabela(Upd_Localizacao_Bem, "KAPRO_FIS.LOCALIZACAO_BEM", "ID_LOCALIZACAO_BEM",
                          {"SEQUENCIAL_ITEM_ENTRADA", "CODIGO_OBJETO_CUSTO", "QUANTIDADE"});
  Q_Localizacao_Bem.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("DESCRICAO").ProviderFlags = 0;
  };
  Q_Localizacao_Bem.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_LOCALIZACAO_BEM")
        .SetAsFloat(ProximoSequencial(conn_, "kapro_fis.sq_localizacao_bem"));
    q.FieldByName("SEQUENCIAL_ITEM_ENTRADA")
        .SetValue(ds_.GetDataSet()->FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  };
  Q_Localizacao_Bem.BeforePost = [this](data::DataSet& q) {
    q.FieldByName("DESCRICAO")
        .SetValue(BuscaValorCampo(conn_, "KAPRO_GER.OBJETO_CUSTO", "DESCRICAO",
                                  "CODIGO_OBJETO_CUSTO", "ATIVO = 1",
                                  q.FieldByName("CODIGO_OBJETO_CUSTO").AsVariant()));
  };
  const auto aplica = [this](data::DataSet& q) {
    q.ApplyUpdates();
    q.CommitUpdates();
    const std::string recusa = entrada::ChecaSomaLocalizacao(
        entrada::SomaLocalizacao(
            conn_, ds_.GetDataSet()->FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat()),
        *ds_.GetDataSet());
    if (!recusa.empty()) {
      ExibeMensagem(recusa, TtipoMensagem::erro);
      grdLocalizacao->setFocus();
    }
  };
  Q_Localizacao_Bem.AfterPost = aplica;
  Q_Localizacao_Bem.AfterDelete = aplica;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::PesquisaBem(const std::string& sql, int resultado,
                                                    const char* campo,
                                                    const std::function<void()>& saida) {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  // The description (the name for employees) is searched first.
  a.DefaultField = resultado == 1 ? 2 : 1;
  if (std::string(campo) == "RESPONSAVEL_BEM") a.DefaultField = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item)) item.Edit();
  item.FieldByName(campo).SetValue(v);
  saida();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::ConfiguraPatrimonio() {
  data::DataSet& item = *ds_.GetDataSet();
  configurandoPatrimonio_ = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{configurandoPatrimonio_};
  patrimonio_ = entrada::LeControlePatrimonial(conn_, nota_);
  codBemOld = item.FieldByName("CODIGO_BEM_INICIAL").AsString();
  const auto aba = [](ui::PageControl* pc, ui::TabSheet* t, bool v) {
    pc->setTabVisible(pc->indexOf(t), v);
  };
  const char op = patrimonio_.Operacao;
  if (!patrimonio_.Ativo) {
    aba(pcPatrimonio, tsAgregado, false);
    aba(pcLocalizacao, tsObjetoCusto, false);
    patrimonio_.Operacao = ' ';
  } else if (op == 'A' || op == 'T' || op == 'R') {
    const bool r = op == 'R';
    DBEdit34->setVisible(!r);
    DBEdit34->setEnabled(item.FieldByName("CODIGO_BEM_INICIAL").IsNull());
    DBEdit29->setVisible(r);
    SpeedButton8->setVisible(r);
    DBEdit29->setEnabled(item.FieldByName("CODIGO_BEM").IsNull());
    SpeedButton8->setEnabled(DBEdit29->isEnabled());
    DBEditDescricaoBem->SetReadOnly(r);
    PnlPatrimonioGeral->setVisible(!r);
    aba(pcPatrimonio, tsDepreciacao, !r);
    PnlPatrimonioDepreciacao->setVisible(!r);
    for (const char* nome : {"lblAcumulada", "DBEdit33"})
      if (auto* w = findChild<QWidget*>(nome)) w->setVisible(op != 'A');
    aba(pcPatrimonio, tsAgregado,
        op == 'A' && item.FieldByName("QUANTIDADE_CONVERSAO").AsFloat() == 1);
    aba(pcLocalizacao, tsObjetoCusto, !r);
    for (QWidget* w : {static_cast<QWidget*>(DBEdit23), static_cast<QWidget*>(SpeedButton7)})
      w->setEnabled(r);
    for (const char* nome : {"lblObjetoCustoBem", "DBEdit23", "SpeedButton7", "txtObjetoCusto"})
      if (auto* w = findChild<QWidget*>(nome)) w->setVisible(r);
    aba(pcPatrimonio, tsSeriePlaca, !r);
    aba(pcPatrimonio, tsCiap, !r);
    if (auto* w = findChild<QWidget*>("grpCiap")) w->setVisible(!r);
    if (!r) pcPatrimonio->SetActivePage(tsSeriePlaca);
  }
  if (patrimonio_.Ativo && op != 'R') {
    const bool depreciar = item.FieldByName("CALCULAR_DEPRECIACAO").AsFloat() == 1;
    aba(pcPatrimonio, tsDepreciacao, depreciar);
    if (!depreciar) PnlPatrimonioDepreciacao->setVisible(false);
    const Variant taxa =
        BuscaValorCampo(conn_, "KAPRO_FIS.CATEGORIA", "TAXA_DEPRECIACAO", "ID_CATEGORIA", "",
                        item.FieldByName("ID_CATEGORIA_BEM").AsVariant());
    const bool fixa = depreciar && !taxa.IsNullOrEmpty() && taxa.AsFloat() != 0;
    DBEdit31->setEnabled(!fixa);
    DBEdit32->setEnabled(!fixa);
  }
  if (item.State() != data::DataSetState::Insert) AbreSeriePlaca();
  AbreLocalizacao();
  const std::string situacao = nota_.FieldByName("SITUACAO").AsString();
  b_AdicionaHistorico->setEnabled(situacao != "F" && situacao != "O");
  b_ExcluiHistorico->setEnabled(b_AdicionaHistorico->isEnabled());
  dbgSeriePlaca->SetReadOnly(situacao == "F");
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreSeriePlaca() {
  Q_SeriePlaca.Close();
  Q_SeriePlaca.ParamByName("SEQUENCIAL_ITEM_ENTRADA")
      .SetValue(ds_.GetDataSet()->FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  Q_SeriePlaca.Open();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::AbreLocalizacao() {
  Q_Localizacao_Bem.Close();
  Q_Localizacao_Bem.ParamByName("SEQUENCIAL_ITEM_ENTRADA")
      .SetValue(ds_.GetDataSet()->FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  Q_Localizacao_Bem.Open();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit34Enter() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!DBEdit34->Text().empty() || !Editando(item)) return;
  item.FieldByName("CODIGO_BEM_INICIAL").SetAsFloat(entrada::ProximoCodigoBem(conn_));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit34Exit() {
  data::DataSet& item = *ds_.GetDataSet();
  const std::string recusa =
      entrada::ChecaCodigoBemInicial(conn_, item, nota_.FieldByName("CODIGO_EMPRESA").AsFloat());
  if (!recusa.empty()) {
    ui::MessageDlg(recusa, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    DBEdit34->setFocus();
    Abort();
  }
  if (item.FieldByName("CODIGO_BEM_INICIAL").AsString() != codBemOld &&
      item.State() == data::DataSetState::Edit) {
    GravaItemPatrimonio();
    AbreSeriePlaca();
  }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit29Exit() {
  entrada::CopiaBemExistente(conn_, *ds_.GetDataSet());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit22Exit() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!Editando(item)) return;
  const entrada::CategoriaBem c = entrada::AplicaCategoriaBem(conn_, item);
  pcPatrimonio->setTabVisible(pcPatrimonio->indexOf(tsDepreciacao), c.Depreciar);
  DBEdit31->setEnabled(!c.TaxaFixa);
  DBEdit32->setEnabled(!c.TaxaFixa);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit31Exit() {
  if (Editando(*ds_.GetDataSet())) entrada::VidaUtilDaTaxa(*ds_.GetDataSet());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit35Exit() {
  entrada::AplicaAgregado(conn_, *ds_.GetDataSet());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_AdicionaHistoricoClick() {
  if (!b_AdicionaHistorico->isEnabled()) return;
  if (Editando(*ds_.GetDataSet())) GravaItem();
  AbreLocalizacao();
  grdLocalizacao->setFocus();
  Q_Localizacao_Bem.Append();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::
    cxGrid1DBTableView1CODIGO_OBJETO_CUSTOPropertiesButtonClick() {
  if (!Editando(Q_Localizacao_Bem) && Q_Localizacao_Bem.IsEmpty()) return;
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = kSqlPesquisaObjetoCustoAtivo;
  a.ResultField = 2;
  const Variant codigo = pesquisa.Open(a);
  if (codigo.IsNullOrEmpty()) return;
  if (!Editando(Q_Localizacao_Bem)) Q_Localizacao_Bem.Edit();
  Q_Localizacao_Bem.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(codigo);
  Q_Localizacao_Bem.FieldByName("DESCRICAO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO",
                                "ATIVO = 1", codigo));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_ExcluiHistoricoClick() {
  if (!b_ExcluiHistorico->isEnabled() || Q_Localizacao_Bem.IsEmpty()) return;
  if (Editando(*ds_.GetDataSet())) GravaItem();
  if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  Q_Localizacao_Bem.Delete();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::GravaItemPatrimonio() {
  const std::string recusa = entrada::ChecaCiapUnitario(*ds_.GetDataSet());
  if (!recusa.empty()) {
    ExibeMensagem(recusa, TtipoMensagem::erro);
    Abort();
  }
  GravaItem();
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::FechaPatrimonio() {
  if (!pcLocalizacao->isTabVisible(pcLocalizacao->indexOf(tsObjetoCusto)) ||
      !PageControl1->isTabVisible(PageControl1->indexOf(tbPatrimonio)))
    return true;
  data::DataSet& item = *ds_.GetDataSet();
  const double chave = item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat();
  const std::string pergunta =
      entrada::PerguntaSomaLocalizacao(entrada::SomaLocalizacao(conn_, chave), item);
  if (!pergunta.empty() &&
      ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return false;
  entrada::DistribuiObjetosCusto(conn_, chave);
  return true;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_add_obj_custo_empenhoClick() {
  GravaItem();
  const entrada::SaldoDistribuicao s = entrada::TotalCusto(conn_, *ds_.GetDataSet());
  if (s.ADistribuir == 0 && s.Distribuido > 0) {
    ExibeMensagem("Não há mais Saldo a ser Distribuído!!!", TtipoMensagem::alerta);
    return;
  }
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->NovoRegistro(Q_Objeto_Custo_Empenho);
  DBEdit1->setEnabled(Q_Objeto_Custo_Empenho.IsEmpty());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_modify_obj_custo_empenhoClick() {
  if (Q_Objeto_Custo_Empenho.IsEmpty()) return;
  GravaItem();
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->AlteraRegistro(Q_Objeto_Custo_Empenho);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_exc_obj_custo_empenhoClick() {
  if (Q_Objeto_Custo_Empenho.IsEmpty()) return;
  F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo->ExcluiRegistro(Q_Objeto_Custo_Empenho);
  DBEdit1->setEnabled(Q_Objeto_Custo_Empenho.IsEmpty());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::btnDespesaClick() {
  GravaItem();
  TF_Nota_Entrada_Detalhe_Item_Despesa_Novo despesa(conn_, this);
  despesa.btnGravar->OnClick = [this, &despesa] {
    despesa.RunAction([this, &despesa] { despesa.btnGravarClick(*ds_.GetDataSet()); });
  };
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
      const double chave = ArgumentoNumero(a, "SEQUENCIAL_NOTA_ENTRADA");
      TF_Nota_Entrada_Novo lista(conn);
      lista.AtualizaConsulta(chave);
      if (lista.Q_Nota_Entrada.IsEmpty())
        throw Exception("no inbound invoice " + FormatFloat("0", chave) +
                        " among the invoices the user may see");
      TF_Nota_Entrada_Detalhe_Novo& detalhe = *lista.F_Nota_Entrada_Detalhe_Novo;
      detalhe.Q_Item_Entrada.Close();
      detalhe.Q_Item_Entrada.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(chave);
      detalhe.Q_Item_Entrada.Open();
      if (detalhe.Q_Item_Entrada.IsEmpty())
        throw Exception("inbound invoice " + FormatFloat("0", chave) + " has no item");
      detalhe.F_Nota_Entrada_Detalhe_Item_Novo->PaginaImposto =
          static_cast<int>(ArgumentoNumero(a, "ABA"));
      detalhe.F_Nota_Entrada_Detalhe_Item_Novo->PaginaInferior =
          static_cast<int>(ArgumentoNumero(a, "PAGINA"));
      detalhe.F_Nota_Entrada_Detalhe_Item_Novo->AlteraRegistro(detalhe.Q_Item_Entrada);
    });

}  // namespace

void LigaFormItemEntrada() {}

}  // namespace kapro
