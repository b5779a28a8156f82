/*
 * Builds and runs the export tab of the invoice item dialog, where an item is tied to the inbound
 * invoices or lot-formation shipments its goods came from. Both lists read the same table, split
 * by whether SEQUENCIAL_NOTA_SAIDA is filled, and each has its own query, update object, grid and
 * edit dialog. CriaAbaExportacao wires everything and must run before the other methods, which use
 * the widgets and dialogs it creates. ConfiguraAbaExportacao then shows the pages the order
 * category allows and loads them. Button clicks go through BotaoExportacao, which saves a pending
 * item, runs the edit dialog and reloads the list.
 */
#include "standalone/U_Nota_Avulsa.h"

#include <QRadioButton>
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
#include "framework/forms/regras_avisos.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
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

// Columns of the references (tables, not the joined texts), the key first.
const char* const kColunasReferenciaEntrada[] = {
    "ID_ITEM_NOTA_EXPORTACAO",      "SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL",
    "SEQUENCIAL_ITEM_NOTA_SERVICO", "QUANTIDADE_EXPORTADA",    "NUMERO_RE"};
// Adds the shipment key to the inbound columns. That column decides which list a row belongs to,
// so leaving it out would keep it from being written and the reference would show up among the
// inbound ones.
const char* const kColunasReferenciaRemessa[] = {
    "ID_ITEM_NOTA_EXPORTACAO",      "SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL",
    "SEQUENCIAL_ITEM_NOTA_SERVICO", "QUANTIDADE_EXPORTADA",    "NUMERO_RE",
    "SEQUENCIAL_NOTA_SAIDA"};

