/*
 * Issues the invoices of one load list by hand, a header first and then its items one at a time.
 * The form and its item dialog hold the fields and grids, while checks and writes go through the
 * shared `geracao` object, whose nota_saida selects the invoice shown. b_executaClick creates the
 * header and goes straight into the item dialog, SpeedButton1Click repeats that dialog, and
 * SpeedButton3Click clears the form for the next invoice. AtivaQuery reloads both grids and the
 * totals, and Estado switches between preparing a header and filling an invoice.
 */
#include "billing/montagem/U_Gera_Nota_Saida.h"

#include <QShortcut>

#include "billing/montagem/tela_distribuicao.h"
#include "core/Rotinas.h"
#include "core/datetime.h"
#include "framework/app/form_registry.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

using namespace montagem::tela;  // NOLINT: the forms' shared helpers

// What the load list still has to invoice: per order item, or per product over all its orders
// for a distribution load list; the quantity less what the load list's invoices hold.
std::string SqlItensPedido(bool distribuir) {
  // Correlated on load list and product, so it gives the product's quantity over the load list's
  // invoices. NVL matters: a SUM without rows is NULL, the difference would be NULL too, and a
  // product not yet invoiced would fail the outer filter and vanish from the list.
  const std::string faturado =
      "(SELECT NVL(SUM(S.QUANTIDADE), 0) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO S JOIN "
      "KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA WHERE "
      "N.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO AND S.SEQUENCIAL_PRODUTO = "
      "PR.SEQUENCIAL_PRODUTO)";
  // Both forms return the same columns, so the grid needs no case of its own; the grouped one has
  // no single order item and gives 0 as its key. It also groups by SEQUENCIAL_ROMANEIO because the
  // subquery refers to it, and :R holds that to one value. Example: 10 and 5 shipped on two
  // orders, with 12 invoiced, leave 3.
  const std::string base =
      distribuir
          ? "SELECT 0 SEQUENCIAL_ITEM_PEDIDO, PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.NOME, "
            "PR.CODIGO_UNIDADE_MEDIDA, SUM(NVL(I.QUANTIDADE_EXPEDIDO, 0)) - " +
                faturado +
                " QUANTIDADE, SUM(NVL(I.QUANTIDADE_PESO, 0)) PESO, PR.ESPECIE_VOLUME FROM "
                "KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = "
                "P.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = "
                "I.CODIGO_PRODUTO WHERE P.SEQUENCIAL_ROMANEIO = :R GROUP BY "
                "P.SEQUENCIAL_ROMANEIO, PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.NOME, "
                "PR.CODIGO_UNIDADE_MEDIDA, PR.ESPECIE_VOLUME"
          : "SELECT I.SEQUENCIAL_ITEM SEQUENCIAL_ITEM_PEDIDO, PR.SEQUENCIAL_PRODUTO, "
            "PR.CODIGO_PRODUTO, PR.NOME, PR.CODIGO_UNIDADE_MEDIDA, NVL(I.QUANTIDADE_EXPEDIDO, 0) "
            "- " +
                faturado +
                " QUANTIDADE, NVL(I.QUANTIDADE_PESO, 0) PESO, PR.ESPECIE_VOLUME FROM "
                "KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = "
                "P.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = "
                "I.CODIGO_PRODUTO WHERE P.SEQUENCIAL_ROMANEIO = :R AND I.SEQUENCIAL_ITEM > 0";
  // The outer SELECT is needed to filter by the QUANTIDADE alias, which WHERE cannot use at the
  // level that defines it. The test <> 0 drops products fully invoiced but keeps negative rows,
  // where more was invoiced than shipped.
  return "SELECT X.* FROM (" + base + ") X WHERE X.QUANTIDADE <> 0 ORDER BY X.NOME";
}

