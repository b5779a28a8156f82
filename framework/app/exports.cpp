#include "framework/app/exports.h"

#include <algorithm>
#include <vector>

#include "core/exceptions.h"

namespace kapro {

namespace {
std::span<const ExportEntry>& Table() {
  static std::span<const ExportEntry> table;
  return table;
}
// The tables of the library's other export files.
std::vector<std::span<const ExportEntry>>& Others() {
  static std::vector<std::span<const ExportEntry>> tables;
  return tables;
}
}  // namespace

void RegisterExports(std::span<const ExportEntry> table) {
  Table() = table;
}

void AddExports(std::span<const ExportEntry> table) {
  Others().push_back(table);
}

void* FindExport(std::string_view name) {
  if (name.empty()) throw ErroCarregandoDll();
  auto busca = [&](std::span<const ExportEntry> table) -> void* {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const ExportEntry& e) { return name == e.Name; });
    return it == table.end() ? nullptr : it->Routine;
  };
  void* routine = busca(Table());
  for (auto it = Others().begin(); !routine && it != Others().end(); ++it) routine = busca(*it);
  if (!routine) throw ErroCarregandoDll();
  return routine;
}

}  // namespace kapro
