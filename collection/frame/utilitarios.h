#pragma once
// Database and text utilities of the collection library that the framework does not
// already offer (its LeConfiguracao, ProximoSequencial, ClausulaIn and text helpers are
// used as they are).
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace kapro {

// True when the account has a homologation row for the collection species.
bool ExisteHomologacaoBoleto(db::Connection& conn, double SequencialContaCorrente,
                             double IdEspecieCobranca);

// The pieces of Texto ended by Separador, each trimmed and without "*"; empty pieces are
// dropped; a text without the separator is one piece, also when empty; a rest after the last
// separator is kept unchanged.
std::vector<std::string> QuebraTextoLista(char Separador, std::string_view Texto);

}  // namespace kapro
