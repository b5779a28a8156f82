/*
 * Settles open receivable titles and lists, cancels or corrects settlements already made. On the
 * first tab a client's open titles are queried, the settlement type the user enters decides which
 * path runs, and the chosen titles become rows of a work table that a dialog then works on. On the
 * second tab a union query lists settlements of four kinds, and moving through it opens the
 * matching detail query. One line data set serves both tabs: its statement and update object are
 * swapped between work rows and stored rows, so each use must set both before opening it.
 */
#include "receivables/settlement/U_Recebimento_Titulo.h"

#include <QAbstractItemView>
#include <QShortcut>
#include <algorithm>
#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/U_KAPRO.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/settlement/U_RRelatorioNotaPromissoria.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "receivables/settlement/U_Recebimento_Titulo_Cheque.h"
#include "receivables/settlement/U_Recebimento_Titulo_Conversao.h"
#include "receivables/settlement/pesquisa.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"

namespace kapro {

// Points at the form constructed last. The destructor clears it only when it still points at the
// form being destroyed, so closing an older form does not lose a newer one.
TF_Recebimento_Titulo* F_Recebimento_Titulo = nullptr;

namespace {

const char* const kValor = "##,###,##0.00";

// The settlement lines: the work rows (or the stored rows of a settlement, under the same
// alias) with their titles, species and the numbers of their accounts.
std::string SqlLinhas(const std::string& tabela, const std::string& filtro) {
  // Whatever table is passed takes the alias W, so the line dialog finds the same column names for
  // work rows and stored rows. The text ends inside its WHERE clause, which lets AbreLinhas append
  // further conditions. Accounts are left-joined because a line may have none; the title is
  // required.
  return "SELECT W.*, T.CODIGO_CLIENTE, T.CODIGO_EMPENHO, T.CODIGO_EMPRESA, T.CODIGO_INDICE, "
         "T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.DATA_DESCONTO, T.DESCONTO, T.VALOR, "
         "T.CODIGO_REPRESENTANTE, T.ID_ESPECIE_COBRANCA, T.CODIGO_ESPECIE, "
         "CA1.CONTA AS CONTA_CA1, CA2.CONTA AS CONTA_CA2, CD1.CONTA AS CONTA_CD1, "
         "CD2.CONTA AS CONTA_CD2, "
         "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(W.SEQUENCIAL_TITULO_RECEBER) AS VALOR_ABERTO, "
         "NVL(W.ACRESCIMO1 + W.ACRESCIMO2, 0) AS ACRESCIMOS, "
         "NVL(W.DESCONTO1 + W.DESCONTO2, 0) AS DESCONTOS "
         "FROM " +
         tabela +
         " W INNER JOIN KAPRO_FIN.TITULO_RECEBER T "
         "ON T.SEQUENCIAL_TITULO_RECEBER = W.SEQUENCIAL_TITULO_RECEBER "
         "LEFT JOIN KAPRO_FIS.CONTA_CONTABIL CA1 ON CA1.CODIGO_CONTA_CONTABIL = W.CONTA_ACRESCIMO1 "
         "LEFT JOIN KAPRO_FIS.CONTA_CONTABIL CA2 ON CA2.CODIGO_CONTA_CONTABIL = W.CONTA_ACRESCIMO2 "
         "LEFT JOIN KAPRO_FIS.CONTA_CONTABIL CD1 ON CD1.CODIGO_CONTA_CONTABIL = W.CONTA_DESCONTO1 "
         "LEFT JOIN KAPRO_FIS.CONTA_CONTABIL CD2 ON CD2.CODIGO_CONTA_CONTABIL = W.CONTA_DESCONTO2 "
         "WHERE " +
         filtro;
}

// The closing space matters: AbreLinhas appends its filter straight after this text, and that
// filter begins with "AND".
const char* const kFiltroTrabalho =
    "W.SEQUENCIAL_MOVIMENTO_BANCARIO > 0 AND W.SEQUENCIAL_CHEQUE_PRE > 0 "
    "AND W.SEQUENCIAL_TITULO_RECEBER > 0 ";

// The amounts and account keys of a line as the update objects write them.
const char* const kContasLinha =
    "CONTA_ACRESCIMO1 = DECODE(:ACRESCIMO1, 0, NULL, :CONTA_ACRESCIMO1), "
    "CONTA_ACRESCIMO2 = DECODE(:ACRESCIMO2, 0, NULL, :CONTA_ACRESCIMO2), "
    "CONTA_DESCONTO1 = DECODE(:DESCONTO1, 0, NULL, :CONTA_DESCONTO1), "
    "CONTA_DESCONTO2 = DECODE(:DESCONTO2, 0, NULL, :CONTA_DESCONTO2)";

// Each branch fills the key columns differently, and TipoLinhaBaixa tells the kinds apart by them:
// without a movement both the receipt and TITULO are set, a bank movement or a cheque sets its own
// column, and a conversion puts its key in SEQUENCIAL_RECEBIMENTO_FATURA with TITULO at 0. The
// first branch leaves out type 'V', whose receipts the last branch lists as one row per
// conversion. The total and count are window functions over the filtered result, so every row
// repeats them. A 0 in the company, place or type parameter turns that condition off.
const char* const kSqlBaixa =
    "SELECT V.*, SUM(V.VALOR) OVER () AS VALOR_TOTAL, COUNT(1) OVER () AS QUANTIDADE_TOTAL "
    "FROM (SELECT DISTINCT TRUNC(F.DATA) AS DATA, 'T I T' AS ESPECIE, T.NUMERO_TITULO AS "
    "DOCUMENTO, F.VALOR_LIQUIDO AS VALOR, F.SEQUENCIAL_RECEBIMENTO_FATURA, "
    "T.SEQUENCIAL_TITULO_RECEBER AS TITULO, 0 AS MOVIMENTO_BANCARIO, 0 AS CHEQUE_PRE, "
    "TB.DESCRICAO AS DESCRICAO_HISTORICO, F.CODIGO_TIPO_BAIXA "
    "FROM KAPRO_FIN.RECEBIMENTO_FATURA F "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
    "F.SEQUENCIAL_TITULO_RECEBER "
    "INNER JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA "
    "AND TB.RECEBER = 1 AND TB.TIPO <> 'V' "
    "WHERE TRUNC(F.DATA) >= :DATA_INICIAL AND TRUNC(F.DATA) <= :DATA_FINAL "
    "AND KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO(F.CODIGO_TIPO_BAIXA) = 1 "
    "AND T.CODIGO_EMPRESA = DECODE(:EMPRESA, 0, T.CODIGO_EMPRESA, :EMPRESA) "
    "AND NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA) = DECODE(:LOCAL, 0, "
    "NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA), :LOCAL) "
    "UNION "
    "SELECT DISTINCT TRUNC(M.DATA), M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, M.VALOR, 0, 0, "
    "M.SEQUENCIAL_MOVIMENTO_BANCARIO, 0, H.DESCRICAO, R.CODIGO_TIPO_BAIXA "
    "FROM KAPRO_FIN.MOVIMENTO_BANCARIO M "
    "INNER JOIN KAPRO_FIN.RECEBIMENTO_TITULO R ON R.SEQUENCIAL_MOVIMENTO_BANCARIO = "
    "M.SEQUENCIAL_MOVIMENTO_BANCARIO "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
    "R.SEQUENCIAL_TITULO_RECEBER "
    "INNER JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA "
    "AND TB.RECEBER = 1 "
    "LEFT JOIN KAPRO_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO_BANCARIO = "
    "M.CODIGO_HISTORICO "
    "WHERE TRUNC(R.DATA) >= :DATA_INICIAL AND TRUNC(R.DATA) <= :DATA_FINAL "
    "AND KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO(R.CODIGO_TIPO_BAIXA) = 1 "
    "AND (T.VALOR_RECEBIDO <> 0 OR T.VALOR_RECEBIDO IS NOT NULL) "
    "AND T.CODIGO_EMPRESA = DECODE(:EMPRESA, 0, T.CODIGO_EMPRESA, :EMPRESA) "
    "AND NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA) = DECODE(:LOCAL, 0, "
    "NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA), :LOCAL) "
    "UNION "
    "SELECT DISTINCT TRUNC(C.DATA), 'P R E', TO_CHAR(C.NUMERO_CHEQUE), C.VALOR, 0, 0, 0, "
    "C.SEQUENCIAL_CHEQUE_PRE, TB.DESCRICAO, RC.CODIGO_TIPO_BAIXA "
    "FROM KAPRO_FIN.CHEQUE_PRE C "
    "INNER JOIN KAPRO_FIN.LINK_RECEBIMENTO_CHEQUE L ON L.SEQUENCIAL_CHEQUE_PRE = "
    "C.SEQUENCIAL_CHEQUE_PRE "
    "INNER JOIN KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE RC ON RC.ID_RECEBIMENTO_TITULO_CHEQUE = "
    "L.ID_RECEBIMENTO_TITULO_CHEQUE "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
    "RC.SEQUENCIAL_TITULO_RECEBER "
    "INNER JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = RC.CODIGO_TIPO_BAIXA "
    "AND TB.RECEBER = 1 "
    "WHERE TRUNC(RC.DATA) >= :DATA_INICIAL AND TRUNC(RC.DATA) <= :DATA_FINAL "
    "AND KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO(RC.CODIGO_TIPO_BAIXA) = 1 "
    "AND (T.VALOR_RECEBIDO <> 0 OR T.VALOR_RECEBIDO IS NOT NULL) "
    "AND T.CODIGO_EMPRESA = DECODE(:EMPRESA, 0, T.CODIGO_EMPRESA, :EMPRESA) "
    "AND NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA) = DECODE(:LOCAL, 0, "
    "NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA), :LOCAL) "
    "UNION "
    "SELECT DISTINCT TRUNC(CV.DATA), 'CONV.', TO_CHAR(CV.SEQUENCIAL_CONVERSAO), "
    "(SELECT SUM(TD.VALOR) FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER ID INNER JOIN "
    "KAPRO_FIN.TITULO_RECEBER TD ON TD.SEQUENCIAL_TITULO_RECEBER = ID.SEQUENCIAL_TITULO_DESTINO "
    "WHERE ID.SEQUENCIAL_CONVERSAO = CV.SEQUENCIAL_CONVERSAO), CV.SEQUENCIAL_CONVERSAO, 0, 0, 0, "
    "'CONVERSÃO DE TÍTULOS', F.CODIGO_TIPO_BAIXA "
    "FROM KAPRO_FIN.CONVERSAO_TITULO_RECEBER CV "
    "INNER JOIN KAPRO_FIN.ITEM_CONVERSAO_RECEBER I ON I.SEQUENCIAL_CONVERSAO = "
    "CV.SEQUENCIAL_CONVERSAO "
    "INNER JOIN KAPRO_FIN.RECEBIMENTO_FATURA F ON F.SEQUENCIAL_TITULO_RECEBER = "
    "I.SEQUENCIAL_TITULO_ORIGEM "
    "INNER JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA "
    "AND TB.RECEBER = 1 AND TB.TIPO = 'V' "
    "INNER JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
    "I.SEQUENCIAL_TITULO_ORIGEM "
    "WHERE TRUNC(CV.DATA) >= :DATA_INICIAL AND TRUNC(CV.DATA) <= :DATA_FINAL "
    "AND KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO(F.CODIGO_TIPO_BAIXA) = 1 "
    "AND T.CODIGO_EMPRESA = DECODE(:EMPRESA, 0, T.CODIGO_EMPRESA, :EMPRESA) "
    "AND NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA) = DECODE(:LOCAL, 0, "
    "NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA), :LOCAL)) V "
    "WHERE V.CODIGO_TIPO_BAIXA = DECODE(:TIPO_BAIXA, 0, V.CODIGO_TIPO_BAIXA, :TIPO_BAIXA) "
    "ORDER BY V.DATA, V.DOCUMENTO";

// The title lines of a settled row: the rows of `tabela` the filter picks, with `chave`.
std::string SqlLinhasLiquidadas(const std::string& tabela, const std::string& chave,
                                const std::string& filtro) {
  // `filtro` must use the alias R. The `chave` column is selected because the handlers that change
  // or remove a line read it back from the current row. NVL on each part keeps one null surcharge
  // or discount from turning the sum null.
  return "SELECT T.CODIGO_ESPECIE, T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_RECEBER, "
         "T.CODIGO_CLIENTE, SUBSTR(KAPRO_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER)"
         ", 1, 40) AS DESCRICAO, R.VALOR_BRUTO, NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) AS "
         "ACRESCIMOS, NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) AS DESCONTOS, R.VALOR_LIQUIDO, R." +
         chave + " FROM " + tabela +
         " R INNER JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
         "R.SEQUENCIAL_TITULO_RECEBER WHERE " +
         filtro + " ORDER BY T.CODIGO_ESPECIE, T.NUMERO_TITULO";
}

// The grid belongs to `pai`, which destroys it under Qt's parent rule. It is read-only, so changes
// go through the dialogs and not through the cells.
ui::DBGrid* Grade(const std::string& nome, QWidget* pai, data::DataSource* fonte,
                  std::vector<ui::GridColumn> colunas) {
  auto* g = new ui::DBGrid(nome, pai);
  g->SetDataSource(fonte);
  g->SetReadOnly(true);
  g->SortOnTitleClick = true;
  g->SetColumns(std::move(colunas));
  return g;
}

ui::GridColumn Coluna(const char* campo, const char* legenda, const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(campo, campo, legenda);
  c.DisplayFormat = formato;
  return c;
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// Blank or invalid text gives a zero date instead of an error; PageControl1Change tests for that
// zero before it queries.
TDateTime Data(const ui::Edit* e) {
  TDateTime d;
  if (!TryStrToDate(RetiraEspacos(e->Text()), d)) return TDateTime();
  return d;
}

}  // namespace

// Builds the controls first, then the statements and update objects. No company list or title is
// read here; that waits for FormShow.
TF_Recebimento_Titulo::TF_Recebimento_Titulo(db::Connection& conn, std::string sqlPendentes,
                                             QWidget* owner)
    : TF_Single_Form(owner),
      Q_Titulo_Aberto(&conn),
      Q_Recebimento_Titulo(&conn),
      Q_Empresa(&conn),
      Q_Local(&conn),
      Q_Tipo_Baixa(&conn),
      Q_Baixa(&conn),
      Q_Recebimento_Fatura(&conn),
      Q_Recebimento(&conn),
      Q_Recebimento_Titulo_Cheque(&conn),
      Q_Recebimento_Conversao(&conn),
      conn_(conn),
      sqlPendentes_(std::move(sqlPendentes)) {
  setObjectName("F_Recebimento_Titulo");
  SetCaption("Liquidação de Títulos");
  resize(980, 600);
  F_Recebimento_Titulo = this;
  b_detalhes = ToolBar1->AddButton("b_detalhes", "&Detalhes", "Detalhes do título");
  b_detalhes->setEnabled(false);
  b_detalhes->OnClick = [this] { b_detalhesClick(); };
  QWidget* c = Client();
  DBLookupComboBox1 = new ui::ComboBox("DBLookupComboBox1", c);
  DBLookupComboBox3 = new ui::ComboBox("DBLookupComboBox3", c);
  DataBase = new ui::Edit("DataBase", c);
  ComboBox1 = new ui::ComboBox("ComboBox1", c);
  ComboBox1->SetItems(
      {"Chave", "Número Título", "Cliente", "Período", "Código Barras", "Representante"});
  Edit2 = new ui::Edit("Edit2", c);
  Label2 = new ui::Label("Label2", "", c);
  b_cliente = new ui::SpeedButton("b_cliente", "", c, "Pesquisa clientes");
  ui::SetGlyph(b_cliente, ui::Glyph::Ellipsis);
  Edit_Mes = new ui::Edit("Edit_Mes", c);
  // Month 0 stands for every month in the pending query.
  Edit_Mes->SetText("0");
  b_executa = new ui::SpeedButton("b_executa", "", c, "Executa Consulta");
  ui::SetGlyph(b_executa, ui::Glyph::Search);
  b_executa->OnClick = [this] { b_executaClick(); };
  // F9 runs the query of the tab in front: the settled list on the second tab, otherwise the
  // pending titles, provided their search button is visible.
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  QObject::connect(f9, &QShortcut::activated, this, [this] {
    if (PageControl1->ActivePage() == TabSheet2)
      RunAction([this] { SpeedButton1Click(); });
    else if (b_executa->isVisible())
      RunAction([this] { b_executaClick(); });
  });
  // Connected after the items are set, so filling the list does not run ComboBox1Change while the
  // controls it touches are still missing.
  QObject::connect(ComboBox1, &QComboBox::currentIndexChanged, this,
                   [this] { RunAction([this] { ComboBox1Change(); }); });
  // The pages hang on this control, so it must exist before both page builders run.
  PageControl1 = new ui::PageControl("PageControl1", c);
  MontaPendentes();
  MontaLiquidados();
  // Connected once both pages exist; adding the first page would otherwise call a handler that
  // relies on controls not yet created.
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this,
                   [this] { RunAction([this] { PageControl1Change(); }); });
  ui::Lay(c, ui::Column({ui::Fields({{"Label5", "&Local", {ui::Chars(DBLookupComboBox1, 30)}},
                                     {"Label6", "&Empresa", {ui::Chars(DBLookupComboBox3, 30)}},
                                     {"Label7", "Da&ta Base", {ui::Chars(DataBase, 10)}},
                                     {"Label8",
                                      "&Critério",
                                      {ui::Chars(ComboBox1, 16), ui::Chars(Edit2, 8), b_cliente,
                                       ui::Grow(ui::Chars(Label2, 30))}},
                                     {"Label9",
                                      "Mês &Vencimento",
                                      {ui::Chars(Edit_Mes, 3), b_executa, ui::Stretch()}}}),
                         ui::Grow(PageControl1)}));

