#pragma once
// Whether a boleto may be printed: its account and collection species must have an approved
// (homologated) layout, and the electronic invoice of its title must have been transmitted.
// The checks warn the user through the dialog service.
#include <string_view>

#include "platform/db/connection.h"

namespace kapro {

// ExisteHomologacaoBoleto; when it fails and Avisa is set, warns naming the account (Conta, its
// display form) and the species.
bool BoletoHomologado(db::Connection& conn, std::string_view Conta, bool Avisa,
                      double SequencialContaCorrente, double IdEspecieCobranca);
// The title's account (correspondent, own, or its bank's) must be homologated for its species,
// and its invoice's NF-e transmitted (no NF-e, SITUACAO "A" or FORMA_EMISSAO other than 1).
// Origem names the calling area and does not change the result.
bool BoletoLiberadoImpressao(db::Connection& conn, std::string_view Origem,
                             double SequencialTituloReceber);
// Every (species, account) group of the invoice's titles is checked through its first title;
// True only when all are released (and for an invoice without titles).
bool BoletosNotaLiberados(db::Connection& conn, double SequencialNotaSaida);

}  // namespace kapro
