/*
 * Shows the dialog that settles the title lines of the settlement form against one bank account.
 * The lines are not copied: the grid, the line detail dialog and the total work on the query owned
 * by that form, so a change made here is a change there. FormShow proposes account, history and
 * document from the settlement type and the configuration, and the exit handlers check what is
 * typed and fill the dependent fields. B_OKClick repeats the account and document checks, gathers
 * the fields into a MovimentoBancario, passes it to GravaBaixaBanco and reloads the form.
 * Cancelling drops the pending changes of the shared query.
 */
#include "receivables/settlement/U_Recebimento_Titulo_Banco.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/helpers.h"
#include "platform/ui/layout.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "receivables/settlement/pesquisa.h"

namespace kapro {

// Points to the instance built last; the constructor sets it and the destructor clears it.
TF_Recebimento_Titulo_Banco* F_Recebimento_Titulo_Banco = nullptr;

namespace {

// Read-only instead of disabled, with the button colour as the visible sign that the value is
// fixed by the settlement type or the history.
void Editavel(ui::Edit* e, bool editavel) {
  e->SetReadOnly(!editavel);
  e->setBackgroundRole(editavel ? QPalette::Base : QPalette::Button);
}

// The accounts a settlement type may credit, as a condition on the account alias CC.
std::string ContasPermitidas(db::Connection& conn, double empresa) {
  // An account with a null ATIVA counts as active. The text carries the bind :TIPO, so a statement
  // built with it must supply the settlement type.
  std::string c =
      "NVL(CC.ATIVA, 'S') = 'S' AND KAPRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_CONTA_CORRENTE(:TIPO, "
      "CC.SEQUENCIAL_CONTA_CORRENTE) = 1";
  const Variant local = LeConfiguracao(conn, "UTILIZA_EMPRESA_LOCAL");
  // The company restriction applies when UTILIZA_EMPRESA_LOCAL is 1. With the setting missing,
  // empty or another value, accounts are matched whatever their company.
  if (!local.IsNullOrEmpty() && local.AsInteger() == 1) c += " AND " + EscopoEmpresa(empresa);
  return c;
}

}  // namespace

// The typed account check and the account search of this dialog share ContasPermitidas, so a
// number offered by the search meets the same conditions here. The inner joins leave out an
// account whose agency or bank row does not exist.
ContaBancaria LeContaBancaria(db::Connection& conn, const std::string& numero, double tipoBaixa,
                              double empresa) {
  auto q = conn.Prepare(
      "SELECT CC.SEQUENCIAL_CONTA_CORRENTE, CC.NOME_CONTA_CORRENTE, A.CODIGO_BANCO, "
      "A.CODIGO_AGENCIA, B.NOME, A.NOME FROM KAPRO_FIN.CONTA_CORRENTE CC "
      "INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
      "INNER JOIN KAPRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO "
      "WHERE CC.NUMERO_CONTA = :NUMERO AND " +
      ContasPermitidas(conn, empresa));
  q->SetParam("NUMERO", Variant(numero));
  // Fills the :TIPO that ContasPermitidas placed in the text; the type travels as a double and is
  // bound as an integer.
  q->SetParam("TIPO", Variant(static_cast<int64_t>(tipoBaixa)));
  q->Execute();
  ContaBancaria c;
  // The untouched struct has Sequencial 0, which callers test as "no such account".
  if (!q->Next()) return c;
  c.Sequencial = q->AsFloat(0);
  c.Nome = q->AsString(1);
  c.Banco = q->AsString(2);
  c.Agencia = q->AsString(3);
  c.NomeBanco = q->AsString(4);
  c.NomeAgencia = q->AsString(5);
  return c;
}

// Builds the controls and wires the handlers; data is not read until FormShow, when the settlement
// type is looked up.
TF_Recebimento_Titulo_Banco::TF_Recebimento_Titulo_Banco(db::Connection& conn,
                                                         TF_Recebimento_Titulo& form)
    : TFilter(&form), conn_(conn), form_(form) {
  setObjectName("F_Recebimento_Titulo_Banco");
  SetCaption("Recebimento Título");
  resize(720, 480);
  F_Recebimento_Titulo_Banco = this;
  QWidget* c = Client();
  Edit3 = new ui::Edit("Edit3", c);
  b_conta = new ui::SpeedButton("b_conta", "", c, "Pesquisa contas");
  Label3 = new ui::Label("Label3", "", c);
  Label4 = new ui::Label("Label4", "", c);
  Label5 = new ui::Label("Label5", "", c);
  Label6 = new ui::Label("Label6", "", c);
  Label7 = new ui::Label("Label7", "", c);
  Edit5 = new ui::Edit("Edit5", c);
  b_historico = new ui::SpeedButton("b_historico", "", c, "Pesquisa históricos");
  Label8 = new ui::Label("Label8", "", c);
  Edit6 = new ui::Edit("Edit6", c);
  b_especie = new ui::SpeedButton("b_especie", "", c, "Pesquisa espécies");
  for (ui::SpeedButton* b : {b_conta, b_historico, b_especie}) ui::SetGlyph(b, ui::Glyph::Ellipsis);
  Edit7 = new ui::Edit("Edit7", c);
  DateEdit1 = new ui::Edit("DateEdit1", c);
  DBGrid1 = new ui::DBGrid("DBGrid1", c);
  // The data source belongs to the settlement form, so the current row of this grid is also the
  // row that Modifica and Exclui act on.
  DBGrid1->SetDataSource(&form.DS_Recebimento_Titulo);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetColumns({ui::GridColumn::Of("CODIGO_ESPECIE", "CODIGO_ESPECIE", "Espécie"),
                       ui::GridColumn::Of("NUMERO_TITULO", "NUMERO_TITULO", "Título"),
                       ui::GridColumn::Of("VALOR_BRUTO", "VALOR_BRUTO", "Bruto"),
                       ui::GridColumn::Of("ACRESCIMOS", "ACRESCIMOS", "Acréscimos"),
                       ui::GridColumn::Of("DESCONTOS", "DESCONTOS", "Descontos"),
                       ui::GridColumn::Of("VALOR_LIQUIDO", "VALOR_LIQUIDO", "Líquido")});
  DBGrid1->OnDblClick = [this] { RunAction([this] { b_modificaClick(); }); };
  b_modifica = new ui::SpeedButton("b_modifica", "Modifica", c);
  b_exclui = new ui::SpeedButton("b_exclui", "Exclui", c);
  b_modifica->OnClick = [this] { b_modificaClick(); };
  b_exclui->OnClick = [this] { b_excluiClick(); };
  Label9 = new ui::Label("Label9", "0,00", c);
  Label14 = new ui::Label("Label14", "", c);
  // The exit handlers pass true so that a wrong entry is reported. FormShow passes false when it
  // runs the same checks on values the user did not type.
  Edit3->OnExit = [this] { RunAction([this] { Edit3Exit(true); }); };
  Edit5->OnExit = [this] { RunAction([this] { Edit5Exit(true); }); };
  Edit7->OnExit = [this] { RunAction([this] { Edit7Exit(); }); };
  b_conta->OnClick = [this] { b_contaClick(); };
  b_historico->OnClick = [this] { b_historicoClick(); };
  b_especie->OnClick = [this] { b_especieClick(); };
  auto* titulos =
      ui::Lay(new ui::GroupBox("GroupBox1", "Títulos Selecionados", c),
              ui::Column({ui::Grow(DBGrid1), ui::Row({b_modifica, b_exclui, ui::Stretch()})}));
  ui::Lay(c, ui::Column(
                 {ui::Fields({{"Label1",
                               "Conta",
                               {ui::Chars(Edit3, 12), b_conta, ui::Grow(ui::Chars(Label3, 30))}},
                              {"Label2", "Banco", {ui::Chars(Label4, 4), ui::Chars(Label6, 24)}},
                              {"Label10", "Agência", {ui::Chars(Label5, 6), ui::Chars(Label7, 24)}},
                              {"Label11",
                               "Histórico",
                               {ui::Chars(Edit5, 6), b_historico, ui::Grow(ui::Chars(Label8, 30))}},
                              {"Label12", "Espécie", {ui::Chars(Edit6, 6), b_especie}},
                              {"Label13", "Documento", {ui::Chars(Edit7, 16)}},
                              {"Label15", "Data", {ui::Chars(DateEdit1, 10)}}}),
                  ui::Grow(titulos),
                  ui::Row({ui::Stretch(), ui::Caption("Label16", "Total"), ui::Chars(Label9, 16),
                           ui::Chars(Label14, 10)})}));
  // The detail dialog receives the same data source as the grid and therefore edits the current
  // line in place.
  detalhe_ = new TF_Recebimento_Titulo_Banco_Detalhe(conn, form.DS_Recebimento_Titulo,
                                                     form.EmpresaLocal(), this);
  OnShow = [this] { FormShow(); };
}

TF_Recebimento_Titulo_Banco::~TF_Recebimento_Titulo_Banco() {
  // A newer instance may have taken over the global pointer, so it is cleared only when it still
  // refers to this one.
  if (F_Recebimento_Titulo_Banco == this) F_Recebimento_Titulo_Banco = nullptr;
  DestroyControls();
}

// The order matters: the account and history texts are set first, then their exit handlers run to
// derive names, seq_conta and species from them.
void TF_Recebimento_Titulo_Banco::FormShow() {
  const Variant sequencial = LeConfiguracao(conn_, "GERA_DOC_SEQUENCIAL_BANCARIO");
  if (!sequencial.IsNullOrEmpty() && sequencial.AsInteger() == 1) {
    // The number is drawn on showing, so the user sees it as the document and B_OKClick can use
    // the same value as the key of the movement. Reopening the dialog draws another one.
    seq_movimento_bancario = ProximoSequencial(conn_, "KAPRO_FIN.SQ_MOVIMENTO_BANCARIO");
    Edit7->SetText(FormatFloat("0", seq_movimento_bancario));
  }
  // There is no opposite branch: for another operacao these controls keep the state they already
  // had.
  if (operacao == "N") {
    for (QWidget* w : {static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit6),
                       static_cast<QWidget*>(DateEdit1), static_cast<QWidget*>(b_especie),
                       static_cast<QWidget*>(b_exclui)})
      w->setEnabled(true);
  }
  // The left join keeps the row of a type that has no account, so its permission flags are still
  // read. A null flag becomes 1, which means the field may be changed.
  auto q = conn_.Prepare(
      "SELECT CC.NUMERO_CONTA, NVL(TB.PERMITE_ALTERAR_CONTA, 1), TB.CODIGO_HISTORICO_BANCARIO, "
      "NVL(TB.PERMITE_ALTERAR_HISTORICO, 1) FROM KAPRO_FIN.TIPO_BAIXA TB LEFT JOIN "
      "KAPRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = TB.SEQUENCIAL_CONTA_CORRENTE "
      "WHERE TB.CODIGO_TIPO_BAIXA = :T");
  q->SetParam("T", Variant(static_cast<int64_t>(form_.TipoBaixa())));
  q->Execute();
  if (q->Next()) {
    Edit3->SetText(q->IsNull(0) ? "" : q->AsString(0));
    const bool conta = q->AsFloat(1) != 0;
    Editavel(Edit3, conta);
    b_conta->setEnabled(conta);
    // A type without a history leaves the present text of Edit5 alone, while a type without an
    // account empties Edit3.
    if (!q->IsNull(2)) Edit5->SetText(q->AsString(2));
    const bool historico = q->AsFloat(3) != 0;
    Editavel(Edit5, historico);
    b_historico->setEnabled(historico);
  }
  q->Close();
  // The type's own account shows its bank and agency as a typed one does.
  if (!RetiraEspacos(Edit3->Text()).empty()) Edit3Exit(false);
  // Called even when Edit5 is empty, since with false it then returns without a message. With a
  // code present it fills the description and the species.
  Edit5Exit(false);
  Total();
}

