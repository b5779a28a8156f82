/*
 * Runs the dialog that settles title lines with cheques. The titles come from the settlement
 * form's own query, while the cheques live in Q_Cheque_Pre, a cached query that opens empty and
 * serves as a list in memory. The insert events give a new cheque its account, company, date and
 * species, and the add, change and delete handlers then refresh the total and, where the count
 * changes, the rule on adding more. B_OKClick copies the cheques into a list, requires their sum
 * to equal the net total of the titles, and then has the settlement carried out. Cancelling
 * empties the cheque list.
 */
#include "receivables/settlement/U_Recebimento_Titulo_Cheque.h"

#include <QKeyEvent>
#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/helpers.h"
#include "platform/ui/layout.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "receivables/settlement/U_Recebimento_Titulo_Cheque_Detalhe.h"
#include "receivables/settlement/liquidacao.h"
#include "receivables/settlement/pesquisa.h"

namespace kapro {

// Set by the constructor and cleared by the destructor, provided it still refers to that instance.
TF_Recebimento_Titulo_Cheque* F_Recebimento_Titulo_Cheque = nullptr;

namespace {

// Uses the field name as the column name too, so columns are identified by their field.
ui::GridColumn Coluna(const char* campo, const char* legenda) {
  return ui::GridColumn::Of(campo, campo, legenda);
}

}  // namespace

// The cheque query must have its text and events before the detail dialog, which works on it, is
// created at the end.
TF_Recebimento_Titulo_Cheque::TF_Recebimento_Titulo_Cheque(db::Connection& conn,
                                                           TF_Recebimento_Titulo& form)
    : TFilter(&form), Q_Cheque_Pre(&conn), conn_(conn), form_(form) {
  setObjectName("F_Recebimento_Titulo_Cheque");
  SetCaption("Detalhes Recebimento");
  resize(760, 560);
  F_Recebimento_Titulo_Cheque = this;
  QWidget* c = Client();
  DBGrid1 = new ui::DBGrid("DBGrid1", c);
  DBGrid1->SetDataSource(&form.DS_Recebimento_Titulo);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetColumns({Coluna("CODIGO_ESPECIE", "Espécie"), Coluna("NUMERO_TITULO", "Título"),
                       Coluna("VALOR_BRUTO", "Valor"), Coluna("ACRESCIMOS", "Acréscimos"),
                       Coluna("DESCONTOS", "Descontos"), Coluna("VALOR_LIQUIDO", "Líquido")});
  DBGrid1->OnDblClick = [this] { RunAction([this] { b_modificaClick(); }); };
  b_modifica = new ui::SpeedButton("b_modifica", "Modifica", c);
  b_exclui = new ui::SpeedButton("b_exclui", "Exclui", c);
  b_modifica->OnClick = [this] { b_modificaClick(); };
  b_exclui->OnClick = [this] { b_excluiClick(); };
  lbTotalTitulo = new ui::Label("lbTotalTitulo", "0,00", c);
  Edit3 = new ui::Edit("Edit3", c);
  b_conta = new ui::SpeedButton("b_conta", "", c, "Pesquisa contas");
  ui::SetGlyph(b_conta, ui::Glyph::Ellipsis);
  b_conta->OnClick = [this] { b_contaClick(); };
  Edit3->OnExit = [this] { RunAction([this] { Edit3Exit(true); }); };
  Label3 = new ui::Label("Label3", "", c);
  Label4 = new ui::Label("Label4", "", c);
  Label5 = new ui::Label("Label5", "", c);
  Label6 = new ui::Label("Label6", "", c);
  Label7 = new ui::Label("Label7", "", c);
  // The condition 1 = 0 returns no rows: the statement serves to define the columns. The joined
  // names, such as CLIENTE and DESCRICAO_ESPECIE, become fields that can be shown and filled like
  // the cheque's own.
  Q_Cheque_Pre.SQL.SetText(
      "SELECT C.*, B.NOME AS BANCO, CL.RAZAO_SOCIAL AS CLIENTE, E.CODIGO_ESPECIE, "
      "E.DESCRICAO AS DESCRICAO_ESPECIE, EM.DESCRICAO AS EMPENHO FROM KAPRO_FIN.CHEQUE_PRE C "
      "LEFT JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO "
      "LEFT JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = C.CODIGO_CLIENTE "
      "LEFT JOIN KAPRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "
      "C.SEQUENCIAL_ESPECIE_TITULO "
      "LEFT JOIN KAPRO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = C.CODIGO_EMPENHO WHERE 1 = 0");
  // The cheques stay in the dialog: OK writes them with the settlement.
  for (data::Strings* s : {&UpdateSQL3.InsertSQL, &UpdateSQL3.ModifySQL, &UpdateSQL3.DeleteSQL})
    s->SetText("/* kept until the settlement is written */");
  // Posted rows stay in the query's cache, where B_OKClick reads them and CancelUpdates discards
  // them.
  Q_Cheque_Pre.SetCachedUpdates(true);
  Q_Cheque_Pre.SetUpdateObject(&UpdateSQL3);
  // A cheque starts only on a valid account of the dialog.
  Q_Cheque_Pre.BeforeInsert = [this](data::DataSet& q) {
    // Taken before the new row exists, so it counts the cheques already entered: 0 for the first,
    // 1 for the second.
    form_.v_total_cheques_inserido = q.Active() ? q.RecordCount() : 0;
    if (LeContaBancaria(conn_, RetiraEspacos(Edit3->Text()), form_.TipoBaixa(),
                        form_.EmpresaLocal())
            .Sequencial == 0) {
      ExibeMensagem("Número de Conta Corrente Inválido !", TtipoMensagem::erro);
      Edit3->setFocus();
      // Stops the insert before a row is created, so no cheque is left without an account.
      Abort();
    }
  };
  // Fills the defaults of a new cheque. BeforeInsert has just accepted the account, so the lookup
  // below finds its key.
  Q_Cheque_Pre.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("TIPO_PESSOA").SetAsString("F");
    const double local = form_.EmpresaLocal();
    q.FieldByName("CODIGO_EMPRESA").SetAsFloat(local);
    q.FieldByName("CODIGO_EMPRESA_LOCAL").SetAsFloat(local);
    q.FieldByName("NUMERO_COBRANCA").SetAsFloat(0);
    // The cheque takes the base date of the settlement form, not the current day.
    q.FieldByName("DATA").SetValue(Variant(StrToDate(RetiraEspacos(form_.DataBase->Text()))));
    // Comes from the title line that is current at this moment, not from a search over the lines.
    q.FieldByName("CODIGO_REPRESENTANTE")
        .SetValue(form_.Q_Recebimento_Titulo.FieldByName("CODIGO_REPRESENTANTE").Value());
    // The key is stored in the row, so a cheque keeps the account it was entered under even if
    // Edit3 is changed for the next one.
    q.FieldByName("SEQUENCIAL_CONTA_CORRENTE")
        .SetAsFloat(LeContaBancaria(conn_, RetiraEspacos(Edit3->Text()), form_.TipoBaixa(), local)
                        .Sequencial);
    // The default species is set in the company's parameters. Without a matching row the two
    // fields stay as they are.
    auto e = conn_.Prepare(
        "SELECT E.CODIGO_ESPECIE, E.DESCRICAO FROM KAPRO_FIN.ESPECIE_TITULO E INNER JOIN "
        "KAPRO_FIN.PARAMETROS P ON P.SEQUENCIAL_ESPECIE_CHEQUE = E.SEQUENCIAL_ESPECIE_TITULO "
        "WHERE P.CODIGO_EMPRESA = :E");
    e->SetParam("E", Variant(static_cast<int64_t>(local)));
    e->Execute();
    if (e->Next()) {
      q.FieldByName("CODIGO_ESPECIE").SetAsString(e->AsString(0));
      q.FieldByName("DESCRICAO_ESPECIE").SetAsString(e->AsString(1));
    }
  };
  // The formats are set after opening because the fields are there by then; they affect the
  // display and not the stored amounts.
  Q_Cheque_Pre.AfterOpen = [](data::DataSet& q) {
    for (const char* f : {"VALOR", "ACRESCIMO", "DESCONTO"})
      q.FieldByName(f).DisplayFormat = "##,###,##0.00";
  };
  DBGrid2 = new ui::DBGrid("DBGrid2", c);
  DBGrid2->SetDataSource(&DS_Cheque_Pre);
  DBGrid2->SetReadOnly(true);
  DBGrid2->SetColumns({Coluna("CODIGO_BANCO", "Banco"), Coluna("CODIGO_AGENCIA", "Agência"),
                       Coluna("NUMERO_CONTA", "Conta"), Coluna("NUMERO_CHEQUE", "Cheque"),
                       Coluna("CLIENTE", "Sacado"), Coluna("VALOR", "Valor")});
  DBGrid2->OnDblClick = [this] { RunAction([this] { ModificaChequeClick(); }); };
  b_adiciona = new ui::SpeedButton("b_adiciona", "Adiciona", c);
  b_modifica_cheque = new ui::SpeedButton("b_modifica_cheque", "Modifica", c);
  b_exclui_cheque = new ui::SpeedButton("b_exclui_cheque", "Exclui", c);
  b_adiciona->OnClick = [this] { AdicionaClick(); };
  b_modifica_cheque->OnClick = [this] { ModificaChequeClick(); };
  b_exclui_cheque->OnClick = [this] { ExcluiChequeClick(); };
  lbTotalCheque = new ui::Label("lbTotalCheque", "0,00", c);
  auto* titulos = ui::Lay(
      new ui::GroupBox("GroupBox1", "Títulos", c),
      ui::Column({ui::Grow(DBGrid1),
                  ui::Row({b_modifica, b_exclui, ui::Stretch(), ui::Caption("Label8", "Total"),
                           ui::Chars(lbTotalTitulo, 14)})}));
  auto* conta = ui::Lay(
      new ui::GroupBox("GroupBox2", "Conta Bancária", c),
      ui::Column({ui::Fields(
          {{"Label1", "Conta", {ui::Chars(Edit3, 12), b_conta, ui::Grow(ui::Chars(Label3, 30))}},
           {"Label2",
            "Banco",
            {ui::Chars(Label4, 4), ui::Chars(Label6, 20), ui::Chars(Label5, 6),
             ui::Chars(Label7, 20)}}})}));
  auto* cheques = ui::Lay(
      new ui::GroupBox("GroupBox3", "Cheques", c),
      ui::Column({ui::Grow(DBGrid2),
                  ui::Row({b_adiciona, b_modifica_cheque, b_exclui_cheque, ui::Stretch(),
                           ui::Caption("Label9", "Total"), ui::Chars(lbTotalCheque, 14)})}));
  ui::Lay(c, ui::Column({ui::Grow(titulos), conta, ui::Grow(cheques)}));
  // A separate instance of the line dialog that the bank settlement also uses, bound to the
  // settlement form's lines.
  linha_ = new TF_Recebimento_Titulo_Banco_Detalhe(conn, form.DS_Recebimento_Titulo,
                                                   form.EmpresaLocal(), this);
  // Created after the query and controls because it receives this whole dialog by reference.
  detalhe_ = new TF_Recebimento_Titulo_Cheque_Detalhe(conn, *this);
  OnShow = [this] { FormShow(); };
}

