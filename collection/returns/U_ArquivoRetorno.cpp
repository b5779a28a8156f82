/*
 * Runs the list of bank return files: a company, bank and period filter feeds a grouped query, and
 * the buttons create, open or exclude a return. The constructor ends with FormShow, which fills
 * the filter but leaves the list closed until the user searches. B_LocalizaClick is the one place
 * that loads the list, and the other actions come back to it to refresh the grid and the pending
 * warning. Refused actions leave through Abort, so the code after a check can rely on it.
 */
#include "collection/returns/U_ArquivoRetorno.h"

#include <QShortcut>
#include "collection/returns/U_ArquivoRetornoAtencao.h"
#include "collection/returns/U_ArquivoRetornoDetalhe.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The situation of a return, from its own mark and its logs' processed marks.
constexpr const char* kSituacao =
    "CASE WHEN NVL(R.EXCLUIDO, 0) = 1 THEN 'Excluída' "
    "WHEN NVL(MAX(NVL(L.PROCESSADO, 0)), 0) = 0 THEN 'Pendente' ELSE 'Processada' END";

// The logs are outer joined and summed, so a return gives one row however many logs it has: two
// logs with 10 and 5 imported show 15. One without logs shows zeros and counts as pending. TRUNC
// drops the time of day, which keeps a return created at 15:30 on the final date inside the
// period. Bank 0 turns the bank filter off. Each plain column added to the select must also go
// into the GROUP BY.
const std::string kSqlLista =
    "SELECT /*PRG #7884*/ R.SEQUENCIAL_RETORNO, R.CODIGO_BANCO, R.CODIGO_EMPRESA, R.DATA, "
    "R.NOME_ARQUIVO, R.SEQUENCIAL_CONTA_CORRENTE, R.SITUACAO_PLUGBOLETO, "
    "R.TOKEN_RETORNO_PLUGBOLETO, R.EXCLUIDO, B.NOME AS NOME_BANCO, "
    "NVL(MAX(NVL(L.PROCESSADO, 0)), 0) AS PROCESSADO, "
    "NVL(SUM(L.IMPORTADOS), 0) AS REGISTROS_IMPORTADOS, "
    "NVL(SUM(L.REJEITADOS), 0) AS REGISTROS_REJEITADOS, "
    "NVL(SUM(NVL(L.EXCLUIDO, 0)), 0) AS REGISTROS_EXCLUIDOS, "
    "NVL(SUM(L.REJEITADOS + L.IMPORTADOS + NVL(L.EXCLUIDO, 0)), 0) AS TOTAL_REGISTROS, "
    "CC.NUMERO_CONTA, " +
    std::string(kSituacao) +
    " AS SITUACAO FROM KAPRO_FIN.RETORNO R "
    "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = R.CODIGO_BANCO "
    "LEFT JOIN KAPRO_FIN.LOG_RETORNO L ON L.SEQUENCIAL_RETORNO = R.SEQUENCIAL_RETORNO "
    "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC "
    "ON CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
    "WHERE R.CODIGO_EMPRESA = :EMPRESA AND (:BANCO = 0 OR R.CODIGO_BANCO = :BANCO) "
    "AND TRUNC(R.DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL "
    "GROUP BY R.SEQUENCIAL_RETORNO, R.CODIGO_BANCO, R.CODIGO_EMPRESA, R.DATA, R.NOME_ARQUIVO, "
    "R.SEQUENCIAL_CONTA_CORRENTE, R.SITUACAO_PLUGBOLETO, R.TOKEN_RETORNO_PLUGBOLETO, R.EXCLUIDO, "
    "B.NOME, CC.NUMERO_CONTA ORDER BY R.DATA DESC, R.SEQUENCIAL_RETORNO DESC";

