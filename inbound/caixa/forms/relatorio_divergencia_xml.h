#pragma once
// "RELATÓRIO DE DIVERGENCIAS DA IMPORTAÇÃO DO XML DA NFe - ENTRADA": the divergences the XML
// imports recorded today for a company (day, user, return code and its description, key),
// under the company's name and logo, previewed on screen.
#include "platform/data/query.h"
#include "platform/print/band_report.h"
#include "platform/print/row_source.h"

namespace kapro {

class TF_Rel_DivergenciaXml {
 public:
  // The current generation lists the user right after the day; the first generation last.
  TF_Rel_DivergenciaXml(db::Connection& conn, bool usuarioAntes);

  data::Query Q_Divergencia;
  print::BandReport ppRDivergencia;

  // Opens today's divergences of the company, previews the report and closes the query again,
  // also when the preview raised.
  void Imprime(double empresa);

 private:
  db::Connection& conn_;
  print::DataSetRows linhas_;
  bool logotipo_ = false;
};

}  // namespace kapro
