#pragma once
// "Consulta Saldo Estoque": for the order list's day and company, how much of each product was
// allotted for sale to the list's sales region (or sales team), how much is sold and what is
// left; printed as "Saldo Estoque".
#include <memory>
#include <string>

#include "framework/forms/C_Form.h"
#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/print/row_source.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_DigitacaoPedidoConsultaSaldo : public TF_Single_Form5 {
 public:
  // The order list's company, the day of its date field and its search texts (RegVenda,
  // EqpVenda).
  TF_DigitacaoPedidoConsultaSaldo(db::Connection& conn, double empresa, TDateTime data,
                                  std::string regVenda, std::string eqpVenda,
                                  QWidget* owner = nullptr);
  ~TF_DigitacaoPedidoConsultaSaldo() override;

  std::string vFiltro_digitacao_pedido;  // "R" by region, "E" by team, read at show
  data::Query Q_ConsultaEstoqueR, Q_ConsultaEstoqueE;
  data::DataSource DS_Consulta;
  ui::DBGrid* DBGrid1;
  ui::SpeedButton* SpeedButton1;  // "&Imprime"

  void FormShow() override;
  void SpeedButton1Click();
  // The report of the shown query, or null for a company of another filter kind.
  std::unique_ptr<print::BandReport> Relatorio();

 private:
  db::Connection& conn_;
  double empresa_;
  TDateTime data_;
  std::string regVenda_, eqpVenda_;
};

void VinculaFormsConsultaSaldo();

}  // namespace kapro
