/*
 * Drives the grid listings, the preview window, the print forms, the export dialog and the
 * inconsistency report, then checks the files, windows and messages they leave. The fixture gives
 * each test an in-memory table, a fixed clock, recorded dialogs and a folder of its own. Fill
 * loads the table first; CriaRelatorio then lays out a listing from a grid bound to it, and that
 * listing goes to the PDF writer, the preview or the export dialog. Steps for a modal window are
 * queued on a ModalRunner, and answers to questions on the recorded dialogs, before the call that
 * needs them.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QScrollBar>
#include <filesystem>

#include "framework/reports/C_Print_Form.h"
#include "framework/reports/C_Print_Form5.h"
#include "framework/reports/RelatorioInconsistencias.h"
#include "framework/reports/U_Listagem5.h"
#include "framework/reports/U_Preview.h"
#include "framework/reports/U_RelatorioExportar.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/print/report_output.h"
#include "platform/ui/environment.h"
#include "platform/ui/grid.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/reports/qt_app.h"
#include "tests/framework/reports/xlsx_reader.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

class RelatoriosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    // The folder carries the running test's name, so two tests do not write over each other's
    // files.
    dir = fs::temp_directory_path() /
          ("kapro-relatorios-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an interrupted run go first; the export dialog test counts on starting with an
    // empty folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The date is a number of whole days and the time a fraction of one, so their sum is 4 May
    // 2026 at 08:15, which the listing's footer prints as "04/05/2026 08:15:00".
    env.now = EncodeDate(2026, 5, 4) + EncodeTime(8, 15, 0, 0).Value;
  }
  void TearDown() override { fs::remove_all(dir); }

  // CODIGO (text), NOME, VALOR (float) and `rows` rows.
  void Fill(int rows) {
    // Fields are defined before CreateDataSet builds them, and the display format comes after it
    // because it is set on a built field.
    table.AddFieldDef("CODIGO", data::FieldType::String, 10);
    table.AddFieldDef("NOME", data::FieldType::String, 60);
    table.AddFieldDef("VALOR", data::FieldType::Float);
    table.CreateDataSet();
    // Only the shown text takes this format: row 60 holds 615 and prints "615,00", while an
    // exported cell keeps the plain number.
    table.FieldByName("VALOR").DisplayFormat = ",0.00";
    for (int i = 1; i <= rows; ++i) {
      table.Append();
      // The zeros are a fixed prefix, not padding: row 1 gives "001" and row 60 gives "0060". They
      // show whether an export keeps a code as text.
      table.FieldByName("CODIGO").SetAsString("00" + std::to_string(i));
      table.FieldByName("NOME").SetAsString("Produto " + std::to_string(i));
      table.FieldByName("VALOR").SetAsFloat(i * 10.25);
      table.Post();
    }
    // The cursor is left on the last row appended, so a report that prints "001" has gone back to
    // the first row by itself.
    source.SetDataSet(&table);
  }

  fs::path dir;
  ui::FixedEnvironment env;
  // Declared after the environment it installs and so destroyed before it; the dialogs and their
  // scope below follow the same order.
  ui::ScopedEnvironment scopedEnv{env};
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scopedDialogs{dialogs};
  data::MemTable table;
  data::DataSource source;
};

// Sixty rows are used so that the listing runs past one page and the last row, "Produto 60" with
// 60 x 10.25 = 615,00, must still be printed.
TEST_F(RelatoriosTest, ListingOfAGridPrintsItsColumnsWithHeaderAndFooter) {
  Fill(60);
  ui::DBGrid grid("DBGrid1", nullptr);
  grid.SetDataSource(&source);
  grid.SetColumns({ui::GridColumn::Of("cCodigo", "CODIGO", "Código"),
                   ui::GridColumn::Of("cNome", "NOME", "Nome"),
                   ui::GridColumn::Of("cValor", "VALOR", "Valor")});
  TF_Listagem5 listagem;
  listagem.CriaRelatorio(grid);
  listagem.SetTitulo("Listagem Produtos");
  EXPECT_FALSE(listagem.Landscape());
  // The last column is the Float one, and its values are aligned to the right.
  EXPECT_EQ(listagem.detail.items.back().align, print::Align::Right);

  const fs::path pdf = dir / "listagem.pdf";
  ASSERT_EQ(print::WritePdf(listagem, pdf.string()), 2);
  // The -layout option keeps the columns side by side and the final dash sends the text to
  // standard output, where Shell reads it.
  const std::string text = Shell("pdftotext -layout '" + pdf.string() + "' -");
  for (const char* expected :
       {"Listagem Produtos", "Código", "Nome", "Valor", "001", "Produto 60", "615,00",
        "KAPRO - Sistemas Corporativos", "Emissão:", "04/05/2026 08:15:00", "Página:"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// At 96 pixels an inch the first and third columns need about 132 + 79 = 211 mm, just over the 210
// mm of an upright A4 sheet, so the listing has to turn even with the middle column left out.
TEST_F(RelatoriosTest, AWideGridTurnsTheListingToLandscapeOnceAndLeavesOutWhatDoesNotFit) {
  Fill(2);
  ui::DBGrid grid("DBGrid1", nullptr);
  grid.SetDataSource(&source);
  grid.setColumnWidth(0, 500);   // 132 mm
  grid.setColumnWidth(1, 1200);  // 317 mm: wider than any page
  grid.setColumnWidth(2, 300);   // 79 mm: fits after the first on landscape
  TF_Listagem5 listagem;
  // Read before CriaRelatorio, which moves the footer's date when it turns the page.
  const double dataAntes = listagem.pageFooter.Item("QRSysData1").rect.left();
  listagem.CriaRelatorio(grid);
  EXPECT_TRUE(listagem.Landscape());
  EXPECT_EQ(listagem.ColunasOmitidas(), std::vector<std::string>{"NOME"});
  ASSERT_EQ(listagem.detail.items.size(), 2u);
  EXPECT_EQ(listagem.detail.items[1].field, "VALOR");
  // The footer moves by 297 - 210 = 87 mm, the gain in width of one turn; turning again for the
  // third column would have moved it twice as far.
  EXPECT_DOUBLE_EQ(listagem.pageFooter.Item("QRSysData1").rect.left() - dataAntes, 87);
}

// Walks one preview through its buttons, page field, zoom list and keys; each step starts from the
// page and scroll position the step before left.
TEST_F(RelatoriosTest, PreviewNavigatesZoomsAndScrollsFromThePageField) {
  Fill(150);
  ui::DBGrid grid("DBGrid1", nullptr);
  grid.SetDataSource(&source);
  TF_Listagem5 listagem;
  listagem.CriaRelatorio(grid);
  TF_Preview preview;
  preview.resize(800, 600);
  preview.show();
  preview.Load(listagem);
  const int pages = preview.ppViewer1->PageCount();
  // With three pages or more, the first, second and last are different pages, so a wrong jump
  // shows.
  ASSERT_GE(pages, 3);
  EXPECT_EQ(preview.RadiveComboBox1->Text(), "Largura da Página");
  EXPECT_EQ(preview.L_Status->text().toStdString(), "Página 1 de " + std::to_string(pages));

  preview.SpeedButton6->Click();
  EXPECT_EQ(preview.NumEdit1->Text(), std::to_string(pages));
  preview.SpeedButton3->Click();
  preview.SpeedButton5->Click();
  EXPECT_EQ(preview.ppViewer1->AbsolutePageNo(), 2);
  // Setting the text alone does not turn the page; the Return key does.
  preview.NumEdit1->SetText("3");
  preview.NumEdit1KeyDown(Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(preview.ppViewer1->AbsolutePageNo(), 3);

  for (const char* zoom : {"Tamanho Normal", "100%"}) {
    preview.RadiveComboBox1->setCurrentText(zoom);
    preview.RadiveComboBox1Change();
    EXPECT_DOUBLE_EQ(preview.ppViewer1->Zoom(), 100) << zoom;
  }

  // At 100% an A4 page is about 1122 pixels high, more than the 600 of the window, so there is
  // something to scroll.
  QScrollBar* v = preview.ppViewer1->verticalScrollBar();
  ASSERT_GT(v->maximum(), 0);
  preview.NumEdit1KeyDown(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(preview.ppViewer1->AbsolutePageNo(), 3) << "Ctrl+Shift+End stays on the page";
  EXPECT_EQ(v->value(), v->maximum());
  preview.NumEdit1KeyDown(Qt::Key_Home, Qt::NoModifier);
  EXPECT_EQ(v->value(), 0);
  // Page Up turns back a page here because the Home key has just put the view at the top of page
  // 3.
  preview.NumEdit1KeyDown(Qt::Key_PageUp, Qt::NoModifier);
  EXPECT_EQ(preview.ppViewer1->AbsolutePageNo(), 2);
  EXPECT_EQ(v->value(), v->maximum()) << "the previous page shows its bottom";
  preview.NumEdit1KeyDown(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(preview.ppViewer1->AbsolutePageNo(), pages);
  preview.NumEdit1KeyDown(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(preview.ppViewer1->AbsolutePageNo(), 1);
}

// "Largura da Página" is the page's width in the viewer from the first show on, and follows
// the viewer's size until another zoom is chosen.
TEST_F(RelatoriosTest, PreviewShowsThePageAtTheViewersWidthFromTheFirstShow) {
  Fill(3);
  ui::DBGrid grid("DBGrid1", nullptr);
  grid.SetDataSource(&source);
  TF_Listagem5 listagem;
  listagem.CriaRelatorio(grid);
  // The expected zoom in percent: a 210 mm page is about 794 pixels at 96 an inch, so a viewport
  // of 800 gives 100 x (800 - 60) / 794, about 93.
  auto larguraDaPagina = [&](TF_Preview& preview) {
    const double pagina = listagem.pageWidth / 25.4 * 96;
    return 100.0 * (preview.ppViewer1->viewport()->width() - 60) / pagina;
  };
  TF_Preview preview;
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    EXPECT_EQ(preview.RadiveComboBox1->Text(), "Largura da Página");
    EXPECT_GT(preview.ppViewer1->viewport()->width(), 600);
    EXPECT_NEAR(preview.ppViewer1->Zoom(), larguraDaPagina(preview), 0.01);
    preview.resize(1200, 700);
    // The resize has to be delivered before the new zoom can be read.
    QCoreApplication::processEvents();
    EXPECT_NEAR(preview.ppViewer1->Zoom(), larguraDaPagina(preview), 0.01);
    preview.RadiveComboBox1->setCurrentText("50%");
    preview.RadiveComboBox1Change();
    // With a fixed 50% chosen, a new window size must leave the zoom alone.
    preview.resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(preview.ppViewer1->Zoom(), 50);
    preview.B_Sair->Click();
  });
  preview.Execute(listagem);
  EXPECT_TRUE(runner.Done());
}

// A print form whose preview handler clicks its own button again, as an impatient user would.
template <class Base>
class TestPrintForm : public Base {
 public:
  // The handler replaces the form's own preview. Both clicks inside it must be swallowed while
  // BotaoClicado is true; otherwise the first would enter this same handler again without end.
  TestPrintForm() {
    this->B_Visualiza->OnClick = [this] {
      ++runs;
      EXPECT_TRUE(this->BotaoClicado());
      this->B_Visualiza->Click();
      this->B_Imprime->Click();
    };
  }
  int runs = 0;
};

// The second outer click shows that the guard is lifted once the handler returns, and not left on
// after the first run.
template <class Form>
void ExpectOneRunPerClick() {
  std::unique_ptr<Form> form(ui::CreateForm<Form>());
  form->B_Visualiza->Click();
  EXPECT_EQ(form->runs, 1);
  EXPECT_FALSE(form->BotaoClicado());
  form->B_Visualiza->Click();
  EXPECT_EQ(form->runs, 2);
}

TEST_F(RelatoriosTest, PrintFormsIgnoreASecondClickWhileThePreviewRuns) {
  ExpectOneRunPerClick<TestPrintForm<TF_Print_Form>>();
  ExpectOneRunPerClick<TestPrintForm<TF_Print_Form5>>();
}

TEST_F(RelatoriosTest, ExportsKeepLeadingZerosOfTextColumns) {
  Fill(1);
  auto* form = ui::CreateForm<TF_Print_Form5>();
  const fs::path excel = dir / "excel.xlsx", excel2 = dir / "excel2.xlsx";
  form->exportar_excel(table, excel.string(), 0);
  // Queued between the two exports because the second asks whether to open the sheet; the first
  // shows its message without needing an answer.
  dialogs.Answer(ui::ModalResult::No);  // do not open the sheet
  form->exportar_excel2(table, excel2.string());
  delete form;
  // The code "001" is a text cell: its shared string keeps the zeros.
  EXPECT_NE(XlsxCell(excel, "A2").find("t=\"s\""), std::string::npos);
  // In an XLSX file a cell of type "s" holds an index into the shared strings, so the text itself
  // is looked up there.
  EXPECT_NE(XlsxEntry(excel, "xl/sharedStrings.xml").find(">001<"), std::string::npos);
  EXPECT_NE(XlsxCell(excel2, "A2").find("t=\"s\""), std::string::npos);
  const auto messages = dialogs.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Relatório exportado com sucesso");
  EXPECT_EQ(messages[1].caption, ".:: Processo Concluído ::.");
  EXPECT_NE(XlsxEntry(excel2, "xl/workbook.xml").find("name=\"Relatório\""), std::string::npos);
}

TEST_F(RelatoriosTest, ExportDialogNeedsAPathAndAddsPdfOnlyWhenMissing) {
  Fill(3);
  TF_Listagem5 listagem;
  ui::DBGrid grid("DBGrid1", nullptr);
  grid.SetDataSource(&source);
  listagem.CriaRelatorio(grid);
  auto* dialog = ui::CreateForm<TF_RelatorioExportar>();
  // The table and the report are handed over before FormShow, and both export formats draw on
  // them.
  dialog->Q_Registro = &table;
  dialog->ppRelatorio = &listagem;
  dialog->FormShow();
  EXPECT_EQ(dialog->cxComboFormaExportar->Text(), "Excel");

  dialog->B_Localiza->Click();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
  // The refusal must come before any file is created.
  EXPECT_TRUE(fs::is_empty(dir));

  dialog->caminho->SetText((dir / "lista.pdf").string());
  // The second choice of the list is PDF; the form opened on the first, Excel.
  dialog->cxComboFormaExportar->SetItemIndex(1);
  dialog->B_Localiza->Click();
  // The name already ends in ".pdf": the one file written is that name, with nothing added.
  std::vector<std::string> escritos;
  for (const auto& e : fs::directory_iterator(dir)) escritos.push_back(e.path().filename());
  EXPECT_EQ(escritos, std::vector<std::string>{"lista.pdf"});
  EXPECT_EQ(dialogs.Messages().back().text, "Relatório exportado com sucesso");
  delete dialog;
}

TEST_F(RelatoriosTest, InconsistencyListPrintsHeaderRowsAndWrappedDescriptions) {
  data::MemTable q;
  for (const char* f : {"CODIGO_EMPRESA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO"})
    q.AddFieldDef(f, data::FieldType::String, 4000);
  q.AddFieldDef("DATA", data::FieldType::Date);
  q.CreateDataSet();
  std::string longa;
  // Forty times 24 characters make 960, far more than one line takes. The closing "FIM" is found
  // in the PDF only if the wrapped text is printed to its end.
  for (int i = 0; i < 40; ++i) longa += "conta sem contrapartida ";
  q.Append();
  q.FieldByName("CODIGO_EMPRESA").SetAsString("1");
  q.FieldByName("DATA").SetAsDateTime(EncodeDate(2026, 5, 2));
  q.FieldByName("CHAVE").SetAsString("NF-123");
  q.FieldByName("ESPECIE").SetAsString("VENDA");
  q.FieldByName("DOCUMENTO").SetAsString("000123");
  q.FieldByName("DESCRICAO_ERRO").SetAsString(longa + "FIM");
  q.Post();

  ui::PrintSettings printer;
  // A printer name that is a path ending in ".pdf" makes the report go to that file.
  printer.printer = (dir / "inconsistencias.pdf").string();
  dialogs.AnswerPrint(printer);
  ASSERT_TRUE(
      ImprimeInconsistenciasContabeis(q, "FRIGORIFICO MODELO LTDA", "04/05/2026 a 04/05/2026"));
  const std::string text = Shell("pdftotext '" + printer.printer + "' -");
  for (const char* expected :
       {"Relação Inconsistências Contabilização", "Empresa:", "FRIGORIFICO MODELO LTDA",
        "Período:", "04/05/2026 a 04/05/2026", "Espécie", "Documento", "Descrição", "NF-123",
        "02/05/2026", "FIM", "Kapro - Sistemas Corporativos - RB", "Pag.:"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;

  dialogs.AnswerPrint(std::nullopt);
  // The earlier PDF is removed so that the last check can tell whether the cancelled print dialog
  // still wrote one.
  fs::remove(printer.printer);
  EXPECT_FALSE(ImprimeInconsistenciasContabeis(q, "X", "Y"));
  EXPECT_FALSE(fs::exists(printer.printer));
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

TEST_F(RelatoriosTest, SecondGenerationListingTakesOnlyVisibleColumns) {
  Fill(1);
  ui::DBGrid grid("DBGrid1", nullptr);
  grid.SetDataSource(&source);
  // Column 1 is NOME, so CODIGO and VALOR are the two items left in the detail band.
  grid.setColumnHidden(1, true);
  TF_Listagem listagem;
  listagem.CriaRelatorio(grid);
  ASSERT_EQ(listagem.detail.items.size(), 2u);
  EXPECT_EQ(listagem.detail.items[1].field, "VALOR");
  EXPECT_EQ(listagem.pageFooter.Item("QRLabel4").text, "KAPRO - Sistemas Corporativos");
  EXPECT_EQ(listagem.pageHeader.Item("QRShape1").kind, print::ItemKind::Line);
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

TEST_F(RelatoriosTest, ExportReportOpensTheExportDialogAndThePreviewShowsTheReport) {
  Fill(2);
  TF_Listagem5 listagem;
  ui::DBGrid grid("DBGrid1", nullptr);
  grid.SetDataSource(&source);
  listagem.CriaRelatorio(grid);
  std::unique_ptr<TF_Print_Form5> form(ui::CreateForm<TF_Print_Form5>());
  const fs::path xlsx = dir / "relatorio.xlsx";
  {
    // This runner lives in its own block, so it is gone before the preview's runner is created.
    ui::ModalRunner runner;
    runner.Then([&](QWidget* window) {
      auto* dialog = dynamic_cast<TF_RelatorioExportar*>(window);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->Caption(), "Exportar");
      dialog->caminho->SetText(xlsx.string());
      dialogs.Answer(ui::ModalResult::No);  // do not open the sheet
      dialog->B_Localiza->Click();
      dialog->B_Sair->Click();
    });
    form->exportar_relatorio(table, listagem, 0);
    EXPECT_TRUE(runner.Done());
  }
  // Column C is VALOR and row 2 the first row under the headings: the cell holds the number 10.25,
  // not the display text "10,25".
  EXPECT_NE(XlsxCell(xlsx, "C2").find("<v>10.25</v>"), std::string::npos);

  // Starts at zero so that the check after the preview fails if the step never ran; two rows fit
  // on one page.
  int pages = 0;
  ui::ModalRunner runner;
  runner.Then([&](QWidget* window) {
    auto* preview = dynamic_cast<TF_Preview*>(window);
    ASSERT_NE(preview, nullptr);
    pages = preview->ppViewer1->PageCount();
    preview->B_Sair->Click();
  });
  form->Preview(listagem);
  EXPECT_EQ(pages, 1);
}

}  // namespace
}  // namespace kapro