// The price applies to the quantity when TIPO_UNIDADE_MEDIDA is 'U' and to the weight otherwise;
// DESCONTO is a percentage. Example: a weight of 12.5 at 8.00 with 10 percent off gives 12.5 *
// (8.00 - 0.80) = 90.00. A null discount counts as 0, as it would otherwise make the whole total
// null.
const char* const kSqlItensNota =
    "SELECT S.SEQUENCIAL_ITEM_SAIDA, S.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.NOME "
    "DESCRICAO_PRODUTO, CASE S.TIPO_UNIDADE_MEDIDA WHEN 'U' THEN 'Unidade' ELSE 'Peso' END "
    "DESCRICAO_TIPO_UNIDADE, S.QUANTIDADE, S.PESO, S.VALOR_UNITARIO, S.DESCONTO, "
    "ROUND(CASE WHEN S.TIPO_UNIDADE_MEDIDA = 'U' THEN S.QUANTIDADE ELSE S.PESO END * "
    "(S.VALOR_UNITARIO - S.VALOR_UNITARIO * NVL(S.DESCONTO, 0) / 100), 2) VALOR_TOTAL FROM "
    "KAPRO_VEN.ITEM_SAIDA_PRODUTO S JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = "
    "S.SEQUENCIAL_PRODUTO WHERE S.SEQUENCIAL_NOTA_SAIDA = :N ORDER BY S.SEQUENCIAL_ITEM_SAIDA";

std::string Texto(double v, const char* formato) {
  return FormatFloat(formato, v);
}

// Blank or invalid text gives an empty Variant instead of an error, so geracao receives no date in
// that case.
Variant Data(const ui::Edit* e) {
  TDateTime d;
  return TryStrToDate(e->Text(), d) ? Variant(d) : Variant();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Item dialog.

TF_Gera_Nota_Saida_Produto::TF_Gera_Nota_Saida_Produto(TF_Gera_Nota_Saida& dono)
    : TFilter(&dono), dono_(dono) {
  setObjectName("F_Gera_Nota_Saida_Produto");
  SetCaption("Detalhes do Produto");
  QWidget* c = Client();
  DBEdit1 = new ui::Edit("DBEdit1", c);
  b_cliente = new ui::SpeedButton("b_cliente", "", c);
  ui::SetGlyph(b_cliente, ui::Glyph::Ellipsis);
  DBText1 = new ui::Label("DBText1", "", c);
  DBEdit2 = new ui::Edit("DBEdit2", c);
  DBEdit3 = new ui::Edit("DBEdit3", c);
  ui::Lay(c,
          ui::Column(
              {ui::Fields({{"lblProduto",
                            "Produto",
                            {ui::Chars(DBEdit1, 10), b_cliente, ui::Grow(ui::Chars(DBText1, 36))}},
                           {"lblQuantidade", "Quantidade", {ui::Chars(DBEdit2, 12)}},
                           {"lblValorUnitario", "Valor Unitário", {ui::Chars(DBEdit3, 12)}}}),
               ui::Stretch()}));
  DBEdit1->OnExit = Saida(this, [this] { DBEdit1Exit(); });
  b_cliente->OnClick = [this] { RunAction([this] { b_clienteClick(); }); };
  // Setting key to 0 marks F3 as handled, so it goes no further than the search.
  DBEdit1->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) {
      key = 0;
      b_cliente->Click();
    }
  };
  OnShow = [this] { DBEdit1->setFocus(); };
  resize(560, 200);
}

