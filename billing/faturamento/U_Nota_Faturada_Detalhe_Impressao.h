#pragma once
// "Detalhe Nota Faturada": the boletos of a load list's billed invoices that still have open
// boleto titles. The user picks invoices and a bank and prints them on the bank's pre-printed
// forms ("&Imprimir", the bank's configured dot-matrix routine) or on plain paper ("Impressão a
// &Laser", one boleto per title through the boleto model, or through the outside boleto
// component for accounts flagged for it). The company's financial parameters choose the way.
#include <memory>
#include <string>
#include <vector>

#include "billing/faturamento/U_BoletoLaser.h"
#include "boleto/issuing/componente_boleto_externo.h"
#include "framework/forms/C_Filter.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/print/text_printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace kapro::faturamento {

class TF_Nota_Faturada_Detalhe_Impressao : public TFilter {
 public:
  explicit TF_Nota_Faturada_Detalhe_Impressao(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Nota_Faturada_Detalhe_Impressao() override;

  // As the billed-invoice list opens it: the invoices of the load list (those of a distribution
  // joined through the invoice's customer), the base date enabled when a price table of the
  // load list's orders is indexed; shown modally.
  static void Abre(db::Connection& conn, double empresa, double romaneio, bool distribuicao,
                   QWidget* owner = nullptr);
  // Opens the invoice list of the load list and enables the base date as the opener does.
  void Prepara(double romaneio, bool distribuicao);

  double Empresa = 0;
  std::string Metodo_Faturamento, Calculo_Mora, Calculo_Multa, RamoAtividade;
  double Seq_Titulo = 0, Codigo_Banco = 0;
  Variant Banco_Correspondente, conta_correspondente;
  double banco_NN = 0, sequencial_conta = 0;
  std::string NumeroBoletoTitulo, CaminhoExe;

  ui::DBGrid* DBGrid1;
  ui::Edit* CurrencyEdit1;  // bank, 0 every bank
  ui::Label* Label5;
  ui::SpeedButton* b_banco;
  ui::Edit* RadiveDateTimeEdit1;  // base date
  ui::Edit *boleto_1, *boleto_2;
  ui::CheckBox* CheckBox1;
  ui::SpeedButton *b_imprime, *B_ImpressaoLaser, *b_Sair;
  print::TRDprint RDprint;

  data::Query Q_Nota, Q_Indice, Q_Impressao_Boleto, Q_SequenciaBoleto, Q_Parametros,
      Q_ParametrosFinanceiro, Q_Observacao_Banco;
  data::DataSource DS_Nota{&Q_Nota};
  // The plain-paper run and its title query (Q_Impressao_Boleto_Laser).
  TImpressaoBoletoLaser Laser;
  // The outside component of the current component title, a new one per title.
  std::unique_ptr<IComponenteBoletoExterno> CobreBemX;
  ContaCorrenteExterna ContaCobreBemX;

  void FormShow();
  void CheckBox1Click();
  void CurrencyEdit1Exit();
  void b_bancoClick();
  void b_imprimeClick();
  void B_ImpressaoLaserClick();

  // The outside component's printing of the current title of the laser run.
  void ImprimeBoletosCobreBemX(const data::DataSet& titulo);
  void ConfiguraCobreBemX(const data::DataSet& titulo);
  void PreencheDocumentoCobreBemX(const data::DataSet& titulo);
  // The bank's custom receipt HTML for the component, empty when it has none.
  std::string HtmlBoletoCobreBemX(double CodigoBanco);

 private:
  // The selected invoices and the bank of each, in the list's order.
  std::vector<std::pair<double, double>> NotasSelecionadas();
  double BancoDigitado() const;
  TDateTime DataBase() const;
  // DESCONTO_ABATIMENTO_BOLETO of the company's sales parameters is 1.
  bool DescontoAbatimentoBoleto(double empresa);
  // The dialog's filling over the issuing run's: the payer's tax number in its 14-digit form and
  // the rebate by the title's company.
  void AjustaModelo(const data::DataSet& titulo, ModeloPreenchido& m);

  db::Connection& conn_;
  bool laser_ = false;
};

}  // namespace kapro::faturamento
