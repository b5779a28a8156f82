/*
 * Lets the user divide the products of a load list's order among clients, one distribution per
 * client, with a header and its items. The main form finds or creates the header from the client
 * or distribution field, and the item dialog edits rows of the main form's own item query through
 * its data source. Saving the header comes before any item work, because new items take their key
 * from `sequencial_distribuicao`. The forms also share `quantidade`, the amount the item had
 * before the dialog opened, with 0 standing for a new item. After each item change the list of
 * what is left to distribute is read again and the distribution is checked for items.
 */
#include "billing/montagem/U_DistribuicaoMarchant.h"

#include <QShortcut>

#include "billing/montagem/distribuicao_marchant.h"
#include "billing/montagem/tela_distribuicao.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

using namespace montagem::tela;  // NOLINT: the forms' shared helpers

// Shared by the two places that refuse to go on without a client, ClienteInformado and
// CarregaDistribuicaoCliente.
const char* const kInformeCliente = "Por favor Informe um cliente!";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Item dialog.

TF_DistribuicaoMarchantDetalhe::TF_DistribuicaoMarchantDetalhe(TF_DistribuicaoMarchant& dono)
    : TF_DetailGrid2(&dono), Q_Produto(&dono.Conexao()), dono_(dono) {
  setObjectName("F_DistribuicaoMarchantDetalhe");
  SetCaption("Detalhes Distribuição");
  B_Novo->setVisible(false);
  Novo1->setVisible(false);
  // The one-product form of the statement, so that AbreProduto reads just the code being typed;
  // b_produtoClick uses the same base without that restriction to list them all.
  Q_Produto.SQL.SetText(
      montagem::SqlProdutosQuantidade(montagem::BaseDistribuicao::Pedido, /*umProduto=*/true));
  // The fields are bound to the main form's item query, so what is typed here changes that query's
  // current row directly and the dialog keeps no copy.
  data::DataSource* ds = &dono.DS_ItemDistribuicao;
  QWidget* c = Client();
  DBEdit1 = CampoItem("DBEdit1", "CODIGO_PRODUTO", ds, c);
  b_produto = BotaoBusca("b_produto", c);
  auto* descricao = TextoItem("txtDescricao", "DESCRICAO", ds, c);
  DBEdit2 = CampoItem("DBEdit2", "QUANTIDADE", ds, c);
  DBEdit3 = CampoItem("DBEdit3", "VALOR_UNITARIO", ds, c);
  // The price is not typed: DBEdit1Exit takes it from the product query.
  DBEdit3->setEnabled(false);
  FirstTabField = DBEdit1;
  ui::Lay(
      c, ui::Column(
             {ui::Fields({{"lblProduto",
                           "Produto",
                           {ui::Chars(DBEdit1, 10), b_produto, ui::Grow(ui::Chars(descricao, 36))}},
                          {"lblQuantidade", "Quantidade", {ui::Chars(DBEdit2, 12)}},
                          {"lblValorUnitario", "Valor Unitário", {ui::Chars(DBEdit3, 12)}}}),
              ui::Stretch()}));
  DBEdit1->OnExit = Saida(this, [this] { DBEdit1Exit(); });
  DBEdit2->OnExit = Saida(this, [this] { DBEdit2Exit(); });
  b_produto->OnClick = [this] { RunAction([this] { b_produtoClick(); }); };
  F3Clica(DBEdit1, b_produto);
  DBEdit3->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    key = 0;
    RunAction([this] {
      Grava();
      Novo();
      FormShow();
    });
  };
  OnShow = [this] { FormShow(); };
  resize(560, 200);
}

TF_DistribuicaoMarchantDetalhe::~TF_DistribuicaoMarchantDetalhe() {
  Q_Produto.Close();
  DestroyControls();
}

// The product is looked up within the main form's order, so a code that exists but is not in that
// order gives an empty query.
void TF_DistribuicaoMarchantDetalhe::AbreProduto(const Variant& codigo) {
  montagem::tela::AbreProduto(Q_Produto, dono_.Pedido(), codigo);
}

