/*
 * Turns the forms' requests for messages, input, files and printing into modal Qt dialogs, and
 * their outcome into ModalResult values or optionals. The free helpers fill in captions, icons and
 * buttons, then call whatever service Dialogs() returns at that moment. The only shared state is
 * the pointer behind Current(): null selects the Qt service, and ScopedDialogs swaps it and puts
 * it back. Each modal Qt dialog runs while a NestedLoop object is alive.
 */
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>
#include <QUrl>
#include <algorithm>

#include "core/kapro_util.h"
#include "platform/ui/form.h"

namespace kapro::ui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QMessageBox::Icon QtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Error:
      return QMessageBox::Critical;
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The role guides where the platform's style places a button. It does not decide the answer, which
// Message finds from the button clicked.
QMessageBox::ButtonRole RoleOf(ModalResult button) {
  switch (button) {
    case ModalResult::Ok:
    case ModalResult::Yes:
    case ModalResult::YesToAll:
    case ModalResult::All:
      return QMessageBox::AcceptRole;
    case ModalResult::No:
    case ModalResult::NoToAll:
      return QMessageBox::NoRole;
    case ModalResult::Help:
      return QMessageBox::HelpRole;
    case ModalResult::Cancel:
    case ModalResult::Close:
    case ModalResult::Abort:
      return QMessageBox::RejectRole;
    default:
      return QMessageBox::ActionRole;
  }
}

// "Texto (*.txt;*.csv)|*.txt;*.csv|Todos|*.*" as Qt writes it.
QString QtFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split('|');
  QStringList result;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    result << parts[i] + " (" + patterns + ")";
  }
  return result.join(";;");
}

// Null when none of the application's windows is active; the dialog then opens without a parent.
QWidget* ActiveParent() {
  return QApplication::activeWindow();
}

// A message's text as a message box shows it: a carriage return, alone or with its line
// feed, breaks the line as the classic boxes do.
QString TextoDaCaixa(const std::string& text) {
  return Q(QuebrasDeLinha(text));
}

// A box at least as wide as its caption, so the title bar shows the whole caption.
void CabeTitulo(QMessageBox& box, const QString& caption) {
  auto* grade = qobject_cast<QGridLayout*>(box.layout());
  if (grade == nullptr || caption.isEmpty()) return;
  // The title bar's buttons and margins take about a hundred pixels beside the caption.
  const int largura = box.fontMetrics().horizontalAdvance(caption) + 120;
  // An empty item of no height, on a new last row across all columns, widens the box without
  // moving its contents. A caption 200 pixels wide asks for 320.
  grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                 grade->rowCount(), 0, 1, grade->columnCount());
}

// Holds no data of its own, so one shared instance can serve every call, including one made while
// another dialog is open.
class QtDialogService : public DialogService {
 public:
  ModalResult Message(const MessageRequest& request) override {
    QMessageBox box(QtIcon(request.icon), Q(request.caption), TextoDaCaixa(request.text),
                    QMessageBox::NoButton, ActiveParent());
    // The text as it stands (a "<" in it makes no markup of it), its breaks kept.
    box.setTextFormat(Qt::PlainText);
    CabeTitulo(box, Q(request.caption));
    // Buttons are added by text, not as Qt standard buttons, so the pointer of each is kept beside
    // the result it stands for.
    std::vector<std::pair<QAbstractButton*, ModalResult>> map;
    for (ModalResult button : request.buttons) {
      QPushButton* added = box.addButton(Q(ButtonText(button)), RoleOf(button));
      map.emplace_back(added, button);
      // A defaultButton that is not among the buttons, such as None, sets nothing and leaves the
      // choice to Qt.
      if (button == request.defaultButton) box.setDefaultButton(added);
    }
    // The first of these present answers Esc and the window's close button: Yes/No/Cancel gives
    // Cancel, Yes/No gives No. Abort/Retry/Ignore has none of them and is left to Qt's own
    // detection.
    for (ModalResult escape : {ModalResult::Cancel, ModalResult::No, ModalResult::Close}) {
      auto it = std::find_if(map.begin(), map.end(), [&](auto& p) { return p.second == escape; });
      if (it != map.end()) {
        box.setEscapeButton(it->first);
        break;
      }
    }
    // A lone button, such as the OK of a plain message, must also be reachable by Esc.
    if (map.size() == 1) box.setEscapeButton(map.front().first);
    {
      // The inner block ends the NestedLoop as soon as the box closes, before the answer is worked
      // out.
      NestedLoop nested;
      box.exec();
    }
    for (auto& [widget, result] : map)
      if (box.clickedButton() == widget) return result;
    // Reached when the box ended without one of its buttons being clicked.
    return ModalResult::Cancel;
  }

