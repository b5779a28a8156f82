#pragma once
// "Regras de Impostos de Entrada": the ICMS, IPI and PIS/COFINS rules an inbound item (or an
// imported row) carries, read-only, re-read by id at each showing.
#include <string>
#include <vector>

#include "framework/forms/C_Global_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Nota_Entrada_Detalhe_Item_RegrasImposto : public TF_Global_Form {
 public:
  explicit TF_Nota_Entrada_Detalhe_Item_RegrasImposto(db::Connection& conn,
                                                      QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Item_RegrasImposto() override { DestroyControls(); }

  // Keeps the three ids and shows the form modally.
  void ChamaTela(double ID_ParametroICMS, double ID_ParametroIPI, double ID_ParametroPISCOFINS);
  // Re-reads the three rules by the stored ids.
  void FormShow();

  double vID_ParametroICMS = 0;
  double vID_ParametroIPI = 0;
  double vID_ParametroPISCOFINS = 0;

  data::Query Q_ICMS, Q_IPI, Q_PISCOFINS;
  data::DataSource DS_ICMS{&Q_ICMS}, DS_IPI{&Q_IPI}, DS_PISCOFINS{&Q_PISCOFINS};
  ui::GroupBox *GroupBoxICMS, *GroupBoxIPI, *GroupBoxPISCOFINS;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace kapro
