#pragma once
// TF_Inutilizacao_eDoc: voids a range of NF-e (or NFS-e) numbers at the tax authority through
// the e-document server and keeps the accepted voidings in KAPRO_MAT.INUTILIZACAO_NFE.
#include "framework/forms/C_Global_Form7.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Inutilizacao_eDoc : public TCF_Global_Form7 {
 public:
  TF_Inutilizacao_eDoc(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Inutilizacao_eDoc() override;

  // 0 NF-e, any other value NFS-e.
  void setarTipoInutilizacao(double tipo);
  // Checks the entry and voids the range; false when refused or failed (nothing stored).
  bool inutiliza();
  void validaException(const std::string& retorno);
  void validaRetornoInutilizacao(const std::string& retorno);
  void FormShow();

  ui::SpeedButton* B_Inutilizar;
  ui::Edit *edtSerie, *edtFaixaInicial, *edtFaixaFinal, *edtMotivo;
  ui::ComboBox* cbxOperacao;
  ui::DBGrid* gridHistorico;
  data::Query Q_Historico;
  data::DataSource DS_Historico;
  std::string ServerURL;
  std::string ultimoProtocolo, ultimoRetorno;

 private:
  void inutilizarFaixa();
  db::Connection& conn_;
  double tipo_ = 0;
};

}  // namespace kapro
