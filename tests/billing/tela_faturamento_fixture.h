/*
 * Opens the billing form over a demo database and gives the tests shorthand for running the
 * search, reading the list and pressing the billing button. A test first changes rows through
 * Exec, then calls Abre, and works on the form held in form_ until teardown. Letras reruns the
 * search and reads the whole list, and Fatura builds on it by marking one load list and clicking.
 * Dialog answers go into dialogs_ before the click that needs them.
 */
#pragma once
// The billing desk fixture: the form over the demo database, its state letters and billing.

#include <gtest/gtest.h>

#include <zip.h>

#include <QDir>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "billing/faturamento/U_DocumentosInconsistentes.h"
#include "billing/faturamento/U_Faturamento.h"
#include "billing/faturamento/U_FaturamentoAntecipadoContainer.h"
#include "billing/faturamento/U_Faturamento_Agrupar_Romaneios.h"
#include "billing/faturamento/U_Faturamento_Consulta_Pedidos.h"
#include "billing/faturamento/U_PesagemJustificativaDivergenciaCarregamento.h"
#include "billing/faturamento/U_VerificaPeso.h"
#include "billing/faturamento/sql_faturamento.h"
#include "billing/faturamento/telas_externas.h"
#include "billing/romaneio/U_Faturamento_Detalhe.h"
#include "core/digest.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "database/loader.h"
#include "database/routines/routines.h"
#include "framework/app/exports.h"
#include "framework/app/form_registry.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "framework/db/sql_text.h"
#include "framework/forms/login_dialog.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/billing/fake_smtp.h"
#include "tests/billing/mesa_demo.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::tela_faturamento_teste {

namespace fs = std::filesystem;

class Faturamento : public testing::MesaDemo {
 protected:
  Faturamento() : MesaDemo("kapro-faturamento") {}
  void SetUp() override {
    MesaDemo::SetUp();
    database::testing::ParametrosVendas(*conn_, 1, "IDENTIFICACAO_AMBIENTE_NFE", "1");
  }
  void TearDown() override {
    // The form was created on *conn_, so it is destroyed before the base class tears down.
    form_.reset();
    MesaDemo::TearDown();
  }
  TF_Faturamento& Abre() {
    // A second call destroys the earlier form, so references returned before it are no longer
    // valid.
    form_.reset(ui::CreateForm<TF_Faturamento>(*conn_));
    form_->Show();
    return *form_;
  }
  // The state letter of each listed load list, all four boxes ticked.
  std::map<int, std::string> Letras(TF_Faturamento& f) {
    for (ui::CheckBox* c : {f.cbPendentes, f.cbAptosFaturar, f.cbFaturados, f.cbAutorizados})
      c->setChecked(true);
    f.b_executaClick();
    std::map<int, std::string> letras;
    data::Query& q = f.Q_Romaneio;
    // The loop ends past the last row, so callers must locate a row before reading fields of
    // Q_Romaneio.
    for (q.First(); !q.Eof(); q.Next())
      letras[static_cast<int>(q.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat())] =
          q.FieldByName("TIPO_ROMANEIO").AsString();
    return letras;
  }
  // Ticks the load list alone and presses "&Faturar", confirming the billing.
  void Fatura(TF_Faturamento& f, double romaneio) {
    Letras(f);
    // The mark comes after Letras, because the search reloads the list.
    f.MarcaRomaneio(romaneio, true);
    dialogs_.Answer(ui::ModalResult::Yes).Answer(ui::ModalResult::Ok);
    f.b_faturar->Click();
  }
  double NotasDoRomaneio(int romaneio) {
    // Counts invoices in any SITUACAO, and gives 0 when there are none.
    return Numero("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :R",
                  {Variant(romaneio)});
  }

  std::unique_ptr<TF_Faturamento> form_;
};

// The demo's 3401 taken back from its billing release: pending.
inline constexpr const char* kSem3401Liberado =
    "UPDATE KAPRO_VEN.ROMANEIO SET USUARIO_LIBERACAO_FATURAMENTO = NULL WHERE "
    "SEQUENCIAL_ROMANEIO = 3401";

}  // namespace kapro::tela_faturamento_teste
