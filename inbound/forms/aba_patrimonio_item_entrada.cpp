/*
 * Builds the asset page of an entry item's detail form and runs its rules, including the CIAP
 * credit and its instalments. CriaAbaPatrimonio creates the widgets, wires the handlers and
 * prepares the series and location queries; ConfiguraPatrimonio then shows, hides or locks them by
 * the note's operation letter (A, T or R). The handlers work on one shared item dataset, reached
 * through ds_, and leave the business rules to functions of the entrada namespace. The series,
 * location and CIAP queries are keyed by SEQUENCIAL_ITEM_ENTRADA, so several handlers store the
 * item before they open or add rows.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include <QEvent>
#include <QGridLayout>
#include <QRadioButton>
#include <array>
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

#include "inbound/forms/campos_item_entrada.h"
#include "inbound/forms/grade_nota_entrada.h"

namespace kapro {

namespace {

using entrada::tela::BotaoPesquisa;
using entrada::tela::EmEdicao;

// "Valor Parcela": three decimals, thousands separated.
constexpr const char* kFormatoValorParcela = "#,##0.000";

// Reads the instalment text back as a number. Thousands separators are dropped before the
// conversion, so with '.' as the separator "1.234,500" is parsed as "1234,500". Text that still
// can't be converted, an empty one included, gives 0.
double ValorParcela(const std::string& texto) {
  std::string digitos;
  for (char c : texto)
    if (c != DefaultFormatSettings().ThousandSeparator) digitos += c;
  return StrToFloatDef(digitos, 0);
}

}  // namespace

namespace {
// A column of the asset page's grids: field, caption, width, editable.
struct ColunaPatrimonio {
  const char* Campo;
  const char* Legenda;
  int Largura;
  bool Editavel;
};

// Turns the short column lists into grid columns. The column name is the prefix plus the field, so
// "colSerie" and "SEQ" give "colSerieSEQ", which keeps the same field apart in different grids.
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

// The column order of these searches is part of their contract: CriaAbaPatrimonio passes the
// position of the result column by number. Here the code is the second column, so its callers pass
// 2; swapping the columns would store the description in the code field.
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
// The caller takes column 2, so the employee's name, not the code, goes into RESPONSAVEL_BEM.
const char* const kSqlPesquisaFuncionario =
    "SELECT /*PRG #1757*/ CODIGO_FUNCIONARIO \"Código\", NOME \"Nome\" FROM KAPRO_RH.FUNCIONARIO "
    "ORDER BY NOME";

// A field the dataset doesn't have counts as empty, just like a null or a blank one, so callers
// need no check of their own.
bool Vazio(const data::DataSet& d, const char* c) {
  const data::Field* f = d.FindField(c);
  return f == nullptr || f->IsNull() || f->AsString().empty();
}

}  // namespace

