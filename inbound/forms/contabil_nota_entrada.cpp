// "Contábil" of the inbound invoice detail form: the invoice's own commitment (under the unified
// chart, its accounting account) and cost object, with their searches and exit checks.
#include <string>
#include <utility>
#include <vector>

#include "core/exceptions.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "inbound/distribuicao_financeira_nota.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

namespace tela = entrada::tela;

// The header's searches: "Código" (2) of the chosen row goes into `campo`; false when none was
// chosen.
bool Escolhe(db::Connection& conn, QWidget* owner, const std::string& sql,
             const std::vector<std::pair<const char*, Variant>>& parametros, data::DataSet& n,
             const char* campo) {
  // Every call builds its own dialog and query, so neither SQL text nor parameters carry over from
  // an earlier search. An empty `parametros` skips the loop, as the cost object search does.
  TF_PesquisaGlobal pesquisa(&conn, owner);
  pesquisa.Query.SQL.SetText(sql);
  for (const auto& [nome, valor] : parametros) pesquisa.Query.ParamByName(nome).SetValue(valor);
  pesquisa.ResultField = 2;
  // A cancelled search leaves `n` as it was: PoeEscolha returns before putting it in edit.
  return tela::PoeEscolha(pesquisa.Open(), n, campo);
}

}  // namespace

// Both edits and both description texts are bound to the header's data source, so what is typed
// here lands in the same Q_Nota_Entrada row that the exit checks read. L_Empenho is a member
// because MostraContabil rewrites its text; the cost object's label stays fixed and needs no
// member.
void TF_Nota_Entrada_Detalhe_Novo::MontaContabil() {
  data::DataSource* ds = &lista_.DS_Nota_Entrada;
  tbsContabil = PageControl1->AddPage("tbsContabil", "Contábil");
  auto edit = [&](const char* nome, const char* campo) {
    auto* e = new ui::DBEdit(nome, tbsContabil);
    e->SetDataSource(ds);
    e->SetDataField(campo);
    return e;
  };
  auto texto = [&](const char* campo) {
    auto* t = new ui::DBText(std::string("txtContabil") + campo, tbsContabil);
    t->SetDataSource(ds);
    t->SetDataField(campo);
    return t;
  };
  DBEdit23 = edit("DBEdit23", "CODIGO_EMPENHO");
  DBEdit24 = edit("DBEdit24", "CODIGO_OBJETO_CUSTO");
  b_empenho = new ui::SpeedButton("b_empenho", "...", tbsContabil);
  b_objeto_custo = new ui::SpeedButton("b_objeto_custo", "...", tbsContabil);
  L_Empenho = new ui::Label("L_Empenho", "Empenho", tbsContabil);
  auto* objeto = new ui::Label("L_ObjetoCusto", "Código Objeto Custo", tbsContabil);
  ui::Lay(tbsContabil,
          ui::Column({ui::Row({L_Empenho, ui::Chars(DBEdit23, 10), b_empenho,
                               ui::Chars(texto("DESCRICAO_EMPENHO"), 40), ui::Stretch()}),
                      ui::Row({objeto, ui::Chars(DBEdit24, 10), b_objeto_custo,
                               ui::Chars(texto("DESCRICAO_OBJETO_CUSTO"), 40), ui::Stretch()}),
                      ui::Stretch()}));
  b_empenho->OnClick = [this] { RunAction([this] { b_empenhoClick(); }); };
  b_objeto_custo->OnClick = [this] { RunAction([this] { b_objeto_custoClick(); }); };
  for (auto [e, f] : {std::pair{DBEdit23, &TF_Nota_Entrada_Detalhe_Novo::DBEdit23Exit},
                      std::pair{DBEdit24, &TF_Nota_Entrada_Detalhe_Novo::DBEdit24Exit}})
    e->OnExit = [this, f] { RunAction([this, f] { (this->*f)(); }); };
  for (auto [e, b] : {std::pair{DBEdit23, b_empenho}, std::pair{DBEdit24, b_objeto_custo}})
    e->OnKeyDown = [b](int& key, int) {
      // F3 obeys the button's state, so a cost object closed by verifica_conta_contabil cannot be
      // searched from the keyboard either.
      if (key != Qt::Key_F3 || !b->isEnabled()) return;
      key = 0;
      b->Click();
    };
}

std::vector<ui::GridColumn> TF_Nota_Entrada_Detalhe_Novo::ColunasCusto(bool unificado) {
  return {tela::Col("CODIGO_EMPENHO", "Cód.", 70),
          tela::Col("DESCRICAO_EMPENHO", unificado ? "Conta Contábil" : "Empenho", 220),
          tela::Col("CODIGO_OBJETO_CUSTO", "Cód.", 70),
          tela::Col("DESCRICAO_OBJETO_CUSTO", "Objeto Custo", 220),
          tela::Col("VALOR", "Valor", 110, ",0.00")};
}

