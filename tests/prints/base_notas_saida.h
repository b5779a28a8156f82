#pragma once
// A database with the demo outgoing invoices of database/demo/demo_notas_saida.sql and their
// companies (1 FRIG, 2 a wholesaler), the host's billed-invoice form over a text printer that
// keeps what it prints (with KAPRO_TEST_ON_SERVER=1 the database is one of its own on the server).
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "host/imprimir_notas.h"
#include "platform/db/connection.h"
#include "platform/print/testing/recording_services.h"
#include "tests/database/database_fixture.h"

namespace kapro::teste {

class BaseNotasSaida : public ::testing::Test {
 protected:
  BaseNotasSaida();
  ~BaseNotasSaida() override;

  // The form's print command for the invoices (the first is the grid's current row), the jobs
  // printed before forgotten; false when it would not call the layout.
  bool Escolhe(std::initializer_list<int> ids, std::optional<double> numeroInicial = {});
  // The pages of the last job printed (else previewed), as plain text.
  std::string Impresso() const;
  std::string Sql(const std::string& select);  // the first value as text
  // SITUACAO/NOTA_SAIDA of an invoice.
  std::string Nota(int id);

  database::testing::BancoCarregado banco{"kapro-notas-saida"};
  const std::filesystem::path& pasta = banco.pasta;
  std::unique_ptr<db::Connection>& conn = banco.conn;
  std::shared_ptr<print::RecordingTextPrinterServices> servicos;
  std::unique_ptr<host::NotasFaturadas> form;
};

std::filesystem::path GoldenSaida(const std::string& nome);

}  // namespace kapro::teste
