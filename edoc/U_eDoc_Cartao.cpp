// TF_eDoc: the card pre-authorisations of the authorised invoices whose orders pay through the
// payment link, captured after the authorisation or checked before it counts as finished.
#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_eDoc.h"
#include "framework/db/helpers.h"
#include "platform/data/query.h"
#include "sales/cartao/checkout_cartao.h"

namespace kapro {

namespace {

// The authorised invoices of the selection (list key 1) whose order's collection species is a
// card one with the payment-link integration.
const char* const kSqlVendasCartao =
    "SELECT DISTINCT N.ID_NOTA_FISCAL, N.ESPECIE || ' ' || N.NUMERO_DOCUMENTO DOCUMENTO, "
    "S.SEQUENCIAL_PEDIDO, EC.TIPO_INTEGRACAO_API, N.VALOR_TOTAL FROM KAPRO_NFE.NOTA_FISCAL N "
    "JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO "
    "JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA "
    "WHERE N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) AND "
    "N.SITUACAO = 'A' AND EC.TIPO = 'CT' AND NVL(EC.TIPO_INTEGRACAO_API, 0) = 1 "
    "ORDER BY N.ID_NOTA_FISCAL";

// The order's payments consulted by order number, the last recorded first.
const char* const kSqlHistoricoCartao =
    "SELECT VIGENCIA_AUTORIZACAO, VALOR, STATUS FROM KAPRO_VEN.HISTORICO_TRANSACAO_CARTAO WHERE "
    "SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND OPERACAO = 'F' ORDER BY "
    "ID_HISTORICO_TRANSACAO_CARTAO DESC";

// Codes start at 1, so the index is shifted by one: 2 gives "Pago" and 7 gives "Autorizado". A
// code outside 1 to 7 comes out as "Chargeback", and so does the 0 the caller uses for a null
// status.
std::string DescricaoStatus(int status) {
  static const char* const kNomes[] = {"Pendente",  "Pago",           "Negado",    "Expirado",
                                       "Cancelado", "Não Finalizado", "Autorizado"};
  return status >= 1 && status <= 7 ? kNomes[status - 1] : "Chargeback";
}

}  // namespace

// Both card commands end here and captura picks the path: true captures, false consults and
// checks. List key 1 must already hold the selected invoices, since the query reads them from
// there. Each invoice has its own try, so one failure is logged and the loop goes on to the next.
void TF_eDoc::transacoesCartao(bool captura) {
  data::Query vendas(&conn_);
  vendas.SQL.SetText(kSqlVendasCartao);
  vendas.Open();
  if (vendas.IsEmpty()) return;
  cartao::TCieloCheckout checkout(conn_);
  for (vendas.First(); !vendas.Eof(); vendas.Next()) {
    const int64_t id = static_cast<int64_t>(vendas.FieldByName("ID_NOTA_FISCAL").AsFloat());
    const std::string documento = vendas.FieldByName("DOCUMENTO").AsString();
    // The order number travels as plain digits because the checkout takes text. It is turned back
    // into a number for the history query.
    const std::string pedido = FormatFloat("0", vendas.FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
    try {
      std::string json;
      if (captura) {
        exibirLog("Integração Vendas Cartão - Atualizando valor da transação ..." + documento,
                  kCorPreto);
        const std::string r = checkout.CapturarTransacao(pedido, json);
        // Any answer other than "OK" is taken as the error text itself and thrown, so refusals and
        // exceptions share the catch below.
        if (r != "OK") throw Exception(r);
        exibirLog("Integração Vendas Cartão - Transação OK", kCorVerde);
        // A capture ends here. The validity, status and amount checks below belong to the
        // consultation alone.
        continue;
      }
      exibirLog("Integração Vendas Cartão - Consultando Pagamento ..." + documento, kCorPreto);
      // The json it fills is not read here. The validity, status and amount checked below come
      // from the history table, which is queried after this call.
      const std::string r = checkout.ConsultarPagamentoCheckoutOrderNumber(pedido, json);
      if (r != "OK") throw Exception(r);
      data::Query historico(&conn_);
      historico.SQL.SetText(kSqlHistoricoCartao);
      historico.ParamByName("SEQUENCIAL_PEDIDO").SetAsFloat(StrToFloat(pedido));
      historico.Open();
      const Variant vigencia = historico.FieldByName("VIGENCIA_AUTORIZACAO").Value();
      const Variant status = historico.FieldByName("STATUS").Value();
      const double autorizado = historico.FieldByName("VALOR").AsFloat();
      const double total = vendas.FieldByName("VALOR_TOTAL").AsFloat();
      std::string falha;
      // The checks run in order and the first one that fails gives the message. The date is
      // compared with DataServidor rather than the workstation's clock, and a null validity counts
      // as not expired.
      if (!vigencia.IsNullOrEmpty() && DataServidor(conn_) > vigencia.AsDateTime()) {
        falha = "A Pré Autorização do Cartão de Crédito do Pedido " + pedido + " expirou!";
      } else if (const int s = status.IsNullOrEmpty() ? 0 : static_cast<int>(status.AsInteger());
                 s != 2 && s != 7) {
        // Only 2 (Pago) and 7 (Autorizado) pass. Status 4 is reported as "(Expirado)", and an
        // order with no history row gives empty parentheses.
        falha = "A Pré Autorização do Cartão de Crédito do Pedido " + pedido +
                " está com status (" + (historico.IsEmpty() ? "" : DescricaoStatus(s)) + ")";
      } else if (total > autorizado) {
        // An invoice equal to the authorised amount passes: 150.00 against 150.00 is accepted,
        // 150.01 is refused.
        falha = "O Valor da Nota Fiscal (" + FormatFloat("#,##0.00", total) +
                ") ultrapassa o valor Pré Autorizado no Cartão de Crédito (" +
                FormatFloat("#,##0.00", autorizado) + ")";
      }
      if (!falha.empty()) {
        // A failed check marks the invoice with the same call as an exception does, so both kinds
        // of failure leave it in the same situation.
        setarSituacaoNFeProcessamento(id);
        exibirLog(falha, kCorVermelho);
      }
    } catch (const std::exception& e) {
      setarSituacaoNFeProcessamento(id);
      exibirLog(TraduzMensagemErro(conn_, e.what()), kCorVermelho);
    }
  }
}

void TF_eDoc::capturarTransacoesCartao() {
  transacoesCartao(true);
}

void TF_eDoc::consultarPagamentosCartao() {
  transacoesCartao(false);
}

}  // namespace kapro