// Returns whether the typed number is a permitted account. On failure seq_conta and the labels
// keep their former values and the focus goes back to the field, so callers must heed the result.
bool TF_Recebimento_Titulo_Banco::Edit3Exit(bool usuario) {
  const ContaBancaria c =
      LeContaBancaria(conn_, RetiraEspacos(Edit3->Text()), form_.TipoBaixa(), form_.EmpresaLocal());
  if (c.Sequencial == 0) {
    if (usuario) ExibeMensagem("Número de Conta Corrente Inválido !", TtipoMensagem::erro);
    Edit3->setFocus();
    return false;
  }
  // Edit7Exit and B_OKClick use this key, not the typed number, so it has to be refreshed before
  // either of them reads it.
  seq_conta = c.Sequencial;
  Label3->setText(QString::fromStdString(c.Nome));
  Label4->setText(QString::fromStdString(c.Banco));
  Label5->setText(QString::fromStdString(c.Agencia));
  Label6->setText(QString::fromStdString(c.NomeBanco));
  Label7->setText(QString::fromStdString(c.NomeAgencia));
  return true;
}

// The history decides the species: a known code brings its own species and the right to change it.
// An unknown code gives no message here but empties and locks Edit6, and B_OKClick then refuses
// because the species is missing.
void TF_Recebimento_Titulo_Banco::Edit5Exit(bool usuario) {
  const std::string codigo = RetiraEspacos(Edit5->Text());
  if (codigo.empty()) {
    if (usuario) {
      ExibeMensagem("Histórico Inexistente !", TtipoMensagem::erro);
      Label8->setText("-");
      Edit5->setFocus();
    }
    return;
  }
  auto q = conn_.Prepare(
      "SELECT DESCRICAO, CODIGO_ESPECIE_MOVIMENTO, NVL(PERMITE_ALTERAR_ESPECIE, 1) FROM "
      "KAPRO_FIN.HISTORICO_BANCARIO WHERE CODIGO_HISTORICO_BANCARIO = :C");
  q->SetParam("C", Variant(codigo));
  q->Execute();
  const bool achou = q->Next();
  Label8->setText(QString::fromStdString(achou ? q->AsString(0) : ""));
  Edit6->SetText(achou ? q->AsString(1) : "");
  // The species is open when the history exists and its flag is not 0; a null flag was turned into
  // 1 by the query.
  const bool especie = achou && q->AsFloat(2) != 0;
  Editavel(Edit6, especie);
  b_especie->setEnabled(especie);
}

