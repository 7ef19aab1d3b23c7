// The screen transition: frame counts and phases, the picture it makes, its
// work page.
#include <gtest/gtest.h>

#include <vector>

#include "game/media/graphics.h"
#include "game/screens/fade.h"
#include "screen_fixture.h"

namespace {

using scrtest::ScreenTest;

// Drives the transition by hand, one run() per frame, and checks the sizes it passes through, the
// phase integer it writes and the pixels it leaves on page 2, the back page. A fade takes its
// picture from that page and draws the result over it, so the page is painted before each run
// whose pixels matter. Opening grows the picture from 8 to 320 reduced pixels wide, closing
// shrinks it again. Some tests set the size directly to jump to one frame.
class FadeTest : public ScreenTest {
 protected:
  // The sizes the fade draws, frame by frame, until it answers PROC_REMOVE.
  std::vector<int> drawnSizes(FadeProcCl& fade) {
    std::vector<int> sizes;
    // run() draws at the current size and then moves it on, so the size is noted before the call.
    // The bound of 1000 stops the loop if PROC_REMOVE never comes.
    for (int i = 0; i < 1000; ++i) {
      sizes.push_back(fade.size);
      if (fade.run(&root) & PROC_REMOVE) break;
    }
    return sizes;
  }
  void paintBack(uint16_t (*colour)(int x, int y)) {
    Page& back = *box.gfx.page(2);
    for (int y = 0; y < back.height; ++y)
      for (int x = 0; x < back.width; ++x) back.set(x, y, colour(x, y));
  }
};

// Both ends are included and the sign of step gives the direction: range(8, 156, 4) has (156 - 8)
// / 4 + 1 = 38 values. step must not be 0, or s would stand still.
std::vector<int> range(int from, int to, int step) {
  std::vector<int> v;
  for (int s = from; step > 0 ? s <= to : s >= to; s += step) v.push_back(s);
  return v;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(FadeTest, FrameCountsAndPhases) {
  struct Case {
    int opening, frameDivisor, faster, fadeEffects;
    std::vector<int> sizes;
    int endSize;
    size_t frames;
  };
  // Sizes below 160 move by 4 times the divisor, sizes from 160 on by 16 times; the faster fade
  // uses 8 and 24. The size just drawn picks the step, so closing goes from 160 straight to 144.
  // The first row draws 38 + 11 = 49 frames.
  const Case cases[] = {
      {1, 1, 0, 1, join(range(8, 156, 4), range(160, 320, 16)), 336, 49},
      {0, 1, 0, 1, join(range(320, 160, -16), range(144, 4, -4)), 0, 47},
      {1, 2, 0, 1, join(range(8, 152, 8), range(160, 320, 32)), 352, 25},
      {0, 2, 0, 1, join(range(320, 160, -32), range(128, 8, -8)), 0, 22},
      {1, 1, 1, 1, join(range(8, 152, 8), range(160, 304, 24)), 328, 26},
      {0, 1, 1, 1, join(range(320, 176, -24), range(152, 8, -8)), 0, 26},
      // "Fade Effects" is a sound setting: the transition does not change.
      {1, 1, 0, 0, join(range(8, 156, 4), range(160, 320, 16)), 336, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "opening " << c.opening << " divisor " << c.frameDivisor << " faster "
                                    << c.faster << " effects " << c.fadeEffects);
    box.clock.setDivisor(c.frameDivisor);
    box.sys->fasterFade = c.faster;
    box.sys->fadeEffects = c.fadeEffects;
    int phase = 0;
    FadeProcCl fade(c.opening, &phase);
    EXPECT_EQ(fade.type(), c.opening ? 35 : 36);
    // The constructor sets the starting phase before any frame has run; the last frame moves it on
    // by one.
    EXPECT_EQ(phase, c.opening ? 1 : 3);
    std::vector<int> sizes = drawnSizes(fade);
    EXPECT_EQ(sizes.size(), c.frames);
    EXPECT_EQ(sizes, c.sizes);
    // The end size is reached but not drawn: in the first case 336 follows the last drawn size,
    // 320.
    EXPECT_EQ(fade.size, c.endSize);
    EXPECT_EQ(phase, c.opening ? 2 : 4);
  }
}

TEST_F(FadeTest, PhaseStaysUntilTheLastFrame) {
  int phase = 0;
  FadeProcCl fade(1, &phase);
  // These 48 runs draw the sizes 8 to 304. The next one draws 320, steps past it and ends.
  for (int i = 0; i < 48; ++i) {
    ASSERT_EQ(fade.run(&root), 0);
    ASSERT_EQ(phase, 1);
  }
  EXPECT_EQ(fade.run(&root), PROC_REMOVE);
  EXPECT_EQ(phase, 2);
}

TEST_F(FadeTest, WithoutAPhaseIntegerItStillEnds) {
  FadeProcCl opening(1, nullptr), closing(0, nullptr);
  EXPECT_EQ(runUntilRemoved(opening), 49);
  EXPECT_EQ(runUntilRemoved(closing), 47);
}

TEST_F(FadeTest, KillRangeRemovesEitherKind) {
  BaseProcCl parent;
  int a = 0, b = 0;
  parent.addChild(new FadeProcCl(1, &a));
  parent.addChild(new FadeProcCl(0, &b));
  parent.addChild(new BaseProcCl);
  // Counted while both fades are alive, so that their two work pages show up as a gain of 2.
  const int before = freeWorkPages();
  parent.killRange(35, 36);
  EXPECT_EQ(parent.childCount(), 1);
  EXPECT_EQ(freeWorkPages(), before + 2);  // their work pages are freed
}

// Stripes two pixels wide survive the reduction to 320 pixels and back.
uint16_t stripes(int x, int) { return static_cast<uint16_t>(((x / 2) * 7919) & 0xFFFF); }
uint16_t white(int, int) { return 0xFFFF; }
// White and black blocks of 80 x 96, the size of one reduced pixel at size 8.
uint16_t checker(int x, int y) { return ((x / 80 + y / 96) & 1) ? 0 : 0xFFFF; }

// A closing fade starts at size 320, where each reduced pixel covers 2 x 2 screen pixels, just the
// width of a stripe.
TEST_F(FadeTest, FullSizeFrameIsNotDarkened) {
  paintBack(stripes);
  FadeProcCl fade(0, nullptr);
  fade.run(&root);
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(backAt(x, y), stripes(x, y)) << x << "," << y;
}

TEST_F(FadeTest, SmallFrameIsBlockyAndDark) {
  paintBack(white);
  FadeProcCl fade(1, nullptr);  // first frame: an 8 x 5 picture, darkened by 30
  fade.run(&root);
  // Every 5-bit channel (green: its upper five bits) loses 30: white is left
  // nearly black.
  const uint16_t dark = static_cast<uint16_t>((1 << 11) | (1 << 6) | 1);
  for (int y = 0; y < 480; y += 3)
    for (int x = 0; x < 640; x += 3) ASSERT_EQ(backAt(x, y), dark) << x << "," << y;

  // The blocks: 640 / 8 = 80 wide, 480 / 5 = 96 high, each one colour.
  paintBack(checker);
  // The first fade has moved on to size 12 by now, whose blocks would not match the checker; a new
  // one starts at 8 again.
  FadeProcCl fresh(1, nullptr);
  fresh.run(&root);
  for (int y = 0; y < 480; y += 4)
    for (int x = 0; x < 640; x += 4) ASSERT_EQ(backAt(x, y), checker(x, y) ? dark : 0) << x << "," << y;
}

TEST_F(FadeTest, DarkeningFadesOutAtSize128) {
  paintBack(white);
  FadeProcCl fade(1, nullptr);
  // The loss per channel fits (128 - size) / 4: 30 at size 8, 1 at 124 and none at 128.
  fade.size = 124;  // darkened by 1
  fade.run(&root);
  EXPECT_EQ(backAt(10, 10), static_cast<uint16_t>((30 << 11) | (30 << 6) | 30));
  // The last run left its darkened picture here, and the next one would take that as its source.
  paintBack(white);
  fade.size = 128;
  fade.run(&root);
  EXPECT_EQ(backAt(10, 10), 0xFFFF);
}

TEST_F(FadeTest, ClosingEndsOnABlackBackPage) {
  paintBack(white);
  int phase = 0;
  FadeProcCl fade(0, &phase);
  fade.size = 5;  // the last frame: 5 - 4 = 1
  EXPECT_EQ(fade.run(&root), PROC_REMOVE);
  EXPECT_EQ(phase, 4);
  for (int y = 0; y < 480; y += 11)
    for (int x = 0; x < 640; x += 13) ASSERT_EQ(backAt(x, y), 0);

  // Painted again because the page is already black, which would let the check below pass without
  // any drawing.
  paintBack(white);
  FadeProcCl tiny(1, nullptr);
  tiny.size = 2;  // too small to reduce: the frame is black
  EXPECT_EQ(tiny.run(&root), 0);
  EXPECT_EQ(backAt(320, 240), 0);
}

TEST_F(FadeTest, WithoutAFreePageItIsFatalButStillEnds) {
  std::vector<int> taken;
  // Takes pages until createPage answers a negative number, and keeps them for the release at the
  // end.
  for (int p; (p = box.gfx.createPage(8, 8, -2)) >= 0;) taken.push_back(p);
  paintBack(white);
  int phase = 0;
  {
    FadeProcCl fade(1, &phase);
    EXPECT_EQ(fade.workPage, -1);
    ASSERT_EQ(ui.boxes, std::vector<std::string>{"Out of Graphic Pages"});
    EXPECT_TRUE(crashed());
    // The frames are counted without a work page too, so whoever waits for the phase is not left
    // hanging.
    EXPECT_EQ(runUntilRemoved(fade), 49);
    EXPECT_EQ(phase, 2);
  }
  for (int p : taken) box.gfx.freePage(p);
}

TEST_F(FadeTest, InactiveGraphicsLeaveThePictureButKeepTheTime) {
  paintBack(white);
  // Switched off only after the white is painted, so white at the end means that none of the 47
  // frames touched the page.
  box.gfx.setActive(false);
  int phase = 0;
  FadeProcCl fade(0, &phase);
  EXPECT_EQ(runUntilRemoved(fade), 47);
  EXPECT_EQ(phase, 4);
  box.gfx.setActive(true);
  EXPECT_EQ(backAt(320, 240), 0xFFFF);
}

TEST_F(FadeTest, WorkPageIsFreedWithTheFade) {
  const int before = freeWorkPages();
  // Held by a plain pointer so that the page count can be taken just before and just after the
  // delete.
  auto* fade = new FadeProcCl(1, nullptr);
  EXPECT_EQ(freeWorkPages(), before - 1);
  int w = 0, h = 0;
  box.gfx.pageSize(fade->workPage, w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  delete fade;
  EXPECT_EQ(freeWorkPages(), before);
}

}  // namespace
