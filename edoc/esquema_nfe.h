#pragma once
// Validation of an NF-e document against the official NF-e 4.00 schema (nfe_v4.00.xsd and the
// schemas it includes), read once from the schemas' folder: KAPRO_NFE_SCHEMAS, else
// /usr/local/share/kapro/nfe-schemas, where scripts/install-deps unpacks them.
#include <string>

namespace kapro::edoc {

// The folder of the schemas, and whether it holds nfe_v4.00.xsd.
std::string PastaEsquemasNFe();
bool EsquemasNFeDisponiveis();

// Empty when the document is valid; else the schema's first message: the element and the reason
// ("Element 'CNPJ': [facet 'pattern'] ..."). A folder without the schema raises.
std::string ValidaEsquemaNFe(const std::string& xml);

}  // namespace kapro::edoc