// TO_CHAR leaves a blank for the sign, which TRIM removes: company 3 reads "(03) " followed by its
// name. Row 0 stands for no particular company.
const char* const kSqlEmpresa =
    "SELECT /*PRG #7884*/ 0 AS CODIGO_EMPRESA, '< Todas >' AS RAZAO_SOCIAL FROM DUAL "
    "UNION ALL SELECT E.CODIGO_EMPRESA, "
    "'(' || TRIM(TO_CHAR(E.CODIGO_EMPRESA, '09')) || ') ' || E.RAZAO_SOCIAL "
    "FROM KAPRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA IN (SELECT * FROM KAPRO.EMPRESAS_PERMITIDAS) "
    "ORDER BY 2";

// The banks a return is read for: those with a return routine, their own or one of their
// accounts' (the import takes the account's before the bank's), and those with an account of the
// outside boleto component.
const char* const kSqlBancosRetorno =
    "SELECT B.NOME \"Nome\", B.CODIGO_BANCO \"Código\" FROM KAPRO_FIN.BANCO B "
    "WHERE (B.RETORNO_COBRANCA_ELETRONICA IS NOT NULL OR EXISTS (SELECT 1 FROM "
    "KAPRO_FIN.CONTA_CORRENTE CC INNER JOIN KAPRO_FIN.AGENCIA A "
    "ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA WHERE A.CODIGO_BANCO = B.CODIGO_BANCO "
    "AND (CC.RETORNO_COBRANCA_ELETRONICA IS NOT NULL OR CC.UTILIZA_COBREBEMX = 1)))";
constexpr const char* kBancoSemRetorno = "Banco Não Encontrado ou sem Rotina de Retorno cadastrada";

// Does not come back to the caller: Abort ends the running action once the warning is closed.
// Checks built on it therefore need no return of their own.
void Adverte(const std::string& texto) {
  ui::MessageBox(texto, ".:: Advertência ::.", ui::MsgIcon::Warning);
  Abort();
}

}  // namespace

