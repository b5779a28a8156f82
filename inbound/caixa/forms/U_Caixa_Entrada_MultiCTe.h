#pragma once
// The "Multi CTe" page of the inbox: the freight platform's unfinished bills with the inbound
// invoice of their key and the reason of the last failed import; "Importar Multi CTe" imports
// the current one without a user.
#include <functional>
#include <string>

#include <QWidget>

#include "inbound/nota_entrada.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Caixa_Entrada_MultiCTe : public QWidget {
 public:
  TF_Caixa_Entrada_MultiCTe(db::Connection& conn, QWidget* parent, std::function<double()> empresa);
  ~TF_Caixa_Entrada_MultiCTe() override;

  ui::Edit *cxDataInicialMultiCTE, *cxDataFinalMultiCTE;
  ui::SpeedButton *btnLocalizarMultiCTE, *btnImportarMultiCTE, *btnPosicinarInconcistencia;
  ui::DBGrid* view_MultiCTE;
  data::Query Q_MultiCTE;
  data::DataSource DS_MultiCTE{&Q_MultiCTE};

  // The inbox's search bar as it stands (none by default).
  std::function<entrada::PesquisaCaixa()> Pesquisa = [] { return entrada::PesquisaCaixa(); };
  // Where the inbox shows the current row's problem: its key, invoice (0 when none) and the
  // invoice's situation.
  std::function<void(const std::string&, double, const std::string&)> Posiciona;
  void btnLocalizarClick();
  void btnPosicinarInconcistenciaClick();
  void btnImportarMultiCTEClick();

 private:
  db::Connection& conn_;
  std::function<double()> empresa_;
};

}  // namespace kapro
