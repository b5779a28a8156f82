// A new road freight bill typed on its detail as a clerk does: the CFOP the demo proposes by the
// states of sender and recipient, and a refused save that puts the focus on the field it names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "freight/U_Fretes_CTRC.h"
#include "freight/U_Fretes_CTRC_Detalhe.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/demo_na_empresa.h"
#include "tests/database/parametros_vendas.h"
#include "tests/framework/forms/digita_campo.h"

namespace kapro::frete {
namespace {

class FreteNovo : public database::testing::DemoNaEmpresa {
 protected:
  void SetUp() override {
    DemoNaEmpresa::SetUp();
    database::testing::ParametrosVendas(*conn_, 1, "UTILIZA_CTE", "0");
    dialogos_ = std::make_unique<ui::ScopedDialogs>(dialogs_);
    lista_ = std::make_unique<TF_Fretes_CTRC>(*conn_);
    lista_->FormShow();
  }
  void TearDown() override {
    lista_.reset();
    dialogos_.reset();
    DemoNaEmpresa::TearDown();
  }
  // A new bill's detail, opened by the list's "&Novo", walked by `corpo` and left without saving.
  void NoFreteNovo(const std::function<void(TF_Fretes_CTRC_Detalhe&)>& corpo) {
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* d = dynamic_cast<TF_Fretes_CTRC_Detalhe*>(w);
      ASSERT_NE(d, nullptr);
      corpo(*d);
      dialogs_.Answer(ui::ModalResult::No);
      d->B_Sair->Click();
    });
    lista_->B_NovoClick();
    EXPECT_TRUE(runner.Done());
  }
  std::string Ultima() const {
    return dialogs_.Messages().empty() ? "" : dialogs_.Messages().back().text;
  }

  ui::RecordingDialogs dialogs_;
  std::unique_ptr<ui::ScopedDialogs> dialogos_;
  std::unique_ptr<TF_Fretes_CTRC> lista_;
};

// The company's entity in SP sends; the recipient (an entity whose address may be corrected) in
// SP gives 5353, moved to MG it gives 6353 as the next cargo nature is left.
TEST_F(FreteNovo, OCFOPVemDosEstadosDoRemetenteEDoDestinatario) {
  NoFreteNovo([&](TF_Fretes_CTRC_Detalhe& d) {
    teste::DigitaESai(&d, d.DBEditRemetente, "9801");
    teste::DigitaESai(&d, d.DBEditDestinatario, "9802");
    ASSERT_EQ(d.DBEditUFDestinatario->Text(), "SP");
    teste::DigitaESai(&d, d.DBEditNatureza, "9801");
    EXPECT_EQ(d.DBEditCFOP->Text(), "5353");
    teste::DigitaESai(&d, d.DBEditUFDestinatario, "MG");
    teste::DigitaESai(&d, d.DBEditNatureza, "9802");
    EXPECT_EQ(d.DBEditCFOP->Text(), "6353");
  });
}

// Each refusal of "Grava" focuses the field it names, on that field's page.
TEST_F(FreteNovo, AGravacaoRecusadaFocaOCampoQueNomeia) {
  NoFreteNovo([&](TF_Fretes_CTRC_Detalhe& d) {
    struct Caso {
      ui::DBEdit* digitado;
      const char* codigo;
      const char* mensagem;
      ui::DBEdit* focado;
      int pagina;
    };
    const Caso casos[] = {
        {nullptr, "", "O campo Entidade do Remetente não foi informado!", d.DBEditRemetente, 0},
        {d.DBEditRemetente, "9801", "O campo Entidade do Destinatário não foi informado!",
         d.DBEditDestinatario, 0},
        {d.DBEditDestinatario, "9802", "O campo Natureza Carga não foi informado!",
         d.DBEditNatureza, 2},
        {d.DBEditNatureza, "9801", "O campo Local de Coleta não foi informado!", d.DBEditColeta, 1},
        {d.DBEditColeta, "1", "O campo Local de Entrega não foi informado!", d.DBEditEntrega, 1},
    };
    for (const Caso& caso : casos) {
      SCOPED_TRACE(caso.mensagem);
      if (caso.digitado != nullptr) teste::DigitaESai(&d, caso.digitado, caso.codigo);
      // The clerk saves from the first field of the first page.
      d.PageControl1->setCurrentIndex(0);
      d.DBEditNumero->setFocus();
      d.B_Grava->Click();
      QApplication::processEvents();
      EXPECT_EQ(Ultima(), caso.mensagem);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.PageControl1->currentIndex(), caso.pagina);
      EXPECT_EQ(QApplication::focusWidget(), caso.focado);
    }
  });
}

}  // namespace
}  // namespace kapro::frete
