// Test scaffolding of the screens: a sandbox program folder with a default
// style that has the screen images, a level style, a loaded level, the game
// objects the screens read, a recording window and a recording presenter.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/rng.h"
#include "data/level_builder.h"
#include "game/app/crash.h"
#include "game/app/nextlevel.h"
#include "game/app/replay.h"
#include "game/app/ui.h"
#include "game/process/baseproc.h"
#include "game/process/update.h"

namespace scrtest {

using Bytes = std::vector<uint8_t>;

// Colours of the fixture's pictures (5-6-5, none of them white or a glyph colour).
constexpr uint16_t kTitleColour = 0x0011;
constexpr uint16_t kIntroColour = 0x4101;
constexpr uint16_t kWonColour = 0x5202;
constexpr uint16_t kLostColour = 0x6303;
constexpr uint16_t kLevelIntroColour = 0x4404;
constexpr uint16_t kWhite = 0xFFFF;
// Sprite i of an animation sheet has colour base + i.
constexpr uint16_t kFallerBase = 0x1000;
constexpr uint16_t kIntroAnimBase = 0x2000;
constexpr uint16_t kWonAnimBase = 0x3000;

inline Page solidPage(int w, int h, uint16_t colour) {
  Page p(w, h);
  for (auto& px : p.pixels) px = colour;
  return p;
}

// A white sheet with `count` sprites of w x h in a row, 2 pixels apart.
inline Page sheetOf(int count, int w, int h, uint16_t base) {
  Page p = solidPage(count * (w + 2) + 2, h + 4, kWhite);
  for (int i = 0; i < count; ++i)
    for (int y = 2; y < 2 + h; ++y)
      for (int x = 2 + i * (w + 2); x < 2 + i * (w + 2) + w; ++x) p.set(x, y, static_cast<uint16_t>(base + i));
  return p;
}

// The style file with an Images section (directory entry 12) of these images.
inline Bytes withImages(Bytes file, const std::map<int, Page>& images) {
  if (images.empty()) return file;
  const uint32_t dir = loadU32(file.data());
  Bytes directory(file.begin() + dir, file.end());
  file.resize(dir);
  ByteWriter w;
  w.u8(1);
  w.u8(static_cast<uint8_t>(images.size()));
  for (const auto& [number, page] : images) {
    w.u8(static_cast<uint8_t>(number));
    w.bytes(lb::imageRecord(page, 0));
  }
  file.insert(file.end(), w.data().begin(), w.data().end());
  const uint32_t newDir = static_cast<uint32_t>(file.size());
  auto setEntry = [&](int entry, uint32_t value) {
    for (int i = 0; i < 4; ++i) directory[4 * entry + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  setEntry(9, newDir);
  setEntry(12, dir);
  file.insert(file.end(), directory.begin(), directory.end());
  for (int i = 0; i < 4; ++i) file[i] = static_cast<uint8_t>(newDir >> (8 * i));
  return file;
}

// Every image the screens read from the default style.
inline std::map<int, Page> defaultImages() {
  std::map<int, Page> m;
  m.emplace(1, solidPage(64, 48, kTitleColour));
  m.emplace(2, solidPage(32, 24, kIntroColour));
  m.emplace(3, solidPage(32, 24, kWonColour));
  m.emplace(4, solidPage(32, 24, kLostColour));
  m.emplace(6, sheetOf(6, 10, 12, kFallerBase));
  m.emplace(7, sheetOf(9, 12, 12, kIntroAnimBase));
  m.emplace(8, sheetOf(11, 12, 12, kWonAnimBase));
  return m;
}

// Records the window services the screens use; `log` keeps their order.
class ScreenUi : public GameUi {
 public:
  void messageBox(const std::string& text, const std::string&, MsgIcon, bool) override {
    boxes.push_back(text);
    log.push_back("box " + text);
  }
  void postQuit(int code) override { log.push_back("quit " + std::to_string(code)); }
  void closeWindow() override { log.push_back("close"); }
  void setWaitCursor(bool) override {}
  bool chooseLevelDialog() override {
    log.push_back("dialog");
    if (!dialogChoice.empty() && G.nextLevel) G.nextLevel->request(dialogChoice, dialogLevel);
    return !dialogChoice.empty();
  }
  bool showMenuBar(bool on) override {
    log.push_back(on ? "menu on" : "menu off");
    return !on || menuAttaches;
  }
  void setArrowCursor() override { log.push_back("arrow"); }

  std::vector<std::string> boxes;
  std::vector<std::string> log;
  // What the choose-level dialog picks; empty: it is cancelled.
  std::string dialogChoice;
  int dialogLevel = 1;
  bool menuAttaches = true;
};

class FramePresenterLog : public FramePresenter {
 public:
  void showFrame(const Page&) override { ++frames; }
  int frames = 0;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(box.gfx.setDisplayMode(640, 480, 16));
    ASSERT_TRUE(box.gfx.createPrimary(2));
    box.gfx.setPresenter(&presenter);
    box.gfx.setFrameRate(0);
    box.sys->frameDivisor = 1;
    box.sys->fasterFade = 0;
    box.sys->musicOn = 0;
    G.ui = &ui;
    G.nextLevel = &next;
    G.set = &set;
    G.level = &level;
    G.levelStyle = &levelStyle;
    G.update = &update;
    G.replay = &replay;
    playing = std::make_unique<PlayingCl>();
    playing->musicEnabled = false;
    G.playing = playing.get();
    G.root = &root;
    gameRng().seed(12345);
  }
  void TearDown() override {
    root.killRange(1, 1);
    G.root = nullptr;
    G.playing = nullptr;
    playing.reset();
    G.replay = nullptr;
    G.update = nullptr;
    G.levelStyle = nullptr;
    G.level = nullptr;
    G.set = nullptr;
    G.nextLevel = nullptr;
    G.ui = nullptr;
    resetCrashState();
  }

  // Writes and opens Default.sty with these images.
  void writeDefaultStyle(const std::map<int, Page>& images = defaultImages()) {
    ASSERT_TRUE(box.write("Styles", "Default.sty", withImages(lb::buildStyle(lb::testStyle("Default")), images)));
    ASSERT_TRUE(box.defaultStyle->open("Default.sty", 0));
  }

  // Writes the level style and the levels (a set, or a level file when the
  // name ends in ".lev"), opens it and loads level `number`.
  void loadLevel(const std::vector<lb::LevelRecipe>& recipes, const std::string& name = "Test.set", int number = 1,
                 const std::map<int, Page>& levelImages = {}) {
    ASSERT_TRUE(box.write("Styles", "Test.sty", withImages(lb::buildStyle(lb::testStyle("Test")), levelImages)));
    Bytes bytes;
    if (name.ends_with(".lev")) {
      bytes = lb::buildLevel(recipes.front());
    } else {
      std::vector<Bytes> levels;
      for (const auto& s : recipes) levels.push_back(lb::buildLevel(s));
      bytes = lb::buildSet("Test Set", levels);
    }
    ASSERT_TRUE(box.write(name.ends_with(".lev") ? "Levels" : "Sets", name, bytes));
    set.reset();  // a name that is open already would not be read again
    ASSERT_TRUE(set.openSet(name));
    ASSERT_TRUE(loadLevelForPlay(set, number, level, levelStyle, *playing));
  }

  // Runs p (as a child of the root would be) until it answers PROC_REMOVE;
  // the number of runs, or -1 after `limit` runs.
  static int runUntilRemoved(BaseProcCl& p, int limit = 1000) {
    for (int i = 1; i <= limit; ++i)
      if (p.run(&p) & PROC_REMOVE) return i;
    return -1;
  }
  // Runs p n times.
  static void runTimes(BaseProcCl& p, int n) {
    for (int i = 0; i < n; ++i) p.run(&p);
  }

  std::vector<int> rootTypes() {
    std::vector<int> t;
    for (ProcNode* n = root.firstChild(); n; n = root.nextChild(n)) t.push_back(n->proc->type());
    return t;
  }
  std::vector<int> childTypes(BaseProcCl& p) {
    std::vector<int> t;
    for (ProcNode* n = p.firstChild(); n; n = p.nextChild(n)) t.push_back(n->proc->type());
    return t;
  }
  int freeWorkPages() const {
    int n = 0;
    for (int i = 3; i < box.gfx.pageCount(); ++i) n += !box.gfx.valid(i);
    return n;
  }
  uint16_t backAt(int x, int y) { return box.gfx.page(2)->at(x, y); }
  uint16_t pageAt(int page, int x, int y) { return box.gfx.page(page)->at(x, y); }

  lb::Sandbox box;
  ScreenUi ui;
  FramePresenterLog presenter;
  NextLevelCl next;
  SetCl set;
  LevelCl level;
  StyleCl levelStyle;
  UpdateCl update;
  ReplayCl replay;
  std::unique_ptr<PlayingCl> playing;
  BaseProcCl root;
};

// The glyphs of a text as drawn: glyph indices, ' ' for a space, unknown
// characters dropped; lines separated by '\n'.
std::string glyphsOf(const std::string& text);
// Reads back the text drawn with the fixture's level font in rect on page.
std::string readText(const Page& page, Rect rect);

}  // namespace scrtest