  // The lines of a settlement: the work rows, written as the line dialog leaves them.
  Q_Recebimento_Titulo.SQL.SetText(SqlLinhas("WORK_RECEBIMENTO", kFiltroTrabalho));
  // Edits are held in memory and reach a table through the update object set at that moment.
  // Changing the statement without changing that object would send them to the wrong table.
  Q_Recebimento_Titulo.SetCachedUpdates(true);
  // The row is found by its three old key values. Surcharge and discount accounts are stored as
  // null when their amount is 0, so no account remains on an amount that was cleared.
  Upd_Recebimento_Titulo.ModifySQL.SetText(
      std::string("UPDATE WORK_RECEBIMENTO SET VALOR_BRUTO = :VALOR_BRUTO, VALOR_LIQUIDO = "
                  ":VALOR_LIQUIDO, ACRESCIMO1 = :ACRESCIMO1, ACRESCIMO2 = :ACRESCIMO2, DESCONTO1 = "
                  ":DESCONTO1, DESCONTO2 = :DESCONTO2, DATA = TRUNC(:DATA), OBSERVACAO = "
                  ":OBSERVACAO, ") +
      kContasLinha +
      " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO AND "
      "SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE AND SEQUENCIAL_TITULO_RECEBER = "
      ":OLD_SEQUENCIAL_TITULO_RECEBER");
  Upd_Recebimento_Titulo.DeleteSQL.SetText(
      "DELETE FROM WORK_RECEBIMENTO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = "
      ":OLD_SEQUENCIAL_MOVIMENTO_BANCARIO AND SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE "
      "AND SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER");
  // "&Modifica" changes only the accounts of a stored line.
  const std::string contas = std::string(" SET ") + kContasLinha;
  // One update object per stored table: this one for receipts without a movement, the next for
  // bank movements, the last for cheques. b_modificaClick picks the one that matches the row's
  // kind.
  Upd_Recebimento_Titulo4.ModifySQL.SetText(
      "UPDATE KAPRO_FIN.RECEBIMENTO_FATURA" + contas +
      " WHERE SEQUENCIAL_RECEBIMENTO_FATURA = :OLD_SEQUENCIAL_RECEBIMENTO_FATURA");
  Upd_Recebimento_Titulo2.ModifySQL.SetText(
      "UPDATE KAPRO_FIN.RECEBIMENTO_TITULO" + contas +
      " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO AND "
      "SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER");
  Upd_Recebimento_Titulo3.ModifySQL.SetText(
      "UPDATE KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE" + contas +
      " WHERE ID_RECEBIMENTO_TITULO_CHEQUE = :OLD_ID_RECEBIMENTO_TITULO_CHEQUE");
  Q_Recebimento_Titulo.SetUpdateObject(&Upd_Recebimento_Titulo);
  // The user works with account numbers while the tables store account keys. Before a row is
  // posted, each of the four numbers is turned into its key for the company given by EmpresaLocal,
  // so the key written follows the number on screen.
  Q_Recebimento_Titulo.BeforePost = [this](data::DataSet& q) {
    const std::pair<const char*, const char*> pares[] = {{"CONTA_CA1", "CONTA_ACRESCIMO1"},
                                                         {"CONTA_CA2", "CONTA_ACRESCIMO2"},
                                                         {"CONTA_CD1", "CONTA_DESCONTO1"},
                                                         {"CONTA_CD2", "CONTA_DESCONTO2"}};
    for (auto [numero, chave] : pares)
      q.FieldByName(chave).SetValue(
          ChaveContaContabil(conn_, q.FieldByName(numero).AsString(), EmpresaLocal()));
  };
  // Runs for work rows and stored rows alike, so every statement given to this data set has to
  // return all of these columns.
  Q_Recebimento_Titulo.AfterOpen = [](data::DataSet& q) {
    for (const char* f : {"VALOR_BRUTO", "VALOR_LIQUIDO", "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1",
                          "DESCONTO2", "VALOR", "VALOR_ABERTO", "ACRESCIMOS", "DESCONTOS"})
      q.FieldByName(f).DisplayFormat = kValor;
  };
  // The unfiltered work statement is kept here because b_modificaClick later replaces the data
  // set's text. AbreLinhas goes back to this copy each time.
  sql_anterior = Q_Recebimento_Titulo.SQL.Text();
  sql_anterior_titulo = sqlPendentes_;
  // Key 0 is an added row meaning all companies. The sort is on the displayed text, not on the
  // key, so that row need not come first; FormShow looks it up by key.
  Q_Empresa.SQL.SetText(
      "SELECT 0 AS CODIGO_EMPRESA, '(0) ' || '<Todas> ' AS RAZAO_SOCIAL FROM DUAL UNION "
      "SELECT E.CODIGO_EMPRESA, '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL "
      "FROM KAPRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM "
      "KAPRO.EMPRESAS_PERMITIDAS P) ORDER BY 2");
  Q_Local.SQL.SetText(Q_Empresa.SQL.Text());
  b_cliente->OnClick = [this] {
    const Variant v = PesquisaLiquidacao(
        conn_, this,
        "SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_CLIENTE \"Código\" FROM KAPRO_FIN.CLIENTE "
        "WHERE UPPER(RAZAO_SOCIAL) LIKE :WordSearch ORDER BY RAZAO_SOCIAL",
        2, true);
    // An empty answer from the search leaves the client already chosen as it was.
    if (v.IsNullOrEmpty()) return;
    Edit2->SetText(v.AsString());
    Label2->setText(QString::fromStdString(Texto(
        BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", v))));
  };
  BindSingleFormEvents(this);
}

TF_Recebimento_Titulo::~TF_Recebimento_Titulo() {
  // The controls go within this body, while the queries and data sources they are bound to still
  // exist as members.
  if (F_Recebimento_Titulo == this) F_Recebimento_Titulo = nullptr;
  DestroyControls();
}

void TF_Recebimento_Titulo::MontaPendentes() {
  TabSheet1 = PageControl1->AddPage("TabSheet1", "Títulos Pendentes");
  Edit3 = new ui::Edit("Edit3", TabSheet1);
  // Leaving the field checks the type and switches the settle button, so the button follows the
  // last type that was checked.
  Edit3->OnExit = [this] { RunAction([this] { Edit3Exit(); }); };
  b_tipobaixa = new ui::SpeedButton("b_tipobaixa", "", TabSheet1, "Pesquisa tipos de baixa");
  ui::SetGlyph(b_tipobaixa, ui::Glyph::Ellipsis);
  b_tipobaixa->OnClick = [this] { b_tipobaixaClick(); };
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), Edit3);
  // The shortcut works only while Edit3 itself has the focus, so F3 stays free elsewhere on the
  // form.
  f3->setContext(Qt::WidgetShortcut);
  QObject::connect(f3, &QShortcut::activated, this,
                   [this] { RunAction([this] { b_tipobaixaClick(); }); });
  Label4 = new ui::Label("Label4", "", TabSheet1);
  b_baixar = new ui::SpeedButton("b_baixar", "&Baixar", TabSheet1, "Baixa os títulos marcados");
  b_baixar->OnClick = [this] { b_baixarClick(); };
  DBGrid3 =
      Grade("DBGrid3", TabSheet1, &DS_Titulo_Aberto,
            {Coluna("CODIGO_EMPRESA", "Empresa"), Coluna("SEQUENCIAL_TITULO_RECEBER", "Chave"),
             Coluna("CODIGO_ESPECIE", "Espécie"), Coluna("NUMERO_TITULO", "Título"),
             Coluna("DESCRICAO", "Favorecido"), Coluna("DATA_VENCIMENTO", "Vencimento"),
             Coluna("VALOR", "Valor", kValor), Coluna("VALOR_ABERTO", "Valor Aberto", kValor),
             Coluna("VALOR_ATUALIZADO", "Valor Atualizado", kValor)});
  // One row at a time is the starting state; Edit3Exit widens it for the types that accept several
  // titles.
  DBGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid3->OnDblClick = [this] {
    if (b_detalhes->isEnabled()) b_detalhes->Click();
  };
  Q_Titulo_Aberto.SetCachedUpdates(true);
  // Runs on every open of the pending list, so the details button follows whether the new result
  // has rows.
  Q_Titulo_Aberto.AfterOpen = [this](data::DataSet& q) {
    for (const char* f :
         {"VALOR", "VALOR_RECEBIDO", "VALOR_ABERTO", "VALOR_ATUALIZADO", "ACRESCIMO1", "DESCONTO1"})
      q.FieldByName(f).DisplayFormat = kValor;
    b_detalhes->setEnabled(!q.IsEmpty());
  };
  ui::Lay(TabSheet1,
          ui::Column({ui::Row({ui::Caption("Label3", "T&ipo Baixa"), ui::Chars(Edit3, 6),
                               b_tipobaixa, ui::Chars(Label4, 30), b_baixar, ui::Stretch()}),
                      ui::Grow(DBGrid3)}));
}

void TF_Recebimento_Titulo::MontaLiquidados() {
  TabSheet2 = PageControl1->AddPage("TabSheet2", "Títulos Liquidados");
  QWidget* t = TabSheet2;
  RadiveDateTimeEdit1 = new ui::Edit("RadiveDateTimeEdit1", t);
  RadiveDateTimeEdit2 = new ui::Edit("RadiveDateTimeEdit2", t);
  DBLookupComboBox2 = new ui::ComboBox("DBLookupComboBox2", t);
  SpeedButton1 = new ui::SpeedButton("SpeedButton1", "", t, "Executa Consulta");
  ui::SetGlyph(SpeedButton1, ui::Glyph::Search);
  SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
  b_cancelar = new ui::SpeedButton("b_cancelar", "C&ancelar", t, "Cancela a baixa");
  B_Imprime = new ui::SpeedButton("B_Imprime", "Im&prime", t, "Imprime os titulos");
  SpeedButton2 =
      new ui::SpeedButton("SpeedButton2", "Ca&ncelar", t, "Retira o título do movimento");
  b_modifica = new ui::SpeedButton("b_modifica", "&Modifica", t, "Contas do título");
  // These stay off until a settled row is current; Q_Baixa's open and scroll handlers switch them
  // from then on.
  for (ui::SpeedButton* b : {b_cancelar, SpeedButton2, b_modifica}) b->setEnabled(false);
  b_cancelar->OnClick = [this] { b_cancelarClick(); };
  B_Imprime->OnClick = [this] { B_ImprimeClick(); };
  SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
  b_modifica->OnClick = [this] { b_modificaClick(); };
  Q_Baixa.SQL.SetText(kSqlBaixa);
  // The totals are read from the current row, as each row carries them; an empty result has no row
  // to read, hence the blank total and "0". The scroll handler is called last because it narrows
  // the button states set here, for example turning b_modifica off on a conversion.
  Q_Baixa.AfterOpen = [this](data::DataSet& q) {
    q.FieldByName("VALOR").DisplayFormat = kValor;
    q.FieldByName("VALOR_TOTAL").DisplayFormat = kValor;
    const bool linhas = !q.IsEmpty();
    b_cancelar->setEnabled(linhas && permite_cancelar == 1);
    b_modifica->setEnabled(linhas);
    lbValorTotal->setText(
        QString::fromStdString(linhas ? q.FieldByName("VALOR_TOTAL").DisplayText() : ""));
    lbQuantidade->setText(
        QString::fromStdString(linhas ? q.FieldByName("QUANTIDADE_TOTAL").AsString() : "0"));
    // With no settlement left, lines of the previous result would still be showing, so the detail
    // queries are closed.
    if (!linhas)
      for (data::Query* l : {&Q_Recebimento_Fatura, &Q_Recebimento, &Q_Recebimento_Titulo_Cheque,
                             &Q_Recebimento_Conversao})
        l->Close();
    Q_BaixaAfterScroll();
  };
  Q_Baixa.AfterScroll = [this](data::DataSet&) { Q_BaixaAfterScroll(); };
  // The four detail queries share one column layout, so a single grid can show whichever one is
  // attached. They differ in table, key and parameter.
  Q_Recebimento_Fatura.SQL.SetText(
      SqlLinhasLiquidadas("KAPRO_FIN.RECEBIMENTO_FATURA", "SEQUENCIAL_RECEBIMENTO_FATURA",
                          "R.SEQUENCIAL_RECEBIMENTO_FATURA = :SEQUENCIAL_RECEBIMENTO_FATURA"));
  Q_Recebimento.SQL.SetText(
      SqlLinhasLiquidadas("KAPRO_FIN.RECEBIMENTO_TITULO", "SEQUENCIAL_MOVIMENTO_BANCARIO",
                          "R.SEQUENCIAL_MOVIMENTO_BANCARIO = :MOVIMENTO_BANCARIO"));
  Q_Recebimento_Titulo_Cheque.SQL.SetText(SqlLinhasLiquidadas(
      "KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE", "ID_RECEBIMENTO_TITULO_CHEQUE",
      "R.ID_RECEBIMENTO_TITULO_CHEQUE IN (SELECT L.ID_RECEBIMENTO_TITULO_CHEQUE FROM "
      "KAPRO_FIN.LINK_RECEBIMENTO_CHEQUE L WHERE L.SEQUENCIAL_CHEQUE_PRE = :CHEQUE_PRE)"));
  // A conversion has no receipt key of its own here, so its lines are found through its origin
  // titles. The type 'V' condition keeps out other receipts the same titles may have had.
  Q_Recebimento_Conversao.SQL.SetText(SqlLinhasLiquidadas(
      "KAPRO_FIN.RECEBIMENTO_FATURA", "SEQUENCIAL_RECEBIMENTO_FATURA",
      "R.SEQUENCIAL_TITULO_RECEBER IN (SELECT I.SEQUENCIAL_TITULO_ORIGEM FROM "
      "KAPRO_FIN.ITEM_CONVERSAO_RECEBER I WHERE I.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO) "
      "AND R.CODIGO_TIPO_BAIXA IN (SELECT TB.CODIGO_TIPO_BAIXA FROM KAPRO_FIN.TIPO_BAIXA TB "
      "WHERE TB.TIPO = 'V')"));
  for (data::Query* l : {&Q_Recebimento_Fatura, &Q_Recebimento, &Q_Recebimento_Titulo_Cheque,
                         &Q_Recebimento_Conversao})
    l->AfterOpen = [](data::DataSet& q) {
      for (const char* f : {"VALOR_BRUTO", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO"})
        q.FieldByName(f).DisplayFormat = ",0.00";
    };
  DBGrid1 = Grade("DBGrid1", t, &DS_Baixa,
                  {Coluna("DATA", "Data"), Coluna("CODIGO_TIPO_BAIXA", "Tipo"),
                   Coluna("ESPECIE", "Esp."), Coluna("DOCUMENTO", "Documento"),
                   Coluna("DESCRICAO_HISTORICO", "Histórico"), Coluna("VALOR", "Valor", kValor)});
  DBGrid2 =
      Grade("DBGrid2", t, &DS_Linhas,
            {Coluna("CODIGO_ESPECIE", "Espécie"), Coluna("NUMERO_TITULO", "Título"),
             Coluna("CODIGO_CLIENTE", "Cliente"), Coluna("DESCRICAO", "Sacado"),
             Coluna("VALOR_BRUTO", "Bruto", ",0.00"), Coluna("ACRESCIMOS", "Acrésc.", ",0.00"),
             Coluna("DESCONTOS", "Desc.", ",0.00"), Coluna("VALOR_LIQUIDO", "Líquido", ",0.00")});
  // Double-clicking a line does what the button does, and nothing when the button is disabled or
  // hidden.
  DBGrid2->OnDblClick = [this] {
    if (b_modifica->isEnabled() && b_modifica->isVisible()) b_modifica->Click();
  };
  lbValorTotal = new ui::Label("lbValorTotal", "", t);
  lbQuantidade = new ui::Label("lbQuantidade", "0", t);
  auto* movimento =
      ui::Lay(new ui::GroupBox("GroupBox1", "Movimento", t),
              ui::Column({ui::Row({b_cancelar, B_Imprime, ui::Stretch()}), ui::Grow(DBGrid1)}));
  auto* detalhes =
      ui::Lay(new ui::GroupBox("GroupBox2", "Detalhes do Movimento", t),
              ui::Column({ui::Row({SpeedButton2, b_modifica, ui::Stretch()}), ui::Grow(DBGrid2)}));
  ui::Lay(t, ui::Column(
                 {ui::Row({ui::Caption("Label10", "Período"), ui::Chars(RadiveDateTimeEdit1, 10),
                           ui::Chars(RadiveDateTimeEdit2, 10), ui::Caption("Label11", "Tipo Baixa"),
                           ui::Chars(DBLookupComboBox2, 28), SpeedButton1, ui::Stretch()}),
                  ui::Grow(movimento), ui::Grow(detalhes),
                  ui::Row({ui::Stretch(), ui::Caption("Label12", "Valor Total"),
                           ui::Chars(lbValorTotal, 14), ui::Caption("Label13", "Quantidade"),
                           ui::Chars(lbQuantidade, 6)})}));
}

void TF_Recebimento_Titulo::FormShow() {
  TF_Single_Form::FormShow();
  PageControl1->SetActivePage(TabSheet1);
  // The company lists are loaded on the first show only, so a later show keeps the companies the
  // user had selected.
  if (!Q_Empresa.Active()) {
    Q_Empresa.Open();
    std::vector<std::string> nomes;
    // `empresas_` runs parallel to the items of both lists: position i holds the key of item i,
    // which EmpresaSelecionada relies on. Sorting or filtering the items alone would select the
    // wrong company.
    empresas_.clear();
    for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next()) {
      empresas_.push_back(Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat());
      nomes.push_back(Q_Empresa.FieldByName("RAZAO_SOCIAL").AsString());
    }
    // The opener selects the key 0 ("<Todas>") in both lists.
    const auto todas = std::find(empresas_.begin(), empresas_.end(), 0.0);
    const int indiceTodas =
        todas == empresas_.end() ? 0 : static_cast<int>(todas - empresas_.begin());
    for (ui::ComboBox* c : {DBLookupComboBox1, DBLookupComboBox3}) {
      // A list that already has items keeps them and its selection.
      if (c->count() > 0) continue;
      c->SetItems(nomes);
      c->SetItemIndex(indiceTodas);
    }
  }
  // Comes after the lists are filled because the query takes its companies from them. Without a
  // client in Edit2 it just leaves the pending list closed.
  b_executaClick();
  // The right comes from the employee row of the connected database user. No row or a null gives
  // 0, which leaves cancelling off.
  const Variant cancela = conn_.SelectValue(
      "SELECT CANCELAR_LIQUIDACAO FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = USER");
  permite_cancelar = cancela.IsNullOrEmpty() ? 0 : static_cast<int>(cancela.AsInteger());
  // Printing applies to conversions alone, so the button stays hidden until such a row is current.
  B_Imprime->hide();
}

// No selection, or a position beyond the loaded keys, counts as 0, meaning every company.
double TF_Recebimento_Titulo::EmpresaSelecionada(const ui::ComboBox* lista) const {
  const int i = lista->ItemIndex();
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[i] : 0;
}

void TF_Recebimento_Titulo::ComboBox1Change() {
  // Only the "Cliente" criterion has an effect: it closes the list and clears the client. The
  // other criteria leave the screen as it is.
  if (ComboBox1->ItemIndex() != 2) return;
  Q_Titulo_Aberto.Close();
  RadiveDateTimeEdit1->parentWidget();  // the period fields belong to the settled tab
  b_executa->show();
  Edit2->show();
  Edit2->SetText("");
  Label2->setText("");
  b_cliente->show();
  Edit_Mes->show();
  b_detalhes->setEnabled(false);
}

void TF_Recebimento_Titulo::b_executaClick() {
  Q_Titulo_Aberto.Close();
  // The text is reset to the base statement each time; otherwise the conditions added below would
  // pile up with every search.
  Q_Titulo_Aberto.SQL.SetText(sqlPendentes_);
  const double cliente = StrToFloatDef(RetiraEspacos(Edit2->Text()), 0);
  // Without a client number the list stays closed rather than loading the open titles of all
  // clients.
  if (cliente == 0) return;
  Q_Titulo_Aberto.SQL.Add("AND CODIGO_CLIENTE = :CODIGO ");
  // The month is compared as two digits: 3 becomes "03" and matches March, while 0 becomes "00"
  // and makes the column equal to itself. A title without a due date fails even then, since null
  // does not equal null in SQL.
  Q_Titulo_Aberto.SQL.Add(
      "AND TO_CHAR(DATA_VENCIMENTO, 'MM') = DECODE(:MES, '00', TO_CHAR(DATA_VENCIMENTO, 'MM'), "
      ":MES) ");
  Q_Titulo_Aberto.ParamByName("CODIGO").SetAsFloat(cliente);
  Q_Titulo_Aberto.ParamByName("EMPRESA").SetAsFloat(EmpresaSelecionada(DBLookupComboBox3));
  Q_Titulo_Aberto.ParamByName("LOCAL").SetAsFloat(EmpresaSelecionada(DBLookupComboBox1));
  const int mes = static_cast<int>(StrToFloatDef(RetiraEspacos(Edit_Mes->Text()), 0));
  Q_Titulo_Aberto.ParamByName("MES").SetAsString(FormatFloat("00", mes));
  Q_Titulo_Aberto.ParamByName("DATA_BASE").SetAsDateTime(Data(DataBase));
  Q_Titulo_Aberto.Open();
  // Brings the pending tab to the front, also when the search was started by a refresh from the
  // settled tab.
  PageControl1->SetActivePage(TabSheet1);
}

void TF_Recebimento_Titulo::Reativa_Sql() {
  // Index 3 is "Período"; under that criterion the pending list is not refreshed.
  if (ComboBox1->ItemIndex() == 3) return;
  b_executaClick();
}

double TF_Recebimento_Titulo::TipoBaixa() const {
  // Blank or non-numeric text counts as 0, which the callers treat as no type chosen.
  return StrToFloatDef(RetiraEspacos(Edit3->Text()), 0);
}

double TF_Recebimento_Titulo::EmpresaLocal() {
  // The answer belongs to the current row of the pending list, so it changes as the cursor moves.
  // b_baixarClick therefore puts the cursor back before asking and keeps the result. With no row
  // it is 0.
  if (!Q_Titulo_Aberto.Active() || Q_Titulo_Aberto.IsEmpty()) return 0;
  return Q_Titulo_Aberto.FieldByName("CODIGO_EMPRESA_LOCAL").AsFloat();
}

// Checks the typed settlement type, shows its description and keeps its letter in `v_tipo_baixa`,
// which selects the path in b_baixarClick. It returns true only for a type that may be used, and
// the button is enabled in that case alone.
bool TF_Recebimento_Titulo::Edit3Exit() {
  const double tipo = TipoBaixa();
  if (tipo == 0) {
    b_baixar->setEnabled(false);
    return false;
  }
  // The same restriction applies to both lookups, so a type the user has no permission for looks
  // exactly like one that does not exist: the letter comes back empty.
  const char* restricao =
      "RECEBER = 1 AND KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO(CODIGO_TIPO_BAIXA) = 1";
  Label4->setText(QString::fromStdString(Texto(BuscaValorCampo(
      conn_, "KAPRO_FIN.TIPO_BAIXA", "DESCRICAO", "CODIGO_TIPO_BAIXA", restricao, Variant(tipo)))));
  v_tipo_baixa = RetiraEspacos(Texto(BuscaValorCampo(
      conn_, "KAPRO_FIN.TIPO_BAIXA", "TIPO", "CODIGO_TIPO_BAIXA", restricao, Variant(tipo))));
  if (v_tipo_baixa.empty()) {
    b_baixar->setEnabled(false);
    return false;
  }
  if (std::string("BCDFNV").find(v_tipo_baixa) == std::string::npos) {
    ExibeMensagem(
        "Tipo de baixa inválida !\nSó serão permitidas os tipos de baixa 'Cheque Pré-Datado', "
        "'Banco', 'Cancelamento', 'Desconto Folha', 'Conversão' e 'A Vista'.",
        TtipoMensagem::informacao);
    b_baixar->setEnabled(false);
    Edit3->setFocus();
    return false;
  }
  // Bank, cheque and conversion settlements take several titles at once; the other types take one.
  // Marks left from a multiple selection are cleared so that they do not outlive the change.
  const bool varios = v_tipo_baixa == "B" || v_tipo_baixa == "C" || v_tipo_baixa == "V";
  DBGrid3->setSelectionMode(varios ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
  if (!varios) DBGrid3->clearSelection();
  b_baixar->setEnabled(true);
  return true;
}

void TF_Recebimento_Titulo::b_tipobaixaClick() {
  Edit3->setFocus();
  const Variant v = PesquisaLiquidacao(
      conn_, this,
      "SELECT DESCRICAO \"Descrição\", CODIGO_TIPO_BAIXA \"Código\", DECODE(TIPO, 'C', "
      "'Cheque Pré-Datado', 'B', 'Banco', 'N', 'Cancelamento', 'F', 'Desconto Folha', 'D', "
      "'A Vista', 'V', 'Conversão') \"Tipo\" FROM KAPRO_FIN.TIPO_BAIXA WHERE UPPER(DESCRICAO) "
      "LIKE :WordSearch AND TIPO IN ('C', 'B', 'N', 'D', 'F', 'V') AND RECEBER = 1 AND "
      "KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO(CODIGO_TIPO_BAIXA) = 1 ORDER BY DESCRICAO",
      2, true);
  if (v.IsNullOrEmpty()) return;
  Edit3->SetText(v.AsString());
  // Text set by code does not pass through the field's exit, so the check is run by hand.
  Edit3Exit();
}

TituloPendente TF_Recebimento_Titulo::PendenteAtual() {
  // Copies what the value rules need out of the current row, so the result no longer depends on
  // where the cursor moves next.
  data::Query& q = Q_Titulo_Aberto;
  TituloPendente t;
  t.Titulo = q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
  t.EmpresaLocal = q.FieldByName("CODIGO_EMPRESA_LOCAL").AsFloat();
  t.ValorAberto = q.FieldByName("VALOR_ABERTO").AsFloat();
  t.ValorAtualizado = q.FieldByName("VALOR_ATUALIZADO").AsFloat();
  t.ValorMulta = q.FieldByName("VALOR_MULTA").AsFloat();
  t.ValorMora = q.FieldByName("VALOR_MORA").AsFloat();
  t.DiasAtraso = q.FieldByName("DIAS_ATRASO").AsFloat();
  t.Desconto = q.FieldByName("DESCONTO").AsFloat();
  t.Abatimento = q.FieldByName("ABATIMENTO").AsFloat();
  t.DataDesconto = q.FieldByName("DATA_DESCONTO").Value();
  return t;
}

void TF_Recebimento_Titulo::AbreLinhas(const std::string& filtro) {
  // Pending edits are dropped before the data set is closed. The statement and update object are
  // then both set again, because b_modificaClick may have left them on a stored table. `filtro` is
  // either empty or begins with "AND".
  if (Q_Recebimento_Titulo.Active()) Q_Recebimento_Titulo.CancelUpdates();
  Q_Recebimento_Titulo.Close();
  Q_Recebimento_Titulo.SQL.SetText(sql_anterior + filtro);
  Q_Recebimento_Titulo.SetUpdateObject(&Upd_Recebimento_Titulo);
  Q_Recebimento_Titulo.Open();
}

void TF_Recebimento_Titulo::b_baixarClick() {
  if (TipoBaixa() == 0) {
    ExibeMensagem("Tipo de baixa inválida !", TtipoMensagem::informacao);
    b_baixar->setEnabled(false);
    Edit3->setFocus();
    return;
  }
  // The type is checked again because its text may have changed since the field was last left;
  // this also refreshes `v_tipo_baixa`, used throughout below.
  if (!Edit3Exit()) return;
  if (!Q_Titulo_Aberto.Active() || Q_Titulo_Aberto.IsEmpty()) return;
  // Lines left by an earlier attempt must go first: the conversion path counts clients over the
  // whole work table, and the single-title path takes the first line it finds.
  LimpaLinhas(conn_);
  const double tipo = TipoBaixa();
  const TDateTime base = Data(DataBase);
  // The cursor moves while the marked titles are read, so the user's current row is remembered
  // here.
  const int atual = Q_Titulo_Aberto.RecNo();
  std::vector<int> marcados;
  if (v_tipo_baixa == "B" || v_tipo_baixa == "C" || v_tipo_baixa == "V") {
    marcados = DBGrid3->SelectedPositions();
    // Fewer than two marks count as no selection, and the current title is settled instead.
    if (marcados.size() < 2) marcados.clear();
  }
  // Key 1 is used here, while the promissory notes use key 0, so the two lists do not mix.
  LimpaClausulaIn(conn_, 1);
  Q_Titulo_Aberto.DisableControls();
  // Enables the controls again on every way out, including the early returns below and exceptions.
  struct Libera {
    data::Query& q;
    ~Libera() { q.EnableControls(); }
  } libera{Q_Titulo_Aberto};
  for (int p : marcados) {
    // Grid positions start at 0 and record numbers at 1.
    Q_Titulo_Aberto.SetRecNo(p + 1);
    InsereClausulaIn(conn_, 1, Q_Titulo_Aberto.FieldByName("SEQUENCIAL_TITULO_RECEBER").Value());
  }
  // Forbidden combinations of the type and the marked titles' collection species.
  auto proibidos = conn_.Prepare(
      "SELECT DISTINCT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO FROM "
      "KAPRO_FIN.TITULO_RECEBER T INNER JOIN KAPRO_FIN.TIPO_BAIXA_ESPECIE_COBRANCA E ON "
      "E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA AND E.CODIGO_TIPO_BAIXA = :TIPO "
      "WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT K.NUMERO FROM KAPRO.CLAUSULA_IN K WHERE "
      "K.CHAVE = 1) ORDER BY T.NUMERO_TITULO");
  proibidos->SetParam("TIPO", Variant(static_cast<int64_t>(tipo)));
  proibidos->Execute();
  std::string numeros;
  while (proibidos->Next()) numeros += (numeros.empty() ? "" : ", ") + proibidos->AsString(1);
  proibidos->Close();
  // One forbidden title stops the whole settlement, before any work line is written. The message
  // lists the numbers of all of them, as in "101, 102".
  if (!numeros.empty()) {
    ExibeMensagem(
        "O tipo de baixa selecionado não é permitido para a espécie de cobrança do(s) "
        "título(s): " +
            numeros + "!",
        TtipoMensagem::informacao);
    return;
  }
  // Back to the user's row, because EmpresaLocal reads the current one. `local` then holds for all
  // the lines, also when several titles are settled.
  Q_Titulo_Aberto.SetRecNo(atual);
  const double local = EmpresaLocal();
  const ParametrosRecebimento p = LeParametrosRecebimento(conn_, local);
  if (!p.Existe) {
    ExibeMensagem("Atenção! É preciso configurar a tabela de parâmetros financeiros!",
                  TtipoMensagem::alerta);
    return;
  }
  // These types settle a single title without a bank movement or cheque: one work line is written,
  // the line dialog edits it, and it is stored only if the dialog ends with Tag 1.
  if (v_tipo_baixa == "D" || v_tipo_baixa == "F" || v_tipo_baixa == "N") {
    LinhaBaixa l = RegrasValores(PendenteAtual(), p, base, devolucao_integral);
    l.TipoBaixa = tipo;
    InsereLinha(conn_, l, local);
    AbreLinhas("AND W.SEQUENCIAL_TITULO_RECEBER IN (" + FormatFloat("0", l.Titulo) + ")");
    TF_Recebimento_Titulo_Banco_Detalhe detalhe(conn_, DS_Recebimento_Titulo, local, this);
    detalhe.DBEdit11->setEnabled(true);
    detalhe.AlteraRegistro(Q_Recebimento_Titulo);
    // The line is read back from the work table instead of using `l`, so the values stored are
    // those the dialog left there.
    if (detalhe.Tag == 1) GravaBaixaSemMovimento(conn_, LinhasTrabalho(conn_).at(0));
    AbreLinhas();
    Reativa_Sql();
    return;
  }
  // One line per marked title, in list order, or the current title alone.
  std::vector<int> linhas = marcados;
  // Turned into a 0-based position so that the loop can treat it like the marked ones.
  if (linhas.empty()) linhas.push_back(atual - 1);
  double total = 0;
  std::string chaves;
  for (int pos : linhas) {
    Q_Titulo_Aberto.SetRecNo(pos + 1);
    LinhaBaixa l = RegrasValores(PendenteAtual(), p, base, false);
    l.TipoBaixa = tipo;
    InsereLinha(conn_, l, local);
    // Each line is rounded to cents before it is added, so the total equals the sum of the amounts
    // as shown. Two lines of 10.004 give 20.00, where rounding only the sum would give 20.01.
    total += std::round(l.Liquido * 100) / 100;
    chaves += (chaves.empty() ? "" : ",") + FormatFloat("0", l.Titulo);
  }
  if (!marcados.empty()) {
    DBGrid3->clearSelection();
    Q_Titulo_Aberto.First();
  }
  // The filter limits the dialog's data set to the lines just written for these titles.
  AbreLinhas("AND (W.SEQUENCIAL_MOVIMENTO_BANCARIO = 1) AND W.SEQUENCIAL_TITULO_RECEBER IN (" +
             chaves + ")");
  if (v_tipo_baixa == "B") {
    TF_Recebimento_Titulo_Banco banco(conn_, *this);
    banco.DateEdit1->SetText(FormatDateTime("dd/mm/yyyy", base));
    banco.Label9->setText(QString::fromStdString(FormatFloat("#,###,###,##0.00", total)));
    // A document number makes sense for a single title only; several share the word "DIVERSOS".
    banco.Edit7->SetText(linhas.size() == 1
                             ? Q_Recebimento_Titulo.FieldByName("NUMERO_TITULO").AsString()
                             : "DIVERSOS");
    auto q = conn_.Prepare(
        "SELECT EMPRESA.CODIGO_HISTORICO_RECEBIMENTO CODIGO_HISTORICO, INDICE.CODIGO_INDICE, "
        "INDICE.DESCRICAO FROM KAPRO_FIN.INDICE INDICE INNER JOIN KAPRO_FIS.EMPRESA EMPRESA ON "
        "INDICE.CODIGO_INDICE = EMPRESA.CODIGO_INDICE WHERE EMPRESA.CODIGO_EMPRESA = "
        ":CODIGO_EMPRESA");
    q->SetParam("CODIGO_EMPRESA", Variant(static_cast<int64_t>(local)));
    q->Execute();
    // The company's default history and currency index fill the dialog. Without a company row, or
    // without its index, the inner join gives nothing and the fields stay as they were.
    if (q->Next()) {
      banco.Edit5->SetText(q->IsNull(0) ? "" : q->AsString(0));
      banco.Label14->setText(QString::fromStdString(q->AsString(2)));
    }
    q->Close();
    banco.operacao = "N";
    // Edit5 was filled by code and not left by the user, so its exit step is called directly.
    banco.Edit5Exit(false);
    ui::ShowModal(&banco);
  } else if (v_tipo_baixa == "C") {
    TF_Recebimento_Titulo_Cheque cheque(conn_, *this);
    cheque.operacao_cheque = "N";
    ui::ShowModal(&cheque);
  } else {
    auto clientes = conn_.Prepare(
        "SELECT DISTINCT T.CODIGO_CLIENTE FROM WORK_RECEBIMENTO W INNER JOIN "
        "KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = W.SEQUENCIAL_TITULO_RECEBER");
    clientes->Execute();
    int n = 0;
    while (clientes->Next()) ++n;
    clientes->Close();
    // All titles of a conversion must belong to one client. The check reads the work lines, so it
    // can only come after they are inserted.
    if (n > 1) {
      ExibeMensagem("ATENÇÃO: Os titulos devem ser do mesmo cliente !", TtipoMensagem::erro);
      return;
    }
    TF_Recebimento_Titulo_Conversao conversao(conn_, *this);
    ui::ShowModal(&conversao);
  }
  // After the dialog the data set is opened again without the title filter, and the pending list
  // is reloaded so that it shows the outcome.
  AbreLinhas();
  Reativa_Sql();
}

void TF_Recebimento_Titulo::b_detalhesClick() {
  if (!b_detalhes->isEnabled() || !Q_Titulo_Aberto.Active() || Q_Titulo_Aberto.IsEmpty()) return;
  // The title list form is not shown here: it loads the one title and supplies the detail form.
  // Open, settled and overdue are all switched on so that the title's state cannot hide it from
  // the filter by key.
  TF_Titulo_Receber_Novo lista(conn_, this);
  lista.Filtro.Empresa = Q_Titulo_Aberto.FieldByName("CODIGO_EMPRESA").AsFloat();
  lista.Filtro.Chave = Q_Titulo_Aberto.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
  lista.Filtro.Aberto = lista.Filtro.Liquidado = lista.Filtro.Vencido = true;
  lista.AbreTitulos();
  if (lista.Q_Titulo_Receber.IsEmpty()) return;
  TF_Titulo_Receber_Novo_Detalhe& detalhe = *lista.F_Detalhe;
  // Everything is disabled first and the exit button enabled afterwards; in the other order the
  // user could not leave the read-only view.
  HabilitaControles(&detalhe, false);
  detalhe.B_Sair->setEnabled(true);
  detalhe.ConsultaRegistro(lista.Q_Titulo_Receber);
}

void TF_Recebimento_Titulo::PageControl1Change() {
  if (PageControl1->ActivePage() == TabSheet1) {
    b_detalhes->setEnabled(Q_Titulo_Aberto.Active() && !Q_Titulo_Aberto.IsEmpty());
    return;
  }
  b_detalhes->setEnabled(false);
  if (!Q_Tipo_Baixa.Active()) {
    Q_Tipo_Baixa.SQL.SetText(
        "SELECT 0 AS CODIGO_TIPO_BAIXA, '<Todos>' AS DESCRICAO FROM DUAL UNION SELECT "
        "CODIGO_TIPO_BAIXA, DESCRICAO || ' - ' || CODIGO_TIPO_BAIXA FROM KAPRO_FIN.TIPO_BAIXA "
        "WHERE RECEBER = 1 AND TIPO IN ('C', 'B', 'N', 'D', 'F', 'V') AND "
        "KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_USUARIO(CODIGO_TIPO_BAIXA) = 1 ORDER BY 1");
    Q_Tipo_Baixa.Open();
    std::vector<std::string> nomes;
    tipos_.clear();
    for (Q_Tipo_Baixa.First(); !Q_Tipo_Baixa.Eof(); Q_Tipo_Baixa.Next()) {
      tipos_.push_back(Q_Tipo_Baixa.FieldByName("CODIGO_TIPO_BAIXA").AsFloat());
      nomes.push_back(Q_Tipo_Baixa.FieldByName("DESCRICAO").AsString());
    }
    DBLookupComboBox2->SetItems(nomes);
    DBLookupComboBox2->SetItemIndex(0);
  }
  // The first visit runs the query by itself only if both dates are valid; a result already open
  // is left as it is.
  if (!Q_Baixa.Active() && Data(RadiveDateTimeEdit1).Value != 0 &&
      Data(RadiveDateTimeEdit2).Value != 0)
    SpeedButton1Click();
}

void TF_Recebimento_Titulo::SpeedButton1Click() {
  // Closed first so that the open below reads again with the new parameters. Buttons, totals and
  // detail lines are then brought up to date by the AfterOpen handler.
  Q_Baixa.Close();
  Q_Baixa.ParamByName("DATA_INICIAL").SetAsDateTime(Data(RadiveDateTimeEdit1));
  Q_Baixa.ParamByName("DATA_FINAL").SetAsDateTime(Data(RadiveDateTimeEdit2));
  Q_Baixa.ParamByName("EMPRESA").SetAsFloat(EmpresaSelecionada(DBLookupComboBox3));
  Q_Baixa.ParamByName("LOCAL").SetAsFloat(EmpresaLocal());
  const int i = DBLookupComboBox2->ItemIndex();
  // No selection gives 0, which the statement takes as any type.
  Q_Baixa.ParamByName("TIPO_BAIXA")
      .SetAsFloat(i >= 0 && i < static_cast<int>(tipos_.size()) ? tipos_[i] : 0);
  Q_Baixa.Open();
}

TipoLiquidacao TF_Recebimento_Titulo::TipoLinhaBaixa() {
  // The test order follows the keys set by kSqlBaixa. A row with movement 57 is a bank movement;
  // one with movement, cheque and title all at 0 is a conversion, recognised only by what it
  // lacks, so a new kind of row would need its test before the last line.
  auto k = [&](const char* f) { return Q_Baixa.FieldByName(f).AsFloat() != 0; };
  if (k("MOVIMENTO_BANCARIO")) return TipoLiquidacao::Movimento;
  if (k("CHEQUE_PRE")) return TipoLiquidacao::Cheque;
  if (k("TITULO")) return TipoLiquidacao::SemMovimento;
  return TipoLiquidacao::Conversao;
}

void TF_Recebimento_Titulo::Q_BaixaAfterScroll() {
  // With nothing current, the line grid is detached so that it does not keep showing a previous
  // settlement.
  if (!Q_Baixa.Active() || Q_Baixa.IsEmpty()) {
    B_Imprime->hide();
    SpeedButton2->setEnabled(false);
    DS_Linhas.SetDataSet(nullptr);
    return;
  }
  data::Query* linhas = nullptr;
  const TipoLiquidacao tipo = TipoLinhaBaixa();
  switch (tipo) {
    case TipoLiquidacao::SemMovimento:
      linhas = &Q_Recebimento_Fatura;
      linhas->Close();
      linhas->ParamByName("SEQUENCIAL_RECEBIMENTO_FATURA")
          .SetValue(Q_Baixa.FieldByName("SEQUENCIAL_RECEBIMENTO_FATURA").Value());
      break;
    case TipoLiquidacao::Movimento:
      linhas = &Q_Recebimento;
      linhas->Close();
      linhas->ParamByName("MOVIMENTO_BANCARIO")
          .SetValue(Q_Baixa.FieldByName("MOVIMENTO_BANCARIO").Value());
      break;
    case TipoLiquidacao::Cheque:
      linhas = &Q_Recebimento_Titulo_Cheque;
      linhas->Close();
      linhas->ParamByName("CHEQUE_PRE").SetValue(Q_Baixa.FieldByName("CHEQUE_PRE").Value());
      break;
    case TipoLiquidacao::Conversao:
      linhas = &Q_Recebimento_Conversao;
      linhas->Close();
      // For a conversion this column holds the conversion's key, not a receipt's.
      linhas->ParamByName("SEQUENCIAL_CONVERSAO")
          .SetValue(Q_Baixa.FieldByName("SEQUENCIAL_RECEBIMENTO_FATURA").Value());
      break;
  }
  // Leaving just one detail query open is a rule other handlers use: SpeedButton2Click takes an
  // open Q_Recebimento as proof that the current settlement is a bank movement.
  for (data::Query* l : {&Q_Recebimento_Fatura, &Q_Recebimento, &Q_Recebimento_Titulo_Cheque,
                         &Q_Recebimento_Conversao})
    if (l != linhas) l->Close();
  linhas->Open();
  DS_Linhas.SetDataSet(linhas);
  // b_modificaClick has no branch for conversions and would treat one as a cheque, so the button
  // must be off for them. Taking a single title out applies to bank movements only, and printing
  // to conversions only.
  b_modifica->setEnabled(tipo != TipoLiquidacao::Conversao);
  SpeedButton2->setEnabled(tipo == TipoLiquidacao::Movimento && permite_cancelar == 1);
  B_Imprime->setVisible(tipo == TipoLiquidacao::Conversao);
}

void TF_Recebimento_Titulo::b_cancelarClick() {
  // The right is checked again here, whatever the button's state.
  if (permite_cancelar != 1 || !Q_Baixa.Active() || Q_Baixa.IsEmpty()) return;
  if (ui::MessageDlg("Deseja Realmente Cancelar a Baixa ?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  const TipoLiquidacao tipo = TipoLinhaBaixa();
  // Conversions and receipts without a movement keep their key in the same column; `tipo` tells
  // CancelaLiquidacao which of the two it is.
  const char* chave = tipo == TipoLiquidacao::Movimento ? "MOVIMENTO_BANCARIO"
                      : tipo == TipoLiquidacao::Cheque  ? "CHEQUE_PRE"
                                                        : "SEQUENCIAL_RECEBIMENTO_FATURA";
  CancelaLiquidacao(conn_, tipo, Q_Baixa.FieldByName(chave).AsFloat());
  // The cancelled titles may be open again, so the pending list is reloaded; with a client filled
  // in, this also brings the pending tab to the front. The settled list is then read again with
  // the same parameters.
  Reativa_Sql();
  Q_Baixa.Close();
  Q_Baixa.Open();
}

void TF_Recebimento_Titulo::SpeedButton2Click() {
  // The right is tested here as well as in the button's state, and the query is open only when the
  // current settlement is a bank movement.
  if (permite_cancelar != 1 || !Q_Recebimento.Active() || Q_Recebimento.IsEmpty()) return;
  const double movimento = Q_Recebimento.FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsFloat();
  const bool apagado = RetiraTituloMovimento(
      conn_, movimento, Q_Recebimento.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat());
  // True means the movement itself went with the title, so the list of settlements has to be read
  // again. Otherwise the movement remains and only its lines are reloaded.
  if (apagado) {
    Q_Baixa.Close();
    Q_Baixa.Open();
  } else {
    Q_Recebimento.Close();
    Q_Recebimento.Open();
  }
  Reativa_Sql();
}

void TF_Recebimento_Titulo::b_modificaClick() {
  // The line comes from whichever detail query is attached, so its key column depends on the kind
  // of settlement; each branch below reads the one its query selects.
  data::DataSet* linha = DS_Linhas.GetDataSet();
  if (linha == nullptr || !linha->Active() || linha->IsEmpty()) return;
  const TipoLiquidacao tipo = TipoLinhaBaixa();
  // Moves the shared line data set from the work table to a stored one. Statement, update object
  // and parameters must change together, and pending edits are dropped first so that they do not
  // end up in the new table.
  if (Q_Recebimento_Titulo.Active()) Q_Recebimento_Titulo.CancelUpdates();
  Q_Recebimento_Titulo.Close();
  if (tipo == TipoLiquidacao::SemMovimento) {
    Q_Recebimento_Titulo.SQL.SetText(
        SqlLinhas("KAPRO_FIN.RECEBIMENTO_FATURA",
                  "W.SEQUENCIAL_RECEBIMENTO_FATURA = :SEQUENCIAL_RECEBIMENTO_FATURA"));
    Q_Recebimento_Titulo.SetUpdateObject(&Upd_Recebimento_Titulo4);
    Q_Recebimento_Titulo.ParamByName("SEQUENCIAL_RECEBIMENTO_FATURA")
        .SetValue(linha->FieldByName("SEQUENCIAL_RECEBIMENTO_FATURA").Value());
  } else if (tipo == TipoLiquidacao::Movimento) {
    Q_Recebimento_Titulo.SQL.SetText(SqlLinhas("KAPRO_FIN.RECEBIMENTO_TITULO",
                                               "W.SEQUENCIAL_MOVIMENTO_BANCARIO = :MOVIMENTO AND "
                                               "W.SEQUENCIAL_TITULO_RECEBER = :TITULO"));
    Q_Recebimento_Titulo.SetUpdateObject(&Upd_Recebimento_Titulo2);
    Q_Recebimento_Titulo.ParamByName("MOVIMENTO")
        .SetValue(linha->FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").Value());
    Q_Recebimento_Titulo.ParamByName("TITULO").SetValue(
        linha->FieldByName("SEQUENCIAL_TITULO_RECEBER").Value());
  } else {
    Q_Recebimento_Titulo.SQL.SetText(
        SqlLinhas("KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE",
                  "W.ID_RECEBIMENTO_TITULO_CHEQUE = :ID_RECEBIMENTO_TITULO_CHEQUE"));
    Q_Recebimento_Titulo.SetUpdateObject(&Upd_Recebimento_Titulo3);
    Q_Recebimento_Titulo.ParamByName("ID_RECEBIMENTO_TITULO_CHEQUE")
        .SetValue(linha->FieldByName("ID_RECEBIMENTO_TITULO_CHEQUE").Value());
  }
  Q_Recebimento_Titulo.Open();
  TF_Recebimento_Titulo_Banco_Detalhe detalhe(conn_, DS_Recebimento_Titulo, EmpresaLocal(), this);
  // The update objects for stored rows write account columns only, so these edits are locked: a
  // change made in them would not be stored.
  for (ui::DBEdit* e : {detalhe.DBEdit1, detalhe.DBEdit6, detalhe.DBEdit7, detalhe.DBEdit8,
                        detalhe.DBEdit9, detalhe.DBEdit10})
    e->SetReadOnly(true);
  detalhe.AlteraRegistro(Q_Recebimento_Titulo);
}

void TF_Recebimento_Titulo::B_ImprimeClick() {
  if (!Q_Baixa.Active() || Q_Baixa.IsEmpty()) return;
  // The button shows only on conversion rows, where this column is the conversion's key. The notes
  // are printed for the titles the conversion created, not for the ones it settled.
  ImprimeNotasPromissorias(
      conn_, TitulosDestinoConversao(
                 conn_, Q_Baixa.FieldByName("SEQUENCIAL_RECEBIMENTO_FATURA").AsFloat()));
}

}  // namespace kapro
