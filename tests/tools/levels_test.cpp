// The bundled levels: the set and the single level files of build/content/out
// read through the game's loader, every level's solution played with the
// built zabtool, and the level files built again from their sources.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/app/headless_play.h"
#include "game/creatures/objects.h"
#include "game/data/level.h"
#include "game/process/drawcursor.h"
#include "tools/build_level_tool.h"

namespace fs = std::filesystem;

namespace {

const std::string kLevelsSource = std::string(ZAB_SOURCE_DIR) + "/content/levels/";
const std::string kOut = std::string(ZAB_BINARY_DIR) + "/content/out/";
const std::string kStage = std::string(ZAB_BINARY_DIR) + "/content/src/levels/";

struct SetEntry {
  std::string name;  // source NAME.lev.txt, solution NAME.solution
  bool single = false;
};

struct SetText {
  std::string title, file;
  std::vector<SetEntry> levels;
};

// The statements of content/levels/set.txt the checks need.
SetText readSetText() {
  SetText set;
  std::ifstream in(kLevelsSource + "set.txt");
  std::string line;
  const std::regex title(R"(^title\s+"([^"]*)\")"), file(R"(^file\s+(\S+))"),
      level(R"(^level\s+([^\s#]+)(\s+single)?)");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, title))
      set.title = m[1];
    else if (std::regex_search(line, m, file))
      set.file = m[1];
    else if (std::regex_search(line, m, level))
      set.levels.push_back({m[1], m[2].matched});
  }
  return set;
}

const SetText& setText() {
  static const SetText set = readSetText();
  return set;
}

std::string setPath() { return kOut + "Sets/" + setText().file; }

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

int jsonInt(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\": *(-?[0-9]+)"))) return -1;
  return std::stoi(m[1]);
}

