#pragma once
// The card payment link of a sales order, through the acquirer's payment-link service
// configured for the order's collection species (ESPECIE_COBRANCA.TIPO_INTEGRACAO_API 1 and its
// ID_INTEGRACAO_API): the link created, changed, consulted and deleted, the payment consulted by
// link or by order number, the pre-authorised amount captured or voided. Every answer that
// changes the card state is written on the order (CARTAO_SITUACAO, ...) and as a row of
// KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO. Each operation answers "OK" or the text to show.
#include <string>

#include "platform/db/connection.h"

namespace kapro::cartao {

// The status number of a payment status text ("PAGO"/"PAID" 2 ...; any other 0).
int RetornaStatusPagamento(const std::string& status);
// The text of the first pair named `value` (trimmed, any letter case), searched depth first
// through objects and the first element of arrays; "" when none or the text is no object.
std::string getCamposJsonString(const std::string& json, const std::string& value);

class TCieloCheckout {
 public:
  explicit TCieloCheckout(db::Connection& conn) : conn_(conn) {}

  std::string CriarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string AtualizarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string ConsultarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string ExcluirLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string ConsultarPagamentoIDLink(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string ConsultarPagamentoCheckoutOrderNumber(const std::string& AIdPedido,
                                                    std::string& AJsonRetorno);
  std::string CapturarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string CancelarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);

 private:
  enum class Operacao {
    Criar,
    Atualizar,
    Consultar,
    Excluir,
    PagamentoIDLink,
    PagamentoOrderNumber,
    Capturar,
    Cancelar
  };
  std::string Executa(Operacao op, const std::string& AIdPedido, std::string& AJsonRetorno);
  // A token expired (or without validity) is asked again of the API's "Token" resource with its
  // user and password, unlogged, and stored with its validity; a failure raises.
  void ValidaToken(const std::string& idApi, const std::string& pedido);
  // The order's pre-authorisation (its latest validity, else its delivery date) has not passed.
  bool PreAutorizacaoVigente(const std::string& pedido);
  db::Connection& conn_;
};

}  // namespace kapro::cartao
