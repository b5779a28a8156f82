// The financial distribution of a payable title: the share dialog and the detail form's
// distribution tab.
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include <QShortcut>
#include <cmath>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/codigos_campo.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/anexos_titulo_pagar.h"
#include "payables/auxiliares_detalhe_pagar.h"
#include "payables/regras_modalidade.h"
#include "payables/relatorios_pagar.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"

namespace kapro {

using namespace detalhe_pagar;

// Splits a payable title's value into shares and keeps them in step with the title. The dialog
// edits the current row of the detail form's Q_Custo_Titulo_Pagar, so both forms work on one
// dataset, while totals are summed from the stored rows. A search button writes the chosen code
// and then runs the same exit handler as a typed code, which fills the description.
// plano_contas_unificado, read when the dialog is shown, selects which rules apply to items and
// cost objects. The detail form checks permission before a share is added, changed or deleted,
// saves a new title before its first share, and reloads the shares afterwards.
TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(db::Connection& conn,
                                                             TF_Titulo_Pagar_Detalhe& detalhe,
                                                             QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), detalhe_(detalhe) {
  setObjectName("F_Titulo_Pagar_Detalhe_Custo");
  SetCaption("Distribuição Financeira");
  resize(600, 330);
  // The data source belongs to the detail form, which must therefore outlive the controls bound to
  // it here.
  data::DataSource* ds = &detalhe.DS_Custo_Titulo_Pagar;
  auto edit = [&](const char* nome, const char* campo, QWidget* pai) {
    auto* e = new ui::DBEdit(nome, pai);
    e->SetDataSource(ds);
    e->SetDataField(campo);
    return e;
  };
  // Display counterpart of edit, for the DESCRICAO_ fields: the user can't type in them, the exit
  // handlers fill them.
  auto texto = [&](const char* nome, const char* campo, QWidget* pai) {
    auto* t = new ui::DBText(nome, pai);
    t->SetDataSource(ds);
    t->SetDataField(campo);
    return t;
  };
  DBEdit1 = edit("DBEdit1", "VALOR", Client());
  gbDestino = new ui::GroupBox("gbDestino", "Destino", Client());
  DBEdit2 = edit("DBEdit2", "CODIGO_OBJETO_CUSTO", gbDestino);
  DBEdit3 = edit("DBEdit3", "CODIGO_EMPENHO", gbDestino);
  b_objeto = new ui::SpeedButton("b_objeto", "...", gbDestino);
  b_empenho = new ui::SpeedButton("b_empenho", "...", gbDestino);
  // Not bound to a field: MostraContaContabil computes its text from the item, the company and the
  // cost object.
  L_Conta_Contabil = new ui::Label("L_Conta_Contabil", "", gbDestino);
  ui::Lay(
      gbDestino,
      ui::Column({ui::Fields({{"lblObjeto",
                               "Objeto Custo",
                               {ui::Chars(DBEdit2, 8), b_objeto,
                                ui::Grow(texto("DBText2", "DESCRICAO_OBJETO_CUSTO", gbDestino))}},
                              {"lblEmpenho",
                               "Empenho",
                               {ui::Chars(DBEdit3, 8), b_empenho,
                                ui::Grow(texto("DBText3", "DESCRICAO_EMPENHO", gbDestino))}},
                              {"lblContaContabil", "", {ui::Grow(L_Conta_Contabil)}},
                              {"lblObservacao",
                               "Observaçâo",
                               {ui::Grow(edit("DBEdit5", "OBSERVACAO", gbDestino))}}})}));
  pnlHistorico = new ui::Panel("pnlHistorico", Client());
  DBEdit4 = edit("DBEdit4", "CODIGO_HISTORICO", pnlHistorico);
  btn_historico = new ui::SpeedButton("btn_historico", "...", pnlHistorico);
  ui::Lay(pnlHistorico,
          ui::Column(
              {ui::Fields({{"lblHistorico",
                            "Histórico Contábil",
                            {ui::Chars(DBEdit4, 8), btn_historico,
                             ui::Grow(texto("DBText4", "DESCRICAO_HISTORICO", pnlHistorico))}}})}));
  L_Distribuido = new ui::Label("L_Distribuido", "", Client());
  L_ADistribuir = new ui::Label("L_ADistribuir", "", Client());
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Fields({{"lblValor", "Valor", {ui::Chars(DBEdit1, 14)}}}), gbDestino, pnlHistorico,
           ui::Row({ui::Chars(L_Distribuido, 28), ui::Chars(L_ADistribuir, 28), ui::Stretch()})}));
  DeclaraCodigo(conn_, Linha(), "CODIGO_HISTORICO", "Histórico Contábil", "KAPRO_FIS.HISTORICO",
                "CODIGO_HISTORICO", ChaveCodigo::Campo, {"DESCRICAO_HISTORICO"});
  FirstTabField = DBEdit1;
  // Ties each code field to its button, its search and its exit handler, so the loop below wires
  // them alike. DBEdit3, for example, gets b_empenho, b_empenhoClick and DBEdit3Exit.
  const std::tuple<ui::DBEdit*, ui::SpeedButton*, void (TF_Titulo_Pagar_Detalhe_Custo::*)(),
                   void (TF_Titulo_Pagar_Detalhe_Custo::*)()>
      ligacoes[] = {{DBEdit2, b_objeto, &TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick,
                     &TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit},
                    {DBEdit3, b_empenho, &TF_Titulo_Pagar_Detalhe_Custo::b_empenhoClick,
                     &TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit},
                    {DBEdit4, btn_historico, &TF_Titulo_Pagar_Detalhe_Custo::btn_historicoClick,
                     &TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit}};
  for (const auto& [e, b, busca, saida] : ligacoes) {
    // Plain copies are taken because a lambda can't portably capture a structured binding before
    // C++20. The handlers capture them by value, since they run long after the loop has ended.
    ui::SpeedButton* botao = b;
    auto m = busca;
    auto x = saida;
    botao->OnClick = [this, m] { RunAction([this, m] { (this->*m)(); }); };
    e->OnExit = [this, x] { RunAction([this, x] { (this->*x)(); }); };
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), e);
    // F3 is limited to the field that has the focus. With Qt's default window context the
    // shortcuts of the three fields would be ambiguous, and activated would not fire for any of
    // them.
    f3->setContext(Qt::WidgetShortcut);
    QObject::connect(f3, &QShortcut::activated, this, [this, botao, m] {
      // The shortcut doesn't go through the button, so the button's state has to be tested here.
      // Otherwise F3 would open the search on a code that FormShow or verifica_conta_contabil has
      // locked.
      if (botao->isEnabled()) RunAction([this, m] { (this->*m)(); });
    });
  }
}

