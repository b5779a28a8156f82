#pragma once
// A freight test's own database, dropped with its folder when the test ends.
#include "tests/database/banco_de_teste.h"

namespace kapro::teste {

class BaseFrete : public database::testing::BancoDeTeste {};

}  // namespace kapro::teste