void TF_DistribuicaoMarchantDetalhe::FormShow() {
  TF_DetailGrid2::FormShow();
  const Variant codigo = dono_.Q_ItemDistribuicao.FieldByName("CODIGO_PRODUTO").Value();
  // A changed item needs its product loaded at once, since LimitaQuantidade reads the available
  // quantity from it and the user may go straight to the quantity. For a new item there is no code
  // to look up yet.
  if (dono_.quantidade > 0) AbreProduto(codigo);
  // Remembered so that DBEdit1Exit can tell a real change of product from merely passing through
  // the field; without it the item's former quantity would be lost.
  produtoLembrado_ = codigo;
  (dono_.quantidade != 0 ? DBEdit2 : DBEdit1)->setFocus();
}

void TF_DistribuicaoMarchantDetalhe::LimitaQuantidade() {
  data::Query& it = dono_.Q_ItemDistribuicao;
  // An item being changed may reuse its own former quantity on top of what the product query still
  // offers. With 5 available and an item that had 3, up to 8 is accepted: 8 stays, while 10 is
  // announced and cut to 8. For a new item `quantidade` is 0 and the limit is the 5 alone.
  const double permitido = Num(Q_Produto.FieldByName("QUANTIDADE").Value()) + dono_.quantidade;
  if (Num(it.FieldByName("QUANTIDADE").Value()) <= permitido) return;
  Aviso("Quantidade Informada maior que disponível ! Qtde a ser inserida: " +
        FormatFloat("0.###", permitido));
  it.FieldByName("QUANTIDADE").SetValue(Variant(permitido));
}

void TF_DistribuicaoMarchantDetalhe::DBEdit1Exit() {
  // Moves the typed text into the field first; the exit event may come before the binding has done
  // so, and the code read below would be the old one.
  DBEdit1->UpdateRecord();
  data::Query& it = dono_.Q_ItemDistribuicao;
  if (!Editando(it)) return;
  const Variant codigo = it.FieldByName("CODIGO_PRODUTO").Value();
  // Another product: the item is no longer the one being changed.
  if (Num(codigo) != Num(produtoLembrado_)) dono_.quantidade = 0;
  // Updated after the comparison, so the next exit compares with this code and not with the one
  // the dialog opened with.
  produtoLembrado_ = codigo;
  // Leaving the product empty is the way to give up the item: the row is cancelled and the dialog
  // closes.
  if (codigo.IsNullOrEmpty()) {
    it.Cancel();
    Close();
    return;
  }
  // Read again at each exit, so the availability and price below belong to the code now in the
  // field.
  AbreProduto(codigo);
  if (Q_Produto.IsEmpty()) {
    Aviso("Este produto não consta na lista de produtos ou já foi distribuído ! ");
    Volta(DBEdit1);
  }
  // With nothing left, the item keeps its description and product key, and its quantity is checked
  // later, in DBEdit2Exit.
  if (Num(Q_Produto.FieldByName("QUANTIDADE").Value()) > 0) {
    it.FieldByName("DESCRICAO").SetValue(Q_Produto.FieldByName("DESCRICAO").Value());
    it.FieldByName("SEQUENCIAL_PRODUTO")
        .SetValue(Q_Produto.FieldByName("SEQUENCIAL_PRODUTO").Value());
    // The quantity may already be filled when the product changes, so it is checked against the
    // new product here as well as on leaving its own field.
    LimitaQuantidade();
  }
  // A product without a price leaves the item's present price alone instead of clearing it.
  if (const Variant preco = Q_Produto.FieldByName("VALOR_UNITARIO").Value(); !preco.IsNullOrEmpty())
    it.FieldByName("VALOR_UNITARIO").SetValue(preco);
}

void TF_DistribuicaoMarchantDetalhe::DBEdit2Exit() {
  DBEdit2->UpdateRecord();
  if (!Editando(dono_.Q_ItemDistribuicao)) return;
  // FormShow loads the product only for a changed item, so the query can still be closed when the
  // quantity is left; the limit cannot be worked out without it.
  if (!Q_Produto.Active())
    AbreProduto(dono_.Q_ItemDistribuicao.FieldByName("CODIGO_PRODUTO").Value());
  LimitaQuantidade();
}

void TF_DistribuicaoMarchantDetalhe::b_produtoClick() {
  TF_PesquisaGlobal2 pesquisa(&dono_.Conexao(), this);
  PesquisaArgs a;
  a.SQL = SqlPesquisaProdutos(montagem::SqlProdutosQuantidade(montagem::BaseDistribuicao::Pedido),
                              dono_.Pedido());
  a.DefaultField = 2;
  // A product picked in the search goes through the same steps as a typed one, so the availability
  // limit and the price apply to both.
  if (PoeProduto(dono_.Q_ItemDistribuicao, pesquisa.Open(a))) DBEdit1Exit();
}

