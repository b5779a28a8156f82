#pragma once
// Banco Real's CNAB 240 payment file: credits and transfers, boletos, bills by bar code with
// the FGTS complement, and the taxes DARF, GPS, DARF Simples, GARE and the vehicle taxes.
#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

void GeraPagamentoEletronicoReal(EnvioPagamento** Envio, SenhaPagamento* Senha);

}  // namespace kapro
