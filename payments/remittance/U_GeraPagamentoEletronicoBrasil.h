#pragma once
// Banco do Brasil's CNAB 240 payment file: credits, cheques, salary cards and payment orders,
// boletos, bills by bar code with the FGTS complement, and the taxes DARF, GPS, DARF Simples,
// DARJ and GARE.
#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

void GeraPagamentoEletronicoBrasil(EnvioPagamento** Envio, SenhaPagamento* Senha);

}  // namespace kapro