// ---------------------------------------------------------------------------------------------
// The distribution form.

TF_DistribuicaoMarchant::TF_DistribuicaoMarchant(db::Connection& conn, double romaneio,
                                                 QWidget* owner)
    : TF_Single_Form(owner),
      Q_Pedido(&conn),
      Q_Produto(&conn),
      Q_Distribuicao(&conn),
      Q_ItemDistribuicao(&conn),
      conn_(conn),
      romaneio_(romaneio) {
  setObjectName("F_DistribuicaoMarchant");
  SetCaption("Distribuição");
  Q_Pedido.SQL.SetText(montagem::kSqlPedidosRomaneio);
  // The grid counts on the Faturar base, while the item dialog builds its own statement on the
  // Pedido base. They are separate queries, so a change to one base does not reach the other.
  Q_Produto.SQL.SetText(montagem::SqlProdutosQuantidade(montagem::BaseDistribuicao::Faturar));
  Q_Produto.AfterOpen = [](data::DataSet& q) {
    Formata(q, {"PESO", "QUANTIDADE"}, ",0.000");
    Formata(q, {"VALOR_UNITARIO"}, "###,##0.00");
  };
  montagem::ConfiguraDistribuicao(Q_Distribuicao, Upd_Distribuicao, Q_ItemDistribuicao,
                                  Upd_ItemDistribuicao);
  Q_ItemDistribuicao.AfterOpen = [](data::DataSet& q) {
    Formata(q, {"QUANTIDADE"}, ",0.000");
    Formata(q, {"VALOR_UNITARIO"}, "###,##0.00");
  };
  Q_ItemDistribuicao.OnNewRecord = [this](data::DataSet& q) {
    // Captured through `this`, so the key is read when the row is inserted, not when the form is
    // built. Grava must have set it by then, or the item would be tied to another distribution.
    NovoItem(conn_, q, sequencial_distribuicao);
  };
  Q_ItemDistribuicao.BeforePost = [](data::DataSet& q) {
    // Zero, negative and unfilled quantities are refused at the last point before the row is
    // written; Abort is what stops the post, as the notice alone would let it through.
    if (Num(q.FieldByName("QUANTIDADE").Value()) > 0) return;
    Aviso("Quantidade Informada deve ser maior que zero!");
    Abort();
  };

  QWidget* c = Client();
  auto* txtPedido = TextoItem("txtPedido", "NUMERO_PEDIDO", &DS_Pedido, c);
  auto* txtCondicaoPedido = TextoItem("txtCondicaoPedido", "DESCRICAO", &DS_Pedido, c);
  auto* txtAgente = TextoItem("txtAgente", "NOME_FANTASIA_REPRESENTANTE", &DS_Pedido, c);
  Edit_Cliente = CampoCodigo("Edit_Cliente", c);
  b_cliente = BotaoBusca("b_cliente", c);
  Label_Cliente = new ui::Label("Label_Cliente", "", c);
  Edit_Condicao = CampoCodigo("Edit_Condicao", c);
  // "0" stands for no payment term chosen; Edit_CondicaoExit returns at once on it.
  Edit_Condicao->SetText("0");
  b_Condicao = BotaoBusca("b_Condicao", c);
  Label_Condicao = new ui::Label("Label_Condicao", "", c);
  Edit_Distribuicao = CampoCodigo("Edit_Distribuicao", c);
  b_distribuicao = BotaoBusca("b_distribuicao", c);
  Label_Distribuicao = new ui::Label("Label_Distribuicao", "Distribuição", c);
  b_executa = new ui::SpeedButton("b_executa", "Atualizar", c, "Atualizar (F9)");
  auto* gbProdutos = new ui::GroupBox("gbProdutos", "A Distribuir", c);
  DBGrid1 = Grade("DBGrid1", &DS_Produto, gbProdutos);
  DBGrid1->SetColumns({Col("colCodigo", "CODIGO_PRODUTO", "Código", 60),
                       Col("colProduto", "DESCRICAO", "Produto", 300),
                       Col("colUnidade", "UNID_MEDIDA", "Unidade", 60),
                       Col("colQuantidade", "QUANTIDADE", "Quantidade", 90),
                       Col("colValor", "VALOR_UNITARIO", "Vlr Unit", 80),
                       Col("colPeso", "PESO", "Peso Médio", 90)});
  ui::Lay(gbProdutos, ui::Column({ui::Grow(DBGrid1)}));
  auto* gbItens = new ui::GroupBox("gbItens", "Distribuição", c);
  DBGrid2 = Grade("DBGrid2", &DS_ItemDistribuicao, gbItens);
  DBGrid2->SetColumns({Col("colItemCodigo", "CODIGO_PRODUTO", "Código", 60),
                       Col("colItemProduto", "DESCRICAO", "Produto", 300),
                       Col("colItemUnidade", "CODIGO_UNIDADE_MEDIDA", "Unidade", 60),
                       Col("colItemQuantidade", "QUANTIDADE", "Quantidade", 90),
                       Col("colItemValor", "VALOR_UNITARIO", "Vlr Unit.", 80)});
  b_adiciona = new ui::Button("b_adiciona", "&Adiciona", gbItens);
  b_modifica = new ui::Button("b_modifica", "&Modifica", gbItens);
  b_exclui = new ui::Button("b_exclui", "&Exclui", gbItens);
  ui::Lay(gbItens, ui::Column({ui::Grow(DBGrid2),
                               ui::Row({b_adiciona, b_modifica, b_exclui, ui::Stretch()})}));
  b_desfaz = ToolBar1->AddButton("b_desfaz", "&Desfazer Distribuição");
  ui::Lay(
      c,
      ui::Column(
          {ui::Row({ui::Fields(
                        {{"lblPedido", "Pedido", {ui::Chars(txtPedido, 10), ui::Stretch()}},
                         {"lblCondicaoPedido",
                          "Cond. Pagamento",
                          {ui::Grow(ui::Chars(txtCondicaoPedido, 30))}},
                         {"lblAgente", "Agente", {ui::Grow(ui::Chars(txtAgente, 40))}},
                         {"lblCliente",
                          "Cliente",
                          {Edit_Cliente, b_cliente, ui::Grow(ui::Chars(Label_Cliente, 36))}},
                         {"lblCondicao",
                          "Cond. Pagamento",
                          {Edit_Condicao, b_Condicao, ui::Grow(ui::Chars(Label_Condicao, 36))}},
                         {Label_Distribuicao, {Edit_Distribuicao, b_distribuicao, ui::Stretch()}}}),
                    ui::Stretch(), b_executa}),
           ui::Grow(gbProdutos), ui::Grow(gbItens)}));
  // Built once and reused for each item. It comes after the item query is configured, because its
  // constructor binds its fields to this form's data source and takes its connection.
  Detalhe = new TF_DistribuicaoMarchantDetalhe(*this);

  Edit_Cliente->OnExit = Saida(this, [this] { Edit_ClienteExit(); });
  Edit_Condicao->OnExit = Saida(this, [this] { Edit_CondicaoExit(); });
  Edit_Distribuicao->OnExit = Saida(this, [this] { Edit_DistribuicaoExit(); });
  b_cliente->OnClick = [this] { RunAction([this] { b_clienteClick(); }); };
  b_Condicao->OnClick = [this] { RunAction([this] { b_CondicaoClick(); }); };
  b_distribuicao->OnClick = [this] { RunAction([this] { b_distribuicaoClick(); }); };
  b_executa->OnClick = [this] { RunAction([this] { b_executaClick(); }); };
  b_adiciona->OnClick = [this] { RunAction([this] { b_adicionaClick(); }); };
  b_modifica->OnClick = [this] { RunAction([this] { b_modificaClick(); }); };
  b_exclui->OnClick = [this] { RunAction([this] { b_excluiClick(); }); };
  b_desfaz->OnClick = [this] { RunAction([this] { b_desfazClick(); }); };
  // Goes through the button, so a double click on an item and a press of Modifica follow one path.
  DBGrid2->OnDblClick = [this] { b_modifica->Click(); };
  for (ui::Edit* e : {Edit_Cliente, Edit_Condicao, Edit_Distribuicao})
    e->OnKeyDown = [this, e](int& key, int) {
      if (key == Qt::Key_F3) {
        // Zeroing the key marks it as handled, so it has no further effect in the field.
        key = 0;
        (e == Edit_Cliente ? b_cliente : e == Edit_Condicao ? b_Condicao : b_distribuicao)->Click();
      } else if (e == Edit_Distribuicao && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        key = 0;
        RunAction([this] {
          // Enter does not move the focus, so the field's exit has not run. A number that differs
          // from the current distribution is loaded first; otherwise the new item would be added
          // with the previous client still on screen.
          if (Campo(Edit_Distribuicao) != sequencial_distribuicao) Edit_DistribuicaoExit();
          b_adicionaClick();
        });
      }
    };
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  QObject::connect(f9, &QShortcut::activated, this, [this] { b_executa->Click(); });
  OnShow = [this] { RunAction([this] { FormShow(); }); };
  resize(860, 620);
}

