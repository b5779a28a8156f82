#pragma once
// A stand-in for the printer's dialogs and devices in tests: the set-up dialog answers from a
// script, and every printed or previewed document is kept as plain text and ESC/P bytes.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/text_printer.h"

namespace kapro::print {

class RecordingTextPrinterServices : public TextPrinterServices {
 public:
  struct Job {
    std::string porta;  // printer jobs only
    int copias = 1;
    std::string titulo;
    TBotaoPreview botaoImprimir = TBotaoPreview::Ativo;  // preview jobs only
    TextDocument document;
    std::string Text() const;  // RenderPlainText
    std::string EscP() const;  // EncodeEscP
  };

  // Answers of the set-up dialog, in order: a choice confirms with it, nullopt cancels. When
  // the script is used up the dialog confirms without changes.
  std::deque<std::optional<SetupChoice>> setupAnswers;
  // The preview "presses" its print button when it is enabled.
  bool printFromPreview = false;

  int setupCalls = 0;
  std::vector<Job> printed;
  std::vector<Job> previewed;

  bool Setup(SetupChoice& choice) override;
  std::unique_ptr<TextDevice> Printer(const std::string& porta, int copias,
                                      const std::string& titulo) override;
  std::unique_ptr<TextDevice> Preview(const PreviewOptions& options,
                                      std::function<void(const TextDocument&)> print) override;
};

}  // namespace kapro::print
