#pragma once
// "Arquivo de Retorno Atenção": the returns of the list's company that were imported and wait
// for their processing; a double click searches the list for that return's bank and day.
#include "framework/forms/C_EntryGrid7.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_ArquivoRetorno;

class TF_ArquivoRetornoAtencao : public TCF_EntryGrid7 {
 public:
  TF_ArquivoRetornoAtencao(db::Connection& conn, TF_ArquivoRetorno& lista);
  ~TF_ArquivoRetornoAtencao() override;

  ui::DBGrid* grdAtencaoTV;

  void FormShow() override;
  void grdAtencaoTVDblClick();

 private:
  TF_ArquivoRetorno& lista_;
};

}  // namespace kapro
