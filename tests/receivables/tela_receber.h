#pragma once
// The title list over a fresh receivables database (10/03/2025), with the dialogs recorded and
// the workstation's clock at 14:24 of that day. A derived fixture adds its rows and then calls
// AbreLista, which creates and shows the list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/receivables/base_receber.h"

namespace kapro::teste {

inline const TDateTime kHojeReceber = EncodeDate(2025, 3, 10);

class TelaReceber : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  TelaReceber() { ambiente.now = TDateTime(kHojeReceber.Value + 0.6); }
  ~TelaReceber() override { lista.reset(); }
  void AbreLista() {
    lista = std::make_unique<TF_Titulo_Receber_Novo>(*base.Conn);
    lista->FormShow();
  }
  data::Query& Q() { return lista->Q_Titulo_Receber; }
  Variant Valor(const std::string& sql, const std::vector<Variant>& p = {}) {
    return base.Conn->SelectValue(sql, p);
  }

  BaseReceber base{kHojeReceber};
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
  ui::FixedEnvironment ambiente;
  ui::ScopedEnvironment ambienteAtivo{ambiente};
  std::unique_ptr<TF_Titulo_Receber_Novo> lista;
};

}  // namespace kapro::teste
