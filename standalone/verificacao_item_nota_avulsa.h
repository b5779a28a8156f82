#pragma once
// The checks an item row of a goods invoice passes before it is stored while the item form
// shows it: the deferred ICMS share and the ICMS, IPI and PIS/COFINS situations, each refusal
// naming the field to focus. The situations' names are written into the row as they are
// checked.
#include <functional>
#include <optional>
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::avulsa {

// Which of the item form's tax pages shows: the goods page, the complement page, or the
// complement page with the IVA tab alone.
enum class PaginaImpostos { Unica, Complemento, Iva };

enum class CampoRecusado {
  Diferido,
  SituacaoIcms,
  Rubro,
  SituacaoIpi,
  SituacaoPis,
  SituacaoCofins
};

struct RecusaItem {
  std::string Mensagem;
  CampoRecusado Campo;
  bool Aviso = false;    // a warning, not an error
  bool Atencao = false;  // a message box captioned "Atenção" with an error icon
};

struct ContextoVerificacaoItem {
  PaginaImpostos Paginas = PaginaImpostos::Unica;
  bool MetodoB = false;  // METODO_PIS_COFINS is "METODO_B"
};

// The deferred share, the ICMS (or IVA heading) and IPI situations.
std::optional<RecusaItem> VerificaImpostosItem(db::Connection& conn, data::DataSet& item,
                                               const ContextoVerificacaoItem& ctx);

// The PIS/COFINS situation: named when registered (on the goods page COFINS takes it, on the
// complement page COFINS must equal it); under METODO_B on the goods page a missing or unknown
// one is taken from the classification's rule (`regraMetodoB`), else refused.
std::optional<RecusaItem> VerificaPisCofinsItem(db::Connection& conn, data::DataSet& item,
                                                const ContextoVerificacaoItem& ctx,
                                                const std::function<void()>& regraMetodoB);

}  // namespace kapro::avulsa