// Fills description, quantity and price from the typed code. After the first success `proposto`
// blocks further calls, so leaving the field again or pressing OK does not overwrite what the user
// typed. A blank code or "0" passes without a message here and is refused by B_OKClick.
void TF_Gera_Nota_Saida_Produto::DBEdit1Exit() {
  const std::string codigo = RetiraEspacos(DBEdit1->Text());
  if (codigo.empty() || codigo == "0" || proposto) return;
  try {
    item = dono_.geracao.PropoeItem(codigo, dono_.CheckBox1->isChecked());
  } catch (const Exception& e) {
    ui::MessageDlg(e.Message(), ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    // Volta has to leave by exception, because the lines below take `item` as filled.
    Volta(DBEdit1);
  }
  proposto = true;
  Rotulo(DBText1, item.descricao);
  // B_OKClick reads the values back from these texts, so the formats also set the precision with
  // which an untouched proposal is saved: up to 3 decimals for the quantity, 2 to 4 for the price.
  // A value of 7.5 shows as 7.5 in the first and 7.50 in the second.
  DBEdit2->SetText(Texto(item.quantidade, "0.###"));
  DBEdit3->SetText(Texto(item.valorUnitario, "0.00##"));
}

void TF_Gera_Nota_Saida_Produto::b_clienteClick() {
  DBEdit1->setFocus();
  TF_PesquisaGlobal2 pesquisa(&dono_.Conexao(), this);
  PesquisaArgs a;
  // Lists one row per product, with the quantities to invoice summed over all orders of the load
  // list. The product code stands in the first column, and the chosen value goes into the product
  // field as it is.
  a.SQL =
      "SELECT PR.CODIGO_PRODUTO \"Código\", PR.NOME \"Descrição\", SUM(I.QUANTIDADE_FATURAR) "
      "\"Quantidade\" FROM KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.ITEM_PEDIDO I ON "
      "I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO "
      "= I.CODIGO_PRODUTO WHERE P.SEQUENCIAL_ROMANEIO = " +
      Inteiro(dono_.geracao.Romaneio()) + " GROUP BY PR.CODIGO_PRODUTO, PR.NOME";
  a.DefaultField = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  DBEdit1->SetText(v.AsString());
  DBEdit1Exit();
}

void TF_Gera_Nota_Saida_Produto::B_OKClick() {
  RunAction([this] {
    // Covers OK being reached before the product field was left. If the proposal already exists
    // this does nothing, so the typed quantity and price stand.
    DBEdit1Exit();
    // No proposal at this point means a blank code or "0", and `item` has no product to save.
    if (!proposto) Volta(DBEdit1);
    // The two fields replace the proposed values; the rest of `item` stays as PropoeItem returned
    // it.
    item.quantidade = Campo(DBEdit2);
    item.valorUnitario = Campo(DBEdit3);
    try {
      dono_.geracao.GravaItem(item, dono_.Cliente(), dono_.Categoria());
    } catch (const Exception& e) {
      // The kind of message depends on its text: rfind with position 0 matches at the start alone,
      // so a message beginning with "Quantidade maior" shows as information and others as errors.
      // Rewording that exception would change how it is shown.
      ui::MessageDlg(e.Message(),
                     e.Message().rfind("Quantidade maior", 0) == 0 ? ui::MsgDlgType::Information
                                                                   : ui::MsgDlgType::Error,
                     {ui::ModalResult::Ok});
      // Skips SetModalResult, so the dialog stays open with the typed values ready for correction.
      Abort();
    }
    SetModalResult(ui::ModalResult::Ok);
  });
}

// ---------------------------------------------------------------------------------------------
// Invoice form.

TF_Gera_Nota_Saida::TF_Gera_Nota_Saida(db::Connection& conn, double romaneio, double empresaAtual,
                                       const std::string& dataFaturamento, QWidget* owner)
    : TF_Single_Form(owner),
      Q_Item_Pedido(&conn),
      Q_Item_Saida(&conn),
      geracao(conn, romaneio),
      conn_(conn),
      empresaAtual_(empresaAtual),
      dataFaturamento_(dataFaturamento) {
  setObjectName("F_Gera_Nota_Saida");
  SetCaption("Gera Nota Fiscal");
  // `geracao` is already constructed when the body runs, so it can choose the query. The text then
  // stays for the life of the form, and AtivaQuery sets just the parameter.
  Q_Item_Pedido.SQL.SetText(SqlItensPedido(geracao.Distribuir()));
  Q_Item_Pedido.AfterOpen = [](data::DataSet& q) { Formata(q, {"PESO", "QUANTIDADE"}, ",0.000"); };
  Q_Item_Saida.SQL.SetText(kSqlItensNota);
  // Adds up the pieces and kilos by walking the rows at each opening, so the totals follow every
  // reload. The handler writes to DBText3 and DBText4, which are created further down; the query
  // must not be opened before they exist.
  Q_Item_Saida.AfterOpen = [this](data::DataSet& q) {
    Formata(q, {"QUANTIDADE", "PESO"}, ",0.000");
    Formata(q, {"VALOR_UNITARIO", "VALOR_TOTAL"}, ",0.00");
    Formata(q, {"DESCONTO"}, ",0.000");
    double pecas = 0, quilos = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      pecas += Num(q.FieldByName("QUANTIDADE").Value());
      quilos += Num(q.FieldByName("PESO").Value());
    }
    // The walk ends past the last row. Going back gives the grid, and SpeedButton2Click, a current
    // row again.
    q.First();
    Rotulo(DBText3, Texto(pecas, ",0.000"));
    Rotulo(DBText4, Texto(quilos, ",0.000"));
  };

  QWidget* c = Client();
  auto busca = [&](const char* nome) {
    auto* b = new ui::SpeedButton(nome, "", c);
    ui::SetGlyph(b, ui::Glyph::Ellipsis);
    return b;
  };
  DBText1 = new ui::Label("DBText1", Inteiro(romaneio), c);
  Edit2 = new ui::Edit("Edit2", c);
  b_cliente = busca("b_cliente");
  Label4 = new ui::Label("Label4", "", c);
  Edit3 = new ui::Edit("Edit3", c);
  b_categoria = busca("b_categoria");
  Label7 = new ui::Label("Label7", "", c);
  Label8 = new ui::Label("Label8", "", c);
  RadiveDateTimeEdit2 = new ui::Edit("RadiveDateTimeEdit2", c, ui::cls::TcxDateEdit);
  RadiveDateTimeEdit1 = new ui::Edit("RadiveDateTimeEdit1", c, ui::cls::TcxDateEdit);
  CheckBox1 = new ui::CheckBox("CheckBox1", "Utiliza Pauta", c);
  CheckBox1->setChecked(true);
  b_executa = new ui::Button("b_executa", "&Gerar Nota", c);
  b_executa->setToolTip("Gerar Nota [F9]");
  SpeedButton1 = new ui::Button("SpeedButton1", "&Adiciona", c);
  SpeedButton2 = new ui::Button("SpeedButton2", "&Remove", c);
  SpeedButton3 = new ui::Button("SpeedButton3", "&Nova Nota", c);
  b_Detalhe = new ui::Button("b_Detalhe", "&Detalhes", c);
  DBGrid1 = new ui::DBGrid("DBGrid1", c);
  DBGrid1->SetDataSource(&DS_Item_Pedido);
  // Both grids serve for viewing and for choosing the current row; items change through the item
  // dialog and RemoveItem.
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetColumns({Col("colProduto", "CODIGO_PRODUTO", "Produto", 60),
                       Col("colDescricao", "NOME", "Descrição", 240),
                       Col("colUnidade", "CODIGO_UNIDADE_MEDIDA", "Unidade", 55),
                       Col("colQuantidade", "QUANTIDADE", "Quantidade", 75),
                       Col("colPeso", "PESO", "Peso", 80)});
  DBGrid2 = new ui::DBGrid("DBGrid2", c);
  DBGrid2->SetDataSource(&DS_Item_Saida);
  DBGrid2->SetReadOnly(true);
  DBGrid2->SetColumns({Col("colItemProduto", "CODIGO_PRODUTO", "Produto", 60),
                       Col("colItemDescricao", "DESCRICAO_PRODUTO", "Descrição", 200),
                       Col("colItemUnidade", "DESCRICAO_TIPO_UNIDADE", "Unidade", 60),
                       Col("colItemQuantidade", "QUANTIDADE", "Quantidade", 80),
                       Col("colItemPeso", "PESO", "Peso", 75),
                       Col("colItemValor", "VALOR_UNITARIO", "Valor Unitário", 85),
                       Col("colItemDesconto", "DESCONTO", "Desc (%)", 60),
                       Col("colItemTotal", "VALOR_TOTAL", "Valor Total", 85)});
  DBText2 = new ui::Label("DBText2", "", c);
  DBText3 = new ui::Label("DBText3", "", c);
  DBText4 = new ui::Label("DBText4", "", c);
  ui::Lay(
      c,
      ui::Column(
          {ui::Fields(
               {{"lblRomaneio", "Romaneio", {ui::Chars(DBText1, 10), ui::Stretch()}},
                {"lblCliente", "Cliente", {ui::Chars(Edit2, 10), b_cliente, ui::Grow(Label4)}},
                {"lblCategoria",
                 "Categoria",
                 {ui::Chars(Edit3, 10), b_categoria, ui::Grow(Label7)}},
                {"lblEmissao",
                 "Emissão",
                 {ui::Chars(RadiveDateTimeEdit2, 10), ui::Caption("lblSaida", "Saída"),
                  ui::Chars(RadiveDateTimeEdit1, 10), CheckBox1, ui::Stretch()}},
                {"lblNota", "Nota", {ui::Chars(Label8, 10), ui::Stretch()}}}),
           ui::Row({b_executa, SpeedButton1, SpeedButton2, SpeedButton3, b_Detalhe, ui::Stretch()}),
           ui::Grow(DBGrid1),
           ui::Row({ui::Caption("lblPesoDistribuido", "Peso Total Distribuído"),
                    ui::Chars(DBText2, 12), ui::Stretch()}),
           ui::Grow(DBGrid2),
           ui::Row({ui::Stretch(), ui::Caption("lblTotalPecas", "Total Peças"),
                    ui::Chars(DBText3, 8), ui::Caption("lblTotalQuilos", "Total Quilos"),
                    ui::Chars(DBText4, 12)})}));

  Edit2->OnExit = Saida(this, [this] { Edit2Exit(); });
  Edit3->OnExit = Saida(this, [this] { Edit3Exit(); });
  b_cliente->OnClick = [this] { RunAction([this] { b_clienteClick(); }); };
  b_categoria->OnClick = [this] { RunAction([this] { b_categoriaClick(); }); };
  b_executa->OnClick = [this] { RunAction([this] { b_executaClick(); }); };
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };
  SpeedButton2->OnClick = [this] { RunAction([this] { SpeedButton2Click(); }); };
  SpeedButton3->OnClick = [this] { RunAction([this] { SpeedButton3Click(); }); };
  b_Detalhe->OnClick = [this] { RunAction([this] { b_DetalheClick(); }); };
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  QObject::connect(f9, &QShortcut::activated, this, [this] {
    // F9 follows the button's state, so it does nothing while an invoice is being filled and
    // cannot start a second header.
    if (b_executa->isEnabled()) b_executa->Click();
  });
  // The pointer e is captured by value because the loop variable is gone by the time a key is
  // pressed. It decides which of the two searches F3 opens.
  for (ui::Edit* e : {Edit2, Edit3})
    e->OnKeyDown = [this, e](int& key, int) {
      if (key != Qt::Key_F3) return;
      key = 0;
      (e == Edit2 ? b_cliente : b_categoria)->Click();
    };
  OnShow = [this] { RunAction([this] { FormShow(); }); };
  resize(760, 600);
}

