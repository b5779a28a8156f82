/*
 * Builds the three dialogs the cheque form opens over its own connection, data source and fields,
 * so that form must outlive them. In the add dialog the radio group picks one of two queries, the
 * search button binds and opens it, and the grid then shows that query's result. Adding a cheque
 * writes to Work_Cheque, refreshes the form's list and reopens the dialog's active queries, which
 * drops the added cheque from the grid. The other two dialogs edit the current row of that list
 * and ask for a copy number.
 */
#include "payments/cheques/U_Impressao_Cheque_Dialogos.h"

#include <QIntValidator>

#include "core/format.h"
#include "payments/cheques/U_Impressao_Cheque_Zamtro.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

// The order of the columns matters: B_SairClick reads the movement key by position, as Fields(3).
// The text ends inside the WHERE clause, so each query appends its own conditions.
const char* const kColunas =
    "SELECT Documento, Nominal, Valor, Sequencial_Movimento_Bancario "
    "FROM KAPRO_FIN.Movimento_Bancario M WHERE Codigo_Especie_Movimento = 'CHE' ";
// Only work rows with imprime = 1 hide a cheque. One whose work row holds another value is still
// offered, which is why B_SairClick needs an update branch besides the insert. The ORDER BY means
// this piece must come last.
const char* const kForaDaLista =
    "AND Sequencial_Conta_Corrente = :conta AND NOT EXISTS (SELECT 1 FROM work_cheque W "
    "WHERE W.sequencial_movimento_bancario = M.Sequencial_Movimento_Bancario "
    "AND W.imprime = 1) ORDER BY documento";

}  // namespace

TF_Impressao_Cheque_Adiciona_Zamtro::TF_Impressao_Cheque_Adiciona_Zamtro(
    TF_Impressao_Cheque_Zamtro& cheques)
    : TF_Single_Form(&cheques),
      Q_Nao_Impresso(&cheques.Conexao()),
      Q_Impresso(&cheques.Conexao()),
      cheques_(cheques) {
  setObjectName("F_Impressao_Cheque_Adiciona_Zamtro");
  SetCaption("Adicionar Cheques");
  resize(520, 380);
  B_Sair->setText("&OK");
  b_cancela = ToolBar1->AddButton("b_cancela", "&Cancela");
  QWidget* c = Client();
  RadiveRadioGroup1 = new ui::RadioGroup("RadiveRadioGroup1", "", c);
  RadiveRadioGroup1->SetItems({"Não Impressos", "Impressos"});
  RadiveDateTimeEdit1 = new ui::Edit("RadiveDateTimeEdit1", c, ui::cls::TcxDateEdit);
  RadiveDateTimeEdit2 = new ui::Edit("RadiveDateTimeEdit2", c, ui::cls::TcxDateEdit);
  RadiveDateTimeEdit1->setInputMask("99/99/9999;_");
  RadiveDateTimeEdit2->setInputMask("99/99/9999;_");
  b_executa = new ui::SpeedButton("b_executa", "", c, "Executa a consulta");
  b_executa->setIcon(b_executa->style()->standardIcon(QStyle::SP_BrowserReload));
  DBGrid1 = new ui::DBGrid("DBGrid1", c);
  DBGrid1->SetDataSource(&DataSource1);
  ui::GridColumn valor = ui::GridColumn::Of("colValor", "VALOR", "Valor");
  valor.DisplayFormat = "###,###,##0.00";
  DBGrid1->SetColumns({ui::GridColumn::Of("colDocumento", "DOCUMENTO", "Nº"),
                       ui::GridColumn::Of("colNominal", "NOMINAL", "Nominal"), valor});
  ui::Lay(c, ui::Column({ui::Row({RadiveRadioGroup1,
                                  ui::Fields({{"Label1",
                                               "Período",
                                               {
                                                   ui::Chars(RadiveDateTimeEdit1, 10),
                                                   ui::Chars(RadiveDateTimeEdit2, 10),
                                                   b_executa,
                                               }}}),
                                  ui::Stretch()}),
                         ui::Grow(DBGrid1)}));

  // A document of '-' stands for a cheque without a number. The two queries therefore never share
  // a cheque, and a null document matches neither of them.
  Q_Nao_Impresso.SQL.SetText(std::string(kColunas) + "AND Documento = '-' " + kForaDaLista);
  Q_Impresso.SQL.SetText(std::string(kColunas) +
                         "AND Documento <> '-' AND data BETWEEN :inicial AND :final " +
                         kForaDaLista);
  RadiveRadioGroup1->OnClick = [this] { RadiveRadioGroup1Click(); };
  b_executa->OnClick = [this] { b_executaClick(); };
  b_cancela->OnClick = [this] { Close(); };
  // The double click calls the handler directly, not through the button, so the button's enabled
  // state has to be tested here.
  DBGrid1->OnDblClick = [this] {
    if (B_Sair->isEnabled()) B_SairClick();
  };
}

