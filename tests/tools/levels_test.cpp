// The bundled levels: the sets and the single level files of build/content/out
// read through the game's loader, and the level files built again from their
// sources. (level_play_test.cpp plays them.)
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/app/headless_play.h"
#include "game/creatures/objects.h"
#include "game/data/level.h"
#include "game/process/drawcursor.h"
#include "tools/build_level_tool.h"
#include "tools/bundled_sets.h"

namespace fs = std::filesystem;
using bundled::kLevelsSource;
using bundled::kOut;
using bundled::kStage;

namespace {

std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A scratch folder for the output of the programs the tests run.
class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/zab-levels-XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made ? made : "/tmp";
  }
  ~Scratch() {
    std::error_code ec;
    if (path != "/tmp") fs::remove_all(path, ec);
  }
  std::string path;
};

TEST(BundledSet, EveryLevelSourceIsInASetWithASolution) {
  const std::vector<bundled::Set>& sets = bundled::sets();
  ASSERT_FALSE(sets.empty());
  std::set<std::string> listed, files, titles;
  for (const bundled::Set& set : sets) {
    EXPECT_FALSE(set.title.empty()) << set.file;
    EXPECT_TRUE(files.insert(set.file).second) << set.file << " is listed twice";
    EXPECT_TRUE(titles.insert(set.title).second) << set.title << " names two sets";
    EXPECT_FALSE(set.levels.empty()) << set.file;
    for (const bundled::Level& e : set.levels) {
      EXPECT_TRUE(listed.insert(e.name).second) << e.name << " is listed twice";
      EXPECT_TRUE(fs::is_regular_file(kLevelsSource + e.name + ".lev.txt")) << e.name;
      EXPECT_TRUE(fs::is_regular_file(kLevelsSource + e.name + ".solution")) << e.name;
    }
  }
  for (const auto& f : fs::directory_iterator(kLevelsSource)) {
    const std::string n = f.path().filename().string();
    for (const std::string ext : {".lev.txt", ".solution"}) {
      if (n.size() > ext.size() && n.ends_with(ext)) {
        EXPECT_TRUE(listed.count(n.substr(0, n.size() - ext.size()))) << n << " belongs to no level of a set";
      }
    }
  }
}

// The choose-level dialog lists the sets by title without regard to case,
// and the Sets folder lists them by file name: both in rank order.
TEST(BundledSet, SetsSortInRankOrder) {
  const std::vector<bundled::Set>& sets = bundled::sets();
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (size_t i = 1; i < sets.size(); ++i) {
    EXPECT_LT(lower(sets[i - 1].title), lower(sets[i].title)) << sets[i].title;
    EXPECT_LT(sets[i - 1].file, sets[i].file) << sets[i].file;
  }
}

// What one level of the set holds, read through the game's loader.
struct LevelFacts {
  std::string name, intro, style;
  int hints = 0, pibbets = 0, toSave = 0, skills = 0;
  int entrances = 0, fakeEntrances = 0;
  std::set<int> entranceNumbers;
  std::set<std::pair<int, int>> kinds;  // (category, kind)
  uint8_t terrainBits = 0;
};

bool loadFacts(const std::string& path, int number, LevelFacts& f, std::string& error) {
  HeadlessPlay play;
  if (!play.load(path, number, error)) return false;
  LevelCl& level = play.level();
  f.name = level.stats.name;
  f.intro = level.stats.intro;
  f.hints = level.stats.hintCount;
  f.pibbets = level.stats.pibbetCount;
  f.toSave = level.stats.toSave;
  f.style = fs::path(level.spritesStyle).filename().string();
  for (int c : level.skillCounts) f.skills += c;
  for (ObjNode* n = level.firstObject(); n; n = level.nextObject(n)) {
    auto* o = static_cast<PlacedObjCl*>(n->object);
    if (o->category() == 2) {
      ++f.entrances;
      if (o->fake)
        ++f.fakeEntrances;
      else if (o->data > 0)
        f.entranceNumbers.insert(o->data);
    }
    f.kinds.insert({o->category(), o->kind});
  }
  for (uint8_t b : level.terrainMap()) f.terrainBits |= b;
  return true;
}