TF_Gera_Nota_Saida::~TF_Gera_Nota_Saida() {
  // The queries are closed first, while the grids bound to them still exist.
  Q_Item_Pedido.Close();
  Q_Item_Saida.Close();
  DestroyControls();
}

// Read from the field at each call, so GravaItem gets the customer that stands in the form when
// the item is saved.
double TF_Gera_Nota_Saida::Cliente() const {
  return Campo(Edit2);
}

double TF_Gera_Nota_Saida::Categoria() const {
  return Campo(Edit3);
}

// With `preenchendo` true a header exists and items can be added or removed. With false a header
// can be generated, provided geracao has a current order. The add and remove buttons and the
// generate button are never enabled together.
void TF_Gera_Nota_Saida::Estado(bool preenchendo) {
  SpeedButton1->setEnabled(preenchendo);
  SpeedButton2->setEnabled(preenchendo);
  b_executa->setEnabled(!preenchendo && geracao.Pedido() > 0);
}

void TF_Gera_Nota_Saida::FormShow() {
  CheckBox1->setEnabled(!geracao.Distribuir());
  // The box is locked above for a distribution load list, so the user could not turn it on; it is
  // set here instead.
  if (geracao.Distribuir()) CheckBox1->setChecked(true);
  geracao.nota_saida = geracao.peso_bruto = geracao.peso_liquido = 0;
  RadiveDateTimeEdit2->SetText(dataFaturamento_);
  RadiveDateTimeEdit1->SetText(dataFaturamento_);
  Estado(false);
  SpeedButton3->setEnabled(false);
  Edit2->SetText(geracao.ClientePedido().IsNullOrEmpty() ? ""
                                                         : Inteiro(Num(geracao.ClientePedido())));
  // Called by hand, since setting the text is not leaving the field and the name beside it would
  // not appear.
  Edit2Exit();
  Edit3->SetText(
      geracao.CategoriaPedido().IsNullOrEmpty() ? "" : Inteiro(Num(geracao.CategoriaPedido())));
  Edit3Exit();
  Edit2->setFocus();
  // Runs after nota_saida was set to 0, so the invoice grid does not open on an earlier invoice.
  AtivaQuery();
}

