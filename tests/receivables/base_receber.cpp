/*
 * Builds a private database for each fixture object, fills it from SQL scripts in a fixed order
 * and removes it with its folder.
 */
#include "tests/receivables/base_receber.h"

#include <unistd.h>

#include <atomic>

#include "core/textfile.h"
#include "database/loader.h"
#include "platform/db/sql_lexer.h"
#include "tests/database/create_test_database.h"

namespace kapro::teste {

namespace fs = std::filesystem;

BaseReceber::BaseReceber(TDateTime hoje) {
  static std::atomic<int> contador{0};
  // The process id separates test processes running at once; the counter separates fixtures within
  // one process.
  Pasta = fs::temp_directory_path() /
          ("kapro-receber-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
  fs::remove_all(Pasta);
  fs::create_directories(Pasta);
  const std::string arquivo = db::testing::LoaderTarget((Pasta / "base.db").string(), Servidor);
  database::testing::CreateTestDatabase(arquivo, {});
  db::ConnectParams params;
  params.Database = arquivo;
  Conn = database::OpenDatabase(params);
  Conn->Session().User = "DEMO";
  Conn->Session().Company = 1;
  Conn->SetClock([hoje] { return TDateTime(hoje.Value + 0.5); });
  const fs::path raiz(KAPRO_SOURCE_DIR);
  for (const fs::path& p :
       {raiz / "tests/receivables/fixtures/base.sql", raiz / "database/demo/demo_receivables.sql",
        raiz / "tests/receivables/fixtures/settled.sql"}) {
    for (const std::string& c : db::SplitStatements(ReadFileBytes(p))) Conn->ExecSQL(c);
  }
}

BaseReceber::~BaseReceber() {
  // The connection goes before the database it uses, and the folder last; the error_code overload
  // keeps a failed removal from throwing out of the destructor.
  Conn.reset();
  Servidor.reset();
  std::error_code erro;
  fs::remove_all(Pasta, erro);
}

}  // namespace kapro::teste
