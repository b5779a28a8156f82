/*
 * Runs the outgoing billing screen: it picks a company and a period, lists load lists, MDF-e and
 * issued invoices on separate tabs, and starts the actions on the ticked rows. The constructor
 * builds the widgets and ties the handlers and SQL texts to them; FormCreate must then load the
 * companies before FormShow can choose one, read its parameters and set up the tabs. Searches go
 * through b_executaClick, which looks at the active tab, copies the filters into that tab's query
 * and reopens it. The row ticks live in the data sets, where the bulk marking, the counters and
 * the actions read them. Timer1 repeats the search and the billing date, and is stopped around
 * some dialogs so that the list does not change under them.
 */
#include "billing/faturamento/U_Faturamento.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <cmath>

#include "billing/faturamento/U_DocumentosInconsistentes.h"
#include "billing/faturamento/U_Faturamento_Agrupar_Romaneios.h"
#include "billing/faturamento/U_Faturamento_Consulta_Pedidos.h"
#include "billing/faturamento/U_Faturamento_Montagem.h"
#include "billing/faturamento/U_nota_faturada.h"
#include "billing/faturamento/sql_faturamento.h"
#include "billing/faturamento/telas_externas.h"
#include "billing/montagem/U_DistribuicaoMarchant.h"
#include "billing/montagem/U_DistribuicaoMarchantPeso.h"
#include "billing/montagem/U_Gera_Nota_Saida.h"
#include "billing/montagem/agrupamento.h"
#include "billing/romaneio/U_Faturamento_Detalhe.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/app/form_registry.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

// Set by the constructor and reset by the destructor only while it still points to the form being
// destroyed. With two forms alive it holds the one built last, and it is null before the first
// one.
TF_Faturamento* F_Faturamento = nullptr;

namespace {

// The position in this list is the meaning: PreenchePeriodo switches on the index, and
// kPeriodoPersonalizado has to stay the index of the custom entry. Inserting or reordering texts
// means changing both. The billing and the MDF-e period combos share the list.
const std::vector<std::string> kPeriodos = {
    "Hoje",     "Ontem",       "Esta Semana",          "Semana Passada",
    "Este Mês", "Mês Passado", "Periodo Personalizado"};
constexpr int kPeriodoPersonalizado = 6;

// The width is the larger of the expected characters, measured as zeros, and the title, plus 14.
// With a digit 7 wide, 8 characters give 56; a title 70 wide wins and the column gets 84. The
// column name is "col" plus the field name, and MostraColuna and the colour handlers look columns
// up by that name.
ui::GridColumn Coluna(const char* campo, const char* legenda, int caracteres,
                      const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.DisplayFormat = formato;
  const QFontMetrics medida(QApplication::font());
  c.Width = std::max(caracteres * medida.horizontalAdvance(QLatin1Char('0')),
                     medida.horizontalAdvance(QString::fromUtf8(legenda))) +
            14;
  return c;
}

// The name is passed in because it does not follow the "col" pattern: RomaneiosSelecionados finds
// the tick column of the load lists as "cxRomaneio". The title is a blank, so the narrow column
// shows no text above the boxes.
ui::GridColumn Marca(const char* nome, const char* campo) {
  ui::GridColumn c = ui::GridColumn::Of(nome, campo, " ");
  c.CheckBox = true;
  c.Width = 26;
  return c;
}

// A hidden column stays in the grid's model, so code can still read it by name; the row colours
// depend on colTIPO_ROMANEIO and colSITUACAO_MDFE being there. Removing one because it is not
// displayed would break the colouring.
ui::GridColumn Oculta(const char* campo) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, campo);
  c.Visible = false;
  return c;
}

// Runs `acao` when the watched widget is clicked.
class Clique : public QObject {
 public:
  // The watched widget becomes the parent, so Qt deletes the filter together with it and callers
  // can use a bare new without keeping the pointer.
  Clique(QWidget* alvo, std::function<void()> acao) : QObject(alvo), acao_(std::move(acao)) {
    alvo->installEventFilter(this);
    alvo->setCursor(Qt::PointingHandCursor);
  }

 protected:
  // Reacts to the release of whichever mouse button, and returns false so that the widget still
  // gets the event for its own handling.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ui::RunUserAction(watched, acao_);
    return false;
  }

 private:
  std::function<void()> acao_;
};

// FindField gives null for a name the result does not have, and such names are skipped. A field
// dropped from the SQL therefore loses its format quietly instead of stopping the opening.
void FormataCampos(data::DataSet& q, std::initializer_list<const char*> campos,
                   const char* formato) {
  for (const char* c : campos)
    if (data::Field* f = q.FindField(c)) f->DisplayFormat = formato;
}

// The time of day is cut off. When the text is not a date the result is a default TDateTime, which
// looks like a real value, so the caller has to check `valida` or have validated the field
// beforehand.
TDateTime LeData(const ui::Edit* edit, bool& valida) {
  TDateTime d;
  valida = TryStrToDate(edit->Text(), d);
  return valida ? DateOf(d) : TDateTime();
}

void PoeData(ui::Edit* edit, TDateTime d) {
  edit->SetText(FormatDateTime("dd/mm/yyyy", d));
}

// Shows or hides a column of a grid's model.
void MostraColuna(ui::DBGrid* grade, const std::string& nome, bool visivel) {
  // SetColumns takes a whole column list, so the current one is copied, changed and handed back. A
  // name that matches no column leaves the grid as it was.
  std::vector<ui::GridColumn> colunas = grade->Model()->Columns();
  for (ui::GridColumn& c : colunas)
    if (c.Name == nome) c.Visible = visivel;
  grade->SetColumns(std::move(colunas));
}

// Branch codes are ASCII.
// Monday of the week of `d`.
TDateTime Segunda(TDateTime d) {
  // Day numbers with remainder 2 by 7 are Mondays, so adding 5 turns Monday into 0 and Sunday into
  // 6. For day 45000, a Wednesday, 45005 % 7 is 2 and the result is 44998. The second "+ 7) % 7"
  // keeps the remainder from going negative for day numbers below zero.
  const long long dia = static_cast<long long>(std::floor(d.Value));
  return TDateTime(static_cast<double>(dia - ((dia + 5) % 7 + 7) % 7));
}

}  // namespace

