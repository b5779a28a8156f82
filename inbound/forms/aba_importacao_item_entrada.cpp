/*
 * Builds and runs the import tab of an inbound invoice item. Declaration, values and intermediary
 * fields edit the item's row directly through ds_, while the additions sit in Q_Adicao, a separate
 * query tied to the item by SEQUENCIAL_ITEM_ENTRADA. CriaAbaImportacao has to come first, as it
 * creates the controls and sets the query text that AbreImportacao then uses for the current item.
 * A search that returns a code writes it to the row and then runs the same routine as leaving the
 * box, so typed and picked codes are treated alike.
 */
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
#include "framework/forms/codigos_campo.h"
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

using entrada::tela::Aba;
using entrada::tela::BotaoPesquisa;
using entrada::tela::EmEdicao;

}  // namespace

// Creates the pages, wires their events and prepares Q_Adicao without opening it. `edit` is the
// caller's factory for bound boxes: host, control name, column and a flag. A second call would add
// another set of pages and leave the member pointers on the newer one, so it belongs to the
// building of the form and not to the change of item.
void TF_Nota_Entrada_Detalhe_Item_Novo::CriaAbaImportacao(
    const std::function<ui::DBEdit*(QWidget*, const char*, const char*, bool)>& edit) {
  PageControl2 = new ui::PageControl("PageControl2", tbImportacao);
  ui::Lay(tbImportacao, ui::Column({ui::Grow(PageControl2)}));
  const auto texto = [this](QWidget* host, const char* nome, const char* coluna) {
    auto* t = new ui::DBText(nome, host);
    t->SetDataSource(&ds_);
    t->SetDataField(coluna);
    return t;
  };
  // `itens` and `valores` pair up by position: "Aérea", fourth in the transport list, goes with
  // "4". An option inserted in one list needs its value at the same place in the other, or the
  // captions after it would stand for the wrong codes.
  const auto grupo = [this](QWidget* host, const char* nome, const char* legenda,
                            const char* coluna, const std::vector<std::string>& itens,
                            const std::vector<std::string>& valores, int colunas) {
    auto* g = new ui::DBRadioGroup(nome, legenda, host);
    g->SetItems(itens);
    g->Values = valores;
    g->SetDataSource(&ds_);
    g->SetDataField(coluna);
    if (colunas > 1) {
      // The buttons are collected before the layout is deleted. Deleting a Qt layout leaves its
      // widgets alive, and the group must be rid of the old layout before it can take the grid.
      const QList<QRadioButton*> botoes = g->findChildren<QRadioButton*>();
      delete g->layout();
      auto* grade = new QGridLayout(g);
      // Rounds up so that the last column may be short, and the loop fills downwards, column by
      // column. With 13 options in 3 columns, (13 + 2) / 3 gives 5 rows: index 5, "Ferroviária",
      // lands at row 0, column 1, and index 12, "Por reboque", at row 2, column 2.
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
  B_UF_Desembaracao = BotaoPesquisa(declaracao, "B_UF_Desembaracao", uf);
  DBEdtExportador = edit(declaracao, "DBEdtExportador", "CODIGO_FORNECEDOR_EXPORTADOR", false);
  B_exportador = BotaoPesquisa(declaracao, "B_exportador", DBEdtExportador);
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
            {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}, 3);
  rgTipoIntermediador = grupo(
      intermediador, "rgTipoIntermediador", "Tipo Intermediador", "IMPORT_TIPO_INTERMEDIADOR",
      {"Importação por conta própria", "Importação por conta e ordem", "Importação por encomenda"},
      {"1", "2", "3"}, 1);
  DBEValorAdicionalRenovacao =
      edit(intermediador, "DBEValorAdicionalRenovacao", "IMPORT_VALOR_ADICIONAL_RENOV", false);
  lblValorAdicionalRenovacao = new ui::Label(
      "lblValorAdicionalRenovacao", "Valor Adicional Renovação M. Mercante", intermediador);
  DBIntermediador = edit(intermediador, "DBIntermediador", "IMPORT_ID_ENTIDADE_INTER", false);
  b_Intermediador = BotaoPesquisa(intermediador, "b_Intermediador", DBIntermediador);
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
  // The grid is for display. Additions are changed through the three buttons and the addition
  // form, which the menu and the double-click reach as well.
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
    // The money format goes to whichever column is last, at present DESCONTO. A column appended to
    // the list above would take the format in its place.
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
  // The menu entries click the buttons instead of calling the handlers, so a shortcut follows the
  // same path as the mouse, RunAction included.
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
  // The dataset is asked of ds_ when the event fires, not captured while the page is built, so the
  // handler works on whatever dataset ds_ holds at that moment.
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
  DeclaraCodigo(conn_, Q_Adicao, "CODIGO_FORNECEDOR", "Código Fabricante", "KAPRO_MAT.FORNECEDOR",
                "CODIGO_FORNECEDOR");
  // With cached updates a posted addition stays in memory until the updates are applied, and
  // Upd_Adiciao then supplies the statements. Posting in the addition form is therefore not yet a
  // write to the table.
  Q_Adicao.SetCachedUpdates(true);
  Q_Adicao.SetUpdateObject(&Upd_Adiciao);
  // Table, key and columns for those statements. The manufacturer's name is not among them, since
  // it is shown with the addition but not stored in it.
  entrada::ComandosTabela(
      Upd_Adiciao, "KAPRO_MAT.ITEM_ENTRADA_ADICAO", "ID_ITEM_ENTRADA_ADICAO",
      {"SEQUENCIAL_ITEM_ENTRADA", "NUMERO_ADICAO", "CODIGO_FABRICANTE", "DESCONTO"});
  // Zero flags keep these two fields out of the updates, as they are not columns written to the
  // addition table. This is done after opening because the fields are looked up in the open
  // result, and it is repeated at each reopening.
  Q_Adicao.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"RAZAO_SOCIAL_FABRICANTE", "CODIGO_FORNECEDOR"})
      q.FieldByName(c).ProviderFlags = 0;
    q.FieldByName("DESCONTO").DisplayFormat = "###,###,##0.00";
  };
  // Gives the new row its own key and the link to its item before the user types anything. The
  // link is read from the item's current row, so that row must already have its
  // SEQUENCIAL_ITEM_ENTRADA.
  Q_Adicao.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_ITEM_ENTRADA_ADICAO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_ITEM_ENTRADA_ADICAO"));
    q.FieldByName("SEQUENCIAL_ITEM_ENTRADA")
        .SetValue(ds_.GetDataSet()->FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  };
  // ChecaAdicao answers with the reason for refusing the row, and an empty text lets the post go
  // on. On a refusal the message and the focus come before Abort, because Abort leaves by an
  // exception: nothing after it would run, and the row is not posted.
  Q_Adicao.BeforePost = [this](data::DataSet& q) {
    const std::string recusa = entrada::ChecaAdicao(q);
    if (recusa.empty()) return;
    ExibeMensagem(recusa, TtipoMensagem::alerta);
    F_NotaEntradaDetalheItemAdicao_Novo->setFocus();
    Abort();
  };
  // The BeforePost handler above uses this pointer, but reads it when a row is posted, so creating
  // the form after the handler is fine. It must exist before the first addition is posted.
  F_NotaEntradaDetalheItemAdicao_Novo = new TF_NotaEntradaDetalheItemAdicao_Novo(conn_, DS_Adicao);
}

