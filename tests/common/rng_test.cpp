/*
 * Pins Rng15 to a known output sequence from its default state, and checks that equal seeds give
 * equal streams within 0 to 32767.
 */
#include "common/rng.h"

#include <gtest/gtest.h>

namespace {

TEST(Rng15, ClassicSequence) {
  Rng15 r;  // state 1, as the classic generator starts
  const int want[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int w : want) EXPECT_EQ(r.next(), w);

  Rng15 a, b;
  a.seed(12345);
  b.seed(12345);
  for (int i = 0; i < 1000; ++i) {
    int x = a.next();
    ASSERT_EQ(x, b.next());
    ASSERT_GE(x, 0);
    ASSERT_LE(x, 32767);
  }
}

}  // namespace