TF_ArquivoRetorno::TF_ArquivoRetorno(db::Connection& conn, QWidget* owner)
    : TCF_EntryGrid7(&conn, owner), qryEmpresa(&conn), conn_(conn) {
  setObjectName("F_ArquivoRetorno");
  SetCaption("Arquivo de Retorno");
  resize(900, 560);
  comboEmpresas = new ui::ComboBox("comboEmpresas", Client());
  nedtCodBanco = new ui::Edit("nedtCodBanco", Client());
  nedtCodBanco->setToolTip("F3: pesquisa o banco; vazio: todos os bancos");
  btnBanco = new ui::SpeedButton("btnBanco", "...", Client(), "Pesquisa");
  btnBanco->OnClick = [this] { btnBancoClick(); };
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), nedtCodBanco);
  // The shortcut works just while the bank field has the focus, so F3 elsewhere in the form does
  // not open the bank search.
  f3->setContext(Qt::WidgetShortcut);
  QObject::connect(f3, &QShortcut::activated, this,
                   [this] { RunAction([this] { btnBancoClick(); }); });
  lblBanco = new ui::Label("lblBanco", "", Client());
  cxDataInicial = new ui::Edit("cxDataInicial", Client(), ui::cls::TcxDateEdit);
  cxDataFinal = new ui::Edit("cxDataFinal", Client(), ui::cls::TcxDateEdit);
  grpAtencao = new ui::GroupBox("grpAtencao", " Atenção ", Client());
  lblAtencao = new ui::Label("lblAtencao",
                             "Exitem arquivos de retornos pendentes de processamento.", grpAtencao);
  lblAtencao->setStyleSheet("color: red;");
  btnVerAtencao = new ui::Button("btnVerAtencao", "Verificar Casos", grpAtencao);
  btnVerAtencao->OnClick = [this] {
    TF_ArquivoRetornoAtencao pendentes(conn_, *this);
    pendentes.ShowModal();
  };
  ui::Lay(grpAtencao, ui::Column({lblAtencao, ui::Row({btnVerAtencao, ui::Stretch()})}));
  auto* filtro =
      ui::Fields({{"Label1", "Empresa", {ui::Grow(ui::Chars(comboEmpresas, 40))}},
                  {"Label2",
                   "Banco",
                   {ui::Chars(nedtCodBanco, 5), btnBanco, ui::Grow(ui::Chars(lblBanco, 30))}},
                  {"Label3",
                   "Período",
                   {ui::Chars(cxDataInicial, 10), ui::Caption("Label4", "a"),
                    ui::Chars(cxDataFinal, 10), ui::Stretch()}}});

  grdRetornoPrincipal = new ui::DBGrid("grdRetornoPrincipal", Client());
  grdRetornoPrincipal->SetDataSource(&Main_DTS);
  // The column's name is "col" plus the field, and the colouring below looks it up in that form,
  // as "colSITUACAO". Columns with the same band share a heading.
  const auto coluna = [](const char* campo, const char* legenda, const char* banda = "") {
    ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
    c.Band = banda;
    return c;
  };
  grdRetornoPrincipal->SetColumns({
      coluna("SEQUENCIAL_RETORNO", "Nº Retorno"),
      coluna("DATA", "Data"),
      // The list holds every bank's returns while no bank is typed.
      coluna("NOME_BANCO", "Banco"),
      coluna("NOME_ARQUIVO", "Nome do Arquivo"),
      coluna("SITUACAO", "Situação"),
      coluna("REGISTROS_IMPORTADOS", "Importados", "Registros"),
      coluna("REGISTROS_REJEITADOS", "Rejeitados", "Registros"),
      coluna("REGISTROS_EXCLUIDOS", "Ignorado", "Registros"),
      coluna("TOTAL_REGISTROS", "Total", "Registros"),
  });
  ui::DataSetModel* modelo = grdRetornoPrincipal->Model();
  // The colour follows the first three letters of the texts built in kSituacao, so the two must
  // change together. Three letters are needed to tell "Pendente" from "Processada". The displayed
  // position is turned into a data row before the text is read.
  modelo->OnCellColor = [modelo](int posicao, int, QColor& texto, QColor&) {
    const std::string situacao =
        modelo->Text(modelo->RowOfPosition(posicao), modelo->ColumnIndex("colSITUACAO"));
    texto = situacao.rfind("Exc", 0) == 0   ? QColor(Qt::gray)
            : situacao.rfind("Pen", 0) == 0 ? QColor(Qt::red)
                                            : QColor(Qt::black);
  };
  // Goes through the button, so a double click does the same as pressing it.
  grdRetornoPrincipal->OnDblClick = [this] { B_Altera->Click(); };
  ui::Lay(Client(),
          ui::Column({ui::Row({ui::Grow(filtro), grpAtencao}), ui::Grow(grdRetornoPrincipal)}));

  // Excluding a return needs the checks of ValidacaoRetornoExcluir, so it gets this button, and
  // the inherited delete button and menu item are hidden.
  btnIgnorado->setText("&Exclui");
  btnIgnorado->setVisible(true);
  B_Exclui->setVisible(false);
  Exclui1->setVisible(false);
  Main_QRY.SQL.SetText(kSqlLista);
  qryEmpresa.SQL.SetText(kSqlEmpresa);
  B_Localiza->OnClick = [this] { B_LocalizaClick(); };
  B_Novo->OnClick = [this] { NovoRetorno(); };
  B_Altera->OnClick = [this] { B_AlteraClick(); };
  btnIgnorado->OnClick = [this] { btnIgnoradoClick(); };
  // A typed bank must be one a return is read for; none typed lists every bank's returns.
  nedtCodBanco->OnExit = [this] {
    // Empty or non-numeric text counts as 0, meaning every bank. The bank query is wrapped in an
    // outer select because its quoted column aliases can't be used in its own WHERE.
    const double banco = StrToFloatDef(nedtCodBanco->Text(), 0);
    const Variant nome = banco == 0
                             ? Variant::Null()
                             : conn_.SelectValue(std::string("SELECT \"Nome\" FROM (") +
                                                     kSqlBancosRetorno + ") WHERE \"Código\" = :B",
                                                 {Variant(banco)});
    // An unknown bank keeps the typed number and takes the focus back to the field, with the
    // reason also left in the label.
    if (banco != 0 && nome.IsNullOrEmpty()) {
      ui::MessageDlg(kBancoSemRetorno, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      lblBanco->setText(QString::fromUtf8(kBancoSemRetorno));
      nedtCodBanco->setFocus();
      return;
    }
    lblBanco->setText(QString::fromStdString(nome.IsNullOrEmpty() ? "" : nome.AsString()));
  };
  // Comes last because it opens qryEmpresa, fills the combo and may call the bank field's OnExit,
  // which all have to be set up by then.
  FormShow();
}

