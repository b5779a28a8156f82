#pragma once
// The unattended import of the freight platform's CT-e (KAPRO_VEN.ITEM_MULTICTE and
// KAPRO_VEN.MULTICTE_COMPLEMENTAR): the company's Multi CTe parameters and the automatic
// entry taxes are checked, the CT-e is loaded, mapped by the entry-tax rules and saved with the
// parameters' account and cost object, by the current generation of the import for layout 3.00
// and by the previous one for 4.00. Nothing is asked of a user: every failure, and what a
// user would have been asked, ends in the row's CTE_LOG_ERROS.
#include <string>

#include "core/datetime.h"
#include "platform/db/connection.h"

namespace kapro::entrada::caixa {

struct TLinhaMultiCTe {
  std::string Tipo;  // "MultiCTe" or "MultiCTe Complementar"
  std::string ProtocoloIntegracao, Chave;
  TDateTime Emissao;
  std::string Xml;  // empty when the row has none
};

// The inbound forms refuse to work while ATIVA_NOTA_ENTRADA_UNIFICADA is 0 (a setting with no
// value lets them work), with this message.
extern const char* const kMsgNotaEntradaUnificadaDesligada;
bool NotaEntradaUnificadaDesligada(db::Connection& conn);

// The "Multi CTe" page's list (Q_MultiCTE): the unfinished bills of both tables emitted from
// :DATA_INICIAL to :DATA_FINAL (or any day with :ELIMINAR_FILTRO_DATA = 1), with the inbound
// invoice of their key, newest first.
extern const char* const kSqlMultiCTE;

// The row of either table with that protocol; raises when there is none.
TLinhaMultiCTe LeLinhaMultiCTe(db::Connection& conn, const std::string& tipo,
                               const std::string& protocolo);

// CTE_LOG_ERROS of the row (an empty message clears it).
void GravaLogErroMultiCTE(db::Connection& conn, const TLinhaMultiCTe& linha,
                          const std::string& mensagem);

// Imports the row's CT-e for the company; the new invoice's id, or 0 after a failure recorded
// in the row.
double ImportaMultiCTe(db::Connection& conn, double empresa, const TLinhaMultiCTe& linha,
                       TDateTime hoje);

}  // namespace kapro::entrada::caixa
