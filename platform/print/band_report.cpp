#include "platform/print/band_report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>

#include "core/exceptions.h"
#include "core/format.h"
#include "platform/ui/environment.h"

namespace kapro::print {

namespace {

// Fonts are measured at this resolution when bands stretch to wrapped texts.
constexpr double kMeasureDpi = 720;

QFont MakeFont(const ReportFont& f, double dpi) {
  QFont font(QString::fromStdString(f.family));
  font.setPixelSize(std::max(1, static_cast<int>(f.points * dpi / 72.0 + 0.5)));
  font.setBold(f.bold);
  font.setItalic(f.italic);
  // No ligatures: the texts of a PDF stay searchable and copyable letter by letter.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

int TextFlags(Align align, bool wrap, bool clip = true) {
  int flags = Qt::AlignTop;
  flags |= align == Align::Right ? Qt::AlignRight
                                 : (align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
  if (wrap) flags |= Qt::TextWordWrap;
  if (!clip) flags |= Qt::TextDontClip;
  return flags;
}

// Height in millimetres of `text` wrapped to `width` millimetres.
double WrappedHeight(const std::string& text, const ReportFont& font, double width) {
  const double pxPerMm = kMeasureDpi / 25.4;
  QFontMetricsF metrics(MakeFont(font, kMeasureDpi));
  QRectF bounds = metrics.boundingRect(QRectF(0, 0, width * pxPerMm, 1e7),
                                       TextFlags(Align::Left, true), QString::fromStdString(text));
  return bounds.height() / pxPerMm;
}

// A value that prints as a number or a date.
bool NumberOrDate(const Variant& value) {
  switch (value.Type()) {
    case VarType::Integer:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Date:
      return true;
    default:
      return false;
  }
}

// A caption may print this much smaller to fit its item before the item grows.
constexpr double kLeastCaptionScale = 0.75;

// A one-line text wider than its item: a caption prints a little smaller when that makes it
// fit, else its item grows away from its alignment, as the item of a number, date or total
// does, so the text prints whole; a text field keeps its beginning and is cut at the right.
void FitText(PageOp& op, bool whole) {
  if (op.wordWrap || op.text.empty()) return;
  const double width = TextWidth(op.text, op.font);
  if (width <= op.rect.width()) return;
  if (!whole) {
    op.align = Align::Left;
    op.clip = true;
    return;
  }
  if (op.kind == ItemKind::Label && op.rect.width() >= width * kLeastCaptionScale) {
    ReportFont smaller = op.font;
    smaller.points = std::floor(op.font.points * op.rect.width() / width * 10) / 10;
    if (TextWidth(op.text, smaller) <= op.rect.width()) {
      op.font = smaller;
      return;
    }
  }
  const double extra = TextWidth(op.text, op.font) - op.rect.width();
  switch (op.align) {
    case Align::Right:
      op.rect.setLeft(op.rect.left() - extra);
      break;
    case Align::Center:
      op.rect.adjust(-extra / 2, 0, extra / 2, 0);
      break;
    case Align::Left:
      op.rect.setRight(op.rect.right() + extra);
      break;
  }
}

struct Accumulator {
  double sum = 0;
  int count = 0;
  int values = 0;  // non-Null values (average)
};

}  // namespace

double TextWidth(const std::string& text, const ReportFont& font) {
  QFontMetricsF metrics(MakeFont(font, kMeasureDpi));
  return metrics.horizontalAdvance(QString::fromStdString(text)) / (kMeasureDpi / 25.4);
}

ReportItem ReportItem::Label(std::string name, std::string text, QRectF rect, ReportFont font,
                             Align align) {
  ReportItem item;
  item.name = std::move(name);
  item.text = std::move(text);
  item.rect = rect;
  item.font = font;
  item.align = align;
  return item;
}

ReportItem ReportItem::Field(std::string name, std::string field, QRectF rect, ReportFont font,
                             Align align) {
  ReportItem item = Label(std::move(name), {}, rect, font, align);
  item.kind = ItemKind::Field;
  item.field = std::move(field);
  return item;
}

ReportItem ReportItem::Line(std::string name, QRectF rect) {
  ReportItem item;
  item.name = std::move(name);
  item.kind = ItemKind::Line;
  item.rect = rect;
  return item;
}

ReportItem& Band::Item(const std::string& itemName) {
  for (ReportItem& item : items)
    if (item.name == itemName) return item;
  throw Exception("Item '" + itemName + "' não existe na faixa '" + name + "'");
}

std::string ReportPage::Text() const {
  std::string text;
  for (const PageOp& op : ops)
    if (!op.text.empty()) text += op.text + "\n";
  return text;
}

// The fields a group footer prints, as the group's last row held them: the footer is drawn
// once the cursor has moved to the next group's first row.
class RowSnapshot : public RowSource {
 public:
  void Take(const RowSource& rows, const std::vector<std::string>& fields) {
    for (const std::string& field : fields) values_[field] = {rows.Value(field), rows.Text(field)};
  }
  void First() override {}
  void Next() override {}
  bool Eof() const override { return values_.empty(); }
  Variant Value(const std::string& field) const override {
    auto found = values_.find(field);
    return found == values_.end() ? Variant::Null() : found->second.first;
  }
  std::string Text(const std::string& field) const override {
    auto found = values_.find(field);
    return found == values_.end() ? std::string() : found->second.second;
  }

 private:
  std::map<std::string, std::pair<Variant, std::string>> values_;
};

// One run of the layout: pages, the vertical position, group keys and summaries.
class BandReport::Layout {
 public:
  explicit Layout(BandReport& report)
      : r_(report), rows_(*report.rows_), source_(&rows_), printDate_(ui::Env().Now()) {
    for (const ReportGroup& group : r_.groups)
      for (const ReportItem& item : group.footer.items)
        if (item.kind == ItemKind::Field) footerFields_.push_back(item.field);
  }

  void Run() {
    StartPage();
    std::vector<std::string> keys(r_.groups.size());
    bool firstRow = true;
    for (rows_.First(); !rows_.Eof(); rows_.Next()) {
      size_t changed = r_.groups.size();
      for (size_t g = 0; g < r_.groups.size(); ++g) {
        std::string key = rows_.Value(r_.groups[g].field).AsString();
        if (firstRow || key != keys[g]) {
          changed = g;
          break;
        }
      }
      if (!firstRow) CloseGroups(changed);
      for (size_t g = changed; g < r_.groups.size(); ++g) {
        keys[g] = rows_.Value(r_.groups[g].field).AsString();
        if (r_.groups[g].NewPage && !firstRow && !PageEmpty()) NewPage();
        ResetSummaries(r_.groups[g].footer);
        if (g + 1 == r_.groups.size()) ResetSummaries(r_.detail);
        Emit(r_.groups[g].header);
      }
      firstRow = false;
      Accumulate(rows_, {&r_.detail, &r_.summary, &r_.pageFooter}, true);
      Emit(r_.detail, detailCount_++ % 2 == 1);
      if (r_.subReport.rows) RunSubReport(r_.subReport);
      if (!footerFields_.empty()) lastRow_.Take(rows_, footerFields_);
    }
    CloseGroups(0);
    Emit(r_.summary);
    if (r_.summaryReport.rows) RunSubReport(r_.summaryReport);
    EndPage();
  }

 private:
  void CloseGroups(size_t from) {
    RowSource* source = std::exchange(source_, &lastRow_);
    for (size_t g = r_.groups.size(); g-- > from;) Emit(r_.groups[g].footer);
    source_ = source;
  }

  double Bottom() const {
    return r_.pageHeight - r_.marginBottom - std::max(0.0, r_.pageFooter.height);
  }

  bool PageEmpty() const { return y_ <= bodyTop_; }

  // The sub-report's rows for the master row just printed: header, one detail band per row,
  // footer with the sums of these rows.
  void RunSubReport(SubReport& sub) {
    RowSource* master = source_;
    sub.rows->First();
    if (sub.rows->Eof()) return;
    ResetSummaries(sub.detail);
    ResetSummaries(sub.footer);
    Emit(sub.header);
    source_ = sub.rows;
    int count = 0;
    for (; !sub.rows->Eof(); sub.rows->Next()) {
      Accumulate(*sub.rows, {&sub.detail, &sub.footer}, false);
      Emit(sub.detail, count++ % 2 == 1);
    }
    source_ = master;
    Emit(sub.footer);
  }

  void StartPage() {
    RowSource* source = std::exchange(source_, &rows_);
    StartPageBands();
    source_ = source;
  }

  void StartPageBands() {
    r_.pages_.emplace_back();
    y_ = r_.marginTop;
    Place(r_.pageHeader, false);
    if (r_.pages_.size() == 1) Place(r_.title, false);
    Place(r_.columnHeader, false);
    bodyTop_ = y_;
  }

  void EndPage() {
    RowSource* source = std::exchange(source_, &rows_);
    y_ = Bottom();
    Place(r_.pageFooter, false);
    source_ = source;
  }

  void NewPage() {
    EndPage();
    StartPage();
  }

  // A body band: it moves to a new page when it does not fit on this one.
  void Emit(Band& band, bool alternate = false) {
    band.Visible = true;
    if (band.BeforePrint) band.BeforePrint(band);
    if (!band.Visible || band.Empty()) return;
    if ((band.NewPage || y_ + Height(band) > Bottom()) && !PageEmpty()) NewPage();
    Draw(band, alternate);
    if (band.AfterPrint) band.AfterPrint(band);
  }

  // A page band: printed where the page stands, hooks included.
  void Place(Band& band, bool alternate) {
    band.Visible = true;
    if (band.BeforePrint) band.BeforePrint(band);
    if (!band.Visible || band.Empty()) return;
    Draw(band, alternate);
    if (band.AfterPrint) band.AfterPrint(band);
  }

  double Height(const Band& band) const {
    double height = band.height;
    for (const ReportItem& item : band.items)
      if (item.visible && item.wordWrap)
        height = std::max(
            height, item.rect.top() + WrappedHeight(Resolve(item), item.font, item.rect.width()));
    return height;
  }

  void Draw(const Band& band, bool alternate) {
    ReportPage& page = r_.pages_.back();
    const double height = Height(band);
    const QColor background =
        alternate && band.alternateColor.isValid() ? band.alternateColor : band.color;
    if (background.isValid()) {
      PageOp fill;
      fill.kind = ItemKind::Frame;
      fill.fill = true;
      fill.rect = QRectF(r_.marginLeft, y_, r_.BandWidth(), height);
      fill.color = background;
      page.ops.push_back(fill);
    }
    for (const ReportItem& item : band.items) {
      if (!item.visible) continue;
      PageOp op;
      op.kind = item.kind;
      op.name = item.name;
      op.rect = item.rect.translated(r_.marginLeft, y_);
      if (item.wordWrap) op.rect.setHeight(height - item.rect.top());
      op.text = Resolve(item);
      op.align = item.align;
      op.font = item.font;
      op.color = item.color;
      op.wordWrap = item.wordWrap;
      op.image = item.image;
      FitText(op, item.kind != ItemKind::Field || !item.format.empty() ||
                      NumberOrDate(source_->Value(item.field)));
      page.ops.push_back(std::move(op));
    }
    y_ += height;
  }

  std::string FormatValue(const Variant& value, const std::string& format) const {
    if (value.IsNullOrEmpty()) return {};
    if (value.Type() == VarType::Date) return FormatDateTime(format, value.AsDateTime());
    return FormatFloat(format, value.AsFloat());
  }

  std::string Resolve(const ReportItem& item) const {
    switch (item.kind) {
      case ItemKind::Label:
        return item.text;
      case ItemKind::Field:
        if (item.format.empty()) return source_->Text(item.field);
        return FormatValue(source_->Value(item.field), item.format);
      case ItemKind::Summary:
        return SummaryText(item);
      case ItemKind::PageNumber:
        return item.text + std::to_string(r_.pages_.size());
      case ItemKind::PageOfPages:  // the count is appended once every page is laid out
        return item.text + std::to_string(r_.pages_.size()) +
               (item.format.empty() ? " de " : item.format);
      case ItemKind::PrintDate:
        return item.text + (item.format.empty() ? DateTimeToStr(printDate_)
                                                : FormatDateTime(item.format, printDate_));
      case ItemKind::Line:
      case ItemKind::Image:
      case ItemKind::Frame:
        break;
    }
    return {};
  }

  std::string SummaryText(const ReportItem& item) const {
    auto found = sums_.find(&item);
    const Accumulator acc = found == sums_.end() ? Accumulator{} : found->second;
    const std::string mask = item.format.empty() ? ",0.##" : item.format;
    switch (item.summary) {
      case SummaryKind::Count:
        return FormatFloat(item.format.empty() ? ",0" : item.format, acc.count);
      case SummaryKind::Average:
        return acc.values == 0 ? std::string() : FormatFloat(mask, acc.sum / acc.values);
      case SummaryKind::Sum:
        break;
    }
    return FormatFloat(mask, acc.sum);
  }

  void ResetSummaries(const Band& band) {
    for (const ReportItem& item : band.items)
      if (item.kind == ItemKind::Summary) sums_[&item] = {};
  }

  // Adds the current row of `rows` to the summaries of `bands` (and of the group footers when
  // `groups`).
  void Accumulate(const RowSource& rows, std::initializer_list<const Band*> bands, bool groups) {
    auto add = [this, &rows](const Band& band) {
      for (const ReportItem& item : band.items) {
        if (item.kind != ItemKind::Summary) continue;
        Accumulator& acc = sums_[&item];
        ++acc.count;
        if (item.summary == SummaryKind::Count) continue;
        Variant value = rows.Value(item.field);
        if (value.IsNullOrEmpty()) continue;
        acc.sum += value.AsFloat();
        ++acc.values;
      }
    };
    if (groups)
      for (const ReportGroup& group : r_.groups) add(group.footer);
    for (const Band* band : bands) add(*band);
  }

  BandReport& r_;
  RowSource& rows_;
  RowSource* source_;  // the rows the fields read: the report's, the sub-report's, the snapshot
  std::vector<std::string> footerFields_;
  RowSnapshot lastRow_;
  TDateTime printDate_;
  double y_ = 0;
  double bodyTop_ = 0;
  int detailCount_ = 0;
  std::map<const ReportItem*, Accumulator> sums_;
};

BandReport::BandReport() {
  title.name = "Title";
  pageHeader.name = "PageHeader";
  columnHeader.name = "ColumnHeader";
  detail.name = "Detail";
  summary.name = "Summary";
  pageFooter.name = "PageFooter";
}

BandReport::~BandReport() = default;

void BandReport::SetLandscape(bool landscape) {
  if (landscape != Landscape()) std::swap(pageWidth, pageHeight);
}

int BandReport::Prepare() {
  pages_.clear();
  if (BeforePrint) BeforePrint(*this);
  if (!rows_) return 0;
  rows_->First();
  if (rows_->Eof()) return 0;
  Layout(*this).Run();
  const std::string count = std::to_string(pages_.size());
  for (ReportPage& page : pages_)
    for (PageOp& op : page.ops)
      if (op.kind == ItemKind::PageOfPages) op.text += count;
  return PageCount();
}

void BandReport::PaintPage(int index, QPainter& painter, double dpi) const {
  const double k = dpi / 25.4;
  auto device = [k](const QRectF& mm) {
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
  };
  painter.save();
  for (const PageOp& op : pages_.at(index).ops) {
    const QRectF rect = device(op.rect);
    switch (op.kind) {
      case ItemKind::Frame:
        if (op.fill) {
          painter.fillRect(rect, op.color);
        } else {
          painter.setPen(QPen(op.color, std::max(1.0, 0.25 * k)));
          painter.setBrush(Qt::NoBrush);
          painter.drawRect(rect);
        }
        break;
      case ItemKind::Line:
        painter.setPen(QPen(op.color, std::max(1.0, 0.25 * k)));
        painter.drawLine(rect.topLeft(),
                         rect.width() >= rect.height() ? rect.topRight() : rect.bottomLeft());
        break;
      case ItemKind::Image:
        if (!op.image.isNull()) painter.drawImage(rect, op.image);
        break;
      default:
        painter.setPen(op.color);
        painter.setFont(MakeFont(op.font, dpi));
        painter.drawText(rect, TextFlags(op.align, op.wordWrap, op.clip || op.wordWrap),
                         QString::fromStdString(op.text));
        break;
    }
  }
  painter.restore();
}

QImage BandReport::PageImage(int index, double dpi) const {
  const double k = dpi / 25.4;
  QImage image(static_cast<int>(pageWidth * k + 0.5), static_cast<int>(pageHeight * k + 0.5),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintPage(index, painter, dpi);
  return image;
}

}  // namespace kapro::print
