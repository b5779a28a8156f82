#pragma once
// The delivery-receipt prints of both managers' NF-e selection: the check that every
// invoice can be printed, the dialog that chooses the prints, and the stub list.
#include "edoc/U_eDoc.h"

namespace kapro {

// "Comprovante": refuses an empty selection, and names (printing nothing) the invoices neither
// authorised nor cancelled, sent in the Normal form, whose order category does not allow
// documents without fiscal validity; otherwise the dialog's prints.
void btnComprovanteClick(TF_eDoc& tela);
// The delivery receipts of the NF-e selection (list key 1), `linhas` items a page.
void imprimeComprovante(TF_eDoc& tela, int linhas, bool visualiza);
// The stub list of the NF-e selection (list key 13 rebuilt from it), previewed or printed.
void imprimeRelacaoCanhotos(TF_eDoc& tela, bool visualiza);

}  // namespace kapro
