/*
 * Finds a shortest chain of bordering states with a breadth-first search over a fixed adjacency
 * table. The search records the state each one was reached from, and the route is read back from
 * the destination through those records. Nothing is kept between calls except the table, built on
 * first use.
 */
#include "core/percurso_uf.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string_view>

namespace kapro {

namespace {

// Each state and the states it borders by land, alphabetically.
const std::map<std::string_view, std::vector<std::string_view>>& Fronteiras() {
  // Every neighbour must also be a key, or expanding it would throw in at(); the order inside a
  // list decides ties.
  static const std::map<std::string_view, std::vector<std::string_view>> f = {
      {"AC", {"AM", "RO"}},
      {"AL", {"BA", "PE", "SE"}},
      {"AM", {"AC", "MT", "PA", "RO", "RR"}},
      {"AP", {"PA"}},
      {"BA", {"AL", "ES", "GO", "MG", "PE", "PI", "SE", "TO"}},
      {"CE", {"PB", "PE", "PI", "RN"}},
      {"DF", {"GO", "MG"}},
      {"ES", {"BA", "MG", "RJ"}},
      {"GO", {"BA", "DF", "MG", "MS", "MT", "TO"}},
      {"MA", {"PA", "PI", "TO"}},
      {"MG", {"BA", "DF", "ES", "GO", "MS", "RJ", "SP"}},
      {"MS", {"GO", "MG", "MT", "PR", "SP"}},
      {"MT", {"AM", "GO", "MS", "PA", "RO", "TO"}},
      {"PA", {"AM", "AP", "MA", "MT", "RR", "TO"}},
      {"PB", {"CE", "PE", "RN"}},
      {"PE", {"AL", "BA", "CE", "PB", "PI"}},
      {"PI", {"BA", "CE", "MA", "PE", "TO"}},
      {"PR", {"MS", "SC", "SP"}},
      {"RJ", {"ES", "MG", "SP"}},
      {"RN", {"CE", "PB"}},
      {"RO", {"AC", "AM", "MT"}},
      {"RR", {"AM", "PA"}},
      {"RS", {"SC"}},
      {"SC", {"PR", "RS"}},
      {"SE", {"AL", "BA"}},
      {"SP", {"MG", "MS", "PR", "RJ"}},
      {"TO", {"BA", "GO", "MA", "MT", "PA", "PI"}},
  };
  return f;
}

}  // namespace

std::vector<std::string> EstadosDoPercurso(const std::string& origem, const std::string& destino) {
  const auto& fronteiras = Fronteiras();
  if (origem == destino || !fronteiras.contains(origem) || !fronteiras.contains(destino)) return {};
  // Breadth first from the origin: each state reached first through the earliest state.
  std::map<std::string_view, std::string_view> anterior{{origem, ""}};
  std::deque<std::string_view> fila{origem};
  // Stopping once the destination is recorded is enough, since a first arrival is already by a
  // shortest route. RS to MG gives SC, PR, MS: PR queues MS before SP, so MS claims MG.
  while (!fila.empty() && !anterior.contains(destino)) {
    const std::string_view uf = fila.front();
    fila.pop_front();
    for (std::string_view vizinho : fronteiras.at(uf))
      if (anterior.emplace(vizinho, uf).second) fila.push_back(vizinho);
  }
  std::vector<std::string> percurso;
  // Both ends stay out of the result: RS to RJ collects SP, PR, SC, which the reversal puts in
  // travel order.
  for (std::string_view uf = anterior.at(destino); uf != origem; uf = anterior.at(uf))
    percurso.emplace_back(uf);
  std::reverse(percurso.begin(), percurso.end());
  return percurso;
}

}  // namespace kapro