// Sets plano_contas_unificado, which the searches and exits of this tab read to choose between
// commitment and account, so it has to run before they do.
void TF_Nota_Entrada_Detalhe_Novo::MostraContabil() {
  const auto um = [this](const char* coluna) {
    const Variant v = LeConfiguracao(conn_, coluna);
    // A null or empty setting counts as off, and only the value 1 turns it on.
    return !v.IsNullOrEmpty() && v.AsFloat() == 1;
  };
  PageControl1->setTabVisible(PageControl1->indexOf(tbsContabil),
                              um("UTILIZA_OBJETO_CUSTO_ENTRADA"));
  plano_contas_unificado = um("PLANO_CONTAS_UNIFICADO") ? 1 : 0;
  L_Empenho->setText(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
  grd_Custo->SetColumns(ColunasCusto(plano_contas_unificado == 1));
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // Without a commitment there is no account to follow: the header keeps its cost object.
  if (plano_contas_unificado == 1 && n.State() == data::DataSetState::Edit &&
      !n.FieldByName("CODIGO_EMPENHO").IsNull())
    verifica_conta_contabil(tela::Num(n.FieldByName("CODIGO_EMPENHO")));
}

// Besides returning the account, this may put the header in edit and opens or closes the cost
// object's edit and button. Callers without a commitment pass 0, which is what tela::Num makes of
// a null.
pagar::ContaEmpenho TF_Nota_Entrada_Detalhe_Novo::verifica_conta_contabil(double codigo_empenho) {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const pagar::ContaEmpenho conta = pagar::ContaContabilEmpenho(
      conn_, Variant(codigo_empenho), n.FieldByName("CODIGO_EMPRESA").Value());
  // A locked invoice keeps the cost object it was stored with.
  const std::string s = n.FieldByName("SITUACAO").AsString();
  const bool travada = s == "F" || s == "C" || s == "R";
  // The header goes into edit before ObjetoPelaConta receives it with the permission `!travada`; a
  // locked invoice is never put in edit here.
  if (!travada && !tela::EmEdicao(n)) n.Edit();
  // ObjetoPelaConta stands first in the && so that it runs for a locked invoice too; swapped,
  // short-circuiting would skip it. With SITUACAO "F" the result is false whatever it returns, so
  // the button is disabled and the edit read only.
  const bool livre = entrada::ObjetoPelaConta(conta, n, !travada) && !travada;
  b_objeto_custo->setEnabled(livre);
  DBEdit24->SetReadOnly(!livre);
  return conta;
}

void TF_Nota_Entrada_Detalhe_Novo::b_empenhoClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  const bool unificado = plano_contas_unificado == 1;
  std::vector<std::pair<const char*, Variant>> parametros;
  // EMPRESA is bound only for the unified chart, so this condition and the SQL chosen by the same
  // flag have to change together.
  if (unificado) parametros.emplace_back("EMPRESA", n.FieldByName("CODIGO_EMPRESA").Value());
  if (Escolhe(conn_, this, entrada::SqlEmpenhosCabecalho(unificado), parametros, n,
              "CODIGO_EMPENHO"))
    DBEdit23Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit23Exit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // Outside edit or insert nothing was typed, so leaving the field checks nothing.
  if (!tela::EmEdicao(n)) return;
  const bool unificado = plano_contas_unificado == 1;
  // An empty commitment skips the account check but still goes through SaidaEmpenhoCabecalho
  // below.
  if (unificado && !n.FieldByName("CODIGO_EMPENHO").IsNull())
    verifica_conta_contabil(tela::Num(n.FieldByName("CODIGO_EMPENHO")));
  try {
    entrada::SaidaEmpenhoCabecalho(conn_, n, unificado);
  } catch (const entrada::ERecusaNota& e) {
    // The focus returns first because Recusa shows the message and ends in Abort(), so nothing
    // placed after it would run.
    DBEdit23->setFocus();
    tela::Recusa(e);
  }
}

void TF_Nota_Entrada_Detalhe_Novo::b_objeto_custoClick() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  // In the unified chart, an account with several cost objects offers only its own.
  Variant conta;
  if (plano_contas_unificado == 1) {
    const pagar::ContaEmpenho c =
        verifica_conta_contabil(tela::Num(n.FieldByName("CODIGO_EMPENHO")));
    // With 3 cost objects `conta` carries the account's code into the search; with 0 or 1 it stays
    // null.
    if (c.Objetos > 1) conta = c.Codigo;
  }
  if (Escolhe(conn_, this, entrada::SqlObjetosCabecalho(conta), {}, n, "CODIGO_OBJETO_CUSTO"))
    DBEdit24Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit24Exit() {
  data::DataSet& n = lista_.Q_Nota_Entrada;
  if (!tela::EmEdicao(n)) return;
  // Only ERecusaNota becomes a message with the focus back on the field; other exceptions pass
  // through to the caller.
  try {
    entrada::SaidaObjetoCabecalho(conn_, n);
  } catch (const entrada::ERecusaNota& e) {
    DBEdit24->setFocus();
    tela::Recusa(e);
  }
}

}  // namespace kapro
