/*
 * Turns off two of the base class's flags and takes the printer line from the logged-on user's
 * stored preference, queried again on each call.
 */
#include "edoc/nfse_nativo.h"

#include "edoc/preferencias_impressao.h"

namespace kapro {

TNFSeNativo::TNFSeNativo(db::Connection& conn, const edoc::ClienteEdoc& cliente, std::string cidade,
                         Log log)
    : TNFSeEdoc(conn, cliente, std::move(cidade), std::move(log)) {
  // Assigned in the body because an inherited member cannot stand in this constructor's
  // initialiser list.
  tx2Obrigatorio_ = false;
  canceladaEmVerde_ = false;
}

std::string TNFSeNativo::linhaImpressora() {
  const std::optional<std::string> impressora = impressoraPreferidaLote(conn_);
  return impressora ? "IMPRESSORA=" + *impressora : std::string();
}

}  // namespace kapro
