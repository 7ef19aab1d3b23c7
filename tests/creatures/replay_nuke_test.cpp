// The nuke fired while a retry replays the last attempt: the replayed releases
// that follow it release nobody, so every pibbet in play gets its countdown and
// the level ends, as it does when the nuke is fired in a normal attempt.
#include "play_fixture.h"

namespace play {
namespace {

TEST(ReplayAndNuke, ReplayedReleasesStopOnceTheNukeHasFired) {
  lb::Sandbox box;
  lb::LevelRecipe recipe = walkersLevel(4, 4);
  recipe.minutes = 5;
  const std::string path = writeLevel(box, recipe);
  HeadlessPlay play;
  std::string error;

  // First attempt: the four releases at ticks 240, 256, 272 and 288 are recorded.
  ASSERT_TRUE(play.load(path, 1, error)) << error;
  play.run(300);
  ASSERT_EQ(play.report().released, 4);

  // The retry replays them; the nuke comes after the first.
  ASSERT_TRUE(play.load(path, 1, error)) << error;
  ASSERT_TRUE(play.replay().playing);
  std::vector<PlayAction> actions;
  ASSERT_TRUE(parseActions("250 nuke\n", actions, error)) << error;
  play.setActions(actions);
  play.run(std::nullopt);
  const PlayReport& r = play.report();
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.out, 0);
  EXPECT_EQ(r.released, 4) << "the nuke counts every pibbet as released";
  EXPECT_GT(r.timeLeft, 200) << "the level ended by the nuke, not by the clock";
}

}  // namespace
}  // namespace play
