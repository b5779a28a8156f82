#pragma once
#include <functional>

#include "framework/forms/C_DetailGrid2.h"
#include "platform/data/data_source.h"
#include "platform/ui/db_controls.h"

namespace kapro {

// "Nota Entrada Tributação Detalhe ": a typed ICMS or IPI line of the inbound invoice, edited on
// the detail form's Q_Grid_Tributacao (`linhas`) for the header row `nota`. A typed line carries
// a base of exempt ("Isentas") or other ("Outras") amounts; its rate and value are never typed.
class TF_Nota_Entrada_Detalhe_Tributacao_Novo : public TF_DetailGrid2 {
 public:
  TF_Nota_Entrada_Detalhe_Tributacao_Novo(data::DataSource& linhas, data::DataSet& nota,
                                          QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Tributacao_Novo() override { DestroyControls(); }

  ui::Panel* PnlTributacao;
  ui::DBEdit *DBEditBase, *DBEditAliquota, *DBEditValor, *DBEditAliquotaCorresp;
  ui::DBRadioGroup *rtipoimposto, *cx;
  ui::DBMemo* DBMemoObservacoes;
  // The remark of the line's nature, tax and kind (the detail form's Observacao_Imposto).
  std::function<std::string()> Observacao;

  void FormShow() override;
  // The fields open on a typed line of a non-freight invoice: base, tax and kind ("Isentas" or
  // "Outras" only); a generated line, or a freight invoice's, is shown locked.
  void HabilitaDesabilita();
  void rtipoimpostoClick();
  // Leaving the kind of a new line takes the remark of its nature, tax and kind.
  void cxExit();
  void B_NovoClick() override;

 private:
  data::DataSet& Linha();
  data::DataSource& linhas_;
  data::DataSet& nota_;
};

}  // namespace kapro
