#pragma once
// Where a prepared band report goes: a PDF file, PNG images of its pages, or a printer chosen
// in the print dialog of the dialog service (kapro::ui::Dialogs), so tests answer the dialog
// from a script. Each output prepares the report first; a report without pages writes and
// prints nothing. Failures raise kapro::Exception with a message naming the file or printer.
#include <string>

#include "platform/print/band_report.h"

class QPrinter;

namespace kapro::print {

// Writes every page to `path`; returns the number of pages.
int WritePdf(BandReport& report, const std::string& path);

// Writes page `index` (0-based) as a PNG image of `dpi` dots per inch.
void WritePagePng(BandReport& report, int index, const std::string& path, double dpi = 100);

// Shows the print dialog and prints on the printer chosen there: all pages or the chosen range,
// in the chosen number of copies. A printer name holding "/" is a PDF file (print to file).
// Returns false, printing nothing, when the dialog is cancelled or the report has no pages.
// `printer` is the one the dialog offers first ("" the default printer).
bool PrintReport(BandReport& report, const std::string& printer = {});

// Points the device at `printer` ("" the default printer; a name holding "/" is a PDF file,
// checked to be writable).
void SetUpPrinter(QPrinter& device, const std::string& printer);

// Prints the pages already prepared on `printer` ("" the default printer; a name holding "/"
// is a PDF file), pages `from` to `to` (1-based, 0 for all).
void PrintPages(const BandReport& report, const std::string& printer, int copies = 1, int from = 0,
                int to = 0);

}  // namespace kapro::print
