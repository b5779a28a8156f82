#pragma once
// Where a finished document goes: a raw print queue, a file, the preview, plain text.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/print/text_page.h"

namespace kapro::print {

class TextDevice {
 public:
  virtual ~TextDevice() = default;
  // Raises kapro::Exception with a message for the user when the document cannot go out.
  virtual void Output(const TextDocument& document) = 0;
};

// The ESC/P stream sent raw to a print queue: `lp -d QUEUE -n COPIES -o raw [-t TITLE]`, the
// stream on its standard input. The program runs with its arguments as a list, never through
// a shell; a queue that does not exist or a program that cannot start gives a message naming
// the printer and the reason.
class RawQueueDevice : public TextDevice {
 public:
  RawQueueDevice(std::string queue, int copies, std::string title, std::string program = "lp");
  void Output(const TextDocument& document) override;

 private:
  std::string queue_;
  int copies_;
  std::string title_;
  std::string program_;
};

// The ESC/P stream written to a file, once per copy. The file appears whole or not at all.
class FileDevice : public TextDevice {
 public:
  FileDevice(std::filesystem::path path, int copies);
  void Output(const TextDocument& document) override;

 private:
  std::filesystem::path path_;
  int copies_;
};

// Keeps the plain-text rendering of every document it receives (RenderPlainText).
class PlainTextDevice : public TextDevice {
 public:
  void Output(const TextDocument& document) override;
  const std::vector<std::string>& Documents() const { return documents_; }

 private:
  std::vector<std::string> documents_;
};

}  // namespace kapro::print