void TF_Impressao_Cheque_Adiciona_Zamtro::FormCreate() {
  TF_Single_Form::FormCreate();
  RadiveRadioGroup1->SetItemIndex(0);
  RadiveDateTimeEdit1->setEnabled(false);
  RadiveDateTimeEdit2->setEnabled(false);
}

// The period counts only for numbered cheques, so its fields are emptied and locked for the
// others. The grid keeps its previous result until the search button is pressed.
void TF_Impressao_Cheque_Adiciona_Zamtro::RadiveRadioGroup1Click() {
  const bool impressos = RadiveRadioGroup1->ItemIndex() == 1;
  if (!impressos) {
    RadiveDateTimeEdit1->clear();
    RadiveDateTimeEdit2->clear();
  }
  RadiveDateTimeEdit1->setEnabled(impressos);
  RadiveDateTimeEdit2->setEnabled(impressos);
}

void TF_Impressao_Cheque_Adiciona_Zamtro::Erro(const std::string& texto, QWidget* foco) {
  ui::MessageDlg(texto, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  foco->setFocus();
}

void TF_Impressao_Cheque_Adiciona_Zamtro::b_executaClick() {
  DBGrid1->setFocus();
  if (RadiveRadioGroup1->ItemIndex() == 0) {
    Q_Nao_Impresso.Close();
    // The account is read from the cheque form at each search, not when the dialog is built.
    Q_Nao_Impresso.ParamByName("conta").SetValue(Variant(cheques_.seq_conta));
    Q_Nao_Impresso.Open();
    DataSource1.SetDataSet(&Q_Nao_Impresso);
    return;
  }
  TDateTime inicial, final;
  const bool temInicial = TryStrToDate(RadiveDateTimeEdit1->Text(), inicial);
  const bool temFinal = TryStrToDate(RadiveDateTimeEdit2->Text(), final);
  // A date that does not convert, such as 31/02, is refused with the same message as a blank one.
  if (!temInicial || !temFinal) {
    Erro("Período inicial e/ou final não pode ficar em branco !", RadiveDateTimeEdit1);
    return;
  }
  // Equal dates pass and search a single day, since BETWEEN includes both ends.
  if (final.Value < inicial.Value) {
    Erro("Período inicial não pode ser maior que o final !", RadiveDateTimeEdit1);
    return;
  }
  Q_Impresso.Close();
  Q_Impresso.ParamByName("inicial").SetValue(Variant(inicial));
  Q_Impresso.ParamByName("final").SetValue(Variant(final));
  Q_Impresso.ParamByName("conta").SetValue(Variant(cheques_.seq_conta));
  Q_Impresso.Open();
  DataSource1.SetDataSet(&Q_Impresso);
}

// Overrides the OK button without closing the dialog, so several cheques can be added in a row. A
// cheque with no work row is inserted with imprime 1, one whose row holds 0 or null is switched to
// 1, and one already at 1 is refused.
void TF_Impressao_Cheque_Adiciona_Zamtro::B_SairClick() {
  data::DataSet* grade = DataSource1.GetDataSet();
  // Nothing happens before a search has run or when it found no cheque.
  if (grade == nullptr || !grade->Active() || grade->IsEmpty()) return;
  const Variant chave = grade->Fields(3).Value();
  db::Connection& conn = cheques_.Conexao();
  auto st = conn.Prepare(
      "SELECT imprime FROM Work_Cheque\nWHERE (sequencial_movimento_bancario = :sequencial)");
  st->SetParam("sequencial", chave);
  st->Execute();
  // The grid may be older than the work table, so the state is read again here although the
  // queries already leave out listed cheques.
  if (st->Next()) {
    const bool listado = !st->IsNull(0) && st->AsInteger(0) == 1;
    st->Close();
    if (listado) {
      Erro("Este registro já existe !", DBGrid1);
      return;
    }
    conn.ExecSQL(
        "UPDATE Work_Cheque\nSET imprime = 1\nWHERE sequencial_movimento_bancario = :sequencial",
        {chave});
  } else {
    st->Close();
    // The row is copied from the bank movement by its key, because the grid's query does not carry
    // the account, the receipt flag or the date. The literal 1 fills IMPRIME, so the select list
    // must keep the order of the column list.
    conn.ExecSQL(
        "INSERT INTO work_cheque (SEQUENCIAL_MOVIMENTO_BANCARIO,SEQUENCIAL_CONTA_CORRENTE,"
        "DOCUMENTO,NOMINAL,VALOR,IMPRIME,RECIBO,DATA)\n"
        "SELECT sequencial_movimento_bancario,sequencial_conta_corrente,documento,nominal,valor,"
        "1, imprime_recibo,data\n"
        "FROM kapro_fin.movimento_bancario\n"
        "WHERE (sequencial_movimento_bancario = :sequencial)",
        {chave});
  }
  AtualizaDataSet(cheques_.TB_Work_Cheque);
  // Both queries can be active, since switching the radio group closes neither. They reopen with
  // the values bound at their last search, so dates typed since then do not count yet.
  for (data::Query* q : {&Q_Nao_Impresso, &Q_Impresso})
    if (q->Active()) {
      q->Close();
      q->Open();
    }
}

TF_Impressao_Cheque_Modifica_Zamtro::TF_Impressao_Cheque_Modifica_Zamtro(
    TF_Impressao_Cheque_Zamtro& cheques)
    : TF_Detail_Grid(&cheques) {
  setObjectName("F_Impressao_Cheque_Modifica_Zamtro");
  SetCaption("Modificar Cheque");
  const ui::Binder lista{&cheques.DS_Work_Cheque};
  DBEdit1 = lista.Edit("DBEdit1", "DOCUMENTO");
  DBEdit2 = lista.Edit("DBEdit2", "NOMINAL");
  DBEdit3 = lista.Edit("DBEdit3", "VALOR");
  for (ui::DBEdit* e : {DBEdit1, DBEdit2, DBEdit3}) e->setParent(Client());
  // Number and value only identify the cheque; the payee is the one field open to change.
  DBEdit1->setEnabled(false);
  DBEdit3->setEnabled(false);
  DBEdit2->setMaxLength(40);
  ui::Lay(Client(),
          ui::Column({ui::Fields({{"Label1", "Nº", {ui::Chars(DBEdit1, 10)}},
                                  {"Label2", "Nominal", {ui::Grow(ui::Chars(DBEdit2, 40))}},
                                  {"Label3", "Valor", {ui::Chars(DBEdit3, 14)}}}),
                      ui::Stretch()}));
  // The first edit is disabled and cannot take the focus, so tabbing starts at the payee.
  FirstTabField = DBEdit2;
}

TF_Impressao_Cheque_Zamtro_Numero::TF_Impressao_Cheque_Zamtro_Numero(
    TF_Impressao_Cheque_Zamtro& cheques)
    : TFilter(&cheques), cheques_(cheques) {
  setObjectName("F_Impressao_Cheque_Zamtro_Numero");
  SetCaption("Informe o número da cópia cheque...");
  resize(360, 110);
  RadiveSpinEdit1 = new ui::Edit("RadiveSpinEdit1", Client());
  // The edit is the validator's parent, so Qt deletes the validator along with it.
  RadiveSpinEdit1->setValidator(new QIntValidator(RadiveSpinEdit1));
  RadiveSpinEdit1->SetText("0");
  ui::Lay(Client(), ui::Column({ui::Fields({{"Label1", "Cópia", {ui::Chars(RadiveSpinEdit1, 8)}}}),
                                ui::Stretch()}));
}

void TF_Impressao_Cheque_Zamtro_Numero::B_OKClick() {
  SetModalResult(ui::ModalResult::Ok);
}

void TF_Impressao_Cheque_Zamtro_Numero::B_CancelaClick() {
  cheques_.inicial_copia = cheques_.Numero(RadiveSpinEdit1);
  SetModalResult(ui::ModalResult::Cancel);
}

}  // namespace kapro
