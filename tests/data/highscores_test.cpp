// The high-score file of a set: folding results into the records, writing
// them beside the set (or in the user's data folder when that fails), reading
// both copies back merged, and a damaged or foreign file ignored and replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "common/paths.h"
#include "format/checkedrecord.h"
#include "format/replayfile.h"
#include "game/data/levelstatsfile.h"
#include "level_builder.h"

namespace {

namespace fs = std::filesystem;

// Folds game results into high-score records and checks what survives, first in memory and then
// through files on disk. The first two tests use a HighScoreFile alone, with foldResult to fill it
// and applyHighScores to copy it into level statistics. The HighScoreFiles fixture writes a
// two-level set into a sandbox, records results against it, and opens the set afresh to see what a
// restart would read. Results made by the helper differ only in its arguments, since the skills
// used are fixed.
LevelResult result(bool won, int saved, int minutes, int seconds, const char* player, int level = 1) {
  LevelResult r;
  r.level = level;
  r.won = won;
  r.saved = saved;
  r.minutesLeft = minutes;
  r.secondsLeft = seconds;
  r.player = player;
  r.skillsUsed = {1, 0, 0, 0, 2, 0, 0, 0};
  return r;
}

TEST(HighScores, EachRecordKeepsTheBestResultOfItsKind) {
  // The steps are folded one after another into the same file, so each row's expectations depend
  // on the rows before it and their order matters.
  struct Step {
    const char* what;
    LevelResult result;
    bool changes;
    bool completed;
    const char* mostSaved;  // player, "" for none
    const char* fastest;
  };
  // Cid ties Ann's 5 saved and still takes that record, because 40 seconds were left instead of
  // 30. Eve's loss has 3 minutes left but takes nothing, as a loss does not compete for
  // fastestTime. Gus equals Fay and changes nothing, so on a full tie the earlier holder stays.
  const Step steps[] = {
      {"a loss saving nobody", result(false, 0, 2, 0, "Al"), false, false, "", ""},
      {"a loss saving some", result(false, 3, 1, 0, "Bob"), true, false, "Bob", ""},
      {"the first win", result(true, 5, 0, 30, "Ann"), true, true, "Ann", "Ann"},
      {"as many saved, more time", result(true, 5, 0, 40, "Cid"), true, true, "Cid", "Cid"},
      {"more saved, less time", result(true, 6, 0, 10, "Dee"), true, true, "Dee", "Cid"},
      {"a later loss", result(false, 2, 3, 0, "Eve"), false, true, "Dee", "Cid"},
      {"fewer saved, most time", result(true, 4, 0, 50, "Fay"), true, true, "Dee", "Fay"},
      {"the same again", result(true, 4, 0, 50, "Gus"), false, true, "Dee", "Fay"},
  };
  HighScoreFile file;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(foldResult(file, s.result), s.changes);
    const LevelRecordEntry* e = file.find(1);
    // An empty mostSaved name means the level must have no entry at all yet, so there is nothing
    // further to look into.
    if (!*s.mostSaved) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->completed, s.completed);
    EXPECT_EQ(e->mostSaved.player, s.mostSaved);
    EXPECT_EQ(e->fastestTime.present, *s.fastest != 0);
    if (*s.fastest) {
      EXPECT_EQ(e->fastestTime.player, s.fastest);
    }
  }
  // The two records end up coming from different results: 6 saved from Dee and 50 seconds from
  // Fay.
  const LevelRecordEntry& e = *file.find(1);
  EXPECT_EQ(e.mostSaved.saved, 6);
  EXPECT_EQ(e.fastestTime.secondsLeft, 50);
  EXPECT_EQ(e.fastestTime.skillsUsed, (std::array<int, 8>{1, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(HighScores, ApplyingThemFillsTheStatisticsOfEachLevel) {
  HighScoreFile file;
  foldResult(file, result(true, 5, 1, 2, "Ann", 2));
  foldResult(file, result(false, 1, 0, 0, "Bob", 3));
  // Element 0 stands for level 1, so the results for levels 2 and 3 land in elements 1 and 2.
  std::vector<LevelStatsCl> stats(3);
  stats[0].completed = 1;  // left over from elsewhere: level 1 has no entry
  stats[0].mostSaved.hasEntry = 1;
  applyHighScores(file, 1, stats);
  // A level without an entry is cleared rather than skipped; otherwise the marks set above would
  // survive.
  EXPECT_EQ(stats[0].completed, 0);
  EXPECT_EQ(stats[0].mostSaved.hasEntry, 0);
  EXPECT_EQ(stats[1].completed, 1);
  EXPECT_EQ(stats[1].mostSaved.playerName, "Ann");
  // The fastest record carries its own saved count, and Ann's single win fills both records.
  EXPECT_EQ((std::array<int, 3>{stats[1].fastestTime.minutesLeft, stats[1].fastestTime.secondsLeft,
                                stats[1].fastestTime.saved}),
            (std::array<int, 3>{1, 2, 5}));
  EXPECT_EQ(stats[2].completed, 0);
  EXPECT_EQ(stats[2].mostSaved.saved, 1);
  EXPECT_EQ(stats[2].fastestTime.hasEntry, 0);
}

class HighScoreFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    box.write("Sets", "road.set", lb::buildSet("Road", {lb::paddedLevel("One", 0), lb::paddedLevel("Two", 0)}));
    ASSERT_TRUE(open(set));
  }
  bool open(SetCl& s) const { return s.openSet("road.set"); }
  std::string beside() const { return box.root + "/Sets/road.hsc"; }
  std::string forUser() const { return userDataFolder("zabrun2") + "Sets/road.hsc"; }
  // What a fresh start reads.
  HighScoreFile reread() const {
    // A new SetCl is opened so that nothing held by the fixture's own set can stand in for what is
    // on disk.
    SetCl again;
    EXPECT_TRUE(open(again));
    return readHighScores(again);
  }
  static std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
  }
  void TearDown() override {
    std::error_code ec;
    // Without this, a copy left by one test would be merged into the records the next one reads.
    // The error_code form keeps a failed removal from throwing.
    fs::remove_all(userDataFolder("zabrun2"), ec);
  }

  lb::Sandbox box;
  SetCl set;
};