TEST(BundledSet, LoadsEveryLevelWithItsTexts) {
  for (const bundled::LevelRef& l : bundled::allLevels()) {
    SCOPED_TRACE(l.name);
    LevelFacts f;
    std::string error;
    ASSERT_TRUE(loadFacts(l.set->path(), l.number, f, error)) << error;
    EXPECT_NE(f.name, "Untitled");
    EXPECT_FALSE(f.intro.empty());
    EXPECT_GE(f.hints, 1);
    EXPECT_GT(f.skills, 0);
    EXPECT_GE(f.entrances, 1);
    EXPECT_LE(f.toSave, f.pibbets);
    EXPECT_GT(f.toSave, 0);
  }
  // One past the end of a set is not a level.
  for (const bundled::Set& set : bundled::sets()) {
    HeadlessPlay play;
    std::string error;
    EXPECT_FALSE(play.load(set.path(), static_cast<int>(set.levels.size()) + 1, error)) << set.file;
  }
}

// Whether a line of level text shows in a rectangle span pixels wide without
// the font breaking it: glyphs advance 15 pixels, spaces 10, and a glyph
// starts a new row when it would pass the right edge (it is 14 wide).
bool fitsOneRow(const std::string& line, int span) {
  int x = 0;
  for (char c : line) {
    if (c != ' ' && x + 14 > span) return false;
    x += c == ' ' ? 10 : 15;
  }
  return true;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return lines;
}

// The name, intro and hints use only characters the font draws, and each
// line stays on one row of its screen area: the name's row (4..640) and the
// intro's box (4..634, nine rows) of the intro screen, and the hint area.
TEST(BundledSet, TextsFitTheirScreensAndTheFont) {
  const std::string drawn = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,?!'\":";
  for (const bundled::LevelRef& l : bundled::allLevels()) {
    SCOPED_TRACE(l.name);
    HeadlessPlay play;
    std::string error;
    ASSERT_TRUE(play.load(l.set->path(), l.number, error)) << error;
    const LevelStatsCl& s = play.level().stats;
    EXPECT_TRUE(fitsOneRow(s.name, 636)) << s.name;
    const std::vector<std::string> intro = linesOf(s.intro);
    EXPECT_LE(intro.size(), 9u);
    std::vector<std::string> all = intro;
    for (const std::string& l : intro) EXPECT_TRUE(fitsOneRow(l, 630)) << l;
    for (int h = 0; h < s.hintCount; ++h) {
      const auto [first, end] = s.hintSpans[static_cast<size_t>(h)];
      for (const std::string& l : linesOf(s.hints.substr(static_cast<size_t>(first),
                                                          static_cast<size_t>(end - first)))) {
        std::string line = l;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_TRUE(fitsOneRow(line, overlay::kHintText.width())) << line;
        all.push_back(line);
      }
    }
    all.push_back(s.name);
    for (const std::string& l : all)
      EXPECT_EQ(l.find_first_not_of(drawn), std::string::npos) << "the font cannot draw all of: " << l;
  }
}

