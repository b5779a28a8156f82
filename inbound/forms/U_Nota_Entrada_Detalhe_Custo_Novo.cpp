#include "inbound/forms/U_Nota_Entrada_Detalhe_Custo_Novo.h"

#include <QLabel>

#include "framework/db/helpers.h"

namespace kapro {

TF_Nota_Entrada_Detalhe_Custo_Novo::TF_Nota_Entrada_Detalhe_Custo_Novo(db::Connection& conn,
                                                                       data::DataSource& linhas,
                                                                       data::DataSet& nota,
                                                                       QWidget* owner)
    : TF_Nota_Entrada_Detalhe_Linha("F_Nota_Entrada_Detalhe_Custo_Novo",
                                    "Detalhes Distribuição Financeira", linhas,
                                    {{"VALOR", "Valor", 14},
                                     {"CODIGO_OBJETO_CUSTO", "Objeto Custo", 8},
                                     {"CODIGO_EMPENHO", "Empenho", 8}},
                                    owner),
      conn_(conn),
      nota_(nota) {}

void TF_Nota_Entrada_Detalhe_Custo_Novo::FormShow() {
  TF_Nota_Entrada_Detalhe_Linha::FormShow();
  const std::string s = nota_.FieldByName("SITUACAO").AsString();
  const bool livre = s != "F" && s != "C" && s != "R";
  for (ui::DBEdit* e : Client()->findChildren<ui::DBEdit*>()) e->setEnabled(livre);
  B_Novo->setEnabled(livre);
  B_Grava->setEnabled(livre);
  const Variant unificado = LeConfiguracao(conn_, "PLANO_CONTAS_UNIFICADO");
  if (auto* l = Client()->findChild<QLabel*>("lblCODIGO_EMPENHO"))
    l->setText(!unificado.IsNullOrEmpty() && unificado.AsFloat() == 1 ? "Conta Contábil"
                                                                      : "Empenho");
}

}  // namespace kapro
