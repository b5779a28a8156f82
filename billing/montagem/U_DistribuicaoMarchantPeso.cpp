/*
 * Splits the order of a load list among clients, giving each distribution its items with quantity,
 * weight and price. Leaving the client field loads what that client already has. The item buttons
 * first save the header row through Grava, then open the item dialog on the form's own
 * Q_ItemDistribuicao. Form and dialog share `quantidade`, the item's earlier quantity, and
 * `sequencial_distribuicao`, the parent of new items, so both must be set before the dialog opens.
 * Posting an item reopens the list of what is left, and leaving the form removes distributions
 * without items.
 */
#include "billing/montagem/U_DistribuicaoMarchantPeso.h"

#include <QShortcut>

#include "billing/montagem/distribuicao_marchant.h"
#include "billing/montagem/tela_distribuicao.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

using namespace montagem::tela;  // NOLINT: the forms' shared helpers

}  // namespace

// ---------------------------------------------------------------------------------------------
// Item dialog.

TF_DistribuicaoMarchantDetalhePeso::TF_DistribuicaoMarchantDetalhePeso(
    TF_DistribuicaoMarchantPeso& dono)
    : TF_DetailGrid2(&dono), Q_Produto(&dono.Conexao()), dono_(dono) {
  setObjectName("F_DistribuicaoMarchantDetalhePeso");
  SetCaption("Detalhes Distribuição");
  // New items start from the form's add button, which saves the distribution first, or from Enter
  // in the price, so the dialog's own New button and menu entry are hidden.
  B_Novo->setVisible(false);
  Novo1->setVisible(false);
  // Asks for a single product, counted on the order base. The form's grid is built on the Faturar
  // base, so the two quantities need not agree.
  Q_Produto.SQL.SetText(
      montagem::SqlProdutosDistribuir(montagem::BaseDistribuicao::Pedido, /*umProduto=*/true));
  // The fields are bound to the form's item query: what is typed here goes into the row the grid
  // shows, with no copy in between.
  data::DataSource* ds = &dono.DS_ItemDistribuicao;
  QWidget* c = Client();
  edtProduto = CampoItem("edtProduto", "CODIGO_PRODUTO", ds, c);
  btnProduto = BotaoBusca("btnProduto", c);
  auto* descricao = TextoItem("txtDescricao", "DESCRICAO", ds, c);
  edtQuantidade = CampoItem("edtQuantidade", "QUANTIDADE", ds, c);
  edtPeso = CampoItem("edtPeso", "PESO_MARCHANT", ds, c);
  edtValorUnitario = CampoItem("edtValorUnitario", "VALOR_UNITARIO", ds, c);
  FirstTabField = edtProduto;
  ui::Lay(c,
          ui::Column(
              {ui::Fields(
                   {{"lblProduto",
                     "Produto",
                     {ui::Chars(edtProduto, 10), btnProduto, ui::Grow(ui::Chars(descricao, 36))}},
                    {"lblQuantidade", "Quantidade", {ui::Chars(edtQuantidade, 12)}},
                    {"lblPeso", "Peso", {ui::Chars(edtPeso, 12)}},
                    {"lblValorUnitario", "Valor Unitário", {ui::Chars(edtValorUnitario, 12)}}}),
               ui::Stretch()}));
  edtProduto->OnExit = Saida(this, [this] { edtProdutoExit(); });
  edtQuantidade->OnExit = Saida(this, [this] { edtQuantidadeExit(); });
  btnProduto->OnClick = [this] { RunAction([this] { btnProdutoClick(); }); };
  F3Clica(edtProduto, btnProduto);
  // Enter in the price saves the item and starts a new one.
  edtValorUnitario->OnKeyDown = [this](int& key, int) {
    // Qt reports the main Enter as Key_Return and the keypad one as Key_Enter; both have to be
    // accepted.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    key = 0;
    // Novo is reached only when Grava returns normally, so an exception while saving does not
    // start another row.
    RunAction([this] {
      Grava();
      Novo();
    });
  };
  OnShow = [this] { FormShow(); };
  resize(560, 230);
}

TF_DistribuicaoMarchantDetalhePeso::~TF_DistribuicaoMarchantDetalhePeso() {
  Q_Produto.Close();
  DestroyControls();
}

void TF_DistribuicaoMarchantDetalhePeso::AbreProduto(const Variant& codigo) {
  // The full qualification is needed: inside the class the plain name finds this one-argument
  // method and hides the helper.
  montagem::tela::AbreProduto(Q_Produto, dono_.Pedido(), codigo);
}

