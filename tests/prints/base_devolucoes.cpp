#include "tests/prints/base_devolucoes.h"

#include <unistd.h>

#include <atomic>

#include "core/textfile.h"
#include "database/loader.h"
#include "framework/db/clausula_in.h"
#include "platform/db/sql_lexer.h"

namespace kapro::teste {

BaseDevolucoes::BaseDevolucoes() {
  static std::atomic<int> contador{0};
  pasta = std::filesystem::temp_directory_path() /
          ("kapro-devolucoes-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  const std::string arquivo = db::testing::LoaderTarget((pasta / "base.db").string(), servidor);
  database::CreateDatabase(arquivo, {});
  db::ConnectParams params;
  params.Database = arquivo;
  conn = database::OpenDatabase(params);
  conn->SetClock([] { return EncodeDateTime({2026, 12, 18}, {14, 30, 5, 0}); });
  const std::string sql =
      ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo/demo_prints.sql");
  for (const std::string& comando : db::SplitStatements(sql)) conn->ExecSQL(comando);
  servicos = std::make_shared<print::RecordingTextPrinterServices>();
  rd = std::make_unique<print::TRDprint>(servicos);
}

BaseDevolucoes::~BaseDevolucoes() {
  rd.reset();
  conn.reset();
  servidor.reset();
  std::error_code erro;
  std::filesystem::remove_all(pasta, erro);
}

void BaseDevolucoes::Escolhe(std::initializer_list<int> ids) {
  LimpaClausulaIn(*conn, 0);
  for (int id : ids) InsereClausulaIn(*conn, 0, Variant(id));
  lista.atual = ids.size() > 0 ? *ids.begin() : 0;
  servicos->printed.clear();
  servicos->previewed.clear();
}

std::string BaseDevolucoes::Impresso() const {
  if (!servicos->printed.empty()) return servicos->printed.back().Text();
  return servicos->previewed.empty() ? std::string() : servicos->previewed.back().Text();
}

std::string BaseDevolucoes::Sql(const std::string& select) {
  return conn->SelectValue(select).AsString();
}

std::filesystem::path Golden(const std::string& nome) {
  return std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/prints/golden" / nome;
}

}  // namespace kapro::teste
