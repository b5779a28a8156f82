#pragma once
// A database with the demo returns of database/demo/demo_prints.sql, a stand-in for the host's
// return list form and a text printer that keeps what it prints (with KAPRO_TEST_ON_SERVER=1 the
// database is one of its own on the server).
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/print/testing/recording_services.h"
#include "prints/returns/chamador.h"
#include "tests/database/database_fixture.h"

namespace kapro::teste {

class ListaDevolucoes : public TF_Devolucao_Nota_Saida {
 public:
  double atual = 0;
  bool confirma = true;
  double propriedade = 0;
  int dialogos = 0;
  double DevolucaoAtual() const override { return atual; }
  bool ExecutaPrintDialog() override {
    ++dialogos;
    return confirma;
  }
  double IdPropriedade() const override { return propriedade; }
};

class BaseDevolucoes : public ::testing::Test {
 protected:
  BaseDevolucoes();
  ~BaseDevolucoes() override;

  // Lists the returns under key 0 (the first is the grid's current row) and forgets the jobs
  // printed before.
  void Escolhe(std::initializer_list<int> ids);
  // The pages of the last job printed (else previewed), as plain text.
  std::string Impresso() const;
  std::string Sql(const std::string& select);  // the first value as text

  database::testing::BancoCarregado banco{"kapro-devolucoes"};
  const std::filesystem::path& pasta = banco.pasta;
  std::unique_ptr<db::Connection>& conn = banco.conn;
  ListaDevolucoes lista;
  std::shared_ptr<print::RecordingTextPrinterServices> servicos;
  std::unique_ptr<print::TRDprint> rd;
};

std::filesystem::path Golden(const std::string& nome);

}  // namespace kapro::teste