void TF_DistribuicaoMarchantDetalhePeso::FormShow() {
  TF_DetailGrid2::FormShow();
  // An item being changed starts with the focus on its quantity, so the product's exit handler may
  // not run first and the product is opened here. For a new item `quantidade` is 0, no product is
  // known yet and the focus goes to the product field.
  if (dono_.quantidade > 0)
    AbreProduto(dono_.Q_ItemDistribuicao.FieldByName("CODIGO_PRODUTO").Value());
  (dono_.quantidade != 0 ? edtQuantidade : edtProduto)->setFocus();
}

void TF_DistribuicaoMarchantDetalhePeso::edtProdutoExit() {
  // Moves the typed text into the dataset field, because the code below reads the field and not
  // the control.
  edtProduto->UpdateRecord();
  data::Query& it = dono_.Q_ItemDistribuicao;
  // Leaving the control when no row is being edited, as after a save, must not touch the dataset.
  if (!Editando(it)) return;
  const Variant codigo = it.FieldByName("CODIGO_PRODUTO").Value();
  // An empty product gives up the row and closes the dialog. After Enter in the price has begun
  // another item, this is how a run of entries ends.
  if (codigo.IsNullOrEmpty()) {
    it.Cancel();
    Close();
    return;
  }
  AbreProduto(codigo);
  // A product missing from the order and one with nothing left get the same refusal: both no row
  // and a QUANTIDADE of 0 end here.
  if (Q_Produto.IsEmpty() || Num(Q_Produto.FieldByName("QUANTIDADE").Value()) <= 0) {
    Aviso("Este produto não consta na lista de produtos ou já foi distribuído ! ");
    Volta(edtProduto);
  }
  if (!Editando(it)) it.Edit();
  it.FieldByName("DESCRICAO").SetValue(Q_Produto.FieldByName("DESCRICAO").Value());
  // PropoePeso needs this key when the quantity is left, so it is filled together with the
  // description.
  it.FieldByName("SEQUENCIAL_PRODUTO")
      .SetValue(Q_Produto.FieldByName("SEQUENCIAL_PRODUTO").Value());
  // Only a zero price is replaced, so a price already typed or stored survives another pass
  // through the product field. When the order has the product on several lines, the ordering puts
  // the line with the lowest SEQUENCIAL_ITEM first.
  if (Num(it.FieldByName("VALOR_UNITARIO").Value()) == 0)
    it.FieldByName("VALOR_UNITARIO")
        .SetValue(dono_.Conexao().SelectValue(
            "SELECT /*PRG#8769*/ IPD.VALOR_UNITARIO FROM KAPRO_VEN.ITEM_PEDIDO IPD WHERE "
            "IPD.SEQUENCIAL_PEDIDO = :P AND IPD.CODIGO_PRODUTO = :C ORDER BY IPD.SEQUENCIAL_ITEM",
            {dono_.Pedido(), codigo}));
}

// Limits the quantity first and proposes the weight afterwards, so that the weight is worked out
// from the quantity that will really be stored.
void TF_DistribuicaoMarchantDetalhePeso::edtQuantidadeExit() {
  edtQuantidade->UpdateRecord();
  data::Query& it = dono_.Q_ItemDistribuicao;
  if (!Editando(it)) return;
  // The product may not have been opened yet if its own field was never left.
  if (!Q_Produto.Active()) AbreProduto(it.FieldByName("CODIGO_PRODUTO").Value());
  // The item's earlier quantity is added back, since it counts as already distributed. With 6 left
  // and an item that had 4, up to 10 is accepted: 8 stays as typed, while 12 is lowered to 10.
  const double disponivel = Num(Q_Produto.FieldByName("QUANTIDADE").Value()) + dono_.quantidade;
  double qtd = Num(it.FieldByName("QUANTIDADE").Value());
  // Too large a quantity is lowered, not refused. The message shows at most two decimals, but the
  // row gets the unrounded value.
  if (qtd > disponivel) {
    Info("Quantidade Informada maior que disponível ! Qtde a ser inserida: " +
         FormatFloat("0.##", disponivel));
    // The local copy is lowered too, because PesoProposto below takes it and not the field.
    qtd = disponivel;
    it.FieldByName("QUANTIDADE").SetValue(Variant(qtd));
  }
  // When no weight is to be proposed for this order and product, the weight typed by the user
  // stays as it is.
  if (!montagem::PropoePeso(dono_.Conexao(), dono_.Pedido(),
                            it.FieldByName("SEQUENCIAL_PRODUTO").Value()))
    return;
  data::Query& p = dono_.Q_Produto;
  // Without a row in the form's product list there are no averages to work from, and the weight is
  // left alone.
  if (!p.Active() || p.IsEmpty()) return;
  // Replaces the weight on each exit from the quantity, including one typed by hand. The radio
  // index is cast straight to PesoMedio, so the order of the captions in rgPeso must match the
  // order of that enumeration.
  it.FieldByName("PESO_MARCHANT")
      .SetValue(Variant(
          montagem::PesoProposto(static_cast<montagem::PesoMedio>(dono_.rgPeso->ItemIndex()), qtd,
                                 Num(p.FieldByName("PESO_MEDIO_PRODUTO").Value()),
                                 Num(p.FieldByName("PESO_MEDIO_EMBARCADO").Value()),
                                 Num(p.FieldByName("PESO_MEDIO_DISTRIBUIR").Value()))));
}

