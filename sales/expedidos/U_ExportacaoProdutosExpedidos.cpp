/*
 * Moves shipped boxes between two orders, each of which may live in the local or the remote
 * database. Leaving an order field finds the order and stores its database link; leaving an item
 * field loads the matching boxes into that side's memory table. The arrow buttons pass the
 * selected rows to expedidos::TransfereCaixas and then reload both sides. The same handlers serve
 * invoice cancellation: FormShow can move the boxes by itself, FormClose records whether the
 * origin was emptied, and DesfazerTransferenciaPedidoOrigemDestino runs the move backwards without
 * showing the window. The mode flags must be set before these steps run, since they decide which
 * questions, checks and controls apply.
 */
#include "sales/expedidos/U_ExportacaoProdutosExpedidos.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"

namespace kapro {

using expedidos::Base;
using FT = data::FieldType;

namespace {

const char kTitulo[] = ".:: Confirmação ::.";
const char kPerguntaSelecionadas[] =
    "Deseja transferir as caixas selecionadas e atualizar as quantidades dos itens de pedido "
    "origem/destino ?";
const char kPerguntaTodas[] =
    "Deseja transferir todas caixas e atualizar as quantidades dos itens de pedido "
    "origem/destino ?";

// Text that is not a number counts as 0, which the form takes as no order in an order field and as
// all products in an item field.
double Numero(const ui::Edit* e) {
  return StrToFloatDef(RetiraEspacos(e->Text()), 0);
}

void Erro(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
}

// Inverse of the name kept in link_PedidoOrigem and link_PedidoDestino. Any text other than
// "REMOTO", a cleared link included, gives the local database.
Base BaseDe(const std::string& link) {
  return link == "REMOTO" ? Base::Remota : Base::Local;
}

// Both sides share this layout, which lets AbreLista and TransferirCaixas work on either table.
// The fields must all be defined before CreateDataSet builds the table.
void DefineCampos(data::MemTable& t) {
  t.AddFieldDef("TIPO", FT::String, 6);
  for (const char* f : {"ID_ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO"})
    t.AddFieldDef(f, FT::Float);
  t.AddFieldDef("NUMERO_CAIXA", FT::String, 11);
  t.AddFieldDef("PRODUTO", FT::String, 250);
  t.AddFieldDef("PESO", FT::Float);
  t.AddFieldDef("DATA_PRODUCAO", FT::DateTime);
  for (const char* f : {"QUANTIDADE", "PRODUTO_PEDIDO", "PRODUTO_EXPEDIDO"})
    t.AddFieldDef(f, FT::Float);
  t.AddFieldDef("CODIGO_SIF", FT::String, 10);
  t.CreateDataSet();
}

// Builds the same grid for either side. It is read-only, so boxes change sides through the
// transfer buttons and not by editing cells.
ui::DBGrid* GradeCaixas(const char* nome, data::DataSource* fonte, QWidget* pai) {
  auto* g = new ui::DBGrid(nome, pai);
  g->SetReadOnly(true);
  const auto col = [](const char* campo, const char* titulo, int largura,
                      const char* formato = "") {
    ui::GridColumn c = ui::GridColumn::Of(campo, campo, titulo);
    c.Width = largura;
    c.DisplayFormat = formato;
    return c;
  };
  g->SetColumns({col("NUMERO_CAIXA", "Número Caixa", 130), col("PRODUTO", "Produto", 260),
                 col("DATA_PRODUCAO", "Data Produção", 90),
                 col("PESO", "Peso", 80, "##,###,##0.000"), col("QUANTIDADE", "Qtde", 50),
                 col("CODIGO_SIF", "SIF", 50), col("ID_ITEM_PEDIDO_LOTE", "Seq Item Lote", 90)});
  g->SetDataSource(fonte);
  return g;
}

}  // namespace

TF_ExportacaoProdutosExpedidos::TF_ExportacaoProdutosExpedidos(db::Connection& conn, QWidget* owner)
    : TF_Single_Form(owner), conn_(conn), bases_(conn) {
  setObjectName("F_ExportacaoProdutosExpedidos");
  SetCaption("Exportação de Produtos Expedidos");
  DefineCampos(Q_Origem);
  DefineCampos(Q_Destino);

  auto* origem = new ui::GroupBox("GroupBox1", " Origem ", Client());
  auto* destino = new ui::GroupBox("GroupBox2", " Destino ", Client());
  Panel4 = new ui::Panel("Panel4", origem);
  Panel3 = new ui::Panel("Panel3", destino);
  // Builds the controls of one side. The pointers are taken by reference so that the lambda fills
  // the form's own members, and it is called once for each side.
  const auto lado = [](ui::Panel* painel, ui::Edit*& pedido, ui::SpeedButton*& psqPedido,
                       ui::Label*& cliente, ui::Edit*& item, ui::SpeedButton*& psqItem,
                       ui::Label*& produto, const char* nomes[6]) {
    pedido = ui::Chars(new ui::Edit(nomes[0], painel), 10);
    psqPedido = new ui::SpeedButton(nomes[1], "", painel);
    ui::SetGlyph(psqPedido, ui::Glyph::Search);
    cliente = new ui::Label(nomes[2], "-", painel);
    item = ui::Chars(new ui::Edit(nomes[3], painel), 10);
    psqItem = new ui::SpeedButton(nomes[4], "", painel);
    ui::SetGlyph(psqItem, ui::Glyph::Search);
    produto = new ui::Label(nomes[5], "<Todos>", painel);
    pedido->SetText("0");
    item->SetText("0");
    ui::Lay(painel, ui::Fields({{"LabelPedido", "Pedido", {pedido, psqPedido, ui::Grow(cliente)}},
                                {"LabelProduto", "Produto", {item, psqItem, ui::Grow(produto)}}}));
  };
  // The order of the names matters, as lado uses them by position: order edit, order search,
  // customer label, item edit, item search, product label.
  const char* nomesOrigem[6] = {"nedtPedOrigem",  "btnPsqPedOrigem", "lblPedidoOrigem",
                                "Edt_ItemOrigem", "b_item_origem",   "lb_ItemOrigem"};
  const char* nomesDestino[6] = {"nedtPedDestino",  "btnPsqPedDestino", "lblPedidoDestino",
                                 "Edt_ItemDestino", "b_item_destino",   "Lb_ItemDestino"};
  lado(Panel4, nedtPedOrigem, btnPsqPedOrigem, lblPedidoOrigem, Edt_ItemOrigem, b_item_origem,
       lb_ItemOrigem, nomesOrigem);
  lado(Panel3, nedtPedDestino, btnPsqPedDestino, lblPedidoDestino, Edt_ItemDestino, b_item_destino,
       Lb_ItemDestino, nomesDestino);
  ui::Lay(origem, ui::Column({Panel4}));
  ui::Lay(destino, ui::Column({Panel3}));

  cxGridOrigem = GradeCaixas("cxGridOrigem", &DS_Origem, Client());
  cxGridDestino = GradeCaixas("cxGridDestino", &DS_Destino, Client());
  Panel5 = new ui::Panel("Panel5", Client());
  btnOrigemDestino =
      new ui::SpeedButton("btnOrigemDestino", ">", Panel5, "Insere o registro selecionado");
  btnOrigemDestinoTodos =
      new ui::SpeedButton("btnOrigemDestinoTodos", ">>", Panel5, "Insere todos registros");
  btnDestinoOrigem =
      new ui::SpeedButton("btnDestinoOrigem", "<", Panel5, "Retorna o registro selecionado");
  btnDestinoOrigemTodos =
      new ui::SpeedButton("btnDestinoOrigemTodos", "<<", Panel5, "Retorna todos registros");
  ui::Lay(Panel5, ui::Column({ui::Stretch(), btnOrigemDestino, btnOrigemDestinoTodos,
                              btnDestinoOrigem, btnDestinoOrigemTodos, ui::Stretch()}));
  ui::Lay(
      Client(),
      ui::Column({ui::Row({ui::Grow(origem), ui::Grow(destino)}),
                  ui::Grow(ui::Row({ui::Grow(cxGridOrigem), Panel5, ui::Grow(cxGridDestino)}))}));

  // Ties an edit to its exit check and its search button. The check's true or false result is not
  // used here, because the handlers already show their own messages.
  const auto saida = [this](ui::Edit* e, bool (TF_ExportacaoProdutosExpedidos::*acao)(),
                            ui::SpeedButton* pesquisa) {
    e->OnExit = [this, acao] { RunAction([this, acao] { (this->*acao)(); }); };
    e->OnKeyDown = [pesquisa](int& key, int) {
      if (key != Qt::Key_F3) return;
      // Setting the key to 0 marks F3 as handled.
      key = 0;
      pesquisa->Click();
    };
  };
  saida(nedtPedOrigem, &TF_ExportacaoProdutosExpedidos::nedtPedOrigemExit, btnPsqPedOrigem);
  saida(nedtPedDestino, &TF_ExportacaoProdutosExpedidos::nedtPedDestinoExit, btnPsqPedDestino);
  saida(Edt_ItemOrigem, &TF_ExportacaoProdutosExpedidos::Edt_ItemOrigemExit, b_item_origem);
  saida(Edt_ItemDestino, &TF_ExportacaoProdutosExpedidos::Edt_ItemDestinoExit, b_item_destino);
  btnPsqPedOrigem->OnClick = [this] { RunAction([this] { btnPsqPedOrigemClick(); }); };
  btnPsqPedDestino->OnClick = [this] { RunAction([this] { btnPsqPedDestinoClick(); }); };
  b_item_origem->OnClick = [this] { RunAction([this] { b_item_origemClick(); }); };
  b_item_destino->OnClick = [this] { RunAction([this] { b_item_destinoClick(); }); };
  btnOrigemDestino->OnClick = [this] { RunAction([this] { btnOrigemDestinoClick(); }); };
  btnOrigemDestinoTodos->OnClick = [this] { RunAction([this] { btnOrigemDestinoTodosClick(); }); };
  btnDestinoOrigem->OnClick = [this] { RunAction([this] { btnDestinoOrigemClick(); }); };
  btnDestinoOrigemTodos->OnClick = [this] { RunAction([this] { btnDestinoOrigemTodosClick(); }); };
  // Rows can come and go as a table moves, so the arrow buttons are worked out again after each
  // scroll.
  for (data::MemTable* t : {&Q_Origem, &Q_Destino})
    t->AfterScroll = [this](data::DataSet&) { AtualizaBotoesTransferencia(); };

  BindSingleFormEvents(this);
  OnClose = [this](ui::CloseAction&) { RunAction([this] { FormClose(); }); };
  resize(1100, 640);
  setWindowState(Qt::WindowMaximized);
  AtualizaBotoesTransferencia();
}

// Controls are destroyed in the body, while the tables and data sources used by the grids still
// exist; members go only after the body ends.
TF_ExportacaoProdutosExpedidos::~TF_ExportacaoProdutosExpedidos() {
  DestroyControls();
}

// Shows the error and returns the user to the field. The undo of a transfer runs these checks
// without a visible window, hence the test before taking focus.
void TF_ExportacaoProdutosExpedidos::Recusa(ui::Edit* edit, const std::string& texto) {
  Erro(texto);
  if (isVisible()) edit->setFocus();
}

// ---- Lookups ----

bool TF_ExportacaoProdutosExpedidos::PedidoExit(bool destino) {
  ui::Edit* edit = destino ? nedtPedDestino : nedtPedOrigem;
  ui::Label* rotulo = destino ? lblPedidoDestino : lblPedidoOrigem;
  double& antigo = destino ? pedidoDestinoAntigo : pedidoOrigemAntigo;
  std::string& link = destino ? link_PedidoDestino : link_PedidoOrigem;
  const double pedido = Numero(edit);
  // The lookup runs only for a number that differs from the last accepted one. Leaving the field
  // unchanged therefore keeps the boxes already loaded, while a new number closes that side's
  // list, since its rows belong to another order.
  if (pedido != 0 && pedido != antigo) {
    (destino ? Q_Destino : Q_Origem).Close();
    // Cleared before the search so that a failed lookup does not leave the previous order's
    // database in place.
    link.clear();
    const expedidos::Pedido achado =
        expedidos::LocalizaPedido(bases_, pedido, destino, executandoCancelamentoNFe);
    // Returning here leaves the remembered number untouched, so the same rejected number is
    // searched again on the next exit.
    if (achado.base == Base::Nenhuma) {
      rotulo->clear();
      Recusa(edit, destino ? "Pedido Inexistente, Cancelado ou já Faturado!"
                           : "Pedido Inexistente ou já Faturado!");
      return false;
    }
    rotulo->setText(QString::fromStdString(achado.cliente));
    link = expedidos::NomeBase(achado.base);
  } else if (pedido == 0) {
    rotulo->setText("-");
  }
  if (destino && Numero(nedtPedDestino) == Numero(nedtPedOrigem)) {
    Recusa(edit, "Pedido de Origem e Destino iguais, verifique!");
    return false;
  }
  // antigo refers to the member of the chosen side, so a number is remembered only after the
  // checks above have let it through.
  antigo = pedido;
  AtualizaBotoesTransferencia();
  return true;
}

bool TF_ExportacaoProdutosExpedidos::nedtPedOrigemExit() {
  return PedidoExit(false);
}

bool TF_ExportacaoProdutosExpedidos::nedtPedDestinoExit() {
  return PedidoExit(true);
}

// Refills one side with the boxes of an order, read from the database where that order was found.
// ItemExit passes 0 as codigo when all products are wanted.
void TF_ExportacaoProdutosExpedidos::AbreLista(bool destino, Base base, double pedido,
                                               double codigo) {
  data::MemTable& t = destino ? Q_Destino : Q_Origem;
  t.Close();
  t.Open();
  // Rows from the previous order must go before the new ones are appended.
  t.EmptyDataSet();
  auto q = bases_.De(base).Prepare(expedidos::SqlCaixas());
  q->SetParam("SEQUENCIAL_PEDIDO", Variant(pedido));
  q->SetParam("CODIGO_PRODUTO", Variant(codigo));
  q->Execute();
  // Values are copied by position, so this list must keep the column order of
  // expedidos::SqlCaixas, and the loop bound of 10 must match its length.
  const char* campos[] = {"ID_ITEM_PEDIDO_LOTE",
                          "SEQUENCIAL_ITEM_PEDIDO",
                          "NUMERO_CAIXA",
                          "SEQUENCIAL_PRODUTO",
                          "PRODUTO",
                          "PESO",
                          "DATA_PRODUCAO",
                          "QUANTIDADE",
                          "PRODUTO_PEDIDO",
                          "PRODUTO_EXPEDIDO"};
  while (q->Next()) {
    t.Append();
    t.FieldByName("TIPO").SetAsString(expedidos::NomeBase(base));
    for (int k = 0; k < 10; ++k) t.FieldByName(campos[k]).SetValue(q->Value(k));
    std::string sif;
    // The SIF code is looked up by the box's ID_ITEM_PEDIDO_LOTE, the first column. This goes
    // through conn_ even when the boxes come from the other database.
    expedidos::CompletaSif(conn_, q->AsFloat(0), sif);
    t.FieldByName("CODIGO_SIF").SetAsString(sif);
    t.Post();
  }
  t.First();
  // Called directly as well, so that the buttons are also right when no box was found.
  AtualizaBotoesTransferencia();
}

// Checks the product typed on one side and loads its boxes. It returns false only after showing
// why the entry was refused; FormClose and the registered opener depend on that result.
bool TF_ExportacaoProdutosExpedidos::ItemExit(bool destino) {
  ui::Edit* pedidoEdit = destino ? nedtPedDestino : nedtPedOrigem;
  ui::Edit* edit = destino ? Edt_ItemDestino : Edt_ItemOrigem;
  ui::Label* rotulo = destino ? Lb_ItemDestino : lb_ItemOrigem;
  double& item = destino ? nSeqItemPedidoDestino : nSeqItemPedidoOrigem;
  const double pedido = Numero(pedidoEdit);
  // Without an order there is nothing to check, so the exit succeeds and the list stays as it is.
  if (pedido == 0) return true;
  const double codigo = Numero(edit);
  const expedidos::ItemProduto achado =
      expedidos::LocalizaItemProduto(bases_, pedido, codigo, destino);
  if (!achado.achado) {
    rotulo->clear();
    Recusa(edit, "Item Pedido inexistente!");
    return false;
  }
  if (codigo != 0) {
    rotulo->setText(QString::fromStdString(achado.descricao));
    // Keeps the order line that was found, which TransferirCaixas passes on as the receiving line
    // when this side receives.
    item = achado.item;
  } else {
    // Asking for all products is refused on the origin side when the order has composite or
    // similar products, as those have to be moved item by item. The destination side has no such
    // restriction.
    if (!destino) {
      db::Connection& base = bases_.De(achado.base);
      const char* motivo = nullptr;
      if (expedidos::TemComposto(base, pedido))
        motivo =
            "O Pedido Origem possui itens com produto composto! É necessário transferir item a "
            "item!";
      else if (expedidos::TemSimilar(base, pedido))
        motivo =
            "O Pedido Origem possui itens com produto similar! É necessário transferir item a "
            "item!";
      if (motivo) {
        rotulo->clear();
        Recusa(edit, motivo);
        return false;
      }
    }
    rotulo->setText("<Todos>");
    // 0 stands for the whole order and also drops a line kept from an earlier product.
    item = 0;
  }
  AbreLista(destino, achado.base, pedido, codigo);
  // After the origin is loaded the next step is to enter the destination, so focus goes there if
  // the window is showing.
  if (!destino && isVisible()) nedtPedDestino->setFocus();
  return true;
}

bool TF_ExportacaoProdutosExpedidos::Edt_ItemOrigemExit() {
  return ItemExit(false);
}

bool TF_ExportacaoProdutosExpedidos::Edt_ItemDestinoExit() {
  return ItemExit(true);
}

// ---- Searches ----

void TF_ExportacaoProdutosExpedidos::PesquisaPedido(bool destino) {
  ui::Edit* edit = destino ? nedtPedDestino : nedtPedOrigem;
  PesquisaArgs a;
  // Orders with SITUACAO 'F' are left out, except for the origin during a cancellation. NVL
  // matters because a null SITUACAO compared with <> would drop the order from the list.
  a.SQL = std::string("/*PRG #6174*/ SELECT P.SEQUENCIAL_PEDIDO \"Pedido\", ") +
          (destino ? "" : "P.NUMERO_PEDIDO \"Nr. Pedido\", ") +
          "P.DATA_EMISSAO \"Data Emissão\", C.RAZAO_SOCIAL \"Cliente\" FROM KAPRO_VEN.PEDIDO P "
          "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE" +
          (!destino && executandoCancelamentoNFe ? "" : " WHERE NVL(P.SITUACAO, ' ') <> 'F'");
  if (isVisible()) edit->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  edit->SetText(FormatFloat("0", v.AsFloat()));
  // A picked number goes through the same check as a typed one, which also sets the customer label
  // and the database link.
  PedidoExit(destino);
}

// Lists the products of the order entered on the same side. The choice then goes through ItemExit,
// which reloads that side's boxes.
void TF_ExportacaoProdutosExpedidos::PesquisaItem(bool destino) {
  ui::Edit* edit = destino ? Edt_ItemDestino : Edt_ItemOrigem;
  const double pedido = Numero(destino ? nedtPedDestino : nedtPedOrigem);
  PesquisaArgs a;
  // The order is the edit's number, written as one.
  a.SQL =
      "/*PRG #6174*/ SELECT PR.CODIGO_PRODUTO \"Produto\", PR.NOME \"Descrição\" FROM "
      "KAPRO_VEN.ITEM_PEDIDO I INNER JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = "
      "I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = " +
      FormatFloat("0", pedido);
  if (isVisible()) edit->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  edit->SetText(FormatFloat("0", v.AsFloat()));
  ItemExit(destino);
}

void TF_ExportacaoProdutosExpedidos::btnPsqPedOrigemClick() {
  PesquisaPedido(false);
}
void TF_ExportacaoProdutosExpedidos::btnPsqPedDestinoClick() {
  PesquisaPedido(true);
}
void TF_ExportacaoProdutosExpedidos::b_item_origemClick() {
  PesquisaItem(false);
}
void TF_ExportacaoProdutosExpedidos::b_item_destinoClick() {
  PesquisaItem(true);
}

// ---- Transfers ----

void TF_ExportacaoProdutosExpedidos::AtualizaBotoesTransferencia() {
  // Each direction needs rows on the giving side and an open list on the receiving side, which may
  // be empty. An order with no boxes yet can therefore receive, but cannot give.
  const bool origem = Q_Origem.Active(), destino = Q_Destino.Active();
  const bool ida = origem && !Q_Origem.IsEmpty() && destino;
  const bool volta = destino && !Q_Destino.IsEmpty() && origem;
  btnOrigemDestino->setEnabled(ida);
  btnOrigemDestinoTodos->setEnabled(ida);
  btnDestinoOrigem->setEnabled(volta);
  btnDestinoOrigemTodos->setEnabled(volta);
}

// During a cancellation a move of all boxes is not questioned, because FormShow and the undo start
// it themselves. A move of selected boxes is still confirmed.
bool TF_ExportacaoProdutosExpedidos::Confirma(bool todos) {
  if (todos && executandoCancelamentoNFe) return true;
  return ui::MessageBox(todos ? kPerguntaTodas : kPerguntaSelecionadas, kTitulo,
                        ui::MsgIcon::Question, ui::MsgBoxButtons::YesNo) == ui::ModalResult::Yes;
}

void TF_ExportacaoProdutosExpedidos::btnOrigemDestinoClick() {
  // nTodos records the kind of move: 0 for selected rows in either direction, 1 for all to the
  // destination and 2 for all back to the origin. It is set even if the user then answers no.
  nTodos = 0;
  if (Confirma(false)) TransferirCaixas(true, false);
}

void TF_ExportacaoProdutosExpedidos::btnOrigemDestinoTodosClick() {
  nTodos = 1;
  if (Confirma(true)) TransferirCaixas(true, true);
}

void TF_ExportacaoProdutosExpedidos::btnDestinoOrigemClick() {
  nTodos = 0;
  if (Confirma(false)) TransferirCaixas(false, false);
}

void TF_ExportacaoProdutosExpedidos::btnDestinoOrigemTodosClick() {
  nTodos = 2;
  if (Confirma(true)) TransferirCaixas(false, true);
}

// Carries out a move in either direction. In Transferencia, origin and destination mean the giving
// and the receiving order, not the two sides of the window: with 100 as origin and 200 as
// destination on screen, the "<" button gives pedidoOrigem 200 and pedidoDestino 100.
void TF_ExportacaoProdutosExpedidos::TransferirCaixas(bool paraDestino, bool todos) {
  data::MemTable& fonte = paraDestino ? Q_Origem : Q_Destino;
  ui::DBGrid* grade = paraDestino ? cxGridOrigem : cxGridDestino;
  expedidos::Transferencia t;
  t.pedidoOrigem = Numero(paraDestino ? nedtPedOrigem : nedtPedDestino);
  t.pedidoDestino = Numero(paraDestino ? nedtPedDestino : nedtPedOrigem);
  t.itemDestino = paraDestino ? nSeqItemPedidoDestino : nSeqItemPedidoOrigem;
  t.origem = BaseDe(paraDestino ? link_PedidoOrigem : link_PedidoDestino);
  t.destino = BaseDe(paraDestino ? link_PedidoDestino : link_PedidoOrigem);
  // Returns and cancellations leave the giving order's quantities without recalculation.
  t.recalculaOrigem = !executandoDevolucao && !executandoCancelamentoNFe;
  t.agora = ui::Env().Now();
  if (!fonte.Active() || fonte.IsEmpty()) {
    // The undo stays silent here, since finding no boxes to bring back is not an error for it.
    if (!vDesfazerTransferenciaPedido) Erro("Nenhum Registro encontrado para transferir !");
    return;
  }
  if (Numero(Edt_ItemOrigem) != 0 && Numero(Edt_ItemDestino) == 0) {
    Erro("Selecione o item de destino!");
    return;
  }
  // Moving everything is just a full selection, so both kinds of move share the code below.
  if (todos) grade->selectAll();
  const std::vector<int> posicoes = grade->SelectedPositions();
  if (posicoes.empty()) {
    Erro(
        "Selecione a(s) etiqueta(s) mantendo a tecla CTRL pressionada e clicando na linha "
        "desejada !");
    return;
  }
  if (t.pedidoOrigem == 0) {
    Erro("É necessário selecionar o pedido onde se encontram as etiquetas !");
    return;
  }
  if (t.pedidoDestino == 0) {
    Erro("É necessário selecionar o pedido para onde serão movidas as etiquetas !");
    return;
  }
  // An invoiced order may not give up boxes, except during a return or a cancellation.
  if (!executandoDevolucao && !executandoCancelamentoNFe) {
    const Variant faturado = conn_.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND SITUACAO = 'F'",
        {Variant(t.pedidoOrigem)});
    if (!faturado.IsNullOrEmpty() && faturado.AsInteger() > 0) {
      Erro("Não é permitido exportar caixas de Pedidos já Faturados!");
      return;
    }
  }
  // The boxes are copied out of the table before the transfer, because reading them moves its
  // current record and the reload afterwards replaces its rows.
  std::vector<expedidos::Caixa> caixas;
  for (int posicao : posicoes) {
    // Grid positions count from 0 and record numbers from 1, so position 0 is record 1.
    fonte.SetRecNo(posicao + 1);
    expedidos::Caixa c;
    c.id = fonte.FieldByName("ID_ITEM_PEDIDO_LOTE").AsFloat();
    c.item = fonte.FieldByName("SEQUENCIAL_ITEM_PEDIDO").AsFloat();
    c.produtoExpedido = fonte.FieldByName("PRODUTO_EXPEDIDO").AsFloat();
    c.numero = fonte.FieldByName("NUMERO_CAIXA").AsString();
    c.produto = fonte.FieldByName("PRODUTO").AsString();
    caixas.push_back(c);
  }
  // Keeps the selection from being changed while the transfer runs; both the normal and the
  // failing path must enable the grid again.
  grade->setEnabled(false);
  expedidos::Resultado r;
  try {
    r = expedidos::TransfereCaixas(bases_, t, caixas);
  } catch (...) {
    // After a failure both lists are read again, so the screen shows what the databases hold, and
    // the exception then goes on to the caller.
    grade->setEnabled(true);
    ItemExit(false);
    ItemExit(true);
    throw;
  }
  grade->setEnabled(true);
  // Boxes that stayed behind are reported as information, not as a failure, and both sides are
  // reloaded in either case.
  if (!r.naoMovidas.empty())
    ui::MessageDlg(r.naoMovidas, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  ItemExit(false);
  ItemExit(true);
}

// ---- Cancellation mode ----

void TF_ExportacaoProdutosExpedidos::SetarPedidoOrigemDestino(double AOrigem, double ADestino) {
  // Cancellation mode needs both orders; with either one missing the form is left unchanged and
  // does not open.
  if (AOrigem == 0 || ADestino == 0) return;
  executandoCancelamentoNFe = true;
  nedtPedOrigem->SetText(FormatFloat("0", AOrigem));
  nedtPedDestino->SetText(FormatFloat("0", ADestino));
  Edt_ItemOrigem->SetText("0");
  Edt_ItemDestino->SetText("0");
  // Such orders cannot be moved as a whole, so this flag decides later between the automatic move
  // and the item-by-item one.
  vSimilarComposicao =
      expedidos::TemComposto(conn_, AOrigem) || expedidos::TemSimilar(conn_, AOrigem);
  // The undo calls FormShow itself, so the window must not open for it.
  if (!vDesfazerTransferenciaPedido) ShowModal();
}

// Prepares the form for its mode. Orders filled in beforehand are checked through their exit
// handlers and then locked. During a cancellation, an order without composite or similar products
// is moved at once.
void TF_ExportacaoProdutosExpedidos::FormShow() {
  for (ui::SpeedButton* b :
       {btnOrigemDestino, btnOrigemDestinoTodos, btnDestinoOrigem, btnDestinoOrigemTodos})
    b->setEnabled(false);
  if (Numero(nedtPedOrigem) != 0) {
    nedtPedOrigemExit();
    nedtPedOrigem->setEnabled(false);
  }
  if (Numero(nedtPedDestino) != 0) {
    nedtPedDestinoExit();
    nedtPedDestino->setEnabled(false);
  }
  // Normal use and the undo end here; what follows is the automatic part of a cancellation.
  if (!executandoCancelamentoNFe || vDesfazerTransferenciaPedido) return;
  if (!vSimilarComposicao) {
    Edt_ItemOrigem->setEnabled(true);
    Edt_ItemOrigemExit();
    // ItemExit may have refused the origin or found no boxes, and then there is nothing to move.
    if (Q_Origem.Active() && !Q_Origem.IsEmpty()) {
      btnOrigemDestinoTodos->setEnabled(true);
      // Runs without a question, because Confirma accepts a whole move during a cancellation.
      btnOrigemDestinoTodosClick();
    }
    Edt_ItemDestino->setEnabled(true);
    // Loads the destination after the move, so it also shows the boxes that have just arrived.
    Edt_ItemDestinoExit();
  }
  // After an automatic move these controls are locked. With composite or similar products they
  // stay enabled, because the user has to move the boxes item by item.
  for (QWidget* w : std::initializer_list<QWidget*>{
           nedtPedOrigem, nedtPedDestino, Edt_ItemOrigem, Edt_ItemDestino, Panel4, Panel3, Panel5,
           btnDestinoOrigemTodos, btnDestinoOrigem, btnOrigemDestinoTodos, b_item_origem,
           b_item_destino})
    w->setEnabled(vSimilarComposicao);
  // The orders are given by the cancellation, so searching for others stays off in both cases.
  btnPsqPedOrigem->setEnabled(false);
  btnPsqPedDestino->setEnabled(false);
}

bool TF_ExportacaoProdutosExpedidos::DesfazerTransferenciaPedidoOrigemDestino(double AOrigem,
                                                                              double ADestino) {
  // With either order missing there is nothing to undo, which counts as success.
  if (AOrigem == 0 || ADestino == 0) return true;
  // Must be set before SetarPedidoOrigemDestino, which would otherwise open the window and wait
  // for the user.
  vDesfazerTransferenciaPedido = true;
  executandoCancelamentoNFe = true;
  SetarPedidoOrigemDestino(AOrigem, ADestino);
  for (ui::Edit* e : {nedtPedOrigem, nedtPedDestino, Edt_ItemOrigem, Edt_ItemDestino})
    e->setEnabled(true);
  FormShow();
  // Composite and similar products are not brought back automatically. The undo is accepted if the
  // destination no longer holds boxes; otherwise the user is told to move them first and the
  // result is false.
  if (vSimilarComposicao) {
    if (!expedidos::TemCaixas(conn_, ADestino)) return true;
    Erro(
        "Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra "
        "serem transferidos para o Pedido de Destino! Por favor, clique novamente em "
        "\"Transferência Expedição\" de todos os Pedidos de Destino");
    return false;
  }
  // FormShow returned early because of the undo flag, so both lists are loaded here before the
  // boxes go back.
  Edt_ItemOrigemExit();
  Edt_ItemDestinoExit();
  btnDestinoOrigemTodos->setEnabled(true);
  btnDestinoOrigemTodosClick();
  return true;
}

// Sets vFinalizadaTransferencia, which tells whether the origin order has been emptied. It stays
// false outside a cancellation or without an origin order.
void TF_ExportacaoProdutosExpedidos::FormClose() {
  vFinalizadaTransferencia = false;
  const double origem = Numero(nedtPedOrigem);
  if (!executandoCancelamentoNFe || origem == 0) return;
  // ItemExit refuses all products at once for these orders, so the origin is checked one product
  // at a time.
  if (vSimilarComposicao) {
    std::vector<double> produtos;
    auto q = conn_.Prepare(
        "SELECT DISTINCT P.CODIGO_PRODUTO FROM KAPRO_VEN.ITEM_PEDIDO I INNER JOIN "
        "KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE "
        "I.SEQUENCIAL_PEDIDO = :P ORDER BY P.CODIGO_PRODUTO");
    q->SetParam("P", Variant(origem));
    q->Execute();
    while (q->Next()) produtos.push_back(q->AsFloat(0));
    q->Close();
    // Starts as true only if the order has products, so an order without lines does not count as
    // finished.
    bool vazio = !produtos.empty();
    for (double produto : produtos) {
      Edt_ItemOrigem->SetText(FormatFloat("0", produto));
      // One refused product or one remaining box is enough to make the result false. With products
      // 10 and 20, an empty list for 10 and a box left for 20 means the transfer is not finished.
      if (!Edt_ItemOrigemExit() || (Q_Origem.Active() && !Q_Origem.IsEmpty())) vazio = false;
    }
    vFinalizadaTransferencia = vazio;
    return;
  }
  // Reads the whole origin again instead of relying on the list on screen, which may show a single
  // product.
  AbreLista(false, BaseDe(link_PedidoOrigem), origem, 0);
  vFinalizadaTransferencia = Q_Origem.IsEmpty();
}

namespace {

// The two orders of a move, as the cancellation dialogs hand them over.
const RegistraForm kRegistro("TF_ExportacaoProdutosExpedidos", {"PEDIDO_ORIGEM", "PEDIDO_DESTINO"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               TF_ExportacaoProdutosExpedidos f(conn);
                               f.nedtPedOrigem->SetText(argumentos.at("PEDIDO_ORIGEM"));
                               f.nedtPedDestino->SetText(argumentos.at("PEDIDO_DESTINO"));
                               // Keeps the form's own show handler and runs it first, since the
                               // orders must be checked before their boxes can be loaded.
                               f.OnShow = [&f, mostra = f.OnShow] {
                                 mostra();
                                 f.RunAction([&f] {
                                   // The destination is loaded only if the origin was accepted, so
                                   // a refusal there is not followed by a second message.
                                   if (f.Edt_ItemOrigemExit()) f.Edt_ItemDestinoExit();
                                 });
                               };
                               f.ShowModal();
                             });

}  // namespace

}  // namespace kapro