TF_ArquivoRetorno::~TF_ArquivoRetorno() {
  // The destructor's body runs before the members are destroyed, so the controls go while the
  // queries and data source they refer to still exist.
  DestroyControls();
}

void TF_ArquivoRetorno::FormShow() {
  TCF_EntryGrid7::FormShow();
  empresas_.clear();
  std::vector<std::string> nomes;
  qryEmpresa.Close();
  qryEmpresa.Open();
  for (qryEmpresa.First(); !qryEmpresa.Eof(); qryEmpresa.Next()) {
    // The codes and names are filled in the same walk, so position i of the combo is always
    // `empresas_[i]`. Sorting or filtering one without the other would select the wrong company.
    empresas_.push_back(qryEmpresa.FieldByName("CODIGO_EMPRESA").AsFloat());
    nomes.push_back(qryEmpresa.FieldByName("RAZAO_SOCIAL").AsString());
  }
  comboEmpresas->SetItems(nomes);
  // Needs the combo's items and `empresas_` in place, and comes before the default bank, which is
  // looked up for the selected company.
  SelecionaEmpresa(EmpresaAtual(conn_).AsFloat());
  const std::string hoje = FormatDateTime("dd/mm/yyyy", DataServidor(conn_));
  cxDataInicial->SetText(hoje);
  cxDataFinal->SetText(hoje);
  // The list starts closed; until a search opens it, actions on the current row end in
  // RetornoAtual.
  Main_CDS.Close();
  const Variant banco = conn_.SelectValue(
      "SELECT BANCO_PADRAO FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA",
      {Inteiro(EmpresaSelecionada())});
  // The company's default bank is used just when the field holds none, so a bank already typed
  // survives another FormShow. Setting the text from code does not leave the field, so OnExit is
  // called by hand to check the bank and show its name.
  if (!banco.IsNullOrEmpty() && StrToFloatDef(nedtCodBanco->Text(), 0) == 0) {
    nedtCodBanco->SetText(FormatFloat("0", banco.AsFloat()));
    nedtCodBanco->OnExit();
  }
  ExibeAtencao(VisualizaAtencao());
}

void TF_ArquivoRetorno::btnBancoClick() {
  nedtCodBanco->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  // The condition can be appended because kSqlBancosRetorno ends inside its WHERE, with its OR in
  // parentheses. Without them the name filter would bind to the last alternative alone.
  pesquisa.Query.SQL.SetText(std::string(kSqlBancosRetorno) +
                             " AND UPPER(B.NOME) LIKE :wordsearch ORDER BY B.NOME");
  // Picks the second column, the bank's code; the first is its name.
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  const Variant banco = pesquisa.Open();
  if (banco.IsNullOrEmpty()) return;
  nedtCodBanco->SetText(FormatFloat("0", banco.AsFloat()));
  nedtCodBanco->OnExit();
}

