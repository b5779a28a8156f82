/*
 * Edits one item of an outgoing invoice together with the weighings that make it up. The item and
 * invoice rows belong to the caller and are changed in place, while the weighings live in a query
 * of the dialog's own, reopened by the item's key. A posted weighing first moves the invoice's net
 * weight by its difference and is then written to the database at once. That order matters on
 * "Novo" and on closing: the pending weighing is posted, then the stored weighings are compared
 * with the item's quantity, and a mismatch aborts the step. Registered at the end, the dialog can
 * also open on its own for one stored item.
 */
#include "billing/faturamento/U_Faturamento_Nota_Saida_Item.h"

#include <QShortcut>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/valor_item.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/codigos_campo.h"
#include "platform/ui/layout.h"

namespace kapro::faturamento {

namespace {

// Null reads as 0, so sums and products here need no null test of their own.
double Numero(const data::DataSet& q, const char* coluna) {
  const data::Field& f = q.FieldByName(coluna);
  return f.IsNull() ? 0 : f.AsFloat();
}

// Field values may be set only in these two states, so handlers that can fire while the row is
// merely browsed test this first.
bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Insert || q.State() == data::DataSetState::Edit;
}

}  // namespace

// `desconto` is a percentage, not an amount. Unit type and weight count only when `frig` is true;
// otherwise the quantity alone multiplies the price.
double ValorItemNotaSaida(bool frig, const std::string& tipoUnidade, double quantidade, double peso,
                          double preco, double desconto) {
  // A meat packer's item is reckoned as billing reckons it.
  const double base = frig ? QuantidadeValorItem(tipoUnidade, quantidade, peso) : quantidade;
  // Quantity 10 at 12.50 with a 4 % discount: 125 - 5 = 120.00. Rounding comes once, on the final
  // result, so price and discount keep their full precision until then.
  return Arredonda(2, base * preco - base * preco * desconto / 100);
}

