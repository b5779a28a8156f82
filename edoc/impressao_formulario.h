#pragma once
// Invoices printed on pre-printed paper forms (companies that issue no NF-e): the header and
// items of one invoice as the stored layouts of KAPRO_FIS.LAYOUT_NOTA_FISCAL read them, through
// the pipelines "NotaFiscal" and "ItemNota". Before a print the printer's form "Custom" is set to
// 18 x 18 cm and selected; a layout that states no page size of its own prints on it.
#include <cstdint>
#include <string>

#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/print/band_report.h"
#include "platform/print/row_source.h"

namespace kapro::edoc {

// The paper forms of printer `impressora` ("" the system's default printer). The first defines
// form `nome` of `ax` x `ay` centimetres, replacing one of that name, and selects it for the next
// prints (nothing without a printer); the second makes `nome` the printer's default form
// (raises without a printer).
void DefineFormularioPapel(const std::string& impressora, const std::string& nome, double ax,
                           double ay);
void FormularioPadraoImpressora(const std::string& impressora, const std::string& nome);

// The statements of the header and item data sets (parameter ID_NOTA_FISCAL).
extern const char* const kSqlNotaFormulario;
const std::string& SqlItemNotaFormulario();

// The data of one invoice, its items following the header.
class DadosNotaFormulario {
 public:
  explicit DadosNotaFormulario(db::Connection& conn);
  ~DadosNotaFormulario();
  void Abre(int64_t idNota);

  data::Query Q_NotaFiscal, Q_ItemNota;
  data::DataSource DS_NotaFiscal;
  print::DataSetRows RBpp_NotaFiscal, RBpp_ItemNota;
};

// The user's printer (IMPRESSORA of KAPRO.USUARIO_PREFERENCIAS, trimmed; "" the default).
std::string ImpressoraUsuario(db::Connection& conn);

// Prints invoice `idNota` on its category's layout through the print dialog, `impressora`
// offered first, on the layout's own page size, else on the form the printer holds. Raises "Layout
// não cadastrado na Categoria ...! Por favor, verifique!" when the category names no layout (or a
// layout that is not stored), and the layout's own error for a text that is no layout. False when
// the dialog is cancelled: nothing printed.
bool ImprimeNotaFormulario(db::Connection& conn, int64_t idNota, const std::string& impressora);

// The NF-e of inbound invoice `sequencialNotaEntrada` printed as ImprimeNotaFormulario does;
// raises when the inbound invoice has none.
bool ImprimeNotaEntradaFormulario(db::Connection& conn, double sequencialNotaEntrada,
                                  const std::string& impressora);

}  // namespace kapro::edoc
