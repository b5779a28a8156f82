// The kinds of the print exports, by export table, for the host's print command.
#include "libs/shared/exports_tipos.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace kapro {
namespace {

// The list is a function-local static, so it is built on first use. Load-time constructors in
// other source files may register before this one has initialised.
std::vector<std::pair<TipoImpressao, std::span<const ExportEntry>>>& Tabelas() {
  static std::vector<std::pair<TipoImpressao, std::span<const ExportEntry>>> tabelas;
  return tabelas;
}

}  // namespace

// Only the span is stored, not the entries. A kind may be registered more than once, each call
// adding another table.
void RegistraTipoImpressao(TipoImpressao tipo, std::span<const ExportEntry> tabela) {
  Tabelas().emplace_back(tipo, tabela);
}

}  // namespace kapro

// A null name is searched as an empty one. Matching is exact and case-sensitive, and the first
// registered table holding the name decides.
int Ex_Host_TipoImpressao(const char* nome) {
  const std::string_view procurado = nome ? nome : "";
  for (const auto& [tipo, tabela] : kapro::Tabelas())
    if (std::any_of(tabela.begin(), tabela.end(),
                    [&](const kapro::ExportEntry& e) { return procurado == e.Name; }))
      return static_cast<int>(tipo);
  return static_cast<int>(kapro::TipoImpressao::Nenhum);
}

namespace {

const kapro::ExportEntry kExports[] = {
    {"Ex_Host_TipoImpressao", reinterpret_cast<void*>(&Ex_Host_TipoImpressao)},
};

__attribute__((constructor)) void RegistraTipos() {
  kapro::RegisterExports(kExports);
}

}  // namespace
