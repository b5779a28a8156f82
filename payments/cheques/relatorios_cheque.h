#pragma once
// The cheque form's reports: the list of issued cheques of a print run, grouped by supplier,
// and the receipts the payees sign, with the small form that previews or prints them.
#include <string>
#include <vector>

#include "framework/reports/C_Print_Form.h"
#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/data/query.h"
#include "platform/print/row_source.h"

namespace kapro {

class TF_Impressao_Cheque_Zamtro;

// "JANEIRO" ... "DEZEMBRO"; empty outside 1..12.
std::string NomeMesMaiusculo(int mes);

// The list table key under which the reports receive the movement keys of their cheques.
constexpr int kChaveChequesRelatorio = 25;

class TF_Rel_Cheque_Emitido : public TF_Relatorio_Default {
 public:
  explicit TF_Rel_Cheque_Emitido(db::Connection& conn);

  data::Query Q_Relatorio;

  // The titles each cheque pays (a cheque paying none once, under supplier 0), for the
  // movement keys given; `banco` is the bank name shown under the title.
  void DefineCheques(const std::vector<double>& movimentos, const std::string& banco);

 private:
  db::Connection& conn_;
  print::DataSetRows linhas_;
};

class TF_Recibo_Cheque : public print::BandReport {
 public:
  explicit TF_Recibo_Cheque(db::Connection& conn);

  data::Query Q_Recibo;

  // One receipt per cheque given (per supplier of the titles it pays) of the account.
  void DefineCheques(const std::vector<double>& movimentos, const Variant& empresa,
                     const Variant& contaCorrente);

 private:
  void AntesDoRecibo(print::Band& band);
  db::Connection& conn_;
  print::DataSetRows linhas_;
};

// "Impressão de Recibos": previews or prints the receipts of the rows selected in the cheque
// form's list.
class TF_Relatorio_Recibo : public TF_Print_Form {
 public:
  explicit TF_Relatorio_Recibo(TF_Impressao_Cheque_Zamtro& cheques);
  ~TF_Relatorio_Recibo() override { DestroyControls(); }

  void FormShow() override;
  void B_ImprimeClick(ui::SpeedButton* sender);

 private:
  TF_Impressao_Cheque_Zamtro& cheques_;
};

}  // namespace kapro
