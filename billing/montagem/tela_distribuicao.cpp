/*
 * Reopens the order, product and distribution queries, builds their search statements and carries
 * a distribution from insert to post, undo or exit check for the forms that call these functions.
 * Nothing here keeps state: the caller passes its own connection, queries and controls, and most
 * functions leave a query open or a field filled for the next step. A new distribution is inserted
 * with its keys first and stored later by GravaDistribuicao. Refusals end in Abort or a false
 * return, so the caller's following steps do not run.
 */
#include "billing/montagem/tela_distribuicao.h"

#include "billing/montagem/distribuicao_marchant.h"
#include "framework/db/helpers.h"
#include "platform/ui/layout.h"

namespace kapro::montagem::tela {

// Testing Active first lets callers read a field before its query was ever opened; they get an
// empty Variant instead of touching the fields of a closed dataset.
Variant Valor(const data::Query& q, const char* campo) {
  return q.Active() ? q.FieldByName(campo).Value() : Variant();
}

// The query is closed before the parameter changes, so Open runs the statement again with the new
// value.
void Abre(data::Query& q, const char* parametro, const Variant& valor) {
  q.Close();
  q.ParamByName(parametro).SetValue(valor);
  q.Open();
}

void AbreProduto(data::Query& q, const Variant& pedido, const Variant& codigo) {
  q.Close();
  q.ParamByName("SEQUENCIAL_PEDIDO").SetValue(pedido);
  q.ParamByName("CODIGO_PRODUTO").SetValue(codigo.IsNullOrEmpty() ? Variant(0.0) : codigo);
  q.Open();
}

void AbreDistribuicao(data::Query& q, const Variant& pedido, double cliente, double distribuicao) {
  q.Close();
  q.ParamByName("SEQUENCIAL_PEDIDO").SetValue(pedido);
  q.ParamByName("CODIGO_CLIENTE").SetValue(Variant(cliente));
  q.ParamByName("ID_DISTRIBUICAO_MARCHANT").SetValue(Variant(distribuicao));
  q.Open();
}

// Wraps the product statement to give its columns the captions of the search, and writes the order
// in as text because the returned string carries no parameter. An empty order becomes 0 through
// Num.
std::string SqlPesquisaProdutos(const std::string& produtos, const Variant& pedido) {
  std::string sql =
      "SELECT X.CODIGO_PRODUTO \"Código\", X.DESCRICAO \"Descrição\", X.QUANTIDADE "
      "\"Quantidade\" FROM (" +
      produtos + ") X";
  // The statement's one parameter is the order, a number read from the database.
  const std::string numero = Inteiro(Num(pedido));
  const std::string marca = ":SEQUENCIAL_PEDIDO";
  // Each pass searches from the start again. The loop ends because the number put in never
  // contains the marker, so one occurrence disappears per pass.
  for (size_t at = sql.find(marca); at != std::string::npos; at = sql.find(marca))
    sql.replace(at, marca.size(), numero);
  return sql;
}

// An empty code leaves the item untouched, not even in edit. An item already in insert or edit
// keeps that state, so values typed earlier stay.
bool PoeProduto(data::Query& item, const Variant& codigo) {
  if (codigo.IsNullOrEmpty()) return false;
  if (!Editando(item)) item.Edit();
  item.FieldByName("CODIGO_PRODUTO").SetValue(codigo);
  return true;
}

// The inner statement must return columns under exactly these quoted names, since Oracle compares
// quoted identifiers with case and accents.
std::string SqlPesquisaClientes(const std::string& clientes) {
  return "SELECT X.\"Código\", X.\"Fantasia\", X.\"Razão Social\", X.\"CNPJ\" FROM (" + clientes +
         ") X";
}

std::string SqlPesquisaCondicoes(double cliente) {
  return "SELECT X.\"Código\", X.\"Descrição\" FROM (" + SqlCondicoesCliente(Variant(cliente)) +
         ") X";
}

// A cancelled search leaves the text of the field as it was. A chosen code is written without
// decimals, so 1234.0 shows as "1234", while the caller receives the value as the search returned
// it.
Variant PesquisaCodigo(db::Connection& conn, QWidget* dono, ui::Edit* campo, PesquisaArgs args) {
  campo->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn, dono);
  const Variant v = pesquisa.Open(args);
  if (!v.IsNullOrEmpty()) campo->SetText(Inteiro(v.AsFloat()));
  return v;
}

Variant SequencialCondicao(db::Connection& conn, double codigo) {
  return conn.SelectValue(
      "SELECT SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAPRO_VEN.CONDICAO_PAGAMENTO WHERE "
      "CODIGO_CONDICAO_PAGAMENTO = :C",
      {Variant(codigo)});
}

// The code is filtered over the client's own list of conditions, so one that exists but is not in
// that list finds no row.
Variant DescricaoCondicao(db::Connection& conn, double cliente, double codigo) {
  return conn.SelectValue("SELECT X.\"Descrição\" FROM (" + SqlCondicoesCliente(Variant(cliente)) +
                              ") X WHERE X.\"Código\" = :C",
                          {Variant(codigo)});
}