TF_Recebimento_Titulo_Cheque::~TF_Recebimento_Titulo_Cheque() {
  if (F_Recebimento_Titulo_Cheque == this) F_Recebimento_Titulo_Cheque = nullptr;
  DestroyControls();
}

// Sums the net amounts by walking the shared query and leaves it on the first line, so a caller
// loses the selected row. A closed query gives 0.
double TF_Recebimento_Titulo_Cheque::TotalLiquido() {
  data::Query& q = form_.Q_Recebimento_Titulo;
  double total = 0;
  if (!q.Active()) return 0;
  for (q.First(); !q.Eof(); q.Next()) total += q.FieldByName("VALOR_LIQUIDO").AsFloat();
  q.First();
  return total;
}

void TF_Recebimento_Titulo_Cheque::FormShow() {
  for (ui::SpeedButton* b : {b_adiciona, b_exclui_cheque, b_exclui}) b->setEnabled(true);
  // Opened only when closed, so showing the dialog again does not discard cheques still held in
  // the open query. B_CancelaClick closes it, and the next showing then starts empty.
  if (!Q_Cheque_Pre.Active()) Q_Cheque_Pre.Open();
  lbTotalTitulo->setText(QString::fromStdString(FormatFloat(",0.00", TotalLiquido())));
  auto q = conn_.Prepare(
      "SELECT CC.NUMERO_CONTA, NVL(TB.PERMITE_ALTERAR_CONTA, 1) FROM KAPRO_FIN.TIPO_BAIXA TB "
      "LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = "
      "TB.SEQUENCIAL_CONTA_CORRENTE WHERE TB.CODIGO_TIPO_BAIXA = :T");
  q->SetParam("T", Variant(static_cast<int64_t>(form_.TipoBaixa())));
  q->Execute();
  // For an unknown settlement type the account field keeps its present text and state.
  if (!q->Next()) return;
  Edit3->SetText(q->IsNull(0) ? "" : q->AsString(0));
  const bool altera = q->AsFloat(1) != 0;
  q->Close();
  // When the type has no valid account the lock below is not applied, so the user can still enter
  // one.
  if (!Edit3Exit(false)) return;
  Edit3->SetReadOnly(!altera);
  Edit3->setBackgroundRole(altera ? QPalette::Base : QPalette::Button);
  b_conta->setEnabled(altera);
}

