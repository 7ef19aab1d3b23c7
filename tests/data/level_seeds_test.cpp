// Writes the seed corpora of fuzz_level_game and fuzz_set with the test
// builder. Run on demand, from the source folder:
//   ZAB_LEVEL_SEED_DIR=fuzz/corpus build/tests/test_data
//     --gtest_also_run_disabled_tests --gtest_filter='LevelSeeds.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "level_builder.h"

namespace {

// Returns void because GoogleTest's fatal assertions need that. Such a failure leaves only this
// function, so the caller continues with its next file.
void save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

// Both tests below use these recipes. Their order matters, as the writer pairs them with file
// names by index.
std::vector<lb::LevelRecipe> seedLevels() {
  // Left at the builder's defaults, as the smallest variation among the seeds.
  lb::LevelRecipe plain;
  lb::LevelRecipe objects;
  objects.name = "Objects";
  objects.hints = "First\r\nhint\r\n\r\nSecond\r\n";
  objects.intro = "Intro";
  objects.tools = {{0, 5}, {3, 2}, {7, 10}};
  objects.viewX = 20;
  objects.objects = {lb::styleObject(lb::DEF_WINDOW, 40, 20, 1), lb::styleObject(lb::DEF_EXIT, 200, 130),
                     lb::styleObject(lb::DEF_TRAP, 100, 138), lb::styleObject(lb::DEF_TELEPORT, 60, 138, 2),
                     lb::styleObject(lb::DEF_WATER, 250, 140), lb::styleObject(lb::DEF_HINT, 10, 10, 1),
                     lb::box(BOX_METAL, 0, 140, 40, 160), lb::box(BOX_ONEWAY_LEFT, 120, 150, 160, 199),
                     lb::box(BOX_ONEWAY_RIGHT, 160, 150, 200, 199)};
  objects.objects[0].flipLR = 1;
  lb::LevelRecipe wide;
  wide.name = "Wide";
  wide.width = 960;
  wide.height = 240;
  wide.colour = 0x00FF0000;
  return {plain, objects, wide};
}

// The DISABLED_ prefix keeps this out of ordinary runs, since it writes files to a folder taken
// from the environment.
TEST(LevelSeeds, DISABLED_Write) {
  const char* env = std::getenv("ZAB_LEVEL_SEED_DIR");
  ASSERT_NE(env, nullptr) << "set ZAB_LEVEL_SEED_DIR to the corpus folder";
  const std::string levelDir = std::string(env) + "/fuzz_level_game";
  const std::string setDir = std::string(env) + "/fuzz_set";
  std::filesystem::create_directories(levelDir);
  std::filesystem::create_directories(setDir);
  const auto recipes = seedLevels();
  // Needs one name for each recipe in seedLevels(), in the same order; a recipe added there
  // without a name here would index past the end.
  const char* names[] = {"plain.lev", "objects.lev", "wide.lev"};
  std::vector<std::vector<uint8_t>> levels;
  for (size_t i = 0; i < recipes.size(); ++i) {
    levels.push_back(lb::buildLevel(recipes[i]));
    save(levelDir + "/" + names[i], levels.back());
  }
  save(setDir + "/two.set", lb::buildSet("Two", {levels[0], levels[1]}));
  // Holds the same two levels in reverse order with a padding argument of 64, so the level
  // positions differ from those in two.set.
  save(setDir + "/padded.set", lb::buildSet("Padded", {levels[1], levels[0]}, 64));
  // A set without levels is a seed too, covering a level count of zero.
  save(setDir + "/empty.set", lb::buildSet("Empty", {}));
}

}  // namespace

namespace {

// The seeds load, so fuzzing starts from levels that reach every step.
TEST(LevelSeeds, EveryLevelLoadsWithTheTestStyle) {
  lb::Sandbox box;
  ASSERT_TRUE(box.write("Styles", "Test.sty", lb::buildStyle(lb::testStyle())));
  std::vector<std::vector<uint8_t>> levels;
  for (const auto& recipe : seedLevels()) levels.push_back(lb::buildLevel(recipe));
  // The style is written first and the set second, both into the sandbox, because loading a level
  // looks up its style by name.
  ASSERT_TRUE(box.write("Sets", "seeds.set", lb::buildSet("Seeds", levels)));
  SetCl set;
  LevelCl level;
  StyleCl style;
  PlayingCl play;
  ASSERT_TRUE(set.openSet("seeds.set"));
  // Level numbers start at 1, so the loop includes levelCount(). The same level, style and play
  // objects are reused, which means each load also has to replace what the previous one left.
  for (int n = 1; n <= set.levelCount(); ++n) EXPECT_TRUE(loadLevelForPlay(set, n, level, style, play)) << n;
}

}  // namespace
