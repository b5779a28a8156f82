#pragma once
// "Detalhes Inconsistência": why the last boleto run of a title gave it no boleto.
#include "framework/forms/C_DetailGrid7.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Titulo_Receber_Inconsistencias : public TCF_DetailGrid7 {
 public:
  TF_Titulo_Receber_Inconsistencias(db::Connection& conn, double sequencialTitulo,
                                    QWidget* owner = nullptr);
  ~TF_Titulo_Receber_Inconsistencias() override;

  data::Query Q_Inconsistencias;
  data::DataSource DS_Inconsistencias{&Q_Inconsistencias};
  ui::DBGrid* cxGrid1;
};

}  // namespace kapro
