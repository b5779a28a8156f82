/*
 * Shows a document page by page in a modal dialog and prints it on request. ShowPage picks a page
 * and hands its address to the view, which draws it from the runs of LineRuns. A printing error is
 * caught inside the button handler, kept in the dialog, and rethrown by PreviewDevice::Output once
 * the dialog's event loop has ended.
 */
#include "platform/print/text_preview.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/print/transliterate.h"

namespace kapro::print {

// Paints one page on white paper: a column falls where the default pitch puts it, each
// character takes the width of its own pitch, and lines are 1/6 or 1/8 inch apart.
class TextPageView : public QWidget {
 public:
  explicit TextPageView(QWidget* parent) : QWidget(parent) {}

  // Borrows the page, which must outlive its display here; null gives an empty view. The explicit
  // update is needed because two pages of equal size cause no resize, and so no repaint from it.
  void SetPage(const TextPage* page) {
    page_ = page;
    setFixedSize(PaperSize());
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);  // ink, whatever the scroll area's colours
    if (!page_) return;
    const int lineHeight = LineHeight();
    // Lines past the form's length stay in the page but are not painted; LineRuns does the
    // matching clip for columns.
    for (int line = 1; line <= std::min(page_->LastLine(), page_->lines); ++line) {
      for (const LineRun& run : LineRuns(*page_, line)) {
        if (run.gap) continue;
        const double width = CharWidth(run.style) * kScale;
        // Each run starts at its default-pitch position, then advances by its own character width.
        // On a 10 per inch page a 17 per inch run steps 210 * 96 / 3600 = 5.6 pixels where the
        // page's columns are 9.6 apart, so it ends short of the next run's start.
        double x = kMargin + run.x * kScale;
        for (int column = run.firstColumn; column <= run.lastColumn; ++column, x += width) {
          DrawChar(painter, page_->At(line, column),
                   QRectF(x, kMargin + (line - 1) * lineHeight, width, lineHeight));
        }
      }
    }
  }

 private:
  static constexpr double kScale = 96.0 / 3600;  // pixels per 1/3600 inch on a 96 dpi screen
  static constexpr int kMargin = 12;

  // At 96 pixels per inch, 8 lines per inch give 96 / 8 = 12 pixels and 6 give 16. Needs a page to
  // be set.
  int LineHeight() const { return page_->linesPerInch == TLinha::Oito ? 12 : 16; }

  // The form's size plus a margin on each side: 80 columns at 10 per inch are about 768 pixels
  // plus 24, and 66 lines at 6 per inch are 66 * 16 + 24 = 1080.
  QSize PaperSize() const {
    if (!page_) return {};
    const double width = page_->columns * CharWidth(DefaultStyle(page_->pitch, {})) * kScale;
    return {static_cast<int>(width) + 2 * kMargin, page_->lines * LineHeight() + 2 * kMargin};
  }

  static void DrawChar(QPainter& painter, const Cell& cell, const QRectF& box) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(std::max(8, static_cast<int>(box.height() * 0.75)));
    font.setBold(cell.style.bold);
    font.setItalic(cell.style.italic);
    font.setUnderline(cell.style.underline);
    // Measured before any stretch is set, so the ratio to the box width is the percentage needed:
    // a natural width of 8 in a 9.6 pixel box gives 120. The clamp keeps it within the range
    // setStretch accepts, and a zero width skips the division.
    const double natural = QFontMetricsF(font).horizontalAdvance('M');
    if (natural > 0)
      font.setStretch(std::clamp(static_cast<int>(100 * box.width() / natural), 1, 4000));
    painter.setFont(font);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QString(QChar(Transliterate(cell.ch))));
  }

  const TextPage* page_ = nullptr;
};