// Returns a reference to the detail form's own dataset, so whatever the handlers write or change
// in state is seen there at once.
data::DataSet& TF_Titulo_Pagar_Detalhe_Custo::Linha() {
  return detalhe_.Q_Custo_Titulo_Pagar;
}

namespace {

// The cost objects the session user may use.
const char* const kObjetosDoUsuario =
    "SELECT OCF.CODIGO_OBJETO_CUSTO FROM KAPRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF INNER JOIN "
    "KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO WHERE F.USERNAME = "
    "USER";

// A number from the rows written into a search statement (never typed text).
std::string NumeroSql(const Variant& v) {
  // The value passes through Num and the pattern "0", so what reaches the statement is a number
  // without decimals or separators: 1234 becomes the text 1234. The same form is used for codes
  // shown on screen.
  return FormatFloat("0", Num(v));
}

// The cost objects O a share may take without the unified chart: active, the user's, and
// configured with the expense item for the company (SQL expressions: parameters or numbers).
std::string ObjetosDoEmpenho(const std::string& empenho, const std::string& empresa) {
  // The two arguments are pasted in as they are, so they can be bind names, as DBEdit2Exit passes,
  // or literals from NumeroSql, as b_objetoClick passes. Sharing the condition keeps the search
  // and the exit check in agreement on which objects are allowed. The enclosing statement must
  // name the cost object table O.
  return std::string("O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO IN (") + kObjetosDoUsuario +
         ") AND EXISTS (SELECT 1 FROM KAPRO_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = "
         "O.CODIGO_OBJETO_CUSTO AND EC.CODIGO_EMPENHO = " +
         empenho + " AND EC.CODIGO_EMPRESA = " + empresa + ")";
}

// With it: active, the user's, and linked to the item's account where that has several.
std::string ObjetosDaConta(const pagar::ContaEmpenho& conta) {
  std::string sql =
      std::string("O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO IN (") + kObjetosDoUsuario + ")";
  // With Objetos at 0 or 1 no link condition is added. With 3, the choice narrows to the objects
  // linked to this account, still within the user's own active ones.
  if (conta.Objetos > 1)
    sql +=
        " AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO FROM "
        "KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE CO.CODIGO_CONTA_CONTABIL = " +
        NumeroSql(conta.Codigo) + ")";
  return sql;
}

// The expense items E (with their group G) a share may take without the unified chart: active,
// financial, of an expense or non-operating group, configured for the company with one of the
// user's cost objects.
std::string EmpenhosDoUsuario(const std::string& empresa) {
  // Relies on the aliases E and G that kEmpenhoComGrupo supplies. EXISTS, unlike a join, returns
  // an item once even when it is configured with several of the user's cost objects. As above,
  // empresa may be a bind name or a literal.
  return "E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('D', 'I') AND EXISTS "
         "(SELECT 1 FROM KAPRO_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO "
         "AND EC.CODIGO_EMPRESA = " +
         empresa + " AND EC.CODIGO_OBJETO_CUSTO IN (" + kObjetosDoUsuario + "))";
}

// Ends in WHERE, so the user of this text puts a column list before it and must append a condition
// after it.
const char* const kEmpenhoComGrupo =
    " FROM KAPRO_GER.EMPENHO E INNER JOIN KAPRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = "
    "E.CODIGO_GRUPO_EMPENHO WHERE ";

}  // namespace

