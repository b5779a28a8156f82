#pragma once
// The built-in layouts of the freight bill list on the text printer: the road freight bill on
// its pre-printed form (one page per bill) and the cargo manifest check report.
#include <optional>
#include <string>

#include "core/datetime.h"
#include "platform/data/dataset.h"
#include "platform/print/text_printer.h"

namespace kapro::frete {

// What a rural sender or recipient prints in place of its entity's address lines.
struct PropriedadeImpressa {
  std::string Propriedade, Cidade, UF, CPF, Inscricao;
};

// The observation block of a bill: its observation, then " RNTRC ", " SEGURADORA ",
// " APOLICE ", " AVERBACAO " with their values when not blank and, with an insurer, the
// insurance responsible; line breaks become blanks, the whole joined on one line and trimmed.
std::string BlocoObservacaoCTRC(const data::DataSet& frete);

// Sets the printer's geometry for freight bills (48 lines by 100 columns, 10 cpi, 6 lpi).
void GeometriaFreteCTRC(print::TextPrinter& rd);

// Prints the current bill of `frete` (the list's columns) on the printer's current page.
// `cidadeEmpresa` is the selected company's city.
void ImprimeFreteCTRC(print::TextPrinter& rd, const data::DataSet& frete,
                      const std::string& cidadeEmpresa,
                      const std::optional<PropriedadeImpressa>& remetente,
                      const std::optional<PropriedadeImpressa>& destinatario);

// Sets the printer's geometry for the cargo manifest check report (51 lines by 170 columns,
// 20 cpi, 6 lpi).
void GeometriaManifestoCarga(print::TextPrinter& rd);

// Prints every row of `relatorio` (the manifest items of a freight bill) from its first row:
// a page header from the first row of each page, 33 item lines per page (lines 9 to 41) and
// the footer with the last row's observation. Nothing is printed without rows. `cidadeEmpresa`
// is the city of the company chosen in the form, `hoje` the local date.
void ImprimeManifestoCarga(print::TextPrinter& rd, data::DataSet& relatorio,
                           const std::string& cidadeEmpresa, TDateTime hoje);

}  // namespace kapro::frete