TF_DistribuicaoMarchant::~TF_DistribuicaoMarchant() {
  // The dialog holds a reference to this form and its fields use this form's data source, so it
  // must go first. Left to the parent widget's destructor, it would outlive the queries it points
  // to.
  delete Detalhe;
  for (data::Query* q : {&Q_ItemDistribuicao, &Q_Distribuicao, &Q_Produto, &Q_Pedido}) q->Close();
  DestroyControls();
}

Variant TF_DistribuicaoMarchant::Pedido() const {
  // The one place where the order's key is taken; it needs Q_Pedido open, which FormShow does.
  return Valor(Q_Pedido, "SEQUENCIAL_PEDIDO");
}

void TF_DistribuicaoMarchant::FormShow() {
  Edit_Cliente->setFocus();
  Rotulo(Label_Cliente, "");
  Rotulo(Label_Condicao, "");
  b_desfaz->setEnabled(false);
  // The order is opened before the distribution, since AbreDistribuicao filters by the order's
  // key.
  Abre(Q_Pedido, "SEQUENCIAL_ROMANEIO", Variant(romaneio_));
  AbreDistribuicao(0);
}

void TF_DistribuicaoMarchant::AbreDistribuicao(double distribuicao) {
  // Filters by the client now in the field as well as by the number, so the client must be filled
  // in before a distribution is opened by number.
  montagem::tela::AbreDistribuicao(Q_Distribuicao, Pedido(), Campo(Edit_Cliente), distribuicao);
}

