/*
 * Maintains the reasons for a goods return in a list with a detail form, and lets the shipped
 * quantities of an order's items be corrected by hand. The list form owns the query and its update
 * SQL; the detail form binds its controls to that same dataset, so both work on one current
 * record, and closing the detail runs the list query again. The manual quantity form takes its
 * first order and its search from key 0 of KAPRO.CLAUSULA_IN, which has to be filled before the
 * form is shown, and writes a row to the table as soon as it is posted. The registrations at the
 * end let the forms be opened by name.
 */
#include "standalone/U_MotivoDevolucao.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro::avulsa {

namespace {

ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

ui::DBEdit* Edita(const std::string& nome, QWidget* pai, data::DataSource* ds,
                  const std::string& campo) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(ds);
  e->SetDataField(campo);
  return e;
}

// Null and 0 both read "Não" and any other number "Sim", the same rule as the CASE columns of the
// list query, so a row reads alike before and after it is fetched again.
const char* SimNao(const data::Field& f) {
  return !f.IsNull() && f.AsFloat() != 0 ? "Sim" : "Não";
}

// The orders a return entered (key 0 of the list table).
const char* const kPedidosDevolucao =
    "FROM KAPRO_VEN.PEDIDO P LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE "
    "WHERE P.SEQUENCIAL_PEDIDO IN (SELECT L.NUMERO FROM KAPRO.CLAUSULA_IN L WHERE L.CHAVE = 0)";

}  // namespace

// The list is kept by reference and its data source is bound here, so it must outlive this form.
// The list creates the form at the end of its own constructor, once the query is set up.
TF_MotivoDevolucaoDetalhe::TF_MotivoDevolucaoDetalhe(db::Connection& conn,
                                                     TF_MotivoDevolucao& lista, QWidget* owner)
    : TF_DetailGrid2(owner), Q_Setor(&conn), lista_(lista) {
  setObjectName("F_MotivoDevolucaoDetalhe");
  SetCaption("Motivo Devolução Detalhe");
  resize(520, 250);
  data::DataSource* ds = &lista_.DS_MotivoDevolucao;
  DBEditCodigo = Edita("DBEditCodigo", Client(), ds, "CODIGO_MOTIVO_DEVOLUCAO_VENDA");
  // The code is the key: it is filled from a sequence on insert, and the update statement uses it
  // only to find the row.
  DBEditCodigo->SetReadOnly(true);
  DBEditDescricao = Edita("DBEditDescricao", Client(), ds, "DESCRICAO");
  DBEditDescricao->setMaxLength(100);
  ckQuebraPeso = new ui::DBCheckBox("ckQuebraPeso", "Quebra de Peso", Client());
  ckConfirmarMotivo =
      new ui::DBCheckBox("ckConfirmarMotivo", "Confirmar Motivo na Recepção Física", Client());
  ckAtivo = new ui::DBCheckBox("ckAtivo", "Ativo", Client());
  for (auto [c, campo] :
       {std::pair{ckQuebraPeso, "QUEBRA_PESO"}, std::pair{ckConfirmarMotivo, "CONFIRMAR_MOTIVO"},
        std::pair{ckAtivo, "ATIVO"}}) {
    c->SetDataSource(ds);
    c->SetDataField(campo);
  }
  Q_Setor.SQL.SetText(
      "SELECT ID_SETOR_OCORRENCIA_DEVOLUCAO, DESCRICAO FROM "
      "KAPRO_VEN.SETOR_OCORRENCIA_DEVOLUCAO ORDER BY DESCRICAO");
  cbSetor = new ui::DBLookupComboBox("cbSetor", Client());
  cbSetor->SetDataSource(ds);
  cbSetor->SetDataField("ID_SETOR_OCORRENCIA_DEVOLUCAO");
  cbSetor->SetList(&DS_Setor, "ID_SETOR_OCORRENCIA_DEVOLUCAO", "DESCRICAO");
  ui::Lay(Client(),
          ui::Column({ui::Fields({{"lblCodigo", "Código", {ui::Chars(DBEditCodigo, 8)}},
                                  {"lblDescricao", "Descrição", {ui::Chars(DBEditDescricao, 40)}},
                                  {"lblSetor", "Setor Ocorrência", {ui::Chars(cbSetor, 30)}}}),
                      ckQuebraPeso, ckConfirmarMotivo, ckAtivo, ui::Stretch()}));
  FirstTabField = DBEditDescricao;
}

