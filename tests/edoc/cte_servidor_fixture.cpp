/*
 * Builds the CT-e screen that the server-mode tests drive, and gives them helpers to mark rows,
 * confirm a cancellation and read back the results. The constructor points the database at the
 * local server, loads the demo rows and fills list key 15 before the screen prepares its listing.
 * The helpers then work on that same screen, server and recorded dialogs.
 */
#include "tests/edoc/cte_servidor_fixture.h"

#include <algorithm>
#include <filesystem>

#include "core/textfile.h"
#include "edoc/U_eDocCancelamento.h"
#include "framework/db/clausula_in.h"
#include "platform/db/sql_lexer.h"
#include "platform/ui/modal.h"

namespace kapro::teste {

void CTeServidorFixture::SetUpTestSuite() {
  EnsureQtApp();
}

CTeServidorFixture::CTeServidorFixture() {
  base.ApontaServidor(servidor.Porta());
  db::Connection& conn = *base.Conn;
  for (const std::string& c : db::SplitStatements(ReadFileBytes(
           std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo/demo_edoc_cte_servidor.sql")))
    conn.ExecSQL(c);
  LimpaClausulaIn(conn, 15);
  for (int id = 7301; id <= 7305; ++id) InsereClausulaIn(conn, 15, Variant(id));
  tela = std::make_unique<TF_eDoc>(conn);
  // EXPECT rather than ASSERT, because a fatal assertion returns a value-less statement that a
  // constructor cannot hold.
  EXPECT_TRUE(tela->PreparaCTe());
}

// Writes SEL on every row, so earlier marks do not survive: {7303} leaves 7301 at 0, and an empty
// list unmarks everything.
void CTeServidorFixture::Marca(const std::vector<int>& ids, data::Query* lista) {
  data::Query& q = lista ? *lista : tela->Q_Cte;
  for (q.First(); !q.Eof(); q.Next()) {
    const int id = q.FieldByName("ID_CTE").AsInteger();
    q.Edit();
    q.FieldByName("SEL").SetValue(
        Variant(std::find(ids.begin(), ids.end(), id) != ids.end() ? 1 : 0));
    q.Post();
  }
}

std::vector<int> CTeServidorFixture::Marcadas() {
  std::vector<int> r;
  data::Query& q = tela->Q_Cte;
  for (q.First(); !q.Eof(); q.Next())
    if (q.FieldByName("SEL").AsInteger() == 1) r.push_back(q.FieldByName("ID_CTE").AsInteger());
  return r;
}

bool CTeServidorFixture::LogTem(const std::string& texto, int cor) {
  // Text and colour must match on the same log line.
  for (const auto& l : tela->Log())
    if (l.Texto.find(texto) != std::string::npos && l.Cor == cor) return true;
  return false;
}

void CTeServidorFixture::CancelaConfirmado(const std::string& justificativa,
                                           const std::function<void()>& operacao) {
  // The answer and the dialog handler are both set up before the operation runs.
  dialogs.Answer(ui::ModalResult::Yes);
  ui::ModalRunner runner;
  runner.Then([justificativa](QWidget* w) {
    auto* d = dynamic_cast<TF_eDocCancelamento*>(w);
    ASSERT_NE(d, nullptr);
    d->MemoJustificativaCancelamento->SetText(justificativa);
    d->B_OKClick();
  });
  operacao();
}

std::vector<edoc::ServidorEdocLocal::Pedido> CTeServidorFixture::Pedidos(
    const std::string& caminho) {
  std::vector<edoc::ServidorEdocLocal::Pedido> r;
  // Paths are compared whole, and the requests keep the server's order.
  for (const auto& p : servidor.Pedidos())
    if (p.Caminho == caminho) r.push_back(p);
  return r;
}

}  // namespace kapro::teste
