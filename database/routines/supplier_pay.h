#pragma once
// KAPRO_VEN.PKG_SUPPLIER_PAY: the calls of the outside credit financing of an invoice's order.
// The exchange itself goes through the installed `TrocaSupplierPay`; the package checks the
// invoice, refuses an order without a financing transaction and records every call answered.
#include <functional>
#include <string>

namespace kapro::database::routines {

struct PedidoSupplierPay {
  std::string Operacao;  // the procedure's name, e.g. "ENVIARFATURAMENTO"
  double IdNotaFiscal = 0;
  std::string Documento;        // species, a blank and number of the invoice
  std::string CodigoTransacao;  // the order's SUPPLIER_CODIGO_TRANSACAO
  double Valor = 0;             // the invoice's total
};
// The financing's answer to one call; a refusal raises with its text.
using TrocaSupplierPay = std::function<std::string(const PedidoSupplierPay&)>;
// Installs the exchange, returning the one before. Without one every call is refused.
TrocaSupplierPay DefineTrocaSupplierPay(TrocaSupplierPay troca);

}  // namespace kapro::database::routines
