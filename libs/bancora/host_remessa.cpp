#include "libs/bancora/host_remessa.h"

#include <string>
#include <vector>

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/U_ArquivoRemessaDetalheArquivo.h"
#include "framework/app/U_Global_Library.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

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
