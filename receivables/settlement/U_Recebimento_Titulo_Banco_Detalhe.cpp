/*
 * Edits one settlement line in place through the data source it is given, which is how both the
 * bank and the cheque dialogs use it. The user types either the gross or the net amount, and
 * Atualiza_Valor derives the other from two surcharges and two discounts. Those four entries are
 * handled by index: amount, account, search button, label and permission of one entry share the
 * same position. FormShow applies the company's permissions, B_GravaClick demands an account for
 * each amount above zero before storing, and B_SairClick cancels the edit.
 */
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"

#include "core/exceptions.h"
#include "framework/app/ExibeMensagem.h"
#include "framework/db/helpers.h"
#include "platform/ui/layout.h"
#include "receivables/settlement/liquidacao.h"
#include "receivables/settlement/pesquisa.h"

namespace kapro {

// The bank and the cheque dialog each build an instance of this class, so this refers to whichever
// was built last.
TF_Recebimento_Titulo_Banco_Detalhe* F_Recebimento_Titulo_Banco_Detalhe = nullptr;

namespace {

// Positions 0 and 1 are surcharges, 2 and 3 discounts. The two arrays below and the local arrays
// of controls in the methods follow this order, so a change in one must be made in the others.
const char* const kValores[] = {"ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2"};
const char* const kContas[] = {"CONTA_CA1", "CONTA_CA2", "CONTA_CD1", "CONTA_CD2"};
const char* const kFaltaConta[] = {"Falta Conta Acréscimo 1 !", "Falta Conta Acréscimo 2 !",
                                   "Falta Conta Desconto 1 !", "Falta Conta Desconto 2 !"};

// Disables the control altogether, so it cannot take the focus, and shows that by its colour.
void Cor(QWidget* w, bool habilitado) {
  w->setEnabled(habilitado);
  w->setBackgroundRole(habilitado ? QPalette::Base : QPalette::Button);
}

}  // namespace

TF_Recebimento_Titulo_Banco_Detalhe::TF_Recebimento_Titulo_Banco_Detalhe(db::Connection& conn,
                                                                         data::DataSource& linhas,
                                                                         double empresa,
                                                                         QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), linhas_(linhas), empresa_(empresa) {
  setObjectName("F_Recebimento_Titulo_Banco_Detalhe");
  SetCaption("Detalhes Recebimento Título");
  resize(560, 430);
  F_Recebimento_Titulo_Banco_Detalhe = this;
  QWidget* c = Client();
  const ui::Binder b{&linhas};
  DBText1 = b.Text("DBText1", "CODIGO_ESPECIE");
  DBText2 = b.Text("DBText2", "NUMERO_TITULO");
  DBText3 = b.Text("DBText3", "DATA_VENCIMENTO");
  DBText4 = b.Text("DBText4", "VALOR");
  DBText5 = b.Text("DBText5", "VALOR_ABERTO");
  Radio_Bruto = new ui::RadioButton("Radio_Bruto", "&Bruto", c);
  Radio_Liquido = new ui::RadioButton("Radio_Liquido", "&Líquido", c);
  // Checked before the toggled signals are connected, so Verifica_Opcao does not run while DBEdit1
  // and DBEdit6 are still unset.
  Radio_Bruto->setChecked(true);
  DBEdit11 = b.Edit("DBEdit11", "DATA");
  // The date is shown but not editable; FormShow tests this state when it picks the first field.
  DBEdit11->setEnabled(false);
  DBEdit1 = b.Edit("DBEdit1", "VALOR_BRUTO");
  DBEdit6 = b.Edit("DBEdit6", "VALOR_LIQUIDO");
  // These hold the addresses of the members, so the loop below can create the controls and store
  // them by index. For i = 2 it ties DESCONTO1 to DBEdit9, CONTA_CD1 to DBEdit4, and both to b_cd1
  // and Label_CD1.
  ui::DBEdit** valores[] = {&DBEdit7, &DBEdit8, &DBEdit9, &DBEdit10};
  ui::DBEdit** contas[] = {&DBEdit2, &DBEdit3, &DBEdit4, &DBEdit5};
  ui::SpeedButton** botoes[] = {&b_ca1, &b_ca2, &b_cd1, &b_cd2};
  ui::Label** rotulos[] = {&Label_CA1, &Label_CA2, &Label_CD1, &Label_CD2};
  const char* nomesValor[] = {"DBEdit7", "DBEdit8", "DBEdit9", "DBEdit10"};
  const char* nomesConta[] = {"DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5"};
  const char* nomesBotao[] = {"b_ca1", "b_ca2", "b_cd1", "b_cd2"};
  const char* nomesRotulo[] = {"Label_CA1", "Label_CA2", "Label_CD1", "Label_CD2"};
  for (int i = 0; i < 4; ++i) {
    *valores[i] = b.Edit(nomesValor[i], kValores[i]);
    (*valores[i])->OnExit = [this] { RunAction([this] { Atualiza_Valor(); }); };
    *contas[i] = b.Edit(nomesConta[i], kContas[i]);
    (*contas[i])->OnExit = [this, i] { RunAction([this, i] { ContaExit(i); }); };
    *botoes[i] = new ui::SpeedButton(nomesBotao[i], "", c, "Pesquisa");
    ui::SetGlyph(*botoes[i], ui::Glyph::Ellipsis);
    (*botoes[i])->OnClick = [this, i] { PesquisaConta(i); };
    *rotulos[i] = new ui::Label(nomesRotulo[i], "", c);
  }
  DBEdit1->OnExit = [this] { RunAction([this] { Atualiza_Valor(); }); };
  DBEdit6->OnExit = [this] { RunAction([this] { Atualiza_Valor(); }); };
  // Switching the option makes both buttons emit toggled. Verifica_Opcao reads the present state
  // of Radio_Bruto, so the order and number of the calls do not matter.
  for (ui::RadioButton* r : {Radio_Bruto, Radio_Liquido})
    QObject::connect(r, &QRadioButton::toggled, this, [this] { Verifica_Opcao(); });
  DBMemo1 = new ui::DBMemo("DBMemo1", c);
  DBMemo1->SetDataSource(&linhas);
  DBMemo1->SetDataField("OBSERVACAO");
  // Lays out one entry by index; it reads the member pointers, so the loop that creates the
  // controls has to come before.
  auto linha = [&](const char* nome, const char* legenda, int i) {
    return ui::Field{nome,
                     legenda,
                     {ui::Chars(*valores[i], 12), ui::Chars(*contas[i], 10), *botoes[i],
                      ui::Grow(ui::Chars(*rotulos[i], 24))}};
  };
  ui::Lay(c, ui::Column({ui::Fields({{"Label1", "Espécie", {ui::Chars(DBText1, 6)}},
                                     {"Label2", "Título", {ui::Chars(DBText2, 16)}},
                                     {"Label3", "Vencimento", {ui::Chars(DBText3, 10)}},
                                     {"Label5", "Valor", {ui::Chars(DBText4, 14)}},
                                     {"Label6", "Valor Aberto", {ui::Chars(DBText5, 14)}},
                                     {"Label7", "Data", {ui::Chars(DBEdit11, 10)}},
                                     {Radio_Bruto, {ui::Chars(DBEdit1, 12)}},
                                     {Radio_Liquido, {ui::Chars(DBEdit6, 12)}},
                                     linha("Label8", "Acréscimo 1", 0),
                                     linha("Label9", "Acréscimo 2", 1),
                                     linha("Label10", "Desconto 1", 2),
                                     linha("Label11", "Desconto 2", 3),
                                     {"Label12", "Observação", {ui::Grow(DBMemo1)}}})}));
  B_Novo->setEnabled(false);
  OnShow = [this] { FormShow(); };
}

TF_Recebimento_Titulo_Banco_Detalhe::~TF_Recebimento_Titulo_Banco_Detalhe() {
  if (F_Recebimento_Titulo_Banco_Detalhe == this) F_Recebimento_Titulo_Banco_Detalhe = nullptr;
  DestroyControls();
}

void TF_Recebimento_Titulo_Banco_Detalhe::FormShow() {
  DBEdit6->setEnabled(true);
  // Chosen before the base FormShow runs: the date if enabled, otherwise the amount the user is to
  // type. DBEdit6 is enabled above so that it can take the focus, and Verifica_Opcao sets its
  // final state afterwards.
  FirstTabField = DBEdit11->isEnabled()      ? static_cast<QWidget*>(DBEdit11)
                  : Radio_Bruto->isChecked() ? static_cast<QWidget*>(DBEdit1)
                                             : static_cast<QWidget*>(DBEdit6);
  TF_DetailGrid2::FormShow();
  // Repeated after the base call so that the button is off whatever the base did: lines are
  // changed here, not added.
  B_Novo->setEnabled(false);
  Verifica_Opcao();
  // Read at each showing, so changed permissions take effect the next time the dialog opens.
  const ParametrosRecebimento p = LeParametrosRecebimento(conn_, empresa_);
  ui::DBEdit* valores[] = {DBEdit7, DBEdit8, DBEdit9, DBEdit10};
  ui::DBEdit* contas[] = {DBEdit2, DBEdit3, DBEdit4, DBEdit5};
  ui::SpeedButton* botoes[] = {b_ca1, b_ca2, b_cd1, b_cd2};
  for (int i = 0; i < 4; ++i) {
    Cor(contas[i], p.PermiteConta[i]);
    botoes[i]->setEnabled(p.PermiteConta[i]);
    Cor(valores[i], p.PermiteValor[i]);
    // Refreshes the account description for the line now shown; otherwise the label of the
    // previous line would remain.
    ContaExit(i);
  }
}

// Opens the amount the user types and closes the derived one. It does not recalculate; that waits
// for the next Atualiza_Valor.
void TF_Recebimento_Titulo_Banco_Detalhe::Verifica_Opcao() {
  const bool bruto = Radio_Bruto->isChecked();
  Cor(DBEdit1, bruto);
  Cor(DBEdit6, !bruto);
}

// Keeps net = gross + surcharges - discounts. With gross 100, surcharges 5 and 0, discounts 2 and
// 1, the adjustment is 2 and the net 102; in net mode 102 leads back to gross 100.
void TF_Recebimento_Titulo_Banco_Detalhe::Atualiza_Valor() {
  data::DataSet* q = linhas_.GetDataSet();
  // In browse state the line is not being edited, so passing through the fields leaves it
  // unchanged.
  if (q == nullptr || !q->Active() || q->State() == data::DataSetState::Browse) return;
  auto v = [&](const char* f) { return q->FieldByName(f).AsFloat(); };
  const double ajuste = v("ACRESCIMO1") + v("ACRESCIMO2") - v("DESCONTO1") - v("DESCONTO2");
  if (Radio_Bruto->isChecked())
    q->FieldByName("VALOR_LIQUIDO").SetAsFloat(v("VALOR_BRUTO") + ajuste);
  else
    q->FieldByName("VALOR_BRUTO").SetAsFloat(v("VALOR_LIQUIDO") - ajuste);
}

// Looks up the number held in the dataset, not the text of the control. An empty or unknown
// account empties the label without a message.
void TF_Recebimento_Titulo_Banco_Detalhe::ContaExit(int i) {
  ui::Label* rotulos[] = {Label_CA1, Label_CA2, Label_CD1, Label_CD2};
  data::DataSet* q = linhas_.GetDataSet();
  const std::string numero =
      q != nullptr && q->Active() ? q->FieldByName(kContas[i]).AsString() : std::string();
  const Variant d = numero.empty()
                        ? Variant::Null()
                        : BuscaValorCampo(conn_, "KAPRO_FIS.CONTA_CONTABIL", "DESCRICAO", "CONTA",
                                          EscopoEmpresa(empresa_), Variant(numero));
  rotulos[i]->setText(QString::fromStdString(d.IsNullOrEmpty() ? "" : d.AsString()));
}

void TF_Recebimento_Titulo_Banco_Detalhe::PesquisaConta(int i) {
  ui::DBEdit* contas[] = {DBEdit2, DBEdit3, DBEdit4, DBEdit5};
  contas[i]->setFocus();
  const Variant escolhida = PesquisaLiquidacao(
      conn_, this,
      "SELECT DESCRICAO \"Descrição\", CONTA \"Conta Contábil\" FROM KAPRO_FIS.CONTA_CONTABIL "
      "WHERE UPPER(DESCRICAO) LIKE :WordSearch AND " +
          EscopoEmpresa(empresa_) + " ORDER BY DESCRICAO",
      2, true);
  if (escolhida.IsNullOrEmpty()) return;
  data::DataSet* q = linhas_.GetDataSet();
  // A field can be set only while the dataset is in edit or insert state, and the search button
  // may be pressed before anything was typed.
  if (q->State() == data::DataSetState::Browse) q->Edit();
  q->FieldByName(kContas[i]).SetValue(escolhida);
  ContaExit(i);
}

// Recalculates first, so that the amounts stored agree with the surcharges and discounts as they
// stand.
void TF_Recebimento_Titulo_Banco_Detalhe::B_GravaClick() {
  ExecutaOnExit();
  Atualiza_Valor();
  data::DataSet* q = linhas_.GetDataSet();
  if (q->State() == data::DataSetState::Browse) q->Edit();
  auto v = [&](const char* f) { return q->FieldByName(f).AsFloat(); };
  // ACRESCIMOS and DESCONTOS are the sums shown in the callers' grids. Surcharges 5 and 0 give 5,
  // discounts 2 and 1 give 3.
  q->FieldByName("ACRESCIMOS").SetAsFloat(v("ACRESCIMO1") + v("ACRESCIMO2"));
  q->FieldByName("DESCONTOS").SetAsFloat(v("DESCONTO1") + v("DESCONTO2"));
  for (int i = 0; i < 4; ++i) {
    // An amount of zero needs no account. With DESCONTO1 at 10 and CONTA_CD1 empty, i = 2 shows
    // "Falta Conta Desconto 1 !", and Abort leaves before the base class stores the line.
    if (v(kValores[i]) > 0 && q->FieldByName(kContas[i]).AsString().empty()) {
      ExibeMensagem(kFaltaConta[i], TtipoMensagem::erro);
      Abort();
    }
  }
  // The typed amounts are stored with the line.
  Tag = 1;
  TF_DetailGrid2::B_GravaClick();
}

// Changes to the line, including the recalculation just made, are undone by Cancel; a line in
// browse state has nothing to cancel.
void TF_Recebimento_Titulo_Banco_Detalhe::B_SairClick() {
  ExecutaOnExit();
  Atualiza_Valor();
  Tag = 0;
  data::DataSet* q = linhas_.GetDataSet();
  if (q != nullptr && q->Active() && q->State() != data::DataSetState::Browse) q->Cancel();
  Close();
}

}  // namespace kapro
