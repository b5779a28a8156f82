#pragma once
// The freight of a load list changed by hand in automatic freight: the price and the charges
// the carrier's calculation lets the user change, with the justification of the change, on the
// detail form's load-list row.
#include <functional>
#include <string>

#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_Faturamento_Detalhe_Romaneio_Frete : public TF_DetailGrid5 {
 public:
  struct Permissoes {
    bool descarga = false, pedagio = false, seguro = false, despesaAdicional = false;
  };
  // `legendaValor`: the caption of the price edit; `permite`: the charges that may change.
  TF_Faturamento_Detalhe_Romaneio_Frete(data::DataSource& romaneio, const std::string& legendaValor,
                                        const Permissoes& permite, QWidget* owner = nullptr);
  ~TF_Faturamento_Detalhe_Romaneio_Frete() override { DestroyControls(); }

  ui::DBEdit *edtValorFrete, *edtValorDescarga, *edtValorPedagio, *edtValorSeguro,
      *edtDespesaAdicional, *edtJustificativa;

  // Run when the price edit is left (the detail form's container freight check).
  std::function<void()> edtValorFreteExit;

  void FormShow() override;
  // The change is kept only with a justification of more than 14 characters.
  void Grava() override;

 private:
  Permissoes permite_;
};

}  // namespace kapro
