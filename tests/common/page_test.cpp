/*
 * Checks copying, stretching, mirroring, colour keying, filling and darkening of 16-bit pages,
 * plus the colour packing helpers. Small cases spell out the expected pixels by hand. Larger ones
 * draw pseudo-random pages from fixed seeds, so a failure repeats, and compare the result with a
 * simpler calculation or with the same blit drawn unclipped. Rectangles include left and top but
 * not right and bottom, and a null rectangle stands for the whole page. Destination pages usually
 * start with a value the source does not use, which makes untouched pixels visible.
 */
#include "common/page.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "common/pagerows.h"
#include "common/rng.h"

namespace {

// Pixels are given row by row. px replaces the page's own vector, so it must hold exactly w * h
// values.
Page makePage(int w, int h, const std::vector<uint16_t>& px) {
  Page p(w, h);
  p.pixels = px;
  return p;
}

// Source 0..w*h-1 + 1: every pixel different and none black.
Page numbered(int w, int h) {
  Page p(w, h);
  for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = static_cast<uint16_t>(i + 1);
  return p;
}

TEST(BlitPage, CopiesAtOffsetAndLeavesTheRest) {
  Page src = numbered(2, 2);
  Page dst(4, 3);
  // Right and bottom are exclusive, so this is the 2 x 2 block from (1,1) to (2,2), the same size
  // as the source.
  Rect d{1, 1, 3, 3};
  blitPage(dst, &d, src, nullptr, 0);
  EXPECT_EQ(dst.pixels, (std::vector<uint16_t>{0, 0, 0, 0,  //
                                               0, 1, 2, 0,  //
                                               0, 3, 4, 0}));
}

TEST(BlitPage, StretchesByWholeFactorsAndMirrors) {
  Page src = numbered(2, 2);  // 1 2 / 3 4
  struct Case {
    const char* name;
    int w, h, flags;
    std::vector<uint16_t> want;
  } cases[] = {
      {"2x", 4, 4, 0, {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}},
      {"3x wide", 6, 2, 0, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
      {"2x tall", 2, 4, 0, {1, 2, 1, 2, 3, 4, 3, 4}},
      {"mirror lr", 2, 2, BLIT_MIRROR_LR, {2, 1, 4, 3}},
      {"mirror ud", 2, 2, BLIT_MIRROR_UD, {3, 4, 1, 2}},
      {"both", 2, 2, BLIT_MIRROR_LR | BLIT_MIRROR_UD, {4, 3, 2, 1}},
      {"2x mirror lr", 4, 2, BLIT_MIRROR_LR, {2, 2, 1, 1, 4, 4, 3, 3}},
      {"2x mirror ud", 4, 4, BLIT_MIRROR_UD, {3, 3, 4, 4, 3, 3, 4, 4, 1, 1, 2, 2, 1, 1, 2, 2}},
  };
  // With both rectangles null, the page sizes alone set the stretch: 2 x 2 onto 6 x 2 makes each
  // source pixel three wide and one high.
  for (const Case& c : cases) {
    Page dst(c.w, c.h);
    blitPage(dst, nullptr, src, nullptr, c.flags);
    EXPECT_EQ(dst.pixels, c.want) << c.name;
  }
}

TEST(BlitPage, TransparentSkipsTheKeyRange) {
  Page src = makePage(6, 1, {4, 5, 6, 7, 8, 0});
  // Both ends of the key range belong to it: 5, 6 and 7 are skipped and leave the 9s, while 4, 8
  // and 0 are copied.
  src.keyLow = 5;
  src.keyHigh = 7;
  Page dst = makePage(6, 1, {9, 9, 9, 9, 9, 9});
  blitPage(dst, nullptr, src, nullptr, BLIT_TRANSPARENT);
  EXPECT_EQ(dst.pixels, (std::vector<uint16_t>{4, 9, 9, 9, 8, 0}));

  // A high bound below the low one means the single colour low.
  src.keyHigh = 1;
  // The range is now 5 to 1, so only the pixel 5 is skipped and one 9 survives; 6 and 7 are copied
  // again.
  dst.pixels.assign(6, 9);
  blitPage(dst, nullptr, src, nullptr, BLIT_TRANSPARENT);
  EXPECT_EQ(dst.pixels, (std::vector<uint16_t>{4, 9, 6, 7, 8, 0}));

  // Without the flag the key means nothing; stretched and mirrored blits key too.
  dst.pixels.assign(6, 9);
  blitPage(dst, nullptr, src, nullptr, 0);
  EXPECT_EQ(dst.pixels, src.pixels);

  // Six source pixels over twelve columns double each one, and mirroring starts with the last: 0
  // 0, 8 8, then six untouched 9s for 7, 6 and 5, then 4 4.
  Page wide(12, 1);
  wide.pixels.assign(12, 9);
  src.keyHigh = 7;
  blitPage(wide, nullptr, src, nullptr, BLIT_TRANSPARENT | BLIT_MIRROR_LR);
  EXPECT_EQ(wide.pixels, (std::vector<uint16_t>{0, 0, 8, 8, 9, 9, 9, 9, 9, 9, 4, 4}));
}

TEST(BlitPage, RefusesBadRectangles) {
  Page src = numbered(4, 4);
  struct Case {
    const char* name;
    Rect s, d;
  } cases[] = {
      {"source left of page", {-1, 0, 2, 2}, {0, 0, 3, 2}},
      {"source above page", {0, -1, 2, 2}, {0, 0, 2, 3}},
      {"source past right", {3, 0, 5, 2}, {0, 0, 2, 2}},
      {"source past bottom", {0, 3, 2, 5}, {0, 0, 2, 2}},
      {"source empty", {1, 1, 1, 3}, {0, 0, 2, 2}},
      {"source inverted", {3, 0, 1, 2}, {0, 0, 2, 2}},
      {"dest empty", {0, 0, 2, 2}, {1, 1, 3, 1}},
      {"dest inverted", {0, 0, 2, 2}, {3, 3, 1, 1}},
      {"dest off the page", {0, 0, 2, 2}, {4, 0, 6, 2}},
      {"dest above the page", {0, 0, 2, 2}, {0, -2, 2, 0}},
  };
  // The 7s must all survive. A source rectangle that leaves its page cancels the whole blit; it is
  // not cut down to the part that exists.
  for (const Case& c : cases) {
    Page dst(4, 4);
    dst.pixels.assign(16, 7);
    blitPage(dst, &c.d, src, &c.s, 0);
    EXPECT_EQ(dst.pixels, std::vector<uint16_t>(16, 7)) << c.name;
  }
  // A page without pixels must do no harm on either side of a blit. dst still has the zeros it was
  // created with.
  Page empty;
  Page dst(4, 4);
  blitPage(dst, nullptr, empty, nullptr, 0);
  blitPage(empty, nullptr, src, nullptr, 0);
  EXPECT_EQ(dst.pixels, std::vector<uint16_t>(16, 0));
}

// A blit whose destination leaves the page must show exactly the part of the
// same blit drawn unclipped (here: into a larger page at an offset).
TEST(BlitPage, ClippingMatchesTheUnclippedPicture) {
  Rng15 rng;
  rng.seed(7);
  // The margin keeps the reference blit whole. A destination starts between -15 and 17 across and
  // is at most 30 wide, so in the big page it lies between columns 25 and 87 of 93.
  const int W = 13, H = 11, M = 40;  // page size, margin of the reference page
  for (int iter = 0; iter < 3000; ++iter) {
    int sw = 1 + rng.next() % 9, sh = 1 + rng.next() % 9;
    // Two spare columns and rows let the source rectangle start at 0, 1 or 2 and still end inside
    // the page; otherwise the blit would be refused and nothing compared.
    Page src = numbered(sw + 2, sh + 2);
    // The pages are numbered from 1 and have at least nine pixels, so a key from 1 to 20 often
    // matches one.
    src.keyLow = src.keyHigh = static_cast<uint16_t>(1 + rng.next() % 20);
    Rect s{rng.next() % 3, rng.next() % 3, 0, 0};
    s.right = s.left + sw;
    s.bottom = s.top + sh;
    // Destination sizes around the source size, whole factors and odd ones.
    int dw = 1 + rng.next() % 30, dh = 1 + rng.next() % 30;
    // In about a third of the rounds the size is forced to one, two or three times the source,
    // since free random sizes would seldom give a whole factor.
    if (rng.next() % 3 == 0) dw = sw * (1 + rng.next() % 3);
    if (rng.next() % 3 == 0) dh = sh * (1 + rng.next() % 3);
    Rect d{rng.next() % (W + 20) - 15, rng.next() % (H + 20) - 15, 0, 0};
    d.right = d.left + dw;
    d.bottom = d.top + dh;
    int flags = rng.next() % 8;

    Page big(W + 2 * M, H + 2 * M);
    Page small(W, H);
    // The largest source page is 11 x 11 and numbered up to 121, so 999 can only mean a pixel that
    // was not drawn.
    big.pixels.assign(big.pixels.size(), 999);
    small.pixels.assign(small.pixels.size(), 999);
    Rect bd{d.left + M, d.top + M, d.right + M, d.bottom + M};
    blitPage(big, &bd, src, &s, flags);
    blitPage(small, &d, src, &s, flags);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(small.at(x, y), big.at(x + M, y + M))
            << "iter " << iter << " at " << x << "," << y << " src " << sw << "x" << sh << " dst ("
            << d.left << "," << d.top << ")-(" << d.right << "," << d.bottom << ") flags " << flags;
  }
}

// The double-width stretch of the level view has its own fast path: every
// source pixel must become a 2 x 2 block, whatever the clipping.
TEST(BlitPage, DoubleSizeMakesTwoByTwoBlocks) {
  Rng15 rng;
  rng.seed(11);
  Page src(45, 6);
  for (auto& v : src.pixels) v = static_cast<uint16_t>(1 + rng.next());
  src.keyLow = src.keyHigh = src.pixels[7];
  for (int flags : {0, int{BLIT_TRANSPARENT}})
    for (int dx : {0, 1, -1, -6, -17, 5, 24})
      for (int dy : {0, -3}) {
        Page dst(70, 12);
        dst.pixels.assign(dst.pixels.size(), 0xEEEE);
        // 41 x 5 source pixels become 82 x 10. A negative odd dx starts in the middle of a block:
        // with dx = -1, column 0 is the second half of the first source pixel.
        Rect s{2, 1, 43, 6}, d{dx, dy, dx + 82, dy + 10};
        blitPage(dst, &d, src, &s, flags);
        for (int y = 0; y < dst.height; ++y)
          for (int x = 0; x < dst.width; ++x) {
            bool inside = x >= d.left && x < d.right && y >= d.top && y < d.bottom;
            uint16_t want = 0xEEEE;
            // Only inside the rectangle are x - dx and y - dy free of negative values. Outside,
            // the division by 2 would round towards zero and pick a wrong source pixel.
            if (inside) {
              uint16_t p = src.at(s.left + (x - dx) / 2, s.top + (y - dy) / 2);
              if (!(flags & BLIT_TRANSPARENT) || p != src.keyLow) want = p;
            }
            ASSERT_EQ(dst.at(x, y), want) << "flags " << flags << " at " << dx << "," << dy << ": " << x << "," << y;
          }
      }
}

TEST(BlitPage, HugeDestinationRectangleDoesNotOverflow) {
  Page src = numbered(2, 1);
  Page dst(4, 1);
  // The width is 2^32 - 1, too large for an int, so subtracting the edges as ints would overflow.
  // Column 0 is 2^31 pixels from the left edge, just past half the width.
  Rect d{INT_MIN, 0, INT_MAX, 1};
  blitPage(dst, &d, src, nullptr, 0);
  // Every visible column lies right of the middle, in the second source column.
  EXPECT_EQ(dst.pixels, (std::vector<uint16_t>{2, 2, 2, 2}));
  // Mirrored, the same columns fall in the first source column.
  blitPage(dst, &d, src, nullptr, BLIT_MIRROR_LR);
  EXPECT_EQ(dst.pixels, (std::vector<uint16_t>{1, 1, 1, 1}));
}

// One-to-one blits (sprites) run through row kernels of eight and sixteen
// lanes with ragged ends: every width, flag and key, clipped or not, must give
// what a pixel-by-pixel copy gives.
TEST(BlitPage, OneToOneBlitsMatchThePixelByPixelCopy) {
  Rng15 rng;
  rng.seed(19);
  struct Key {
    const char* name;
    uint16_t low, high;
  } keys[] = {{"black", 0, 0}, {"one colour", 40, 40}, {"range", 30, 90}, {"range from black", 0, 25}};
  for (bool wide : {true, false}) {
    // Switches the wide row code on or off for the blits that follow, so both variants face the
    // same kinds of input.
    pagerows::allowWideVectors(wide);
    // The widths sit on and around multiples of eight, so rows end with no pixels left over, with
    // one, or with nearly a full group.
    for (int w : {1, 5, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 47, 48, 50})
      for (int flags = 0; flags < 8; ++flags)
        for (const Key& k : keys)
          for (int dx : {3, -2, 60 - w})  // inside, cut on the left, cut on the right
            for (int dy : {2, -3}) {
              Page src(w + 6, 9);
              // Source pixels stay in 0 to 99, where every key range below 100 can hit, and
              // destination pixels start at 1000. A kept pixel can thus never be mistaken for a
              // copied one.
              for (uint16_t& p : src.pixels) p = static_cast<uint16_t>(rng.next() % 100);
              src.keyLow = k.low;
              src.keyHigh = k.high;
              Page dst(64, 10);
              for (uint16_t& p : dst.pixels) p = static_cast<uint16_t>(1000 + rng.next() % 100);
              // Starts from the same background as dst, so pixels that are skipped or clipped must
              // match too.
              Page want = dst;
              const Rect s{2, 1, 2 + w, 8}, d{dx, dy, dx + w, dy + 7};
              for (int y = 0; y < 7; ++y)
                for (int x = 0; x < w; ++x) {
                  // Mirroring counts back from the last column inside the rectangle. For w = 5,
                  // s.right is 7 and x = 0 reads column 6.
                  const int sx = flags & BLIT_MIRROR_LR ? s.right - 1 - x : s.left + x;
                  const int sy = flags & BLIT_MIRROR_UD ? s.bottom - 1 - y : s.top + y;
                  const uint16_t p = src.at(sx, sy);
                  const bool seeThrough = (flags & BLIT_TRANSPARENT) && p >= k.low && p <= k.high;
                  // Clipping is done one pixel at a time here, so the expected picture shares no
                  // edge arithmetic with blitPage.
                  if (want.contains(dx + x, dy + y) && !seeThrough) want.set(dx + x, dy + y, p);
                }
              blitPage(dst, &d, src, &s, flags);
              ASSERT_EQ(dst.pixels, want.pixels)
                  << (wide ? "wide" : "narrow") << " width " << w << " flags " << flags << " key " << k.name
                  << " at " << dx << "," << dy;
            }
  }
  // The setting outlives the loop, whose last round turned it off; later tests in this program
  // should find it on.
  pagerows::allowWideVectors(true);
}

TEST(BlitPage, OverlappingBlitWithinOnePageReadsTheOriginal) {
  Page p = makePage(5, 1, {1, 2, 3, 4, 5});
  Rect s{0, 0, 4, 1}, d{1, 0, 5, 1};
  // Shifts four pixels right by one within the page. A simple copy from left to right would read
  // pixels it had just written and give 1 1 1 1 1.
  blitPage(p, &d, p, &s, 0);
  EXPECT_EQ(p.pixels, (std::vector<uint16_t>{1, 1, 2, 3, 4}));
  Rect s2{0, 0, 2, 1}, d2{0, 0, 4, 1};
  p.pixels = {1, 2, 3, 4, 5};
  // Stretching overlaps too: writing the doubled 1 covers the 2 at index 1 before it has been
  // read.
  blitPage(p, &d2, p, &s2, 0);
  EXPECT_EQ(p.pixels, (std::vector<uint16_t>{1, 1, 2, 2, 5}));
}

TEST(FillPage, ClipsAndIgnoresEmptyRectangles) {
  Page p(4, 2);
  // Cut to the 4 x 2 page, this leaves columns 0 and 1 of row 1.
  Rect r{-3, 1, 2, 9};
  fillPage(p, &r, 5);
  EXPECT_EQ(p.pixels, (std::vector<uint16_t>{0, 0, 0, 0, 5, 5, 0, 0}));
  Rect inverted{3, 1, 1, 2}, outside{4, 0, 9, 2};
  fillPage(p, &inverted, 6);
  fillPage(p, &outside, 6);
  EXPECT_EQ(p.pixels, (std::vector<uint16_t>{0, 0, 0, 0, 5, 5, 0, 0}));
  fillPage(p, nullptr, 7);
  EXPECT_EQ(p.pixels, std::vector<uint16_t>(8, 7));
}

// Darkens a one-pixel page, so no neighbouring pixel can affect the result. The test on cached
// runs uses it as its reference for that reason.
uint16_t darkenOne(uint16_t v, int amount, bool is555) {
  Page p = makePage(1, 1, {v});
  darkenPage(p, amount, nullptr, is555);
  return p.pixels[0];
}

TEST(DarkenPage, LowersEachChannel) {
  // Each channel is lowered by amount and stops at 0. In 5-6-5, green is treated as five bits: 10,
  // 20 and 5 lowered by 8 give 2, 12 and 0.
  struct Case {
    uint16_t in;
    int amount;
    bool is555;
    uint16_t want;
  } cases[] = {
      {0xFFFF, 0, false, 0xFFDF},               // 5-6-5 green loses its lowest bit
      {0x0020, 0, false, 0x0000},               // only the lowest green bit set
      {0xFFFF, 1, false, (30 << 11) | (30 << 6) | 30},
      {(10 << 11) | (20 << 6) | 5, 8, false, (2 << 11) | (12 << 6) | 0},
      {(10 << 11) | (10 << 6) | 10, 10, false, 0},  // channel == amount gives 0
      {0xFFFF, 30, false, (1 << 11) | (1 << 6) | 1},
      {0xFFFF, 31, false, 0},
      {0xFFFF, 200, false, 0},
      {0x7FFF, 1, true, (30 << 10) | (30 << 5) | 30},
      {0xFFFF, 0, true, 0x7FFF},                // bit 15 carries no colour
      {(3 << 10) | (17 << 5) | 31, 4, true, (0 << 10) | (13 << 5) | 27},
      {0x7FFF, 31, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(darkenOne(c.in, c.amount, c.is555), c.want)
        << std::hex << c.in << " by " << std::dec << c.amount << (c.is555 ? " 555" : " 565");
}

TEST(DarkenPage, CachedRunsGiveThePerPixelResult) {
  Rng15 rng;
  rng.seed(3);
  for (bool is555 : {false, true}) {
    Page p(64, 8);
    // Runs of repeats, zeros and fresh colours.
    for (size_t i = 0; i < p.pixels.size(); ++i) {
      // 0 makes a black pixel, 1 repeats the pixel before it, and 2 or 3 take a fresh colour. The
      // first pixel has none before it and takes the fresh one instead.
      int k = rng.next() % 4;
      uint16_t fresh = static_cast<uint16_t>(rng.next() * 2 + (rng.next() & 1));
      p.pixels[i] = k == 0 ? 0 : (k == 1 && i > 0) ? p.pixels[i - 1] : fresh;
    }
    // darkenPage works in place, so the input has to be kept for the comparison.
    Page original = p;
    int amount = 1 + rng.next() % 12;
    // Leaves a border on all four sides that must come through unchanged.
    Rect r{3, 1, 60, 7};
    darkenPage(p, amount, &r, is555);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        uint16_t want = inside ? darkenOne(original.at(x, y), amount, is555) : original.at(x, y);
        ASSERT_EQ(p.at(x, y), want) << x << "," << y;
      }
  }
}

TEST(Colours, RgbAndTheLoadConversion) {
  EXPECT_EQ(rgb565(255, 255, 255), 0xFFFF);
  EXPECT_EQ(rgb555(255, 255, 255), 0x7FFF);
  // The smallest inputs that still count: five-bit channels drop the low three bits and six-bit
  // green drops two. One less in each gives 0 below.
  EXPECT_EQ(rgb565(0x08, 0x04, 0x08), (1 << 11) | (1 << 5) | 1);
  EXPECT_EQ(rgb555(0x08, 0x04, 0x08), (1 << 10) | 0 | 1);  // 5-5-5 green drops 0x04
  EXPECT_EQ(rgb565(0x07, 0x03, 0x07), 0);
  EXPECT_EQ(convert565to555(0xFFFF), 0x7FFF);
  EXPECT_EQ(convert565to555(0xF800), 0x7C00);
  EXPECT_EQ(convert565to555(0x07E0), 0x03E0);
  EXPECT_EQ(convert565to555(0x0020), 0x0000);  // green loses its lowest bit
  EXPECT_EQ(convert565to555(0x001F), 0x001F);
}

}  // namespace
