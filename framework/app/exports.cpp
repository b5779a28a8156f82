/*
 * Resolves routine names against the registered tables, which are held as spans and not copied.
 * Tables are searched in registration order.
 */
#include "framework/app/exports.h"

#include <algorithm>
#include <vector>

#include "core/exceptions.h"

namespace kapro {

namespace {
std::vector<std::span<const ExportEntry>>& Tables() {
  static std::vector<std::span<const ExportEntry>> tables;
  return tables;
}
}  // namespace

void RegisterExports(std::span<const ExportEntry> table) {
  Tables().push_back(table);
}

void* FindExport(std::string_view name) {
  if (name.empty()) throw ErroCarregandoDll();
  for (const auto& table : Tables()) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const ExportEntry& e) { return name == e.Name; });
    if (it != table.end()) {
      // A null routine ends the whole search, so the name is refused even if a later table has it
      // too.
      if (!it->Routine) break;
      return it->Routine;
    }
  }
  throw ErroCarregandoDll();
}

}  // namespace kapro
