#pragma once
// A desk's forms over the demo database on a fixed day: a database of its own in a folder of its
// own (with KAPRO_TEST_ON_SERVER=1 on the server), the demo user on company 1, the database's
// clock (and unless told otherwise the environment) at noon of that day, the dialogs recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "database/loader.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/create_test_database.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::database::testing {

struct DiaDoTeste {
  const char* Prefixo = "kapro-demo";  // the test folder's name, before the process and count
  const char* Arquivo = "demo.db";     // the database file's, in that folder
  TDateTime Hoje;
  bool DemoDoDia = true;         // the demo's rows dated from Hoje, else from today
  bool PastaTemporaria = false;  // the environment's temporary folder in the test folder
  bool Ambiente = true;          // the environment fixed at that noon, else left as it is
};

class DemoDoDia : public ::testing::Test {
 protected:
  explicit DemoDoDia(const DiaDoTeste& dia) : dia_(dia) {}

  void SetUp() override {
    namespace fs = std::filesystem;
    EnsureQtApp();
    static std::atomic<int> contador{0};
    pasta_ =
        fs::temp_directory_path() / (std::string(dia_.Prefixo) + "-" + std::to_string(getpid()) +
                                     "-" + std::to_string(contador++));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    const std::string arquivo =
        db::testing::LoaderTarget((pasta_ / dia_.Arquivo).string(), servidor_);
    const TDateTime meioDia(dia_.Hoje.Value + 0.5);
    CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    if (dia_.DemoDoDia) opcoes.Clock = [meioDia] { return meioDia; };
    CreateTestDatabase(arquivo, opcoes);
    db::ConnectParams params;
    params.Database = arquivo;
    conn_ = OpenDatabase(params);
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    conn_->SetClock([meioDia] { return meioDia; });
    if (dia_.Ambiente) {
      ambiente_.now = meioDia;
      if (dia_.PastaTemporaria) {
        ambiente_.tempFolder = (pasta_ / "tmp").string() + "/";
        fs::create_directories(ambiente_.tempFolder);
      }
      env_ = std::make_unique<ui::ScopedEnvironment>(ambiente_);
    }
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
  }
  void TearDown() override {
    dialogos_.reset();
    env_.reset();
    conn_.reset();
    servidor_.reset();
    std::error_code erro;
    std::filesystem::remove_all(pasta_, erro);
  }

  Variant Valor(const std::string& sql, const std::vector<Variant>& p = {}) {
    return conn_->SelectValue(sql, p);
  }
  // The first value of `sql` as a number, 0 for none or null.
  double Numero(const std::string& sql, const std::vector<Variant>& p = {}) {
    const Variant v = Valor(sql, p);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  std::string UltimaMensagem() {
    const auto m = dialogs_.Messages();
    return m.empty() ? "" : m.back().text;
  }

  DiaDoTeste dia_;
  std::filesystem::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
  ui::FixedEnvironment ambiente_;
  std::unique_ptr<ui::ScopedEnvironment> env_;
  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
};

}  // namespace kapro::database::testing