  std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                   const std::string& value) override {
    bool ok = false;
    NestedLoop nested;
    const QString typed = QInputDialog::getText(ActiveParent(), Q(caption), Q(prompt),
                                                QLineEdit::Normal, Q(value), &ok);
    // The flag, not the text, tells a cancel: confirming an empty line returns an empty string,
    // which differs from nullopt.
    if (!ok) return std::nullopt;
    return typed.toStdString();
  }

  std::optional<std::string> ChooseFile(const FileRequest& request) override {
    QString start = Q(request.initialDir);
    // Folder "/dados" and name "a.txt" start at "/dados/a.txt"; a name alone is passed as it is,
    // without a leading slash.
    if (!request.fileName.empty())
      start = start.isEmpty() ? Q(request.fileName) : start + "/" + Q(request.fileName);
    QString chosen;
    NestedLoop nested;
    switch (request.kind) {
      case FileRequest::Kind::Open:
        chosen = QFileDialog::getOpenFileName(ActiveParent(), Q(request.title), start,
                                              QtFilter(request.filter));
        break;
      case FileRequest::Kind::Save:
        chosen = QFileDialog::getSaveFileName(ActiveParent(), Q(request.title), start,
                                              QtFilter(request.filter));
        // With defaultExt "txt", "lista" becomes "lista.txt" while "lista.csv" keeps its own
        // ending. A cancelled dialog must stay empty here, or the extension alone would look like
        // a chosen file.
        if (!chosen.isEmpty() && !request.defaultExt.empty() &&
            QFileInfo(chosen).suffix().isEmpty())
          chosen += "." + Q(request.defaultExt);
        break;
      case FileRequest::Kind::Folder:
        chosen = QFileDialog::getExistingDirectory(ActiveParent(), Q(request.title), start);
        break;
    }
    // Qt's choosers return an empty string on cancel, so one test covers all three kinds.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
  }

  // Only collects settings and prints nothing. The QPrinter is filled before the dialog opens so
  // the dialog starts from those values, and the user's choices are read back from the same
  // object.
  std::optional<PrintSettings> Print(const PrintSettings& settings) override {
    QPrinter printer;
    if (!settings.printer.empty()) printer.setPrinterName(Q(settings.printer));
    printer.setCopyCount(settings.copies);
    // Page numbers are passed only with a range; otherwise the printer keeps its default of all
    // pages.
    if (settings.pageRange) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(settings.fromPage, settings.toPage);
    }
    QPrintDialog dialog(&printer, ActiveParent());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    NestedLoop nested;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    PrintSettings chosen;
    chosen.printer = printer.printerName().toStdString();
    chosen.copies = printer.copyCount();
    chosen.pageRange = printer.printRange() == QPrinter::PageRange;
    chosen.fromPage = printer.fromPage();
    chosen.toPage = printer.toPage();
    return chosen;
  }

  void SetClipboardText(const std::string& text) override {
    QGuiApplication::clipboard()->setText(Q(text));
  }
  std::string ClipboardText() override {
    return QGuiApplication::clipboard()->text().toStdString();
  }

  bool OpenDocument(const std::string& path) override {
    // fromLocalFile escapes characters such as "#" or "%" that would otherwise be read as URL
    // syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
  }
  bool PrintDocument(const std::string& path) override {
    // The path is one argument and passes through no shell, so spaces in it need no quoting. True
    // means that lp was started, not that the page was printed.
    return QProcess::startDetached("lp", {Q(path)});
  }
};

QtDialogService& QtService() {
  static QtDialogService service;
  return service;
}

// Returns the pointer by reference, so ScopedDialogs can assign through it. Being local to the
// function, it is ready even if used during static initialisation.
DialogService*& Current() {
  static DialogService* current = nullptr;
  return current;
}

}  // namespace

// Looked up on every call; a reference kept by a caller would miss a service installed later.
DialogService& Dialogs() {
  DialogService* current = Current();
  return current ? *current : QtService();
}