// `itens` and `nota` are kept by reference, so the caller must keep both alive as long as the
// form.
TF_Faturamento_Nota_Saida_Item::TF_Faturamento_Nota_Saida_Item(db::Connection& conn,
                                                               data::DataSource& itens,
                                                               data::DataSet& nota, QWidget* owner)
    : TF_DetailGrid2(owner), Q_Item_Lote(&conn), conn_(conn), itens_(itens), nota_(nota) {
  setObjectName("F_Faturamento_Nota_Saida_Item");
  SetCaption("Detalhes Item");
  QWidget* c = Client();
  auto edit = [&](const char* nome, const char* campo) {
    auto* e = new ui::DBEdit(nome, c);
    e->SetDataSource(&itens);
    e->SetDataField(campo);
    return e;
  };
  auto texto = [&](const char* nome, const char* campo) {
    auto* t = new ui::DBText(nome, c);
    t->SetDataSource(&itens);
    t->SetDataField(campo);
    return t;
  };
  DBEdit1 = edit("DBEdit1", "CODIGO_PRODUTO");
  b_produto = new ui::SpeedButton("b_produto", "", c, "Pesquisa Produtos");
  ui::SetGlyph(b_produto, ui::Glyph::Ellipsis);
  DBText2 = texto("DBText2", "DESCRICAO_PRODUTO");
  DBEdit3 = edit("DBEdit3", "QUANTIDADE");
  DBEdit4 = edit("DBEdit4", "VALOR_UNITARIO");
  DBEdit2 = edit("DBEdit2", "PESO");
  // Locked and grey by default; FormShow opens it for a FRIG company, where the weight is typed.
  DBEdit2->setEnabled(false);
  ui::SetColor(DBEdit2, ui::MenuColor());
  // Below the fields, out of view on this desk: Tab reaches it after them.
  DBEdit5 = edit("DBEdit5", "DESCONTO");
  Label5 = new ui::Label("Label5", "Desconto", c);
  Label7 = new ui::Label("Label7", "%", c);
  RadiveDBRadioGroup1 = new ui::DBRadioGroup("RadiveDBRadioGroup1", "", c);
  RadiveDBRadioGroup1->SetItems({"Peso", "Unidade"});
  // The codes stored in the field, in the order of the captions. Verifica_Pesagens compares
  // weighings by count on "U" and by weight otherwise.
  RadiveDBRadioGroup1->Values = {"P", "U"};
  RadiveDBRadioGroup1->SetDataSource(&itens);
  RadiveDBRadioGroup1->SetDataField("TIPO_UNIDADE_MEDIDA");
  DBText1 = texto("DBText1", "VALOR_TOTAL");
  DBText3 = texto("DBText3", "VALOR_UNITARIO_PAUTA");
  for (ui::DBEdit* e : {DBEdit3, DBEdit4, DBEdit5, DBEdit2}) e->setAlignment(Qt::AlignRight);

  GroupBox1 = new ui::GroupBox("GroupBox1", "Pesagens", c);
  DBGrid1 = new ui::DBGrid("DBGrid1", GroupBox1);
  DBGrid1->SetDataSource(&DS_Item_Lote);
  ui::GridColumn lote = ui::GridColumn::Of("colID_LOTE", "ID_LOTE", "Lote");
  ui::GridColumn peso = ui::GridColumn::Of("colPESO", "PESO", "Peso");
  peso.DisplayFormat = ",0.000";
  peso.Editable = true;
  lote.Editable = true;
  DBGrid1->SetColumns({lote, peso});
  B_Adiciona = new ui::SpeedButton("B_Adiciona", "Adiciona", GroupBox1);
  B_Modifica = new ui::SpeedButton("B_Modifica", "Modifica", GroupBox1);
  B_Exclui = new ui::SpeedButton("B_Exclui", "Exclui", GroupBox1);
  B_Adiciona->OnClick = [this] { B_AdicionaClick(); };
  B_Modifica->OnClick = [this] { B_ModificaClick(); };
  B_Exclui->OnClick = [this] { B_ExcluiClick(); };
  ui::Lay(GroupBox1, ui::Column({ui::Grow(DBGrid1),
                                 ui::Row({B_Adiciona, B_Modifica, B_Exclui, ui::Stretch()})}));
  ui::Lay(c,
          ui::Column(
              {ui::Fields({{"Label1",
                            "Produto",
                            {ui::Chars(DBEdit1, 10), b_produto, ui::Grow(ui::Chars(DBText2, 40))}},
                           {"Label3", "Quantidade", {ui::Chars(DBEdit3, 14)}},
                           {"Label4", "Valor Unitário", {ui::Chars(DBEdit4, 14)}},
                           {"Label6", "Peso", {ui::Chars(DBEdit2, 14)}},
                           {"Label8", "Valor Unit. Pauta", {ui::Chars(DBText3, 14)}},
                           {"Label9", "Valor Total", {ui::Chars(DBText1, 14)}}}),
               ui::Row({ui::Chars(RadiveDBRadioGroup1, 20), Label5, ui::Chars(DBEdit5, 6), Label7,
                        ui::Stretch()}),
               ui::Grow(GroupBox1)}));
  // The popup offers Adiciona and Exclui only.
  Modifica1->setVisible(false);
  Modifica1->setEnabled(false);
  // The menu entries look at their button's state first, so disabling a button also disables its
  // menu entry.
  Adiciona1->OnClick = [this] {
    if (B_Adiciona->isEnabled()) B_AdicionaClick();
  };
  Exclui1->OnClick = [this] {
    if (B_Exclui->isEnabled()) B_ExcluiClick();
  };

  b_produto->OnClick = [this] { b_produtoClick(); };
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), DBEdit1);
  // F3 opens the product search only while the focus is in the code edit, not elsewhere in the
  // dialog.
  f3->setContext(Qt::WidgetShortcut);
  QObject::connect(f3, &QShortcut::activated, this,
                   [this] { RunAction([this] { b_produtoClick(); }); });
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  for (ui::DBEdit* e : {DBEdit3, DBEdit4, DBEdit5})
    e->OnExit = [this] { RunAction([this] { Valor_Total(); }); };
  RadiveDBRadioGroup1->OnClick = [this] { RunAction([this] { Valor_Total(); }); };

  Q_Item_Lote.SQL.SetText(
      "SELECT L.* FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE L WHERE L.ID_ITEM_SAIDA_PRODUTO = "
      ":ID_ITEM_SAIDA_PRODUTO ORDER BY L.ID_ITEM_SAIDA_PRODUTO_LOTE");
  // Posts and deletes stay in memory until ApplyUpdates sends them through the three statements
  // below. Both the AfterPost handler and B_ExcluiClick therefore call it themselves.
  Q_Item_Lote.SetCachedUpdates(true);
  Q_Item_Lote.SetUpdateObject(&Upd_Item_Lote);
  Upd_Item_Lote.InsertSQL.SetText(
      "INSERT INTO KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE (ID_ITEM_SAIDA_PRODUTO_LOTE, "
      "ID_ITEM_SAIDA_PRODUTO, ID_LOTE, PESO, NUMERO_CAIXA, DATA_PRODUCAO) VALUES "
      "(:ID_ITEM_SAIDA_PRODUTO_LOTE, :ID_ITEM_SAIDA_PRODUTO, :ID_LOTE, :PESO, :NUMERO_CAIXA, "
      ":DATA_PRODUCAO)");
  // The OLD_ parameter carries the key as it was read, so the right row is found whatever the edit
  // changed.
  Upd_Item_Lote.ModifySQL.SetText(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE SET ID_ITEM_SAIDA_PRODUTO = "
      ":ID_ITEM_SAIDA_PRODUTO, ID_LOTE = :ID_LOTE, PESO = :PESO, NUMERO_CAIXA = :NUMERO_CAIXA, "
      "DATA_PRODUCAO = :DATA_PRODUCAO WHERE ID_ITEM_SAIDA_PRODUTO_LOTE = "
      ":OLD_ID_ITEM_SAIDA_PRODUTO_LOTE");
  Upd_Item_Lote.DeleteSQL.SetText(
      "DELETE FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE WHERE ID_ITEM_SAIDA_PRODUTO_LOTE = "
      ":OLD_ID_ITEM_SAIDA_PRODUTO_LOTE");
  // The grid shows neither key, so both are filled here: the weighing's own from the sequence, the
  // other from the current item, which must already have its number.
  Q_Item_Lote.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_ITEM_SAIDA_PRODUTO_LOTE")
        .SetAsFloat(ProximoSequencial(conn_, "kapro_ven.sq_item_saida_produto_lote"));
    q.FieldByName("ID_ITEM_SAIDA_PRODUTO")
        .SetValue(Item().FieldByName("SEQUENCIAL_ITEM_SAIDA").Value());
  };
  // The invoice's net weight follows the weighings: a change counts its difference.
  Q_Item_Lote.BeforePost = [this](data::DataSet& q) {
    // This must run before the post, while OldValue still holds the last stored weight. Changing
    // 12.500 to 13.000 adds 0.500 to the invoice; a new weighing of 12.500 has no earlier value
    // and adds all of it.
    const data::Field& peso = q.FieldByName("PESO");
    const Variant antes = q.State() == data::DataSetState::Insert ? Variant() : peso.OldValue();
    AjustaPesoNota((peso.IsNull() ? 0 : peso.AsFloat()) -
                   (antes.IsNullOrEmpty() ? 0 : antes.AsFloat()));
  };
  // Written immediately because Verifica_Pesagens counts and sums in the database, not in this
  // data set. Committing the cache also makes the stored weight the OldValue of the next change.
  Q_Item_Lote.AfterPost = [](data::DataSet& q) {
    q.ApplyUpdates();
    q.CommitUpdates();
  };
  OnShow = [this] { FormShow(); };
  resize(560, 440);
}

