#pragma once
// Checks of a payment that several banks' writers share.
#include <initializer_list>
#include <string>
#include <string_view>

#include "payments/remittance/gerador_pagamento.h"

namespace kapro {

// The first 10 characters of a title number without their first "-" and then their first "/".
std::string NumeroTituloSemSeparadores(std::string_view numero);
// A title of modality 01 and document type 01 or 03 must have a number: the first 10
// characters of NUMERO_TITULO without their first "-" and then their first "/" read as one.
// Logs the problem when not.
void VerificaNumeroTitulo(const ConsultaPagamento& p, const Problema& problema);

// Bradesco's checks of the payee's bank, agency and account and of a boleto's bar-code data:
// `comBanco` are the modalities that need the payee's bank, `semDigitoAgencia` those that need
// agency, account and account digit (not the agency's digit).
void VerificaBradesco(const ConsultaPagamento& p, const Problema& problema,
                      std::initializer_list<std::string_view> comBanco,
                      std::initializer_list<std::string_view> semDigitoAgencia);

// Itau's and Santander's checks of a title: its modality and service type filled, and the
// digitable line of a bill paid by it (modalities 13, 19, 28).
void VerificaServicoTitulo(const ConsultaPagamento& p, const Problema& problema);

}  // namespace kapro
