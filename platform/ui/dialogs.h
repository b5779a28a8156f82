#pragma once
// The dialog service: every message, question, input box, file chooser, print dialog, the
// clipboard and the desktop shell go through it, so tests can replace it with a recording
// double (platform/ui/recording_dialogs.h) and never wait on a modal loop.
#include <optional>
#include <string>
#include <vector>

namespace kapro::ui {

// Values as the run time numbers them; message boxes answer with the same numbers
// (IDOK 1 ... IDNO 7).
enum class ModalResult {
  None = 0,
  Ok = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
  Close = 8,
  Help = 9,
  All = 12,
  NoToAll = 13,
  YesToAll = 14,
};

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

// Message boxes name their icon; message dialogs take it from their type.
enum class MsgIcon { None, Warning, Error, Information, Question };

// Button sets of message boxes (MB_OK ... MB_RETRYCANCEL).
enum class MsgBoxButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

struct MessageRequest {
  enum class Kind { Dialog, Box, ShowMessage };
  Kind kind = Kind::Dialog;
  std::string caption;  // empty: the caption of the dialog's type
  std::string text;
  MsgIcon icon = MsgIcon::None;
  std::vector<ModalResult> buttons;               // in the order shown
  ModalResult defaultButton = ModalResult::None;  // None: the first button
};

struct FileRequest {
  enum class Kind { Open, Save, Folder };
  Kind kind = Kind::Open;
  std::string title;
  std::string filter;  // "Arquivos texto (*.txt)|*.txt|Todos (*.*)|*.*"
  std::string initialDir;
  std::string fileName;
  std::string defaultExt;
};

struct PrintSettings {
  std::string printer;  // empty: the default printer
  int copies = 1;
  bool pageRange = false;  // false: all pages
  int fromPage = 0;
  int toPage = 0;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual ModalResult Message(const MessageRequest& request) = 0;
  // nullopt when the user cancels.
  virtual std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                           const std::string& value) = 0;
  virtual std::optional<std::string> ChooseFile(const FileRequest& request) = 0;
  virtual std::optional<PrintSettings> Print(const PrintSettings& settings) = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;
  // Opens or prints a file with the program the desktop associates with it; false when
  // nothing could be started.
  virtual bool OpenDocument(const std::string& path) = 0;
  virtual bool PrintDocument(const std::string& path) = 0;
};

// The service in force: the Qt one unless a test installed another.
DialogService& Dialogs();
// Installs a service for the lifetime of the object and restores the previous one.
class ScopedDialogs {
 public:
  explicit ScopedDialogs(DialogService& service);
  ~ScopedDialogs();
  ScopedDialogs(const ScopedDialogs&) = delete;
  ScopedDialogs& operator=(const ScopedDialogs&) = delete;

 private:
  DialogService* previous_;
};

// The helpers the forms call.
ModalResult MessageDlg(const std::string& text, MsgDlgType type,
                       const std::vector<ModalResult>& buttons,
                       ModalResult defaultButton = ModalResult::None);
ModalResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                       MsgBoxButtons buttons = MsgBoxButtons::Ok, int defaultButton = 1);
void ShowMessage(const std::string& text);
// The value typed, or `value` unchanged when cancelled.
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& value);
// True and `value` replaced when confirmed.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

// Portuguese texts of the run time's dialogs.
std::string DefaultCaption(MsgDlgType type);
std::string ButtonText(ModalResult button);
MsgIcon IconOf(MsgDlgType type);
std::vector<ModalResult> ButtonsOf(MsgBoxButtons buttons);

}  // namespace kapro::ui
