#pragma once
// The import's near-duplicate check: the manual form's question when the same party, number and
// series were entered before under another key.
#include <string>

#include "inbound/importacao/importacao_xml.h"
#include "inbound/importacao/sql_importacao.h"

namespace kapro::entrada::importacao {

// The invoice's species of a document model ("55" NF-e, "57" CT-e, else "NF").
std::string EspecieNota(const std::string& modelo);

// Asks, as the manual form does, before an invoice of the same party, number, series and
// species is stored again; No ends in a silent abort. A party the save refuses is left to the
// save.
void ConfirmaSemelhante(db::Connection& conn, const TImportacao& imp, const sql::Linha& cat);

}  // namespace kapro::entrada::importacao
