/*
 * Replaces dialog and devices with recorders. Setup plays back scripted answers, while Printer and
 * Preview return callback devices that add a job when a document is output, not when the device is
 * created. Jobs keep the document itself and render it on request.
 */
#include "platform/print/testing/recording_services.h"

#include "platform/print/escp.h"
#include "platform/print/plain_text.h"

namespace kapro::print {
namespace {

// Runs `output` on every document it receives.
class CallbackDevice : public TextDevice {
 public:
  explicit CallbackDevice(std::function<void(const TextDocument&)> output)
      : output_(std::move(output)) {}
  void Output(const TextDocument& document) override { output_(document); }

 private:
  std::function<void(const TextDocument&)> output_;
};

}  // namespace

std::string RecordingTextPrinterServices::Job::Text() const {
  return RenderPlainText(document);
}

std::string RecordingTextPrinterServices::Job::EscP() const {
  return EncodeEscP(document);
}

bool RecordingTextPrinterServices::Setup(SetupChoice& choice) {
  ++setupCalls;
  if (setupAnswers.empty()) return true;
  const std::optional<SetupChoice> answer = setupAnswers.front();
  setupAnswers.pop_front();
  // A cancel uses up its answer and is counted, but leaves `choice` untouched.
  if (!answer) return false;
  choice = *answer;
  return true;
}

std::unique_ptr<TextDevice> RecordingTextPrinterServices::Printer(const std::string& porta,
                                                                  int copias,
                                                                  const std::string& titulo) {
  // The arguments are captured by value because the device outlives this call; `this` is a bare
  // pointer, so the services must outlive the device.
  return std::make_unique<CallbackDevice>([this, porta, copias, titulo](const TextDocument& d) {
    printed.push_back({porta, copias, titulo, TBotaoPreview::Ativo, d});
  });
}

std::unique_ptr<TextDevice> RecordingTextPrinterServices::Preview(
    const PreviewOptions& options, std::function<void(const TextDocument&)> print) {
  return std::make_unique<CallbackDevice>([this, options, print](const TextDocument& d) {
    previewed.push_back({{}, 1, options.titulo, options.botaoImprimir, d});
    // Runs after the preview is recorded, and just for an enabled button, so a print job it causes
    // comes second.
    if (printFromPreview && options.botaoImprimir == TBotaoPreview::Ativo) print(d);
  });
}

}  // namespace kapro::print
