#pragma once
// "Detalhes Distribuição Financeira": one line of the inbound invoice's financial distribution.
// A closed, cancelled or denied invoice shows its lines read only; the commitment is labelled
// "Conta Contábil" under the unified chart, else "Empenho".
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"

namespace kapro {

class TF_Nota_Entrada_Detalhe_Custo_Novo : public TF_Nota_Entrada_Detalhe_Linha {
  db::Connection& conn_;
  data::DataSet& nota_;  // the invoice header

 public:
  TF_Nota_Entrada_Detalhe_Custo_Novo(db::Connection& conn, data::DataSource& linhas,
                                     data::DataSet& nota, QWidget* owner);
  void FormShow() override;
};

}  // namespace kapro
