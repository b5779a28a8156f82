/*
 * Answers dialog requests without showing anything. Each message text is appended to Mensagens
 * before its answer is picked; the other requests get a fixed reply or one worked out from the
 * request alone.
 */
#include "framework/app/usuario_confirma.h"

#include <algorithm>
#include <filesystem>

namespace kapro {

ui::ModalResult UsuarioConfirma::Message(const ui::MessageRequest& request) {
  Mensagens.push_back(request.text);
  // The order of this list decides, not that of the buttons: a request offering Ok before Yes
  // still gets Yes.
  for (ui::ModalResult sim : {ui::ModalResult::Yes, ui::ModalResult::Ok}) {
    if (std::find(request.buttons.begin(), request.buttons.end(), sim) != request.buttons.end())
      return sim;
  }
  return request.buttons.empty() ? ui::ModalResult::Ok : request.buttons.front();
}
std::optional<std::string> UsuarioConfirma::Input(const std::string&, const std::string&,
                                                  const std::string& value) {
  return value;
}
std::optional<std::string> UsuarioConfirma::ChooseFile(const ui::FileRequest& request) {
  const std::string& pasta = request.initialDir;
  // Without an existing folder no file is chosen. The file itself is not looked for, so the
  // returned path may not exist.
  if (pasta.empty() || !std::filesystem::is_directory(pasta)) return std::nullopt;
  const char fim = pasta.back();
  // "C:/saida" and "C:/saida/" both give "C:/saida/a.txt" for the file "a.txt".
  return pasta + (fim == '/' || fim == '\\' ? "" : "/") + request.fileName;
}
std::optional<ui::PrintSettings> UsuarioConfirma::Print(const ui::PrintSettings&) {
  return std::nullopt;
}
void UsuarioConfirma::SetClipboardText(const std::string&) {}
std::string UsuarioConfirma::ClipboardText() {
  return {};
}
bool UsuarioConfirma::OpenDocument(const std::string&) {
  return false;
}
bool UsuarioConfirma::PrintDocument(const std::string&) {
  return false;
}

}  // namespace kapro