namespace {

QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

// Builds the window around its own copy of the document, so the page addresses given to the view
// stay valid as long as the dialog does. Child widgets belong to Qt's parent tree and are not
// deleted here.
TextPreviewDialog::TextPreviewDialog(TextDocument document, const PreviewOptions& options,
                                     std::function<void(const TextDocument&)> print,
                                     QWidget* parent)
    : QDialog(parent),
      document_(std::move(document)),
      print_(std::move(print)),
      view_(new TextPageView(this)),
      pageLabel_(new QLabel(this)),
      first_(Button("B_Primeira", "<<", this)),
      previous_(Button("B_Anterior", "<", this)),
      next_(Button("B_Proxima", ">", this)),
      last_(Button("B_Ultima", ">>", this)) {
  setWindowTitle(options.titulo.empty() ? QString("Visualização")
                                        : QString::fromStdString(options.titulo));
  pageLabel_->setObjectName("L_Pagina");
  auto* printButton = Button("B_Imprimir", "&Imprimir", this);
  printButton->setEnabled(options.botaoImprimir == TBotaoPreview::Ativo);
  printButton->setVisible(options.botaoImprimir != TBotaoPreview::Invisivel);
  auto* closeButton = Button("B_Fechar", "&Fechar", this);

  connect(first_, &QPushButton::clicked, this, [this] { ShowPage(0); });
  connect(previous_, &QPushButton::clicked, this, [this] { ShowPage(current_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { ShowPage(current_ + 1); });
  // With no pages this asks for -1, which ShowPage clamps to 0.
  connect(last_, &QPushButton::clicked, this,
          [this] { ShowPage(static_cast<int>(document_.pages.size()) - 1); });
  connect(printButton, &QPushButton::clicked, this, [this] { PrintDocument(); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* bar = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(first_), static_cast<QWidget*>(previous_),
                     static_cast<QWidget*>(pageLabel_), static_cast<QWidget*>(next_),
                     static_cast<QWidget*>(last_)}) {
    bar->addWidget(w);
  }
  bar->addStretch();
  bar->addWidget(printButton);
  bar->addWidget(closeButton);
  auto* scroll = new QScrollArea(this);
  scroll->setBackgroundRole(QPalette::Dark);
  // The scroll area takes over the view as its child and, not being set to resize it, respects the
  // fixed size each page sets.
  scroll->setWidget(view_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll);
  resize(900, 700);
  // Comes last because it sets the view, the label and the navigation buttons, which must all
  // exist.
  ShowPage(0);
}

// Accepts any index and clamps it: with 3 pages, 3 becomes 2 and -1 becomes 0. The inner max keeps
// the upper bound from falling below the lower one when there are no pages; the view then gets
// null and the label reads 0 of 0.
void TextPreviewDialog::ShowPage(int index) {
  const int count = static_cast<int>(document_.pages.size());
  current_ = std::clamp(index, 0, std::max(count - 1, 0));
  view_->SetPage(count > 0 ? &document_.pages[current_] : nullptr);
  pageLabel_->setText(QString("Página %1 de %2").arg(count > 0 ? current_ + 1 : 0).arg(count));
  first_->setEnabled(current_ > 0);
  previous_->setEnabled(current_ > 0);
  next_->setEnabled(current_ + 1 < count);
  last_->setEnabled(current_ + 1 < count);
}

void TextPreviewDialog::PrintDocument() {
  // Runs from a button click, and exceptions must not travel through Qt's event loop, hence the
  // catch of everything.
  try {
    print_(document_);
    accept();
  } catch (...) {
    error_ = std::current_exception();
    reject();
  }
}

PreviewDevice::PreviewDevice(PreviewOptions options, std::function<void(const TextDocument&)> print)
    : options_(std::move(options)), print_(std::move(print)) {}

// Blocks until the window closes, so whatever the print callback refers to need only live through
// this call. Closing without printing leaves no error and returns normally.
void PreviewDevice::Output(const TextDocument& document) {
  TextPreviewDialog dialog(document, options_, print_);
  dialog.exec();
  if (dialog.PrintError()) std::rethrow_exception(dialog.PrintError());
}

}  // namespace kapro::print