// The body runs before the members are destroyed, so the controls go while the query and data
// source they are bound to still exist.
TF_Faturamento_Nota_Saida_Item::~TF_Faturamento_Nota_Saida_Item() {
  DestroyControls();
}

// The line of business comes from the company of the invoice, not from the user's session, so
// `nota` must supply CODIGO_EMPRESA.
bool TF_Faturamento_Nota_Saida_Item::Frig() {
  return RamoAtividadeEmpresa(conn_, Numero(nota_, "CODIGO_EMPRESA")) == "FRIG";
}

// A missing setting still gives a string, so callers compare the result without a null test.
std::string TF_Faturamento_Nota_Saida_Item::Metodo() {
  const Variant v = LeConfiguracao(conn_, "calculo_faturamento");
  return v.IsNullOrEmpty() ? "" : v.AsString();
}

// `diferenca` is signed: removing a weighing of 12.500 passes -12.500, and 100 becomes 87.500.
// Zero returns early so that an unchanged weight doesn't put the invoice into edit. The invoice is
// left in edit; posting it is up to its owner.
void TF_Faturamento_Nota_Saida_Item::AjustaPesoNota(double diferenca) {
  if (diferenca == 0) return;
  if (!Editando(nota_)) nota_.Edit();
  nota_.FieldByName("PESO_LIQUIDO").SetAsFloat(Numero(nota_, "PESO_LIQUIDO") + diferenca);
}

