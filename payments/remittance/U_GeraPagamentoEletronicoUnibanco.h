#pragma once
// Unibanco's payment file: records of 320 positions, a header, one detail per payment in the
// layout of its modality (credits, DOC, payment orders, taxes, boletos) and a trailer.
#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

void GeraPagamentoEletronicoUnibanco(EnvioPagamento** Envio, SenhaPagamento* Senha);

// The control value of a detail: (payee data + amount in cents) times the operation type, its
// last 18 digits.
std::string ValorControleUnibanco(std::string_view favorecido, std::string_view centavos,
                                  std::string_view operacao);

}  // namespace kapro
