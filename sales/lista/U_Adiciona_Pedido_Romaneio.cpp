/*
 * Moves sales orders between a grid of available orders and the grid of one load list (romaneio),
 * then sends that load list to expedition. Q_Pedidos feeds the left grid and Q_Pedido_Romaneio the
 * right one; the second query being open is what marks a load list as shown. The add handlers
 * collect order numbers, create or choose a load list, link the orders and reopen both queries,
 * while Ocioso takes the form back to its idle state. FormShow installs the SQL and resets
 * existe_romaneio, so a pending load list is taken up after it has run. The loading-order form
 * reuses the base form but has its own linking steps and positions. The forms are registered by
 * name at the end, with the arguments that open them.
 */
#include "sales/lista/U_Adiciona_Pedido_Romaneio.h"

#include <algorithm>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "sales/itens/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "sales/lista/lista_pedidos.h"
#include "sales/lista/romaneio_pedidos.h"

namespace kapro {

namespace {

constexpr const char* kSelecione =
    "Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !";
constexpr const char* kMarchantSozinho =
    " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ";

// A null column counts as 0, so tests such as QTDE_MARCHANT > 0 treat it as absent.
double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// The same for a query's single result: no value and empty text both give 0, which
// PermiteAlterarRoteirizado relies on to refuse a user without an employee row.
double Num(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Txt(const data::Field& f) {
  return f.IsNull() ? std::string() : f.AsString();
}

void Erro(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
}

void Informa(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}

// Judges the current record of the data set, so the caller has to position it first. Both
// conditions are needed: COMPOSICAO "R" with a null or zero QTDE_MARCHANT is an ordinary order.
bool Marchant(const data::DataSet& ds) {
  return Txt(ds.FieldByName("COMPOSICAO")) == "R" && Num(ds.FieldByName("QTDE_MARCHANT")) > 0;
}

// Plain digits without separators, 1234 giving "1234". The text is stored in sequencial_romaneio
// and parsed back by Romaneio(), so a format with grouping must not be used here.
std::string Numero(double v) {
  return FormatFloat("0", v);
}

}  // namespace

// The answer is left in escolhido and cancela, which CriaOuEscolheRomaneio reads once the modal
// dialog has closed.
TF_DigitacaoPedidoSelecionaRomaneio::TF_DigitacaoPedidoSelecionaRomaneio(db::Connection& conn,
                                                                         QWidget* owner)
    : TF_Single_Form5(owner), conn_(conn) {
  setObjectName("F_DigitacaoPedidoSelecionaRomaneio");
  SetCaption("Selecione o Romaneio");
  B_Sair->setText("&Ok");
  SpeedButton3 = ToolBar1->AddButton("SpeedButton3", "&Cancel", "Cancelar");
  // The flag is set before closing so that the caller can tell this exit from an accepted number.
  SpeedButton3->OnClick = [this] {
    cancela = 1;
    Close();
  };
  NumEdit1 = ui::Chars(new ui::Edit("NumEdit1", Client()), 12);
  NumEdit1->setAlignment(Qt::AlignRight);
  SpeedButton1 = new ui::SpeedButton("SpeedButton1", "...", Client(), "Pesquisar Romaneio");
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };
  ui::Lay(Client(), ui::Column({ui::Fields({{"Label1", "Romaneio", {NumEdit1, SpeedButton1}}}),
                                ui::Stretch()}));
  resize(300, 120);
  BindSingleFormEvents(this);
}

TF_DigitacaoPedidoSelecionaRomaneio::~TF_DigitacaoPedidoSelecionaRomaneio() {
  DestroyControls();
}

// Load lists without a seal number, dated from 90 days ago on (on 10 June: from 12 March), whose
// own USUARIO_VISTO belongs to the region, or to the team of one of their orders. By team, a load
// list without orders cannot match. The search dialog and the check of a typed number share this
// text, so what can be typed is what can be found.
std::string TF_DigitacaoPedidoSelecionaRomaneio::SqlRomaneios() const {
  const std::string vinculo =
      vFiltroDigitacaoPedido == "R"
          ? "EXISTS (SELECT 1 FROM KAPRO_FIN.REGIAO_USUARIO U WHERE U.SEQUENCIAL_REGIAO_VENDA = "
            "R.SEQUENCIAL_REGIAO_VENDA AND U.USERNAME = R.USUARIO_VISTO)"
          : "EXISTS (SELECT 1 FROM KAPRO_VEN.PEDIDO P INNER JOIN KAPRO_VEN.EQUIPE_VENDA_MEMBRO M "
            "ON M.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA WHERE P.SEQUENCIAL_ROMANEIO = "
            "R.SEQUENCIAL_ROMANEIO AND M.USERNAME = R.USUARIO_VISTO)";
  // MAX keeps the subquery to one row when the orders of a load list belong to several teams; one
  // of the descriptions is then shown.
  const std::string nome = vFiltroDigitacaoPedido == "R"
                               ? "(SELECT RV.NOME FROM KAPRO_FIN.REGIAO_VENDA RV WHERE "
                                 "RV.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA) "
                                 "\"Região de Venda\""
                               : "(SELECT MAX(EV.DESCRICAO) FROM KAPRO_VEN.PEDIDO P INNER JOIN "
                                 "KAPRO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = "
                                 "P.ID_EQUIPE_VENDA WHERE P.SEQUENCIAL_ROMANEIO = "
                                 "R.SEQUENCIAL_ROMANEIO) \"Equipe de Venda\"";
  // The quoted alias "Romaneio" is part of the contract: B_SairClick wraps this query and filters
  // on that column name.
  return "SELECT DISTINCT /*PRG# 0231*/ R.SEQUENCIAL_ROMANEIO \"Romaneio\", R.DATA \"Data\", " +
         nome +
         " FROM KAPRO_VEN.ROMANEIO R WHERE R.NUMERO_LACRE IS NULL AND TRUNC(R.DATA) >= "
         "TRUNC(SYSDATE) - 90 AND " +
         vinculo;
}

void TF_DigitacaoPedidoSelecionaRomaneio::SpeedButton1Click() {
  NumEdit1->setFocus();
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = SqlRomaneios();
  a.DefaultField = 2;
  a.DefaultOperator = 3;
  const Variant v = pesquisa.Open(a);
  // Leaving the search without a choice keeps whatever number was already typed.
  if (!v.IsNullOrEmpty()) NumEdit1->SetText(FormatFloat("0", v.AsFloat()));
}

// Accepts a number when SqlRomaneios also returns it. Text that is not a number ends the test
// before the query runs. On refusal the dialog stays open with escolhido untouched.
void TF_DigitacaoPedidoSelecionaRomaneio::B_SairClick() {
  double numero = 0;
  if (!TryStrToFloat(NumEdit1->Text(), numero) ||
      conn_
          .SelectValue(
              "SELECT 1 FROM (" + SqlRomaneios() + ") X WHERE \"Romaneio\" = :sequencial_romaneio",
              {Variant(numero)})
          .IsNull()) {
    Informa("Atenção! Romaneio não encontrado.");
    return;
  }
  escolhido = numero;
  cancela = 0;
  Close();
}

// The ordinary form is the shared constructor with carregamento false; the loading-order form
// passes true.
TF_AdicionaPedidoRomaneio::TF_AdicionaPedidoRomaneio(db::Connection& conn,
                                                     ListaPedidosRomaneio lista, QWidget* owner,
                                                     FabricaConsultaSefazRomaneio consulta)
    : TF_AdicionaPedidoRomaneio(conn, std::move(lista), owner, std::move(consulta), false) {}

// Builds the controls for both variants. When no factory for the Sefaz consultation is passed, one
// that creates the real dialog takes its place. That factory and conn_ refer to the caller's
// connection, which must outlive the form.
TF_AdicionaPedidoRomaneio::TF_AdicionaPedidoRomaneio(db::Connection& conn,
                                                     ListaPedidosRomaneio lista, QWidget* owner,
                                                     FabricaConsultaSefazRomaneio consulta,
                                                     bool carregamento)
    : TF_Single_Form5(owner),
      Q_Pedidos(&conn),
      Q_Pedido_Romaneio(&conn),
      carregamento_(carregamento),
      conn_(conn),
      lista_(std::move(lista)),
      consulta_(
          consulta ? std::move(consulta) : FabricaConsultaSefazRomaneio([&conn](QWidget* dono) {
            return std::make_unique<TF_ExpedicaoNovoConsultaClienteSefaz>(conn, dono);
          })) {
  setObjectName("F_AdicionaPedidoRomaneio");
  SetCaption("Adiciona Pedido ao Romaneio");
  b_enviar = ToolBar1->AddButton("b_enviar", "&Enviar Expedição", "Enviar Expedição", 120);
  b_enviar->OnClick = [this] { RunAction([this] { b_EnviarClick(); }); };
  b_Romaneio = ToolBar1->AddButton("b_Romaneio", "Romaneio", "Romaneio pendente");
  b_Romaneio->OnClick = [this] { RunAction([this] { b_RomaneioClick(); }); };
  // The load list's SQL is chosen once, by variant. The SQL of the available orders, by contrast,
  // is replaced by InstalaSql as the filters change.
  Q_Pedido_Romaneio.SQL.SetText(carregamento ? romaneio::SQL_PEDIDOS_ROMANEIO_CARREGAMENTO
                                             : romaneio::SQL_PEDIDOS_ROMANEIO);

  chkMeusPedidos = new ui::CheckBox("chkMeusPedidos", "Visualizar Somente  meus Pedidos", Client());
  // Qt emits clicked for a user's click and not for setChecked, so FormShow can preset the box
  // without running the handler and opening the orders twice.
  QObject::connect(chkMeusPedidos, &QCheckBox::clicked,
                   [this] { RunAction([this] { chkMeusPedidosClick(); }); });
  rdgNomeSocialRazaoSocial =
      new ui::RadioGroup("rdgNomeSocialRazaoSocial", "Identificar clientes por", Client());
  rdgNomeSocialRazaoSocial->SetItems({"Nome Fantasia", "Razão Social"});
  rdgNomeSocialRazaoSocial->SetItemIndex(0);
  Edit1 = new ui::Edit("Edit1", Client());
  CHK_FiltroData = new ui::CheckBox("CHK_FiltroData", "Data Entrega", Client());
  EDT_DataInicial = ui::Chars(new ui::Edit("EDT_DataInicial", Client()), 10);
  EDT_DataFinal = ui::Chars(new ui::Edit("EDT_DataFinal", Client()), 10);
  B_Filtrar = new ui::Button("B_Filtrar", "Filtrar", Client());
  B_Filtrar->OnClick = [this] { RunAction([this] { B_FiltrarClick(); }); };
  // Switching the filter on puts today in both dates; switching it off empties them. Neither
  // reopens the orders: the dates are applied when Filtrar is pressed.
  QObject::connect(CHK_FiltroData, &QCheckBox::clicked, [this] {
    const bool ligado = CHK_FiltroData->isChecked();
    const std::string hoje = ligado ? FormatDateTime("dd/mm/yyyy", Date()) : "";
    EDT_DataInicial->SetText(hoje);
    EDT_DataFinal->SetText(hoje);
    for (QWidget* w : {static_cast<QWidget*>(EDT_DataInicial), static_cast<QWidget*>(EDT_DataFinal),
                       static_cast<QWidget*>(B_Filtrar)})
      w->setEnabled(ligado);
  });

  // Index 5 is the customer name and the last entry is the weight; the width and the number format
  // below are set by those places, so a column added or moved has to respect them.
  const auto colunas = [](bool fantasia) {
    std::vector<ui::GridColumn> c = {
        ui::GridColumn::Of("colPedido", "NUMERO_PEDIDO", "Pedido"),
        ui::GridColumn::Of("colEmissao", "DATA_EMISSAO", "Emissão"),
        ui::GridColumn::Of("colEntrega", "DATA_ENTREGA", "Entrega"),
        ui::GridColumn::Of("colCliente", "CODIGO_CLIENTE", "Cliente"),
        ui::GridColumn::Of("colCidade", "CIDADE", "Cidade"),
        fantasia ? ui::GridColumn::Of("colNome", "FANTASIA", "Nome Fantasia")
                 : ui::GridColumn::Of("colNome", "RAZAO_SOCIAL_CLIENTE", "Razão Social"),
        ui::GridColumn::Of("colFrete", "FRETE", "Frete"),
        ui::GridColumn::Of("colPeso", "PESO_TOTAL_PEDIDO", "Peso")};
    c.back().DisplayFormat = "###,###0.000";
    c[5].Width = 200;
    return c;
  };
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetDataSource(&DS_Pedidos);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SortOnTitleClick = true;
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->setToolTip(kSelecione);
  DBGrid1->OnDblClick = [this] { RunAction([this] { b_AdicionaClick(); }); };
  DBGrid2 = new ui::DBGrid("DBGrid2", Client());
  DBGrid2->SetDataSource(&DS_Pedido_Romaneio);
  DBGrid2->SetReadOnly(true);
  DBGrid2->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Holds a copy of colunas because it stays connected to the radio buttons after this constructor
  // has returned. The load-list grid gets the same columns with the loading position in front.
  const auto aplicaColunas = [this, colunas] {
    const bool fantasia = rdgNomeSocialRazaoSocial->ItemIndex() == 0;
    DBGrid1->SetColumns(colunas(fantasia));
    std::vector<ui::GridColumn> c = colunas(fantasia);
    c.insert(c.begin(), ui::GridColumn::Of("colOrdem", "ORDEM_CARREGAMENTO", "Ordem"));
    DBGrid2->SetColumns(c);
  };
  aplicaColunas();
  for (QObject* b : rdgNomeSocialRazaoSocial->findChildren<QAbstractButton*>())
    QObject::connect(static_cast<QAbstractButton*>(b), &QAbstractButton::toggled, aplicaColunas);

  const auto botao = [this](const char* nome, const char* texto) {
    auto* b = new ui::SpeedButton(nome, texto, Client());
    return ui::Pixels(b, 34, 28);
  };
  b_Adiciona_Todos = botao("b_Adiciona_Todos", ">>");
  b_Adiciona = botao("b_Adiciona", ">");
  b_Remove_Todos = botao("b_Remove_Todos", "<<");
  b_Remove = botao("b_Remove", "<");
  b_Sobe = botao("b_Sobe", "▲");
  b_Desce = botao("b_Desce", "▼");
  b_Adiciona_Todos->OnClick = [this] { RunAction([this] { b_Adiciona_TodosClick(); }); };
  b_Adiciona->OnClick = [this] { RunAction([this] { b_AdicionaClick(); }); };
  b_Remove_Todos->OnClick = [this] { RunAction([this] { b_Remove_TodosClick(); }); };
  b_Remove->OnClick = [this] { RunAction([this] { b_RemoveClick(); }); };
  b_Sobe->OnClick = [this] { RunAction([this] { b_SobeClick(); }); };
  b_Desce->OnClick = [this] { RunAction([this] { b_DesceClick(); }); };
  // Removing and moving depend on the focused order's boxes and position, so the buttons are
  // worked out again as the focus moves through the load list.
  Q_Pedido_Romaneio.AfterScroll = [this](data::DataSet&) { AtualizaEstado(); };

  GroupBox1 = new ui::GroupBox("GroupBox1", "Pedidos", Client());
  ui::Lay(GroupBox1, ui::Column({ui::Grow(DBGrid1)}));
  GroupBox2 = new ui::GroupBox("GroupBox2", "Romaneio", Client());
  ui::Lay(GroupBox2, ui::Column({ui::Grow(DBGrid2)}));
  Label4 = new ui::Label("Label4", "0", Client());
  Label5 = new ui::Label("Label5", "0,000", Client());
  ui::Lay(Client(),
          ui::Column(
              {ui::Row({chkMeusPedidos, rdgNomeSocialRazaoSocial, CHK_FiltroData, EDT_DataInicial,
                        ui::Caption("LabelA", "a"), EDT_DataFinal, B_Filtrar, ui::Stretch()}),
               ui::Row({ui::Caption("Label1", "Observações"), ui::Grow(Edit1)}),
               ui::Grow(ui::Row({ui::Grow(GroupBox1),
                                 ui::Column({ui::Stretch(), b_Adiciona_Todos, b_Adiciona, b_Remove,
                                             b_Remove_Todos, ui::Stretch()}),
                                 ui::Grow(GroupBox2),
                                 ui::Column({ui::Stretch(), b_Sobe, b_Desce, ui::Stretch()})})),
               ui::Row({ui::Caption("Label2", "Quantidade Pedidos"), Label4,
                        ui::Caption("Label3", "Peso"), Label5, ui::Stretch()})}));
  resize(1440, 760);
  // Closing is decided by PodeFechar, which may first send or empty the load list.
  OnCloseQuery = [this](bool& pode) { pode = PodeFechar(); };
  BindSingleFormEvents(this);
}

// Called in the destructor body, while the queries and data sources that the grids point to still
// exist; members are destroyed after it, and Qt's own deletion of child widgets comes later still.
TF_AdicionaPedidoRomaneio::~TF_AdicionaPedidoRomaneio() {
  DestroyControls();
}

// Takes effect when InstalaSql next runs, so it has to be called before the form is shown. The
// order numbers are expected in KAPRO.CLAUSULA_IN under CHAVE 2.
void TF_AdicionaPedidoRomaneio::FiltraPedidosDaLista() {
  porPedidosLista_ = true;
}

// The current load list as a number, 0 when the text is empty or cannot be parsed.
double TF_AdicionaPedidoRomaneio::Romaneio() const {
  double r = 0;
  return TryStrToFloat(sequencial_romaneio, r) ? r : 0;
}

// Picks the SQL in order of precedence: the loading-order query, then the delivery-date query,
// then the general one. The restriction to listed orders applies to the general one alone. The
// text decides which parameters exist, so parameters are set after this call and before the query
// opens.
void TF_AdicionaPedidoRomaneio::InstalaSql(bool filtroEntrega) {
  const bool porEquipe = vFiltro_digitacao_pedido != "R";
  Q_Pedidos.Close();
  if (carregamento_) {
    Q_Pedidos.SQL.SetText(romaneio::SqlPedidosDisponiveisCarregamento(porEquipe, filtroEntrega));
    return;
  }
  if (filtroEntrega) {
    Q_Pedidos.SQL.SetText(romaneio::SqlPedidosDisponiveisFiltroData(porEquipe));
    return;
  }
  std::string sql = romaneio::SqlPedidosDisponiveis(porEquipe);
  if (porPedidosLista_) {
    // The text from SqlPedidosDisponiveis must contain this marker: when find fails,
    // std::string::replace throws out_of_range.
    const std::string marca = "/*FILTRO_PEDIDOS*/";
    sql.replace(sql.find(marca), marca.size(),
                " AND EXISTS (SELECT 1 FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = "
                "PEDIDO.SEQUENCIAL_PEDIDO) ");
  }
  Q_Pedidos.SQL.SetText(sql);
}

// Reopens the available orders with the SQL already installed, which makes it the refresh after a
// change. Team or region is decided here by the same test as in InstalaSql; the two must agree
// because each choice names a different parameter. The delivery dates are not set here but in
// B_FiltrarClick.
void TF_AdicionaPedidoRomaneio::AbrePedidos() {
  const bool porEquipe = vFiltro_digitacao_pedido != "R";
  Q_Pedidos.Close();
  Q_Pedidos.ParamByName("CODIGO_EMPRESA").SetAsFloat(lista_.Empresa);
  Q_Pedidos.ParamByName("DATA").SetAsDateTime(lista_.Data);
  Q_Pedidos.ParamByName("DATA_FINAL").SetAsDateTime(lista_.DataFinal);
  if (porEquipe)
    Q_Pedidos.ParamByName("CODIGO_EQUIPE_VENDA").SetAsString(lista_.EqpVenda);
  else
    Q_Pedidos.ParamByName("SEQUENCIAL_REGIAO_VENDA")
        .SetAsFloat(lista_pedidos::RegiaoVendaPesquisa(lista_.RegVenda));
  // These two parameters are looked up and tested first, as a variant of the SQL may lack them.
  if (data::Param* p = Q_Pedidos.GetParams().FindParam("FILTRAR_DATA"))
    p->SetAsFloat(filtrarData_ ? 1 : 0);
  if (data::Param* p = Q_Pedidos.GetParams().FindParam("VISUALIZA_PEDIDOS_USUARIO"))
    p->SetAsFloat(chkMeusPedidos->isChecked());
  Q_Pedidos.Open();
  b_Adiciona->setEnabled(!Q_Pedidos.IsEmpty());
  b_Adiciona_Todos->setEnabled(!Q_Pedidos.IsEmpty());
}

// Shows the load list named by sequencial_romaneio, which must be set beforehand, and puts the
// form in its working state. The number of orders is read from a column of the first record, the
// weight from a separate query. Ocioso is the way back.
void TF_AdicionaPedidoRomaneio::AbreRomaneio() {
  Q_Pedido_Romaneio.Close();
  Q_Pedido_Romaneio.ParamByName("CODIGO_EMPRESA").SetAsFloat(lista_.Empresa);
  Q_Pedido_Romaneio.ParamByName("ROMANEIO").SetAsFloat(Romaneio());
  Q_Pedido_Romaneio.Open();
  Label4->setText(Q_Pedido_Romaneio.IsEmpty()
                      ? QString()
                      : QString::fromStdString(
                            Numero(Num(Q_Pedido_Romaneio.FieldByName("QUANTIDADE_REGISTROS")))));
  Label5->setText(QString::fromStdString(
      FormatFloat("###,###,##0.000", carregamento_
                                         ? romaneio::PesoRomaneioCarregamento(conn_, Romaneio())
                                         : romaneio::PesoRomaneio(conn_, Romaneio())) +
      " KG"));
  GroupBox2->setTitle(QString::fromStdString(" Romaneio Número - " + sequencial_romaneio));
  // While a load list is shown the exit button is off; sending it or removing its orders leads to
  // Ocioso, which turns the button on again.
  B_Sair->setEnabled(false);
  b_enviar->setEnabled(true);
  AtualizaEstado();
}

// Works out the buttons from the two queries. A load list already integrated with a router is
// locked for a user without permission, and that turns off adding, removing and moving alike. With
// no load list shown the lock test stops at Active() and asks the database nothing.
void TF_AdicionaPedidoRomaneio::AtualizaEstado() {
  std::string roteirizador;
  const bool bloqueado = Q_Pedido_Romaneio.Active() && Roteirizado(Romaneio(), roteirizador) &&
                         !PermiteAlterarRoteirizado();
  b_Adiciona->setEnabled(!bloqueado && Q_Pedidos.Active() && !Q_Pedidos.IsEmpty());
  b_Adiciona_Todos->setEnabled(b_Adiciona->isEnabled());
  const bool aberto = !bloqueado && Q_Pedido_Romaneio.Active() && !Q_Pedido_Romaneio.IsEmpty();
  // Picked boxes on the focused order, say QDTE_EXPEDIDO 3, turn off both remove buttons. The test
  // of aberto comes first so that no field is read from a closed or empty query.
  const bool semCaixas = !aberto || Num(Q_Pedido_Romaneio.FieldByName("QDTE_EXPEDIDO")) <= 0;
  b_Remove->setEnabled(aberto && semCaixas);
  b_Remove_Todos->setEnabled(aberto && semCaixas);
  if (!aberto) {
    b_Sobe->setEnabled(false);
    b_Desce->setEnabled(false);
    return;
  }
  const double ordem = Num(Q_Pedido_Romaneio.FieldByName("ORDEM_CARREGAMENTO"));
  // The order at position 1 cannot go up and the one at the highest position cannot go down. With
  // positions 1 to 5, order 1 can move down, order 5 up, and the others both ways; a single order
  // at 1 can do neither.
  const Variant maior = conn_.SelectValue(
      "SELECT MAX(ORDEM_CARREGAMENTO) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R",
      {Variant(Romaneio())});
  b_Sobe->setEnabled(ordem != 1);
  b_Desce->setEnabled(maior.IsNullOrEmpty() || ordem != maior.AsFloat());
}

// Back to no load list shown. The query is closed first because AtualizaEstado judges by it.
// sequencial_romaneio keeps its last value, so the closed query, not an empty number, is the sign
// of the idle state.
void TF_AdicionaPedidoRomaneio::Ocioso() {
  Q_Pedido_Romaneio.Close();
  Label4->setText("0");
  Label5->setText("0,000");
  GroupBox2->setTitle("Romaneio");
  B_Sair->setEnabled(true);
  b_enviar->setEnabled(false);
  AtualizaEstado();
  HabilitaBotaoRomaneio();
}

// The button appears when the connected user has a load list whose EXPEDIDO is null or 0. It is
// checked again after a send or a removal, since either can change the answer.
void TF_AdicionaPedidoRomaneio::HabilitaBotaoRomaneio() {
  const bool pendente =
      !conn_
           .SelectValue(
               "SELECT /*PRG# 0231*/ 1 FROM KAPRO_VEN.ROMANEIO WHERE USUARIO_VISTO = :U "
               "AND NVL(EXPEDIDO, 0) = 0",
               {Variant(UsuarioBanco(conn_))})
           .IsNull();
  b_Romaneio->setEnabled(pendente);
  b_Romaneio->setVisible(pendente);
}

// Prepares the state that the handlers build on: SQL first, then the open query, then the buttons
// that depend on its content.
void TF_AdicionaPedidoRomaneio::FormShow() {
  existe_romaneio = false;
  // MAX(1) returns one row even from an empty table, null when CHAVE 2 has no entries. Without
  // entries the period filter is on; with three entries the result is 1 and FILTRAR_DATA becomes
  // 0. The loading-order form filters by period in either case, without asking.
  filtrarData_ = carregamento_ || conn_
                                      .SelectValue(
                                          "select max(1) filtrar_por_pedido from "
                                          "KAPRO.clausula_in where chave = 2 ")
                                      .IsNullOrEmpty();
  // If the order list was already limited to the user's own orders, the box is ticked and locked,
  // so the limit cannot be lifted from this form.
  chkMeusPedidos->setChecked(lista_.VisualizaPedidosUsuario);
  chkMeusPedidos->setEnabled(!lista_.VisualizaPedidosUsuario);
  InstalaSql(false);
  AbrePedidos();
  HabilitaBotaoRomaneio();
  for (QWidget* w : {static_cast<QWidget*>(EDT_DataInicial), static_cast<QWidget*>(EDT_DataFinal),
                     static_cast<QWidget*>(B_Filtrar)})
    w->setEnabled(CHK_FiltroData->isChecked());
  b_enviar->setEnabled(false);
  AtualizaEstado();
}

// Installs the SQL without delivery dates, so a list narrowed by Filtrar is whole again until
// Filtrar is pressed once more.
void TF_AdicionaPedidoRomaneio::chkMeusPedidosClick() {
  InstalaSql(false);
  AbrePedidos();
  HabilitaBotaoRomaneio();
}

// The two date parameters belong to the filtered SQL, so they are set after InstalaSql and before
// AbrePedidos opens the query.
void TF_AdicionaPedidoRomaneio::B_FiltrarClick() {
  InstalaSql(true);
  Q_Pedidos.ParamByName("DATA_INICIAL_FILTRO").SetAsDateTime(StrToDate(EDT_DataInicial->Text()));
  Q_Pedidos.ParamByName("DATA_FINAL_FILTRO").SetAsDateTime(StrToDate(EDT_DataFinal->Text()));
  AbrePedidos();
}

// Order numbers of the selected grid rows. Grid positions count from 0 and RecNo from 1, so
// position 0 is read as record 1. The data set's cursor is moved on the way and put back, unless
// there was no current record (RecNo 0).
std::vector<double> TF_AdicionaPedidoRomaneio::Selecionados(ui::DBGrid* grid,
                                                            data::DataSet& ds) const {
  std::vector<double> pedidos;
  const int atual = ds.RecNo();
  for (int posicao : grid->SelectedPositions()) {
    ds.SetRecNo(posicao + 1);
    pedidos.push_back(ds.FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
  }
  if (atual > 0) ds.SetRecNo(atual);
  return pedidos;
}

// Order numbers from the top row of the grid to the bottom. After a sort by title click this
// differs from the query's own order, hence the mapping from row to record; rows that map to no
// record are skipped.
std::vector<double> TF_AdicionaPedidoRomaneio::OrdemExibida(ui::DBGrid* grid,
                                                            data::DataSet& ds) const {
  std::vector<double> pedidos;
  const int atual = ds.RecNo();
  for (int linha = 0; linha < grid->Model()->rowCount(); ++linha) {
    const int posicao = grid->Model()->RecordPosition(linha);
    if (posicao < 0) continue;
    ds.SetRecNo(posicao + 1);
    pedidos.push_back(ds.FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
  }
  if (atual > 0) ds.SetRecNo(atual);
  return pedidos;
}

// Decides whether a customer's order may go in, and on success also stores the user and date that
// VinculaPedido will record. It must therefore run for an order before that order is linked.
// Without overdue titles the connected user is stored. With them the inclusion has to be
// confirmed, and a login must follow from someone with the permission.
bool TF_AdicionaPedidoRomaneio::validaClienteInadimplenteRomaneio(double empresa, double cliente,
                                                                  const std::string& nome) {
  const std::optional<TDateTime> desde = romaneio::VencidoDesde(conn_, empresa, cliente);
  if (!desde) {
    usuarioInclusaoRomaneio_ = UsuarioBanco(conn_);
    dataInclusaoRomaneio_ = DataServidor(conn_);
    return true;
  }
  if (ui::MessageBox("O cliente \"" + Numero(cliente) + " - " + nome +
                         "\" possui título vencido desde " + FormatDateTime("dd/mm/yyyy", *desde) +
                         ". Confirma a inclusão deste pedido no Romaneio?",
                     ".:Aviso:.", ui::MsgIcon::Question,
                     ui::MsgBoxButtons::YesNo) != ui::ModalResult::Yes)
    return false;
  TF_Login_Confirmacao login(&conn_, this);
  ui::ShowModal(&login);
  // Covers a login that was given up as well as one that failed; the fields of the dialog mean
  // nothing without a connection.
  if (!login.conectou) return false;
  if (!login.permiteClienteDevRomaneio()) {
    Erro(
        "O usuário informado não possue permissão para incluir Cliente Inadimplente na Montagem "
        "de Romaneio!");
    return false;
  }
  // The user who authorised the inclusion is recorded, who may be someone other than the connected
  // user.
  usuarioInclusaoRomaneio_ = login.current_user;
  dataInclusaoRomaneio_ = DataServidor(conn_);
  return true;
}

// Sets sequencial_romaneio to a new load list or to an existing one picked by the user. The
// question is asked when lista_.AlterarPedidos is set; otherwise a new one is created straight
// away. A new load list takes its data from the current record of referencia, so callers position
// it first. On false, the number and existe_romaneio are unchanged.
bool TF_AdicionaPedidoRomaneio::CriaOuEscolheRomaneio(const data::DataSet& referencia) {
  if (lista_.AlterarPedidos &&
      ui::MessageDlg("Deseja gerar um novo romaneio? ", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes) {
    TF_DigitacaoPedidoSelecionaRomaneio selecao(conn_, this);
    selecao.vFiltroDigitacaoPedido = vFiltro_digitacao_pedido;
    ui::ShowModal(&selecao);
    // The second test catches a dialog closed without going through either button: B_SairClick is
    // where escolhido gets its number.
    if (selecao.cancela == 1 || selecao.escolhido == 0) return false;
    std::string roteirizador;
    if (Roteirizado(selecao.escolhido, roteirizador) && !PermiteAlterarRoteirizado()) {
      ui::MessageDlg(
          "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já "
          "foi integrado no " +
              roteirizador + "! Verifique!",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      return false;
    }
    // An existing load list that holds even one marchant order accepts no others, so the choice is
    // refused before anything is linked.
    const double marchant =
        Variant(conn_.SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO M WHERE "
                                  "M.SEQUENCIAL_ROMANEIO = :R AND " +
                                      romaneio::SqlPedidoMarchant("M"),
                                  {Variant(selecao.escolhido)}))
            .AsFloat();
    if (marchant > 0) {
      Erro(kMarchantSozinho);
      return false;
    }
    sequencial_romaneio = Numero(selecao.escolhido);
    // Marks the load list as one that was there before: its positions are then not renumbered, and
    // it is not deleted when no order could be added.
    existe_romaneio = true;
    return true;
  }
  sequencial_romaneio = Numero(romaneio::GeraNovoRomaneio(conn_, referencia));
  return true;
}

// Positions Q_Pedidos on the order, and an order no longer in that list is refused without a
// message. Production is checked before overdue titles, so that nobody is asked for a login over
// an order that could not go in anyway.
bool TF_AdicionaPedidoRomaneio::PodeIncluir(double pedido) {
  if (!Q_Pedidos.Locate("SEQUENCIAL_PEDIDO", {Variant(pedido)})) return false;
  if (!romaneio::LiberadoParaExpedicao(Txt(Q_Pedidos.FieldByName("SITUACAO_PRODUCAO")),
                                       lista_.UtilizaProducaoEncomenda)) {
    Informa("Atenção! Pedido " + Numero(pedido) +
            " está em produção! É necessário fazer a Liberação para Expedição antes de incluir "
            "no Romaneio.");
    return false;
  }
  return validaClienteInadimplenteRomaneio(Num(Q_Pedidos.FieldByName("CODIGO_EMPRESA")),
                                           Num(Q_Pedidos.FieldByName("CODIGO_CLIENTE")),
                                           Txt(Q_Pedidos.FieldByName("RAZAO_SOCIAL_CLIENTE")));
}

// Links the orders after position ordem and returns how many were linked. With ordem 4 and three
// orders of which the second is refused, the first gets 5, the third 6, and the result is 2.
int TF_AdicionaPedidoRomaneio::IncluiPedidosRomaneio(const std::vector<double>& pedidos,
                                                     double ordem) {
  // Only an order that passes its checks and is linked takes the next position.
  int vinculados = 0;
  // PodeIncluir has to come before VinculaPedido in the condition: it stores the user and date
  // passed on here, and its refusal keeps the order from being linked.
  for (double pedido : pedidos)
    if (PodeIncluir(pedido) &&
        romaneio::VinculaPedido(conn_, pedido, Romaneio(), usuarioInclusaoRomaneio_,
                                dataInclusaoRomaneio_, ordem + vinculados + 1))
      ++vinculados;
  return vinculados;
}

// 0 for a load list without orders, so the first order linked takes position 1.
double TF_AdicionaPedidoRomaneio::MaiorPosicao() {
  return Num(conn_.SelectValue(
      "SELECT NVL(MAX(ORDEM_CARREGAMENTO), 0) FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = "
      ":sequencial_romaneio",
      {Variant(Romaneio())}));
}

// Splits the choice into ordinary and marchant orders, then links one of the two groups. For
// example, two ordinary orders and one marchant give a notice and the two are linked; one marchant
// alone is linked; two marchant orders alone are refused when no load list is shown. With one
// shown, marchant orders are left out altogether.
void TF_AdicionaPedidoRomaneio::Adiciona(const std::vector<double>& escolhidos, bool todos) {
  // Marchant orders need a load list of their own.
  std::vector<double> normais, marchant;
  std::string textoMarchant;
  for (double pedido : escolhidos) {
    Q_Pedidos.Locate("SEQUENCIAL_PEDIDO", {Variant(pedido)});
    if (Marchant(Q_Pedidos)) {
      marchant.push_back(pedido);
      textoMarchant += Numero(pedido) + ", ";
    } else {
      normais.push_back(pedido);
    }
  }
  const std::string aviso =
      " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os "
      "pedidos: " +
      textoMarchant + "não serão incluidos no romaneio!";
  // Remembered now, because the steps below open and close this query and the end of the method
  // still needs to know how it began.
  const bool mostrado = Q_Pedido_Romaneio.Active();
  std::vector<double> incluir;
  if (!mostrado) {
    if (marchant.size() > 1 && normais.empty()) {
      Erro(kMarchantSozinho);
      return;
    }
    if (!marchant.empty() && !normais.empty()) Informa(aviso);
    if (!todos || Q_Pedidos.RecNo() == 0) Q_Pedidos.First();
    if (!CriaOuEscolheRomaneio(Q_Pedidos)) return;
    // When normais is empty the check above has left exactly one marchant order, so two of them
    // cannot be linked together here.
    incluir = normais.empty() ? marchant : normais;
  } else {
    // The load list already holds a marchant order and is closed to further orders, ordinary ones
    // included.
    if (Num(Q_Pedido_Romaneio.FieldByName("MARCHANT")) > 0) {
      Informa("O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! ");
      return;
    }
    if (!marchant.empty()) {
      Informa(aviso);
      if (normais.empty()) return;
    }
    incluir = normais;
  }
  // Positions after the highest one already on the load list.
  if (IncluiPedidosRomaneio(incluir, MaiorPosicao()) == 0 && !mostrado && !existe_romaneio) {
    // Every order of a new load list was skipped: no empty load list is left pending.
    romaneio::ExcluiRomaneioVazio(conn_, Romaneio());
    // Cleared after the deletion, which still needs the number through Romaneio().
    sequencial_romaneio.clear();
    AbrePedidos();
    Ocioso();
    return;
  }
  // A load list created here gets its positions renumbered, while an existing one keeps the
  // positions it had and the new orders simply follow them.
  if (!existe_romaneio) romaneio::RenumeraPosicoes(conn_, lista_.Empresa, Romaneio());
  AbrePedidos();
  AbreRomaneio();
  // The added orders were placed at the end, so the focus goes there.
  if (mostrado) Q_Pedido_Romaneio.Last();
}

void TF_AdicionaPedidoRomaneio::b_AdicionaClick() {
  const std::vector<double> escolhidos = Selecionados(DBGrid1, Q_Pedidos);
  if (escolhidos.empty()) {
    Erro(kSelecione);
    return;
  }
  Adiciona(escolhidos, false);
}

// The list is reopened first, so that what is added is what the database offers now. The numbers
// are copied before Adiciona runs because it moves and reopens the same query.
void TF_AdicionaPedidoRomaneio::b_Adiciona_TodosClick() {
  AbrePedidos();
  std::vector<double> todos;
  for (Q_Pedidos.First(); !Q_Pedidos.Eof(); Q_Pedidos.Next())
    todos.push_back(Q_Pedidos.FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
  Q_Pedidos.First();
  if (todos.empty()) return;
  Adiciona(todos, true);
}

// Removes the selected orders. A non-empty Recusa means a refusal: its text is shown and the
// queries are left as they are. Otherwise Vazio tells whether the load list has run out of orders
// and the form goes idle, or is to be shown again.
void TF_AdicionaPedidoRomaneio::b_RemoveClick() {
  const std::vector<double> escolhidos = Selecionados(DBGrid2, Q_Pedido_Romaneio);
  if (escolhidos.empty()) {
    Erro(kSelecione);
    return;
  }
  romaneio::ModoRemocao modo;
  if (carregamento_) {
    // Taken before the removal, while the grid still shows the rows in the order the user sees.
    modo.OrdemExibida = OrdemExibida(DBGrid2, Q_Pedido_Romaneio);
    modo.ConfereItensRomaneio = true;
  }
  const romaneio::Remocao r =
      romaneio::RemovePedidos(conn_, lista_.Empresa, Romaneio(), escolhidos, modo);
  if (!r.Recusa.empty()) {
    Erro(r.Recusa);
    return;
  }
  AbrePedidos();
  if (r.Vazio)
    Ocioso();
  else
    AbreRomaneio();
}

// A refusal returns before Ocioso, so the load list stays shown and PodeFechar, which comes here
// when the user answers No, keeps the form open. Otherwise the form goes idle, even if orders with
// picked boxes remain or there was nothing to remove.
void TF_AdicionaPedidoRomaneio::b_Remove_TodosClick() {
  // By loading order the orders with picked boxes stay on the load list.
  std::vector<double> todos;
  if (Q_Pedido_Romaneio.Active())
    for (Q_Pedido_Romaneio.First(); !Q_Pedido_Romaneio.Eof(); Q_Pedido_Romaneio.Next())
      if (!carregamento_ || Num(Q_Pedido_Romaneio.FieldByName("QDTE_EXPEDIDO")) == 0)
        todos.push_back(Q_Pedido_Romaneio.FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
  if (!todos.empty()) {
    romaneio::ModoRemocao modo;
    modo.ConfereItensRomaneio = carregamento_;
    if (carregamento_) modo.OrdemExibida = OrdemExibida(DBGrid2, Q_Pedido_Romaneio);
    const romaneio::Remocao r =
        romaneio::RemovePedidos(conn_, lista_.Empresa, Romaneio(), todos, modo);
    if (!r.Recusa.empty()) {
      Erro(r.Recusa);
      return;
    }
  }
  AbrePedidos();
  Ocioso();
}

// The exchange of positions is done in the database and committed in the same block, along with
// whatever else is pending on the connection. The order's number is saved beforehand because
// reopening loses the cursor; finding it again lets the user press repeatedly for the same order.
void TF_AdicionaPedidoRomaneio::b_SobeClick() {
  if (Q_Pedido_Romaneio.IsEmpty()) return;
  const Variant pedido = Q_Pedido_Romaneio.FieldByName("SEQUENCIAL_PEDIDO").Value();
  conn_.ExecSQL(
      "BEGIN KAPRO_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, "
      ":SEQUENCIAL_PEDIDO); COMMIT; END;",
      {Variant(Romaneio()), pedido});
  AbreRomaneio();
  Q_Pedido_Romaneio.Locate("SEQUENCIAL_PEDIDO", {pedido});
}

// The opposite move to b_SobeClick, with the same need to save the order and find it again after
// reopening.
void TF_AdicionaPedidoRomaneio::b_DesceClick() {
  if (Q_Pedido_Romaneio.IsEmpty()) return;
  const Variant pedido = Q_Pedido_Romaneio.FieldByName("SEQUENCIAL_PEDIDO").Value();
  conn_.ExecSQL(
      "BEGIN KAPRO_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, "
      ":SEQUENCIAL_PEDIDO); COMMIT; END;",
      {Variant(Romaneio()), pedido});
  AbreRomaneio();
  Q_Pedido_Romaneio.Locate("SEQUENCIAL_PEDIDO", {pedido});
}

// Sends the load list after checking for a single kind of freight and then the customers at Sefaz.
// Refusals end in Abort and not in a return: PodeFechar calls this method too and catches EAbort
// to keep the form open.
void TF_AdicionaPedidoRomaneio::b_EnviarClick() {
  const double numero = Romaneio();
  if (!romaneio::FreteUnicoRomaneio(conn_, lista_.Empresa, numero)) {
    ui::MessageBox(
        "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de "
        "Frete diferentes. Verifique!",
        "Atenção", ui::MsgIcon::Warning, ui::MsgBoxButtons::Ok);
    Abort();
  }
  // The load list's own company decides whether the consultation is on; the form's company stands
  // in when no record is shown.
  const double empresaRomaneio = Q_Pedido_Romaneio.Active() && !Q_Pedido_Romaneio.IsEmpty()
                                     ? Num(Q_Pedido_Romaneio.FieldByName("CODIGO_EMPRESA"))
                                     : lista_.Empresa;
  // The loading-order form consults in every case, without looking at the setting.
  if (carregamento_ || ConsultaSefazHabilitada(conn_, "ROMANEIO", empresaRomaneio, 0)) {
    std::unique_ptr<ConsultaClienteSefazRomaneio> consulta = consulta_(this);
    // Must run first: bloqueado, mensagem and qtdeNaoConsultado are read from the dialog as its
    // results.
    consulta->gerenciaConsultaClienteSefaz(numero);
    if (consulta->bloqueado) {
      Erro("OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + Numero(numero) +
           ") possui Cliente(s) Bloqueado(s). \r" + consulta->mensagem);
      Abort();
    }
    // Orders that could not be consulted need two approvals, the user's answer and then
    // validarPedidosSemConsulta; failing either stops the sending. Blocked customers, above,
    // cannot be waved through.
    if (consulta->qtdeNaoConsultado > 0) {
      if (ui::MessageDlg("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar "
                         "o Romaneio para Expedição?",
                         ui::MsgDlgType::Confirmation,
                         {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
        Abort();
      if (!consulta->validarPedidosSemConsulta()) Abort();
    }
  }
  if (!romaneio::EnviaExpedicao(conn_, lista_.Empresa, numero, Edit1->Text(), !carregamento_)) {
    ui::MessageDlg(
        "É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de "
        "vendas. ",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  // The remarks went with this load list and must not be sent with the next one.
  Edit1->clear();
  Ocioso();
}

// Offers the user's load lists whose EXPEDIDO is null or 0 and takes up the one chosen. Leaving
// the search without a choice changes nothing.
void TF_AdicionaPedidoRomaneio::b_RomaneioClick() {
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL =
      "SELECT /*PRG# 0231*/ SEQUENCIAL_ROMANEIO \"Romaneio\", DATA \"Data\" FROM "
      "KAPRO_VEN.ROMANEIO WHERE USUARIO_VISTO = USER AND NVL(EXPEDIDO, 0) = 0";
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  RetomaRomaneio(v.AsFloat());
}

// True when at least one order of the load list has integration status E or R; an order without an
// integration record counts as P. With statuses P, none and E, the first maximum is 1 and the
// result true. The router's name is filled in on true alone, and stays empty for a layout other
// than 1, 2 or 3.
bool TF_AdicionaPedidoRomaneio::Roteirizado(double romaneio, std::string& roteirizador) {
  auto st = conn_.Prepare(
      "SELECT /*PRG# 0231*/ MAX(CASE WHEN NVL(I.SITUACAO_INTEGRACAO, 'P') IN ('E', 'R') THEN 1 "
      "ELSE 0 END), MAX(NVL(PA.LAYOUT_EXPORTACAO_DADOS, 0)) FROM KAPRO_VEN.PEDIDO P LEFT JOIN "
      "KAPRO_VEN.PEDIDO_INTEGRACAO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO LEFT JOIN "
      "KAPRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA WHERE "
      "P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
  st->SetParam("SEQUENCIAL_ROMANEIO", Variant(romaneio));
  st->Execute();
  // Aggregates without GROUP BY return a row even for a load list without orders. Its first column
  // is then null, which counts as not integrated.
  if (!st->Next() || st->IsNull(0) || st->AsFloat(0) != 1) return false;
  const int produto = st->IsNull(1) ? 0 : static_cast<int>(st->AsFloat(1));
  roteirizador = produto == 1   ? "Roteirizador"
                 : produto == 2 ? "Roteirizador Visilog"
                 : produto == 3 ? "Pathfind"
                                : "";
  return true;
}

bool TF_AdicionaPedidoRomaneio::PermiteAlterarRoteirizado() {
  return Num(conn_.SelectValue("SELECT PERMITE_ALTERAR_ROM_INTEGRADO FROM KAPRO_RH.FUNCIONARIO "
                               "WHERE USERNAME = :U",
                               {Variant(UsuarioBanco(conn_))})) == 1;
}

// Shared by the pending button and by the ROMANEIO argument of the registered forms. The lock on
// integrated load lists is checked before sequencial_romaneio changes, so an Abort leaves the form
// as it was.
void TF_AdicionaPedidoRomaneio::RetomaRomaneio(double romaneio) {
  std::string roteirizador;
  if (Roteirizado(romaneio, roteirizador) && !PermiteAlterarRoteirizado()) {
    ui::MessageDlg(
        "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi "
        "integrado no " +
            roteirizador + "! Verifique!",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    Abort();
  }
  sequencial_romaneio = Numero(romaneio);
  // With the loading order, a load list taken up counts as existing, so later additions follow its
  // positions without renumbering them.
  if (carregamento_) existe_romaneio = true;
  AbreRomaneio();
}

// With no load list shown, or an empty one, the form closes. By loading order it stays open until
// the load list is sent or emptied. Otherwise Yes sends and No removes the orders; both close the
// query through Ocioso when they succeed, so the query being closed is the final answer.
bool TF_AdicionaPedidoRomaneio::PodeFechar() {
  if (!Q_Pedido_Romaneio.Active() || Q_Pedido_Romaneio.IsEmpty()) return true;
  if (carregamento_) return false;
  try {
    if (ui::MessageDlg("Deseja enviar o romaneio gerado para expedição ?",
                       ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
      b_EnviarClick();
    else
      b_Remove_TodosClick();
  } catch (const EAbort&) {
    return false;
  }
  return !Q_Pedido_Romaneio.Active();
}

// The base constructor has already built the controls and connected them; this one changes what
// the loading order needs, above all the columns of both grids.
TF_AdicionaPedidoRomaneioCarregamento::TF_AdicionaPedidoRomaneioCarregamento(
    db::Connection& conn, ListaPedidosRomaneio lista, QWidget* owner,
    FabricaConsultaSefazRomaneio consulta)
    : TF_AdicionaPedidoRomaneio(conn, std::move(lista), owner, std::move(consulta), true) {
  setObjectName("F_AdicionaPedidoRomaneioCarregamento");
  SetCaption("-");
  // Region is the starting choice here; AbreAdicionaPedido assigns the company's setting after
  // construction.
  vFiltro_digitacao_pedido = "R";
  b_enviar->setObjectName("b_Enviar");
  chkMeusPedidos->setVisible(false);
  if (QWidget* a = findChild<QWidget*>("LabelA")) a->setVisible(false);
  const auto col = [](const char* nome, const char* campo, const char* titulo,
                      const char* formato = "") {
    ui::GridColumn c = ui::GridColumn::Of(nome, campo, titulo);
    c.DisplayFormat = formato;
    return c;
  };
  std::vector<ui::GridColumn> c = {
      col("colPedido", "NUMERO_PEDIDO", "Pedido"),
      col("colEntrega", "DATA_ENTREGA", "Entrega", "dd/mm/yyyy"),
      col("colEmissao", "DATA_EMISSAO", "Emissão", "dd/mm/yyyy"),
      col("colValor", "VALOR_TOTAL_ITENS", "Valor", "###,###,##0.00"),
      col("colCliente", "CODIGO_CLIENTE", "Código"),
      col("colNome", "FANTASIA", "Nome Fantasia Cliente"),
      col("colLocal", "LOCAL_ENTREGA", "Local de Entrega"),
      col("colFrete", "FRETE", "Frete"),
      col("colCep", "CEP", "CEP"),
      col("colCidade", "CIDADE", "Cidade"),
      col("colUF", "UF", "UF"),
      col("colBairro", "BAIRRO", "Bairro"),
      col("colEmbarque", "DATA_EMBARQUE", "Previsão Embarque", "dd/mm/yyyy"),
      col("colPeso", "PESO_TOTAL_PEDIDO", "Peso Pedido", "###,###0.000")};
  // Index 5 is the trade name and 6 the place of delivery. The widths are set before the position
  // column is inserted in front, which moves the indexes up by one.
  c[5].Width = 200;
  c[6].Width = 220;
  DBGrid1->SetColumns(c);
  c.insert(c.begin(), col("colOrdem", "ORDEM_CARREGAMENTO", "Ordem"));
  DBGrid2->SetColumns(c);
  // The customer-name choice does not apply here: the columns keep the trade name.
  rdgNomeSocialRazaoSocial->setEnabled(false);
  DBGrid2->SortOnTitleClick = true;
  b_Remove->setEnabled(true);
  b_Remove_Todos->setEnabled(true);
}

// Tests the whole set for one cost object before linking anything, so a refusal links none of it.
// False means that refusal; orders skipped by PodeIncluir still give true. The orders linked in
// one call all receive the same position. As its result type differs, this method hides the base
// one and does not override it: the base Adiciona goes on using its own.
bool TF_AdicionaPedidoRomaneioCarregamento::IncluiPedidosRomaneio(
    const std::vector<double>& pedidos, double ordem) {
  if (const std::optional<double> pedido =
          romaneio::ObjetoCustoDivergente(conn_, pedidos, Romaneio())) {
    Erro("A categoria do pedido (" + Numero(*pedido) +
         ") não possui o mesmo objeto de custo do romaneio!");
    return false;
  }
  for (double pedido : pedidos)
    if (PodeIncluir(pedido))
      romaneio::VinculaPedido(conn_, pedido, Romaneio(), usuarioInclusaoRomaneio_,
                              dataInclusaoRomaneio_, ordem);
  return true;
}

// Links orders to the load list just chosen or already shown. With 4 as the highest position and
// three orders, ordem ends at 7, the value passed on for linking; for an existing load list 5, 6
// and 7 are also written one by one beforehand.
void TF_AdicionaPedidoRomaneioCarregamento::Vincula(const std::vector<double>& pedidos,
                                                    bool mostrado) {
  double ordem = MaiorPosicao();
  for (double pedido : pedidos) {
    if (existe_romaneio) romaneio::AtualizaOrdemCarregamento(conn_, pedido, ordem + 1);
    ++ordem;
  }
  // Every order of the call takes the position after the last one counted.
  if (!IncluiPedidosRomaneio(pedidos, ordem)) return;
  AbrePedidos();
  AbreRomaneio();
  // Positions of a load list that is not an existing one are settled after linking. The reopening
  // above has to come first, since the number of orders is read from that query; the one below
  // then shows the new positions.
  if (!existe_romaneio) {
    if (mostrado)
      romaneio::PosicaoUnica(conn_, pedidos,
                             Num(Q_Pedido_Romaneio.FieldByName("QUANTIDADE_REGISTROS")));
    else
      romaneio::RenumeraPosicoes(conn_, lista_.Empresa, Romaneio(),
                                 romaneio::SQL_PEDIDOS_ROMANEIO_CARREGAMENTO);
    AbreRomaneio();
    if (mostrado) Q_Pedido_Romaneio.Last();
  }
}

// Checks the selection as a whole and refuses it when a marchant order is mixed with others, where
// the base form drops the marchant orders and carries on with the rest.
void TF_AdicionaPedidoRomaneioCarregamento::b_AdicionaClick() {
  const int focada = Q_Pedidos.RecNo();
  std::vector<int> posicoes = DBGrid1->SelectedPositions();
  if (posicoes.empty()) {
    Erro(kSelecione);
    return;
  }
  // In the list's order; a marchant order goes only alone.
  std::sort(posicoes.begin(), posicoes.end());
  std::vector<double> pedidos;
  size_t marchant = 0;
  for (int posicao : posicoes) {
    Q_Pedidos.SetRecNo(posicao + 1);
    pedidos.push_back(Q_Pedidos.FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
    if (Marchant(Q_Pedidos)) ++marchant;
  }
  // Reading the selection moved the cursor. The focused order is made current again because the
  // composition test and CriaOuEscolheRomaneio below read the current record.
  if (focada > 0) Q_Pedidos.SetRecNo(focada);
  // One marchant order by itself passes. Two of them, or one with an ordinary order, are refused
  // before a load list is created.
  if (marchant > 0 && !(marchant == 1 && pedidos.size() == 1)) {
    Erro(kMarchantSozinho);
    return;
  }
  const bool mostrado = Q_Pedido_Romaneio.Active();
  if (mostrado) {
    if (Num(Q_Pedido_Romaneio.FieldByName("MARCHANT")) > 0 &&
        Txt(Q_Pedidos.FieldByName("COMPOSICAO")) == "R") {
      Informa("O Romaneio já possui um represente Marchant. Crie um novo Romaneio!! ");
      return;
    }
  } else {
    // Ocioso leaves the number of the previous load list behind, so it is dropped before a new
    // choice is made.
    sequencial_romaneio.clear();
    if (!CriaOuEscolheRomaneio(Q_Pedidos)) return;
  }
  Vincula(pedidos, mostrado);
}

void TF_AdicionaPedidoRomaneioCarregamento::b_Adiciona_TodosClick() {
  if (Q_Pedidos.Active() && !Q_Pedidos.IsEmpty() &&
      Num(Q_Pedidos.FieldByName("QTDE_MARCHANT")) > 1) {
    Erro(kMarchantSozinho);
    return;
  }
  AbrePedidos();
  std::vector<double> todos;
  for (Q_Pedidos.First(); !Q_Pedidos.Eof(); Q_Pedidos.Next())
    todos.push_back(Q_Pedidos.FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
  DBGrid1->selectAll();
  Q_Pedidos.First();
  if (todos.empty()) return;
  // Without a load list shown, the orders are linked in one call, so a cost-object refusal there
  // links none of them.
  if (!Q_Pedido_Romaneio.Active()) {
    sequencial_romaneio.clear();
    if (!CriaOuEscolheRomaneio(Q_Pedidos)) return;
    Vincula(todos, false);
    return;
  }
  // One order at a time after the last position, so that a refusal keeps those linked before.
  double ordem = MaiorPosicao();
  for (double pedido : todos) {
    AbreRomaneio();
    // For an existing load list the position is counted here: from 4 the orders are given 5, 6 and
    // so on.
    double posicao = ordem + 1;
    if (!existe_romaneio) {
      Q_Pedido_Romaneio.Last();
      // Otherwise the position is read again from the last record, which is why the load list is
      // reopened in each turn. With 4 at the end the order gets 5; if it is skipped, the next one
      // finds 4 again and also gets 5. This depends on the query returning the highest position
      // last.
      posicao = ordem =
          (Q_Pedido_Romaneio.IsEmpty() ? 0
                                       : Num(Q_Pedido_Romaneio.FieldByName("ORDEM_CARREGAMENTO"))) +
          1;
    }
    if (!sequencial_romaneio.empty() && !IncluiPedidosRomaneio({pedido}, posicao)) break;
    ++ordem;
  }
  AbrePedidos();
  AbreRomaneio();
}

// Has no work of its own. A reference to it from another unit makes the linker take this object
// file from a static library, so that the registration constants below get initialised.
void VinculaFormsRomaneioPedidos() {}

namespace {

// Opened as the order list's "&Gerar Romaneio" opens it, for a company and a period.
template <class Form>
void AbreAdicionaPedido(db::Connection& conn, const ArgumentosForm& argumentos) {
  ListaPedidosRomaneio lista;
  lista.Empresa = ArgumentoNumero(argumentos, "CODIGO_EMPRESA");
  // A date missing from the arguments becomes today, so without either date the period is the
  // current day.
  const auto data = [&](const char* chave) {
    const auto it = argumentos.find(chave);
    return it == argumentos.end() ? Date() : StrToDate(it->second);
  };
  lista.Data = data("DATA");
  lista.DataFinal = data("DATA_FINAL");
  // Makes the first addition ask whether to create a load list or choose an existing one.
  lista.AlterarPedidos = true;
  const Variant filtro = conn.SelectValue(
      "SELECT FILTRO_DIGITACAO_PEDIDO FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {Variant(lista.Empresa)});
  Form form(conn, lista);
  // Just "E" selects the team; a missing, empty or different setting means region. It is assigned
  // before the form is shown because FormShow builds its SQL from it.
  form.vFiltro_digitacao_pedido = filtro.IsNullOrEmpty() || filtro.AsString() != "E" ? "R" : "E";
  // ROMANEIO: a pending load list taken up as its "Romaneio" button does (0: none, the form idle).
  const double romaneio =
      argumentos.count("ROMANEIO") != 0 ? ArgumentoNumero(argumentos, "ROMANEIO") : 0;
  if (romaneio > 0) {
    // The original handler is kept and called first: FormShow resets existe_romaneio and opens the
    // orders, and would undo part of what RetomaRomaneio sets if it ran afterwards. Capturing form
    // by reference holds because ShowModal ends before this function does.
    const auto mostra = form.OnShow;
    form.OnShow = [&form, mostra, romaneio] {
      mostra();
      form.RetomaRomaneio(romaneio);
    };
  }
  form.ShowModal();
}

// Registered when the program's static objects are initialised. The names listed are the arguments
// that AbreAdicionaPedido looks up, so both have to change together.
const RegistraForm kRegistro("TF_AdicionaPedidoRomaneio",
                             {"CODIGO_EMPRESA", "DATA", "DATA_FINAL", "ROMANEIO"},
                             AbreAdicionaPedido<TF_AdicionaPedidoRomaneio>);
const RegistraForm kRegistroCarregamento("TF_AdicionaPedidoRomaneioCarregamento",
                                         {"CODIGO_EMPRESA", "DATA", "DATA_FINAL", "ROMANEIO"},
                                         AbreAdicionaPedido<TF_AdicionaPedidoRomaneioCarregamento>);

// The load-list choice as the adding forms open it (FILTRO R by region, E by team).
const RegistraForm kRegistroSelecao("TF_DigitacaoPedidoSelecionaRomaneio", {"FILTRO"},
                                    [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                      TF_DigitacaoPedidoSelecionaRomaneio selecao(conn);
                                      const auto it = argumentos.find("FILTRO");
                                      // Without FILTRO the dialog keeps the value it was
                                      // constructed with.
                                      if (it != argumentos.end())
                                        selecao.vFiltroDigitacaoPedido = it->second;
                                      selecao.ShowModal();
                                    });

}  // namespace

}  // namespace kapro
