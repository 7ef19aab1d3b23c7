// The fast view operations give the pixels of the general page operations,
// and decline the cases they do not cover.
#include <gtest/gtest.h>

#include "common/page.h"
#include "common/rng.h"
#include "game/process/viewcompose.h"

namespace {

// Noise with runs of the key colours, so both kept and skipped pixels occur.
Page noisePage(int w, int h, uint32_t seed) {
  Page p(w, h);
  Rng15 rng;
  rng.seed(seed);
  for (uint16_t& px : p.pixels) {
    const int r = rng.next();
    px = r % 3 == 0 ? 0 : r % 5 == 0 ? static_cast<uint16_t>(0x100 + r % 0x180) : static_cast<uint16_t>(r * 2 + 1);
  }
  return p;
}

struct Case {
  int srcW, srcH;
  Rect from, to;
  uint16_t keyLow, keyHigh;
};

TEST(ViewCompose, KeyedCopyMatchesTheTransparentBlit) {
  const Case cases[] = {
      {640, 200, {0, 0, 320, 200}, {0, 0, 320, 200}, 0, 0},
      {960, 300, {123, 77, 443, 277}, {0, 0, 320, 200}, 0, 0},
      {50, 20, {3, 2, 40, 19}, {5, 1, 42, 18}, 0x100, 0x200},  // odd width: the tail runs pixel by pixel
      {50, 20, {0, 0, 7, 5}, {1, 1, 8, 6}, 0x200, 0x100},      // high below low: the key is low only
  };
  for (const Case& c : cases) {
    Page src = noisePage(c.srcW, c.srcH, 11);
    src.keyLow = c.keyLow;
    src.keyHigh = c.keyHigh;
    Page fast = noisePage(320, 200, 12), slow = fast;
    ASSERT_TRUE(viewcompose::copyKeyed(fast, c.to, src, c.from));
    blitPage(slow, &c.to, src, &c.from, BLIT_TRANSPARENT);
    EXPECT_EQ(fast.pixels, slow.pixels) << c.srcW << " " << c.from.left;
  }
}

TEST(ViewCompose, DoubledCopyMatchesTheStretchBlit) {
  for (const Case& c : {Case{320, 200, {0, 0, 320, 200}, {0, 0, 640, 400}, 0, 0},
                        Case{40, 30, {3, 4, 24, 17}, {7, 9, 49, 35}, 0, 0}}) {
    const Page src = noisePage(c.srcW, c.srcH, 21);
    Page fast = noisePage(640, 480, 22), slow = fast;
    ASSERT_TRUE(viewcompose::copyDoubled(fast, c.to, src, c.from));
    blitPage(slow, &c.to, src, &c.from, 0);
    EXPECT_EQ(fast.pixels, slow.pixels) << c.srcW;
  }
}

TEST(ViewCompose, FillMatchesFillPage) {
  Page fast = noisePage(37, 9, 31), slow = fast;
  viewcompose::fill(fast, 0xBEEF);
  fillPage(slow, nullptr, 0xBEEF);
  EXPECT_EQ(fast.pixels, slow.pixels);
}

TEST(ViewCompose, DeclinesWhatNeedsTheGeneralBlit) {
  Page src = noisePage(100, 100, 41), dst(64, 48);
  const Page before = dst;
  const Rect r{0, 0, 32, 24};
  struct Refusal {
    Rect from, to;
  };
  for (const Refusal& c : {Refusal{{-1, 0, 31, 24}, r},     // source outside its page
                           Refusal{{90, 0, 122, 24}, r},
                           Refusal{r, {40, 0, 72, 24}},     // destination needs clipping
                           Refusal{r, {0, 0, 33, 24}},      // a stretch
                           Refusal{{5, 5, 5, 9}, {0, 0, 0, 4}}}) {
    EXPECT_FALSE(viewcompose::copyKeyed(dst, c.to, src, c.from));
    EXPECT_FALSE(viewcompose::copyDoubled(dst, {c.to.left, c.to.top, c.to.left + 2 * c.to.width(),
                                                c.to.top + 2 * c.to.height()},
                                          src, c.from));
  }
  EXPECT_FALSE(viewcompose::copyDoubled(dst, {0, 0, 64, 47}, src, {0, 0, 32, 24}));
  EXPECT_FALSE(viewcompose::copyKeyed(src, {0, 0, 10, 10}, src, {5, 5, 15, 15}));  // within one page
  EXPECT_EQ(dst.pixels, before.pixels);
}

}  // namespace
