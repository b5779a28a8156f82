#pragma once
// Whether an account has an approved (homologated) boleto layout for a collection species.
#include "platform/db/connection.h"

namespace kapro {

// True when KAPRO_FIN.HOMOLOGACAO_BOLETO has a row for the account and species (the value of
// HOMOLOGADO is not consulted).
bool ExisteHomologacaoBoleto(db::Connection& conn, double SequencialContaCorrente,
                             double IdEspecieCobranca);

}  // namespace kapro