TF_MotivoDevolucaoDetalhe::~TF_MotivoDevolucaoDetalhe() {
  // Has to run in the destructor body, while DS_Setor, which cbSetor points to, still exists; the
  // members are destroyed after it.
  DestroyControls();
}

void TF_MotivoDevolucaoDetalhe::FormShow() {
  TF_DetailGrid2::FormShow();
  // Closing first makes the query run again, so sectors added since the last showing appear in the
  // combo.
  Q_Setor.Close();
  Q_Setor.Open();
  // A weight break once stored stays one.
  data::DataSet& m = lista_.Q_MotivoDevolucao;
  // Only an existing row holding exactly 1 is locked; a new row, a null or a 0 leaves the box
  // free. The value is read once on showing, so a box ticked by mistake can still be cleared
  // before the form is closed.
  const bool quebra = m.State() == data::DataSetState::Edit &&
                      !m.FieldByName("QUEBRA_PESO").IsNull() &&
                      m.FieldByName("QUEBRA_PESO").AsFloat() == 1;
  // Set both ways because one detail form serves all rows: after a locked reason, the next one has
  // to get the box back.
  ckQuebraPeso->setEnabled(!quebra);
}

void TF_MotivoDevolucaoDetalhe::FormClose(ui::CloseAction& action) {
  TF_DetailGrid2::FormClose(action);
  // caNone means the form stays open, so its sector list must stay open too and the list must not
  // be queried again under the record being edited.
  if (action == ui::CloseAction::caNone) return;
  Q_Setor.Close();
  // Runs the current filter again: a reason just made inactive drops out of the "Ativo" list.
  lista_.AbreMotivos();
}

