/*
 * Drives the preview and printer setup dialogs without showing them: the tests find the widgets by
 * object name, click or fill them, and read the state back. Pages supplies numbered documents, and
 * the callback given to TextPreviewDialog takes the place of the printer, so a test sees what was
 * sent or makes printing fail. One QApplication serves the whole process, as Qt requires before
 * any widget exists.
 */
#include "platform/print/text_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <stdexcept>

#include "platform/print/text_setup_dialog.h"

namespace kapro::print {
namespace {

class PreviewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QApplication keeps references to argc and argv, so they must live as long as it does;
    // statics do, locals would not.
    static int argc = 1;
    static char name[] = "platform_print_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }

  static TextDocument Pages(int count) {
    TextDocument document;
    for (int i = 1; i <= count; ++i) {
      document.pages.emplace_back();
      document.pages.back().Write(1, 1, "PAGINA " + std::to_string(i),
                                  FontStyle(TSize::S10cpp, TTipoFonte::negrito));
    }
    return document;
  }

  // A missing child is reported by name, but the test goes on with the null pointer, since
  // EXPECT_NE does not stop it.
  template <typename T>
  static T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

TEST_F(PreviewTest, NavigatesThePages) {
  TextPreviewDialog dialog(Pages(3), {"Impressão de Pedidos", TBotaoPreview::Ativo},
                           [](const TextDocument&) {});
  EXPECT_EQ(dialog.windowTitle(), "Impressão de Pedidos");
  auto* label = Child<QLabel>(dialog, "L_Pagina");
  EXPECT_EQ(label->text(), "Página 1 de 3");
  EXPECT_FALSE(Child<QPushButton>(dialog, "B_Anterior")->isEnabled());
  Child<QPushButton>(dialog, "B_Proxima")->click();
  EXPECT_EQ(label->text(), "Página 2 de 3");
  Child<QPushButton>(dialog, "B_Ultima")->click();
  // CurrentPage counts from 0 while the label counts from 1, so 2 is the page shown as "Página 3
  // de 3".
  EXPECT_EQ(dialog.CurrentPage(), 2);
  EXPECT_FALSE(Child<QPushButton>(dialog, "B_Proxima")->isEnabled());
  Child<QPushButton>(dialog, "B_Primeira")->click();
  EXPECT_EQ(dialog.CurrentPage(), 0);
}

TEST_F(PreviewTest, PrintButtonIsActiveInactiveOrHidden) {
  struct Case {
    TBotaoPreview button;
    bool enabled;
    bool hidden;
  } cases[] = {{TBotaoPreview::Ativo, true, false},
               {TBotaoPreview::Inativo, false, false},
               {TBotaoPreview::Invisivel, false, true}};
  for (const Case& c : cases) {
    TextPreviewDialog dialog(Pages(1), {"", c.button}, [](const TextDocument&) {});
    auto* print = Child<QPushButton>(dialog, "B_Imprimir");
    // isEnabled alone would not tell a hidden button from an active one, so the two states are
    // checked together and then the hidden one by itself.
    EXPECT_EQ(print->isEnabled() && !print->isHidden(), c.enabled);
    EXPECT_EQ(print->isHidden(), c.hidden);
  }
}

TEST_F(PreviewTest, PrintSendsTheDocumentAndKeepsAPrinterError) {
  int printedPages = 0;
  TextPreviewDialog dialog(Pages(2), {}, [&](const TextDocument& d) {
    printedPages = static_cast<int>(d.pages.size());
  });
  Child<QPushButton>(dialog, "B_Imprimir")->click();
  EXPECT_EQ(printedPages, 2);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.PrintError());

  // The error thrown in the callback must not pass through Qt's click handling. The dialog keeps
  // it as an exception pointer, which the caller can rethrow with its type intact.
  TextPreviewDialog failing(
      Pages(1), {}, [](const TextDocument&) { throw std::runtime_error("fila inexistente"); });
  Child<QPushButton>(failing, "B_Imprimir")->click();
  EXPECT_EQ(failing.result(), QDialog::Rejected);
  ASSERT_TRUE(failing.PrintError());
  EXPECT_THROW(std::rethrow_exception(failing.PrintError()), std::runtime_error);
}

TEST_F(PreviewTest, PaintsThePageText) {
  TextPreviewDialog dialog(Pages(1), {}, [](const TextDocument&) {});
  auto* view = dialog.findChild<QScrollArea*>()->widget();
  // grab renders the widget into a pixmap even though the dialog was never shown.
  const QImage image = view->grab().toImage();
  ASSERT_FALSE(image.isNull());
  int dark = 0;
  for (int y = 0; y < 40; ++y) {
    // Each comparison adds 0 or 1, so `dark` counts the dark pixels in the top left 150 by 40
    // area.
    for (int x = 0; x < 150; ++x) dark += qGray(image.pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, 20);  // "PAGINA 1" on the first line
}

TEST_F(PreviewTest, SetupDialogShowsAndReturnsTheChoice) {
  TextPrinterSetupDialog dialog({"LPT1", 1, false}, {"matricial", "laser"});
  EXPECT_EQ(dialog.windowTitle(), "Configuração da Impressora");
  auto* printer = Child<QComboBox>(dialog, "CB_Impressora");
  EXPECT_EQ(printer->currentText(), "LPT1");
  // The blanks around the name are there to be trimmed: Choice must return "matricial".
  printer->setCurrentText(" matricial ");
  Child<QSpinBox>(dialog, "SE_Copias")->setValue(2);
  Child<QCheckBox>(dialog, "CK_Visualizar")->setChecked(true);
  const SetupChoice choice = dialog.Choice();
  EXPECT_EQ(choice.porta, "matricial");
  EXPECT_EQ(choice.copias, 2);
  EXPECT_TRUE(choice.preview);
}

}  // namespace
}  // namespace kapro::print
