#pragma once
// The NF-e 4.00 document of one TX2 note block ("INCLUIR" ... "SALVAR"): the field lines go to
// their elements in the layout's order, the groups (referenced documents, bill and instalments,
// items with their taxes, import declarations, payments, authorised downloaders) to theirs. The
// signature is a placeholder of the signature's form (the authority's own check of it is not
// simulated); the local e-document server validates the document against the official schema.
#include <string>

namespace kapro::edoc {

// The NFe element (namespace of the portal) of the block; an item without its ICMS situation or
// a block without "INCLUIR" raises naming what is missing.
std::string XmlNFeDoTx2(const std::string& bloco);

}  // namespace kapro::edoc
