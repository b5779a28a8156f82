/*
 * Types a bank instruction on each title by driving the real forms: RegistraInstrucao opens the
 * title list filtered to one key, queues what to do in each window, then starts the change. An
 * empty optional means that the instruction was not saved. Ex_Host_InstrucaoTitulo repeats this
 * title by title, turning the outcome and the recorded messages into lines, so one refusal does
 * not stop the titles after it.
 */
#include "libs/finarel/host_instrucao.h"

#include <optional>
#include <span>
#include <string>

#include "core/format.h"
#include "framework/app/U_Datamodule_Library.h"
#include "framework/app/usuario_confirma.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/titles/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "receivables/titles/abas_titulo_receber.h"

namespace kapro {
namespace {

// The title opened for change from the list; on its instruction tab "Adicionar" opens the
// dialog, the code is typed and left, the complement typed, and "Gravar" pressed. The
// instruction's description when the dialog closed saved.
std::optional<std::string> RegistraInstrucao(double titulo, int codigo,
                                             const std::string& complemento) {
  db::Connection& conn = DataModule_Library->Database1;
  TF_Titulo_Receber_Novo lista(conn);
  // Must be set before AbreTitulos, which loads the list; an empty result then means that this key
  // does not exist.
  lista.Filtro.Chave = titulo;
  lista.AbreTitulos();
  if (lista.Q_Titulo_Receber.IsEmpty())
    throw Exception("Título " + FormatFloat("0", titulo) + " não encontrado.");
  std::optional<std::string> descricao;
  ui::ModalRunner janelas;
  // Only queued here; nothing runs until B_AlteraClick. The detail window comes first, and its
  // click opens the dialog that the second step handles.
  janelas.Then([&](QWidget* detalhe) {
    lista.F_Detalhe->Abas->b_add_instrucaoClick();
    ui::CloseWindow(detalhe);
  });
  janelas.Then([&](QWidget* janela) {
    TF_Titulo_Receber_Novo_Detalhe_Instrucao& dialogo = *F_Titulo_Receber_Novo_Detalhe_Instrucao;
    data::DataSet& q = *lista.F_Detalhe->Abas->DSQ_Instrucao_Titulo.GetDataSet();
    q.FieldByName("CODIGO_INSTRUCAO_COBRANCA").SetAsInteger(codigo);
    // Setting the field from code does not leave the edit box, so its exit handler is called by
    // hand.
    dialogo.RunAction([&] { dialogo.DBEdit1Exit(); });
    if (!complemento.empty()) q.FieldByName("COMPLEMENTO").SetAsString(complemento);
    const std::string tipo = q.FieldByName("DESCRICAO").AsString();
    dialogo.B_Grava->Click();
    // A dialog still visible after "Gravar" was not saved, so descricao stays empty.
    if (!dialogo.isVisible()) {
      descricao = tipo;
      return;
    }
    // Refused: the clerk gives up the instruction typed and leaves.
    if (q.State() != data::DataSetState::Browse) q.Cancel();
    ui::CloseWindow(janela);
  });
  janelas.SetFallback([](QWidget* janela) { ui::CloseWindow(janela); });
  lista.B_AlteraClick();
  return descricao;
}

}  // namespace
}  // namespace kapro

int Ex_Host_InstrucaoTitulo(const double* titulos, int quantidade, int codigo,
                            const char* complemento, LinhaInstrucaoHost linha, void* contexto) {
  using namespace kapro;
  int resultado = 0;
  for (double titulo : std::span(titulos, static_cast<size_t>(quantidade))) {
    // New for each title, so messages never mix between titles.
    UsuarioConfirma usuario;
    std::optional<std::string> descricao;
    {
      ui::ScopedDialogs escopo(usuario);
      ui::Guard(
          [&] { descricao = RegistraInstrucao(titulo, codigo, complemento ? complemento : ""); });
    }
    // Messages of a saved title go out as 1, those of a refused one as 2.
    const int tipo = descricao ? 1 : 2;
    for (const std::string& m : usuario.Mensagens) linha(tipo, m.c_str(), contexto);
    const std::string chave = FormatFloat("0", titulo);
    const std::string inicio = "título " + chave + ": instrução " + std::to_string(codigo);
    if (!descricao) resultado = 1;
    linha(descricao ? 0 : 2,
          (inicio + (descricao ? " registrada (" + *descricao + ")" : " não registrada")).c_str(),
          contexto);
  }
  return resultado;
}
