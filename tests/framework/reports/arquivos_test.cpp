/*
 * Checks opening, printing and merging PDF files and exporting tables and grids to xlsx, all on
 * real files in a folder named after the running test. The fixture points the environment's temp
 * folder there and puts recorders in place of the dialogs, so a test queues its answers, calls the
 * routine and then reads what was recorded. Merged PDFs are judged through pdfinfo and pdftotext,
 * spreadsheets through the raw XML of their cells.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>
#include <fstream>
#include <regex>

#include "core/exceptions.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "framework/reports/planilha.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/ui/environment.h"
#include "platform/ui/grid.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/reports/qt_app.h"
#include "tests/framework/reports/xlsx_reader.h"

namespace kapro {
namespace {

namespace fs = std::filesystem;

// Takes the number from the "Pages:" line of pdfinfo. Output without that line gives -1, so a
// missing or broken PDF fails the caller's page count instead of throwing. The path goes between
// single quotes in the command and must not contain one.
int PdfPages(const std::string& pdf) {
  std::smatch match;
  const std::string info = Shell("pdfinfo '" + pdf + "'");
  return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

// Members are destroyed in reverse order, so scopedEnv and scopedDialogs end while the env and
// dialogs they were given still exist.
class ArquivosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    dir = fs::temp_directory_path() /
          ("kapro-arquivos-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Leftovers of a run that never reached TearDown would change results, such as an old
    // GRID.XLSX bringing up the replacement question.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The slash is part of the value: the merge failure test expects the file name directly after
    // it.
    env.tempFolder = dir.string() + "/";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Each page carries its own text, such as "Primeiro pagina 2", by which the merge test finds it.
  // The painter is declared after the writer and so destroyed first, which ends the painting
  // before the caller gets the path.
  fs::path Pdf(const std::string& name, int pages) {
    const fs::path path = dir / (name + ".pdf");
    QPdfWriter writer(QString::fromStdString(path.string()));
    QPainter painter(&writer);
    painter.setFont(QFont("DejaVu Sans", 14));
    for (int p = 1; p <= pages; ++p) {
      // The writer starts on a first page; a break before page 1 would leave that one blank and
      // raise the count.
      if (p > 1) writer.newPage();
      painter.drawText(QPointF(400, 800),
                       QString::fromStdString(name + " pagina " + std::to_string(p)));
    }
    return path;
  }

  fs::path dir;
  ui::FixedEnvironment env;
  ui::ScopedEnvironment scopedEnv{env};
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scopedDialogs{dialogs};
};

TEST_F(ArquivosTest, OpenAndPrintHandTheFileToTheDesktopOnlyWhenItExists) {
  const fs::path file = Pdf("doc", 1);
  EXPECT_FALSE(AbreArquivo((dir / "nao-existe.pdf").string()));
  EXPECT_FALSE(ImprimeArquivo((dir / "nao-existe.pdf").string()));
  EXPECT_TRUE(dialogs.opened.empty());
  EXPECT_TRUE(AbreArquivo(file.string()));
  EXPECT_TRUE(ImprimeArquivo(file.string()));
  EXPECT_EQ(dialogs.opened, std::vector<std::string>{file.string()});
  // A list of exactly one entry also shows that the refused print of the missing file recorded
  // nothing.
  EXPECT_EQ(dialogs.printed, std::vector<std::string>{file.string()});
}

TEST_F(ArquivosTest, ADesktopWithoutAViewerIsToldInAWarning) {
  const fs::path file = Pdf("doc", 1);
  dialogs.opens = false;
  // The result is true although no viewer opened: the file exists, and the failure is told in the
  // warning alone.
  EXPECT_TRUE(AbreArquivo(file.string()));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text,
            "Não foi possível mostrar o arquivo " + file.string() +
                ": esta estação não tem um programa que o abra (para PDF, um visualizador de "
                "PDF). O arquivo foi gravado e pode ser aberto por outro programa.");
}

// The list is neither in alphabetical nor in numeric order, so a merge that sorted its inputs
// would fail. The page counts 1, 2 and 3 add up to 6.
TEST_F(ArquivosTest, MergingThreePdfsKeepsTheirPagesInListOrder) {
  const std::string target = JuntaPDFs(
      {Pdf("Terceiro", 1).string(), Pdf("Primeiro", 2).string(), Pdf("Segundo", 3).string()},
      "juntos.pdf");
  EXPECT_EQ(target, (dir / "juntos.pdf").string());
  EXPECT_EQ(PdfPages(target), 6);
  const std::string text = Shell("pdftotext '" + target + "' -");
  std::vector<size_t> at;
  for (const char* page : {"Terceiro pagina 1", "Primeiro pagina 1", "Primeiro pagina 2",
                           "Segundo pagina 1", "Segundo pagina 2", "Segundo pagina 3"})
    at.push_back(text.find(page));
  for (size_t i = 0; i < at.size(); ++i) {
    // Checked before the comparison below, because npos is the largest size_t and a missing page
    // would pass as coming later.
    ASSERT_NE(at[i], std::string::npos) << i;
    if (i > 0) {
      EXPECT_GT(at[i], at[i - 1]);
    }
  }

  // One file still goes through the merge.
  EXPECT_EQ(PdfPages(JuntaPDFs({Pdf("Unico", 2).string()}, "um.pdf")), 2);
}

TEST_F(ArquivosTest, MergeFailuresNameTheFile) {
  const std::string good = Pdf("Bom", 1).string();
  // The file exists but has no PDF content, so it gets past the "não encontrado" case and fails on
  // reading.
  std::ofstream(dir / "ruim.pdf") << "não é um PDF";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{good, (dir / "falta.pdf").string()},
       "Arquivo PDF não encontrado: " + (dir / "falta.pdf").string()},
      {{good, (dir / "ruim.pdf").string()},
       "Não foi possível ler o arquivo PDF " + (dir / "ruim.pdf").string()},
  };
  for (const auto& [inputs, message] : cases) {
    try {
      JuntaPDFs(inputs, "x.pdf");
      ADD_FAILURE() << "no error for " << message;
    } catch (const Exception& e) {
      // rfind with position 0 matches at the start only, which leaves the message free to go on
      // with further detail.
      EXPECT_EQ(e.Message().rfind(message, 0), 0u) << e.Message();
    }
  }
  env.tempFolder = (dir / "nao-existe").string() + "/";
  try {
    JuntaPDFs({good}, "x.pdf");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("Não foi possível gravar o arquivo " + env.tempFolder + "x.pdf", 0),
              0u)
        << e.Message();
  }
}

TEST_F(ArquivosTest, ComponentRegistrationIsANoOpThatSaysSo) {
  EXPECT_TRUE(DLLCarregavel("PDFSplitMerge.DLL"));
  EXPECT_TRUE(DLLCarregavel("pdfkit.dll"));
  EXPECT_FALSE(DLLCarregavel("nao-existe.so"));
  RegistraPDFSplitMerge(false);
  // The silent call comes first: the recorder accumulates, so the single message counted below
  // belongs to RegistraDLL.
  EXPECT_TRUE(dialogs.All().empty());
  RegistraDLL("C:\\x\\PDFSplitMerge.DLL", true, true);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, MensagemRegistroDesnecessario("C:\\x\\PDFSplitMerge.DLL"));
  EXPECT_FALSE(ExecutaComoAdministrador("regsvr32", "/s x.dll"));
}

class PlanilhaTest : public ArquivosTest {
 protected:
  void SetUp() override {
    ArquivosTest::SetUp();
    table.AddFieldDef("CODIGO", data::FieldType::String, 10);
    table.AddFieldDef("QUANTIDADE", data::FieldType::Integer);
    table.AddFieldDef("VALOR", data::FieldType::Float);
    table.AddFieldDef("EMISSAO", data::FieldType::Date);
    table.CreateDataSet();
    table.FieldByName("CODIGO").DisplayLabel = "Código";
    table.Append();
    // The leading zeros would be lost if the export turned digit-only text into a number.
    table.FieldByName("CODIGO").SetAsString("000123");
    table.FieldByName("QUANTIDADE").SetAsInteger(7);
    table.FieldByName("VALOR").SetAsFloat(1234.5);
    table.FieldByName("EMISSAO").SetAsDateTime(EncodeDate(2026, 3, 14));
    table.Post();
    // The other three fields stay null in this row, and ExpectTypedCells wants B3 empty rather
    // than 0.
    table.Append();
    table.FieldByName("CODIGO").SetAsString("ABC");
    table.Post();
  }

  // Row 2 of the first sheet: text, number, number, date; row 3 blank but for the text.
  void ExpectTypedCells(const fs::path& xlsx) {
    EXPECT_NE(XlsxCell(xlsx, "A1").find("t=\"s\""), std::string::npos);
    EXPECT_NE(XlsxCell(xlsx, "A2").find("t=\"s\""), std::string::npos) << "code kept as text";
    EXPECT_NE(XlsxCell(xlsx, "B2").find("<v>7</v>"), std::string::npos) << XlsxCell(xlsx, "B2");
    EXPECT_EQ(XlsxCell(xlsx, "B2").find("t="), std::string::npos);
    EXPECT_NE(XlsxCell(xlsx, "C2").find("<v>1234.5</v>"), std::string::npos);
    const std::string date = XlsxCell(xlsx, "D2");
    // Dates are stored as day numbers: 1 January 2026 is 46023, and 31 + 28 + 13 days later, 14
    // March, is 46095.
    EXPECT_NE(date.find("<v>46095</v>"), std::string::npos) << date;
    std::smatch style;
    ASSERT_TRUE(std::regex_search(date, style, std::regex("s=\"(\\d+)\"")));
    // The cell's style points to a date number format.
    const std::string styles = XlsxEntry(xlsx, "xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy\""), std::string::npos);
    EXPECT_TRUE(XlsxCell(xlsx, "B3").empty());
    const std::string strings = XlsxEntry(xlsx, "xl/sharedStrings.xml");
    for (const char* text : {"Código", "000123", "ABC"})
      EXPECT_NE(strings.find(text), std::string::npos) << text;
  }

  data::MemTable table;
};

TEST_F(PlanilhaTest, DataSetExportWritesNumbersDatesAndTextsWithTheirTypes) {
  const fs::path xlsx = dir / "dados.xlsx";
  GravaXlsx(PlanilhaDoDataSet(table, "Relatório"), xlsx.string());
  ExpectTypedCells(xlsx);
  EXPECT_NE(XlsxEntry(xlsx, "xl/workbook.xml").find("name=\"Relatório\""), std::string::npos);
}

TEST_F(PlanilhaTest, GridExportAsksTheFileAndChecksItsExtension) {
  data::DataSource source;
  source.SetDataSet(&table);
  ui::DBGrid grid("cxGrid1DBTableView1", nullptr);
  grid.SetDataSource(&source);

  // The upper-case extension must be accepted as well.
  const fs::path xlsx = dir / "GRID.XLSX";
  dialogs.AnswerFile(xlsx.string());
  ExportaGridExcel(grid);
  ExpectTypedCells(xlsx);
  // The file question is not counted here; it is the first entry of All().
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Exportação do grid concluída.");
  EXPECT_EQ(dialogs.All()[0].file.title, "Exportar dados do grid");

  // An existing file: "No" keeps it and exports nothing.
  const auto before = fs::last_write_time(xlsx);
  // Two answers are queued in the order of the questions: the file name, then the refusal to
  // replace it.
  dialogs.AnswerFile(xlsx.string()).Answer(ui::ModalResult::No);
  ExportaGridExcel(grid);
  EXPECT_EQ(fs::last_write_time(xlsx), before);
  EXPECT_EQ(dialogs.Messages().back().text, "Arquivo já existe. Deseja substituí-lo?");

  dialogs.AnswerFile((dir / "dados.csv").string());
  try {
    ExportaGridExcel(grid);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Extensão de arquivo não suportada!");
  }
  EXPECT_FALSE(fs::exists(dir / "dados.csv"));
}

TEST_F(PlanilhaTest, UnwritableTargetGivesAClearMessage) {
  const std::string target = (dir / "nao-existe" / "x.xlsx").string();
  try {
    GravaXlsx(PlanilhaDoDataSet(table, "Relatório"), target);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("Não foi possível gravar o arquivo " + target, 0), 0u)
        << e.Message();
  }
}

}  // namespace
}  // namespace kapro