// The old pointer is saved before being replaced, so scopes can nest if they end in reverse order.
// The service is not owned and must outlive this object.
ScopedDialogs::ScopedDialogs(DialogService& service) : previous_(Current()) {
  Current() = &service;
}
ScopedDialogs::~ScopedDialogs() {
  Current() = previous_;
}

std::string DefaultCaption(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::Warning:
      return "Aviso";
    case MsgDlgType::Error:
      return "Erro";
    case MsgDlgType::Information:
      return "Informação";
    case MsgDlgType::Confirmation:
      return "Confirmação";
    case MsgDlgType::Custom:
      break;
  }
  // Custom has no caption of its own and takes the application's name.
  return QApplication::applicationName().toStdString();
}

std::string ButtonText(ModalResult button) {
  switch (button) {
    case ModalResult::Ok:
      return "OK";
    case ModalResult::Cancel:
      return "Cancelar";
    case ModalResult::Abort:
      return "&Abortar";
    case ModalResult::Retry:
      return "&Repetir";
    case ModalResult::Ignore:
      return "&Ignorar";
    case ModalResult::Yes:
      return "&Sim";
    case ModalResult::No:
      return "&Não";
    case ModalResult::Close:
      return "&Fechar";
    case ModalResult::Help:
      return "&Ajuda";
    case ModalResult::All:
      return "&Todos";
    case ModalResult::NoToAll:
      return "N&ão para todos";
    case ModalResult::YesToAll:
      return "Sim para &todos";
    case ModalResult::None:
      break;
  }
  return {};
}

MsgIcon IconOf(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::Warning:
      return MsgIcon::Warning;
    case MsgDlgType::Error:
      return MsgIcon::Error;
    case MsgDlgType::Information:
      return MsgIcon::Information;
    case MsgDlgType::Confirmation:
      return MsgIcon::Question;
    case MsgDlgType::Custom:
      break;
  }
  return MsgIcon::None;
}

// The order is part of the contract, as MessageBox counts its default button by position in this
// list.
std::vector<ModalResult> ButtonsOf(MsgBoxButtons buttons) {
  using R = ModalResult;
  switch (buttons) {
    case MsgBoxButtons::Ok:
      return {R::Ok};
    case MsgBoxButtons::OkCancel:
      return {R::Ok, R::Cancel};
    case MsgBoxButtons::AbortRetryIgnore:
      return {R::Abort, R::Retry, R::Ignore};
    case MsgBoxButtons::YesNoCancel:
      return {R::Yes, R::No, R::Cancel};
    case MsgBoxButtons::YesNo:
      return {R::Yes, R::No};
    case MsgBoxButtons::RetryCancel:
      return {R::Retry, R::Cancel};
  }
  return {R::Ok};
}

ModalResult MessageDlg(const std::string& text, MsgDlgType type,
                       const std::vector<ModalResult>& buttons, ModalResult defaultButton) {
  return Dialogs().Message({MessageRequest::Kind::Dialog, DefaultCaption(type), text, IconOf(type),
                            buttons, defaultButton});
}

ModalResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                       MsgBoxButtons buttons, int defaultButton) {
  std::vector<ModalResult> shown = ButtonsOf(buttons);
  // Positions count from 1 and are forced into range: for Yes/No/Cancel, 2 picks No, 0 picks Yes
  // and 9 picks Cancel. ButtonsOf never returns an empty list, which keeps the clamp's bounds in
  // order.
  const auto index = static_cast<size_t>(std::clamp<int>(defaultButton, 1, int(shown.size())));
  return Dialogs().Message(
      {MessageRequest::Kind::Box, caption, text, icon, shown, shown[index - 1]});
}

void ShowMessage(const std::string& text) {
  Dialogs().Message({MessageRequest::Kind::ShowMessage,
                     QApplication::applicationName().toStdString(),
                     text,
                     MsgIcon::None,
                     {ModalResult::Ok},
                     ModalResult::Ok});
}

std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& value) {
  // Cancelling and confirming the unchanged text look the same to the caller; InputQuery tells
  // them apart.
  return Dialogs().Input(caption, prompt, value).value_or(value);
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  std::optional<std::string> typed = Dialogs().Input(caption, prompt, value);
  if (!typed) return false;
  value = *typed;
  return true;
}

}  // namespace kapro::ui
