#pragma once
// The export table of a library: the routines it exports, by name. The host reaches them
// through the dynamic loader; code inside the library finds the routine a configuration
// column names through FindExport. Each library registers its tables at load (one per export
// file of the library).
#include <span>
#include <string_view>

namespace kapro {

struct ExportEntry {
  const char* Name;
  void* Routine;
};

// Adds one of the library's tables; the entries must outlive the library.
void RegisterExports(std::span<const ExportEntry> table);
// Adds the table of another export file of the library (kept beside the main one).
void AddExports(std::span<const ExportEntry> table);

// The routine of that name (exact case). An empty or unknown name raises ErroCarregandoDll.
void* FindExport(std::string_view name);

template <class Fn>
Fn FindExportAs(std::string_view name) {
  return reinterpret_cast<Fn>(FindExport(name));
}

}  // namespace kapro

// Marks the library's extern "C" exports as visible; everything else stays hidden.
#define KAPRO_EXPORT extern "C" __attribute__((visibility("default")))
