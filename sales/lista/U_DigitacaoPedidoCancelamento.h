#pragma once
// "Motivo Cancelamento Pedido": cancels the order on which the order list stands, with a
// reason, after undoing its card payment link when it has one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/forms/C_Form.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"

namespace kapro {

// The card payment-link service as the cancellation calls it, by the order's
// SEQUENCIAL_PEDIDO (cartao::TCieloCheckout). Each answer is "OK" on success, else the text to
// show; a failure of the call itself raises.
class CheckoutCartao {
 public:
  virtual ~CheckoutCartao() = default;
  // `resposta` gets the service's JSON answer.
  virtual std::string ConsultarPagamentoIDLink(const std::string& pedido,
                                               std::string& resposta) = 0;
  virtual std::string CancelarTransacao(const std::string& pedido) = 0;
  virtual std::string ExcluirLinkPagamento(const std::string& pedido) = 0;
};
// A new client for each step, freed right after it.
using FabricaCheckoutCartao = std::function<std::unique_ptr<CheckoutCartao>()>;
// The payment-link client of the order's collection species.
std::unique_ptr<CheckoutCartao> CheckoutCartaoServico(db::Connection& conn);

class TF_DigitacaoPedidoCancelamento : public TF_Single_Form5 {
 public:
  explicit TF_DigitacaoPedidoCancelamento(db::Connection& conn, QWidget* owner = nullptr,
                                          FabricaCheckoutCartao checkout = {});
  ~TF_DigitacaoPedidoCancelamento() override;

  double pedido = 0;  // SEQUENCIAL_PEDIDO, set before showing
  data::Query Q_Motivo;
  data::Query Q_Pedido;
  ui::ComboBox* cmbMotivo;
  ui::SpeedButton* btnConfirmar;

  void FormShow() override;
  void btnConfirmarClick();
  // False when the order may not be cancelled (a card species not integrated with the service).
  bool CancelaPagamentoCartao(const std::string& numeroPedido);
  // The key of the chosen reason (0 the blank entry).
  double MotivoEscolhido() const;

 private:
  db::Connection& conn_;
  FabricaCheckoutCartao checkout_;
  std::vector<double> motivos_;
};

// Keep the order list's dialogs registered in a library that links this folder.
void VinculaFormsCancelamentoPedido();

}  // namespace kapro
