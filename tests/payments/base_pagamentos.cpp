/*
 * Builds a throwaway payments database for a test, making the folder, the database, the
 * connection, the fixture rows and the fixed clock in that order, and takes it down from the
 * connection backwards.
 */
#include "tests/payments/base_pagamentos.h"

#include <unistd.h>

#include <atomic>

#include "core/datetime.h"
#include "core/textfile.h"
#include "database/loader.h"
#include "platform/db/sql_lexer.h"
#include "tests/database/create_test_database.h"

namespace kapro::teste {

BasePagamentos::BasePagamentos() {
  static std::atomic<int> contador{0};
  // The process id separates test processes running side by side; the atomic counter separates
  // instances inside one process.
  Pasta = std::filesystem::temp_directory_path() /
          ("kapro-pagamentos-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
  std::filesystem::remove_all(Pasta);
  Saida = Pasta / "pagamentos";
  std::filesystem::create_directories(Saida);
  const std::string arquivo = db::testing::LoaderTarget((Pasta / "base.db").string(), Servidor);
  database::testing::CreateTestDatabase(arquivo, {});
  Parametros.Database = arquivo;
  Conn = database::OpenDatabase(Parametros);
  for (const char* fixture : {"pagamentos.sql", "bancos.sql"}) {
    const std::string sql = ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) /
                                          "tests/payments/fixtures" / fixture);
    for (const std::string& comando : db::SplitStatements(sql)) Conn->ExecSQL(comando);
  }
  Conn->SetClock(
      [] { return TDateTime(EncodeDate(2025, 3, 8).Value + EncodeTime(14, 30, 15, 0).Value); });
}

BasePagamentos::~BasePagamentos() {
  // The connection closes before its database and folder go; the error_code overload keeps a
  // failed removal from throwing out of the destructor.
  Conn.reset();
  Servidor.reset();
  std::error_code erro;
  std::filesystem::remove_all(Pasta, erro);
}

}  // namespace kapro::teste
