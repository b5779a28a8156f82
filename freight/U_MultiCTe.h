#pragma once
// TF_MultiCTe: the Multi CTe manager of one load list. It sends the load list's NF-e as orders
// of a platform load, sends and integrates their XML files, fetches the CT-e and the MDF-e the
// platform issued, shows or prints their PDF files and requests the load's cancellation; every
// step is written in the progress log.
#include <QTextEdit>

#include "framework/forms/C_Form.h"
#include "freight/gerenciador_multicte.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/grid.h"

namespace kapro::frete {

class TF_MultiCTe : public TF_Single_Form5 {
 public:
  explicit TF_MultiCTe(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_MultiCTe() override;

  double SequencialRomaneio = 0;  // set by the caller before showing

  data::Query Q_Romaneio, Q_NotasFiscais;
  data::DataSource DS_Romaneio, DS_NotasFiscais;
  ui::DBText *lblRomaneio, *lblTransportador, *lblPlaca, *lblMDFeNumero;
  ui::Label *lblSituacaoCarga, *lblMDFeSituacao;
  ui::DBGrid* cxGridNotasFiscais;
  ui::Button *btnSelecionarTodos, *btnDesmarcarTodos, *btnInverterSelecao;
  ui::Button *btnEnviarNFe, *btnResolveNFe, *btnCancelaNFe;
  ui::Button *btnVisualizarCTe, *btnImprimirCTe, *btnVisualizarMDFe, *btnImprimirMDFe;
  ui::SpeedButton* btnLocaliza;
  QTextEdit* RichProgresso;

  void FormShow() override;
  // "&Localiza": the header and the NF-e again, and the buttons by the load's state.
  void Atualiza();
  void exibirLog(const std::string& texto, multicte::Cor cor);

  void btnEnviarNFeClick();
  void btnResolveNFeClick();
  // The reason dialog first; the situation refresh also when it is left without OK.
  void btnCancelaNFeClick();
  // Sets the tick of every NF-e (over 50 rows the user may keep to the first 50).
  void MarcaTodos(int valor);
  void InverteSelecao();
  int QuantidadeSelecionados();
  void ImprimeVisualizaDocumento(bool cte, bool imprime);

 private:
  multicte::Gerenciador Gerenciador();
  // Runs a button's operation; the refresh follows, also after a failure.
  void ComRefresh(const std::function<void()>& operacao);
  // Every tick of the NF-e list, by row.
  void ParaCadaNota(const std::function<void()>& acao, int limite = -1);

  db::Connection& conn_;
};

// Links the form into a library, so the host's "abrir" finds it.
void VinculaMultiCTe();

}  // namespace kapro::frete
