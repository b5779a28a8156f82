/*
 * Builds a throwaway database for each instance and removes it with the instance. The constructor
 * makes the folder, creates the database at `Alvo`, connects to it, and runs the fixture script
 * one statement at a time, so tests start from the same rows and can change them freely.
 */
#include "tests/collection/base_cobranca.h"

#include <unistd.h>
#include <atomic>

#include "core/textfile.h"
#include "database/loader.h"
#include "database/routines/cobranca.h"
#include "platform/db/sql_lexer.h"
#include "tests/database/create_test_database.h"

namespace kapro::teste {

BaseCobranca::BaseCobranca(std::string_view nome) {
  static std::atomic<int> contador{0};
  // The process id separates test programs running at once, and the counter separates instances
  // within one process.
  Pasta = std::filesystem::temp_directory_path() /
          (std::string(nome) + "-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
  std::filesystem::remove_all(Pasta);
  std::filesystem::create_directories(Pasta);
  Saida = Pasta / "remessas";
  std::filesystem::create_directories(Saida);
  Alvo = db::testing::LoaderTarget((Pasta / "base.db").string(), Servidor);
  const std::string& arquivo = Alvo;
  database::testing::CreateTestDatabase(arquivo, {});
  db::ConnectParams params;
  params.Database = arquivo;
  Conn = database::OpenDatabase(params);
  const std::string sql = ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) /
                                        "tests/collection/fixtures/cobranca.sql");
  for (const std::string& comando : db::SplitStatements(sql)) Conn->ExecSQL(comando);
}

bool BaseCobranca::Carimbada(double remessa) const {
  return !Conn->SelectValue(
                  "SELECT DATA_ENVIO FROM KAPRO_FIN.REMESSA WHERE SEQUENCIAL_REMESSA = :S",
                  {Variant(remessa)})
              .IsNull();
}

BaseCobranca::~BaseCobranca() {
  // The connection closes before its folder is deleted. The error_code overload reports a failed
  // removal without throwing, which a destructor must not do.
  Conn.reset();
  std::error_code erro;
  std::filesystem::remove_all(Pasta, erro);
}

}  // namespace kapro::teste