void TF_DistribuicaoMarchant::AbreItensDistribuicao(double distribuicao) {
  Abre(Q_ItemDistribuicao, "ID_DISTRIBUICAO_MARCHANT", Variant(distribuicao));
}

void TF_DistribuicaoMarchant::Atualiza() {
  // Reads again what the order still has to distribute. It runs after items are added, changed or
  // removed, because those writes do not touch the rows already loaded in this grid.
  Abre(Q_Produto, "SEQUENCIAL_PEDIDO", Pedido());
}

double TF_DistribuicaoMarchant::ClienteInformado() {
  const double cliente = Campo(Edit_Cliente);
  if (cliente != 0) return cliente;
  // Callers use the result as a valid client without testing it. No value follows Volta, so this
  // function counts on control not coming back from it.
  Aviso(kInformeCliente);
  Volta(Edit_Cliente);
}

void TF_DistribuicaoMarchant::b_executaClick() {
  // Called for its check alone: nothing is reloaded until a client is given.
  ClienteInformado();
  Atualiza();
  AbreDistribuicao(Campo(Edit_Distribuicao));
  AbreItensDistribuicao(Campo(Edit_Distribuicao));
  // There is something to undo only when the distribution read has items.
  b_desfaz->setEnabled(!Q_ItemDistribuicao.IsEmpty());
}

// Looks for a distribution the client already has in this order and, if there is one, puts it on
// screen and answers true. On false the screen is untouched and the caller decides what to show.
bool TF_DistribuicaoMarchant::CarregaDistribuicaoCliente(double cliente) {
  if (cliente == 0) {
    Aviso(kInformeCliente);
    Volta(Edit_Cliente);
  }
  auto st = conn_.Prepare(
      "SELECT /*PRG#8768*/ D.ID_DISTRIBUICAO_MARCHANT, CP.CODIGO_CONDICAO_PAGAMENTO, "
      "CP.DESCRICAO, CP.SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT D LEFT "
      "JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = "
      "D.SEQUENCIAL_CONDICAO_PAGAMENTO WHERE D.CODIGO_CLIENTE = :C AND D.SEQUENCIAL_PEDIDO = :P "
      "ORDER BY D.ID_DISTRIBUICAO_MARCHANT");
  st->SetParam("C", Variant(cliente));
  st->SetParam("P", Pedido());
  st->Execute();
  // Just the first row is used. The statement orders by key, so a client with distributions 12 and
  // 15 gets 12.
  if (!st->Next()) {
    st->Close();
    return false;
  }
  // The payment term comes through a LEFT JOIN and may be null; the term on screen then stays as
  // it is.
  if (!st->Value(1).IsNullOrEmpty()) {
    Edit_Condicao->SetText(Inteiro(st->Value(1).AsFloat()));
    Rotulo(Label_Condicao, st->Value(2).AsString());
    sequencial_condicao = Num(st->Value(3));
  }
  sequencial_distribuicao = Num(st->Value(0));
  st->Close();
  // Must come before b_executaClick, which takes the number to open from this field.
  Edit_Distribuicao->SetText(Inteiro(sequencial_distribuicao));
  b_executaClick();
  return true;
}

