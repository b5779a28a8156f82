/*
 * Drives a sheet of released prices per product for one company, representative, customer, price
 * table, payment condition and period, plus a small form that keeps the list of standard products.
 * Leaving a code edit turns the typed code into a v_ key and may propose the next ones: customer
 * to representative, to table, to condition, whose acceptance reloads the grid. Atualiza fills the
 * in-memory Q_Produtos while carregando_ is set. With the flag down, changing a field looks up
 * names and prices, and posting a row writes it to the database. Both forms are also registered by
 * name for opening from elsewhere.
 */
#include "sales/U_LiberacaoPrecoProduto.h"

#include <cmath>

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "sales/liberacao/liberacao_regras.h"
#include "sales/liberacao/pesquisa_liberacao.h"

namespace kapro {

namespace {

// Shared by NumEdit4Exit, when a condition is typed, and GravaLinhaAtual, when a row is saved.
const char kCondicaoNaoAdmitida[] =
    "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !";
const char kHintVendaLiberada[] =
    "* Forçar Venda Liberada: A Venda para o produto ficará liberada independentemente de estar "
    "bloqueada na tabela de preço";
// The grid's "Windows Standard" look: white cells, button-face titles, navy selection.
const char kEstiloWindowsPadrao[] =
    "QTableView { background: #FFFFFF; color: #000000; gridline-color: #808080; "
    "selection-background-color: #0A246A; selection-color: #FFFFFF; } "
    "QHeaderView::section { background: #D4D0C8; color: #000000; border: 1px solid #808080; "
    "padding: 2px; }";

// Text that is not a number counts as 0, so leaving an emptied code edit searches for entity code
// 0 instead of failing.
double Numero(const ui::Edit* e) {
  return StrToFloatDef(e->Text(), 0);
}

void Erro(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
}

void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

// The entity of a code: its key, trade name, and its representative's or customer's code.
struct Entidade {
  // Id stays 0 when the entity code does not exist. Codigo also stays 0 when the entity exists but
  // has no row as representative or customer, so a name can come back without a usable code.
  double Id = 0, Codigo = 0;
  std::string Fantasia;
};

// The table and column names become part of the statement and come from literals in the callers,
// while the typed code is bound as a parameter. The left join keeps the entity's key and name even
// if it has no row in the joined table.
Entidade BuscaEntidade(db::Connection& conn, const char* tabela, const char* coluna,
                       double codigo) {
  auto st = conn.Prepare(std::string("SELECT /*PRG #6575*/ E.ID_ENTIDADE, E.FANTASIA, X.") +
                         coluna + " FROM KAPRO_VEN.ENTIDADE E LEFT JOIN " + tabela +
                         " X ON X.ID_ENTIDADE = E.ID_ENTIDADE WHERE E.CODIGO_ENTIDADE = :CODIGO");
  st->SetParam(0, Variant(codigo));
  st->Execute();
  Entidade e;
  if (st->Next()) {
    e.Id = st->AsFloat(0);
    e.Fantasia = st->AsString(1);
    // The left join gives NULL here for an entity that is not in the joined table; it becomes 0,
    // the value the callers and Pronta read as "none".
    e.Codigo = st->IsNull(2) ? 0 : st->AsFloat(2);
  }
  st->Close();
  return e;
}

// A key as the text of a statement or of a code edit.
std::string Numero(double v) {
  // Rounds to a whole number first because std::to_string on a double would write decimals: 123.0
  // becomes "123", not "123.000000".
  return std::to_string(std::llround(v));
}

}  // namespace

// Builds the controls, then the data set with its handlers, then the grid bound to it, and lays
// everything out at the end. No data is read here; that waits for FormShow.
TF_LiberacaoPrecoProduto::TF_LiberacaoPrecoProduto(db::Connection& conn, QWidget* owner)
    : TCF_Single_Form7(owner), conn_(conn) {
  setObjectName("F_LiberacaoPrecoProduto");
  SetCaption("Planilha de Liberação");
  B_Adiciona = ToolBar1->AddButton("B_Adiciona", "&Incluir", "Incluir");
  B_Exclui = ToolBar1->AddButton("B_Exclui", "&Excluir", "Excluir");
  b_produtos = ToolBar1->AddButton("b_produtos", "Produtos", "Produtos Padrão");
  B_Adiciona->OnClick = [this] { RunAction([this] { B_AdicionaClick(); }); };
  B_Exclui->OnClick = [this] { RunAction([this] { B_ExcluiClick(); }); };
  b_produtos->OnClick = [this] { RunAction([this] { b_produtosClick(); }); };
  // Stays disabled until HabilitaBotoes finds a current row that may be deleted.
  B_Exclui->setEnabled(false);

  QWidget* c = Client();
  dblEmpresa = ui::Chars(new ui::ComboBox("dblEmpresa", c), 40);
  // Qt emits activated only for a choice made by the user, so the company FormShow selects in code
  // starts no reload from here; FormShow calls Atualiza itself.
  QObject::connect(dblEmpresa, QOverload<int>::of(&QComboBox::activated),
                   [this](int) { RunAction([this] { Atualiza(); }); });
  const auto edit = [c](const char* nome, int largura) {
    return ui::Chars(new ui::Edit(nome, c), largura);
  };
  // Takes the handler as a member pointer, so one lambda wires the four searches and the Execute
  // button alike.
  const auto botao = [this, c](const char* nome, const char* dica,
                               void (TF_LiberacaoPrecoProduto::*acao)()) {
    auto* b = new ui::SpeedButton(nome, "...", c, dica);
    b->OnClick = [this, acao] { RunAction([this, acao] { (this->*acao)(); }); };
    return b;
  };
  const auto rotulo = [c](const char* nome) {
    auto* l = new ui::Label(nome, "", c);
    l->SetMinimumTextWidth(40);
    return l;
  };
  NumEdit1 = edit("NumEdit1", 8);
  NumEdit2 = edit("NumEdit2", 8);
  NumEdit3 = edit("NumEdit3", 8);
  NumEdit4 = edit("NumEdit4", 8);
  RadiveDateTimeEdit1 = edit("RadiveDateTimeEdit1", 10);
  RadiveDateTimeEdit2 = edit("RadiveDateTimeEdit2", 10);
  Label2 = rotulo("Label2");
  Label5 = rotulo("Label5");
  Label6 = rotulo("Label6");
  Label9 = rotulo("Label9");
  SpeedButton2 = botao("SpeedButton2", "Pesquisa Representantes",
                       &TF_LiberacaoPrecoProduto::SpeedButton2Click);
  SpeedButton8 =
      botao("SpeedButton8", "Pesquisa Clientes", &TF_LiberacaoPrecoProduto::SpeedButton8Click);
  SpeedButton3 = botao("SpeedButton3", "Pesquisa Tabela de Preços",
                       &TF_LiberacaoPrecoProduto::SpeedButton3Click);
  SpeedButton4 = botao("SpeedButton4", "Pesquisa Condições de Pagamento",
                       &TF_LiberacaoPrecoProduto::SpeedButton4Click);
  b_execute = botao("b_execute", "Execute", &TF_LiberacaoPrecoProduto::Atualiza);
  b_execute->setText("Execute");
  NumEdit1->OnExit = [this] { RunAction([this] { NumEdit1Exit(); }); };
  NumEdit2->OnExit = [this] { RunAction([this] { NumEdit2Exit(); }); };
  NumEdit3->OnExit = [this] { RunAction([this] { NumEdit3Exit(); }); };
  NumEdit4->OnExit = [this] { RunAction([this] { NumEdit4Exit(); }); };
  // Only the end date reloads the sheet on exit. A new start date alone is picked up by Escolha at
  // the next load, save or deletion.
  RadiveDateTimeEdit2->OnExit = [this] { RunAction([this] { Atualiza(); }); };
  CheckBox1 = new ui::CheckBox("CheckBox1", "Rede", c);
  QObject::connect(CheckBox1, &QCheckBox::clicked,
                   [this] { RunAction([this] { CheckBox1Click(); }); });
  Panel1 = new ui::Label("Panel1", "", c);

  using data::FieldType;
  // Keys and flags are held as floats too, the flags as 0 or 1.
  for (const char* f : {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "PESO_MINIMO_LIBERACAO",
                        "PRECO_ANTERIOR", "PRECO_LIBERADO", "VENDA_LIBERADA", "ALTERA_COMISSAO",
                        "COMISSAO", "SEQUENCIAL_CONDICAO_PAGAMENTO", "PADRAO"})
    Q_Produtos.AddFieldDef(f, FieldType::Float);
  Q_Produtos.AddFieldDef("DESCRICAO", FieldType::String, 100);
  Q_Produtos.CreateDataSet();
  // A row typed by the user starts with PADRAO 0, which is what lets HabilitaBotoes offer its
  // deletion. Atualiza overwrites these defaults with the stored values.
  Q_Produtos.OnNewRecord = [this](data::DataSet&) {
    for (const char* f : {"PADRAO", "ALTERA_COMISSAO", "VENDA_LIBERADA"})
      Q_Produtos.FieldByName(f).SetAsFloat(0);
  };
  // The flag tells typing from loading: without it, each row Atualiza appends would run a product
  // lookup and have its stored prices replaced by fresh ones.
  Q_Produtos.FieldByName("CODIGO_PRODUTO").OnChange = [this](data::Field&) {
    if (!carregando_) CarregaProduto();
  };
  Q_Produtos.FieldByName("PESO_MINIMO_LIBERACAO").OnChange = [this](data::Field&) {
    if (!carregando_) QuantidadeAlterada();
  };
  // The row goes to the database before it is posted in memory, so an Abort in GravaLinhaAtual
  // refuses the post. Rows being loaded skip this, or each reload would write them all back.
  Q_Produtos.BeforePost = [this](data::DataSet&) {
    if (!carregando_) GravaLinhaAtual();
  };
  // Whether deletion is allowed depends on the current row's PADRAO, so the buttons are set again
  // on each move.
  Q_Produtos.AfterScroll = [this](data::DataSet&) { HabilitaBotoes(); };

  DTVProduto = new ui::DBGrid("DTVProduto", c);
  const auto coluna = [](const char* nome, const char* campo, const char* titulo, bool edita,
                         const char* formato = "") {
    ui::GridColumn g = ui::GridColumn::Of(nome, campo, titulo);
    g.Editable = edita;
    g.DisplayFormat = formato;
    return g;
  };
  ui::GridColumn descricao = coluna("colDescricao", "DESCRICAO", "Descrição", false);
  descricao.Width = 260;
  ui::GridColumn venda =
      coluna("colVendaLiberada", "VENDA_LIBERADA", "Forçar Venda Liberada", true);
  venda.CheckBox = true;
  // Titled, so the clerk knows the box makes the row's commission replace the usual one.
  ui::GridColumn altera = coluna("colAlteraComissao", "ALTERA_COMISSAO", "Altera Comissão", true);
  altera.CheckBox = true;
  // The code column has to stay first: the double-click search and the jump to a new row both
  // address it as index 0. The commission, weight and forced-release columns are found by name and
  // may move.
  DTVProduto->SetColumns(
      {coluna("colCodigo", "CODIGO_PRODUTO", "Código", true), descricao,
       coluna("colPeso", "PESO_MINIMO_LIBERACAO", "Peso Mínimo", true, "###,##0.000"),
       coluna("colPrecoTabela", "PRECO_ANTERIOR", "Preço Tabela", false, ",0.00"),
       coluna("colPrecoLiberado", "PRECO_LIBERADO", "Preço Liberado", true, ",0.00"), venda, altera,
       coluna("colComissao", "COMISSAO", "Comissão", true, ",0.00")});
  DTVProduto->SetDataSource(&DS_Produtos);
  DTVProduto->setStyleSheet(kEstiloWindowsPadrao);
  // The hint of the forced-release column while it has the focus.
  QObject::connect(DTVProduto->selectionModel(), &QItemSelectionModel::currentChanged,
                   [this](const QModelIndex& atual, const QModelIndex&) {
                     const bool venda =
                         atual.column() == DTVProduto->Model()->ColumnIndex("colVendaLiberada");
                     Panel1->setText(venda ? QString::fromUtf8(kHintVendaLiberada) : QString());
                   });
  DTVProduto->OnDblClick = [this] {
    if (DTVProduto->SelectedIndex() == 0) RunAction([this] { ColunaCodigoClick(); });
  };
  // Tab or Enter in the commission of a new row: saved, and the next one started.
  DTVProduto->OnKeyDown = [this](int& key, int) {
    // Other keys, other columns and rows that are not being inserted leave the key as it came, for
    // the grid's usual handling.
    if (key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter) return;
    if (Q_Produtos.State() != data::DataSetState::Insert ||
        DTVProduto->SelectedIndex() != DTVProduto->Model()->ColumnIndex("colComissao"))
      return;
    key = 0;
    // The open editor's text is committed first so that the posted row holds the commission just
    // typed. The state is then read again, so Post runs only if the row is still being inserted.
    DTVProduto->CommitEdit();
    if (Q_Produtos.State() == data::DataSetState::Insert) Q_Produtos.Post();
    Q_Produtos.Append();
    DTVProduto->SetSelectedIndex(0);
  };

  ui::Lay(c, ui::Column({
                 ui::Fields({
                     {"Label1", "Empresa", {dblEmpresa}},
                     {"Label3", "Representante", {NumEdit1, SpeedButton2, ui::Grow(Label2)}},
                     {"Label4", "Cliente", {NumEdit2, SpeedButton8, ui::Grow(Label5)}},
                     {"Label7", "Tabela de Preço", {NumEdit3, SpeedButton3, ui::Grow(Label6)}},
                     {"Label8", "Condição Pagamento", {NumEdit4, SpeedButton4, ui::Grow(Label9)}},
                     {"Label10",
                      "Período",
                      {RadiveDateTimeEdit1, ui::Caption("Label11", "até"), RadiveDateTimeEdit2,
                       CheckBox1, b_execute, ui::Stretch()}},
                 }),
                 ui::Grow(DTVProduto),
                 Panel1,
             }));
  resize(1100, 600);
  OnShow = [this] { FormShow(); };
}

// Called from the body because members are destroyed right after it: the grid is bound to
// DS_Produtos and the controls' handlers use this object, so the controls have to go first.
TF_LiberacaoPrecoProduto::~TF_LiberacaoPrecoProduto() {
  DestroyControls();
}

// empresas_ runs parallel to the items of the box, with 0 at the top for "<Todas>". With empresas_
// = {0, 1, 3}, index 2 gives company 3; no selection, or an index out of range, gives 0 as well.
double TF_LiberacaoPrecoProduto::Empresa() const {
  const int i = dblEmpresa->ItemIndex();
  return i < 0 || i >= static_cast<int>(empresas_.size()) ? 0 : empresas_[i];
}

// The payment condition is left out on purpose of the test: tables of type "UN" work with
// condition 0.
bool TF_LiberacaoPrecoProduto::Pronta() const {
  return v_codigo_representante != 0 && v_codigo_cliente != 0 && v_sequencial_tabela_preco != 0;
}

// The company is a parameter because the callers differ: Atualiza loads for the one chosen in the
// box, while saving and deletion pass v_codigo_empresa. All other keys and the dates are taken as
// they stand at the moment of the call.
liberacao::Planilha TF_LiberacaoPrecoProduto::Escolha(double empresa) const {
  liberacao::Planilha p;
  p.Empresa = empresa;
  p.Representante = v_codigo_representante;
  p.Cliente = v_codigo_cliente;
  p.Tabela = v_sequencial_tabela_preco;
  p.Condicao = v_sequencial_condicao_pagamento;
  TryStrToDate(RadiveDateTimeEdit1->Text(), p.Inicio);
  TryStrToDate(RadiveDateTimeEdit2->Text(), p.Fim);
  return p;
}

// The dates and the company have to be set before Atualiza, because Escolha and Empresa read them
// from the controls.
void TF_LiberacaoPrecoProduto::FormShow() {
  v_codigo_empresa = EmpresaAtual(conn_).AsFloat();
  // Takes the day from the database server, not from the workstation. The time is the fraction of
  // the value, so floor cuts it off: 45000.75 becomes 45000.
  const std::string hoje = DateToStr(TDateTime(std::floor(DataServidor(conn_).Value)));
  RadiveDateTimeEdit1->SetText(hoje);
  RadiveDateTimeEdit2->SetText(hoje);
  empresas_ = {0};
  std::vector<std::string> nomes = {"<Todas>"};
  // Sorting by the label also sorts by code, since codes up to 99 are padded to two digits: "(02)"
  // comes before "(10)".
  auto st = conn_.Prepare(
      "SELECT /*PRG #6575*/ E.CODIGO_EMPRESA, '(' || TRIM(TO_CHAR(E.CODIGO_EMPRESA, '09')) || "
      "') ' || E.RAZAO_SOCIAL FROM KAPRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA IN "
      "(SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS) ORDER BY 2");
  st->Execute();
  while (st->Next()) {
    empresas_.push_back(st->AsFloat(0));
    nomes.push_back(st->AsString(1));
  }
  dblEmpresa->SetItems(nomes);
  // "<Todas>" is the fallback; the loop then moves to the current company if it is among the
  // permitted ones.
  dblEmpresa->SetItemIndex(0);
  for (size_t i = 0; i < empresas_.size(); ++i)
    if (empresas_[i] == v_codigo_empresa) dblEmpresa->SetItemIndex(static_cast<int>(i));
  Atualiza();
  dblEmpresa->setFocus();
  Panel1->setText("");
}

// Reloads the sheet from the database for the current selection. A row still being typed is posted
// first, since EmptyDataSet would drop it; if GravaLinhaAtual refuses that row, its Abort also
// stops the reload and the typing is kept.
void TF_LiberacaoPrecoProduto::Atualiza() {
  if (Q_Produtos.State() == data::DataSetState::Edit ||
      Q_Produtos.State() == data::DataSetState::Insert)
    Q_Produtos.Post();
  // MAX returns one row even when the company has no parameters, and NVL turns its NULL into 0, so
  // the flag is then false. HabilitaQuantidade below depends on it.
  parametroQuantidade_ = conn_
                             .SelectValue(
                                 "SELECT /*PRG #6575*/ NVL(MAX(LIBERAR_PRECO_ACORDO_QTDE_NEG), 0) "
                                 "FROM KAPRO_VEN.PARAMETROS "
                                 "WHERE CODIGO_EMPRESA = :EMPRESA",
                                 {Variant(Empresa())})
                             .AsFloat() == 1;
  // From here to the last Post the fields receive stored data, so the change handlers and the save
  // in BeforePost stay quiet.
  carregando_ = true;
  Q_Produtos.EmptyDataSet();
  for (const liberacao::LinhaPlanilha& l : liberacao::LinhasDaPlanilha(conn_, Escolha(Empresa()))) {
    Q_Produtos.Append();
    const std::pair<const char*, Variant> v[] = {
        {"SEQUENCIAL_PRODUTO", Variant(l.Produto)},
        {"CODIGO_PRODUTO", Variant(l.Codigo)},
        {"DESCRICAO", Variant(l.Descricao)},
        {"PESO_MINIMO_LIBERACAO", l.Peso},
        {"PRECO_ANTERIOR", Variant(l.PrecoTabela)},
        {"PRECO_LIBERADO", Variant(l.PrecoLiberado)},
        {"VENDA_LIBERADA", Variant(l.VendaLiberada)},
        {"ALTERA_COMISSAO", Variant(l.AlteraComissao)},
        {"COMISSAO", Variant(l.Comissao)},
        {"SEQUENCIAL_CONDICAO_PAGAMENTO", Variant(l.Condicao)},
        {"PADRAO", Variant(static_cast<double>(l.Padrao))}};
    for (const auto& [campo, valor] : v) Q_Produtos.FieldByName(campo).SetValue(valor);
    Q_Produtos.Post();
  }
  Q_Produtos.First();
  carregando_ = false;
  // Rows can be added or edited only once representative, customer and table are known, because a
  // saved row is stored under those keys.
  B_Adiciona->setEnabled(Pronta());
  DTVProduto->setEnabled(Pronta());
  HabilitaBotoes();
  HabilitaQuantidade();
}

// Rows whose PADRAO is not 0 cannot be deleted from this sheet; an empty grid or an incomplete
// selection also blocks the button.
void TF_LiberacaoPrecoProduto::HabilitaBotoes() {
  B_Exclui->setEnabled(Pronta() && !Q_Produtos.IsEmpty() &&
                       Q_Produtos.FieldByName("PADRAO").AsFloat() == 0);
}

// Decides whether the weight column can be edited and what it shows. A table with variation 1
// makes it an editable "Qtde Prevista" without decimals, whatever the Rede box says. Otherwise it
// is an editable "Peso Mínimo" with three decimals only if the company's parameter is on and Rede
// is unticked. Ticking Rede then makes it read-only but keeps the heading and format it had.
void TF_LiberacaoPrecoProduto::HabilitaQuantidade() {
  const bool banda = v_variacao_unidade_vendida == 1;
  const bool rede = CheckBox1->isChecked();
  // A copy of the columns: the grid sees no change until SetColumns at the end.
  std::vector<ui::GridColumn> colunas = DTVProduto->Model()->Columns();
  for (ui::GridColumn& g : colunas)
    if (g.Name == "colPeso") {
      g.Editable = banda || (!rede && parametroQuantidade_);
      if (banda) {
        g.Caption = "Qtde Prevista";
        g.DisplayFormat = ",0";
      } else if (!rede && parametroQuantidade_) {
        g.Caption = "Peso Mínimo";
        g.DisplayFormat = ",0.000";
      }
    }
  DTVProduto->SetColumns(colunas);
}

void TF_LiberacaoPrecoProduto::CheckBox1Click() {
  HabilitaQuantidade();
}

// Turns the typed entity code into a representative code. The key is cleared first, so an unknown
// code, or an entity that is no representative, leaves it at 0 and Pronta false. The name is shown
// in the second case too, which tells the user that the entity exists.
void TF_LiberacaoPrecoProduto::NumEdit1Exit() {
  v_codigo_representante = 0;
  const Entidade e =
      BuscaEntidade(conn_, "KAPRO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", Numero(NumEdit1));
  if (e.Codigo != 0) {
    v_codigo_representante = e.Codigo;
    if (EntidadeAtiva(conn_, e.Id) == 0) {
      Erro(
          "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de "
          "Entidades! ");
      v_codigo_representante = 0;
      // Abort leaves by exception, so when NumEdit2Exit made the call, its proposal of a table is
      // skipped as well.
      Abort();
    }
  }
  Label2->setText(QString::fromStdString(e.Fantasia));
}

// The customer leads the selection. The order of the steps matters: the representative must be
// resolved before the table, whose query filters by it, and the table before the condition, which
// NumEdit3Exit proposes.
void TF_LiberacaoPrecoProduto::NumEdit2Exit() {
  v_codigo_cliente = 0;
  const Entidade e = BuscaEntidade(conn_, "KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE", Numero(NumEdit2));
  v_codigo_cliente = e.Codigo;
  Label5->setText(QString::fromStdString(e.Fantasia));
  // Tests the entity's key, not the customer code, so an inactive entity is reported even if it
  // has no customer row.
  if (e.Id != 0 && EntidadeAtiva(conn_, e.Id) == 0) {
    Erro(
        "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
        "Entidades! ");
    v_codigo_cliente = 0;
    Abort();
  }
  // Links marked as deleted do not count. With several representatives the highest entity code is
  // proposed: links to 12 and 40 give 40. MAX always returns a row, NULL when there is no link,
  // which is also how a code that is no customer ends in the message below.
  const Variant representante = conn_.SelectValue(
      "SELECT /*PRG #6575*/ MAX(E.CODIGO_ENTIDADE) FROM KAPRO_FIN.CLIENTE_REPRESENTANTE CR "
      "JOIN KAPRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE "
      "JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE "
      "WHERE CR.CODIGO_CLIENTE = :CLIENTE AND CR.DATA_EXCLUSAO IS NULL "
      "AND CR.USUARIO_EXCLUSAO IS NULL",
      {Variant(v_codigo_cliente)});
  if (representante.IsNullOrEmpty()) {
    Erro(
        "Atenção! O cliente informado não está parametrizado em nenhum Representante. Por "
        "favor, verifique!");
    Abort();
  }
  // The edit holds entity codes, so the query fetched that code and NumEdit1Exit translates it
  // into the representative's own, checking on the way that it is active.
  NumEdit1->SetText(Numero(representante.AsFloat()));
  NumEdit1Exit();
  // Proposes the representative's lowest-numbered table in the chosen company that is not
  // cancelled. If there is none the edit is emptied, and NumEdit3Exit looks for the customer's own
  // table.
  const Variant tabela = conn_.SelectValue(
      "SELECT /*PRG #6575*/ MIN(T.NUMERO_TABELA) FROM KAPRO_VEN.TABELA_PRECO_REPRESENTANTE TR "
      "JOIN KAPRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO "
      "WHERE TR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND NVL(T.CANCELADO, 0) <> 1 "
      "AND T.CODIGO_EMPRESA = :EMPRESA",
      {Variant(v_codigo_representante), Variant(Empresa())});
  NumEdit3->SetText(tabela.IsNullOrEmpty() ? "" : tabela.AsString());
  NumEdit3Exit();
}

// Resolves the table number within the chosen company. A number not found there is replaced by the
// table on the customer's record, which is reached by key without regard to the company.
void TF_LiberacaoPrecoProduto::NumEdit3Exit() {
  v_sequencial_tabela_preco = 0;
  auto st = conn_.Prepare(
      "SELECT /*PRG #6575*/ SEQUENCIAL_TABELA_PRECO, DESCRICAO, TRIM(TIPO_PRECO), "
      "NVL(VARIACAO_UNIDADE_VENDIDA, 0) FROM KAPRO_VEN.TABELA_PRECO "
      "WHERE NUMERO_TABELA = :NUMERO AND CODIGO_EMPRESA = :EMPRESA");
  st->SetParam(0, Variant(NumEdit3->Text()));
  st->SetParam(1, Variant(Empresa()));
  st->Execute();
  if (st->Next()) {
    v_sequencial_tabela_preco = st->AsFloat(0);
    Label6->setText(QString::fromStdString(st->AsString(1)));
    v_variacao_unidade_vendida = st->AsFloat(3);
    // Tables of type "UN" take no payment condition: the edit and its search are disabled and the
    // key becomes 0, which also makes GravaLinhaAtual skip its condition check. The type is read
    // here because the statement is closed next.
    const bool unica = st->AsString(2) == "UN";
    st->Close();
    NumEdit4->setEnabled(!unica);
    SpeedButton4->setEnabled(!unica);
    if (unica) {
      NumEdit4->SetText("");
      Label9->setText("");
      v_sequencial_condicao_pagamento = 0;
    } else {
      // Proposes the lowest condition code linked to the customer's situation. NumEdit4Exit still
      // checks it against the table, and with an empty proposal leaves the condition at 0.
      const Variant condicao = conn_.SelectValue(
          "SELECT /*PRG #6575*/ MIN(CP.CODIGO_CONDICAO_PAGAMENTO) FROM KAPRO_FIN.CLIENTE C "
          "JOIN KAPRO_FIN.CONDICAO_SITUACAO S "
          "ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE "
          "JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CP "
          "ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO "
          "WHERE C.CODIGO_CLIENTE = :CLIENTE",
          {Variant(v_codigo_cliente)});
      NumEdit4->SetText(condicao.IsNullOrEmpty() ? "" : condicao.AsString());
      NumEdit4Exit();
    }
    return;
  }
  st->Close();
  // No such table: the customer's own.
  auto propria = conn_.Prepare(
      "SELECT /*PRG #6575*/ T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO "
      "FROM KAPRO_FIN.CLIENTE C JOIN KAPRO_VEN.TABELA_PRECO T "
      "ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO "
      "WHERE C.CODIGO_CLIENTE = :CLIENTE AND NVL(T.CANCELADO, 0) <> 1");
  propria->SetParam(0, Variant(v_codigo_cliente));
  propria->Execute();
  // Kept in a variable because Next advances the cursor, while the result is needed three times.
  // Without a match the key is 0 and both the number and the name are cleared.
  const bool achou = propria->Next();
  v_sequencial_tabela_preco = achou ? propria->AsFloat(0) : 0;
  NumEdit3->SetText(achou ? propria->AsString(1) : "");
  Label6->setText(achou ? QString::fromStdString(propria->AsString(2)) : QString());
}

// The key is cleared first and set only after the code was found and admitted, so a refused
// condition never stays in use. A blank edit is accepted as "no condition" and returns without
// reloading.
void TF_LiberacaoPrecoProduto::NumEdit4Exit() {
  v_sequencial_condicao_pagamento = 0;
  if (NumEdit4->Text().find_first_not_of(' ') == std::string::npos) return;
  auto st = conn_.Prepare(
      "SELECT /*PRG #6575*/ SEQUENCIAL_CONDICAO_PAGAMENTO, DESCRICAO "
      "FROM KAPRO_VEN.CONDICAO_PAGAMENTO WHERE CODIGO_CONDICAO_PAGAMENTO = :CODIGO");
  st->SetParam(0, Variant(NumEdit4->Text()));
  st->Execute();
  if (!st->Next()) {
    ui::MessageBox("Condição não informada ou não cadastrada!", "Atenção", ui::MsgIcon::Warning);
    NumEdit4->setFocus();
    return;
  }
  // Copied out before the statement is closed, as both values are needed after the check.
  const double condicao = st->AsFloat(0);
  const std::string descricao = st->AsString(1);
  st->Close();
  if (!liberacao::CondicaoAdmitida(conn_, Variant(v_codigo_cliente),
                                   Variant(v_sequencial_tabela_preco), Variant(condicao))) {
    Aviso(kCondicaoNaoAdmitida);
    NumEdit4->setFocus();
    Label9->setText("");
    return;
  }
  v_sequencial_condicao_pagamento = condicao;
  Label9->setText(QString::fromStdString(descricao));
  // The last step of the chain begun by the customer or the table: the selection is now complete
  // enough to load its rows.
  Atualiza();
}

// Runs when the code of the current row changes, whether typed or set by ColunaCodigoClick. It
// fills in the product's key, name and table price, which the later steps rely on; an empty code
// is left alone.
void TF_LiberacaoPrecoProduto::CarregaProduto() {
  data::MemTable& q = Q_Produtos;
  const Variant codigo = q.FieldByName("CODIGO_PRODUTO").Value();
  if (codigo.IsNullOrEmpty()) return;
  auto st = conn_.Prepare(
      "SELECT /*PRG #6575*/ SEQUENCIAL_PRODUTO, NOME FROM KAPRO_VEN.PRODUTO "
      "WHERE CODIGO_PRODUTO = :CODIGO");
  st->SetParam(0, codigo);
  st->Execute();
  if (!st->Next()) {
    st->Close();
    Erro("Produto não encontrado!");
    // Keeps the clearing of the code from coming back here through its own OnChange.
    carregando_ = true;
    q.FieldByName("CODIGO_PRODUTO").SetValue(Variant());
    carregando_ = false;
    // The flag is down again, so this Post reaches GravaLinhaAtual, which aborts at once on the
    // empty code. Nothing is written for an unknown product.
    q.Post();
    return;
  }
  const double produto = st->AsFloat(0);
  q.FieldByName("SEQUENCIAL_PRODUTO").SetAsFloat(produto);
  q.FieldByName("DESCRICAO").SetAsString(st->AsString(1));
  st->Close();
  // The price belongs to the table and condition selected at this moment. GravaLinhaAtual later
  // measures the discount against it.
  q.FieldByName("PRECO_ANTERIOR")
      .SetAsFloat(liberacao::PrecoMinimo(conn_, v_sequencial_tabela_preco, produto,
                                         v_sequencial_condicao_pagamento));
  // Values entered for a previous product on this row must not pass to the new one.
  for (const char* f : {"PRECO_LIBERADO", "COMISSAO", "ALTERA_COMISSAO"})
    q.FieldByName(f).SetAsFloat(0);
}

// Only tables with variation 1 price by quantity, so for others the amount has no effect on the
// price. An empty quantity counts as 0, and if no price is found the one already on the row stays.
void TF_LiberacaoPrecoProduto::QuantidadeAlterada() {
  if (v_variacao_unidade_vendida != 1) return;
  data::Field& quantidade = Q_Produtos.FieldByName("PESO_MINIMO_LIBERACAO");
  const std::optional<liberacao::PrecoLiberacao> p = liberacao::BuscaPrecoLiberacao(
      conn_, Variant(v_sequencial_tabela_preco),
      Q_Produtos.FieldByName("SEQUENCIAL_PRODUTO").Value(),
      Variant(v_sequencial_condicao_pagamento), quantidade.IsNull() ? 0 : quantidade.AsFloat());
  if (p) Q_Produtos.FieldByName("PRECO_ANTERIOR").SetAsFloat(p->Preco);
}

// Checks the current row and writes it, called before each post by the user. Each Abort refuses
// the row, and all checks come before GravaLinha, so a refused row leaves the database untouched.
// A row without a product code is refused without a message.
void TF_LiberacaoPrecoProduto::GravaLinhaAtual() {
  data::MemTable& q = Q_Produtos;
  if (q.FieldByName("CODIGO_PRODUTO").IsNull()) Abort();
  const auto num = [&q](const char* f) {
    const data::Field& c = q.FieldByName(f);
    return c.IsNull() ? 0.0 : c.AsFloat();
  };
  // Without a released price there is no commission to replace, so the amount and its flag are
  // reset before they are stored.
  if (num("PRECO_LIBERADO") == 0) {
    q.FieldByName("COMISSAO").SetAsFloat(0);
    q.FieldByName("ALTERA_COMISSAO").SetAsFloat(0);
  }
  // Checked again with the current keys, because the table can change after NumEdit4Exit accepted
  // the condition. Condition 0 means none and skips the check.
  if (v_sequencial_condicao_pagamento != 0 &&
      !liberacao::CondicaoAdmitida(conn_, Variant(v_codigo_cliente),
                                   Variant(v_sequencial_tabela_preco),
                                   Variant(v_sequencial_condicao_pagamento))) {
    Aviso(kCondicaoNaoAdmitida);
    Abort();
  }
  int fora = 0;
  // Only a price below the table's is measured against the discount ranges. With a table price of
  // 10.00, a release at 9.00 is checked, while 10.00 or 11.00 is saved with fora 0. A refusal
  // shows its message and stops; a result of Fora still saves the row but marks it with 1.
  if (num("PRECO_ANTERIOR") > num("PRECO_LIBERADO")) {
    const liberacao::ResultadoFaixa r =
        liberacao::VerificaFaixasAgrupadas(conn_, num("PRECO_ANTERIOR"), num("PRECO_LIBERADO"));
    if (r.Resultado == liberacao::Alcada::Recusada) {
      Aviso(r.Mensagem);
      Abort();
    }
    fora = r.Resultado == liberacao::Alcada::Fora ? 1 : 0;
  }
  liberacao::LinhaPlanilha l;
  l.Produto = num("SEQUENCIAL_PRODUTO");
  // Passed on as a Variant, unlike the other values, so that an empty weight stays distinct from
  // 0.
  l.Peso = q.FieldByName("PESO_MINIMO_LIBERACAO").Value();
  l.PrecoTabela = num("PRECO_ANTERIOR");
  l.PrecoLiberado = num("PRECO_LIBERADO");
  l.VendaLiberada = num("VENDA_LIBERADA");
  l.AlteraComissao = num("ALTERA_COMISSAO");
  l.Comissao = num("COMISSAO");
  liberacao::GravaLinha(conn_, Escolha(v_codigo_empresa), l, CheckBox1->isChecked(), fora);
}

// A row under edit is saved first; if it is refused, the Abort leaves the user on it and no new
// row is started.
void TF_LiberacaoPrecoProduto::B_AdicionaClick() {
  if (Q_Produtos.State() == data::DataSetState::Edit) Q_Produtos.Post();
  Q_Produtos.Append();
  DTVProduto->setFocus();
}

void TF_LiberacaoPrecoProduto::B_ExcluiClick() {
  // Repeats the button's condition for calls that do not come from a click, so a row with PADRAO
  // set is not deleted here.
  if (!B_Exclui->isEnabled()) return;
  if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  if (Q_Produtos.State() == data::DataSetState::Insert)
    Q_Produtos.Cancel();
  else if (Q_Produtos.State() == data::DataSetState::Edit)
    Q_Produtos.Post();
  // Deletes in the database by product key under the current selection. Q_Produtos is not changed
  // directly; the reload rebuilds it.
  liberacao::ExcluiLinha(conn_, Escolha(v_codigo_empresa),
                         Q_Produtos.FieldByName("SEQUENCIAL_PRODUTO").AsFloat());
  Atualiza();
}

// The standard products may have changed while the form was open, so the sheet is loaded again
// whatever the user did there.
void TF_LiberacaoPrecoProduto::b_produtosClick() {
  TF_LiberacaoPrecoProdutoPadrao padrao(conn_, this);
  padrao.ShowModal();
  Atualiza();
}

namespace {

// The customers' or representatives' active links, with the entity's names.
std::string SqlVinculos(const std::string& alvo, const std::string& filtro) {
  // Given "KAPRO_FIN.CLIENTE" it joins on CODIGO_CLIENTE, otherwise on CODIGO_REPRESENTANTE. The
  // filter is appended to an existing WHERE, so it must be empty or begin with " AND". DISTINCT is
  // needed because a customer linked to two representatives would be listed twice.
  return "SELECT DISTINCT /*PRG #6575*/ E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", "
         "E.RAZAO_SOCIAL \"Razão Social\", E.CGC \"CNPJ\" FROM KAPRO_FIN.CLIENTE_REPRESENTANTE CR "
         "JOIN " +
         alvo + " X ON X.CODIGO_" + (alvo == "KAPRO_FIN.CLIENTE" ? "CLIENTE" : "REPRESENTANTE") +
         " = CR.CODIGO_" + (alvo == "KAPRO_FIN.CLIENTE" ? "CLIENTE" : "REPRESENTANTE") +
         " JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = X.ID_ENTIDADE "
         "WHERE CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL" +
         filtro + " ORDER BY 2";
}

}  // namespace

// Offers only representatives linked to the current customer, so it is of use once a customer has
// been chosen.
void TF_LiberacaoPrecoProduto::SpeedButton2Click() {
  const Variant v =
      liberacao::Pesquisa(conn_, this,
                          SqlVinculos("KAPRO_FIN.REPRESENTANTE",
                                      " AND CR.CODIGO_CLIENTE = " + Numero(v_codigo_cliente)),
                          1, 2, liberacao::kContendo);
  if (v.IsNullOrEmpty()) return;
  NumEdit1->SetText(v.AsString());
  // Setting the text in code does not leave the edit, so the exit handler is called here to
  // resolve the code; the other searches do the same.
  NumEdit1Exit();
}

// Lists customers of any representative. The choice then runs the whole chain of NumEdit2Exit and
// so replaces the representative and table selected before.
void TF_LiberacaoPrecoProduto::SpeedButton8Click() {
  const Variant v = liberacao::Pesquisa(conn_, this, SqlVinculos("KAPRO_FIN.CLIENTE", ""), 1, 2,
                                        liberacao::kContendo);
  if (v.IsNullOrEmpty()) return;
  NumEdit2->SetText(v.AsString());
  NumEdit2Exit();
}

// The list depends on both the chosen company and the representative, who has to be resolved
// first. Cancelled tables are left out.
void TF_LiberacaoPrecoProduto::SpeedButton3Click() {
  const Variant v = liberacao::Pesquisa(
      conn_, this,
      "SELECT /*PRG #6575*/ T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Descrição\" "
      "FROM KAPRO_VEN.TABELA_PRECO_REPRESENTANTE TR JOIN KAPRO_VEN.TABELA_PRECO T "
      "ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO WHERE NVL(T.CANCELADO, 0) <> 1 "
      "AND T.CODIGO_EMPRESA = " +
          Numero(Empresa()) + " AND TR.CODIGO_REPRESENTANTE = " + Numero(v_codigo_representante),
      1, 1, liberacao::kContendo);
  if (v.IsNullOrEmpty()) return;
  NumEdit3->SetText(v.AsString());
  NumEdit3Exit();
}

// The list is built from the current customer and table, and the choice still passes through the
// check in NumEdit4Exit.
void TF_LiberacaoPrecoProduto::SpeedButton4Click() {
  const Variant v = liberacao::Pesquisa(
      conn_, this, liberacao::SqlCondicoesAdmitidas(v_codigo_cliente, v_sequencial_tabela_preco), 2,
      1, liberacao::kContendo);
  if (v.IsNullOrEmpty()) return;
  NumEdit4->SetText(v.AsString());
  NumEdit4Exit();
}

void TF_LiberacaoPrecoProduto::ColunaCodigoClick() {
  const Variant v = liberacao::Pesquisa(conn_, this, liberacao::SqlPesquisaProdutos(), 1, 2,
                                        liberacao::kIniciado);
  if (v.IsNullOrEmpty()) return;
  // A row at rest has to enter edit state before its field can be set; one already being edited or
  // inserted is used as it is. Setting the code then fires OnChange, which loads the product.
  if (Q_Produtos.State() == data::DataSetState::Browse) Q_Produtos.Edit();
  Q_Produtos.FieldByName("CODIGO_PRODUTO").SetValue(v);
}

TF_LiberacaoPrecoProdutoPadrao::TF_LiberacaoPrecoProdutoPadrao(db::Connection& conn, QWidget* owner)
    : TCF_Single_Form7(owner), conn_(conn) {
  setObjectName("F_LiberacaoPrecoProdutoPadrao");
  SetCaption("Produtos Padrão");
  B_Adiciona = ToolBar1->AddButton("B_Adiciona", "&Incluir", "Incluir");
  B_Exclui = ToolBar1->AddButton("B_Exclui", "&Excluir", "Excluir");
  B_Adiciona->OnClick = [this] { RunAction([this] { B_AdicionaClick(); }); };
  B_Exclui->OnClick = [this] { RunAction([this] { B_ExcluiClick(); }); };
  // These three fields must keep the column order of SqlProdutosPadrao, because FormShow copies
  // them by position. The key is stored but has no grid column; deletion needs it.
  Q_ProdutosPadrao.AddFieldDef("SEQUENCIAL_PRODUTO", data::FieldType::Float);
  Q_ProdutosPadrao.AddFieldDef("Código", data::FieldType::Float);
  Q_ProdutosPadrao.AddFieldDef("Descrição", data::FieldType::String, 100);
  Q_ProdutosPadrao.CreateDataSet();
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  // The list changes only through the two buttons, which write to the database and then reload.
  DBGrid1->SetReadOnly(true);
  ui::GridColumn descricao = ui::GridColumn::Of("colDescricao", "Descrição");
  descricao.Width = 320;
  DBGrid1->SetColumns({ui::GridColumn::Of("colCodigo", "Código"), descricao});
  DBGrid1->SetDataSource(&DS_ProdutosPadrao);
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid1)}));
  resize(520, 420);
  OnShow = [this] { FormShow(); };
}

