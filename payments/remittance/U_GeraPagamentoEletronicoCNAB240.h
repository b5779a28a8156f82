#pragma once
// The generic FEBRABAN CNAB 240 payment file, for the bank of the run's account whatever it
// is: credits (A, B), boletos (J, J-52), bills and taxes by bar code (O, W) and taxes without
// bar code (N), one batch per payment form and purpose.
#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

void GeraPagamentoEletronicoCNAB240(EnvioPagamento** Envio, SenhaPagamento* Senha);

}  // namespace kapro