// Tells whether the document number may be used. It is checked for duplicates when
// GERA_DOC_SEQUENCIAL_BANCARIO is 1; otherwise it is accepted as typed.
bool TF_Recebimento_Titulo_Banco::Edit7Exit() {
  const Variant sequencial = LeConfiguracao(conn_, "GERA_DOC_SEQUENCIAL_BANCARIO");
  if (sequencial.IsNullOrEmpty() || sequencial.AsInteger() != 1) return true;
  // A duplicate means the same account, document and species together, so document 15 may exist
  // again under another species or account.
  const Variant existe = conn_.SelectValue(
      "SELECT 1 FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_CONTA_CORRENTE = :C AND "
      "DOCUMENTO = :D AND CODIGO_ESPECIE_MOVIMENTO = :E",
      {Variant(static_cast<int64_t>(seq_conta)), Variant(RetiraEspacos(Edit7->Text())),
       Variant(RetiraEspacos(Edit6->Text()))});
  if (existe.IsNullOrEmpty()) return true;
  ExibeMensagem("ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !",
                TtipoMensagem::erro);
  Edit7->setFocus();
  return false;
}

// The settlement type is passed for the :TIPO inside ContasPermitidas. An empty result leaves the
// field as it was.
void TF_Recebimento_Titulo_Banco::b_contaClick() {
  Edit3->setFocus();
  const Variant v = PesquisaLiquidacao(
      conn_, this,
      "SELECT CC.NUMERO_CONTA \"Conta\", CC.NOME_CONTA_CORRENTE \"Nome\", A.NOME \"Agência\" "
      "FROM KAPRO_FIN.CONTA_CORRENTE CC INNER JOIN KAPRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = "
      "CC.SEQUENCIAL_AGENCIA WHERE UPPER(CC.NOME_CONTA_CORRENTE) LIKE :WordSearch AND " +
          ContasPermitidas(conn_, form_.EmpresaLocal()) + " ORDER BY CC.NOME_CONTA_CORRENTE",
      1, true, {Variant(static_cast<int64_t>(form_.TipoBaixa()))});
  if (v.IsNullOrEmpty()) return;
  Edit3->SetText(v.AsString());
  // Run directly so that the names and seq_conta follow the chosen number at once, without waiting
  // for the field to be left.
  Edit3Exit(true);
}