// A blank code or "0" leaves the old name in place, which is why SpeedButton3Click clears Label4
// itself.
void TF_Gera_Nota_Saida::Edit2Exit() {
  const std::string codigo = RetiraEspacos(Edit2->Text());
  if (!codigo.empty() && codigo != "0") Rotulo(Label4, geracao.FantasiaCliente(codigo));
}

void TF_Gera_Nota_Saida::Edit3Exit() {
  Rotulo(Label7, conn_
                     .SelectValue("SELECT DESCRICAO FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
                                  "SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                                  {Variant(Categoria())})
                     .AsString());
}

void TF_Gera_Nota_Saida::b_clienteClick() {
  Edit2->setFocus();
  // The customers of the current order's representative; for a distribution load list, of
  // any representative of its orders.
  const std::string pedidos =
      "SELECT P.CODIGO_REPRESENTANTE FROM KAPRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = " +
      Inteiro(geracao.Romaneio()) +
      (geracao.Distribuir() ? "" : " AND P.SEQUENCIAL_PEDIDO = " + Inteiro(geracao.Pedido()));
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  // DISTINCT is needed because a customer tied to two of the representatives would otherwise be
  // listed twice. ORDER BY 2 sorts by Fantasia.
  a.SQL =
      "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão "
      "Social\", E.CPF_CNPJ \"CNPJ\" FROM KAPRO_FIN.CLIENTE C JOIN KAPRO_VEN.ENTIDADE E ON "
      "E.ID_ENTIDADE = C.ID_ENTIDADE JOIN KAPRO_FIN.CLIENTE_REPRESENTANTE CR ON "
      "CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE WHERE CR.CODIGO_REPRESENTANTE IN (" +
      pedidos + ") ORDER BY 2";
  a.DefaultField = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  Edit2->SetText(Inteiro(Num(v)));
  Edit2Exit();
}

void TF_Gera_Nota_Saida::b_categoriaClick() {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL =
      "SELECT DESCRICAO \"Descrição\", SEQUENCIAL_CATEGORIA_PEDIDO \"Código\" FROM "
      "KAPRO_VEN.CATEGORIA_PEDIDO";
  // The description comes first in this query, so the result is taken from column 2, the code.
  a.ResultField = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  Edit3->SetText(Inteiro(Num(v)));
  Edit3Exit();
}

// Runs the checks, creates the header and goes on to the first item. The refusals and the question
// all come before GeraCabecalho, so turning back at one of them generates no header.
void TF_Gera_Nota_Saida::b_executaClick() {
  if (RetiraEspacos(Edit2->Text()).empty() || RetiraEspacos(Edit3->Text()).empty()) {
    ui::MessageDlg("É necessário digitar os parâmetros corretamente! ", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    Volta(Edit2);
  }
  // No result is looked at here, so a customer that fails the check has to stop the action by
  // exception.
  geracao.ConfereCliente(Cliente());
  const Variant emissao = Data(RadiveDateTimeEdit2);
  // The question appears only if an invoice was found for that customer and date. An answer other
  // than Yes ends the action.
  if (geracao.ExisteNotaNoDia(Cliente(), emissao) &&
      ui::MessageDlg("Já existe Nota para o cliente nesta data! Deseja continuar?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  Variant especie, marca;
  // The species comes from the product on the current row, so it is read before First moves the
  // cursor below. With no rows it stays empty, and marca is passed empty in either case.
  if (Q_Item_Pedido.Active() && !Q_Item_Pedido.IsEmpty())
    especie = Q_Item_Pedido.FieldByName("ESPECIE_VOLUME").Value();
  const montagem::NumeroNota n = geracao.GeraCabecalho(
      empresaAtual_, Cliente(), Categoria(), emissao, Data(RadiveDateTimeEdit1), especie, marca);
  Rotulo(Label8, Inteiro(n.numero));
  // Rewinds the list, so that the item dialogs start with the first product left to invoice and
  // work downwards.
  if (Q_Item_Pedido.Active()) Q_Item_Pedido.First();
  Estado(true);
  SpeedButton1Click();
}

// Offers the current product in the item dialog and then steps to the next row, so that repeated
// clicks walk through the load list.
void TF_Gera_Nota_Saida::SpeedButton1Click() {
  {
    TF_Gera_Nota_Saida_Produto produto(*this);
    // The destructor renews the totals and then the grids, whether the item was saved or the
    // dialog cancelled. `depois` is declared after `produto` and is therefore destroyed first,
    // while the dialog object still exists.
    struct Depois {
      TF_Gera_Nota_Saida& f;
      ~Depois() {
        f.geracao.AtualizaTotais();
        f.AtivaQuery();
      }
    } depois{*this};
    // This just fills in the code. The quantity and price follow from DBEdit1Exit, when the field
    // is left or OK is pressed.
    if (Q_Item_Pedido.Active() && !Q_Item_Pedido.IsEmpty())
      produto.DBEdit1->SetText(Q_Item_Pedido.FieldByName("CODIGO_PRODUTO").AsString());
    produto.ShowModal();
  }
  // Has to follow the block above: AtivaQuery runs at its end and places the cursor by product,
  // which would undo an earlier move.
  if (Q_Item_Pedido.Active() && !Q_Item_Pedido.Eof()) Q_Item_Pedido.Next();
}

// Removes the item on the current row of the invoice grid. The lists are read again after either
// answer, and a removed quantity shows up as still to invoice, because SqlItensPedido subtracts
// stored invoice items.
void TF_Gera_Nota_Saida::SpeedButton2Click() {
  if (!Q_Item_Saida.Active() || Q_Item_Saida.IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
    geracao.RemoveItem(Q_Item_Saida.FieldByName("SEQUENCIAL_ITEM_SAIDA").AsFloat());
  AtivaQuery();
}

void TF_Gera_Nota_Saida::SpeedButton3Click() {
  // Runs while the form still shows the finished invoice, so an exception here leaves its fields
  // uncleared. Afterwards the customer is left blank, while the dates and the category return to
  // their starting values.
  geracao.Tributa();
  geracao.peso_bruto = geracao.peso_liquido = 0;
  RadiveDateTimeEdit2->SetText(dataFaturamento_);
  RadiveDateTimeEdit1->SetText(dataFaturamento_);
  Rotulo(Label4, "");
  Edit2->SetText("");
  Edit3->SetText(
      geracao.CategoriaPedido().IsNullOrEmpty() ? "" : Inteiro(Num(geracao.CategoriaPedido())));
  Edit3Exit();
  // The finished invoice leaves the grid. The query stays closed until AtivaQuery opens it for the
  // next one, a state that SpeedButton2Click allows for by testing Active.
  Q_Item_Saida.Close();
  Estado(false);
  Edit2->setFocus();
}

void TF_Gera_Nota_Saida::b_DetalheClick() {
  geracao.Tributa();
  // The callback may be unset; the button then still runs Tributa and reloads the grids.
  if (MostraNotasFaturadas) MostraNotasFaturadas();
  AtivaQuery();
}

// Reloads both grids and keeps the user's place in the upper one. The product key is taken before
// Close, while the row can still be read, and Locate goes back to it; without a current row the
// key is 0.
void TF_Gera_Nota_Saida::AtivaQuery() {
  const Variant produto = Q_Item_Pedido.Active() && !Q_Item_Pedido.IsEmpty()
                              ? Q_Item_Pedido.FieldByName("SEQUENCIAL_PRODUTO").Value()
                              : Variant(0.0);
  Q_Item_Pedido.Close();
  Q_Item_Pedido.ParamByName("R").SetAsFloat(geracao.Romaneio());
  Q_Item_Pedido.Open();
  Q_Item_Pedido.Locate("SEQUENCIAL_PRODUTO", {produto});
  Q_Item_Saida.Close();
  Q_Item_Saida.ParamByName("N").SetAsFloat(geracao.nota_saida);
  // Opening fires the AfterOpen handler, which renews the totals of pieces and kilos.
  Q_Item_Saida.Open();
  // The next invoice can be started once the current one has an item, so this button does not
  // leave an empty invoice behind.
  SpeedButton3->setEnabled(!Q_Item_Saida.IsEmpty());
  // Covers all invoices of the load list except those with SITUACAO C or R, whereas DBText4 adds
  // up the current invoice alone.
  Rotulo(
      DBText2,
      Texto(Num(conn_.SelectValue("SELECT NVL(SUM(S.PESO), 0) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO S "
                                  "JOIN KAPRO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = "
                                  "S.SEQUENCIAL_NOTA_SAIDA WHERE N.SEQUENCIAL_ROMANEIO = :R AND "
                                  "N.SITUACAO NOT IN ('C', 'R')",
                                  {Variant(geracao.Romaneio())})),
            ",0.000"));
}

// Leaving needs two consents, first the user's and then that of geracao.Fecha(). If the latter
// refuses, the form stays open so that further invoices can be generated.
void TF_Gera_Nota_Saida::B_SairClick() {
  RunAction([this] {
    if (ui::MessageBox("Deseja Sair?", "Confirmação", ui::MsgIcon::Question,
                       ui::MsgBoxButtons::YesNo, 2) != ui::ModalResult::Yes)
      return;
    if (geracao.Fecha() == montagem::FechamentoNotas::Recusado) {
      ui::MessageDlg("Quantidade de Notas inferior à Quantidade de Pedidos! ",
                     ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      return;
    }
    Close();
  });
}

namespace {

// The load list's manual invoices for the company of EMPRESA, billed on DATA (dd/mm/yyyy).
const RegistraForm kRegistro("TF_Gera_Nota_Saida", {"SEQUENCIAL_ROMANEIO", "EMPRESA", "DATA"},
                             [](db::Connection& conn, const ArgumentosForm& a) {
                               // DATA is passed on as text. It fills both date fields when the
                               // form shows and again for each new invoice, and it is parsed when
                               // the header is generated.
                               TF_Gera_Nota_Saida f(conn, ArgumentoNumero(a, "SEQUENCIAL_ROMANEIO"),
                                                    ArgumentoNumero(a, "EMPRESA"), a.at("DATA"));
                               f.ShowModal();
                             });

}  // namespace

}  // namespace kapro
