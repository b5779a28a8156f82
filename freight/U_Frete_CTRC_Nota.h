#pragma once
// "Frete CTRC - Notas Fiscais Transportadas": one invoice whose goods a freight bill carries:
// the company's own NF-e, a third party's NF-e by its access key, or a paper invoice of model 1A
// with its values. Every invoice of a bill shares one species.
#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro::frete {

class TF_Frete_CTRC_Nota : public TF_DetailGrid2 {
 public:
  // `notas` is the detail form's query of the bill's invoices, `frete` the bill's key.
  TF_Frete_CTRC_Nota(db::Connection& conn, data::Query& notas, data::DataSource& fonte,
                     QWidget* owner);
  ~TF_Frete_CTRC_Nota() override;

  ui::DBRadioGroup* rgEspecie;  // "NFe" '55', "NF Modelo 1A" '1A'
  ui::DBCheckBox* ckPropria;
  ui::GroupBox *pnlNFe, *pnlModelo1A;
  ui::Panel *pnlPropria, *pnlTerceiros;
  ui::DBEdit *edtNotaSaida, *edtChaveAcesso, *edtDataEmissao, *edtCFOP, *edtSerie, *edtDocumento,
      *edtBaseICMS, *edtICMS, *edtBaseICMSST, *edtICMSST, *edtTotalProdutos, *edtTotalNF;
  ui::Label* lblChave;
  ui::SpeedButton* b_NotaSaida;
  data::UpdateSQL UpdFreteCTRCNota;

  void FormShow() override;
  // Shows the panels of the species and of the own-invoice flag; with `limpa` the typed values
  // go (a species change).
  void Paineis(bool limpa);
  void LimparCampos();
  void NotaSaidaExit();
  // The own NF-e search: the chosen outgoing invoice and its number go in.
  void NotaSaidaClick();

 private:
  db::Connection& conn_;
  data::Query& notas_;
};

}  // namespace kapro::frete