void TF_DistribuicaoMarchantDetalhePeso::btnProdutoClick() {
  TF_PesquisaGlobal2 pesquisa(&dono_.Conexao(), this);
  PesquisaArgs a;
  // The search lists the order's products on the same base as Q_Produto, so the list and the check
  // in edtProdutoExit count alike.
  a.SQL = SqlPesquisaProdutos(montagem::SqlProdutosDistribuir(montagem::BaseDistribuicao::Pedido),
                              dono_.Pedido());
  a.Style = pgSingle;
  // A product picked from the list goes through the same check and filling as a typed one; without
  // a pick nothing changes.
  if (PoeProduto(dono_.Q_ItemDistribuicao, pesquisa.Open(a))) edtProdutoExit();
}

// ---------------------------------------------------------------------------------------------
// The distribution form.

TF_DistribuicaoMarchantPeso::TF_DistribuicaoMarchantPeso(db::Connection& conn, double romaneio,
                                                         QWidget* owner)
    : TF_Single_Form(owner),
      Q_Pedido(&conn),
      Q_Produto(&conn),
      Q_Distribuicao(&conn),
      Q_ItemDistribuicao(&conn),
      conn_(conn),
      romaneio_(romaneio) {
  setObjectName("F_DistribuicaoMarchantPeso");
  SetCaption("Distribuição");
  Q_Pedido.SQL.SetText(montagem::kSqlPedidosRomaneio);
  Q_Produto.SQL.SetText(montagem::SqlProdutosDistribuir(montagem::BaseDistribuicao::Faturar));
  // Runs at each opening, so the formats are applied again whenever the list is reloaded. It uses
  // btnAdiciona, which is created further down, so Q_Produto must not be opened before the
  // controls exist.
  Q_Produto.AfterOpen = [this](data::DataSet& q) {
    Formata(q,
            {"PESO", "PESO_MEDIO_PRODUTO", "PESO_MEDIO_EMBARCADO", "PESO_MEDIO_DISTRIBUIR",
             "PESO_A_DISTRIBUIR", "QUANTIDADE"},
            ",0.000");
    Formata(q, {"VALOR_UNITARIO"}, "###,##0.00");
    // Items can be added only while the list still has something to distribute.
    btnAdiciona->setEnabled(!q.IsEmpty());
  };
  Q_Produto.AfterClose = [this](data::DataSet&) { btnAdiciona->setEnabled(false); };
  montagem::ConfiguraDistribuicao(Q_Distribuicao, Upd_Distribuicao, Q_ItemDistribuicao,
                                  Upd_ItemDistribuicao);
  Q_ItemDistribuicao.AfterOpen = [](data::DataSet& q) {
    Formata(q, {"VALOR_UNITARIO"}, "###,##0.00");
    Formata(q, {"PESO_MARCHANT"}, "##,##0.000");
  };
  // Reads `sequencial_distribuicao` at the moment of insertion, so Grava must have set it before
  // the dialog starts a row. The weight begins at 0 instead of null.
  Q_ItemDistribuicao.OnNewRecord = [this](data::DataSet& q) {
    NovoItem(conn_, q, sequencial_distribuicao);
    q.FieldByName("PESO_MARCHANT").SetValue(Variant(0.0));
  };
  // Keeps the remaining quantities current after every saved item, also while the dialog stays
  // open and goes on to the next one.
  Q_ItemDistribuicao.AfterPost = [this](data::DataSet&) { Atualiza(); };

  QWidget* c = Client();
  auto* txtPedido = TextoItem("txtPedido", "NUMERO_PEDIDO", &DS_Pedido, c);
  auto* txtCondicaoPedido = TextoItem("txtCondicaoPedido", "DESCRICAO", &DS_Pedido, c);
  Edit_Cliente = CampoCodigo("Edit_Cliente", c);
  btnCliente = BotaoBusca("btnCliente", c);
  lblCliente = new ui::Label("lblCliente", "", c);
  Edit_Condicao = CampoCodigo("Edit_Condicao", c);
  // "0" stands for no condition chosen; Edit_CondicaoExit returns at once on it.
  Edit_Condicao->SetText("0");
  btnCondicao = BotaoBusca("btnCondicao", c);
  lblCondicao = new ui::Label("lblCondicao", "", c);
  Edit_Distribuicao = CampoCodigo("Edit_Distribuicao", c);
  btnDistribuicao = BotaoBusca("btnDistribuicao", c);
  lblDistribuicao = new ui::Label("lblDistribuicao", "Distribuição", c);
  Edit_Especie = CampoCodigo("Edit_Especie", c);
  btnEspecie = BotaoBusca("btnEspecie", c);
  lblEspecie = new ui::Label("lblEspecie", "", c);
  btnAtualiza = new ui::SpeedButton("btnAtualiza", "Atualizar", c, "Atualizar (F9)");
  rgPeso = new ui::RadioGroup("rgPeso", "Distribuição por peso:", c);
  rgPeso->SetItems({"Peso Médio Produto", "Peso Médio Embarcado", "Peso Médio Distribuído"});
  // Gives the item dialog a valid kind of average before the user has touched the group.
  rgPeso->SetItemIndex(0);
  rgPeso->setToolTip(
      "Peso médio produto = Peso médio no cadastro do produto - Peso médio embarcado = Peso total "
      "do produto / quantidade - Peso Médio Distribuído = Peso que falta distribuir do romaneio / "
      "pela quantidade restante");
  auto* gbProdutos = new ui::GroupBox("gbProdutos", "A Distribuir", c);
  grdProdutos = Grade("grdProdutos", &DS_Produto, gbProdutos);
  grdProdutos->SetColumns(
      {Col("colCodigo", "CODIGO_PRODUTO", "Código", 60),
       Col("colProduto", "DESCRICAO", "Produto", 220),
       Col("colUnidade", "UNID_MEDIDA", "Unidade", 55),
       Col("colQuantidade", "QUANTIDADE", "Quantidade", 75),
       Col("colValor", "VALOR_UNITARIO", "Vlr Unit", 75),
       Col("colPesoDistribuir", "PESO_A_DISTRIBUIR", "Peso a Distribuir", 100),
       Col("colMedioProduto", "PESO_MEDIO_PRODUTO", "Produto", 70, "Média Peso"),
       Col("colMedioEmbarcado", "PESO_MEDIO_EMBARCADO", "Embarcado", 75, "Média Peso"),
       Col("colMedioDistribuido", "PESO_MEDIO_DISTRIBUIR", "Distribuído", 75, "Média Peso")});
  ui::Lay(gbProdutos, ui::Column({ui::Grow(grdProdutos)}));
  auto* gbItens = new ui::GroupBox("gbItens", "Distribuição", c);
  grdItens = Grade("grdItens", &DS_ItemDistribuicao, gbItens);
  grdItens->SetColumns({Col("colItemCodigo", "CODIGO_PRODUTO", "Código", 60),
                        Col("colItemProduto", "DESCRICAO", "Produto", 260),
                        Col("colItemUnidade", "CODIGO_UNIDADE_MEDIDA", "Unidade", 55),
                        Col("colItemQuantidade", "QUANTIDADE", "Quantidade", 80),
                        Col("colItemPeso", "PESO_MARCHANT", "Peso", 90),
                        Col("colItemValor", "VALOR_UNITARIO", "Vlr Unit.", 80)});
  btnAdiciona = new ui::Button("btnAdiciona", "&Adiciona", gbItens);
  btnModifica = new ui::Button("btnModifica", "&Modifica", gbItens);
  btnExclui = new ui::Button("btnExclui", "&Exclui", gbItens);
  ui::Lay(gbItens, ui::Column({ui::Grow(grdItens),
                               ui::Row({btnAdiciona, btnModifica, btnExclui, ui::Stretch()})}));
  btnDesfazer = ToolBar1->AddButton("btnDesfazer", "&Desfazer Distribuição");
  ui::Lay(c,
          ui::Column(
              {ui::Row({ui::Fields(
                            {{"lblPedido", "Pedido", {ui::Chars(txtPedido, 10), ui::Stretch()}},
                             {"lblCondicaoPedido",
                              "Cond. Pagamento",
                              {ui::Grow(ui::Chars(txtCondicaoPedido, 30))}},
                             {"lblClienteCaption",
                              "Cliente",
                              {Edit_Cliente, btnCliente, ui::Grow(ui::Chars(lblCliente, 36))}},
                             {"lblCondicaoCaption",
                              "Cond. Pagamento",
                              {Edit_Condicao, btnCondicao, ui::Grow(ui::Chars(lblCondicao, 36))}},
                             {lblDistribuicao, {Edit_Distribuicao, btnDistribuicao, ui::Stretch()}},
                             {"lblEspecieCaption",
                              "Espécie Cobrança",
                              {Edit_Especie, btnEspecie, ui::Grow(ui::Chars(lblEspecie, 36))}}}),
                        ui::Stretch(), ui::Column({rgPeso, btnAtualiza})}),
               ui::Grow(gbProdutos), ui::Grow(gbItens)}));
  // One dialog serves adding, changing and deleting for the whole life of the form, which deletes
  // it in its destructor.
  Detalhe = new TF_DistribuicaoMarchantDetalhePeso(*this);

  Edit_Cliente->OnExit = Saida(this, [this] { Edit_ClienteExit(); });
  Edit_Condicao->OnExit = Saida(this, [this] { Edit_CondicaoExit(); });
  Edit_Especie->OnExit = Saida(this, [this] { Edit_EspecieExit(); });
  Edit_Distribuicao->OnExit = Saida(this, [this] { Edit_DistribuicaoExit(); });
  btnCliente->OnClick = [this] { RunAction([this] { btnClienteClick(); }); };
  btnCondicao->OnClick = [this] { RunAction([this] { btnCondicaoClick(); }); };
  btnEspecie->OnClick = [this] { RunAction([this] { btnEspecieClick(); }); };
  btnDistribuicao->OnClick = [this] { RunAction([this] { btnDistribuicaoClick(); }); };
  btnAtualiza->OnClick = [this] { RunAction([this] { btnAtualizaClick(); }); };
  btnAdiciona->OnClick = [this] { RunAction([this] { btnAdicionaClick(); }); };
  btnModifica->OnClick = [this] { RunAction([this] { btnModificaClick(); }); };
  btnExclui->OnClick = [this] { RunAction([this] { btnExcluiClick(); }); };
  btnDesfazer->OnClick = [this] { RunAction([this] { btnDesfazerClick(); }); };
  // Goes through the button so that a double click follows the same path as pressing it.
  grdItens->OnDblClick = [this] { btnModifica->Click(); };
  for (ui::Edit* e : {Edit_Cliente, Edit_Condicao, Edit_Distribuicao, Edit_Especie})
    e->OnKeyDown = [this, e](int& key, int) {
      if (key == Qt::Key_F3) {
        key = 0;
        if (e == Edit_Cliente) btnCliente->Click();
        if (e == Edit_Condicao) btnCondicao->Click();
        if (e == Edit_Distribuicao) btnDistribuicao->Click();
        if (e == Edit_Especie) btnEspecie->Click();
      } else if (e == Edit_Especie && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
                 !Edit_Distribuicao->isVisibleTo(this)) {
        // The distribution field is hidden while the client has none, so Enter in the last header
        // field goes straight to the first item. With an existing distribution Enter is left
        // untouched.
        key = 0;
        btnAdiciona->Click();
      }
    };
  // A shortcut on the form works whichever of its fields has the focus, and Qt deletes it along
  // with the form.
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  QObject::connect(f9, &QShortcut::activated, this, [this] { btnAtualiza->Click(); });
  OnShow = [this] { RunAction([this] { FormShow(); }); };
  resize(900, 640);
}