void TF_DistribuicaoMarchant::Edit_ClienteExit() {
  // Drops the number of the former client, so that a later Grava does not write the new client
  // over that client's distribution.
  Edit_Distribuicao->SetText("0");
  const double cliente = Campo(Edit_Cliente);
  if (cliente <= 0) return;
  const Variant agente = Valor(Q_Pedido, "CODIGO_REPRESENTANTE");
  // A client can be typed as well as searched, so the rule the search applies, clients of the
  // order's representative, is checked again here.
  if (!montagem::ClienteDoAgente(conn_, agente, Variant(cliente))) {
    ui::MessageDlg("Cliente bloqueado ou não pertence a este Agente!", ui::MsgDlgType::Error,
                   {ui::ModalResult::Ok});
    Volta(Edit_Cliente);
  }
  Rotulo(Label_Cliente, BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "NOME_FANTAZIA",
                                        "CODIGO_CLIENTE", "", Variant(cliente))
                            .AsString());
  // An existing distribution has already filled the screen; the lines below would wipe it, as they
  // prepare an empty one for a client without any.
  if (CarregaDistribuicaoCliente(cliente)) return;
  Atualiza();
  AbreDistribuicao(0);
  AbreItensDistribuicao(0);
  Edit_Condicao->SetText("0");
  Rotulo(Label_Condicao, "");
  Edit_Distribuicao->SetText("0");
}

void TF_DistribuicaoMarchant::Edit_CondicaoExit() {
  if (Edit_Condicao->Text() == "0") return;
  const double codigo = Campo(Edit_Condicao);
  sequencial_condicao = Num(SequencialCondicao(conn_, codigo));
  // The description is looked up for this client, so one empty answer covers both a term that does
  // not exist and one the client may not use.
  const Variant descricao = DescricaoCondicao(conn_, ClienteInformado(), codigo);
  if (descricao.IsNullOrEmpty()) {
    Aviso("Condição de Pagamento inexistente ou não permitida para este cliente ! ");
    return;
  }
  Rotulo(Label_Condicao, descricao.AsString());
}

// The opposite way to Edit_ClienteExit: from the number it fills in the client and the payment
// term. A number that is not found leaves the screen and the current distribution as they were.
void TF_DistribuicaoMarchant::Edit_DistribuicaoExit() {
  const double distribuicao = Campo(Edit_Distribuicao);
  if (distribuicao == 0) return;
  auto st = conn_.Prepare(
      "SELECT /*PRG#8768*/ D.CODIGO_CLIENTE, C.RAZAO_SOCIAL, CP.CODIGO_CONDICAO_PAGAMENTO, "
      "CP.DESCRICAO, CP.SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT D LEFT "
      "JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE LEFT JOIN "
      "KAPRO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = "
      "D.SEQUENCIAL_CONDICAO_PAGAMENTO WHERE D.ID_DISTRIBUICAO_MARCHANT = :D");
  st->SetParam("D", Variant(distribuicao));
  st->Execute();
  if (!st->Next()) {
    st->Close();
    Aviso("Distribuição não Cadastrada. Por Favor Verifique!");
    return;
  }
  // The client must be on screen before b_executaClick runs, which refuses an empty one and
  // filters the header by it.
  Edit_Cliente->SetText(Inteiro(Num(st->Value(0))));
  Rotulo(Label_Cliente, st->Value(1).IsNullOrEmpty() ? "" : st->Value(1).AsString());
  Edit_Condicao->SetText(st->Value(2).IsNullOrEmpty() ? "0" : Inteiro(st->Value(2).AsFloat()));
  Rotulo(Label_Condicao, st->Value(3).IsNullOrEmpty() ? "" : st->Value(3).AsString());
  sequencial_condicao = Num(st->Value(4));
  st->Close();
  sequencial_distribuicao = distribuicao;
  b_desfaz->setEnabled(true);
  // Passing through the field without changing the number does not reload. With the items of 12
  // open, leaving the field at 12 keeps them, while 15 reads everything again.
  const bool outra =
      !Q_ItemDistribuicao.Active() ||
      Num(Q_ItemDistribuicao.ParamByName("ID_DISTRIBUICAO_MARCHANT").Value()) != distribuicao;
  if (outra) b_executaClick();
}

