#pragma once
// Citibank's payment file: one PAY record of 600 positions per payment and a TRL record of
// 100 closing the file, without header or batches.
#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

void GeraPagamentoEletronicoCitiBank(EnvioPagamento** Envio, SenhaPagamento* Senha);

}  // namespace kapro
