#pragma once
// Word-processor templates as OpenDocument text files: the text holds placeholders written
// "<<" + column name in capitals + ">>"; each record of a template's top-level data queries
// gets its own filled copy. Values are written as text, never as markup.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kapro::servicos {

// The columns of one record in column order: name in capitals and value as text.
using CamposTexto = std::vector<std::pair<std::string, std::string>>;

// `xml` with each placeholder replaced, column by column in order (a value holding a later
// column's placeholder is replaced too); placeholders of no column stay.
std::string SubstituiMarcadores(std::string xml, const CamposTexto& campos);

// Fills the OpenDocument file `arquivo` in place (its text and its headers and footers).
// Raises kapro::Exception naming the file when it is no OpenDocument package.
void PreencheOdt(const std::string& arquivo, const CamposTexto& campos);

// The bytes are an OpenDocument text package (its "mimetype" entry says so).
bool EhOpenDocument(const std::string& bytes);
// The bytes are a Word document: a .doc compound file or a .docx package.
bool EhDocumentoWord(const std::string& bytes);

// Writes the template `modelo` (the file's bytes) as one copy per record: every copy but the
// last under `arquivo` followed by its index from 0 and the file's extension ("contrato.odt"
// gives "contrato.odt0.odt", "contrato.odt1.odt"), the last under `arquivo` itself. A template
// without data queries (`registros` nullopt) gives one unfilled copy under `arquivo`; queries
// without records give none. Returns the copies in record order.
// A Word template is first converted to OpenDocument by the office converter on PATH (raising
// kapro::Exception when none is installed) and its copies are OpenDocument files, `arquivo`'s
// extension becoming ".odt".
std::vector<std::string> CopiasModeloTexto(
    const std::string& modelo, const std::string& arquivo,
    const std::optional<std::vector<CamposTexto>>& registros);

}  // namespace kapro::servicos