// Widgets come first, then menus and handlers, then the data sets. The default ticks are set
// before the toggled handlers are connected, so building the form starts no search. The queries
// keep the address of the connection, which has to outlive the form. They get their SQL here but
// are opened later, by FormCreate, FormShow and the searches.
TF_Faturamento::TF_Faturamento(db::Connection& conn, QWidget* owner)
    : TF_Single_Form(owner),
      Q_Empresa(&conn),
      Q_Parametros(&conn),
      Q_Romaneio(&conn),
      Q_ObservacaoFaturamento(&conn),
      Q_ControleDataFaturamento(&conn),
      Q_Painel(&conn),
      Q_MDFe(&conn),
      Q_ConsultaNFe(&conn),
      Q_ParametrosNFe(&conn),
      Q_Pesagem(&conn),
      Q_PesoRomaneios(&conn),
      Q_PesoTipoFrota(&conn),
      Q_Notas(&conn),
      Q_ContaTipoParametroCR(&conn),
      conn_(conn) {
  setObjectName("F_Faturamento");
  SetCaption("Faturamento de Saída");
  resize(1240, 720);
  F_Faturamento = this;

  B_Localiza = ToolBar1->AddButton("B_Localiza", "&Localiza", "Executa a consulta (F9)");
  b_frete = ToolBar1->AddButton("b_frete", "Fre&te");
  b_distribuir = ToolBar1->AddButton("b_distribuir", "Dis&tribuir", "Distribuir Pedidos");
  b_ordem_entrega = ToolBar1->AddButton("b_ordem_entrega", "&Ordem Entrega", "", 100);
  SpeedButton2 = ToolBar1->AddButton("SpeedButton2", "Seleciona &Todos", "", 110);
  // These start hidden. AtualizaBotoesRomaneio brings b_distribuir back when the current load list
  // can be distributed.
  b_frete->hide();
  b_distribuir->hide();
  SpeedButton2->hide();

  // Top panel: company, billing date (plain or with its control and counters).
  pnlTopoPrincipalFaturamento = new ui::Panel("pnlTopoPrincipalFaturamento", Client());
  combo_empresas = new ui::ComboBox("combo_empresas", pnlTopoPrincipalFaturamento);
  // Two panels stand for the same date: this plain read-only one and pnl_DataFaturamento with its
  // open and close buttons and counters. FormShow chooses between them by
  // FparametroControleDataFaturamento, and code that needs the date has to make the same choice,
  // as DataFaturamentoEscolhida does.
  pnl_dataFaturamentoOriginal =
      new ui::Panel("pnl_dataFaturamentoOriginal", pnlTopoPrincipalFaturamento);
  RadiveDateTimeEdit3 =
      new ui::Edit("RadiveDateTimeEdit3", pnl_dataFaturamentoOriginal, ui::cls::TcxDateEdit);
  RadiveDateTimeEdit3->SetReadOnly(true);
  ui::Lay(pnl_dataFaturamentoOriginal,
          ui::Fields(
              {{"lblDataFaturamento", "Data Faturamento", {ui::Chars(RadiveDateTimeEdit3, 10)}}}));
  pnl_DataFaturamento = new ui::Panel("pnl_DataFaturamento", pnlTopoPrincipalFaturamento);
  RadiveDateTimeEdit3_new =
      new ui::Edit("RadiveDateTimeEdit3_new", pnl_DataFaturamento, ui::cls::TcxDateEdit);
  pnl_EtiquetaSituacaoFat = new ui::Label("pnl_EtiquetaSituacaoFat", "", pnl_DataFaturamento);
  pnl_EtiquetaSituacaoFat->setAlignment(Qt::AlignCenter);
  pnl_EtiquetaSituacaoFat->SetMinimumTextWidth(90);
  btn_abrir = new ui::Button("btn_abrir", "Abrir", pnl_DataFaturamento);
  btn_Fechar = new ui::Button("btn_Fechar", "Fechar", pnl_DataFaturamento);
  btnAtualizar = new ui::Button("btnAtualizar", "Atualizar", pnl_DataFaturamento);
  DBTXT_UsuarioAbertura = new ui::DBText("DBTXT_UsuarioAbertura", pnl_DataFaturamento);
  DBTXT_UsuarioAbertura->SetDataSource(&DS_ControleDataFaturamento);
  DBTXT_UsuarioAbertura->SetDataField("DESC_ABERTURA");
  DBTXT_UsuarioFechamento = new ui::DBText("DBTXT_UsuarioFechamento", pnl_DataFaturamento);
  DBTXT_UsuarioFechamento->SetDataSource(&DS_ControleDataFaturamento);
  DBTXT_UsuarioFechamento->SetDataField("DESC_FECHAMENTO");
  DBTXT_UsuarioAbertura->SetMinimumTextWidth(180);
  DBTXT_UsuarioFechamento->SetMinimumTextWidth(180);

  // One row per counter box. The first two members are references to the form's own pointers, so
  // the loop below fills the members while it creates the widgets. `campo` is the Q_Painel column
  // displayed, and `codigo` must match an entry of kCriterios in ExibeDocumentosPainel, or the
  // click would open the list without a criteria block.
  struct Contador {
    ui::Panel*& painel;
    ui::DBText*& texto;
    const char* nomePainel;
    const char* nomeTexto;
    const char* legenda;
    const char* campo;
    const char* codigo;
    const char* dica;
  };
  const Contador contadores[] = {
      {pnl_faturados, DBTXT_Faturadas, "pnl_faturados", "DBTXT_Faturadas", "Faturadas",
       "QTD_FATURADA", "F", "Clique aqui para visualizar as notas Faturadas"},
      {pnl_autorizadas, DBTXT_Autorizadas, "pnl_autorizadas", "DBTXT_Autorizadas", "Autorizadas",
       "QTD_AUTORIZADA", "A", "Clique aqui para visualizar as notas Autorizadas"},
      {pnl_digitacao, DBTXT_Digitacao, "pnl_digitacao", "DBTXT_Digitacao", "Digitação",
       "QTD_DIGITACAO", "DI", "Clique aqui para visualizar as notas em Digitação"},
      {pnl_processamento, DBTXT_Processamento, "pnl_processamento", "DBTXT_Processamento",
       "Processamento", "QTD_PROCESSAMENTO", "P",
       "Clique aqui para visualizar as notas em Processamento"},
      {pnl_contingencia, DBTXT_Contingencia, "pnl_contingencia", "DBTXT_Contingencia",
       "Contingências", "QTD_CONTINGENCIA", "CO", "Clique aqui para visualizar as Contingências"},
      {pnl_anteriores, DBTXT_Anteriores, "pnl_anteriores", "DBTXT_Anteriores", "Anteriores",
       "QTD_ANTERIORES", "COA", "Clique aqui para visualizar as Contingências Anteriores"},
      {pnl_Denegadas, DBTXT_Denegadas, "pnl_Denegadas", "DBTXT_Denegadas", "Denegadas",
       "QTD_DENEGADA", "D", "Clique aqui para visualizar as notas Denegadas"},
      {pnl_Canceladas, DBTXT_Canceladas, "pnl_Canceladas", "DBTXT_Canceladas", "Canceladas",
       "QTD_CANCELADA", "C", "Clique aqui para visualizar as notas Canceladas"},
  };
  auto* contadoresPainel = new ui::Panel("pnlContadores", pnl_DataFaturamento);
  auto* linhaContadores = new QHBoxLayout;
  linhaContadores->setContentsMargins(0, 0, 0, 0);
  for (const Contador& c : contadores) {
    c.painel = new ui::Panel(c.nomePainel, contadoresPainel);
    c.painel->setFrameShape(QFrame::Box);
    c.painel->setToolTip(QString::fromUtf8(c.dica));
    auto* legenda = new ui::Label(std::string("lbl") + c.nomeTexto, c.legenda, c.painel);
    legenda->setAlignment(Qt::AlignCenter);
    c.texto = new ui::DBText(c.nomeTexto, c.painel);
    c.texto->SetDataSource(&DS_Painel);
    c.texto->SetDataField(c.campo);
    c.texto->setAlignment(Qt::AlignCenter);
    QFont negrito = c.texto->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    c.texto->setFont(negrito);
    ui::Lay(c.painel, ui::Column({legenda, c.texto}));
    // Copied out of the table because `contadores` is local to the constructor and is gone by the
    // time a click runs the lambda.
    const std::string codigo = c.codigo;
    new Clique(c.painel, [this, codigo] { ExibeDocumentosPainel(codigo); });
    new Clique(c.texto, [this, codigo] { ExibeDocumentosPainel(codigo); });
    linhaContadores->addWidget(c.painel);
  }
  contadoresPainel->setLayout(linhaContadores);
  ui::Lay(pnl_DataFaturamento,
          ui::Column(
              {ui::Row({ui::Caption("lblDataFaturamentoNova", "Data Faturamento"),
                        ui::Chars(RadiveDateTimeEdit3_new, 10), pnl_EtiquetaSituacaoFat, btn_abrir,
                        btn_Fechar, btnAtualizar, ui::Caption("lblAbertura", "Abertura:"),
                        DBTXT_UsuarioAbertura, ui::Caption("lblFechamento", "Fechamento:"),
                        DBTXT_UsuarioFechamento, ui::Stretch()}),
               contadoresPainel}));
  ui::Lay(pnlTopoPrincipalFaturamento,
          ui::Column({ui::Row({ui::Caption("lblEmpresa", "Empresa"), ui::Chars(combo_empresas, 38),
                               pnl_dataFaturamentoOriginal, ui::Stretch()}),
                      pnl_DataFaturamento}));

  pgcPrincipal = new ui::PageControl("pgcPrincipal", Client());
  tbsExpedicao = pgcPrincipal->AddPage("tbsExpedicao", " Expedição ");
  tbsRomaneio = pgcPrincipal->AddPage("tbsRomaneio", " Romaneio ");
  tbsFaturamento = pgcPrincipal->AddPage("tbsFaturamento", " Faturamento ");
  tbsMDFe = pgcPrincipal->AddPage("tbsMDFe", " MDFe ");
  tbsConsulta = pgcPrincipal->AddPage("tbsConsulta", "Consulta");
  montagem_ = new MontagemRomaneio(*this, conn_);
  ui::Lay(Client(), ui::Column({pnlTopoPrincipalFaturamento, ui::Grow(pgcPrincipal)}));

  // Faturamento tab.
  ComboPeriodo = new ui::ComboBox("ComboPeriodo", tbsFaturamento);
  ComboPeriodo->SetItems(kPeriodos);
  pnData = new ui::Panel("pnData", tbsFaturamento);
  DataInicial = new ui::Edit("DataInicial", pnData, ui::cls::TcxDateEdit);
  DataFinal = new ui::Edit("DataFinal", pnData, ui::cls::TcxDateEdit);
  ui::Lay(pnData, ui::Row({ui::Chars(DataInicial, 10), ui::Caption("lblA", "a"),
                           ui::Chars(DataFinal, 10)}));
  pnData->hide();
  cbPendentes = new ui::CheckBox("cbPendentes", "Pendentes", tbsFaturamento);
  cbAptosFaturar = new ui::CheckBox("cbAptosFaturar", "Aptos a Faturar", tbsFaturamento);
  cbFaturados = new ui::CheckBox("cbFaturados", "Faturados", tbsFaturamento);
  cbAutorizados = new ui::CheckBox("cbAutorizados", "Autorizados", tbsFaturamento);
  // Ticked before the toggled handlers are connected further down, so this sets the default filter
  // without running a search.
  cbPendentes->setChecked(true);
  {
    QFont negrito = cbPendentes->font();
    negrito.setBold(true);
    cbPendentes->setFont(negrito);
  }
  cbAptosFaturar->setStyleSheet("color: #3E9EFF;");
  cbFaturados->setStyleSheet("color: navy;");
  cbAutorizados->setStyleSheet("color: green;");
  pnlBotoesFuncoes = new ui::Panel("pnlBotoesFuncoes", tbsFaturamento);
  b_Pedidos = new ui::Button("b_Pedidos", "Pe&didos", pnlBotoesFuncoes);
  b_fechamento = new ui::Button("b_fechamento", "F&echamento", pnlBotoesFuncoes);
  b_faturar = new ui::Button("b_faturar", "&Faturar", pnlBotoesFuncoes);
  b_eDoc = new ui::Button("b_eDoc", "&eDoc", pnlBotoesFuncoes);
  b_Monitoramento = new ui::Button("b_Monitoramento", "Monitoramento", pnlBotoesFuncoes);
  b_Agrupar = new ui::Button("b_Agrupar", "&Agrupar", pnlBotoesFuncoes);
  b_MultiCTe = new ui::Button("b_MultiCTe", "&Multi CTe", pnlBotoesFuncoes);
  b_Pedidos->setToolTip("Exibir Pedidos do Romaneio");
  b_Agrupar->setToolTip("Agrupar romaneios faturados em único romaneio");
  b_MultiCTe->setToolTip("Abrir Gerenciador Multi CTe");
  ui::Lay(pnlBotoesFuncoes, ui::Row({b_Pedidos, b_fechamento, b_faturar, b_eDoc, b_Monitoramento,
                                     b_Agrupar, ui::Stretch(), b_MultiCTe}));
  cxGrid1DBTableView1 = new ui::DBGrid("cxGrid1DBTableView1", tbsFaturamento);
  cxGrid1DBTableView1->SetDataSource(&DS_Romaneio);
  cxGrid1DBTableView1->SetColumns({
      Marca("cxRomaneio", "SELECAO_EDOC"),
      Coluna("SEQUENCIAL_ROMANEIO", "Romaneio", 8, "0"),
      Coluna("SEQUENCIAL_ROMANEIO_MESTRE", "Rom. Mestre", 8, "0"),
      Coluna("POSSUI_TRANSBORDO", "Transbordo", 4, "0"),
      Coluna("PLACA_VEICULO", "Placa", 8),
      Coluna("DATA_ROMANEIO", "Data", 10),
      Coluna("DATA_FATURAMENTO", "Data Faturamento", 10),
      Coluna("PEDIDOS", "Pedido", 4, "0"),
      Coluna("NOTAS_FISCAIS", "Notas Fiscais", 4, "0"),
      Coluna("NOTAS_IMPRESSAS", "Notas Autorizadas", 4, "0"),
      Coluna("SITUACAO_MULTI_CTE", "Multi CTe", 9),
      Coluna("MONITORAMENTO", "Monitoramento", 14),
      Coluna("QTD_CTE", "CTes ", 4, "0"),
      Coluna("QTD_CTE_AUTORIZADOS", "CTes Autorizados", 4, "0"),
      Coluna("QUANTIDADE_BOLETOS", "Boletos", 4, "0"),
      Coluna("QUANTIDADE_DUPLICATAS", "Duplicatas", 4, "0"),
      Coluna("DESCRICAO_REGIAO_VENDA", "Região de Venda", 16),
      Coluna("OBSERVACOES_ROMANEIO", "Observações", 34),
      Coluna("CODIGO_TRANSPORTADORA", "Transportadora", 6, "0"),
      Coluna("NOME_TRANSPORTADORA", "Razão Social", 38),
      Coluna("GERA_MDFE_AUTOMATICO", "MDFe Automático", 4),
      Oculta("TIPO_ROMANEIO"),
      Oculta("LIBERADO"),
      Oculta("LOCAL_EXPEDICAO"),
      Oculta("CODIGO_MODALIDADE_FRETE"),
      Oculta("CODIGO_VEICULO"),
      Oculta("CODIGO_MOTORISTA"),
      Oculta("ID_MDFE"),
      Oculta("RM"),
  });
  // State letters in the colours of their boxes; the selected row white on dark blue.
  {
    ui::DataSetModel* m = cxGrid1DBTableView1->Model();
    m->OnCellColor = [this, m](int posicao, int, QColor& texto, QColor&) {
      const std::string letra =
          m->Text(m->RowOfPosition(posicao), m->ColumnIndex("colTIPO_ROMANEIO"));
      if (letra == "A")
        texto = QColor(0x3E, 0x9E, 0xFF);
      else if (letra == "P")
        texto = cbPendentes->palette().color(QPalette::WindowText);
      else if (letra == "F")
        texto = QColor(Qt::darkBlue);
      else if (letra == "I")
        texto = QColor(Qt::darkGreen);
      else
        texto = QColor(Qt::black);
    };
    QPalette cores = cxGrid1DBTableView1->palette();
    cores.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    cores.setColor(QPalette::HighlightedText, Qt::white);
    cxGrid1DBTableView1->setPalette(cores);
  }
  b_SelecionarTodos = new ui::Button("b_SelecionarTodos", "Selecionar Todos", tbsFaturamento);
  b_DesmarcarTodos = new ui::Button("b_DesmarcarTodos", "Desmarcar Todos", tbsFaturamento);
  b_InverterSelecao = new ui::Button("b_InverterSelecao", "Inverter Seleção", tbsFaturamento);
  LblMensagem = new ui::Label("LblMensagem", "", tbsFaturamento);
  LblMensagem->setStyleSheet("color: red; font-weight: bold;");
  LblMensagem->hide();
  gpbObservacoesFaturamento =
      new ui::GroupBox("gpbObservacoesFaturamento", "Observações p/ faturamento", tbsFaturamento);
  grdObservacaoFaturamento = new ui::DBGrid("grdObservacaoFaturamento", gpbObservacoesFaturamento);
  grdObservacaoFaturamento->SetDataSource(&DS_ObservacaoFaturamento);
  grdObservacaoFaturamento->SetColumns({Coluna("NUMERO_PEDIDO", "Número Pedido", 8, "0"),
                                        Coluna("OBSERVACAO_NOTA", "Observação Nota", 60)});
  grdObservacaoFaturamento->setMaximumHeight(110);
  ui::Lay(gpbObservacoesFaturamento, ui::Column({ui::Grow(grdObservacaoFaturamento)}));
  gpbObservacoesFaturamento->hide();
  ui::Lay(tbsFaturamento,
          ui::Column(
              {ui::Row({ui::Caption("lblPeriodo", "Período"), ui::Chars(ComboPeriodo, 20), pnData,
                        cbPendentes, cbAptosFaturar, cbFaturados, cbAutorizados, ui::Stretch()}),
               pnlBotoesFuncoes, ui::Grow(cxGrid1DBTableView1),
               ui::Row({b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao, LblMensagem,
                        ui::Stretch()}),
               gpbObservacoesFaturamento}));

  // MDF-e tab.
  comboPeriodoMDfe = new ui::ComboBox("comboPeriodoMDfe", tbsMDFe);
  comboPeriodoMDfe->SetItems(kPeriodos);
  pnDataMDFe = new ui::Panel("pnDataMDFe", tbsMDFe);
  DataIniMDFe = new ui::Edit("DataIniMDFe", pnDataMDFe, ui::cls::TcxDateEdit);
  DataFimMDFe = new ui::Edit("DataFimMDFe", pnDataMDFe, ui::cls::TcxDateEdit);
  ui::Lay(pnDataMDFe, ui::Row({ui::Chars(DataIniMDFe, 10), ui::Caption("lblAMDFe", "a"),
                               ui::Chars(DataFimMDFe, 10)}));
  pnDataMDFe->hide();
  cbMDFeAbertos = new ui::CheckBox("cbMDFeAbertos", "Abertos", tbsMDFe);
  cbMDFeEmitidos = new ui::CheckBox("cbMDFeEmitidos", "Emitidos", tbsMDFe);
  cbMDFeDenegados = new ui::CheckBox("cbMDFeDenegados", "Denegados", tbsMDFe);
  cbMDFeEncerrados = new ui::CheckBox("cbMDFeEncerrados", "Encerrados", tbsMDFe);
  cbSemMDFe = new ui::CheckBox("cbSemMDFe", "Sem MDFe", tbsMDFe);
  cbMDFeCancelados = new ui::CheckBox("cbMDFeCancelados", "Cancelados", tbsMDFe);
  cbSemMDFe->setChecked(true);
  cbMDFeEmitidos->setStyleSheet("color: #0078D7;");
  cbMDFeDenegados->setStyleSheet("color: gray;");
  cbMDFeEncerrados->setStyleSheet("color: green;");
  cbSemMDFe->setStyleSheet("color: red;");
  cbMDFeCancelados->setStyleSheet("color: #FF9224;");
  b_eDocMDFe = new ui::Button("b_eDocMDFe", "e&Doc", tbsMDFe);
  btnGerarMDFe = new ui::Button("btnGerarMDFe", "&Gerar MDFe", tbsMDFe);
  grdMDFeDBTableView1 = new ui::DBGrid("grdMDFeDBTableView1", tbsMDFe);
  grdMDFeDBTableView1->SetDataSource(&DS_MDFe);
  // Hidden, but needed: the colour handler below reads colID_MDFE to tell a load list without an
  // MDF-e from one that has it.
  ui::GridColumn chave = Coluna("ID_MDFE", "Chave", 8, "0");
  chave.Visible = false;
  grdMDFeDBTableView1->SetColumns({
      Marca("DBTVSelecao", "SELECAO"),
      Coluna("SEQUENCIAL_ROMANEIO", "Romaneio", 8, "0"),
      Coluna("DATA_ROMANEIO", "Data", 10, "dd/mm/yyyy"),
      Coluna("OBS_ROMANEIO", "Observações", 34),
      Coluna("CODIGO_TRANSPORTADORA", "Transportadora", 6, "0"),
      Coluna("NOME_TRANSPORTADORA", "Razão Social", 38),
      Coluna("PLACA_VEICULO", "Placa", 8),
      Coluna("SITUACAO_DESCRICAO", "Situação MDFe", 10),
      chave,
      Coluna("MODELO", "Mod.", 3),
      Coluna("ESPECIE", "Esp.", 4),
      Coluna("NUMERO_MDFE", "Documento", 8, "0"),
      Coluna("SERIE", "Série", 3),
      Coluna("DESC_FORMA_EMISSAO", "Modo", 12),
      Coluna("DATA_EMISSAO", "Emissão", 10, "dd/mm/yyyy"),
      Coluna("EMITENTE", "Emitente", 38),
      Coluna("VALOR_TOTAL_MERCADORIA", "Valor Total", 12, ",0.00;(,0.00)"),
      Coluna("PESO_BRUTO", "Peso Total", 12, ",0.000;(,0.000)"),
      Oculta("SITUACAO_MDFE"),
  });
  {
    // The state letter decides first, and the missing key counts only when no letter matched. D
    // and P share the colour of "Abertos"; a row with no letter and no ID_MDFE takes "Sem MDFe"; a
    // row with an unknown letter and a key stays black. The colour is read from the filter box
    // itself, so changing the box's style is enough to change its rows.
    ui::DataSetModel* m = grdMDFeDBTableView1->Model();
    m->OnCellColor = [this, m](int posicao, int, QColor& texto, QColor&) {
      const int linha = m->RowOfPosition(posicao);
      const std::string situacao = m->Text(linha, m->ColumnIndex("colSITUACAO_MDFE"));
      const bool semChave = m->Value(linha, m->ColumnIndex("colID_MDFE")).IsNullOrEmpty();
      ui::CheckBox* caixa = nullptr;
      if (situacao == "D" || situacao == "P")
        caixa = cbMDFeAbertos;
      else if (situacao == "A")
        caixa = cbMDFeEmitidos;
      else if (situacao == "G")
        caixa = cbMDFeDenegados;
      else if (situacao == "C")
        caixa = cbMDFeCancelados;
      else if (situacao == "E")
        caixa = cbMDFeEncerrados;
      else if (semChave)
        caixa = cbSemMDFe;
      texto = caixa ? caixa->palette().color(QPalette::WindowText) : QColor(Qt::black);
    };
  }
  SpeedButton11 = new ui::Button("SpeedButton11", "Selecionar Todos", tbsMDFe);
  SpeedButton10 = new ui::Button("SpeedButton10", "Desmarcar Todos", tbsMDFe);
  SpeedButton9 = new ui::Button("SpeedButton9", "Inverter Seleção", tbsMDFe);
  ui::Lay(tbsMDFe,
          ui::Column({ui::Row({ui::Caption("lblPeriodoMDFe", "Período"),
                               ui::Chars(comboPeriodoMDfe, 20), pnDataMDFe, cbMDFeAbertos,
                               cbMDFeEmitidos, cbMDFeDenegados, cbMDFeEncerrados, cbSemMDFe,
                               cbMDFeCancelados, ui::Stretch(), b_eDocMDFe, btnGerarMDFe}),
                      ui::Grow(grdMDFeDBTableView1),
                      ui::Row({SpeedButton11, SpeedButton10, SpeedButton9, ui::Stretch()})}));

  // Consulta tab.
  dtInicialConsulta = new ui::Edit("dtInicialConsulta", tbsConsulta, ui::cls::TcxDateEdit);
  dtFinalConsulta = new ui::Edit("dtFinalConsulta", tbsConsulta, ui::cls::TcxDateEdit);
  cbAutorizadasConsulta = new ui::CheckBox("cbAutorizadasConsulta", "Autorizadas", tbsConsulta);
  cbCanceladasConsulta = new ui::CheckBox("cbCanceladasConsulta", "Canceladas", tbsConsulta);
  cbDenegadasConsulta = new ui::CheckBox("cbDenegadasConsulta", "Denegadas", tbsConsulta);
  cbAutorizadasConsulta->setChecked(true);
  cbAutorizadasConsulta->setStyleSheet("color: green;");
  cbCanceladasConsulta->setStyleSheet("color: #FF9224;");
  cbDenegadasConsulta->setStyleSheet("color: gray;");
  btnXMLConsulta = new ui::Button("btnXMLConsulta", "XML", tbsConsulta);
  cxButton7 = new ui::Button("cxButton7", "Danfe", tbsConsulta);
  cxDBTConsulta = new ui::DBGrid("cxDBTConsulta", tbsConsulta);
  cxDBTConsulta->SetDataSource(&DS_ConsultaNFe);
  cxDBTConsulta->SetColumns({
      Marca("cxConsulta", "SELECAO_EDOC"),
      Coluna("ORIGEM_DOC", "Origem Doc.", 11),
      Coluna("SEQUENCIAL_ROMANEIO", "Romaneio", 8, "0"),
      Coluna("MODELO_DOCUMENTO", "Modelo", 3),
      Coluna("ESPECIE", "Espécie", 5),
      Coluna("SERIE", "Série", 3),
      Coluna("NOTA_SAIDA", "Documento", 8),
      Coluna("DESC_SITUACAO", "Situação", 12),
      Coluna("DESC_FORMA_EMISSAO", "Modo", 12),
      Coluna("CATEGORIA", "Categoria", 26),
      Coluna("CODIGO_CLIENTE_FORNECEDOR", "Destinatário", 6, "0"),
      Coluna("RAZAO_SOCIAL", "Razão Social", 38),
      Coluna("DATA_EMISSAO", "Emissão", 10, "dd/mm/yyyy"),
      Coluna("DATA_SAIDA", "Saída", 10, "dd/mm/yyyy"),
      Coluna("VALOR_TOTAL", "Valor Total", 12, ",0.00"),
      Coluna("CODIGO_AGENTE", "Agente", 6, "0"),
      Coluna("NOME_AGENTE", "Nome", 30),
      Coluna("CRIACAO", "Criação", 22),
      Oculta("SEQUENCIAL_NOTA_SAIDA"),
      Oculta("ID_NOTA_FISCAL"),
  });
  btnSelecionarTodosConsulta =
      new ui::Button("btnSelecionarTodosConsulta", "Selecionar Todos", tbsConsulta);
  btnDesmarcarTodosConsulta =
      new ui::Button("btnDesmarcarTodosConsulta", "Desmarcar Todos", tbsConsulta);
  btnInverterSelecaoConsulta =
      new ui::Button("btnInverterSelecaoConsulta", "Inverter Seleção", tbsConsulta);
  ui::Lay(tbsConsulta,
          ui::Column(
              {ui::Row({ui::Caption("lblPeriodoConsulta", "Emissão"),
                        ui::Chars(dtInicialConsulta, 10), ui::Caption("lblAConsulta", "a"),
                        ui::Chars(dtFinalConsulta, 10), cbAutorizadasConsulta, cbCanceladasConsulta,
                        cbDenegadasConsulta, ui::Stretch(), btnXMLConsulta, cxButton7}),
               ui::Grow(cxDBTConsulta),
               ui::Row({btnSelecionarTodosConsulta, btnDesmarcarTodosConsulta,
                        btnInverterSelecaoConsulta, ui::Stretch()})}));

  // Menus.
  PopupMenu3->AddSeparator("N1");
  // The menu entries press the buttons instead of calling the handlers, so the menu and the button
  // share one path.
  Faturar1 = PopupMenu3->Add("Faturar1", "&Faturar", QKeySequence("Ctrl+F"),
                             [this] { b_faturar->Click(); });
  Pedido1 = PopupMenu3->Add("Pedido1", "&Pedidos", QKeySequence("Ctrl+P"),
                            [this] { b_Pedidos->Click(); });
  eDoc1 = PopupMenu3->Add("eDoc1", "e&Doc", QKeySequence("Ctrl+D"), [this] { b_eDoc->Click(); });
  Fechamento1 = PopupMenu3->Add("Fechamento1", "F&echamento", QKeySequence("Ctrl+E"),
                                [this] { b_fechamento->Click(); });
  Frete1 =
      PopupMenu3->Add("Frete1", "Fre&te", QKeySequence("Ctrl+T"), [this] { b_frete->Click(); });
  Frete1->setVisible(false);
  PopupMenu3->AddSeparator("N2");
  ExecutaConsulta1 = PopupMenu3->Add("ExecutaConsulta1", "Executa Consulta",
                                     QKeySequence(Qt::Key_F9), [this] { b_executaClick(); });
  PopupMenu1 = new ui::PopupMenu("PopupMenu1", this);
  PopupMenu1->Add("Imprime1", "&Faturar", QKeySequence("Alt+F"), [this] { b_faturar->Click(); });
  PopupMenu1->Add("Detalhes1", "&Detalhes", QKeySequence("Alt+D"));
  PopupMenu1->Add("SelecionarTodos1", "Selecionar &Todos", QKeySequence("Alt+T"),
                  [this] { SpeedButton2->Click(); });
  // The load list number is read before the search, because the search closes Q_Romaneio and may
  // leave another row current. The timer is stopped meanwhile, so an automatic search cannot come
  // between the marking and the refresh.
  Distribuir1 = PopupMenu1->Add("Distribuir1", "Distribuir", QKeySequence("Ctrl+D"), [this] {
    RunAction([this] {
      if (!Q_Romaneio.Active() || Q_Romaneio.IsEmpty()) return;
      Timer1.stop();
      montagem::MarcaDistribuicao(conn_, Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").Value());
      b_executaClick();
      ReligaTimer();
    });
  });

  // Handlers.
  B_Localiza->OnClick = [this] { b_executaClick(); };
  b_faturar->OnClick = [this] { b_faturarClick(); };
  b_fechamento->OnClick = [this] { b_fechamentoClick(); };
  b_frete->OnClick = [this] { b_freteClick(); };
  b_eDoc->OnClick = [this] { b_eDocClick(); };
  b_MultiCTe->OnClick = [this] { b_MultiCTeClick(); };
  b_Monitoramento->OnClick = [this] { b_MonitoramentoClick(); };
  b_ordem_entrega->OnClick = [this] { b_ordem_entregaClick(); };
  // The orders of the one ticked load list (and of the load lists it is master of).
  b_Pedidos->OnClick = [this] {
    RunAction([this] {
      // A closed list counts as nothing ticked, so it ends in the same warning as an open list
      // without ticks.
      const int marcados = Q_Romaneio.Active() ? QuantidadeRomaneiosSelecionados() : 0;
      if (marcados != 1) {
        ui::MessageDlg(marcados == 0
                           ? "Não foi selecionado um romaneio para exibir os pedidos."
                           : "É permitido selecionar apenas 1 romaneio para exibir os pedidos .",
                       ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
        Abort();
      }
      Timer1.stop();
      // The destructor turns the timer back on however the action ends, including an exception
      // from the query or the dialog. It is declared after the stop and before the dialog, so the
      // dialog is destroyed first and the timer restarts last.
      struct Religa {
        TF_Faturamento& f;
        ~Religa() { f.ReligaTimer(); }
      } religa{*this};
      TF_Faturamento_Detalhe pedidos(conn_, this);
      pedidos.Q_Pedido.Close();
      // front() needs at least one ticked row, which is why the test for exactly one comes first.
      pedidos.Q_Pedido.ParamByName("sequencial_romaneio")
          .SetValue(Variant(RomaneiosSelecionados().front()));
      pedidos.Q_Pedido.Open();
      pedidos.ShowModal();
    });
  };
  // The ticked load lists, once they may be grouped, go to list key 14 and to the grouping
  // dialog.
  b_Agrupar->OnClick = [this] {
    RunAction([this] {
      if (!Q_Romaneio.Active()) return;
      if (QuantidadeRomaneiosSelecionados() == 0) {
        ui::MessageDlg("Selecione um romaneio para continuar.", ui::MsgDlgType::Warning,
                       {ui::ModalResult::Ok});
        Abort();
      }
      if (ui::MessageDlg("Deseja agrupar os romaneios? Esse processo não poderá ser desfeito.",
                         ui::MsgDlgType::Confirmation,
                         {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
        return;
      // The result is the reason for refusing, and an empty text means the grouping may go on. The
      // check runs after the confirmation and before key 14 is touched, so a refusal leaves that
      // key unchanged.
      if (const std::string recusa = montagem::RecusaAgrupamento(Q_Romaneio); !recusa.empty()) {
        ui::MessageDlg(recusa, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
        Abort();
      }
      LimpaClausulaIn(conn_, 14);
      // Walks the data set itself, so the current row moves to the end. A null tick has to be
      // tested before AsFloat and counts as not ticked.
      for (Q_Romaneio.First(); !Q_Romaneio.Eof(); Q_Romaneio.Next())
        if (const Variant m = Q_Romaneio.FieldByName("SELECAO_EDOC").Value();
            !m.IsNullOrEmpty() && m.AsFloat() == 1)
          InsereClausulaIn(conn_, 14, Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").Value());
      data::Query grupo(&conn_);
      grupo.SQL.SetText(kSqlGrupoRomaneios);
      grupo.Open();
      TF_Faturamento_Agrupar_Romaneios agrupar(conn_, grupo, this);
      agrupar.ShowModal();
      // Reopened with the parameters of the last search, because the grouping may have changed
      // which load lists exist. The period and filter boxes are not read again here.
      Q_Romaneio.Close();
      Q_Romaneio.Open();
    });
  };
  b_distribuir->OnClick = [this] {
    RunAction([this] {
      // DISTRIBUICAO_MARCHANT picks the dialog: "A" opens TF_DistribuicaoMarchant, "M" opens
      // TF_DistribuicaoMarchantPeso, and other values go on to the manual invoices below. The
      // dialogs are temporaries that live until ShowModal returns. An empty or closed list fails
      // the first test and then leaves at the second one, so nothing opens.
      const std::string modo = ParametroTexto("DISTRIBUICAO_MARCHANT");
      if ((modo == "A" || modo == "M") && Q_Romaneio.Active() && !Q_Romaneio.IsEmpty()) {
        const double romaneio = Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat();
        if (modo == "A")
          TF_DistribuicaoMarchant(conn_, romaneio).ShowModal();
        else
          TF_DistribuicaoMarchantPeso(conn_, romaneio).ShowModal();
        return;
      }
      if (!Q_Romaneio.Active() || Q_Romaneio.IsEmpty()) return;
      Timer1.stop();
      GeraNotasManuais(Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat());
      ReligaTimer();
    });
  };
  SpeedButton2->OnClick = [this] {
    if (!Q_Romaneio.Active()) return;
    Q_Romaneio.DisableControls();
    for (Q_Romaneio.First(); !Q_Romaneio.Eof(); Q_Romaneio.Next()) {
    }
    Q_Romaneio.Last();
    Q_Romaneio.EnableControls();
  };
  b_SelecionarTodos->OnClick = [this] { MarcaRomaneios(1); };
  b_DesmarcarTodos->OnClick = [this] { MarcaRomaneios(0); };
  b_InverterSelecao->OnClick = [this] { InverteSelecaoRomaneios(); };
  btn_abrir->OnClick = [this] { btn_abrirClick(); };
  btn_Fechar->OnClick = [this] { btn_FecharClick(); };
  btnAtualizar->OnClick = [this] { AtualizaPainel(); };
  b_eDocMDFe->OnClick = [this] { b_eDocMDFeClick(); };
  btnGerarMDFe->OnClick = [this] { btnGerarMDFeClick(); };
  SpeedButton11->OnClick = [this] { MarcaRomaneiosMDFe(1); };
  SpeedButton10->OnClick = [this] { MarcaRomaneiosMDFe(0); };
  SpeedButton9->OnClick = [this] { InverteSelecaoMDFe(); };
  btnXMLConsulta->OnClick = [this] { ExportaDocumentosConsulta(0); };
  cxButton7->OnClick = [this] { ExportaDocumentosConsulta(1); };
  btnSelecionarTodosConsulta->OnClick = [this] { MarcaNotasConsulta(1); };
  btnDesmarcarTodosConsulta->OnClick = [this] { MarcaNotasConsulta(0); };
  btnInverterSelecaoConsulta->OnClick = [this] { InverteSelecaoConsulta(); };
  // The filter boxes of the three list tabs share this handler and search as soon as they change.
  // It follows toggled, which also fires when code changes a box, so setting several boxes from
  // code can run several searches.
  auto busca = [this] { RunAction([this] { b_executaClick(); }); };
  for (ui::CheckBox* caixa :
       {cbPendentes, cbAptosFaturar, cbFaturados, cbAutorizados, cbMDFeAbertos, cbMDFeEmitidos,
        cbMDFeDenegados, cbMDFeEncerrados, cbSemMDFe, cbMDFeCancelados, cbAutorizadasConsulta,
        cbCanceladasConsulta, cbDenegadasConsulta})
    QObject::connect(caixa, &QCheckBox::toggled, this, [busca](bool) { busca(); });
  // `activated` fires when the user picks an entry, not when code sets the index. That is why
  // FormShow can select the current company without running combo_empresasCloseUp.
  QObject::connect(combo_empresas, qOverload<int>(&QComboBox::activated), this,
                   [this](int) { RunAction([this] { combo_empresasCloseUp(); }); });
  QObject::connect(ComboPeriodo, qOverload<int>(&QComboBox::activated), this,
                   [this](int) { RunAction([this] { ComboPeriodoCloseUp(); }); });
  QObject::connect(comboPeriodoMDfe, qOverload<int>(&QComboBox::activated), this, [this](int) {
    RunAction([this] {
      // The custom entry just reveals the two date fields and waits, since they may still be
      // blank; the search then comes from F9 or the "Localiza" button. The other entries search at
      // once.
      const bool personalizado = comboPeriodoMDfe->ItemIndex() == kPeriodoPersonalizado;
      pnDataMDFe->setVisible(personalizado);
      if (personalizado) {
        DataIniMDFe->setFocus();
        return;
      }
      comboPeriodoMDfe->setFocus();
      b_executaClick();
    });
  });
  // Unlike `activated` on a combo, currentChanged also fires when code switches the page, so the
  // places that set the page and search by themselves block this signal first.
  QObject::connect(pgcPrincipal, &QTabWidget::currentChanged, this,
                   [this](int) { RunAction([this] { pgcPrincipalChange(); }); });
  // Leaving the field refreshes even when the text is not a date; the BeforeOpen handlers then
  // bind a null date.
  RadiveDateTimeEdit3_new->OnExit = [this] {
    AtualizaPainel();
    AtualizaControleDataFaturamento();
  };
  QObject::connect(RadiveDateTimeEdit3_new, &QLineEdit::textChanged, this, [this](const QString&) {
    RunAction([this] {
      bool valida = false;
      LeData(RadiveDateTimeEdit3_new, valida);
      // The signal comes with each keystroke, so half-typed text such as "12/0" is ignored until
      // it parses as a date. The visibility test keeps dates written before the form is on screen
      // from querying the database.
      if (!valida || !isVisible()) return;
      AtualizaPainel();
      AtualizaControleDataFaturamento();
    });
  });
  // One minute each, in milliseconds. Setting the interval does not start a timer: Timer1 waits
  // for FormShow, ReligaTimer or a change of company.
  Timer1.setInterval(60000);
  TMR_Painel.setInterval(60000);
  QObject::connect(&Timer1, &QTimer::timeout, this,
                   [this] { RunAction([this] { Timer1Timer(); }); });
  QObject::connect(&TMR_Painel, &QTimer::timeout, this,
                   [this] { RunAction([this] { AtualizaPainel(); }); });
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  QObject::connect(f9, &QShortcut::activated, this,
                   [this] { RunAction([this] { FormKeyDown(Qt::Key_F9); }); });
  cxGrid1DBTableView1->OnDblClick = [] {};

  // Data sets.
  Q_Empresa.SQL.SetText(faturamento::kSqlEmpresa);
  // vRamoAtividade follows the current row of Q_Empresa, so moving that cursor also changes the
  // rules that depend on FRIG, SOAP or AGRI. Code 0 falls back to the company in use.
  Q_Empresa.AfterScroll = [this](data::DataSet& q) {
    const double codigo = q.FieldByName("CODIGO_EMPRESA").AsFloat();
    vRamoAtividade = RamoAtividadeEmpresa(
        conn_, codigo != 0 ? codigo : static_cast<double>(EmpresaAtual(conn_).AsInteger()));
  };
  Q_Parametros.SQL.SetText(faturamento::kSqlParametros);
  Q_Romaneio.SQL.SetText(faturamento::kSqlRomaneio);
  // With cached updates the ticks posted on SELECAO_EDOC stay in the data set and are not written
  // to the database row by row. Q_MDFe and Q_ConsultaNFe are set up this way for their own ticks.
  Q_Romaneio.SetCachedUpdates(true);
  Q_Romaneio.AfterOpen = [this](data::DataSet& q) {
    FormataCampos(q, {"QUANTIDADE_GANCHO", "QUANTIDADE_PALLET"}, "##,##0");
    FormataCampos(q, {"VALOR_FRETE", "VALOR_FRETE_TABELA"}, "##,##0.0000");
    FormataCampos(q,
                  {"DESPESA_ADICIONAL_PEDIDO", "TOTAL_FRETE_ROMANEIO", "VALOR_DESCARGA",
                   "VALOR_PEDAGIO", "VALOR_SEGURO", "CAPACIDADE_CARGA"},
                  "##,##0.00");
    FormataCampos(q, {"DESPESA_ADICIONAL_FRETE"}, ",0.00");
    // The list's layers of subqueries hand some dates over as numbers: shown as days.
    for (const char* c : {"DATA", "DATA_ROMANEIO", "DATA_FATURAMENTO", "DATA_FECHAMENTO_FRETE"}) {
      data::Field* f = q.FindField(c);
      // Fields that already arrive as a date keep their own text; only the ones that arrive as
      // another type get the conversion below.
      if (!f || f->DataType() == data::FieldType::Date ||
          f->DataType() == data::FieldType::DateTime)
        continue;
      // The number is taken as a day count with the time as its fraction, so 45000 and 45000.5
      // show the same day. Null gives a blank, because converting it as a number could show a date
      // that does not exist in the row.
      f->OnGetText = [](const data::Field& campo, std::string& texto, bool) {
        texto = campo.IsNull() ? "" : FormatDateTime("dd/mm/yyyy", TDateTime(campo.AsFloat()));
      };
    }
    // The parameters are read again whenever the list opens, so code that runs after a search sees
    // the values of the company in Q_Empresa. The member `empresa` is the fallback while that
    // query is closed.
    Q_Parametros.Close();
    Q_Parametros.ParamByName("codigo_empresa")
        .SetValue(Q_Empresa.Active() ? Q_Empresa.FieldByName("CODIGO_EMPRESA").Value()
                                     : Variant(empresa));
    Q_Parametros.Open();
    // Right after opening the current row is the first, so these buttons depend on that row alone.
    // With no invoices SpeedButton2 is enabled; with invoices it stays enabled while
    // NOTAS_IMPRESSAS is 0. For example, 3 invoices with 0 printed enable it, and 3 with 1 printed
    // disable it.
    if (!q.IsEmpty()) {
      b_ordem_entrega->setEnabled(true);
      if (q.FieldByName("NOTAS_FISCAIS").AsFloat() <= 0) {
        empresa = q.FieldByName("CODIGO_EMPRESA").AsFloat();
        SpeedButton2->setEnabled(true);
      } else {
        SpeedButton2->setEnabled(q.FieldByName("NOTAS_IMPRESSAS").AsFloat() == 0);
      }
    } else {
      SpeedButton2->setEnabled(false);
      b_ordem_entrega->setEnabled(false);
    }
  };
  Q_Romaneio.AfterScroll = [this](data::DataSet& q) {
    // Bulk marking and AtualizaRomaneios disable the controls while they move through the list.
    // Without this exit, marking 200 rows would run the observations query for the rows passed on
    // the way.
    if (q.ControlsDisabled()) return;
    // Closed before the empty test, so that AfterClose hides the observations box when the list
    // has no row to show them for.
    Q_ObservacaoFaturamento.Close();
    if (q.IsEmpty()) return;
    Q_ObservacaoFaturamento.ParamByName("SEQUENCIAL_ROMANEIO")
        .SetValue(q.FieldByName("SEQUENCIAL_ROMANEIO").Value());
    Q_ObservacaoFaturamento.Open();
  };
  Q_ObservacaoFaturamento.SQL.SetText(faturamento::kSqlObservacaoFaturamento);
  Q_ObservacaoFaturamento.AfterOpen = [this](data::DataSet& q) {
    gpbObservacoesFaturamento->setVisible(!q.IsEmpty());
  };
  Q_ObservacaoFaturamento.AfterClose = [this](data::DataSet&) {
    gpbObservacoesFaturamento->hide();
  };
  QObject::connect(cxGrid1DBTableView1->selectionModel(), &QItemSelectionModel::currentRowChanged,
                   this, [this](const QModelIndex&, const QModelIndex&) {
                     RunAction([this] { AtualizaBotoesRomaneio(); });
                   });
  Q_ControleDataFaturamento.SQL.SetText(faturamento::kSqlControleDataFaturamento);
  Q_ControleDataFaturamento.SetCachedUpdates(true);
  // The parameters are taken from the screen at each opening, so callers just close and open the
  // query after a change. Text that is not a date binds null instead of the default date LeData
  // returns. Q_Painel works the same way.
  Q_ControleDataFaturamento.BeforeOpen = [this](data::DataSet&) {
    bool valida = false;
    const TDateTime dia = LeData(RadiveDateTimeEdit3_new, valida);
    Q_ControleDataFaturamento.ParamByName("DATA_FATURAMENTO")
        .SetValue(valida ? Variant(dia) : Variant::Null());
    Q_ControleDataFaturamento.ParamByName("CODIGO_EMPRESA").SetAsFloat(EmpresaCombo());
  };
  Q_Painel.SQL.SetText(faturamento::kSqlPainel);
  Q_Painel.BeforeOpen = [this](data::DataSet&) {
    bool valida = false;
    const TDateTime dia = LeData(RadiveDateTimeEdit3_new, valida);
    Q_Painel.ParamByName("DATA_FATURAMENTO").SetValue(valida ? Variant(dia) : Variant::Null());
    Q_Painel.ParamByName("CODIGO_EMPRESA").SetAsFloat(EmpresaCombo());
  };
  Q_Painel.AfterOpen = [](data::DataSet& q) {
    FormataCampos(q,
                  {"QTD_FATURADA", "QTD_AUTORIZADA", "QTD_DIGITACAO", "QTD_PROCESSAMENTO",
                   "QTD_CONTINGENCIA", "QTD_ANTERIORES", "QTD_DENEGADA", "QTD_CANCELADA"},
                  "0");
  };
  Q_MDFe.SQL.SetText(faturamento::kSqlMDFe);
  Q_MDFe.SetCachedUpdates(true);
  Q_ConsultaNFe.SQL.SetText(faturamento::kSqlConsultaNFe);
  Q_ConsultaNFe.SetCachedUpdates(true);
  // The situations shown go to key 0 right before each opening.
  Q_ConsultaNFe.BeforeOpen = [this](data::DataSet&) {
    // Cleared first, or the letters of an earlier opening would still widen the filter. With the
    // three boxes off the key is left empty.
    LimpaClausulaIn(conn_, 0);
    if (cbAutorizadasConsulta->isChecked()) InsereClausulaIn(conn_, 0, Variant("I"));
    if (cbCanceladasConsulta->isChecked()) InsereClausulaIn(conn_, 0, Variant("C"));
    if (cbDenegadasConsulta->isChecked()) InsereClausulaIn(conn_, 0, Variant("R"));
  };
  Q_ParametrosNFe.SQL.SetText(
      "SELECT * FROM KAPRO_NFE.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
  Q_Pesagem.SQL.SetText(faturamento::kSqlPesagem);
  Q_Pesagem.AfterOpen = [](data::DataSet& q) {
    FormataCampos(q, {"QUANTIDADE_GANCHO", "QUANTIDADE_PALLET"}, "##,##0.000");
    FormataCampos(q, {"PESO_LIQUIDO_PESAGEM", "TARA_PESAGEM", "PESO_BRUTO_PESAGEM"}, "###,###,##0");
    FormataCampos(q, {"QTDE_CAIXAS_ROMANEIO"}, "##,##0");
    FormataCampos(q,
                  {"PESO_LIQUIDO_ROMANEIO", "PESO_BRUTO_ROMANEIO", "DIFERENCA_PESO",
                   "DIFERENCA_PESO_CAIXARIA", "DIFERENCA_PESO_TENDAL"},
                  "###,###,##0.000");
  };
  Q_PesoRomaneios.SQL.SetText(faturamento::kSqlPesoRomaneios);
  Q_PesoRomaneios.AfterOpen = [](data::DataSet& q) {
    FormataCampos(q, {"PESO_TOTAL_GANCHO", "PESO_TOTAL_PALLET"}, "##,##0.000");
    FormataCampos(q, {"QUANTIDADE_EXPEDIDO"}, "##,##0");
    FormataCampos(q, {"QUANTIDADE_PESO", "PESO_TOTAL_EXPEDIDO"}, "###,###,##0.000");
  };
  Q_PesoTipoFrota.SQL.SetText(faturamento::kSqlPesoTipoFrota);
  Q_PesoTipoFrota.AfterOpen = [](data::DataSet& q) {
    FormataCampos(q, {"PESO_MAXIMO_FROTA_BALANCAO", "PESO_MINIMO_FROTA_BALANCAO"}, "##,##0");
  };
  Q_Notas.SQL.SetText(faturamento::kSqlNotas);
  Q_ContaTipoParametroCR.SQL.SetText(faturamento::kSqlContaTipoParametroCR);
}

// The timers stop first. montagem_ was built on this form and its pages, so it goes before
// DestroyControls takes the widgets away. notaFaturada_ holds a lambda that uses this form, so it
// must not survive it, and the print parameters dialog was created without an owner and is deleted
// by hand.
TF_Faturamento::~TF_Faturamento() {
  Timer1.stop();
  TMR_Painel.stop();
  delete montagem_;
  DestroyControls();
  delete notaFaturada_;
  delete F_Faturamento_Impressao_Parametros;
  if (F_Faturamento == this) F_Faturamento = nullptr;
}

// Loads the companies into two parallel lists: empresas_[i] is the code behind line i of the
// combo. EmpresaCombo relies on that match, so the combo must not be sorted or filtered on its
// own. It runs before FormShow, which searches empresas_ for the current company.
void TF_Faturamento::FormCreate() {
  TF_Single_Form::FormCreate();
  Timer1.stop();
  Q_Empresa.Open();
  std::vector<std::string> nomes;
  empresas_.clear();
  for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next()) {
    empresas_.push_back(Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat());
    nomes.push_back(Q_Empresa.FieldByName("RAZAO_SOCIAL").AsString());
  }
  combo_empresas->SetItems(nomes);
  // The loop left the cursor past the last company; without this step there would be no proper
  // current row for later reads of CODIGO_EMPRESA.
  Q_Empresa.First();
  // The billed-invoice form serves the print routines, hidden; the print parameters dialog
  // lives as long as this form.
  notaFaturada_ = new faturamento::TF_Nota_Faturada(conn_, [this] {
    RomaneioNotaFaturada r;
    r.empresaCombo = EmpresaCombo();
    r.distribuido = distribuido;
    if (Q_Romaneio.Active() && !Q_Romaneio.IsEmpty()) {
      r.romaneio = Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat();
      r.empresa = Q_Romaneio.FieldByName("CODIGO_EMPRESA").AsFloat();
      r.marchant = Q_Romaneio.FieldByName("MARCHANT").IsNull()
                       ? 0
                       : Q_Romaneio.FieldByName("MARCHANT").AsFloat();
      r.distribuir = Q_Romaneio.FieldByName("DISTRIBUIR").AsString();
    }
    return r;
  });
  notaFaturada_->hide();
  F_Faturamento_Impressao_Parametros = new TF_Faturamento_Impressao_Parametros();
  // Zero lets Timer1Timer search; the inconsistent documents form sets it to 1 when it brings its
  // own load lists in.
  SetExibindoNotasPaineis(0);
  // Centres the form on the primary screen: at 1920 x 1080 a form of 1240 x 720 goes to (1920 -
  // 1240) / 2 = 340 and (1080 - 720) / 2 = 180. Without a screen the position is left alone.
  if (const QScreen* tela = QGuiApplication::primaryScreen())
    move((tela->geometry().width() - width()) / 2, (tela->geometry().height() - height()) / 2);
}

// Gives 0 when nothing is chosen or the index has no entry in empresas_. Callers that need a real
// company test for 0 and use EmpresaAtual instead, as RadiveDateTimeEdit2Exit does.
double TF_Faturamento::EmpresaCombo() const {
  const int i = combo_empresas->ItemIndex();
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[static_cast<size_t>(i)] : 0;
}

// Reads whichever of the two date fields is in use. If its text is not a date the day comes from
// the database server, so the workstation's clock does not decide the billing date.
TDateTime TF_Faturamento::DataFaturamentoEscolhida() const {
  bool valida = false;
  const TDateTime d =
      LeData(FparametroControleDataFaturamento == 1 ? RadiveDateTimeEdit3_new : RadiveDateTimeEdit3,
             valida);
  return valida ? d : DateOf(DataServidor(conn_));
}

// A closed query, an empty result and a null column give 0, so a switch that is not configured
// reads as off. The price is that calling this before Q_Parametros is open looks the same as "off"
// and raises no error.
double TF_Faturamento::ParametroNumero(const char* coluna) {
  if (!Q_Parametros.Active() || Q_Parametros.IsEmpty()) return 0;
  const data::Field& f = Q_Parametros.FieldByName(coluna);
  return f.IsNull() ? 0 : f.AsFloat();
}

// Same rule as ParametroNumero: without a parameter row the text is empty, which matches none of
// the option letters callers compare it with.
std::string TF_Faturamento::ParametroTexto(const char* coluna) {
  if (!Q_Parametros.Active() || Q_Parametros.IsEmpty()) return "";
  return Q_Parametros.FieldByName(coluna).AsString();
}

bool TF_Faturamento::PesquisaAutomatica() {
  return ParametroNumero("PESQUISA_AUTOMATICA_ROMANEIO") == 1;
}

// The counterpart of Timer1.stop() around dialogs and actions. It can be called without checking
// first, because it starts nothing when automatic search is off or the simplified shipping process
// is on. If the timer is already running, start() begins its minute again.
void TF_Faturamento::ReligaTimer() {
  if (PesquisaAutomatica() && !ProcessoSimplificadoExpedicaoManual) Timer1.start();
}

// Brings the member `empresa` in line with the combo, falling back to the company in use when
// nothing is chosen. The searches and the change of company call it before they use that member.
void TF_Faturamento::RadiveDateTimeEdit2Exit() {
  empresa =
      EmpresaCombo() != 0 ? EmpresaCombo() : static_cast<double>(EmpresaAtual(conn_).AsInteger());
}

void TF_Faturamento::GeraNotasManuais(double romaneio) {
  TF_Gera_Nota_Saida gera(conn_, romaneio, EmpresaCombo(), RadiveDateTimeEdit3->Text(), this);
  // Runs while the generation dialog is still open. `distribuido` is set before Ativa_Query and
  // ShowModal, because the lambda given to notaFaturada_ passes it on when asked. The number is
  // captured by value, and the invoice form is hidden and kept for the next use, not destroyed.
  gera.MostraNotasFaturadas = [this, romaneio] {
    distribuido = true;
    notaFaturada_->Ativa_Query(romaneio);
    notaFaturada_->ShowModal();
    notaFaturada_->hide();
  };
  gera.ShowModal();
}

// Uses the company of the current Q_Empresa row, so the Locate has to come first. Writing to
// RadiveDateTimeEdit3_new on a visible form fires its textChanged handler, which refreshes the
// panel and the date control.
void TF_Faturamento::LeDataFaturamento() {
  auto q = conn_.Prepare(faturamento::kSqlDataFaturamento);
  q->SetParam("codigo_empresa", Q_Empresa.FieldByName("CODIGO_EMPRESA").Value());
  q->Execute();
  // Next() has to succeed before Value(0) is read, and the && keeps that order. No row and a null
  // date both end in today's date from the server.
  const TDateTime dia = q->Next() && !q->Value(0).IsNullOrEmpty() ? q->Value(0).AsDateTime()
                                                                  : DateOf(DataServidor(conn_));
  PoeData(FparametroControleDataFaturamento == 1 ? RadiveDateTimeEdit3_new : RadiveDateTimeEdit3,
          dia);
}

// Needs Q_Parametros open for the right company; with it closed the parameters read as 0 and both
// integrations disappear. Buttons and grid columns are switched together. Monitoring needs the
// flag and one of five layouts: with the flag at 1, layout "P" shows it and another letter, such
// as "B", hides it.
void TF_Faturamento::AjustaBotoesIntegracao() {
  const bool multiCte = ParametroNumero("ATIVAR_INTEGRACAO_MULTI_CTE") == 1;
  b_MultiCTe->setVisible(multiCte);
  MostraColuna(cxGrid1DBTableView1, "colSITUACAO_MULTI_CTE", multiCte);
  const std::string layout = ParametroTexto("LAYOUT_INTEGRACAO");
  const bool monitoramento =
      ParametroNumero("UTILIZA_MONITORAMENTO_VIAGEM") == 1 &&
      (layout == "P" || layout == "T" || layout == "R" || layout == "X" || layout == "A");
  b_Monitoramento->setVisible(monitoramento);
  MostraColuna(cxGrid1DBTableView1, "colMONITORAMENTO", monitoramento);
}

// The order matters: the company is chosen first, then its parameters are read, then the tabs, the
// date panel and the buttons are set from them, and the first search comes last. Moving the search
// up would run it without the company's settings.
void TF_Faturamento::FormShow() {
  TF_Single_Form::FormShow();
  calculo_faturamento = LeConfiguracao(conn_, "calculo_faturamento").AsString();
  Metodo_Faturamento = LeConfiguracao(conn_, "Calculo_Faturamento").AsString();
  Calculo_Mora = LeConfiguracao(conn_, "calculo_mora").AsString();
  {
    const Variant v = LeConfiguracao(conn_, "Utiliza_Liberacao_Romaneio");
    Utiliza_Liberacao_Romaneio = v.IsNullOrEmpty() ? 0 : v.AsFloat();
    const Variant b = LeConfiguracao(conn_, "utiliza_pedido_balcao");
    utiliza_pedido_balcao = b.IsNullOrEmpty() ? 0 : b.AsFloat();
  }
  forma_faturamento = LeConfiguracao(conn_, "forma_faturamento").AsString();
  const TDateTime hoje = DateOf(DataServidor(conn_));
  // Starting values, yesterday to today, for the custom period. A search with a preset period
  // replaces them through PreenchePeriodo.
  PoeData(DataInicial, TDateTime(hoje.Value - 1));
  PoeData(DataFinal, hoje);
  const double atual = static_cast<double>(EmpresaAtual(conn_).AsInteger());
  for (size_t i = 0; i < empresas_.size(); ++i)
    if (empresas_[i] == atual) combo_empresas->SetItemIndex(static_cast<int>(i));
  // The steps below read the company from this row, and moving to it also updates vRamoAtividade,
  // which decides whether b_ordem_entrega is shown.
  Q_Empresa.Locate("CODIGO_EMPRESA", {Variant(EmpresaCombo())});
  Q_Parametros.Close();
  Q_Parametros.ParamByName("codigo_empresa")
      .SetValue(Q_Empresa.FieldByName("CODIGO_EMPRESA").Value());
  Q_Parametros.Open();
  // Read after Q_Parametros is open, otherwise it would be false for lack of a row. It decides
  // which tab opens, whether the first two tabs are visible and whether this form searches by
  // itself.
  ProcessoSimplificadoExpedicaoManual = ParametroNumero("EXPEDICAO_MANUAL_SIMPLIFICADA") == 1;
  pgcPrincipal->setTabVisible(pgcPrincipal->indexOf(tbsExpedicao),
                              ProcessoSimplificadoExpedicaoManual);
  pgcPrincipal->setTabVisible(pgcPrincipal->indexOf(tbsRomaneio),
                              ProcessoSimplificadoExpedicaoManual);
  FparametroControleDataFaturamento =
      static_cast<int>(ParametroNumero("ATIVAR_CONTROLE_DT_FATURAMENTO"));
  // With the control off (0) the plain date panel is shown and the top is 68 high; with it on (1)
  // the panel with buttons and counters takes its place and needs 130.
  pnl_dataFaturamentoOriginal->setVisible(FparametroControleDataFaturamento == 0);
  pnl_DataFaturamento->setVisible(FparametroControleDataFaturamento == 1);
  pnlTopoPrincipalFaturamento->setFixedHeight(FparametroControleDataFaturamento != 0 ? 130 : 68);
  {
    // Switching the page would otherwise fire pgcPrincipalChange and search at once, before the
    // billing date and the integration buttons are set.
    const QSignalBlocker bloqueio(pgcPrincipal);
    if (ProcessoSimplificadoExpedicaoManual) {
      Timer1.stop();
      pgcPrincipal->SetActivePage(tbsExpedicao);
      montagem_->edtPedidoExpedicao->setFocus();
    } else {
      pgcPrincipal->SetActivePage(tbsFaturamento);
      ComboPeriodo->setFocus();
    }
  }
  RadiveDateTimeEdit2Exit();
  b_ordem_entrega->setVisible(MaiusculasAscii(vRamoAtividade) == "AGRI");
  {
    // Blocks textChanged while the stored date is written; the panel and the date control are
    // refreshed once, just below, instead of twice.
    const QSignalBlocker bloqueio(RadiveDateTimeEdit3_new);
    LeDataFaturamento();
  }
  if (FparametroControleDataFaturamento == 1) {
    AtualizaPainel();
    AtualizaControleDataFaturamento();
  }
  AjustaBotoesIntegracao();
  // With automatic search the list is filled by the timer's first tick, a minute later; without it
  // the search runs now. The simplified shipping process starts on another tab and does neither.
  if (!ProcessoSimplificadoExpedicaoManual) {
    if (PesquisaAutomatica())
      Timer1.start();
    else
      b_executaClick();
  }
}

void TF_Faturamento::FormKeyDown(int key) {
  if (key == Qt::Key_F9) b_executaClick();
}

// Each step feeds the next: `empresa` is set from the combo, Q_Empresa moves to it, and the
// billing date and parameters are then read for it. The parameters decide between the shipping
// tab, with the timer off, and the billing tab with a new search.
void TF_Faturamento::combo_empresasCloseUp() {
  RadiveDateTimeEdit2Exit();
  Q_Empresa.Locate("CODIGO_EMPRESA", {Variant(EmpresaCombo())});
  LeDataFaturamento();
  Q_Parametros.Close();
  Q_Parametros.ParamByName("codigo_empresa").SetAsFloat(empresa);
  Q_Parametros.Open();
  ProcessoSimplificadoExpedicaoManual = ParametroNumero("EXPEDICAO_MANUAL_SIMPLIFICADA") == 1;
  if (ProcessoSimplificadoExpedicaoManual) {
    Timer1.stop();
    pgcPrincipal->SetActivePage(tbsExpedicao);
    montagem_->edtPedidoExpedicao->setFocus();
  } else {
    {
      // The search is called explicitly below; without the blocker, coming from another tab would
      // run it a second time through pgcPrincipalChange.
      const QSignalBlocker bloqueio(pgcPrincipal);
      pgcPrincipal->SetActivePage(tbsFaturamento);
    }
    ComboPeriodo->setFocus();
    b_executaClick();
    if (PesquisaAutomatica()) Timer1.start();
  }
  Q_Parametros.Close();
  Q_Parametros.ParamByName("codigo_empresa")
      .SetValue(Q_Empresa.FieldByName("CODIGO_EMPRESA").Value());
  Q_Parametros.Open();
  // Called last, so the integration buttons and columns match the parameters just read for the new
  // company.
  AjustaBotoesIntegracao();
}

// The custom period shows its date fields, moves the focus there and returns without searching, so
// the user can type both dates first. A preset hides them and searches straight away.
void TF_Faturamento::ComboPeriodoCloseUp() {
  const bool personalizado = ComboPeriodo->ItemIndex() == kPeriodoPersonalizado;
  pnData->setVisible(personalizado);
  if (personalizado) {
    DataInicial->setFocus();
    return;
  }
  ComboPeriodo->setFocus();
  b_executaClick();
}

// Turns the combo's index into a first and last day, counted from the server's date. With today as
// day 45000, a Wednesday: 1 gives 44999 to 44999, 2 gives 44998 to 45000, and 3 gives 44991 to
// 44997. Index 0 and a combo without a choice both fall to the default, today to today.
void TF_Faturamento::PreenchePeriodo(int item, ui::Edit* inicial, ui::Edit* final) {
  const TDateTime d = DataServidor(conn_);
  const double dia = std::floor(d.Value);
  double de = dia, ate = dia;
  switch (item) {
    case 1:
      de = ate = dia - 1;
      break;
    case 2:
      de = Segunda(d).Value;
      break;
    case 3: {
      // The day before this week's Monday is last week's Sunday, and the Monday of that Sunday
      // starts the period. From 45000 the steps are 44998, then 44997 as the end, then 44991 as
      // the start.
      const double segunda = Segunda(d).Value;
      de = Segunda(TDateTime(segunda - 1)).Value;
      ate = segunda - 1;
      break;
    }
    case 4:
      de = PrimeiroDiaMes(d).Value;
      break;
    case 5: {
      // The day before the 1st is the last day of the previous month, whatever its length, and its
      // own first day starts the period. In January this leads to December of the year before
      // without special handling.
      const double primeiro = PrimeiroDiaMes(d).Value;
      de = PrimeiroDiaMes(TDateTime(primeiro - 1)).Value;
      ate = primeiro - 1;
      break;
    }
    default:
      break;
  }
  PoeData(inicial, TDateTime(de));
  PoeData(final, TDateTime(ate));
}

// A preset period passes at once, since its dates are calculated later. For the custom one a
// failure shows the message, puts the focus on the first date and closes `lista`, so old rows do
// not stay on screen beside a rejected period. The callers then stop with Abort.
bool TF_Faturamento::PeriodoPersonalizadoValido(ui::ComboBox* periodo, ui::Edit* inicial,
                                                ui::Edit* final, data::Query& lista) {
  if (periodo->ItemIndex() != kPeriodoPersonalizado) return true;
  bool vi = false, vf = false;
  const TDateTime de = LeData(inicial, vi), ate = LeData(final, vf);
  const char* erro = nullptr;
  // The order comparison is reached only when both texts are dates, as LeData's default value
  // would make it meaningless. Equal dates are accepted and give a period of one day.
  if (!vi || !vf)
    erro = "Data Inicial e Data Final não podem ser nulas !";
  else if (ate.Value < de.Value)
    erro = "Data inicial não pode ser maior que a final !";
  if (!erro) return true;
  ui::MessageDlg(erro, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  inicial->setFocus();
  lista.Close();
  return false;
}

// The common entry for F9, the button, the filter boxes and the timer. On the shipping and load
// list tabs it does nothing, so callers need not check the tab.
void TF_Faturamento::b_executaClick() {
  ui::TabSheet* aba = pgcPrincipal->ActivePage();
  if (aba == tbsFaturamento)
    PesquisaFaturamento();
  else if (aba == tbsMDFe)
    PesquisaMDFe();
  else if (aba == tbsConsulta)
    PesquisaConsulta();
}

void TF_Faturamento::PesquisaFaturamento() {
  // Takes the focus away from the field being edited before its value is used; the focus then goes
  // to the grid.
  SetActiveControl(nullptr);
  Variant lembrado;
  // The load list number has to be saved before Close(), when there is still a current row to read
  // it from.
  if (Q_Romaneio.Active() && !Q_Romaneio.IsEmpty())
    lembrado = Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").Value();
  cxGrid1DBTableView1->setFocus();
  if (!PeriodoPersonalizadoValido(ComboPeriodo, DataInicial, DataFinal, Q_Romaneio)) Abort();
  RadiveDateTimeEdit2Exit();
  Q_Romaneio.Close();
  // A preset period is recalculated at each search, so a screen left open past midnight moves on
  // to the new day. Custom dates stay as typed.
  if (ComboPeriodo->ItemIndex() != kPeriodoPersonalizado)
    PreenchePeriodo(ComboPeriodo->ItemIndex(), DataInicial, DataFinal);
  bool valida = false;
  // `valida` is not checked here: custom dates have passed PeriodoPersonalizadoValido and preset
  // ones were just written by PreenchePeriodo.
  const TDateTime de = LeData(DataInicial, valida), ate = LeData(DataFinal, valida);
  Q_Romaneio.ParamByName("DATA_INICIAL").SetAsDateTime(de);
  // 86399 of 86400 seconds takes the end to 23:59:59 of the last day. With the bare date, a load
  // list of that day at 10:00 would fall after the limit and be left out.
  Q_Romaneio.ParamByName("DATA_FINAL").SetAsDateTime(TDateTime(ate.Value + 86399.0 / 86400.0));
  Q_Romaneio.ParamByName("CODIGO_EMPRESA").SetAsFloat(EmpresaCombo());
  Q_Romaneio.ParamByName("PENDENTES").SetAsInteger(cbPendentes->isChecked() ? 1 : 0);
  Q_Romaneio.ParamByName("APTOS").SetAsInteger(cbAptosFaturar->isChecked() ? 1 : 0);
  Q_Romaneio.ParamByName("FATURADOS").SetAsInteger(cbFaturados->isChecked() ? 1 : 0);
  Q_Romaneio.ParamByName("AURORIZADOS").SetAsInteger(cbAutorizados->isChecked() ? 1 : 0);
  Q_Romaneio.Open();
  const std::string ramo = MaiusculasAscii(vRamoAtividade);
  // For FRIG and SOAP, whose list is also refreshed by the timer, the cursor goes back to the load
  // list the user was on. If it no longer meets the filters the first row is taken.
  if ((ramo == "FRIG" || ramo == "SOAP") && !lembrado.IsNullOrEmpty())
    if (!Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {lembrado})) Q_Romaneio.First();
  // The observations are loaded for the row the search ended on. Closing first also hides their
  // box through AfterClose when the list came back empty.
  Q_ObservacaoFaturamento.Close();
  if (!Q_Romaneio.IsEmpty()) {
    Q_ObservacaoFaturamento.ParamByName("SEQUENCIAL_ROMANEIO")
        .SetValue(Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").Value());
    Q_ObservacaoFaturamento.Open();
  }
  AtualizaBotoesRomaneio();
  if (FparametroControleDataFaturamento == 1) AtualizaPainel();
}

// Runs each minute while the timer is on. The search part is limited to FRIG and SOAP and is left
// out while invoices from the panel are being shown; the billing date is refreshed in either case.
void TF_Faturamento::Timer1Timer() {
  empresa = Q_Romaneio.Active() && !Q_Romaneio.IsEmpty()
                ? Q_Romaneio.FieldByName("CODIGO_EMPRESA").AsFloat()
                : (EmpresaCombo() != 0 ? EmpresaCombo()
                                       : static_cast<double>(EmpresaAtual(conn_).AsInteger()));
  // Tells PesquisaConsulta that the search comes from the timer: it then keeps its result, with
  // the user's ticks, instead of reopening, and sets the flag back to 0.
  vTimerAtivo = 1;
  const std::string ramo = MaiusculasAscii(vRamoAtividade);
  if ((ramo == "FRIG" || ramo == "SOAP") && exibindoNotasPaineis() == 0) b_executaClick();
  auto q = conn_.Prepare(faturamento::kSqlDataFaturamento);
  q->SetParam("codigo_empresa", Q_Empresa.FieldByName("CODIGO_EMPRESA").Value());
  q->Execute();
  // With no stored date the field keeps its text, while LeDataFaturamento would put the server's
  // date there.
  if (q->Next() && !q->Value(0).IsNullOrEmpty())
    PoeData(RadiveDateTimeEdit3, q->Value(0).AsDateTime());
}

// Entering a list tab searches it, so its rows match the current company and filters. The load
// list tab is handed to montagem_, and the shipping tab needs nothing here.
void TF_Faturamento::pgcPrincipalChange() {
  ui::TabSheet* aba = pgcPrincipal->ActivePage();
  if (aba == tbsFaturamento || aba == tbsMDFe || aba == tbsConsulta) b_executaClick();
  if (aba == tbsRomaneio) montagem_->EntraRomaneio();
}

// --- Load-list list -------------------------------------------------------------------------

void TF_Faturamento::AtualizaBotoesRomaneio() {
  // Starts from the neutral state before the exits below, so a row that leaves early does not keep
  // the caption or freight entries of the row before it.
  b_frete->hide();
  Frete1->setVisible(false);
  b_faturar->setText("&Faturar");
  b_faturar->setToolTip("Gerar Notas Fiscais para os Pedidos do Romaneio");
  if (!Q_Romaneio.Active() || Q_Romaneio.IsEmpty()) return;
  // The line of business is taken from the company of the current load list, not from the combo or
  // vRamoAtividade.
  const std::string ramo =
      RamoAtividadeEmpresa(conn_, Q_Romaneio.FieldByName("CODIGO_EMPRESA").AsFloat());
  if (ramo != "FRIG" && ramo != "SOAP") return;
  // Distribution needs a load list in state "P" and either a MARCHANT above 0 or DISTRIBUIR equal
  // to "C". So MARCHANT 0 with "C" and "P" shows the button, while MARCHANT 12 in state "F" hides
  // it.
  const bool distribuir = (Q_Romaneio.FieldByName("MARCHANT").AsFloat() > 0 ||
                           Q_Romaneio.FieldByName("DISTRIBUIR").AsString() == "C") &&
                          Q_Romaneio.FieldByName("TIPO_ROMANEIO").AsString() == "P";
  b_distribuir->setVisible(distribuir);
  Distribuir1->setEnabled(distribuir);
}

// Reopens the list and returns to a load list; 0 means the one current now. The parameters of the
// last search are reused, so edits to the period or the boxes have no effect here. If the load
// list is gone from the result the first row becomes current.
void TF_Faturamento::AtualizaRomaneios(double romaneio) {
  Variant alvo(romaneio);
  if (romaneio == 0 && Q_Romaneio.Active() && !Q_Romaneio.IsEmpty())
    alvo = Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").Value();
  Q_Romaneio.DisableControls();
  try {
    Q_Romaneio.Close();
    Q_Romaneio.Open();
    if (!Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {alvo})) Q_Romaneio.First();
  } catch (...) {
    Q_Romaneio.EnableControls();
    throw;
  }
  Q_Romaneio.EnableControls();
}

// Goes through the records by index and stops at the first null, so the current row does not move
// and no scroll handler runs. A row counts when its displayed text is "1", which leaves out 0 and
// blank. A closed query counts as 0.
int TF_Faturamento::QuantidadeMarcada(data::Query& q, const char* campo) {
  if (!q.Active()) return 0;
  int marcados = 0;
  for (int i = 0;; ++i) {
    const data::Record* r = q.VisibleRecord(i);
    if (!r) break;
    const data::Field& f = q.FieldByName(campo);
    const std::string texto = q.DisplayTextOf(f, *r);
    if (texto == "1") ++marcados;
  }
  return marcados;
}

int TF_Faturamento::QuantidadeRomaneiosSelecionados() {
  return QuantidadeMarcada(Q_Romaneio, "SELECAO_EDOC");
}

// Reads the ticks from the grid's model, so the numbers come in the order of its rows and the data
// set's cursor stays put. The result is empty when nothing is ticked, and callers have to check
// that before taking an element.
std::vector<double> TF_Faturamento::RomaneiosSelecionados() {
  std::vector<double> lista;
  ui::DataSetModel* m = cxGrid1DBTableView1->Model();
  const int marca = m->ColumnIndex("cxRomaneio");
  const int numero = m->ColumnIndex("colSEQUENCIAL_ROMANEIO");
  for (int linha = 0; linha < m->rowCount(); ++linha)
    if (m->Text(linha, marca) == "1") lista.push_back(m->Value(linha, numero).AsFloat());
  return lista;
}

// A load list outside the current result is ignored without a message. When it is found, the
// cursor moves to it and stays there.
void TF_Faturamento::MarcaRomaneio(double romaneio, bool marcado) {
  if (!Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(romaneio)})) return;
  Q_Romaneio.Edit();
  Q_Romaneio.FieldByName("SELECAO_EDOC").SetAsInteger(marcado ? 1 : 0);
  Q_Romaneio.Post();
}

// Shared by the three grids. `valor` is 1 to tick, 0 to untick and a negative number to invert.
// The controls stay disabled during the walk, which avoids repainting and the scroll handler, and
// the user's row is restored by bookmark at the end.
void TF_Faturamento::MarcaGrade(ui::DBGrid* grade, data::Query& q, const char* campo, int valor) {
  if (!q.Active() || q.IsEmpty()) return;
  const data::Bookmark atual = q.GetBookmark();
  q.DisableControls();
  try {
    for (q.First(); !q.Eof(); q.Next()) {
      const int antigo = static_cast<int>(q.FieldByName(campo).AsFloat());
      // Inverting turns 1 into 0 and anything else into 1. Rows that already have the wanted value
      // are skipped, so ticking a list with 50 rows, 48 of them ticked, makes 2 edits.
      const int novo = valor < 0 ? (antigo == 1 ? 0 : 1) : valor;
      if (novo == antigo) continue;
      q.Edit();
      q.FieldByName(campo).SetAsInteger(novo);
      q.Post();
    }
    if (q.BookmarkValid(atual)) q.GotoBookmark(atual);
  } catch (...) {
    // Enables the controls before passing the exception on, so the calls stay paired on both ways
    // out.
    q.EnableControls();
    throw;
  }
  q.EnableControls();
  grade->viewport()->update();
}

// The list is reopened before it is marked, so the ticks go onto the load lists as they are in the
// database now. This also puts the cursor on the first row, which is the one MarcaGrade comes back
// to.
void TF_Faturamento::MarcaRomaneios(int valor) {
  if (!Q_Romaneio.Active()) return;
  Q_Romaneio.Close();
  Q_Romaneio.Open();
  Q_Romaneio.First();
  MarcaGrade(cxGrid1DBTableView1, Q_Romaneio, "SELECAO_EDOC", valor);
}

// Works on the open rows without reopening, because inverting needs the ticks the user has already
// made.
void TF_Faturamento::InverteSelecaoRomaneios() {
  MarcaGrade(cxGrid1DBTableView1, Q_Romaneio, "SELECAO_EDOC", -1);
}

// --- Panel, MDF-e list and consultation -----------------------------------------------------

void TF_Faturamento::AtualizaPainel() {
  // Closing and opening is enough, as BeforeOpen takes the date and the company from the screen
  // again.
  Q_Painel.Close();
  Q_Painel.Open();
}

void TF_Faturamento::ExibeDocumentosPainel(const std::string& codigo) {
  // Names the blocks that stay in the query for each counter. "CO" and "COA" differ in the date
  // block alone: the first takes departures on the billing date, the second those before it. A new
  // counter needs its code here and in the constructor's table, and its blocks must exist in the
  // query text.
  static const std::vector<std::pair<std::string, std::vector<std::string>>> kCriterios = {
      {"F", {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL"}},
      {"A", {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL", "CRITERIO-AUTORIZADO"}},
      {"DI", {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL", "CRITERIO-DIGITACAO"}},
      {"P", {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL", "CRITERIO-PROCESSAMENTO"}},
      {"CO",
       {"CRITERIO-DATA-SAIDA", "CRITERIO-CONTINGENCIA", "CRITERIO-EMISSAO-CONTINGENCIA",
        "CRITERIO-PROCESSAMENTO"}},
      {"COA",
       {"CRITERIO-CONTINGENCIA-ANTERIORES", "CRITERIO-CONTINGENCIA",
        "CRITERIO-EMISSAO-CONTINGENCIA", "CRITERIO-PROCESSAMENTO"}},
      {"D", {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL", "CRITERIO-DENEGADO"}},
      {"C", {"CRITERIO-DATA-SAIDA", "CRITERIO-EMISSAO-NORMAL", "CRITERIO-CANCELADA"}},
  };
  TF_DocumentosInconsistentes documentos(conn_, *this, this);
  data::Query& q = documentos.Q_DocumentosInconsistentes;
  q.Close();
  // The known blocks are switched off first and the chosen ones then switched on. The other order
  // would switch the chosen ones off again.
  AtivaCriterioSQL(q, kCriteriosDocumentos, false);
  for (const auto& [c, criterios] : kCriterios)
    if (c == codigo) AtivaCriterioSQL(q, criterios, true);
  bool valida = false;
  const TDateTime dia = LeData(RadiveDateTimeEdit3_new, valida);
  // :DATA_FATURAMENTO is written only inside the date blocks, so the parameter is looked up with a
  // call that may find nothing. :CODIGO_EMPRESA is in the fixed part of the query and can be taken
  // directly.
  if (data::Param* p = q.GetParams().FindParam("DATA_FATURAMENTO"))
    p->SetValue(valida ? Variant(dia) : Variant::Null());
  q.ParamByName("CODIGO_EMPRESA").SetAsFloat(EmpresaCombo());
  q.Open();
  // Tested before ShowModal, so an empty counter gives a message instead of an empty window. The
  // dialog is a local object and disappears on both ways out.
  if (q.IsEmpty()) {
    ui::MessageDlg("Sem dados para exibir!", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  documentos.ShowModal();
}

// Follows the steps of PesquisaFaturamento with the MDF-e tab's own period and boxes: validate,
// close, fill a preset period, bind, open. The boxes go to the query as 1 or 0, so the selection
// by state happens in the SQL and not in the grid.
void TF_Faturamento::PesquisaMDFe() {
  SetActiveControl(nullptr);
  grdMDFeDBTableView1->setFocus();
  if (!PeriodoPersonalizadoValido(comboPeriodoMDfe, DataIniMDFe, DataFimMDFe, Q_MDFe)) Abort();
  RadiveDateTimeEdit2Exit();
  Q_MDFe.Close();
  if (comboPeriodoMDfe->ItemIndex() != kPeriodoPersonalizado)
    PreenchePeriodo(comboPeriodoMDfe->ItemIndex(), DataIniMDFe, DataFimMDFe);
  bool valida = false;
  Q_MDFe.ParamByName("data_inicial").SetAsDateTime(LeData(DataIniMDFe, valida));
  Q_MDFe.ParamByName("data_final").SetAsDateTime(LeData(DataFimMDFe, valida));
  Q_MDFe.ParamByName("codigo_empresa").SetAsFloat(EmpresaCombo());
  Q_MDFe.ParamByName("sem_mdfe").SetAsInteger(cbSemMDFe->isChecked() ? 1 : 0);
  Q_MDFe.ParamByName("aberto").SetAsInteger(cbMDFeAbertos->isChecked() ? 1 : 0);
  Q_MDFe.ParamByName("emitido").SetAsInteger(cbMDFeEmitidos->isChecked() ? 1 : 0);
  Q_MDFe.ParamByName("denegado").SetAsInteger(cbMDFeDenegados->isChecked() ? 1 : 0);
  Q_MDFe.ParamByName("cancelado").SetAsInteger(cbMDFeCancelados->isChecked() ? 1 : 0);
  Q_MDFe.ParamByName("encerrado").SetAsInteger(cbMDFeEncerrados->isChecked() ? 1 : 0);
  Q_MDFe.Open();
}

void TF_Faturamento::PesquisaConsulta() {
  SetActiveControl(nullptr);
  cxDBTConsulta->setFocus();
  bool vi = false, vf = false;
  TDateTime de = LeData(dtInicialConsulta, vi), ate = LeData(dtFinalConsulta, vf);
  const TDateTime hoje = DateOf(DataServidor(conn_));
  // This tab has no period list, so a blank or unreadable date becomes today and is written back
  // for the user to see. That can still fail the next test: with today at 45000, a blank start and
  // an end of 44990 give a start after the end, and the warning appears.
  if (!vi) {
    de = hoje;
    PoeData(dtInicialConsulta, de);
  }
  if (!vf) {
    ate = hoje;
    PoeData(dtFinalConsulta, ate);
  }
  if (ate.Value < de.Value) {
    ui::MessageDlg("Data inicial não pode ser maior que a final !", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    dtInicialConsulta->setFocus();
    // The old result is closed before stopping, so the grid does not show invoices that do not
    // belong to the dates on screen.
    Q_ConsultaNFe.Close();
    Abort();
  }
  RadiveDateTimeEdit2Exit();
  // A search started by the timer leaves the open result alone, because reopening would drop the
  // ticks made for the XML or Danfe export. The flag is cleared afterwards so that the next search
  // reopens the query.
  if (vTimerAtivo != 1) {
    Q_ConsultaNFe.Close();
    Q_ConsultaNFe.ParamByName("DATA_INICIAL").SetAsDateTime(de);
    Q_ConsultaNFe.ParamByName("DATA_FINAL").SetAsDateTime(ate);
    Q_ConsultaNFe.ParamByName("EMPRESA").SetAsFloat(EmpresaCombo());
    Q_ConsultaNFe.Open();
  }
  vTimerAtivo = 0;
}

int TF_Faturamento::QuantidadeRomaneiosMDFeSelecionados() {
  return QuantidadeMarcada(Q_MDFe, "SELECAO");
}

int TF_Faturamento::QuantidadeNotasSelecionadas() {
  return QuantidadeMarcada(Q_ConsultaNFe, "SELECAO_EDOC");
}

// Marks the rows as they are, without the reopening that MarcaRomaneios does first.
void TF_Faturamento::MarcaRomaneiosMDFe(int valor) {
  MarcaGrade(grdMDFeDBTableView1, Q_MDFe, "SELECAO", valor);
}

void TF_Faturamento::InverteSelecaoMDFe() {
  MarcaGrade(grdMDFeDBTableView1, Q_MDFe, "SELECAO", -1);
}

// Works on the open result too, so it covers the invoices of the last search and not of dates
// typed since then.
void TF_Faturamento::MarcaNotasConsulta(int valor) {
  MarcaGrade(cxDBTConsulta, Q_ConsultaNFe, "SELECAO_EDOC", valor);
}

void TF_Faturamento::InverteSelecaoConsulta() {
  MarcaGrade(cxDBTConsulta, Q_ConsultaNFe, "SELECAO_EDOC", -1);
}

namespace {

// As the export opens it, modally.
const RegistraForm kFaturamento("TF_Faturamento", {},
                                [](db::Connection& conn, const ArgumentosForm&) {
                                  // The unique_ptr owns the form, so it is destroyed when
                                  // ShowModal returns or throws, and its destructor clears
                                  // F_Faturamento.
                                  std::unique_ptr<TF_Faturamento> form(
                                      ui::CreateForm<TF_Faturamento>(conn));
                                  form->ShowModal();
                                });

// The range check of an account as billing runs it: its warning, when it has one.
const RegistraForm kMensagemNossoNumero(
    "TF_MensagemNossoNumero", {"CODIGO_BANCO", "SEQUENCIAL_CONTA_CORRENTE"},
    [](db::Connection& conn, const ArgumentosForm& a) {
      // Called on the class, so the check runs without creating the billing form; the two
      // arguments arrive by name and are passed on as numbers.
      TF_Faturamento::AcabouFaixaNN(conn, Variant(ArgumentoNumero(a, "CODIGO_BANCO")),
                                    Variant(ArgumentoNumero(a, "SEQUENCIAL_CONTA_CORRENTE")));
    });

}  // namespace

}  // namespace kapro