// Across the sets every kind of object, both gravity changers of each reach,
// the boxes, several ordered entrances and every bundled style appear.
TEST(BundledSet, UsesEveryObjectKindAndStyle) {
  std::set<std::pair<int, int>> kinds;
  std::set<std::string> styles;
  uint8_t bits = 0;
  bool ordered = false, fake = false;
  for (const bundled::LevelRef& l : bundled::allLevels()) {
    LevelFacts f;
    std::string error;
    ASSERT_TRUE(loadFacts(l.set->path(), l.number, f, error)) << l.name << ": " << error;
    kinds.insert(f.kinds.begin(), f.kinds.end());
    styles.insert(f.style);
    bits |= f.terrainBits;
    ordered = ordered || f.entranceNumbers.size() >= 3;
    fake = fake || f.fakeEntrances > 0;
  }
  struct Want {
    int category, kind;
    const char* what;
  };
  const Want wanted[] = {
      {2, 0, "entrance"},          {3, 1, "animated exit"},     {4, 1, "exit"},
      {4, 2, "water"},             {4, 3, "fire"},              {3, 4, "harmless trap"},
      {4, 4, "harmless object"},   {3, 5, "deadly trap"},       {3, 6, "teleporter"},
      {3, 7, "receiver"},          {3, 8, "two-way teleporter"}, {3, 12, "single teleporter"},
      {3, 9, "gravity up for all"}, {3, 10, "gravity down for all"}, {4, 9, "gravity up for one"},
      {4, 10, "gravity down for one"}, {4, 11, "hint"},         {4, 13, "splat pad"},
      {4, 14, "anti-splat pad"},
  };
  for (const Want& w : wanted) EXPECT_TRUE(kinds.count({w.category, w.kind})) << "no " << w.what;
  EXPECT_TRUE(bits & TERRAIN_METAL) << "no metal";
  EXPECT_TRUE(bits & TERRAIN_ONEWAY_LEFT) << "no one-way box of kind 22";
  EXPECT_TRUE(bits & TERRAIN_ONEWAY_RIGHT) << "no one-way box of kind 21";
  EXPECT_TRUE(ordered) << "no level with three ordered entrances";
  EXPECT_TRUE(fake) << "no fake entrance";
  for (const char* s : {"Default.sty", "orig-dirt.sty", "orig-columns.sty", "orig-pink.sty", "orig-fire.sty",
                        "orig-blue.sty"})
    EXPECT_TRUE(styles.count(s)) << "no level in " << s;
}

TEST(BundledSet, SingleLevelsAreTheSetsLevels) {
  int singles = 0;
  for (const bundled::Set& set : bundled::sets()) {
    for (size_t i = 0; i < set.levels.size(); ++i) {
      const bundled::Level& level = set.levels[i];
      const std::string single = kOut + "Levels/" + level.name + ".lev";
      EXPECT_EQ(fs::exists(single), level.single) << single;
      if (!level.single) continue;
      ++singles;
      LevelFacts alone, inSet;
      std::string error;
      ASSERT_TRUE(loadFacts(single, 1, alone, error)) << single << ": " << error;
      ASSERT_TRUE(loadFacts(set.path(), static_cast<int>(i + 1), inSet, error)) << error;
      EXPECT_EQ(alone.name, inSet.name);
      EXPECT_EQ(bytesOf(single), bytesOf(kStage + level.name + ".lev"));
    }
  }
  EXPECT_GT(singles, 0);
}

// Building a source again, and packing each set again, gives the same bytes.
TEST(BundledSet, BuildsAreReproducible) {
  Scratch box;
  for (const bundled::Set& set : bundled::sets()) {
    for (const bundled::Level& e : set.levels) {
      const std::string again = box.path + "/" + e.name + ".lev";
      tooltest::Run r =
          tooltest::zabtool(box.path, {"build-level", kLevelsSource + e.name + ".lev.txt", again, "--folder", kOut});
      ASSERT_EQ(r.code, 0) << e.name << ": " << r.err;
      EXPECT_EQ(bytesOf(again), bytesOf(kStage + e.name + ".lev")) << e.name;
    }
    const std::string list = box.path + "/set.lst";
    fs::copy_file(set.listPath(), list, fs::copy_options::overwrite_existing);
    tooltest::Run r =
        tooltest::zabtool(box.path, {"make-set", list, box.path + "/again.set", "--folder", kOut, "--quiet"});
    ASSERT_EQ(r.code, 0) << set.file << ": " << r.err;
    EXPECT_EQ(bytesOf(box.path + "/again.set"), bytesOf(set.path())) << set.file;
  }
}

}  // namespace
