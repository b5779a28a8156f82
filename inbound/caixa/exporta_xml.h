#pragma once
// "Exportar XML em pasta local": the stored XML of picked inbound invoices written into the
// company's base folder, one folder per company CNPJ and entry month.
#include <string>
#include <vector>

#include "core/datetime.h"

namespace kapro::entrada::caixa {

// The companies the user may use, shown as "(" + code + ") " + name, with their base folder
// and CNPJ, and the row 0 "<Todas>".
extern const char* const kSqlEmpresasExportacao;
// The inbound invoices of :CODIGO_EMPRESA (0: all) entered from :DATA_INICIAL to :DATA_FINAL
// that have a stored XML, with the pick mark CHECK_ = 0 and the last manifestation event.
extern const std::string kSqlNotasExportacao;

// A stored document's key that may name a file: digits only.
bool ChaveDeArquivo(const std::string& chave);

struct TXmlNota {
  std::string Chave;  // the stored document's key
  TDateTime DataEntrada;
  std::string Xml;
};

// Writes base/CNPJ/yyyy-mm/NF<key>.xml for each invoice, creating the folders; a file that
// exists is left as it is. Only the digits of the CNPJ name its folder, and a key that is not
// all digits is skipped, so no stored text can lead the files elsewhere. Returns the number of
// files written; a folder or file that cannot be written raises.
int ExportaXmlPasta(const std::string& caminhoBase, const std::string& cnpj,
                    const std::vector<TXmlNota>& notas);

}  // namespace kapro::entrada::caixa
