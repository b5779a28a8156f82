#pragma once
// The preview window of the text printer: the pages as they come out on paper.
#include <QDialog>
#include <exception>
#include <functional>

#include "platform/print/text_printer.h"

class QLabel;
class QPushButton;

namespace kapro::print {

class TextPageView;

// Page navigation (`B_Primeira`, `B_Anterior`, `B_Proxima`, `B_Ultima`, label `L_Pagina`),
// the print button `B_Imprimir` (enabled, disabled or hidden as the options ask) and
// `B_Fechar`. Printing sends the document through `print` and closes the window; an error of
// the printer closes it too and is kept for the caller (PrintError).
class TextPreviewDialog : public QDialog {
 public:
  TextPreviewDialog(TextDocument document, const PreviewOptions& options,
                    std::function<void(const TextDocument&)> print, QWidget* parent = nullptr);
  int CurrentPage() const { return current_; }
  void ShowPage(int index);
  std::exception_ptr PrintError() const { return error_; }

 private:
  void PrintDocument();

  TextDocument document_;
  std::function<void(const TextDocument&)> print_;
  std::exception_ptr error_;
  int current_ = 0;
  TextPageView* view_;
  QLabel* pageLabel_;
  QPushButton* first_;
  QPushButton* previous_;
  QPushButton* next_;
  QPushButton* last_;
};

// Shows the document in a modal TextPreviewDialog; a printer error raised from it reaches the
// caller of Output.
class PreviewDevice : public TextDevice {
 public:
  PreviewDevice(PreviewOptions options, std::function<void(const TextDocument&)> print);
  void Output(const TextDocument& document) override;

 private:
  PreviewOptions options_;
  std::function<void(const TextDocument&)> print_;
};

}  // namespace kapro::print
