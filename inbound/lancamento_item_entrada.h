#pragma once
// The checks and completions before an inbound item line is posted (the item data set's
// before-post event), without widgets. A refusal raises ERecusaNota with the control of the
// item form to focus; while the freight-platform import runs unattended, the checks it marks
// raise an ordinary exception with "Multi CTe importado com inconsistências." instead.
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

struct ContextoItem {
  bool ImportandoMultiCTe = false;
  // The line only ticks its selection, or the item data set is being opened.
  bool SoSelecao = false;
};

// BeforePost of Q_Item_Entrada over `item`, for the invoice `nota` (the list's header row).
// Raises ERecusaNota on refusal, with the item form's control to focus in `controle`.
void ChecaLancamentoItem(db::Connection& conn, data::DataSet& item, data::DataSet& nota,
                         const ContextoItem& ctx, std::string* controle = nullptr);

// ValidaAlmoxarifado: the warehouse's name, or the refusal's message when it is not the
// company's, does not stock the material or is deactivated for it.
struct Almoxarifado {
  std::string Nome, Recusa;
};
Almoxarifado ValidaAlmoxarifado(db::Connection& conn, const Variant& almoxarifado,
                                const Variant& empresa, const Variant& material);

}  // namespace kapro::entrada
