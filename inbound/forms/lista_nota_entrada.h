#pragma once
// Opening the inbound invoice list on one invoice, as the forms registered for the host do.
#include "inbound/forms/U_Nota_Entrada_Novo.h"

namespace kapro {

// Brings the list to invoice `chave`; throws when it is not among the invoices the user may see.
void AbreNotaNaLista(TF_Nota_Entrada_Novo& lista, double chave);

}  // namespace kapro