TF_MotivoDevolucao::TF_MotivoDevolucao(db::Connection& conn, QWidget* owner)
    : TF_EntryGrid2(owner), Q_MotivoDevolucao(&conn), conn_(conn) {
  setObjectName("F_MotivoDevolucao");
  SetCaption("Motivo Devolução");
  resize(640, 420);
  // The two CASE texts and the columns from GERA_ENTRADA_ESTOQUE to INSTRUCAO_COBRANCA_SEM_ENVIO
  // are only read: neither the insert nor the update below writes them. A row whose ATIVO is null
  // matches neither filter value.
  Q_MotivoDevolucao.SQL.SetText(
      "SELECT /*PRG#5134*/ M.CODIGO_MOTIVO_DEVOLUCAO_VENDA, M.DESCRICAO, M.QUEBRA_PESO, "
      "M.CONFIRMAR_MOTIVO, M.ID_SETOR_OCORRENCIA_DEVOLUCAO, M.ATIVO, M.GERA_ENTRADA_ESTOQUE, "
      "M.EFETUA_ABATIMENTO_TITULO, M.CODIGO_BAIXA_DEVOLUCAO, M.DEDUZIR_COTA_VENDA, "
      "M.GERA_DEBITO_COMISSAO_AGENTE, M.INSTRUCAO_COBRANCA_COM_ENVIO, "
      "M.INSTRUCAO_COBRANCA_SEM_ENVIO, CASE WHEN NVL(M.QUEBRA_PESO, 0) <> 0 THEN 'Sim' ELSE "
      "'Não' END AS DESCRICAO_QUEBRA_PESO, CASE WHEN NVL(M.CONFIRMAR_MOTIVO, 0) <> 0 THEN 'Sim' "
      "ELSE 'Não' END AS DESCRICAO_CONFIRMAR FROM KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA M "
      "WHERE M.CODIGO_MOTIVO_DEVOLUCAO_VENDA IS NOT NULL AND M.ATIVO = :ATIVO "
      "ORDER BY M.CODIGO_MOTIVO_DEVOLUCAO_VENDA");
  // A post changes only the cache; the three statements below reach the table when the updates are
  // applied.
  Q_MotivoDevolucao.SetCachedUpdates(true);
  Q_MotivoDevolucao.SetUpdateObject(&Upd_MotivoDevolucao);
  // The reason's code also keys it for the occurrence reports.
  Upd_MotivoDevolucao.InsertSQL.SetText(
      "INSERT /*PRG#5134*/ INTO KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA (ID_MOTIVO_DEVOLUCAO_VENDA, "
      "CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, QUEBRA_PESO, CONFIRMAR_MOTIVO, "
      "ID_SETOR_OCORRENCIA_DEVOLUCAO, ATIVO) VALUES (:CODIGO_MOTIVO_DEVOLUCAO_VENDA, "
      ":CODIGO_MOTIVO_DEVOLUCAO_VENDA, :DESCRICAO, :QUEBRA_PESO, :CONFIRMAR_MOTIVO, "
      ":ID_SETOR_OCORRENCIA_DEVOLUCAO, :ATIVO)");
  Upd_MotivoDevolucao.ModifySQL.SetText(
      "UPDATE /*PRG#5134*/ KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA SET DESCRICAO = :DESCRICAO, "
      "QUEBRA_PESO = :QUEBRA_PESO, CONFIRMAR_MOTIVO = :CONFIRMAR_MOTIVO, "
      "ID_SETOR_OCORRENCIA_DEVOLUCAO = :ID_SETOR_OCORRENCIA_DEVOLUCAO, ATIVO = :ATIVO "
      "WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = :OLD_CODIGO_MOTIVO_DEVOLUCAO_VENDA");
  Upd_MotivoDevolucao.DeleteSQL.SetText(
      "DELETE /*PRG#5134*/ FROM KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA "
      "WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = :OLD_CODIGO_MOTIVO_DEVOLUCAO_VENDA");
  // The key is drawn as soon as the row is inserted, so a cancelled insert leaves a gap in the
  // codes. The two texts are set by hand because the database computes them only for fetched rows.
  Q_MotivoDevolucao.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("CODIGO_MOTIVO_DEVOLUCAO_VENDA")
        .SetAsFloat(ProximoSequencial(conn_, "Kapro_Ven.Sq_Motivo_Devolucao_Venda"));
    q.FieldByName("QUEBRA_PESO").SetAsFloat(0);
    q.FieldByName("CONFIRMAR_MOTIVO").SetAsFloat(1);
    q.FieldByName("DESCRICAO_CONFIRMAR").SetAsString("Sim");
    q.FieldByName("DESCRICAO_QUEBRA_PESO").SetAsString("Não");
    q.FieldByName("ATIVO").SetAsFloat(1);
  };
  // Keeps the texts in step with the flags, as the CASE columns are not computed again on a post.
  // Changing QUEBRA_PESO from 0 to 1 turns "Não" into "Sim" in the grid without a new fetch.
  Q_MotivoDevolucao.BeforePost = [](data::DataSet& q) {
    q.FieldByName("DESCRICAO_QUEBRA_PESO").SetAsString(SimNao(q.FieldByName("QUEBRA_PESO")));
    q.FieldByName("DESCRICAO_CONFIRMAR").SetAsString(SimNao(q.FieldByName("CONFIRMAR_MOTIVO")));
  };
  MainTable = &Q_MotivoDevolucao;
  rdgAtivos = new ui::RadioGroup("rdgAtivos", "", Client());
  rdgAtivos->SetItems({"Ativo", "Inativo"});
  rdgAtivos->SetItemIndex(0);
  // Assigned after the starting index, so that setting the index cannot run AbreMotivos, which
  // uses DBGrid1, before the grid exists.
  rdgAtivos->OnClick = [this] { RunAction([this] { AbreMotivos(); }); };
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(&DS_MotivoDevolucao);
  DBGrid1->SetColumns({Col("CODIGO_MOTIVO_DEVOLUCAO_VENDA", "Código", 70),
                       Col("DESCRICAO", "Descrição", 300),
                       Col("DESCRICAO_QUEBRA_PESO", "Quebra de Peso", 100),
                       Col("DESCRICAO_CONFIRMAR", "Confirmar Motivo", 110)});
  DBGrid1->OnDblClick = [this] { B_Altera->Click(); };
  Grid = DBGrid1;
  ui::Lay(Client(), ui::Column({ui::Row({rdgAtivos, ui::Stretch()}), ui::Grow(DBGrid1)}));
  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(); }); };
  // The list still opens when the detail form cannot be built; the null pointer then makes new,
  // change and delete do nothing.
  try {
    F_MotivoDevolucaoDetalhe = new TF_MotivoDevolucaoDetalhe(conn_, *this, this);
  } catch (const std::exception&) {
    F_MotivoDevolucaoDetalhe = nullptr;
  }
}