// Returns whether the number is a permitted account and shows its names. It stores no key; the
// insert events look the account up again from the text.
bool TF_Recebimento_Titulo_Cheque::Edit3Exit(bool usuario) {
  const ContaBancaria c =
      LeContaBancaria(conn_, RetiraEspacos(Edit3->Text()), form_.TipoBaixa(), form_.EmpresaLocal());
  if (c.Sequencial == 0) {
    if (usuario) ExibeMensagem("Número de Conta Corrente Inválido !", TtipoMensagem::erro);
    Edit3->setFocus();
    return false;
  }
  Label3->setText(QString::fromStdString(c.Nome));
  Label4->setText(QString::fromStdString(c.Banco));
  Label5->setText(QString::fromStdString(c.Agencia));
  Label6->setText(QString::fromStdString(c.NomeBanco));
  Label7->setText(QString::fromStdString(c.NomeAgencia));
  return true;
}

void TF_Recebimento_Titulo_Cheque::b_contaClick() {
  Edit3->setFocus();
  const Variant v = PesquisaLiquidacao(
      conn_, this,
      "SELECT CC.NUMERO_CONTA \"Conta\", CC.NOME_CONTA_CORRENTE \"Nome\", A.NOME \"Agência\", "
      "B.NOME \"Banco\" FROM KAPRO_FIN.CONTA_CORRENTE CC INNER JOIN KAPRO_FIN.AGENCIA A ON "
      "A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA INNER JOIN KAPRO_FIN.BANCO B ON "
      "B.CODIGO_BANCO = A.CODIGO_BANCO WHERE UPPER(CC.NOME_CONTA_CORRENTE) LIKE :WordSearch AND "
      "NVL(CC.ATIVA, 'S') = 'S' AND KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_CONTA_CORRENTE(:TIPO, "
      "CC.SEQUENCIAL_CONTA_CORRENTE) = 1 ORDER BY CC.NOME_CONTA_CORRENTE",
      1, true, {Variant(static_cast<int64_t>(form_.TipoBaixa()))});
  if (v.IsNullOrEmpty()) return;
  Edit3->SetText(v.AsString());
  // The choice passes through the same check as a typed number, which also fills the bank and
  // agency labels.
  Edit3Exit(true);
}

