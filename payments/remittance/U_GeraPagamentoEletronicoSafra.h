#pragma once
// Banco Safra's payment file: records of 400 positions, a header, one detail per payment (an
// account credit, a cheque or a bill payment) and a trailer.
#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

void GeraPagamentoEletronicoSafra(EnvioPagamento** Envio, SenhaPagamento* Senha);

}  // namespace kapro