// Called once the form's other pages exist: tbPatrimonio, PageControl1 and the edits named
// DBValorCredito and cbNumeroParcela are used here without being created. The edit callback makes
// a bound edit from host, name, field and a flag. The caller also builds ciap and parcelas, which
// are only placed in this page's layout: ciap beside the tabs, parcelas inside the CIAP tab.
void TF_Nota_Entrada_Detalhe_Item_Novo::CriaAbaPatrimonio(
    const std::function<ui::DBEdit*(QWidget*, const char*, const char*, bool)>& edit, QWidget* ciap,
    QWidget* parcelas) {
  PnlPatrimonioPrincipal = new ui::Panel("PnlPatrimonioPrincipal", tbPatrimonio);
  DBEdit29 = edit(PnlPatrimonioPrincipal, "DBEdit29", "CODIGO_BEM", false);
  SpeedButton8 = BotaoPesquisa(PnlPatrimonioPrincipal, "SpeedButton8", DBEdit29);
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
  // Makes a read-only text bound to a description column of the item, shown beside the code it
  // explains. The handlers that look up descriptions fill those columns.
  const auto texto = [this](QWidget* host, const char* nome, const char* coluna) {
    auto* t = new ui::DBText(nome, host);
    t->SetDataSource(&ds_);
    t->SetDataField(coluna);
    return t;
  };
  DBEdit22 = edit(PnlPatrimonioGeral, "DBEdit22", "ID_CATEGORIA_BEM", false);
  SpeedButton3 = BotaoPesquisa(PnlPatrimonioGeral, "SpeedButton3", DBEdit22);
  DBEdit25 = edit(PnlPatrimonioGeral, "DBEdit25", "CODIGO_MARCA_BEM", false);
  B_Marca = BotaoPesquisa(PnlPatrimonioGeral, "B_Marca", DBEdit25);
  DBEdit24 = edit(PnlPatrimonioGeral, "DBEdit24", "CODIGO_MODELO_BEM", false);
  SpeedButton4 = BotaoPesquisa(PnlPatrimonioGeral, "SpeedButton4", DBEdit24);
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
    // The total belongs to QUANTIDADE and is set through back(), so that column has to stay last
    // in the list above.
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
  SpeedButton7 = BotaoPesquisa(tsGeral, "SpeedButton7", DBEdit23);
  DBEdit28 = edit(tsGeral, "DBEdit28", "ID_LOCAL_BEM", false);
  SpeedButton5 = BotaoPesquisa(tsGeral, "SpeedButton5", DBEdit28);
  auto* responsavel = edit(tsGeral, "DBEditResponsavel", "RESPONSAVEL_BEM", false);
  SpeedButton6 = BotaoPesquisa(tsGeral, "SpeedButton6", responsavel);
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
  SpeedButton9 = BotaoPesquisa(tsAgregado, "SpeedButton9", DBEdit35);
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
  // Both edits are found by object name and used at once, so they must already be children of the
  // form under exactly these names.
  auto* credito = findChild<ui::DBEdit*>("DBValorCredito");
  credito->installEventFilter(
      new AoEntrar(credito, [this] { RunAction([this] { DBValorCreditoEnter(); }); }));
  // Typed by the user only, as a drop-down's change would be.
  QObject::connect(findChild<ui::DBEdit*>("cbNumeroParcela"), &QLineEdit::textEdited, this,
                   [this] { RunAction([this] { cbNumeroParcelaChange(); }); });
  DBEdit29->OnExit = [this] { RunAction([this] { DBEdit29Exit(); }); };
  DBEdit22->OnExit = [this] { RunAction([this] { DBEdit22Exit(); }); };
  DBEdit31->OnExit = [this] { RunAction([this] { DBEdit31Exit(); }); };
  DBEdit35->OnExit = [this] { RunAction([this] { DBEdit35Exit(); }); };
  // Makes a handler that refreshes the description belonging to one code field. The same handler
  // serves the edit's exit and the search button, so a typed code and a chosen one end up the
  // same. Only the pointer to the field name is captured, so pass string literals.
  const auto descricao = [this](const char* campo) {
    return [this, campo] {
      RunAction([this, campo] { entrada::DescricoesBem(conn_, *ds_.GetDataSet(), campo); });
    };
  };
  DBEdit25->OnExit = descricao("CODIGO_MARCA_BEM");
  DBEdit24->OnExit = descricao("CODIGO_MODELO_BEM");
  DBEdit23->OnExit = descricao("CODIGO_OBJETO_CUSTO_BEM");
  DBEdit28->OnExit = descricao("ID_LOCAL_BEM");
  // Ties a search button to PesquisaBem. The SQL comes as a function because some searches depend
  // on the item's current values and have to be built at the click, not when the page is created.
  // The last argument runs after a value is chosen and does what leaving the edit would do.
  const auto pesquisa = [this](ui::SpeedButton* b, std::function<std::string()> sql, int resultado,
                               const char* campo, std::function<void()> saida) {
    b->OnClick = [this, sql, resultado, campo, saida] {
      RunAction([&] { PesquisaBem(sql(), resultado, campo, saida); });
    };
  };
  // Wraps a constant query in the function form that pesquisa expects.
  const auto fixa = [](const char* sql) { return [sql] { return std::string(sql); }; };
  pesquisa(SpeedButton8, fixa(kSqlPesquisaBemAtivo), 2, "CODIGO_BEM", [this] { DBEdit29Exit(); });
  pesquisa(SpeedButton3, fixa(kSqlPesquisaCategoriaBem), 1, "ID_CATEGORIA_BEM",
           [this] { DBEdit22Exit(); });
  pesquisa(B_Marca, fixa(kSqlPesquisaMarcaBem), 1, "CODIGO_MARCA_BEM",
           descricao("CODIGO_MARCA_BEM"));
  pesquisa(
      SpeedButton4,
      [this] {
        // Models are limited to the item's brand, through the brand's internal id and not the code
        // shown on screen. When the id is null, -1 takes its place so that the SQL stays well
        // formed.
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
        // The enabled state of DBEdit23 tells the two cases apart: ConfiguraPatrimonio enables it
        // for operation R and disables it for A and T. Locations without a cost object are offered
        // in both cases, through the OR at the end of the WHERE clause.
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
  // The stored value is the name itself, so there is no description to look up afterwards and the
  // exit step is empty.
  pesquisa(SpeedButton6, fixa(kSqlPesquisaFuncionario), 2, "RESPONSAVEL_BEM", [] {});
  pesquisa(SpeedButton9, fixa(kSqlPesquisaBemAtivo), 2, "CODIGO_AGREGADO",
           [this] { DBEdit35Exit(); });
  b_AdicionaHistorico->OnClick = [this] { RunAction([this] { b_AdicionaHistoricoClick(); }); };
  b_ExcluiHistorico->OnClick = [this] { RunAction([this] { b_ExcluiHistoricoClick(); }); };
  b_ObjetoCustoLocalizacao->OnClick = [this] {
    RunAction([this] { cxGrid1DBTableView1CODIGO_OBJETO_CUSTOPropertiesButtonClick(); });
  };
  // Opening the series tab reads the rows again. If there are none and the item is being edited,
  // the item is stored and the rows are read a second time, because they come into being in the
  // database and not in this grid. The flag keeps tab changes made by ConfiguraPatrimonio from
  // causing a save.
  QObject::connect(pcPatrimonio, &QTabWidget::currentChanged, this, [this](int) {
    RunAction([this] {
      if (configurandoPatrimonio_ || pcPatrimonio->currentWidget() != tsSeriePlaca) return;
      AbreSeriePlaca();
      if (Q_SeriePlaca.IsEmpty() && EmEdicao(*ds_.GetDataSet())) {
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
      // One filled field is enough to skip the save; it goes ahead only when all five are empty or
      // absent.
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
  // Edits stay in the cache until AfterPost applies them, through the commands held in
  // UPD_SeriePlaca.
  Q_SeriePlaca.SetCachedUpdates(true);
  Q_SeriePlaca.SetUpdateObject(&UPD_SeriePlaca);
  entrada::ComandosTabela(UPD_SeriePlaca, "KAPRO_MAT.ITEM_ENTRADA_BEM", "ID_ITEM_ENTRADA_BEM",
                          {"SEQUENCIAL_ITEM_ENTRADA", "NUMERO_SERIE", "NUMERO_PLACA_REGISTRO"});
  // These columns are only displayed: SEQ is a row number computed by the query (ids 70, 75 and 90
  // show as 1, 2 and 3) and CODIGO_BEM comes from the joined table. Clearing their flags keeps
  // them out of the update. It is done after each open, once the fields exist.
  Q_SeriePlaca.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"SEQ", "CODIGO_BEM", "ID_BEM"}) q.FieldByName(c).ProviderFlags = 0;
  };
  // Rows can't be added or removed from the grid; Abort cancels the operation before it starts.
  Q_SeriePlaca.BeforeInsert = [](data::DataSet&) { Abort(); };
  Q_SeriePlaca.BeforeDelete = [](data::DataSet&) { Abort(); };
  Q_SeriePlaca.BeforePost = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_ITEM_ENTRADA")
        .SetValue(ds_.GetDataSet()->FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  };
  // Posting changes only the cache. ApplyUpdates sends the row to the database and CommitUpdates
  // then clears it from the pending changes, so it isn't sent again with the next row.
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
  // DESCRICAO belongs to the joined cost object table, so it must not take part in writing
  // LOCALIZACAO_BEM.
  Q_Localizacao_Bem.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("DESCRICAO").ProviderFlags = 0;
  };
  // A new row gets its key from the sequence and its link to the item right away, so the user only
  // has to give the cost object and the quantity. A row that is cancelled later still uses up a
  // sequence number.
  Q_Localizacao_Bem.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_LOCALIZACAO_BEM")
        .SetAsFloat(ProximoSequencial(conn_, "kapro_fis.sq_localizacao_bem"));
    q.FieldByName("SEQUENCIAL_ITEM_ENTRADA")
        .SetValue(ds_.GetDataSet()->FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  };
  // The description is looked up again at each post, which also covers a code typed straight into
  // the grid without the search. Only active cost objects are considered.
  Q_Localizacao_Bem.BeforePost = [this](data::DataSet& q) {
    q.FieldByName("DESCRICAO")
        .SetValue(BuscaValorCampo(conn_, "KAPRO_GER.OBJETO_CUSTO", "DESCRICAO",
                                  "CODIGO_OBJETO_CUSTO", "ATIVO = 1",
                                  q.FieldByName("CODIGO_OBJETO_CUSTO").AsVariant()));
  };
  // Runs after a post and after a delete. The change is written first and the sum is then read
  // through the connection, so the total includes the row just changed. A refusal only shows a
  // message and returns the focus to the grid; the row stays stored, which lets the user reach the
  // right total over several rows.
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

// Runs a search and puts the chosen value into one field of the item. A search closed without a
// choice returns early, before the item is put into edit state, so it leaves no change behind. The
// exit step comes last because it reads the value just stored.
void TF_Nota_Entrada_Detalhe_Item_Novo::PesquisaBem(const std::string& sql, int resultado,
                                                    const char* campo,
                                                    const std::function<void()>& saida) {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  // The description (the name for employees) is searched first.
  a.DefaultField = resultado == 1 ? 2 : 1;
  // The general rule would pick column 1 when the result is column 2. For employees column 1 is
  // the code, so the name column is set here as both the result and the search column.
  if (std::string(campo) == "RESPONSAVEL_BEM") a.DefaultField = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item)) item.Edit();
  item.FieldByName(campo).SetValue(v);
  saida();
}

// Brings the page in line with the current item and note. It reads the patrimonial control afresh,
// sets tabs and edits by operation, then opens the detail queries and applies the locks that
// depend on the note's status.
void TF_Nota_Entrada_Detalhe_Item_Novo::ConfiguraPatrimonio() {
  data::DataSet& item = *ds_.GetDataSet();
  // Showing, hiding and selecting tabs can fire currentChanged, whose handlers may store the item.
  // The flag holds them back, and the destructor of Fim clears it on every way out, exceptions
  // included.
  configurandoPatrimonio_ = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{configurandoPatrimonio_};
  patrimonio_ = entrada::LeControlePatrimonial(conn_, nota_);
  // Kept as the reference for DBEdit34Exit, which stores the item only when the initial code
  // differs from this one.
  codBemOld = item.FieldByName("CODIGO_BEM_INICIAL").AsString();
  const auto aba = [](ui::PageControl* pc, ui::TabSheet* t, bool v) {
    pc->setTabVisible(pc->indexOf(t), v);
  };
  // A copy taken before the inactive branch blanks patrimonio_.Operacao; the tests below use this
  // copy.
  const char op = patrimonio_.Operacao;
  if (!patrimonio_.Ativo) {
    aba(pcPatrimonio, tsAgregado, false);
    aba(pcLocalizacao, tsObjetoCusto, false);
    patrimonio_.Operacao = ' ';
  } else if (op == 'A' || op == 'T' || op == 'R') {
    // R works on an existing asset, chosen through DBEdit29, so the initial code, the general
    // panel and the series, depreciation and CIAP tabs are hidden and the description is
    // read-only. A and T show those parts instead and hide the existing asset's code.
    const bool r = op == 'R';
    DBEdit34->setVisible(!r);
    // The initial code can be typed only while the item has none; the same goes for the existing
    // asset's code below.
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
    // Aggregation is offered only for operation A and a converted quantity of exactly 1; a
    // quantity of 2 hides the tab.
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
  // Has to come after the branch above, which shows the depreciation tab for every A or T. Here
  // the item's own CALCULAR_DEPRECIACAO has the last word and can hide it again.
  if (patrimonio_.Ativo && op != 'R') {
    const bool depreciar = item.FieldByName("CALCULAR_DEPRECIACAO").AsFloat() == 1;
    aba(pcPatrimonio, tsDepreciacao, depreciar);
    if (!depreciar) PnlPatrimonioDepreciacao->setVisible(false);
    const Variant taxa =
        BuscaValorCampo(conn_, "KAPRO_FIS.CATEGORIA", "TAXA_DEPRECIACAO", "ID_CATEGORIA", "",
                        item.FieldByName("ID_CATEGORIA_BEM").AsVariant());
    // A category with its own rate dictates rate and useful life: with depreciation on and a
    // category rate of 10, both edits are locked. A null or zero rate leaves them open for typing.
    const bool fixa = depreciar && !taxa.IsNullOrEmpty() && taxa.AsFloat() != 0;
    DBEdit31->setEnabled(!fixa);
    DBEdit32->setEnabled(!fixa);
  }
  // An item still being inserted skips the series query; its rows are read later, when the series
  // tab is opened or the item has been stored.
  if (item.State() != data::DataSetState::Insert) AbreSeriePlaca();
  AbreLocalizacao();
  // The two grids follow different rules: status F or O stops adding and deleting locations, while
  // only F makes the series grid read-only.
  const std::string situacao = nota_.FieldByName("SITUACAO").AsString();
  b_AdicionaHistorico->setEnabled(situacao != "F" && situacao != "O");
  b_ExcluiHistorico->setEnabled(b_AdicionaHistorico->isEnabled());
  dbgSeriePlaca->SetReadOnly(situacao == "F");
}

// Closes before setting the parameter so that Open runs the query again with the current item's
// key. Call it after any save that may have changed the rows.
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

// Proposes the next free asset code when the user enters the empty edit. A code already there is
// kept, and nothing happens unless the item is being edited.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit34Enter() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!DBEdit34->Text().empty() || !EmEdicao(item)) return;
  item.FieldByName("CODIGO_BEM_INICIAL").SetAsFloat(entrada::ProximoCodigoBem(conn_));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit34Exit() {
  data::DataSet& item = *ds_.GetDataSet();
  const std::string recusa =
      entrada::ChecaCodigoBemInicial(conn_, item, nota_.FieldByName("CODIGO_EMPRESA").AsFloat());
  // A refused code puts the focus back on the edit, and Abort ends the action so that the save
  // below isn't reached.
  if (!recusa.empty()) {
    ui::MessageDlg(recusa, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    DBEdit34->setFocus();
    Abort();
  }
  // Only an item already stored and now in edit is saved here; one being inserted waits for a
  // later save. The series rows are read again because the save may have changed them.
  if (item.FieldByName("CODIGO_BEM_INICIAL").AsString() != codBemOld &&
      item.State() == data::DataSetState::Edit) {
    GravaItemPatrimonio();
    AbreSeriePlaca();
  }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit29Exit() {
  entrada::CopiaBemExistente(conn_, *ds_.GetDataSet());
}

// Applying the category can change the item, hence the edit-state test. Its result then sets the
// depreciation tab and locks the rate and useful life when the category fixes the rate, matching
// what ConfiguraPatrimonio does on load.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit22Exit() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item)) return;
  const entrada::CategoriaBem c = entrada::AplicaCategoriaBem(conn_, item);
  pcPatrimonio->setTabVisible(pcPatrimonio->indexOf(tsDepreciacao), c.Depreciar);
  DBEdit31->setEnabled(!c.TaxaFixa);
  DBEdit32->setEnabled(!c.TaxaFixa);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit31Exit() {
  if (EmEdicao(*ds_.GetDataSet())) entrada::VidaUtilDaTaxa(*ds_.GetDataSet());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit35Exit() {
  entrada::AplicaAgregado(conn_, *ds_.GetDataSet());
}

// The item is stored before the row is added, since the new row carries the item's key. The query
// is then opened again for that key, and Append triggers AfterInsert, which fills both ids.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_AdicionaHistoricoClick() {
  if (!b_AdicionaHistorico->isEnabled()) return;
  if (EmEdicao(*ds_.GetDataSet())) GravaItem();
  AbreLocalizacao();
  grdLocalizacao->setFocus();
  Q_Localizacao_Bem.Append();
}

// Fills the cost object of the current location row from a search. An empty grid with no row being
// typed has nothing to fill, so it returns; a new row not yet posted passes, because it is in edit
// state. The row isn't posted here, so the checks of AfterPost wait until the user leaves it.
void TF_Nota_Entrada_Detalhe_Item_Novo::
    cxGrid1DBTableView1CODIGO_OBJETO_CUSTOPropertiesButtonClick() {
  if (!EmEdicao(Q_Localizacao_Bem) && Q_Localizacao_Bem.IsEmpty()) return;
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = kSqlPesquisaObjetoCustoAtivo;
  a.ResultField = 2;
  const Variant codigo = pesquisa.Open(a);
  if (codigo.IsNullOrEmpty()) return;
  if (!EmEdicao(Q_Localizacao_Bem)) Q_Localizacao_Bem.Edit();
  Q_Localizacao_Bem.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(codigo);
  Q_Localizacao_Bem.FieldByName("DESCRICAO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO",
                                "ATIVO = 1", codigo));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::b_ExcluiHistoricoClick() {
  if (!b_ExcluiHistorico->isEnabled() || Q_Localizacao_Bem.IsEmpty()) return;
  // The item is stored before the question is asked, so answering No keeps the row but doesn't
  // undo that save.
  if (EmEdicao(*ds_.GetDataSet())) GravaItem();
  if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  Q_Localizacao_Bem.Delete();
}

// Stores the item only after the CIAP check accepts it. On refusal Abort also ends the calling
// handler, so steps placed after this call, such as deleting or generating instalments, don't run
// on an item that wasn't saved.
void TF_Nota_Entrada_Detalhe_Item_Novo::GravaItemPatrimonio() {
  const std::string recusa = entrada::ChecaCiapUnitario(*ds_.GetDataSet());
  if (!recusa.empty()) {
    ExibeMensagem(recusa, TtipoMensagem::erro);
    Abort();
  }
  GravaItem();
}

// Decides whether the form may leave the item: false means the user answered No to the question
// about the location total. When the page or its cost object tab is hidden there is nothing to
// check, and it returns true without distributing anything. Otherwise the cost objects are
// distributed from the stored locations.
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

// Recomputes the depreciation base when one of four input values has changed. The first call has
// nothing to compare with and only records the values, so loading an item doesn't alter it.
void TF_Nota_Entrada_Detalhe_Item_Novo::BaseDepreciacao() {
  data::DataSet& item = *ds_.GetDataSet();
  std::array<double, 4> valores{};
  size_t i = 0;
  for (const char* c :
       {"VALOR_UNITARIO_ITEM", "QUANTIDADE_UND", "VALOR_BASE_CIAP_BEM", "VALOR_UNITARIO"}) {
    const data::Field* f = item.FindField(c);
    valores[i++] = f == nullptr || f->IsNull() ? 0 : f->AsFloat();
  }
  // The last argument tells whether any value differs from the previous call: a quantity going
  // from 1 to 2 gives true, a second call with the same values gives false. The values are
  // recorded below even when the item isn't being edited, so the next comparison starts from the
  // latest ones.
  if (valoresBaseDepreciacao_ && EmEdicao(item))
    entrada::BaseDepreciacaoBem(item, entrada::LeControlePatrimonial(conn_, nota_),
                                valores != *valoresBaseDepreciacao_);
  valoresBaseDepreciacao_ = valores;
}

// Refreshes the CIAP part: page visibility, the fields meant for transfers, the generate button
// and the instalment list. The list is keyed by the item and also takes the note's entry date as
// the acquisition date. Called again after instalments are generated or removed, so that the grid
// shows the stored state.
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
  if (!EmEdicao(item)) return;
  const entrada::ControlePatrimonial c = entrada::LeControlePatrimonial(conn_, nota_);
  if (cbGerarCIAP->isChecked()) {
    item.FieldByName("GERAR_CIAP_BEM").SetAsFloat(1);
    // A transfer starts without an instalment count because the user has to choose it; the other
    // operations start with 48.
    if (c.Operacao == 'T')
      item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetValue(Variant::Null());
    else
      item.FieldByName("NUMERO_PARCELA_CIAP_BEM").SetAsFloat(48);
  } else {
    // Switching CIAP off zeroes the item's fields and stores them before the instalments are
    // deleted. If the save is refused, Abort leaves the instalments in place.
    for (const char* campo : {"GERAR_CIAP_BEM", "VALOR_BASE_CIAP_BEM", "VALOR_ORIGINAL_CIAP_BEM",
                              "NUMERO_PARCELA_CIAP_BEM"})
      item.FieldByName(campo).SetAsFloat(0);
    edtValorParcela->SetText("");
    GravaItemPatrimonio();
    entrada::ExcluiCiapItem(conn_, item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsFloat());
  }
  BaseDepreciacao();
  AbreCiap();
}

// Remembers the credit on entry so that DBValorCreditoExit can tell a real change from merely
// passing through the field.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBValorCreditoEnter() {
  valorBaseCiapOld_ = ds_.GetDataSet()->FieldByName("VALOR_BASE_CIAP_BEM").AsFloat();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBValorCreditoExit() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item)) return;
  data::Field& credito = item.FieldByName("VALOR_BASE_CIAP_BEM");
  data::Field& parcelas = item.FieldByName("NUMERO_PARCELA_CIAP_BEM");
  // Count and credit are kept consistent. A credit of 4800 with no count gets 48 instalments and,
  // through the test below, an original value of 4800. A zero credit clears the count, so the
  // original value isn't touched.
  if (credito.AsFloat() != 0 && parcelas.AsFloat() == 0) parcelas.SetAsFloat(48);
  if (credito.AsFloat() == 0) parcelas.SetValue(Variant::Null());
  if (parcelas.AsFloat() == 48)
    item.FieldByName("VALOR_ORIGINAL_CIAP_BEM").SetAsFloat(credito.AsFloat());
  // Only a changed credit resets the instalment value; otherwise a value typed by hand would be
  // lost each time the user left the field. After the reset, transfers get it recalculated from
  // the new credit.
  if (credito.AsFloat() != valorBaseCiapOld_) {
    valorBaseCiapOld_ = credito.AsFloat();
    edtValorParcela->SetText(FormatFloat(kFormatoValorParcela, 0));
    if (entrada::LeControlePatrimonial(conn_, nota_).Operacao == 'T') cbNumeroParcelaChange();
  }
  BaseDepreciacao();
}

// Shows credit divided by count, or 0 when there is no count yet, which also avoids a division by
// zero. The text has three decimals, so 1000 over 48 shows as 20.833, and for transfers this
// rounded text is what bGerarParcelasClick reads back.
void TF_Nota_Entrada_Detalhe_Item_Novo::cbNumeroParcelaChange() {
  const data::DataSet& item = *ds_.GetDataSet();
  const double parcelas = item.FieldByName("NUMERO_PARCELA_CIAP_BEM").AsFloat();
  edtValorParcela->SetText(
      FormatFloat(kFormatoValorParcela,
                  parcelas > 0 ? item.FieldByName("VALOR_BASE_CIAP_BEM").AsFloat() / parcelas : 0));
}

// With all 48 instalments the original value equals the credit and can't be typed. With fewer, an
// original equal to the credit is taken as a leftover of that rule and zeroed: a credit of 4800
// changed to 36 instalments turns an original of 4800 into 0, while a typed 6000 stays.
void TF_Nota_Entrada_Detalhe_Item_Novo::cbNumeroParcelaExit() {
  data::DataSet& item = *ds_.GetDataSet();
  if (!EmEdicao(item)) return;
  const double credito = item.FieldByName("VALOR_BASE_CIAP_BEM").AsFloat();
  data::Field& original = item.FieldByName("VALOR_ORIGINAL_CIAP_BEM");
  const bool todas = item.FieldByName("NUMERO_PARCELA_CIAP_BEM").AsFloat() == 48;
  if (auto* e = findChild<ui::DBEdit*>("dbeValorOriginalCiap")) e->SetReadOnly(todas);
  if (todas)
    original.SetAsFloat(credito);
  else if (original.AsFloat() == credito)
    original.SetAsFloat(0);
}

// Stores the item, generates the instalments, stores it again and reloads the list. The first save
// makes sure that generation starts from data that passed the CIAP check. For operations other
// than T the instalment value is passed as 0.
void TF_Nota_Entrada_Detalhe_Item_Novo::bGerarParcelasClick() {
  const entrada::ControlePatrimonial c = entrada::LeControlePatrimonial(conn_, nota_);
  if (!c.Ciap()) return;
  data::DataSet& item = *ds_.GetDataSet();
  // A value typed in the edit transfers show is used as typed.
  const double parcela = c.Operacao == 'T' ? ValorParcela(edtValorParcela->Text()) : 0;
  {
    // GerandoParcelasCiap is true only during this first save, so code that runs inside it can
    // tell it from an ordinary one. The destructor clears the flag even when the save aborts.
    struct Gerando {
      bool& flag;
      explicit Gerando(bool& f) : flag(f) { flag = true; }
      ~Gerando() { flag = false; }
    } gerando(GerandoParcelasCiap);
    GravaItemPatrimonio();
  }
  // A non-empty text is the reason for refusal; it is shown, and Abort skips the second save and
  // the reload.
  const std::string recusa = entrada::GeraParcelasCiap(conn_, item, parcela);
  if (!recusa.empty()) {
    ExibeMensagem(recusa, TtipoMensagem::erro);
    Abort();
  }
  GravaItemPatrimonio();
  AbreCiap();
}

}  // namespace kapro
