#pragma once
// "Exportar XML": the inbound invoices of a company and entry period that have a stored XML,
// picked by the user and written into the company's base folder, by CNPJ and month.
#include <map>
#include <string>
#include <vector>

#include <QColor>

#include "framework/forms/C_DetailGrid5.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Nota_Entrada_ExportarXml : public TF_DetailGrid5 {
 public:
  // `empresa` is the company chosen in the list form.
  TF_Nota_Entrada_ExportarXml(db::Connection& conn, double empresa, QWidget* owner = nullptr);
  ~TF_Nota_Entrada_ExportarXml() override;

  ui::ComboBox* Combo_Empresa;
  ui::Edit *DataInicialEd, *DataFinalEd;
  ui::Label* lbCaminho;
  ui::DBGrid* view_NotasEntrada;
  ui::SpeedButton *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
  ui::Label *lbAbertas, *lbDivergentes, *lbCanceladas, *lbFechadas, *lbAdvertencias, *lbDenegadas;
  data::Query Q_Nota_Entrada;
  // The list with its pick marks, kept in memory only.
  data::MemTable RxNotas;
  data::DataSource DS_NotasEntrada{&RxNotas};

  // Companies and invoices again, positioned on the list form's company.
  void AtualizaDados();
  void Combo_EmpresaCloseUp();
  void MarcaTodos(int marca);
  void InverteSelecao();
  int QtdeSelecionadas();
  void B_GravaClick() override;
  // The text colour of a situation code, as its legend label shows it.
  QColor CorSituacao(const std::string& situacao) const;

 private:
  struct TEmpresa {
    double Codigo = 0;
    std::string Nome, CaminhoBase, Cgc;
  };
  const TEmpresa& EmpresaEscolhida() const;
  void AbreNotas();

  db::Connection& conn_;
  double empresaLista_;
  std::map<const ui::Label*, QColor> cores_;  // the legend labels' colours
  std::vector<TEmpresa> empresas_;
};

}  // namespace kapro
