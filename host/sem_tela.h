#pragma once
// The host's application object and what it does for the user when there is nobody to
// answer a window.
#include <QApplication>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/ui/modal.h"

namespace kapro::host {

// Qt's Portuguese (Brazil) texts for its own dialogs (file, print, colour, buttons), the
// language of the system's own texts; installed on `app` when Qt's translations are there.
void TraduzQt(QApplication& app);
// Qt's file dialog writes its dates in the system locale's time formats: before the
// application object starts, the process's time locale (LC_TIME) becomes Brazilian's, unless
// LC_ALL names one for everything.
void DatasBrasileiras();

// On a platform without a display (offscreen, minimal) Qt's platform plugin reports what it
// cannot do ("This plugin does not support propagateSizeHints()", "qt.qpa.*"): those messages
// are dropped; every other message goes to the handler in force before.
void SilenciaPluginSemTela();

// True when the windows are drawn nowhere a person sees them.
bool SemDisplay();

// The text a window shows: its title and, for a message box, its text; for another window the
// text of its read-only text boxes (the error form's message).
std::string TextoDaJanela(QWidget* window);

// Without a display nobody can answer a window: each one that opens (modal, or left open by a
// routine) is written to `err` with its text and closed, and the command then fails.
// Runners a command sets up for its own windows (a screenshot, a scripted user) answer before
// this one while they live.
class NinguemResponde {
 public:
  explicit NinguemResponde(std::ostream& err);
  // Closes (and reports) the windows left open.
  void FechaAbertas() { runner_.HandleOpenWindows(); }
  bool Falhou() const { return falhou_; }

 private:
  ui::ModalRunner runner_;
  bool falhou_ = false;
};

}  // namespace kapro::host
