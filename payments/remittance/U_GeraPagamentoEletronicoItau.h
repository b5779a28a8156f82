#pragma once
// Itau's CNAB 240 payment file: credits and PIX (A, B), boletos (J, J-52, B), bills and taxes
// by bar code (O) and taxes without bar code (N with the tax form of B).
#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

void GeraPagamentoEletronicoItau(EnvioPagamento** Envio, SenhaPagamento* Senha);

}  // namespace kapro
