/*
 * Lists receivable titles by company, situation and field, and runs the actions on them: editing,
 * marking, boletos, report and CSV export. Searches and sort clicks fill Filtro and
 * OrdenacaoCxGrid, from which AbreTitulos rebuilds the statement and opens the query. Saves pass
 * through the dataset's events: AfterInsert sets defaults, BeforePost validates or aborts,
 * AfterPost links invoices and moves the due date. Marks are edits of the same dataset, so
 * vSelecao lets the mass marking skip the checks of a save. A boleto run shares Boletos, which
 * carries the dialog's state and gathers the refusals shown at the end.
 */
#include "receivables/titles/U_Titulo_Receber_Novo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QShortcut>
#include <algorithm>
#include <cmath>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/relatorio_divergencia_boleto.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/format_settings.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/clausula_in.h"
#include "framework/db/gravacao_cache.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_FiltroGlobal.h"
#include "framework/forms/boleto_impressao.h"
#include "framework/forms/restricoes.h"
#include "framework/reports/U_Preview7.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/guard.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/titles/U_Titulo_Receber_Inconsistencias.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/boletos_titulo.h"
#include "receivables/titles/notas_titulo.h"
#include "receivables/titles/relatorio_titulo_manual.h"
#include "receivables/titles/relatorio_titulos.h"

