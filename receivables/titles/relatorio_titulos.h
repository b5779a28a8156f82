#pragma once
// "Listagem de Títulos a Receber": the listed titles on A4 with the situation boxes of the
// search, the company chosen and the totals.
#include <functional>
#include <string>

#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/data/dataset.h"
#include "platform/print/row_source.h"

namespace kapro {

struct CabecalhoTitulos {
  bool Abertos = false, Liquidados = false, Vencidos = false;
  std::string Empresa;  // the text of the company box
  std::string Usuario;  // the database user
};

class TRelatorioTitulos : public TF_Relatorio_Default5 {
 public:
  TRelatorioTitulos(data::DataSet& titulos, const CabecalhoTitulos& cabecalho,
                    std::function<std::string()> logotipo = {});

 private:
  print::DataSetRows linhas_;
};

}  // namespace kapro
