#pragma once
// The host's send-payment and password forms on a stored run: the run, its account's
// parameters and the host's statements read from the database; the dialogs answered as a
// user who confirms, each message kept.
#include <string>
#include <vector>

#include "payments/remittance/contrato_pagamento.h"

namespace kapro {

// The send-payment form on run `sequencial`; raises Exception when there is no such run.
EnvioPagamento CarregaEnvioPagamento(db::Connection& base, double sequencial);

// A password form whose dialogs append their texts to `mensagens` (the problem report as its
// text lines) and whose file dialog proposes the next free number of the same day and folder.
SenhaPagamento SenhaConfirmada(std::vector<std::string>& mensagens);

// The next free name for a payment file: the two-digit number before the extension raised
// from the number it has until no file has the name.
std::string ProximoNomeLivre(const std::string& nome);

}  // namespace kapro