TF_DistribuicaoMarchantPeso::~TF_DistribuicaoMarchantPeso() {
  // The dialog goes first: its controls are bound to a data source of this form and it holds a
  // reference to the form.
  delete Detalhe;
  // Closing Q_Produto fires AfterClose, which disables btnAdiciona, so the queries must be closed
  // before the controls are destroyed.
  for (data::Query* q : {&Q_ItemDistribuicao, &Q_Distribuicao, &Q_Produto, &Q_Pedido}) q->Close();
  DestroyControls();
}

Variant TF_DistribuicaoMarchantPeso::Pedido() const {
  // Taken from the current row of Q_Pedido at each call, not stored, so that query has to be open
  // before anything filters by the order.
  return Valor(Q_Pedido, "SEQUENCIAL_PEDIDO");
}

void TF_DistribuicaoMarchantPeso::FormShow() {
  Edit_Cliente->setFocus();
  Rotulo(lblCliente, "");
  Rotulo(lblCondicao, "");
  Rotulo(lblEspecie, "");
  // These stay hidden until a client with a distribution is entered. Grava reads the visibility
  // too, as the sign that it should change an existing distribution.
  for (QWidget* w :
       std::initializer_list<QWidget*>{Edit_Distribuicao, lblDistribuicao, btnDistribuicao})
    w->setVisible(false);
  btnDesfazer->setEnabled(false);
  btnAdiciona->setEnabled(false);
  // The order is opened first because AbreDistribuicao filters by its key.
  Abre(Q_Pedido, "SEQUENCIAL_ROMANEIO", Variant(romaneio_));
  AbreDistribuicao();
}

