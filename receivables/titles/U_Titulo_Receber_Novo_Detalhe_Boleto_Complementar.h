#pragma once
// "Título a Receber Detalhe - Boleto Complementar" (or "... - Boleto Substituto"): a new title
// for what is still due on a title whose boleto can no longer be used, made by the database
// and tied to it by a conversion. The number, accounting account, collection species, bank,
// account, due date and value basis are proposed from the source title (the detail form's
// row); "&Gravar" generates, "&Desfazer" undoes while the new title has no stored boleto, and
// the new title's boleto is printed or its details viewed.
#include <string>

#include "framework/reports/C_Consult_Form5.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "receivables/titles/boleto_servico_web.h"

namespace kapro {

class TF_Titulo_Receber_Novo;
class TF_Titulo_Receber_Novo_Detalhe;

// Prefix, suffix and installment of a title number as the next-number rule splits it (the
// company's separator after "/" becomes "-").
struct PartesNumeroTitulo {
  std::string Prefixo, Sufixo;
  int Parcela = 1;
};
PartesNumeroTitulo SeparaPartesNumero(const std::string& numero, const std::string& separador);

class TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar : public TF_Consult_Form5 {
 public:
  TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(db::Connection& conn,
                                                     TF_Titulo_Receber_Novo& lista,
                                                     TF_Titulo_Receber_Novo_Detalhe& detalhe,
                                                     QWidget* owner = nullptr);
  ~TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar() override;

  ui::Label* txtCliente;
  ui::Edit *edtTitulo, *edtContaContabil, *edtEspecieCobranca, *edtBanco, *edtContaCorrente,
      *edtDataVencimento;
  ui::SpeedButton *btnContaContabil, *btnEspecieCobranca, *btnBanco, *btnContaCorrente;
  ui::Label *txtDescricaoContaContabil, *txtDescricaoEspecieCobranca, *txtDescricaoBanco,
      *txtDescricaoContaCorrente, *txtValor;
  ui::RadioGroup* cxRadioGroupValor;  // "Aberto" (VA), "Atualizado" (VT)
  ui::SpeedButton* B_Gravar;
  data::Query Q_TituloReceberGerado;
  data::DataSource DS_TituloReceberGerado{&Q_TituloReceberGerado};

  double NewCodBanco = 0;
  double OldCodBanco = 0;
  double v_sequencial_conta_corrente = 0;
  std::string v_numero_titulo;
  std::string v_origem_processo;  // "C" complementary, "S" substitute
  // The boleto web service of a generated title on a "PM" or "PA" account.
  ServicoWebBoleto ServicoWeb;

  void FormShow() override;
  // The value of the chosen basis shown.
  void cxRadioGroupValorClick();
  // The first free number after the source title's installment (ProximoNumeroTitulo).
  std::string ProximoNumeroTitulo(double titulo);
  void edtContaContabilExit();
  void edtEspecieCobrancaExit();
  void edtBancoEnter();
  void edtBancoExit();
  void edtContaCorrenteExit();
  void btnContaContabilClick();
  void btnEspecieCobrancaClick();
  void btnBancoClick();
  void btnContaCorrenteClick();
  // "&Gravar" or "&Desfazer", as the button reads.
  void B_GravarClick();
  void b_imprimeClick();
  void b_detalheClick();

 protected:
  // Entering the bank or the account keeps the bank typed so far.
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Gera();
  void Desfaz();
  void ReabreGerado();
  double Numero(const ui::Edit* e) const;
  double Origem() const;
  db::Connection& conn_;
  TF_Titulo_Receber_Novo& lista_;
  TF_Titulo_Receber_Novo_Detalhe& detalhe_;
};

// "Detalhes Título Receber": the generated title, read-only.
class TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza : public TF_Consult_Form5 {
 public:
  TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(data::DataSource& gerado,
                                                  QWidget* owner = nullptr);
  ~TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza() override;
};

}  // namespace kapro
