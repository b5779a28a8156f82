#pragma once
// The user the host's batch entries stand in for: every dialog answered as a user who confirms
// (Yes, else OK; the proposed file in a save dialog), the texts shown kept in order.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"

namespace kapro {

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
