#pragma once
// "Gerar Frete": the road freight bills of a load list in one step, for the invoices chosen in
// the billed-invoice form: the freight's composition (sender, price, weight, cargo nature,
// carrier, payer, observation) handed with the invoices to KAPRO_PEC.PKG_FRETE_CTRC.GERAR_FRETE,
// then the freight bill list shows them.
#include <string>
#include <utility>
#include <vector>

#include "framework/forms/C_Form.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"

namespace kapro::frete {

// What the billing forms hand over: the company of the current invoice, the load list being
// billed and its freight mode ('E' makes the freight "Pago"), and the selected invoices with
// their orders (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) in the grid's selection order.
struct ContextoGerarFrete {
  double Empresa = 0;
  double Romaneio = 0;
  std::string Frete;
  std::vector<std::pair<double, double>> Notas;
};

class TF_GerarFrete : public TF_Single_Form {
 public:
  TF_GerarFrete(db::Connection& conn, ContextoGerarFrete contexto, QWidget* owner = nullptr);
  ~TF_GerarFrete() override;

  ui::SpeedButton* B_GerarFrete;
  ui::Edit *edtEntidade, *edtPrecoFrete, *edtValorTonelada, *edtNaturezaCarga, *edtPesoNotas,
      *edtQtdeItens, *edtConsiderarPeso, *edtTransportadora, *edtNaturezaCargaAuto;
  ui::SpeedButton *b_Entidade, *b_PrecoFrete, *b_NaturezaCarga, *b_Transportadora,
      *b_NaturezaCargaAuto, *b_ObservacaoPadrao, *b_ObservacaoTransporte;
  ui::Label *lblNomeEntidade, *lblUF, *lblDescricaoPreco, *lblTipoFrete, *lblNaturezaCarga,
      *lblTransportadora, *lblNaturezaCargaAuto;
  ui::RadioGroup *rgQuemPaga, *rgTipoFrete;
  ui::GroupBox *gbManual, *gbAutomatico;
  ui::Memo* memoObservacao;
  data::Query Q_Transportadora;

  void FormShow() override;
  void edtEntidadeExit();
  void edtPrecoFreteExit();
  void NaturezaExit(ui::Edit* edit, ui::Label* descricao);
  void edtTransportadoraExit();
  void B_GerarFreteClick();
  void ObservacaoPadraoClick();
  void ObservacaoTransporteClick();
  bool Automatico() const { return automatico_; }

 private:
  void Pesquisa(ui::Edit* edit, const std::string& sql, int campo, int resultado = 1);

  db::Connection& conn_;
  ContextoGerarFrete contexto_;
  bool automatico_ = false;
};

// Shows the form modally for the context: the billing forms' entry point.
void AbreGerarFrete(db::Connection& conn, const ContextoGerarFrete& contexto, QWidget* owner);

// Links the form into a library, so the host's "abrir" finds it.
void VinculaGerarFrete();

}  // namespace kapro::frete
