// Writes the seed corpus of fuzz_level_play with the test builder. Run on
// demand, from the source folder:
//   ZAB_PLAY_SEED_DIR=fuzz/corpus build/tests/test_creatures
//     --gtest_also_run_disabled_tests --gtest_filter='PlaySeeds.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/app/headless_play.h"
#include "play_levels.h"

namespace play {
namespace {

// Every kind of object along the walkers' way, a flipped hatch, boxes, and a
// second hatch upside down under the ceiling.
lb::LevelRecipe zooLevel() {
  lb::LevelRecipe l = walkersLevel(20, 5);
  l.width = 640;
  l.objects = {lb::styleObject(DEF_HATCH, 40, 130, 1), lb::styleObject(DEF_HATCH, 300, 20, 2),
               lb::styleObject(DEF_HARMLESS_TRAP, 70, 140), lb::styleObject(DEF_TELEPORTER, 100, 140, 3),
               lb::styleObject(DEF_RECEIVER, 150, 140, 3), lb::styleObject(DEF_TWO_WAY, 190, 140, 4),
               lb::styleObject(DEF_TWO_WAY, 400, 140, 4), lb::styleObject(DEF_SINGLE, 230, 140, 5),
               lb::styleObject(DEF_GRAVITY_UP_ALL, 260, 140), lb::styleObject(DEF_GRAVITY_DOWN_ONE, 280, 10),
               lb::styleObject(DEF_SPLAT, 330, 140), lb::styleObject(DEF_ANTI_SPLAT, 350, 100),
               lb::styleObject(DEF_HINT, 370, 140, 1), lb::styleObject(DEF_ROUND_POOL, 440, 140),
               lb::styleObject(DEF_FIRE, 480, 140), lb::styleObject(DEF_DEATH_TRAP, 520, 140),
               lb::styleObject(DEF_ACT_EXIT, 560, 140), lb::styleObject(DEF_CON_EXIT, 600, 140),
               lb::box(BOX_METAL, 0, 150, 60, 170), lb::box(BOX_ONEWAY_LEFT, 120, 150, 160, 199),
               lb::box(BOX_ONEWAY_RIGHT, 200, 150, 240, 199)};
  l.objects[1].flipUD = 1;
  l.objects[2].flipLR = 1;
  l.objects[9].flipUD = 1;
  return l;
}

void save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

TEST(PlaySeeds, DISABLED_Write) {
  const char* env = std::getenv("ZAB_PLAY_SEED_DIR");
  ASSERT_NE(env, nullptr) << "set ZAB_PLAY_SEED_DIR to the corpus folder";
  const std::string dir = std::string(env) + "/fuzz_level_play";
  std::filesystem::create_directories(dir);
  lb::LevelRecipe wide = walkersLevel(30, 10);
  wide.width = 1500;
  wide.objects.push_back(lb::styleObject(DEF_POOL, 900, 145));
  save(dir + "/walkers.lev", lb::buildLevel(walkersLevel()));
  save(dir + "/zoo.lev", lb::buildLevel(zooLevel()));
  save(dir + "/wide.lev", lb::buildLevel(wide));
}

// The zoo plays to its end in the runner.
TEST(PlaySeeds, TheZooPlays) {
  lb::Sandbox box;
  HeadlessPlay play;
  std::string error;
  ASSERT_TRUE(play.load(writeLevel(box, zooLevel()), 1, error)) << error;
  play.run(20000);
  EXPECT_TRUE(play.report().ended);
  EXPECT_EQ(play.report().released, 20);
}

}  // namespace
}  // namespace play
