#pragma once
// The demo database in a folder of its own (with KAPRO_TEST_ON_SERVER=1 in a database of its own
// on the server), logged on as DEMO in company 1, with a fixed environment whose temporary folder
// lies in that folder and recorded dialogs: what the billing desk's forms need to run offscreen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/loader.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/create_test_database.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::testing {

class MesaDemo : public ::testing::Test {
 protected:
  explicit MesaDemo(std::string prefixo) : prefixo_(std::move(prefixo)) {}

  void SetUp() override {
    EnsureQtApp();
    static std::atomic<int> contador{0};
    pasta_ = std::filesystem::temp_directory_path() /
             (prefixo_ + "-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    std::filesystem::remove_all(pasta_);
    std::filesystem::create_directories(pasta_);
    const std::string arquivo = db::testing::LoaderTarget((pasta_ / "base.db").string(), servidor_);
    database::CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    database::testing::CreateTestDatabase(arquivo, opcoes);
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = database::OpenDatabase(params);
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    ambiente_.now = conn_->SysDate();
    ambiente_.tempFolder = (pasta_ / "tmp").string() + "/";
    std::filesystem::create_directories(ambiente_.tempFolder);
    env_ = std::make_unique<ui::ScopedEnvironment>(ambiente_);
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
  }
  // A fixture's forms go before this runs.
  void TearDown() override {
    dialogos_.reset();
    env_.reset();
    conn_.reset();
    servidor_.reset();
    std::error_code erro;
    std::filesystem::remove_all(pasta_, erro);
  }

  void Exec(const std::string& sql, const std::vector<Variant>& p = {}) { conn_->ExecSQL(sql, p); }
  Variant Valor(const std::string& sql, const std::vector<Variant>& p = {}) {
    return conn_->SelectValue(sql, p);
  }
  double Numero(const std::string& sql, const std::vector<Variant>& p = {}) {
    const Variant v = Valor(sql, p);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  std::vector<std::string> Textos() {
    std::vector<std::string> t;
    for (const auto& m : dialogs_.Messages()) t.push_back(m.text);
    return t;
  }
  bool Mostrou(const std::string& texto) {
    for (const auto& t : Textos())
      if (t.find(texto) != std::string::npos) return true;
    return false;
  }
  std::string Ultima() {
    const auto m = dialogs_.Messages();
    return m.empty() ? std::string() : m.back().text;
  }

  std::string prefixo_;
  std::filesystem::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
  ui::FixedEnvironment ambiente_;
  std::unique_ptr<ui::ScopedEnvironment> env_;
  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
};

}  // namespace kapro::testing