TEST(BundledSet, EveryLevelSourceIsInTheSetWithASolution) {
  const SetText& set = setText();
  ASSERT_FALSE(set.title.empty());
  ASSERT_FALSE(set.file.empty());
  std::set<std::string> listed;
  for (const SetEntry& e : set.levels) {
    EXPECT_TRUE(listed.insert(e.name).second) << e.name << " is listed twice";
    EXPECT_TRUE(fs::is_regular_file(kLevelsSource + e.name + ".lev.txt")) << e.name;
    EXPECT_TRUE(fs::is_regular_file(kLevelsSource + e.name + ".solution")) << e.name;
  }
  for (const auto& f : fs::directory_iterator(kLevelsSource)) {
    const std::string n = f.path().filename().string();
    for (const std::string ext : {".lev.txt", ".solution"}) {
      if (n.size() > ext.size() && n.ends_with(ext)) {
        EXPECT_TRUE(listed.count(n.substr(0, n.size() - ext.size()))) << n << " belongs to no level of the set";
      }
    }
  }
  EXPECT_GE(set.levels.size(), 20u);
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
  const SetText& set = setText();
  for (size_t i = 0; i < set.levels.size(); ++i) {
    SCOPED_TRACE(set.levels[i].name);
    LevelFacts f;
    std::string error;
    ASSERT_TRUE(loadFacts(setPath(), static_cast<int>(i + 1), f, error)) << error;
    EXPECT_NE(f.name, "Untitled");
    EXPECT_FALSE(f.intro.empty());
    EXPECT_GE(f.hints, 1);
    EXPECT_GT(f.skills, 0);
    EXPECT_GE(f.entrances, 1);
    EXPECT_LE(f.toSave, f.pibbets);
    EXPECT_GT(f.toSave, 0);
  }
  // One past the end is not a level.
  HeadlessPlay play;
  std::string error;
  EXPECT_FALSE(play.load(setPath(), static_cast<int>(set.levels.size()) + 1, error));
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
  const SetText& set = setText();
  for (size_t i = 0; i < set.levels.size(); ++i) {
    SCOPED_TRACE(set.levels[i].name);
    HeadlessPlay play;
    std::string error;
    ASSERT_TRUE(play.load(setPath(), static_cast<int>(i + 1), error)) << error;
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

// Across the set every kind of object, both gravity changers of each reach,
// the boxes, several ordered entrances and every bundled style appear.
TEST(BundledSet, UsesEveryObjectKindAndStyle) {
  const SetText& set = setText();
  std::set<std::pair<int, int>> kinds;
  std::set<std::string> styles;
  uint8_t bits = 0;
  bool ordered = false, fake = false;
  for (size_t i = 0; i < set.levels.size(); ++i) {
    LevelFacts f;
    std::string error;
    ASSERT_TRUE(loadFacts(setPath(), static_cast<int>(i + 1), f, error)) << set.levels[i].name << ": " << error;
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
  const SetText& set = setText();
  int singles = 0;
  for (size_t i = 0; i < set.levels.size(); ++i) {
    const std::string single = kOut + "Levels/" + set.levels[i].name + ".lev";
    EXPECT_EQ(fs::exists(single), set.levels[i].single) << single;
    if (!set.levels[i].single) continue;
    ++singles;
    LevelFacts alone, inSet;
    std::string error;
    ASSERT_TRUE(loadFacts(single, 1, alone, error)) << single << ": " << error;
    ASSERT_TRUE(loadFacts(setPath(), static_cast<int>(i + 1), inSet, error)) << error;
    EXPECT_EQ(alone.name, inSet.name);
    EXPECT_EQ(bytesOf(single), bytesOf(kStage + set.levels[i].name + ".lev"));
  }
  EXPECT_GT(singles, 0);
}

// Building a source again, and packing the set again, gives the same bytes.
TEST(BundledSet, BuildsAreReproducible) {
  Scratch box;
  for (const SetEntry& e : setText().levels) {
    const std::string again = box.path + "/" + e.name + ".lev";
    tooltest::Run r =
        tooltest::zabtool(box.path, {"build-level", kLevelsSource + e.name + ".lev.txt", again, "--folder", kOut});
    ASSERT_EQ(r.code, 0) << e.name << ": " << r.err;
    EXPECT_EQ(bytesOf(again), bytesOf(kStage + e.name + ".lev")) << e.name;
  }
  const std::string list = box.path + "/set.lst";
  fs::copy_file(kStage + "set.lst", list);
  tooltest::Run r =
      tooltest::zabtool(box.path, {"make-set", list, box.path + "/again.set", "--folder", kOut, "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(bytesOf(box.path + "/again.set"), bytesOf(setPath()));
}

// Plays level number (from 1) of the set with the given actions file, or with
// none; true with the JSON report when zabtool ran.
bool playLevel(int number, const std::string& actions, std::string& json, std::string& error) {
  Scratch box;
  std::vector<std::string> args = {"play", setPath(), "--level", std::to_string(number), "--seed", "1", "--json"};
  if (!actions.empty()) args.insert(args.end(), {"--actions", actions});
  tooltest::Run r = tooltest::zabtool(box.path, args);
  json = r.out;
  error = r.err;
  return r.code == 0;
}

// The solution beside each source wins its level: every action is taken and
// at least the number to save get home. (One test for all levels, so that a
// level added to set.txt is played without rebuilding the test.)
TEST(BundledSet, EverySolutionSavesEnough) {
  const SetText& set = setText();
  for (size_t i = 0; i < set.levels.size(); ++i) {
    SCOPED_TRACE(set.levels[i].name);
    std::string json, error;
    ASSERT_TRUE(playLevel(static_cast<int>(i + 1), kLevelsSource + set.levels[i].name + ".solution", json, error))
        << error;
    EXPECT_NE(json.find("\"refused\": []"), std::string::npos) << json;
    EXPECT_NE(json.find("\"ended\": true"), std::string::npos) << json;
    const int saved = jsonInt(json, "saved"), toSave = jsonInt(json, "toSave");
    EXPECT_GT(toSave, 0) << json;
    EXPECT_GE(saved, toSave) << json;
  }
}

// Left alone, the pibbets of every level fail: each puzzle needs its skills.
TEST(BundledSet, DoingNothingLosesEveryLevel) {
  const SetText& set = setText();
  for (size_t i = 0; i < set.levels.size(); ++i) {
    SCOPED_TRACE(set.levels[i].name);
    std::string json, error;
    ASSERT_TRUE(playLevel(static_cast<int>(i + 1), "", json, error)) << error;
    EXPECT_NE(json.find("\"ended\": true"), std::string::npos) << json;
    EXPECT_LT(jsonInt(json, "saved"), jsonInt(json, "toSave")) << json;
  }
}

}  // namespace
