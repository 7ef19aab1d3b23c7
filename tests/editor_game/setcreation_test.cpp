/*
 * Packs the level files named by a set list into one set file and checks the bytes, the messages
 * and what is left on disk. The fixture writes three levels of known size and lists them; a test
 * saves the list under a name, runs createSetFile or drives SetCreation by hand, and reads the
 * result back. The list needs a file path before the run, because the output takes its folder and
 * name from it. Several failure tests also check that an old set is untouched and that no
 * temporary file remains.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include "common/atomicfile.h"
#include "editor/compilers/setcreation.h"
#include "game/app/headless_play.h"
#include "editor/editorstyle_builder.h"
#include "tests/data/level_builder.h"

using namespace zabtest;

namespace {

// What a set file holds besides the levels: the offset of its header, then the title and one start
// position per level found there.
struct SetFile {
  bool ok = false;
  std::string title;
  std::vector<uint32_t> positions;
  uint32_t header = 0;
};

// Follows the offset in the first four bytes to the header, which is a counted title, a 16-bit
// level count and a 32-bit position for each level. ok also demands that nothing follows the last
// position, so a header with extra bytes behind it fails as a truncated one does.
SetFile parseSet(const std::vector<uint8_t>& bytes) {
  SetFile s;
  MemInStream in(bytes);
  s.header = in.u32();
  in.seek(s.header);
  s.title = in.countedString();
  int n = in.u16();
  for (int i = 0; i < n; ++i) s.positions.push_back(in.u32());
  s.ok = in.ok() && in.remaining() == 0;
  return s;
}

class SetCreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The check run on each level is the game's own loader, which needs the styles folder because
    // a level names the style it uses. Test.sty is written below for that reason.
    box.env.levelCheck = [this](const std::string& path, std::string& reason) {
      return gameLoadsLevel(path, reason, box.env.vars.stylesFolder);
    };
    writeFile(box.styles("Test.sty"), lb::buildStyle(lb::testStyle()));
    // Three different sizes make a wrong offset visible. With the 4 bytes in front, the levels
    // start at 4, 1004 and 3004, and the header follows at 4504.
    sizes = {1000, 2000, 1500};
    for (size_t i = 0; i < sizes.size(); ++i) {
      std::string name = "l";
      name += std::to_string(i);
      std::string p = box.levels(name + ".lev");
      writeFile(p, lb::paddedLevel("Level " + std::to_string(i), sizes[i]));
      ASSERT_TRUE(list().addLevelFile(p));
    }
    list().setName = "The Title";
  }
  // The injected failure is static state of AtomicFile and would otherwise carry over into the
  // next test; -1 switches it off.
  void TearDown() override { AtomicFile::injectFailureAfter(-1); }
  SetListClass& list() { return box.list; }
  bool saveListAs(const std::string& name) { return list().saveList(box.sets(name), 0, 0); }
  // Counts the entries of the sets folder with ".tmp" in their name, which is how an unfinished
  // output would show.
  int tempFiles() {
    int n = 0;
    DIR* d = opendir(box.env.vars.setsFolder.c_str());
    while (dirent* e = readdir(d)) n += std::string(e->d_name).find(".tmp") != std::string::npos;
    closedir(d);
    return n;
  }

  DocSandbox box;
  std::vector<size_t> sizes;
};

TEST_F(SetCreationTest, CopiesTheLevelsAndAppendsTheHeader) {
  // List positions count from 1, so this drops l2 and leaves l0 and l1.
  list().removeAt(3);
  // The extension is accepted in capitals too, and the output is still Mine.set.
  ASSERT_TRUE(saveListAs("Mine.LST"));
  std::vector<std::pair<int, int>> progress;
  ASSERT_TRUE(createSetFile(box.env, list(), [&](int done, int total) {
    progress.push_back({done, total});
    return true;
  }));
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  std::vector<uint8_t> set = readFile(box.sets("Mine.set"));
  SetFile s = parseSet(set);
  ASSERT_TRUE(s.ok);
  // The first level follows the 4-byte header offset, the second starts at 4 + 1000 = 1004, and
  // the header at 1004 + 2000 = 3004.
  EXPECT_EQ(s.positions, (std::vector<uint32_t>{4, 1004}));
  EXPECT_EQ(s.header, 3004u);
  EXPECT_EQ(s.title, "The Title");  // the set's name, not the file's
  // Each level is copied byte for byte.
  EXPECT_TRUE(std::equal(set.begin() + 4, set.begin() + 1004, readFile(box.levels("l0.lev")).begin()));
  EXPECT_TRUE(std::equal(set.begin() + 1004, set.begin() + 3004, readFile(box.levels("l1.lev")).begin()));
  EXPECT_EQ(box.ui.messageCount, 0);
  EXPECT_EQ(tempFiles(), 0);
}

TEST_F(SetCreationTest, TheOutputIsAValidSet) {
  ASSERT_TRUE(saveListAs("three.lst"));
  ASSERT_TRUE(createSetFile(box.env, list(), nullptr));
  std::vector<uint8_t> set = readFile(box.sets("three.set"));
  SetFile s = parseSet(set);
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.positions.size(), 3u);
  // Runs along the file by the known sizes, 4, 1004, 3004, and ends at 4504, where the header has
  // to begin.
  uint32_t at = 4;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.positions[i], at);
    // Each level's directory, counted from its own first byte, names it.
    MemInStream in(std::vector<uint8_t>(set.begin() + at, set.begin() + at + static_cast<long>(sizes[i])));
    LevelPosClass dir;
    ASSERT_TRUE(dir.read(in));
    // Directory entries are relative to the level's own start, so they stay valid wherever the
    // level lands in the set. One byte precedes the name in the stats.
    in.seek(dir.entry[LEV_STATS]);
    in.u8();
    EXPECT_EQ(in.countedString(), "Level " + std::to_string(i));
    at += static_cast<uint32_t>(sizes[i]);
  }
  EXPECT_EQ(s.header, at);
}

TEST_F(SetCreationTest, RefusedBeforeAnythingIsWritten) {
  // Each case changes the list that SetUp prepared and gives the second message line expected.
  // "never saved" has to run before the cases that set hasFile, because SetUp does not clear it.
  struct Case {
    const char* what;
    std::function<void(SetListClass&)> prepare;
    const char* line2;
  } cases[] = {
      {"empty list", [](SetListClass& l) { l.resetList(); }, "No levels in current set."},
      {"never saved", [](SetListClass&) {}, "Save the set list first."},
      {"not a .lst", [&](SetListClass& l) {
         l.filePath = box.sets("x.set");
         l.hasFile = 1;
       },
       "Save the set list first."},
      {"set name 255", [&](SetListClass& l) {
         l.filePath = box.sets("x.lst");
         l.hasFile = 1;
         l.setName = std::string(255, 's');
       },
       "The set name is too long."},
      {"no folder", [&](SetListClass& l) {
         l.filePath = box.root + "/gone/x.lst";
         l.hasFile = 1;
       },
       "Unable to open the file"},
  };
  for (const Case& c : cases) {
    // Refills the list that the first case emptied and restores the set name that the
    // 255-character case replaced.
    SetUp();
    c.prepare(list());
    box.ui.messageCount = 0;
    int calls = 0;
    // The callback counts its calls and returns true to go on; a count of 0 shows that the refusal
    // came before the first level was copied.
    EXPECT_FALSE(createSetFile(box.env, list(), [&](int, int) { return ++calls, true; })) << c.what;
    EXPECT_EQ(calls, 0) << c.what;
    EXPECT_EQ(box.ui.messageCount, 1) << c.what;
    EXPECT_EQ(box.ui.lastLine1, "Cannot save set.") << c.what;
    EXPECT_EQ(box.ui.lastLine2, c.line2) << c.what;
    EXPECT_FALSE(isRegularFile(box.sets("x.set"))) << c.what;
  }
}

TEST_F(SetCreationTest, AMissingLevelStopsTheRunAndKeepsAnOldSet) {
  ASSERT_TRUE(saveListAs("keep.lst"));
  writeFile(box.sets("keep.set"), {9, 9, 9});
  // The file disappears after the list was saved, so the list still names it and the gap is found
  // only when its turn comes.
  std::remove(box.levels("l1.lev").c_str());
  int calls = 0;
  EXPECT_FALSE(createSetFile(box.env, list(), [&](int done, int) {
    ++calls;
    EXPECT_EQ(done, 1);
    return true;
  }));
  EXPECT_EQ(calls, 1);  // the message follows the first copied level
  EXPECT_EQ(box.ui.lastLine1, "Error Saving File.");
  EXPECT_EQ(box.ui.lastLine2, "Possible missing level file: " + box.levels("l1.lev"));
  // The old bytes survive although l0 had already been copied, so a partial result does not reach
  // the final name.
  EXPECT_EQ(readFile(box.sets("keep.set")), (std::vector<uint8_t>{9, 9, 9}));
  EXPECT_EQ(tempFiles(), 0);
  // Without an old set nothing remains.
  std::remove(box.sets("keep.set").c_str());
  EXPECT_FALSE(createSetFile(box.env, list(), nullptr));
  EXPECT_FALSE(isRegularFile(box.sets("keep.set")));
}

// Each level is loaded as the game loads it before it is packed; one the game
// refuses stops the run, names the file and keeps an old set.
TEST_F(SetCreationTest, LevelsTheGameRefusesAreNotPacked) {
  const std::vector<uint8_t> good = readFile(box.levels("l1.lev"));
  // Built with size 0 instead of the 2000 bytes of l1, so that the cuts below hit the level itself
  // and not padding.
  const std::vector<uint8_t> level = lb::paddedLevel("Level 1", 0);
  lb::LevelRecipe otherStyle;
  otherStyle.style = "Missing.sty";
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"cut in its directory", std::vector<uint8_t>(level.begin(), level.end() - 1)},
      {"cut in half", std::vector<uint8_t>(level.begin(), level.begin() + static_cast<long>(level.size()) / 2)},
      {"without its style", lb::buildLevel(otherStyle)},
      {"not a level", std::vector<uint8_t>(600, 0x41)},
  };
  ASSERT_TRUE(saveListAs("refuse.lst"));
  writeFile(box.sets("refuse.set"), {3, 3});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(box.levels("l1.lev"), c.bytes);
    box.ui.messageCount = 0;
    EXPECT_FALSE(createSetFile(box.env, list(), nullptr));
    EXPECT_EQ(box.ui.messageCount, 1);
    EXPECT_EQ(box.ui.lastLine1, "Error Saving File.");
    // The second line is the path, a colon and the reason; only the part up to the reason is fixed
    // here.
    EXPECT_TRUE(box.ui.lastLine2.starts_with(box.levels("l1.lev") + ": ")) << box.ui.lastLine2;
    EXPECT_EQ(readFile(box.sets("refuse.set")), (std::vector<uint8_t>{3, 3}));
    EXPECT_EQ(tempFiles(), 0);
  }
  // With the old bytes back the same list packs, which ties the refusals to the file's contents
  // and not to the list or an earlier run.
  writeFile(box.levels("l1.lev"), good);
  EXPECT_TRUE(createSetFile(box.env, list(), nullptr));
}

TEST_F(SetCreationTest, CancelKeepsAnOldSet) {
  ASSERT_TRUE(saveListAs("c.lst"));
  writeFile(box.sets("c.set"), {1, 2, 3, 4});
  // Goes on after the first level and cancels after the second, while the third is still to come.
  // Cancelling is the user's choice, so no message appears.
  EXPECT_FALSE(createSetFile(box.env, list(), [](int done, int) { return done < 2; }));
  EXPECT_EQ(readFile(box.sets("c.set")), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(box.ui.messageCount, 0);
  EXPECT_EQ(tempFiles(), 0);

  // Step by step, as the dialog drives it: a step after Cancel does nothing.
  std::remove(box.sets("c.set").c_str());
  SetCreation run(box.env, list());
  ASSERT_TRUE(run.begin());
  EXPECT_TRUE(run.busy());
  EXPECT_EQ(run.outputName(), box.sets("c.set"));
  // True means there is more to do: one of three levels is copied at this point.
  EXPECT_TRUE(run.step());
  run.cancel();
  EXPECT_FALSE(run.step());
  EXPECT_EQ(run.state(), SetCreation::State::Cancelled);
  EXPECT_FALSE(isRegularFile(box.sets("c.set")));
}

TEST_F(SetCreationTest, WriteFailuresAreFailures) {
  ASSERT_TRUE(saveListAs("w.lst"));
  writeFile(box.sets("w.set"), {7});
  // Bytes written before the failure. The placeholder is bytes 0 to 3, the second level 1004 to
  // 3003, and the header starts at 4504, so each value stops the run in a different stage.
  for (long long after : {2, 1500, 4504}) {  // the placeholder, a level, the header
    AtomicFile::injectFailureAfter(after);
    EXPECT_FALSE(createSetFile(box.env, list(), nullptr)) << after;
    EXPECT_EQ(box.ui.lastLine1, "Error Saving File.") << after;
    EXPECT_EQ(box.ui.lastLine2, "Unable to write the file") << after;
    EXPECT_EQ(readFile(box.sets("w.set")), (std::vector<uint8_t>{7})) << after;
  }
  AtomicFile::injectFailureAfter(-1);
  EXPECT_EQ(tempFiles(), 0);
}

TEST_F(SetCreationTest, SetsMustStayBelowTheSizeLimit) {
  ASSERT_TRUE(saveListAs("big.lst"));
  uint64_t total = 4 + 1000 + 2000 + 1500;
  uint64_t header = 1 + 10 + 2 + 12;
  // The limits are 4829, 4528 and 2500. The last one is already passed while the levels are
  // copied, as the second ends at 3004.
  for (uint64_t limit : {total + header + 300, total + header - 1, uint64_t{2500}}) {
    SetCreation run(box.env, list());
    run.setSizeLimit(limit);
    // begin succeeds even when the set will not fit; the refusal comes out of the steps that
    // follow.
    ASSERT_TRUE(run.begin());
    while (run.step()) {
    }
    // The expected bound reserves 256 bytes for the title whatever its length, plus 2 for the
    // count and 4 for each of three positions: 4504 + 270 = 4774. Only 4829 lies above it.
    bool fits = limit > total + 256 + 2 + 12;
    EXPECT_EQ(run.state() == SetCreation::State::Complete, fits) << limit;
    if (!fits) {
      EXPECT_EQ(box.ui.lastLine1, "Cannot save set.") << limit;
      EXPECT_EQ(box.ui.lastLine2, "The set file would reach 4 GiB.") << limit;
    }
  }
}

TEST_F(SetCreationTest, MoreThan65535LevelsAreRefused) {
  list().resetList();
  // 65536 is one more than the 16-bit level count can hold. The listed files do not exist, yet the
  // message is about the number, so the count is checked before a level is opened.
  for (int i = 0; i < 65536; ++i) {
    std::string name = "n";
    name += std::to_string(i);
    list().addLevelFile(name + ".lev");
  }
  list().filePath = box.sets("huge.lst");
  list().hasFile = 1;
  EXPECT_FALSE(createSetFile(box.env, list(), nullptr));
  EXPECT_EQ(box.ui.lastLine2, "A set holds at most 65535 levels.");
  EXPECT_FALSE(isRegularFile(box.sets("huge.set")));
}

}  // namespace