namespace kapro {

namespace {

const char* const kSemDireito = "Usuário sem permissão para esta operação.";

// Screen-only columns: never written.
bool ColunaDaTabela(const std::string& nome) {
  static const char* const kTabela[] = {"CHAVE",
                                        "SEQUENCIAL_TITULO_RECEBER",
                                        "CODIGO_EMPRESA",
                                        "CODIGO_CLIENTE",
                                        "NUMERO_TITULO",
                                        "CODIGO_ESPECIE",
                                        "ID_ESPECIE_COBRANCA",
                                        "CODIGO_BANCO",
                                        "SEQUENCIAL_CONTA_CORRENTE",
                                        "SEQ_CONTA_CORRESPONDENTE",
                                        "BANCO_CORRESPONDENTE",
                                        "NUMERO_TITULO_BANCO",
                                        "DATA_EMISSAO",
                                        "DATA_VENCIMENTO",
                                        "DATA_VENCIMENTO_ORIGINAL",
                                        "VALOR",
                                        "MORA_DIARIA",
                                        "MULTA",
                                        "DESCONTO",
                                        "DATA_DESCONTO",
                                        "ABATIMENTO",
                                        "VALOR_RECEBIDO",
                                        "OBSERVACAO",
                                        "SITUACAO_APROVACAO",
                                        "CODIGO_EMPRESA_LOCAL",
                                        "CODIGO_INDICE",
                                        "DATA_BAIXA",
                                        "SEQUENCIAL_BORDERO",
                                        "CODIGO_EMPENHO",
                                        "ORIGEM",
                                        "MANUAL",
                                        "CODIGO_REPRESENTANTE",
                                        "CODIGO_CLIENTE_EMITENTE",
                                        "CODIGO_OBJETO_CUSTO",
                                        "SEQUENCIAL_ESPECIE_TITULO",
                                        "CODIGO_TIPO_BAIXA",
                                        "SEQUENCIAL_NOTA_SAIDA",
                                        "DESPESAS",
                                        "JUSTIFICATIVA",
                                        "NUMERO_RECNO_DATAFLEX",
                                        "CODIGO_CEDENTE",
                                        "USUARIO_BAIXA",
                                        "DATA_LUCRO_PERDA",
                                        "CODIGO_INDICE_LUCRO_PERDA",
                                        "VALOR_LUCRO_PERDA",
                                        "SEQUENCIAL_COBRANCA",
                                        "SEQUENCIAL_TRANSPORTADORA",
                                        "SEQUENCIAL_TITULO_ANTERIOR",
                                        "COMISSAO",
                                        "TERMO_RESPONSABILIDADE",
                                        "USUARIO_REABERTURA",
                                        "DATA_REABERTURA",
                                        "DATA_COMISSAO",
                                        "NUMERO_COBRANCA",
                                        "CODIGO_REPRESENTANTE_BAIXA",
                                        "SEQUENCIAL_AD",
                                        "ID_CONTRATO",
                                        "DATA_FECHAMENTO_CAMBIO",
                                        "VALOR_FECHAMENTO_CAMBIO",
                                        "SEQUENCIAL_ROMANEIO"};
  // The comparison is exact and case-sensitive. A name missing from the list gives false, as
  // "check", "GERADO" and "CIFRA" do, so a column added to the table has to be added here too.
  for (const char* c : kTabela)
    if (nome == c) return true;
  return false;
}

// A grid column `caracteres` digits wide, never narrower than its caption: fixed widths
// spare the grid from measuring its rows each time the list is opened.
ui::GridColumn Coluna(const char* campo, const char* legenda, int caracteres,
                      const char* banda = "", const char* formato = "") {
  // The column's name is "col" plus the field, which is how the colour rule and the click handler
  // find theirs. Two columns on one field would share a name, so one of them has to be renamed.
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Band = banda;
  c.DisplayFormat = formato;
  const QFontMetrics medida(QApplication::font());
  // The wider of the digits and the caption counts, plus 12 pixels. With digits 7 pixels wide, 10
  // digits take 70; a caption of 85 pixels wins and the column gets 97.
  c.Width = std::max(caracteres * medida.horizontalAdvance(QLatin1Char('0')),
                     medida.horizontalAdvance(QString::fromUtf8(legenda))) +
            12;
  return c;
}

// A CSV field: quoted when it holds the separator, a quote or a line break.
std::string CampoCSV(const std::string& texto) {
  // Text without special characters goes out as it is. Otherwise inner quotes are doubled and the
  // whole is quoted: A "B", C becomes "A ""B"", C".
  if (texto.find_first_of(",\"\r\n") == std::string::npos) return texto;
  return "\"" + SubstituiTexto(texto, "\"", "\"\"") + "\"";
}

}  // namespace

// Builds the filter panel and the grid, hooks the dataset's events and the buttons, loads the
// company box and last creates the detail form, which gets a reference to this one. No titles are
// read yet: the first search is FormShow's.
TF_Titulo_Receber_Novo::TF_Titulo_Receber_Novo(db::Connection& conn, QWidget* owner)
    : TCF_Global_Form7(owner), Q_Titulo_Receber(&conn), Q_Empresa(&conn), conn_(conn) {
  setObjectName("F_Titulo_Receber_Novo");
  SetCaption("Títulos a Receber");
  resize(1200, 640);
  B_Novo = ToolBar1->AddButton("B_Novo", "&Novo", "Cria um novo registro");
  B_Altera = ToolBar1->AddButton("B_Altera", "&Altera", "Altera o registro corrente");
  B_Exclui = ToolBar1->AddButton("B_Exclui", "&Exclui", "Exclui o registro corrente");
  B_Filtro = ToolBar1->AddButton("B_Filtro", "&Filtro", "Filtra os títulos listados");
  B_Print = ToolBar1->AddButton("B_Print", "&Imprime", "Imprime a listagem dos títulos");
  b_exportar = ToolBar1->AddButton("b_exportar", "E&xportar", "Exportar");
  b_Boleto = ToolBar1->AddButton("b_Boleto", "&Boleto", "Boletos dos títulos marcados");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");

  auto* filtro = new ui::Panel("pnlFiltro", Client());
  DBLookupComboBox1 = new ui::ComboBox("DBLookupComboBox1", filtro);
  CheckBox1 = new ui::CheckBox("CheckBox1", "Abertos", filtro);
  CheckBox2 = new ui::CheckBox("CheckBox2", "Liquidados", filtro);
  CheckBox3 = new ui::CheckBox("CheckBox3", "Vencidos", filtro);
  CheckBox1->setChecked(true);
  ComboBox1 = new ui::ComboBox("ComboBox1", filtro);
  ComboBox1->SetItems(kCamposPesquisaTitulo);
  ComboBox2 = new ui::ComboBox("ComboBox2", filtro);
  Word_Search = new ui::Edit("Word_Search", filtro);
  pnlPeriodo = new ui::Panel("pnlPeriodo", filtro);
  edtDataInicial = new ui::Edit("edtDataInicial", pnlPeriodo);
  edtDataFinal = new ui::Edit("edtDataFinal", pnlPeriodo);
  ui::Lay(pnlPeriodo, ui::Row({ui::Chars(edtDataInicial, 10), ui::Caption("lblE", "e"),
                               ui::Chars(edtDataFinal, 10)}));
  // Shares its place with Word_Search; ComboBox1Change shows one or the other, according to the
  // field chosen.
  pnlPeriodo->hide();
  rbMaiusculas = new ui::RadioButton("rbMaiusculas", "&Maiúsculas", filtro);
  rbMinusculas = new ui::RadioButton("rbMinusculas", "Minúsc&ulas", filtro);
  rbIdentico = new ui::RadioButton("rbIdentico", "I&dêntico", filtro);
  rbMaiusculas->setChecked(true);
  B_Pesquisa = new ui::SpeedButton("B_Pesquisa", "Pesquisar", filtro);
  ToggleSwitchFiltros = new ui::CheckBox("ToggleSwitchFiltros", "Opções de filtragem", filtro);
  ui::Lay(filtro,
          ui::Row({ui::Fields({{"lblEmpresa", "Empresa", {ui::Chars(DBLookupComboBox1, 34)}},
                               {"lblSituacao", "Situação", {CheckBox1, CheckBox2, CheckBox3}}}),
                   ui::Fields({{"lblCampo", "Campo", {ui::Chars(ComboBox1, 24)}},
                               {"lblOperador", "Operador", {ui::Chars(ComboBox2, 12)}}}),
                   ui::Grow(
                       ui::Fields({{"lblConteudo", "Conteúdo", {ui::Grow(Word_Search), pnlPeriodo}},
                                   {"lblCaixa", "", {rbMaiusculas, rbMinusculas, rbIdentico}}})),
                   ui::Column({B_Pesquisa, ToggleSwitchFiltros})}));

  grd_TituloReceber = new ui::DBGrid("grd_TituloReceber", Client());
  grd_TituloReceber->SetDataSource(&DS_Titulo_Receber);
  const char* dinheiro = ",0.00;-R$ ,0.00";
  // Bound to the "check" field, which the boleto run and MarcaTodos read. Being a check box column
  // also keeps it out of the sorting in OrdenaColuna.
  ui::GridColumn gerar = Coluna("check", "Gerar", 5, "Boleto");
  gerar.CheckBox = true;
  std::vector<ui::GridColumn> colunas = {
      Coluna("CODIGO_EMPRESA", "Empresa", 7, "", "0"),
      Coluna("CHAVE", "Chave", 10, "", "0"),
      Coluna("CODIGO_ESPECIE", "Esp.", 5),
      Coluna("NUMERO_TITULO", "Número", 14),
      Coluna("CODIGO_CLIENTE", "Cliente", 8, "", "0"),
      Coluna("DESCRICAO_TITULO", "Favorecido", 32),
      Coluna("CIDADE_CLIENTE", "Cidade", 18),
      Coluna("DATA_VENCIMENTO", "Vencimento", 10),
      Coluna("CIFRA", "Moeda", 5),
      Coluna("VALOR", "Valor", 13, "", dinheiro),
      gerar,
      Coluna("GERADO", "Gerado", 6, "Boleto"),
      Coluna("DESCRICAO_ESPECIE_COBRANCA", "Espécie Cobrança", 20, "Boleto"),
      Coluna("VALOR_CANCELADO", "Valor Cancelado", 13, "", dinheiro),
      Coluna("VALOR_RECEBIDO_GRID", "Valor Recebido", 13, "", dinheiro),
      Coluna("VALOR_ATUALIZADO", "Valor Atualizado", 13, "", dinheiro),
      Coluna("DATA_EMISSAO", "Emissão", 10),
      Coluna("CODIGO_TIPO_BAIXA", "Tipo Baixa", 8, "", "0"),
      Coluna("CODIGO_EMPENHO", "Empenho", 10, "", "0"),
      Coluna("DATA_BAIXA", "Liquidacao", 10),
      Coluna("SEQUENCIAL_BORDERO", "Borderô", 8, "", "0"),
      Coluna("NUMERO_ORDEM_VENDA", "No. Ordem Venda", 12, "Ordem Venda"),
      Coluna("NUMERO_REFERENCIA_FRIGORIFICO", "No. Referência Frigorífico", 18, "Ordem Venda"),
      Coluna("NUMERO_REFERENCIA_CLIENTE", "No. Referência Cliente", 18, "Ordem Venda"),
      Coluna("DATA_BAIXA", "", 1)};
  // DATA_BAIXA appears twice: visible at index 19 and hidden at the end for the colour rule to
  // read. Both start as colDATA_BAIXA, so the visible one is renamed. The index counts from 0, and
  // a column added before it means changing the 19.
  colunas.back().Name = "colDATA_BAIXA";
  colunas.back().Visible = false;
  colunas[19].Name = "colLIQUIDACAO";
  grd_TituloReceber->SetColumns(colunas);
  // Open titles: red once overdue, blue otherwise.
  grd_TituloReceber->Model()->OnCellColor = [this](int posicao, int, QColor& texto, QColor&) {
    ui::DataSetModel* m = grd_TituloReceber->Model();
    const int linha = m->RowOfPosition(posicao);
    // A settled title has a DATA_BAIXA and keeps the default colour, as does a position without a
    // row.
    if (linha < 0 || !m->Value(linha, m->ColumnIndex("colDATA_BAIXA")).IsNull()) return;
    const Variant v = m->Value(linha, m->ColumnIndex("colDATA_VENCIMENTO"));
    // The time of day is cut off, so a title due today is not yet overdue. At day 45000.6, today
    // is 45000: a due date of 45000 stays blue and 44999 turns red. A title without a due date is
    // blue.
    const double hoje = std::floor(ui::Env().Now().Value);
    texto = !v.IsNull() && hoje > v.AsDateTime().Value ? QColor(Qt::red) : QColor(Qt::blue);
  };
  grd_TituloReceber->OnDblClick = [this] { B_AlteraClick(); };
  // A "Gerado" cell of a title whose boleto run left problems shows them.
  QObject::connect(grd_TituloReceber, &QAbstractItemView::clicked, this,
                   [this](const QModelIndex& indice) {
                     // The column is looked up by name at each click, so its place in the grid
                     // does not matter. Cells of other columns do nothing here.
                     if (indice.column() == grd_TituloReceber->Model()->ColumnIndex("colGERADO"))
                       RunAction([this] { MostraInconsistencias(); });
                   });
  lblTotais = new ui::Label("lblTotais", "", Client());
  btnSelecionarTodos = new ui::Button("btnSelecionarTodos", "Selecionar Todos", Client());
  btnDesmarcarTodos = new ui::Button("btnDesmarcarTodos", "Desmarcar Todos", Client());
  btnInverterSelecao = new ui::Button("btnInverterSelecao", "Inverter Seleção", Client());
  ui::Lay(Client(), ui::Column({filtro, ui::Grow(grd_TituloReceber),
                                ui::Row({btnSelecionarTodos, btnDesmarcarTodos, btnInverterSelecao,
                                         ui::Grow(lblTotais)})}));

  Q_Titulo_Receber.SQL.SetText(kSqlTituloReceber);
  // The statement without criteria. AbreTitulos hands this text to MontaCriterios each time, so
  // one search's conditions do not pile up on those of the last.
  sql_anterior = Q_Titulo_Receber.SQL.Text();
  GravaEmCache(Q_Titulo_Receber, UPD_Titulo_Receber, ComandosGravacaoTitulo);
  // Runs at each opening, including the reopening after a boleto run or a filter, so locks,
  // formats and totals need no call of their own there.
  Q_Titulo_Receber.AfterOpen = [this](data::DataSet& q) {
    SoLeitura(q, ColunaDaTabela);
    for (const char* campo :
         {"VALOR", "VALOR_CONVERTIDO", "VALOR_CANCELADO", "VALOR_RECEBIDO", "VALOR_LUCRO_PERDA",
          "ABATIMENTO", "DESCONTO", "MULTA", "VALOR_ATUALIZADO", "VALOR_ABERTO",
          "VALOR_RECEBIDO_GRID", "VALOR_TOTAL_CONVERTIDO", "VALOR_ATUALIZADO_DOLAR",
          "VALOR_ABERTO_DOLAR"})
      if (data::Field* f = q.FindField(campo)) f->DisplayFormat = ",0.00";
    // Daily interest and exchange values keep four decimals; two would show a rate such as 0.0333
    // as 0.03.
    for (const char* campo :
         {"MORA_DIARIA", "VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
      if (data::Field* f = q.FindField(campo)) f->DisplayFormat = ",0.0000";
    AtualizaTotais();
  };
  Q_Titulo_Receber.AfterInsert = [this](data::DataSet&) { Q_Titulo_ReceberAfterInsert(); };
  Q_Titulo_Receber.BeforePost = [this](data::DataSet&) { Q_Titulo_ReceberBeforePost(); };
  // Repeats the test of B_ExcluiClick at the dataset itself, so a delete started by other code is
  // held to the same right.
  Q_Titulo_Receber.BeforeDelete = [this](data::DataSet&) {
    if (!VerificaDireito(false, false, true)) Abort();
  };
  Q_Titulo_Receber.AfterPost = [this](data::DataSet&) { Q_Titulo_ReceberAfterPost(); };
  Q_Empresa.SQL.SetText(kSqlEmpresasPermitidas);

  B_Novo->OnClick = [this] { B_NovoClick(); };
  B_Altera->OnClick = [this] { B_AlteraClick(); };
  B_Exclui->OnClick = [this] { B_ExcluiClick(); };
  B_Filtro->OnClick = [this] { B_FiltroClick(); };
  b_exportar->OnClick = [this] { b_exportarClick(); };
  B_Print->OnClick = [this] { B_PrintClick(); };
  b_Boleto->OnClick = [this] { RunAction([this] { b_BoletoClick(); }); };
  B_Sair->OnClick = [this] { Close(); };
  B_Pesquisa->OnClick = [this] { B_PesquisaClick(); };
  ui::ClickOnEnter(Word_Search, B_Pesquisa);
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  QObject::connect(f9, &QShortcut::activated, this,
                   [this] { RunAction([this] { B_PesquisaClick(); }); });
  for (ui::CheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) {
    // clicked comes only from the user, so the setChecked in SituacaoClick does not call the
    // handler again.
    QObject::connect(c, &QCheckBox::clicked, this, [this, c] { SituacaoClick(c); });
  }
  // Qt sends activated for a choice by the user, not for an index set in code. That is why
  // FormShow calls ComboBox1Change after selecting the first field.
  QObject::connect(ComboBox1, qOverload<int>(&QComboBox::activated), this,
                   [this](int) { ComboBox1Change(); });
  QObject::connect(DBLookupComboBox1, qOverload<int>(&QComboBox::activated), this, [this](int) {
    RunAction([this] {
      // Only the company changes. The other criteria stay those last put in Filtro, even if the
      // boxes on the screen have been altered since.
      Filtro.Empresa = EmpresaSelecionada();
      AbreTitulos();
    });
  });
  // The argument is the mark to set: 1 marks, 0 unmarks and a negative value inverts each row.
  QObject::connect(btnSelecionarTodos, &QPushButton::clicked, this, [this] { MarcaTodos(1); });
  QObject::connect(btnDesmarcarTodos, &QPushButton::clicked, this, [this] { MarcaTodos(0); });
  QObject::connect(btnInverterSelecao, &QPushButton::clicked, this, [this] { MarcaTodos(-1); });
  grd_TituloReceber->OnTitleClick = [this](int coluna) {
    const Qt::KeyboardModifiers teclas = QGuiApplication::keyboardModifiers();
    // Ctrl is tested before Shift, so with both held the column is taken out of the order. With
    // neither, the clicked column becomes the only one.
    const CliqueOrdenacao clique = teclas & Qt::ControlModifier ? CliqueOrdenacao::Retira
                                   : teclas & Qt::ShiftModifier ? CliqueOrdenacao::Acrescenta
                                                                : CliqueOrdenacao::Sozinha;
    RunAction([this, coluna, clique] { OrdenaColuna(coluna, clique); });
  };

  Q_Empresa.Open();
  std::vector<std::string> nomes;
  // Codes and names are added in the same pass, so position i of the box stands for empresas_[i].
  // EmpresaSelecionada relies on this; a name skipped or sorted on its own would select the wrong
  // company.
  for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next()) {
    empresas_.push_back(Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat());
    nomes.push_back(Q_Empresa.FieldByName("RAZAO_SOCIAL").AsString());
  }
  Q_Empresa.Close();
  DBLookupComboBox1->SetItems(nomes);
  // Starts on the company with code 0, if the user's list has one. EmpresaSelecionada also gives 0
  // when nothing is selected, so both cases filter alike.
  for (size_t i = 0; i < empresas_.size(); ++i)
    if (empresas_[i] == 0) DBLookupComboBox1->SetItemIndex(static_cast<int>(i));
  // RelacionaTitulosNota later links the titles listed under key 33, so that list is reset before
  // the form comes into use.
  LimpaClausulaIn(conn_, 33);
  F_Detalhe = new TF_Titulo_Receber_Novo_Detalhe(conn_, *this, this);
  OnShow = [this] { FormShow(); };
}

TF_Titulo_Receber_Novo::~TF_Titulo_Receber_Novo() {
  // The linking happens when the form goes, and only if vSeqNotaSaida was given an invoice key. An
  // exception leaving a destructor would end the program, hence the guard around database work.
  if (vSeqNotaSaida > 0) ui::Guard([this] { RelacionaTitulosNota(); });
  DestroyControls();
}

// Links the titles collected under key 33 of KAPRO.CLAUSULA_IN to the invoice in vSeqNotaSaida.
// The keys are read into memory and the cursor closed before the first link is written, so reading
// and writing do not overlap on the connection.
void TF_Titulo_Receber_Novo::RelacionaTitulosNota() {
  // Inside a caller's transaction the links join it.
  std::optional<db::Transaction> tx;
  if (!conn_.InTransaction()) tx.emplace(conn_);
  // The EXISTS drops listed keys that have no row in TITULO_RECEBER, since a key can be drawn for
  // a title that is then never saved.
  auto titulos = conn_.Prepare(
      "SELECT C.NUMERO FROM KAPRO.CLAUSULA_IN C WHERE C.CHAVE = 33 AND EXISTS (SELECT 1 "
      "FROM KAPRO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = C.NUMERO)");
  titulos->Execute();
  std::vector<Variant> chaves;
  while (titulos->Next()) chaves.push_back(titulos->Value(0));
  titulos->Close();
  for (const Variant& titulo : chaves)
    RelacionaTituloNota(conn_, titulo, Variant(vSeqNotaSaida), Variant::Null(), false);
  // tx is empty when a caller's transaction was joined; committing is then left to that caller. An
  // exception in the loop skips this line, so a partial set of links is not committed here.
  if (tx) tx->Commit();
}

// Brings the screen back to its starting state at each showing: no sort order, first search field,
// today's period and filter options off. It then runs the first search, so the form opens with
// rows.
void TF_Titulo_Receber_Novo::FormShow() {
  vSelecao = false;
  OrdenacaoCxGrid.clear();
  ColunasOrdenadas.clear();
  ComboBox1->SetItemIndex(0);
  ComboBox1Change();
  // The period starts from the database server's date, not the workstation's. ComboBox1Change
  // fills these boxes only when the period field is chosen, so they get a value here as well.
  const std::string hoje = FormatDateTime("dd/mm/yyyy", DataServidor(conn_));
  edtDataInicial->SetText(hoje);
  edtDataFinal->SetText(hoje);
  ToggleSwitchFiltros->setChecked(false);
  const Variant plano = LeConfiguracao(conn_, "PLANO_CONTAS_UNIFICADO");
  // A missing setting counts as 0, the chart that is not unified. The value decides the caption of
  // the CODIGO_EMPENHO column just below.
  plano_contas_unificado = plano.IsNullOrEmpty() ? 0 : static_cast<int>(plano.AsInteger());
  // Before the search, so the grid is not reset again over the rows it opens.
  std::vector<ui::GridColumn> colunas = grd_TituloReceber->Model()->Columns();
  for (ui::GridColumn& c : colunas)
    if (c.Name == "colCODIGO_EMPENHO")
      c.Caption = plano_contas_unificado != 0 ? "Conta Contábil" : "Empenho";
  grd_TituloReceber->SetColumns(std::move(colunas));
  B_PesquisaClick();
  setWindowState(windowState() | Qt::WindowMaximized);
}

double TF_Titulo_Receber_Novo::EmpresaSelecionada() const {
  const int i = DBLookupComboBox1->ItemIndex();
  // An index of -1 or beyond the list gives 0 instead of reading outside the vector.
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[static_cast<size_t>(i)] : 0;
}

// Fits the operator list and the input to the chosen field. Text typed for the previous field is
// cleared, since it would rarely suit the new one, and the operator goes back to the first because
// the lists differ.
void TF_Titulo_Receber_Novo::ComboBox1Change() {
  const int campo = ComboBox1->ItemIndex();
  Word_Search->clear();
  ComboBox2->SetItems(OperadoresCampo(campo));
  ComboBox2->SetItemIndex(0);
  const bool periodo = campo == kCampoPeriodo;
  Word_Search->setVisible(!periodo);
  pnlPeriodo->setVisible(periodo);
  if (periodo) {
    const std::string hoje = FormatDateTime("dd/mm/yyyy", DataServidor(conn_));
    edtDataInicial->SetText(hoje);
    edtDataFinal->SetText(hoje);
  }
}

void TF_Titulo_Receber_Novo::OrdenaColuna(int coluna, CliqueOrdenacao clique) {
  const auto& cols = grd_TituloReceber->Model()->Columns();
  // A click outside the columns or on a check box column leaves order and list as they are.
  if (coluna < 0 || coluna >= static_cast<int>(cols.size()) ||
      cols[static_cast<size_t>(coluna)].CheckBox)
    return;
  // The order is kept by field name, not by grid position. The clause goes to OrdenacaoCxGrid,
  // from which AbreTitulos copies it into Filtro, so it also holds for later searches until the
  // form is shown again.
  OrdenaPorColuna(ColunasOrdenadas, cols[static_cast<size_t>(coluna)].FieldName, clique);
  OrdenacaoCxGrid = ClausulaOrdenacao(ColunasOrdenadas);
  AbreTitulos();
}

void TF_Titulo_Receber_Novo::SituacaoClick(ui::CheckBox* clicada) {
  // One situation at least stays ticked. Unticking "Abertos" as the last one ticks "Liquidados";
  // unticking "Liquidados" or "Vencidos" as the last one ticks "Abertos".
  if (CheckBox1->isChecked() || CheckBox2->isChecked() || CheckBox3->isChecked()) return;
  (clicada == CheckBox1 ? CheckBox2 : CheckBox1)->setChecked(true);
}

// Copies the whole screen into Filtro and opens the list. Changes to the boxes take effect here
// and not while they are being made, apart from the company box, which searches at once.
void TF_Titulo_Receber_Novo::B_PesquisaClick() {
  // The adjusted text is written back to the box, so the user sees the value that is really
  // searched.
  if (ComboBox1->ItemIndex() == kCampoBoletoGerado)
    Word_Search->SetText(NormalizaBoletoGerado(RetiraEspacos(Word_Search->Text())));
  Filtro.Empresa = EmpresaSelecionada();
  // A single key placed in Filtro earlier is not carried into a search made from the screen.
  Filtro.Chave = 0;
  Filtro.Aberto = CheckBox1->isChecked();
  Filtro.Liquidado = CheckBox2->isChecked();
  Filtro.Vencido = CheckBox3->isChecked();
  Filtro.Campo = ComboBox1->ItemIndex();
  Filtro.Operador = ComboBox2->Text();
  Filtro.Texto = Word_Search->Text();
  Filtro.CaixaTexto = CaixaEscolhida(*rbMaiusculas, *rbMinusculas);
  // The dates are read only for the period field. For any other field DataInicial and DataFinal
  // keep their former values, and the hidden boxes are not parsed.
  if (Filtro.Campo == kCampoPeriodo) {
    Filtro.DataInicial = StrToDate(edtDataInicial->Text());
    Filtro.DataFinal = StrToDate(edtDataFinal->Text());
  }
  AbreTitulos();
}

// Single way from Filtro to an open list, used by searches, sorting, the company box and the
// report. It starts again from sql_anterior, so a statement set by B_FiltroClick lasts until the
// next call.
void TF_Titulo_Receber_Novo::AbreTitulos() {
  vSelecao = false;
  Filtro.Ordenacao = OrdenacaoCxGrid;
  Q_Titulo_Receber.Close();
  try {
    MontaCriterios(conn_, Q_Titulo_Receber, sql_anterior, Filtro);
    Q_Titulo_Receber.Open();
  } catch (...) {
    // A statement that fails leaves the list closed and the totals recomputed for that state, so
    // old figures do not stay on screen. The error then goes on to the caller, and the buttons
    // keep their former state.
    Q_Titulo_Receber.Close();
    AtualizaTotais();
    throw;
  }
  // Rights are read at each opening, so a change to them reaches the buttons with the next search.
  const Restricoes r = LeRestricoes(&conn_);
  const bool linha = !Q_Titulo_Receber.IsEmpty();
  B_Novo->setEnabled(!r.NO_Insert);
  // The button stays usable without the update right. Its caption turns to "Visualiza", and
  // B_AlteraClick then opens the title for viewing.
  B_Altera->setEnabled(linha);
  B_Altera->setText(r.NO_Update ? "&Visualiza" : "&Altera");
  B_Exclui->setEnabled(linha && !r.NO_Delete);
}

// Sums the rows of the open dataset. AfterOpen covers searches; the edit buttons call it
// themselves, because a row changed in place does not reopen the query.
void TF_Titulo_Receber_Novo::AtualizaTotais() {
  const TotaisTitulos t = SomaTitulos(Q_Titulo_Receber);
  lblTotais->setText(QString::fromStdString(
      "Títulos: " + FormatFloat("0", t.Quantidade) + "    Valor: " + FormatFloat(",0.00", t.Valor) +
      "    Recebido: " + FormatFloat(",0.00", t.Recebido) +
      "    Atualizado: " + FormatFloat(",0.00", t.Atualizado)));
}

// Tests only the rights whose flag is set: with (true, false, false) a missing update right does
// not matter. It shows the message and returns false but stops nothing, so a dataset event has to
// call Abort on false.
bool TF_Titulo_Receber_Novo::VerificaDireito(bool inserir, bool alterar, bool excluir) {
  const Restricoes r = LeRestricoes(&conn_);
  if ((inserir && r.NO_Insert) || (alterar && r.NO_Update) || (excluir && r.NO_Delete)) {
    ExibeMensagem(kSemDireito, TtipoMensagem::alerta);
    return false;
  }
  return true;
}

void TF_Titulo_Receber_Novo::B_NovoClick() {
  if (!VerificaDireito(true, false, false)) return;
  // The new row is inserted into the list's own dataset, which therefore has to be open, even
  // after a search that failed.
  if (!Q_Titulo_Receber.Active()) AbreTitulos();
  // Enabled for a new title; B_AlteraClick disables it before showing an existing one.
  F_Detalhe->b_parcela->setEnabled(true);
  F_Detalhe->NovoRegistro(Q_Titulo_Receber);
  AtualizaTotais();
}

// Also reached by a double click on the grid, where no button state protects it, so it tests for
// an open and filled list itself. The right is read again and not taken from the caption.
void TF_Titulo_Receber_Novo::B_AlteraClick() {
  if (!Q_Titulo_Receber.Active() || Q_Titulo_Receber.IsEmpty()) return;
  F_Detalhe->b_parcela->setEnabled(false);
  if (LeRestricoes(&conn_).NO_Update) {
    F_Detalhe->ConsultaRegistro(Q_Titulo_Receber);
  } else {
    F_Detalhe->AlteraRegistro(Q_Titulo_Receber);
  }
  AtualizaTotais();
}

void TF_Titulo_Receber_Novo::B_ExcluiClick() {
  if (!Q_Titulo_Receber.Active() || Q_Titulo_Receber.IsEmpty()) return;
  if (!VerificaDireito(false, false, true)) return;
  F_Detalhe->ExcluiRegistro(Q_Titulo_Receber);
  AtualizaTotais();
}

// Lets the global filter dialog rewrite the current statement, then opens the result in the same
// dataset. The filter works on what is listed now, so it narrows the search already made.
void TF_Titulo_Receber_Novo::B_FiltroClick() {
  if (!Q_Titulo_Receber.Active()) return;
  const std::string atual = Q_Titulo_Receber.SQL.Text();
  std::unique_ptr<TF_FiltroGlobal> filtro(ui::CreateForm<TF_FiltroGlobal>(nullptr));
  filtro->SQL_MAINTABLE = atual;
  const std::string novo = filtro->Filtro(Q_Titulo_Receber, false);
  // The values are copied because the dialog that holds them is destroyed on the next line.
  const std::vector<ParametroFiltro> parametros = filtro->ParametersValues;
  filtro.reset();
  // An empty statement, or one that equals the current one apart from outer blanks and letter
  // case, keeps the list open as it is, without a new query.
  if (novo.empty() || QString::fromStdString(novo).trimmed().compare(
                          QString::fromStdString(atual).trimmed(), Qt::CaseInsensitive) == 0)
    return;
  Q_Titulo_Receber.Close();
  Q_Titulo_Receber.SQL.SetText(novo);
  // Values are matched to parameters by name and not by position. The inner loop does not stop at
  // the first match, so a name that occurs more than once gets its value at each place.
  for (const ParametroFiltro& p : parametros)
    for (int i = 0; i < Q_Titulo_Receber.ParamCount(); ++i) {
      data::Param& destino = Q_Titulo_Receber.GetParams()[i];
      if (destino.Name() != p.Nome) continue;
      destino.DataType = static_cast<data::FieldType>(p.Tipo);
      // The type is set before the value, as the dialog reported it.
      destino.SetValue(p.Valor);
    }
  Q_Titulo_Receber.Open();
  AtualizaTotais();
}

// True only while the current row shows no boleto and has stored problems. Once GERADO is no
// longer "Não", older messages are not offered.
bool TF_Titulo_Receber_Novo::TemInconsistencias() {
  return Q_Titulo_Receber.Active() && !Q_Titulo_Receber.IsEmpty() &&
         Q_Titulo_Receber.FieldByName("GERADO").AsString() == "Não" &&
         Q_Titulo_Receber.FieldByName("QTDE_INCONSISTENCIAS").AsInteger() > 0;
}

void TF_Titulo_Receber_Novo::MostraInconsistencias() {
  if (!TemInconsistencias()) return;
  TF_Titulo_Receber_Inconsistencias dialogo(
      conn_, Q_Titulo_Receber.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat(), this);
  dialogo.ShowModal();
}

// Refuses a title in two places: a stored row, which the "Gerado" cell shows later, and an entry
// in Boletos.Recusas for the message at the end of the run.
void TF_Titulo_Receber_Novo::InsereInconsistencia(double titulo, const std::string& mensagem) {
  conn_.ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEB_INCONSISTENCIA (ID_TITULO_RECEB_INCONSISTENCIA, "
      "SEQUENCIAL_TITULO_RECEBER, MENSAGEM) VALUES "
      "(KAPRO_FIN.SQ_TITULO_RECEB_INCONSISTENCIA.NEXTVAL, :T, :M)",
      {Variant(titulo), Variant(mensagem)});
  ContaRecusa(titulo, mensagem);
}

// Takes failures met while a boleto is printed or viewed; it is also the callback that
// b_BoletoClick puts in Boletos. Both branches tell the user, and only a title without a boleto
// gets a stored row.
void TF_Titulo_Receber_Novo::RegistraFalha(double titulo, const std::string& mensagem) {
  // A title keeps the boleto it has: a failed print or view of it is told, not stored.
  if (conn_
          .SelectValue("SELECT 1 FROM KAPRO_FIN.TITULO_RECEBER_BOLETO WHERE "
                       "SEQUENCIAL_TITULO_RECEBER = :T LIMIT 1",
                       {Variant(titulo)})
          .IsNullOrEmpty())
    InsereInconsistencia(titulo, mensagem);
  else
    ContaRecusa(titulo, mensagem);
}

void TF_Titulo_Receber_Novo::ContaRecusa(double titulo, const std::string& mensagem) {
  const std::string numero = conn_
                                 .SelectValue(
                                     "SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER WHERE "
                                     "SEQUENCIAL_TITULO_RECEBER = :T",
                                     {Variant(titulo)})
                                 .AsString();
  // The title's number is put in front unless the message already starts with "Título ". For title
  // 123, "Conta inválida" becomes "Título 123: Conta inválida".
  Boletos.Recusas.push_back(mensagem.starts_with("Título ") ? mensagem
                                                            : "Título " + numero + ": " + mensagem);
}

// Clears the title's problems from earlier runs and makes the first two checks. The checks read
// the dataset's current row, so the caller has to be standing on the row of `titulo`. The delete
// comes first: afterwards the table holds only what this run finds.
bool TF_Titulo_Receber_Novo::TituloAptoBoleto(double titulo) {
  conn_.ExecSQL(
      "DELETE FROM KAPRO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(titulo)});
  const data::DataSet& q = Q_Titulo_Receber;
  // An empty collection type differs from "CO" too, so a title without one is refused here.
  if (q.FieldByName("TIPO_COBRANCA").AsString() != "CO") {
    InsereInconsistencia(titulo,
                         "Somente é permitido gerar boletos para títulos de Espécie Cobrança do "
                         "Tipo Cobrança!");
    return false;
  }
  if (!q.FieldByName("DATA_BAIXA").IsNull()) {
    InsereInconsistencia(titulo, "Não é permitido gerar boleto de títulos liquidados!");
    return false;
  }
  return true;
}

// Issues boletos for the marked titles that have none. Invoice and account problems of a title are
// both recorded before it is skipped, so the user learns of them in one run. The first accepted
// title opens the dialog, and the following ones repeat its choices.
void TF_Titulo_Receber_Novo::GeraBoletosNovos() {
  data::DataSet& q = Q_Titulo_Receber;
  // One dialog object serves the whole loop, so Repete works on the object the user has already
  // filled in.
  TF_Titulo_Receber_Novo_Detalhe_Boleto dialogo(conn_, &Boletos, this);
  for (q.First(); !q.Eof(); q.Next()) {
    if (q.FieldByName("check").AsInteger() != 1 || q.FieldByName("QTDE_BOLETOS").AsInteger() != 0)
      continue;
    const double titulo = q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
    if (!TituloAptoBoleto(titulo)) continue;
    bool recusado = false;
    const std::string nota = NotaNaoAutorizada(conn_, titulo);
    if (!nota.empty()) {
      InsereInconsistencia(titulo, "Só é possível visualizar o boleto se a Nota Fiscal " + nota +
                                       " estiver Autorizada!");
      recusado = true;
    }
    // These two conditions are thrown outside the try below, so they end the whole run and not
    // just this title. The exception passes through b_BoletoClick, which reopens the list before
    // handing it on.
    if (PossuiHistoricoRecebimento(conn_, titulo)) throw Exception(kTituloComRecebimento);
    if (ValorModificadoPorInstrucao(conn_, titulo)) throw Exception(kValorTituloModificado);
    const double conta = q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsFloat();
    if (conta <= 0) {
      InsereInconsistencia(titulo, "Não foi informado a Conta Corrente no Título a Receber!");
      Boletos.ErroHomologacao = false;
      recusado = true;
    } else {
      const double correspondente = q.FieldByName("SEQ_CONTA_CORRESPONDENTE").AsFloat();
      const double especie = q.FieldByName("ID_ESPECIE_COBRANCA").AsFloat();
      const std::string numero = q.FieldByName("NUMERO_CONTA").AsString();
      // The approval is looked up for the correspondent account when there is one. With account 10
      // and correspondent 25 it is 25 that counts; with correspondent 0 it is 10.
      if (!BoletoHomologado(conn_, numero, false, correspondente > 0 ? correspondente : conta,
                            especie)) {
        // Remembered for the end of the run, where BoletosMarcados prints the divergence report.
        Boletos.ErroHomologacao = true;
        recusado = true;
        InsereInconsistencia(
            titulo, "ATENÇÃO: Não está homologada a impressão de boleto para a conta \" " + numero +
                        " \", espécie de cobrança " + FormatFloat("00000", especie) +
                        " e não será possível a emissão do boleto, por favor, contacte o "
                        "administrador do sistema!");
      }
    }
    if (recusado) continue;
    dialogo.ImpressaoBoletoPelaTelaTituloReceber = true;
    dialogo.setSequencialTitulo(titulo);
    try {
      if (!Boletos.MostrouTelaImpressaoBoleto) {
        // Set before the dialog opens, so a failure inside it does not bring the dialog up again:
        // the next title goes to Repete.
        Boletos.MostrouTelaImpressaoBoleto = true;
        dialogo.FormShow();
        dialogo.HabilitaDesabilitaComponentes(Boletos.BoletosNovos > 0);
        dialogo.ShowModal();
      } else {
        dialogo.Repete(Boletos);
      }
    } catch (const std::exception& e) {
      // A failure costs only its own title; the loop goes on with the next marked one.
      InsereInconsistencia(titulo, e.what());
    }
  }
}

// Counts the marked titles, asks for confirmation, runs both passes and reopens the list. The
// refusals are shown last, in one message.
void TF_Titulo_Receber_Novo::b_BoletoClick() {
  data::DataSet& q = Q_Titulo_Receber;
  if (!q.Active()) return;
  int marcados = 0, semBoleto = 0;
  for (q.First(); !q.Eof(); q.Next())
    if (q.FieldByName("check").AsInteger() == 1) {
      ++marcados;
      // Titles without a boleto are counted apart: this number decides whether the issuing pass
      // runs, and it is handed to the dialog to set its controls.
      if (q.FieldByName("QTDE_BOLETOS").AsInteger() == 0) ++semBoleto;
    }
  if (marcados == 0) {
    ui::MessageDlg("Nenhum título foi selecionado.", ui::MsgDlgType::Warning,
                   {ui::ModalResult::Ok});
    return;
  }
  // One letter makes the plural throughout. Three marked titles give "Confirma a geração dos
  // boletos dos Títulos selecionados?", one gives the singular.
  const std::string s = marcados >= 2 ? "s" : "";
  if (ui::MessageDlg("Confirma a geração do" + s + " boleto" + s + " do" + s + " Título" + s +
                         " selecionado" + s + "?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  q.DisableControls();
  // A fresh state drops the previous run's refusals, approval flag and dialog choices. It has to
  // come before the callback and the count, which would otherwise be wiped.
  Boletos = ExecucaoBoletos{};
  Boletos.BoletosNovos = semBoleto;
  Boletos.InsereInconsistencia = [this](double t, const std::string& m) { RegistraFalha(t, m); };
  // Reopening reads the boleto counts again with the same statement, so search and filter stay. It
  // also ends the DisableControls above, which is why the failure path has to call it too.
  const auto reabre = [&q] {
    q.Close();
    q.Open();
    q.EnableControls();
  };
  try {
    BoletosMarcados();
  } catch (...) {
    reabre();
    throw;
  }
  reabre();
  // The titles left without a boleto say why, as a single title's refusal does.
  if (!Boletos.Recusas.empty()) {
    std::string texto;
    for (const std::string& r : Boletos.Recusas) texto += (texto.empty() ? "" : "\n") + r;
    ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  }
}

// Two passes over the marked titles: first those without a boleto, then those that have one. The
// dialog's state in Boletos is shared, so a dialog shown in the first pass is not shown again in
// the second.
void TF_Titulo_Receber_Novo::BoletosMarcados() {
  data::DataSet& q = Q_Titulo_Receber;
  if (Boletos.BoletosNovos > 0) GeraBoletosNovos();
  // The stored boletos of the other marked titles (those issued above still read 0 here).
  for (q.First(); !q.Eof(); q.Next()) {
    if (q.FieldByName("check").AsInteger() != 1 || q.FieldByName("QTDE_BOLETOS").AsInteger() == 0)
      continue;
    const double titulo = q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
    try {
      // Inside the try, so a database error in the checks is recorded for this title and does not
      // end the run.
      if (!TituloAptoBoleto(titulo)) continue;
      // Reached when no title of the first pass came to the dialog. Here the flag is set only
      // after the dialog closes, so if it fails, the next title shows it again.
      if (!Boletos.MostrouTelaImpressaoBoleto) {
        TF_Titulo_Receber_Novo_Detalhe_Boleto dialogo(conn_, &Boletos, this);
        dialogo.ImpressaoBoletoPelaTelaTituloReceber = true;
        dialogo.setSequencialTitulo(titulo);
        dialogo.FormShow();
        dialogo.HabilitaDesabilitaComponentes(Boletos.BoletosNovos > 0);
        dialogo.ShowModal();
        Boletos.MostrouTelaImpressaoBoleto = true;
      } else {
        TF_eDocImpressaoBoleto emissor(conn_);
        emissor.ImpressaoBoletoPelaTelaTituloReceber = true;
        // Taken from the row, because the list may hold titles of more than one company.
        emissor.Empresa = q.FieldByName("CODIGO_EMPRESA").AsFloat();
        // The dialog's choice applies to the remaining titles: "V" passes true, anything else
        // false.
        emissor.ImprimeBoletoGerado(titulo, Boletos.ImprimeVisualiza == "V");
      }
    } catch (const std::exception& e) {
      RegistraFalha(titulo, e.what());
    }
  }
  // Printed once, after both passes, however many titles set the flag.
  if (Boletos.ErroHomologacao) {
    TF_Rel_DivergenciaHomologacao relatorio(conn_, this);
    relatorio.Pr_ImprimeDivergenciaHomologacao();
  }
}

// Goes through the rows with real edits and posts, so the dataset's events fire for each. Controls
// are disabled meanwhile to keep the grid from following the cursor, and the list ends on its
// first row.
void TF_Titulo_Receber_Novo::MarcaTodos(int modo) {
  if (!Q_Titulo_Receber.Active()) return;
  Q_Titulo_Receber.DisableControls();
  for (Q_Titulo_Receber.First(); !Q_Titulo_Receber.Eof(); Q_Titulo_Receber.Next()) {
    // Set again for each row, because AfterPost puts it back to false. Without it BeforePost could
    // run the checks of a save on a mere mark.
    vSelecao = true;
    data::Field& marca = Q_Titulo_Receber.FieldByName("check");
    // A mode of 1 or 0 is the new mark itself. With -1 a mark of 0 becomes 1, and any other value
    // becomes 0.
    const int novo = modo >= 0 ? modo : (marca.AsInteger() == 0 ? 1 : 0);
    Q_Titulo_Receber.Edit();
    marca.SetAsFloat(novo);
    Q_Titulo_Receber.Post();
  }
  // The marks live in the cache only: nothing is written.
  Q_Titulo_Receber.CommitUpdates();
  Q_Titulo_Receber.First();
  Q_Titulo_Receber.EnableControls();
}

// Prints the list as it stands in the dataset. The heading takes situation and company from the
// boxes on the screen, not from Filtro.
void TF_Titulo_Receber_Novo::B_PrintClick() {
  CabecalhoTitulos cabecalho;
  cabecalho.Abertos = CheckBox1->isChecked();
  cabecalho.Liquidados = CheckBox2->isChecked();
  cabecalho.Vencidos = CheckBox3->isChecked();
  cabecalho.Empresa = DBLookupComboBox1->Text();
  cabecalho.Usuario = RetiraEspacos(UsuarioBanco(conn_));
  // The report follows the grid's order.
  if (!OrdenacaoCxGrid.empty() || !Q_Titulo_Receber.Active()) AbreTitulos();
  // Read once and kept for the life of the form. It is loaded before the report is built because
  // the report's callback dereferences it.
  if (!logotipo_) logotipo_ = LogotipoEmpresa(conn_);
  TRelatorioTitulos relatorio(Q_Titulo_Receber, cabecalho, [this] { return *logotipo_; });
  TCF_Preview7 preview(this);
  preview.Execute(relatorio);
}

// Writes a manual title's report only when GeraArquivo is 1; other values do nothing. The logo is
// fetched when the report asks for it and then kept for B_PrintClick as well.
void TF_Titulo_Receber_Novo::GeraRelatorio(double Chave, TDateTime Data, int GeraArquivo) {
  if (GeraArquivo != 1) return;
  GravaRelatorioTituloManual(conn_, Chave, Data, [this] {
    if (!logotipo_) logotipo_ = LogotipoEmpresa(conn_);
    return *logotipo_;
  });
}

void TF_Titulo_Receber_Novo::b_exportarClick() {
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Save;
  const auto arquivo = ui::Dialogs().ChooseFile(pedido);
  // Cancelling the file dialog ends the export without a message, while a blank name is reported
  // as an error.
  if (!arquivo) return;
  if (RetiraEspacos(*arquivo).empty()) {
    ExibeMensagem("ATENÇÃO: Escolha um arquivo de saída válido !", TtipoMensagem::erro);
    return;
  }
  if (!Q_Titulo_Receber.Active() || Q_Titulo_Receber.IsEmpty()) {
    ExibeMensagem("Não há dados para serem gerados !", TtipoMensagem::informacao);
    return;
  }
  ExportaCSV(*arquivo);
  ExibeMensagem("Arquivo gerado !", TtipoMensagem::informacao);
}

void TF_Titulo_Receber_Novo::ExportaCSV(const std::string& arquivo) {
  std::string nome = arquivo;
  // The test ignores case: "lista.CSV" stays, "lista" becomes "lista.csv" and "lista.txt" becomes
  // "lista.txt.csv". The length is tested first because size() - 4 would wrap round for a shorter
  // name.
  if (nome.size() < 4 ||
      QString::fromStdString(nome.substr(nome.size() - 4)).toLower().toStdString() != ".csv")
    nome += ".csv";
  // The captions stand in the same order as the 15 values of each row below; a column added to one
  // has to be added to the other.
  std::string texto =
      "Empresa ,Chave ,Espécie ,Titulo ,Descrição ,Cliente ,Empenho ,Emissão ,Vencimento "
      ",Vencimento Original ,Valor ,Data Baixa ,Valor Baixa ,Tipo Baixa, Espécie Cobrança \r\n";
  auto campo = [this](const char* c) {
    return CampoCSV(Q_Titulo_Receber.FieldByName(c).AsString());
  };
  auto data = [this](const char* c) {
    const data::Field& f = Q_Titulo_Receber.FieldByName(c);
    // A null date gives an empty field, so the columns after it keep their places.
    return f.IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", f.AsDateTime());
  };
  // The comma separates the fields, so amounts are written with a point and no thousands
  // separator: 1234.5 goes out as 1234.50 and needs no quotes.
  FormatSettings ponto;
  ponto.DecimalSeparator = '.';
  auto valor = [this, &ponto](const char* c) {
    return FormatFloat("0.00", Q_Titulo_Receber.FieldByName(c).AsFloat(), ponto);
  };
  Q_Titulo_Receber.DisableControls();
  for (Q_Titulo_Receber.First(); !Q_Titulo_Receber.Eof(); Q_Titulo_Receber.Next()) {
    texto += campo("CODIGO_EMPRESA") + "," + campo("CHAVE") + "," + campo("CODIGO_ESPECIE") + "," +
             campo("NUMERO_TITULO") + "," + campo("DESCRICAO_TITULO") + "," +
             campo("CODIGO_CLIENTE") + "," + campo("CODIGO_EMPENHO") + "," + data("DATA_EMISSAO") +
             "," + data("DATA_VENCIMENTO") + "," + data("DATA_VENCIMENTO_ORIGINAL") + "," +
             valor("VALOR") + "," + data("DATA_BAIXA") + "," + valor("VALOR_RECEBIDO") + "," +
             campo("CODIGO_TIPO_BAIXA") + ", " + campo("DESCRICAO_ESPECIE_COBRANCA") + "\r\n";
  }
  Q_Titulo_Receber.First();
  Q_Titulo_Receber.EnableControls();
  // The text is built in full before this single write, so an error while reading the rows leaves
  // no half-written file.
  WriteAnsiText(nome, texto);
}

// Gives a new title its key and defaults before the user sees it. They are plain field values, so
// the detail form and other callers can replace them before the post, where BeforePost checks the
// result.
void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterInsert() {
  data::DataSet& q = Q_Titulo_Receber;
  // The key is drawn at insertion and not at saving, so it is known while the title is still being
  // edited. Both key columns carry the same value.
  q.FieldByName("CHAVE").SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIN.SQ_TITULO_RECEBER"));
  q.FieldByName("SEQUENCIAL_TITULO_RECEBER").SetValue(q.FieldByName("CHAVE").Value());
  // Code 0 in the company box is no company to save under, so the session's company is taken
  // instead; with company 3 selected the title gets 3. The same code goes to CODIGO_EMPRESA_LOCAL.
  const double empresa =
      EmpresaSelecionada() != 0 ? EmpresaSelecionada() : EmpresaAtual(conn_).AsFloat();
  q.FieldByName("CODIGO_EMPRESA").SetAsFloat(empresa);
  q.FieldByName("CODIGO_EMPRESA_LOCAL").SetAsFloat(empresa);
  if (F_Nota_Faturada == nullptr)
    q.FieldByName("RAZAO_SOCIAL_EMPRESA_ORIGEM")
        .SetValue(BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "",
                                  Variant(empresa)));
  // Origin "D" goes with MANUAL 1, the pairing that BeforePost works out again on insertion. It is
  // also the origin for which habilitarDataEmissao can allow the issue date to be changed.
  q.FieldByName("ORIGEM").SetAsString("D");
  q.FieldByName("MANUAL").SetAsFloat(1);
  q.FieldByName("SITUACAO_APROVACAO").SetAsString("P");
  q.FieldByName("DESCRICAO_SITUACAO_APROVACAO").SetAsString("Pendente");
  q.FieldByName("CODIGO_INDICE")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "CODIGO_INDICE", "CODIGO_EMPRESA", "",
                                Variant(empresa)));
  // Only the day is stored; the time would count against comparisons with whole days.
  q.FieldByName("DATA_EMISSAO").SetAsDateTime(TDateTime(std::floor(ui::Env().Now().Value)));
  // The highest species code is proposed, and its description is looked up from the same value so
  // that the two agree.
  const Variant especie =
      conn_.SelectValue("SELECT MAX(CODIGO_ESPECIE) FROM KAPRO_FIN.ESPECIE_TITULO");
  q.FieldByName("CODIGO_ESPECIE").SetValue(especie);
  q.FieldByName("DESCRICAO_ESPECIE_TITULO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE",
                                "", especie));
  q.FieldByName("VALOR_FECHAMENTO_CAMBIO").SetAsFloat(0);
  q.FieldByName("CIFRA_MOEDA_NACIONAL").SetValue(CifraMoedaNacional(conn_));
  q.FieldByName("NUMERO_TITULO_BANCO").SetAsString(".");
  // Starts as 0 and not null, so the row counts as unmarked until the user ticks it.
  q.FieldByName("check").SetAsFloat(0);
}

// Checks a title and fills in its derived fields before it is saved. Each refusal shows its
// message and calls Abort, which keeps the record from being posted. Rights and locked fields come
// first, then species, ledger account and cost object, bank account, advance, entities and issue
// date. Fields filled before a refusal keep their new values.
void TF_Titulo_Receber_Novo::Q_Titulo_ReceberBeforePost() {
  data::DataSet& q = Q_Titulo_Receber;
  // Posts made by MarcaTodos pass without checks.
  if (vSelecao) return;
  data::Field& marca = q.FieldByName("check");
  // Ticking a single row in the grid also posts. An edit whose mark differs from its old value is
  // taken as a tick, so the checks below do not run. An insertion is never taken that way.
  if (q.State() == data::DataSetState::Edit && !marca.IsNull() &&
      marca.AsString() != marca.OldValue().AsString())
    return;
  const bool inserindo = q.State() == data::DataSetState::Insert;
  // The rights hold whatever the buttons showed.
  if (!VerificaDireito(inserindo, !inserindo, false)) Abort();
  // AfterPost moves the due date with a second post of its own. The flag spares that post the test
  // for locked fields, which is meant for changes by the user.
  if (F_Detalhe->isVisible() && !prorrogando_) F_Detalhe->VerificaCamposTravados();
  if (F_Detalhe->isVisible()) F_Detalhe->RecusaContaSemCadastro();
  // The comparison gives 1 for origin "D" and 0 for any other. It is done on insertion only, so
  // later edits do not alter it.
  if (inserindo) q.FieldByName("MANUAL").SetAsFloat(q.FieldByName("ORIGEM").AsString() == "D");
  // The user works with the species code, while the table also keeps its key. It is looked up at
  // each save so that the two cannot drift apart.
  q.FieldByName("SEQUENCIAL_ESPECIE_TITULO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO",
                                "CODIGO_ESPECIE", "", q.FieldByName("CODIGO_ESPECIE").Value()));
  const Variant empresa = q.FieldByName("CODIGO_EMPRESA").Value();
  const bool objetoObrigatorio =
      BuscaValorCampo(conn_, "KAPRO_FIN.PARAMETROS", "OBRIGATORIO_OBJETO_CUSTO", "CODIGO_EMPRESA",
                      "", empresa)
          .AsString() == "1";
  // Origin "F" is accepted on insertion only while the invoicing form exists. Titles of that
  // origin that are already stored can still be edited.
  if (inserindo && q.FieldByName("ORIGEM").AsString() == "F" &&
      F_Faturamento_Nota_Saida == nullptr) {
    ui::MessageDlg("Não é possível incluir títulos com a Origem Faturamento!",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    Abort();
  }
  Variant descricao = BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE",
                                      "", q.FieldByName("CODIGO_CLIENTE").Value());
  // Without a client the title takes the description of its CODIGO_EMPENHO instead.
  if (q.FieldByName("CODIGO_CLIENTE").IsNull())
    descricao = BuscaValorCampo(conn_, "KAPRO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "",
                                q.FieldByName("CODIGO_EMPENHO").Value());
  q.FieldByName("DESCRICAO_TITULO").SetValue(descricao);
  const Variant planoUnificado = LeConfiguracao(conn_, "PLANO_CONTAS_UNIFICADO");
  // Only "1" turns on the unified-chart rules below. The wording of the group message goes by
  // another test, any value but empty or "0", as the grid's caption does.
  const bool unificado = planoUnificado.AsString() == "1";
  const Variant empenho = q.FieldByName("CODIGO_EMPENHO").Value();
  // Looks for a group of type 'R' or 'I'. A null code matches no row in SQL, so a title without
  // CODIGO_EMPENHO is refused by the same message.
  const Variant grupo = conn_.SelectValue(
      "SELECT 1 FROM KAPRO_GER.EMPENHO E INNER JOIN KAPRO_GER.GRUPO_EMPENHO G "
      "ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO "
      "WHERE E.CODIGO_EMPENHO = :EMPENHO AND G.TIPO IN ('R', 'I')",
      {empenho});
  if (grupo.IsNullOrEmpty()) {
    ExibeMensagem(!planoUnificado.IsNullOrEmpty() && planoUnificado.AsString() != "0"
                      ? "A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não "
                        "Operacionais' !"
                      : "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não "
                        "Operacionais' !",
                  TtipoMensagem::erro);
    Abort();
  }
  data::Field& objeto = q.FieldByName("CODIGO_OBJETO_CUSTO");
  if (unificado) {
    const ContaContabil conta = F_Detalhe->verifica_conta_contabil(empenho.AsFloat());
    if (conta.PossuiObjetoCusto >= 1) {
      // The parameter makes the cost object compulsory for new titles only; on an edit this test
      // is passed over.
      if (inserindo && objetoObrigatorio && objeto.IsNull()) {
        ui::ShowMessage("Objeto de Custo Obrigatório");
        Abort();
      }
      auto st = conn_.Prepare(
          "SELECT 1 FROM KAPRO_GER.OBJETO_CUSTO O INNER JOIN "
          "KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO C ON C.CODIGO_OBJETO_CUSTO = "
          "O.CODIGO_OBJETO_CUSTO WHERE O.CODIGO_OBJETO_CUSTO = :OBJETO AND O.ATIVO = 1 "
          "AND C.CODIGO_CONTA_CONTABIL = :CONTA");
      // An empty cost object is looked up as 0, so it is accepted only if code 0 is itself active
      // and tied to the account.
      st->SetParam("OBJETO", Variant(objeto.IsNull() ? 0.0 : objeto.AsFloat()));
      st->SetParam("CONTA", conta.Codigo);
      st->Execute();
      const bool permitido = st->Next();
      st->Close();
      if (!permitido) {
        ExibeMensagem(
            "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
            TtipoMensagem::erro);
        Abort();
      }
    }
    // An account without cost centres does not keep a cost object, so the value is cleared
    // silently and not refused.
    if (conta.PossuiCentroCusto == 0 && !objeto.IsNull()) objeto.Clear();
    if (!empenho.IsNullOrEmpty() && !ContaContabilValida(conn_, empenho, empresa)) {
      ExibeMensagem(
          "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
          "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ",
          TtipoMensagem::erro);
      Abort();
    }
  } else if (inserindo && objetoObrigatorio && objeto.IsNull()) {
    ui::ShowMessage("Objeto de Custo Obrigatório");
    Abort();
  }
  // Kept on the row because TituloAptoBoleto reads the collection type from there. A changed
  // collection species thus counts at once, without reopening the list.
  q.FieldByName("TIPO_COBRANCA")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "TIPO", "ID_ESPECIE_COBRANCA",
                                "", q.FieldByName("ID_ESPECIE_COBRANCA").Value()));
  // An empty text means accepted. Any refusal aborts; one that starts with "Número" is shown as a
  // warning and the others as errors, so rewording those texts can change the icon.
  const std::string recusa = ValidaContaCorrente(conn_, q, F_Detalhe->Conta);
  if (!recusa.empty()) {
    ExibeMensagem(recusa,
                  recusa.starts_with("Número") ? TtipoMensagem::alerta : TtipoMensagem::erro);
    Abort();
  }
  const double chave = q.FieldByName("CHAVE").AsFloat();
  const Variant adiantamento =
      BuscaValorCampo(conn_, "KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO", "ID_ADIANTAMENTO_FORNECEDOR",
                      "SEQUENCIAL_TITULO_RECEBER", "", Variant(chave));
  // A link already stored for this title wins. Otherwise the number set on the form beforehand
  // stays, which covers a new title whose link is not in the table yet.
  if (!adiantamento.IsNullOrEmpty()) id_adiantamento_fornecedor = adiantamento.AsFloat();
  const std::string excesso = VerificaAdiantamento(conn_, id_adiantamento_fornecedor, chave,
                                                   q.FieldByName("VALOR").AsFloat());
  if (!excesso.empty()) {
    ui::ShowMessage(excesso);
    Abort();
  }
  VerificaEntidade("CODIGO_CLIENTE", "KAPRO_FIN.CLIENTE", "Cliente");
  VerificaEntidade("CODIGO_CLIENTE_EMITENTE", "KAPRO_FIN.CLIENTE", "Emitente");
  VerificaEntidade("CODIGO_REPRESENTANTE", "KAPRO_FIN.REPRESENTANTE", "Agente");
  ValidaDataEmissao();
  // Except for origin "F", whoever created the title also stands as its approver, with the
  // creation date. An approver or date already present is kept, and an empty creator fills
  // nothing.
  if (q.FieldByName("ORIGEM").AsString() != "F") {
    data::Field& usuario = q.FieldByName("USUARIO_APROVA");
    data::Field& dataAprova = q.FieldByName("DATA_APROVA");
    if (RetiraEspacos(usuario.AsString()).empty() &&
        !q.FieldByName("USUARIO_CRIACAO").AsString().empty())
      usuario.SetValue(q.FieldByName("USUARIO_CRIACAO").Value());
    if (dataAprova.IsNull() && !q.FieldByName("DATA_CRIACAO").IsNull())
      dataAprova.SetValue(q.FieldByName("DATA_CRIACAO").Value());
  }
}

