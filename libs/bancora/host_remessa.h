#pragma once
// The host program's duty of generating a stored remittance without a display (erp-host
// remessa): the detail form runs offscreen and every dialog is answered as a user who
// confirms. Not a form export: nothing of the desktop calls it.
#include <optional>
#include <string>
#include <vector>

#include "framework/app/exports.h"
#include "platform/ui/dialogs.h"

namespace kapro {

// Answers every dialog as a user who confirms (Yes, else OK; the proposed file in a save
// dialog) and keeps the texts shown.
class UsuarioConfirma : public ui::DialogService {
 public:
  std::vector<std::string> Mensagens;

  ui::ModalResult Message(const ui::MessageRequest& request) override;
  std::optional<std::string> Input(const std::string&, const std::string&,
                                   const std::string& value) override;
  std::optional<std::string> ChooseFile(const ui::FileRequest& request) override;
  std::optional<ui::PrintSettings> Print(const ui::PrintSettings&) override;
  void SetClipboardText(const std::string&) override;
  std::string ClipboardText() override;
  bool OpenDocument(const std::string&) override;
  bool PrintDocument(const std::string&) override;
};

}  // namespace kapro

// Receives each message the form showed, in order, then the path of the file written.
using LinhaRemessaHost = void (*)(const char* linha, void* contexto);

// Generates remittance `sequencialRemessa` into `pasta` (null or empty: the account's folder,
// else the company's, as a save dialog would propose it). 0 when the file was written (its path is
// the last line), 1 when the form refused or failed (its messages are the lines).
KAPRO_EXPORT int Ex_Host_GeraRemessa(double sequencialRemessa, const char* pasta,
                                     LinhaRemessaHost linha, void* contexto);