void TF_DistribuicaoMarchantPeso::FormKeyDown(int key) {
  if (key == Qt::Key_F9) btnAtualiza->Click();
}

void TF_DistribuicaoMarchantPeso::AbreDistribuicao() {
  // Filters by the order and by what the client and distribution fields hold now, so it must be
  // called again after either changes. The qualification reaches the helper hidden by this
  // method's name.
  montagem::tela::AbreDistribuicao(Q_Distribuicao, Pedido(), Campo(Edit_Cliente),
                                   Campo(Edit_Distribuicao));
}

void TF_DistribuicaoMarchantPeso::AbreItens(double distribuicao) {
  Abre(Q_ItemDistribuicao, "ID_DISTRIBUICAO_MARCHANT", Variant(distribuicao));
}

void TF_DistribuicaoMarchantPeso::Atualiza() {
  // Reopening also fires AfterOpen, which sets btnAdiciona according to what is left.
  Abre(Q_Produto, "SEQUENCIAL_PEDIDO", Pedido());
}

void TF_DistribuicaoMarchantPeso::btnAtualizaClick() {
  if (Campo(Edit_Cliente) == 0) {
    Info("Informe um Cliente !");
    Volta(Edit_Cliente);
  }
  Atualiza();
  AbreDistribuicao();
  AbreItens(Campo(Edit_Distribuicao));
  // Undo depends on the items loaded, not on the number in the field: distribution 12 without
  // items leaves the button disabled.
  btnDesfazer->setEnabled(!Q_ItemDistribuicao.IsEmpty());
}

