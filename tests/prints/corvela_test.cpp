#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "platform/print/testing/golden.h"
#include "prints/returns/layouts.h"
#include "tests/prints/base_devolucoes.h"

namespace kapro::teste {
namespace {

using namespace prints::devolucao;

class Corvela : public BaseDevolucoes {};

TEST_F(Corvela, OneItemPage) {
  Escolhe({4001});
  ImprimeNotaDevolucaoCorvela(*conn, lista, *rd);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), Golden("corvela_4001.txt")));
}

// Fifteen rows: fourteen on the first page with the carried total and the continued-page
// fillers, the fifteenth below the brought-forward line of the second.
TEST_F(Corvela, ContinuationPage) {
  Escolhe({4002});
  ImprimeNotaDevolucaoCorvela(*conn, lista, *rd);
  EXPECT_TRUE(print::MatchesGolden(Impresso(), Golden("corvela_4002.txt")));
}

}  // namespace
}  // namespace kapro::teste
