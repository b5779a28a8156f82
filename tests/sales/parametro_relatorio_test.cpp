/*
 * Exercises the order report form by setting its radio groups and checkboxes, firing its handlers
 * and looking at what came out. Output is observed in two ways: text printing lands in the
 * recording services, while the other layouts print to a PDF path given as the printer's name.
 * Dialog answers are queued beforehand, because the handlers ask for them while they run. The
 * fixture starts with orders 1 and 2 chosen.
 */
#include "sales/U_DigitacaoPedidoParametroRelatorio.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "platform/print/testing/recording_services.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/database/parametros_vendas.h"
#include "tests/sales/base_pedidos.h"

namespace kapro {
namespace {

class ParametroRelatorioTest : public teste::BasePedidos {
 protected:
  ParametroRelatorioTest() {
    static int argc = 1;
    static char nome[] = "test_sales";
    static char* argv[] = {nome, nullptr};
    // Qt allows one application object per process, so later tests reuse the first. It keeps
    // references to argc and argv, which is why those are static.
    if (!QApplication::instance()) new QApplication(argc, argv);
    print::SetDefaultTextPrinterServices(servicos);
    form.reset(ui::CreateForm<TF_DigitacaoPedidoParametroRelatorio>(*conn));
    Escolhe({1, 2});
  }
  ~ParametroRelatorioTest() override {
    // The form goes before the default services are withdrawn, so it is never alive without them.
    form.reset();
    print::SetDefaultTextPrinterServices(nullptr);
  }

  std::shared_ptr<print::RecordingTextPrinterServices> servicos =
      std::make_shared<print::RecordingTextPrinterServices>();
  ui::RecordingDialogs dialogos;
  // Declared after dialogos because it holds on to it; members are destroyed in reverse order.
  ui::ScopedDialogs instala{dialogos};
  std::unique_ptr<TF_DigitacaoPedidoParametroRelatorio> form;
};

TEST_F(ParametroRelatorioTest, MatricialRecusaContinuoEImprimeDoisPorPagina) {
  form->RadioGroup1->SetItemIndex(1);
  form->RadioGroup1Click();
  EXPECT_EQ(form->RadioGroup2->ItemIndex(), 2);
  form->RadioGroup2->SetItemIndex(0);
  dialogos.Answer(ui::ModalResult::Ok);
  form->RadioGroup2Click();
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages()[0].text, "Opção não permitida para \"Venda (Matricial)\"");
  EXPECT_EQ(form->RadioGroup2->ItemIndex(), 2);

  form->B_Visualiza->Click();
  form->B_Imprime->Click();
  ASSERT_EQ(servicos->previewed.size(), 1u);
  ASSERT_EQ(servicos->printed.size(), 1u);
  // Two chosen orders on a single page, with the second one, 5002, looked for in its text.
  EXPECT_EQ(servicos->printed[0].document.pages.size(), 1u);
  EXPECT_NE(servicos->printed[0].Text().find("PEDIDO 5002"), std::string::npos);
}

TEST_F(ParametroRelatorioTest, VendaVaiParaAImpressoraEscolhida) {
  const std::string pdf = (pasta / "impressora.pdf").string();
  ui::PrintSettings impressora;
  impressora.printer = pdf;
  dialogos.AnswerPrint(impressora);
  form->RadioGroup2->SetItemIndex(1);
  form->B_Imprime->Click();
  EXPECT_TRUE(dialogos.ScriptDone());
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // This layout bypasses the text printer services, so nothing may be recorded there.
  EXPECT_TRUE(servicos->printed.empty());
}

TEST_F(ParametroRelatorioTest, DistribuicaoSomentePedidosNaoImpressos) {
  EXPECT_FALSE(form->CheckBox2->isEnabled());
  form->RadioGroup1->SetItemIndex(2);
  form->RadioGroup1Click();
  ASSERT_TRUE(form->CheckBox2->isEnabled());
  form->CheckBox2->setChecked(true);
  // Order 2 is marked before printing, so the filter should leave order 1 alone.
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET IMPRESSO = 1 WHERE SEQUENCIAL_PEDIDO = 2");
  const std::string pdf = (pasta / "distribuicao.pdf").string();
  ui::PrintSettings impressora;
  impressora.printer = pdf;
  dialogos.AnswerPrint(impressora);
  form->B_Imprime->Click();
  const std::string texto = teste::PdfParaTexto(pdf);
  for (const char* esperado : {"Pedidos de Venda", "Data Embarque:", "Qtde. Solicitada", "Unid.",
                               "5001", "1.262,500", "Observações:", "Página:"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // Order 5002 is named only in the notes of order 5001.
  EXPECT_EQ(texto.find("5002"), texto.rfind("5002")) << texto;
  EXPECT_EQ(texto.find("Val.Unitário"), std::string::npos) << texto;
  // The order printed is marked as printed.
  EXPECT_EQ(conn->SelectValue("SELECT IMPRESSO FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1")
                .AsInteger(),
            1);
}

TEST_F(ParametroRelatorioTest, ModeloBDaEmpresaFixaLayoutEFormato) {
  database::testing::ParametrosVendas(*conn, 1, "MODELO_IMPRESSAO_PEDIDO", "'B'");
  // Starts from index 2 so that the forced return to 0 is visible after FormShow.
  form->RadioGroup1->SetItemIndex(2);
  form->FormShow();
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
  EXPECT_EQ(form->RadioGroup2->ItemIndex(), 1);
  EXPECT_FALSE(form->RadioGroup1->isEnabled());
  EXPECT_FALSE(form->RadioGroup2->isEnabled());
}

}  // namespace
}  // namespace kapro
