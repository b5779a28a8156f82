/*
 * Prepares the demo's lines by SQL, then opens the invoice list and its detail form over invoice
 * 95001, leaving the header in edit for the tests to alter. The detail form works on the list's
 * own header query, so a field set there is seen by both. Item forms open modally from the detail
 * form, so a test queues its steps on a ModalRunner before the click that opens one. Messages land
 * in one recorder, which the tests read afterwards.
 */
#pragma once
// The inbound item form over the demo's invoice 95001, opened from its list and detail forms with
// every dialog recorded: the fixture of the item form's tests.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include "core/exceptions.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/search_dialog.h"
#include "inbound/forms/U_NotaEntradaDetalheItemAdicao_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Processos.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/item_entrada.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/db/fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {

class ItemEntradaForm : public DatabaseTest {
 protected:
  void SetUp() override {
    // Qt needs its application object before any widget exists, and the forms below are widgets.
    EnsureQtApp();
    DatabaseTest::SetUp();
    // The demo's lines carry the codes a line is posted with: an entry CFOP, ICMS, IPI and
    // PIS/COFINS taxed at their rates.
    for (const char* cfop : {"1201", "2101", "3101"})
      if (conn()
              .SelectValue(std::string("SELECT COUNT(*) FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE "
                                       "CODIGO_NATUREZA_OPERACAO = ") +
                           cfop)
              .AsInteger() == 0)
        conn().ExecSQL(std::string("INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO "
                                   "(CODIGO_NATUREZA_OPERACAO, NOME, TIPO_NATUREZA, OPERACAO) "
                                   "VALUES (") +
                       cfop + ", 'ENTRADA', 'FE', 'E')");
    // With no WHERE, this changes the items of every invoice in the demo. Amounts come from each
    // line's own total: 1,000.00 gives IPI 50.00, PIS 16.50 and COFINS 76.00. It runs before the
    // forms open, so they read the finished rows.
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET CODIGO_SITUACAO_TRIBUTARIA = '000', ICMS = "
        "ALIQUOTA_ICMS, VALOR_ICMS_NFE = VALOR_ICMS, SITUACAO_TRIBUTARIA_IPI = '00', IPI = 5, "
        "VALOR_IPI_NFE = ROUND(VALOR_TOTAL * 5 / 100, 2), SITUACAO_TRIBUTARIA_PIS = '50', "
        "ALIQUOTA_PERCENTUAL_PIS = 1.65, VALOR_PIS_NFE = ROUND(VALOR_TOTAL * 1.65 / 100, 2), "
        "ALIQUOTA_PERCENTUAL_COFINS = 7.6, VALOR_COFINS_NFE = ROUND(VALOR_TOTAL * 7.6 / 100, 2)");
    // The import's line has its whole import document.
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.ITEM_ENTRADA SET TIPO_DI = NVL(TIPO_DI, 0), NUMERO_DI = NVL(NUMERO_DI, "
        "'2612345678'), DATA_REGISTRO_DI = NVL(DATA_REGISTRO_DI, TRUNC(SYSDATE) - 7), "
        "UF_DESEMBARACO = NVL(UF_DESEMBARACO, 'SP'), LOCAL_DESEMBARACO = NVL(LOCAL_DESEMBARACO, "
        "'PORTO DE SANTOS'), DATA_DESEMBARACO = NVL(DATA_DESEMBARACO, TRUNC(SYSDATE) - 6), "
        "BASE_CALCULO_IMPORTACAO = NVL(BASE_CALCULO_IMPORTACAO, 27350), DESPESAS_ADUANEIRAS = "
        "NVL(DESPESAS_ADUANEIRAS, 0), IOF = NVL(IOF, 0) WHERE SEQUENCIAL_ITEM_ENTRADA = 95006");
    // Installed before the first form is built, so that a message raised while opening is recorded
    // too.
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
    lista_ = std::make_unique<TF_Nota_Entrada_Novo>(conn());
    lista_->AtualizaConsulta(95001);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // detalhe_; TearDown still runs.
    ASSERT_FALSE(lista_->Q_Nota_Entrada.IsEmpty());
    detalhe_ = lista_->F_Nota_Entrada_Detalhe_Novo;
    detalhe_->MainTable = &lista_->Q_Nota_Entrada;
    lista_->Q_Nota_Entrada.Edit();
    detalhe_->FormShow();
  }
  void TearDown() override {
    // The reverse of SetUp: the forms go while the recorder and the connection they use still
    // exist. From here detalhe_ points to a form that must not be used.
    lista_.reset();
    dialogos_.reset();
    DatabaseTest::TearDown();
  }
  double Numero(const std::string& sql) {
    const Variant v = conn().SelectValue(sql);
    // Null or empty becomes 0, as a SUM over no rows would give, so an expected 0 does not tell a
    // stored zero from a missing value.
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }
  std::string UltimaMensagem() {
    const auto m = dialogs_.Messages();
    // The recorder keeps earlier messages, so this may return one from a previous step; a test
    // that must prove a new message, or none, compares Messages().size() before and after.
    return m.empty() ? "" : m.back().text;
  }
  // Changes the invoice's first line in the item form, running `passos` on it, then drops the
  // change.
  // Asset control (operation A) on invoice 95001's category.
  void PatrimonioNaCategoria() {
    // The category is found through the invoice, so the setting reaches every invoice of that
    // category, not 95001 alone.
    conn().ExecSQL(
        "UPDATE KAPRO_MAT.CATEGORIA_NOTA_ENTRADA SET CONTROLE_PATRIMONIAL = 1, "
        "OPERACAO_CONTROLE_PATRIMONIAL = 'A' WHERE SEQUENCIAL_CATEGORIA_ENTRADA = (SELECT "
        "SEQUENCIAL_CATEGORIA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA "
        "= 95001)");
  }
  // Invoice 95001 read again, as the list's change command leaves it.
  void ReabreNota() {
    // The same steps in the same order as SetUp's end, on the same two forms: header read, handed
    // to the detail form, put in edit, then shown.
    lista_->AtualizaConsulta(95001);
    detalhe_->MainTable = &lista_->Q_Nota_Entrada;
    lista_->Q_Nota_Entrada.Edit();
    detalhe_->FormShow();
  }
  void NaPrimeiraLinha(
      const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&, data::DataSet&)>& passos) {
    data::DataSet& item = detalhe_->Q_Item_Entrada;
    ASSERT_TRUE(item.Locate("SEQUENCIAL_ITEM_ENTRADA", {Variant(95001.0)}));
    ui::ModalRunner aberto;
    // Queued before the click because b_modifica_itemClick returns only after the modal form
    // closes; `passos` therefore runs inside that call, and its captured locals are still alive.
    aberto.Then([&](QWidget* w) {
      if (auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w)) {
        passos(*f, item);
        // Cancelled before closing, since a form closed with changed data asks whether to save it.
        // An ASSERT failing inside `passos` leaves only `passos`, so these two lines still run.
        item.Cancel();
        f->Close();
      } else {
        ADD_FAILURE() << "the item form did not open";
      }
    });
    detalhe_->b_modifica_itemClick();
    // Fails when no modal form came up, which would otherwise let a test pass without running its
    // steps.
    EXPECT_TRUE(aberto.Done());
  }

  // Declared before dialogos_, which refers to it, so it is also destroyed after it.
  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
  std::unique_ptr<TF_Nota_Entrada_Novo> lista_;
  // Not owned: the form belongs to lista_ and is reached through it.
  TF_Nota_Entrada_Detalhe_Novo* detalhe_ = nullptr;
};

}  // namespace kapro
