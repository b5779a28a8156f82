/*
 * Drives the remittance detail form by clicking its buttons in code, while a UsuarioConfirma
 * answers messages and ModalRunner callbacks handle the windows that open. An optional first step
 * adds pending instructions; the second clicks b_Enviar and keeps the file name only if the form
 * reports a generation. Results gather in locals outside the guarded block and reach the caller's
 * callback after it, so the path, if there is one, comes last.
 */
#include "libs/bancora/host_remessa.h"

#include <string>
#include <vector>

#include "collection/remittance/U_ArquivoRemessaDetalhe.h"
#include "collection/remittance/U_ArquivoRemessaDetalheAdiciona.h"
#include "collection/remittance/U_ArquivoRemessaDetalheArquivo.h"
#include "framework/app/U_Global_Library.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

namespace {

int InstrucoesNaRemessa(kapro::db::Connection& conn, double sequencialRemessa) {
  return conn
      .SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :S",
                   {kapro::Variant(sequencialRemessa)})
      .AsInteger();
}

// "Incluir Registro" with "Todas instruções não enviadas": the instructions the remittance took,
// or -1 when the dialog refused or never opened.
int AdicionaPendentes(kapro::TF_ArquivoRemessaDetalhe& form, kapro::db::Connection& conn,
                      double sequencialRemessa) {
  using namespace kapro;
  bool recusou = false;
  ui::ModalRunner janelas;
  janelas.Then([&](QWidget* janela) {
    auto* dialogo = dynamic_cast<TF_ArquivoRemessaDetalheAdiciona*>(janela);
    if (dialogo) {
      dialogo->cxRadioButton1->setChecked(true);
      dialogo->B_OK->Click();
    }
    // A window still visible after B_OK has not accepted, and one of another type counts as a
    // refusal too.
    recusou = !dialogo || janela->isVisible();
    if (janela->isVisible()) ui::CloseWindow(janela);
  });
  const int antes = InstrucoesNaRemessa(conn, sequencialRemessa);
  form.b_Adiciona->Click();
  // Without Done(), a click that opened no window would leave recusou false and pass for 0 added.
  // With 12 instructions before and 15 after, the result is 3.
  return recusou || !janelas.Done() ? -1 : InstrucoesNaRemessa(conn, sequencialRemessa) - antes;
}

}  // namespace

int Ex_Host_GeraRemessa(double sequencialRemessa, const char* pasta, int adicionar,
                        LinhaRemessaHost linha, void* contexto) {
  using namespace kapro;
  UsuarioConfirma usuario;
  std::string arquivo;
  std::vector<std::string> feitos;
  {
    ui::ScopedDialogs escopo(usuario);
    ui::Guard([&] {
      db::Connection& conn = Global_Library->DBXConnection;
      TF_ArquivoRemessaDetalhe form(conn, sequencialRemessa);
      if (pasta) form.Pasta = pasta;
      if (adicionar) {
        const int adicionadas = AdicionaPendentes(form, conn, sequencialRemessa);
        if (adicionadas < 0) {
          feitos.push_back("instruções não adicionadas à remessa");
          // Leaves only the lambda: the note above is still delivered, and the empty arquivo makes
          // the result 1. A count of 0 goes on to generation.
          return;
        }
        feitos.push_back(std::to_string(adicionadas) +
                         " instruções não enviadas adicionadas à remessa");
      }
      // The file-name dialog is confirmed with the proposed name; any other window is closed,
      // and so is the file-name dialog when it refuses the name (nobody could type another).
      ui::ModalRunner janelas;
      janelas.SetFallback([](QWidget* janela) {
        if (auto* dialogo = dynamic_cast<TF_ArquivoRemessaDetalheArquivo*>(janela)) {
          dialogo->B_OK->Click();
          if (!dialogo->isVisible()) return;
        }
        ui::CloseWindow(janela);
      });
      form.b_Enviar->Click();
      // Copied out because form is destroyed when the lambda ends.
      if (form.UltimaGeracao.Gerada) arquivo = form.nome_arquivo;
    });
  }
  for (const std::string& m : feitos) linha(m.c_str(), contexto);
  for (const std::string& m : usuario.Mensagens) linha(m.c_str(), contexto);
  if (arquivo.empty()) return 1;
  linha(arquivo.c_str(), contexto);
  return 0;
}