// The same dialog serves one row after another, so the state of its controls is set again on each
// show. The order matters: controls are enabled first, then restricted by the row's origin and
// account, and last by the closed invoice.
void TF_Titulo_Pagar_Detalhe_Custo::FormShow() {
  TF_DetailGrid2::FormShow();
  data::DataSet& c = Linha();
  B_Grava->setEnabled(true);
  // With utiliza_devolucao at 1, b_adicionaClick inserts the row itself and B_GravaClick closes
  // the dialog after one save, so a further new record is not offered.
  B_Novo->setEnabled(detalhe_.Lista().utiliza_devolucao == 0);
  HabilitaControles(gbDestino, true);
  DBEdit1->setEnabled(true);
  // A share with origin "A" keeps its item and cost object: both fields and their search buttons
  // are locked, while its value stays editable.
  const bool automatica = c.FieldByName("ORIGEM").AsString() == "A";
  for (QWidget* w : std::initializer_list<QWidget*>{DBEdit2, DBEdit3, b_objeto, b_empenho})
    w->setEnabled(!automatica);
  // Must be read before the calls below, since DBEdit2Exit and verifica_conta_contabil branch on
  // it. A changed setting takes effect the next time the dialog is shown.
  plano_contas_unificado = static_cast<int>(Num(LeConfiguracao(conn_, "PLANO_CONTAS_UNIFICADO")));
  if (c.State() == data::DataSetState::Insert) {
    L_Conta_Contabil->setText("");
  } else {
    // A row that has a code but no description goes through the exit handler to look it up. On an
    // editable row this also validates the code, so one the user may not use is reported on
    // opening.
    if (!c.FieldByName("CODIGO_OBJETO_CUSTO").IsNull() &&
        c.FieldByName("DESCRICAO_OBJETO_CUSTO").IsNull())
      DBEdit2Exit();
    MostraContaContabil();
  }
  // Limited to rows already in edit, because verifica_conta_contabil puts a browsed row into edit
  // and may rewrite its cost object. Merely looking at a share must not change it.
  if (c.State() == data::DataSetState::Edit && plano_contas_unificado == 1)
    verifica_conta_contabil(c.FieldByName("CODIGO_EMPENHO").Value());
  // The caption was created by the layout from the name given in the constructor, so it has to be
  // found by that name.
  if (auto* legenda = findChild<QLabel*>("lblEmpenho"))
    legenda->setText(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
  // With the unified chart the item field is itself captioned as the account, so the separate
  // account line is hidden.
  L_Conta_Contabil->setVisible(plano_contas_unificado != 1);
  pnlHistorico->setVisible(
      Num(conn_.SelectValue("SELECT /*PRG #6101*/ VALOR_N FROM KAPRO_FIS.PARAMETRO_CONTABIL WHERE "
                            "NOME = 'p$_visualiza_historico_titulo_pagar'")) == 1);
  MostraTotais();
  // Comes last so that it overrides what was enabled above, including a cost object button that
  // verifica_conta_contabil has just released.
  if (detalhe_.v_nota_entrada_fechado) {
    HabilitaControles(gbDestino, false);
    DBEdit1->setEnabled(false);
    B_Novo->setEnabled(false);
    B_Grava->setEnabled(false);
  }
}

void TF_Titulo_Pagar_Detalhe_Custo::MostraTotais() {
  const double distribuido = detalhe_.Distribuido();
  L_Distribuido->setText(
      QString::fromStdString("Distribuído: " + FormatFloat(",0.00", distribuido)));
  L_ADistribuir->setText(QString::fromStdString(
      "A Distribuir: " + FormatFloat(",0.00", detalhe_.ValorTitulo() - distribuido)));
}

// The item is required on both save paths, so it is tested before they part. With
// utiliza_devolucao at 1 the row is saved through the detail form and the dialog closes; otherwise
// the base class saves it.
void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick() {
  if (MainTable != nullptr && MainTable->FieldByName("CODIGO_EMPENHO").IsNull()) {
    ui::MessageDlg("Cadastre um empenho válido!", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    // The item field is disabled on shares of origin "A", and a disabled widget can't take the
    // focus.
    if (DBEdit3->isEnabled()) DBEdit3->setFocus();
    Abort();
  }
  if (detalhe_.Lista().utiliza_devolucao == 1) {
    data::DataSet& c = Linha();
    try {
      detalhe_.GravaDireto(c);
    } catch (...) {
      // A failed save can leave the row in browse. It is put back in edit so the user can correct
      // it and try again, unless there is no row left to edit. Rethrowing keeps Close from being
      // reached.
      if (c.State() == data::DataSetState::Browse && !c.IsEmpty()) c.Edit();
      throw;
    }
    Close();
    return;
  }
  TF_DetailGrid2::B_GravaClick();
}

// With utiliza_devolucao at 1 the base class's closing is bypassed, so the question about unsaved
// changes is asked here, and just for a row in edit or insert that has really changed. After a No
// the row stays pending, and MostraCustoDevolucao cancels it once the dialog returns.
void TF_Titulo_Pagar_Detalhe_Custo::FormClose(ui::CloseAction& action) {
  data::DataSet& c = Linha();
  if (detalhe_.Lista().utiliza_devolucao == 1) {
    if ((c.State() == data::DataSetState::Edit || c.State() == data::DataSetState::Insert) &&
        RegistroAlterado(&c) &&
        ui::MessageDlg(IDS_1, ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
      detalhe_.GravaDireto(c);
  } else {
    TF_DetailGrid2::FormClose(action);
  }
  // Needed in both modes, because the dialog may have stored shares since the detail form last
  // showed its totals.
  detalhe_.MostraTotaisCusto();
}

// Common path of the three searches. It does nothing unless the row is in edit or insert, since
// the chosen code could not be written otherwise.
void TF_Titulo_Pagar_Detalhe_Custo::Pesquisa(ui::DBEdit* edit, const char* coluna,
                                             const PesquisaArgs& args,
                                             void (TF_Titulo_Pagar_Detalhe_Custo::*saida)()) {
  data::DataSet& c = Linha();
  if (c.State() != data::DataSetState::Edit && c.State() != data::DataSetState::Insert) return;
  edit->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  const Variant escolhido = pesquisa.Open(args);
  // Null means nothing was chosen: the row keeps its code and the exit handler is not run.
  if (escolhido.IsNull()) return;
  // The code must be in the field before the exit handler runs, because the handler reads the
  // dataset and not the control. Setting the field from code isn't leaving the control, hence the
  // explicit call that follows.
  c.FieldByName(coluna).SetValue(escolhido);
  (this->*saida)();
}

// With the unified chart, verifica_conta_contabil runs while the statement is being built. It can
// fill or clear the cost object and lock the field before the search opens, and the account it
// returns decides the filter.
void TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick() {
  const Variant empresa = detalhe_.Lista().Q_TituloPagar.FieldByName("CODIGO_EMPRESA").Value();
  const Variant empenho = Linha().FieldByName("CODIGO_EMPENHO").Value();
  PesquisaArgs a;
  a.SQL =
      "SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\" FROM "
      "KAPRO_GER.OBJETO_CUSTO O WHERE " +
      (plano_contas_unificado == 1 ? ObjetosDaConta(verifica_conta_contabil(empenho))
                                   : ObjetosDoEmpenho(NumeroSql(empenho), NumeroSql(empresa)));
  // Columns count from 1: the list shows the description first, and the code to be written back is
  // the second column.
  a.ResultField = 2;
  Pesquisa(DBEdit2, "CODIGO_OBJETO_CUSTO", a, &TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit);
}

// The search gets its statement as text without parameters, so the company goes in as a literal.
// Without the unified chart the condition is the one DBEdit3Exit checks, so an item offered here
// is accepted there.
void TF_Titulo_Pagar_Detalhe_Custo::b_empenhoClick() {
  const std::string empresa =
      NumeroSql(detalhe_.Lista().Q_TituloPagar.FieldByName("CODIGO_EMPRESA").Value());
  PesquisaArgs a;
  a.SQL =
      plano_contas_unificado == 1
          ? std::string("SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Conta Contábil\"") +
                kEmpenhoComGrupo + pagar::CondicaoContaVisivelFinanceiro(empresa)
          : std::string("SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código Empenho\"") +
                kEmpenhoComGrupo + EmpenhosDoUsuario(empresa);
  a.ResultField = 2;
  Pesquisa(DBEdit3, "CODIGO_EMPENHO", a, &TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit);
}

void TF_Titulo_Pagar_Detalhe_Custo::btn_historicoClick() {
  PesquisaArgs a;
  a.SQL =
      "SELECT /*PRG #6101*/ H.CODIGO_HISTORICO \"Código\", H.DESCRICAO \"Descrição\" FROM "
      "KAPRO_FIS.HISTORICO H";
  // Column 2 is the description here, used both to search and to sort. The code is the first
  // column, so ResultField keeps its default, unlike in the other two searches.
  a.DefaultField = 2;
  a.OrderField = "2";
  Pesquisa(DBEdit4, "CODIGO_HISTORICO", a, &TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit);
}

// The account depends on the item, the company and the cost object together, so this is called
// again after a change to the item or the cost object.
void TF_Titulo_Pagar_Detalhe_Custo::MostraContaContabil() {
  data::DataSet& c = Linha();
  auto st = conn_.Prepare(
      "SELECT CC.CONTA, CC.DESCRICAO FROM KAPRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = "
      "KAPRO_FIN.PROCURA_CONTA_EMPENHO(:E, :C, :O) ORDER BY CC.CODIGO_CONTA_CONTABIL");
  st->SetParam("E", c.FieldByName("CODIGO_EMPENHO").Value());
  st->SetParam("C", detalhe_.Lista().Q_TituloPagar.FieldByName("CODIGO_EMPRESA").Value());
  st->SetParam("O", c.FieldByName("CODIGO_OBJETO_CUSTO").Value());
  st->Execute();
  std::string texto;
  // One row is enough; the ORDER BY makes the choice stable if several accounts share the same
  // CONTA. If none is found the text stays empty, which clears the account of the previous
  // combination.
  if (st->Next()) texto = NumeroSql(st->Value(0)) + " - " + RetiraEspacos(st->Value(1).AsString());
  st->Close();
  L_Conta_Contabil->setText(QString::fromStdString(texto));
}

// Validates the cost object held in the row and fills its description. A refused code brings a
// warning, returns the focus to the field and aborts, so a caller such as Pesquisa goes no
// further. The unified chart checks against the item's account, the other mode against the item's
// configuration for the company.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit() {
  data::DataSet& c = Linha();
  const Variant objeto = c.FieldByName("CODIGO_OBJETO_CUSTO").Value();
  const bool editando =
      c.State() == data::DataSetState::Edit || c.State() == data::DataSetState::Insert;
  const Variant empenho = c.FieldByName("CODIGO_EMPENHO").Value();
  const Variant empresa = detalhe_.Lista().Q_TituloPagar.FieldByName("CODIGO_EMPRESA").Value();
  if (plano_contas_unificado == 1) {
    if (objeto.IsNullOrEmpty() || !editando || !DBEdit2->isEnabled()) return;
    const pagar::ContaEmpenho conta = verifica_conta_contabil(empenho);
    // Read again because verifica_conta_contabil may have replaced the code. If 5 was typed and
    // the account admits just object 7, the row now holds 7, and that is the code to look up. If
    // the account takes no cost object the field is now null and there is nothing left to check.
    const Variant escolhido = c.FieldByName("CODIGO_OBJETO_CUSTO").Value();
    if (escolhido.IsNullOrEmpty()) return;
    const Variant descricao = conn_.SelectValue(
        "SELECT O.DESCRICAO FROM KAPRO_GER.OBJETO_CUSTO O WHERE O.CODIGO_OBJETO_CUSTO = :O AND " +
            ObjetosDaConta(conta),
        {escolhido});
    // An empty result covers several cases at once: an unknown code, an inactive object, one not
    // linked to the user, or one outside the account. That is why the message lists them together.
    if (descricao.IsNullOrEmpty()) {
      ui::MessageDlg(
          "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, "
          "pode não estar ativo ou não pertencer a esta conta contábil! Verifique no cadastro de "
          "Conta Contábil!",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      DBEdit2->setFocus();
      Abort();
    }
    c.FieldByName("DESCRICAO_OBJETO_CUSTO").SetValue(descricao);
    MostraContaContabil();
    return;
  }
  // A locked cost object only shows its account.
  if (!editando || !DBEdit2->isEnabled()) {
    MostraContaContabil();
    return;
  }
  // An empty code passes without a message; the check is for a code that was entered.
  if (objeto.IsNullOrEmpty()) return;
  // The values carry no names, so their order must follow the order in which :O, :E and :C appear
  // in the finished statement.
  const std::string descricao =
      conn_
          .SelectValue(
              "SELECT O.DESCRICAO FROM KAPRO_GER.OBJETO_CUSTO O WHERE O.CODIGO_OBJETO_CUSTO = :O "
              "AND " +
                  ObjetosDoEmpenho(":E", ":C"),
              {objeto, empenho, empresa})
          .AsString();
  if (descricao.empty()) {
    ui::MessageDlg(
        "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, "
        "pode não estar ativo ou não pertencer a este empenho! Verifique no cadastro de empenho!",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    DBEdit2->setFocus();
    Abort();
  }
  c.FieldByName("DESCRICAO_OBJETO_CUSTO").SetValue(Variant(descricao));
  MostraContaContabil();
}

// Looks up the item's account and applies its cost object rule to the row and the controls.
// CentroCusto 1 with a single object fills that object in and locks the field; another non-zero
// case, such as 1 with 3 objects, opens the choice; CentroCusto 0 clears the object and locks the
// field. The account is returned so that callers can build their filter from it.
pagar::ContaEmpenho TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(
    const Variant& codigo_empenho) {
  data::DataSet& c = Linha();
  pagar::ContaEmpenho conta = pagar::ContaContabilEmpenho(
      conn_, codigo_empenho, detalhe_.Lista().Q_TituloPagar.FieldByName("CODIGO_EMPRESA").Value());
  // The branches below write fields, which needs a row in edit or insert. Calling this on a
  // browsed row therefore starts an edit.
  if (c.State() != data::DataSetState::Edit && c.State() != data::DataSetState::Insert) c.Edit();
  if (conta.CentroCusto == 1 && conta.Objetos == 1) {
    c.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(conta.ObjetoUnico);
    c.FieldByName("DESCRICAO_OBJETO_CUSTO").SetValue(conta.DescricaoObjeto);
    b_objeto->setEnabled(false);
    // Read-only, not disabled: DBEdit2Exit takes a disabled field as the mark of a locked share
    // and would skip its check.
    DBEdit2->SetReadOnly(true);
  } else if (conta.CentroCusto != 0) {
    // Keeps the lock FormShow placed on shares of origin "A"; without this test their search
    // button would be released again.
    if (c.FieldByName("ORIGEM").AsString() != "A") {
      b_objeto->setEnabled(true);
      DBEdit2->SetReadOnly(false);
    }
  } else {
    // Removes an object left from a previous item, so that the share is not saved with a cost
    // object its account doesn't use.
    c.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(Variant::Null());
    c.FieldByName("DESCRICAO_OBJETO_CUSTO").SetValue(Variant::Null());
    b_objeto->setEnabled(false);
    DBEdit2->SetReadOnly(true);
  }
  return conta;
}

// Validates the item and fills its description. An empty code, a locked field or a row that isn't
// being edited is left alone.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit() {
  data::DataSet& c = Linha();
  const Variant empenho = c.FieldByName("CODIGO_EMPENHO").Value();
  if (empenho.IsNullOrEmpty() || !DBEdit3->isEnabled() ||
      (c.State() != data::DataSetState::Edit && c.State() != data::DataSetState::Insert))
    return;
  const Variant empresa = detalhe_.Lista().Q_TituloPagar.FieldByName("CODIGO_EMPRESA").Value();
  if (plano_contas_unificado == 1) {
    // Called for its effect on the row: a new item brings a new account, which may fix, free or
    // clear the cost object.
    verifica_conta_contabil(empenho);
    if (!pagar::ContaVisivelFinanceiro(conn_, empenho, empresa)) {
      ui::MessageDlg(
          "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
          "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!",
          ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
      DBEdit3->setFocus();
      Abort();
    }
    // The visibility check yields just yes or no, so the description is read separately. It is
    // stored with the code in front: item 1234 named Frete becomes "(1234) Frete".
    c.FieldByName("DESCRICAO_EMPENHO")
        .SetValue(Variant("(" + NumeroSql(empenho) + ") " +
                          RetiraEspacos(BuscaValorCampo(conn_, "KAPRO_GER.EMPENHO", "DESCRICAO",
                                                        "CODIGO_EMPENHO", "", empenho)
                                            .AsString())));
    return;
  }
  // kEmpenhoComGrupo ends in WHERE, so the item's own condition follows it directly and the user's
  // conditions are joined with AND. The values again follow the order of :E and :C.
  const std::string descricao =
      conn_
          .SelectValue(std::string("SELECT E.DESCRICAO") + kEmpenhoComGrupo +
                           "E.CODIGO_EMPENHO = :E AND " + EmpenhosDoUsuario(":C"),
                       {empenho, empresa})
          .AsString();
  if (descricao.empty()) {
    ui::MessageDlg(
        "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
        "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!",
        ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    DBEdit3->setFocus();
    Abort();
  }
  c.FieldByName("DESCRICAO_EMPENHO")
      .SetValue(Variant("(" + NumeroSql(empenho) + ") " + RetiraEspacos(descricao)));
  // The account was found for the previous item, so it is looked up again.
  MostraContaContabil();
}

// Fills the description from the code in the row and refuses nothing, unlike the exit handlers of
// the item and the cost object.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit() {
  data::DataSet& c = Linha();
  if (c.State() != data::DataSetState::Edit && c.State() != data::DataSetState::Insert) return;
  c.FieldByName("DESCRICAO_HISTORICO")
      .SetValue(
          conn_.SelectValue("SELECT DESCRICAO FROM KAPRO_FIS.HISTORICO WHERE CODIGO_HISTORICO = :H",
                            {c.FieldByName("CODIGO_HISTORICO").Value()}));
}

// The query is closed before its key is changed and then opened again, so the rows come from the
// title now shown. The totals are refreshed in the same step, so list and labels agree.
void TF_Titulo_Pagar_Detalhe::AbreCusto() {
  Q_Custo_Titulo_Pagar.Close();
  Q_Custo_Titulo_Pagar.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(Chave());
  Q_Custo_Titulo_Pagar.Open();
  MostraTotaisCusto();
}

// The title's value comes from the record as it stands and the distributed sum from the table. If
// the value is raised from 1000.00 to 1200.00 over stored shares of 1000.00, the labels show
// 200.00 to distribute even before the title is saved.
void TF_Titulo_Pagar_Detalhe::MostraTotaisCusto() {
  const double distribuido = Distribuido();
  L_ValorTitulo->setText(
      QString::fromStdString("Valor Título: " + FormatFloat(",0.00", ValorTitulo())));
  L_Distribuido->setText(
      QString::fromStdString("Distribuído: " + FormatFloat(",0.00", distribuido)));
  L_ADistribuir->setText(
      QString::fromStdString("A Distribuir: " + FormatFloat(",0.00", ValorTitulo() - distribuido)));
}

// Sums what is stored, not what is being edited. SUM over no rows gives null, hence the conversion
// through Num.
double TF_Titulo_Pagar_Detalhe::Distribuido() {
  return Num(conn_.SelectValue(
      "SELECT SUM(VALOR) FROM KAPRO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
      {Variant(Chave())}));
}

double TF_Titulo_Pagar_Detalhe::ValorTitulo() {
  return Num(lista_.Q_TituloPagar.FieldByName("VALOR"));
}

// Compares the value with the one the record had before editing. It has to be asked before a save,
// because afterwards no earlier value is left to compare and the answer is false.
bool TF_Titulo_Pagar_Detalhe::ValorAlterado() {
  data::Query& q = lista_.Q_TituloPagar;
  if (q.State() != data::DataSetState::Edit && q.State() != data::DataSetState::Insert)
    return false;
  const Variant antes = q.FieldByName("VALOR").OldValue();
  const Variant agora = q.FieldByName("VALOR").Value();
  // If one side is empty and the other isn't, that is a change; two empty values are equal.
  if (antes.IsNullOrEmpty() || agora.IsNullOrEmpty())
    return antes.IsNullOrEmpty() != agora.IsNullOrEmpty();
  // The tolerance of half a cent absorbs floating-point noise: 100.00 against 100.004 is
  // unchanged, 100.00 against 100.01 is changed.
  return std::fabs(antes.AsFloat() - agora.AsFloat()) >= 0.005;
}

void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar() {
  ui::DBEdit* valor = Edits.at("VALOR");
  ui::DBEdit* multa = Edits.at("JUROS_MULTA");
  // Moving the focus off the value field lets a figure still being typed reach the record before
  // ValorAlterado compares it.
  if (valor->hasFocus() && multa->isEnabled()) multa->setFocus();
  RegeneraCusto(ValorAlterado());
}

// Has the database rebuild the shares of a title that came from an incoming invoice. The caller
// passes valorAlterado because it must be determined before a save. A title that fails one of the
// conditions below is left as it is.
void TF_Titulo_Pagar_Detalhe::RegeneraCusto(bool valorAlterado) {
  data::Query& q = lista_.Q_TituloPagar;
  if (gerandoCusto_ || !q.Active() || (q.IsEmpty() && q.State() != data::DataSetState::Insert))
    return;
  const Variant nota = q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value();
  // Existing shares are kept while the value stays the same, so shares adjusted by hand aren't
  // overwritten. A title without shares gets them even if its value did not change.
  if (nota.IsNullOrEmpty() || (TemDistribuicao() && !valorAlterado)) return;
  const Variant desde = LeConfiguracao(conn_, "DATA_SISTEMA_CUSTO_NE");
  const Variant emissao = q.FieldByName("DATA_EMISSAO").Value();
  // Both dates must be present. With a configured date of 1 March, a title issued on 28 February
  // is left alone and one issued on 1 March goes on.
  if (desde.IsNullOrEmpty() || emissao.IsNullOrEmpty() ||
      desde.AsDateTime().Value > emissao.AsDateTime().Value)
    return;
  // Blocks re-entry while the save below runs. The flag is cleared on the failure path too, as
  // otherwise the shares of this form would not be regenerated again.
  gerandoCusto_ = true;
  try {
    // The database reads the stored value: a title being edited is saved first (a refused save
    // writes nothing and stops here).
    if (q.State() == data::DataSetState::Edit) {
      // The base class's save is called by name: this class's own Grava would call RegeneraCusto
      // again.
      TF_DetailGrid2::Grava();
      if (q.State() == data::DataSetState::Browse && q.CanModify()) q.Edit();
    }
  } catch (...) {
    gerandoCusto_ = false;
    throw;
  }
  gerandoCusto_ = false;
  // A TDateTime counts days, with the time as fraction, so floor keeps the date alone: 45000.75
  // becomes 45000. An empty due date is passed on as null.
  const Variant vencimento =
      q.FieldByName("DATA_VENCIMENTO").IsNull()
          ? Variant::Null()
          : Variant(TDateTime(std::floor(q.FieldByName("DATA_VENCIMENTO").AsDateTime().Value)));
  try {
    db::Transaction t(conn_);
    conn_.ExecSQL(
        "BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:N, :T, :V); END;",
        {nota, Variant(Chave()), vencimento});
    t.Commit();
  } catch (const EDatabaseError& e) {
    // A database error is reported but not passed on: the title itself is already saved, and the
    // shares are still reloaded below. Commit isn't reached in that case.
    ui::ShowMessage("Erro ao atualizar a Distribuição Financeira. (" + e.Message() + ")");
  }
  AbreCusto();
}

void TF_Titulo_Pagar_Detalhe::Grava() {
  // Must be read before the save, which makes the new value the stored one and would hide the
  // change. The regeneration comes after the save because the database procedure reads the stored
  // title.
  const bool alterado = ValorAlterado();
  TF_DetailGrid2::Grava();
  if (confirmando_) Gravou = true;
  RegeneraCusto(alterado);
  desabilita_origem_avulso();
}

// True means the title may go on, also when there is no title to check. A Recusa that tests true
// is a refusal, so the user sees its message and the answer is false.
bool TF_Titulo_Pagar_Detalhe::RateioConfere() {
  data::Query& q = lista_.Q_TituloPagar;
  if (!q.Active() || q.IsEmpty()) return true;
  const pagar::Recusa r = pagar::VerificaRateio(
      conn_, Chave(), q.FieldByName("CODIGO_ESPECIE").AsString(), Num(q.FieldByName("VALOR")));
  if (!r) return true;
  // Reopened for editing so the user can correct the title right after the message.
  if (q.State() == data::DataSetState::Browse && q.CanModify()) q.Edit();
  ui::MessageDlg(r.Mensagem, ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  return false;
}

void TF_Titulo_Pagar_Detalhe::MostraCustoDevolucao() {
  // This route shows the dialog directly, without NovoRegistro or AlteraRegistro, so the table it
  // works on has to be set here. B_GravaClick tests the item through MainTable.
  F_Titulo_Pagar_Detalhe_Custo->MainTable = &Q_Custo_Titulo_Pagar;
  ui::ShowModal(F_Titulo_Pagar_Detalhe_Custo);
  // A row still pending after the dialog closes was not saved, for example after a No to the
  // closing question, so it is discarded.
  if (Q_Custo_Titulo_Pagar.State() != data::DataSetState::Browse) Q_Custo_Titulo_Pagar.Cancel();
}

void TF_Titulo_Pagar_Detalhe::b_adicionaClick() {
  if (!b_adiciona->isEnabled()) return;
  data::Query& q = lista_.Q_TituloPagar;
  // The last argument tells the rule which action is meant: 0 here, 1 when changing and 2 when
  // deleting a share.
  if (const pagar::Recusa r = pagar::PermissaoDistribuicao(conn_, q, 0)) RecusaTitulo(r);
  // A title only looked at is first put in edit; the next "Adiciona" adds its share.
  if (q.State() == data::DataSetState::Browse) {
    if (q.CanModify()) q.Edit();
    desabilita_origem_avulso();
    return;
  }
  // Shares are stored under the title's key, so the title has to be saved before one can be added.
  SalvaTitulo();
  if (lista_.utiliza_devolucao == 1) {
    Q_Custo_Titulo_Pagar.Insert();
    MostraCustoDevolucao();
  } else {
    F_Titulo_Pagar_Detalhe_Custo->NovoRegistro(Q_Custo_Titulo_Pagar);
  }
  // Runs after the dialog, so if the user closed it without adding a share, an invoice title can
  // still get its generated ones.
  GeraCustoTituloPagar();
  AbreSubTabelas();
  // The saves above can leave the title in browse; it is put back in edit so the user can go on.
  if (q.State() == data::DataSetState::Browse && q.CanModify()) q.Edit();
  desabilita_origem_avulso();
}

void TF_Titulo_Pagar_Detalhe::b_modificaClick() {
  if (!b_modifica->isEnabled() || Q_Custo_Titulo_Pagar.IsEmpty()) return;
  data::Query& q = lista_.Q_TituloPagar;
  if (const pagar::Recusa r = pagar::PermissaoDistribuicao(conn_, q, 1)) RecusaTitulo(r);
  // Unlike when adding, a title is saved here just when it is new or its value changed, since an
  // existing share implies a stored title.
  if (q.State() == data::DataSetState::Insert || ValorAlterado()) SalvaTitulo();
  if (lista_.utiliza_devolucao == 1) {
    if (Q_Custo_Titulo_Pagar.State() == data::DataSetState::Browse) Q_Custo_Titulo_Pagar.Edit();
    MostraCustoDevolucao();
  } else {
    F_Titulo_Pagar_Detalhe_Custo->AlteraRegistro(Q_Custo_Titulo_Pagar);
  }
  GeraCustoTituloPagar();
  AbreSubTabelas();
}

void TF_Titulo_Pagar_Detalhe::b_excluiClick() {
  if (!b_exclui->isEnabled() || Q_Custo_Titulo_Pagar.IsEmpty()) return;
  if (const pagar::Recusa r = pagar::PermissaoDistribuicao(conn_, lista_.Q_TituloPagar, 2))
    RecusaTitulo(r);
  if (lista_.utiliza_devolucao == 1) {
    Q_Custo_Titulo_Pagar.Delete();
    GravaDireto(Q_Custo_Titulo_Pagar);
  } else {
    F_Titulo_Pagar_Detalhe_Custo->ExcluiRegistro(Q_Custo_Titulo_Pagar);
  }
  // No regeneration is asked for here, unlike after adding or changing: on an invoice title whose
  // last share was deleted it could create the shares again at once.
  AbreSubTabelas();
  // With no share left, the whole value is still to distribute, whatever it is.
  const bool semCotas = !TemDistribuicao();
  const double falta = semCotas ? ValorTitulo() : ValorTitulo() - Distribuido();
  // Rounding to cents ignores residues: 0.004 gives 0 and no warning, 0.01 gives 1 and a warning.
  // Excess distribution is negative and stays silent, while a title without shares gets the
  // warning even when its value is zero.
  if (semCotas || std::round(falta * 100) > 0)
    ui::MessageDlg("Atenção! Faltam " + FormatFloat(",0.00", falta) +
                       " a serem distribuídos na apuração dos custos!!!",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

void TF_Titulo_Pagar_Detalhe::SpeedButton4Click() {
  Edit2->setFocus();
  PesquisaArgs a;
  a.SQL =
      "SELECT R.ID_TABELA_RATEIO \"Tabela\", R.DESCRICAO \"Descrição\" FROM "
      "KAPRO_GER.TABELA_RATEIO R";
  a.DefaultField = 2;
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  const Variant escolhido = pesquisa.Open(a);
  if (escolhido.IsNull()) return;
  // Setting the text from code doesn't count as leaving the field, so Edit2Exit is called to
  // refresh the description.
  Edit2->SetText(FormatFloat("0", Num(escolhido)));
  Edit2Exit();
}

// Shows the description of the typed table number. Text that is not a number clears the label
// without a query, so no description of an earlier table remains.
void TF_Titulo_Pagar_Detalhe::Edit2Exit() {
  double id = 0;
  const bool numero = TryStrToFloat(RetiraEspacos(Edit2->Text()), id);
  Label44->setText(QString::fromStdString(
      numero ? conn_
                   .SelectValue("SELECT DESCRICAO FROM KAPRO_GER.TABELA_RATEIO WHERE "
                                "ID_TABELA_RATEIO = :R",
                                {Variant(id)})
                   .AsString()
             : std::string()));
}

void TF_Titulo_Pagar_Detalhe::SpeedButton5Click() {
  data::Query& q = lista_.Q_TituloPagar;
  // Decides whether the title can stay unsaved. A new title or a changed value forces a save, and
  // so does a title in edit without DATA_BAIXA. One in browse, or in edit with DATA_BAIXA filled,
  // goes on unsaved if its value is unchanged.
  const bool semGravar =
      q.State() != data::DataSetState::Insert && !ValorAlterado() &&
      (q.State() != data::DataSetState::Edit || !q.FieldByName("DATA_BAIXA").IsNull());
  if (!semGravar) SalvaTitulo();
  const std::string tabela = RetiraEspacos(Edit2->Text());
  if (tabela.empty()) return;
  if (ui::MessageDlg("Deseja incluir a Distribuição Financeira com base na Tabela " +
                         Label44->text().toStdString() + "?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  const double id = StrToFloat(tabela);  // a text that is no number is refused here
  // No error is caught here: if the procedure fails, the exception leaves before Commit and before
  // the shares are reloaded.
  db::Transaction t(conn_);
  conn_.ExecSQL("BEGIN KAPRO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR(:R, :T); END;",
                {Variant(id), Variant(Chave())});
  t.Commit();
  AbreCusto();
}

}  // namespace kapro
