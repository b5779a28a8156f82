/*
 * Drives TextPrinter through a document's life: Abrir opens it, Imp, ImpF and Novapagina fill it,
 * and Fechar sends it out. Recording services stand in for the printer and the preview, so a
 * finished job lands in their printed or previewed list, where the tests read its text, port,
 * copies and title. Layout is compared with golden pages, while styles are read from the document
 * while it is open. The options are plain public members that keep their values from one document
 * to the next.
 */
#include "platform/print/text_printer.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/exceptions.h"
#include "golden_path.h"
#include "platform/print/testing/golden.h"
#include "platform/print/testing/recording_services.h"

namespace kapro::print {
namespace {

// GoogleTest builds a new fixture for each test, so options and recorded jobs do not leak between
// tests.
class TextPrinterTest : public ::testing::Test {
 protected:
  std::shared_ptr<RecordingTextPrinterServices> services =
      std::make_shared<RecordingTextPrinterServices>();
  // Must stay declared after services: members are initialised in declaration order, and the
  // printer is built from that pointer.
  TextPrinter printer{services};
};

// A golden page's name with the calls that produce it. fill runs between Abrir and Fechar, so it
// can change the page size as well as print.
struct GoldenCase {
  const char* golden;
  std::function<void(TextPrinter&)> fill;
};

TEST_F(TextPrinterTest, PagesMatchTheirGoldenPages) {
  const GoldenCase cases[] = {
      {"overwrite.txt",
       [](TextPrinter& p) {
         p.Imp(1, 1, "ABCDEFGHIJ");
         p.Imp(1, 3, "xy");    // inside an earlier text
         p.Imp(1, 9, "1234");  // over its end and beyond
         p.Imp(2, 5, "PRIMEIRO");
         // These eight characters cover columns 2 to 9, and PRIMEIRO began at column 5, so only
         // its IRO in columns 10 to 12 survives.
         p.Imp(2, 2, "SEGUNDO ");  // a later blank replaces what was there
         p.ImpF(3, 4, "negrito", TTipoFonte::negrito);
         p.Imp(3, 4, "N");  // a plain text over a styled one
       }},
      {"overflow.txt",
       [](TextPrinter& p) {
         p.TamanhoQteLinhas = 4;
         p.TamanhoQteColunas = 10;
         // Columns 6 to 10 take 12345; the other four digits fall off the page.
         p.Imp(1, 6, "123456789");  // passes the last column: cut at column 10
         p.Imp(2, 10, "X");         // the last column
         p.Imp(2, 11, "fora");      // starts past the last column
         p.Imp(4, 1, "ultima");     // the last line
         p.Imp(5, 1, "abaixo");     // past the last line
         p.Imp(0, 1, "linha zero");
         p.Imp(1000, 1, "linha mil");
         p.Imp(3, 0, "coluna zero");
         p.Imp(3, -5, "negativa");
       }},
      {"crlf.txt",
       [](TextPrinter& p) {
         p.Imp(1, 5, "um\r\ndois");    // CR LF: next line, column 1
         p.Imp(3, 4, "tres\nquatro");  // LF alone keeps the column
         // CINCO fills columns 3 to 7, then sei takes columns 1 to 3 over its C, which leaves
         // seiINCO.
         p.Imp(5, 3, "CINCO\rsei");    // CR alone: back to column 1 of the same line
         p.Imp(6, 8, "fim\r");         // a closing CR prints nothing more
         // The literal is split because a hex escape takes every hex digit that follows it:
         // written together, the c would become part of the escape.
         p.Imp(7, 1,
               "a\tb\x01"
               "c");  // other controls print as blanks
       }},
      {"transliteration.txt",
       [](TextPrinter& p) {
         p.Imp(1, 1, "AÇÃO ÓRGÃO LINGÜIÇA açúcar pão maçã");
         p.Imp(2, 1, "Nº 5 1ª via 30°C ½ € “aspas” ‘um’ – —…");
         p.Imp(3, 1, "ÀÁÂÄÅ ÈÉÊË ÌÍÎÏ ÒÓÔÖ ÙÚÛ Ñ Ý ß ø 中");
       }},
      {"pages.txt",
       [](TextPrinter& p) {
         p.TamanhoQteLinhas = 3;
         p.Imp(1, 1, "pagina 1");
         p.Imp(3, 5, "rodape 1");
         p.Novapagina();
         p.Imp(2, 2, "pagina 2");
         p.TamanhoQteLinhas = 2;  // applies to the page under way
         p.Novapagina();
         // The call before this one closed page 2, and this one closes page 3 with nothing on it,
         // so the next text lands on page 4.
         p.Novapagina();  // an empty page stays a page
         p.Imp(1, 1, "pagina 4");
       }},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.golden);
    // One printer and one services object serve all the cases; without this, printed[0] would
    // still be the first case's job.
    services->printed.clear();
    // Earlier cases shrink the page and the sizes outlive Fechar, so both are set again before
    // each document.
    printer.TamanhoQteLinhas = 8;
    printer.TamanhoQteColunas = 40;
    printer.Abrir();
    c.fill(printer);
    printer.Fechar();
    // An ASSERT, since the next line indexes printed[0].
    ASSERT_EQ(services->printed.size(), 1u);
    EXPECT_TRUE(MatchesGolden(services->printed[0].Text(), GoldenPath(c.golden)));
  }
}

// The page size does not limit what Imp stores; it is applied when the job's text is made, with
// the values in force by then.
TEST_F(TextPrinterTest, TextPastThePageIsKeptAndShowsWhenThePageGrows) {
  printer.TamanhoQteLinhas = 2;
  printer.TamanhoQteColunas = 5;
  printer.Abrir();
  printer.Imp(3, 7, "longe");
  EXPECT_EQ(printer.Documento().pages[0].At(3, 7).ch, U'l');
  printer.TamanhoQteLinhas = 3;
  // Exactly enough: five letters starting at column 7 end at column 11.
  printer.TamanhoQteColunas = 11;
  printer.Fechar();
  EXPECT_EQ(services->printed.at(0).Text(), "\n\n      longe\n");
}

// Imp combines the default size with the default style. A set given to ImpF replaces the default
// style, but the default size still supplies the pitch when the set names none.
TEST_F(TextPrinterTest, FontSetsGiveStylesAndPitches) {
  printer.FonteTamanhoPadrao = TSize::S20cpp;
  printer.FonteEstiloPadrao = TTipoFonte::negrito;
  printer.Abrir();
  printer.Imp(1, 1, "a");
  printer.ImpF(1, 2, "b", {TTipoFonte::negrito, TTipoFonte::comp12});
  // With two pitches in one set, the 20 cpi one wins, and the default bold is not added.
  printer.ImpF(1, 3, "c", {TTipoFonte::comp12, TTipoFonte::comp20});
  // normal also overrides the default size: the text comes out at 10 cpi, not 20.
  printer.ImpF(1, 4, "d", TTipoFonte::normal);
  printer.ImpF(1, 5, "e", {TTipoFonte::italico, TTipoFonte::sublinhado, TTipoFonte::expandido});
  // Five characters per inch is reached as 10 cpi in double width, which is why the last check
  // expects both.
  printer.FonteTamanhoPadrao = TSize::S05cpp;  // later texts take the new default
  printer.Imp(1, 6, "f");
  const TextPage& page = printer.Documento().pages[0];
  EXPECT_EQ(page.At(1, 1).style, (TextStyle{.pitch = Pitch::Cpi20, .bold = true}));
  EXPECT_EQ(page.At(1, 2).style, (TextStyle{.pitch = Pitch::Cpi12, .bold = true}));
  EXPECT_EQ(page.At(1, 3).style, (TextStyle{.pitch = Pitch::Cpi20}));
  EXPECT_EQ(page.At(1, 4).style, (TextStyle{.pitch = Pitch::Cpi10}));
  EXPECT_EQ(
      page.At(1, 5).style,
      (TextStyle{.pitch = Pitch::Cpi20, .doubleWidth = true, .italic = true, .underline = true}));
  EXPECT_EQ(page.At(1, 6).style,
            (TextStyle{.pitch = Pitch::Cpi10, .doubleWidth = true, .bold = true}));
}

TEST_F(TextPrinterTest, FecharPrintsOrPreviewsAsTheOptionsSay) {
  printer.PortaComunicacao = "matricial";
  printer.NumerodeCopias = 2;
  printer.Titulo = "Impressão de Pedidos";
  printer.Abrir();
  printer.Imp(1, 1, "x");
  EXPECT_TRUE(printer.Fechar());
  EXPECT_FALSE(printer.Aberto());
  ASSERT_EQ(services->printed.size(), 1u);
  EXPECT_EQ(services->printed[0].porta, "matricial");
  EXPECT_EQ(services->printed[0].copias, 2);
  EXPECT_EQ(services->printed[0].titulo, "Impressão de Pedidos");
  EXPECT_TRUE(services->previewed.empty());

  // Preview: shown with the button the caller asked for; printed only from an active button.
  services->printFromPreview = true;
  printer.OpcoesPreview.Preview = true;
  // Ativo comes last, so the printed list, holding one job from the direct print above, grows to
  // two only in the final round.
  for (TBotaoPreview button :
       {TBotaoPreview::Inativo, TBotaoPreview::Invisivel, TBotaoPreview::Ativo}) {
    printer.OpcoesPreview.BotaoImprimir = button;
    printer.Abrir();
    printer.Imp(1, 1, "y");
    printer.Fechar();
    EXPECT_EQ(services->previewed.back().botaoImprimir, button);
    EXPECT_EQ(services->previewed.back().titulo, "Impressão de Pedidos");
  }
  EXPECT_EQ(services->previewed.size(), 3u);
  ASSERT_EQ(services->printed.size(), 2u);  // only from the active button
  // Index 0 is still the direct print, because the lists are not cleared between the two halves.
  EXPECT_EQ(services->printed[1].Text().substr(0, 2), "y\n");
}

TEST_F(TextPrinterTest, ACancelledSetupThatAbortsPrintsAndShowsNothing) {
  // Abort throws EAbort from inside the handler; it passes out through Setup, which leaves the
  // document closed.
  printer.OnCancel = [] { Abort(); };
  printer.OpcoesPreview.Preview = true;
  // An empty optional plays the user cancelling the dialog. The first Setup uses it up, so the
  // later Setup, with nothing scripted, returns true.
  services->setupAnswers = {std::nullopt};
  printer.Abrir();
  printer.Imp(1, 1, "nada");
  EXPECT_THROW(printer.Setup(), EAbort);
  EXPECT_FALSE(printer.Aberto());
  EXPECT_THROW(printer.Imp(2, 1, "depois"), Exception);  // the document was discarded
  EXPECT_THROW(printer.Fechar(), Exception);
  EXPECT_TRUE(services->printed.empty());
  EXPECT_TRUE(services->previewed.empty());

  // The next run prints normally.
  printer.OpcoesPreview.Preview = false;
  printer.Abrir();
  EXPECT_TRUE(printer.Setup());
  printer.Imp(1, 1, "outra");
  printer.Fechar();
  ASSERT_EQ(services->printed.size(), 1u);
  EXPECT_EQ(services->printed[0].Text().substr(0, 6), "outra\n");
}

// With no OnCancel nothing is thrown: Setup only returns false, the port keeps its value, and a
// caller that ignores the result still prints.
TEST_F(TextPrinterTest, ACancelledSetupWithoutHandlerLeavesTheDocumentAsItWas) {
  printer.PortaComunicacao = "fila1";
  services->setupAnswers = {std::nullopt};
  printer.Abrir();
  printer.Imp(1, 1, "mesmo assim");
  EXPECT_FALSE(printer.Setup());
  printer.Fechar();
  ASSERT_EQ(services->printed.size(), 1u);
  EXPECT_EQ(services->printed[0].porta, "fila1");
}

// Accepted choices are written back into the printer's own options. Fechar looks at the preview
// option when it closes, so a choice made after Abrir still decides where the document goes.
TEST_F(TextPrinterTest, SetupChoosesPrinterCopiesAndPreview) {
  services->setupAnswers = {SetupChoice{"fila2", 3, true}};
  printer.Abrir();
  EXPECT_TRUE(printer.Setup());
  EXPECT_EQ(printer.PortaComunicacao, "fila2");
  EXPECT_EQ(printer.NumerodeCopias, 3);
  EXPECT_TRUE(printer.OpcoesPreview.Preview);
  printer.Fechar();
  EXPECT_EQ(services->previewed.size(), 1u);
  EXPECT_TRUE(services->printed.empty());
}

TEST_F(TextPrinterTest, AbrirDiscardsADocumentLeftOpenByARunThatStopped) {
  printer.Abrir();
  printer.Imp(1, 1, "abandonado");
  printer.Novapagina();
  EXPECT_TRUE(printer.Abrir());
  printer.Imp(1, 1, "novo");
  printer.Fechar();
  ASSERT_EQ(services->printed.size(), 1u);
  // The abandoned run had reached a second page; a count of one shows that its pages went too, not
  // just its text.
  EXPECT_EQ(services->printed[0].document.pages.size(), 1u);
  EXPECT_EQ(services->printed[0].Text().substr(0, 5), "novo\n");
}

TEST_F(TextPrinterTest, PrintingNeedsAnOpenDocument) {
  EXPECT_THROW(printer.Imp(1, 1, "x"), Exception);
  EXPECT_THROW(printer.ImpF(1, 1, "x", TTipoFonte::negrito), Exception);
  EXPECT_THROW(printer.Novapagina(), Exception);
  EXPECT_THROW(printer.Fechar(), Exception);
}

TEST_F(TextPrinterTest, APrinterWithoutServicesUsesTheInstalledOnes) {
  SetDefaultTextPrinterServices(services);
  TextPrinter fromForm;
  // Clearing the default before Abrir shows that the printer took its services when it was
  // constructed. It also keeps this test's services from reaching later tests.
  SetDefaultTextPrinterServices(nullptr);
  fromForm.Abrir();
  fromForm.Fechar();
  // A document with no text still makes one job.
  EXPECT_EQ(services->printed.size(), 1u);
}

TEST_F(TextPrinterTest, APrinterErrorReachesTheCallerAndLeavesNoOpenDocument) {
  // Replaces only the creation of the device, so the error arises where Fechar sends the job.
  class FailingServices : public RecordingTextPrinterServices {
   public:
    std::unique_ptr<TextDevice> Printer(const std::string& porta, int,
                                        const std::string&) override {
      // The last argument is a program path that does not exist, so sending fails without a real
      // queue being touched.
      return std::make_unique<RawQueueDevice>(porta, 1, "", "/nonexistent/lp");
    }
  };
  TextPrinter failing(std::make_shared<FailingServices>());
  failing.PortaComunicacao = "LPT1";
  failing.Abrir();
  failing.Imp(1, 1, "x");
  EXPECT_THROW(failing.Fechar(), Exception);
  // The document is closed even though Fechar threw, so the caller is not left with a
  // half-finished one.
  EXPECT_FALSE(failing.Aberto());
}

}  // namespace
}  // namespace kapro::print