double TF_ArquivoRetorno::EmpresaSelecionada() const {
  const int i = comboEmpresas->ItemIndex();
  // With nothing selected the index is -1 and the result is 0, the same value as the "< Todas >"
  // row.
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[static_cast<size_t>(i)] : 0;
}

void TF_ArquivoRetorno::SelecionaEmpresa(double empresa) {
  // A company missing from the permitted list leaves the selection as it was. With the codes 0, 1
  // and 3 loaded, company 3 selects position 2.
  for (size_t i = 0; i < empresas_.size(); ++i)
    if (empresas_[i] == empresa) comboEmpresas->SetItemIndex(static_cast<int>(i));
}

std::string TF_ArquivoRetorno::PegarDiretorioRetorno(double Empresa) {
  const Variant v = conn_.SelectValue(
      "SELECT /*PRG #7884*/ DIRETORIO_RETORNO FROM KAPRO_FIN.PARAMETROS "
      "WHERE CODIGO_EMPRESA = :EMPRESA",
      {Inteiro(Empresa)});
  // A company without a parameters row and one with a null folder both give an empty text.
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

void TF_ArquivoRetorno::SetarDiretorioRetorno(const std::string& Diretorio, double Empresa) {
  // The folder is kept in the form as well as in the database. For a company without a parameters
  // row the UPDATE changes nothing, and the folder lasts just as long as the form.
  DiretorioRetorno = Diretorio;
  conn_.ExecSQL(
      "UPDATE KAPRO_FIN.PARAMETROS SET DIRETORIO_RETORNO = :DIRETORIO "
      "WHERE CODIGO_EMPRESA = :EMPRESA",
      {Variant(Diretorio), Inteiro(Empresa)});
}

void TF_ArquivoRetorno::B_LocalizaClick() {
  TDateTime inicial, final;
  // An unreadable start date becomes the server's date, and an unreadable end date copies the
  // start. Typing 10/03 of some year as the start and leaving the end empty thus searches that
  // single day.
  if (!TryStrToDate(cxDataInicial->Text(), inicial)) inicial = DataServidor(conn_);
  if (!TryStrToDate(cxDataFinal->Text(), final)) final = inicial;
  if (final < inicial) {
    ui::MessageBox("A Data Inicial não poderá ser maior que a Data Final! Por favor, verifique! ",
                   ".:: Erro ::.", ui::MsgIcon::Error);
    // Leaves before the list is closed, so the rows of the previous search stay on screen.
    Abort();
  }
  Main_CDS.Close();
  Main_QRY.ParamByName("EMPRESA").SetValue(Inteiro(EmpresaSelecionada()));
  Main_QRY.ParamByName("BANCO").SetValue(Variant(StrToFloatDef(nedtCodBanco->Text(), 0)));
  Main_QRY.ParamByName("DATA_INICIAL").SetValue(Variant(inicial));
  Main_QRY.ParamByName("DATA_FINAL").SetValue(Variant(final));
  OpenDataSet();
  ExibeAtencao(VisualizaAtencao());
}

double TF_ArquivoRetorno::NovoRetorno(double sequencialContaCorrente, bool abre) {
  // The bank is checked again here because leaving the field with a wrong number does not clear
  // it. An empty field gives 0, which is refused unless a bank has that code. This test asks just
  // that the bank exists, not that it has a return routine.
  const double banco = StrToFloatDef(nedtCodBanco->Text(), 0);
  if (conn_
          .SelectValue("SELECT CODIGO_BANCO FROM KAPRO_FIN.BANCO WHERE CODIGO_BANCO = :B",
                       {Inteiro(banco)})
          .IsNull()) {
    ui::MessageBox("O Banco informado (" + FormatFloat("0", banco) +
                       ") não foi localizado !\n\n"
                       "Informe um Banco válido para processar um novo retorno.",
                   ".:: Advertência ::.", ui::MsgIcon::Warning);
    Abort();
  }
  DiretorioRetorno = PegarDiretorioRetorno(EmpresaSelecionada());
  // The key is drawn before the insert because the detail form and the caller both need it
  // afterwards.
  const double sequencial = ProximoSequencial(conn_, "KAPRO_FIN.SQ_RETORNO");
  // The row is created before any file is read, with "." as the file name. Having no logs, it is
  // listed as "Pendente" from the start. An account of 0 or less is stored as null.
  conn_.ExecSQL(
      "INSERT INTO KAPRO_FIN.RETORNO (SEQUENCIAL_RETORNO, CODIGO_BANCO, CODIGO_EMPRESA, DATA, "
      "NOME_ARQUIVO, SEQUENCIAL_CONTA_CORRENTE, EXCLUIDO) VALUES (:R, :B, :E, SYSDATE, '.', :C, 0)",
      {Inteiro(sequencial), Inteiro(banco), Inteiro(EmpresaSelecionada()),
       sequencialContaCorrente > 0 ? Inteiro(sequencialContaCorrente) : Variant::Null()});
  // With `abre` false the caller just gets the key: no window opens and the list is not refreshed.
  if (abre) AbreDetalhe(sequencial);
  return sequencial;
}

double TF_ArquivoRetorno::RetornoAtual() {
  // Ends the action without a message when the list is closed or empty, so callers can use the
  // result without testing it.
  if (!Main_CDS.Active() || Main_CDS.IsEmpty()) Abort();
  return Main_CDS.FieldByName("SEQUENCIAL_RETORNO").AsFloat();
}

void TF_ArquivoRetorno::B_AlteraClick() {
  AbreDetalhe(RetornoAtual());
}

void TF_ArquivoRetorno::AbreDetalhe(double sequencialRetorno) {
  {
    // The inner block destroys the detail form before the list is read again.
    TF_ArquivoRetornoDetalhe detalhe(conn_, sequencialRetorno, EmpresaSelecionada(), this);
    detalhe.ShowModal();
  }
  // Refreshes only a list that was already open, so creating a return before the first search does
  // not load one. The refresh uses the current filter, and a return outside it won't appear.
  if (Main_CDS.Active()) B_LocalizaClick();
}

// Checks the return and also carries out the exclusion. The result is true when the return was
// deleted from the database, false when its row stays and is just marked.
bool TF_ArquivoRetorno::ValidacaoRetornoExcluir() {
  const double retorno = RetornoAtual();
  // The state is read again from the database, since the grid may be older than a change made in
  // another window.
  const DadosRetorno r = LeRetorno(conn_, retorno);
  if (r.EXCLUIDO > 0) Adverte("ATENÇÃO: Esse Retoro já esta Excluído/Ignorado!");
  if (r.PROCESSADO > 0) Adverte("ATENÇÃO: Não é possível excluir um retorno já processado!");
  const std::vector<Variant> chave{Inteiro(retorno)};
  // Imported rows that are still in use block the exclusion; the user has to exclude them in the
  // detail form first. Past this check, any rows left are excluded ones.
  if (conn_
          .SelectValue(
              "SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R "
              "AND NVL(EXCLUIDO, 0) = 0",
              chave)
          .AsInteger() > 0)
    Adverte(
        "ATENÇÃO: Este retorno não poderá ser excluido enquanto possuir arquivo importado!\n"
        "Excluir os itens importados antes de prosseguir com a exclusão desta retorno.");
  const int64_t ignoradas =
      conn_
          .SelectValue(
              "SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R "
              "AND EXCLUIDO = 1",
              chave)
          .AsInteger();
  // The question comes up when ignored rows exist; a return without rows goes on without it. It is
  // asked before the transaction starts, so no lock is held while the user thinks and a refusal
  // leaves nothing to undo.
  if (ignoradas > 0 &&
      ui::MessageBox("Deseja realmente Ignorar/Excluir esse Retorno?\n\nOBS: ESSE RETORNO SERÁ "
                     "IGNORADO POR COMPLETO!",
                     ".:: Confirmação ::.", ui::MsgIcon::Question,
                     ui::MsgBoxButtons::YesNo) != ui::ModalResult::Yes)
    Abort();
  // The logs and the return change together, so the list never shows the counts of one with the
  // mark of the other.
  db::Transaction tx(conn_);
  // In the logs EXCLUIDO is a number of rows, not a mark, and the list adds it up as "Ignorado". A
  // return with one log and 4 ignored rows shows 4 there.
  conn_.ExecSQL("UPDATE KAPRO_FIN.LOG_RETORNO SET EXCLUIDO = :N WHERE SEQUENCIAL_RETORNO = :R",
                {Variant(ignoradas), Inteiro(retorno)});
  // Counts rows in any state, unlike the two counts above, as a single remaining row is enough to
  // keep the return.
  const bool linhas =
      conn_
          .SelectValue(
              "SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R", chave)
          .AsInteger() > 0;
  if (!linhas) {
    // No row: the return and its logs are deleted.
    conn_.ExecSQL("DELETE /*PRG #7884*/ FROM KAPRO_FIN.LOG_RETORNO WHERE SEQUENCIAL_RETORNO = :R",
                  chave);
    // Deleted after its logs, which refer to it by key.
    conn_.ExecSQL("DELETE FROM KAPRO_FIN.RETORNO WHERE SEQUENCIAL_RETORNO = :R", chave);
  } else {
    // In the return's own row EXCLUIDO is a mark: 4 ignored rows are stored as 1. From then on
    // kSituacao gives "Excluída", which it tests before the processed mark.
    conn_.ExecSQL("UPDATE KAPRO_FIN.RETORNO SET EXCLUIDO = :E WHERE SEQUENCIAL_RETORNO = :R",
                  {Variant(ignoradas > 0 ? 1 : 0), Inteiro(retorno)});
  }
  tx.Commit();
  return !linhas;
}

void TF_ArquivoRetorno::btnIgnoradoClick() {
  ValidacaoRetornoExcluir();
  // Runs whether the return was deleted or marked, since both change the list. A refused or
  // cancelled exclusion has already left through Abort and keeps the grid as it is.
  B_LocalizaClick();
}

bool TF_ArquivoRetorno::VisualizaAtencao() {
  // Looks at the whole company, whatever bank and period are in the filter, so the warning can
  // show while the list has no pending row. The inner join leaves out returns without an account,
  // although the list shows those as "Pendente" too. One processed log is enough to take a return
  // out of the count.
  const Variant n = conn_.SelectValue(
      "SELECT COUNT(*) FROM (SELECT R.SEQUENCIAL_RETORNO FROM KAPRO_FIN.RETORNO R "
      "INNER JOIN KAPRO_FIN.CONTA_CORRENTE CC "
      "ON CC.SEQUENCIAL_CONTA_CORRENTE = R.SEQUENCIAL_CONTA_CORRENTE "
      "LEFT JOIN KAPRO_FIN.LOG_RETORNO L ON L.SEQUENCIAL_RETORNO = R.SEQUENCIAL_RETORNO "
      "WHERE R.CODIGO_EMPRESA = :EMPRESA AND NVL(R.EXCLUIDO, 0) = 0 "
      "GROUP BY R.SEQUENCIAL_RETORNO HAVING NVL(MAX(NVL(L.PROCESSADO, 0)), 0) = 0)",
      {Inteiro(EmpresaSelecionada())});
  return n.AsInteger() > 0;
}

void TF_ArquivoRetorno::ExibeAtencao(bool exibe) {
  grpAtencao->setVisible(exibe);
  // The box and its button are disabled as well as hidden, so neither can be reached while there
  // is nothing pending.
  grpAtencao->setEnabled(exibe);
  btnVerAtencao->setEnabled(exibe);
}

}  // namespace kapro