// Allows several cheques for one title or one cheque for several titles, but not several for
// several. One title with three cheques leaves adding enabled; two titles with no cheque too; two
// titles with one cheque disable it.
void TF_Recebimento_Titulo_Cheque::RegraAdicionar() {
  const int titulos =
      form_.Q_Recebimento_Titulo.Active() ? form_.Q_Recebimento_Titulo.RecordCount() : 0;
  const int cheques = Q_Cheque_Pre.Active() ? Q_Cheque_Pre.RecordCount() : 0;
  b_adiciona->setEnabled(!(titulos >= 2 && cheques >= 1));
}

// Walks the cheque query and leaves it on the first cheque, so the row selected in the grid
// changes.
void TF_Recebimento_Titulo_Cheque::Valor_Total_Cheque() {
  double total = 0;
  if (Q_Cheque_Pre.Active()) {
    for (Q_Cheque_Pre.First(); !Q_Cheque_Pre.Eof(); Q_Cheque_Pre.Next())
      total += Q_Cheque_Pre.FieldByName("VALOR").AsFloat();
    Q_Cheque_Pre.First();
  }
  lbTotalCheque->setText(QString::fromStdString(FormatFloat(",0.00", total)));
}

void TF_Recebimento_Titulo_Cheque::AdicionaClick() {
  if (!b_adiciona->isEnabled()) return;
  // Set before the detail dialog opens, because that dialog holds a reference to this one and can
  // read it; ModificaChequeClick sets "A" in the same way.
  operacao = "N";
  // Has to be worked out before NovoRegistro adds a row: it is true for the first cheque and false
  // once the list holds one.
  detalhe_->mostra_valor = !Q_Cheque_Pre.Active() || Q_Cheque_Pre.IsEmpty();
  detalhe_->NovoRegistro(Q_Cheque_Pre);
  // The number of cheques may have grown, so the rule is applied again; with two titles the first
  // cheque turns the button off.
  RegraAdicionar();
  Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::ModificaChequeClick() {
  if (!Q_Cheque_Pre.Active() || Q_Cheque_Pre.IsEmpty()) return;
  operacao = "A";
  detalhe_->B_Novo->setEnabled(true);
  detalhe_->AlteraRegistro(Q_Cheque_Pre);
  Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::ExcluiChequeClick() {
  if (!b_exclui_cheque->isEnabled() || !Q_Cheque_Pre.Active() || Q_Cheque_Pre.IsEmpty()) return;
  detalhe_->ExcluiRegistro(Q_Cheque_Pre);
  // Deleting can allow adding again: two titles with one cheque become two titles with none.
  RegraAdicionar();
  Valor_Total_Cheque();
}

void TF_Recebimento_Titulo_Cheque::b_modificaClick() {
  data::Query& q = form_.Q_Recebimento_Titulo;
  if (!q.Active() || q.IsEmpty()) return;
  linha_->AlteraRegistro(q);
  // The net amount may have changed. The number of titles has not, so RegraAdicionar is not needed
  // here.
  lbTotalTitulo->setText(QString::fromStdString(FormatFloat(",0.00", TotalLiquido())));
}

void TF_Recebimento_Titulo_Cheque::b_excluiClick() {
  data::Query& q = form_.Q_Recebimento_Titulo;
  if (!b_exclui->isEnabled() || !q.Active() || q.IsEmpty()) return;
  linha_->ExcluiRegistro(q);
  lbTotalTitulo->setText(QString::fromStdString(FormatFloat(",0.00", TotalLiquido())));
  // Going from two titles to one lifts the limit of a single cheque.
  RegraAdicionar();
}

// Builds the list and the sum in one pass, so both cover the same cheques. Nothing is written
// until the totals have been compared.
void TF_Recebimento_Titulo_Cheque::B_OKClick() {
  double cheques = 0;
  std::vector<ChequeRecebido> lista;
  for (Q_Cheque_Pre.First(); !Q_Cheque_Pre.Eof(); Q_Cheque_Pre.Next()) {
    auto f = [&](const char* n) { return Q_Cheque_Pre.FieldByName(n).Value(); };
    ChequeRecebido c;
    c.Banco = Valor(f("CODIGO_BANCO"));
    c.Agencia = Q_Cheque_Pre.FieldByName("CODIGO_AGENCIA").AsString();
    c.Conta = Q_Cheque_Pre.FieldByName("NUMERO_CONTA").AsString();
    c.Numero = Q_Cheque_Pre.FieldByName("NUMERO_CHEQUE").AsString();
    c.CodigoBarra = Q_Cheque_Pre.FieldByName("CODIGO_BARRA").AsString();
    c.Portador = Q_Cheque_Pre.FieldByName("PORTADOR").AsString();
    c.Especie = Q_Cheque_Pre.FieldByName("CODIGO_ESPECIE").AsString();
    c.VencimentoOriginal = f("VENCIMENTO_ORIGINAL");
    c.Vencimento = f("VENCIMENTO");
    c.Valor = Valor(f("VALOR"));
    c.Cliente = Valor(f("CODIGO_CLIENTE"));
    c.Empenho = Valor(f("CODIGO_EMPENHO"));
    c.Representante = Valor(f("CODIGO_REPRESENTANTE"));
    c.Empresa = Valor(f("CODIGO_EMPRESA"));
    c.EmpresaLocal = Valor(f("CODIGO_EMPRESA_LOCAL"));
    c.ContaCorrente = Valor(f("SEQUENCIAL_CONTA_CORRENTE"));
    // An empty date is replaced by a default TDateTime, so the conversion is not attempted on a
    // null.
    c.Data = f("DATA").IsNullOrEmpty() ? TDateTime() : f("DATA").AsDateTime();
    cheques += c.Valor;
    lista.push_back(c);
  }
  // Compares the sums as text with two decimals, so the tiny differences of floating-point
  // addition do not count. 0.1 + 0.2 and 0.3 both give 0.30 and match, while 100.00 and 100.01 do
  // not. A difference leaves the dialog open for correction.
  if (FormatFloat(",##0.00", TotalLiquido()) != FormatFloat(",##0.00", cheques)) {
    ExibeMensagem(
        "Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\r"
        "Processamento Cancelado.",
        TtipoMensagem::alerta);
    return;
  }
  // Tests operacao_cheque, a different field from the operacao set by the add and change buttons.
  // With another value the cheques are not written here, but the settlement form's step below
  // still runs.
  if (operacao_cheque == "N") GravaBaixaCheque(conn_, lista);
  // Comes after the cheques are written; an exception from either call leaves the dialog open,
  // since the result and Close follow.
  form_.b_executaClick();
  SetModalResult(ui::ModalResult::Ok);
  Close();
}

// Discards the cheques entered and closes the query, so that FormShow opens a new, empty one next
// time.
void TF_Recebimento_Titulo_Cheque::B_CancelaClick() {
  Close();
  Q_Cheque_Pre.CancelUpdates();
  Q_Cheque_Pre.Close();
}

}  // namespace kapro
