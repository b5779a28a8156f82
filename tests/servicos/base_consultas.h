/*
 * Gives each test its own database file, an open connection and a recording fake server. SetUp
 * works in a fixed order: application object, empty folder, schema, connection, then clock and
 * company. Derived fixtures run it before inserting rows through conn_, and tests that reach the
 * e-document server also call Parametros.
 */
#pragma once
// A database of the whole schema with company 1 selected, its e-document parameters pointing
// at a recording fake, and a clock the tests move.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>

#include <atomic>
#include <filesystem>

#include "database/loader.h"
#include "tests/collection/servico_falso.h"
#include "tests/database/create_test_database.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::teste {

class BaseConsultas : public ::testing::Test {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char nome[] = "consultas_test";
    static char* argv[] = {nome, nullptr};
    // Created once per process and kept. Qt holds on to argc and argv, hence the statics.
    if (!QApplication::instance()) new QApplication(argc, argv);
    static std::atomic<int> contador{0};
    // Process id and counter keep parallel runs and successive tests apart.
    pasta_ = std::filesystem::temp_directory_path() /
             ("kapro-consultas-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    std::filesystem::remove_all(pasta_);
    std::filesystem::create_directories(pasta_);
    const std::string arquivo =
        db::testing::LoaderTarget((pasta_ / "empresa.db").string(), servidor_);
    database::testing::CreateTestDatabase(arquivo);
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = database::OpenDatabase(params);
    // Reads agora_ at each call, so assigning to it moves the time.
    conn_->SetClock([this] { return agora_; });
    conn_->Session().Company = 1;
    conn_->ExecSQL(
        "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF) "
        "VALUES (1, 'FRIGORIFICO TESTE LTDA', '11.222.333/0001-81', 'SP')");
  }
  // The connection closes before its server and files go. The error code keeps a failed removal
  // from throwing.
  void TearDown() override {
    conn_.reset();
    servidor_.reset();
    std::error_code erro;
    std::filesystem::remove_all(pasta_, erro);
  }
  // The company's e-document server at the fake, sending by `mensageiro`.
  void Parametros(const std::string& mensageiro = "M") {
    const std::string endereco = fake_.Endereco();
    // The last colon precedes the port; the first belongs to the scheme.
    const size_t dois = endereco.rfind(':');
    conn_->ExecSQL(
        "INSERT INTO KAPRO_NFE.PARAMETROS (CODIGO_EMPRESA, XML_HOST, XML_PORTA, XML_GRUPO, "
        "XML_USUARIO, XML_SENHA, MENSAGEIRO) VALUES (1, :h, :p, 'MATRIZ', 'edoc', 's3nh@', :m)",
        {Variant(" " + endereco.substr(0, dois)), Variant(endereco.substr(dois + 1)),
         Variant(mensageiro)});
  }

  std::filesystem::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
  TDateTime agora_ = EncodeDateTime({2026, 12, 10}, {9, 0, 0, 0});
  ServicoFalso fake_;
};

}  // namespace kapro::teste