// Copies the client and payment term from the screen to the header and gives back its key. The
// header must already be in edit or insert, with its key filled.
double TF_DistribuicaoMarchant::PreencheDistribuicao() {
  data::Query& d = Q_Distribuicao;
  d.FieldByName("CODIGO_CLIENTE").SetValue(Variant(Campo(Edit_Cliente)));
  d.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
      .SetValue(SequencialCondicao(conn_, Campo(Edit_Condicao)));
  return Num(d.FieldByName("ID_DISTRIBUICAO_MARCHANT").Value());
}

void TF_DistribuicaoMarchant::Grava() {
  const double cliente = ClienteInformado();
  data::Query& d = Q_Distribuicao;
  // Three cases, in this order: the number in the field, else the distribution the client already
  // has, else a new one. With the field at 0 and a client who has distribution 12, it is 12 that
  // is edited, which keeps a second one from being created for the same client and order.
  if (const double codigo = Campo(Edit_Distribuicao); codigo != 0) {
    AbreDistribuicao(codigo);
    d.Edit();
    sequencial_distribuicao = PreencheDistribuicao();
  } else if (CarregaDistribuicaoCliente(cliente)) {
    // No opening is needed here: CarregaDistribuicaoCliente has just opened the header through
    // b_executaClick.
    d.Edit();
    sequencial_distribuicao = PreencheDistribuicao();
  } else {
    AbreDistribuicao(0);
    NovaDistribuicao(conn_, d, Pedido());
    sequencial_distribuicao = PreencheDistribuicao();
  }
  // The reopening callback reads the field when it runs. For a new distribution the field still
  // holds 0 here; b_adicionaClick writes the number afterwards.
  GravaDistribuicao(
      conn_, d, [] {}, [this] { AbreDistribuicao(Campo(Edit_Distribuicao)); });
}

void TF_DistribuicaoMarchant::Cancela() {
  CancelaEdicao(Q_Distribuicao);
  // Reopened so that the header again shows what is stored, not the abandoned values.
  AbreDistribuicao(Campo(Edit_Distribuicao));
}

void TF_DistribuicaoMarchant::ValidaItensDistribuicao(bool TodasDoPedido, double distribuicao) {
  // For the whole order the second argument is not used, which is why B_SairClick passes 0.
  if (TodasDoPedido) {
    ExcluiVazias(conn_, Pedido());
    return;
  }
  RecusaSemItens(conn_, distribuicao,
                 Edit_Distribuicao->isVisibleTo(this) ? Edit_Distribuicao : Edit_Cliente,
                 [this] { b_executaClick(); });
}

void TF_DistribuicaoMarchant::b_adicionaClick() {
  // The header is saved first, as the new item needs its key; the same call refuses to go on
  // without a client.
  Grava();
  // Marks the item as new: LimitaQuantidade adds nothing to the available quantity and the dialog
  // starts at the product field.
  quantidade = 0;
  Detalhe->NovoRegistro(Q_ItemDistribuicao);
  Atualiza();
  // A distribution created by this Grava is not yet in the field. The number goes in before the
  // check, whose reload callback reads it from there.
  Edit_Distribuicao->SetText(Inteiro(sequencial_distribuicao));
  AbreItensDistribuicao(sequencial_distribuicao);
  Edit_Cliente->setFocus();
  // The dialog may have been left without saving an item, so a header just created can still be
  // empty at this point.
  ValidaItensDistribuicao(false, sequencial_distribuicao);
}

