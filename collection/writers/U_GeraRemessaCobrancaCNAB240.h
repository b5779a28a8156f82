#pragma once
// The FEBRABAN CNAB 240 collection remittance: file header, one lot of titles with segments
// P, Q and R per instruction, lot trailer, file trailer; variants for banks 001, 133, 341
// and 756.
#include <string>
#include <vector>

#include "collection/remittance/U_InterfaceRemessa.h"

namespace kapro {

// Writes the file named by form.nome_arquivo from form.qryRemessaCNAB400. A layout other
// than 0 and 1 is refused with a message and leaves no file; a value that does not fit its
// field raises ECampoRegistro naming the title and the field, and leaves no file.
void GeraRemessaCobrancaCNAB240(TInterfaceRemessa& form);
// The CNAB 240 of Sicoob's own writer: bank 756 with Sicoob's name, versions and density, the
// company named by the account's choice, the interest and fine dated the day after the due
// date, and the protest days always sent.
void GeraRemessaCobrancaCNAB240Sicoob(TInterfaceRemessa& form);

// The columns of form.qryRemessaCNAB400 the CNAB 240 writers read; those of the remittance, the
// same on every row, they read once by a query of their own.
const std::vector<std::string>& ColunasRemessaCnab240();

}  // namespace kapro
