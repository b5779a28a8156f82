#pragma once
// The services of a real workstation: the Qt set-up dialog and preview window, and the ESC/P
// stream sent to a raw print queue or written to a file.
#include "platform/print/text_printer.h"

namespace kapro::print {

class SystemTextPrinterServices : public TextPrinterServices {
 public:
  // Lists the printers of the system in the dialog; runs modally.
  bool Setup(SetupChoice& choice) override;
  // A `porta` holding "/" is a file path (FileDevice); any other names a queue (RawQueueDevice).
  std::unique_ptr<TextDevice> Printer(const std::string& porta, int copias,
                                      const std::string& titulo) override;
  std::unique_ptr<TextDevice> Preview(const PreviewOptions& options,
                                      std::function<void(const TextDocument&)> print) override;
};

}  // namespace kapro::print
