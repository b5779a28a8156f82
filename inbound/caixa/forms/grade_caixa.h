#pragma once
// What the inbox's grids, memory tables, period edits and warnings share.
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "platform/data/mem_table.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

namespace kapro::caixa {

// A column of the grid `grade` (its name is the grid's followed by the field's).
inline ui::GridColumn Coluna(const char* grade, const char* campo, const char* legenda, int largura,
                             const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string(grade) + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

inline ui::GridColumn Oculta(const char* grade, const char* campo) {
  ui::GridColumn c = Coluna(grade, campo, campo, 0);
  c.Visible = false;
  return c;
}

// The date typed in the edit, else `padrao`.
inline TDateTime LeData(const ui::Edit& e, TDateTime padrao) {
  TDateTime d;
  return TryStrToDate(e.Text(), d) ? d : padrao;
}

// One row with the values in the order of the table's fields; the grids over the table are
// told once, when the row is in.
inline void Adiciona(data::MemTable& t, const std::vector<Variant>& valores) {
  t.DisableControls();
  try {
    t.Append();
    for (size_t i = 0; i < valores.size(); ++i) t.Fields(static_cast<int>(i)).SetValue(valores[i]);
    t.Post();
  } catch (...) {
    t.EnableControls();
    throw;
  }
  t.EnableControls();
}

// A warning that ends the command.
[[noreturn]] inline void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  Abort();
}

}  // namespace kapro::caixa
