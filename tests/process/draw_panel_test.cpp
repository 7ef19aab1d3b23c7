// The skill panel: counters, labels, release rates, skill counts, highlights
// and their blinking, the status text, the overview map with its view frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_fixture.h"
#include "game/core/crash.h"

namespace {

using namespace drawtest;

constexpr int kTop = panel::kScreenTop;

class DrawPanel : public DrawFixture {
 protected:
  void SetUp() override {
    DrawFixture::SetUp();
    load(levelSpec(640));
  }
  // The panel process, made after the level (its picture comes from the level style).
  DrawBarProcCl& bar() {
    if (!bar_) bar_ = std::make_unique<DrawBarProcCl>();
    return *bar_;
  }
  void paint(int frames = 1) {
    for (int i = 0; i < frames; ++i) bar().run(nullptr);
  }
  // A panel-page pixel as shown on the screen.
  uint16_t at(int x, int y) const { return screen(x, kTop + y); }
  void TearDown() override {
    bar_.reset();
    DrawFixture::TearDown();
  }
  std::unique_ptr<DrawBarProcCl> bar_;
};

TEST_F(DrawPanel, FirstFrameShowsEveryCounterLabelAndCount) {
  update.dirty = 0;  // the panel itself marks everything
  play->out = 123;
  play->saved = 45;
  play->releaseRate = 57;
  paint();
  dump("panel");
  EXPECT_EQ(update.dirty, 0);

  struct Pixel {
    const char* what;
    int x, y;
    uint16_t colour;
  };
  const Pixel pixels[] = {
      {"label Out", 270, 10, glyphColour(14)},  {"label In", 392, 10, glyphColour(8)},
      {"label Time", 495, 10, glyphColour(19)}, {"label :", 594, 10, glyphColour(42)},
      {"out hundreds", 323, 10, fontDigit(1)},  {"out tens", 338, 10, fontDigit(2)},
      {"out units", 353, 10, fontDigit(3)},     {"saved hundreds", 430, 10, fontDigit(0)},
      {"saved tens", 445, 10, fontDigit(4)},    {"saved units", 460, 10, fontDigit(5)},
      {"minutes", 564, 10, fontDigit(0)},       {"minutes units", 579, 10, fontDigit(4)},
      {"seconds", 609, 10, fontDigit(0)},       {"seconds units", 624, 10, fontDigit(7)},
      {"minimum rate", 10, 34, smallDigit(4)},  {"minimum rate units", 18, 34, smallDigit(2)},
      {"rate", 42, 34, smallDigit(5)},          {"rate units", 50, 34, smallDigit(7)},
      {"between digits", 321, 10, kPanel},      {"empty status", 2, 10, kPanel},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(at(p.x, p.y), p.colour) << p.what;

  const int counts[8] = {12, 0, 3, 45, 6, 78, 9, 7};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(at(74 + 32 * i, 34), smallDigit(counts[i] / 10)) << "skill " << i;
    EXPECT_EQ(at(82 + 32 * i, 34), smallDigit(counts[i] % 10)) << "skill " << i;
  }
  // The level view stays untouched above the panel.
  EXPECT_EQ(screen(5, kTop - 1), 0);
}

TEST_F(DrawPanel, OnlyMarkedPartsChange) {
  paint();
  play->out = 7;
  play->saved = 8;
  play->minutes = 1;
  play->seconds = 59;
  play->releaseRate = 99;
  play->skillCounts[2] = 31;
  paint();  // nothing marked: the old values stay
  EXPECT_EQ(at(353, 10), fontDigit(0));
  EXPECT_EQ(at(50, 34), smallDigit(2));
  EXPECT_EQ(at(146, 34), smallDigit(3));

  struct Part {
    int bit;
    int x, y;
    uint16_t colour;
  };
  for (const Part& p : {Part{DIRTY_OUT, 353, 10, fontDigit(7)}, Part{DIRTY_SAVED, 460, 10, fontDigit(8)},
                        Part{DIRTY_TIME, 579, 10, fontDigit(1)}, Part{DIRTY_TIME, 624, 10, fontDigit(9)},
                        Part{DIRTY_RATE, 50, 34, smallDigit(9)}, Part{DIRTY_SKILLS, 138, 34, smallDigit(3)},
                        Part{DIRTY_SKILLS, 146, 34, smallDigit(1)}}) {
    update.markDirty(p.bit);
    paint();
    EXPECT_EQ(at(p.x, p.y), p.colour) << "bit " << p.bit;
    EXPECT_EQ(update.dirty, 0);
  }
}

TEST_F(DrawPanel, HighlightsTheSelectedSkillAndTheSpeedMode) {
  play->selectedSkill = 3;
  play->modeButton = MODE_PAUSE;
  paint();
  const uint16_t h = highlightColour(0);
  EXPECT_EQ(at(64 + 32 * 3, 30), h);
  EXPECT_EQ(at(64 + 32 * 3 + 31, 79), h);
  EXPECT_EQ(at(64 + 32 * MODE_PAUSE, 30), h);
  EXPECT_EQ(at(64 + 32 * 4, 30), kPanel);
  // The highlight is a frame: the count inside stays visible.
  EXPECT_EQ(at(74 + 32 * 3, 34), smallDigit(4));

  // A new selection with the skill bit: the old highlights are restored away.
  play->selectedSkill = SELECT_NUKE;
  play->modeButton = MODE_NONE;
  update.markDirty(DIRTY_SKILLS);
  paint();
  EXPECT_EQ(at(64 + 32 * 3, 30), kPanel);
  EXPECT_EQ(at(64 + 32 * MODE_PAUSE, 30), kPanel);
  EXPECT_EQ(at(64 + 32 * SELECT_NUKE, 30), h);
}

TEST_F(DrawPanel, BlinksAtTheSameSpeedAtSixtyAndThirtyFramesPerSecond) {
  for (int divisor : {1, 2}) {
    box.clock.setDivisor(divisor);
    update.reset();
    std::vector<int> phases;
    // A blink step every tenth of a second: 6 frames at 60 per second, 3 at 30.
    for (int frame = 0; frame < 24 / divisor; ++frame) {
      paint();
      phases.push_back(update.blinkPhase);
      EXPECT_EQ(at(64, 30), highlightColour(update.blinkPhase)) << divisor << " frame " << frame;
      EXPECT_EQ(at(528, 33), frameColour(update.blinkPhase)) << divisor << " frame " << frame;
    }
    std::vector<int> want;
    for (int frame = 0; frame < 24 / divisor; ++frame) want.push_back((frame + 1) / (6 / divisor) % 4);
    EXPECT_EQ(phases, want) << "divisor " << divisor;
  }
}

TEST_F(DrawPanel, StatusTextIsRepaintedOnlyWhenItChanges) {
  update.setStatus("Walker");
  paint();
  EXPECT_EQ(at(2, 10), glyphColour('W' - 'A'));
  Page& shownPanel = *box.gfx.page(bar().panelPage);
  shownPanel.set(2, 10, 0x1234);  // a mark the next repaint would wipe

  update.setStatus("Walker");
  EXPECT_EQ(update.dirty & DIRTY_STATUS, 0);
  paint();
  EXPECT_EQ(at(2, 10), 0x1234);

  update.setStatus("Faller");
  paint();
  EXPECT_EQ(at(2, 10), glyphColour('F' - 'A'));
  update.setStatus("");
  paint();
  EXPECT_EQ(at(2, 10), kPanel);
}

struct MapCase {
  int width;
  int viewLeft;
  int firstX, endX;  // screen columns of the map picture
  int firstColumn;   // the map column shown at firstX
};

class DrawMap : public DrawPanel, public ::testing::WithParamInterface<MapCase> {
 protected:
  void SetUp() override {
    DrawFixture::SetUp();
    load(levelSpec(GetParam().width));
  }
};

TEST_P(DrawMap, ShowsTheMapAroundTheViewInsideItsArea) {
  const MapCase& c = GetParam();
  play->view = {c.viewLeft, 0, c.viewLeft + 320, 200};
  paint();
  dump("map-" + std::to_string(c.width) + "-" + std::to_string(c.viewLeft));
  const int row = 34 + 25;  // a map row with terrain in every column
  for (int x = panel::kMapArea.left; x < panel::kMapArea.right; ++x) {
    uint16_t want = kPanel;
    if (x == 528 || x == 593) want = frameColour(0);
    else if (x >= c.firstX && x < c.endX) want = mapColumn(c.firstColumn + x - c.firstX);
    EXPECT_EQ(at(x, row), want) << "x " << x;
  }
  // Empty map pixels let the panel picture through; the frame marks the view.
  EXPECT_EQ(at(560, 40), kPanel);
  EXPECT_EQ(at(560, 33), frameColour(0));
  EXPECT_EQ(at(560, 74), frameColour(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawMap,
                         ::testing::Values(MapCase{320, 0, 529, 593, 0},     // the whole 64-pixel map
                                           MapCase{960, 0, 529, 636, 0},     // wide level at its left edge
                                           MapCase{960, 400, 486, 636, 37},  // in the middle
                                           MapCase{960, 640, 486, 593, 85}   // at its right edge
                                           ));

TEST_F(DrawPanel, MapShowsThePibbetsWhereTheyAreNow) {
  PibbetProcCl* p = addPibbet(100, 50);  // map pixel (20, 10), an empty one
  paint();
  const uint16_t green = rgb565(0, 255, 0);
  EXPECT_EQ(play->mapPibbetColour, green);
  EXPECT_EQ(at(529 + 20, 34 + 10), green);

  p->x = 150;
  update.markDirty(DIRTY_MAP);
  paint();
  EXPECT_EQ(at(529 + 20, 34 + 10), kPanel);  // the live map starts from the thumbnail again
  EXPECT_EQ(at(529 + 30, 34 + 10), green);
  EXPECT_EQ(box.gfx.page(level.map.mapPage)->at(30, 10), 0);
}

// Records boxes instead of showing them.
class RecordingUi : public HeadlessUi {
 public:
  void messageBox(const std::string& text, const std::string&, MsgIcon, bool) override { boxes.push_back(text); }
  std::vector<std::string> boxes;
};

TEST_F(DrawPanel, WithoutFreePagesCreationIsFatal) {
  RecordingUi recorder;
  G.ui = &recorder;
  for (int freePages : {0, 1}) {
    resetCrashState();
    recorder.boxes.clear();
    std::vector<int> taken;
    for (int p; (p = box.gfx.createPage(8, 8, -2)) >= 0;) taken.push_back(p);
    for (int i = 0; i < freePages; ++i) {
      box.gfx.freePage(taken.back());
      taken.pop_back();
    }
    {
      DrawBarProcCl failed;
      EXPECT_TRUE(crashed());
      EXPECT_EQ(recorder.boxes, std::vector<std::string>{freePages ? "Out of Pages (2)" : "Out of Pages (1)"});
      failed.run(nullptr);  // carries on without pages until the program ends
    }
    for (int p : taken) box.gfx.freePage(p);
  }
  resetCrashState();
  G.ui = &ui;
}

}  // namespace