void TF_Faturamento_Nota_Saida_Item::FormShow() {
  // FRIG: the weight is typed and the weighings are out of view.
  GroupBox1->setVisible(!Frig());
  if (Frig()) {
    resize(width(), 218);
    DBEdit2->setEnabled(true);
    ui::SetColor(DBEdit2, Qt::white);
  }
  // A stored item keeps its product: code and search are locked, and the focus order starts at the
  // quantity instead.
  const bool alterando = Item().State() == data::DataSetState::Edit;
  DBEdit1->setEnabled(!alterando);
  ui::SetColor(DBEdit1, alterando ? ui::MenuColor() : QColor(Qt::white));
  b_produto->setEnabled(!alterando);
  FirstTabField = alterando ? static_cast<QWidget*>(DBEdit3) : DBEdit1;
  // The description is named as a dependent field only when the caller's data set has it, since
  // FindField gives null for an absent column.
  DeclaraCodigo(conn_, Item(), "CODIGO_PRODUTO", "Produto", "KAPRO_VEN.PRODUTO", "CODIGO_PRODUTO",
                ChaveCodigo::Campo,
                Item().FindField("DESCRICAO_PRODUTO")
                    ? std::vector<std::string>{"DESCRICAO_PRODUTO"}
                    : std::vector<std::string>{});
  TF_DetailGrid2::FormShow();
  AbrePesagens();
  // The discount is hidden, but Valor_Total still reads DESCONTO from the row, so a value already
  // there keeps lowering the total.
  for (QWidget* w : {static_cast<QWidget*>(DBEdit5), static_cast<QWidget*>(Label5),
                     static_cast<QWidget*>(Label7)})
    w->setVisible(false);
}

// The key is bound again on every call, so this must be called whenever the current item changes
// or receives its number.
void TF_Faturamento_Nota_Saida_Item::AbrePesagens() {
  Q_Item_Lote.Close();
  Q_Item_Lote.ParamByName("ID_ITEM_SAIDA_PRODUTO")
      .SetValue(Item().FieldByName("SEQUENCIAL_ITEM_SAIDA").Value());
  Q_Item_Lote.Open();
}

void TF_Faturamento_Nota_Saida_Item::b_produtoClick() {
  DBEdit1->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  const Variant pedido = nota_.FieldByName("SEQUENCIAL_PEDIDO").Value();
  // With an order on the invoice the search lists just the products of that order; without one, or
  // under METODO_C, it covers the whole product table.
  const bool doPedido = Metodo() != "METODO_C" && !pedido.IsNullOrEmpty();
  pesquisa.Query.SQL.SetText(
      std::string("SELECT P.NOME \"Descrição\", P.CODIGO_PRODUTO \"Código\" FROM "
                  "KAPRO_VEN.PRODUTO P WHERE UPPER(P.NOME) LIKE :wordsearch ") +
      (doPedido ? "AND EXISTS (SELECT 1 FROM KAPRO_VEN.ITEM_PEDIDO IP WHERE IP.CODIGO_PRODUTO = "
                  "P.CODIGO_PRODUTO AND IP.SEQUENCIAL_PEDIDO = :pedido) "
                : "") +
      "ORDER BY P.NOME");
  // The parameter is in the text only together with the order clause, so it is bound under the
  // same condition.
  if (doPedido) pesquisa.Query.ParamByName("pedido").SetValue(pedido);
  // The second column is the code; the first is the name the words are searched in.
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  // A cancelled search, or an item that isn't being edited, leaves the product as it was.
  if (v.IsNullOrEmpty() || !Editando(Item())) return;
  Item().FieldByName("CODIGO_PRODUTO").SetValue(v);
  // Setting the field from code doesn't leave the edit, so its exit handler is called by hand to
  // bring the description along.
  DBEdit1Exit();
}

