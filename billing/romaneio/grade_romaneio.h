#pragma once
// A grid column of the load-list forms, as wide as `caracteres` digits or its caption.
#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

#include "platform/ui/grid.h"

namespace kapro::romaneio {

inline ui::GridColumn Coluna(const char* campo, const char* legenda, int caracteres,
                             bool editavel = false) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  const QFontMetrics medida(QApplication::font());
  c.Width = std::max(caracteres * medida.horizontalAdvance(QLatin1Char('0')),
                     medida.horizontalAdvance(QString::fromUtf8(legenda))) +
            14;
  c.Editable = editavel;
  return c;
}

}  // namespace kapro::romaneio