// A code no row holds is refused as not registered, one of an inactive entity as inactive.
void TF_Titulo_Receber_Novo::VerificaEntidade(const char* codigo, const char* tabela,
                                              const char* papel) {
  const data::Field& campo = Q_Titulo_Receber.FieldByName(codigo);
  // Null and 0 both mean that no code was given, which is allowed here.
  if (campo.IsNull() || campo.AsFloat() == 0) return;
  // The key column follows the table and not the field checked: CODIGO_CLIENTE_EMITENTE is looked
  // up in KAPRO_FIN.CLIENTE by CODIGO_CLIENTE.
  const char* chave =
      std::string(tabela) == "KAPRO_FIN.CLIENTE" ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE";
  const std::string recusa = RecusaEntidade(conn_, tabela, chave, campo.Value(), papel);
  if (recusa.empty()) return;
  ExibeMensagem(recusa, TtipoMensagem::erro);
  Abort();
}

// The issue date is open to change only on a new title of origin "D", and only if the configured
// number of days is above 0.
bool TF_Titulo_Receber_Novo::habilitarDataEmissao(data::DataSet& q) {
  return q.State() == data::DataSetState::Insert && q.FieldByName("ORIGEM").AsString() == "D" &&
         DiasEmissaoTituloAvulso(conn_) > 0;
}

