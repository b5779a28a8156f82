#pragma once
// The data edit of a column, as the inbound detail forms make them.
#include "platform/data/data_source.h"
#include "platform/ui/db_controls.h"

namespace kapro::entrada::tela {

inline ui::DBEdit* CampoDados(QWidget* host, data::DataSource& ds, const char* nome,
                              const char* coluna, bool leitura = false) {
  auto* e = new ui::DBEdit(nome, host);
  e->SetDataSource(&ds);
  e->SetDataField(coluna);
  if (leitura) e->SetReadOnly(true);
  return e;
}

}  // namespace kapro::entrada::tela
