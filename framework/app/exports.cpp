#include "framework/app/exports.h"

#include <algorithm>

#include "core/exceptions.h"

namespace kapro {

namespace {
std::span<const ExportEntry>& Table() {
  static std::span<const ExportEntry> table;
  return table;
}
}  // namespace

void RegisterExports(std::span<const ExportEntry> table) {
  Table() = table;
}

void* FindExport(std::string_view name) {
  if (name.empty()) throw ErroCarregandoDll();
  const auto table = Table();
  const auto it = std::find_if(table.begin(), table.end(),
                               [&](const ExportEntry& e) { return name == e.Name; });
  if (it == table.end() || !it->Routine) throw ErroCarregandoDll();
  return it->Routine;
}

}  // namespace kapro
