#pragma once
// The printed list of accounting inconsistencies shown by the inconsistency form: company and
// period in the header, one row per inconsistency with the full error description wrapped
// under "Descrição".
#include <functional>
#include <memory>
#include <string>

#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/print/row_source.h"

namespace kapro {
namespace data {
class DataSet;
}

class TRelatorioInconsistencias : public TF_Relatorio_Default5 {
 public:
  // `inconsistencias` holds the columns of KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO
  // (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO).
  TRelatorioInconsistencias(data::DataSet& inconsistencias,
                            std::function<std::string()> logotipo = {});

  // Printed in the header (pplbEmpresa, pplbPeriodo) as they stand when the report prints.
  std::string sEmpresaContabil;
  std::string sPeriodoContabil;

 private:
  print::DataSetRows linhas_;
};

// Prints the list on the printer chosen in the print dialog, without preview; false when the
// dialog was cancelled or there is nothing to print.
bool ImprimeInconsistenciasContabeis(data::DataSet& inconsistencias, const std::string& empresa,
                                     const std::string& periodo,
                                     std::function<std::string()> logotipo = {});

}  // namespace kapro
