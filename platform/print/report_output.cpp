/*
 * Sends band reports to PDF, PNG or a printer. WritePdf and PrintPages share LayoutOf for the
 * paper and PaintPages for the drawing, while WritePagePng saves an image the report makes itself.
 * PrintReport prepares the report, asks the dialog, then hands the answer to PrintPages, which
 * prepares nothing and so relies on its caller having done it.
 */
#include "platform/print/report_output.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "core/exceptions.h"
#include "platform/ui/dialogs.h"

namespace kapro::print {

namespace {

QPageLayout LayoutOf(const BandReport& report) {
  // QPageSize wants the upright size and the orientation turns it: a 297 x 210 report becomes 210
  // x 297 with Landscape.
  const double w = std::min(report.pageWidth, report.pageHeight);
  const double h = std::max(report.pageWidth, report.pageHeight);
  return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter),
                     report.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF());
}

// Paints pages `from` to `to` (0-based, inclusive) on a paged device.
template <class Device>
void PaintPages(const BandReport& report, Device& device, int from, int to) {
  QPainter painter;
  if (!painter.begin(&device)) throw Exception("Não foi possível iniciar a impressão");
  for (int page = from; page <= to; ++page) {
    // Beginning the painter already opens the first page, so a new one is asked for just between
    // pages. Devices need newPage and resolution, the latter giving the report its scale.
    if (page > from) device.newPage();
    report.PaintPage(page, painter, device.resolution());
  }
  painter.end();
}

bool IsFile(const std::string& printer) {
  return printer.find('/') != std::string::npos;
}

}  // namespace

int WritePdf(BandReport& report, const std::string& path) {
  if (report.Prepare() == 0) return 0;
  // Opened here rather than by the writer, so a failure can carry the system's reason. Declared
  // before the writer, the file also outlives it.
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly))
    throw Exception("Não foi possível gravar o arquivo " + path + ": " +
                    file.errorString().toStdString());
  QPdfWriter writer(&file);
  writer.setTitle(QString::fromStdString(report.Title));
  writer.setCreator("Kapro");
  writer.setResolution(300);
  writer.setPageLayout(LayoutOf(report));
  PaintPages(report, writer, 0, report.PageCount() - 1);
  return report.PageCount();
}

void WritePagePng(BandReport& report, int index, const std::string& path, double dpi) {
  // The index is 0-based and the message 1-based: index 2 of a two-page report raises for page 3.
  if (report.Prepare() <= index)
    throw Exception("O relatório não tem a página " + std::to_string(index + 1));
  if (!report.PageImage(index, dpi).save(QString::fromStdString(path), "PNG"))
    throw Exception("Não foi possível gravar o arquivo " + path);
}

void SetUpPrinter(QPrinter& device, const std::string& printer) {
  if (IsFile(printer)) {
    // Opening for writing creates the file or empties an existing one, before anything is painted.
    // It is closed again so that the printer can open it itself.
    QFile probe(QString::fromStdString(printer));
    if (!probe.open(QIODevice::WriteOnly))
      throw Exception("Não foi possível gravar o arquivo " + printer + ": " +
                      probe.errorString().toStdString());
    probe.close();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(QString::fromStdString(printer));
  } else {
    QPrinterInfo info = printer.empty()
                            ? QPrinterInfo::defaultPrinter()
                            : QPrinterInfo::printerInfo(QString::fromStdString(printer));
    // Qt answers an unknown name, or a missing default printer, with a null info rather than an
    // error.
    if (info.isNull())
      throw Exception(printer.empty() ? std::string("Nenhuma impressora instalada")
                                      : "Impressora não encontrada: " + printer);
    device.setPrinterName(info.printerName());
  }
}

void PrintPages(const BandReport& report, const std::string& printer, int copies, int from,
                int to) {
  if (report.PageCount() == 0) return;
  QPrinter device(QPrinter::HighResolution);
  SetUpPrinter(device, printer);
  device.setDocName(QString::fromStdString(report.Title));
  device.setCopyCount(std::max(1, copies));
  // Puts the origin at the corner of the paper instead of the printable area, matching the zero
  // margins of LayoutOf.
  device.setFullPage(true);
  device.setPageLayout(LayoutOf(report));
  const int last = report.PageCount();
  // Out-of-range values are pulled in: of 5 pages, 3 to 9 prints 3 to 5, and 4 to 2 prints page 4
  // alone. PaintPages counts from 0, hence the - 1 below.
  const int first = from > 0 ? std::min(from, last) : 1;
  const int end = to > 0 ? std::clamp(to, first, last) : last;
  PaintPages(report, device, first - 1, end - 1);
}

bool PrintReport(BandReport& report, const std::string& printer) {
  if (report.Prepare() == 0) return false;
  ui::PrintSettings settings;
  settings.printer = printer;
  settings.toPage = report.PageCount();
  const std::optional<ui::PrintSettings> chosen = ui::Dialogs().Print(settings);
  if (!chosen) return false;
  // Without a range both ends go as 0, which PrintPages takes as all pages.
  PrintPages(report, chosen->printer, chosen->copies, chosen->pageRange ? chosen->fromPage : 0,
             chosen->pageRange ? chosen->toPage : 0);
  return true;
}

}  // namespace kapro::print
