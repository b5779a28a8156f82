#pragma once
// A desk's forms over the demo database on a fixed day: a database of its own in a folder of its
// own (with KAPRO_TEST_ON_SERVER=1 on the server), the demo user on company 1, the database's
// clock (and unless told otherwise the environment) at noon of that day, or both at the
// machine's now where the day is not fixed, the dialogs recorded.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/banco_de_teste.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::database::testing {

struct DiaDoTeste {
  std::string Prefixo = "kapro-demo";  // the test folder's name, before the process and count
  const char* Arquivo = "demo.db";     // the database file's, in that folder
  TDateTime Hoje{};                    // the day, of no use with neither DemoDoDia nor Relogio
  bool DemoDoDia = true;               // the demo's rows dated from Hoje, else from today
  bool Relogio = true;                 // the database's clock at that noon, else the machine's
  bool PastaTemporaria = false;        // the environment's temporary folder in the test folder
  bool Ambiente = true;                // the environment fixed at the database's now, else as it is
};

class DemoDoDia : public BancoDeTeste {
 protected:
  explicit DemoDoDia(DiaDoTeste dia) : dia_(std::move(dia)) {}

  void SetUp() override {
    EnsureQtApp();
    const TDateTime meioDia(dia_.Hoje.Value + 0.5);
    CreateOptions opcoes;
    opcoes.DemoPassword = db::testing::kDemoPassword;
    if (dia_.DemoDoDia) opcoes.Clock = [meioDia] { return meioDia; };
    AbreBanco(dia_.Prefixo + "-", dia_.Arquivo, opcoes);
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
    if (dia_.Relogio) conn_->SetClock([meioDia] { return meioDia; });
    if (dia_.Ambiente) {
      ambiente_.now = dia_.Relogio ? meioDia : conn_->SysDate();
      if (dia_.PastaTemporaria) {
        ambiente_.tempFolder = (pasta_ / "tmp").string() + "/";
        std::filesystem::create_directories(ambiente_.tempFolder);
      }
      env_ = std::make_unique<ui::ScopedEnvironment>(ambiente_);
    }
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
  }
  void TearDown() override {
    dialogos_.reset();
    env_.reset();
    BancoDeTeste::TearDown();
  }

  // The texts of the messages shown, in order.
  std::vector<std::string> Textos() {
    std::vector<std::string> t;
    for (const auto& m : dialogs_.Messages()) t.push_back(m.text);
    return t;
  }
  // Whether a message shown holds `texto`.
  bool Mostrou(const std::string& texto) {
    for (const auto& t : Textos())
      if (t.find(texto) != std::string::npos) return true;
    return false;
  }
  std::string UltimaMensagem() {
    const auto m = dialogs_.Messages();
    return m.empty() ? "" : m.back().text;
  }

  DiaDoTeste dia_;
  ui::FixedEnvironment ambiente_;
  std::unique_ptr<ui::ScopedEnvironment> env_;
  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
};

}  // namespace kapro::database::testing
