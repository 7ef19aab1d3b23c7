/*
 * Checks how hint text is split into entries and how the Stats section of a level is read. The
 * splitting tests fill in the text and call splitHints themselves, while the reading tests build a
 * level in memory, read its directory and pass that to readStats, which also splits the hints.
 * Wrong versions and cut files show which fields a failed read may change. The background colour
 * also depends on the pixel format of the graphic system registered in G.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_builder.h"

namespace {

struct HintCase {
  const char* label;
  std::string text;
  std::vector<std::string> hints;
};

class HintSplit : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintSplit, SplitsIntoEntries) {
  LevelStatsCl stats;
  stats.hints = GetParam().text;
  stats.splitHints();
  std::vector<std::string> got;
  for (int i = 0; i < stats.hintCount; ++i) got.push_back(stats.hint(i));
  EXPECT_EQ(got, GetParam().hints);
}

// Each hint is one line followed by an empty one, so hint i reads "H" and its number.
std::string manyHints(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "H" + std::to_string(i) + "\r\n\r\n";
  return s;
}

// An empty line ends a hint. The hint loses its last line feed but keeps the carriage return, so
// "A\r\n\r\nB" gives "A\r" and "B". An empty line where a hint should start ends the whole list,
// and a line feed without a carriage return does not end a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintSplit,
    ::testing::Values(
        HintCase{"TwoHints", "A\r\nB\r\n\r\nC\r\n", {"A\r\nB\r", "C\r"}},
        HintCase{"LeadingEmptyLine", "\r\nA\r\n", {}},
        HintCase{"SecondEmptyLineEndsList", "A\r\n\r\n\r\nB", {"A\r"}},
        HintCase{"LastLineWithoutCrLf", "A\r\n\r\nB", {"A\r", "B"}},
        HintCase{"SingleCharacter", "x", {"x"}},
        HintCase{"Empty", "", {}},
        HintCase{"TrailingLoneCr", "A\r", {"A\r"}},
        HintCase{"EndsAfterSeparator", "A\r\n\r\n", {"A\r"}},
        HintCase{"LfOnlyIsOneLine", "A\nB\n\nC", {"A\nB\n\nC"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(HintSplit, KeepsAtMostFifty) {
  LevelStatsCl stats;
  stats.hints = manyHints(60);
  stats.splitHints();
  EXPECT_EQ(stats.hintCount, 50);
  EXPECT_EQ(stats.hint(49), "H49\r");
  // Every span stays inside the text.
  for (int i = 0; i < stats.hintCount; ++i) {
    // A span is a start and an end offset into hints, not a copy, so the text must not change
    // after the split.
    EXPECT_LE(stats.hintSpans[i].first, stats.hintSpans[i].second);
    EXPECT_LE(stats.hintSpans[i].second, static_cast<int>(stats.hints.size()));
  }
}

// Reads the Stats section of a level built in memory.
bool readLevelStats(const std::vector<uint8_t>& bytes, LevelStatsCl& stats) {
  MemInStream in(bytes.data(), bytes.size());
  LevelPosCl dir;
  return dir.readAt(in, 0) && stats.readStats(in, dir);
}

TEST(LevelStats, ReadsEveryField) {
  lb::LevelRecipe recipe;
  recipe.name = "Steps";
  recipe.author = "Someone";
  recipe.width = 960;
  recipe.height = 400;
  recipe.pibbets = 255;
  recipe.toSave = 7;
  recipe.rate = 99;
  recipe.minutes = 9;
  recipe.seconds = 59;
  recipe.viewX = 640;
  recipe.viewY = 200;
  recipe.music = 12;
  recipe.intro = "Go\r\nnow";
  recipe.hints = "One\r\n\r\nTwo\r\n";
  LevelStatsCl s;
  ASSERT_TRUE(readLevelStats(lb::buildLevel(recipe), s));
  EXPECT_EQ(s.name, "Steps");
  EXPECT_EQ(s.author, "Someone");
  EXPECT_EQ(s.width, 960);
  EXPECT_EQ(s.height, 400);
  EXPECT_EQ(s.pibbetCount, 255);
  EXPECT_EQ(s.toSave, 7);
  EXPECT_EQ(s.releaseRate, 99);
  EXPECT_EQ(s.minutes, 9);
  EXPECT_EQ(s.seconds, 59);
  EXPECT_EQ(s.viewX, 640);
  EXPECT_EQ(s.viewY, 200);
  EXPECT_EQ(s.music, 12);
  EXPECT_EQ(s.intro, "Go\r\nnow");
  EXPECT_EQ(s.hintCount, 2);
  // Reading leaves the high scores empty.
  EXPECT_EQ(s.mostSaved.hasEntry, 0);
  EXPECT_EQ(s.fastestTime.playerName, "Anonymous");
  EXPECT_EQ(s.completed, 0);
}

TEST(LevelStats, RedBackgroundInBothPixelFormats) {
  lb::LevelRecipe recipe;
  // Red sits in the lowest byte of the stored colour. Its five bits end up at the top in 5-6-5
  // (0xF800) and one place lower in 5-5-5 (0x7C00).
  recipe.colour = 0x000000FF;
  const auto bytes = lb::buildLevel(recipe);
  GraphicSystem gfx;
  G.gfx = &gfx;
  LevelStatsCl s;
  ASSERT_TRUE(readLevelStats(bytes, s));
  EXPECT_EQ(s.background, 0xF800);
  gfx.forceFormat555(true);
  // The same bytes give another value, so the conversion happens while reading.
  ASSERT_TRUE(readLevelStats(bytes, s));
  EXPECT_EQ(s.background, 0x7C00);
  // gfx is local to this test, so the global pointer must not outlive it.
  G.gfx = nullptr;
}

TEST(LevelStats, WrongVersionLeavesRecordAlone) {
  lb::LevelRecipe recipe;
  recipe.name = "New";
  // The version is checked before a field is stored, which is why the old name survives.
  recipe.versions[LEV_STATS] = 2;
  LevelStatsCl s;
  s.name = "Old";
  EXPECT_FALSE(readLevelStats(lb::buildLevel(recipe), s));
  EXPECT_EQ(s.name, "Old");
}

TEST(LevelStats, TruncatedSectionKeepsFieldsReadSoFar) {
  lb::LevelRecipe recipe;
  recipe.name = "Cut";
  recipe.author = "Short";
  auto bytes = lb::buildLevel(recipe);
  MemInStream full(bytes.data(), bytes.size());
  LevelPosCl dir;
  ASSERT_TRUE(dir.readAt(full, 0));
  // Cut the file in the middle of the u32 colour: name and author are read.
  const size_t cut = static_cast<size_t>(dir[LEV_STATS]) + 1 + 5 + 7 + 2;
  MemInStream in(bytes.data(), cut);
  LevelStatsCl s;
  // A marker: width is read after the colour, so it must keep this value.
  s.width = 123;
  EXPECT_FALSE(s.readStats(in, dir));
  EXPECT_EQ(s.name, "Cut");
  EXPECT_EQ(s.author, "Short");
  EXPECT_EQ(s.width, 123);
}

}  // namespace
