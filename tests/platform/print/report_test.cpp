/*
 * Lays out BandReport reports from in-memory tables and checks them at three levels: the text and
 * drawing operations of each page, the pixels of a rendered page, and the PDF as pdftotext and
 * pdfinfo read it. A test adds rows to the fixture's table, sets up bands, often through
 * BuildListReport, and calls Prepare, or WritePdf and PrintReport, which lay the pages out
 * themselves. A page's Text gives one printed item a line, in print order, so the expected strings
 * fix both values and order. A fixed clock keeps the printed dates stable.
 */
#include "platform/print/band_report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "core/exceptions.h"
#include "core/pasta_privada.h"
#include "platform/data/mem_table.h"
#include "platform/print/report_output.h"
#include "platform/print/row_source.h"
#include "platform/ui/environment.h"
#include "platform/ui/recording_dialogs.h"

namespace kapro::print {
namespace {

namespace fs = std::filesystem;

// Returns what the command writes to its standard output; its error output is not captured. If
// popen fails the loop is skipped and the result is empty, and unique_ptr does not call pclose on
// a null pointer.
std::string Run(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::array<char, 4096> buffer{};
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

// The final "-" sends the text to standard output, where Run reads it.
std::string PdfText(const fs::path& pdf) {
  return Run("pdftotext -layout '" + pdf.string() + "' -");
}

// The 6 skips "Pages:" and stoi skips the blanks after it. The result is -1 when pdfinfo printed
// no such line, for instance because the file is missing.
int PdfPages(const fs::path& pdf) {
  std::string info = Run("pdfinfo '" + pdf.string() + "'");
  auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Statics again because QApplication refers to argc and argv for its whole life; it is made
    // once and shared by the tests that follow.
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    dir = fs::temp_directory_path() /
          ("kapro-report-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // This moment is what the footer's print date must show: 14/03/2026 09:30:00.
    env.now = EncodeDate(2026, 3, 14) + EncodeTime(9, 30, 0, 0).Value;
    table.AddFieldDef("CLIENTE", data::FieldType::String, 40);
    table.AddFieldDef("UF", data::FieldType::String, 2);
    table.AddFieldDef("VALOR", data::FieldType::Float);
    table.AddFieldDef("EMISSAO", data::FieldType::Date);
    table.CreateDataSet();
    // The format groups thousands and keeps two decimals, so 70035 prints as "70.035,00".
    table.FieldByName("VALOR").DisplayFormat = ",0.00";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Post leaves the table on the row just added, so the report has to start from the first row by
  // itself.
  void AddRow(const std::string& cliente, const std::string& uf, double valor) {
    table.Append();
    table.FieldByName("CLIENTE").SetAsString(cliente);
    table.FieldByName("UF").SetAsString(uf);
    table.FieldByName("VALOR").SetAsFloat(valor);
    table.FieldByName("EMISSAO").SetAsDateTime(EncodeDate(2026, 3, 1));
    table.Post();
  }

  // A list report as users print it: logo, title, column heads, zebra rows, footer.
  void BuildListReport() {
    // Rectangles are in millimetres from the band's left and top edges. A width of 190 fills an A4
    // page between margins of 10 mm on each side.
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(QColor(30, 70, 140));
    report.Title = "Relação de Clientes";
    report.pageHeader.height = 22;
    ReportItem image;
    image.name = "QRImage1";
    image.kind = ItemKind::Image;
    image.rect = QRectF(0, 0, 36, 18);
    image.image = logo;
    report.pageHeader.items.push_back(image);
    report.pageHeader.items.push_back(ReportItem::Label("QRLabel1", "Relação de Clientes",
                                                        QRectF(40, 4, 150, 8), {"DejaVu Sans", 14},
                                                        Align::Right));
    report.pageHeader.items.push_back(ReportItem::Line("QRShape1", QRectF(0, 20, 190, 0)));
    report.columnHeader.height = 7;
    report.columnHeader.color = QColor(220, 220, 220);
    ReportFont bold{"DejaVu Sans", 9, true};
    report.columnHeader.items = {
        ReportItem::Label("hCliente", "Cliente", QRectF(1, 1, 100, 5), bold),
        ReportItem::Label("hUF", "UF", QRectF(105, 1, 15, 5), bold),
        ReportItem::Label("hValor", "Valor", QRectF(140, 1, 48, 5), bold, Align::Right)};
    report.detail.height = 6;
    report.detail.alternateColor = QColor(235, 242, 250);
    report.detail.items = {
        ReportItem::Field("CLIENTE", "CLIENTE", QRectF(1, 1, 100, 5)),
        ReportItem::Field("UF", "UF", QRectF(105, 1, 15, 5)),
        ReportItem::Field("VALOR", "VALOR", QRectF(140, 1, 48, 5), {}, Align::Right)};
    report.pageFooter.height = 10;
    report.pageFooter.items.push_back(ReportItem::Line("ShapeRodape", QRectF(0, 1, 190, 0)));
    report.pageFooter.items.push_back(ReportItem::Label("QRLabel4", "KAPRO - Sistemas Corporativos",
                                                        QRectF(0, 3, 80, 5), {"DejaVu Sans", 8}));
    // Items for dates and page numbers are made as labels and then given another kind; the label's
    // text stays as the caption before the value.
    ReportItem date =
        ReportItem::Label("QRSysData1", "Emissão: ", QRectF(80, 3, 60, 5), {"DejaVu Sans", 8});
    date.kind = ItemKind::PrintDate;
    ReportItem page = ReportItem::Label("QRSysData2", "Página: ", QRectF(150, 3, 40, 5),
                                        {"DejaVu Sans", 8}, Align::Right);
    page.kind = ItemKind::PageNumber;
    report.pageFooter.items.push_back(date);
    report.pageFooter.items.push_back(page);
    report.SetRows(&rows);
  }

  // Starts from a field on VALOR and turns it into a total. A count prints as a whole number, a
  // sum or an average with two decimals. For another source the caller changes `field` afterwards.
  ReportItem Summary(std::string name, SummaryKind kind, double left) {
    ReportItem item =
        ReportItem::Field(std::move(name), "VALOR", QRectF(left, 1, 40, 5), {}, Align::Right);
    item.kind = ItemKind::Summary;
    item.summary = kind;
    item.format = kind == SummaryKind::Count ? "" : ",0.00";
    return item;
  }

  // The order of these members matters: scopedEnv refers to env, rows to table, and report holds a
  // pointer to rows. Members are destroyed in reverse, so each goes before what it refers to.
  fs::path dir;
  ui::FixedEnvironment env;
  ui::ScopedEnvironment scopedEnv{env};
  data::MemTable table;
  DataSetRows rows{table};
  BandReport report;
};

TEST_F(ReportTest, ListReportRendersToPdfWithTitleHeaderRowsAndPageFooters) {
  // Seventy rows of 6 mm take 420 mm: too much for one A4 page beside the header and footer, and
  // little enough for two.
  for (int i = 1; i <= 70; ++i)
    AddRow("Frigorífico Cliente " + std::to_string(i), i % 2 ? "SP" : "MG", i * 1000.5);
  BuildListReport();
  // The total in "Folha 1 de 2" is known only after the last page has been laid out, so this item
  // checks that the first page receives it too.
  ReportItem folha = ReportItem::Label("Folha", "Folha ", QRectF(120, 3, 30, 5));
  folha.kind = ItemKind::PageOfPages;
  report.pageFooter.items.push_back(folha);
  const fs::path pdf = dir / "lista.pdf";
  const int pages = WritePdf(report, pdf.string());
  ASSERT_EQ(pages, 2);
  EXPECT_EQ(PdfPages(pdf), 2);
  const std::string text = PdfText(pdf);
  // The blank after "Cliente 1" keeps the search from being met by clients 10 to 19. The last
  // row's value is 70 * 1000.5 = 70035.
  for (const char* expected :
       {"Relação de Clientes", "Cliente", "Valor", "Frigorífico Cliente 1 ", "1.000,50",
        "Frigorífico Cliente 70", "70.035,00", "KAPRO - Sistemas Corporativos",
        "Emissão: 14/03/2026 09:30:00", "Página: 1", "Página: 2", "Folha 1 de 2", "Folha 2 de 2"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // Column heads repeat on the second page; the title band of the header does too.
  EXPECT_NE(report.Pages()[1].Text().find("Cliente\nUF\nValor"), std::string::npos);

  // A picture of the first page, to look at.
  const fs::path png =
      std::filesystem::path(PastaTemporariaPrivada()) / "kapro-list-report-page1.png";
  WritePagePng(report, 0, png.string(), 100);
  QImage image(QString::fromStdString(png.string()));
  // At 100 dots per inch an A4 width of 210 mm is 210 / 25.4 * 100 = 826.8, rounded to 827 pixels.
  // Pixel 20 is about 5 mm from the edge, inside the 10 mm margin, so it must be white.
  ASSERT_EQ(image.width(), 827);
  EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
}

TEST_F(ReportTest, GroupsBreakPagesAndSumCountAndAverageByGroupAndReport) {
  AddRow("A1", "MG", 10);
  AddRow("A2", "MG", 20);
  AddRow("B1", "SP", 5);
  AddRow("B2", "SP", 0);
  // Added by hand because AddRow would set VALOR, and this row needs it Null.
  table.Append();
  table.FieldByName("CLIENTE").SetAsString("B3");
  table.FieldByName("UF").SetAsString("SP");
  table.Post();  // VALOR Null: counted, not summed nor averaged
  BuildListReport();
  ReportGroup group;
  group.field = "UF";
  group.NewPage = true;
  group.header.height = 6;
  group.header.items.push_back(ReportItem::Field("gUF", "UF", QRectF(0, 1, 40, 5)));
  group.footer.height = 6;
  group.footer.items = {Summary("sum", SummaryKind::Sum, 0),
                        Summary("count", SummaryKind::Count, 50),
                        Summary("avg", SummaryKind::Average, 100),
                        ReportItem::Field("fUF", "CLIENTE", QRectF(150, 1, 30, 5))};
  report.groups.push_back(group);
  // The same kind of item in the detail band shows the count so far. It starts again with each
  // group: 1, 2 for MG, then 1, 2, 3 for SP.
  report.detail.items.push_back(Summary("item", SummaryKind::Count, 160));  // running count
  report.summary.height = 6;
  report.summary.items = {Summary("total", SummaryKind::Sum, 0),
                          Summary("rows", SummaryKind::Count, 50)};

  // Prepare returns the number of pages; two groups that each start a page give 2.
  ASSERT_EQ(report.Prepare(), 2);
  const std::string first = report.Pages()[0].Text();
  const std::string second = report.Pages()[1].Text();
  // The footer's field shows the group's last row, not the next group's first.
  EXPECT_NE(first.find("MG\nA1\nMG\n10,00\n1\nA2\nMG\n20,00\n2\n30,00\n2\n15,00\nA2\n"),
            std::string::npos)
      << first;
  EXPECT_EQ(first.find("SP"), std::string::npos);
  // For SP the sum is 5 + 0 = 5,00 over 3 rows, and the average is 5 / 2 = 2,50 because the Null
  // is left out. B3 has no line for its value, so its running count follows SP directly. The
  // report's totals come last: 10 + 20 + 5 = 35,00 and 5 rows.
  EXPECT_NE(
      second.find("SP\nB1\nSP\n5,00\n1\nB2\nSP\n0,00\n2\nB3\nSP\n3\n5,00\n3\n2,50\nB3\n35,00\n5\n"),
      std::string::npos)
      << second;
}

TEST_F(ReportTest, HooksHideBandsAndDrivePageBreaksBetweenGroups) {
  // Two orders per page: the header's after-print hook counts orders and asks for a page
  // break before the third, as the order prints do.
  for (const char* uf : {"AC", "AL", "AM", "BA", "CE"}) {
    AddRow(std::string("Pedido ") + uf, uf, 1);
    AddRow(std::string("Oculto ") + uf, uf, 2);
  }
  BuildListReport();
  ReportGroup group;
  group.field = "UF";
  group.header.height = 6;
  group.header.items.push_back(ReportItem::Field("gUF", "UF", QRectF(0, 1, 40, 5)));
  report.groups.push_back(group);
  int onPage = 1;
  // Restores the starting state at each Prepare. The first run ends with onPage at 2, so without
  // this a second run would break after its first order.
  report.BeforePrint = [&](BandReport& r) {
    onPage = 1;
    r.groups[0].NewPage = false;
  };
  // push_back copied the group, so the hook is set on the copy the report holds. From 1, AC makes
  // onPage 2 and AL makes it 3, which sets NewPage for the next group and starts again at 1. AM
  // then clears NewPage, BA sets it, and CE opens the third page.
  report.groups[0].header.AfterPrint = [&](Band&) {
    ++onPage;
    report.groups[0].NewPage = onPage == 3;
    if (onPage == 3) onPage = 1;
  };
  // The hook runs for each row before its band prints, and rows already stands on that row.
  // Visible must be set both ways, as the band is reused for the next row.
  report.detail.BeforePrint = [&](Band& band) {
    band.Visible = rows.Text("CLIENTE").rfind("Oculto", 0) != 0;
  };

  ASSERT_EQ(report.Prepare(), 3);
  EXPECT_EQ(report.Pages()[0].Text().find("Oculto"), std::string::npos);
  EXPECT_NE(report.Pages()[0].Text().find("Pedido AL"), std::string::npos);
  EXPECT_NE(report.Pages()[1].Text().find("Pedido AM"), std::string::npos);
  EXPECT_NE(report.Pages()[2].Text().find("Pedido CE\n"), std::string::npos);
  EXPECT_EQ(report.Prepare(), 3) << "a second run starts over";
}

TEST_F(ReportTest, SubReportPrintsTheDetailsOfEachRowWithTheirTotals) {
  AddRow("Pedido 1", "SP", 0);
  AddRow("Pedido 2", "MG", 0);
  AddRow("Pedido 3", "RJ", 0);
  data::MemTable items;
  items.AddFieldDef("UF", data::FieldType::String, 2);
  items.AddFieldDef("PRODUTO", data::FieldType::String, 20);
  items.AddFieldDef("QTDE", data::FieldType::Float);
  items.CreateDataSet();
  for (auto [uf, produto, qtde] :
       {std::tuple{"SP", "Picanha", 2.0}, std::tuple{"SP", "Alcatra", 3.0},
        std::tuple{"MG", "Cupim", 4.0}}) {
    items.Append();
    items.FieldByName("UF").SetAsString(uf);
    items.FieldByName("PRODUTO").SetAsString(produto);
    items.FieldByName("QTDE").SetAsFloat(qtde);
    items.Post();
  }
  DataSetRows itemRows(items);
  BuildListReport();
  // The order's items, as the order prints reopen them for each order.
  report.detail.BeforePrint = [&](Band&) {
    // Runs before the order's own band prints, so the filter is in place when the sub-report
    // starts to read its rows: "UF = 'SP'" leaves Picanha and Alcatra.
    items.SetFilter("UF = '" + rows.Text("UF") + "'");
    items.SetFiltered(true);
  };
  report.subReport.rows = &itemRows;
  report.subReport.detail.height = 5;
  report.subReport.detail.items = {ReportItem::Field("PRODUTO", "PRODUTO", QRectF(10, 0, 60, 5)),
                                   Summary("n", SummaryKind::Count, 80)};
  report.subReport.footer.height = 6;
  report.subReport.footer.items = {Summary("total", SummaryKind::Sum, 0)};
  // Summary binds its item to VALOR, which the items table doesn't have, so the copy in the band
  // is pointed at QTDE.
  report.subReport.footer.items[0].field = "QTDE";

  ASSERT_EQ(report.Prepare(), 1);
  const std::string text = report.Pages()[0].Text();
  // The count and the sum start again for each order: 2 + 3 = 5,00, then 4,00. RJ has no items, so
  // neither a detail nor a footer prints for it, and the page footer's KAPRO follows its own row
  // at once.
  EXPECT_NE(
      text.find(
          "Pedido 1\nSP\n0,00\nPicanha\n1\nAlcatra\n2\n5,00\nPedido 2\nMG\n0,00\nCupim\n1\n4,00\n"
          "Pedido 3\nRJ\n0,00\nKAPRO"),
      std::string::npos)
      << text;
}

// A summary band set to start a page prints on a page of its own with its closing rows after
// it; hidden by its hook, it adds no page.
TEST_F(ReportTest, SummaryOnItsOwnPageWithClosingRows) {
  AddRow("Pedido 1", "SP", 0);
  data::MemTable lotes;
  lotes.AddFieldDef("LOTE", data::FieldType::String, 10);
  lotes.CreateDataSet();
  for (const char* lote : {"L-114", "L-115"}) {
    lotes.Append();
    lotes.FieldByName("LOTE").SetAsString(lote);
    lotes.Post();
  }
  DataSetRows loteRows(lotes);
  // The bands are set by hand rather than by BuildListReport, so a page's Text holds these rows
  // and nothing from headers or footers.
  report.SetRows(&rows);
  report.detail.height = 5;
  report.detail.items = {ReportItem::Field("CLIENTE", "CLIENTE", QRectF(0, 0, 60, 5))};
  report.summary.height = 6;
  report.summary.items = {ReportItem::Label("titulo", "Lotes", QRectF(0, 0, 60, 5))};
  bool mostra = true;
  // NewPage is set even when the band is hidden, which is what the second Prepare tests: the
  // request for a page must not count without a visible band.
  report.summary.BeforePrint = [&mostra](Band& b) {
    b.Visible = mostra;
    b.NewPage = true;
  };
  report.summaryReport.rows = &loteRows;
  report.summaryReport.detail.height = 5;
  report.summaryReport.detail.items = {ReportItem::Field("LOTE", "LOTE", QRectF(0, 0, 40, 5))};

  ASSERT_EQ(report.Prepare(), 2);
  EXPECT_EQ(report.Pages()[0].Text(), "Pedido 1\n");
  EXPECT_EQ(report.Pages()[1].Text(), "Lotes\nL-114\nL-115\n");
  mostra = false;
  // The closing rows are removed as well, so nothing is left to print after the hidden summary.
  // Delete moves on to a neighbouring row, so the loop ends when the table is empty.
  lotes.First();
  while (!lotes.IsEmpty()) lotes.Delete();
  ASSERT_EQ(report.Prepare(), 1);
  EXPECT_EQ(report.Pages()[0].Text(), "Pedido 1\n");
}

TEST_F(ReportTest, WordWrappedFieldStretchesItsBand) {
  std::string longText;
  // Sixty times 10 characters make 600, far more than one line of a 100 mm item can take.
  for (int i = 0; i < 60; ++i) longText += "descrição ";
  AddRow(longText, "SP", 1);
  AddRow("Curta", "SP", 1);
  BuildListReport();
  report.detail.items[0].wordWrap = true;
  ASSERT_EQ(report.Prepare(), 1);
  std::vector<double> tops;
  for (const PageOp& op : report.Pages()[0].ops)
    if (op.text == "Curta") tops.push_back(op.rect.top());
  // In a plain band "Curta" would start at 10 (top margin) + 22 + 7 + 6 + 1 (the item's offset) =
  // 46 mm. The check asks for more than 50, so the first row must have grown by over 4 mm.
  ASSERT_EQ(tops.size(), 1u);
  // Header 22 + column header 7 + stretched band (more than the 6 mm of a plain row).
  EXPECT_GT(tops[0], 10 + 22 + 7 + 6 + 1 + 4);
}

// A number, a total or a caption wider than its item prints whole, its item growing away from
// its alignment (here to the left, the amounts being right-aligned); a caption a little too
// wide prints smaller in its item instead; a text field wider than its item keeps its
// beginning and is cut at the item's right edge.
TEST_F(ReportTest, TextsWiderThanTheirItemsNeverLoseTheirBeginning) {
  // The number prints as "101.006,00", too wide for the 10 mm items set up below.
  AddRow("Frigorífico Cliente de Nome Muito Comprido", "SP", 101006);
  const ReportFont negrito{"DejaVu Sans", 9, true};
  report.columnHeader.height = 6;
  report.columnHeader.items = {
      ReportItem::Label("hValor", "Valor Atualizado", QRectF(120, 0, 10, 5), negrito, Align::Right),
      ReportItem::Label("hAtualizado", "Vr. Atualizado", QRectF(90, 0, 20, 5),
                        {"DejaVu Sans", 8, true}, Align::Right)};
  report.detail.height = 6;
  report.detail.items = {
      ReportItem::Field("CLIENTE", "CLIENTE", QRectF(0, 0, 30, 5), {}, Align::Right),
      ReportItem::Field("VALOR", "VALOR", QRectF(120, 0, 10, 5), {}, Align::Right)};
  report.summary.height = 6;
  ReportItem total = Summary("soma", SummaryKind::Sum, 120);
  total.rect = QRectF(120, 0, 10, 5);
  total.font = negrito;
  report.summary.items = {total};
  report.SetRows(&rows);
  ASSERT_EQ(report.Prepare(), 1);
  // Indexing by name works because one data row gives each item a single operation; with more rows
  // the later ones would replace the earlier.
  std::map<std::string, PageOp> ops;
  for (const PageOp& op : report.Pages()[0].ops) ops[op.name] = op;

  const QImage pagina = report.PageImage(0, 300);
  // Pixels per millimetre at 300 dots per inch, about 11.8; it must match the resolution given to
  // PageImage.
  const double px = 300 / 25.4;
  // Dark pixels of the page between two horizontal positions, over the height of `op`.
  const auto tinta = [&](const PageOp& op, double de, double ate) {
    int escuros = 0;
    for (int y = static_cast<int>(op.rect.top() * px); y < op.rect.bottom() * px; ++y)
      for (int x = static_cast<int>(de * px); x < ate * px; ++x)
        if (qGray(pagina.pixel(x, y)) < 128) ++escuros;
    return escuros;
  };
  const double celula = 10 + 120;  // the items' left edge on the page
  // The right edge must stay at 130 + 10 = 140 mm while the rectangle grows to the left until it
  // holds the text; 1e-9 allows for rounding. Ink to the left of 130 mm shows that the text was
  // really drawn there and not cut at the old edge.
  for (const char* nome : {"hValor", "VALOR", "soma"}) {
    SCOPED_TRACE(nome);
    const PageOp& op = ops.at(nome);
    EXPECT_DOUBLE_EQ(op.rect.right(), celula + 10);
    EXPECT_GE(op.rect.width() + 1e-9, TextWidth(op.text, op.font));
    EXPECT_GT(tinta(op, op.rect.left(), celula), 0);
  }
  EXPECT_EQ(ops.at("VALOR").text, "101.006,00");
  EXPECT_EQ(ops.at("soma").text, "101.006,00");
  EXPECT_EQ(ops.at("hValor").text, "Valor Atualizado");

  const PageOp& atualizado = ops.at("hAtualizado");
  // The item keeps its place and width, 10 + 90 = 100 mm and 20 mm wide. The top is compared with
  // itself, so it plays no part. The font shrinks from 8 points, but not below 6.
  EXPECT_EQ(atualizado.rect, QRectF(100, atualizado.rect.top(), 20, 5));
  EXPECT_LT(atualizado.font.points, 8);
  EXPECT_GE(atualizado.font.points, 6);
  EXPECT_LE(TextWidth(atualizado.text, atualizado.font), 20);

  const PageOp& cliente = ops.at("CLIENTE");
  EXPECT_EQ(cliente.rect, QRectF(10, cliente.rect.top(), 30, 5));
  // The item asks for right alignment, but a text that overflows is turned to the left so that its
  // beginning shows.
  EXPECT_EQ(cliente.align, Align::Left);
  EXPECT_TRUE(cliente.clip);
  // The item ends at 40 mm. The strip from 40.5 to 70 mm must hold no ink; half a millimetre is
  // left for the edge itself.
  EXPECT_EQ(tinta(cliente, 10 + 30 + 0.5, 10 + 60), 0);
}

TEST_F(ReportTest, PrintGoesThroughTheDialogAndACancelPrintsNothing) {
  AddRow("Cliente", "SP", 1);
  BuildListReport();
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped(dialogs);
  const fs::path out = dir / "impressora.pdf";

  // Answers are set before the call that uses them, and an empty one stands for the user's cancel.
  dialogs.AnswerPrint(std::nullopt);
  EXPECT_FALSE(PrintReport(report));
  EXPECT_FALSE(fs::exists(out));

  ui::PrintSettings chosen;
  // A printer given as a file path writes there, so the test can read what was printed.
  chosen.printer = out.string();
  dialogs.AnswerPrint(chosen);
  EXPECT_TRUE(PrintReport(report));
  ASSERT_EQ(dialogs.All().size(), 2u);
  // The second dialog carries the last page of the report, 1, so the pages were laid out before it
  // opened.
  EXPECT_EQ(dialogs.All()[1].print.toPage, 1);
  EXPECT_NE(PdfText(out).find("Página: 1"), std::string::npos);
}

TEST_F(ReportTest, OutputFailuresAndEmptyReports) {
  BuildListReport();
  const fs::path pdf = dir / "vazio.pdf";
  // No rows means no pages, even though the header and footer bands are set up; the result is 0
  // and no file is made.
  EXPECT_EQ(WritePdf(report, pdf.string()), 0);
  EXPECT_FALSE(fs::exists(pdf)) << "a report without rows writes nothing";

  AddRow("Cliente", "SP", 1);
  const std::string missing = (dir / "nao-existe" / "x.pdf").string();
  try {
    WritePdf(report, missing);
    FAIL() << "no error";
  } catch (const Exception& e) {
    // Only the beginning is compared: what follows the path is shown in the failure text but not
    // fixed.
    EXPECT_EQ(e.Message().rfind("Não foi possível gravar o arquivo " + missing, 0), 0u)
        << e.Message();
  }
  // PrintPages is handed a report whose pages are already laid out, so Prepare comes first.
  report.Prepare();
  try {
    PrintPages(report, "fila-que-nao-existe");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Impressora não encontrada: fila-que-nao-existe");
  }
}

}  // namespace
}  // namespace kapro::print
