#pragma once
// Print and preview helpers shared by the native manager's document lists.
#include <string>

namespace kapro::edoc {

// The temporary folder's file of the access key (digits only, so it never leaves the folder)
// with the extension.
std::string ArquivoTemporarioChave(const std::string& chave, const std::string& extensao);

// The closing message of a print: the documents `lista` (", "-joined) left out, and whether
// others were printed; an information when none was left out.
void MensagemImpressao(const std::string& lista, int impressos);

}  // namespace kapro::edoc
