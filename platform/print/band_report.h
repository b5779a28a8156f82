#pragma once
// Band reports: a report is a set of bands (title, page header, column header, group headers
// and footers, detail, summary, page footer) holding items placed in millimetres. `Prepare`
// walks a row source and lays the bands out on pages; the pages are lists of drawing
// operations that paint on any device (PDF, printer, PNG, the preview window).
//
// - The title prints once, on the first page, after the page header; the column header
//   prints on every page after them.
// - A band whose `BeforePrint` hook clears `Visible` is skipped for that row; the flag is set
//   again before each print.
// - A group starts when its key changes (and at the first row); `NewPage` breaks the page
//   before every group but the first. Hooks may change `NewPage` while the report runs.
// - Summary items accumulate the rows since their group began (report scope in the summary
//   band and the page footer); in the detail band they are running values (a row count, a
//   running sum) that start again with the innermost group. Null values are skipped by sum
//   and average.
// - A report without rows has no pages.
// - A text never loses its beginning: a caption, a number, a date, a total or a page number
//   wider than its item prints whole, its item growing away from its alignment (a
//   right-aligned amount to the left, a left-aligned caption to the right); a caption first
//   prints up to a quarter smaller when that makes it fit. A text field wider than its item is
//   cut at the item's right edge.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/print/row_source.h"

class QPainter;

namespace kapro::print {

enum class Align { Left, Center, Right };
// PageOfPages: the prefix, the page's number, `format` (" de " when empty) and the page count.
enum class ItemKind {
  Label,
  Field,
  Summary,
  PageNumber,
  PageOfPages,
  PrintDate,
  Line,
  Image,
  Frame
};
enum class SummaryKind { Sum, Count, Average };

struct ReportFont {
  std::string family = "DejaVu Sans";
  double points = 9;
  bool bold = false;
  bool italic = false;
};

struct ReportItem {
  std::string name;
  ItemKind kind = ItemKind::Label;
  QRectF rect;       // millimetres from the band's top-left corner
  std::string text;  // Label: the caption; page numbers and PrintDate: a prefix ("Página: ")
  std::string field;
  std::string format;  // FormatFloat mask (summaries, numeric fields) or date picture
  SummaryKind summary = SummaryKind::Sum;
  Align align = Align::Left;
  ReportFont font;
  QColor color = Qt::black;
  bool wordWrap = false;  // stretches the band to the wrapped text
  bool visible = true;
  QImage image;

  static ReportItem Label(std::string name, std::string text, QRectF rect, ReportFont font = {},
                          Align align = Align::Left);
  static ReportItem Field(std::string name, std::string field, QRectF rect, ReportFont font = {},
                          Align align = Align::Left);
  static ReportItem Line(std::string name, QRectF rect);
};

struct Band {
  std::string name;
  double height = 0;  // millimetres
  std::vector<ReportItem> items;
  bool Visible = true;
  bool NewPage = false;   // a body band that starts a page of its own (hooks may set it)
  QColor color;           // background; invalid: none
  QColor alternateColor;  // detail: background of every second row
  std::function<void(Band&)> BeforePrint;
  std::function<void(Band&)> AfterPrint;

  ReportItem& Item(const std::string& itemName);
  bool Empty() const { return height <= 0; }
};

struct ReportGroup {
  std::string field;  // the group's key
  Band header;
  Band footer;
  bool NewPage = false;
};

// Rows printed under each row of the report (the items of an order): the master's detail
// band's hooks usually point `rows` at the current master row's details. Its fields read the
// sub-report's rows; its footer sums them.
struct SubReport {
  RowSource* rows = nullptr;
  Band header, detail, footer;
};

// One drawing operation of a laid-out page, in millimetres from the page's corner.
struct PageOp {
  ItemKind kind = ItemKind::Label;
  std::string name;  // the item's
  QRectF rect;
  std::string text;
  Align align = Align::Left;
  ReportFont font;
  QColor color;
  bool wordWrap = false;
  QImage image;
  bool fill = false;  // a band background
  bool clip = false;  // a text field cut at its right edge
};

// Width in millimetres of `text` on one line in `font`.
double TextWidth(const std::string& text, const ReportFont& font);

struct ReportPage {
  std::vector<PageOp> ops;
  std::string Text() const;  // the texts in drawing order, one per line
};

class BandReport {
 public:
  BandReport();
  // Reports are built as derived classes and handed around as BandReport.
  virtual ~BandReport();
  BandReport(const BandReport&) = delete;
  BandReport& operator=(const BandReport&) = delete;

  std::string Title;  // the job's name
  double pageWidth = 210, pageHeight = 297;
  double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
  void SetLandscape(bool landscape);
  bool Landscape() const { return pageWidth > pageHeight; }
  double BandWidth() const { return pageWidth - marginLeft - marginRight; }

  Band title, pageHeader, columnHeader, detail, summary, pageFooter;
  std::vector<ReportGroup> groups;
  SubReport subReport;
  // Rows printed once after the summary band (a closing list of the whole report).
  SubReport summaryReport;

  // Runs before the layout starts (labels filled from the caller's fields, the logo loaded).
  std::function<void(BandReport&)> BeforePrint;

  void SetRows(RowSource* rows) { rows_ = rows; }
  RowSource* Rows() const { return rows_; }

  // Lays the report out again; returns the number of pages.
  int Prepare();
  const std::vector<ReportPage>& Pages() const { return pages_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }

  // Paints page `index` (0-based) on a device of `dpi` dots per inch whose top-left corner is
  // the page's corner.
  void PaintPage(int index, QPainter& painter, double dpi) const;
  QImage PageImage(int index, double dpi) const;

 private:
  class Layout;
  RowSource* rows_ = nullptr;
  std::vector<ReportPage> pages_;
};

}  // namespace kapro::print