// Checks the issue date against a window that ends today. Titles for which the date cannot be
// changed pass without a check.
void TF_Titulo_Receber_Novo::ValidaDataEmissao() {
  data::DataSet& q = Q_Titulo_Receber;
  if (!habilitarDataEmissao(q)) return;
  const double hoje = std::floor(ui::Env().Now().Value);
  // Both ends count. With 5 days and today at 45000, dates from 44995 to 45000 pass, while 44994
  // and 45001 are refused.
  const double inicio = hoje - DiasEmissaoTituloAvulso(conn_);
  const double emissao = std::floor(q.FieldByName("DATA_EMISSAO").AsDateTime().Value);
  if (emissao >= inicio && emissao <= hoje) {
    // Once accepted, the date is locked in the detail form.
    F_Detalhe->TravaDataEmissao();
    return;
  }
  ui::MessageBox("Data de Emissão não permitida!\r Informe uma data entre " +
                     DateToStr(TDateTime(inicio)) + " e " + DateToStr(TDateTime(hoje)),
                 "Atenção", ui::MsgIcon::Warning);
  Abort();
}

// Finishes a save: links the title to the invoice it was made from, remembers its bank account and
// moves the due date if needed. That move posts again and so runs this method a second time.
void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterPost() {
  data::DataSet& q = Q_Titulo_Receber;
  // A mark is no save, so nothing below applies. Clearing the flag makes it valid for one post,
  // which is why MarcaTodos sets it for each row.
  if (vSelecao) {
    vSelecao = false;
    return;
  }
  // The advance belongs to the title just saved; left in place, it would be checked against the
  // next one.
  id_adiantamento_fornecedor = 0;
  // A title saved from an invoice's form belongs to that invoice (and to its order, for a
  // billed one).
  const Variant chave = q.FieldByName("CHAVE").Value();
  // `avulsa` decides which of the two invoice forms counts, so at most one link is made even while
  // both are open. Only the billed invoice passes an order along.
  if (F_Nota_Faturada != nullptr && !avulsa)
    RelacionaTituloNota(
        conn_, chave, F_Nota_Faturada->Q_Nota_Fiscal.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value(),
        F_Nota_Faturada->Q_Nota_Fiscal.FieldByName("SEQUENCIAL_PEDIDO").Value(), false);
  if (F_Nota_Avulsa != nullptr && avulsa)
    RelacionaTituloNota(conn_, chave,
                        F_Nota_Avulsa->Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value(),
                        Variant::Null(), true);
  if (!q.FieldByName("CODIGO_EMPRESA").IsNull() &&
      LeConfiguracao(conn_, "UTILIZA_REPLICACAO_DADOS").AsString() == "1")
    F_Detalhe->TravaEmpresa();
  // The saved bank and account become the old values that ValidaContaCorrente is given at the next
  // save through F_Detalhe->Conta.
  F_Detalhe->Conta.AntigoBanco = q.FieldByName("CODIGO_BANCO").AsFloat();
  F_Detalhe->Conta.AntigaConta = q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsFloat();
  // A due date on a day without business moves to the next business day.
  const Variant vencimento = q.FieldByName("DATA_VENCIMENTO").Value();
  const Variant prorrogado = conn_.SelectValue(
      "SELECT KAPRO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:EMPRESA, :VENCIMENTO) FROM DUAL",
      {q.FieldByName("CODIGO_EMPRESA_LOCAL").Value(), vencimento});
  // If the function returns the 12th for a title due on the 10th, the title is posted again with
  // the 12th. The nested run of this method asks again, and the posts end once the date comes back
  // unchanged.
  if (!prorrogado.IsNullOrEmpty() && !vencimento.IsNullOrEmpty() &&
      prorrogado.AsDateTime().Value != vencimento.AsDateTime().Value) {
    // The first post has normally left the dataset browsing, and a field cannot be set in that
    // state.
    if (q.State() == data::DataSetState::Browse) q.Edit();
    q.FieldByName("DATA_VENCIMENTO").SetValue(prorrogado);
    prorrogando_ = true;
    try {
      q.Post();
    } catch (...) {
      // Cleared on failure too; otherwise later saves by the user would skip the test for locked
      // fields.
      prorrogando_ = false;
      throw;
    }
    prorrogando_ = false;
  }
  vSelecao = false;
}

}  // namespace kapro
