#pragma once
// The CFOPs of a return of goods (the authority's table, the same three last digits for every
// direction: 1201, 5201, 6201, 7201 ...): a note whose items carry them has the return purpose.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace kapro::edoc {

inline constexpr std::array<std::string_view, 18> kFinaisCfopDevolucao = {
    "201", "202", "208", "209", "210", "410", "411", "412", "413",
    "503", "553", "555", "556", "660", "661", "662", "918", "919"};

inline bool CfopDevolucao(const std::string& cfop) {
  return cfop.size() == 4 &&
         std::find(kFinaisCfopDevolucao.begin(), kFinaisCfopDevolucao.end(),
                   std::string_view(cfop).substr(1)) != kFinaisCfopDevolucao.end();
}

// The same list as an SQL list of texts: '201', '202', ...
inline std::string ListaSqlFinaisCfopDevolucao() {
  std::string lista;
  for (const std::string_view f : kFinaisCfopDevolucao)
    lista += (lista.empty() ? "'" : ", '") + std::string(f) + "'";
  return lista;
}

}  // namespace kapro::edoc
