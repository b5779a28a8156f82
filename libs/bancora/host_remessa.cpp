#include "libs/bancora/host_remessa.h"

#include <string>
#include <vector>

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/U_ArquivoRemessaDetalheArquivo.h"
#include "framework/app/U_Global_Library.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

namespace kapro {

ui::ModalResult UsuarioConfirma::Message(const ui::MessageRequest& request) {
  Mensagens.push_back(request.text);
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
  const std::string caminho = MontaCaminhoArquivo(request.initialDir, request.fileName);
  return caminho.empty() ? std::nullopt : std::optional(caminho);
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

int Ex_Host_GeraRemessa(double sequencialRemessa, const char* pasta, LinhaRemessaHost linha,
                        void* contexto) {
  using namespace kapro;
  UsuarioConfirma usuario;
  std::string arquivo;
  {
    ui::ScopedDialogs escopo(usuario);
    // The file-name dialog is confirmed with the proposed name; any other window is closed, and
    // so is the file-name dialog when it refuses the name (nobody could type another).
    ui::ModalRunner janelas;
    janelas.SetFallback([](QWidget* janela) {
      if (auto* dialogo = dynamic_cast<TF_ArquivoRemessaDetalheArquivo*>(janela)) {
        dialogo->B_OK->Click();
        if (!dialogo->isVisible()) return;
      }
      ui::CloseWindow(janela);
    });
    ui::Guard([&] {
      TF_ArquivoRemessaDetalhe form(Global_Library->DBXConnection, sequencialRemessa);
      if (pasta) form.Pasta = pasta;
      form.b_Enviar->Click();
      if (form.UltimaGeracao.Gerada) arquivo = form.nome_arquivo;
    });
  }
  for (const std::string& m : usuario.Mensagens) linha(m.c_str(), contexto);
  if (arquivo.empty()) return 1;
  linha(arquivo.c_str(), contexto);
  return 0;
}