// As in the sheet, the controls go while the data set and source they are bound to still exist.
TF_LiberacaoPrecoProdutoPadrao::~TF_LiberacaoPrecoProdutoPadrao() {
  DestroyControls();
}

// Serves as the first load and as the refresh after each addition or deletion, so it empties the
// data set before filling it.
void TF_LiberacaoPrecoProdutoPadrao::FormShow() {
  Q_ProdutosPadrao.EmptyDataSet();
  auto st = conn_.Prepare(liberacao::SqlProdutosPadrao());
  st->Execute();
  while (st->Next()) {
    Q_ProdutosPadrao.Append();
    for (int i = 0; i < 3; ++i) Q_ProdutosPadrao.Fields(i).SetValue(st->Value(i));
    Q_ProdutosPadrao.Post();
  }
  Q_ProdutosPadrao.First();
}

void TF_LiberacaoPrecoProdutoPadrao::B_AdicionaClick() {
  const Variant v = liberacao::Pesquisa(conn_, this, liberacao::SqlPesquisaProdutos(), 1, 2,
                                        liberacao::kIniciado);
  // A search closed without a choice gives an empty value; nothing is added.
  if (v.IsNullOrEmpty()) return;
  liberacao::AdicionaProdutoPadrao(conn_, v);
  FormShow();
}