// Brings the tab in line with the item now in ds_. It has to run again when the item changes,
// because the additions and the visibility of the optional fields are set here for that one item.
void TF_Nota_Entrada_Detalhe_Item_Novo::AbreImportacao() {
  data::DataSet& item = *ds_.GetDataSet();
  // The invoice's category decides, not the item. A null IMPORTACAO reads as 0, and the tab is
  // shown for "1" alone.
  const bool importacao =
      conn_
          .SelectValue(
              "SELECT /*PRG #1757*/ NVL(IMPORTACAO, 0) FROM KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
              "SEQUENCIAL_CATEGORIA_ENTRADA = :C",
              {nota_.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").AsVariant()})
          .AsString() == "1";
  // This hides the tab without skipping the rest: the additions are reopened and the optional
  // fields set even when the category is not an import one.
  PageControl1->setTabVisible(PageControl1->indexOf(tbImportacao), importacao);
  // Closed before the parameter changes, so that Open runs the query again for this item instead
  // of keeping the rows of the previous one.
  Q_Adicao.Close();
  Q_Adicao.ParamByName("SEQUENCIAL_ITEM_ENTRADA")
      .SetValue(item.FieldByName("SEQUENCIAL_ITEM_ENTRADA").AsVariant());
  Q_Adicao.Open();
  // The click handlers of the two radio groups make these same calls, so an item just opened and
  // one just edited show the same fields.
  MostraViaTransporte(entrada::EscolheViaTransporte(item));
  MostraIntermediador(entrada::EscolheTipoIntermediador(item));
}

// Label and box are switched together. Hiding them leaves the column as it is: a value already in
// IMPORT_VALOR_ADICIONAL_RENOV is not cleared here.
void TF_Nota_Entrada_Detalhe_Item_Novo::MostraViaTransporte(bool maritima) {
  DBEValorAdicionalRenovacao->setVisible(maritima);
  lblValorAdicionalRenovacao->setVisible(maritima);
}

// The search button is hidden along with the box, so the intermediary cannot be picked while its
// code is out of sight.
void TF_Nota_Entrada_Detalhe_Item_Novo::MostraIntermediador(bool mostra) {
  for (QWidget* w : std::initializer_list<QWidget*>{lbIntermediador, DBIntermediador,
                                                    b_Intermediador, DBTxtIntermediador})
    w->setVisible(mostra);
}

// The decision is taken from the item's row and not from the radio group, so the choice must have
// reached the row by the time this runs.
void TF_Nota_Entrada_Detalhe_Item_Novo::rgViaTransporteIntermediadorClick() {
  MostraViaTransporte(entrada::EscolheViaTransporte(*ds_.GetDataSet()));
}

void TF_Nota_Entrada_Detalhe_Item_Novo::rgTipoIntermediadorClick() {
  MostraIntermediador(entrada::EscolheTipoIntermediador(*ds_.GetDataSet()));
}

// Shared by leaving the box and by the search button, which calls it after setting the column.
void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit66Exit() {
  entrada::DescricaoUfDesembaraco(conn_, *ds_.GetDataSet());
}

namespace {

// The search over `sql` (first column returned, `padrao` the column searched first).
Variant Pesquisa(db::Connection& conn, QWidget* dono, const char* sql, int padrao) {
  // The dialog lives for this one call and its result is returned as it came. Callers take null or
  // empty as nothing chosen and leave the row untouched.
  TF_PesquisaGlobal2 pesquisa(&conn, dono);
  PesquisaArgs a;
  a.SQL = sql;
  a.DefaultField = padrao;
  return pesquisa.Open(a);
}

}  // namespace

// Setting the column from code does not make the box lose focus, so its exit routine is called by
// hand. Without that the new UF would skip the step that typing goes through.
void TF_Nota_Entrada_Detalhe_Item_Novo::B_UF_DesembaracaoClick() {
  const Variant uf = Pesquisa(conn_, this, entrada::kSqlPesquisaUf, 1);
  if (uf.IsNullOrEmpty()) return;
  ds_.GetDataSet()->FieldByName("UF_DESEMBARACO").SetValue(uf);
  DBEdit66Exit();
}

// The search starts on the second column, yet what comes back is the first, the code that
// CODIGO_FORNECEDOR_EXPORTADOR takes.
void TF_Nota_Entrada_Detalhe_Item_Novo::B_exportadorClick() {
  const Variant codigo = Pesquisa(conn_, this, entrada::kSqlPesquisaFornecedorAtivo, 2);
  if (codigo.IsNullOrEmpty()) return;
  ds_.GetDataSet()->FieldByName("CODIGO_FORNECEDOR_EXPORTADOR").SetValue(codigo);
  entrada::SaidaExportador(conn_, *ds_.GetDataSet());
}

// Same sequence as the exporter's search. The row is written before SaidaIntermediador, which is
// handed the dataset and not the code that was picked.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_IntermediadorClick() {
  const Variant id = Pesquisa(conn_, this, entrada::kSqlPesquisaEntidade, 2);
  if (id.IsNullOrEmpty()) return;
  ds_.GetDataSet()->FieldByName("IMPORT_ID_ENTIDADE_INTER").SetValue(id);
  entrada::SaidaIntermediador(conn_, *ds_.GetDataSet());
}

// An item being edited is saved before the addition form opens, since the new row copies the
// item's key on insertion. If the save throws, the form is not opened. An item that is not in edit
// goes straight to the new row.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_AdicionaAdicaoClick() {
  if (!b_AdicionaAdicao->isEnabled()) return;
  // The addition refers to a stored item.
  if (EmEdicao(*ds_.GetDataSet())) GravaItem();
  F_NotaEntradaDetalheItemAdicao_Novo->NovoRegistro(Q_Adicao);
}

// The double-click on the grid also ends up here, so an empty list must be turned away before the
// form is asked to edit a current row that does not exist.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_ModificaAdicaoClick() {
  if (!b_ModificaAdicao->isEnabled() || Q_Adicao.IsEmpty()) return;
  F_NotaEntradaDetalheItemAdicao_Novo->AlteraRegistro(Q_Adicao);
}

// Works on the current row of Q_Adicao, the one selected in the grid, hence the same refusal of an
// empty list.
void TF_Nota_Entrada_Detalhe_Item_Novo::b_ExcluiAdicaoClick() {
  if (!b_ExcluiAdicao->isEnabled() || Q_Adicao.IsEmpty()) return;
  F_NotaEntradaDetalheItemAdicao_Novo->ExcluiRegistro(Q_Adicao, true, 0);
}

}  // namespace kapro
