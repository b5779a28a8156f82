#pragma once
// HSBC's CNAB 240 payment file: credits (A, B, and D for INSS payments) and boletos (J).
#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

void GeraPagamentoEletronicoHSBC(EnvioPagamento** Envio, SenhaPagamento* Senha);

}  // namespace kapro
