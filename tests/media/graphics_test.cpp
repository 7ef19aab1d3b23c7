/*
 * Checks the graphic system by its return values and by comparing page pixels: the page table,
 * buffer modes, locking, drawing, image loading and frame pacing. Page 0 is the front and page 2
 * the back, both made by createPrimary; page 1 stays empty here and work pages start at 3, so each
 * test begins with 27 of 30 free. Blitting, filling and presenting need the active flag, while
 * image loading and fillAlways do not. A successful present with a period above zero leaves a wait
 * pending, which endFrameWait or deactivation ends.
 */
#include "game/media/graphics.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

#include "format/test_image_encoder.h"
#include "game/app/crash.h"
#include "game/app/systemvars.h"
#include "game/app/ui.h"
#include "graphics_fixture.h"

namespace {

TEST_F(GraphicsTest, WorkPagesFillTheTableFromThreeUp) {
  EXPECT_EQ(freeWorkPages(), 27);
  // Index -2 asks for the lowest free work page, so 27 requests give 3 to 29 in order and the next
  // one gets -1.
  for (int i = 3; i < 30; ++i) ASSERT_EQ(gfx.createPage(8, 4, -2), i);
  EXPECT_EQ(gfx.createPage(8, 4, -2), -1);
  EXPECT_TRUE(gfx.freePage(17));
  // Page 17 is the only gap in the full table, so the search must land there.
  EXPECT_EQ(gfx.createPage(8, 4, -2), 17);
  // Front and back pages are untouched by all this.
  EXPECT_TRUE(gfx.valid(0));
  EXPECT_TRUE(gfx.valid(2));
  EXPECT_FALSE(gfx.valid(1));
}

TEST_F(GraphicsTest, CreatePageRefusesBadArguments) {
  // Index 30 is just past the table, -1 and -3 are neither a slot nor the -2 request, and the rest
  // have a side of zero or less.
  struct Case {
    int w, h, index;
  } cases[] = {{8, 8, 30}, {8, 8, -1}, {8, 8, -3}, {0, 8, -2}, {8, 0, 5}, {-4, 8, 5}};
  for (const Case& c : cases) EXPECT_EQ(gfx.createPage(c.w, c.h, c.index), -1) << c.w << "x" << c.h << "@" << c.index;
  EXPECT_EQ(freeWorkPages(), 27);

  GraphicSystem none;
  EXPECT_EQ(none.createPage(8, 8, -2), -1);
  // Three pages would leave no work page, so init refuses; four leave exactly one, number 3.
  EXPECT_FALSE(none.init(3));
  EXPECT_TRUE(none.init(4));
  EXPECT_EQ(none.createPage(8, 8, -2), 3);
  EXPECT_EQ(none.createPage(8, 8, -2), -1);
}

TEST_F(GraphicsTest, PageTooLargeForMemoryIsAFatalThatReturnsMinusOne) {
  char tmpl[] = "/tmp/zab_gfx_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  std::string dir = std::string(tmpl) + "/";
  SystemVars sys(dir);
  sys.writeOnExit = false;
  HeadlessUi ui;
  ui.quiet = true;
  G.sys = &sys;
  G.ui = &ui;
  // The crash state is global, so it is cleared here for a true start and again at the end for
  // later tests.
  resetCrashState();

  // At two bytes a pixel this would take 20 GB, and its pixel count does not fit 32 bits. The next
  // size has 4294836225 pixels, which fits 32 bits unsigned but not signed.
  EXPECT_EQ(gfx.createPage(100000, 100000, -2), -1);
  EXPECT_EQ(gfx.createPage(65535, 65535, 7), -1);
  EXPECT_FALSE(gfx.valid(7));
  EXPECT_TRUE(crashed());
  EXPECT_EQ(ui.quitCode, 1);
  std::vector<uint8_t> log;
  EXPECT_TRUE(readWholeFile(dir + "zabrun2-error.txt", log));
  EXPECT_NE(std::string(log.begin(), log.end()).find("Cannot Create Surface"), std::string::npos);
  EXPECT_EQ(gfx.createPage(4096, 4096, -2), 3);  // large, but a page

  // sys and ui are locals, so the global pointers must be cleared before they go out of scope.
  G.sys = nullptr;
  G.ui = nullptr;
  resetCrashState();
  ::unlink((dir + "zabrun2-error.txt").c_str());
  ::rmdir(tmpl);
}

TEST_F(GraphicsTest, NewPagesAreBlackWithABlackKeyAndReplaceTheOldOne) {
  ASSERT_EQ(gfx.createPage(10, 10, 5), 5);
  fillPage(page(5), nullptr, 0x1234);
  ASSERT_TRUE(gfx.setColorKey(5, 7, 3));
  EXPECT_EQ(page(5).keyLow, 7);
  EXPECT_EQ(page(5).keyHigh, 7);  // high below low: just low
  // Creating over a used index drops the old page whole: size, the 0x1234 pixels and the key of 7
  // must all be gone.
  ASSERT_EQ(gfx.createPage(3, 2, 5), 5);
  int w = 0, h = 0;
  gfx.pageSize(5, w, h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(page(5).pixels, std::vector<uint16_t>(6, 0));
  EXPECT_EQ(page(5).keyLow, 0);
  EXPECT_EQ(page(5).keyHigh, 0);
  // w and h still hold 3 and 2, so zeros show that an empty page writes the sizes too.
  gfx.pageSize(6, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_FALSE(gfx.setColorKey(6, 0, 0));
}

TEST_F(GraphicsTest, DuplicatePageCopiesPixelsAndKeepsABlackKey) {
  int src = gfx.createPage(4, 3, -2);
  // The twelve pixels get the values 5 to 16, all different, so a shifted or partial copy would
  // show. The key range set next must not follow into the copy.
  for (size_t i = 0; i < page(src).pixels.size(); ++i) page(src).pixels[i] = static_cast<uint16_t>(i + 5);
  gfx.setColorKey(src, 5, 9);
  int copy = gfx.duplicatePage(src);
  ASSERT_GE(copy, 3);
  EXPECT_NE(copy, src);
  EXPECT_EQ(page(copy).pixels, page(src).pixels);
  EXPECT_EQ(page(copy).width, 4);
  EXPECT_EQ(page(copy).keyLow, 0);
  EXPECT_EQ(page(copy).keyHigh, 0);
  EXPECT_EQ(gfx.duplicatePage(1), -1);
  EXPECT_EQ(gfx.duplicatePage(40), -1);
  // Uses up every work page, so the valid source can only fail for want of a slot.
  while (gfx.createPage(1, 1, -2) >= 0) {
  }
  EXPECT_EQ(gfx.duplicatePage(src), -1);
}

TEST_F(GraphicsTest, BufferModeRequestsFallBackAsOnAMachineWhereAllWork) {
  // Requests below 2 end at 2, and 3 and 6 move up to 4 and 7; the others are reached as asked.
  struct Case {
    int request, reached;
  } cases[] = {{-5, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 5}, {6, 7}, {7, 7}};
  int work = gfx.createPage(4, 4, -2);
  fillPage(page(work), nullptr, 0x5555);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // Soils the back page so that the black check below proves createPrimary cleared or replaced
    // it.
    fillPage(page(2), nullptr, 0x1111);
    ASSERT_TRUE(gfx.createPrimary(c.request));
    EXPECT_EQ(gfx.bufferMode(), c.reached);
    for (int p : {0, 2}) {
      ASSERT_TRUE(gfx.valid(p));
      EXPECT_EQ(page(p).width, 640);
      EXPECT_EQ(page(p).height, 480);
      EXPECT_EQ(page(p).pixels, std::vector<uint16_t>(640 * 480, 0));
    }
    EXPECT_FALSE(gfx.valid(1));
    // Work pages stay as they were.
    EXPECT_EQ(page(work).pixels, std::vector<uint16_t>(16, 0x5555));
    EXPECT_TRUE(gfx.present(false));
  }
}

TEST_F(GraphicsTest, FreeingTheFrontPageTakesTheBackPageInEveryMode) {
  for (int request : {2, 4, 5, 7}) {
    ASSERT_TRUE(gfx.createPrimary(request));
    EXPECT_TRUE(gfx.freePage(0));
    EXPECT_FALSE(gfx.valid(0));
    EXPECT_FALSE(gfx.valid(2)) << request;
    EXPECT_FALSE(gfx.present(false));
  }
  // The loop has already freed page 0, and freeing an empty page reports false like an index
  // outside the table.
  EXPECT_FALSE(gfx.freePage(0));
  EXPECT_FALSE(gfx.freePage(30));
  EXPECT_FALSE(gfx.freePage(-1));
}

TEST_F(GraphicsTest, CreatePrimaryNeedsTheDisplayModeAndAKnownRequest) {
  // A refused request does not keep the earlier buffers: the fixture's front page is gone
  // afterwards.
  EXPECT_FALSE(gfx.createPrimary(8));
  EXPECT_FALSE(gfx.valid(0));
  EXPECT_FALSE(gfx.present(false));
  ASSERT_TRUE(gfx.setDisplayMode(-1, -1, -1));
  // The mode is 0 without a display, 1 with a display but no primary pages, and then whatever
  // createPrimary reached.
  EXPECT_EQ(gfx.bufferMode(), 0);
  EXPECT_FALSE(gfx.createPrimary(2));
  ASSERT_TRUE(gfx.setDisplayMode(640, 480, 16));
  EXPECT_EQ(gfx.bufferMode(), 1);
  EXPECT_TRUE(gfx.createPrimary(3));
  EXPECT_EQ(gfx.bufferMode(), 4);

  GraphicSystem none;
  // Without init even the display mode is refused.
  EXPECT_FALSE(none.setDisplayMode(640, 480, 16));
  EXPECT_FALSE(none.createPrimary(2));
}

TEST_F(GraphicsTest, OnlyOnePageIsLocked) {
  int a = gfx.createPage(4, 4, -2), b = gfx.createPage(6, 2, -2);
  EXPECT_EQ(gfx.lockedPage(), -1);
  EXPECT_EQ(gfx.lockedPixels(), nullptr);
  EXPECT_TRUE(gfx.lock(a));
  EXPECT_FALSE(gfx.lock(a));  // already locked: false, and it stays locked
  EXPECT_EQ(gfx.lockedPage(), a);
  EXPECT_EQ(gfx.lockedPixels(), page(a).pixels.data());
  EXPECT_TRUE(gfx.lock(b));  // unlocks a
  EXPECT_EQ(gfx.lockedPage(), b);
  // The pitch counts pixels, not bytes: page b is 6 wide.
  EXPECT_EQ(gfx.lockedPitch(), 6);
  EXPECT_FALSE(gfx.lock(1));
  EXPECT_FALSE(gfx.lock(29));
  EXPECT_FALSE(gfx.lock(-1));
  // The three refused locks must leave the lock on b alone.
  EXPECT_EQ(gfx.lockedPage(), b);
  gfx.unlock();
  EXPECT_EQ(gfx.lockedPage(), -1);
  // Unlocking with nothing locked has to be accepted.
  gfx.unlock();

  // Each action must drop the lock held on page a, even the one that works on another page.
  struct Release {
    const char* name;
    void (*act)(GraphicSystem&, int);
  } releases[] = {
      {"setActive(false)", [](GraphicSystem& g, int) { g.setActive(false); }},
      {"freePage", [](GraphicSystem& g, int p) { g.freePage(p); }},
      {"createPage over it", [](GraphicSystem& g, int p) { g.createPage(2, 2, p); }},
      {"darkenRect of another page", [](GraphicSystem& g, int) { g.darkenRect(2, 1, nullptr); }},
  };
  for (const Release& r : releases) {
    gfx.setActive(true);
    // The freePage case removed a, so it is made again at the same index for the next case.
    if (!gfx.valid(a)) gfx.createPage(4, 4, a);
    ASSERT_TRUE(gfx.lock(a));
    r.act(gfx, a);
    EXPECT_EQ(gfx.lockedPage(), -1) << r.name;
  }
}

TEST_F(GraphicsTest, RgbFollowsThePixelLayout) {
  EXPECT_EQ(gfx.rgb(255, 128, 8), rgb565(255, 128, 8));
  EXPECT_EQ(gfx.rgb(255, 255, 255), 0xFFFF);
  gfx.forceFormat555(true);
  EXPECT_TRUE(gfx.is555());
  EXPECT_EQ(gfx.rgb(255, 255, 255), 0x7FFF);
  // Green keeps the top five of its eight bits: 4 is lost, and 8 becomes 1, placed at bit 5.
  EXPECT_EQ(gfx.rgb(0, 0x04, 0), 0);
  EXPECT_EQ(gfx.rgb(0, 0x08, 0), 1 << 5);
}

TEST_F(GraphicsTest, BlitAndFillDoNothingWhileInactive) {
  int a = gfx.createPage(4, 4, -2), b = gfx.createPage(4, 4, -2);
  fillPage(page(a), nullptr, 9);
  gfx.setActive(false);
  gfx.blit(b, nullptr, a, nullptr, 0);
  gfx.fill(b, nullptr, 3);
  EXPECT_EQ(page(b).pixels, std::vector<uint16_t>(16, 0));
  // Page b must become 3 even though the same fill was ignored two lines earlier.
  gfx.fillAlways(b, nullptr, 3);  // loader fills ignore the flag
  EXPECT_EQ(page(b).pixels, std::vector<uint16_t>(16, 3));

  gfx.setActive(true);
  gfx.blit(b, nullptr, 1, nullptr, 0);  // not a valid page
  gfx.blit(b, nullptr, 40, nullptr, 0);
  EXPECT_EQ(page(b).pixels, std::vector<uint16_t>(16, 3));
  Rect r{1, 1, 3, 3};
  // Only part of the page changes: (1, 1) lies inside the rectangle, (0, 0) outside.
  gfx.fill(b, &r, 5);
  EXPECT_EQ(page(b).at(1, 1), 5);
  EXPECT_EQ(page(b).at(0, 0), 3);
  // Sprite flag 8 (placement only) reaches blit and must not change the picture.
  page(a).set(0, 0, 1);
  gfx.blit(b, nullptr, a, nullptr, 8);
  EXPECT_EQ(page(b).pixels, page(a).pixels);
}

TEST_F(GraphicsTest, DarkenRectInBothLayouts) {
  int p = gfx.createPage(4, 1, -2);
  page(p).pixels = {0xFFFF, 0xFFFF, 0x0841, 0x0020};
  // Right and bottom are exclusive, so this covers pixels 1 to 3 and leaves pixel 0 white.
  Rect r{1, 0, 4, 1};
  gfx.darkenRect(p, 1, &r);
  // Each channel drops by the level in five-bit steps and stops at 0; green loses its lowest bit.
  // White goes from 31 to 30 in each, with green stored as 60 of 63, while 0x0841 and 0x0020 reach
  // black.
  EXPECT_EQ(page(p).pixels, (std::vector<uint16_t>{0xFFFF, (30 << 11) | (30 << 6) | 30, 0, 0}));
  gfx.darkenRect(p, 31, nullptr);
  EXPECT_EQ(page(p).pixels, std::vector<uint16_t>(4, 0));
  EXPECT_EQ(gfx.lockedPage(), -1);

  gfx.forceFormat555(true);
  page(p).pixels = {0x7FFF, (4 << 10) | (2 << 5) | 9, 0x8000, 0x7FFF};
  gfx.darkenRect(p, 3, nullptr);
  // With level 3 the channels 4, 2, 9 become 1, 0, 6: green stops at 0 instead of borrowing from
  // red. The unused top bit of 0x8000 is cleared.
  EXPECT_EQ(page(p).pixels, (std::vector<uint16_t>{(28 << 10) | (28 << 5) | 28, (1 << 10) | 6, 0, (28 << 10) | (28 << 5) | 28}));
  // A level above 31 must give black, not wrap round.
  gfx.darkenRect(p, 40, nullptr);
  EXPECT_EQ(page(p).pixels, std::vector<uint16_t>(4, 0));
  gfx.darkenRect(1, 3, nullptr);  // no page: nothing, no crash
  gfx.darkenRect(-1, 3, nullptr);
  gfx.darkenRect(99, 3, nullptr);
}

TEST_F(GraphicsTest, LoadImageMakesAWorkPage) {
  // Over the 0x0020 background the list covers the first two pixels of row 0 and the span the last
  // two of row 1, which gives the six values of want565.
  auto runs = testimg::Runs().list(0, 0, {{2, 0xFFFF}}).span(1, 1, 2, {0x07E0, 0xF81F}).end().bytes();
  auto bytes = testimg::record(3, 2, 0x0020, runs);
  for (bool is555 : {false, true}) {
    SCOPED_TRACE(is555);
    gfx.forceFormat555(is555);
    MemInStream in(bytes.data(), bytes.size());
    int p = gfx.loadImage(in);
    ASSERT_EQ(p, 3);
    EXPECT_EQ(page(p).width, 3);
    EXPECT_EQ(page(p).height, 2);
    std::vector<uint16_t> want565{0xFFFF, 0xFFFF, 0x0020, 0x0020, 0x07E0, 0xF81F};
    std::vector<uint16_t> want = want565;
    if (is555) {
      for (auto& c : want) c = convert565to555(c);
      EXPECT_EQ(want[0], 0x7FFF);
    }
    EXPECT_EQ(page(p).pixels, want);
    EXPECT_EQ(page(p).keyLow, 0);
    EXPECT_EQ(page(p).keyHigh, 0);
    // Frees page 3 again so that the second pass can expect the same index.
    gfx.freePage(p);
  }
}

TEST_F(GraphicsTest, LoadImageFailuresCreateNoPage) {
  auto runs = testimg::Runs().end().bytes();
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"version 2", testimg::record(2, 2, 0, runs, {.version = 2})},
      {"unknown type", testimg::record(2, 2, 0, testimg::Runs().byte(7).bytes())},
      {"missing end", testimg::record(2, 2, 0, testimg::Runs().span(0, 0, 0, {1}).bytes())},
      {"too large", testimg::record(5000, 2, 0, runs)},
  };
  for (const Case& c : cases) {
    MemInStream in(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(gfx.loadImage(in), -1) << c.name;
    // A count still at 27 shows that no half-made page stays behind after a failure.
    EXPECT_EQ(freeWorkPages(), 27) << c.name;
  }
  auto good = testimg::record(2, 2, 0, runs);
  MemInStream small(good.data(), good.size());
  EXPECT_EQ(gfx.loadImage(small, 1), -1);  // the caller's size limit

  while (gfx.createPage(1, 1, -2) >= 0) {
  }
  MemInStream in(good.data(), good.size());
  // The image is well formed and no limit is passed; it fails because no work page is left.
  EXPECT_EQ(gfx.loadImage(in), -1);
}

TEST_F(GraphicsTest, LoadImageWorksWhileInactive) {
  gfx.setActive(false);
  // With no runs at all, the background colour fills both pixels.
  auto bytes = testimg::record(2, 1, 0x1234, testimg::Runs().end().bytes());
  MemInStream in(bytes.data(), bytes.size());
  int p = gfx.loadImage(in);
  ASSERT_GE(p, 3);
  EXPECT_EQ(page(p).pixels, (std::vector<uint16_t>{0x1234, 0x1234}));
}

// Keeps a copy of the pixels, so that later drawing on the page cannot change what was recorded.
class RecordingPresenter : public FramePresenter {
 public:
  void showFrame(const Page& front) override {
    ++frames;
    last = front.pixels;
  }
  int frames = 0;
  std::vector<uint16_t> last;
};

TEST_F(GraphicsTest, PresentShowsTheBackPageAndSetsTheDeadline) {
  RecordingPresenter presenter;
  gfx.setPresenter(&presenter);
  gfx.setFrameRate(60);
  // The period is whole milliseconds, rounded down: 1000 / 60 gives 16.
  EXPECT_EQ(gfx.framePeriod(), 16);
  EXPECT_EQ(gfx.frameDeadline(), clock + 16);
  fillPage(page(2), nullptr, 0x4321);

  clock += 5;
  EXPECT_TRUE(gfx.present(true));
  EXPECT_TRUE(gfx.lastWaitVSync());
  EXPECT_EQ(presenter.frames, 1);
  EXPECT_EQ(presenter.last, page(2).pixels);
  EXPECT_EQ(page(0).pixels, page(2).pixels);
  EXPECT_EQ(page(2).at(0, 0), 0x4321);  // the back page keeps its content
  EXPECT_TRUE(gfx.frameWaitPending());
  EXPECT_EQ(gfx.frameDeadline(), 100016u);

  // The wait ended late: the next frame is due one period from then.
  clock = 100030;
  gfx.endFrameWait(clock);
  EXPECT_FALSE(gfx.frameWaitPending());
  // The late end sets the pace: 100030 + 16 is 100046, where counting on from the old deadline
  // would give 100032.
  EXPECT_EQ(gfx.frameDeadline(), 100046u);
  EXPECT_TRUE(gfx.present(false));
  EXPECT_FALSE(gfx.lastWaitVSync());
  EXPECT_EQ(presenter.frames, 2);
  // The presenter is a local and gfx belongs to the fixture, so it is taken out before it goes
  // away.
  gfx.setPresenter(nullptr);
}

TEST_F(GraphicsTest, PresentWhileInactiveOrWithoutPagesDoesNothing) {
  RecordingPresenter presenter;
  gfx.setPresenter(&presenter);
  fillPage(page(2), nullptr, 7);
  gfx.setActive(false);
  EXPECT_FALSE(gfx.present(false));
  EXPECT_FALSE(gfx.frameWaitPending());
  EXPECT_EQ(presenter.frames, 0);
  // The front page stays black: a refused present copies nothing either.
  EXPECT_EQ(page(0).at(0, 0), 0);

  gfx.setActive(true);
  ASSERT_TRUE(gfx.present(false));
  gfx.setActive(false);  // a pending wait ends with the activity
  EXPECT_FALSE(gfx.frameWaitPending());

  gfx.setActive(true);
  // Freeing the front also takes the back page, so there is nothing to present although the system
  // is active.
  gfx.freePage(0);
  EXPECT_FALSE(gfx.present(false));
  EXPECT_FALSE(gfx.frameWaitPending());
  gfx.setPresenter(nullptr);
}

TEST_F(GraphicsTest, FrameRates) {
  // The period is 1000 / fps without the fraction, so 7 gives 142 and 1001 gives 0. Rates of zero
  // or less also give 0, and then a present succeeds but leaves no wait.
  struct Case {
    int fps, period;
  } cases[] = {{60, 16}, {30, 33}, {7, 142}, {1000, 1}, {1001, 0}, {0, 0}, {-30, 0}};
  for (const Case& c : cases) {
    clock += 1000;
    gfx.setFrameRate(c.fps);
    EXPECT_EQ(gfx.framePeriod(), c.period) << c.fps;
    // The rate is kept as given, even -30; only the period is held at 0.
    EXPECT_EQ(gfx.framesPerSecond(), c.fps);
    EXPECT_EQ(gfx.frameDeadline(), clock + static_cast<uint64_t>(c.period));
    ASSERT_TRUE(gfx.present(false));
    EXPECT_EQ(gfx.frameWaitPending(), c.period > 0) << c.fps;
    gfx.endFrameWait(clock);
  }
  GraphicSystem fresh;
  // The default of 33 is the period of 30 frames a second.
  EXPECT_EQ(fresh.framePeriod(), 33);
  EXPECT_FALSE(fresh.isActive());
  EXPECT_EQ(fresh.lockedPage(), -1);
  EXPECT_EQ(fresh.bufferMode(), 0);
}

TEST_F(GraphicsTest, ActivationRestartsTheFramePeriod) {
  gfx.setFrameRate(30);
  gfx.setActive(false);
  EXPECT_FALSE(gfx.isActive());
  clock += 5000;
  gfx.setActive(true);
  EXPECT_TRUE(gfx.isActive());
  // The time spent inactive does not count: the deadline is one period after activation, not 5000
  // in the past.
  EXPECT_EQ(gfx.frameDeadline(), clock + 33);
}

TEST_F(GraphicsTest, PageFlipProcessPresentsEveryFrame) {
  char tmpl[] = "/tmp/zab_gfx_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  SystemVars sys(tmpl);
  sys.writeOnExit = false;
  sys.waitVSync = 0;
  G.sys = &sys;

  BaseProcCl root;
  root.addChild(new PageFlipProcCl);
  EXPECT_NE(root.findChild(39), nullptr);
  fillPage(page(2), nullptr, 0x2468);
  EXPECT_EQ(root.run(nullptr), 0);
  // The last pixel of the 640 x 480 picture, so the copy reached the far corner.
  EXPECT_EQ(page(0).at(639, 479), 0x2468);
  EXPECT_FALSE(gfx.lastWaitVSync());
  EXPECT_TRUE(gfx.frameWaitPending());

  // Clears the first frame's wait; otherwise the final check for no wait would see the old one.
  gfx.endFrameWait(clock);
  // Switches off process 39, the flip, so the next run must leave 0x2468 on the front page and
  // start no wait.
  root.setActiveRange(0, 39, 39);
  fillPage(page(2), nullptr, 0x1357);
  EXPECT_EQ(root.run(nullptr), 0);
  EXPECT_EQ(page(0).at(0, 0), 0x2468);
  EXPECT_FALSE(gfx.frameWaitPending());

  // The flip survives the removal of every screen.
  root.killRange(3, 38);
  // The flip's number 39 lies just above the killed range of 3 to 38.
  EXPECT_EQ(root.childCount(), 1);
  G.sys = nullptr;
  ::rmdir(tmpl);
}

}  // namespace