void TF_Recebimento_Titulo_Banco::b_historicoClick() {
  Edit5->setFocus();
  const Variant v = PesquisaLiquidacao(
      conn_, this,
      "SELECT DESCRICAO \"Descrição\", CODIGO_HISTORICO_BANCARIO \"Código\" FROM "
      "KAPRO_FIN.HISTORICO_BANCARIO WHERE UPPER(DESCRICAO) LIKE :WordSearch ORDER BY DESCRICAO",
      2, true);
  if (v.IsNullOrEmpty()) return;
  Edit5->SetText(v.AsString());
  // Brings in the description and species of the chosen code, and replaces a species entered
  // before.
  Edit5Exit(true);
}

// Offers the species of TIPO 'C'. The statement has no :WordSearch, which is why the last argument
// is false here and true in the two searches above.
void TF_Recebimento_Titulo_Banco::b_especieClick() {
  Edit6->setFocus();
  const Variant v =
      PesquisaLiquidacao(conn_, this,
                         "SELECT CODIGO_ESPECIE_MOVIMENTO \"Espécie\", TIPO \"Tipo\" FROM "
                         "KAPRO_FIN.ESPECIE_MOVIMENTO WHERE TIPO = 'C' ORDER BY 1",
                         1, false);
  if (!v.IsNullOrEmpty()) Edit6->SetText(v.AsString());
}

