#pragma once
// The standard duplicata ("PADRAO") of the invoices listed under key 8 of KAPRO.CLAUSULA_IN: one
// page part per title of those invoices, in two identical copies ("1ª Via", "2ª Via").
#include "platform/data/query.h"
#include "platform/print/band_report.h"
#include "platform/print/row_source.h"

namespace kapro {

class DuplicataPadrao {
 public:
  explicit DuplicataPadrao(db::Connection& conn);

  data::Query Q_Duplicata;
  print::BandReport ppRpDuplicata;

  // Opens the titles of the listed invoices (companies the user may work with, by payer,
  // invoice and due date); when there are any, previews the report and gives true.
  bool Imprime();

 private:
  // The rows of Q_Duplicata with the value in words between "**".
  class Linhas : public print::DataSetRows {
   public:
    using DataSetRows::DataSetRows;
    Variant Value(const std::string& field) const override;
    std::string Text(const std::string& field) const override;
  };
  Linhas linhas_;
};

}  // namespace kapro
