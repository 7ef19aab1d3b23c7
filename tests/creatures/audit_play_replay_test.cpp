// Replays across several retries of one level through the headless runner.
#include <map>

#include "play_fixture.h"

namespace play {
namespace {

class RetryChain : public ::testing::Test {
 protected:
  void SetUp() override { path = writeLevel(box, walkersLevel(4, 4)); }
  // One attempt with these actions, played to its end; the skills each
  // pibbet held at the end of its last tick in play.
  std::map<int, int> attempt(const char* actionText) {
    std::string error;
    EXPECT_TRUE(play.load(path, 1, error)) << error;
    std::vector<PlayAction> a;
    EXPECT_TRUE(parseActions(actionText, a, error)) << error;
    play.setActions(a);
    std::map<int, int> flags;
    play.afterTick = [&flags, this](int) {
      for (ProcNode* n = play.playing().pibbets.firstChild(); n; n = play.playing().pibbets.nextChild(n)) {
        auto* p = static_cast<PibbetProcCl*>(n->proc);
        flags[p->id] = p->skillFlags & 3;
      }
    };
    play.run(std::nullopt);
    EXPECT_TRUE(play.report().refused.empty());
    return flags;
  }

  lb::Sandbox box;
  std::string path;
  HeadlessPlay play;
};

TEST_F(RetryChain, ActionsAfterACompletePlaybackAreAppendedAndReplayedNextTime) {
  // Releases at ticks 240, 256, 272 and 288; the floater falls between them.
  EXPECT_EQ(attempt("270 assign 1 floater\n"), (std::map<int, int>{{0, 0}, {1, 2}, {2, 0}, {3, 0}}));
  ASSERT_EQ(play.replay().last, 4);
  // The retry replays all five events by tick 288, then the player adds one.
  EXPECT_EQ(attempt("320 assign 2 climber\n"), (std::map<int, int>{{0, 0}, {1, 2}, {2, 1}, {3, 0}}));
  ASSERT_EQ(play.replay().last, 5);
  EXPECT_EQ(play.replay().records[5].pibbet, 2);
  EXPECT_EQ(play.replay().records[5].tick, 320);
  // A third attempt without a player repeats both.
  EXPECT_EQ(attempt(""), (std::map<int, int>{{0, 0}, {1, 2}, {2, 1}, {3, 0}}));
  EXPECT_EQ(play.replay().last, 5);
}

}  // namespace
}  // namespace play
