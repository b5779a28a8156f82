// The lots of a return file's title keys.
#include <gtest/gtest.h>

#include <cmath>

#include "collection/returns/lotes_chaves.h"

namespace kapro {
namespace {

// Keys inserted from an empty table through its growths, each twice: the first lot stays, and a
// key never inserted, zero, a negative key or NaN has none.
TEST(LotesDasChaves, EachKeyKeepsItsFirstLotThroughTheGrowths) {
  LotesDasChaves lotes;
  EXPECT_EQ(lotes.find(5), nullptr);
  for (int i = 1; i <= 20000; ++i) EXPECT_TRUE(lotes.try_emplace(100000.0 + 7 * i, i / 256));
  for (int i = 1; i <= 20000; ++i) EXPECT_FALSE(lotes.try_emplace(100000.0 + 7 * i, 999));
  EXPECT_EQ(lotes.size(), 20000u);
  for (int i = 1; i <= 20000; ++i) {
    const size_t* lote = lotes.find(100000.0 + 7 * i);
    ASSERT_NE(lote, nullptr) << i;
    EXPECT_EQ(*lote, static_cast<size_t>(i / 256)) << i;
  }
  EXPECT_EQ(lotes.find(100001), nullptr);
  for (const double invalida : {0.0, -7.0, std::nan("")}) {
    EXPECT_FALSE(lotes.try_emplace(invalida, 0)) << invalida;
    EXPECT_EQ(lotes.find(invalida), nullptr) << invalida;
  }
  lotes.clear();
  EXPECT_EQ(lotes.find(100007), nullptr);
  EXPECT_TRUE(lotes.try_emplace(100007, 3));
  EXPECT_EQ(*lotes.find(100007), 3u);
}

}  // namespace
}  // namespace kapro
