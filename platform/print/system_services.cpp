/*
 * Connects the text printer to the real dialog, devices and preview, creating a new object on each
 * call and handing devices to the caller.
 */
#include "platform/print/system_services.h"

#include <QPrinterInfo>

#include "platform/print/text_preview.h"
#include "platform/print/text_setup_dialog.h"

namespace kapro::print {

bool SystemTextPrinterServices::Setup(SetupChoice& choice) {
  TextPrinterSetupDialog dialog(choice, QPrinterInfo::availablePrinterNames());
  if (dialog.exec() != QDialog::Accepted) return false;
  // Copied on acceptance alone, so cancelling leaves the caller's choice as it was.
  choice = dialog.Choice();
  return true;
}

std::unique_ptr<TextDevice> SystemTextPrinterServices::Printer(const std::string& porta, int copias,
                                                               const std::string& titulo) {
  // The "/" test means a queue name containing one is treated as a path.
  if (porta.find('/') != std::string::npos) return std::make_unique<FileDevice>(porta, copias);
  return std::make_unique<RawQueueDevice>(porta, copias, titulo);
}

std::unique_ptr<TextDevice> SystemTextPrinterServices::Preview(
    const PreviewOptions& options, std::function<void(const TextDocument&)> print) {
  return std::make_unique<PreviewDevice>(options, std::move(print));
}

}  // namespace kapro::print