// Rereads the product name for the code now in the row. A data set without a description column
// has nothing to fill.
void TF_Faturamento_Nota_Saida_Item::DBEdit1Exit() {
  if (!Editando(Item()) || Item().FindField("DESCRICAO_PRODUTO") == nullptr) return;
  const Variant nome = BuscaValorCampo(conn_, "KAPRO_VEN.PRODUTO", "NOME", "CODIGO_PRODUTO", "",
                                       Item().FieldByName("CODIGO_PRODUTO").Value());
  Item().FieldByName("DESCRICAO_PRODUTO").SetValue(nome);
}

// Recalculates from the row's fields, not from the text of the edits, and does nothing while the
// row is being browsed.
void TF_Faturamento_Nota_Saida_Item::Valor_Total() {
  if (!Editando(Item())) return;
  Item()
      .FieldByName("VALOR_TOTAL")
      .SetAsFloat(ValorItemNotaSaida(Frig(), Item().FieldByName("TIPO_UNIDADE_MEDIDA").AsString(),
                                     Numero(Item(), "QUANTIDADE"), Numero(Item(), "PESO"),
                                     Numero(Item(), "VALOR_UNITARIO"), Numero(Item(), "DESCONTO")));
}

// Returns quietly when the weighings agree with the item and aborts when they don't, so whatever
// the caller has after this call runs only on agreement. A weighing still in edit isn't seen by
// the query; callers run PostaPesagem first.
void TF_Faturamento_Nota_Saida_Item::Verifica_Pesagens() {
  if (DBEdit1->isEnabled()) DBEdit1->setFocus();
  auto total = AbreConsulta(
      conn_,
      {"SELECT COUNT(*) QUANTIDADE, SUM(PESO) PESO FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO_LOTE WHERE "
       "ID_ITEM_SAIDA_PRODUTO = :ID"},
      {{"ID", Item().FieldByName("SEQUENCIAL_ITEM_SAIDA").Value()}});
  const double pesagens = Numero(*total, "QUANTIDADE");
  // An item without weighings is accepted with any quantity.
  if (pesagens == 0) return;
  const double quantidade = Numero(Item(), "QUANTIDADE");
  std::string deles, doItem;
  // By unit, the number of weighings must equal the whole part of the quantity: 12 weighings match
  // 12.7. By weight, their sum must equal the quantity to three decimals. Comparing formatted text
  // keeps tiny floating-point differences in the sum from counting as a mismatch.
  if (Item().FieldByName("TIPO_UNIDADE_MEDIDA").AsString() == "U") {
    deles = FormatFloat(",0", pesagens);
    doItem = FormatFloat(",0", std::trunc(quantidade));
  } else {
    deles = FormatFloat(",0.000", Numero(*total, "PESO"));
    doItem = FormatFloat(",0.000", quantidade);
  }
  if (deles == doItem) return;
  ui::MessageDlg("O total de pesagens ( " + deles + " ), não confere com a quantidade do item ( " +
                     doItem + " ) !",
                 ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  // Back in edit so that the quantity can be corrected; Abort then raises EAbort, which FormClose
  // turns into a refusal to close.
  if (!Editando(Item())) Item().Edit();
  Abort();
}

// Posting here goes through the same BeforePost and AfterPost handlers, so the invoice's weight
// and the table are both updated.
void TF_Faturamento_Nota_Saida_Item::PostaPesagem() {
  if (Editando(Q_Item_Lote)) Q_Item_Lote.Post();
}

void TF_Faturamento_Nota_Saida_Item::B_AdicionaClick() {
  DBGrid1->setFocus();
  // The new weighing refers to the item's key, so the item is saved first and then put back in
  // edit for further typing. The list is reopened afterwards on that key.
  if (Editando(Item())) {
    Grava();
    Item().Edit();
  }
  AbrePesagens();
  Q_Item_Lote.Append();
}

void TF_Faturamento_Nota_Saida_Item::B_ModificaClick() {
  DBGrid1->setFocus();
  if (!Q_Item_Lote.IsEmpty()) Q_Item_Lote.Edit();
}

void TF_Faturamento_Nota_Saida_Item::B_ExcluiClick() {
  if (Q_Item_Lote.IsEmpty()) return;
  if (ui::MessageDlg(IDS_0, ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // The weighing's weight leaves the invoice's net weight with it.
  const double peso = Numero(Q_Item_Lote, "PESO");
  try {
    Q_Item_Lote.Delete();
    Q_Item_Lote.ApplyUpdates();
    Q_Item_Lote.CommitUpdates();
  } catch (...) {
    // On failure the pending delete is dropped and the method returns before the invoice's weight
    // is touched.
    Q_Item_Lote.CancelUpdates();
    return;
  }
  AjustaPesoNota(-peso);
}

// The check stands between the post and the inherited step: its abort keeps a new item from being
// started while the current one doesn't match.
void TF_Faturamento_Nota_Saida_Item::B_NovoClick() {
  PostaPesagem();
  Verifica_Pesagens();
  TF_DetailGrid2::B_NovoClick();
}

void TF_Faturamento_Nota_Saida_Item::FormClose(ui::CloseAction& action) {
  TF_DetailGrid2::FormClose(action);
  // The inherited close may already have refused, and then the weighings are left as they are.
  if (action == ui::CloseAction::caNone) return;
  PostaPesagem();
  // A mismatch keeps the form open.
  try {
    // Under METODO_C the form closes without comparing weighings and quantity.
    if (Metodo() != "METODO_C") Verifica_Pesagens();
  } catch (const EAbort&) {
    action = ui::CloseAction::caNone;
    return;
  }
  data::DataSet* itens = itens_.GetDataSet();
  // Rereads the caller's list after the changes made here, but not while it holds cached updates
  // that haven't been applied yet.
  if (itens != nullptr && itens->Active() && !itens->UpdatesPending()) itens->Refresh();
}

}  // namespace kapro::faturamento

namespace kapro::faturamento {
namespace {

// One stored item of an invoice in change, on data sets of its own (the invoice detail form's
// item list is the form's usual host).
const RegistraForm kNotaSaidaItem(
    "TF_Faturamento_Nota_Saida_Item", {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_ITEM_SAIDA"},
    [](db::Connection& conn, const ArgumentosForm& a) {
      data::Query nota(&conn), itens(&conn);
      data::UpdateSQL semEscrita, gravaItem;
      nota.SQL.SetText(
          "SELECT SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO, PESO_LIQUIDO FROM "
          "KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :N");
      nota.ParamByName("N").SetAsFloat(ArgumentoNumero(a, "SEQUENCIAL_NOTA_SAIDA"));
      nota.SetCachedUpdates(true);
      // This update object has no statements. The invoice is cached so that AjustaPesoNota can
      // edit its row in memory.
      nota.SetUpdateObject(&semEscrita);
      nota.Open();
      // The item table refers to the product by its sequential number; the join supplies the code
      // and the name that the dialog's fields are bound to.
      itens.SQL.SetText(
          "SELECT I.*, P.CODIGO_PRODUTO, P.NOME DESCRICAO_PRODUTO FROM "
          "KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
          "I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_ITEM_SAIDA = :I");
      itens.ParamByName("I").SetAsFloat(ArgumentoNumero(a, "SEQUENCIAL_ITEM_SAIDA"));
      itens.SetCachedUpdates(true);
      // Only the item table's own columns are written; the product code and description come from
      // the join and are left out.
      gravaItem.ModifySQL.SetText(
          "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET QUANTIDADE = :QUANTIDADE, PESO = :PESO, "
          "VALOR_UNITARIO = :VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA = :TIPO_UNIDADE_MEDIDA, "
          "VALOR_TOTAL = :VALOR_TOTAL WHERE SEQUENCIAL_ITEM_SAIDA = :OLD_SEQUENCIAL_ITEM_SAIDA");
      itens.SetUpdateObject(&gravaItem);
      itens.Open();
      data::DataSource fonte(&itens);
      // The form holds references to the locals above. Declared last, it is destroyed first,
      // before the data sets it uses.
      std::unique_ptr<TF_Faturamento_Nota_Saida_Item> form(
          ui::CreateForm<TF_Faturamento_Nota_Saida_Item>(conn, fonte, nota));
      form->AlteraRegistro(itens);
    });

}  // namespace
}  // namespace kapro::faturamento
