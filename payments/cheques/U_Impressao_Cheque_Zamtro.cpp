/*
 * Lists bank cheques that have no number yet, numbers those of a chosen account and prints their
 * fronts, backs, copies, issue list and receipts. Opening the form refills WORK_CHEQUE from the
 * bank movements. The bank, agency and account checks then run in that order, each needing the
 * result of the one before, and end in seq_conta. The grid filter, the total and the print run all
 * pick rows by seq_conta and IMPRIME = 1. A print run commits the numbers before it prints, offers
 * the follow-up prints, and then sets IMPRIME to 0 so the cheques leave the list. Fronts, backs
 * and copies share one printer object, RDprint1, so each job sets its own page geometry.
 */
#include "payments/cheques/U_Impressao_Cheque_Zamtro.h"

#include <QIntValidator>
#include <algorithm>
#include <utility>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/U_ExibeTela.h"
#include "framework/app/U_Library.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/reports/U_Preview.h"
#include "payments/cheques/U_Impressao_Cheque_Dialogos.h"
#include "payments/cheques/relatorios_cheque.h"
#include "payments/frame/C_Detail_Grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

// Set by the constructor and cleared by the destructor. AbreImpressaoCheque treats a non-null
// value as "already open" and refuses a second form.
TF_Impressao_Cheque_Zamtro* F_Impressao_Cheque_Zamtro = nullptr;

const char* const TF_Impressao_Cheque_Zamtro::kInicialZero =
    "Número inicial e/ou final não pode ser ZERO !";
const char* const TF_Impressao_Cheque_Zamtro::kInicialMaior =
    "Número inicial não pode ser maior que o final !";
// The %s receives the number about to be assigned. The text is thrown as an exception from inside
// the numbering transaction, not shown through Erro.
const char* const TF_Impressao_Cheque_Zamtro::kNumeroEmitido =
    "O cheque número %s já foi emitido nesta conta. Informe outra numeração.";