// Creates the tab once, with its queries, row rules, grids, buttons and the two edit dialogs. No
// list is opened here.
void TF_Nota_Avulsa_Detalhe_Item::CriaAbaExportacao() {
  data::DataSource* ds = &nota_.DS_Item_Servico;
  TabSheetExport = PageControl1->AddPage("TabSheetExport", "Exportação");
  DBEditdrAWN = Edita("DBEditdrAWN", TabSheetExport, ds, "NUMERO_DRAWNBACK");
  pgExportacao = new ui::PageControl("pgExportacao", TabSheetExport);
  tbNotaEntrada =
      pgExportacao->AddPage("tbNotaEntrada", "Nota Entrada Referênciada(Exportação Indireta)");
  tbNotaSaidaRef =
      pgExportacao->AddPage("tbNotaSaidaRef", "Nota Saída Referênciada (Remessa Formação Lote)");
  Q_ItemExportacao.SetConnection(&conn_);
  // The subquery adds up the inbound quantity of the material over the whole invoice, so an
  // invoice with lines of 40 and 60 of one material shows 100. The left joins keep a reference
  // listed even when its invoice or supplier is not found.
  Q_ItemExportacao.SQL.SetText(
      "SELECT /*PRG# 4489*/ X.ID_ITEM_NOTA_EXPORTACAO, X.SEQUENCIAL_ITEM_NOTA_SERVICO, "
      "X.SEQUENCIAL_NOTA_ENTRADA, X.SEQUENCIAL_NOTA_SAIDA, X.CODIGO_MATERIAL, "
      "X.QUANTIDADE_EXPORTADA, X.NUMERO_RE, NE.NOTA_ENTRADA, NE.ESPECIE, NE.SERIE, "
      "NE.DATA_ENTRADA, NE.DATA_EMISSAO, NE.CODIGO_FORNECEDOR || '-' || FO.RAZAO_SOCIAL "
      "FORNECEDOR, (SELECT SUM(IE.QUANTIDADE) FROM KAPRO_MAT.ITEM_ENTRADA IE WHERE "
      "IE.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA AND IE.CODIGO_MATERIAL = "
      "X.CODIGO_MATERIAL) QUANTIDADE FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO X LEFT JOIN "
      "KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA LEFT "
      "JOIN KAPRO_MAT.FORNECEDOR FO ON FO.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR WHERE "
      "X.SEQUENCIAL_ITEM_NOTA_SERVICO = :SEQUENCIAL_ITEM_NOTA_SERVICO AND "
      "X.SEQUENCIAL_NOTA_SAIDA IS NULL ORDER BY X.ID_ITEM_NOTA_EXPORTACAO");
  Q_ItemExportacao.SetCachedUpdates(true);
  Q_ItemExportacao.SetUpdateObject(&Upd_ItemExportacao);
  DefineAtualizacao(Upd_ItemExportacao, "KAPRO_MAT.ITEM_NOTA_EXPORTACAO", "ID_ITEM_NOTA_EXPORTACAO",
                    kColunasReferenciaEntrada, NuncaZero);
  // No SQL is set here: AbreExportacao writes this query's text at each opening.
  Q_ItemExportacaoSaida.SetConnection(&conn_);
  Q_ItemExportacaoSaida.SetCachedUpdates(true);
  Q_ItemExportacaoSaida.SetUpdateObject(&upt_ItemExportacaoSaida);
  DefineAtualizacao(upt_ItemExportacaoSaida, "KAPRO_MAT.ITEM_NOTA_EXPORTACAO",
                    "ID_ITEM_NOTA_EXPORTACAO", kColunasReferenciaRemessa, NuncaZero);
  for (data::Query* q : {&Q_ItemExportacao, &Q_ItemExportacaoSaida}) {
    q->AfterOpen = [](data::DataSet& r) {
      for (const char* c : {"QUANTIDADE_EXPORTADA", "QUANTIDADE"})
        r.FieldByName(c).DisplayFormat = "###,###0.000";
    };
    // A new reference takes its own key, the current item's key and the material of the item's
    // product. They are read from MainTable at the moment of insertion, so the item dialog must be
    // positioned on the right item by then.
    q->AfterInsert = [this](data::DataSet& r) {
      const ChavesReferencia chaves = NovaReferenciaExportacao(
          conn_, MainTable->FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").Value(),
          MainTable->FieldByName("CODIGO_PRODUTO").Value());
      r.FieldByName("ID_ITEM_NOTA_EXPORTACAO").SetValue(chaves.ID_ITEM_NOTA_EXPORTACAO);
      r.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").SetValue(chaves.SEQUENCIAL_ITEM_NOTA_SERVICO);
      r.FieldByName("CODIGO_MATERIAL").SetValue(chaves.CODIGO_MATERIAL);
    };
  }
  // Packs the row for the refusal rules. The inbound query has no QUANTIDADE_LOTE column, so
  // FindField tests for it and Null stands in.
  auto referencia = [](data::DataSet& r) {
    return ReferenciaExportacao{
        r.FieldByName("NUMERO_RE").Value(), r.FieldByName("QUANTIDADE_EXPORTADA").Value(),
        r.FindField("QUANTIDADE_LOTE") ? r.FieldByName("QUANTIDADE_LOTE").Value()
                                       : Variant::Null()};
  };
  // Refuses an inbound reference before it is posted and moves focus to the field at fault.
  Q_ItemExportacao.BeforePost = [this, referencia](data::DataSet& r) {
    const auto recusa = RecusaReferenciaEntrada(referencia(r));
    if (!recusa) return;
    ui::MessageDlg(recusa->Mensagem, MsgDlgType::Error, {ModalResult::Ok});
    // The dialog is created further down; the member pointer is read when a row is posted, not
    // when this handler is assigned.
    TF_Nota_Avulsa_Detalhe_item_exportacao& f = *F_Nota_Avulsa_Detalhe_item_exportacao;
    ui::DBEdit* campo = recusa->Campo == CampoReferencia::NumeroRE ? f.DBEditRE : f.DBEditqtd;
    // Focus moves just when the field can take it, since a post may also happen while the dialog
    // is not on screen.
    if (campo->isVisible() && campo->isEnabled()) campo->setFocus();
    Abort();
  };
  // The shipment rules name no field, so this handler shows the message and stops the post without
  // moving focus.
  Q_ItemExportacaoSaida.BeforePost = [referencia](data::DataSet& r) {
    const auto recusa = RecusaReferenciaRemessa(referencia(r));
    if (!recusa) return;
    ui::MessageDlg(recusa->Mensagem, MsgDlgType::Error, {ModalResult::Ok});
    Abort();
  };
  // Builds either grid from one layout; the parameters carry the columns and captions that differ.
  // The grids are read-only, so changes go through the buttons and their dialogs.
  auto grade = [](const char* nome, QWidget* pai, data::DataSource* fonte, const char* numero,
                  const char* pessoa, const char* legendaPessoa, const char* emissao,
                  const char* quantidade, const char* legendaQuantidade,
                  const char* legendaExportada) {
    auto* g = new ui::CxGrid(nome, std::string(nome) + "DBTableView1", pai);
    g->View->SetReadOnly(true);
    g->View->SetDataSource(fonte);
    ui::GridColumn exportada = Col("QUANTIDADE_EXPORTADA", legendaExportada, 95, "###,###0.000");
    // The footer total can be held against the item quantity, which ValidaQuantidadeExportada
    // requires it to match.
    exportada.Footer = ui::Summary::Sum;
    exportada.FooterFormat = " ,0.000;- ,0.000";
    g->View->SetColumns({Col("ESPECIE", "Espécie", 56), Col("SERIE", "Série", 40),
                         Col(numero, "Documento", 70), Col(pessoa, legendaPessoa, 150),
                         Col(emissao, "Emissão", 80),
                         Col(quantidade, legendaQuantidade, 80, "###,###0.000"), exportada,
                         Col("NUMERO_RE", "Nro. RE", 105)});
    g->ShowFooter = true;
    return g;
  };
  grdNotaEntrada =
      grade("grdNotaEntrada", tbNotaEntrada, &DS_ItemExportacao, "NOTA_ENTRADA", "FORNECEDOR",
            "Fornecedor", "DATA_ENTRADA", "QUANTIDADE", "Qtd. Compra", "Qtd. Exportada");
  grdNotaSaida =
      grade("grdNotaSaida", tbNotaSaidaRef, &ds_ItemExportacaoSaida, "NOTA_SAIDA", "CLIENTE",
            "Cliente", "DATA_EMISSAO", "QUANTIDADE_LOTE", "Qtde Lote", "Qtde Exportada");
  btnincluiNEEXP =
      new ui::SpeedButton("btnincluiNEEXP", "Inclui", tbNotaEntrada, "Inclui Nota Referenciada");
  btnAlteraItemExp = new ui::SpeedButton("btnAlteraItemExp", "Altera", tbNotaEntrada,
                                         "Altera Nota Relacionada de exportação");
  btnexcluiItemExp = new ui::SpeedButton("btnexcluiItemExp", "Exclui", tbNotaEntrada,
                                         "Exclui Nota Relacionada de Exportação");
  btnAddNFRemessaLote = new ui::SpeedButton("btnAddNFRemessaLote", "Inclui", tbNotaSaidaRef,
                                            "Inclui Nota Referenciada de Remessa");
  btnAlterarSaidaRef = new ui::SpeedButton("btnAlterarSaidaRef", "Altera", tbNotaSaidaRef,
                                           "Altera Nota Relacionada de Remessa");
  btnExcluirRemessaLote = new ui::SpeedButton("btnExcluirRemessaLote", "Exclui", tbNotaSaidaRef,
                                              "Exclui Nota Relacionada de Remessa");
  // One table links each button to its list and to a command: 0 includes, 1 changes, 2 deletes.
  // BotaoExportacao interprets the same numbers.
  const struct {
    ui::SpeedButton* botao;
    bool entrada;
    int comando;
  } botoes[] = {{btnincluiNEEXP, true, 0},      {btnAlteraItemExp, true, 1},
                {btnexcluiItemExp, true, 2},    {btnAddNFRemessaLote, false, 0},
                {btnAlterarSaidaRef, false, 1}, {btnExcluirRemessaLote, false, 2}};
  for (const auto& b : botoes)
    b.botao->OnClick = [this, e = b.entrada, c = b.comando] {
      RunAction([this, e, c] { BotaoExportacao(e, c); });
    };
  // A double-click on a shipment row does the same as its "Altera" button.
  grdNotaSaida->View->OnDblClick = [this] { RunAction([this] { BotaoExportacao(false, 1); }); };
  ui::Lay(tbNotaEntrada,
          ui::Row({ui::Grow(grdNotaEntrada), ui::Column({btnincluiNEEXP, btnAlteraItemExp,
                                                         btnexcluiItemExp, ui::Stretch()})}));
  ui::Lay(tbNotaSaidaRef,
          ui::Row({ui::Grow(grdNotaSaida), ui::Column({btnAddNFRemessaLote, btnAlterarSaidaRef,
                                                       btnExcluirRemessaLote, ui::Stretch()})}));
  ui::Lay(TabSheetExport,
          ui::Column({ui::Fields({{"lblDrawnback", "Drawnback", {ui::Chars(DBEditdrAWN, 20)}}}),
                      ui::Grow(pgExportacao)}));
  // Switching pages reloads the list now in front. The flag holds this back while
  // ConfiguraAbaExportacao shows and hides tabs, because that can change the current tab too.
  QObject::connect(pgExportacao, &QTabWidget::currentChanged, this, [this] {
    if (referenciasExportacao_)
      RunAction([this] { AbreExportacao(pgExportacao->ActivePage() == tbNotaEntrada); });
  });
  F_Nota_Avulsa_Detalhe_item_exportacao = new TF_Nota_Avulsa_Detalhe_item_exportacao(conn_, *this);
  F_NotaAvulsaDetalheItemExportacaoRemessa =
      new TF_NotaAvulsaDetalheItemExportacaoRemessa(conn_, *this);
}

