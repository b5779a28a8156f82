#pragma once
// "Titulo Adiantamento" of the XML import: the sender's open advances and contract titles,
// several picked at a time to settle the invoice being imported before its own titles.
#include <vector>

#include "framework/forms/C_Form.h"
#include "inbound/importacao/importacao_xml.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

// The columns both advance pickers show ("Ordem Compra" the fourth).
std::vector<ui::GridColumn> ColunasTituloAdiantamento();
// "Ordem Compra" shown only when some listed advance was paid for an order; back to the first
// row.
void MostraOrdemCompraAdiantamento(ui::DBGrid& grade, data::DataSet& titulos);
// The SEQUENCIAL_TITULO_PAGAR of the grid's selected rows, in the list's order.
std::vector<double> TitulosSelecionados(ui::DBGrid& grade, data::DataSet& titulos);

class TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 : public TF_Single_Form {
 public:
  // The advances go into `imp`'s titles, which the import form shows once this closes.
  TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3(db::Connection& conn,
                                                 entrada::importacao::TImportacao& imp,
                                                 QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3() override { DestroyControls(); }

  ui::SpeedButton* btnAdicionaVencimento;
  ui::DBGrid* DBGrid1;
  data::Query Q_Titulo_Adiantamento;
  data::DataSource DS_Titulo_Adiantamento{&Q_Titulo_Adiantamento};

  void FormShow() override;
  // "Adiciona no Vencimento": the selected advances, in the list's order, each at its open
  // value or the invoice's total when less; an unsettled one stops the pass (those before it
  // stay). The list then leaves out what the invoice took.
  void btnAdicionaVencimentoClick();

 private:
  void Abre();

  db::Connection& conn_;
  entrada::importacao::TImportacao& imp_;
};

}  // namespace kapro
