#pragma once
// TF_Inutilizacao_CTe: voids a range of CT-e numbers of an emitter (a carrier entity that issues
// CT-e) through the e-document server and keeps the accepted voidings in
// KAPRO_FIS.CTE_INUTILIZACAO.
#include <string>

#include "framework/forms/C_Global_Form7.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Inutilizacao_CTe : public TCF_Global_Form7 {
 public:
  TF_Inutilizacao_CTe(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Inutilizacao_CTe() override;

  // An emitter code to preselect; 0: the company's own emitter.
  void fncSetEmitente(double pEmitente) { vEmitente = pEmitente; }
  void FormShow();
  // Checks the entry and voids the range; false when refused or failed (nothing stored).
  bool inutiliza();
  void validaRetornoInutilizacao(const std::string& retorno);
  // The company picked: its own emitter, and the history again.
  void cbxEmpresaChange();
  void edtEmitenteExit();
  void PesquisaEmitente();

  ui::SpeedButton* B_Inutilizar;
  ui::ComboBox* cbxEmpresa;
  ui::Edit *edtEmitente, *edtSerie, *edtFaixaInicial, *edtFaixaFinal, *edtMotivo;
  ui::Button* btnPesquisaEmitente;
  ui::Label* lblNomeEmitente;
  ui::DBGrid* gridHistorico;
  data::Query Q_Historico;
  data::DataSource DS_Historico;
  std::string ServerURL;
  double vEmitente = 0;
  double idEmitente = 0;  // ID_ENTIDADE_EMIT of the entry (0: none)

 private:
  void emitentePadrao();
  void AbreHistorico();
  double EmpresaEscolhida() const;
  void inutilizarFaixa();

  db::Connection& conn_;
  std::vector<double> empresas_;
};

}  // namespace kapro