TF_MotivoDevolucao::~TF_MotivoDevolucao() {
  Q_MotivoDevolucao.Close();
  // Cleared because the query is a member of this class and is already gone when the base
  // destructor runs.
  MainTable = nullptr;
  DestroyControls();
}

void TF_MotivoDevolucao::FormShow() {
  TF_EntryGrid2::FormShow();
  AbreMotivos();
}

void TF_MotivoDevolucao::AbreMotivos() {
  Q_MotivoDevolucao.Close();
  // Index 1, "Inativo", asks for 0; any other index, even none selected, asks for the active
  // reasons.
  Q_MotivoDevolucao.ParamByName("ATIVO").SetAsFloat(rdgAtivos->ItemIndex() == 1 ? 0 : 1);
  Q_MotivoDevolucao.Open();
  // The grid may be hidden here, as when the detail registration below calls FormShow without
  // showing the list.
  if (DBGrid1->isVisible()) DBGrid1->setFocus();
}

void TF_MotivoDevolucao::B_NovoClick() {
  if (F_MotivoDevolucaoDetalhe) F_MotivoDevolucaoDetalhe->NovoRegistro(Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::B_AlteraClick() {
  // Change and delete need a current row, so a closed or empty list ends them quietly; a new
  // reason can be entered on an empty list.
  if (!F_MotivoDevolucaoDetalhe || !Q_MotivoDevolucao.Active() || Q_MotivoDevolucao.IsEmpty())
    return;
  F_MotivoDevolucaoDetalhe->AlteraRegistro(Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::B_ExcluiClick() {
  if (!F_MotivoDevolucaoDetalhe || !Q_MotivoDevolucao.Active() || Q_MotivoDevolucao.IsEmpty())
    return;
  F_MotivoDevolucaoDetalhe->ExcluiRegistro(Q_MotivoDevolucao);
}

TF_DevolucaoExportacaoProdutosManual::TF_DevolucaoExportacaoProdutosManual(db::Connection& conn,
                                                                           QWidget* owner)
    : TF_Single_Form(owner), Q_Item_Pedido(&conn), conn_(conn) {
  setObjectName("F_DevolucaoExportacaoProdutosManual");
  SetCaption("Exportação dos Produtos Expedidos - Manual");
  resize(640, 400);
  EditPedido = ui::Chars(new ui::Edit("EditPedido", Client()), 10);
  b_pedido = new ui::SpeedButton("b_pedido", "", Client(), "Pesquisa assessores");
  ui::SetGlyph(b_pedido, ui::Glyph::Search);
  Label4 = new ui::Label("Label4", "", Client());
  EditPedido->OnExit = [this] { RunAction([this] { EditPedidoExit(); }); };
  EditPedido->OnKeyDown = [this](int& key, int) {
    // Qt reports the main Enter key and the keypad one as different keys; both load the order as
    // leaving the field does.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) RunAction([this] { EditPedidoExit(); });
  };
  b_pedido->OnClick = [this] { RunAction([this] { b_pedidoClick(); }); };
  Q_Item_Pedido.SQL.SetText(
      "SELECT P.CODIGO_PRODUTO, P.NOME AS DESCRICAO, I.SEQUENCIAL_ITEM AS "
      "SEQUENCIAL_ITEM_PEDIDO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO, I.QUANTIDADE_FATURAR "
      "FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
      "I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ORDER BY "
      "P.CODIGO_PRODUTO");
  Q_Item_Pedido.SetCachedUpdates(true);
  Q_Item_Pedido.SetUpdateObject(&Upd_Item_Pedido);
  // The quantity to invoice follows the shipped one: correcting 10 to 8 stores 8 in both columns.
  // The row is found by the alias SEQUENCIAL_ITEM_PEDIDO, so the select must keep that name.
  Upd_Item_Pedido.ModifySQL.SetText(
      "UPDATE KAPRO_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = :QUANTIDADE_EXPEDIDO, "
      "QUANTIDADE_PESO = :QUANTIDADE_PESO, QUANTIDADE_FATURAR = :QUANTIDADE_EXPEDIDO "
      "WHERE SEQUENCIAL_ITEM = :OLD_SEQUENCIAL_ITEM_PEDIDO");
  // The list cannot grow.
  Q_Item_Pedido.BeforeInsert = [](data::DataSet&) { Abort(); };
  // Each posted row goes to the table at once. CommitUpdates then empties the cache, so the next
  // post does not send the same row again.
  Q_Item_Pedido.AfterPost = [](data::DataSet& q) {
    q.ApplyUpdates();
    q.CommitUpdates();
  };
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetDataSource(&DS_Item_Pedido);
  ui::GridColumn quantidade = Col("QUANTIDADE_EXPEDIDO", "Quantidade", 100, ",0.00");
  ui::GridColumn peso = Col("QUANTIDADE_PESO", "Peso", 100, ",0.00");
  quantidade.Editable = peso.Editable = true;
  DBGrid1->SetColumns(
      {Col("CODIGO_PRODUTO", "Código", 80), Col("DESCRICAO", "Produto", 260), quantidade, peso});
  ui::Lay(Client(), ui::Column({ui::Row({ui::Caption("Label1", "Pedido"), EditPedido, b_pedido,
                                         ui::Grow(Label4)}),
                                ui::Grow(DBGrid1)}));
  BindSingleFormEvents(this);
  // A row still in edit when the form closes is posted and so written.
  OnClose = [this](ui::CloseAction&) { RunAction([this] { GravaPendente(); }); };
}

TF_DevolucaoExportacaoProdutosManual::~TF_DevolucaoExportacaoProdutosManual() {
  DestroyControls();
}

// Post fires AfterPost, which writes the row. Before the first order is loaded the dataset is not
// in Edit, so the call does nothing.
void TF_DevolucaoExportacaoProdutosManual::GravaPendente() {
  if (Q_Item_Pedido.State() == data::DataSetState::Edit) Q_Item_Pedido.Post();
}

void TF_DevolucaoExportacaoProdutosManual::FormShow() {
  // MIN over no orders gives null; the field then shows 0 and EditPedidoExit returns without
  // loading items.
  const Variant primeiro =
      conn_.SelectValue(std::string("SELECT MIN(P.SEQUENCIAL_PEDIDO) ") + kPedidosDevolucao);
  EditPedido->SetText(primeiro.IsNullOrEmpty() ? "0" : FormatFloat("0", primeiro.AsFloat()));
  EditPedidoExit();
}

void TF_DevolucaoExportacaoProdutosManual::EditPedidoExit() {
  // Must come before the Close below, which would drop an unposted edit. It also comes before the
  // early returns, so the edit is kept even if the number typed is not valid.
  GravaPendente();
  // Text that is not a number counts as 0, which leaves the order on screen as it was.
  const double pedido = StrToFloatDef(RetiraEspacos(EditPedido->Text()), 0);
  if (pedido == 0) return;
  const Variant cliente = conn_.SelectValue(
      "SELECT C.RAZAO_SOCIAL FROM KAPRO_VEN.PEDIDO P INNER JOIN KAPRO_FIN.CLIENTE C ON "
      "C.CODIGO_CLIENTE = P.CODIGO_CLIENTE WHERE P.SEQUENCIAL_PEDIDO = :P",
      {Variant(pedido)});
  // An order that is not found, or has no client name, changes neither the label nor the items
  // shown.
  if (cliente.IsNullOrEmpty()) return;
  Label4->setText(QString::fromStdString(cliente.AsString()));
  Q_Item_Pedido.Close();
  Q_Item_Pedido.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(pedido);
  Q_Item_Pedido.Open();
}

void TF_DevolucaoExportacaoProdutosManual::b_pedidoClick() {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = std::string(
              "SELECT P.SEQUENCIAL_PEDIDO \"Pedido\", P.DATA_EMISSAO \"Data Emissão\", "
              "C.RAZAO_SOCIAL \"Cliente\" ") +
          kPedidosDevolucao;
  // The search offers the same orders FormShow picks its first from. The value chosen is taken as
  // the order number and loaded as if typed; an empty choice keeps the current order.
  const Variant escolhido = pesquisa.Open(a);
  if (escolhido.IsNullOrEmpty()) return;
  EditPedido->SetText(FormatFloat("0", escolhido.AsFloat()));
  EditPedidoExit();
}

namespace {

// The constructor of this global does the registering, when the program or library is loaded; the
// object is not used by name. The two below work the same way.
const RegistraForm kMotivos("TF_MotivoDevolucao", {},
                            [](db::Connection& conn, const ArgumentosForm&) {
                              TF_MotivoDevolucao f(conn);
                              f.ShowModal();
                            });

const RegistraForm kMotivoDetalhe(
    "TF_MotivoDevolucaoDetalhe", {"CODIGO_MOTIVO_DEVOLUCAO_VENDA"},
    [](db::Connection& conn, const ArgumentosForm& a) {
      TF_MotivoDevolucao f(conn);
      // Called directly, without showing the list, to open the query that Locate searches. The
      // filter starts on "Ativo", so an inactive code is not found and raises the exception.
      f.FormShow();
      if (!f.Q_MotivoDevolucao.Locate(
              "CODIGO_MOTIVO_DEVOLUCAO_VENDA",
              {Variant(ArgumentoNumero(a, "CODIGO_MOTIVO_DEVOLUCAO_VENDA"))}))
        throw Exception("não há motivo ativo " + a.at("CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
      f.B_AlteraClick();
    });

// The manual export over the orders listed under key 0, as the wizard leaves them.
const RegistraForm kManual("TF_DevolucaoExportacaoProdutosManual", {"SEQUENCIAL_PEDIDO"},
                           [](db::Connection& conn, const ArgumentosForm& a) {
                             // Key 0 may still hold orders from an earlier return, and FormShow
                             // starts with the smallest. With the key emptied and only order 1234
                             // inserted, the form opens on 1234 and its search offers no other.
                             LimpaClausulaIn(conn, 0);
                             InsereClausulaIn(conn, 0,
                                              Variant(ArgumentoNumero(a, "SEQUENCIAL_PEDIDO")));
                             TF_DevolucaoExportacaoProdutosManual f(conn);
                             ui::ShowModal(&f);
                           });

}  // namespace

}  // namespace kapro::avulsa
