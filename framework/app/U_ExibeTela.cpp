/*
 * Shows a form modally or modelessly, using a server clock reader kept in one function-local
 * static. SetServerClock has to install a reader before a modal show, because calling an empty
 * std::function throws.
 */
#include "framework/app/U_ExibeTela.h"

#include <memory>

#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"

namespace kapro {

namespace {

struct ServerClock {
  std::function<TDateTime()> read;
  bool readWhenModeless = true;
};

ServerClock& Clock() {
  static ServerClock clock;
  return clock;
}

constexpr double kMaxDifference = 0.125;

}  // namespace

void SetServerClock(std::function<TDateTime()> serverTime, bool readWhenModeless) {
  Clock() = {std::move(serverTime), readWhenModeless};
}

void ExibeTela(QWidget* form, bool modal) {
  std::unique_ptr<QWidget> owned(form);
  if (!modal) {
    if (Clock().readWhenModeless) Clock().read();
    ui::Show(form);
    owned.release();  // shown: the caller's, or freed by itself when it closes
    return;
  }
  const TDateTime server = Clock().read();
  const TDateTime local = ui::Env().Now();
  // 0.125 day is three hours: with the server at 12:00, local times from 09:00 to 15:00, both
  // included, let the form open.
  if (server - kMaxDifference > local || server + kMaxDifference < local) {
    ui::MessageDlg("Data/hora do servidor é muito diferente do computador local.",
                   ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
    return;
  }
  ui::ShowModal(form);
}

}  // namespace kapro