namespace {

// Uses the same sort order as kSqlCheque, so cheques receive their numbers in the order the grid
// shows them. IMPRIME and SEQUENCIAL_CONTA_CORRENTE must stay in the column list because the
// filter in FiltraLista refers to them.
const char* const kSqlWorkCheque =
    "SELECT DOCUMENTO, NOMINAL, VALOR, IMPRIME, RECIBO, SEQUENCIAL_MOVIMENTO_BANCARIO, "
    "SEQUENCIAL_CONTA_CORRENTE, DATA FROM WORK_CHEQUE "
    "ORDER BY DOCUMENTO, NOMINAL, SEQUENCIAL_MOVIMENTO_BANCARIO";

// Every unnumbered cheque of every account enters the list.
const char* const kSqlEnchimento =
    "INSERT INTO work_cheque (SEQUENCIAL_MOVIMENTO_BANCARIO,SEQUENCIAL_CONTA_CORRENTE,DOCUMENTO,"
    "NOMINAL,VALOR,IMPRIME,RECIBO,DATA)\n"
    "SELECT sequencial_movimento_bancario,sequencial_conta_corrente,documento,nominal,valor,1,"
    "imprime_recibo,data\n"
    "FROM kapro_fin.movimento_bancario\n"
    "WHERE (codigo_especie_movimento = 'CHE' and documento = '-' )\n"
    "order by documento, nominal, sequencial_movimento_bancario";

// The cheques of a print run: ordered first, then as many as the numbers typed.
const char* const kSqlCheque =
    "SELECT Documento, Nominal, DATA, Valor, Sequencial_Movimento_Bancario FROM Work_Cheque "
    "WHERE imprime = 1 AND sequencial_conta_corrente = :conta "
    "ORDER BY Documento, Nominal, Sequencial_Movimento_Bancario LIMIT :qtde";

// A number already written on another cheque of the account (as typed or zero-filled).
const char* const kSqlNumeroEmitido =
    "SELECT COUNT(*) FROM KAPRO_FIN.MOVIMENTO_BANCARIO "
    "WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA AND CODIGO_ESPECIE_MOVIMENTO = 'CHE' "
    "AND LTRIM(DOCUMENTO, '0') = :DOC AND SEQUENCIAL_MOVIMENTO_BANCARIO <> :SEQ";

// Impressao_Verso reads these columns by position (0 title number, 1 bank's title number, 2
// species), so reordering them means changing that loop too. A cheque that pays no title returns
// no row.
const char* const kSqlTitulosVerso =
    "SELECT TRIM(T.NUMERO_TITULO) NUMERO_TITULO, TRIM(T.NUMERO_TITULO_BANCO) NUMERO_TITULO_BANCO, "
    "TRIM(E.CODIGO_ESPECIE) CODIGO_ESPECIE FROM KAPRO_FIN.PAGAMENTO_TITULO P "
    "INNER JOIN KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR "
    "INNER JOIN KAPRO_FIN.MOVIMENTO_BANCARIO M "
    "ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = P.SEQUENCIAL_MOVIMENTO_BANCARIO "
    "INNER JOIN KAPRO_FIN.ESPECIE_TITULO E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE "
    "WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO = :seq ORDER BY P.SEQUENCIAL_PAGAMENTO_TITULO";

// One row per title the cheque pays; a cheque that pays none, one row of its commitment.
const char* const kSqlImpressao =
    "SELECT M.CODIGO_ESPECIE_MOVIMENTO, M.DATA, RPAD(NVL(T.NUMERO_TITULO, ' '), 10) NUMERO_TITULO, "
    "T.CODIGO_FORNECEDOR, "
    "RPAD(NVL(KAPRO_FIN.DESCRICAO_TITULO(T.SEQUENCIAL_TITULO_PAGAR), ' '), 40) RAZAO_SOCIAL, "
    "M.NOMINAL, P.VALOR_LIQUIDO, B.NOME NOME_BANCO, E.CODIGO_ESPECIE, M.DOCUMENTO, "
    "P.SEQUENCIAL_PAGAMENTO_TITULO ORDEM "
    "FROM KAPRO_FIN.PAGAMENTO_TITULO P "
    "INNER JOIN KAPRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR "
    "INNER JOIN KAPRO_FIN.MOVIMENTO_BANCARIO M "
    "ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = P.SEQUENCIAL_MOVIMENTO_BANCARIO "
    "INNER JOIN KAPRO_FIN.ESPECIE_TITULO E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE "
    "INNER JOIN KAPRO_FIN.CONTA_CORRENTE C "
    "ON C.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE "
    "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO "
    "WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQ "
    "UNION ALL "
    "SELECT M.CODIGO_ESPECIE_MOVIMENTO, M.DATA, ' -        ', 0, "
    "RPAD(NVL(G.DESCRICAO, ' '), 38), M.NOMINAL, M.VALOR, B.NOME, '-', M.DOCUMENTO, 0 "
    "FROM KAPRO_FIN.MOVIMENTO_BANCARIO M "
    "INNER JOIN KAPRO_GER.EMPENHO G ON G.CODIGO_EMPENHO = M.CODIGO_EMPENHO "
    "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = :CODIGO_BANCO "
    "WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQ AND M.CODIGO_ESPECIE_MOVIMENTO = 'CHE' "
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_FIN.PAGAMENTO_TITULO P2 "
    "WHERE P2.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO) "
    "ORDER BY 10, 11";

// Turns null or empty into an empty string, so callers need no null test of their own.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// The validator is a child of the edit, so Qt frees the two together. Its top value of 999999999
// also fits an int, which Banco() relies on when it casts the bank code.
ui::Edit* Numerico(const std::string& nome, QWidget* pai) {
  auto* edit = new ui::Edit(nome, pai);
  edit->setValidator(new QIntValidator(0, 999999999, edit));
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

// For names that the checks fill in. The field takes no focus, so tabbing goes from one input to
// the next without stopping here.
ui::Edit* SoLeitura(const std::string& nome, QWidget* pai) {
  auto* edit = new ui::Edit(nome, pai);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  ui::SetColor(edit, ui::MenuColor());
  return edit;
}

ui::SpeedButton* Lupa(const std::string& nome, QWidget* pai) {
  auto* b = new ui::SpeedButton(nome, "", pai, "Pesquisa Número das Contas");
  ui::SetGlyph(b, ui::Glyph::Search);
  return b;
}

}  // namespace

// Builds the controls and SQL texts but opens no query; the data comes in FormCreate. The
// connection is kept by reference and used again in the destructor, so it must outlive the form.
TF_Impressao_Cheque_Zamtro::TF_Impressao_Cheque_Zamtro(db::Connection& conn, QWidget* owner)
    : TF_Single_Form(owner),
      TB_Banco(&conn),
      TB_Work_Cheque(&conn),
      UP_Work_Cheque(&conn),
      Q_Total(&conn),
      Q_Cheque(&conn),
      conn_(conn) {
  F_Impressao_Cheque_Zamtro = this;
  setObjectName("F_Impressao_Cheque_Zamtro");
  SetCaption("Impressão dos Cheques");
  resize(760, 520);
  QWidget* c = Client();
  RadiveSpinEdit1 = Numerico("RadiveSpinEdit1", c);
  b_conta = Lupa("b_conta", c);
  Edit2 = SoLeitura("Edit2", c);
  Edit1 = new ui::Edit("Edit1", c);
  SpeedButton3 = Lupa("SpeedButton3", c);
  Edit3 = SoLeitura("Edit3", c);
  RadiveSpinEdit2 = Numerico("RadiveSpinEdit2", c);
  SpeedButton4 = Lupa("SpeedButton4", c);
  Edit4 = SoLeitura("Edit4", c);
  b_executa = new ui::SpeedButton("b_executa", "", c, "Executa a consulta");
  b_executa->setIcon(b_executa->style()->standardIcon(QStyle::SP_BrowserReload));
  GroupBox1 = new ui::GroupBox("GroupBox1", "Numeração de Cheques", c);
  RadiveSpinEdit3 = Numerico("RadiveSpinEdit3", GroupBox1);
  RadiveSpinEdit4 = Numerico("RadiveSpinEdit4", GroupBox1);
  // A first number of 0 means "not chosen yet": ContaExit replaces it with a proposal once the
  // account is known, and B_PrintClick refuses to print while it is still 0.
  SetNumero(RadiveSpinEdit3, 0);
  // The high default lets a run take practically the whole list when the user sets no upper limit:
  // with a first number of 101 the run may take 999999 - 101 + 1 = 999899 cheques.
  SetNumero(RadiveSpinEdit4, 999999);
  ui::Lay(GroupBox1, ui::Fields({{"Label5", "Inicial", {ui::Chars(RadiveSpinEdit3, 8)}},
                                 {"Label6", "Final", {ui::Chars(RadiveSpinEdit4, 8)}}}));

  b_adiciona = new ui::SpeedButton("b_adiciona", "&Adiciona", c, "Adiciona registros");
  b_modifica = new ui::SpeedButton("b_modifica", "&Modifica", c, "Modifica o registro corrente");
  b_exclui = new ui::SpeedButton("b_exclui", "&Exclui", c, "Exclui o registro corrente");
  B_selecionar = new ui::SpeedButton("B_selecionar", "Selecio&nar Todos", c);

  DBGrid1 = new ui::DBGrid("DBGrid1", c);
  DBGrid1->SetDataSource(&DS_Work_Cheque);
  std::vector<ui::GridColumn> colunas = {
      ui::GridColumn::Of("colDocumento", "DOCUMENTO", "Documento"),
      ui::GridColumn::Of("colNominal", "NOMINAL", "Nominal"),
      ui::GridColumn::Of("colValor", "VALOR", "Valor")};
  colunas[0].Width = 90;
  colunas[1].Width = 320;
  colunas[2].Width = 120;
  DBGrid1->SetColumns(colunas);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->OnTitleClick = [](int) {};
  DBGrid1->OnDblClick = [this] {
    // The double click follows the button's state, so it cannot start an edit while the list is
    // empty or not yet consulted.
    if (b_modifica->isEnabled()) b_modificaClick();
  };
  DBEdit1 = ui::Binder{&DSQ_Total}.Edit("DBEdit1", "VALOR");
  DBEdit1->setParent(c);
  DBEdit1->setEnabled(false);
  DBEdit1->setAlignment(Qt::AlignRight);

  ui::Lay(
      c,
      ui::Column(
          {ui::Row({ui::Grow(ui::Fields(
                        {{"Label1",
                          "Banco",
                          {ui::Chars(RadiveSpinEdit1, 5), b_conta, ui::Grow(ui::Chars(Edit2, 30))}},
                         {"Label2",
                          "Agência",
                          {ui::Chars(Edit1, 6), SpeedButton3, ui::Grow(ui::Chars(Edit3, 30))}},
                         {"Label3",
                          "Conta",
                          {ui::Chars(RadiveSpinEdit2, 10), SpeedButton4,
                           ui::Grow(ui::Chars(Edit4, 30)), b_executa}}})),
                    GroupBox1}),
           ui::Row({b_adiciona, b_modifica, b_exclui, B_selecionar, ui::Stretch()}),
           ui::Grow(DBGrid1),
           ui::Row(
               {ui::Stretch(), ui::Caption("Label4", "Valor Total"), ui::Chars(DBEdit1, 14)})}));

  B_Print = ToolBar1->AddButton("B_Print", "&Cheque", "Imprime cheques");
  b_verso = ToolBar1->AddButton("b_verso", "&Verso");
  SpeedButton1 = ToolBar1->AddButton("SpeedButton1", "Cóp&ia ", "Imprime cópia de cheque");
  b_relacao = ToolBar1->AddButton("b_relacao", "&Relação");
  SpeedButton2 = ToolBar1->AddButton("SpeedButton2", "Reci&bo", "Imprime recibo");

  TB_Banco.SQL.SetText("SELECT * FROM KAPRO_FIN.BANCO ORDER BY CODIGO_BANCO");
  TB_Work_Cheque.SQL.SetText(kSqlWorkCheque);
  // An edited row writes back just these three columns, to the work table and not to the bank
  // movement. The row is found by the key it had before the edit, hence the OLD_ prefix.
  UP_Work_Cheque.ModifySQL.SetText(
      "UPDATE WORK_CHEQUE SET DOCUMENTO = :DOCUMENTO, NOMINAL = :NOMINAL, IMPRIME = :IMPRIME "
      "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO");
  // Removes the cheque from the session's list only. The bank movement stays, so a cheque still
  // without a number is listed again the next time the form opens.
  UP_Work_Cheque.DeleteSQL.SetText(
      "DELETE FROM WORK_CHEQUE "
      "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO");
  TB_Work_Cheque.SetUpdateObject(&UP_Work_Cheque);
  // The format is applied after each open, when the field can be looked up in the result.
  TB_Work_Cheque.AfterOpen = [](data::DataSet& ds) {
    ds.FieldByName("VALOR").DisplayFormat = "###,###,##0.00";
  };
  // Must keep the same conditions as the filter in FiltraLista, or the total would no longer match
  // the rows in the grid.
  Q_Total.SQL.SetText(
      "SELECT SUM(Valor) VALOR FROM work_cheque WHERE imprime = 1 "
      "AND sequencial_conta_corrente = :conta");
  Q_Total.AfterOpen = [](data::DataSet& ds) {
    ds.FieldByName("VALOR").DisplayFormat = "###,###,##0.00";
  };
  Q_Cheque.SQL.SetText(kSqlCheque);
  RDprint1.Titulo = "Impressão dos Cheques";

  // The three checks run when the user leaves a field, but code calls them directly as well:
  // PesquisaCampo after a choice, BancoExit for the bank's default account, and b_executaClick for
  // the account.
  RadiveSpinEdit1->OnExit = [this] { RunAction([this] { BancoExit(); }); };
  Edit1->OnExit = [this] { RunAction([this] { AgenciaExit(); }); };
  RadiveSpinEdit2->OnExit = [this] { RunAction([this] { ContaExit(); }); };
  b_conta->OnClick = [this] { b_contaClick(); };
  SpeedButton3->OnClick = [this] { SpeedButton3Click(); };
  SpeedButton4->OnClick = [this] { SpeedButton4Click(); };
  b_executa->OnClick = [this] { b_executaClick(); };
  b_adiciona->OnClick = [this] { b_adicionaClick(); };
  b_modifica->OnClick = [this] { b_modificaClick(); };
  b_exclui->OnClick = [this] { b_excluiClick(); };
  B_selecionar->OnClick = [this] { B_selecionarClick(); };
  B_Print->OnClick = [this] { B_PrintClick(); };
  b_verso->OnClick = [this] { b_versoClick(); };
  SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
  b_relacao->OnClick = [this] { b_relacaoClick(); };
  SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
}

// The order matters. The edit dialog was built with a reference to this form, so it goes first.
// The controls go next, while the data sources they are bound to still exist, since members are
// destroyed only after this body ends.
TF_Impressao_Cheque_Zamtro::~TF_Impressao_Cheque_Zamtro() {
  delete std::exchange(modifica_, nullptr);
  DestroyControls();
  // An exception must not leave a destructor, so a failed clean-up is swallowed here. FormCreate
  // empties the table again before filling it in any case.
  try {
    conn_.ExecSQL("DELETE FROM WORK_CHEQUE");
  } catch (const std::exception&) {
    // The list is the session's own: a connection already gone takes it along.
  }
  // The pointer is cleared only if it still refers to this form, so a form created later keeps its
  // own registration.
  if (F_Impressao_Cheque_Zamtro == this) F_Impressao_Cheque_Zamtro = nullptr;
}

// Leaves the list filled but not shown: TB_Work_Cheque stays closed and the buttons that act on
// rows stay disabled until b_executaClick or b_adicionaClick opens the list for an account.
void TF_Impressao_Cheque_Zamtro::FormCreate() {
  TF_Single_Form::FormCreate();
  for (ui::SpeedButton* b : {B_Print, SpeedButton1, b_modifica, b_exclui, SpeedButton2, b_verso,
                             b_relacao, B_selecionar})
    b->setEnabled(false);
  TB_Banco.Open();
  // The session's list starts afresh at every opening.
  db::Transaction tx(conn_);
  // Clearing and refilling are committed together. The fill puts IMPRIME = 1 in each row, so a
  // cheque counts as due for printing until a print run or an edit changes that.
  conn_.ExecSQL("DELETE FROM WORK_CHEQUE");
  conn_.ExecSQL(kSqlEnchimento);
  tx.Commit();
  TB_Work_Cheque.SetFiltered(false);
  // One edit dialog is kept for the life of the form and reused by each edit; the destructor
  // deletes it.
  modifica_ = new TF_Impressao_Cheque_Modifica_Zamtro(*this);
}

// An empty or unreadable field gives 0, which BancoExit takes as "no bank typed".
int TF_Impressao_Cheque_Zamtro::Banco() const {
  return static_cast<int>(Numero(RadiveSpinEdit1));
}

// Blank or non-numeric text counts as 0, so callers test for 0 instead of handling a conversion
// error. Spaces are removed first: " 120 " gives 120.
double TF_Impressao_Cheque_Zamtro::Numero(const ui::Edit* edit) const {
  double numero = 0;
  return TryStrToFloat(RetiraEspacos(edit->Text()), numero) ? numero : 0;
}

// The "0" mask writes whole digits with no thousands separator, so 1234 becomes "1234" and Numero
// can read it back.
void TF_Impressao_Cheque_Zamtro::SetNumero(ui::Edit* edit, double numero) {
  edit->SetText(FormatFloat("0", numero));
}

void TF_Impressao_Cheque_Zamtro::Erro(const std::string& texto, QWidget* foco) {
  ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  if (foco) foco->setFocus();
}

bool TF_Impressao_Cheque_Zamtro::Confirma(const std::string& pergunta) {
  return ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation,
                        {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
}

// Starts the chain of checks. Leaving the bank field resets the number range, even when the code
// has not changed, so the range has to be typed after the bank. When the bank has a default
// account, its agency and account are filled in and checked as if the user had typed them.
void TF_Impressao_Cheque_Zamtro::BancoExit() {
  SetNumero(RadiveSpinEdit3, 0);
  SetNumero(RadiveSpinEdit4, 999999);
  if (Banco() == 0) return;
  auto st = conn_.Prepare(
      "SELECT nome, codigo_banco, sequencial_conta_corrente FROM Kapro_Fin.Banco\n"
      "WHERE  codigo_banco = :banco");
  st->SetParam("banco", Variant(Banco()));
  st->Execute();
  if (!st->Next()) {
    Erro("Banco Inexistente !", RadiveSpinEdit1);
    return;
  }
  Edit2->SetText(st->AsString(0));
  // Copied before the statement is closed, because it decides below whether there is a default
  // account to load.
  const Variant contaDoBanco = st->Value(2);
  st->Close();
  // The agency and account on screen belong to the previous bank, so both are emptied before the
  // new bank's default is looked up.
  Edit1->clear();
  RadiveSpinEdit2->clear();
  if (contaDoBanco.IsNullOrEmpty()) return;
  auto conta = conn_.Prepare(
      "SELECT conta_corrente.numero_conta NUMERO_CONTA, Agencia.Codigo_Agencia CODIGO_AGENCIA "
      "FROM Kapro_Fin.Conta_Corrente Conta_Corrente, Kapro_Fin.Agencia Agencia "
      "WHERE Conta_Corrente.Sequencial_Agencia = Agencia.Sequencial_Agencia "
      "AND Conta_Corrente.Sequencial_Conta_Corrente = :sequencial_conta_corrente");
  conta->SetParam("sequencial_conta_corrente", contaDoBanco);
  conta->Execute();
  if (!conta->Next()) return;
  const std::string numero = conta->AsString(0);
  Edit1->SetText(conta->AsString(1));
  conta->Close();
  // The agency must be checked before the account: ContaExit searches by sequencialAgencia_, which
  // this call sets.
  AgenciaExit();
  RadiveSpinEdit2->SetText(numero);
  ContaExit();
}

// Turns the agency code into its key. The key is zeroed first, so an empty or unknown code leaves
// 0 and not the previous agency's key. The search uses bank and code together, so Banco() must
// already hold the right bank.
void TF_Impressao_Cheque_Zamtro::AgenciaExit() {
  sequencialAgencia_ = 0;
  if (RetiraEspacos(Edit1->Text()).empty()) return;
  auto st = conn_.Prepare(
      "SELECT Nome, sequencial_agencia FROM KAPRO_Fin.Agencia Agencia\n"
      "WHERE Agencia.Codigo_Banco = :bank  AND \n"
      "Agencia.Codigo_Agencia = :ag ");
  st->SetParam("bank", Variant(Banco()));
  st->SetParam("ag", Variant(Edit1->Text()));
  st->Execute();
  if (!st->Next()) {
    Erro("Agência Inexistente !", Edit1);
    return;
  }
  Edit3->SetText(st->AsString(0));
  sequencialAgencia_ = st->AsFloat(1);
}

// Sets seq_conta, the key that the filter, the total, the print run and the duplicate test depend
// on. It is zeroed first, so a failed check does not leave the previous account selected.
void TF_Impressao_Cheque_Zamtro::ContaExit() {
  seq_conta = 0;
  const std::string numero = RetiraEspacos(RadiveSpinEdit2->Text());
  if (Numero(RadiveSpinEdit2) == 0) return;
  auto st = conn_.Prepare(
      "SELECT nome_conta_corrente NOME, sequencial_conta_corrente FROM Kapro_Fin.Conta_Corrente\n"
      "WHERE  sequencial_agencia = :agencia\n"
      "AND    numero_conta = :conta");
  st->SetParam("agencia", Variant(sequencialAgencia_));
  // The account is matched as text, without spaces, while the numeric value above serves just to
  // detect an empty or zero field. Typing 0012 passes that test as 12 but searches for "0012".
  st->SetParam("conta", Variant(numero));
  st->Execute();
  if (!st->Next()) {
    Erro("Conta Inexistente !", RadiveSpinEdit2);
    return;
  }
  Edit4->SetText(st->AsString(0));
  seq_conta = st->AsFloat(1);
  st->Close();
  // Proposes a first cheque number only while the field is 0, so a number the user typed is kept.
  // If the query returns 1041 the proposal is 1042; an account with no numbered cheque starts at 0
  // + 1 = 1. The '-' rows are left out because they mark cheques without a number.
  if (Numero(RadiveSpinEdit3) == 0) {
    const Variant maior = conn_.SelectValue(
        "select max(documento) documento from kapro_fin.movimento_bancario \n"
        "where sequencial_conta_corrente = :sequencial \n"
        "  and codigo_especie_movimento = 'CHE' \n"
        "  and documento <> '-' ",
        {Variant(seq_conta)});
    double ultimo = 0;
    if (!maior.IsNullOrEmpty()) TryStrToFloat(RetiraEspacos(maior.AsString()), ultimo);
    SetNumero(RadiveSpinEdit3, ultimo + 1);
  }
}

// Prefers the dialog handed in through Pesquisa. Otherwise it creates one on first use, keeps it
// in pesquisaPropria_ for later searches, and frees it with the form.
TF_PesquisaGlobal& TF_Impressao_Cheque_Zamtro::Busca() {
  if (Pesquisa) return *Pesquisa;
  if (!pesquisaPropria_) pesquisaPropria_ = std::make_unique<TF_PesquisaGlobal>(&conn_);
  return *pesquisaPropria_;
}

// The SQL text must be set before the parameters, which are looked up by name in it. The search
// word parameter is not bound here but left to the dialog. The statement's first column must be
// the value the target field expects.
void TF_Impressao_Cheque_Zamtro::PesquisaCampo(
    const std::string& sql, const std::vector<std::pair<const char*, Variant>>& params,
    ui::Edit* campo, void (TF_Impressao_Cheque_Zamtro::*check)()) {
  TF_PesquisaGlobal& busca = Busca();
  busca.Query.Close();
  busca.Query.SQL.SetText(sql);
  for (const auto& [nome, valor] : params) busca.Query.ParamByName(nome).SetValue(valor);
  busca.ResultField = 1;
  busca.WordSearch = true;
  const Variant escolhido = busca.Open();
  // Nothing chosen: the field and the key already found for it stay as they were.
  if (escolhido.IsNullOrEmpty()) return;
  campo->SetText(escolhido.AsString());
  (this->*check)();
}

void TF_Impressao_Cheque_Zamtro::b_contaClick() {
  PesquisaCampo(
      "SELECT CODIGO_BANCO \"Código\", NOME \"Nome do Banco\" FROM KAPRO_FIN.BANCO "
      "WHERE NOME LIKE :wordsearch",
      {}, RadiveSpinEdit1, &TF_Impressao_Cheque_Zamtro::BancoExit);
}

void TF_Impressao_Cheque_Zamtro::SpeedButton3Click() {
  PesquisaCampo(
      "SELECT Codigo_Agencia \"Código\", Nome \"Nome\" FROM Kapro_Fin.Agencia "
      "WHERE Codigo_Banco = :banco AND Nome = :WordSearch ORDER BY Codigo_Agencia",
      {{"banco", Variant(Banco())}}, Edit1, &TF_Impressao_Cheque_Zamtro::AgenciaExit);
}

// Needs the key left by AgenciaExit, and offers just the accounts of the current company in that
// agency.
void TF_Impressao_Cheque_Zamtro::SpeedButton4Click() {
  PesquisaCampo(
      "SELECT Numero_Conta \"Nro. da Conta\", Nome_Conta_Corrente \"Nome\" "
      "FROM Kapro_Fin.Conta_Corrente WHERE Sequencial_Agencia = :agencia "
      "AND Codigo_Empresa = :empresa AND Nome_Conta_Corrente = :WordSearch ORDER BY Numero_Conta",
      {{"agencia", Variant(sequencialAgencia_)}, {"empresa", EmpresaAtual(conn_)}}, RadiveSpinEdit2,
      &TF_Impressao_Cheque_Zamtro::ContaExit);
}

// For account key 57 the filter reads (IMPRIME = 1) and (SEQUENCIAL_CONTA_CORRENTE = 57). If the
// query is already open, only the filter changes; callers that need fresh rows from the work table
// close it first.
void TF_Impressao_Cheque_Zamtro::FiltraLista() {
  TB_Work_Cheque.SetFilter(
      "(IMPRIME = 1) and (SEQUENCIAL_CONTA_CORRENTE = " + FormatFloat("0", seq_conta) + ")");
  TB_Work_Cheque.SetFiltered(true);
  if (!TB_Work_Cheque.Active()) TB_Work_Cheque.Open();
  // Rows are selected by the user (the receipts), not by the grid following the cursor.
  DBGrid1->clearSelection();
}

// Called after whatever may add or remove rows. b_adiciona is not in the list on purpose of use:
// it has to work while the list is empty.
void TF_Impressao_Cheque_Zamtro::EstadoBotoes() {
  const bool linhas = TB_Work_Cheque.Active() && !TB_Work_Cheque.IsEmpty();
  for (ui::SpeedButton* b : {B_Print, SpeedButton1, b_modifica, b_exclui, SpeedButton2, b_verso,
                             b_relacao, B_selecionar})
    b->setEnabled(linhas);
  ReabreTotal();
}

void TF_Impressao_Cheque_Zamtro::ReabreTotal() {
  // The edit shows the total once its field has the format.
  Q_Total.DisableControls();
  // Closed before the new parameter is set, so that Open computes the sum again for the current
  // account.
  Q_Total.Close();
  Q_Total.ParamByName("conta").SetValue(Variant(seq_conta));
  Q_Total.Open();
  Q_Total.EnableControls();
}

void TF_Impressao_Cheque_Zamtro::b_executaClick() {
  // The account is checked again so that seq_conta matches what the field holds now, and the list
  // is then read afresh for it.
  ContaExit();
  TB_Work_Cheque.Close();
  FiltraLista();
  EstadoBotoes();
}

void TF_Impressao_Cheque_Zamtro::b_adicionaClick() {
  DBGrid1->setFocus();
  if (!TB_Work_Cheque.Active()) TB_Work_Cheque.Open();
  {
    // The inner block destroys the dialog before the list is filtered and the buttons are set
    // again.
    std::unique_ptr<TF_Impressao_Cheque_Adiciona_Zamtro> dialogo(
        ui::CreateForm<TF_Impressao_Cheque_Adiciona_Zamtro>(*this));
    dialogo->ShowModal();
  }
  FiltraLista();
  EstadoBotoes();
}

void TF_Impressao_Cheque_Zamtro::b_modificaClick() {
  if (TB_Work_Cheque.Active() && !TB_Work_Cheque.IsEmpty())
    modifica_->AlteraRegistro(TB_Work_Cheque);
  // The update statement writes IMPRIME, which the sum filters on, so an edit can change the
  // total.
  ReabreTotal();
}

void TF_Impressao_Cheque_Zamtro::b_excluiClick() {
  DBGrid1->setFocus();
  if (Confirma("Deseja excluir o registro ?") && TB_Work_Cheque.Active() &&
      !TB_Work_Cheque.IsEmpty())
    TB_Work_Cheque.Delete();
  EstadoBotoes();
}

// The selection matters for the receipts. Fronts, backs and copies take their cheques from the
// list, whatever is selected.
void TF_Impressao_Cheque_Zamtro::B_selecionarClick() {
  DBGrid1->selectAll();
}

// Positions are sorted so the keys come out in list order and not in the order of the clicks: rows
// clicked as 5, 2, 3 are returned as 2, 3, 5. A position with no visible record is skipped.
std::vector<double> TF_Impressao_Cheque_Zamtro::ChavesSelecionadas() {
  std::vector<int> posicoes = DBGrid1->SelectedPositions();
  std::sort(posicoes.begin(), posicoes.end());
  std::vector<double> chaves;
  const int campo = TB_Work_Cheque.FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").Index();
  for (int posicao : posicoes)
    if (const data::Record* r = TB_Work_Cheque.VisibleRecord(posicao))
      chaves.push_back(r->values[campo].AsFloat());
  return chaves;
}

// Copies the rows into memory and closes the query, so the numbering loop can update WORK_CHEQUE
// without a cursor open on it.
std::vector<TF_Impressao_Cheque_Zamtro::ChequeDaExecucao>
TF_Impressao_Cheque_Zamtro::ChequesDaExecucao() {
  Q_Cheque.Close();
  Q_Cheque.ParamByName("conta").SetValue(Variant(seq_conta));
  // Both ends of the range count: 101 to 105 gives 105 - 101 + 1 = 5 cheques. If the account has
  // fewer listed, the run takes what there is and the remaining numbers go unused.
  Q_Cheque.ParamByName("qtde").SetValue(
      Variant(static_cast<int64_t>(Numero(RadiveSpinEdit4) - Numero(RadiveSpinEdit3) + 1)));
  Q_Cheque.Open();
  std::vector<ChequeDaExecucao> cheques;
  for (Q_Cheque.First(); !Q_Cheque.Eof(); Q_Cheque.Next())
    cheques.push_back({Q_Cheque.FieldByName("NOMINAL").AsString(),
                       Q_Cheque.FieldByName("DATA").AsDateTime(),
                       Q_Cheque.FieldByName("VALOR").AsFloat(),
                       Q_Cheque.FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").AsFloat()});
  Q_Cheque.Close();
  return cheques;
}

// Reopens the bank table so the layout reflects its present contents, not those read when the form
// opened. Without a matching bank it throws, which stops the print before a printer is asked for
// or a number is written.
LayoutCheque TF_Impressao_Cheque_Zamtro::PosicionaBanco() {
  TB_Banco.Close();
  TB_Banco.Open();
  if (!TB_Banco.Locate("CODIGO_BANCO", {Variant(Banco())})) throw Exception("Banco Inexistente !");
  return LayoutDoBanco(TB_Banco);
}

std::string TF_Impressao_Cheque_Zamtro::CidadeEmpresa() {
  return Texto(
      conn_.SelectValue("SELECT CIDADE FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA",
                        {EmpresaAtual(conn_)}));
}

bool TF_Impressao_Cheque_Zamtro::AbreImpressao(const LayoutCheque& layout, bool frente) {
  GeometriaCheque(RDprint1, layout, frente);
  RDprint1.Abrir();
  if (!RDprint1.Setup()) return false;
  // The geometry is set once more after the dialog, so the layout's values are the ones in force
  // when printing starts.
  GeometriaCheque(RDprint1, layout, frente);
  return true;
}

bool TF_Impressao_Cheque_Zamtro::Imprime_Cheque() {
  const LayoutCheque layout = PosicionaBanco();
  const std::vector<ChequeDaExecucao> cheques = ChequesDaExecucao();
  if (cheques.empty()) return false;
  if (!AbreImpressao(layout, true)) return false;
  const std::string cidade = CidadeEmpresa();
  std::vector<ChequeFrente> frentes;
  // Emptied only after the printer was accepted, so a cancelled dialog leaves the keys of the
  // previous run for b_relacaoClick.
  clausula_in_movimento.clear();
  // The numbers go to the movements (and to the list) in one short write transaction, after
  // the printer was chosen: a cancelled print numbers nothing, and a number another
  // workstation wrote meanwhile stops the run before anything is printed.
  {
    db::Transaction tx(conn_);
    double numero = Numero(RadiveSpinEdit3);
    for (const ChequeDaExecucao& cheque : cheques) {
      // Numbers are consecutive in the order of kSqlCheque: a first number of 101 with three
      // cheques writes 101, 102 and 103.
      const std::string doc = FormatFloat("0", numero);
      // The stored number is compared without its leading zeros, so 57 also collides with a stored
      // 000057. The cheque's own movement is excluded. On a hit the exception leaves the block
      // before Commit and before any front is printed.
      const Variant emitido = conn_.SelectValue(
          kSqlNumeroEmitido, {Variant(seq_conta), Variant(doc), Variant(cheque.movimento)});
      if (emitido.AsInteger() > 0) throw Exception(Format(kNumeroEmitido, {Variant(doc)}));
      // Whether the amount is printed in words is a parameter of the company that owns the
      // movement, so it is read for each cheque. Null or 0 means no.
      const Variant comValor = conn_.SelectValue(
          "SELECT P.IMPRIMIR_VALOR_EXTENSO FROM KAPRO_FIN.PARAMETROS P "
          "INNER JOIN KAPRO_FIN.MOVIMENTO_BANCARIO M ON M.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
          "WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQUENCIAL_MOVIMENTO_BANCARIO",
          {Variant(cheque.movimento)});
      conn_.ExecSQL(
          "UPDATE Kapro_Fin.Movimento_Bancario SET Documento = :doc, Nominal = :nome "
          "WHERE Sequencial_Movimento_Bancario = :sequencial",
          {Variant(doc), Variant(cheque.nominal), Variant(cheque.movimento)});
      // The list gets the number too, because the copies take DOCUMENTO from it. IMPRIME is left
      // at 1 here: backs and copies still need to find the cheque.
      conn_.ExecSQL(
          "UPDATE WORK_CHEQUE SET DOCUMENTO = :doc WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :seq",
          {Variant(doc), Variant(cheque.movimento)});
      frentes.push_back({cheque.valor, cheque.nominal, cheque.data,
                         !comValor.IsNullOrEmpty() && comValor.AsFloat() != 0});
      clausula_in_movimento.push_back(cheque.movimento);
      numero += 1;
    }
    tx.Commit();
  }
  // By now the numbers are committed, so a failure while printing does not take them back.
  ImprimeFrentes(RDprint1, layout, cidade, frentes);
  RDprint1.Fechar();
  return true;
}

void TF_Impressao_Cheque_Zamtro::B_PrintClick() {
  inicial_copia = 0;
  inicial_cheque = Numero(RadiveSpinEdit3);
  contador = static_cast<int>(Numero(RadiveSpinEdit4) - Numero(RadiveSpinEdit3) + 1);
  // Together with the next test this guarantees a range of at least one cheque; 101 to 101 prints
  // one.
  if (Numero(RadiveSpinEdit3) == 0 || Numero(RadiveSpinEdit4) == 0) {
    Erro(kInicialZero, RadiveSpinEdit3);
    return;
  }
  if (Numero(RadiveSpinEdit4) < Numero(RadiveSpinEdit3)) {
    Erro(kInicialMaior, RadiveSpinEdit3);
    return;
  }
  if (!Confirma("Deseja imprimir o(s) cheque(s) ?")) return;
  if (!Imprime_Cheque()) return;
  // The numbers were written by direct SQL, so the open list has to be refreshed to show them.
  AtualizaDataSet(TB_Work_Cheque);
  const bool lista = !TB_Work_Cheque.IsEmpty();
  // Each question is asked even when the list is empty, since the && evaluates it first; the list
  // only decides whether the print runs.
  if (Confirma("Deseja imprimir o(s) verso(s) do(s) cheque(s) ?") && lista) b_versoClick();
  if (Confirma("Deseja imprimir a(s) cópia(s) de cheque(s) ?") && lista) SpeedButton1Click();
  if (Confirma("Deseja imprimir a relação de cheques emitidos ?")) b_relacao->Click();
  // This has to come after the follow-up prints. Backs and copies read the rows with IMPRIME = 1,
  // so clearing the flag earlier would hide the cheques just printed from them.
  for (double chave : clausula_in_movimento)
    conn_.ExecSQL(
        "UPDATE WORK_CHEQUE\n   SET IMPRIME = 0 \nWHERE  sequencial_movimento_bancario = :seq",
        {Variant(chave)});
  TB_Work_Cheque.Close();
  FiltraLista();
  EstadoBotoes();
}

void TF_Impressao_Cheque_Zamtro::b_versoClick() {
  if (TB_Work_Cheque.Active() && !TB_Work_Cheque.IsEmpty()) Impressao_Verso();
}

// Prints one back for each cheque in the filtered list, which is closed and reopened first so that
// it holds current rows. The title query is prepared once and executed again for each cheque.
void TF_Impressao_Cheque_Zamtro::Impressao_Verso() {
  const LayoutCheque layout = PosicionaBanco();
  TB_Work_Cheque.Close();
  FiltraLista();
  if (!AbreImpressao(layout, false)) return;
  std::vector<std::string> textos;
  auto st = conn_.Prepare(kSqlTitulosVerso);
  for (TB_Work_Cheque.First(); !TB_Work_Cheque.Eof(); TB_Work_Cheque.Next()) {
    st->SetParam("seq", TB_Work_Cheque.FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").Value());
    st->Execute();
    std::vector<TituloCheque> titulos;
    while (st->Next())
      titulos.push_back({st->AsString(2), st->AsString(0), st->AsString(1), {}, 0});
    // A text is added even for a cheque without titles, so the backs stay in step with the cheques
    // of the list.
    textos.push_back(TextoVerso(titulos));
  }
  ImprimeVersos(RDprint1, layout, textos);
  RDprint1.Fechar();
}

void TF_Impressao_Cheque_Zamtro::SpeedButton1Click() {
  int copia = 0;
  {
    std::unique_ptr<TF_Impressao_Cheque_Zamtro_Numero> dialogo(
        ui::CreateForm<TF_Impressao_Cheque_Zamtro_Numero>(*this));
    if (dialogo->ShowModal() != ui::ModalResult::Ok) return;
    inicial_copia = Numero(dialogo->RadiveSpinEdit1);
    // One less than the number typed, because the loop increments before use: typing 50 gives 49
    // here, and the copies are numbered 50, 51 and so on.
    copia = static_cast<int>(inicial_copia) - 1;
  }
  TB_Work_Cheque.Close();
  FiltraLista();
  std::vector<CopiaCheque> copias;
  auto st = conn_.Prepare(kSqlImpressao);
  for (TB_Work_Cheque.First(); !TB_Work_Cheque.Eof(); TB_Work_Cheque.Next()) {
    st->SetParam("SEQ", TB_Work_Cheque.FieldByName("SEQUENCIAL_MOVIMENTO_BANCARIO").Value());
    // Used by the second half of kSqlImpressao, which finds the bank name from the code on screen
    // for a cheque that pays no title.
    st->SetParam("CODIGO_BANCO", Variant(Banco()));
    st->Execute();
    CopiaCheque c;
    while (st->Next()) {
      // Bank name and date repeat on the rows of one cheque, so the first row supplies them. The
      // columns are read by position and depend on the order in kSqlImpressao.
      if (c.titulos.empty()) {
        c.nomeBanco = st->AsString(7);
        c.data = st->AsDateTime(1);
      }
      c.titulos.push_back({st->AsString(8), st->AsString(2), {}, st->AsString(4), st->AsFloat(6)});
    }
    // A cheque with neither titles nor a commitment gets no copy. It is skipped before the counter
    // moves, so the copy numbers have no gap.
    if (c.titulos.empty()) continue;
    c.numero = ++copia;
    c.agencia = Edit1->Text();
    c.documento = TB_Work_Cheque.FieldByName("DOCUMENTO").AsString();
    c.valor = TB_Work_Cheque.FieldByName("VALOR").AsFloat();
    c.nominal = TB_Work_Cheque.FieldByName("NOMINAL").AsString();
    copias.push_back(std::move(c));
  }
  // RDprint1 may still carry the geometry of a front or back, so the copy's own page width and
  // line spacing are set before the job opens.
  RDprint1.TamanhoQteColunas = 80;
  RDprint1.TamanhoQteLPP = print::TLinha::Seis;
  RDprint1.Abrir();
  if (!RDprint1.Setup()) return;
  ImprimeCopias(RDprint1, copias);
  RDprint1.Fechar();
}

// The report is a local object of the caller, so a function put in VisualizaRelatorio must be done
// with it by the time it returns.
void TF_Impressao_Cheque_Zamtro::Visualiza(print::BandReport& relatorio) {
  if (VisualizaRelatorio) {
    VisualizaRelatorio(relatorio);
    return;
  }
  TF_Preview preview;
  preview.Execute(relatorio);
}

// Works from movement keys and not from the grid, so the cheques of the last run can still be
// listed after IMPRIME = 0 has taken them off the screen.
void TF_Impressao_Cheque_Zamtro::b_relacaoClick() {
  // The cheques of the last print run; before any run, those the numbers typed would take.
  std::vector<double> chaves = clausula_in_movimento;
  if (chaves.empty())
    for (const ChequeDaExecucao& cheque : ChequesDaExecucao()) chaves.push_back(cheque.movimento);
  TF_Rel_Cheque_Emitido relatorio(conn_);
  relatorio.DefineCheques(chaves, Edit2->Text());
  Visualiza(relatorio);
}

void TF_Impressao_Cheque_Zamtro::SpeedButton2Click() {
  if (DBGrid1->SelectedPositions().empty()) {
    ui::MessageDlg("ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    // Ends the click here, so the receipt form does not open without a selection.
    Abort();
  }
  std::unique_ptr<TF_Relatorio_Recibo> recibo(ui::CreateForm<TF_Relatorio_Recibo>(*this));
  recibo->ShowModal();
}

void AbreImpressaoCheque(db::Connection& conn, TF_PesquisaGlobal* pesquisa, bool modal) {
  if (F_Impressao_Cheque_Zamtro != nullptr) {
    ui::MessageDlg("A impressão dos cheques já está aberta.", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    return;
  }
  auto* form = ui::CreateForm<TF_Impressao_Cheque_Zamtro>(conn);
  // Assigned after the form is built, so the constructor cannot use it. A null value is accepted:
  // Busca then creates a dialog of its own.
  form->Pesquisa = pesquisa;
  // A modeless form is freed when it closes, as ExibeTela frees a modal one.
  if (!modal) form->OnClose = [](ui::CloseAction& a) { a = ui::CloseAction::caFree; };
  ExibeTela(form, modal);
}

namespace {

// Opened as its export opens it, modally.
const RegistraForm kRegistro("TF_Impressao_Cheque_Zamtro", {},
                             [](db::Connection& conn, const ArgumentosForm&) {
                               // F_PesquisaGlobal is read when the form is opened, not when it is
                               // registered at program start, so the search dialog may be created
                               // in between.
                               AbreImpressaoCheque(conn, F_PesquisaGlobal, true);
                             });

}  // namespace

}  // namespace kapro