// Saves the header fields as the client's distribution, changing the existing one or inserting
// another. The three item buttons call it first, so a change in the header is stored along with
// the next item action.
void TF_DistribuicaoMarchantPeso::Grava() {
  data::Query& d = Q_Distribuicao;
  // The number alone is not enough: btnAdicionaClick also writes it while the field may still be
  // hidden. Visible with 12 means change number 12; hidden or 0 means insert.
  const bool existente = Edit_Distribuicao->isVisibleTo(this) && Campo(Edit_Distribuicao) != 0;
  if (existente) {
    // Reopened so that the edit starts on the row selected by the fields as they stand now.
    AbreDistribuicao();
    d.Edit();
  } else {
    if (!d.Active()) AbreDistribuicao();
    NovaDistribuicao(conn_, d, Pedido());
  }
  d.FieldByName("CODIGO_CLIENTE").SetValue(Variant(Campo(Edit_Cliente)));
  // The user types the condition's code, but the table stores its sequence key, so it is
  // translated on the way in.
  d.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
      .SetValue(SequencialCondicao(conn_, Campo(Edit_Condicao)));
  // An empty or zero kind leaves the column as it is; it does not clear a kind stored earlier.
  if (const double especie = Campo(Edit_Especie); especie != 0)
    d.FieldByName("ID_ESPECIE_COBRANCA").SetValue(Variant(especie));
  // Read while the row is still current, because the last callback below reopens the query. New
  // items take their parent key from here.
  sequencial_distribuicao = Num(d.FieldByName("ID_DISTRIBUICAO_MARCHANT").Value());
  GravaDistribuicao(
      conn_, d,
      [this, &d] {
        // A distribution without a kind passes; one with a kind must have it configured, or the
        // user is warned and sent back to the field.
        const Variant especie = d.FieldByName("ID_ESPECIE_COBRANCA").Value();
        if (especie.IsNullOrEmpty() || montagem::EspecieConfigurada(conn_, especie)) return;
        Aviso(
            "Espécie de Cobrança não configurada no Cadastro de Conta Corrente por Espécie de "
            "Cobrança! Verifique! ");
        Volta(Edit_Especie);
      },
      [this] { AbreDistribuicao(); });
}

void TF_DistribuicaoMarchantPeso::Cancela() {
  // The pending change is dropped before the reopening, which brings the stored row back.
  CancelaEdicao(Q_Distribuicao);
  AbreDistribuicao();
}

