#pragma once
// Bradesco's Pagfor payment file (CNAB 500): one header, one transaction per payment, one
// trailer. The first export writes the payment's payee when it has one, the second always
// the supplier.
#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

void GeraPagamentoEletronicoBradesco(EnvioPagamento** Envio, SenhaPagamento* Senha);
void GeraPagamentoEletronicoBradescoV2(EnvioPagamento** Envio, SenhaPagamento* Senha);

}  // namespace kapro
