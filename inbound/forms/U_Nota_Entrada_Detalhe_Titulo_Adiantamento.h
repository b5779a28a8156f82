#pragma once
// "Titulo Adiantamento": the supplier's advances and contract titles still open for
// compensation, picked (several rows) to be linked to the inbound invoice being paid.
#include <functional>

#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Nota_Entrada_Detalhe_Titulo_Adiantamento : public TF_Single_Form {
 public:
  // `nota` is the invoice the titles go to; `vinculados` runs after each linking pass (the
  // detail form reopens its titles grid).
  TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(db::Connection& conn, double nota,
                                              std::function<void()> vinculados,
                                              QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Titulo_Adiantamento() override { DestroyControls(); }

  ui::SpeedButton* SpeedButton1;
  ui::DBGrid* DBGrid1;
  data::Query Q_Titulo_Adiantamento;
  data::DataSource DS_Titulo_Adiantamento{&Q_Titulo_Adiantamento};

  // The candidates of the supplier's CNPJ and the invoice's company.
  void Abre(const Variant& cgcFornecedor, const Variant& empresa);
  void FormShow() override;
  // "Adiciona no Vencimento": links the selected rows, first to last; an unsettled one stops
  // the pass (those before it stay linked).
  void SpeedButton1Click();

 private:
  db::Connection& conn_;
  double nota_;
  std::function<void()> vinculados_;
  Variant cgc_, empresa_;
};

}  // namespace kapro
