/*
 * Builds the toolbar of the query screens on top of the single form and passes title clicks on to
 * the shared ordering routine.
 */
#include "framework/reports/C_Consult_Form5.h"

#include "framework/reports/C_EntryGrid.h"

namespace kapro {

TF_Consult_Form5::TF_Consult_Form5(QWidget* owner) : TF_Single_Form5(owner) {
  setObjectName("F_Consult_Form5");
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  ToolBar1->AddSeparator("ToolButton1", 8);
  B_Localiza = ToolBar1->AddButton("B_Localiza", "&Localizar", "Localiza um registro", 65);
  b_detalhe =
      ToolBar1->AddButton("b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado", 65);
  b_imprime = ToolBar1->AddButton("b_imprime", "&Imprime", "Imprimir os dados da consulta", 65);
  b_grafico = ToolBar1->AddButton("b_grafico", "&Gráfico", "Exibir o gráfico da consulta", 65);
  // The call goes through the object at click time, so a derived form's override is used.
  B_Localiza->OnClick = [this] { B_LocalizaClick(); };
}

void TF_Consult_Form5::CliqueTitulo(ui::DBGrid& grid, int coluna) {
  // A grid over another kind of data set has no SQL to reorder and stays as it is.
  if (auto* query = dynamic_cast<data::Query*>(grid.Model()->DataSet()))
    OrdenaPorColuna(*query, grid.Model()->Columns().at(coluna).FieldName, false);
}

}  // namespace kapro