void TF_DistribuicaoMarchant::b_modificaClick() {
  Grava();
  // Taken before the dialog can change the row, and after Grava, which may reload the items.
  // LimitaQuantidade gives this amount back to the item being changed.
  quantidade = Num(Q_ItemDistribuicao.FieldByName("QUANTIDADE").Value());
  Detalhe->AlteraRegistro(Q_ItemDistribuicao);
  Atualiza();
  ValidaItensDistribuicao(false, Campo(Edit_Distribuicao));
}

void TF_DistribuicaoMarchant::b_excluiClick() {
  Grava();
  Detalhe->ExcluiRegistro(Q_ItemDistribuicao);
  Atualiza();
  // Removing the last item leaves a header with none, which is what this check looks for.
  ValidaItensDistribuicao(false, Campo(Edit_Distribuicao));
}

void TF_DistribuicaoMarchant::b_desfazClick() {
  if (DesfazConfirmada(conn_, Edit_Distribuicao)) b_executaClick();
}

void TF_DistribuicaoMarchant::B_SairClick() {
  RunAction([this] {
    // Read again first, so that the exit confirmation judges by the quantities left now and not by
    // those of the last refresh.
    Atualiza();
    if (!SaidaConfirmada(Q_Produto, Edit_Cliente)) return;
    ValidaItensDistribuicao(true, 0);
    // A header left in edit is saved only when its payment term differs from the chosen one. With
    // 3 in the row and 5 chosen Grava runs; with 5 in both, or with a header that is not in the
    // Edit state but still being edited, the change is cancelled.
    if (Q_Distribuicao.State() == data::DataSetState::Edit &&
        Num(Q_Distribuicao.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").Value()) !=
            sequencial_condicao)
      Grava();
    else if (Editando(Q_Distribuicao))
      Cancela();
    Close();
  });
}

// Common to the three searches. Callers take an empty result as nothing chosen and then skip the
// field's exit step.
Variant TF_DistribuicaoMarchant::PesquisaCampo(ui::Edit* campo, const std::string& sql) {
  PesquisaArgs a;
  a.SQL = sql;
  a.DefaultField = 2;
  return PesquisaCodigo(conn_, this, campo, a);
}

void TF_DistribuicaoMarchant::b_clienteClick() {
  const Variant agente = Valor(Q_Pedido, "CODIGO_REPRESENTANTE");
  // The search fills the field without the focus leaving it, so the exit step is called by hand to
  // load the client's name and distribution.
  if (!PesquisaCampo(Edit_Cliente, SqlPesquisaClientes(montagem::SqlClientesAgente(agente)))
           .IsNullOrEmpty())
    Edit_ClienteExit();
}

void TF_DistribuicaoMarchant::b_CondicaoClick() {
  // The list depends on the client on screen, as does the check Edit_CondicaoExit makes on the
  // chosen term.
  if (!PesquisaCampo(Edit_Condicao, SqlPesquisaCondicoes(Campo(Edit_Cliente))).IsNullOrEmpty())
    Edit_CondicaoExit();
}

void TF_DistribuicaoMarchant::b_distribuicaoClick() {
  // Only distributions of the current order are offered. The search takes its statement as plain
  // text, so the order's key is written into it as a whole number.
  if (!PesquisaCampo(Edit_Distribuicao,
                     "SELECT D.ID_DISTRIBUICAO_MARCHANT \"Código Distribuição\", D.CODIGO_CLIENTE "
                     "\"Código_Cliente\", C.RAZAO_SOCIAL \"Razão Social\", CP.DESCRICAO \"Cond. "
                     "Pagamento\" FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT D LEFT JOIN "
                     "KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = D.CODIGO_CLIENTE LEFT JOIN "
                     "KAPRO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = "
                     "D.SEQUENCIAL_CONDICAO_PAGAMENTO WHERE D.SEQUENCIAL_PEDIDO = " +
                         Inteiro(Num(Pedido())) + " ORDER BY 1")
           .IsNullOrEmpty())
    Edit_DistribuicaoExit();
}

namespace {

// As the billing desk opens it for its current load list.
const RegistraForm kRegistro("TF_DistribuicaoMarchant", {"SEQUENCIAL_ROMANEIO", "CODIGO_CLIENTE"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               // The button is given as a pointer to member, because the form it
                               // belongs to does not exist yet when this function is called.
                               AbreNoRomaneio(conn, argumentos,
                                              &TF_DistribuicaoMarchant::b_executa);
                             });

}  // namespace

}  // namespace kapro