void TF_Recebimento_Titulo_Banco::Total() {
  data::Query& q = form_.Q_Recebimento_Titulo;
  double total = 0;
  if (q.Active())
    for (q.First(); !q.Eof(); q.Next()) total += q.FieldByName("VALOR_LIQUIDO").AsFloat();
  // Leaves the grid on the first line instead of past the last one; the row selected before the
  // call is not restored.
  if (q.Active()) q.First();
  Label9->setText(QString::fromStdString(FormatFloat("#,###,###,##0.00", total)));
}

void TF_Recebimento_Titulo_Banco::b_modificaClick() {
  data::Query& q = form_.Q_Recebimento_Titulo;
  if (!q.Active() || q.IsEmpty()) return;
  detalhe_->AlteraRegistro(q);
  // The detail dialog may have changed the net amount, so the total is computed again.
  Total();
}

void TF_Recebimento_Titulo_Banco::b_excluiClick() {
  data::Query& q = form_.Q_Recebimento_Titulo;
  // The button state is tested here as well, so a call that does not come from a click obeys it
  // too.
  if (!b_exclui->isEnabled() || !q.Active() || q.IsEmpty()) return;
  detalhe_->ExcluiRegistro(q);
  Total();
}

// Nothing is written until the checks pass. Edit3Exit runs first because it refreshes seq_conta,
// which the duplicate check in Edit7Exit searches by.
void TF_Recebimento_Titulo_Banco::B_OKClick() {
  if (!Edit3Exit(true) || !Edit7Exit()) return;
  if (RetiraEspacos(Edit3->Text()).empty() || RetiraEspacos(Edit6->Text()).empty() ||
      RetiraEspacos(DateEdit1->Text()).empty() || RetiraEspacos(Edit5->Text()).empty()) {
    ExibeMensagem("Falta Dados !", TtipoMensagem::erro);
    return;
  }
  MovimentoBancario m;
  const Variant sequencial = LeConfiguracao(conn_, "GERA_DOC_SEQUENCIAL_BANCARIO");
  if (!sequencial.IsNullOrEmpty() && sequencial.AsInteger() != 0)
    m.Sequencial = seq_movimento_bancario;
  m.ContaCorrente = seq_conta;
  m.Data = StrToDate(RetiraEspacos(DateEdit1->Text()));
  // The history is typed as text but stored as a number, so a text that is not numeric has to fail
  // here, before the write.
  m.Historico = StrToFloat(RetiraEspacos(Edit5->Text()));
  m.Especie = RetiraEspacos(Edit6->Text());
  m.Documento = RetiraEspacos(Edit7->Text());
  data::Query& linhas = form_.Q_Recebimento_Titulo;
  linhas.First();
  // One movement covers the whole set of lines, so its company is read from the first of them.
  m.Empresa = linhas.FieldByName("CODIGO_EMPRESA").AsFloat();
  // An exception here skips the steps below, and the dialog stays open with the entries in place.
  GravaBaixaBanco(conn_, m);
  form_.Reativa_Sql();
  SetModalResult(ui::ModalResult::Ok);
  Close();
}

void TF_Recebimento_Titulo_Banco::B_CancelaClick() {
  Close();
  // Drops the line edits and removals still pending in the settlement form's query.
  form_.Q_Recebimento_Titulo.CancelUpdates();
}

}  // namespace kapro