// Applies the order category of the invoice to the tab. A page without references is possible: the
// tab then shows the drawback field alone.
void TF_Nota_Avulsa_Detalhe_Item::ConfiguraAbaExportacao() {
  // The avulsa:: prefix is needed: inside the class, the member of the same name hides the free
  // function.
  const AbaExportacao aba = avulsa::ConfiguraAbaExportacao(
      conn_, nota_.Lista().Q_Nota_Saida.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value());
  // Switched off before the tabs change, so the page-change handler stays quiet; each permitted
  // list is opened once below, and the flag gets its final value last.
  referenciasExportacao_ = false;
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetExport), aba.Pagina);
  pgExportacao->setVisible(aba.Referencias);
  pgExportacao->setTabVisible(pgExportacao->indexOf(tbNotaEntrada), aba.Entrada);
  pgExportacao->setTabVisible(pgExportacao->indexOf(tbNotaSaidaRef), aba.Remessa);
  if (aba.Entrada) AbreExportacao(true);
  if (aba.Remessa) AbreExportacao(false);
  referenciasExportacao_ = aba.Pagina && aba.Referencias;
}

// Opens or reloads one list for the current item. Closing first makes the query run again with the
// present item key and data.
void TF_Nota_Avulsa_Detalhe_Item::AbreExportacao(bool entrada) {
  data::Query& q = entrada ? Q_ItemExportacao : Q_ItemExportacaoSaida;
  q.Close();
  // The lot balance reads the lot-formation CFOPs as they stand now.
  if (!entrada)
    q.SQL.SetText(
        "SELECT /*PRG# 4489*/ X.ID_ITEM_NOTA_EXPORTACAO, X.SEQUENCIAL_ITEM_NOTA_SERVICO, "
        "X.SEQUENCIAL_NOTA_ENTRADA, X.SEQUENCIAL_NOTA_SAIDA, X.CODIGO_MATERIAL, "
        "X.QUANTIDADE_EXPORTADA, X.NUMERO_RE, NSX.NOTA_SAIDA, NSX.ESPECIE, NSX.SERIE, "
        "NSX.DATA_SAIDA, NSX.DATA_EMISSAO, NSX.CODIGO_CLIENTE || '-' || CLX.RAZAO_SOCIAL CLIENTE, "
        "INX.QUANTIDADE, " +
        SqlSaldoLoteRemessa(conn_, "X.SEQUENCIAL_NOTA_SAIDA", "X.CODIGO_MATERIAL",
                            "X.ID_ITEM_NOTA_EXPORTACAO") +
        " QUANTIDADE_LOTE FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO X JOIN KAPRO_MAT.ITEM_NOTA_SERVICO "
        "INX ON INX.SEQUENCIAL_ITEM_NOTA_SERVICO = X.SEQUENCIAL_ITEM_NOTA_SERVICO LEFT JOIN "
        "KAPRO_MAT.NOTA_SAIDA NSX ON NSX.SEQUENCIAL_NOTA_SAIDA = X.SEQUENCIAL_NOTA_SAIDA LEFT JOIN "
        "KAPRO_FIN.CLIENTE CLX ON CLX.CODIGO_CLIENTE = NSX.CODIGO_CLIENTE WHERE "
        "X.SEQUENCIAL_ITEM_NOTA_SERVICO = :SEQUENCIAL_ITEM_NOTA_SERVICO AND "
        "X.SEQUENCIAL_NOTA_SAIDA IS NOT NULL ORDER BY NSX.DATA_EMISSAO, X.ID_ITEM_NOTA_EXPORTACAO");
  // Bound after the text is set, because the shipment query takes its parameter from the SQL
  // written just above.
  q.ParamByName("SEQUENCIAL_ITEM_NOTA_SERVICO")
      .SetAsFloat(Numero(*MainTable, "SEQUENCIAL_ITEM_NOTA_SERVICO"));
  q.Open();
}

