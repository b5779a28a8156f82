#pragma once
// "Impressão Boleto": the base date, justification and value of a new boleto of one receivable
// title, then viewed, printed or e-mailed through the boleto issuing worker. In a batch run of
// the title list the first title's choices are kept in the run and replayed for the others,
// and a refusal becomes an inconsistency of the title instead of a message.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "core/datetime.h"
#include "framework/reports/C_Print_Form5.h"
#include "platform/ui/controls.h"
#include "receivables/titles/boleto_servico_web.h"

namespace kapro {

// The run state of a boleto run of the title list: the choices of its first dialog and the
// run's homologation flag.
struct ExecucaoBoletos {
  int BoletosNovos = 0;          // marked titles without a stored boleto
  std::string ImprimeVisualiza;  // "V" view, "I" print
  TDateTime DataBase;
  std::string Justificativa;
  int ValorDocumento = 0;
  bool MostrouTelaImpressaoBoleto = false;
  bool ErroHomologacao = false;
  // Records why a title got no boleto (the list's InsereInconsistencia).
  std::function<void(double, const std::string&)> InsereInconsistencia;
  // What the run refused, each title named, for the message at its end.
  std::vector<std::string> Recusas;
};

class TF_Titulo_Receber_Novo_Detalhe_Boleto : public TF_Print_Form5 {
 public:
  // `execucao`: the list's run state, written with the user's choices (may be null).
  TF_Titulo_Receber_Novo_Detalhe_Boleto(db::Connection& conn, ExecucaoBoletos* execucao,
                                        QWidget* owner = nullptr);

  ui::Label *lblDataBase, *lblJustificativa;
  ui::Edit* edtDataBase;
  ui::Memo* mmJustificativa;
  ui::RadioGroup* rdgValorDocumento;
  QWidget* ToolButton1;  // the separator before "Sair"

  bool ImpressaoBoletoPelaTelaTituloReceber = false;  // batch mode
  // The boleto web service of "PM" and "PA" accounts and of species with an agreement ("PB").
  ServicoWebBoleto ServicoWeb;

  // The title, also the only value of key 10 of the list table.
  void setSequencialTitulo(double titulo);
  bool getNovoBoletoGerado() const { return NovoBoletoGerado; }
  // True locks the value option at "Valor Original" (the date greyed and cleared).
  void habilitaOpcaoValorDocumento(bool trava);
  void HabilitaDesabilitaComponentes(bool habilita);
  void FormShow();
  void rdgValorDocumentoClick();
  // "Visualiza" (view true) and "Imprime".
  void Gera(bool visualizar);
  void B_EnviaClick();
  // Replays the run's first choices for a later title of the batch, without showing.
  void Repete(const ExecucaoBoletos& escolhas);

  TF_eDocImpressaoBoleto& Emissor() { return *emissor_; }

 private:
  // The typed base date, 0 when empty or invalid.
  TDateTime DataBase() const;
  void DefineData(TDateTime d);
  bool ValidaDataBase(TDateTime base);
  // "PB" for a species with a web-service agreement, else the TIPO_REMESSA of the title's
  // account.
  std::string TipoRemessaTitulo();
  void Notifica(bool aposGerar);
  void FalhaLote(const std::string& texto);

  db::Connection& conn_;
  ExecucaoBoletos* execucao_;
  std::unique_ptr<TF_eDocImpressaoBoleto> emissor_;
  double SequencialTitulo = 0;
  bool NovoBoletoGerado = false;
};

}  // namespace kapro
