// The states a road trip crosses between two states, counted by hand on the map of their land
// borders.
#include <gtest/gtest.h>

#include "core/percurso_uf.h"

namespace kapro {
namespace {

TEST(PercursoUf, TheStatesBetweenTwoThatDoNotBorderEachOther) {
  struct Caso {
    const char* Origem;
    const char* Destino;
    std::vector<std::string> Percurso;
  };
  const Caso casos[] = {
      {"SP", "BA", {"MG"}},        // SP borders MG, RJ, PR, MS; only MG borders BA
      {"SP", "MG", {}},            // neighbours
      {"SP", "SP", {}},            // the same state
      {"RS", "SP", {"SC", "PR"}},  // the only road north
      {"AC", "AP", {"AM", "PA"}},  // AC-AM-PA-AP
      {"SP", "AM", {"MS", "MT"}},  // SP-MS-MT-AM
      {"PE", "SP", {"BA", "MG"}},  // PE-BA-MG-SP
      {"SP", "XX", {}},            // unknown
      {"", "SP", {}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(EstadosDoPercurso(c.Origem, c.Destino), c.Percurso) << c.Origem << " " << c.Destino;
}

}  // namespace
}  // namespace kapro
