// The one-field search of the title lists: the pattern of a typed text and the status blocks.
#include "framework/forms/pesquisa_campo.h"

#include <gtest/gtest.h>

namespace kapro {
namespace {

// The text first takes the chosen case, then the operator places the wildcards: "abc" in capitals
// with "Contendo" becomes "%ABC%". Comparison operators add no wildcard.
TEST(PesquisaCampo, CaixaEOperadorFazemOPadrao) {
  struct Caso {
    const char* texto;
    Caixa caixa;
    const char* operador;
    const char* padrao;
  };
  // The accented cases need a conversion that knows UTF-8; one limited to ASCII would leave "ç"
  // and "ã" as they are.
  const Caso casos[] = {{"abc", Caixa::Maiusculas, "Contendo", "%ABC%"},
                        {"Ação", Caixa::Maiusculas, "Iniciado", "AÇÃO%"},
                        {"Ação", Caixa::Minusculas, "Finalizado", "%ação"},
                        {"NF-8", Caixa::Identico, "=", "NF-8"},
                        {"nf", Caixa::Identico, "<>", "nf"}};
  for (const Caso& c : casos)
    EXPECT_EQ(ValorPesquisa(c.texto, c.caixa, c.operador), c.padrao) << c.texto << c.operador;
  EXPECT_EQ(OperadoresPesquisa(true).front(), "=");
  EXPECT_EQ(OperadoresPesquisa(false).size(), 9u);
}

// The blocks depend on the combination, not on each flag separately: open alone gives A and B, but
// adding overdue narrows it to A, and adding settled replaces both with F.
TEST(PesquisaCampo, BlocosDasCaixasDeSituacao) {
  using V = std::vector<std::string>;
  struct Caso {
    bool aberto, liquidado, vencido;
    V blocos;
  };
  // All eight combinations of the three flags are listed; all set and none set both give an empty
  // list.
  const Caso casos[] = {{true, false, false, V{"CRITERIO-A", "CRITERIO-B"}},
                        {true, true, false, V{"CRITERIO-F"}},
                        {true, false, true, V{"CRITERIO-A"}},
                        {false, true, false, V{"CRITERIO-D"}},
                        {false, true, true, V{"CRITERIO-C"}},
                        {false, false, true, V{"CRITERIO-A", "CRITERIO-C"}},
                        {true, true, true, V{}},
                        {false, false, false, V{}}};
  for (const Caso& c : casos)
    EXPECT_EQ(BlocosSituacao(c.aberto, c.liquidado, c.vencido), c.blocos)
        << c.aberto << c.liquidado << c.vencido;
}

}  // namespace
}  // namespace kapro