void TF_DistribuicaoMarchantPeso::Edit_ClienteExit() {
  // Passing through the empty field (or closing the form) checks nothing.
  if (Edit_Cliente->text().trimmed().isEmpty()) return;
  // Clears the number left by the previous client before anything is filtered by it. If this
  // client has no distribution, the 0 stays and Grava will insert one.
  Edit_Distribuicao->SetText("0");
  const Variant pedido = Valor(Q_Pedido, "CODIGO_CLIENTE");
  // The answer is the text of the refusal, and an empty text means the client is accepted. Despite
  // its name, `pedido` holds the order's client code here.
  const std::string recusa = montagem::RecusaCliente(conn_, pedido, Variant(Campo(Edit_Cliente)));
  if (!recusa.empty()) {
    ui::MessageDlg(recusa, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Volta(Edit_Cliente);
  }
  Rotulo(lblCliente, conn_
                         .SelectValue("SELECT C.RAZAO_SOCIAL FROM KAPRO_FIN.CLIENTE C JOIN "
                                      "KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE "
                                      "WHERE E.CODIGO_ENTIDADE = :C",
                                      {Variant(Campo(Edit_Cliente))})
                         .AsString());
  Atualiza();
  // Only the first row is used, the client's distribution with the lowest key; others can be
  // picked with btnDistribuicao. The left join keeps a distribution that has no payment condition.
  auto st = conn_.Prepare(
      "SELECT /*PRG#8768*/ D.ID_DISTRIBUICAO_MARCHANT, CP.CODIGO_CONDICAO_PAGAMENTO, "
      "CP.DESCRICAO FROM KAPRO_VEN.DISTRIBUICAO_MARCHANT D LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO "
      "CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = D.SEQUENCIAL_CONDICAO_PAGAMENTO WHERE "
      "D.SEQUENCIAL_PEDIDO = :P AND D.CODIGO_CLIENTE = :C ORDER BY D.ID_DISTRIBUICAO_MARCHANT");
  st->SetParam("P", Pedido());
  st->SetParam("C", Variant(Campo(Edit_Cliente)));
  st->Execute();
  const bool achou = st->Next();
  if (achou) {
    if (!st->Value(1).IsNullOrEmpty()) {
      Edit_Condicao->SetText(Inteiro(st->Value(1).AsFloat()));
      Rotulo(lblCondicao, st->Value(2).AsString());
    }
    Edit_Distribuicao->SetText(Inteiro(st->Value(0).AsFloat()));
    btnDesfazer->setEnabled(true);
  } else {
    Rotulo(lblCondicao, "");
  }
  st->Close();
  // Shown only when a distribution was found, which also tells Grava to change it instead of
  // inserting another.
  for (QWidget* w :
       std::initializer_list<QWidget*>{Edit_Distribuicao, lblDistribuicao, btnDistribuicao})
    w->setVisible(achou);
  AbreDistribuicao();
  AbreItens(Campo(Edit_Distribuicao));
  // Has the last word on btnDesfazer: it was enabled above for any distribution found, and is
  // disabled again if that one has no items.
  btnAtualizaClick();
}

void TF_DistribuicaoMarchantPeso::Edit_CondicaoExit() {
  if (Edit_Condicao->Text() == "0") return;
  const double codigo = Campo(Edit_Condicao);
  // Kept for B_SairClick, which compares it with the condition in the row being edited.
  sequencial_condicao = Num(SequencialCondicao(conn_, codigo));
  const Variant descricao = DescricaoCondicao(conn_, Campo(Edit_Cliente), codigo);
  // A null description covers both cases in the message: no such condition, or one this client may
  // not use.
  if (descricao.IsNullOrEmpty()) {
    Info("Condição de Pagamento inexistente ou não permitida para este cliente ! ");
    return;
  }
  Rotulo(lblCondicao, descricao.AsString());
}

void TF_DistribuicaoMarchantPeso::Edit_EspecieExit() {
  const double especie = Campo(Edit_Especie);
  if (especie == 0) return;
  Rotulo(lblEspecie, conn_
                         .SelectValue("SELECT DESCRICAO FROM KAPRO_FIN.ESPECIE_COBRANCA WHERE "
                                      "ID_ESPECIE_COBRANCA = :E",
                                      {Variant(especie)})
                         .AsString());
}

void TF_DistribuicaoMarchantPeso::Edit_DistribuicaoExit() {
  // Only switches the undo button. The items of the number typed are loaded by btnAtualizaClick.
  btnDesfazer->setEnabled(Campo(Edit_Distribuicao) != 0);
}

void TF_DistribuicaoMarchantPeso::validaItensDistribuicao(int modo) {
  // Mode 1 deletes the empty distributions of the whole order, for leaving the form. Other values
  // check only the current distribution, after an item action.
  if (modo == 1) {
    ExcluiVazias(conn_, Pedido());
    return;
  }
  // The focus can only go to a visible control, so the client field takes over while the
  // distribution field is hidden.
  RecusaSemItens(conn_, Campo(Edit_Distribuicao),
                 Edit_Distribuicao->isVisibleTo(this) ? Edit_Distribuicao : Edit_Cliente,
                 [this] { btnAtualizaClick(); });
}

void TF_DistribuicaoMarchantPeso::btnAdicionaClick() {
  // The item needs the key of a saved distribution, so the header is stored before the dialog
  // opens.
  Grava();
  // Marks a new item for the dialog: it starts on the product and adds no earlier quantity to the
  // limit.
  quantidade = 0;
  // The insertion must happen in the item set of the distribution just saved, which may differ
  // from the one loaded before.
  AbreItens(sequencial_distribuicao);
  Detalhe->NovoRegistro(Q_ItemDistribuicao);
  Atualiza();
  Edit_Distribuicao->SetText(Inteiro(sequencial_distribuicao));
  // Leaving the client field again runs Edit_ClienteExit, which finds the new distribution and
  // shows its field.
  Edit_Cliente->setFocus();
  // The distribution was stored before the dialog opened, so giving up the dialog can leave it
  // without items.
  validaItensDistribuicao(0);
}

void TF_DistribuicaoMarchantPeso::btnModificaClick() {
  Grava();
  // Taken before the dialog opens, because the user changes this same field there and the limit
  // needs the earlier value.
  quantidade = Num(Q_ItemDistribuicao.FieldByName("QUANTIDADE").Value());
  Detalhe->AlteraRegistro(Q_ItemDistribuicao);
  Atualiza();
  validaItensDistribuicao(0);
}

void TF_DistribuicaoMarchantPeso::btnExcluiClick() {
  Grava();
  Detalhe->ExcluiRegistro(Q_ItemDistribuicao);
  Atualiza();
  // Deleting the last item leaves the distribution empty, which this check picks up.
  validaItensDistribuicao(0);
}

void TF_DistribuicaoMarchantPeso::btnDesfazerClick() {
  if (DesfazConfirmada(conn_, Edit_Distribuicao)) btnAtualizaClick();
}

void TF_DistribuicaoMarchantPeso::B_SairClick() {
  RunAction([this] {
    // The list is reloaded first so that the question about leaving rests on what is left now.
    Atualiza();
    if (!SaidaConfirmada(Q_Produto, Edit_Cliente)) return;
    validaItensDistribuicao(1);
    if (Editando(Q_Distribuicao)) {
      // A changed row is saved only if its condition differs from the last one looked up: 5 in the
      // row against 7 looked up calls Grava, while 7 against 7 cancels. A row still being inserted
      // is cancelled.
      if (Q_Distribuicao.State() == data::DataSetState::Edit &&
          Num(Q_Distribuicao.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").Value()) !=
              sequencial_condicao)
        Grava();
      else
        Cancela();
    }
    Close();
  });
}

Variant TF_DistribuicaoMarchantPeso::PesquisaCampo(ui::Edit* campo, const std::string& sql) {
  PesquisaArgs a;
  a.SQL = sql;
  a.Style = pgSingle;
  return PesquisaCodigo(conn_, this, campo, a);
}

void TF_DistribuicaoMarchantPeso::btnClienteClick() {
  const Variant cliente = Valor(Q_Pedido, "CODIGO_CLIENTE");
  // A null answer means nothing was picked. A picked client goes through the exit handler, so it
  // is checked and its distribution loaded as if typed.
  if (!PesquisaCampo(Edit_Cliente, SqlPesquisaClientes(montagem::SqlClientesDistribuicao(cliente)))
           .IsNullOrEmpty())
    Edit_ClienteExit();
}

void TF_DistribuicaoMarchantPeso::btnCondicaoClick() {
  // The list depends on the client already entered, as does the check in Edit_CondicaoExit.
  if (!PesquisaCampo(Edit_Condicao, SqlPesquisaCondicoes(Campo(Edit_Cliente))).IsNullOrEmpty())
    Edit_CondicaoExit();
}

void TF_DistribuicaoMarchantPeso::btnEspecieClick() {
  if (!PesquisaCampo(Edit_Especie,
                     "SELECT ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\" FROM "
                     "KAPRO_FIN.ESPECIE_COBRANCA ORDER BY DESCRICAO")
           .IsNullOrEmpty())
    Edit_EspecieExit();
}

void TF_DistribuicaoMarchantPeso::btnDistribuicaoClick() {
  // The search takes only SQL text, with no parameters, so both keys are written into it as whole
  // numbers: order 1520 becomes "= 1520". Only this client's distributions in this order are
  // listed.
  if (!PesquisaCampo(
           Edit_Distribuicao,
           "SELECT D.ID_DISTRIBUICAO_MARCHANT \"Código Distribuição\", D.CODIGO_CLIENTE "
           "\"Código_Cliente\", C.RAZAO_SOCIAL \"Razão Social\" FROM "
           "KAPRO_VEN.DISTRIBUICAO_MARCHANT D LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
           "D.CODIGO_CLIENTE WHERE D.SEQUENCIAL_PEDIDO = " +
               Inteiro(Num(Pedido())) + " AND D.CODIGO_CLIENTE = " + Inteiro(Campo(Edit_Cliente)) +
               " ORDER BY 1")
           .IsNullOrEmpty())
    Edit_DistribuicaoExit();
}

namespace {

// As the billing desk opens it for its current load list.
const RegistraForm kRegistro("TF_DistribuicaoMarchantPeso",
                             {"SEQUENCIAL_ROMANEIO", "CODIGO_CLIENTE"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               // The button is passed as a pointer to member, so the shared helper
                               // can reach it on the form without knowing this class.
                               AbreNoRomaneio(conn, argumentos,
                                              &TF_DistribuicaoMarchantPeso::btnAtualiza);
                             });

}  // namespace

}  // namespace kapro
