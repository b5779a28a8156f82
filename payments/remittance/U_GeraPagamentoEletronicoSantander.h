#pragma once
// Santander's CNAB 240 payment file: credits (A, B), OCT transfers (I), boletos (J, J-52),
// bills by bar code (O) and taxes without bar code (N followed by B).
#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

void GeraPagamentoEletronicoSantander(EnvioPagamento** Envio, SenhaPagamento* Senha);

}  // namespace kapro