TEST_F(HighScoreFiles, AWinAndALossAreReadBackAfterARestart) {
  EXPECT_EQ(highScorePathBeside(set), beside());
  ASSERT_TRUE(recordResult(set, result(true, 5, 0, 30, "Ann", 1)));
  ASSERT_TRUE(recordResult(set, result(false, 2, 0, 0, "Bob", 2)));
  EXPECT_TRUE(isRegularFile(beside()));
  EXPECT_FALSE(fs::exists(forUser()));
  const HighScoreFile back = reread();
  ASSERT_EQ(back.levels.size(), 2u);
  EXPECT_TRUE(back.find(1)->completed);
  EXPECT_EQ(back.find(1)->fastestTime.player, "Ann");
  EXPECT_FALSE(back.find(2)->completed);
  EXPECT_EQ(back.find(2)->mostSaved.player, "Bob");
  EXPECT_FALSE(back.find(2)->fastestTime.present);
}

TEST_F(HighScoreFiles, ADamagedOrForeignFileIsIgnoredKeptAsABackupAndReplaced) {
  HighScoreFile one;
  // Old's 9 saved beats the 4 that New records below, so if any of this file were merged back in,
  // the player check would show it.
  foldResult(one, result(true, 9, 1, 0, "Old"));
  std::vector<uint8_t> ours;
  ASSERT_TRUE(buildHighScoreFile(one, ours));
  std::vector<uint8_t> damaged = ours;
  // Flips a single bit in the middle and leaves the length as it was, so only a check of the
  // contents can notice.
  damaged[damaged.size() / 2] ^= 0x20;
  std::vector<uint8_t> replay;
  // A well-formed file of another kind, which must be told apart from a high-score file even
  // though it is not damaged.
  ReplayFile r;
  r.level.fileName = "road.set";
  ASSERT_TRUE(buildReplayFile(r, replay));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"damaged", damaged},
      {"foreign", {'H', 'S', 'C', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"a replay under the name", replay},
      {"empty", {}},
      {"cut short", std::vector<uint8_t>(ours.begin(), ours.end() - 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the backup of the previous case, so the comparison below looks at this case's bytes.
    fs::remove(beside() + ".bak");
    box.write("Sets", "road.hsc", c.bytes);
    EXPECT_TRUE(reread().levels.empty()) << "nothing of it is read";
    ASSERT_TRUE(recordResult(set, result(true, 4, 0, 10, "New")));
    const HighScoreFile back = reread();
    ASSERT_EQ(back.levels.size(), 1u);
    EXPECT_EQ(back.find(1)->mostSaved.player, "New") << "the damaged record does not come back";
    EXPECT_EQ(bytesOf(beside() + ".bak"), c.bytes) << "what was there is kept beside";
    fs::remove(beside());
  }
}

// A directory under the file's name blocks writing there, yet recordResult must still report
// success because the second place takes the record.
TEST_F(HighScoreFiles, AnUnwritableFolderSendsThemToTheUsersDataFolder) {
  // Something that is no file under the name: the file cannot go there.
  fs::create_directory(beside());
  ASSERT_TRUE(recordResult(set, result(false, 3, 0, 0, "Ann")));
  EXPECT_TRUE(isRegularFile(forUser()));
  EXPECT_EQ(reread().find(1)->mostSaved.saved, 3);
  // Writable again later: both copies are read and the better records win.
  fs::remove(beside());
  // Bob saves 2 against Ann's 3 but wins with a minute left. The merged records therefore keep Ann
  // for mostSaved, take Bob for fastestTime, and mark the level completed.
  ASSERT_TRUE(recordResult(set, result(true, 2, 1, 0, "Bob")));
  EXPECT_TRUE(isRegularFile(beside()));
  const HighScoreFile back = reread();
  EXPECT_TRUE(back.find(1)->completed);
  EXPECT_EQ(back.find(1)->mostSaved.player, "Ann");
  EXPECT_EQ(back.find(1)->fastestTime.player, "Bob");
}

TEST_F(HighScoreFiles, AResultThatChangesNothingWritesNothing) {
  // A loss that saves nobody changes no record. That counts as success, not as a failed write.
  ASSERT_TRUE(recordResult(set, result(false, 0, 0, 0, "Al")));
  EXPECT_FALSE(fs::exists(beside()));
}

}  // namespace
