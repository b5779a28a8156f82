#pragma once
// Bradesco's CNAB 240 payment file: credits, DOC and TED, PIX by key and by QR code, boletos,
// bills by bar code with the FGTS complement, and the taxes DARF, GPS, DARF Simples, DARJ and
// GARE-SP.
#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

void GeraPagamentoEletronicoBradescoCNAB240(EnvioPagamento** Envio, SenhaPagamento* Senha);

}  // namespace kapro
