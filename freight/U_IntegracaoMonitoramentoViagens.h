#pragma once
// TF_IntegracaoMonitoramentoViagens: hands one load list to the company's trip-monitoring
// partner and runs its follow-up operations, writing each step in the progress log. The
// billing desk shows it modally; the e-document managers run its show handler and its send
// without showing it and read the log back.
#include <QTextEdit>

#include "freight/monitoramento_viagens.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"

namespace kapro::frete {

class TF_IntegracaoMonitoramentoViagens : public ui::Form {
 public:
  explicit TF_IntegracaoMonitoramentoViagens(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_IntegracaoMonitoramentoViagens() override;

  IntegracaoMonitoramento Integracao;
  // The caller's fields, handed to the integration by the show handler.
  double& vCodigoEmpresa;
  double& vSequencialRomaneio;
  std::string& vForm;
  bool& vViagemFaturada;

  data::Query Q_Romaneio;
  data::DataSource DS_Romaneio;
  ui::DBText *lblRomaneio, *lblCodigoMotorista, *lblNomeMotorista, *lblPlaca;
  QTextEdit* memoRetorno;
  ui::Memo* mmRequest;
  ui::Button *btn_Envia, *btnCorrige, *btnCancela;
  ui::Button *btnEnviaCarga, *btnEnviaPedidos, *btnProcessaRetorno, *btnCancelarRotas;
  ui::Button *btnEnviaApisul, *btnCancelaApisul, *btnBuscaApisul;

  void FormShow();
  void CarregaDadosRomaneio(double CodigoEmpresa, double SequencialRomaneio);
  void btn_EnviaClick();
  void btnCorrigeClick();
  // Asks first; No changes nothing.
  void btnCancelaClick();
  void exibirLog(const std::string& texto, CorLog cor);

 private:
  // One operation at a time: the buttons are off while one runs.
  void Executa(void (IntegracaoMonitoramento::*operacao)());
};

// Links the form into a library, so the host's "abrir" finds it.
void VinculaFormsFrete();

}  // namespace kapro::frete