// Runs one command on one list. Including works on an empty list, while changing and deleting need
// a row and return quietly without one.
void TF_Nota_Avulsa_Detalhe_Item::BotaoExportacao(bool entrada, int comando) {
  data::Query& itens = *MainTable;
  // A reference points at the item's key, so an item still being edited is saved first. The key is
  // read before Grava() because saving may move the current row; Locate returns to the item and
  // Edit restores the state the user was in.
  if (Editando(itens)) {
    const Variant chave = itens.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").Value();
    Grava();
    itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {chave});
    itens.Edit();
  }
  data::Query& lista = entrada ? Q_ItemExportacao : Q_ItemExportacaoSaida;
  if (!lista.Active()) AbreExportacao(entrada);
  if (comando != 0 && lista.IsEmpty()) return;
  // The cast gives both branches the common base type, which the conditional needs because the two
  // dialogs are different classes.
  TF_DetailGrid5& f = entrada ? static_cast<TF_DetailGrid5&>(*F_Nota_Avulsa_Detalhe_item_exportacao)
                              : *F_NotaAvulsaDetalheItemExportacaoRemessa;
  if (comando == 0)
    f.NovoRegistro(lista);
  else if (comando == 1)
    f.AlteraRegistro(lista);
  else
    f.ExcluiRegistro(lista, true, 0);
  // The reload brings in the joined texts, and for shipments the lot balance, which posting a row
  // does not recalculate.
  AbreExportacao(entrada);
}

// Stops the save when the references do not add up to the item quantity. Items whose category uses
// no references, or whose export tab is hidden, pass unchecked.
void TF_Nota_Avulsa_Detalhe_Item::ValidaQuantidadeExportada() {
  if (!referenciasExportacao_ || !PageControl1->isTabVisible(PageControl1->indexOf(TabSheetExport)))
    return;
  data::DataSet& q = *MainTable;
  const auto recusa = RecusaQuantidadeExportada(
      conn_, q.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").Value(),
      QuantidadeItem(LeItem(q), EmpresaAgri(conn_, nota_.Lista().Q_Nota_Saida)));
  if (!recusa) return;
  ui::MessageDlg(*recusa, MsgDlgType::Error, {ModalResult::Ok});
  Abort();
}

}  // namespace kapro::avulsa
