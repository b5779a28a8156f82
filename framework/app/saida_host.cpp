/*
 * Formats one result cell by its column type and builds the tab-separated header line that names
 * the columns.
 */
#include "framework/app/saida_host.h"

#include "core/format.h"

namespace kapro {

std::string CelulaSaida(db::Statement& q, int coluna) {
  // Tested before the type, so a Null number prints as an empty cell and not as a figure.
  if (q.IsNull(coluna)) return {};
  switch (q.ColumnAt(coluna).Type) {
    case db::FieldType::Float:
      return FloatToStrF(q.AsFloat(coluna), FloatFormat::Number, 15, 2);
    case db::FieldType::Date:
      return FormatDateTime("dd/mm/yyyy", q.AsDateTime(coluna));
    default:
      return q.AsString(coluna);
  }
}

std::string CabecalhoSaida(std::string_view primeira,
                           std::initializer_list<std::string_view> rotulos) {
  // "NOTA" with the labels "Valor" and "Data" gives "#NOTA", a tab, "Valor", a tab, "Data".
  std::string linha = "#" + std::string(primeira);
  for (std::string_view r : rotulos) linha += "\t" + std::string(r);
  return linha;
}

}  // namespace kapro
