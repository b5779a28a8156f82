#pragma once
// A dialog service for tests: answers from a script, records everything that was shown and
// never opens a window. A dialog with no scripted answer is answered as if the user pressed
// Escape (Cancel, else No, else the only button; inputs and choosers cancelled) and counted
// in Unscripted().
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"

namespace kapro::ui {

class RecordingDialogs : public DialogService {
 public:
  struct Shown {
    enum class Kind { Message, Input, File, Print };
    Kind kind = Kind::Message;
    MessageRequest message;              // Message
    std::string caption, prompt, value;  // Input
    FileRequest file;                    // File
    PrintSettings print;                 // Print
    bool scripted = true;
  };

  RecordingDialogs& Answer(ModalResult answer);
  RecordingDialogs& AnswerInput(std::optional<std::string> answer);
  RecordingDialogs& AnswerFile(std::optional<std::string> answer);
  RecordingDialogs& AnswerPrint(std::optional<PrintSettings> answer);

  const std::vector<Shown>& All() const { return shown_; }
  std::vector<MessageRequest> Messages() const;
  int Unscripted() const;
  // True when every scripted answer was used.
  bool ScriptDone() const;

  // What went to the clipboard and the desktop.
  std::string clipboard;
  std::vector<std::string> opened;
  std::vector<std::string> printed;
  // Whether the desktop has a program for what it is asked to open.
  bool opens = true;

  ModalResult Message(const MessageRequest& request) override;
  std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                   const std::string& value) override;
  std::optional<std::string> ChooseFile(const FileRequest& request) override;
  std::optional<PrintSettings> Print(const PrintSettings& settings) override;
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  std::string ClipboardText() override { return clipboard; }
  bool OpenDocument(const std::string& path) override;
  bool PrintDocument(const std::string& path) override;

 private:
  template <class T>
  static std::optional<T> Next(std::deque<T>& queue, bool& scripted);

  std::deque<ModalResult> messages_;
  std::deque<std::optional<std::string>> inputs_;
  std::deque<std::optional<std::string>> files_;
  std::deque<std::optional<PrintSettings>> prints_;
  std::vector<Shown> shown_;
};

}  // namespace kapro::ui