// Acts on the current row, so an empty list returns before the question is asked.
void TF_LiberacaoPrecoProdutoPadrao::B_ExcluiClick() {
  if (Q_ProdutosPadrao.IsEmpty()) return;
  if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  liberacao::ExcluiProdutoPadrao(conn_,
                                 Q_ProdutosPadrao.FieldByName("SEQUENCIAL_PRODUTO").AsFloat());
  FormShow();
}

namespace {

// The sheet of a customer (entity code) for one day.
const RegistraForm kRegistroPlanilha(
    "TF_LiberacaoPrecoProduto", {"CODIGO_ENTIDADE_CLIENTE", "DATA"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      // The form lives on the stack and ShowModal blocks until it closes, so the references the
      // handler captures stay valid for as long as it can run.
      TF_LiberacaoPrecoProduto planilha(conn);
      // The form's own handler is copied into mostra before being replaced, and has to run first:
      // FormShow sets both dates to today, which the arguments then overwrite. The customer comes
      // last, since NumEdit2Exit may reload the sheet and needs the dates in place.
      planilha.OnShow = [&planilha, &argumentos, mostra = planilha.OnShow] {
        mostra();
        planilha.RadiveDateTimeEdit1->SetText(argumentos.at("DATA"));
        planilha.RadiveDateTimeEdit2->SetText(argumentos.at("DATA"));
        planilha.NumEdit2->SetText(argumentos.at("CODIGO_ENTIDADE_CLIENTE"));
        planilha.RunAction([&planilha] { planilha.NumEdit2Exit(); });
      };
      planilha.ShowModal();
    });

// Needs no arguments: the list of standard products is the same for all customers and companies as
// far as this form asks for it.
const RegistraForm kRegistroPadrao("TF_LiberacaoPrecoProdutoPadrao", {},
                                   [](db::Connection& conn, const ArgumentosForm&) {
                                     TF_LiberacaoPrecoProdutoPadrao padrao(conn);
                                     padrao.ShowModal();
                                   });

}  // namespace

}  // namespace kapro
