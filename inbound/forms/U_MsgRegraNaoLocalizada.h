#pragma once
// "ATENÇÃO": the item form found no entry-tax rule for one or more of the three taxes; shows
// the invoice and item values the lookups used, one group per missing rule.
#include "platform/data/dataset.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace kapro {

class TF_MsgRegraNaoLocalizada : public ui::Form {
 public:
  // `nota` is the invoice header row, `item` the item row.
  TF_MsgRegraNaoLocalizada(const data::DataSet& nota, const data::DataSet& item,
                           QWidget* owner = nullptr);

  // Fills the texts, shows the groups of the missing rules and shows the dialog modally.
  void ChamaTela(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS);
  // What ChamaTela shows, without the modal loop.
  void Preenche(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS);

  ui::GroupBox *GroupBoxItem, *GroupBoxICMS, *GroupBoxIPI, *GroupBoxPISCOFINS;
  ui::Edit *edtProduto, *edtCategoria, *edtDataEntrada;
  ui::Edit *edtUFOrigem, *edtUFDestino, *edtNatureza, *edtEnquadramentoICMS, *edtNCM_ICMS;
  ui::Edit *edtFornecedorIPI, *edtNCM_IPI;
  ui::Edit *edtFornecedorPISCOFINS, *edtNCM_PISCOFINS, *edtEnquadramentoPISCOFINS;
  ui::Button* btnOK;

 private:
  const data::DataSet& nota_;
  const data::DataSet& item_;
};

}  // namespace kapro