// Only fills the two keys, so the item must already be in insert or edit when this is called.
void NovoItem(db::Connection& conn, data::DataSet& item, double distribuicao) {
  item.FieldByName("ID_DISTRIBUICAO_MARCHANT_ITEM")
      .SetValue(Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_DISTRIBUICAO_MARCHANT_ITEM")));
  item.FieldByName("ID_DISTRIBUICAO_MARCHANT").SetValue(Variant(distribuicao));
}

// Leaves the row in insert and unposted; GravaDistribuicao stores it and CancelaEdicao drops it.
void NovaDistribuicao(db::Connection& conn, data::Query& d, const Variant& pedido) {
  d.Insert();
  d.FieldByName("ID_DISTRIBUICAO_MARCHANT")
      .SetValue(Variant(ProximoSequencial(conn, "KAPRO_VEN.SQ_DISTRIBUICAO_MARCHANT")));
  d.FieldByName("SEQUENCIAL_PEDIDO").SetValue(pedido);
}

void GravaDistribuicao(db::Connection& conn, data::Query& d, const std::function<void()>& confere,
                       const std::function<void()>& reabre) {
  // Only the call that started the transaction commits or rolls back. Inside a caller's
  // transaction the exception is passed on and the caller decides about the rest.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    confere();
    d.Post();
    d.ApplyUpdates();
    d.CommitUpdates();
    // Runs before the commit, so a failure while reopening also rolls back the rows just applied.
    reabre();
    if (propria) conn.Commit();
  } catch (...) {
    if (propria && conn.InTransaction()) conn.Rollback();
    // The reopening may have failed with the query closed, and then there is no edit to drop.
    // Otherwise the row in edit is cancelled first and the cached changes after it.
    if (d.Active()) {
      if (Editando(d)) d.Cancel();
      d.CancelUpdates();
    }
    throw;
  }
}

void CancelaEdicao(data::Query& d) {
  if (Editando(d)) d.Cancel();
  d.CancelUpdates();
}

void ExcluiVazias(db::Connection& conn, const Variant& pedido) {
  ExcluiDistribuicoesVazias(conn, pedido, [] {
    Info("Não é permitido distribuição sem itens. As distribuições sem itens serão excluídas.");
  });
}

// Returns normally when the distribution has items. The refresh has to come before Abort, which
// does not return.
void RecusaSemItens(db::Connection& conn, double distribuicao, QWidget* foco,
                    const std::function<void()>& atualiza) {
  if (!DistribuicaoSemItens(conn, Variant(distribuicao))) return;
  Info("A distribuição de código " + Inteiro(distribuicao) + " não possue itens. Verifique.");
  foco->setFocus();
  atualiza();
  Abort();
}

// The number is read once, so the question and the undo speak of the same distribution. The field
// goes to "0", which Campo reads as no distribution.
bool DesfazConfirmada(db::Connection& conn, ui::Edit* campo) {
  const double distribuicao = Campo(campo);
  if (ui::MessageDlg("Deseja desfazer a Distribuição " + Inteiro(distribuicao) + " ?",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return false;
  DesfazDistribuicao(conn, Variant(distribuicao));
  campo->SetText("0");
  return true;
}

// An empty product query means nothing is left to distribute, and the question is skipped by the
// short circuit.
bool SaidaConfirmada(data::Query& produtos, QWidget* foco) {
  if (produtos.IsEmpty() ||
      ui::MessageDlg("Não foram distribuídos todos os itens deste Pedido. Deseja sair? ",
                     ui::MsgDlgType::Information,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes)
    return true;
  foco->setFocus();
  return false;
}

ui::Edit* CampoCodigo(const char* nome, QWidget* pai) {
  auto* e = new ui::Edit(nome, pai);
  ui::SetChars(e, 10);
  return e;
}

ui::SpeedButton* BotaoBusca(const char* nome, QWidget* pai) {
  auto* b = new ui::SpeedButton(nome, "", pai);
  ui::SetGlyph(b, ui::Glyph::Ellipsis);
  return b;
}

ui::DBEdit* CampoItem(const char* nome, const char* coluna, data::DataSource* ds, QWidget* pai) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(ds);
  e->SetDataField(coluna);
  return e;
}

ui::DBText* TextoItem(const char* nome, const char* coluna, data::DataSource* ds, QWidget* pai) {
  auto* t = new ui::DBText(nome, pai);
  t->SetDataSource(ds);
  t->SetDataField(coluna);
  return t;
}

ui::DBGrid* Grade(const char* nome, data::DataSource* ds, QWidget* pai) {
  auto* g = new ui::DBGrid(nome, pai);
  g->SetDataSource(ds);
  g->SetReadOnly(true);
  return g;
}

void F3Clica(ui::Edit* campo, ui::SpeedButton* botao) {
  campo->OnKeyDown = [botao](int& key, int) {
    if (key != Qt::Key_F3) return;
    // The key is passed by reference and zeroed before the click, so the F3 press counts as used.
    key = 0;
    botao->Click();
  };
}

}  // namespace kapro::montagem::tela
