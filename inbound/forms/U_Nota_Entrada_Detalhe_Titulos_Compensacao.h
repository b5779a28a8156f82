#pragma once
// "Adicionar Títulos a Receber": the open receivables of the invoice's supplier as a client,
// checked to be compensated against the invoice's new payable title.
#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Nota_Entrada_Detalhe_Titulos_Compensacao : public TF_Single_Form {
 public:
  TF_Nota_Entrada_Detalhe_Titulos_Compensacao(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Nota_Entrada_Detalhe_Titulos_Compensacao() override;

  ui::SpeedButton* btnAdiciona;
  ui::GroupBox* GroupBox1;
  ui::DBGrid* view_Titulo;
  ui::Button *b_DesmarcarTodos, *b_MarcarTodos, *b_InverterSelecao;
  data::Query Q_Titulo_Compensacao;
  data::DataSource DS_Titulo_Compensacao{&Q_Titulo_Compensacao};

  double vSequencialNotaEntrada = 0;
  bool InseriuCompensacao = false;

  // Opens the candidates of the client, currency and company (0: any).
  void AbreCandidatos(double cliente, double moeda, double empresa);
  void FormShow() override;
  void btnAdicionaClick();
  void B_SairClick() override;
  void b_MarcarTodosClick() { MarcaSelecao(1); }
  void b_DesmarcarTodosClick() { MarcaSelecao(0); }
  void b_InverterSelecaoClick();
  int QuantidadeSelecionados();

 private:
  void MarcaSelecao(int valor);
  // Runs `passo` on every row with the grid's updates held, back on the row it started from.
  void PercorreLinhas(const std::function<void()>& passo);
  db::Connection& conn_;
};

}  // namespace kapro
